// The DDL script generator on models of 1,000 entities with 20 fields each, 1,000 foreign keys
// and 1,000 indexes, and on 10,000 entities of 5 fields (field identifiers have 5 digits), for
// MYSQL 5 and FIREBIRD (DIALECT 3): a whole
// run (start script, every pass, clean-up) into a file. Counters: the script's size and the
// milliseconds of each pass (a pass is the span of one progress window, named by its first step).

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

#include "bench/model_bench_support.h"
#include "codegen/ddl/crdb_set.h"
#include "codegen/ddl/ddl_script_generator.h"
#include "codegen/ddl/ddl_script_host.h"
#include "codegen/engine/tcl_obj.h"
#include "foundation/num_list.h"
#include "model/script_services.h"

namespace {

using model_bench::put;
using tClock = std::chrono::steady_clock;

// Times each progress window of the run.
class tTimingAgent : public tNullAgent {
 public:
  // Forgets the previous window's name, so that the first step of the new window supplies it.
  void StartProgress(const tStr&) override {
    started_ = tClock::now();
    pass_.clear();
  }
  // Only the first step with a usable text names the pass; later ones leave it alone. The name is
  // the part before " - ", so "A - B" gives "A", and a text without that separator is taken whole.
  bool StepProgress(const tStr& text, int32_t) override {
    if (pass_.empty()) {
      const std::string step = text.Str();
      pass_ = step.substr(0, step.find(" - "));
    }
    return true;
  }
  void EndProgress() override {
    // Times are added up because windows with the same name, in one run or over several, share an
    // entry. A window that ended without any step is booked under "no objects".
    milliseconds[pass_.empty() ? "no objects" : pass_] +=
        std::chrono::duration<double, std::milli>(tClock::now() - started_).count();
  }
  std::map<std::string, double> milliseconds;

