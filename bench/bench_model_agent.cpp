// The model agent's change queues: one application of 10,000 reports (2,000 entities, five
// reports each) over three diagrams that count what reaches them, and the rebuild of 2,000
// pending indexes of the generated model (see model_bench_support.h), one primary index over
// the key field of each entity.

#include <benchmark/benchmark.h>

#include <string>

#include "agents/model_agent.h"
#include "bench/bench_main.h"
#include "bench/model_bench_support.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dict_table.h"

namespace {

using model_bench::bench_model;

// A diagram that counts the keys handed to it.
class tCountingErd : public tErd {
 public:
  void OnEntityCreated(tObjKey) override { ++calls; }
  void OnRelationCreated(tObjKey) override { ++calls; }
  void OnSubCategoryCreated(tObjKey) override { ++calls; }
  void OnViewCreated(tObjKey) override { ++calls; }
  void RefreshEntity(tObjKey) override { ++calls; }
  void RefreshRelation(tObjKey) override { ++calls; }
  void RefreshSubCategory(tObjKey) override { ++calls; }
  void RefreshView(tObjKey) override { ++calls; }
  void RemoveRelation(tObjKey) override { ++calls; }
  void RemoveSubCategory(tObjKey) override { ++calls; }
  void RemoveEntity(tObjKey) override { ++calls; }
  void RemoveView(tObjKey) override { ++calls; }
  void PlaceNewRelation(tErdObj*) override { ++calls; }
  void PlaceNewSubCategory(tErdObj*) override { ++calls; }
  bool RefreshEmbeddedDiagrams(const tStr&, bool, bool) override { return false; }
  void HideEmbeddedDiagramsNamed(const tStr&, bool) override {}
  void ForgetEmbeddedMembers(const tStr&) override {}
  int64_t calls = 0;
};

// No window: the index prompt is left out.
class tBenchAgent : public tModelAgent {
 protected:
  void OpenIndexPrompt() override {}
  void ShowIndexPrompt(const tStr&) override {}
  void CloseIndexPrompt() override {}
};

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

// One primary index per entity over its key field (the first field of each entity).
void add_indexes(tDataModel* model) {
  tTableDescr* indexes = model->GetDataDict()->GetTable(kDdIdx)->GetDescr();
  for (int32_t entity = 1; entity <= model_bench::kEntities; ++entity) {
    const int32_t record = indexes->Append();
    model_bench::put(indexes, record, "IDENTIFIER", std::to_string(entity));
    model_bench::put(indexes, record, "I_ENTITY", std::to_string(entity));
    model_bench::put(indexes, record, "NAME", "PK_" + std::to_string(entity));
    model_bench::put(indexes, record, "P_INDEX", "T");
    model_bench::put(indexes, record, "EXP_BUILD", "T");
  }
  indexes->Flush();
}

void BM_UpdatePendingIndexes(benchmark::State& state) {
  tRef<tBenchAgent> agent(new tBenchAgent);
  if (!agent->OpenModel("Bench", bench_model().Folder().c_str(), tDataModel::kOpenWritable, false, false)) {
    state.SkipWithError("open failed");
    return;
  }
  tDataModel* model = agent->GetModel();
  add_indexes(model);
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
