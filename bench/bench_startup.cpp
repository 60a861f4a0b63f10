// The program's start up to its first painted main window (the frame's first WM_PAINT handled),
// in a child process per start as the program runs: on a fresh program folder (the installation
// data copied in first) and on one an earlier start filled.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/startup/start_application.h"
#include "tests/support/test_paths.h"

namespace {

int reportPipe = -1;
std::chrono::steady_clock::time_point started;

void report_first_paint() {
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  (void)!write(reportPipe, &seconds, sizeof seconds);
}

// Seconds from the child's start to its first paint; negative when the start failed.
double start_once(const std::string& home) {
  int ends[2];
  if (pipe(ends) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    reportPipe = ends[1];
    setenv("DALVO_HOME", home.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    tStartOptions options;
    options.resourceLibrary = test_resource_library();
    options.installationData = test_tables_folder();
    options.closeAtStart = true;
    options.firstPainted = report_first_paint;
    started = std::chrono::steady_clock::now();
    _exit(start_application(options));
  }
  close(ends[1]);
  double seconds = -1;
  if (read(ends[0], &seconds, sizeof seconds) != sizeof seconds) seconds = -1;
  close(ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

std::string scratch_folder(const char* name) {
  const std::string folder = (std::filesystem::temp_directory_path() /
                              (std::string("bench_startup_") + name + "_" + std::to_string(getpid())))
                                 .string();
  std::filesystem::remove_all(folder);
  return folder;
}

void BM_StartFreshProgramFolder(benchmark::State& state) {
  const std::string root = scratch_folder("fresh");
  int run = 0;
  for (auto _ : state) {
    const double seconds = start_once(root + "/" + std::to_string(run++));
    if (seconds < 0) {
      state.SkipWithError("the start failed");
      break;
    }
    state.SetIterationTime(seconds);
  }
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_StartFreshProgramFolder)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(9)
    ->Unit(benchmark::kMillisecond);

void BM_StartFilledProgramFolder(benchmark::State& state) {
  const std::string home = scratch_folder("filled");
  if (start_once(home) < 0) state.SkipWithError("the first start failed");
  for (auto _ : state) {
    const double seconds = start_once(home);
    if (seconds < 0) {
      state.SkipWithError("the start failed");
      break;
    }
    state.SetIterationTime(seconds);
  }
  std::filesystem::remove_all(home);
}
BENCHMARK(BM_StartFilledProgramFolder)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(9)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
