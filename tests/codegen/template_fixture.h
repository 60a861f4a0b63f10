#pragma once
// The template engine over a model of the installed tables: a MYSQL 5 model whose entities and
// fields are made the way the program makes them (the entity inserted as the diagram's tool
// inserts it; the entity's field set appends the fields, the chosen base type is applied, then
// the user's values and the key change), identifiers from the model's counters, an engine of the test's own
// (its system folder is the scratch data folder's copy of the installed templates) and a host double that
// records the messages window and names the active model.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "codegen/engine/tcl_obj.h"
#include "codegen/engine/template_host.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/index_descr.h"
#include "dictionary/core/index_member.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/base_domain_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "dictionary/objects/ent_trigger_descr.h"
#include "model/data_model.h"
#include "tests/support/model_rows.h"

namespace template_test {

// The main view's side as a test sees it: the active model is whatever the test sets, and
// every heading and message line is kept.
class tRecordingHost : public tTemplateHost {
 public:
  tDataModel* GetActiveModel() override { return activeModel; }
  void SetMessageHeading(const tStr& heading) override {
    calls.push_back("heading:" + std::string(heading.Str()));
  }
  void AddMessage(const tStr& text) override { calls.push_back("message:" + std::string(text.Str())); }

  tDataModel* activeModel = nullptr;
  std::vector<std::string> calls;
};

// A base type of the program-wide table: its identifier, D_NAME and whether its length and
// decimals are the field's to set.
struct tBaseTypeRow {
  int32_t id;
  std::string name;
  bool lengthEditable;
  bool decimalsEditable;
};

// A field of the fixture model.
struct tFieldRow {
  int32_t id;
  const char* name;
  const char* type;  // the D_NAME of the base type, "VARCHAR(*)" ... (checked, never stored)
  int32_t len = 0;
  int32_t dec = 0;
  bool key = false;
  bool nullable = true;
  bool counter = false;
  const char* defaultValue = "";
  int32_t baseType = 0;  // the chosen base type, a DDDEFDOM identifier; 0 keeps the default
};

class tTemplateTest : public model_rows::tModelRowsTest {
 protected:
  // The database system of the model, and what a test adds to the program-wide tables of the
  // scratch data folder before the model is made.
  virtual const char* Dbms() const { return "MYSQL 5"; }
  virtual void PrepareData() {}

  void SetUp() override {
    tModelRowsTest::SetUp();
    if (HasFatalFailure()) return;
    PrepareData();
    if (HasFatalFailure()) return;
    CreateModel("Shop", Dbms());
    if (HasFatalFailure()) return;
    previousHost = set_template_host(&host);
  }
  void TearDown() override {
    engine.Reset(nullptr);
    set_template_host(previousHost);
    tModelRowsTest::TearDown();
  }

  // The system folder of the scratch data folder (native path).
  std::string SystemFolder() const { return dataFolder + "/system.tcl"; }

  tTclObj& Engine() {
    if (!engine) engine.Reset(new tTclObj);
    return *engine;
  }

  // Evaluates the script for the model; the success and the interpreter's result.
  std::pair<bool, std::string> Eval(const std::string& script) {
    const bool ok = Engine().EvalScript(script.c_str(), model.Get());
    return {ok, Engine().GetResult().Str()};
  }
  // The result of a script that must succeed.
  std::string Answer(const std::string& script) {
    auto [ok, result] = Eval(script);
    EXPECT_TRUE(ok) << script << "\n" << result;
    return result;
  }

