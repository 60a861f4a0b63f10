// Key-change propagation down the chain of migrated fields: names and lengths that follow or
// stay, keys that are added or taken back, refused deletions and the unification of duplicates.

#include <gtest/gtest.h>

#include "tests/dictionary/core/relation_test_support.h"

namespace relation_test {
namespace key_propagation_test {
namespace {

class KeyPropagation : public tRelationModelTest {
 protected:
  void SetUp() override {
    tRelationModelTest::SetUp();
    if (HasFatalFailure()) return;
    CreateKeyModel();
    // REGION -> STORE -> SHELF, identifying, so REGION_ID reaches SHELF through STORE.
    region = AddKeyedEntity("REGION", {"REGION_ID"});
    store = AddKeyedEntity("STORE", {"STORE_NO"});
    shelf = AddKeyedEntity("SHELF", {"SHELF_NO"});
    upper = Relate(region, store, '2');
    lower = Relate(store, shelf, '2');
  }
  // Writes a column of a field through its record and releases it, which propagates.
  void Change(int32_t fieldId, const char* column, const std::string& value) {
    tRef<tFieldDescr> field(new_field_by_id(model.Get(), fieldId));
    ASSERT_TRUE(field);
    ASSERT_TRUE(field->PutField(value.c_str(), field->Column(column)));
  }

