#pragma once
// Fixture of the object-table tests: a model created on the installed tables whose agent records
// the tree-pane notices, and helpers that read and write rows of the
// model's tables past the descriptors under test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/objects/object_table.h"
#include "foundation/record_descr.h"
#include "foundation/table_descr.h"
#include "tests/support/installed_model.h"
#include "tests/support/recording_agent.h"

namespace object_table_test {

class tObjectTableTest : public installed_model::tInstalledModelEnvironment {
 protected:
  void SetUp() override {
    tInstalledModelEnvironment::SetUp();
    if (HasFatalFailure()) return;
    CreateNoticeModel("ORACLE");
  }
  void TearDown() override {
    CloseNoticeModel();
    tInstalledModelEnvironment::TearDown();
  }

  void CreateNoticeModel(const std::string& dbms) {
    CloseNoticeModel();
    notices.Reset(new tRecordingAgent);
    model.Reset(new tDataModel(notices.Get()));
    ASSERT_TRUE(model->Create("Orders", ModelFolder("Orders").c_str(), false, dbms.c_str()));
  }
  void CloseNoticeModel() {
    if (!model) return;
    model->Close();
    model.Reset(nullptr);
    notices.Reset(nullptr);
  }

  tTableDescr* Table(int32_t index) { return object_table_of(model.Get(), index); }

  // Appends a raw row with the values by field name; its record number.
  int32_t AddRow(int32_t index, const std::vector<std::pair<const char*, std::string>>& values) {
    tTableDescr* table = Table(index);
    const int32_t record = table->Append();
    tRef<tDescriptor> row(new tRecordDescr(table, record));
    for (const auto& [name, value] : values)
      EXPECT_TRUE(row->PutField(value.c_str(), table->FieldNumber(name))) << name;
    return record;
  }
  // The trimmed text of a field of a raw row.
  std::string RowText(int32_t index, int32_t record, const char* field) {
    tRef<tDescriptor> row(new tRecordDescr(Table(index), record));
    return object_text(row.Get(), field).Str();
  }
  void PutRow(int32_t index, int32_t record, const char* field, const std::string& value) {
    tRef<tDescriptor> row(new tRecordDescr(Table(index), record));
    ASSERT_TRUE(row->PutField(value.c_str(), Table(index)->FieldNumber(field)));
  }
  // Writes a field through a descriptor by field name.
  static bool Put(tDescriptor* record, const char* field, const std::string& value) {
    return record->PutField(value.c_str(), record->FindText(field));
  }
  // The names of the set's rows in its order.
  static std::vector<std::string> Names(tTableDescr* set, const char* field = "NAME") {
    std::vector<std::string> names;
    for (int32_t record = set->First(); record > 0; record = set->Skip(record, 1)) {
      tRef<tDescriptor> row(set->GetItem(record));
      names.emplace_back(object_text(row.Get(), field).Str());
    }
    return names;
  }

  tRef<tRecordingAgent> notices;
};

}  // namespace object_table_test
