#pragma once
// Crash tests of the multi-file swap (platform/os/file_swap.h): the work runs in a child process
// that is killed at a named point of its swap, so the test can reopen what it left and check.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/os/file_swap.h"

namespace swap_kill {

// A point of a swap, and whether the next open finds the new files (the journal was written).
struct tKillPoint {
  int32_t point;
  int32_t number;
  bool newFiles;

  std::string Label() const { return std::to_string(point) + "/" + std::to_string(number); }
};

// Every point of a swap of the given number of steps: before the journal, once it is written,
// after each step.
inline std::vector<tKillPoint> kill_points(int32_t steps) {
  std::vector<tKillPoint> points = {{kFileSwapStaged, 0, false}, {kFileSwapJournalWritten, 0, true}};
  for (int32_t step = 1; step <= steps; ++step) points.push_back({kFileSwapStepDone, step, true});
  return points;
}

inline tKillPoint& kill_at() {
  static tKillPoint point{0, 0, false};
  return point;
}

// Runs the work in a child killed at the point; true when it died there.
inline bool killed_in_child(const tKillPoint& point, const std::function<void()>& work) {
  kill_at() = point;
  const pid_t child = ::fork();
  if (child == 0) {
    set_file_swap_fault_hook([](int32_t at, int32_t number) {
      if (at == kill_at().point && number == kill_at().number) ::raise(SIGKILL);
    });
    work();
    ::_exit(0);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return false;
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace swap_kill
