// The MAXDB templates: the reference model's CREATE and DROP scripts kept as golden scripts, each
// of their statements held against the server's documented statement forms; how relationships
// are declared and what the triggers keep; the defaults, names and triggers the server would
// refuse; the drops the server makes with a table's own. No MaxDB server and no parser of its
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

namespace maxdb_script_test {

namespace {

using namespace server_model;

constexpr const char* kMaxdb = "MAXDB";

const char* const kProcedure =
    "CREATE DBPROC \"P_ORDER_COUNT\" (OUT N INTEGER) AS\n  SELECT COUNT(*) INTO :N FROM \"ORDER\";";

// The statement forms of the server's reference that the templates write.
const std::string& kName = system_script::kQuotedName;
const std::vector<std::regex>& documented_forms() {
  static const std::vector<std::regex> forms = [] {
    const std::vector<std::string> texts = {
        "CREATE TABLE " + kName + R"( \(\n[\s\S]*\n\))",
        "CREATE (UNIQUE )?INDEX " + kName + " ON " + kName + R"( \([^;]*\))",
        "ALTER TABLE " + kName + " FOREIGN KEY " + kName + R"( \([^;]*\) REFERENCES )" + kName +
            R"( \([^;]*\)( ON DELETE (CASCADE|SET NULL|SET DEFAULT))?)",
        "ALTER TABLE " + kName + " ADD CONSTRAINT " + kName + R"( CHECK \([\s\S]*\))",
        "CREATE TRIGGER " + kName + " FOR " + kName +
            R"( AFTER (INSERT|UPDATE|DELETE) EXECUTE \(\n[\s\S]*\n\))",
        "CREATE VIEW " + kName + R"( AS\nSELECT [\s\S]*)",
        "CREATE DBPROC " + kName + R"( [\s\S]*)",
        "CREATE SEQUENCE " + kName,
        "CREATE DOMAIN " + kName + R"( [A-Z][A-Z ]*(\([0-9]+(,[0-9]+)?\))?)",
        "DROP TABLE " + kName + " CASCADE",
        "DROP (VIEW|DBPROC|SEQUENCE|DOMAIN) " + kName,
        "DROP TRIGGER " + kName + " OF " + kName,
        // the members of an altered table
        "ALTER TABLE " + kName + " ADD \\(" + kName + R"( [^;]*\))",
        "ALTER TABLE " + kName + " DROP \\(" + kName + "\\)",
        "ALTER TABLE " + kName + " MODIFY \\(" + kName + R"( [^;]*\))",
        "ALTER TABLE " + kName + " COLUMN " + kName + " (NOT NULL|DEFAULT NULL|DROP DEFAULT)",
        "ALTER TABLE " + kName + " DROP (FOREIGN KEY|CONSTRAINT) " + kName,
        "ALTER TABLE " + kName + R"( (ADD PRIMARY KEY \([^;]*\)|DROP PRIMARY KEY))",
        "DROP INDEX " + kName + " ON " + kName,
        "RENAME COLUMN " + kName + "\\." + kName + " TO " + kName,
        "RENAME TABLE " + kName + " TO " + kName,
    };
    return system_script::made_forms(texts);
  }();
  return forms;
}

// What a statement breaks of the server's syntax ("" when nothing): a form the reference does not
// have, unbalanced parentheses or quotes, and in a trigger's routine a ";" before END (inside
// BEGIN ... END the last statement has none) or a routine not ended by ";".
std::string syntax_fault(const std::string& statement) {
  const std::string shared = system_script::shared_fault(statement, documented_forms());
  if (!shared.empty()) return shared;
  if (statement.rfind("CREATE TRIGGER", 0) == 0) {
    if (std::regex_search(statement, std::regex(R"(;\s*END\b)"))) return "a ';' before END";
    if (!std::regex_search(statement, std::regex(R"(;\n\)$)"))) return "a routine not ended by ';'";
  }
  return "";
}

class MaxdbScriptTest : public system_script::tReviewedScriptTest {
 protected:
  MaxdbScriptTest() : tReviewedScriptTest(kMaxdb, kProcedure, "maxdb", syntax_fault) {}
};

TEST_F(MaxdbScriptTest, ReferenceModelScriptsAreInTheDocumentedFormsAndMatchTheGoldenScripts) {
  ExpectReviewedGoldenScripts("maxdb");
}

// The synchronisation script of the reference model's changes (reference_alter.h): every change
// in place, in the documented forms, and the golden script.
TEST_F(MaxdbScriptTest, ReferenceModelAlterScriptIsInTheDocumentedFormsAndMatchesTheGoldenScript) {
  ExpectGoldenAlterScript("maxdb");
}

// The catalog statements take the readers' values in their "%s" places, each inside quotes (the
// program doubles a value's quotes as it fills it in): as many places as the reader gives values.
TEST_F(MaxdbScriptTest, CatalogStatementsTakeEachValueOfTheirReaderInsideQuotes) {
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
      {"CONSTRAINT", "GET", 4},
      {"SEQUENCE", "GET", 2},
      {"DOMAIN", "GET", 2},
      {"SEQUENCE", "EXIST", 2},
      {"DOMAIN", "EXIST", 2},
  });
}

