#pragma once
// Fixtures for the tests of the model object: the model-core environment with DBMS definitions,
// table layouts that carry the fields the create, open and upgrade steps read, and helpers that
// make, reopen and read models on real folders.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "foundation/table_descr.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "tests/model/model_test_support.h"

namespace model_test {

// Fields a model table gets beside IDENTIFIER, NAME and NUMBER, and its tags.
struct tExtraLayout {
  std::vector<tFieldSpec> fields;
  std::vector<tTagSpec> tags;
};

// The fixture's meta agent with wider layouts for the tables the model object works on.
class tModelLayoutAgent : public tFixtureMetaAgent {
 public:
  tModelLayoutAgent() {
    extra[kDdEnt] = {{{"DBMS", 'C', 30}}, {{"DDENTID", "IDENTIFIER"}}};
    extra[3] = {{{"DECL_UPD", 'C', 1},
                 {"DECL_DEL", 'C', 1},
                 {"I_DELETE", 'N', 10},
                 {"I_UPDATE_P", 'N', 10},
                 {"I_UPDATE_C", 'N', 10},
                 {"I_INSERT", 'N', 10}},
                {{"DDRELID", "IDENTIFIER"}}};
    extra[7] = {{}, {{"DDLVWID", "IDENTIFIER"}}};
    extra[kDdDom] = {{{"DBMS", 'C', 30}}, {{"DDDOMID", "IDENTIFIER"}, {"DDDOMNAM", "UPPER(NAME)"}}};
    extra[12] = {{{"TITLE", 'C', 40}, {"SCRIPT", 'C', 200}}, {{"DDCODID", "IDENTIFIER"}}};
    extra[13] = {{}, {{"DDCONID", "IDENTIFIER"}, {"DDCONNAM", "UPPER(NAME)"}}};
    extra[24] = {{{"STORPROC", 'C', 200},
                  {"GEN_RI", 'C', 1},
                  {"LOCATION", 'C', 60},
                  {"PHLOCATION", 'C', 60},
                  {"LOCATIONDB", 'C', 60},
                  {"NOTES", 'C', 60}},
                 {{"DDDBCID", "IDENTIFIER"}}};
  }

  tDictTable* CreateDictTable(int32_t index, const tStr& folder) override {
    if (index == failTable) return nullptr;
    if (index != kDdGlb && extra.count(index) == 0) return tFixtureMetaAgent::CreateDictTable(index, folder);
    tRef<tFieldsDescr> fields(new tFieldsDescr);
    tRef<tIndexesDescr> tags(new tIndexesDescr);
    if (index == kDdGlb) {
      std::vector<tFieldSpec> all = settings_fields();
      for (const char* name : {"FRGN_CODE", "TRIG_CODE", "CASE_SENS", "UPD_VIEWS", "FIXED"})
        all.push_back({name, 'C', 1});
      for (const char* name : {"I_DBCDEF", "I_VIEWSDBC"}) all.push_back({name, 'N', 10});
      for (const char* name : {"LOCATION", "LOCATIONPH", "LOCATIONDB", "NOTES"})
        all.push_back({name, 'C', 60});
      for (const tFieldSpec& field : all) fields->AddField(field.name, field.type, field.length, 0);
    } else {
      fields->AddField("IDENTIFIER", 'N', 10, 0);
      fields->AddField("NAME", 'C', 30, 0);
      fields->AddField("NUMBER", 'N', 5, 0);
      for (const tFieldSpec& field : extra[index].fields)
        fields->AddField(field.name, field.type, field.length, 0);
      for (const tTagSpec& tag : extra[index].tags) tags->AddTag(tag.name, tag.expression, "", false, false);
    }
    tDictTable* table = new tDictTable(folder, dict_table_name(index), fields.Get(), tags.Get());
    if (!table->GetDescr()->IsOpen()) {
      tRef<tDictTable> discard(table);
      return nullptr;
    }
    if (index == kDdGlb) {
      tTableDescr* descr = table->GetDescr();
      const int32_t record = descr->Append();
      tRef<tDescriptor> row(descr->GetItem(record));
      row->PutField("X8", descr->FieldNumber("DALVO_VER"));
      descr->Flush();
    }
    return table;
  }

