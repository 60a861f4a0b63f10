#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "compare/compare_object.h"
#include "compare/merge/merge_driver.h"
#include "compare/merge/merge_entities.h"
#include "compare/merge/merge_lookup.h"
#include "compare/merge/merge_members.h"
#include "compare/model_compare.h"
#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/relation_support.h"
#include "foundation/descriptor.h"
#include "gui/text/message_box.h"
#include "model/data_model.h"
#include "tests/compare/compare_fixture.h"
#include "tests/compare/merge/merge_scenario_fixture.h"

namespace merge_entity_test {

namespace {

using compare_test::tCompareRun;
using compare_test::tShopSchema;

// Member routines that only note what they were handed: "<slot> <kind caption> <name> a<action>
// ids <current>/<compared> entity <+|->/<+|->".
struct tMemberRecorder {
  std::vector<std::string> calls;

  tMemberMergeRoutines Routines() {
    tMemberMergeRoutines routines;
    routines.field = Recorder("field");
    routines.index = Recorder("index");
    routines.alternateKey = Recorder("ak");
    routines.constraint = Recorder("constraint");
    routines.trigger = Recorder("trigger");
    return routines;
  }
  tMemberMergeRoutines::tMember Recorder(const std::string& slot) {
    return [this, slot](tModelCompareObject* member, tModelCompareObject* entity, int32_t action) {
      calls.push_back(slot + " " + member->kind.Str() + " " + member->name.Str() + " a" +
                      std::to_string(action) + " ids " + std::to_string(member->currentId) + "/" +
                      std::to_string(member->comparedId) + " entity " + (entity->currentId > 0 ? "+" : "-") +
                      "/" + (entity->comparedId > 0 ? "+" : "-"));
    };
  }
};

// "<kind> <name> s<status> a<action> ids <current>/<compared>" of every object of the list.
std::vector<std::string> listed(pModelCompareObject_tCollect* list) {
  std::vector<std::string> rows;
  for (int32_t i = 1; list != nullptr && i <= list->Count(); ++i) {
    tModelCompareObject* object = list->At(i);
    rows.push_back(std::string(object->kind.Str()) + " " + object->name.Str() + " s" +
                   std::to_string(object->status) + " a" + std::to_string(object->action) + " ids " +
                   std::to_string(object->currentId) + "/" + std::to_string(object->comparedId));
  }
  return rows;
}

std::string entity_text(tDataModel* model, int32_t id, const char* field) {
  tRef<tEntityDescr> entity(new_entity_by_id(model, id));
  if (!entity) return "<none>";
  return std::string(entity->FieldText(field).Str());
}

class tEntityMergeFixture : public compare_test::tCompareFixture {
 protected:
  void TearDown() override {
    merge.reset();
    steps.reset();
    compare.Reset(nullptr);
    tCompareFixture::TearDown();
  }

  // A comparison of the two models with the merge over it, the member routines recording.
  void Start(const tCompareRun& run) {
    compare = Build(run);
    steps = std::make_unique<tMergeSteps>(compare.Get(), &log);
    routines = members.Routines();
    merge = std::make_unique<tEntityMerge>(compare.Get(), steps.get(), &log, &routines);
  }
  static tCompareRun EntitiesOnly(bool archive = false) {
    tCompareRun run;
    run.archive = archive;
    run.domains = false;
    run.views = false;
    run.procedures = false;
    return run;
  }
  // The listed entity of that name.
  tModelCompareObject* Entity(const std::string& name) {
    pModelCompareObject_tCollect* results = compare->Results();
    for (int32_t i = 1; i <= results->Count(); ++i) {
      tModelCompareObject* object = results->At(i);
      if (object->kind == "Entity" && object->name == name.c_str()) return object;
    }
    ADD_FAILURE() << "no entity " << name << " listed";
    return nullptr;
  }
  // The identifier of the model's entity of that name, 0 when it has none.
  static int32_t EntityNamed(tDataModel* in, const char* name) {
    tEntitiesDescr* entities = in->GetEntitiesDescr();
    const int32_t record = entities->FindName(name);
    if (record <= 0) return 0;
    tRef<tEntityDescr> entity(static_cast<tEntityDescr*>(entities->GetItem(record)));
    return entity ? entity->GetId() : 0;
  }
  // An entity with an INT key ID in the model the helpers work on.
  void AddKeyedEntity(int32_t id, const std::string& name, int32_t keyId) {
    const compare_test::tSystemTypes& types = compare_test::types_of(model->GetSetting("DBMS").Str());
    AddEntity(id, name);
    AddField(id, 1, {keyId, "ID", types.integerName, 0, 0, true, false, false, "", types.integer});
  }

