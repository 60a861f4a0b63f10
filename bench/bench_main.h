#pragma once
// What every benchmark program shares: a console reporter that keeps the median real time of each
// benchmark (its repetitions give the aggregate), and a main step that interleaves the
// repetitions of all benchmarks at random, so the two sides of a comparison meet the same load
// of a busy machine. Ratios are taken between medians of one run.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// Repetitions of a benchmark whose median is reported; enough that the median holds to about
// +-20 % on a loaded machine.
inline constexpr int kBenchRepetitions = 9;

class tMedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const std::string name = Name(run.run_name.function_name, run.run_name.args);
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        medians_[name] = run.real_accumulated_time / static_cast<double>(run.iterations) * 1e3;
        cpuMedians_[name] = run.cpu_accumulated_time / static_cast<double>(run.iterations) * 1e3;
      } else if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !medians_.count(name)) {
        singles_[name] = run.real_accumulated_time / static_cast<double>(run.iterations) * 1e3;
      }
    }
  }

  // The median real time per iteration in milliseconds of "function" or "function/args" (a single
  // run's time when the benchmark had no repetitions); 0 when it did not run.
  double Milliseconds(const std::string& function, const std::string& args = "") const {
    const std::string name = Name(function, args);
    if (const auto median = medians_.find(name); median != medians_.end()) return median->second;
    if (const auto single = singles_.find(name); single != singles_.end()) return single->second;
    return 0;
  }

  // The median CPU time per iteration in milliseconds (this process's own work, which a loaded
  // machine disturbs less than the real time); 0 without repetitions.
  double CpuMilliseconds(const std::string& function, const std::string& args = "") const {
    const auto median = cpuMedians_.find(Name(function, args));
    return median != cpuMedians_.end() ? median->second : 0;
  }

 private:
  static std::string Name(const std::string& function, const std::string& args) {
    return args.empty() ? function : function + "/" + args;
  }

  std::map<std::string, double> medians_;
  std::map<std::string, double> cpuMedians_;
  std::map<std::string, double> singles_;
};

// Initializes the library with the repetitions interleaved at random (unless the command line
// sets it) and runs every registered benchmark through the reporter. False on an unknown
// argument.
inline bool run_benchmarks(int argc, char** argv, tMedianReporter& reporter) {
  if (argc < 1 || argv == nullptr) return false;
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  bool given = false;
  for (int index = 1; index < argc; ++index)
    if (std::string(argv[index]).rfind("--benchmark_enable_random_interleaving", 0) == 0) given = true;
  // The program name, the interleaving flag, the rest.
  std::vector<char*> arguments;
  arguments.reserve(static_cast<std::size_t>(argc) + 1);
  arguments.push_back(argv[0]);
  if (!given) arguments.push_back(interleave.data());
  for (int index = 1; index < argc; ++index) arguments.push_back(argv[index]);
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return false;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  return true;
}
