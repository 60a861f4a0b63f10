#pragma once
// Fixtures for the model-core tests: a data folder with small program-wide tables built in code,
// published program globals, a meta-dictionary agent that lays the 30 model tables out in code,
// and a model agent that records what it is told.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "agents/model/data_model_list_agent.h"
#include "agents/model/meta_dict_agent.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/notices/data_model_agent.h"
#include "foundation/code_base.h"
#include "foundation/file_name.h"
#include "foundation/record_descr.h"
#include "foundation/structure_descr.h"
#include "foundation/table_descr.h"
#include "gui/text/message_box.h"
#include "gui/text/res_module.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dict_table.h"
#include "model/globals.h"
#include "tests/support/recording_agent.h"
#include "tests/support/string_printer.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_paths.h"

namespace model_test {

inline void clear_errors() {
  tCodeBase::Instance()->Init();
  tCodeBase::Instance()->Context()->ClearError();
  last_error().Take();
}

// Creates a table with character fields of the given widths (a "N" prefix makes a numeric one)
// and the tags; false when the engine refused.
struct tFieldSpec {
  const char* name;
  char type;
  int32_t length;
};
struct tTagSpec {
  const char* name;
  const char* expression;
};

inline bool create_table(const std::string& path, const std::vector<tFieldSpec>& fields,
                         const std::vector<tTagSpec>& tags) {
  tRef<tFieldsDescr> fieldList(new tFieldsDescr);
  for (const tFieldSpec& field : fields) fieldList->AddField(field.name, field.type, field.length, 0);
  tRef<tIndexesDescr> tagList(new tIndexesDescr);
  for (const tTagSpec& tag : tags) tagList->AddTag(tag.name, tag.expression, "", false, false);
  tRef<tTableDescr> table(new tTableDescr(path.c_str(), fieldList.Get(), tagList.Get()));
  const bool open = table->IsOpen();
  table->Close();
  clear_errors();
  return open;
}

// Appends a record with the values (by field name).
inline void append_row(const std::string& path,
                       const std::vector<std::pair<const char*, std::string>>& values) {
  tRef<tTableDescr> table(new tTableDescr(path.c_str(), true, true));
  const int32_t record = table->Append();
  tRef<tDescriptor> row(table->GetItem(record));
  for (const auto& [name, value] : values) row->PutField(value.c_str(), table->FieldNumber(name));
  table->Flush();
  table->Close();
}

// Deletes the records whose field holds one of the values (trailing blanks aside) and packs the
// table: a test's copy of a program-wide table keeps only the rows the test means to have.
inline void delete_rows(const std::string& path, const char* field, const std::vector<std::string>& values) {
  tRef<tTableDescr> table(new tTableDescr(path.c_str(), true, true));
  ASSERT_TRUE(table->IsOpen()) << path;
  const int32_t handle = table->FieldNumber(field);
  ASSERT_GE(handle, 0) << path << " has no " << field;
  for (int32_t record = table->First(); record > 0; record = table->Skip(record, 1)) {
    tRef<tDescriptor> row(table->GetItem(record));
    tString stored;
    row->GetField(stored, handle);
    std::string text = stored.Str();
    text.erase(text.find_last_not_of(' ') + 1);
    if (std::find(values.begin(), values.end(), text) != values.end()) table->DeleteAt(record);
  }
  ASSERT_TRUE(table->Pack()) << path;
  table->Close();
}

// The program-wide tables a model open needs, with the fields their tags read.
inline void make_shared_tables(const std::string& folder) {
  const std::vector<tFieldSpec> domain = {{"IDENTIFIER", 'N', 10}, {"NAME", 'C', 30}, {"NUMBER", 'N', 5}};
  ASSERT_TRUE(create_table(folder + "/DDDEFDOM", domain, {{"DDDOMID", "IDENTIFIER"}}));
  ASSERT_TRUE(
      create_table(folder + "/DDDBMS", {{"DB", 'C', 30}, {"DBMS_TYPE", 'C', 5}, {"ACTIVE", 'L', 1}}, {}));
  ASSERT_TRUE(create_table(folder + "/DDTRGELM", {{"IDENTIFIER", 'N', 10}, {"DB", 'C', 30}},
                           {{"DDTRGID", "IDENTIFIER"}, {"DDTRGDBM", "DB"}}));
  ASSERT_TRUE(create_table(folder + "/DDTEMPL", {{"IDENTIFIER", 'N', 10}, {"I_ELEMENT", 'N', 10}},
                           {{"DDTMPID", "IDENTIFIER"}, {"DDTMPELM", "STR(I_ELEMENT,5)"}}));
  ASSERT_TRUE(
      create_table(folder + "/DDL",
                   {{"DBMS", 'C', 20},
                    {"OBJECT", 'C', 20},
                    {"TYPE", 'C', 20},
                    {"PROPERTY", 'C', 20},
                    {"TO_DBMS", 'C', 20}},
                   {{"DDLDBMS", "UPPER(DBMS)+UPPER(OBJECT)+UPPER(TYPE)+UPPER(PROPERTY)+UPPER(TO_DBMS)"},
                    {"DDLDBTY", "UPPER(DBMS)+UPPER(TYPE)+UPPER(OBJECT)+UPPER(PROPERTY)"}}));
  ASSERT_TRUE(create_table(folder + "/DDPRTMPL", {{"IDENTIFIER", 'N', 10}, {"DBMS", 'C', 30}},
                           {{"DDPRTMID", "IDENTIFIER"}, {"DDPRTMDB", "DBMS"}}));
  ASSERT_TRUE(create_table(folder + "/DDKEYWRD", {{"DBMS", 'C', 30}, {"KEYWORD", 'C', 30}},
                           {{"DDKWDBK", "DBMS+KEYWORD"}}));
  ASSERT_TRUE(create_table(folder + "/GLOBIDS", {{"LAST_TRIG", 'N', 10}, {"LAST_PROC", 'N', 10}}, {}));
  ASSERT_TRUE(create_table(folder + "/CATALOG",
                           {{"NAME", 'C', 30}, {"DIRECTORY", 'C', 200}, {"DBMS", 'C', 30}},
                           {{"CATALOG", "UPPER(NAME)"}}));
}

// The settings fields of the fixture's DDGLB.
inline std::vector<tFieldSpec> settings_fields() {
  std::vector<tFieldSpec> fields = {{"DBMS", 'C', 30},      {"MODEL_NAME", 'C', 30}, {"DALVO_VER", 'C', 5},
                                    {"NUMBASED", 'C', 1},   {"ONLINE", 'C', 1},      {"PRIM_INDEX", 'C', 1},
                                    {"FRGN_INDEX", 'C', 1}, {"FLD_N_TMPL", 'C', 40}, {"EXEC_DISC", 'C', 1},
                                    {"AUTO_P_KEY", 'C', 1}, {"MIGRATION", 'C', 1},   {"CONNECT", 'C', 60}};
  for (int32_t kind = 0; kind < ID_KIND_COUNT; ++kind) fields.push_back({id_counter_field(kind), 'N', 10});
  return fields;
}

// Lays the model tables out in code: DDGLB with the settings fields, every other table with an
// identifier, a name and a number. Records what it was asked and can be told to fail a table.
class tFixtureMetaAgent : public tMetaDictAgent {
 public:
  void BuildColumnCache() override { ++loads; }

