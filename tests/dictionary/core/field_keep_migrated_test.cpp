// A key field taken out of its entity's key with the record's keep-migrated switch: the child keeps
// the field migrated from it as its own and only the link goes, without the parent's ATTACHED
// being written; without the switch (the ordinary edit) the migrated field goes with the link.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/core/field_descr.h"
#include "dictionary/core/relation_support.h"
#include "tests/dictionary/core/relation_test_support.h"

namespace relation_test {
namespace field_keep_migrated_test {
namespace {

class FieldKeepMigratedTest : public tRelationModelTest {
 protected:
  void SetUp() override {
    tRelationModelTest::SetUp();
    if (HasFatalFailure()) return;
    CreateKeyModel();
  }
};

TEST_F(FieldKeepMigratedTest, KeyLeavingKeepsTheChildsFieldOnlyWhenAsked) {
  struct tCase {
    const char* what;
    const char* parentAttached;
    bool keep;
    std::vector<std::string> left;  // the child's fields afterwards
  };
  const tCase cases[] = {
      {"ordinary edit", "F", false, {"ORDER_NO*"}},
      {"kept", "F", true, {"ORDER_NO*", "CUST_ID"}},
      {"attached parent", "T", false, {"ORDER_NO*", "CUST_ID"}},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    CreateKeyModel();
    const int32_t customer = AddKeyedEntity("CUSTOMER", {"CUST_ID"});
    const int32_t orders = AddKeyedEntity("ORDERS", {"ORDER_NO"});
    ASSERT_GT(Relate(customer, orders, '1'), 0);
    ASSERT_EQ(FieldsOf(orders), (std::vector<std::string>{"ORDER_NO*", "CUST_ID"}));
    Put(kSlotEntities, customer, "ATTACHED", test.parentAttached);
    {
      tRef<tFieldDescr> key(new_field_by_id(model.Get(), FieldId(customer, "CUST_ID")));
      ASSERT_TRUE(key);
      EXPECT_FALSE(key->KeepsMigratedFields()) << "a record starts with the switch off";
      key->SetKeepMigratedFields(test.keep);
      ASSERT_TRUE(key->PutField("F", key->Column("P_KEY")));
      key->Flush();
    }
    EXPECT_EQ(FieldsOf(customer), std::vector<std::string>{"CUST_ID"});
    EXPECT_EQ(FieldsOf(orders), test.left);
    EXPECT_EQ(RowCount(kFk), 0);
    EXPECT_EQ(Text(kSlotEntities, customer, "ATTACHED"), test.parentAttached);
  }
}

}  // namespace
}  // namespace field_keep_migrated_test
}  // namespace relation_test