  tRecordingMergeLog log;
  tMemberRecorder members;
  tMemberMergeRoutines routines;
  tRef<tModelCompare> compare;
  std::unique_ptr<tMergeSteps> steps;
  std::unique_ptr<tEntityMerge> merge;
};

class EntityMergeTest : public tEntityMergeFixture {
 protected:
  const char* Dbms() const override { return compare_test::kMysql; }
};

// An entity on one side only, with every action: which model has it afterwards, the log line,
// and what its members' merge was handed (the added entity's object knows both identifiers).
TEST_F(EntityMergeTest, OneSidedEntityByActionTable) {
  tShopSchema none;
  none.empty = true;
  MakeModels(none, none);
  AddKeyedEntity(120, "E1", 1101);
  AddKeyedEntity(121, "E2", 1102);
  AddKeyedEntity(122, "E3", 1103);
  OnCompared([&] {
    AddKeyedEntity(130, "F1", 1201);
    AddKeyedEntity(131, "F2", 1202);
    AddKeyedEntity(132, "F3", 1203);
  });
  Start(EntitiesOnly());

  struct tCase {
    const char* name;
    int32_t action;
    bool inCurrentAfter;
    bool inComparedAfter;
    const char* logLine;     // "" for none
    const char* memberCall;  // "" for none
  };
  const std::vector<tCase> cases = {
      {"E1", kCompareApplyToCurrent, false, false, "Removing Entity E1 from Model: Shop ...", ""},
      {"E2", kCompareApplyToCompared, true, true, "Adding Entity E2 to Model: Branch ...",
       "field Field ID a1 ids 1102/0 entity +/+"},
      {"E3", kCompareIgnore, true, false, "", ""},
      {"F1", kCompareApplyToCurrent, true, true, "Adding Entity F1 to Model: Shop ...",
       "field Field ID a0 ids 0/1201 entity +/+"},
      {"F2", kCompareApplyToCompared, false, false, "Removing Entity F2 from Model: Branch ...", ""},
      {"F3", kCompareIgnore, false, true, "", ""},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    tModelCompareObject* object = Entity(test.name);
    ASSERT_NE(object, nullptr);
    object->action = test.action;
    log.lines.clear();
    members.calls.clear();
    merge->Merge(object);
    EXPECT_EQ(log.lines,
              test.logLine[0] ? std::vector<std::string>{test.logLine} : std::vector<std::string>{});
    EXPECT_EQ(members.calls,
              test.memberCall[0] ? std::vector<std::string>{test.memberCall} : std::vector<std::string>{});
    const int32_t inCurrent = EntityNamed(model.Get(), test.name);
    const int32_t inCompared = EntityNamed(other.Get(), test.name);
    EXPECT_EQ(inCurrent > 0, test.inCurrentAfter);
    EXPECT_EQ(inCompared > 0, test.inComparedAfter);
    if (test.inCurrentAfter && test.inComparedAfter) {
      // The object now names the new entity on its target side.
      EXPECT_EQ(object->currentId, inCurrent);
      EXPECT_EQ(object->comparedId, inCompared);
      tDataModel* target = test.action == kCompareApplyToCurrent ? model.Get() : other.Get();
      EXPECT_EQ(entity_text(target, test.action == kCompareApplyToCurrent ? inCurrent : inCompared, "TITLE"),
                test.name);
      EXPECT_EQ(entity_text(target, test.action == kCompareApplyToCurrent ? inCurrent : inCompared, "DBMS"),
                compare_test::kMysql);
    }
  }
}

class EntityMergeAddedTest : public EntityMergeTest, public ::testing::WithParamInterface<bool> {};

// The shop added to an empty model, either way: the members of each entity are handed over in
// field order, then the indexes that are neither primary nor foreign; the child's relationship
// goes onto the relationship list instead.
TEST_P(EntityMergeAddedTest, MembersOfAnAddedEntityHandedOver) {
  const bool intoCompared = GetParam();
  tShopSchema shop;
  tShopSchema none;
  none.empty = true;
  if (intoCompared)
    MakeModels(shop, none);
  else
    MakeModels(none, shop);
  Start(EntitiesOnly());
  const int32_t action = intoCompared ? kCompareApplyToCompared : kCompareApplyToCurrent;
  const std::string ids = intoCompared ? "ids %/0" : "ids 0/%";
  const auto call = [&](const std::string& head, int32_t id) {
    std::string text = ids;
    text.replace(text.find('%'), 1, std::to_string(id));
    return head + " a" + std::to_string(action) + " " + text + " entity +/+";
  };
  for (const char* name : {"CUSTOMER", "ORDERS"}) {
    tModelCompareObject* object = Entity(name);
    ASSERT_NE(object, nullptr);
    object->action = action;
    merge->Merge(object);
  }
  using namespace compare_test;
  EXPECT_EQ(members.calls, (std::vector<std::string>{
                               call("field Field ID", kCustomerId),
                               call("field Field NAME", kCustomerName),
                               call("field Field NOTE", kCustomerNote),
                               call("index Index CUSTOMER_NAME", kNameIndex),
                               call("field Field ORDER_NO", kOrderNo),
                               call("field Field CUSTOMER_ID", kOrderCustomer),
                               call("field Field TOTAL", kOrderTotal),
                               call("field Field PLACED_ON", kOrderPlaced),
                           }));
  const int32_t status = intoCompared ? kCompareAdded : kCompareDeleted;
  EXPECT_EQ(
      listed(compare->WorkList(tModelCompare::kWorkRelationships)),
      (std::vector<std::string>{"Relationship PLACED s" + std::to_string(status) + " a" +
                                std::to_string(action) + " " + (intoCompared ? "ids 200/0" : "ids 0/200")}));
  EXPECT_EQ(
      log.lines,
      (std::vector<std::string>{
          std::string("Adding Entity CUSTOMER to Model: ") + (intoCompared ? "Branch" : "Shop") + " ...",
          std::string("Adding Entity ORDERS to Model: ") + (intoCompared ? "Branch" : "Shop") + " ...",
      }));
}

INSTANTIATE_TEST_SUITE_P(BothWays, EntityMergeAddedTest, ::testing::Bool());

// A member of a modified entity follows the entity's action unless it is an ignored addition or
// deletion; each list's additions and changes come before its deletions, the fields before the
// indexes, alternate keys, triggers and constraints; the relationships that are not ignored go
// onto the relationship list with the entity's action.
TEST_F(EntityMergeTest, MemberListsOfAModifiedEntity) {
  tShopSchema shop;
  MakeModels(shop, shop);
  Start(EntitiesOnly());
  struct tMemberRow {
    int32_t list;  // 1 fields ... 6 constraints, as the entity's member lists
    const char* name;
    int32_t status;
    int32_t action;
  };
  const std::vector<tMemberRow> rows = {
      {1, "F_ADD_IGNORED", kCompareAdded, kCompareIgnore},
      {1, "F_DELETED", kCompareDeleted, kCompareApplyToCurrent},
      {1, "F_ADDED", kCompareAdded, kCompareApplyToCurrent},
      {1, "F_MODIFIED_IGNORED", kCompareModified, kCompareIgnore},
      {1, "F_DEL_IGNORED", kCompareDeleted, kCompareIgnore},
      {2, "I_DELETED", kCompareDeleted, kCompareApplyToCompared},
      {2, "I_ADDED", kCompareAdded, kCompareApplyToCompared},
      {3, "A_MODIFIED", kCompareModified, kCompareApplyToCurrent},
      {4, "R_ADD_IGNORED", kCompareAdded, kCompareIgnore},
      {4, "R_MODIFIED_IGNORED", kCompareModified, kCompareIgnore},
      {4, "R_DELETED", kCompareDeleted, kCompareApplyToCurrent},
      {5, "T_ADDED", kCompareAdded, kCompareApplyToCompared},
      {6, "C_DELETED", kCompareDeleted, kCompareApplyToCompared},
  };
  struct tCase {
    int32_t entityAction;
    std::vector<std::string> calls;
    std::vector<std::string> relationships;
  };
  const std::vector<tCase> cases = {
      {kCompareApplyToCompared,
       {"field Field F_ADDED a1", "field Field F_MODIFIED_IGNORED a1", "field Field F_DELETED a1",
        "index Index I_ADDED a1", "index Index I_DELETED a1", "ak AK A_MODIFIED a1",
        "trigger Trigger T_ADDED a1", "constraint Constraint C_DELETED a1"},
       {"Relationship R_MODIFIED_IGNORED s2 a1", "Relationship R_DELETED s1 a1"}},
      {kCompareApplyToCurrent,
       {"field Field F_DELETED a0", "field Field F_MODIFIED_IGNORED a0", "field Field F_ADDED a0",
        "index Index I_DELETED a0", "index Index I_ADDED a0", "ak AK A_MODIFIED a0",
        "trigger Trigger T_ADDED a0", "constraint Constraint C_DELETED a0"},
       {"Relationship R_MODIFIED_IGNORED s2 a0", "Relationship R_DELETED s1 a0"}},
  };
  const tCompareKind kinds[] = {tCompareKind::Field,        tCompareKind::Index,   tCompareKind::AlternateKey,
                                tCompareKind::Relationship, tCompareKind::Trigger, tCompareKind::Constraint};
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.entityAction);
    tRef<tModelCompareEntity> entity;
    compare_new_entity(entity);
    entity->kind = "Entity";
    entity->name = "CUSTOMER";
    entity->status = kCompareModified;
    entity->action = test.entityAction;
    entity->currentId = compare_test::kCustomer;
    entity->comparedId = compare_test::kCustomer;
    for (const tMemberRow& row : rows) {
      tRef<tModelCompareObject> member;
      compare_new_object(member);
      member->kind = compare_kind_caption(kinds[row.list - 1]);
      member->name = row.name;
      member->status = row.status;
      member->action = row.action;
      entity->MemberList(row.list)->Add(member.Get());
    }
    members.calls.clear();
    compare->WorkList(tModelCompare::kWorkRelationships)->RemoveAll();
    merge->MergeMembers(entity.Get());
    std::vector<std::string> calls;
    for (const std::string& made : members.calls) calls.push_back(made.substr(0, made.find(" ids ")));
    EXPECT_EQ(calls, test.calls);
    std::vector<std::string> relationships;
    for (const std::string& made : listed(compare->WorkList(tModelCompare::kWorkRelationships)))
      relationships.push_back(made.substr(0, made.find(" ids ")));
    EXPECT_EQ(relationships, test.relationships);
    // The ignored additions and deletions kept their Ignore.
    for (int32_t list = 1; list <= entity->MemberListCount(); ++list)
      for (int32_t i = 1; i <= entity->MemberList(list)->Count(); ++i) {
        tModelCompareObject* member = entity->MemberList(list)->At(i);
        const bool keeps = std::string(member->name.Str()).find("_IGNORED") != std::string::npos &&
                           member->status != kCompareModified;
        EXPECT_EQ(member->action, keeps ? kCompareIgnore : test.entityAction) << member->name.Str();
      }
  }
}

