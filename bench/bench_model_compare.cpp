// One model comparison of two ORACLE models of 200 or 2,000 entities (10 fields each, one of
// them the key) that differ in 5 % of their entities: a twentieth of the entities is changed in
// the compared model, in turn a field's length changed, the entity missing there, or the entity
// renamed there (listed once as added and once as deleted). Every entity of the current model is
// chosen and objects found only in the compared model are listed. The time is one build without
// the dialog, the progress window included; a build that lists anything but the planted
// differences is an error, not a figure.
//
// Counters: seconds per build, milliseconds per entity and the result objects listed. After the
// runs the growth from 200 to 2,000 entities is printed (1.0 is linear).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "bench/bench_main.h"
#include "bench/model_bench_support.h"
#include "compare/compare_select_host.h"
#include "compare/model_compare.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dict_table.h"
#include "tests/support/recording_agent.h"

namespace {

using model_bench::put;

constexpr const char* kOracle = "ORACLE";
constexpr int32_t kFields = 10;
constexpr int32_t kEvery = 20;  // one entity in twenty differs

// What the compared model does with entity n of the current one.
enum class tChange { None, FieldLength, Missing, Renamed };

tChange change_of(int32_t entity) {
  if (entity % kEvery != 0) return tChange::None;
  switch ((entity / kEvery) % 3) {
    case 0:
      return tChange::FieldLength;
    case 1:
      return tChange::Missing;
    default:
      return tChange::Renamed;
  }
}

// The planted differences as result objects: a changed entity once, a missing one once, a renamed
// one twice.
int32_t expected_results(int32_t entities) {
  int32_t results = 0;
  for (int32_t entity = 1; entity <= entities; ++entity) {
    const tChange change = change_of(entity);
    if (change == tChange::FieldLength || change == tChange::Missing) results += 1;
    if (change == tChange::Renamed) results += 2;
  }
  return results;
}

// Rows written past the descriptors' consequences, as the other model benchmarks make their large
// models, so that making two 2,000-entity models takes seconds rather than minutes.
void fill_model(tDataModel* model, int32_t entities, bool compared) {
  tTableDescr* entityRows = model->GetDataDict()->GetTable(kDdEnt)->GetDescr();
  tTableDescr* fieldRows = model->GetDataDict()->GetTable(kDdFld)->GetDescr();
  int32_t fieldId = 0;
  for (int32_t entity = 1; entity <= entities; ++entity) {
    const tChange change = compared ? change_of(entity) : tChange::None;
    if (change == tChange::Missing) continue;
    const int32_t record = entityRows->Append();
    const std::string name = (change == tChange::Renamed ? "RENAMED_" : "ENTITY_") + std::to_string(entity);
    put(entityRows, record, "IDENTIFIER", std::to_string(entity));
    put(entityRows, record, "NAME", name);
    put(entityRows, record, "TITLE", name);
    put(entityRows, record, "NUMBER", std::to_string(entity));
    put(entityRows, record, "DBMS", kOracle);
    for (int32_t field = 1; field <= kFields; ++field) {
      const int32_t row = fieldRows->Append();
      put(fieldRows, row, "IDENTIFIER", std::to_string(++fieldId));
      put(fieldRows, row, "I_ENTITY", std::to_string(entity));
      put(fieldRows, row, "NAME", "FIELD_" + std::to_string(field));
      put(fieldRows, row, "TITLE", "FIELD_" + std::to_string(field));
      put(fieldRows, row, "NUMBER", std::to_string(field));
      put(fieldRows, row, "TYPE", "VARCHAR2");
      put(fieldRows, row, "LEN", change == tChange::FieldLength && field == 2 ? "41" : "40");
      put(fieldRows, row, "P_KEY", field == 1 ? "T" : "F");
      put(fieldRows, row, "NULL", field == 1 ? "F" : "T");
    }
  }
  model->PutSetting(id_counter_field(ID_ENT), std::to_string(entities + 1).c_str());
  model->PutSetting(id_counter_field(ID_FLD), std::to_string(fieldId + 1).c_str());
  entityRows->Flush();
  fieldRows->Flush();
}

void BM_ModelCompare(benchmark::State& state) {
  const auto entities = static_cast<int32_t>(state.range(0));
  model_bench::tBenchEnvironment environment("dalvo-bench-compare");
  tNullAgent currentAgent("Shop");
  tNullAgent comparedAgent("Branch");
  currentAgent.AddRef();  // on the stack: never deleted through their counts
  comparedAgent.AddRef();
  tRef<tDataModel> current(new tDataModel(&currentAgent));
  tRef<tDataModel> compared(new tDataModel(&comparedAgent));
  if (!current->Create("Shop", environment.ModelFolder("Shop").c_str(), false, kOracle) ||
      !compared->Create("Branch", environment.ModelFolder("Branch").c_str(), false, kOracle))
    environment.Fail("create");
  fill_model(current.Get(), entities, false);
  fill_model(compared.Get(), entities, true);

  tCompareSelection selection;
  for (int32_t entity = 1; entity <= entities; ++entity) selection.entityIds.push_back(entity);
  selection.checkObjectsNotFound = true;
  tRef<tModelCompare> engine(new tModelCompare(current.Get(), compared.Get(), nullptr, false));
  engine->TakeSelection(selection);

  const int32_t expected = expected_results(entities);
  double total = 0;
  int32_t listed = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    engine->Build(false);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    total += seconds;
    listed = engine->Results()->Count();
    if (listed != expected) break;
  }
  engine.Reset(nullptr);
  current->Close();
  compared->Close();
  if (listed != expected) {
    state.SkipWithError(
        ("the build listed " + std::to_string(listed) + " objects, planted " + std::to_string(expected))
            .c_str());
    return;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["s_per_build"] = total / runs;
  state.counters["ms_per_entity"] = 1000.0 * total / runs / entities;
  state.counters["results"] = listed;
}

BENCHMARK(BM_ModelCompare)
    ->ArgName("entities")
    ->Arg(200)
    ->Arg(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
  tMedianReporter reporter;
  const bool ran = run_benchmarks(argc, argv, reporter);
  const double small = reporter.Milliseconds("BM_ModelCompare", "entities:200");
  const double large = reporter.Milliseconds("BM_ModelCompare", "entities:2000");
  if (small > 0 && large > 0)
    std::printf(
        "growth from 200 to 2,000 entities: %.2f (time per entity at 2,000 / at 200; 1.0 is linear)\n",
        large / small / 10.0);
  benchmark::Shutdown();
  return ran ? 0 : 1;
}
