// The text difference engine against GNU diff on two texts of 100,000 lines that differ in 1% of
// their lines (changed, inserted and deleted lines spread through the text).
// Prints both times and their ratio for exact comparison (diff) and for ignored case and white
// space (diff -i -b).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_main.h"
#include "foundation/text_compare.h"

extern char** environ;

namespace {

constexpr int kLineCount = 100000;

// A small deterministic generator (the same texts on every machine).
struct tLcg {
  uint64_t state;
  uint32_t Next() {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(state >> 33);
  }
};

std::string make_line(tLcg& random, int n) {
  static const char* const words[] = {"select", "from",    "where", "customer", "order", "amount",
                                      "Name",   "ID",      "date",  "and",      "or",    "not null",
                                      "int",    "varchar", "(",     ")",        ",",     "="};
  if (n % 23 == 0) return "";
  if (n % 37 == 0) return "end;";
  std::string line(2 * (random.Next() % 4), ' ');
  const int wordCount = 3 + static_cast<int>(random.Next() % 8);
  for (int w = 0; w < wordCount; ++w) {
    line += words[random.Next() % (sizeof words / sizeof words[0])];
    line += ' ';
  }
  line += "c" + std::to_string(n) + "_" + std::to_string(random.Next() % 1000);
  return line;
}

struct tTexts {
  std::string first;
  std::string second;
  std::filesystem::path folder;
  std::string firstPath;
  std::string secondPath;
};

// One edit in every 100 lines, at a varying place: a changed line, an inserted one or a deleted
// one, in turn.
const tTexts& texts() {
  static const tTexts made = [] {
    tTexts t;
    tLcg random{20261216};
    tLcg edits{77};
    int editAt = 0;
    for (int n = 0; n < kLineCount; ++n) {
      const std::string line = make_line(random, n);
      t.first += line + "\n";
      if (n % 100 == 0) editAt = n + static_cast<int>(edits.Next() % 100);
      const bool edited = n == editAt;
      if (!edited) {
        t.second += line + "\n";
        continue;
      }
      switch ((n / 100) % 3) {
        case 0:
          t.second += line + " changed\n";
          break;
        case 1:
          t.second += "inserted line " + std::to_string(n) + "\n" + line + "\n";
          break;
        default:
          break;  // deleted
      }
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/dalvo-bench-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::exit(1);
    }
    t.folder = pattern;
    t.firstPath = (t.folder / "first.txt").string();
    t.secondPath = (t.folder / "second.txt").string();
    std::ofstream(t.firstPath, std::ios::binary) << t.first;
    std::ofstream(t.secondPath, std::ios::binary) << t.second;
    return t;
  }();
  return made;
}

void BM_TextCompare(benchmark::State& state) {
  const tTexts& t = texts();
  const bool ignoring = state.range(0) != 0;
  tTextCompare compare;
  for (auto _ : state) {
    if (!compare.Compare(t.first.c_str(), t.second.c_str(), !ignoring, ignoring)) {
      state.SkipWithError("Compare failed");
      break;
    }
    benchmark::DoNotOptimize(compare.Records());
  }
  int64_t differing = 0;
  for (int32_t n = 0; n < compare.Count(); ++n) differing += compare.Records()[n].kind == 0;
  state.counters["records"] = static_cast<double>(compare.Count());
  state.counters["differing"] = static_cast<double>(differing);
}
BENCHMARK(BM_TextCompare)
    ->ArgName("ignoring")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(kBenchRepetitions);

// GNU diff on the same texts as files, started with an argument vector, output discarded.
void BM_GnuDiff(benchmark::State& state) {
  const tTexts& t = texts();
  std::vector<std::string> arguments = {"diff"};
  if (state.range(0) != 0) {
    arguments.push_back("-i");
    arguments.push_back("-b");
  }
  arguments.push_back(t.firstPath);
  arguments.push_back(t.secondPath);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    pid_t child = 0;
    if (posix_spawnp(&child, "diff", &actions, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("diff could not be started");
      break;
    }
    int status = 0;
    waitpid(child, &status, 0);
    // diff exits with 1 when the files differ, 2 on trouble.
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) {
      state.SkipWithError("diff failed");
      break;
    }
  }
  posix_spawn_file_actions_destroy(&actions);
}
// Real time: the work is done in the child, not in this process.
BENCHMARK(BM_GnuDiff)
    ->ArgName("ignoring")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(kBenchRepetitions);

}  // namespace

int main(int argc, char** argv) {
  tMedianReporter reporter;
  if (!run_benchmarks(argc, argv, reporter)) return 1;
  for (const char* arg : {"ignoring:0", "ignoring:1"}) {
    const double engine = reporter.Milliseconds("BM_TextCompare", arg);
    const double diff = reporter.Milliseconds("BM_GnuDiff", arg);
    if (engine <= 0 || diff <= 0) continue;
    std::printf("%s: engine %.2f ms, GNU diff %.2f ms, engine/diff ratio %.2f (medians)\n", arg, engine, diff,
                engine / diff);
  }
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(texts().folder, ignored);
  return 0;
}