// The merge of a modified entity: its name (paired by identifier), its title and its other
// differing properties, either way; the target's agent is told the entity changed.
class EntityMergeModifiedTest : public EntityMergeTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(EntityMergeModifiedTest, ModifiedEntityBothWays) {
  const int32_t action = GetParam();
  {
    tShopSchema current;
    tShopSchema compared;
    compared.customerName = "CLIENT";
    MakeModels(current, compared);
    {
      tRef<tEntityDescr> customer(new_entity_by_id(model.Get(), compare_test::kCustomer));
      ASSERT_TRUE(customer);
      ASSERT_TRUE(put_field_text(customer.Get(), "TITLE", "Customers"));
      ASSERT_TRUE(put_field_text(customer.Get(), "PH_NAME", "T_CUSTOMER"));
      customer->Flush();
    }
    Start(EntitiesOnly(true));
    tModelCompareObject* object = Entity("CUSTOMER");
    ASSERT_NE(object, nullptr);
    object->action = action;
    const bool toCompared = action == kCompareApplyToCompared;
    tDataModel* target = toCompared ? other.Get() : model.Get();
    model_test::tRecordingAgent* targetAgent = toCompared ? otherAgent.Get() : agent.Get();
    targetAgent->notices.clear();
    merge->Merge(object);
    EXPECT_EQ(entity_text(target, compare_test::kCustomer, "NAME"), toCompared ? "CUSTOMER" : "CLIENT");
    EXPECT_EQ(entity_text(target, compare_test::kCustomer, "TITLE"), toCompared ? "Customers" : "CLIENT");
    EXPECT_EQ(entity_text(target, compare_test::kCustomer, "PH_NAME"), toCompared ? "T_CUSTOMER" : "");
    const std::string modelName = toCompared ? "Branch" : "Shop";
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(),
                        "Modify Entity " + std::string(toCompared ? "CUSTOMER" : "CLIENT") +
                            "::TITLE in Model: " + modelName + " ..."),
              log.lines.end())
        << ::testing::PrintToString(log.lines);
    EXPECT_NE(std::find(targetAgent->notices.begin(), targetAgent->notices.end(),
                        "EntityChanged " + std::to_string(compare_test::kCustomer)),
              targetAgent->notices.end())
        << ::testing::PrintToString(targetAgent->notices);
  }
}

