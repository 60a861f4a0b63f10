#pragma once
// What the benchmarks that measure each model size in a child process of its own share: the
// child's run and its answer through a pipe, the answer's "name value" lines, and the list of
// sizes an option gives.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace size_runs {

// Runs the work of one size in a forked child, which writes its answer into the descriptor it is
// given and returns its exit code; the answer, or none (said on stderr) when the child failed.
inline std::optional<std::string> run_in_child(int32_t size, const std::function<int(int)>& work) {
  int channel[2];
  if (pipe(channel) != 0) return std::nullopt;
  std::fflush(stdout);
  const pid_t child = fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    close(channel[0]);
    const int result = work(channel[1]);
    close(channel[1]);
    std::fflush(stdout);
    _exit(result);
  }
  close(channel[1]);
  std::string answer;
  char buffer[512];
  for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;)
    answer.append(buffer, static_cast<size_t>(got));
  close(channel[0]);
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "the run of %d entities failed\n", size);
    return std::nullopt;
  }
  return answer;
}

// The "name value" lines of a child's answer, as medians[name][size].
inline void read_medians(const std::string& answer, int32_t size,
                         std::map<std::string, std::map<int32_t, double>>& medians) {
  for (size_t start = 0; start < answer.size();) {
    const size_t end = answer.find('\n', start);
    const std::string line = answer.substr(start, end - start);
    const size_t blank = line.find(' ');
    if (blank != std::string::npos) medians[line.substr(0, blank)][size] = std::stod(line.substr(blank + 1));
    start = end == std::string::npos ? answer.size() : end + 1;
  }
}

// The positive sizes of a comma-separated list ("100,500").
inline std::vector<int32_t> size_list(const std::string& list) {
  std::vector<int32_t> sizes;
  for (size_t start = 0; start < list.size();) {
    const size_t comma = list.find(',', start);
    const int32_t size = std::atoi(list.substr(start, comma - start).c_str());
    if (size > 0) sizes.push_back(size);
    start = comma == std::string::npos ? list.size() : comma + 1;
  }
  return sizes;
}

}  // namespace size_runs
