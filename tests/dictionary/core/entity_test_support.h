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
#include "tests/support/recording_agent.h"

namespace entity_test {

using namespace model_rows;

// Records as tRecordingAgent does, the update cycle's ApplyChanges too ("ApplyChanges 0").
class tEntityNoticeAgent : public tRecordingAgent {
 public:
  void ApplyChanges() override { Note("ApplyChanges", 0); }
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