INSTANTIATE_TEST_SUITE_P(BothWays, EntityMergeModifiedTest,
                         ::testing::Values(kCompareApplyToCurrent, kCompareApplyToCompared));

// An entity that cannot be stored in the target (its identifiers are used up) is not added: a red
// line says so, and none of its members is carried into an entity that is not there.
TEST_F(EntityMergeTest, AdditionStopsWhenTheEntityCannotBeStored) {
  tShopSchema none;
  none.empty = true;
  MakeModels(none, none);
  AddKeyedEntity(120, "E1", 1101);
  OnCompared([&] { NextIdentifier(ID_ENT, kIdentifierKeyLimit + 1); });
  Start(EntitiesOnly());
  tModelCompareObject* object = Entity("E1");
  ASSERT_NE(object, nullptr);
  object->action = kCompareApplyToCompared;
  tScriptedMessageBoxes shownBoxes;
  merge->Merge(object);
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{"red: Error: Cannot add Entity E1 to Model: Branch ,it could not "
                                      "be stored"}));
  EXPECT_TRUE(members.calls.empty()) << ::testing::PrintToString(members.calls);
  EXPECT_EQ(object->comparedId, 0);
  EXPECT_EQ(EntityNamed(other.Get(), "E1"), 0);
  EXPECT_EQ(shownBoxes.Shown().size(), 1u) << "the model tells the user its identifiers are used up";
}

