// The DB2 templates on the reference model: the CREATE and DROP scripts kept as golden scripts,
// every statement node-sql-parser's db2 dialect takes parsed, the trigger bodies it cannot read
// listed with the reason; how a relationship whose rules the server cannot all declare is kept;
// and the statements the server would refuse. No DB2 server runs here: nothing in this file
// claims a script ran.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "codegen/ddl/crdb_set.h"
#include "dictionary/core/relation_support.h"
#include "model/ddl_template.h"
#include "tests/codegen/systems/golden.h"
#include "tests/codegen/systems/parser_check.h"
#include "tests/codegen/systems/system_script_fixture.h"

namespace db2_script_test {

namespace {

using namespace server_model;
using parser_check::tKnownGap;
using parser_check::tParseResult;

constexpr const char* kDb2 = "DB2";

const char* const kProcedure =
    "CREATE PROCEDURE \"P_ORDER_COUNT\" (OUT N INTEGER)\nLANGUAGE SQL\nBEGIN\n"
    "  SELECT COUNT(*) INTO N FROM \"ORDER\";\nEND";

class Db2ScriptTest : public system_script::tSystemScriptTest {
 protected:
  void Build() {
    tReferenceOptions reduced;
    reduced.objects = true;
    reduced.procedureCode = kProcedure;
    reduced.nameLength = 18;  // the server's tables, indexes and constraints
    BuildReference("Reference", kDb2, reduced);
  }
  void ParseChecked(const std::string& script, const std::vector<tKnownGap>& gaps, const char* label) {
    const tParseResult result = parser_check::check_with_node_sql_parser(script, ";", "db2");
    SKIP_UNLESS_PARSER(result);
    parser_check::expect_parsed_or_known(result, gaps, false);
    std::cout << "[db2 " << label << "] node-sql-parser db2: " << result.statements.size() << " statements, "
              << result.Parsed() << " parsed, " << result.Refused().size() << " left to the review\n";
  }
};

// node-sql-parser's db2 grammar has no triggers, sequences, SQL procedures, indexes or views,
// and no LONG VARCHAR: those statements are reviewed in the golden scripts.
const std::vector<tKnownGap> kGaps = {
    {"node-sql-parser", R"((^|\n)CREATE TRIGGER)", "a trigger with a BEGIN ATOMIC body"},
    {"node-sql-parser", R"((^|\n)CREATE SEQUENCE)", "CREATE SEQUENCE"},
    {"node-sql-parser", R"((^|\n)CREATE PROCEDURE)", "an SQL procedure"},
    {"node-sql-parser", R"((^|\n)CREATE (UNIQUE )?INDEX)", "CREATE INDEX"},
    {"node-sql-parser", R"((^|\n)CREATE VIEW)", "CREATE VIEW"},
    {"node-sql-parser", R"((^|\n)DROP (SEQUENCE|PROCEDURE|FUNCTION|TRIGGER|VIEW))",
     "a drop of a sequence, procedure, function, trigger or view"},
    {"node-sql-parser", R"(" LONG VARCHAR,)", "the type LONG VARCHAR"},
};

TEST_F(Db2ScriptTest, ReferenceModelScriptsParseAndMatchTheGoldenScripts) {
  Build();
  ASSERT_FALSE(HasFatalFailure());
  ExpectGoldenScripts(
      "db2", [&](const std::string& script, const char* label) { ParseChecked(script, kGaps, label); });
}

// The declared key keeps the rules the server declares; one it cannot declare beside the key
// (the server checks the key before its AFTER triggers run) is named as not kept and gets no
// trigger statement; a relationship whose key is not declared keeps every rule by triggers. An
// RI trigger left without a statement is not written, and a BEFORE trigger changes no rows.
TEST_F(Db2ScriptTest, RulesTheServerCannotDeclareAreKeptOnlyWithoutADeclaredKey) {
  Build();
  ASSERT_FALSE(HasFatalFailure());
  // FK_SHIPMENT_LINE (set null on delete and update) keeps its rules by triggers.
  Undeclare("FK_SHIPMENT_LINE");
  ASSERT_FALSE(HasFatalFailure());
  const std::string create = Generate("create.sql", kCrDBCreate);
  system_script::expect_texts(
      create,
      {
          // declared: delete cascade, delete set null, restrict; never an ON UPDATE rule
          {"ADD CONSTRAINT \"FK_ORDER_CUSTOMER\" FOREIGN KEY (\"CUSTOMER_ID\") REFERENCES \"Customer\" "
           "(\"ID\")\n;",
           true},
          {"ADD CONSTRAINT \"FK_LINE_ORDER\" FOREIGN KEY (\"ORDER_ID\") REFERENCES \"ORDER\" (\"ID\") ON "
           "DELETE "
           "CASCADE\n;",
           true},
          {"ADD CONSTRAINT \"FK_EMPLOYEE_MANAGE\" FOREIGN KEY (\"MANAGER_ID\") REFERENCES \"EMPLOYEE\" "
           "(\"ID\") "
           "ON DELETE SET NULL",
           true},
          {"ON UPDATE", false},
          // the update cascade of FK_ORDER_CUSTOMER cannot be kept beside its key: no trigger for it
          {"UPDATE \"ORDER\" SET \"CUSTOMER_ID\"", false},
          // FK_SHIPMENT_LINE without a declared key: its triggers keep both rules and the child's checks
          {"ADD CONSTRAINT \"FK_SHIPMENT_LINE\"", false},
          {"  UPDATE \"SHIPMENT\" SET \"ORDER_ID\" = NULL, \"LINE_NO\" = NULL WHERE \"ORDER_ID\" = "
           "O.\"ORDER_ID\" AND "
           "\"LINE_NO\" = O.\"LINE_NO\";\n",
           true},
          {"NOT EXISTS (SELECT 1 FROM \"ORDER_LINE\" WHERE \"ORDER_ID\" = N.\"ORDER_ID\" AND \"LINE_NO\" = "
           "N.\"LINE_NO\")",
           true},
          // a body is never empty
          {"BEGIN ATOMIC\nEND", false},
      });
  for (const std::string& statement : parser_check::split_script(create, ";")) {
    if (statement.find("NO CASCADE BEFORE") == std::string::npos) continue;
    EXPECT_EQ(statement.find("\n  UPDATE "), std::string::npos) << statement;
    EXPECT_EQ(statement.find("\n  DELETE FROM "), std::string::npos) << statement;
  }
  EXPECT_TRUE(
      Message("FK_ORDER_CUSTOMER: the server cannot declare ON UPDATE CASCADE, and checks the declared key "
              "before its triggers run: the rule is not kept (a relationship whose key is not declared keeps "
              "it by triggers)"));
}

TEST_F(Db2ScriptTest, StatementsTheServerWouldRefuseAreStopped) {
  struct tCase {
    const char* name;
    const char* entity;
    const char* column;
    const char* defaultValue;
    const char* message;
  };
  const std::vector<tCase> cases = {
      {"table name of 19 characters", "T234567890123456789", "V", "", "is longer than 18 characters"},
      {"column name of 31 characters", "T", "C234567890123456789012345678901", "",
       "is longer than 30 characters"},
      {"an expression as a default", "T", "V", "(1 + 2)", "is an expression, which DB2 does not take"},
      {"the insert's date as the default of a number", "T", "V", "CURRENT_DATE",
       "which DB2 takes only for a DATE, TIME or TIMESTAMP column"},
  };
  int32_t round = 0;
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    NewModel("Refused" + std::to_string(++round), kDb2);
    ASSERT_FALSE(HasFatalFailure());
    const int32_t entity = Entity(test.entity);
    Key(entity, Field(entity, "ID", Types().integer));
    const int32_t column = Field(entity, test.column, Types().integer);
    if (*test.defaultValue != '\0') Put(column, "E_DEFAULT", test.defaultValue);
    std::string error;
    const std::string script = Script("refused.sql", kCrDBCreate, error);
    EXPECT_NE(error.find(test.message), std::string::npos) << error;
    EXPECT_TRUE(script.empty());
  }
}

// Literals and the user register as the model holds them.
TEST_F(Db2ScriptTest, DefaultsAreWrittenAsTheServerTakesThem) {
  ExpectDefaultClauses(kDb2, "\"V\" VARCHAR(40)",
                       {
                           {"'it''s'", " NOT NULL DEFAULT 'it''s',"},
                           {"USER", " NOT NULL DEFAULT USER,"},
                       },
                       "");
}

// The date and time of the insert as the register of the column's type (DB2 takes CURRENT DATE
// only for a DATE column ...), in the standard spelling, whichever spelling the model holds.
TEST_F(Db2ScriptTest, TheInsertsDateOrTimeIsTheRegisterOfTheColumnsType) {
  const struct {
    const char* given;
    int32_t tBaseTypes::*type;
    const char* written;
  } cases[] = {
      {"CURRENT DATE", &tBaseTypes::date, "\"V\" DATE DEFAULT CURRENT_DATE"},
      {"current timestamp", &tBaseTypes::timestamp, "\"V\" TIMESTAMP DEFAULT CURRENT_TIMESTAMP"},
      {"current_timestamp()", &tBaseTypes::timestamp, "\"V\" TIMESTAMP DEFAULT CURRENT_TIMESTAMP"},
      {"CURRENT_TIMESTAMP", &tBaseTypes::date, "\"V\" DATE DEFAULT CURRENT_DATE"},
      {"CURRENT_DATE", &tBaseTypes::timestamp, "\"V\" TIMESTAMP DEFAULT CURRENT_TIMESTAMP"},
  };
  int32_t round = 0;
  for (const auto& test : cases) {
    SCOPED_TRACE(test.given);
    NewModel("Now" + std::to_string(++round), kDb2);
    ASSERT_FALSE(HasFatalFailure());
    const int32_t entity = Entity("T");
    Key(entity, Field(entity, "ID", Types().integer));
    Put(Field(entity, "V", Types().*test.type), "E_DEFAULT", test.given);
    std::string error;
    const std::string script = Script("now.sql", kCrDBCreate, error);
    EXPECT_EQ(error, "");
    EXPECT_NE(script.find(test.written), std::string::npos) << script;
  }
}

// The server drops a table's triggers with the table: a script that drops the tables drops no
// trigger of theirs again (the statement would fail on the missing trigger); one that drops only
// the triggers drops each.
TEST_F(Db2ScriptTest, ATableTakesItsTriggersWithIt) {
  Build();
  ASSERT_FALSE(HasFatalFailure());
  ExpectTablesTakeTheirTriggers("DROP TRIGGER \"T_AU_Customer\"");
}

// The catalog statements (existence tests, readers, the statement at disconnect) are there for
// every kind the system has, and each parses once its "%s" places hold values.
TEST_F(Db2ScriptTest, CatalogStatementsParse) {
  NewModel("Catalog", kDb2);
  ASSERT_FALSE(HasFatalFailure());
  const std::vector<system_script::tCatalogCase> cases = {
      {"TABLE", "EXIST"},   {"VIEW", "EXIST"},       {"PROCEDURE", "EXIST"}, {"FUNCTION", "EXIST"},
      {"TRIGGER", "EXIST"}, {"SEQUENCE", "EXIST"},   {"FIELD", "EXIST"},     {"INDEX", "EXIST"},
      {"AK", "EXIST"},      {"CONSTRAINT", "EXIST"}, {"FK", "EXIST"},        {"TABLE SPACE", "EXIST"},
      {"TRIGGER", "GET"},   {"CONSTRAINT", "GET"},   {"VIEW", "GET"},        {"SEQUENCE", "GET"},
      {"PROCEDURE", "GET"}, {"FUNCTION", "GET"},     {"TABLE SPACE", "GET"}, {"DATABASE", "DISCONNECT"}};
  const std::string script = CatalogScript(kDb2, cases, ";");
  const tParseResult result = parser_check::check_with_node_sql_parser(script, ";", "db2");
  SKIP_UNLESS_PARSER(result);
  EXPECT_EQ(result.statements.size(), cases.size());
  parser_check::expect_parsed_or_known(
      result, {{"node-sql-parser", R"(CURRENT SCHEMA)", "the special register CURRENT SCHEMA"},
               {"node-sql-parser", R"(\nCOMMIT\s*$)", "COMMIT"}});
  std::cout << "[db2 catalog] " << result.parser << ": " << result.statements.size() << " statements, "
            << result.Parsed() << " parsed\n";
}

// The compared forms of the synchronisation: a model text and the catalog's text for the same
// thing come out alike, and different things stay different.
TEST_F(Db2ScriptTest, ComparedFormsMatchWhatTheServerReports) {
  NewModel("Compare", kDb2);
  ASSERT_FALSE(HasFatalFailure());
  const std::vector<system_script::tComparedCase> cases = {
      {"FIELD", "E_DEFAULT", "current_timestamp()", "CURRENT TIMESTAMP", true},
      {"FIELD", "E_DEFAULT", "B", "'B'", true},
      {"FIELD", "E_DEFAULT", "NULL", "", true},
      {"FIELD", "E_DEFAULT", "5", "6", false},
      {"VIEW", "CODE", "SELECT \"ID\" FROM \"T\"", "CREATE VIEW \"V\" AS SELECT \"ID\" FROM \"T\"", true},
      {"PROCEDURE", "CODE", "CREATE PROCEDURE \"P\" () BEGIN END", "CREATE PROCEDURE \"P\" () BEGIN END",
       true},
      {"TRIGGER", "CODE", "  SET N.\"N\" = UPPER(N.\"N\");",
       "CREATE TRIGGER \"T\" NO CASCADE BEFORE INSERT ON \"C\" REFERENCING NEW AS N FOR EACH ROW MODE "
       "DB2SQL\n"
       "BEGIN ATOMIC\n  SET N.\"N\" = UPPER(N.\"N\");\nEND",
       true},
      {"TRIGGER", "CODE", "  SET N.\"N\" = 1;",
       "CREATE TRIGGER \"T\" NO CASCADE BEFORE INSERT ON \"C\" REFERENCING NEW AS N FOR EACH ROW MODE "
       "DB2SQL\n"
       "BEGIN ATOMIC\n  SET N.\"N\" = 2;\nEND",
       false},
  };
  ExpectComparedForms(kDb2, cases);
}

// A table space is named in the IN clause of its tables and expected to exist; the script never
// makes or drops one.
TEST_F(Db2ScriptTest, TablesNameTheirTableSpace) {
  NewModel("Spaces", kDb2);
  ASSERT_FALSE(HasFatalFailure());
  const int32_t space = AddObject(model->GetTableSpacesDescr(), {{"NAME", "TS_DATA"}, {"TYPE", "P"}});
  const int32_t entity = Entity("T");
  Key(entity, Field(entity, "ID", Types().integer));
  Store(entity, space);
  ASSERT_FALSE(HasFatalFailure());
  const std::string create = Generate("spaces.sql", kCrDBCreate);
  EXPECT_NE(create.find("  CONSTRAINT \"PK_T\" PRIMARY KEY (\"ID\")\n) IN \"TS_DATA\"\n;\n"),
            std::string::npos)
      << create;
  EXPECT_EQ(create.find("TABLESPACE"), std::string::npos) << create;
  EXPECT_TRUE(
      Message("TS_DATA: DB2 makes a table space with its containers; the script expects it to exist"));
  const std::string drop = Generate("spaces_drop.sql", kCrDBDrop);
  EXPECT_EQ(drop.find("TABLESPACE"), std::string::npos) << drop;
}

// A field bound to a sequence takes the sequence's next value on insert when it comes without
// one: the table's before-insert trigger sets it.
TEST_F(Db2ScriptTest, ASequenceBoundToAFieldNumbersItsRows) {
  Build();
  ASSERT_FALSE(HasFatalFailure());
  BindOrderIdToSequence();
  ASSERT_FALSE(HasFatalFailure());
  const std::string create = Generate("sequence.sql", kCrDBCreate);
  EXPECT_NE(create.find("CREATE TRIGGER \"T_BI_ORDER\" NO CASCADE BEFORE INSERT ON \"ORDER\"\n  REFERENCING "
                        "NEW AS N\n  FOR EACH ROW MODE DB2SQL\nBEGIN ATOMIC\n  IF N.\"ID\" IS NULL THEN\n    "
                        "SET N.\"ID\" = NEXT VALUE FOR \"SEQ_ORDER\";\n  END IF;\n"),
            std::string::npos)
      << create;
}

}  // namespace

}  // namespace db2_script_test
