#pragma once
// Two open models made by model agents, as the new-model command makes them: a source model
// whose entities, keys, indexes and relationships are built the way the program builds them (see
// server_model::tServerModelTest), and a target model into which the entity paste copies some
// of them, then the relationship paste the relationships, as the diagram window's paste does.
// The target's integrity check runs through its agent; its script runs on the throwaway servers.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "agents/model_agent.h"
#include "agents/model_paste_records.h"
#include "dictionary/core/sub_cat.h"
#include "model/integrity.h"
#include "odbc/paste/paste_entity.h"
#include "odbc/paste/paste_relation.h"
#include "tests/codegen/odbc/server_model_fixture.h"
#include "tests/odbc/paste/two_models_fixture.h"
#include "tests/support/recording_main_view.h"

namespace key_paste {

using server_model::kFirebird;
using server_model::kMysql;
using server_model::tFirebirdServer;

class tKeyPasteTest : public server_model::tServerModelTest {
 protected:
  void SetUp() override {
    tServerModelTest::SetUp();
    if (HasFatalFailure()) return;
    CloseModel();  // the fixture's own model: the two agents make theirs
    view = std::make_unique<tRecordingMainView>((temp / "DALVO.INI").c_str());
  }
  void TearDown() override {
    TearDownModels();
    view.reset();
    tServerModelTest::TearDown();
  }
  // Closes both models, so that a table of cases can make new ones.
  void TearDownModels() {
    generator.reset();
    release_odbc_object();
    model.Reset(nullptr);
    for (tRef<tModelAgent>* held : {&targetAgent, &sourceAgent}) {
      if (!*held) continue;
      (*held)->GetModel()->Close();
      held->Reset(nullptr);
    }
    source = nullptr;
    target = nullptr;
    pastedParts.clear();
  }

  // A model of the system made by a new model agent; the fixture's helpers work on it from now on.
  // With numberedKeys every entity is keyed by a number of its own.
  tDataModel* AgentModel(tRef<tModelAgent>& holder, const std::string& name, const std::string& dbms,
                         bool numberedKeys = false) {
    generator.reset();
    release_odbc_object();
    holder.Reset(new tModelAgent);
    EXPECT_TRUE(holder->CreateModel(name.c_str(), ModelFolder(name).c_str(), numberedKeys, dbms.c_str()))
        << name;
    Work(holder->GetModel(), dbms);
    return holder->GetModel();
  }
  void NewSource(const std::string& dbms, bool numberedKeys = false) {
    source = AgentModel(sourceAgent, "Source", dbms, numberedKeys);
  }
  // A new target of the system; the one before goes, unless it has become the source. A table of
  // cases that keeps its source names each target.
  void NewTarget(const std::string& dbms, const std::string& name = "Target") {
    if (targetAgent && targetAgent->GetModel() != source) {
      generator.reset();
      release_odbc_object();
      if (model.Get() == target) model.Reset(nullptr);
      targetAgent->GetModel()->Close();
    }
    target = AgentModel(targetAgent, name, dbms);
    pastedParts.clear();
  }
  // The model the fixture's helpers (Entity, Field, Key, Relate, scripts) work on.
  void Work(tDataModel* which, const std::string& dbms) {
    generator.reset();
    model.Reset(which);
    odbcHost.model = which;
    dbms_ = dbms;
  }

  // A user domain of the model as the domain sheet makes it; its identifier.
  static int32_t AddDomain(tDataModel* owner, const std::string& name, int32_t baseType, int32_t length = 0,
                           int32_t decimals = 0) {
    return paste_test::add_domain(owner, name, baseType, length, decimals);
  }

  // An index as the index sheet makes one: built from its members (the new record's default),
  // its key text written from them.
  void BuiltIndex(int32_t entity, const std::string& name, const std::vector<int32_t>& fields, bool unique) {
    const int32_t id = model->PeekId(ID_IDX);
    Index(entity, name, fields, unique);
    tRef<tIndexDescr> index(new_index_by_id(model.Get(), id));
    ASSERT_TRUE(index) << name;
    ASSERT_TRUE(put_field_text(index->GetComponent(0), "EXP_BUILD", "T"));
    index->RebuildMembers();
    index->Flush();
    ASSERT_NE(std::string(index->GetIndexKey().Str()), "") << name;
  }