  std::map<int32_t, tExtraLayout> extra;
};

// The model-core environment with DBMS definitions and the layouts above.
class tDataModelTest : public tModelEnvironment {
 protected:
  void SetUp() override {
    tModelEnvironment::SetUp();
    tDbmsesDescr::ReleaseProgramData();
    std::filesystem::remove(dataFolder + "/DDDBMS.DBF");
    ASSERT_TRUE(create_table(dataFolder + "/DDDBMS",
                             {{"DB", 'C', 30},
                              {"DBMS_TYPE", 'C', 5},
                              {"ACTIVE", 'L', 1},
                              {"FI", 'C', 1},
                              {"CASE_SENS", 'C', 1},
                              {"S_FK", 'C', 1}},
                             {}));
    const std::vector<std::vector<std::string>> rows = {{"ORACLE", "SQL", "T", "T", "T", "F"},
                                                        {"VFP", "XBASE", "T", "", "F", ""},
                                                        {"JET", "XBASE", "T", "F", "F", ""},
                                                        {"SQL SERVER", "SQL", "T", "", "F", "T"},
                                                        {"FOXPRO", "XBASE", "T", "", "", ""}};
    for (const std::vector<std::string>& row : rows) {
      append_row(dataFolder + "/DDDBMS", {{"DB", row[0]},
                                          {"DBMS_TYPE", row[1]},
                                          {"ACTIVE", row[2]},
                                          {"FI", row[3]},
                                          {"CASE_SENS", row[4]},
                                          {"S_FK", row[5]}});
    }
    layoutAgent = new tModelLayoutAgent;
    metaAgent.Reset(layoutAgent);
    globals->SetAgents(metaAgent.Get(), listAgent.Get());
    tDataModel::SetApplicationDefaultDbms("");
    tDataModel::SetApplicationOpenCloseHook("");
  }
  void TearDown() override {
    for (tRef<tDataModel>& model : open_) {
      if (model) model->Close();
    }
    open_.clear();
    tDataModel::SetApplicationDefaultDbms("");
    tDataModel::SetApplicationOpenCloseHook("");
    tModelEnvironment::TearDown();
    tDbmsesDescr::ReleaseProgramData();
  }

  std::string FolderOf(const std::string& name) { return dataFolder + "/" + name; }

  // A new model in the data folder; null when the create failed. The fixture closes it.
  tDataModel* Create(const std::string& name, const std::string& dbms, bool numBased = false) {
    ModelFolder(name);
    tRef<tDataModel> model(new tDataModel(&agent));
    if (!model->Create(name.c_str(), FolderOf(name).c_str(), numBased, dbms.c_str())) return nullptr;
    open_.push_back(model);
    return model.Get();
  }

  // Opens the model folder; null when the open failed (the model is closed then).
  tDataModel* Open(const std::string& name, int32_t mode = tDataModel::kOpenWritable, bool commit = true) {
    tRef<tDataModel> model(new tDataModel(&agent));
    const bool opened = model->Open(name.c_str(), FolderOf(name).c_str(), mode, false, commit);
    open_.push_back(model);
    if (!opened) {
      model->Close();
      return nullptr;
    }
    return model.Get();
  }

  // Closes and forgets a model this fixture made.
  void Close(tDataModel* model) {
    for (auto it = open_.begin(); it != open_.end(); ++it) {
      if (it->Get() == model) {
        model->Close();
        open_.erase(it);
        return;
      }
    }
  }

  static tTableDescr* Table(tDataModel* model, int32_t index) {
    return model->GetDataDict()->GetTable(index)->GetDescr();
  }

  // Appends a row with the values by field name; its record number.
  static int32_t AddRow(tDataModel* model, int32_t index,
                        const std::vector<std::pair<const char*, std::string>>& values) {
    tTableDescr* table = Table(model, index);
    const int32_t record = table->Append();
    tRef<tDescriptor> row(table->GetItem(record));
    for (const auto& [name, value] : values) row->PutField(value.c_str(), table->FieldNumber(name));
    row->Flush();
    table->Flush();
    return record;
  }

  static void PutRow(tDataModel* model, int32_t index, int32_t record, const char* field,
                     const std::string& value) {
    tTableDescr* table = Table(model, index);
    tRef<tDescriptor> row(table->GetItem(record));
    row->PutField(value.c_str(), table->FieldNumber(field));
    row->Flush();
    table->Flush();
  }

  // The trimmed texts of a field over the table's rows in record order.
  static std::vector<std::string> Column(tDataModel* model, int32_t index, const char* field) {
    tRef<tTableDescr> rows(new tTableDescr(Table(model, index)));
    rows->SelectTag("");
    std::vector<std::string> values;
    const int32_t number = rows->FieldNumber(field);
    for (int32_t record = rows->First(); record > 0; record = rows->Skip(record, 1)) {
      tRef<tDescriptor> row(rows->GetItem(record));
      tString value;
      row->GetField(value, number);
      values.emplace_back(tString(value.Trim()).Str());
    }
    return values;
  }

  tRecordingAgent agent;
  tModelLayoutAgent* layoutAgent = nullptr;  // owned through metaAgent
  std::vector<tRef<tDataModel>> open_;
};

}  // namespace model_test
