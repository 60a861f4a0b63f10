#pragma once
// Two open models made by model agents, as the new-model command makes them: a source model
// whose entities, keys, indexes and relationships are built the way the program builds them (see
// server_model::tServerModelTest), and a target model into which the entity paste copies some
// of them, then the relationship paste the relationships, as the diagram window's paste does.
// The target's integrity check runs through its agent; its script runs on the throwaway servers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "agents/model_agent.h"
#include "dictionary/core/sub_cat.h"
#include "model/integrity.h"
#include "odbc/paste/paste_entity.h"
#include "odbc/paste/paste_relation.h"
#include "tests/codegen/odbc/server_model_fixture.h"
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
  void NewTarget(const std::string& dbms) { target = AgentModel(targetAgent, "Target", dbms); }
  // The model the fixture's helpers (Entity, Field, Key, Relate, scripts) work on.
  void Work(tDataModel* which, const std::string& dbms) {
    generator.reset();
    model.Reset(which);
    odbcHost.model = which;
    dbms_ = dbms;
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

  // Pastes the source's entities into the target as the agent's paste does, recording the numbers.
  void PasteEntities(const std::vector<int32_t>& entities) {
    for (const int32_t entity : entities) {
      const int32_t made = paste_entity(target, source, entity);
      EXPECT_GT(made, 0) << "entity " << entity;
      numbers.sourceEntities.Push(entity);
      numbers.newEntities.Push(made);
    }
  }
  tPastedRelation PasteRelation(int32_t relationId) {
    tPastedRelation made;
    const int32_t id = paste_relation(target, relationId, source, numbers, made);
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

  std::unique_ptr<tRecordingMainView> view;
  tRef<tModelAgent> sourceAgent;
  tRef<tModelAgent> targetAgent;
  tDataModel* source = nullptr;
  tDataModel* target = nullptr;
  tPasteNumbers numbers;
};

}  // namespace key_paste