// A deleted entity takes its fields, indexes and relationships along.
TEST_F(EntityMergeTest, DeletedEntityTakesItsMembersAlong) {
  tShopSchema current;
  tShopSchema compared;
  compared.customerName = "CLIENT";
  MakeModels(current, compared);
  Start(EntitiesOnly());
  tModelCompareObject* object = Entity("CUSTOMER");
  ASSERT_NE(object, nullptr);
  object->action = kCompareApplyToCurrent;
  merge->Merge(object);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"Removing Entity CUSTOMER from Model: Shop ..."}));
  EXPECT_EQ(EntityNamed(model.Get(), "CUSTOMER"), 0);
  tRef<tDescriptor> relation(model->GetRelationById(compare_test::kPlaced));
  EXPECT_FALSE(relation) << "the relationship to ORDERS went with its parent";
  tRef<tDescriptor> index(new_index_by_id(model.Get(), compare_test::kNameIndex));
  EXPECT_FALSE(index);
  EXPECT_GT(EntityNamed(model.Get(), "ORDERS"), 0);
}

}  // namespace

namespace {

// Two models of the systems the test names.
class tSystemsEntityMerge : public tEntityMergeFixture {
 protected:
  const char* Dbms() const override { return currentDbms; }
  const char* ComparedDbms() const override { return comparedDbms; }

  // An entity without fields, its long names as the user writes them on its sheet.
  void AddTitledEntity(int32_t id, const char* name, const char* title, const char* vfpTitle) {
    AddEntity(id, name);
    tRef<tEntityDescr> entity(new_entity_by_id(model.Get(), id));
    ASSERT_TRUE(entity);
    ASSERT_TRUE(put_field_text(entity.Get(), "TITLE", title)) << name;
    if (vfpTitle != nullptr) {
      ASSERT_TRUE(put_field_text(entity.Get(), "VFP_TITLE", vfpTitle)) << name;
    }
    entity->Flush();
  }