// The data windows read a table's rows by the names the script gives: quoted, a quote doubled.
TEST_F(MaxdbScriptTest, DataWindowsNameTablesAndColumnsAsTheScriptDoes) {
  ExpectDataWindowNames();
}

// The sections of an altered column, run as the script writer runs them (the current object the
// field, its name and its table's the catalog's): each change in place, a column the server
// cannot change without losing its values refused with its names.
TEST_F(MaxdbScriptTest, ColumnsAreAlteredInPlaceOrTheChangeIsRefused) {
  ExpectColumnAlters({
      {"rename, then retype by the new name",
       {{"NAME", "OLD_V"}, {"TYPE", "OLD_V"}},
       "RENAME COLUMN \"T\".\"OLD_V\" TO \"V\"\n;\nALTER TABLE \"T\" MODIFY (\"V\" VARCHAR(10))\n;\n",
       ""},
      {"a catalog name holding a quote",
       {{"LEN", "A\"B"}},
       "ALTER TABLE \"T\" MODIFY (\"A\"\"B\" VARCHAR(10))\n;\n",
       ""},
      {"nulls let in", {{"NULL", "V"}}, "ALTER TABLE \"T\" COLUMN \"V\" DEFAULT NULL\n;\n", ""},
      {"the default dropped", {{"E_DEFAULT", "V"}}, "ALTER TABLE \"T\" COLUMN \"V\" DROP DEFAULT\n;\n", ""},
      {"a counter made",
       {{"COUNTER", "V"}},
       "",
       "MAXDB cannot change whether the present column T.V is a counter"},
  });
}

// The statement of a built view: names in double quotes; a GROUP BY item naming a column of the
// view repeats its select item's column; the statement stored in the view has no ORDER BY (a view
// definition takes none), the one the browsers run keeps it.
TEST_F(MaxdbScriptTest, BuiltViewsGroupByColumnsAndOrderOnlyWhenBrowsed) {
  ExpectBuiltViews();
}

