// The integrity check of a large model: 2,000 entities with 20 fields each (see
// model_bench_support.h), every check in the order the model agent runs them, views included.
// Prints the time of one whole run and the number of findings.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_main.h"
#include "bench/model_bench_support.h"
#include "model/integrity.h"

namespace {

using model_bench::bench_model;

// One run as the agent makes it: the four checks of each entity that is not attached, then the
// model-wide checks; the codes combined with "and".
int32_t check_model(tDataModel* model, bool redundancyIsError) {
  int32_t code = kIntegrityClean;
  tTableDescr* entities = model->GetDataDict()->GetTable(kDdEnt)->GetDescr();
  std::vector<int32_t> ids;
  for (int32_t record = entities->First(); record > 0; record = entities->Skip(record, 1)) {
    tRef<tDescriptor> row(entities->GetItem(record));
    int32_t id = 0;
    tString attached;
    row->GetField(attached, entities->FieldNumber("ATTACHED"));
    if (row->GetFieldLong(id, entities->FieldNumber("IDENTIFIER")) &&
        tString(attached).Trim().Ptr()[0] != 'T')
      ids.push_back(id);
  }
  for (int32_t id : ids) {
    code &= model->CheckEntityFields(id);
    code &= model->CheckEntityIndexes(id, redundancyIsError);
    code &= model->CheckEntityViews(id);
    code &= model->CheckEntityRelations(id);
  }
  code &= model->CheckDefaultsCode();
  code &= model->CheckRulesCode();
  code &= model->CheckProceduresCode();
  code &= model->CheckConstraintNames();
  code &= model->CheckAlternateKeys();
  code &= model->CheckTriggerNames();
  code &= model->CheckIndexNames();
  code &= model->CheckRelationNames();
  code &= model->CheckConnections();
  code &= model->CheckDataObjectTypes();
  return code;
}

void BM_CheckIntegrity(benchmark::State& state) {
  tNullAgent agent;
  agent.AddRef();  // lives on the stack: never deleted through its count
  tDataModel* model = bench_model().Open(&agent);
  if (model == nullptr) {
    state.SkipWithError("open failed");
    return;
  }
  int32_t code = 0;
  for (auto _ : state) {
    agent.findings = 0;
    code = check_model(model, false);
  }
  state.counters["entities"] = model_bench::kEntities;
  state.counters["findings"] = static_cast<double>(agent.findings);
  state.counters["code"] = code;
  model->Close();
  model->Release();
}

}  // namespace

BENCHMARK(BM_CheckIntegrity)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(kBenchRepetitions);
int main(int argc, char** argv) {
  tMedianReporter reporter;
  if (!run_benchmarks(argc, argv, reporter)) return 1;
  benchmark::Shutdown();
  return 0;
}
