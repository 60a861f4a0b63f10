// Opening and committing a large model: 2,000 entities with 20 fields each, made from the
// installed table layouts in a temporary data folder. Open copies the 30 tables into a work folder
// and checks their layouts; commit stages all 30 tables and swaps them into the model folder.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "agents/data_model_list_agent.h"
#include "agents/meta_dict_agent.h"
#include "foundation/code_base.h"
#include "foundation/record_descr.h"
#include "foundation/table_descr.h"
#include "gui/gui.h"
#include "gui/message_box.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dict_table.h"
#include "model/globals.h"
#include "model/meta_report.h"

namespace {

constexpr int32_t kEntities = 2000;
constexpr int32_t kFieldsPerEntity = 20;

// Swallows the messages-window lines.
class tQuietReport : public tMetaReport {
 public:
  void Line(const tStr&) override {}
};

void put(tTableDescr* table, int32_t record, const char* field, const std::string& value) {
  tRef<tDescriptor> row(table->GetItem(record));
  row->PutField(tStr(value.c_str()), table->FieldNumber(field));
}

// One data folder with the installed tables and a generated model "Bench", shared by the runs.
class tBenchModel {
 public:
  tBenchModel() {
    root_ = std::filesystem::temp_directory_path() / ("dalvo-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(root_ / "work");
    std::filesystem::copy(DALVO_TABLES_DIR, root_ / "data", std::filesystem::copy_options::recursive);
    tCodeBase::Instance()->Init();
    tGUI::Get().SetResourceLibrary(DALVOR32_LIBRARY);
    set_meta_report(&report_);
    globals_.Reset(new tGlobals((root_ / "data").c_str(), (root_ / "work").c_str()));
    metaAgent_.Reset(new tMetaDictAgent((root_ / "data").c_str()));
    listAgent_.Reset(new tDataModelListAgent);
    globals_->SetAgents(metaAgent_.Get(), listAgent_.Get());
    set_program_globals(globals_.Get());
    folder_ = (root_ / "data" / "Bench").string();
    std::filesystem::create_directories(folder_);
    Generate();
  }
  ~tBenchModel() {
    tDataDict::ReleaseSharedTables();
    set_program_globals(nullptr);
    globals_.Reset(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  const std::string& Folder() const { return folder_; }

 private:
  void Generate() {
    tRef<tDataModel> model(new tDataModel(nullptr));
    if (!model->Create("Bench", folder_.c_str(), false, "ORACLE")) Fail("create");
    tTableDescr* entities = model->GetDataDict()->GetTable(kDdEnt)->GetDescr();
    tTableDescr* fields = model->GetDataDict()->GetTable(kDdFld)->GetDescr();
    int32_t fieldId = 0;
    for (int32_t entity = 1; entity <= kEntities; ++entity) {
      const int32_t record = entities->Append();
      put(entities, record, "IDENTIFIER", std::to_string(entity));
      put(entities, record, "NAME", "ENTITY_" + std::to_string(entity));
      put(entities, record, "NUMBER", std::to_string(entity));
      for (int32_t field = 1; field <= kFieldsPerEntity; ++field) {
        const int32_t row = fields->Append();
        put(fields, row, "IDENTIFIER", std::to_string(++fieldId));
        put(fields, row, "I_ENTITY", std::to_string(entity));
        put(fields, row, "NAME", "FIELD_" + std::to_string(field));
        put(fields, row, "NUMBER", std::to_string(field));
        put(fields, row, "TYPE", "VARCHAR2");
        put(fields, row, "LEN", "40");
        put(fields, row, "P_KEY", field == 1 ? "T" : "F");
      }
    }
    entities->Flush();
    fields->Flush();
    model->GetDataDict()->GetTable(kDdEnt)->modified = true;
    model->GetDataDict()->GetTable(kDdFld)->modified = true;
    if (!model->Commit()) Fail("commit");
    model->Close();
  }

  [[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "cannot %s the generated model\n", what);
    for (const tMessageBoxRequest& box : boxes_.Shown()) std::fprintf(stderr, "  box: %s\n", box.text.c_str());
    std::exit(1);
  }

  std::filesystem::path root_;
  std::string folder_;
  tQuietReport report_;
  tScriptedMessageBoxes boxes_;  // a box would wait for ever: each is answered and recorded
  tRef<tGlobals> globals_;
  tRef<tMetaDictAgent> metaAgent_;
  tRef<tDataModelListAgent> listAgent_;
};

tBenchModel& bench_model() {
  static tBenchModel model;
  return model;
}

void BM_OpenModel(benchmark::State& state) {
  tBenchModel& bench = bench_model();
  for (auto _ : state) {
    tRef<tDataModel> model(new tDataModel(nullptr));
    if (!model->Open("Bench", bench.Folder().c_str(), tDataModel::kOpenWritable, false, false)) {
      state.SkipWithError("open failed");
      break;
    }
    state.PauseTiming();
    model->Close();
    state.ResumeTiming();
  }
}

void BM_CommitModel(benchmark::State& state) {
  tBenchModel& bench = bench_model();
  tRef<tDataModel> model(new tDataModel(nullptr));
  if (!model->Open("Bench", bench.Folder().c_str(), tDataModel::kOpenWritable, false, false)) {
    state.SkipWithError("open failed");
    return;
  }
  tDictTable* entities = model->GetDataDict()->GetTable(kDdEnt);
  int32_t round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    put(entities->GetDescr(), 1, "NAME", "RENAMED_" + std::to_string(++round));
    entities->GetDescr()->Flush();
    entities->modified = true;
    state.ResumeTiming();
    if (!model->Commit()) {
      state.SkipWithError("commit failed");
      break;
    }
  }
  model->Close();
}

}  // namespace

BENCHMARK(BM_OpenModel)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CommitModel)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
