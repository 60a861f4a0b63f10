#pragma once
// Fixture of the tests of the entity-owned objects, views, view columns, rules and data object
// types: the object-table fixture with a recording agent that also writes down ApplyChanges,
// and helpers that make entities, fields, views and columns as raw rows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/dictionary/objects/object_table_fixture.h"
#include "tests/support/model_rows.h"

namespace dict_object_test {

using namespace model_rows;

// The recording agent, with the agent's ApplyChanges written down too.
class tDictNoticeAgent : public tRecordingAgent {
 public:
  void ApplyChanges() override { notices.push_back("ApplyChanges"); }
};

class tDictObjectTest : public object_table_test::tObjectTableTest {
 protected:
  void SetUp() override {
    tObjectTableTest::SetUp();
    if (HasFatalFailure()) return;
    CreateModelFor("ORACLE");
  }

  // A new model of the DBMS whose agent records the notices.
  void CreateModelFor(const std::string& dbms) {
    CloseNoticeModel();
    dict = new tDictNoticeAgent;
    notices.Reset(dict);
    model.Reset(new tDataModel(dict));
    ASSERT_TRUE(model->Create("Orders", ModelFolder("Orders").c_str(), false, dbms.c_str()));
  }

  // Raw rows with the next identifier of their kind; their identifiers.
  int32_t AddEntity(const std::string& name, const std::string& title = "") {
    const int32_t id = model->NewId(ID_ENT);
    AddRow(kEnt,
           {{"IDENTIFIER", std::to_string(id)}, {"NAME", name}, {"TITLE", title.empty() ? name : title}});
    return id;
  }
  int32_t AddField(int32_t entityId, const std::string& name,
                   std::vector<std::pair<const char*, std::string>> more = {}) {
    const int32_t id = model->NewId(ID_FLD);
    more.push_back({"IDENTIFIER", std::to_string(id)});
    more.push_back({"I_ENTITY", std::to_string(entityId)});
    more.push_back({"NAME", name});
    AddRow(kFld, more);
    return id;
  }
  int32_t AddView(int32_t entityId, const std::string& name, int32_t number) {
    const int32_t id = model->NewId(ID_ENTV);
    AddRow(kVew, {{"IDENTIFIER", std::to_string(id)},
                  {"I_ENTITY", std::to_string(entityId)},
                  {"V_NAME", name},
                  {"NUMBER", std::to_string(number)}});
    return id;
  }
  int32_t AddColumn(int32_t viewId, const std::string& name,
                    std::vector<std::pair<const char*, std::string>> more = {}) {
    const int32_t id = model->NewId(ID_VFLD);
    more.push_back({"IDENTIFIER", std::to_string(id)});
    more.push_back({"I_VIEW", std::to_string(viewId)});
    more.push_back({"NAME", name});
    AddRow(kVel, more);
    return id;
  }

  // The trimmed texts of a field over the rows of a model table whose key field holds the value.
  std::vector<std::string> ColumnWhere(int32_t index, const char* field, const char* keyField, int32_t key) {
    tRef<tTableDescr> rows(new tTableDescr(Table(index)));
    rows->SelectTag("");
    std::vector<std::string> values;
    for (int32_t record = rows->First(); record > 0; record = rows->Skip(record, 1)) {
      tRef<tDescriptor> row(new tRecordDescr(rows.Get(), record));
      if (object_long(row.Get(), keyField) == key) values.emplace_back(object_text(row.Get(), field).Str());
    }
    return values;
  }
  int32_t RowCount(int32_t index) { return row_count(Table(index)); }

  // The notices recorded since the last call, emptied.
  std::vector<std::string> TakeNotices() {
    std::vector<std::string> taken;
    taken.swap(dict->notices);
    return taken;
  }

  tDictNoticeAgent* dict = nullptr;  // owned through notices
};

}  // namespace dict_object_test
