// Golden dumps of whole comparisons over the shop of the compare fixture: every kind chosen,
// one change per case between two models of the same system, the same shop across two systems
// (types that map onto each other are no difference, real differences still show), and a model
// of many entities against an empty one. Identifiers show as presence marks.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "tests/compare/compare_fixture.h"

namespace compare_test {
namespace compare_golden_test {
namespace {

// One change between the two sides of the shop and the dump a comparison of it gives.
struct tGoldenCase {
  const char* what;
  std::function<void(tShopSchema& current, tShopSchema& compared)> change;
  bool archive;
  std::string dump;
};

void PrintTo(const tGoldenCase& c, std::ostream* out) {
  *out << c.what;
}

// Each case in a fresh pair of models, every kind of the shop chosen.
template <class Fixture>
class tGoldenTest : public Fixture, public ::testing::WithParamInterface<tGoldenCase> {
 protected:
  void Check() {
    const tGoldenCase& c = this->GetParam();
    ASSERT_EQ(std::string(this->other->GetSetting("DBMS").Str()), this->ComparedDbms());
    tShopSchema current;
    tShopSchema compared;
    c.change(current, compared);
    this->MakeModels(current, compared);
    ASSERT_FALSE(this->HasFailure());
    tCompareRun run;
    run.archive = c.archive;
    tRef<tModelCompare> built = this->Build(run);
    EXPECT_EQ(this->Dump(*built), c.dump) << c.what;
    // An empty result must come from a comparison that looked at everything: both domains, both
    // chosen entities (each paired one makes its result object, dropped when nothing differs),
    // the procedure and the view each step the progress.
    if (c.dump.empty()) {
      EXPECT_EQ(built->ProgressCount(), 6) << c.what;
    }
  }
};

using CompareGoldenTest = tGoldenTest<tCompareFixture>;

TEST_P(CompareGoldenTest, DumpMatches) {
  Check();
}

const tGoldenCase kSameSystemCases[] = {
    {"identical models", [](tShopSchema&, tShopSchema&) {}, false, ""},
    {"identical models, paired by identifier", [](tShopSchema&, tShopSchema&) {}, true, ""},
    {"the shop against an empty model: every object added, kind by kind",
     [](tShopSchema&, tShopSchema& compared) { compared.empty = true; }, false,
     // Domains in name order, the other kinds as made.
     "Domain \"D_COUNT\": Added, Add to Compared, ids +/0\n"
     "Domain \"D_MONEY\": Added, Add to Compared, ids +/0\n"
     "Entity \"CUSTOMER\": Added, Add to Compared, ids +/0\n"
     "Entity \"ORDERS\": Added, Add to Compared, ids +/0\n"
     "Procedure \"P_CLOSE_ORDERS\": Added, Add to Compared, ids +/0\n"
     "View \"V_CUSTOMERS\": Added, Add to Compared, ids +/0\n"},
    {"an empty model against the shop: every object deleted",
     [](tShopSchema& current, tShopSchema&) { current.empty = true; }, false,
     "Domain \"D_COUNT\": Deleted, Ignore, ids 0/+\n"
     "Domain \"D_MONEY\": Deleted, Ignore, ids 0/+\n"
     "Entity \"CUSTOMER\": Deleted, Ignore, ids 0/+\n"
     "Entity \"ORDERS\": Deleted, Ignore, ids 0/+\n"
     "Procedure \"P_CLOSE_ORDERS\": Deleted, Ignore, ids 0/+\n"
     "View \"V_CUSTOMERS\": Deleted, Ignore, ids 0/+\n"},
    {"an entity added", [](tShopSchema&, tShopSchema& compared) { compared.withOrders = false; }, false,
     "Entity \"ORDERS\": Added, Add to Compared, ids +/0\n"},
    {"an entity deleted", [](tShopSchema& current, tShopSchema&) { current.withOrders = false; }, false,
     "Entity \"ORDERS\": Deleted, Ignore, ids 0/+\n"},
    {"an entity added, paired by identifier: the archive's side is offered",
     [](tShopSchema&, tShopSchema& compared) { compared.withOrders = false; }, true,
     "Entity \"ORDERS\": Added, Ignore, ids +/0\n"},
    {"an entity deleted, paired by identifier: the archive's side is offered",
     [](tShopSchema& current, tShopSchema&) { current.withOrders = false; }, true,
     "Entity \"ORDERS\": Deleted, Add to Current, ids 0/+\n"},
    {"an entity renamed, paired by name",
     [](tShopSchema&, tShopSchema& compared) { compared.customerName = "CLIENT"; }, false,
     "Entity \"CUSTOMER\": Added, Add to Compared, ids +/0\n"
     // ORDERS' relationship hangs on another parent on each side.
     "Entity \"ORDERS\": Modified, Modify Compared, ids +/+\n"
     "  Relationship \"PLACED\": Modified, Modify Compared, ids +/+\n"
     "    . I_PARENT \"CUSTOMER\" | \"CLIENT\", apply\n"
     "Entity \"CLIENT\": Deleted, Ignore, ids 0/+\n"},
    {"an entity renamed, paired by identifier",
     [](tShopSchema&, tShopSchema& compared) { compared.customerName = "CLIENT"; }, true,
     "Entity \"CUSTOMER\": Modified, Modify Current, ids +/+\n"
     "  . NAME \"CUSTOMER\" | \"CLIENT\", apply\n"
     "  . TITLE \"CUSTOMER\" | \"CLIENT\", apply\n"
         // The system's automatic triggers are named after their entity: paired by identifier, they
         // were renamed with it.
         + renamed_trigger_lines("CUSTOMER", "CLIENT")},
    {"a field's type changed", [](tShopSchema&, tShopSchema& compared) { compared.noteBigint = true; }, false,
     "Entity \"CUSTOMER\": Modified, Modify Compared, ids +/+\n"
     "  Field \"NOTE\": Modified, Modify Compared, ids +/+\n"
     "    . I_DOMAIN \"VARCHAR(*)\" | \"BIGINT\", apply\n"
     "    . TYPE \"C\" | \"N\", apply\n"},
    {"a field only in the compared model",
     [](tShopSchema& current, tShopSchema&) { current.withNote = false; }, false,
     // The entity's only member was ignored by default: settling hands the entity's action to it
     // (the compared model is to lose the field) and the entity itself is ignored.
     "Entity \"CUSTOMER\": Modified, Ignore, ids +/+\n"
     "  Field \"NOTE\": Deleted, Delete from Compared, ids 0/+\n"},
    {"a field's length and null changed",
     [](tShopSchema&, tShopSchema& compared) {
       compared.nameLength = 60;
       compared.nameNullable = true;
     },
     false,
     "Entity \"CUSTOMER\": Modified, Modify Compared, ids +/+\n"
     "  Field \"NAME\": Modified, Modify Compared, ids +/+\n"
     "    . LEN \"40\" | \"60\", apply\n"
     "    . NULL \"F\" | \"T\", apply\n"},
    {"an index member added", [](tShopSchema&, tShopSchema& compared) { compared.nameIndexWithNote = true; },
     false,
     "Entity \"CUSTOMER\": Modified, Modify Compared, ids +/+\n"
     "  Index \"CUSTOMER_NAME\": Modified, Modify Compared, ids +/+\n"
     "    . INDEX_KEY \"NAME\" | \"NAME , NOTE\", apply\n"},
    {"an index member added through the key typed into the index's row",
     [](tShopSchema& current, tShopSchema& compared) {
       current.nameIndexTypedKey = "NAME";
       compared.nameIndexTypedKey = "NAME, NOTE";
     },
     false,
     // The parser writes the key back in its own form.
     "Entity \"CUSTOMER\": Modified, Modify Compared, ids +/+\n"
     "  Index \"CUSTOMER_NAME\": Modified, Modify Compared, ids +/+\n"
     "    . INDEX_KEY \"NAME\" | \"NAME , NOTE\", apply\n"},
    {"the same index, its key typed on one side and built from its members on the other",
     [](tShopSchema& current, tShopSchema& compared) {
       current.nameIndexWithNote = true;
       compared.nameIndexTypedKey = "NAME,NOTE";
     },
     false, ""},
    {"a relationship's rule changed", [](tShopSchema&, tShopSchema& compared) { compared.rules = "CRRR"; },
     false,
     "Entity \"ORDERS\": Modified, Modify Compared, ids +/+\n"
     "  Relationship \"PLACED\": Modified, Modify Compared, ids +/+\n"
     "    . E_DEL_RULE \"R\" | \"C\", apply\n"},
    {"a view's statement changed",
     [](tShopSchema&, tShopSchema& compared) { compared.viewSql = "SELECT ID, NAME, NOTE\nFROM CUSTOMER"; },
     false,
     "View \"V_CUSTOMERS\": Modified, Modify Compared, ids +/+\n"
     "  . SQL \"SELECT ID, NAME\\nFROM CUSTOMER\" | \"SELECT ID, NAME, NOTE\\nFROM CUSTOMER\", apply\n"},
    {"a view's statement broken over other lines: no difference",
     [](tShopSchema&, tShopSchema& compared) { compared.viewSql = "SELECT ID,\r\n  NAME FROM CUSTOMER"; },
     false, ""},
    {"a domain changed and carried into its field",
     [](tShopSchema&, tShopSchema& compared) { compared.moneyLength = 14; }, false,
     "Domain \"D_MONEY\": Modified, Modify Compared, ids +/+\n"
     "  . LEN \"12\" | \"14\", apply\n"
     "Entity \"ORDERS\": Modified, Modify Compared, ids +/+\n"
     "  Field \"TOTAL\": Modified, Modify Compared, ids +/+\n"
     "    . LEN \"12\" | \"14\", apply\n"},
    {"a procedure's code changed",
     [](tShopSchema&, tShopSchema& compared) { compared.procedureCode = "BEGIN\n  COMMIT;\nEND"; }, false,
     "Procedure \"P_CLOSE_ORDERS\": Modified, Modify Compared, ids +/+\n"
     "  . CODE \"BEGIN END\" | \"BEGIN\\n  COMMIT;\\nEND\", apply\n"},
};

INSTANTIATE_TEST_SUITE_P(SameSystem, CompareGoldenTest, ::testing::ValuesIn(kSameSystemCases));

// The same shop in a MYSQL 5 model and a FIREBIRD (DIALECT 3) model.
using CrossSystemGoldenTest = tGoldenTest<tCrossSystemCompareFixture>;

TEST_P(CrossSystemGoldenTest, DumpMatches) {
  Check();
}

const tGoldenCase kCrossSystemCases[] = {
    {"the same shop: INT and INTEGER map onto each other", [](tShopSchema&, tShopSchema&) {}, false, ""},
    {"the same shop, paired by identifier", [](tShopSchema&, tShopSchema&) {}, true, ""},
    {"a real length difference still shows",
     [](tShopSchema&, tShopSchema& compared) { compared.nameLength = 60; }, false,
     "Entity \"CUSTOMER\": Modified, Modify Compared, ids +/+\n"
     "  Field \"NAME\": Modified, Modify Compared, ids +/+\n"
     "    . LEN \"40\" | \"60\", apply\n"},
    {"a real type difference still shows",
     [](tShopSchema&, tShopSchema& compared) { compared.noteBigint = true; }, false,
     "Entity \"CUSTOMER\": Modified, Modify Compared, ids +/+\n"
     "  Field \"NOTE\": Modified, Modify Compared, ids +/+\n"
     "    . I_DOMAIN \"VARCHAR(*)\" | \"BIGINT\", apply\n"
     "    . TYPE \"C\" | \"N\", apply\n"},
    {"an index member added across the systems",
     [](tShopSchema&, tShopSchema& compared) { compared.nameIndexWithNote = true; }, false,
     "Entity \"CUSTOMER\": Modified, Modify Compared, ids +/+\n"
     "  Index \"CUSTOMER_NAME\": Modified, Modify Compared, ids +/+\n"
     "    . INDEX_KEY \"NAME\" | \"NAME , NOTE\", apply\n"},
    {"a relationship's rule changed across the systems",
     [](tShopSchema&, tShopSchema& compared) { compared.rules = "RCRR"; }, false,
     "Entity \"ORDERS\": Modified, Modify Compared, ids +/+\n"
     "  Relationship \"PLACED\": Modified, Modify Compared, ids +/+\n"
     "    . E_UPD_RULE \"R\" | \"C\", apply\n"},
    {"a domain changed across the systems",
     [](tShopSchema&, tShopSchema& compared) { compared.moneyLength = 14; }, false,
     "Domain \"D_MONEY\": Modified, Modify Compared, ids +/+\n"
     "  . LEN \"12\" | \"14\", apply\n"
     "Entity \"ORDERS\": Modified, Modify Compared, ids +/+\n"
     "  Field \"TOTAL\": Modified, Modify Compared, ids +/+\n"
     "    . LEN \"12\" | \"14\", apply\n"},
    {"a domain's base type changed across the systems",
     [](tShopSchema&, tShopSchema& compared) { compared.countBigint = true; }, false,
     "Domain \"D_COUNT\": Modified, Modify Compared, ids +/+\n"
     "  . TYPE \"INT\" | \"BIGINT\", apply\n"},
    {"a view's statement changed across the systems",
     [](tShopSchema&, tShopSchema& compared) { compared.viewSql = "SELECT ID FROM CUSTOMER"; }, false,
     "View \"V_CUSTOMERS\": Modified, Modify Compared, ids +/+\n"
     "  . SQL \"SELECT ID, NAME\\nFROM CUSTOMER\" | \"SELECT ID FROM CUSTOMER\", apply\n"},
};

INSTANTIATE_TEST_SUITE_P(MysqlFirebird, CrossSystemGoldenTest, ::testing::ValuesIn(kCrossSystemCases));

// Thirty entities against a model with none: every one is listed, on whichever side it is (the
// parameter: the thirty are in the current model).
class ManyEntitiesGoldenTest : public tCompareFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(ManyEntitiesGoldenTest, EveryEntityOfTheOtherSideIsListed) {
  const bool thirtyInCurrent = GetParam();
  tShopSchema thirty;
  thirty.empty = true;
  thirty.extraEntities = 30;
  if (thirtyInCurrent)
    MakeSchema(thirty);
  else
    OnCompared([&] { MakeSchema(thirty); });
  ASSERT_FALSE(HasFailure());
  std::string expected;
  for (int i = 1; i <= 30; ++i) {
    const std::string name = "\"E" + std::to_string(i) + "\"";
    expected += thirtyInCurrent ? "Entity " + name + ": Added, Add to Compared, ids +/0\n"
                                : "Entity " + name + ": Deleted, Ignore, ids 0/+\n";
  }
  EXPECT_EQ(Compare(), expected);
}

INSTANTIATE_TEST_SUITE_P(Sides, ManyEntitiesGoldenTest, ::testing::Bool());

}  // namespace
}  // namespace compare_golden_test
}  // namespace compare_test
