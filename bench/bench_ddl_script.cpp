// The MYSQL 5 database script of a model of 1,000 entities with 20 fields each (a key, a unique
// index per entity), written by the templates through the engine into a file: the start script,
// the script head and one TABLE/CREATE section per entity.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/model_bench_support.h"
#include "codegen/engine/tcl_obj.h"
#include "resources/res_ids.h"
#include "tests/support/ddl_script_run.h"

namespace {

using model_bench::put;

constexpr int32_t kEntities = 1000;
constexpr int32_t kFieldsPerEntity = 20;

void BM_Mysql5Script(benchmark::State& state) {
  model_bench::tBenchEnvironment environment("dalvo-bench-ddl");
  tNullAgent agent;
  agent.AddRef();  // lives on the stack: never deleted through its count
  tRef<tDataModel> model(new tDataModel(&agent));
  if (!model->Create("Shop", environment.ModelFolder("Shop").c_str(), false, "MYSQL 5"))
    environment.Fail("create");
  tTableDescr* entities = model->GetDataDict()->GetTable(kDdEnt)->GetDescr();
  tTableDescr* fields = model->GetDataDict()->GetTable(kDdFld)->GetDescr();
  tTableDescr* indexes = model->GetDataDict()->GetTable(kDdIdx)->GetDescr();
  tTableDescr* members = model->GetDataDict()->GetTable(kDdIbr)->GetDescr();
  int32_t fieldId = 0;  // identifiers fit the 5 digits of IDENTIFIER
  for (int32_t entity = 1; entity <= kEntities; ++entity) {
    const int32_t record = entities->Append();
    put(entities, record, "IDENTIFIER", std::to_string(entity));
    put(entities, record, "NAME", "ENTITY_" + std::to_string(entity));
    for (int32_t field = 1; field <= kFieldsPerEntity; ++field) {
      const int32_t row = fields->Append();
      put(fields, row, "IDENTIFIER", std::to_string(++fieldId));
      put(fields, row, "I_ENTITY", std::to_string(entity));
      put(fields, row, "NAME", "FIELD_" + std::to_string(field));
      put(fields, row, "NUMBER", std::to_string(field));
      put(fields, row, "TYPE", field == 1 ? "INT" : "VARCHAR(*)");
      put(fields, row, "I_TYPE", field == 1 ? "92208" : "92201");
      put(fields, row, "LEN", "40");
      put(fields, row, "P_KEY", field == 1 ? "T" : "F");
      put(fields, row, "NULL", field == 1 ? "F" : "T");
      if (field == 2) put(fields, row, "E_DEFAULT", "none");
    }
    const int32_t index = indexes->Append();
    put(indexes, index, "IDENTIFIER", std::to_string(entity));
    put(indexes, index, "I_ENTITY", std::to_string(entity));
    put(indexes, index, "NAME", "UX_" + std::to_string(entity));
    put(indexes, index, "TYPE", "U");
    const int32_t member = members->Append();
    put(members, member, "I_INDEX", std::to_string(entity));
    put(members, member, "I_FIELD", std::to_string(fieldId));
    put(members, member, "NUMBER", "1");
  }
  for (tTableDescr* table : {entities, fields, indexes, members}) table->Flush();
  tRef<tTclObj> engine(new tTclObj);
  const std::string file = environment.ModelFolder("out") + "/script.sql";
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(file);
    state.ResumeTiming();
    const ddl_script_run::tRunResult run =
        ddl_script_run::write_script(*engine, model.Get(), file, IDS_DDL_CREATE);
    if (!run.ok) {
      state.SkipWithError((run.failedSection + ": " + run.message).c_str());
      break;
    }
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
  engine.Reset(nullptr);
  model->Close();
}

BENCHMARK(BM_Mysql5Script)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