  tDictTable* CreateDictTable(int32_t index, const tStr& folder) override {
    if (index == failTable) return nullptr;
    tRef<tFieldsDescr> fields(new tFieldsDescr);
    tRef<tIndexesDescr> tags(new tIndexesDescr);
    if (index == kDdGlb) {
      for (const tFieldSpec& field : settings_fields())
        fields->AddField(field.name, field.type, field.length, 0);
    } else {
      fields->AddField("IDENTIFIER", 'N', 10, 0);
      fields->AddField("NAME", 'C', 30, 0);
      fields->AddField("NUMBER", 'N', 5, 0);
      tags->AddTag(tString(dict_table_name(index)).Concat("ID"), "IDENTIFIER", "", false, false);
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

  tDictTable* OpenDictTable(int32_t index, const tStr& modelFolder, const tStr& workFolder, bool& reported,
                            bool force) override {
    forced = force;
    if (index == failTable) return nullptr;
    const tFileName dbf(tString(modelFolder).WithBackslash().Concat(dict_table_name(index)).Concat(".DBF"));
    if (!dbf.FileExists()) {
      missing.emplace_back(dict_table_name(index));
      return CreateDictTable(index, workFolder);
    }
    tDictTable* table = new tDictTable(modelFolder, dict_table_name(index));
    if (!table->CopyToWorkFolder(workFolder) || index == failLayout) {
      reported = index == failLayout;
      tRef<tDictTable> discard(table);
      return nullptr;
    }
    return table;
  }

  bool CheckTableLayout(int32_t layoutIndex, tDictTable* table, const tStr&, bool) override {
    layoutChecks.push_back({layoutIndex, table->Name().Str()});
    return true;
  }

  int32_t loads = 0;
  int32_t failTable = -1;   // CreateDictTable and OpenDictTable give null for this index
  int32_t failLayout = -1;  // OpenDictTable reports a failed layout check for this index
  bool forced = false;
  std::vector<std::string> missing;
  std::vector<std::pair<int32_t, std::string>> layoutChecks;
};

using tRecordingAgent = ::tQueueingAgent;  // the model tests' agent keeps the index queue

// A data folder with the program-wide tables, published globals with the fixture agents, the
// resource library loaded and message boxes answered by script.
class tModelEnvironment : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(temp.Path().empty());
    clear_errors();
    tResModule::Get().SetLibrary(test_resource_library());
    dataFolder = temp / "data";
    temp.MakeDir("data");
    make_shared_tables(dataFolder);
    globals.Reset(new tGlobals(dataFolder.c_str(), ""));
    metaAgent.Reset(new tFixtureMetaAgent);
    listAgent.Reset(new tDataModelListAgent);
    globals->SetAgents(metaAgent.Get(), listAgent.Get());
    set_program_globals(globals.Get());
  }
  void TearDown() override {
    tDataDict::ReleaseSharedTables();
    set_program_globals(nullptr);
    globals.Reset(nullptr);
    tResModule::Get().SetLibrary("");
    clear_errors();
  }

