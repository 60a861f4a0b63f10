// A relationship deleted with its migrated fields kept: the fields stay in the child as its own,
// the links go, and the child's ATTACHED is neither read for it nor written.

#include <gtest/gtest.h>

#include "tests/dictionary/core/relation_test_support.h"

namespace relation_test {
namespace relation_keep_fields_test {
namespace {

class RelationDeleteKeepingFields : public tRelationModelTest {
 protected:
  void SetUp() override {
    tRelationModelTest::SetUp();
    if (HasFatalFailure()) return;
    CreateKeyModel();
  }
};

TEST_F(RelationDeleteKeepingFields, MigratedFieldsStayOnlyWhenAskedOrAttached) {
  struct tCase {
    const char* what;
    const char* childAttached;
    bool keep;
    std::vector<std::string> left;
  };
  const tCase cases[] = {
      {"plain deletion", "F", false, {"ORDER_NO*"}},
      {"kept", "F", true, {"ORDER_NO*", "CUST_ID"}},
      {"kept, attached child", "T", true, {"ORDER_NO*", "CUST_ID"}},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    CreateKeyModel();
    const int32_t customer = AddKeyedEntity("CUSTOMER", {"CUST_ID"});
    const int32_t orders = AddKeyedEntity("ORDERS", {"ORDER_NO"});
    const int32_t relation = Relate(customer, orders, '1');
    ASSERT_GT(relation, 0);
    Put(kSlotEntities, orders, "ATTACHED", test.childAttached);
    tRef<tRelationDescr> held(new_relation_by_id(model.Get(), relation));
    ASSERT_TRUE(held);
    EXPECT_TRUE(held->Delete(test.keep));
    EXPECT_EQ(FieldsOf(orders), test.left);
    EXPECT_EQ(RowCount(kFk), 0);
    EXPECT_EQ(Number(kSlotRelations, relation, "IDENTIFIER"), -1);
    EXPECT_EQ(Text(kSlotEntities, orders, "ATTACHED"), test.childAttached);
  }
}

}  // namespace
}  // namespace relation_keep_fields_test
}  // namespace relation_test
