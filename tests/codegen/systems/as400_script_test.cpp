// The AS400 templates: the reference model's CREATE and DROP scripts kept as golden scripts, each
// of their statements held against the server's documented statement forms; how relationships
// are declared and what the triggers keep; the defaults, names and triggers the server would
// refuse; the drops the server makes with a table's own. No AS400 server and no parser of its
// dialect is at hand: nothing in this file claims a script ran.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "codegen/ddl/crdb_set.h"
#include "model/ddl_template.h"
#include "tests/codegen/reference/reference_alter.h"
#include "tests/codegen/systems/golden.h"
#include "tests/codegen/systems/reviewed_script_fixture.h"

namespace as400_script_test {

namespace {

using namespace server_model;

constexpr const char* kAs400 = "AS400";

const char* const kProcedure =
    "CREATE PROCEDURE \"P_ORDER_COUNT\" (OUT N INTEGER)\nLANGUAGE SQL\nBEGIN\n  SELECT COUNT(*) INTO N FROM "
    "\"ORDER\";\nEND";

// The statement forms of the server's reference that the templates write.
const std::string& kName = system_script::kQuotedName;
const std::vector<std::regex>& documented_forms() {
  static const std::vector<std::regex> forms = [] {
    const std::vector<std::string> texts = {
        "CREATE TABLE " + kName + R"( \(\n[\s\S]*\n\))",
        "CREATE (UNIQUE )?INDEX " + kName + " ON " + kName + R"( \([^;]*\))",
        "ALTER TABLE " + kName + " ADD CONSTRAINT " + kName + R"( FOREIGN KEY \([^;]*\) REFERENCES )" +
            kName + R"( \([^;]*\)( ON DELETE (CASCADE|SET NULL|SET DEFAULT))?)",
        "ALTER TABLE " + kName + " ADD CONSTRAINT " + kName + R"( CHECK \([\s\S]*\))",
        "CREATE TRIGGER " + kName + " (BEFORE|AFTER) (INSERT|UPDATE|DELETE) ON " + kName +
            R"(\n  REFERENCING (OLD AS O NEW AS N|OLD AS O|NEW AS N)\n  FOR EACH ROW MODE DB2ROW\nBEGIN ATOMIC\n[\s\S]*\nEND)",
        "CREATE VIEW " + kName + R"( AS\nSELECT [\s\S]*)",
        "CREATE PROCEDURE " + kName + R"( [\s\S]*)",
        "DROP TABLE " + kName + " CASCADE",
        "DROP (VIEW|PROCEDURE|FUNCTION|TRIGGER|INDEX) " + kName,
        // the members of an altered table
        "ALTER TABLE " + kName + " ADD COLUMN " + kName + R"( [^;]*)",
        "ALTER TABLE " + kName + " DROP COLUMN " + kName,
        "ALTER TABLE " + kName + " ALTER COLUMN " + kName +
            R"( (SET DATA TYPE [A-Z][A-Z ]*(\([0-9]+(,[0-9]+)?\))?|SET NOT NULL|DROP NOT NULL|SET DEFAULT [^;]+|DROP DEFAULT))",
        "ALTER TABLE " + kName + " DROP (FOREIGN KEY|CONSTRAINT) " + kName,
        "ALTER TABLE " + kName + " ADD CONSTRAINT " + kName + R"( (PRIMARY KEY|UNIQUE) \([^;]*\))",
        "ALTER TABLE " + kName + " DROP PRIMARY KEY",
        "RENAME TABLE " + kName + " TO " + kName,
    };
    return system_script::made_forms(texts);
  }();
  return forms;
}

// What a statement breaks of the server's syntax ("" when nothing): a form the reference does not
// have, unbalanced parentheses or quotes, and in a trigger's body an IF without its END IF or a
// line of a statement not ended by ";".
std::string syntax_fault(const std::string& statement) {
  const std::string shared = system_script::shared_fault(statement, documented_forms());
  if (!shared.empty()) return shared;
  if (statement.rfind("CREATE TRIGGER", 0) == 0) {
    const std::string body = statement.substr(statement.find("BEGIN ATOMIC\n") + 13);
    const auto count = [&](const char* pattern) {
      const std::regex word(pattern);
      return std::distance(std::sregex_iterator(body.begin(), body.end(), word), std::sregex_iterator());
    };
    if (count(R"((^|\n) *IF )") != count(R"(\bEND IF;)")) return "an IF without its END IF";
    if (std::regex_search(body, std::regex(R"((DECLARE|SET|SELECT|UPDATE|DELETE|SIGNAL) [^\n]*[^;\n]\n)")))
      return "a statement not ended by ';'";
  }
  return "";
}

class As400ScriptTest : public system_script::tReviewedScriptTest {
 protected:
  As400ScriptTest() : tReviewedScriptTest(kAs400, kProcedure, "as400", syntax_fault) {}
};

TEST_F(As400ScriptTest, ReferenceModelScriptsAreInTheDocumentedFormsAndMatchTheGoldenScripts) {
  ExpectReviewedGoldenScripts("as400");
}

// The synchronisation script of the reference model's changes (reference_alter.h): every change
// in place, in the documented forms, and the golden script.
TEST_F(As400ScriptTest, ReferenceModelAlterScriptIsInTheDocumentedFormsAndMatchesTheGoldenScript) {
  ExpectGoldenAlterScript("as400");
}

// The catalog statements take the readers' values in their "%s" places, each inside quotes (the
// program doubles a value's quotes as it fills it in): as many places as the reader gives values.
TEST_F(As400ScriptTest, CatalogStatementsTakeEachValueOfTheirReaderInsideQuotes) {
  ExpectCatalogPlaces({
      {"TABLE", "EXIST", 2},
      {"VIEW", "EXIST", 2},
      {"TRIGGER", "EXIST", 2},
      {"PROCEDURE", "EXIST", 2},
      {"FUNCTION", "EXIST", 2},
      {"FIELD", "EXIST", 3},
      {"INDEX", "EXIST", 3},
      {"AK", "EXIST", 3},
      {"CONSTRAINT", "EXIST", 3},
      {"FK", "EXIST", 4},
      {"TRIGGER", "GET", 3},
      {"VIEW", "GET", 2},
      {"PROCEDURE", "GET", 2},
      {"FUNCTION", "GET", 2},
      {"CONSTRAINT", "GET", 4},
  });
}

// The data windows read a table's rows by the names the script gives: quoted, a quote doubled.
TEST_F(As400ScriptTest, DataWindowsNameTablesAndColumnsAsTheScriptDoes) {
  ExpectDataWindowNames();
}

// The sections of an altered column, run as the script writer runs them (the current object the
// field, its name and its table's the catalog's): each change in place, a column the server
// cannot change without losing its values refused with its names.
TEST_F(As400ScriptTest, ColumnsAreAlteredInPlaceOrTheChangeIsRefused) {
  ExpectColumnAlters({
      {"a rename",
       {{"NAME", "OLD_V"}},
       "",
       "AS400 cannot rename the column T.OLD_V to V without losing its values"},
      {"retyped once for type and length",
       {{"TYPE", "V"}, {"LEN", "V"}},
       "ALTER TABLE \"T\" ALTER COLUMN \"V\" SET DATA TYPE VARCHAR(10)\n;\n",
       ""},
      {"a catalog name holding a quote",
       {{"NULL", "A\"B"}},
       "ALTER TABLE \"T\" ALTER COLUMN \"A\"\"B\" DROP NOT NULL\n;\n",
       ""},
      {"the default dropped",
       {{"E_DEFAULT", "V"}},
       "ALTER TABLE \"T\" ALTER COLUMN \"V\" DROP DEFAULT\n;\n",
       ""},
      {"a counter made",
       {{"COUNTER", "V"}},
       "",
       "AS400 cannot change whether the present column T.V is a counter"},
  });
}

// The statement of a built view: names in double quotes; a GROUP BY item naming a column of the
// view repeats its select item's column; the statement stored in the view has no ORDER BY (a view
// definition takes none), the one the browsers run keeps it.
TEST_F(As400ScriptTest, BuiltViewsGroupByColumnsAndOrderOnlyWhenBrowsed) {
  ExpectBuiltViews();
}

// The synchronisation compares a column's default in the form the script writes it, the server's
// as its catalog may give it (keyword spelling, a text without quotes, a number's digits): a
// default the script writes unchanged compares equal, a changed one differs.
TEST_F(As400ScriptTest, DefaultsCompareInTheFormTheScriptWrites) {
  ExpectDefaultForms({
      {"CURRENT_DATE", "CURRENT DATE", "CURRENT_DATE", true},
      {"current_timestamp()", "CURRENT_TIMESTAMP", "CURRENT_TIMESTAMP", true},
      {"'nobody'", "nobody", "'nobody'", true},
      {"B", "'B'", "'B'", true},
      {"5", "5.000", "5.0", true},
      {"NULL", "", "", true},
      {"0", "1", "0.0", false},
      {"'it''s'", "'its'", "'it''s'", false},
  });
}

// The server drops a table with its triggers and the views that read it: a drop of them in the
// same run would stop the script, so it is left out; without the table's drop they are dropped.
// A trigger the script never made (an automatic one no rule needs) is never dropped.
TEST_F(As400ScriptTest, DropsLeaveOutWhatWentWithTheirTable) {
  ExpectDropsLeaveOutWhatWentWithTheirTable("DROP TRIGGER \"T_AU_Customer\"\n;\n");
}

// A table renamed in the model is renamed in place (its rows kept), from the catalog's name; a
// name the model did not change writes nothing.
TEST_F(As400ScriptTest, TablesAreRenamedInPlace) {
  ExpectTableRenames({
      {"OLD \"T\"", "RENAME TABLE \"OLD \"\"T\"\"\" TO \"T\"\n;\n"},
      {"T", ""},
  });
}

// The statement forms the review holds the scripts against catch what the server refuses.
TEST_F(As400ScriptTest, TheReviewRefusesStatementsOutsideTheServersSyntax) {
  struct tCase {
    const char* statement;
    const char* fault;
  };
  const std::string head =
      "CREATE TRIGGER \"T\" AFTER DELETE ON \"P\"\n  REFERENCING OLD AS O\n  FOR EACH ROW MODE DB2ROW\n"
      "BEGIN ATOMIC\n";
  const std::vector<tCase> cases = {
      {"ALTER TABLE \"C\" ADD CONSTRAINT \"F\" FOREIGN KEY (\"P\") REFERENCES \"P\" (\"ID\") ON DELETE "
       "CASCADE",
       ""},
      {"ALTER TABLE \"C\" ADD CONSTRAINT \"F\" FOREIGN KEY (\"P\") REFERENCES \"P\" (\"ID\") ON UPDATE "
       "CASCADE",
       "no documented statement form"},
      {"DROP TABLE IF EXISTS \"T\"", "no documented statement form"},
      {"CREATE VIEW \"V\" AS\nSELECT \"T\".\"A\" FROM \"T\" ORDER BY \"T\".\"A\"",
       "a view definition with ORDER BY"},
      {"CREATE TRIGGER \"T\" AFTER DELETE ON \"P\" FOR EACH ROW\nBEGIN\nEND", "no documented statement form"},
      {"CREATE INDEX \"I\" ON \"T\" (\"A\"", "no documented statement form"},
      {"ALTER TABLE \"C\" ADD CONSTRAINT \"K\" CHECK (A = 'x)", "unbalanced quotes or parentheses"},
  };
  for (const tCase& test : cases) EXPECT_EQ(syntax_fault(test.statement), test.fault) << test.statement;
  EXPECT_EQ(syntax_fault(head + "  DELETE FROM \"C\" WHERE \"P\" = O.\"ID\";\nEND"), "");
  EXPECT_EQ(syntax_fault(head + "  IF O.\"ID\" > 0 THEN\n    DELETE FROM \"C\";\nEND"),
            "an IF without its END IF");
  EXPECT_EQ(syntax_fault(head + "  DELETE FROM \"C\" WHERE \"P\" = O.\"ID\"\nEND"),
            "a statement not ended by ';'");
}

// The server declares the delete rules and no update rule but restrict, and refuses a change of
// a parent key that rows refer to: an update rule other than restrict cannot be kept while the
// key is declared, and the messages window says so for each such relationship.
TEST_F(As400ScriptTest, ForeignKeysDeclareTheDeleteRulesAndTheMessagesNameTheUpdateRules) {
  Build();
  ASSERT_FALSE(HasFatalFailure());
  const std::string create = Generate("create.sql", kCrDBCreate);
  system_script::expect_texts(
      create,
      {
          {"ALTER TABLE \"PRODUCT\" ADD CONSTRAINT \"FK_PRODUCT_CATEGORY\" FOREIGN KEY (\"CATEGORY_ID\") "
           "REFERENCES "
           "\"CATEGORY\" (\"ID\") ON DELETE SET DEFAULT\n",
           true},
          {"ALTER TABLE \"ORDER\" ADD CONSTRAINT \"FK_ORDER_CUSTOMER\" FOREIGN KEY (\"CUSTOMER_ID\") "
           "REFERENCES "
           "\"Customer\" (\"ID\")\n",
           true},
          {"ALTER TABLE \"ORDER_LINE\" ADD CONSTRAINT \"FK_LINE_ORDER\" FOREIGN KEY (\"ORDER_ID\") "
           "REFERENCES "
           "\"ORDER\" (\"ID\") ON DELETE CASCADE\n",
           true},
          {"(\"ORDER_ID\", \"LINE_NO\") ON DELETE SET NULL\n", true},
          {"CONSTRAINT \"PK_Customer\" PRIMARY KEY (\"ID\"),\n  CONSTRAINT \"AK_CUSTOMER_EMAIL\" UNIQUE "
           "(\"EMAIL\")",
           true},
          {"ON UPDATE", false},
          // the parent's update rules by after triggers, the child's "no change" before the change
          {"CREATE TRIGGER \"T_AU_ORDER\" AFTER UPDATE ON \"ORDER\"", true},
          {"  IF N.\"ID\" <> O.\"ID\" THEN\n    UPDATE \"ORDER_LINE\" SET \"ORDER_ID\" = N.\"ID\" WHERE "
           "\"ORDER_ID\" = O.\"ID\";\n"
           "  END IF;\n",
           true},
          {"CREATE TRIGGER \"T_BU_EMPLOYEE\" BEFORE UPDATE ON \"EMPLOYEE\"", true},
      });
  ExpectUpdateRuleMessages();
}

// A relationship whose key is not declared is kept by the triggers alone: the after-row triggers
// of both tables check, cascade and refuse with the relationship's name.
TEST_F(As400ScriptTest, TriggersKeepTheRulesOfARelationshipWhoseKeyIsNotDeclared) {
  ExpectUndeclaredRelationKeptByTriggers({
      "CREATE TRIGGER \"T_AD_P\" AFTER DELETE ON \"P\"\n  REFERENCING OLD AS O\n  FOR EACH ROW MODE "
      "DB2ROW\n"
      "BEGIN ATOMIC\n  DECLARE dalvo_rows INTEGER DEFAULT 0;\n  DELETE FROM \"C\" WHERE \"P_ID\" = "
      "O.\"ID\";\nEND\n;\n",
      "  IF N.\"ID\" <> O.\"ID\" THEN\n    UPDATE \"C\" SET \"P_ID\" = N.\"ID\" WHERE \"P_ID\" = "
      "O.\"ID\";\n  END IF;\n",
      "CREATE TRIGGER \"T_BI_C\" BEFORE INSERT ON \"C\"\n  REFERENCING NEW AS N\n",
      "    SELECT COUNT(*) INTO dalvo_rows FROM \"P\" WHERE \"ID\" = N.\"P_ID\";\n    IF dalvo_rows = 0 "
      "THEN\n"
      "      SIGNAL SQLSTATE '75001' SET MESSAGE_TEXT = 'FK_C_P: the C row has no P row';\n    END "
      "IF;\n  END IF;\n",
  });
}

// Defaults as the server spells them: the special registers CURRENT_DATE and CURRENT_TIMESTAMP,
// also when the model calls them with empty parentheses; literals as they stand, bare text as a
// literal.
TEST_F(As400ScriptTest, DefaultsAreWrittenAsTheServerTakesThem) {
  ExpectDefinitions({
      {"CURRENT_DATE", &tBaseTypes::date, "\"V\" DATE DEFAULT CURRENT_DATE,"},
      {"current_timestamp()", &tBaseTypes::timestamp, "\"V\" TIMESTAMP DEFAULT CURRENT_TIMESTAMP,"},
      {"CURRENT_TIMESTAMP", &tBaseTypes::timestamp, "\"V\" TIMESTAMP DEFAULT CURRENT_TIMESTAMP,"},
      // The date or time of the insert as the register of the column's type.
      {"CURRENT_TIMESTAMP", &tBaseTypes::date, "\"V\" DATE DEFAULT CURRENT_DATE,"},
      {"CURRENT_DATE", &tBaseTypes::timestamp, "\"V\" TIMESTAMP DEFAULT CURRENT_TIMESTAMP,"},
      {"'it''s'", &tBaseTypes::varchar, "\"V\" VARCHAR(10) DEFAULT 'it''s',"},
      {"plain", &tBaseTypes::varchar, "\"V\" VARCHAR(10) DEFAULT 'plain',"},
      {"-1.5", &tBaseTypes::decimal, "\"V\" DECIMAL(10,2) DEFAULT -1.5,"},
      {"NULL", &tBaseTypes::integer, "\"V\" INTEGER DEFAULT NULL,"},
      {"USER", &tBaseTypes::varchar, "\"V\" VARCHAR(10) DEFAULT USER,"},
  });
}

// A counter is an identity column the server numbers; it takes no default beside that.
TEST_F(As400ScriptTest, CountersAreIdentityColumns) {
  const int32_t column = OneColumn("Counter", "T", "N", Types().integer);
  ASSERT_FALSE(HasFatalFailure());
  Put(column, "COUNTER", "T");
  Put(column, "E_DEFAULT", "5");
  std::string error;
  const std::string script = Script("counter.sql", kCrDBCreate, error);
  EXPECT_EQ(error, "");
  EXPECT_NE(script.find("\"N\" INTEGER GENERATED BY DEFAULT AS IDENTITY,"), std::string::npos) << script;
}

// What the server would refuse stops the script with the object's name, before a statement.
TEST_F(As400ScriptTest, StatementsTheServerWouldRefuseAreStopped) {
  // A name of 30 characters and one holding a quote pass, the quote doubled.
  ExpectRefusedThenFitting(
      {
          {"table name of 31 characters", "T234567890123456789012345678901", "V", "",
           "is longer than 30 characters"},
          {"column name of 31 characters", "T", "C234567890123456789012345678901", "",
           "is longer than 30 characters"},
          {"an expression as a default", "T", "V", "(1 + 2)", "is an expression, which AS400 does not take"},
          {"the insert's date as the default of a number", "T", "V", "CURRENT_DATE",
           "which AS400 takes only for a DATE, TIME or TIMESTAMP column"},
          {"a default whose quotes do not balance", "T", "V", "'open", "whose quotes do not balance"},
      },
      "T23456789012345678901234567890");
}

// A typed trigger runs at the timing of its event, after it when the event has none; its code is
// the body of a BEGIN ATOMIC block that reads the rows as O and N.
TEST_F(As400ScriptTest, TypedTriggersRunAtTheirTiming) {
  struct tCase {
    const char* event;
    const char* head;
  };
  const std::vector<tCase> cases = {
      {"BI",
       "CREATE TRIGGER \"T_LOG\" BEFORE INSERT ON \"T\"\n  REFERENCING NEW AS N\n  FOR EACH ROW MODE DB2ROW\n"
       "BEGIN ATOMIC\nSET N.\"V\" = 1;\nEND\n;\n"},
      {"AU", "CREATE TRIGGER \"T_LOG\" AFTER UPDATE ON \"T\"\n  REFERENCING OLD AS O NEW AS N\n"},
      {"D", "CREATE TRIGGER \"T_LOG\" AFTER DELETE ON \"T\"\n  REFERENCING OLD AS O\n"},
  };
  int32_t round = 0;
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.event);
    OneColumn("Typed" + std::to_string(++round), "T", "V", Types().integer);
    ASSERT_FALSE(HasFatalFailure());
    AddTrigger(0, table_,
               {{"NAME", "T_LOG"}, {"EVENT", test.event}, {"ACTION", "C"}, {"CODE", "SET N.\"V\" = 1;"}});
    WantAll(kCrDBNothing);
    Want(kCrDBTriggers, kCrDBCreate);
    const std::size_t shown = boxes.Shown().size();
    const std::string script = golden::with_lf(read_file(Run("typed.sql")));
    EXPECT_EQ(boxes.Shown().size(), shown);
    EXPECT_NE(script.find(test.head), std::string::npos) << script;
  }
}

}  // namespace

}  // namespace as400_script_test