  // The model's next identifier of the kind made the given one, as a model whose counter stands
  // there has it, so that tests can name the objects they make.
  void NextIdentifier(int32_t kind, int32_t id) {
    ASSERT_LE(model->PeekId(kind), id) << "identifiers are handed out in rising order";
    tGlobalsDescr* settings = model->GetGlobalsDescr();
    ASSERT_NE(settings, nullptr);
    model->SaveIdCounters();
    ASSERT_TRUE(settings->PutFieldLong(id, settings->FindText(id_counter_field(kind))));
    model->LoadIdCounters();
    ASSERT_EQ(model->PeekId(kind), id);
  }
  // An entity made the way the diagram's entity tool makes one; its record.
  int32_t AddEntity(int32_t id, const std::string& name) {
    NextIdentifier(ID_ENT, id);
    const std::string dbms = model->GetSetting("DBMS").Str();
    tRef<tEntityDescr> entity(
        new tEntityDescr(model.Get(), name.c_str(), name.c_str(), dbms.c_str(), false, false));
    EXPECT_TRUE(entity->Insert()) << name;
    EXPECT_EQ(entity->GetId(), id) << name;
    const int32_t record = entity->GetRecordNumber();
    entity->Flush();
    return record;
  }
  // A field appended to the entity's fields, its base type applied, then the values a user
  // gives (name, length and decimals where the type takes them, nullability, counter, default)
  // and the key change. The identifier is the given one, so that tests can name it.
  int32_t AddField(int32_t entity, int32_t number, const tFieldRow& field) {
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entity));
    NextIdentifier(ID_FLD, field.id);
    const int32_t record = fields->Append();
    EXPECT_GT(record, 0) << field.name;
    if (record <= 0) return record;
    tRef<tFieldDescr> row(static_cast<tFieldDescr*>(fields->GetItem(record)));
    EXPECT_EQ(row->GetId(), field.id) << field.name;
    // A field given a place before the end is moved there, as the fields' list moves it.
    if (row->GetNumber() != number) fields->Renumber(fields->FieldNumber("NUMBER"), record, number);
    if (field.baseType != 0) {
      tRef<tDescriptor> base(model->GetDomainById(field.baseType));
      EXPECT_TRUE(base) << field.baseType;
      if (base) {
        EXPECT_EQ(std::string(field_text(base.Get(), "D_NAME").Str()), field.type) << field.name;
      }
      row->PutFieldLong(field.baseType, row->Column("I_DOMAIN"));
      row->ApplyDomain(field.baseType);
    }
    const std::pair<const char*, std::string> values[] = {{"NAME", field.name},
                                                          {"TITLE", field.name},
                                                          {"NULL", field.nullable ? "T" : "F"},
                                                          {"COUNTER", field.counter ? "T" : "F"},
                                                          {"E_DEFAULT", field.defaultValue}};
    for (const auto& [name, value] : values)
      EXPECT_TRUE(row->PutField(value.c_str(), row->Column(name))) << name;
    // A length left at 0 keeps the type's own.
    if (field.len != 0 && row->IsLenEditable()) row->PutFieldLong(field.len, row->Column("LEN"));
    if (field.len != 0 && row->IsDecEditable()) row->PutFieldLong(field.dec, row->Column("DEC"));
    row->Flush();
    if (field.key) {
      row->PutField("T", row->Column("P_KEY"));
      row->Flush();
    }
    return record;
  }
  // A relationship made as the diagram's relationship tool makes it ('1' non-identifying, '2'
  // identifying): the parent's key fields migrate into the child, each matched to the child
  // field the test names (child field, parent field), as the user matches them when the model
  // asks; then the values the user gives on the relationship's sheet. The identifier is the
  // given one.
  void AddRelation(int32_t id, int32_t parent, int32_t child, char type,
                   const std::vector<std::pair<int32_t, int32_t>>& links,
                   const std::vector<std::pair<std::string, std::string>>& values) {
    NextIdentifier(ID_REL, id);
    const tString migration = model->GetSetting("MIGRATION");
    model->PutSetting("MIGRATION", "A");
    model->fieldMatchingAllowed = true;
    tFieldMatcher previous = set_field_matcher([&links](tRelationDescr&, std::vector<tFieldMatch>& rows) {
      for (tFieldMatch& row : rows)
        for (const auto& [childField, parentField] : links)
          if (row.parentFieldId == parentField) row.childFieldId = childField;
      return true;
    });
    tRef<tRelationDescr> relation(new tRelationDescr(model.Get(), parent, child, type));
    EXPECT_TRUE(model->InsertObject(relation.Get())) << id;
    set_field_matcher(std::move(previous));
    model->PutSetting("MIGRATION", migration);
    EXPECT_EQ(relation->GetId(), id);
    for (const auto& [name, value] : values)
      EXPECT_TRUE(relation->PutField(value.c_str(), relation->FindText(name.c_str())))
          << name << "=" << value;
    EXPECT_TRUE(relation->Flush()) << id;
  }
  // The sheet's values of an integrity test's relationship: its name, whether the foreign key is
  // declared, integrity triggers on, and the rules on delete, update, insert and child update
  // (one letter each).
  static std::vector<std::pair<std::string, std::string>> RuleValues(const std::string& name,
                                                                     const std::string& rules,
                                                                     const std::string& declareFk = "T") {
    return {{"NAME", name},
            {"DECLARE_FK", declareFk},
            {"RI_TRIGGER", "T"},
            {"E_DEL_RULE", rules.substr(0, 1)},
            {"E_UPD_RULE", rules.substr(1, 1)},
            {"E_INS_RULE", rules.substr(2, 1)},
            {"E_UPDC_RUL", rules.substr(3, 1)}};
  }

  // A trigger of the entity appended to its triggers as the trigger browser appends one, then
  // the values the user gives (NAME, EVENT, ACTION, CODE, TEMPLATE ...). The identifier is the
  // given one, or the model's next with 0; answers it.
  int32_t AddTrigger(int32_t id, int32_t entity, const model_rows::tValues& values) {
    if (id == 0) id = model->PeekId(ID_TRG);
    NextIdentifier(ID_TRG, id);
    tRef<tEntTriggersDescr> triggers(model->NewEntityTriggersDescr(entity));
    EXPECT_TRUE(triggers);
    const int32_t record = triggers ? triggers->Append() : 0;
    EXPECT_GT(record, 0) << id;
    if (record <= 0) return 0;
    tRef<tEntTriggerDescr> trigger(new tEntTriggerDescr(model.Get(), record));
    EXPECT_EQ(trigger->GetIdentifier(), id);
    tDescriptor* row = trigger->GetComponent(0);
    for (const auto& [name, value] : values)
      EXPECT_TRUE(put_field_text(row, name, value.c_str())) << name << "=" << value;
    row->Flush();
    return id;
  }

  // An object appended to the set as its browser appends one (a check of an entity's
  // constraints, a view, a procedure, a sequence, a domain ...), then the values the user gives.
  // Answers the object's identifier (the model's next of its kind).
  int32_t AddObject(tTableDescr* set, const model_rows::tValues& values) {
    EXPECT_NE(set, nullptr);
    if (set == nullptr) return 0;
    const int32_t record = set->Append();
    EXPECT_GT(record, 0);
    if (record <= 0) return 0;
    tRef<tDescriptor> object(set->GetItem(record));
    EXPECT_TRUE(object);
    if (!object) return 0;
    for (const auto& [name, value] : values)
      EXPECT_TRUE(object->PutField(value.c_str(), object->FindText(name))) << name << "=" << value;
    const int32_t id = static_cast<int32_t>(tSubStr(field_text(object.Get(), "IDENTIFIER")).ToLong());
    object->Flush();
    EXPECT_GT(id, 0);
    return id;
  }

  // The base types of the model's database system, in the table's order.
  std::vector<tBaseTypeRow> BaseTypes() {
    std::vector<tBaseTypeRow> types;
    const std::string dbms = model->GetSetting("DBMS").Str();
    tBaseDomainsDescr* base = model->GetBaseDomainsDescr();
    if (base == nullptr) return types;
    for (int32_t record = base->First(); record > 0; record = base->Skip(record, 1)) {
      tRef<tDomainDescr> type(static_cast<tDomainDescr*>(base->GetItem(record)));
      if (!type || std::string(type->GetDbms().Str()) != dbms) continue;
      types.push_back({type->GetIdentifier(), field_text(type.Get(), "D_NAME").Str(), type->IsLenEditable(),
                       type->IsDecEditable()});
    }
    return types;
  }

  // An index with its members (field identifier, descending); TYPE "U" is unique, an empty one
  // keeps the new index's own; NUMBER 0 keeps the place the append gave it. A primary one
  // is the entity's own, rebuilt from its key fields as a key change rebuilds it, then named
  // (none where the model makes no primary indexes);
  // another is appended to the entity's indexes as the index sheet appends it, its members
  // added in order. Answers the index's identifier (the given one for a non-primary index).
  int32_t AddIndex(int32_t entity, int32_t id, int32_t number, const std::string& name,
                   const std::string& type, bool primary,
                   const std::vector<std::pair<int32_t, bool>>& members) {
    tRef<tIndexDescr> index;
    if (primary) {
      tRef<tEntityDescr> owner(new_entity_by_id(model.Get(), entity));
      EXPECT_TRUE(owner && owner->RebuildPrimaryIndex()) << name;
      if (!owner) return 0;
      // A model without primary indexes keys its tables by the key fields alone.
      if (!owner->WantsPrimaryIndex()) return 0;
      index.Reset(new_index_by_id(model.Get(), owner->GetPrimaryIndexId()));
      EXPECT_TRUE(index) << name;
      if (!index) return 0;
      EXPECT_EQ(std::string(index->GetMemberNames().Str()).empty(), members.empty()) << name;
    } else {
      NextIdentifier(ID_IDX, id);
      tRef<tEntityIndexesDescr> indexes(model->NewEntityIndexesDescr(entity));
      const int32_t record = indexes->Append();
      EXPECT_GT(record, 0) << name;
      if (record <= 0) return 0;
      index.Reset(new tIndexDescr(model.Get(), record));
      EXPECT_EQ(index->GetId(), id) << name;
      put_field_long(index->GetComponent(0), "I_ENTITY", entity);
      if (number > 0) put_field_long(index->GetComponent(0), "NUMBER", number);
    }
    EXPECT_TRUE(put_field_text(index->GetComponent(0), "NAME", name.c_str())) << name;
    if (!type.empty()) {
      EXPECT_TRUE(put_field_text(index->GetComponent(0), "TYPE", type.c_str())) << name;
    }
    if (!primary) {
      tRef<tIndexFieldsDescr> fields(index->NewMembersDescr());
      for (const auto& [field, descending] : members) {
        const int32_t record = fields->AddMember(field);
        EXPECT_GT(record, 0) << field;
        tRef<tIndexFieldDescr> member(new tIndexFieldDescr(model.Get(), record));
        if (descending) {
          EXPECT_TRUE(member->SetFlag(tIndexField::kFlagDesc, true));
        }
        member->Flush();
      }
      index->RebuildMembers();
    }
    index->Flush();
    return index->GetId();
  }

  tRecordingHost host;
  tTemplateHost* previousHost = nullptr;
  tRef<tTclObj> engine;
};

}  // namespace template_test
