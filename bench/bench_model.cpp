// Opening and committing a large model: 2,000 entities with 20 fields each, made from the
// installed table layouts in a temporary data folder. Open copies the 30 tables into a work folder
// and checks their layouts; commit stages all 30 tables and swaps them into the model folder.

#include <benchmark/benchmark.h>

#include "bench/bench_main.h"
#include "bench/model_bench_support.h"

namespace {

using model_bench::bench_model;

void BM_OpenModel(benchmark::State& state) {
  tNullAgent agent;
  agent.AddRef();  // lives on the stack: never deleted through its count
  for (auto _ : state) {
    tDataModel* model = bench_model().Open(&agent);
    if (model == nullptr) {
      state.SkipWithError("open failed");
      break;
    }
    state.PauseTiming();
    model->Close();
    model->Release();
    state.ResumeTiming();
  }
}

void BM_CommitModel(benchmark::State& state) {
  tNullAgent agent;
  agent.AddRef();
  tDataModel* model = bench_model().Open(&agent);
  if (model == nullptr) {
    state.SkipWithError("open failed");
    return;
  }
  tDictTable* entities = model->GetDataDict()->GetTable(kDdEnt);
  int32_t round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    model_bench::put(entities->GetDescr(), 1, "NAME", "RENAMED_" + std::to_string(++round));
    entities->GetDescr()->Flush();
    entities->modified = true;
    state.ResumeTiming();
    if (!model->Commit()) {
      state.SkipWithError("commit failed");
      break;
    }
  }
  model->Close();
  model->Release();
}

}  // namespace

BENCHMARK(BM_OpenModel)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(kBenchRepetitions);
BENCHMARK(BM_CommitModel)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(kBenchRepetitions);
int main(int argc, char** argv) {
  tMedianReporter reporter;
  if (!run_benchmarks(argc, argv, reporter)) return 1;
  benchmark::Shutdown();
  return 0;
}