  const char* currentDbms = compare_test::kMysql;
  const char* comparedDbms = compare_test::kMysql;
};

class EntityMergeVfpTest : public tSystemsEntityMerge, public ::testing::WithParamInterface<int32_t> {
 protected:
  EntityMergeVfpTest() {
    currentDbms = "VFP";
    comparedDbms = "VFP";
  }
};

// Two Visual FoxPro models paired by identifier: the long name is refused when another entity of
// the target has it already, and the entity's other changes still apply; a long name no entity has
// is taken.
TEST_P(EntityMergeVfpTest, LongNameRefusedWhenTaken) {
  const int32_t action = GetParam();
  AddTitledEntity(100, "CUST", "Customer", "Customers list");
  OnCompared([&] {
    AddTitledEntity(100, "CUST", "Client", "CUST");
    AddTitledEntity(120, "OTHER", "Customer", nullptr);
  });
  Start(EntitiesOnly(true));
  tModelCompareObject* object = Entity("CUST");
  ASSERT_NE(object, nullptr);
  object->action = action;
  merge->Merge(object);
  const bool toCompared = action == kCompareApplyToCompared;
  tDataModel* target = toCompared ? other.Get() : model.Get();
  const std::string modelName = toCompared ? "Branch" : "Shop";
  if (toCompared) {
    EXPECT_NE(
        std::find(
            log.lines.begin(), log.lines.end(),
            "red: Error: Cannot Rename Entity Client to 'Customer' in Model: Branch ,the object already "
            "exists"),
        log.lines.end())
        << ::testing::PrintToString(log.lines);
    EXPECT_EQ(entity_text(target, 100, "TITLE"), "Client");
  } else {
    EXPECT_NE(
        std::find(log.lines.begin(), log.lines.end(), "Modify Entity CUST::Long name in Model: Shop ..."),
        log.lines.end())
        << ::testing::PrintToString(log.lines);
    EXPECT_EQ(entity_text(target, 100, "TITLE"), "Client");
  }
  // The caption, held in VFP_TITLE, is carried either way.
  EXPECT_EQ(entity_text(target, 100, "VFP_TITLE"), toCompared ? "Customers list" : "CUST");
  EXPECT_NE(std::find(log.lines.begin(), log.lines.end(),
                      "Modify Entity CUST::TITLE in Model: " + modelName + " ..."),
            log.lines.end())
      << ::testing::PrintToString(log.lines);
}

INSTANTIATE_TEST_SUITE_P(BothWays, EntityMergeVfpTest,
                         ::testing::Values(kCompareApplyToCurrent, kCompareApplyToCompared));

class EntityMergeVfpNamesTest : public tSystemsEntityMerge {
 protected:
  EntityMergeVfpNamesTest() {
    currentDbms = "VFP";
    comparedDbms = "VFP";
  }
};

// Visual FoxPro models pair their tables by title, so a table added from the one may have a NAME
// the other uses already: the new table's name is counted on, never a second table of one name.
TEST_F(EntityMergeVfpNamesTest, AddedTableNamedLikeAnotherGetsAFreeName) {
  AddTitledEntity(120, "CUST", "Customer", nullptr);
  OnCompared([&] { AddTitledEntity(130, "CUST", "Client", nullptr); });
  Start(EntitiesOnly());
  tModelCompareObject* object = nullptr;
  for (int32_t i = 1; i <= compare->Results()->Count(); ++i)
    if (compare->Results()->At(i)->status == kCompareAdded) object = compare->Results()->At(i);
  ASSERT_NE(object, nullptr) << Dump(*compare);
  object->action = kCompareApplyToCompared;
  merge->Merge(object);
  ASSERT_GT(object->comparedId, 0) << ::testing::PrintToString(log.lines);
  EXPECT_EQ(entity_text(other.Get(), object->comparedId, "NAME"), "CUST0");
  EXPECT_EQ(entity_text(other.Get(), object->comparedId, "TITLE"), "Customer");
  EXPECT_EQ(entity_text(other.Get(), 130, "NAME"), "CUST");
}

class EntityMergeAcrossVfpTest : public tSystemsEntityMerge {
 protected:
  EntityMergeAcrossVfpTest() { currentDbms = "VFP"; }
};

// Across the Visual FoxPro border: a Visual FoxPro table added to an SQL model is named after its
// title (fitted to the target) and shows its caption as its title; an SQL table added to a Visual
// FoxPro model shows its title as the caption and gets its NAME as its title, and a NAME the
// target uses already is counted on, and so is a title another entity has.
TEST_F(EntityMergeAcrossVfpTest, AddedAcrossTheVfpBorder) {
  AddTitledEntity(120, "CUST", "Customer Accounts", "Kunden");
  AddTitledEntity(121, "ORDERS", "Bestellungen", nullptr);
  // A title the fitted name of ORD-X would take.
  AddTitledEntity(122, "ZZ", "ORD_X", nullptr);
  OnCompared([&] {
    AddTitledEntity(130, "ORDERS", "Orders of the shop", nullptr);
    AddTitledEntity(131, "ORD-X", "ORD-X", nullptr);
  });
  Start(EntitiesOnly());
  struct tCase {
    const char* listedAs;
    int32_t action;
    bool toCompared;
    const char* name;
    const char* title;
    const char* vfpTitle;  // null: not looked at
  };
  const std::vector<tCase> cases = {
      {"CUST", kCompareApplyToCompared, true, "Customer_Accounts", "Kunden", nullptr},
      {"ORDERS", kCompareApplyToCurrent, false, "ORDERS0", "ORDERS", "Orders of the shop"},
      {"ORD-X", kCompareApplyToCurrent, false, "ORD_X", "ORD_X0", "ORD-X"},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.listedAs);
    tModelCompareObject* object = nullptr;
    for (int32_t i = 1; i <= compare->Results()->Count(); ++i) {
      tModelCompareObject* candidate = compare->Results()->At(i);
      if (candidate->name == test.listedAs && candidate->status != kCompareModified &&
          (candidate->status == kCompareAdded) == test.toCompared)
        object = candidate;
    }
    ASSERT_NE(object, nullptr) << Dump(*compare);
    object->action = test.action;
    merge->Merge(object);
    tDataModel* target = test.toCompared ? other.Get() : model.Get();
    const int32_t id = test.toCompared ? object->comparedId : object->currentId;
    ASSERT_GT(id, 0) << ::testing::PrintToString(log.lines);
    EXPECT_EQ(entity_text(target, id, "NAME"), test.name);
    EXPECT_EQ(entity_text(target, id, "TITLE"), test.title);
    if (test.vfpTitle != nullptr) {
      EXPECT_EQ(entity_text(target, id, "VFP_TITLE"), test.vfpTitle);
    }
  }
}

}  // namespace

