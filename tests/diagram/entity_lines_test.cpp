// The entity box's text lines from the dictionary: names, descriptions, key and other field lines
// with markers, styles and ancestors, index lines with their relationship texts, view lines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/diagram/entity_fixture.h"

namespace entity_lines_test {

namespace {

using Lines = std::vector<std::string>;

class EntityLinesTest : public EntityBoxTest {
 protected:
  void SetUp() override {
    EntityBoxTest::SetUp();
    if (HasFatalFailure()) return;
    customer = AddKeyedEntity("CUSTOMER", {"Id"},
                              {{"TITLE", "Customer"}, {"DESCRIPT", "  Buys things\r\nand pays  "}});
    AddField(customer, "NAME", false, {{"TITLE", "Name"}, {"NULL", "T"}});
    AddField(customer, "NOTE", false, {{"LOGICAL", "T"}, {"NULL", "F"}});
    AddField(customer, "TOTAL", false, {{"TITLE", "Total"}, {"REDUNDANT", "T"}});
    orders = AddKeyedEntity("ORDERS", {"OrderNo"}, {{"TITLE", "Orders"}});
    places = Relate(customer, orders, '2');
    ASSERT_NE(places, 0);
    Put(kSlotRelations, places, "TITLE", "Places\r\nmore");
  }

  int32_t customer = 0;
  int32_t orders = 0;
  int32_t places = 0;
};

TEST_F(EntityLinesTest, LinesFollowTheDisplayMode) {
  const int32_t invoice = AddKeyedEntity("INVOICE", {"InvoiceNo"}, {{"TITLE", "Invoice"}});
  ASSERT_NE(Relate(customer, invoice, '1'), 0);
  const int32_t migrated = FieldId(invoice, "Id");
  ASSERT_NE(migrated, 0);
  Put(kSlotFields, migrated, "NAME", "CUSTOMER_ID");
  Put(kSlotFields, migrated, "TITLE", "CUSTOMER_ID");
  struct Case {
    int32_t entity;
    uint32_t flags;
    const char* name;
    Lines keys;
    Lines nonKeys;
    std::vector<int32_t> styles;
    const char* primaryIndex;
  };
  const std::vector<Case> cases = {
      {customer, 2, "Customer", {}, {}, {}, ""},
      {customer, 10, "Customer", {"Id"}, {}, {}, ""},
      {customer, 26, "Customer", {"Id"}, {"~Name", ";NOTE", ";Total"}, {0x500E, 0x7010, 0x600F}, ""},
      {customer, 26 | 0x40, "Customer", {"Id"}, {"~Name", ";NOTE", ";Total"}, {0x500E, 0x7010, 0x600F}, ""},
      {orders, 10, "Orders", {"OrderNo", "Id"}, {}, {}, ""},
      {orders, 90, "Orders", {"OrderNo", "Id [Customer]"}, {}, {}, ""},  // same name: entity alone
      {orders, 90 | 0x20, "ORDERS", {"OrderNo:UNK", "Id:UNK [CUSTOMER]"}, {}, {}, ""},
      {invoice, 10, "Invoice", {"InvoiceNo"}, {";CUSTOMER_ID"}, {0x500E}, ""},  // a foreign key in key mode
      {invoice, 10 | 0x40, "Invoice", {"InvoiceNo"}, {";CUSTOMER_ID [Customer.Id]"}, {0x500E}, ""},
      {customer, 130, "Customer", {}, {}, {}, "Primary"},
      {orders, 130, "Orders", {}, {}, {}, "PI,FI (Places...)"},
      {orders, 130 | 0x40, "Orders", {}, {}, {}, "PI,FI (Places...) [Customer]"},
      {customer, 130 | 0x20, "CUSTOMER", {}, {}, {}, "PK_CUSTOMER"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::to_string(test.entity) + " flags " + std::to_string(test.flags));
    tErdEntity* box = AddBox(test.entity, test.flags);
    EXPECT_STREQ(box->GetName().Str(), test.name);
    EXPECT_EQ(texts(box->GetKeyLines()), test.keys);
    EXPECT_EQ(texts(box->GetNonKeyLines()), test.nonKeys);
    EXPECT_EQ(box->GetNonKeyStyles(), test.styles);
    EXPECT_STREQ(box->GetPrimaryIndexLine().Str(), test.primaryIndex);
  }
  // The child's foreign index of the non-identifying relationship names it by its title.
  tErdEntity* indexes = AddBox(invoice, 130);
  ASSERT_EQ(indexes->GetIndexLines().size(), 1u);
  EXPECT_STREQ(indexes->GetIndexLines()[0].Str(), "Foreign (Relation_201)");
}

TEST_F(EntityLinesTest, DescriptionAndTheDeletedEntity) {
  tErdEntity* box = AddBox(customer, 6);
  // Blanks trimmed, the carriage return a blank, the line feed kept.
  EXPECT_STREQ(box->GetDescription().Str(), "Buys things \nand pays");
  box->SetFlags(26);
  ASSERT_FALSE(box->GetNonKeyLines().empty());
  // The entity is gone: every line empties, name and description stay.
  box->SetKeyValue(tObjKey(tObjKey::kEntity, 999).GetValue());
  box->Relayout();
  EXPECT_STREQ(box->GetName().Str(), "Customer");
  EXPECT_STREQ(box->GetDescription().Str(), "Buys things \nand pays");
  EXPECT_TRUE(box->GetKeyLines().empty());
  EXPECT_TRUE(box->GetNonKeyLines().empty());
  EXPECT_STREQ(box->GetPrimaryIndexLine().Str(), "");
}

}  // namespace

}  // namespace entity_lines_test
