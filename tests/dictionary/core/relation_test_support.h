#pragma once
// Fixture of the relationship, link and index tests: a model created on the installed tables
// whose agent records notices and keeps the queue of indexes awaiting a member rebuild (worked
// off on request, as the running agent does), and helpers that store entities and fields as raw
// rows and read rows back by field name.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "dictionary/core/entity_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/fk_link.h"
#include "dictionary/core/index_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/base_domain_descr.h"
#include "foundation/record_descr.h"
#include "foundation/table_descr.h"
#include "model/data_dict.h"
#include "model/dbms_descr.h"
#include "model/dict_table.h"
#include "tests/support/model_rows.h"
#include "tests/support/recording_agent.h"

namespace relation_test {

using namespace model_rows;

// Records the notices and keeps the queue of indexes awaiting a member rebuild, worked off as
// the running agent does.
class tKeyAgent : public tRecordingAgent {
 public:
  void AddPendingIndex(int32_t id) override {
    if (id > 0 && !IsPendingIndex(id)) pending.push_back(id);
  }
  bool IsPendingIndex(int32_t id) override {
    for (int32_t queued : pending) {
      if (queued == id) return true;
    }
    return false;
  }
  void RemovePendingIndex(int32_t id) override {
    for (auto it = pending.begin(); it != pending.end(); ++it) {
      if (*it == id) {
        pending.erase(it);
        return;
      }
    }
  }
  void ApplyChanges() override { UpdatePendingIndexes(); }
  // Rebuilds the members of every queued index, the ones queued meanwhile included.
  void UpdatePendingIndexes() override {
    while (!pending.empty() && model != nullptr) {
      const int32_t id = pending.front();
      pending.erase(pending.begin());
      tRef<tIndexDescr> index(new_index_by_id(model, id));
      if (index) index->RebuildMembers();
    }
  }
  void ClearPendingIndexes() override { pending.clear(); }

  tDataModel* model = nullptr;  // not counted
  std::vector<int32_t> pending;
};

class tRelationModelTest : public tModelRowsTest {
 protected:
  void TearDown() override {
    CloseKeyModel();
    tModelRowsTest::TearDown();
  }

  void CreateKeyModel(const std::string& dbms = "ORACLE") {
    CloseKeyModel();
    keys.Reset(new tKeyAgent);
    model.Reset(new tDataModel(keys.Get()));
    keys->model = model.Get();
    ASSERT_TRUE(model->Create("Orders", ModelFolder("Orders").c_str(), false, dbms.c_str()));
    // Primary and foreign indexes made by the model, foreign keys created (not matched).
    model->PutSetting("PRIM_INDEX", "T");
    model->PutSetting("FRGN_INDEX", "T");
    model->PutSetting("SEP_PI_FI", "F");
    model->PutSetting("MIGRATION", "M");
    model->PutSetting("RELATION_Q", "F");
    model->askForeignIndex = false;
  }
  void CloseKeyModel() {
    if (!model) return;
    keys->model = nullptr;
    model->Close();
    model.Reset(nullptr);
    keys.Reset(nullptr);
  }

  // A stored entity; its identifier.
  int32_t AddEntity(const std::string& name, tValues more = {}) {
    const int32_t id = model->NewId(ID_ENT);
    more.insert(more.begin(), {{"IDENTIFIER", std::to_string(id)}, {"NAME", name}, {"TITLE", name}});
    AddRow(kEnt, more);
    return id;
  }
  // A stored field of the entity (numeric, length 5 unless told otherwise); its identifier.
  int32_t AddField(int32_t entityId, const std::string& name, bool key, tValues more = {}) {
    const int32_t id = model->NewId(ID_FLD);
    more.insert(more.begin(), {{"IDENTIFIER", std::to_string(id)},
                               {"I_ENTITY", std::to_string(entityId)},
                               {"NUMBER", std::to_string(++fieldNumbers_)},
                               {"NAME", name},
                               {"P_KEY", key ? "T" : "F"},
                               {"LOGICAL", "F"}});
    bool typed = false;
    for (const auto& value : more) typed = typed || std::string(value.first) == "TYPE";
    if (!typed) {
      more.push_back({"TYPE", "N"});
      more.push_back({"LEN", "5"});
    }
    AddRow(kFld, more);
    return id;
  }
  // An entity with its key fields and its primary index built.
  int32_t AddKeyedEntity(const std::string& name, const std::vector<std::string>& keyFields,
                         tValues more = {}) {
    const int32_t id = AddEntity(name, std::move(more));
    for (const std::string& field : keyFields) AddField(id, field, true);
    tRef<tEntityDescr> entity(new_entity_by_id(model.Get(), id));
    EXPECT_TRUE(entity->RebuildPrimaryIndex());
    keys->UpdatePendingIndexes();
    return id;
  }

