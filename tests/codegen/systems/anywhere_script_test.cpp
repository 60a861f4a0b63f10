// The SQL ANYWHERE template set: the reference model's create, drop and alteration scripts kept
// as golden files (golden/anywhere), statements cut at GO, and what the templates refuse. No
// server and no parser of the dialect is at hand: the golden statements are reviewed against the
// system's documented Watcom-SQL syntax.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/codegen/systems/informix_anywhere_jet_fixture.h"

namespace anywhere_script_test {

namespace {

using namespace others_test;

constexpr const char* kAnywhere = "SQL ANYWHERE";
constexpr const char* kProcedure =
    "CREATE PROCEDURE \"P_ORDER_COUNT\"()\nBEGIN\n  SELECT COUNT(*) FROM \"ORDER\";\nEND";

class AnywhereScriptTest : public tSystemScriptTest {};

TEST_F(AnywhereScriptTest, ReferenceModelScriptsMatchTheirGoldenFiles) {
  Build(kAnywhere, kProcedure);
  ASSERT_FALSE(HasFatalFailure());
  // The designer's changes, the column defaults and NULLs among them, altered in place.
  const auto [create, drop, alter] = GoldenScripts("anywhere", "VARCHAR", true);

  // Every statement ends at a line of only GO; a compound statement's own statements end with ";"
  // after text, never on a line of their own.
  for (const std::string& part : checked_statements({&create, &drop, &alter}, "GO"))
    EXPECT_EQ(part.find("\n;\n"), std::string::npos) << part;
}

// A text of the model holding a line of only GO would be cut there by the script runner: the
// section is refused, naming the reason, instead of writing half a statement.
TEST_F(AnywhereScriptTest, ModelTextsHoldingASeparatorLineAreRefused) {
  struct tCase {
    const char* what;
    std::string procedureCode;
    std::string viewSql;
  };
  const std::vector<tCase> cases = {
      {"procedure, GO", "CREATE PROCEDURE \"P\"()\nBEGIN\n  SELECT 1;\nEND\nGO\nDROP TABLE \"ORDER\"", ""},
      {"procedure, go with blanks", "CREATE PROCEDURE \"P\"()\nBEGIN\n  SELECT 1;\n  go  \nEND", ""},
      {"view, GO", "", "SELECT 1 FROM \"ORDER\"\nGO\nDROP TABLE \"ORDER\""},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    NewModel("Refuse", kAnywhere);
    const int32_t entity = Entity("ORDER");
    Key(entity, Field(entity, "ID", Types().integer));
    if (!test.procedureCode.empty())
      AddObject(model->GetProceduresDescr(),
                {{"NAME", "P"}, {"TYPE", "PROCEDURE"}, {"ACTION", "C"}, {"CODE", test.procedureCode}});
    if (!test.viewSql.empty())
      AddObject(model->GetLogViewsDescr(),
                {{"V_NAME", "V"}, {"I_ENTITY", std::to_string(entity)}, {"SQL", test.viewSql}});
    std::string error;
    const std::string script = Script("refused.sql", kCrDBCreate, error);
    EXPECT_NE(error.find("a line of only \"GO\""), std::string::npos) << error << script;
  }
}

// Defaults a model holds, as the system takes them: the standard words become its special
// values, a counter numbers itself.
TEST_F(AnywhereScriptTest, DefaultsAndCountersAreWrittenAsTheSystemTakesThem) {
  ExpectDefaultsWritten(
      kAnywhere,
      {
          {"D1", &tBaseTypes::date, "CURRENT_DATE", "\"D1\" date DEFAULT CURRENT DATE"},
          {"D2", &tBaseTypes::timestamp, "CURRENT_TIMESTAMP", "\"D2\" timestamp DEFAULT CURRENT TIMESTAMP"},
          {"D3", &tBaseTypes::timestamp, "current timestamp", "\"D3\" timestamp DEFAULT CURRENT TIMESTAMP"},
          {"D4", &tBaseTypes::varchar, "CURRENT_USER", "\"D4\" varchar(10) DEFAULT CURRENT USER"},
          {"D5", &tBaseTypes::varchar, "it's", "\"D5\" varchar(10) DEFAULT 'it''s'"},
          {"D6", &tBaseTypes::varchar, "a\\b", "\"D6\" varchar(10) DEFAULT 'a\\\\b'"},
          {"D7", &tBaseTypes::integer, "(1 + 2)", "\"D7\" integer DEFAULT (1 + 2)"},
      },
      "\"ID\" integer NOT NULL DEFAULT AUTOINCREMENT");
}

// A relationship whose foreign key is not declared keeps every rule through the triggers of the
// rule's timing and event.
TEST_F(AnywhereScriptTest, AnUndeclaredForeignKeyKeepsItsRulesInTriggers) {
  BuildUndeclaredForeignKey(kAnywhere, "NCRR");
  std::string error;
  const std::string script = Script("undeclared.sql", kCrDBCreate, error);
  ASSERT_EQ(error, "");
  for (const char* trigger :
       {"CREATE TRIGGER \"T_AD_PARENT\" AFTER DELETE ON \"PARENT\"\nREFERENCING OLD AS old_row\nFOR EACH "
        "ROW\n"
        "BEGIN\n  UPDATE \"CHILD\" SET \"ID0\" = NULL WHERE \"ID0\" = old_row.\"ID\";\nEND\nGO\n",
        "CREATE TRIGGER \"T_BI_CHILD\" BEFORE INSERT ON \"CHILD\"\nREFERENCING NEW AS new_row\nFOR EACH "
        "ROW\nBEGIN\n"
        "  IF new_row.\"ID0\" IS NOT NULL AND NOT EXISTS(SELECT 1 FROM \"PARENT\" WHERE \"ID\" = "
        "new_row.\"ID0\") THEN\n"
        "    RAISERROR 17001 '%1!', 'R_CHILD: the CHILD row has no PARENT row';\n  END IF;\nEND\nGO\n",
        "CREATE TRIGGER \"T_AU_PARENT\" AFTER UPDATE ON \"PARENT\"\nREFERENCING OLD AS old_row NEW AS "
        "new_row\n"
        "FOR EACH ROW\nBEGIN\n  UPDATE \"CHILD\" SET \"ID0\" = new_row.\"ID\" WHERE \"ID0\" = old_row.\"ID\" "
        "AND "})
    EXPECT_NE(script.find(trigger), std::string::npos) << trigger << "\n----\n" << script;
  // The declared rules are not declared here: no foreign key at all.
  EXPECT_EQ(script.find("FOREIGN KEY"), std::string::npos) << script;
}

TEST_F(AnywhereScriptTest, ExistenceTestsTakeTheReadersValuesAsLiterals) {
  NewModel("Exist", kAnywhere);
  expect_exist_rows(model.Get(), kAnywhere,
                    {"TABLE", "VIEW", "PROCEDURE", "FUNCTION", "TRIGGER", "DOMAIN", "FIELD", "INDEX", "AK",
                     "CONSTRAINT", "FK"});
}

}  // namespace

}  // namespace anywhere_script_test