namespace {

using merge_scenario::tGeneratedSchema;

class EntityMergeScenarioTest : public merge_scenario::tMergeScenarioTest,
                                public ::testing::WithParamInterface<bool> {
 protected:
  // Every entity of the one side added to the other, whole: a comparison of every entity of both
  // models, the merge of all of them in that direction, and a second comparison.
  void MergeAllEntities(bool intoCompared) {
    const tCompareRun run = EntitiesOnlyRun();
    tRef<tModelCompare> compare = Build(run);
    SetEveryAction(*compare, intoCompared ? kCompareApplyToCompared : kCompareApplyToCurrent);
    EXPECT_EQ(Merge(*compare), tMergeOutcome::kCompleted);
    EXPECT_EQ(window.RedLines(), std::vector<std::string>{});
    EXPECT_EQ(Remaining(run), "") << "the merged models still differ";
    ExpectIntegrityClean();
  }
};

// A parent with its key and two children, added either way: the entities with their fields,
// keys and relationships arrive whole; the models then compare equal, both pass the integrity
// check, and the merged model's script runs.
TEST_P(EntityMergeScenarioTest, ParentWithTwoChildrenAdded) {
  const bool intoCompared = GetParam();
  tGeneratedSchema shop;
  shop.entities = 3;
  shop.fanout = 2;
  tGeneratedSchema none = shop;
  none.without = {1, 2, 3};
  if (intoCompared)
    MakeGeneratedModels(shop, none);
  else
    MakeGeneratedModels(none, shop);
  ASSERT_FALSE(HasFatalFailure());
  MergeAllEntities(intoCompared);
  tDataModel* target = intoCompared ? other.Get() : model.Get();
  EXPECT_TRUE(window.Has("Adding Entity G1 to Model: ")) << ::testing::PrintToString(window.lines);
  ExpectScriptRunsOnMariaDb(
      target, intoCompared ? "entity_merge_children_compared" : "entity_merge_children_current");
}

INSTANTIATE_TEST_SUITE_P(BothWays, EntityMergeScenarioTest, ::testing::Bool());

using EntityMergeLargeScenarioTest = merge_scenario::tMergeScenarioTest;

// A model of 200 entities merged into an empty one gives the same model.
TEST_F(EntityMergeLargeScenarioTest, TwoHundredEntitiesIntoAnEmptyModel) {
  tGeneratedSchema large;
  large.entities = 200;
  large.fanout = 3;
  tGeneratedSchema none = large;
  for (int32_t k = 1; k <= large.entities; ++k) none.without.push_back(k);
  MakeGeneratedModels(large, none);
  ASSERT_FALSE(HasFatalFailure());
  const tCompareRun run = EntitiesOnlyRun();
  tRef<tModelCompare> compare = Build(run);
  SetEveryAction(*compare, kCompareApplyToCompared);
  EXPECT_EQ(Merge(*compare), tMergeOutcome::kCompleted);
  EXPECT_EQ(window.RedLines(), std::vector<std::string>{});
  EXPECT_EQ(EntityIds(other.Get()).size(), 200u);
  EXPECT_EQ(Remaining(run), "") << "the merged model differs from its source";
  ExpectIntegrityClean();
}

}  // namespace