  // An index whose key the user typed: its members parsed from the key text. Its identifier.
  int32_t TypedIndex(int32_t entity, const std::string& name, const std::vector<int32_t>& fields,
                     const std::string& key) {
    const int32_t id = model->PeekId(ID_IDX);
    Index(entity, name, fields, false);
    tRef<tIndexDescr> index(new_index_by_id(model.Get(), id));
    EXPECT_TRUE(index) << name;
    if (!index) return 0;
    EXPECT_TRUE(put_field_text(index->GetComponent(0), "INDEX_KEY", key.c_str()));
    index->ReparseKey();
    index->Flush();
    return id;
  }

  // A relationship as Relate makes it, in the sub-category given (made before it by SubCategory).
  int32_t RelateInSubCategory(int32_t parentId, int32_t childId, int32_t subCatId, const std::string& name) {
    tRef<tRelationDescr> relation(new tRelationDescr(model.Get(), parentId, childId, '1'));
    relation->SetNewSubCatId(subCatId);
    EXPECT_TRUE(model->InsertObject(relation.Get())) << name;
    const int32_t id = relation->GetId();
    relation->Flush();
    tRef<tDescriptor> stored(model->GetRelationById(id));
    EXPECT_TRUE(stored && put_field_text(stored.Get(), "NAME", name.c_str())) << name;
    if (stored) stored->Flush();
    return id;
  }
  int32_t SubCategory(int32_t parentId) {
    tRef<tSubCatDescr> subCategory(new tSubCatDescr(model.Get(), parentId, tSubCatDescr::kNewOf));
    EXPECT_TRUE(subCategory->Insert());
    return subCategory->GetId();
  }

  // Pastes the source's entities into the target as the agent's paste does, recording the numbers
  // and what each paste made from what (by new entity).
  void PasteEntities(const std::vector<int32_t>& entities) {
    for (const int32_t entity : entities) {
      tPastedEntity parts;
      const int32_t made = paste_entity(target, source, entity, &parts);
      EXPECT_GT(made, 0) << "entity " << entity;
      numbers.sourceEntities.Push(entity);
      numbers.newEntities.Push(made);
      pastedParts[made] = parts;
    }
  }
  // The relationship pasted as the clipboard paste does, its links matched by name.
  tPastedRelation PasteRelation(int32_t relationId) {
    tPastedRelation made;
    const int32_t id = paste_relation(target, relationId, source, numbers, made);
    EXPECT_EQ(id, made.relation);
    return made;
  }
  // The relationship pasted with the fields the entity pastes made, its links matched through them.
  tPastedRelation PasteRelationOverPastedFields(int32_t relationId) {
    tPastedFieldsByEntity fields;
    for (const auto& [entity, parts] : pastedParts) fields[entity] = parts.fields;
    tPastedRelation made;
    const int32_t id = paste_relation(target, relationId, source, numbers, made, fields);
    EXPECT_EQ(id, made.relation);
    return made;
  }

  // The target's integrity check through its agent: the messages when it found something.
  std::string IntegrityFindings() {
    view->messages.clear();
    const int32_t result = targetAgent->CheckIntegrity(true);
    std::string found;
    for (const std::string& line : view->messages) found += line + "\n";
    return result == kIntegrityClean ? std::string() : "code " + std::to_string(result) + "\n" + found;
  }

  // The target's script of every object kind (written as <database>.sql into the test folder)
  // run on a new database of its system's server; `script` gets its text. False when it did not
  // run: a failure is recorded, or the server is not at hand (the reason in `skip`).
  bool TargetScriptRuns(const std::string& database, std::string& script, std::string& skip) {
    std::string error;
    script = Script(database + ".sql", kCrDBCreate, error);
    EXPECT_EQ(error, "") << database;
    return error.empty() && RunOnServer(database, script, skip);
  }

