#pragma once
// A model on the installed layouts whose entities, relationships and view fields the tests of
// the path graph write straight into the tables, and readers of the stored paths.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/num_list.h"
#include "model/data_dict.h"
#include "model/dict_table.h"
#include "model/path.h"
#include "model/path_manager.h"
#include "model/trig_template.h"
#include "tests/support/installed_model.h"

namespace path_test {

constexpr int32_t kEntTable = 1;
constexpr int32_t kRelTable = 3;
constexpr int32_t kViewFieldTable = 8;
constexpr int32_t kPathTable = 9;

// Appends a record with the values by field name; its record number.
inline int32_t append_values(tTableDescr* table,
                             const std::vector<std::pair<const char*, std::string>>& values) {
  const int32_t record = table->Append();
  tRef<tDescriptor> row(table->GetItem(record));
  for (const auto& [name, value] : values)
    EXPECT_TRUE(put_field_text(row.Get(), name, value.c_str())) << name;
  row->Flush();
  table->Flush();
  return record;
}

class tPathModelTest : public installed_model::tInstalledModelEnvironment {
 protected:
  void SetUp() override {
    tInstalledModelEnvironment::SetUp();
    CreateModel("Orders", "ORACLE");
    SetLimits("10", "5");  // the meta dictionary's defaults; a created record leaves them blank
  }

  tTableDescr* Table(int32_t index) { return model->GetDataDict()->GetTable(index)->GetDescr(); }

  int32_t AddRow(int32_t index, const std::vector<std::pair<const char*, std::string>>& values) {
    return append_values(Table(index), values);
  }

  void AddEntity(int32_t id, const std::string& name, const std::string& title = "") {
    AddRow(kEntTable, {{"IDENTIFIER", std::to_string(id)}, {"NAME", name}, {"TITLE", title}});
  }
  int32_t AddRelation(int32_t id, int32_t parent, int32_t child, const std::string& title = "",
                      const std::string& phrase = "", const std::string& childPhrase = "") {
    return AddRow(kRelTable, {{"IDENTIFIER", std::to_string(id)},
                              {"I_PARENT", std::to_string(parent)},
                              {"I_CHILD", std::to_string(child)},
                              {"TITLE", title},
                              {"PHRASE", phrase},
                              {"C_PHRASE", childPhrase}});
  }
  void AddViewField(int32_t id, int32_t pathId) {
    AddRow(kViewFieldTable, {{"IDENTIFIER", std::to_string(id)}, {"I_PATH", std::to_string(pathId)}});
  }
  void SetLimits(const std::string& count, const std::string& length) {
    model->PutSetting("MAX_PATH_N", count.c_str());
    model->PutSetting("MAX_PATH_L", length.c_str());
  }

  // The graph and known paths as an open would build them from the tables.
  tPathManager* Loaded() {
    tPathManager* manager = model->GetPathManager();
    manager->LoadPaths();
    return manager;
  }

  // Every live row's field, trimmed, in record order.
  std::vector<std::string> Column(int32_t index, const char* field) {
    std::vector<std::string> values;
    tRef<tTableDescr> rows(new tTableDescr(Table(index)));
    rows->SelectTag("");
    rows->HideDeleted(true);
    for (int32_t record = rows->First(); record > 0; record = rows->Skip(record, 1)) {
      tRef<tDescriptor> row(rows->GetItem(record));
      values.emplace_back(tString(field_text(row.Get(), field)).Str());
    }
    return values;
  }
};

inline tNumList ids(std::initializer_list<int32_t> values) {
  tNumList list(true);
  for (int32_t value : values) list.Push(value);
  return list;
}

// "12|7|" style text of a path's relationships, for readable expectations.
inline std::string rels(const tPath* path) {
  return path->RelationListText().Str();
}

inline std::vector<std::string> rels_of(tPathList* list) {
  std::vector<std::string> all;
  for (int32_t position = 1; position <= list->Count(); ++position) all.push_back(rels(list->At(position)));
  return all;
}

}  // namespace path_test
