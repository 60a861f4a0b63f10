#pragma once
// A large generated model for the model benchmarks: 2,000 entities with 20 fields each, made
// from the installed table layouts in a temporary data folder, and an agent that counts the
// integrity findings and drops every other notice.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "agents/model/data_model_list_agent.h"
#include "agents/model/meta_dict_agent.h"
#include "dictionary/notices/data_model_agent.h"
#include "foundation/code_base.h"
#include "foundation/record_descr.h"
#include "foundation/table_descr.h"
#include "gui/text/message_box.h"
#include "gui/text/res_module.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dict_table.h"
#include "model/globals.h"
#include "model/meta_report.h"
#include "tests/support/recording_agent.h"
#include "tests/support/test_paths.h"

namespace model_bench {

inline constexpr int32_t kEntities = 2000;
inline constexpr int32_t kFieldsPerEntity = 20;

// Swallows the messages-window lines.
class tQuietReport : public tMetaReport {
 public:
  void Line(const tStr&) override {}
};

inline void put(tTableDescr* table, int32_t record, const char* field, const std::string& value) {
  tRef<tDescriptor> row(table->GetItem(record));
  row->PutField(tStr(value.c_str()), table->FieldNumber(field));
}

// The program environment on the installed tables in a temporary data folder: engine context,
// resource library, program globals with the real meta-dictionary agent, message boxes answered
// by script (a box would wait for ever). Removed with everything in it at its end.
class tBenchEnvironment {
 public:
  explicit tBenchEnvironment(const char* prefix = "dalvo-bench") {
    root_ = std::filesystem::temp_directory_path() / (std::string(prefix) + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(root_ / "work");
    std::filesystem::copy(test_tables_folder(), root_ / "data", std::filesystem::copy_options::recursive);
    tCodeBase::Instance()->Init();
    tResModule::Get().SetLibrary(test_resource_library());
    set_meta_report(&report_);
    globals_.Reset(new tGlobals((root_ / "data").c_str(), (root_ / "work").c_str()));
    metaAgent_.Reset(new tMetaDictAgent((root_ / "data").c_str()));
    listAgent_.Reset(new tDataModelListAgent);
    globals_->SetAgents(metaAgent_.Get(), listAgent_.Get());
    set_program_globals(globals_.Get());
  }
  ~tBenchEnvironment() {
    tDataDict::ReleaseSharedTables();
    set_program_globals(nullptr);
    globals_.Reset(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  tBenchEnvironment(const tBenchEnvironment&) = delete;
  tBenchEnvironment& operator=(const tBenchEnvironment&) = delete;

  // A new folder of the data folder for a model.
  std::string ModelFolder(const std::string& name) const {
    const std::filesystem::path folder = root_ / "data" / name;
    std::filesystem::create_directories(folder);
    return folder.string();
  }

  [[noreturn]] void Fail(const char* what) const {
    std::fprintf(stderr, "cannot %s the generated model\n", what);
    for (const tMessageBoxRequest& box : boxes_.Shown())
      std::fprintf(stderr, "  box: %s\n", box.text.c_str());
    std::exit(1);
  }

 private:
  std::filesystem::path root_;
  tQuietReport report_;
  tScriptedMessageBoxes boxes_;
  tRef<tGlobals> globals_;
  tRef<tMetaDictAgent> metaAgent_;
  tRef<tDataModelListAgent> listAgent_;
};

// The committed model "Bench" of 2,000 entities, shared by the runs of one benchmark program (or
// of the given size).
class tBenchModel {
 public:
  explicit tBenchModel(int32_t entityCount = kEntities, int32_t fieldsPerEntity = kFieldsPerEntity)
      : folder_(environment_.ModelFolder("Bench")),
        entityCount_(entityCount),
        fieldsPerEntity_(fieldsPerEntity) {
    Generate();
  }

  const std::string& Folder() const { return folder_; }

  // The model opened writable, or null (the run then reports an error).
  tDataModel* Open(tDataModelAgent* agent) {
    tDataModel* model = new tDataModel(agent);
    model->AddRef();
    if (model->Open("Bench", folder_.c_str(), tDataModel::kOpenWritable, false, false)) return model;
    model->Release();
    return nullptr;
  }

 private:
  // Entities and fields are written as rows, past the descriptors' consequences, so that making
  // the model takes seconds; every entity has one key field.
  void Generate() {
    tRef<tDataModel> model(new tDataModel(nullptr));
    if (!model->Create("Bench", folder_.c_str(), false, "ORACLE")) environment_.Fail("create");
    tTableDescr* entities = model->GetDataDict()->GetTable(kDdEnt)->GetDescr();
    tTableDescr* fields = model->GetDataDict()->GetTable(kDdFld)->GetDescr();
    int32_t fieldId = 0;
    for (int32_t entity = 1; entity <= entityCount_; ++entity) {
      const int32_t record = entities->Append();
      put(entities, record, "IDENTIFIER", std::to_string(entity));
      put(entities, record, "NAME", "ENTITY_" + std::to_string(entity));
      put(entities, record, "NUMBER", std::to_string(entity));
      for (int32_t field = 1; field <= fieldsPerEntity_; ++field) {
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
    model->PutSetting(id_counter_field(ID_ENT), std::to_string(entityCount_ + 1).c_str());
    model->PutSetting(id_counter_field(ID_FLD), std::to_string(fieldId + 1).c_str());
    entities->Flush();
    fields->Flush();
    model->GetDataDict()->GetTable(kDdEnt)->modified = true;
    model->GetDataDict()->GetTable(kDdFld)->modified = true;
    if (!model->Commit()) environment_.Fail("commit");
    model->Close();
  }

  tBenchEnvironment environment_;
  std::string folder_;
  int32_t entityCount_;
  int32_t fieldsPerEntity_;
};

inline tBenchModel& bench_model() {
  static tBenchModel model;
  return model;
}

}  // namespace model_bench