// The synchronisation compares a column's default in the form the script writes it, the server's
// as its catalog may give it (keyword spelling, a text without quotes, a number's digits): a
// default the script writes unchanged compares equal, a changed one differs.
TEST_F(MaxdbScriptTest, DefaultsCompareInTheFormTheScriptWrites) {
  ExpectDefaultForms({
      {"CURRENT_DATE", "DATE", "DATE", true},
      {"current_timestamp()", "TIMESTAMP", "TIMESTAMP", true},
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
TEST_F(MaxdbScriptTest, DropsLeaveOutWhatWentWithTheirTable) {
  ExpectDropsLeaveOutWhatWentWithTheirTable("DROP TRIGGER \"T_U_Customer\" OF \"Customer\"\n;\n");
}

// A table renamed in the model is renamed in place (its rows kept), from the catalog's name; a
// name the model did not change writes nothing.
TEST_F(MaxdbScriptTest, TablesAreRenamedInPlace) {
  ExpectTableRenames({
      {"OLD \"T\"", "RENAME TABLE \"OLD \"\"T\"\"\" TO \"T\"\n;\n"},
      {"T", ""},
  });
}

// The statement forms the review holds the scripts against catch what the server refuses.
TEST_F(MaxdbScriptTest, TheReviewRefusesStatementsOutsideTheServersSyntax) {
  struct tCase {
    const char* statement;
    const char* fault;
  };
  const std::vector<tCase> cases = {
      {"ALTER TABLE \"C\" FOREIGN KEY \"F\" (\"P\") REFERENCES \"P\" (\"ID\") ON DELETE CASCADE", ""},
      {"ALTER TABLE \"C\" ADD CONSTRAINT \"F\" FOREIGN KEY (\"P\") REFERENCES \"P\" (\"ID\")",
       "no documented statement form"},
      {"ALTER TABLE \"C\" FOREIGN KEY \"F\" (\"P\") REFERENCES \"P\" (\"ID\") ON UPDATE CASCADE",
       "no documented statement form"},
      {"DROP TABLE IF EXISTS \"T\"", "no documented statement form"},
      {"CREATE VIEW \"V\" AS\nSELECT \"T\".\"A\" FROM \"T\" ORDER BY \"T\".\"A\"",
       "a view definition with ORDER BY"},
      {"DROP TRIGGER \"T\"", "no documented statement form"},
      {"CREATE TRIGGER \"T\" FOR \"P\" BEFORE DELETE EXECUTE (\nSET n = 0;\n)",
       "no documented statement form"},
      {"CREATE TRIGGER \"T\" FOR \"P\" AFTER DELETE EXECUTE (\n  BEGIN\n    SET n = 0;\n  END;\n)",
       "a ';' before END"},
      {"CREATE TRIGGER \"T\" FOR \"P\" AFTER DELETE EXECUTE (\n  SET n = 0\n)", "a routine not ended by ';'"},
      {"CREATE INDEX \"I\" ON \"T\" (\"A\"", "no documented statement form"},
      {"ALTER TABLE \"C\" ADD CONSTRAINT \"K\" CHECK (A = 'x)", "unbalanced quotes or parentheses"},
  };
  for (const tCase& test : cases) EXPECT_EQ(syntax_fault(test.statement), test.fault) << test.statement;
}

// The server declares the delete rules and refuses a change of a parent key that rows refer to:
// an update rule other than restrict cannot be kept while the key is declared, and the messages
// window says so for each such relationship; no statement names an update rule.
TEST_F(MaxdbScriptTest, ForeignKeysDeclareTheDeleteRulesAndTheMessagesNameTheUpdateRules) {
  Build();
  ASSERT_FALSE(HasFatalFailure());
  const std::string create = Generate("create.sql", kCrDBCreate);
  system_script::expect_texts(
      create,
      {
          {"ALTER TABLE \"PRODUCT\" FOREIGN KEY \"FK_PRODUCT_CATEGORY\" (\"CATEGORY_ID\") REFERENCES "
           "\"CATEGORY\" "
           "(\"ID\") ON DELETE SET DEFAULT\n",
           true},
          {"ALTER TABLE \"ORDER\" FOREIGN KEY \"FK_ORDER_CUSTOMER\" (\"CUSTOMER_ID\") REFERENCES "
           "\"Customer\" "
           "(\"ID\")\n",
           true},
          {"ALTER TABLE \"ORDER_LINE\" FOREIGN KEY \"FK_LINE_ORDER\" (\"ORDER_ID\") REFERENCES \"ORDER\" "
           "(\"ID\") "
           "ON DELETE CASCADE\n",
           true},
          {"ALTER TABLE \"SHIPMENT\" FOREIGN KEY \"FK_SHIPMENT_LINE\"", true},
          {"(\"ORDER_ID\", \"LINE_NO\") ON DELETE SET NULL\n", true},
          {"FOREIGN KEY \"FK_NOTE_CUSTOMER\"", true},
          {"ON UPDATE", false},
          {"ADD CONSTRAINT \"FK_", false},
      });
  ExpectUpdateRuleMessages();
}

// A relationship whose key is not declared is kept by the triggers alone: the after-row triggers
// of both tables check, cascade and refuse with the relationship's name.
TEST_F(MaxdbScriptTest, TriggersKeepTheRulesOfARelationshipWhoseKeyIsNotDeclared) {
  ExpectUndeclaredRelationKeptByTriggers({
      "CREATE TRIGGER \"T_D_P\" FOR \"P\" AFTER DELETE EXECUTE (\nVAR dalvo_rows INTEGER;\n  SET "
      "dalvo_rows = 0;\n"
      "  DELETE FROM \"C\" WHERE \"P_ID\" = :OLD.\"ID\";\n)\n;\n",
      "  IF NEW.\"ID\" <> OLD.\"ID\" THEN\n    UPDATE \"C\" SET \"P_ID\" = :NEW.\"ID\" WHERE \"P_ID\" = "
      ":OLD.\"ID\";\n",
      "CREATE TRIGGER \"T_I_C\" FOR \"C\" AFTER INSERT EXECUTE (\n",
      "    SELECT COUNT(*) INTO :dalvo_rows FROM \"P\" WHERE \"ID\" = :NEW.\"P_ID\";\n    IF dalvo_rows "
      "= 0 THEN\n"
      "      STOP (-29000, 'FK_C_P: the C row has no P row')\n  END;\n",
  });
}

// Defaults as the server spells them: the current date and time as its keywords DATE, TIME and
// TIMESTAMP, whichever spelling the model holds; literals as they stand, bare text as a literal.
TEST_F(MaxdbScriptTest, DefaultsAreWrittenAsTheServerTakesThem) {
  ExpectDefinitions({
      {"CURRENT_DATE", &tBaseTypes::date, "\"V\" DATE DEFAULT DATE,"},
      {"current_timestamp()", &tBaseTypes::timestamp, "\"V\" TIMESTAMP DEFAULT TIMESTAMP,"},
      {"CURRENT_TIMESTAMP", &tBaseTypes::timestamp, "\"V\" TIMESTAMP DEFAULT TIMESTAMP,"},
      // The date or time of the insert as the keyword of the column's type.
      {"CURRENT_TIMESTAMP", &tBaseTypes::date, "\"V\" DATE DEFAULT DATE,"},
      {"CURRENT_DATE", &tBaseTypes::timestamp, "\"V\" TIMESTAMP DEFAULT TIMESTAMP,"},
      {"'it''s'", &tBaseTypes::varchar, "\"V\" VARCHAR(10) DEFAULT 'it''s',"},
      {"plain", &tBaseTypes::varchar, "\"V\" VARCHAR(10) DEFAULT 'plain',"},
      {"-1.5", &tBaseTypes::decimal, "\"V\" FIXED(10,2) DEFAULT -1.5,"},
      {"NULL", &tBaseTypes::integer, "\"V\" INTEGER DEFAULT NULL,"},
      {"USER", &tBaseTypes::varchar, "\"V\" VARCHAR(10) DEFAULT USER,"},
  });
}

// A counter is an INTEGER the server numbers (DEFAULT SERIAL), a column of the type SERIAL too.
TEST_F(MaxdbScriptTest, CountersAreNumberedByTheServer) {
  const int32_t column = OneColumn("Counter", "T", "N", Types().integer);
  ASSERT_FALSE(HasFatalFailure());
  Put(column, "COUNTER", "T");
  const int32_t entity = Entity("S");
  Key(entity, Field(entity, "ID", Types().integer));
  Field(entity, "SERIALNO", 92406);  // the base type SERIAL
  std::string error;
  const std::string script = Script("counter.sql", kCrDBCreate, error);
  EXPECT_EQ(error, "");
  EXPECT_NE(script.find("\"N\" INTEGER DEFAULT SERIAL"), std::string::npos) << script;
  EXPECT_NE(script.find("\"SERIALNO\" INTEGER DEFAULT SERIAL"), std::string::npos) << script;
}

// What the server would refuse stops the script with the object's name, before a statement.
TEST_F(MaxdbScriptTest, StatementsTheServerWouldRefuseAreStopped) {
  // A name of 32 characters and one holding a quote pass, the quote doubled.
  ExpectRefusedThenFitting(
      {
          {"table name of 33 characters", "T23456789012345678901234567890123", "V", "",
           "is longer than 32 characters"},
          {"column name of 33 characters", "T", "C23456789012345678901234567890123", "",
           "is longer than 32 characters"},
          {"an expression as a default", "T", "V", "(1 + 2)", "is an expression, which MAXDB does not take"},
          {"the insert's date as the default of a number", "T", "V", "CURRENT_DATE",
           "which MAXDB takes only for a DATE, TIME or TIMESTAMP column"},
          {"a default whose quotes do not balance", "T", "V", "'open", "whose quotes do not balance"},
      },
      "T2345678901234567890123456789012");
}

// The server has after triggers only: a typed trigger to run before its event is refused with its
// name rather than written to run after it; one without timing runs after.
TEST_F(MaxdbScriptTest, TypedTriggersRunAfterTheirEventOrAreRefused) {
  struct tCase {
    const char* event;
    const char* head;  // "" when refused
  };
  const std::vector<tCase> cases = {
      {"BI", ""},
      {"AU", "CREATE TRIGGER \"T_LOG\" FOR \"T\" AFTER UPDATE EXECUTE (\nSET n = 1;\n)\n;\n"},
      {"D", "CREATE TRIGGER \"T_LOG\" FOR \"T\" AFTER DELETE EXECUTE (\nSET n = 1;\n)\n;\n"},
  };
  int32_t round = 0;
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.event);
    OneColumn("Typed" + std::to_string(++round), "T", "V", Types().integer);
    ASSERT_FALSE(HasFatalFailure());
    AddTrigger(0, table_,
               {{"NAME", "T_LOG"}, {"EVENT", test.event}, {"ACTION", "C"}, {"CODE", "SET n = 1;"}});
    WantAll(kCrDBNothing);
    Want(kCrDBTriggers, kCrDBCreate);
    const std::size_t shown = boxes.Shown().size();
    const std::string script = golden::with_lf(read_file(Run("typed.sql")));
    const std::string error = boxes.Shown().size() > shown ? boxes.Shown().back().text : "";
    if (*test.head == '\0') {
      EXPECT_NE(error.find("the trigger T_LOG runs before its event, and MAXDB has after triggers only"),
                std::string::npos)
          << error;
      EXPECT_EQ(script.find("CREATE TRIGGER"), std::string::npos) << script;
    } else {
      EXPECT_EQ(error, "");
      EXPECT_NE(script.find(test.head), std::string::npos) << script;
    }
  }
}

}  // namespace

}  // namespace maxdb_script_test
