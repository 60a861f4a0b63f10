// Deletion of relationships with the keys they migrated, sub-categories, and the switch of a
// relationship between a migrated and a described join.

#include <gtest/gtest.h>

#include "dictionary/core/relations_descr.h"
#include "dictionary/core/sub_cat.h"
#include "tests/dictionary/core/relation_test_support.h"

namespace relation_test {
namespace relation_delete_test {
namespace {

class RelationDelete : public tRelationModelTest {
 protected:
  void SetUp() override {
    tRelationModelTest::SetUp();
    if (HasFatalFailure()) return;
    CreateKeyModel();
  }
  bool DeleteRelation(int32_t relationId) {
    tRef<tRelationDescr> relation(new_relation_by_id(model.Get(), relationId));
    return relation && relation->Delete();
  }
};

TEST_F(RelationDelete, MigratedFieldsGoWithTheRelationshipUnlessTheyWereMatchedOrAttached) {
  struct tCase {
    const char* what;
    const char* childAttached;
    bool matched;
    std::vector<std::string> left;
  };
  const tCase cases[] = {
      {"created fields", "F", false, {"ORDER_NO*"}},
      {"matched field", "F", true, {"ORDER_NO*", "CLIENT"}},
      {"attached child", "T", false, {"ORDER_NO*", "CUST_ID"}},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    CreateKeyModel();
    const int32_t customer = AddKeyedEntity("CUSTOMER", {"CUST_ID"});
    const int32_t orders = AddKeyedEntity("ORDERS", {"ORDER_NO"});
    int32_t existing = 0;
    tFieldMatcher previous;
    if (test.matched) {
      existing = AddField(orders, "CLIENT", false);
      model->PutSetting("MIGRATION", "A");
      model->fieldMatchingAllowed = true;
      previous = set_field_matcher([&](tRelationDescr&, std::vector<tFieldMatch>& rows) {
        for (tFieldMatch& row : rows) row.childFieldId = existing;
        return true;
      });
    }
    const int32_t relation = Relate(customer, orders, '1');
    if (test.matched) set_field_matcher(previous);
    ASSERT_GT(relation, 0);
    Put(kSlotEntities, orders, "ATTACHED", test.childAttached);
    EXPECT_TRUE(DeleteRelation(relation));
    EXPECT_EQ(FieldsOf(orders), test.left);
    EXPECT_EQ(RowCount(kFk), 0);
    EXPECT_EQ(Number(kSlotRelations, relation, "IDENTIFIER"), -1);
    EXPECT_TRUE(keys->Saw("RelationRemoved " + std::to_string(relation)));
  }
}

TEST_F(RelationDelete, AFieldStillLinkedThroughAnotherRelationshipStays) {
  const int32_t customer = AddKeyedEntity("CUSTOMER", {"CUST_ID"});
  const int32_t orders = AddKeyedEntity("ORDERS", {"ORDER_NO"});
  const int32_t first = Relate(customer, orders, '1');
  const int32_t second = Relate(customer, orders, '1');
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  // Both relationships carried CUST_ID; the copy of the second is unified onto the first one.
  const std::vector<std::string> fields = FieldsOf(orders);
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_TRUE(DeleteRelation(first));
  EXPECT_EQ(FieldsOf(orders).size(), 2u);
  EXPECT_EQ(LinkCount(second), 1);
}

TEST_F(RelationDelete, DeletingTheRelationshipOfAnEntityToItselfReportsTheEntity) {
  const int32_t employee = AddKeyedEntity("EMPLOYEE", {"EMP_NO"});
  const int32_t boss = Relate(employee, employee, '1');
  ASSERT_GT(boss, 0);
  EXPECT_EQ(FieldsOf(employee).size(), 2u);
  keys->notices.clear();
  EXPECT_TRUE(DeleteRelation(boss));
  EXPECT_EQ(FieldsOf(employee), (std::vector<std::string>{"EMP_NO*"}));
  EXPECT_TRUE(keys->Saw("EntityChanged " + std::to_string(employee)));
}

TEST_F(RelationDelete, TheLastRelationshipOfASubCategoryTakesItAlong) {
  const int32_t person = AddKeyedEntity("PERSON", {"ID"});
  const int32_t staff = AddKeyedEntity("STAFF", {"STAFF_NO"});
  const int32_t client = AddKeyedEntity("CLIENT", {"CLIENT_NO"});
  tRef<tSubCatDescr> subCat(new tSubCatDescr(model.Get(), person, tSubCatDescr::kNewOf));
  ASSERT_TRUE(subCat->Insert());
  const int32_t subCatId = subCat->GetId();
  subCat.Reset(nullptr);
  std::vector<int32_t> relations;
  for (int32_t child : {staff, client}) {
    tRef<tRelationDescr> relation(new tRelationDescr(model.Get(), person, child, '3'));
    relation->SetNewSubCatId(subCatId);
    ASSERT_TRUE(relation->Insert());
    relations.push_back(relation->GetId());
  }
  EXPECT_EQ(Text(kSlotRelations, relations[0], "CARDINAL"), "2");
  EXPECT_TRUE(DeleteRelation(relations[0]));
  EXPECT_EQ(RowCount(kSub), 1);
  EXPECT_TRUE(DeleteRelation(relations[1]));
  EXPECT_EQ(RowCount(kSub), 0);
  EXPECT_TRUE(keys->Saw("SubCategoryRemoved " + std::to_string(subCatId)));
}

TEST_F(RelationDelete, DeletingASubCategoryDeletesItsRelationships) {
  const int32_t person = AddKeyedEntity("PERSON", {"ID"});
  tRef<tSubCatDescr> subCat(new tSubCatDescr(model.Get(), person, tSubCatDescr::kNewOf));
  ASSERT_TRUE(subCat->Insert());
  for (const char* name : {"A", "B", "C"}) {
    const int32_t child = AddKeyedEntity(name, {std::string(name) + "_NO"});
    tRef<tRelationDescr> relation(new tRelationDescr(model.Get(), person, child, '3'));
    relation->SetNewSubCatId(subCat->GetId());
    ASSERT_TRUE(relation->Insert());
  }
  EXPECT_EQ(RowCount(kRel), 3);
  EXPECT_TRUE(subCat->Delete());
  EXPECT_EQ(RowCount(kRel), 0);
  EXPECT_EQ(RowCount(kSub), 0);
  // A sub-category without entity is never stored.
  tRef<tSubCatDescr> orphan(new tSubCatDescr(model.Get(), 0, tSubCatDescr::kNewOf));
  EXPECT_FALSE(orphan->Insert());
  EXPECT_EQ(RowCount(kSub), 0);
}

TEST_F(RelationDelete, ASubCategoryLinkToItselfIsInvalid) {
  const int32_t person = AddKeyedEntity("PERSON", {"ID"});
  const int32_t other = AddKeyedEntity("OTHER", {"NO"});
  const int32_t relation = Relate(person, other, '1');
  Put(kSlotRelations, relation, "TYPE", "3");
  Put(kSlotRelations, relation, "I_CHILD", std::to_string(person));
  tRef<tRelationDescr> record(new_relation_by_id(model.Get(), relation));
  tRef<tStringX> kept(record->Validate(false));
  ASSERT_TRUE(kept);
  EXPECT_STREQ(kept->Str(), "Cannot Subcategorize itself");
  EXPECT_EQ(RowCount(kRel), 1);
  tRef<tStringX> deleted(record->Validate(true));
  ASSERT_TRUE(deleted);
  EXPECT_EQ(RowCount(kRel), 0);
}

TEST_F(RelationDelete, DenormalizingDropsTheKeysAndTheForeignIndexAndNormalizingBringsThemBack) {
  model->PutSetting("SEP_PI_FI", "T");
  const int32_t customer = AddKeyedEntity("CUSTOMER", {"CUST_ID"});
  const int32_t orders = AddKeyedEntity("ORDERS", {"ORDER_NO"});
  const int32_t relation = Relate(customer, orders, '1');
  ASSERT_GT(relation, 0);
  const int32_t foreign = Number(kSlotRelations, relation, "I_F_INDEX");
  ASSERT_GT(foreign, 0);
  EXPECT_EQ(Text(kSlotRelations, relation, "E_K_CHILD"), "CUSTOMER->CUST_ID");
  {
    tRef<tRelationDescr> record(new_relation_by_id(model.Get(), relation));
    record->Denormalize();
  }
  EXPECT_EQ(Text(kSlotRelations, relation, "NORMAL"), "F");
  EXPECT_EQ(Text(kSlotRelations, relation, "E_K_CHILD"), "");
  EXPECT_EQ(Number(kSlotRelations, relation, "I_F_INDEX"), 0);
  EXPECT_EQ(Number(kSlotIndexes, foreign, "IDENTIFIER"), -1);
  EXPECT_EQ(LinkCount(relation), 1);
  {
    tRef<tRelationDescr> record(new_relation_by_id(model.Get(), relation));
    record->Normalize();
  }
  keys->UpdatePendingIndexes();
  EXPECT_EQ(Text(kSlotRelations, relation, "NORMAL"), "T");
  // Removing the foreign index wrote the relationship's wish "N"; asked for again, it is made.
  EXPECT_EQ(Text(kSlotRelations, relation, "FRGN_INDEX"), "N");
  {
    tRef<tRelationDescr> record(new_relation_by_id(model.Get(), relation));
    record->PutField("Y", record->Field("FRGN_INDEX"));
    record->Flush();
  }
  keys->UpdatePendingIndexes();
  const int32_t again = Number(kSlotRelations, relation, "I_F_INDEX");
  ASSERT_GT(again, 0);
  EXPECT_EQ(MembersOf(again), (std::vector<std::string>{"CUST_ID"}));
  EXPECT_EQ(Text(kSlotRelations, relation, "E_K_CHILD"), "CUSTOMER->CUST_ID");
}

TEST_F(RelationDelete, DelphiEntriesThatRunThroughTheRelationshipLoseIt) {
  const int32_t customer = AddKeyedEntity("CUSTOMER", {"CUST_ID"});
  const int32_t orders = AddKeyedEntity("ORDERS", {"ORDER_NO"});
  const int32_t relation = Relate(customer, orders, '1');
  const std::string through = std::to_string(relation) + "|";
  const std::string elsewhere = std::to_string(relation + 50) + "|";
  const int32_t detail = AddRow(kPtq, {{"IDENTIFIER", "1"}, {"I_MASTER", "7"}, {"REL_LIST", through}});
  const int32_t other = AddRow(kPtq, {{"IDENTIFIER", "2"}, {"I_MASTER", "7"}, {"REL_LIST", elsewhere}});
  AddRow(kPfl, {{"IDENTIFIER", "11"}, {"I_TABLE", "1"}, {"I_LOOKUP", "3"}, {"REL_LIST", through}});
  AddRow(kPfl, {{"IDENTIFIER", "12"}, {"I_TABLE", "1"}, {"I_LOOKUP", "3"}, {"REL_LIST", elsewhere}});
  AddRow(kPfl, {{"IDENTIFIER", "13"}, {"I_TABLE", "1"}, {"I_LOOKUP", "0"}, {"REL_LIST", through}});
  EXPECT_TRUE(DeleteRelation(relation));
  EXPECT_EQ(RowText(kPtq, detail, "I_MASTER"), "0");
  EXPECT_EQ(RowText(kPtq, detail, "REL_LIST"), "");
  EXPECT_EQ(RowText(kPtq, other, "I_MASTER"), "7");
  EXPECT_EQ(RowCount(kPfl), 2);
}

TEST_F(RelationDelete, ClearingAForeignIndexThatIsAlsoThePrimaryIndexKeepsIt) {
  const int32_t customer = AddKeyedEntity("CUSTOMER", {"CUST_ID"});
  const int32_t orders = AddKeyedEntity("ORDERS", {"ORDER_NO"});
  const int32_t relation = Relate(customer, orders, '2');
  const int32_t foreign = Number(kSlotRelations, relation, "I_F_INDEX");
  ASSERT_EQ(foreign, Number(kSlotEntities, orders, "I_INDEX"));
  {
    tRef<tRelationDescr> record(new_relation_by_id(model.Get(), relation));
    record->ClearForeignIndex();
  }
  EXPECT_EQ(Number(kSlotRelations, relation, "I_F_INDEX"), 0);
  EXPECT_EQ(Number(kSlotIndexes, foreign, "I_RELATION"), 0);
  EXPECT_EQ(Number(kSlotEntities, orders, "I_INDEX"), foreign);
}

}  // namespace
}  // namespace relation_delete_test
}  // namespace relation_test
