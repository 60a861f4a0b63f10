// The model agent's change queues: one application of 10,000 reports (2,000 entities, five
// reports each) over three diagrams that count what reaches them, and the rebuild of 2,000
// pending indexes of the generated model (see model_bench_support.h), one primary index over
// the key field of each entity.

#include <benchmark/benchmark.h>

#include <string>

#include "agents/model_agent.h"
#include "bench/agent_bench_support.h"
#include "bench/bench_main.h"
#include "bench/model_bench_support.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dict_table.h"

namespace {

using agent_bench::tBenchAgent;
using agent_bench::tCountingErd;

using model_bench::bench_model;

void BM_ApplyChanges(benchmark::State& state) {
  tRef<tBenchAgent> agent(new tBenchAgent);
  tCountingErd* diagrams[3];
  for (tCountingErd*& diagram : diagrams) {
    diagram = new tCountingErd;
    agent->Diagrams().Add(diagram);
  }
  for (auto _ : state) {
    // Per entity: changed three times, removed, changed again: one refresh and one removal.
    for (int32_t entity = 1; entity <= model_bench::kEntities; ++entity) {
      agent->OnEntityChanged(entity);
      agent->OnEntityChanged(entity);
      agent->OnEntityChanged(entity);
      agent->OnEntityRemoved(entity);
      agent->OnEntityChanged(entity);
    }
    agent->ApplyChanges();
  }
  state.counters["reports"] = 5.0 * model_bench::kEntities;
  state.counters["calls_per_diagram"] =
      static_cast<double>(diagrams[0]->calls) / static_cast<double>(state.iterations());
}

void BM_UpdatePendingIndexes(benchmark::State& state) {
  tRef<tBenchAgent> agent(new tBenchAgent);
  if (!agent->OpenModel("Bench", bench_model().Folder().c_str(), tDataModel::kOpenWritable, false, false)) {
    state.SkipWithError("open failed");
    return;
  }
  tDataModel* model = agent->GetModel();
  agent_bench::add_primary_indexes(model, model_bench::kEntities);
  for (auto _ : state) {
    for (int32_t index = 1; index <= model_bench::kEntities; ++index) agent->AddPendingIndex(index);
    agent->UpdatePendingIndexes();
  }
  state.counters["indexes"] = model_bench::kEntities;
  model->Close();
}

}  // namespace

BENCHMARK(BM_ApplyChanges)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(kBenchRepetitions);
BENCHMARK(BM_UpdatePendingIndexes)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(kBenchRepetitions);

int main(int argc, char** argv) {
  tMedianReporter reporter;
  if (!run_benchmarks(argc, argv, reporter)) return 1;
  benchmark::Shutdown();
  return 0;
}
