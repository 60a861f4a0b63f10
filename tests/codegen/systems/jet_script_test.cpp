// The JET template set: the reference model's create, drop and alteration scripts kept as golden
// files (golden/jet), statements cut at lines of only ";", and what the set refuses or leaves to
// the messages window. No Jet engine and no parser of its dialect is at hand: the golden
// statements are reviewed against Jet 4.0's documented SQL DDL.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/codegen/systems/informix_anywhere_jet_fixture.h"

namespace jet_script_test {

namespace {

using namespace others_test;

constexpr const char* kJet = "JET";

class JetScriptTest : public tSystemScriptTest {};

TEST_F(JetScriptTest, ReferenceModelScriptsMatchTheirGoldenFiles) {
  Build(kJet);
  ASSERT_FALSE(HasFatalFailure());
  // No default or NULL of a present column changed: Jet cannot change those in place (below).
  const auto [create, drop, alter] = GoldenScripts("jet", "TEXT", false);

  for (const std::string& part : checked_statements({&create, &drop, &alter}, ";")) {
    // Jet SQL takes no comment, no trigger and no check.
    EXPECT_EQ(part.find("--"), std::string::npos) << part;
    EXPECT_FALSE(std::regex_search(part, std::regex(R"(\b(TRIGGER|CHECK)\b)"))) << part;
  }
  // A foreign key is dropped once, before its parent table, and never after its own table.
  for (const char* key : {"[FK_LINE_ORDER]", "[FK_EMPLOYEE_GROUP]", "[FK_SHIPMENT_LINE]"}) {
    const std::size_t at = drop.find(std::string("DROP CONSTRAINT ") + key);
    ASSERT_NE(at, std::string::npos) << key;
    EXPECT_EQ(drop.find(std::string("DROP CONSTRAINT ") + key, at + 1), std::string::npos) << key;
  }
  EXPECT_EQ(drop.find("DROP CONSTRAINT [FK_EMPLOYEE_MANAGER]"), std::string::npos) << drop;
}

// Rules Jet cannot keep (no triggers, no checks) are left out, each with a line in the messages
// window: nothing is dropped silently.
TEST_F(JetScriptTest, RulesJetCannotKeepAreNamedInTheMessagesWindow) {
  Build(kJet);
  ASSERT_FALSE(HasFatalFailure());
  const std::string create = WholeScript("create.sql", kCrDBCreate);
  const std::vector<std::string> messages = Messages();
  for (const char* expected :
       {"FK_SHIPMENT_LINE: JET cannot declare ON DELETE SET NULL and has no triggers: the rule is not kept",
        "FK_PRODUCT_CATEGORY: JET cannot declare ON UPDATE SET DEFAULT and has no triggers: the rule is not "
        "kept",
        "FK_EMPLOYEE_MANAGER: JET cannot refuse a change of the child's key (no triggers): the rule is not "
        "kept",
        "Customer.EMAIL: JET keeps no check constraints; the rule is not kept",
        "ORDER_LINE.CK_LINE_NO: JET keeps no check constraints; the constraint is not created"})
    EXPECT_NE(std::find(messages.begin(), messages.end(), expected), messages.end()) << expected;
  EXPECT_EQ(scriptHost.asked,
            (std::vector<std::string>{"Script Generated with Warnings ! &View|&Submit|Cancel|"}));
}

// Changes of a present column that Jet's SQL cannot make refuse the script, naming the column,
// rather than dropping the column (and its rows) to add it again.
TEST_F(JetScriptTest, ChangesJetCannotMakeInPlaceRefuseTheScript) {
  struct tCase {
    const char* what;
    const char* column;
    const char* value;
    const char* error;
  };
  const std::vector<tCase> cases = {
      {"nulls", "NULL", "F", "JET cannot change whether the present column ORDER.ORDERED takes nulls"},
      {"default", "E_DEFAULT", "NOW()", "JET cannot change the default of the present column ORDER.ORDERED"},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    entities.clear();
    relations.clear();
    Build(kJet);
    ASSERT_FALSE(HasFatalFailure());
    std::vector<tDatabaseTable> tables = {Snapshot("ORDER")};
    Change(FieldId(entities.at("ORDER"), "ORDERED"), {{test.column, test.value}});
    std::string error;
    const std::string alter = AlterScript("alter.sql", tables, error);
    EXPECT_NE(error.find(test.error), std::string::npos) << error << alter;
  }
}

// A table dropped before its parent took its foreign key with it: the parent's drop does not drop
// that key again (the statement would stop the script), but drops the keys of children still there.
TEST_F(JetScriptTest, ADroppedChildTableTakesItsForeignKeyWithIt) {
  ExpectADroppedChildTakesItsForeignKey(kJet, "[", "]");
}

TEST_F(JetScriptTest, ExistenceTestsTakeTheReadersValuesAsLiterals) {
  NewModel("Exist", kJet);
  expect_exist_rows(model.Get(), kJet, {"TABLE", "VIEW"});
}

}  // namespace

}  // namespace jet_script_test
