// The rebuild of a model's pending indexes as the model grows: 100, 500, 2,500 and 10,000
// entities of two fields each, one primary index over the key field of each entity, every index
// pending and rebuilt at once (each rebuild adds the index's member). Before each run the members
// of the run before are taken out and the member table packed, so every run does the same work.
// Every size runs in a child process of its own, on a model made for it; the parent prints the
// medians side by side with the growth from the size before, which stays near the growth of the
// size (x5, x5, x4) when the work per index is constant.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "agents/model_agent.h"
#include "bench/agent_bench_support.h"
#include "bench/bench_main.h"
#include "bench/model_bench_support.h"
#include "bench/size_runs.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dict_table.h"

namespace {

using agent_bench::tBenchAgent;

constexpr int32_t kSizes[] = {100, 500, 2500, 10000};
constexpr int32_t kFieldsPerEntity = 2;

int32_t entities = 0;
int repetitions = 5;
tBenchAgent* agent = nullptr;

tTableDescr* dict_table(int32_t table) {
  return agent->GetModel()->GetDataDict()->GetTable(table)->GetDescr();
}

// Every member out, the member table packed.
void drop_members() {
  tTableDescr* members = dict_table(kDdIbr);
  std::vector<int32_t> records;
  for (int32_t record = members->First(); record > 0; record = members->Skip(record, 1))
    records.push_back(record);
  for (int32_t record : records) members->DeleteAt(record);
  members->Pack();
}

int32_t member_count() {
  tTableDescr* members = dict_table(kDdIbr);
  int32_t count = 0;
  for (int32_t record = members->First(); record > 0; record = members->Skip(record, 1)) ++count;
  return count;
}

void BM_RebuildPendingIndexes(benchmark::State& state) {
  bool whole = true;
  for (auto _ : state) {
    state.PauseTiming();
    drop_members();
    state.ResumeTiming();
    for (int32_t index = 1; index <= entities; ++index) agent->AddPendingIndex(index);
    agent->UpdatePendingIndexes();
    state.PauseTiming();
    whole = whole && member_count() == entities && agent->PendingIndexes().Count() == 0;
    state.ResumeTiming();
  }
  if (!whole) state.SkipWithError("an index did not get its member");
}

int run_size(int32_t size, int argc, char** argv, int out) {
  model_bench::tBenchModel model(size, kFieldsPerEntity);
  tRef<tBenchAgent> held(new tBenchAgent);
  agent = held.Get();
  entities = size;
  if (!agent->OpenModel("Bench", model.Folder().c_str(), tDataModel::kOpenWritable, false, false)) return 1;
  agent_bench::add_primary_indexes(agent->GetModel(), entities);
  tMedianReporter reporter;
  benchmark::RegisterBenchmark(("BM_RebuildPendingIndexes/" + std::to_string(size)).c_str(),
                               BM_RebuildPendingIndexes)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->Repetitions(repetitions)
      ->ReportAggregatesOnly(true);
  if (!run_benchmarks(argc, argv, reporter)) return 1;
  agent->Close();
  agent = nullptr;
  const std::string line =
      std::to_string(reporter.Milliseconds("BM_RebuildPendingIndexes", std::to_string(size))) + "\n";
  if (write(out, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 1;
  benchmark::Shutdown();
  return 0;
}

// "--index_sizes=100,500" runs only those sizes, "--index_repetitions=3" that many runs a size
// (the other arguments go to the library).
std::vector<int32_t> chosen_sizes(int& argc, char** argv) {
  std::vector<int32_t> sizes(std::begin(kSizes), std::end(kSizes));
  for (int index = 1; index < argc;) {
    const std::string argument = argv[index];
    if (argument.rfind("--index_repetitions=", 0) == 0) {
      repetitions = std::max(1, std::atoi(argument.c_str() + std::strlen("--index_repetitions=")));
    } else if (argument.rfind("--index_sizes=", 0) == 0) {
      sizes = size_runs::size_list(argument.substr(std::strlen("--index_sizes=")));
    } else {
      ++index;
      continue;
    }
    for (int later = index; later + 1 < argc; ++later) argv[later] = argv[later + 1];
    --argc;
  }
  return sizes;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<int32_t> sizes = chosen_sizes(argc, argv);
  std::map<int32_t, double> medians;
  for (int32_t size : sizes) {
    const std::optional<std::string> answer =
        size_runs::run_in_child(size, [&](int channel) { return run_size(size, argc, argv, channel); });
    if (!answer) return 1;
    medians[size] = std::stod(*answer);
  }
  std::printf("\nmedian ms per rebuild of every index, and the growth from the size before\n");
  std::printf("  %-26s", "BM_RebuildPendingIndexes");
  double previous = 0;
  for (int32_t size : sizes) {
    if (previous > 0)
      std::printf("  %6d: %9.3f (x%.2f)", size, medians[size], medians[size] / previous);
    else
      std::printf("  %6d: %9.3f        ", size, medians[size]);
    previous = medians[size];
  }
  std::printf("\n");
  return 0;
}