  // A relationship made through the record under test; its identifier, 0 when refused.
  int32_t Relate(int32_t parentId, int32_t childId, char type) {
    tRef<tRelationDescr> relation(new tRelationDescr(model.Get(), parentId, childId, type));
    if (!relation->Insert()) return 0;
    const int32_t id = relation->GetId();
    relation->Flush();
    relation.Reset(nullptr);
    keys->UpdatePendingIndexes();
    return id;
  }

  // Rows by identifier, read by field name.
  std::string Text(int32_t slot, int32_t id, const char* field) {
    tRef<tDescriptor> row(new_row_by_id(model.Get(), slot, id));
    return row ? std::string(field_text(row.Get(), field).Str()) : std::string("<none>");
  }
  int32_t Number(int32_t slot, int32_t id, const char* field) {
    tRef<tDescriptor> row(new_row_by_id(model.Get(), slot, id));
    return row ? field_long(row.Get(), field) : -1;
  }
  void Put(int32_t slot, int32_t id, const char* field, const std::string& value) {
    tRef<tDescriptor> row(new_row_by_id(model.Get(), slot, id));
    ASSERT_TRUE(row);
    ASSERT_TRUE(put_field_text(row.Get(), field, value.c_str())) << field;
    row->Flush();
  }

  // The fields of an entity in NUMBER order as "NAME" or "NAME*" for a key field.
  std::vector<std::string> FieldsOf(int32_t entityId) {
    std::vector<std::string> names;
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entityId));
    for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
      tRef<tDescriptor> row(new tRecordDescr(fields.Get(), record));
      names.push_back(std::string(field_text(row.Get(), "NAME").Str()) +
                      (field_is_true(row.Get(), "P_KEY") ? "*" : ""));
    }
    return names;
  }
  // The identifier of the entity's field of that name, 0 when none.
  int32_t FieldId(int32_t entityId, const std::string& name) {
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entityId));
    for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
      tRef<tDescriptor> row(new tRecordDescr(fields.Get(), record));
      if (field_text(row.Get(), "NAME") == tStr(name.c_str())) return field_long(row.Get(), "IDENTIFIER");
    }
    return 0;
  }
  // The names of the member fields of an index in NUMBER order.
  std::vector<std::string> MembersOf(int32_t indexId) {
    tRef<tIndexDescr> index(new_index_by_id(model.Get(), indexId));
    if (!index) return {"<no index>"};
    std::vector<std::string> names;
    const tString list = index->GetMemberNameList();
    std::string current;
    for (const char* cursor = list.Str(); *cursor != '\0'; ++cursor) {
      if (*cursor == ',') {
        names.push_back(current);
        current.clear();
      } else {
        current += *cursor;
      }
    }
    if (!list.IsEmpty()) names.push_back(current);
    return names;
  }
  int32_t LinkCount(int32_t relationId) {
    tRef<tUniFieldsDescr> links(new tUniFieldsDescr(relationId, model.Get()));
    int32_t count = 0;
    for (int32_t record = links->First(); record > 0; record = links->Skip(record, 1)) ++count;
    return count;
  }

  tRef<tKeyAgent> keys;

 private:
  int32_t fieldNumbers_ = 0;
};

}  // namespace relation_test
