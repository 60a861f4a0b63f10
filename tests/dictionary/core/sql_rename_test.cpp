// Renames carried into SQL texts (the relationships' join conditions, the views' WHERE and HAVING
// clauses and the columns' expressions): whole names only, and never inside a string literal or
// a quoted identifier.

#include <gtest/gtest.h>

#include <string>

#include "dictionary/core/relations_descr.h"
#include "dictionary/objects/vfield_descr.h"
#include "tests/dictionary/core/relation_test_support.h"

namespace relation_test {
namespace sql_rename_test {
namespace {

TEST(ReplaceSqlIdentifierTest, RenamesWholeNamesOutsideQuotedRunsOnly) {
  struct tCase {
    const char* text;
    const char* oldName;
    const char* newName;
    int32_t mode;
    bool replaced;
    const char* result;
  };
  const tCase cases[] = {
      // A qualifier: the character before must be no name character, the "." closes the name.
      {"ORDER.ID = ORDERS.ORDER_ID", "ORDER.", "SALE.", 1, true, "SALE.ID = ORDERS.ORDER_ID"},
      {"XORDER.ID = SUBORDER.ID", "ORDER.", "SALE.", 1, false, ""},
      {"ORDER.ID > 0 ORDER BY ORDER.ID", "ORDER.", "SALE.", 1, true, "SALE.ID > 0 ORDER BY SALE.ID"},
      // Literals and quoted identifiers stay, whatever they hold.
      {"ORDER.NOTE = 'ORDER.NOTE'", "ORDER.", "SALE.", 1, true, "SALE.NOTE = 'ORDER.NOTE'"},
      {"'ORDER' = ORDER.KIND", "ORDER.", "SALE.", 1, true, "'ORDER' = SALE.KIND"},
      {"'it''s ORDER.ID' || ORDER.ID", "ORDER.", "SALE.", 1, true, "'it''s ORDER.ID' || SALE.ID"},
      {"\"ORDER.ID\" = ORDER.ID", "ORDER.", "SALE.", 1, true, "\"ORDER.ID\" = SALE.ID"},
      {"`ORDER.ID` = ORDER.ID", "ORDER.", "SALE.", 1, true, "`ORDER.ID` = SALE.ID"},
      {"'ORDER.ID'", "ORDER.", "SALE.", 1, false, ""},
      {"ORDER.ID = 'open ORDER.ID", "ORDER.", "SALE.", 1, true, "SALE.ID = 'open ORDER.ID"},
      // A name right after a literal: the quote is no name character.
      {"'a'||ORDER.ID", "ORDER.", "SALE.", 1, true, "'a'||SALE.ID"},
      // Bracketed (Jet) names count wherever they stand outside quotes.
      {"[ORDER].ID = '[ORDER].ID'", "[ORDER].", "[SALE].", 1, true, "[SALE].ID = '[ORDER].ID'"},
      // A column after its qualifier: the character after must be no name character.
      {"X.ORDER + X.ORDERS + 'X.ORDER'", ".ORDER", ".SALE", 0, true, "X.SALE + X.ORDERS + 'X.ORDER'"},
      {"ORDER BY X.ORDER_NO", ".ORDER", ".SALE", 0, false, ""},
      // Kept occurrences keep their letters; case is ignored in the comparison.
      {"order.id = 'Order.Id'", "ORDER.", "Sale.", 1, true, "Sale.id = 'Order.Id'"},
      {"ÄRGER.X = 'ärger.x'", "ärger.", "Zorn.", 1, true, "Zorn.X = 'ärger.x'"},
      {"", "ORDER.", "SALE.", 1, false, ""},
  };
  for (const tCase& one : cases) {
    tString result("stale");
    EXPECT_EQ(replace_sql_identifier(nullptr, one.text, one.oldName, one.newName, result, one.mode),
              one.replaced)
        << one.text;
    if (one.replaced) {
      EXPECT_EQ(std::string(result.Str()), one.result) << one.text;
    }
  }
}

class SqlRenameTest : public tRelationModelTest {
 protected:
  void SetUp() override {
    tRelationModelTest::SetUp();
    if (HasFatalFailure()) return;
    CreateKeyModel("MYSQL 5");
  }
};

// The join condition of an unnormalized relationship follows its entity's new name as a
// qualifier; a longer name, a literal and a normalized relationship's text stay.
TEST_F(SqlRenameTest, JoinConditionsFollowTheEntityButKeepLiteralsAndLongerNames) {
  const int32_t order = AddKeyedEntity("ORDER", {"ID"});
  const int32_t orders = AddKeyedEntity("ORDERS", {"NO"});
  const int32_t unnormalized = Relate(order, orders, '1');
  const int32_t normalized = Relate(order, orders, '1');
  ASSERT_GT(unnormalized, 0);
  ASSERT_GT(normalized, 0);
  Put(kSlotRelations, unnormalized, "NORMAL", "F");
  const std::string join = "ORDER.ID = ORDERS.ORDER_ID AND ORDERS.KIND <> 'ORDER.ID'";
  Put(kSlotRelations, unnormalized, "SQL_JOIN", join);
  Put(kSlotRelations, normalized, "SQL_JOIN", join);
  tRef<tRelationsDescr> parents(model->NewParentRelationsDescr(order));
  parents->RenameEntityInJoins("ORDER", "SALE");
  EXPECT_EQ(Text(kSlotRelations, unnormalized, "SQL_JOIN"),
            "SALE.ID = ORDERS.ORDER_ID AND ORDERS.KIND <> 'ORDER.ID'");
  EXPECT_EQ(Text(kSlotRelations, normalized, "SQL_JOIN"), join)
      << "a normalized relationship has no join text";
}

}  // namespace
}  // namespace sql_rename_test
}  // namespace relation_test