namespace {

struct tReferenceCase {
  const char* currentDbms;
  const char* comparedDbms;
  bool tableSpaces;  // both systems have table spaces: the reference is translated
  bool storages;
  bool containers;  // both are Visual FoxPro models
};

void PrintTo(const tReferenceCase& test, std::ostream* out) {
  *out << test.currentDbms << " / " << test.comparedDbms;
}

class EntityMergeReferencesTest : public tSystemsEntityMerge,
                                  public ::testing::WithParamInterface<tReferenceCase> {
 protected:
  EntityMergeReferencesTest() {
    currentDbms = GetParam().currentDbms;
    comparedDbms = GetParam().comparedDbms;
  }
};

// An added entity's table space, storage and container are the target's objects of the same
// names, translated only where both systems have the kind; where they are not translated the new
// entity refers to none, never to an object of the other model's numbering.
TEST_P(EntityMergeReferencesTest, AddedEntityReferencesTranslatedUnderTheirGates) {
  const tReferenceCase& test = GetParam();
  const int32_t space = AddObject(model->GetTableSpacesDescr(), {{"NAME", "TS_MAIN"}});
  const int32_t storage = AddObject(model->GetStoragesDescr(), {{"NAME", "ST_MAIN"}});
  const int32_t container = AddObject(model->GetDbcsDescr(), {{"NAME", "SALES"}});
  AddEntity(120, "E1");
  {
    tRef<tEntityDescr> entity(new_entity_by_id(model.Get(), 120));
    ASSERT_TRUE(entity);
    put_field_long(entity.Get(), "I_TSPACE", space);
    put_field_long(entity.Get(), "I_STORAGE", storage);
    put_field_long(entity.Get(), "I_DBC", container);
    entity->Flush();
  }
  int32_t targetSpace = 0;
  int32_t targetStorage = 0;
  int32_t targetContainer = 0;
  OnCompared([&] {
    // Objects of the same names under other numbers.
    AddObject(model->GetTableSpacesDescr(), {{"NAME", "TS_OTHER"}});
    AddObject(model->GetStoragesDescr(), {{"NAME", "ST_OTHER"}});
    AddObject(model->GetDbcsDescr(), {{"NAME", "ARCHIVE"}});
    targetSpace = AddObject(model->GetTableSpacesDescr(), {{"NAME", "TS_MAIN"}});
    targetStorage = AddObject(model->GetStoragesDescr(), {{"NAME", "ST_MAIN"}});
    targetContainer = AddObject(model->GetDbcsDescr(), {{"NAME", "SALES"}});
  });
  ASSERT_NE(targetSpace, space);
  Start(EntitiesOnly());
  EXPECT_EQ(compare->Gates().tableSpace, test.tableSpaces);
  EXPECT_EQ(compare->Gates().storage, test.storages);
  EXPECT_EQ(compare->Gates().vfp, test.containers);
  tModelCompareObject* object = Entity("E1");
  ASSERT_NE(object, nullptr);
  object->action = kCompareApplyToCompared;
  merge->Merge(object);
  ASSERT_GT(object->comparedId, 0) << ::testing::PrintToString(log.lines);
  const auto reference = [&](const char* field) {
    return std::stoi(entity_text(other.Get(), object->comparedId, field) + "0") / 10;
  };
  EXPECT_EQ(reference("I_TSPACE"), test.tableSpaces ? targetSpace : 0);
  EXPECT_EQ(reference("I_STORAGE"), test.storages ? targetStorage : 0);
  EXPECT_EQ(reference("I_DBC"), test.containers ? targetContainer : 0);
}

INSTANTIATE_TEST_SUITE_P(Systems, EntityMergeReferencesTest,
                         ::testing::Values(tReferenceCase{"ORACLE", "ORACLE", true, true, false},
                                           tReferenceCase{"ORACLE", compare_test::kMysql, false, false,
                                                          false},
                                           tReferenceCase{"VFP", "VFP", false, false, true},
                                           tReferenceCase{"VFP", compare_test::kMysql, false, false, false}));

}  // namespace

}  // namespace merge_entity_test