  // The field of the target's entity of that name; null when there is none.
  tRef<tFieldDescr> TargetField(int32_t entityId, const char* name) {
    tRef<tEntityFieldsDescr> fields(target->NewEntityFieldsDescr(entityId));
    const int32_t record = fields ? fields->FindName(name) : -1;
    return tRef<tFieldDescr>(record > 0 ? static_cast<tFieldDescr*>(fields->GetItem(record)) : nullptr);
  }
  // The pairs "child field=parent field" of a relationship's links in the model, in link order.
  std::vector<std::string> LinkNames(tDataModel* in, int32_t relationId) {
    std::vector<std::string> pairs;
    tRef<tUniFieldsDescr> links(in->NewRelationUniFieldsDescr(relationId));
    for (int32_t record = links ? links->First() : -1; record > 0; record = links->Skip(record, 1)) {
      tRef<tUniFieldDescr> link(static_cast<tUniFieldDescr*>(links->GetItem(record)));
      tRef<tFieldDescr> child(new_field_by_id(in, link->GetFieldId()));
      tRef<tFieldDescr> parent(new_field_by_id(in, link->GetParentFieldId()));
      pairs.push_back(std::string(child ? child->GetName().Str() : "?") + "=" +
                      (parent ? parent->GetName().Str() : "?"));
    }
    return pairs;
  }
  std::string RelationText(int32_t relationId, const char* column) {
    tRef<tDescriptor> row(target->GetRelationById(relationId));
    return row ? field_text(row.Get(), column).Str() : "(none)";
  }

  // A new MYSQL 5 source: a parent of that name keyed by "A B" and "A_B" (Firebird fits both to
  // "A_B"; the second gets a counter) and a CHILD keyed by CHILD_NO, identified under it as R_OWNS.
  struct tFittedPair {
    int32_t parent = 0, child = 0, relation = 0;
  };
  tFittedPair FittedPairSource(const std::string& parentName) {
    NewSource(kMysql);
    tFittedPair made;
    made.parent = Entity(parentName);
    Key(made.parent, Field(made.parent, "A B", Types().integer));
    Key(made.parent, Field(made.parent, "A_B", Types().integer));
    made.child = Entity("CHILD");
    Key(made.child, Field(made.child, "CHILD_NO", Types().integer));
    made.relation = Relate(made.parent, made.child, '1', "R_OWNS");
    return made;
  }
  // The fields of the foreign key in a Firebird database the target's script made, in key order.
  std::vector<std::string> FirebirdForeignKeyFields(const std::string& database) {
    return FirebirdRows(
        *Firebird(), database,
        "SELECT TRIM(s.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS c JOIN RDB$INDEX_SEGMENTS s "
        "ON s.RDB$INDEX_NAME = c.RDB$INDEX_NAME WHERE c.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY' "
        "ORDER BY s.RDB$FIELD_POSITION;");
  }

  std::unique_ptr<tRecordingMainView> view;
  tRef<tModelAgent> sourceAgent;
  tRef<tModelAgent> targetAgent;
  tDataModel* source = nullptr;
  tDataModel* target = nullptr;
  tPasteNumbers numbers;
  std::map<int32_t, tPastedEntity> pastedParts;  // by new entity, over the target's life
};

// The paste through the target's agent and the program's installed paste, the seam's earlier
// paste put back at the end.
class tInstalledPasteTest : public tKeyPasteTest {
 protected:
  void SetUp() override {
    tKeyPasteTest::SetUp();
    if (HasFatalFailure()) return;
    previousPaste = set_model_paste(nullptr);
    install_model_paste();
  }
  void TearDown() override {
    tKeyPasteTest::TearDown();
    set_model_paste(previousPaste);
  }

  tModelPaste* previousPaste = nullptr;
};

}  // namespace key_paste