 private:
  tClock::time_point started_;
  std::string pass_;
};

// Stands in for the user interface with empty answers: no messages, no ODBC connection and no
// script window, which leaves the file as the run's output.
class tQuietHost : public tDdlScriptHost {
 public:
  void ClearMessages() override {}
  bool HasNewMessages() override { return false; }
  void ShowMessages() override {}
  bool ConnectOdbc(const tStr&) override { return false; }
  tOdbcEchoWindow* OpenScriptWindow(const tStr&) override { return nullptr; }
  void CloseScriptWindow(tOdbcEchoWindow*) override {}
  void* EditorOwner() override { return nullptr; }
};

// Answers the View/Submit question with Cancel.
class tCancelHost : public tScriptHost {
 public:
  tTmpStr GetIniKeys(const tStr&) override { return tTmpStr(""); }
  // Hands back the caller's own default, so no settings file on the machine influences the script.
  tTmpStr ReadIniString(const tStr&, const tStr&, const tStr& value) override { return tTmpStr(value); }
  void ShowTextWindow(const tStr&, const tStr&, bool, bool, void*) override {}
  // The same answer goes to every question, whatever its text or buttons.
  int32_t AskWithButtons(const tStr&, const tStr&, const tStr&) override { return 3; }
  bool EditInFileWindow(tDataModel*, const tStr&, void*, bool, void*) override { return true; }
  void OpenInEditor(const tStr&) override {}
};

// The type name and its identifier belong together: fill_model() writes them side by side as TYPE
// and I_TYPE. The key pair serves fields 1 and 3, the text pair all the others.
struct tSystem {
  const char* dbms;
  const char* keyType;
  int32_t keyBase;
  const char* textType;
  int32_t textBase;
};
constexpr tSystem kMysql = {"MYSQL 5", "INT", 92208, "VARCHAR(*)", 92201};
constexpr tSystem kFirebird = {"FIREBIRD (DIALECT 3)", "INTEGER", 91604, "VARCHAR(*)", 91601};

// Entity n (from 2) refers to entity n - 1 through its field 3; every entity has a key, a
// non-unique index on field 2 and more text fields.
void fill_model(tDataModel* model, const tSystem& system, int32_t entityCount, int32_t fieldsPerEntity) {
  // Rows go straight into the dictionary's tables, so the identifiers and the links between them
  // are assigned here and must be kept consistent by hand.
  tTableDescr* entities = model->GetDataDict()->GetTable(kDdEnt)->GetDescr();
  tTableDescr* fields = model->GetDataDict()->GetTable(kDdFld)->GetDescr();
  tTableDescr* indexes = model->GetDataDict()->GetTable(kDdIdx)->GetDescr();
  tTableDescr* members = model->GetDataDict()->GetTable(kDdIbr)->GetDescr();
  tTableDescr* relations = model->GetDataDict()->GetTable(kDdRel)->GetDescr();
  tTableDescr* links = model->GetDataDict()->GetTable(kDdFk)->GetDescr();
  // Runs on across entities, so entity e owns the identifiers from (e - 1) * fieldsPerEntity + 1
  // to e * fieldsPerEntity. With 20 fields, entity 3 has 41 to 60.
  int32_t fieldId = 0;
  for (int32_t entity = 1; entity <= entityCount; ++entity) {
    const int32_t record = entities->Append();
    put(entities, record, "IDENTIFIER", std::to_string(entity));
    put(entities, record, "NAME", "ENTITY_" + std::to_string(entity));
    const int32_t firstField = fieldId + 1;
    for (int32_t field = 1; field <= fieldsPerEntity; ++field) {
      // Field 3 refers to the parent's field 1, so both need the key type. Each entity needs at
      // least three fields, or the link below would point into the next entity.
      const bool number = field == 1 || field == 3;
      const int32_t row = fields->Append();
      put(fields, row, "IDENTIFIER", std::to_string(++fieldId));
      put(fields, row, "I_ENTITY", std::to_string(entity));
      put(fields, row, "NAME", "FIELD_" + std::to_string(field));
      put(fields, row, "NUMBER", std::to_string(field));
      put(fields, row, "TYPE", number ? system.keyType : system.textType);
      put(fields, row, "I_TYPE", std::to_string(number ? system.keyBase : system.textBase));
      put(fields, row, "LEN", "40");
      put(fields, row, "P_KEY", field == 1 ? "T" : "F");
      put(fields, row, "NULL", field == 1 ? "F" : "T");
      if (field == 2) put(fields, row, "E_DEFAULT", "none");
    }
    const int32_t index = indexes->Append();
    put(indexes, index, "IDENTIFIER", std::to_string(entity));
    put(indexes, index, "I_ENTITY", std::to_string(entity));
    put(indexes, index, "NAME", "IX_" + std::to_string(entity));
    put(indexes, index, "TYPE", "R");
    const int32_t member = members->Append();
    put(members, member, "I_INDEX", std::to_string(entity));
    // The second field of this entity: 42 for entity 3 with 20 fields.
    put(members, member, "I_FIELD", std::to_string(firstField + 1));
    put(members, member, "NUMBER", "1");
    // The first entity has no predecessor to refer to, so relation identifiers start at 2 and
    // there is one relation fewer than entities.
    if (entity == 1) continue;
    const int32_t relation = relations->Append();
    put(relations, relation, "IDENTIFIER", std::to_string(entity));
    put(relations, relation, "NAME", "FK_" + std::to_string(entity));
    put(relations, relation, "TYPE", "2");
    put(relations, relation, "I_PARENT", std::to_string(entity - 1));
    put(relations, relation, "I_CHILD", std::to_string(entity));
    put(relations, relation, "NORMAL", "T");
    put(relations, relation, "DECLARE_FK", "T");
    put(relations, relation, "E_DEL_RULE", "R");
    put(relations, relation, "E_UPD_RULE", "R");
    const int32_t link = links->Append();
    put(links, link, "I_RELATION", std::to_string(entity));
    put(links, link, "I_FIELD", std::to_string(firstField + 2));
    // Stepping back one entity's worth of fields lands on the parent's key. For entity 3 with 20
    // fields, child field 43 refers to field 41 - 20 = 21.
    put(links, link, "I_PARENT", std::to_string(firstField - fieldsPerEntity));
  }
  for (tTableDescr* table : {entities, fields, indexes, members, relations, links}) table->Flush();
}

void BM_DdlScript(benchmark::State& state, const tSystem& system) {
  // The first argument is the number of entities, the second the fields in each; 10,000 with 5
  // make 50,000 field rows.
  const int32_t entityCount = static_cast<int32_t>(state.range(0));
  model_bench::tBenchEnvironment environment("dalvo-bench-ddl");
  tTimingAgent agent;
  agent.AddRef();  // lives on the stack: never deleted through its count
  tRef<tDataModel> model(new tDataModel(&agent));
  if (!model->Create("Shop", environment.ModelFolder("Shop").c_str(), false, system.dbms))
    environment.Fail("create");
  fill_model(model.Get(), system, entityCount, static_cast<int32_t>(state.range(1)));
  tCancelHost scriptHost;
  // The script host is global while this one lives on the stack, so the previous host has to be
  // put back before the function returns.
  tScriptHost* previous = set_script_host(&scriptHost);
  tQuietHost host;
  tRef<tTclObj> engine(new tTclObj);
  tRef<tNumList> created(new tNumList(true));
  tDdlScriptGenerator generator(model.Get(), model_crdb_set(model.Get()), created.Get(), &host, engine.Get());
  const std::string file = environment.ModelFolder("out") + "/script.sql";
  int64_t runs = 0;
  agent.milliseconds.clear();  // the model's own progress while it was filled
  for (auto _ : state) {
    generator.GenerateScript(file.c_str(), false);
    ++runs;
  }
  // The generator fills this list as it creates tables, so a short count exposes a run that
  // skipped some and whose times would mean little.
  if (created->Count() != entityCount) state.SkipWithError("not every table was created");
  // The size is that of the finished file; this call throws if the generator wrote none.
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
  // Each pass becomes its own counter, averaged over the runs because the agent kept adding to the
  // same entries.
  for (const auto& [pass, milliseconds] : agent.milliseconds)
    state.counters[pass + "_ms"] = milliseconds / static_cast<double>(runs);
  set_script_host(previous);
  engine.Reset(nullptr);
  model->Close();
}

BENCHMARK_CAPTURE(BM_DdlScript, mysql5, kMysql)
    ->Args({1000, 20})
    ->Args({10000, 5})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
// The same two sizes as for MYSQL 5, so the counters of the two systems can be compared directly.
// With one iteration, each figure comes from a single run.
BENCHMARK_CAPTURE(BM_DdlScript, firebird, kFirebird)
    ->Args({1000, 20})
    ->Args({10000, 5})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