  // A model folder under the data folder (made).
  std::string ModelFolder(const std::string& name) {
    temp.MakeDir("data/" + name);
    return dataFolder + "/" + name;
  }

  tTempFolder temp;
  std::string dataFolder;
  tRef<tGlobals> globals;
  tRef<tFixtureMetaAgent> metaAgent;
  tRef<tDataModelListAgent> listAgent;
  tScriptedMessageBoxes boxes;
};

// A model "Orders" with its 30 tables created in its folder, and its settings record (DDGLB)
// read and written straight, past the descriptors under test.
class tModelTablesEnvironment : public tModelEnvironment {
 protected:
  void SetUp() override {
    tModelEnvironment::SetUp();
    dict.Reset(new tDataDict(ModelFolder("Orders").c_str()));
    ASSERT_TRUE(dict->CreateTables(nullptr));
    model.Reset(new tDataModel("Orders", dict.Get(), nullptr));
  }
  void TearDown() override {
    model->ReleaseDescriptors();  // the cached descriptors hold the model
    model.Reset(nullptr);
    dict->Close();
    dict.Reset(nullptr);
    tModelEnvironment::TearDown();
  }

  void StoreSetting(const char* field, const char* value) {
    tTableDescr* table = dict->GetTable(kDdGlb)->GetDescr();
    tRef<tDescriptor> row(table->GetItem(table->First()));
    ASSERT_TRUE(row->PutField(value, table->FieldNumber(field)));
    table->Flush();
  }
  // The stored value, trimmed.
  std::string StoredSetting(const char* field) {
    tTableDescr* table = dict->GetTable(kDdGlb)->GetDescr();
    tRef<tDescriptor> row(table->GetItem(table->First()));
    tString value;
    row->GetField(value, table->FieldNumber(field));
    return tString(value.Trim()).Str();
  }

  tRef<tDataDict> dict;
  tRef<tDataModel> model;
};

// The model's next identifier of the kind set so that `left` of them remain below the
// dictionary's limit, as a model that has used up nearly all of them holds it.
inline void leave_identifiers(tDataModel* model, int32_t kind, int32_t left) {
  tGlobalsDescr* settings = model->GetGlobalsDescr();
  ASSERT_NE(settings, nullptr);
  model->SaveIdCounters();
  ASSERT_TRUE(
      settings->PutFieldLong(kIdentifierKeyLimit - left + 1, settings->FindText(id_counter_field(kind))));
  model->LoadIdCounters();
  ASSERT_EQ(model->PeekId(kind), kIdentifierKeyLimit - left + 1);
}

}  // namespace model_test
