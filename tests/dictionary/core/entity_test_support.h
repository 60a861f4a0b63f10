#pragma once
// Fixture of the entity, field, index-set, domain and base-type tests: a model created on the
// installed tables whose agent records every notice, the DBMS settings answered from a map, and
// helpers that store entities, fields, indexes, relationships and domains as raw rows, past the
// descriptors under test.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "agents/erd_agent.h"
#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/objects/base_domain_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "foundation/record_descr.h"
#include "foundation/table_descr.h"
#include "model/data_dict.h"
#include "model/dbms_descr.h"
#include "model/dict_table.h"
#include "tests/support/model_rows.h"

namespace entity_test {

using namespace model_rows;

// Records the notices as "<what> <id> [<more>]".
class tEntityNoticeAgent : public tErdAgent {
 public:
  tTmpStr GetModelName() override { return tTmpStr("Orders"); }
  void OnEntityCreated(int32_t id) override { Note("EntityCreated", id); }
  void OnRelationCreated(int32_t) override {}
  void OnSubCategoryCreated(int32_t) override {}
  void OnEntityChanged(int32_t id) override { Note("EntityChanged", id); }
  void OnRelationChanged(int32_t) override {}
  void OnSubCategoryChanged(int32_t) override {}
  void OnViewChanged(int32_t) override {}
  void OnEntityRemoved(int32_t) override {}
  void OnRelationRemoved(int32_t) override {}
  void OnSubCategoryRemoved(int32_t) override {}
  void OnViewRemoved(int32_t) override {}
  void OnModelInfoChanged() override {}
  void AddPendingIndex(int32_t) override {}
  bool IsPendingIndex(int32_t) override { return false; }
  void RemovePendingIndex(int32_t) override {}
  void ApplyChanges() override { Note("ApplyChanges", 0); }
  void UpdatePendingIndexes() override {}
  void ClearPendingIndexes() override {}
  void FinishUpdate() override {}
  void StartProgress(const tStr& text) override { progress.emplace_back(text.Str()); }
  bool StepProgress(const tStr&, int32_t position) override {
    steps.push_back(position);
    return true;
  }
  void EndProgress() override { progress.emplace_back("end"); }
  void ReportIntegrity(uint32_t, const tStr&, const tStr&) override {}
  void ReportIntegrity2(uint32_t, const tStr&, const tStr&, const tStr&) override {}

  void OnEntityAdded(int32_t id, const tStr& caption) override { Note("EntityAdded", id, caption.Str()); }
  void OnFieldRenamed(int32_t id, int32_t entityId, const tStr& text) override {
    Note("FieldRenamed", id, std::to_string(entityId) + " " + text.Str());
  }
  void OnFieldDeleted(int32_t id, int32_t entityId) override {
    Note("FieldDeleted", id, std::to_string(entityId));
  }
  void OnIndexDeleted(int32_t id, int32_t entityId) override {
    Note("IndexDeleted", id, std::to_string(entityId));
  }
  void OnDomainAdded(int32_t id, const tStr& name) override { Note("DomainAdded", id, name.Str()); }
  void OnDomainDeleted(int32_t id) override { Note("DomainDeleted", id); }

  bool Saw(const std::string& notice) const {
    for (const std::string& seen : notices) {
      if (seen == notice) return true;
    }
    return false;
  }

  std::vector<std::string> notices;
  std::vector<std::string> progress;
  std::vector<int32_t> steps;

 private:
  void Note(const char* what, int32_t id, const std::string& more = std::string()) {
    std::string line = std::string(what) + " " + std::to_string(id);
    if (!more.empty()) line += " " + more;
    notices.push_back(line);
  }
};

// DBMS settings from a map keyed "<section>|<key>".
class tMapDbmsSettings : public tDbmsSettings {
 public:
  tTmpStr Read(const tStr& section, const tStr& key) override {
    const auto found = values.find(std::string(section.Str()) + "|" + key.Str());
    return found == values.end() ? tTmpStr() : tTmpStr(found->second.c_str());
  }
  void Write(const tStr& section, const tStr& key, const tStr& value) override {
    values[std::string(section.Str()) + "|" + key.Str()] = value.Str();
  }
  std::map<std::string, std::string> values;
};

class tEntityModelTest : public tModelRowsTest {
 protected:
  void SetUp() override {
    tModelRowsTest::SetUp();
    if (HasFatalFailure()) return;
    previousSettings = set_dbms_settings(&settings);
  }
  void TearDown() override {
    CloseNoticeModel();
    set_dbms_settings(previousSettings);
    tModelRowsTest::TearDown();
  }

  void CreateNoticeModel(const std::string& dbms, bool numBased = false) {
    CloseNoticeModel();
    notices.Reset(new tEntityNoticeAgent);
    model.Reset(new tDataModel(notices.Get()));
    ASSERT_TRUE(model->Create("Orders", ModelFolder("Orders").c_str(), numBased, dbms.c_str()));
  }
  void CloseNoticeModel() {
    if (!model) return;
    model->Close();
    model.Reset(nullptr);
    notices.Reset(nullptr);
  }

  // A stored entity with a new identifier; its identifier.
  int32_t AddEntity(const std::string& name, tValues more = {}) {
    const int32_t id = model->NewId(ID_ENT);
    more.insert(more.begin(), {{"IDENTIFIER", std::to_string(id)}, {"NAME", name}});
    AddRow(kEnt, more);
    return id;
  }
  // A stored field of the entity, numbered after the entity's others; its identifier.
  int32_t AddField(int32_t entityId, const std::string& name, tValues more = {}) {
    const int32_t id = model->NewId(ID_FLD);
    int32_t number = 1;
    for (const std::string& value : Column(kFld, "I_ENTITY"))
      number += value == std::to_string(entityId) ? 1 : 0;
    more.insert(more.begin(), {{"IDENTIFIER", std::to_string(id)},
                               {"I_ENTITY", std::to_string(entityId)},
                               {"NUMBER", std::to_string(number)},
                               {"NAME", name}});
    AddRow(kFld, more);
    return id;
  }
  int32_t AddRelation(int32_t parentId, int32_t childId) {
    const int32_t id = model->NewId(ID_REL);
    AddRow(kRel, {{"IDENTIFIER", std::to_string(id)},
                  {"I_PARENT", std::to_string(parentId)},
                  {"I_CHILD", std::to_string(childId)},
                  {"TYPE", "1"}});
    return id;
  }
  // The record number of the row whose field holds the value, or -1.
  int32_t RecordOf(int32_t index, const char* field, const std::string& value) {
    const std::vector<std::string> values = Column(index, field);
    for (size_t position = 0; position < values.size(); ++position) {
      if (values[position] == value) return static_cast<int32_t>(position) + 1;
    }
    return -1;
  }

  tEntityDescr* Entity(int32_t id) { return static_cast<tEntityDescr*>(model->GetEntityById(id)); }
  tFieldDescr* Field(int32_t id) { return static_cast<tFieldDescr*>(model->GetFieldById(id)); }

  static bool Put(tDescriptor* record, const char* field, const std::string& value) {
    return record->PutField(value.c_str(), record->FindText(field));
  }
  static std::string Text(tDescriptor* record, const char* field) {
    tString value;
    record->GetField(value, record->FindText(field));
    return tString(value.Trim()).Str();
  }
  // The texts of the message boxes shown so far.
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const tMessageBoxRequest& box : boxes.Shown()) texts.push_back(box.text);
    return texts;
  }

  tMapDbmsSettings settings;
  tDbmsSettings* previousSettings = nullptr;
  tRef<tEntityNoticeAgent> notices;
};

}  // namespace entity_test
