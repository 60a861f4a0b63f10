// Relationship creation with key migration: new and matched foreign-key fields, links, foreign
// index, refusal of cycles, numerator children, and keys carried down a chain of relationships.

#include <gtest/gtest.h>

#include <algorithm>

#include "dictionary/core/relations_descr.h"
#include "dictionary/core/sub_cat.h"
#include "tests/dictionary/core/relation_test_support.h"

namespace relation_test {
namespace {

class RelationCreate : public tRelationModelTest {
 protected:
  void SetUp() override {
    tRelationModelTest::SetUp();
    if (HasFatalFailure()) return;
    CreateKeyModel();
  }
};

TEST_F(RelationCreate, IdentifyingRelationshipMigratesTheKeyAsKeyFieldsWithAForeignIndex) {
  struct tCase {
    const char* separate;  // SEP_PI_FI
    const char* foreignName;
    std::vector<std::string> foreignMembers;
    std::vector<std::string> primaryMembers;
  };
  const tCase cases[] = {
      // Kept apart: a foreign index of its own beside the child's primary index, where the new
      // key member comes before the kept one.
      {"T", "FI_CUSTOMER", {"CUST_ID"}, {"CUST_ID", "ORDER_NO"}},
      // Together: the foreign index serves as primary index and takes its name.
      {"F", "PK_ORDERS", {"CUST_ID", "ORDER_NO"}, {"CUST_ID", "ORDER_NO"}},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.separate);
    CreateKeyModel();
    model->PutSetting("SEP_PI_FI", test.separate);
    const int32_t customer = AddKeyedEntity("CUSTOMER", {"CUST_ID"});
    const int32_t orders = AddKeyedEntity("ORDERS", {"ORDER_NO"});
    const int32_t relation = Relate(customer, orders, '2');
    ASSERT_GT(relation, 0);
    EXPECT_EQ(FieldsOf(orders), (std::vector<std::string>{"ORDER_NO*", "CUST_ID*"}));
    EXPECT_EQ(LinkCount(relation), 1);
    EXPECT_EQ(Text(kSlotFields, FieldId(orders, "CUST_ID"), "IMPORTED"), "F");
    EXPECT_EQ(Text(kSlotRelations, relation, "NORMAL"), "T");
    EXPECT_EQ(Text(kSlotRelations, relation, "TYPE"), "2");
    const int32_t foreign = Number(kSlotRelations, relation, "I_F_INDEX");
    ASSERT_GT(foreign, 0);
    EXPECT_EQ(Number(kSlotIndexes, foreign, "I_RELATION"), relation);
    EXPECT_EQ(Text(kSlotIndexes, foreign, "NAME"), test.foreignName);
    EXPECT_EQ(MembersOf(foreign), test.foreignMembers);
    EXPECT_EQ(MembersOf(Number(kSlotEntities, orders, "I_INDEX")), test.primaryMembers);
    EXPECT_TRUE(keys->Saw("RelationCreated " + std::to_string(relation)));
  }
}

TEST_F(RelationCreate, NonIdentifyingRelationshipMigratesPlainFields) {
  const int32_t customer = AddKeyedEntity("CUSTOMER", {"CUST_ID", "BRANCH"});
  const int32_t orders = AddKeyedEntity("ORDERS", {"ORDER_NO"});
  const int32_t relation = Relate(customer, orders, '1');
  ASSERT_GT(relation, 0);
  EXPECT_EQ(FieldsOf(orders), (std::vector<std::string>{"ORDER_NO*", "CUST_ID", "BRANCH"}));
  EXPECT_EQ(LinkCount(relation), 2);
  EXPECT_EQ(Text(kSlotRelations, relation, "TYPE"), "1");
  const int32_t primary = Number(kSlotEntities, orders, "I_INDEX");
  EXPECT_EQ(MembersOf(primary), (std::vector<std::string>{"ORDER_NO"}));
}

TEST_F(RelationCreate, CyclesOfIdentifyingLinksAreRefused) {
  struct tCase {
    const char* what;
    bool self;
    char type;
    bool created;
  };
  const tCase cases[] = {
      {"non-identifying to itself", true, '1', true},
      {"identifying to itself", true, '2', false},
      {"non-identifying back", false, '1', true},
      {"identifying back", false, '2', false},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    CreateKeyModel();
    const int32_t orders = AddKeyedEntity("ORDERS", {"ORDER_NO"});
    const int32_t items = AddKeyedEntity("ITEMS", {"ITEM_NO"});
    ASSERT_GT(Relate(items, orders, '2'), 0);
    const int32_t before = RowCount(kRel);
    const size_t shown = boxes.Shown().size();
    const int32_t made = test.self ? Relate(orders, orders, test.type) : Relate(orders, items, test.type);
    EXPECT_EQ(made > 0, test.created);
    EXPECT_EQ(RowCount(kRel), before + (test.created ? 1 : 0));
    if (!test.created) {
      ASSERT_EQ(boxes.Shown().size(), shown + 1);
      EXPECT_EQ(boxes.Shown().back().text, "Circularity is not allowed");
    }
  }
}

TEST_F(RelationCreate, NumberBasedChildTakesOnlyNonIdentifyingRelationships) {
  const int32_t customer = AddKeyedEntity("CUSTOMER", {"CUST_ID"});
  const int32_t orders = AddKeyedEntity("ORDERS", {"ORDER_NO"}, {{"NUMBASED", "T"}});
  const int32_t relation = Relate(customer, orders, '2');
  ASSERT_GT(relation, 0);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_NE(boxes.Shown()[0].text.find("Only Non-identifying Relationships"), std::string::npos);
  EXPECT_EQ(Text(kSlotRelations, relation, "TYPE"), "1");
  EXPECT_EQ(FieldsOf(orders), (std::vector<std::string>{"ORDER_NO*", "CUST_ID"}));
}

TEST_F(RelationCreate, GrandparentKeysReachGrandchildrenWhateverTheOrderOfCreation) {
  struct tCase {
    const char* what;
    bool topFirst;
  };
  for (const tCase& test : {tCase{"parent link first", true}, tCase{"child link first", false}}) {
    SCOPED_TRACE(test.what);
    CreateKeyModel();
    const int32_t region = AddKeyedEntity("REGION", {"REGION_ID"});
    const int32_t store = AddKeyedEntity("STORE", {"STORE_NO"});
    const int32_t shelf = AddKeyedEntity("SHELF", {"SHELF_NO"});
    int32_t upper = 0;
    int32_t lower = 0;
    if (test.topFirst) {
      upper = Relate(region, store, '2');
      lower = Relate(store, shelf, '2');
    } else {
      lower = Relate(store, shelf, '2');
      upper = Relate(region, store, '2');
    }
    ASSERT_GT(upper, 0);
    ASSERT_GT(lower, 0);
    EXPECT_EQ(FieldsOf(shelf), (std::vector<std::string>{"SHELF_NO*", "STORE_NO*", "REGION_ID*"}));
    // The link into the grandchild names the root key field as its ancestor.
    const int32_t rootKey = FieldId(region, "REGION_ID");
    const int32_t grandchildField = FieldId(shelf, "REGION_ID");
    tRef<tUniFieldsDescr> links(new tUniFieldsDescr(model.Get(), 0));
    tRef<tUniFieldDescr> link(links->FindLink(grandchildField, 0, lower));
    ASSERT_TRUE(link);
    EXPECT_EQ(link->GetParentFieldId(), FieldId(store, "REGION_ID"));
    EXPECT_EQ(link->GetAncestorId(), rootKey);
    std::vector<std::string> members = MembersOf(Number(kSlotEntities, shelf, "I_INDEX"));
    std::sort(members.begin(), members.end());
    EXPECT_EQ(members, (std::vector<std::string>{"REGION_ID", "SHELF_NO", "STORE_NO"}));
  }
}

TEST_F(RelationCreate, MatchedFieldsAreLinkedInsteadOfCreated) {
  const int32_t customer = AddKeyedEntity("CUSTOMER", {"CUST_ID"});
  const int32_t orders = AddKeyedEntity("ORDERS", {"ORDER_NO"});
  const int32_t existing = AddField(orders, "CLIENT", false);
  model->PutSetting("MIGRATION", "A");
  model->fieldMatchingAllowed = true;
  int32_t asked = 0;
  const int32_t parentKey = FieldId(customer, "CUST_ID");
  tFieldMatcher previous = set_field_matcher([&](tRelationDescr&, std::vector<tFieldMatch>& rows) {
    ++asked;
    for (tFieldMatch& row : rows) {
      if (row.parentFieldId == parentKey) row.childFieldId = existing;
    }
    return true;
  });
  const int32_t relation = Relate(customer, orders, '1');
  set_field_matcher(previous);
  ASSERT_GT(relation, 0);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(FieldsOf(orders), (std::vector<std::string>{"ORDER_NO*", "CLIENT"}));
  EXPECT_EQ(Text(kSlotFields, existing, "IMPORTED"), "T");
  tRef<tUniFieldsDescr> links(new tUniFieldsDescr(model.Get(), 0));
  EXPECT_EQ(links->GetParentFieldId(existing, relation), parentKey);
}

// The migration question is asked only when the settings leave the choice open (MIGRATION not
// "A", RELATION_Q "T", neither entity imported or attached) and there is something to match; its
// answer, read back from MIGRATION, decides, and its Cancel stores nothing.
TEST_F(RelationCreate, TheMigrationQuestionDecidesWhenTheSettingsLeaveItOpen) {
  struct tCase {
    const char* name;
    const char* migration;
    const char* ask;
    bool parentKey;
    const char* answer;  // MIGRATION the question stores; nullptr: Cancel
    bool asked;
    bool matched;
    bool made;
  };
  const tCase cases[] = {
      {"answered with matching", "M", "T", true, "A", true, true, true},
      {"answered with creation", "M", "T", true, "M", true, false, true},
      {"cancelled", "M", "T", true, nullptr, true, false, false},
      {"matching set: no question", "A", "T", true, "M", false, true, true},
      {"not to be asked", "M", "F", true, "A", false, false, true},
      {"a parent without keys", "M", "T", false, "A", false, false, true},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    CreateKeyModel();
    const int32_t customer = AddKeyedEntity(
        "CUSTOMER", test.parentKey ? std::vector<std::string>{"CUST_ID"} : std::vector<std::string>{});
    if (!test.parentKey) AddField(customer, "NOTE", false);
    const int32_t orders = AddKeyedEntity("ORDERS", {"ORDER_NO"});
    model->PutSetting("MIGRATION", test.migration);
    model->PutSetting("RELATION_Q", test.ask);
    model->fieldMatchingAllowed = true;
    std::vector<std::string> questions;
    const tMigrationQuestion previousQuestion =
        set_migration_question([&](tDataModel* asked, const tStr& relationTitle, const tStr& childTitle) {
          questions.push_back(std::string(relationTitle.Str()) + "|" + childTitle.Str());
          if (test.answer == nullptr) return false;
          asked->PutSetting("MIGRATION", test.answer);
          return true;
        });
    int32_t matched = 0;
    const tFieldMatcher previousMatcher = set_field_matcher([&](tRelationDescr&, std::vector<tFieldMatch>&) {
      ++matched;
      return true;
    });
    const int32_t relation = Relate(customer, orders, '1');
    set_migration_question(previousQuestion);
    set_field_matcher(previousMatcher);
    EXPECT_EQ(questions.size(), test.asked ? 1u : 0u);
    if (test.asked && !questions.empty()) {
      EXPECT_EQ(questions[0].substr(questions[0].find('|')), "|ORDERS") << "the child's title";
    }
    EXPECT_EQ(matched > 0, test.matched);
    EXPECT_EQ(relation > 0, test.made);
    if (!test.made) {
      EXPECT_EQ(FieldsOf(orders), (std::vector<std::string>{"ORDER_NO*"}));
    }
  }
}

TEST_F(RelationCreate, CancelledMatchingStoresNothing) {
  const int32_t customer = AddKeyedEntity("CUSTOMER", {"CUST_ID"});
  const int32_t orders = AddKeyedEntity("ORDERS", {"ORDER_NO"});
  model->PutSetting("MIGRATION", "A");
  model->fieldMatchingAllowed = true;
  tFieldMatcher previous =
      set_field_matcher([](tRelationDescr&, std::vector<tFieldMatch>&) { return false; });
  const int32_t before = RowCount(kRel);
  EXPECT_EQ(Relate(customer, orders, '1'), 0);
  set_field_matcher(previous);
  EXPECT_EQ(RowCount(kRel), before);
  EXPECT_EQ(FieldsOf(orders), (std::vector<std::string>{"ORDER_NO*"}));
  EXPECT_EQ(RowCount(kFk), 0);
}

TEST_F(RelationCreate, TypeChangeFlowsIntoTheMigratedKeyFlags) {
  const int32_t customer = AddKeyedEntity("CUSTOMER", {"CUST_ID"});
  const int32_t orders = AddKeyedEntity("ORDERS", {"ORDER_NO"});
  const int32_t relation = Relate(customer, orders, '1');
  ASSERT_GT(relation, 0);
  {
    tRef<tRelationDescr> record(new_relation_by_id(model.Get(), relation));
    ASSERT_TRUE(record->PutField("2", record->Field("TYPE")));
    EXPECT_EQ(record->GetType(), '2');
    record->Flush();
  }
  keys->UpdatePendingIndexes();
  EXPECT_EQ(FieldsOf(orders), (std::vector<std::string>{"ORDER_NO*", "CUST_ID*"}));
  EXPECT_EQ(Text(kSlotRelations, relation, "TYPE"), "2");
}

TEST_F(RelationCreate, TypeChangeThatWouldCloseACycleIsWrittenBack) {
  const int32_t orders = AddKeyedEntity("ORDERS", {"ORDER_NO"});
  const int32_t items = AddKeyedEntity("ITEMS", {"ITEM_NO"});
  ASSERT_GT(Relate(items, orders, '2'), 0);
  const int32_t back = Relate(orders, items, '1');
  ASSERT_GT(back, 0);
  {
    tRef<tRelationDescr> record(new_relation_by_id(model.Get(), back));
    record->PutField("2", record->Field("TYPE"));
    record->Flush();
  }
  EXPECT_EQ(Text(kSlotRelations, back, "TYPE"), "1");
  EXPECT_EQ(Text(kSlotFields, FieldId(items, "ORDER_NO"), "P_KEY"), "F");
}

TEST_F(RelationCreate, FindNameCountsOnlyWholeNames) {
  const int32_t customer = AddKeyedEntity("CUSTOMER", {"CUST_ID"});
  const int32_t orders = AddKeyedEntity("ORDERS", {"ORDER_NO"});
  const int32_t relation = Relate(customer, orders, '1');
  Put(kSlotRelations, relation, "NAME", "ORDERS_X");
  tRef<tRelationsDescr> all(new tRelationsDescr(model.Get(), 0));
  EXPECT_EQ(all->FindName("ORDERS"), -1);
  EXPECT_GT(all->FindName("orders_x"), 0);
  EXPECT_FALSE(all->SelectTag("DDRELNAM"));
  tRef<tRelationsDescr> byParent(new tRelationsDescr(model.Get(), customer));
  EXPECT_GT(byParent->FindName("ORDERS_X"), 0);
  tRef<tRelationsDescr> byChild(new tRelationsDescr(orders, model.Get()));
  EXPECT_GT(byChild->FindName("ORDERS_X"), 0);
  tRef<tRelationsDescr> otherParent(new tRelationsDescr(model.Get(), orders));
  EXPECT_EQ(otherParent->FindName("ORDERS_X"), -1);
}

}  // namespace
}  // namespace relation_test

namespace relation_test {
namespace {

TEST_F(RelationCreate, IdentifiersBeyondTheFiveDigitKeysAreRefusedNotCut) {
  const int32_t customer = AddKeyedEntity("CUSTOMER", {"CUST_ID"});
  const int32_t orders = AddKeyedEntity("ORDERS", {"ORDER_NO"});
  model->PutSetting(id_counter_field(ID_REL), "100000");
  model->LoadIdCounters();
  ASSERT_EQ(model->PeekId(ID_REL), 100000);
  const size_t shown = boxes.Shown().size();
  EXPECT_EQ(Relate(customer, orders, '1'), 0);
  EXPECT_EQ(RowCount(kRel), 0);
  EXPECT_EQ(FieldsOf(orders), (std::vector<std::string>{"ORDER_NO*"}));
  EXPECT_EQ(boxes.Shown().size(), shown + 1);
  model->PutSetting(id_counter_field(ID_SUB), "100000");
  model->LoadIdCounters();
  tRef<tSubCatDescr> subCat(new tSubCatDescr(model.Get(), customer, tSubCatDescr::kNewOf));
  EXPECT_FALSE(subCat->Insert());
  EXPECT_EQ(RowCount(kSub), 0);
}

}  // namespace
}  // namespace relation_test