  int32_t region = 0;
  int32_t store = 0;
  int32_t shelf = 0;
  int32_t upper = 0;
  int32_t lower = 0;
};

TEST_F(KeyPropagation, ARenamedKeyRenamesTheCopiesThatStillCarryItsName) {
  ASSERT_GT(lower, 0);
  const int32_t root = FieldId(region, "REGION_ID");
  Change(root, "NAME", "AREA_ID");
  EXPECT_EQ(FieldsOf(store), (std::vector<std::string>{"STORE_NO*", "AREA_ID*"}));
  EXPECT_EQ(FieldsOf(shelf), (std::vector<std::string>{"SHELF_NO*", "STORE_NO*", "AREA_ID*"}));
  // A copy renamed by the user keeps its name, and so do the copies below it.
  Change(FieldId(store, "AREA_ID"), "NAME", "STORE_AREA");
  Change(root, "NAME", "ZONE_ID");
  EXPECT_EQ(FieldsOf(store), (std::vector<std::string>{"STORE_NO*", "STORE_AREA*"}));
  EXPECT_EQ(FieldsOf(shelf), (std::vector<std::string>{"SHELF_NO*", "STORE_NO*", "STORE_AREA*"}));
}

TEST_F(KeyPropagation, ALengthChangeReachesTheCopiesWithThePreviousLength) {
  const int32_t root = FieldId(region, "REGION_ID");
  Change(root, "LEN", "9");
  EXPECT_EQ(Number(kSlotFields, FieldId(store, "REGION_ID"), "LEN"), 9);
  EXPECT_EQ(Number(kSlotFields, FieldId(shelf, "REGION_ID"), "LEN"), 9);
}

TEST_F(KeyPropagation, ANewKeyFieldMigratesIntoEveryChildAndATakenBackOneLeaves) {
  const int32_t code = AddField(region, "REGION_CODE", false);
  Change(code, "P_KEY", "T");
  keys->UpdatePendingIndexes();
  EXPECT_EQ(FieldsOf(store), (std::vector<std::string>{"STORE_NO*", "REGION_ID*", "REGION_CODE*"}));
  EXPECT_EQ(FieldsOf(shelf),
            (std::vector<std::string>{"SHELF_NO*", "STORE_NO*", "REGION_ID*", "REGION_CODE*"}));
  Change(code, "P_KEY", "F");
  keys->UpdatePendingIndexes();
  EXPECT_EQ(FieldsOf(store), (std::vector<std::string>{"STORE_NO*", "REGION_ID*"}));
  EXPECT_EQ(FieldsOf(shelf), (std::vector<std::string>{"SHELF_NO*", "STORE_NO*", "REGION_ID*"}));
}

TEST_F(KeyPropagation, AKeyThatWouldCloseACycleIsRefused) {
  // SHELF -> REGION, non-identifying: making the migrated field a key would close a cycle.
  const int32_t back = Relate(shelf, region, '1');
  ASSERT_GT(back, 0);
  const int32_t migrated = FieldId(region, "SHELF_NO");
  ASSERT_GT(migrated, 0);
  Change(migrated, "P_KEY", "T");
  EXPECT_EQ(Text(kSlotFields, migrated, "P_KEY"), "F");
}

TEST_F(KeyPropagation, DeletionsThatWouldBreakKeysAreRefusedWithTheirReason) {
  struct tCase {
    const char* what;
    const char* message;
  };
  {
    tRef<tFieldDescr> migrated(new_field_by_id(model.Get(), FieldId(store, "REGION_ID")));
    EXPECT_FALSE(migrated->CanDelete());
  }
  Put(kSlotEntities, region, "ATTACHED", "T");
  {
    tRef<tFieldDescr> attached(new_field_by_id(model.Get(), FieldId(region, "REGION_ID")));
    EXPECT_FALSE(attached->CanDelete());
  }
  Put(kSlotEntities, region, "ATTACHED", "F");
  Put(kSlotEntities, region, "NUMBASED", "T");
  {
    tRef<tFieldDescr> numerator(new_field_by_id(model.Get(), FieldId(region, "REGION_ID")));
    EXPECT_FALSE(numerator->CanDelete());
  }
  const tCase expected[] = {{"migrated", "A non-Unified Foreign Key Field cannot be deleted"},
                            {"attached", "Cannot Delete an Attached Field"},
                            {"numerator", "You cannot delete its Primary Key Field"}};
  ASSERT_EQ(boxes.Shown().size(), 3u);
  for (size_t position = 0; position < 3; ++position) {
    SCOPED_TRACE(expected[position].what);
    EXPECT_NE(boxes.Shown()[position].text.find(expected[position].message), std::string::npos);
  }
  tRef<tFieldDescr> plain(new_field_by_id(model.Get(), AddField(shelf, "NOTE", false)));
  EXPECT_TRUE(plain->CanDelete());
}

TEST_F(KeyPropagation, DeletingAKeyFieldTakesItsCopiesAndMembershipsAlong) {
  const int32_t root = FieldId(region, "REGION_ID");
  const int32_t primary = Number(kSlotEntities, region, "I_INDEX");
  ASSERT_EQ(MembersOf(primary), (std::vector<std::string>{"REGION_ID"}));
  tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(region));
  ASSERT_TRUE(fields->DeleteAt(record_of_id(model.Get(), kSlotFields, root)));
  keys->UpdatePendingIndexes();
  EXPECT_EQ(FieldsOf(region), (std::vector<std::string>{}));
  EXPECT_EQ(FieldsOf(store), (std::vector<std::string>{"STORE_NO*"}));
  EXPECT_EQ(FieldsOf(shelf), (std::vector<std::string>{"SHELF_NO*", "STORE_NO*"}));
  EXPECT_EQ(LinkCount(upper), 0);
  EXPECT_EQ(LinkCount(lower), 1);
}

TEST_F(KeyPropagation, ATwiceMigratedKeyIsUnifiedIntoOneField) {
  // A second identifying way from REGION into SHELF gives SHELF a second copy of REGION_ID.
  const int32_t direct = Relate(region, shelf, '2');
  ASSERT_GT(direct, 0);
  ASSERT_EQ(FieldsOf(shelf).size(), 4u);
  const int32_t duplicate = FieldId(shelf, FieldsOf(shelf)[3].substr(0, FieldsOf(shelf)[3].size() - 1));
  tRef<tFieldDescr> field(new_field_by_id(model.Get(), duplicate));
  EXPECT_TRUE(field->CanDelete());
  EXPECT_TRUE(field->Unify());
  field.Reset(nullptr);
  EXPECT_EQ(FieldsOf(shelf), (std::vector<std::string>{"SHELF_NO*", "STORE_NO*", "REGION_ID*"}));
  tRef<tUniFieldsDescr> links(new tUniFieldsDescr(model.Get(), 0));
  EXPECT_TRUE(links->IsUnifiedField(FieldId(shelf, "REGION_ID")));
  // A field without duplicates has nothing to unify with.
  tRef<tFieldDescr> single(new_field_by_id(model.Get(), FieldId(shelf, "SHELF_NO")));
  EXPECT_FALSE(single->Unify());
}

}  // namespace
}  // namespace key_propagation_test
}  // namespace relation_test
