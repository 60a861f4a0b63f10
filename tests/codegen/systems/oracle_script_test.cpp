// The ORACLE templates on the reference model: the CREATE and DROP scripts kept as golden
// scripts, every statement sqlglot's oracle dialect takes parsed, the PL/SQL blocks it cannot
// read listed with the reason; and the cases where the server would refuse or cut a statement.
// No ORACLE server runs here: nothing in this file claims a script ran.

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "codegen/ddl/crdb_set.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/data_object_type_descr.h"
#include "dictionary/objects/data_object_type_el_descr.h"
#include "model/ddl_template.h"
#include "tests/codegen/systems/golden.h"
#include "tests/codegen/systems/parser_check.h"
#include "tests/codegen/systems/system_script_fixture.h"

namespace oracle_script_test {

namespace {

using namespace server_model;
using parser_check::tKnownGap;
using parser_check::tParseResult;

constexpr const char* kOracle = "ORACLE";

const char* const kProcedure =
    "CREATE OR REPLACE PROCEDURE \"P_ORDER_COUNT\" (n OUT INTEGER) AS\nBEGIN\n"
    "  SELECT COUNT(*) INTO n FROM \"ORDER\";\nEND;";

// sqlglot 10.6 reads no PL/SQL: the blocks of the guarded drops, the package of the RI counter,
// the triggers and the procedure are reviewed in the golden scripts instead; it also keeps
// CREATE SEQUENCE as an opaque command and knows neither LONG nor LONG RAW.
const std::vector<tKnownGap> kGaps = {
    {"sqlglot", R"(BEGIN\s+EXECUTE IMMEDIATE)", "an anonymous PL/SQL block (a drop that may miss)"},
    {"sqlglot", R"(CREATE OR REPLACE PACKAGE)", "a PL/SQL package"},
    {"sqlglot", R"(CREATE OR REPLACE TRIGGER)", "a PL/SQL trigger body"},
    {"sqlglot", R"(CREATE OR REPLACE PROCEDURE)", "a PL/SQL procedure body"},
    {"sqlglot", R"((^|\n)CREATE SEQUENCE)", "CREATE SEQUENCE, kept as an opaque command"},
    {"sqlglot", R"(" LONG( RAW)?,)", "the types LONG and LONG RAW"},
};

class OracleScriptTest : public system_script::tSystemScriptTest {
 protected:
  void Build() {
    tReferenceOptions reduced;
    reduced.objects = true;
    reduced.procedureCode = kProcedure;
    reduced.typesApart = {"LONG RAW"};  // the server takes one LONG or LONG RAW column per table
    BuildReference("Reference", kOracle, reduced);
  }
  void ParseChecked(const std::string& script, const char* label) {
    const tParseResult result = parser_check::check_with_sqlglot(script, "/", "oracle");
    SKIP_UNLESS_PARSER(result);
    parser_check::expect_parsed_or_known(result, kGaps, false);
    std::cout << "[oracle " << label << "] sqlglot oracle: " << result.statements.size() << " statements, "
              << result.Parsed() << " parsed, " << result.Refused().size() << " PL/SQL left to the review\n";
  }
};

TEST_F(OracleScriptTest, ReferenceModelScriptsParseAndMatchTheGoldenScripts) {
  Build();
  ASSERT_FALSE(HasFatalFailure());
  ExpectGoldenScripts("oracle",
                      [&](const std::string& script, const char* label) { ParseChecked(script, label); });
}

// What the server declares and what the triggers keep, and the lines of the messages window.
TEST_F(OracleScriptTest, RulesTheServerCannotDeclareGoToTriggers) {
  Build();
  ASSERT_FALSE(HasFatalFailure());
  const std::string create = Generate("create.sql", kCrDBCreate);
  system_script::expect_texts(
      create,
      {
          // delete cascade and set null are declared; no ON UPDATE clause and no SET DEFAULT exist
          {"REFERENCES \"ORDER\" (\"ID\") ON DELETE CASCADE\n/\n", true},
          {"ON DELETE SET NULL\n/\n", true},
          {"ON UPDATE", false},
          {"SET DEFAULT\n", false},
          // the update cascade of FK_ORDER_CUSTOMER is an AFTER UPDATE trigger's counted change
          {"UPDATE \"ORDER\" SET \"CUSTOMER_ID\" = :NEW.\"ID\" WHERE \"CUSTOMER_ID\" = :OLD.\"ID\"", true},
          {"\"DALVO_RI\".action_count := \"DALVO_RI\".action_count + 1;", true},
          // the package is made once, before the first trigger
          {"CREATE OR REPLACE PACKAGE \"DALVO_RI\" AS", true},
          // a plain statement carries no ";" of its own before the separator line
          {")\n;\n/\n", false},
      });
  EXPECT_EQ(create.find("CREATE OR REPLACE PACKAGE"), create.rfind("CREATE OR REPLACE PACKAGE"));
  EXPECT_TRUE(Message("FK_ORDER_CUSTOMER: the server cannot declare ON UPDATE CASCADE; a trigger keeps it"));
  EXPECT_TRUE(
      Message("FK_PRODUCT_CATEGORY: the server cannot declare ON DELETE SET DEFAULT; a trigger keeps it"));
}

// Statements the server or the script runner would refuse or cut are refused with the object's
// name; an index over an already indexed column list is left out with a line.
TEST_F(OracleScriptTest, StatementsTheServerWouldRefuseAreStoppedOrLeftOut) {
  struct tCase {
    const char* name;
    const char* entity;   // a new entity's name
    const char* viewSql;  // a view's stored SQL, when not empty
    const char* message;  // in the box; empty: the script is written
  };
  const std::vector<tCase> cases = {
      {"name of 31 bytes", "T234567890123456789012345678901", "", "is longer than 30 bytes"},
      {"name of 16 two-byte characters",
       "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
       "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
       "", "is longer than 30 bytes"},
      {"view holding a line of only /", "T", "SELECT 1 AS x FROM dual\n/\nDROP TABLE t",
       "a line of only \"/\""},
      {"view holding a line of only ;", "T", "SELECT 1 AS x FROM dual\n;\nDROP TABLE t",
       "a line of only \";\""},
  };
  int32_t round = 0;
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    NewModel("Refused" + std::to_string(++round), kOracle);
    ASSERT_FALSE(HasFatalFailure());
    const int32_t entity = Entity(test.entity);
    Key(entity, Field(entity, "ID", Types().integer));
    if (*test.viewSql != '\0')
      AddObject(model->GetLogViewsDescr(), {{"V_NAME", "V"}, {"AUTO_SQL", "F"}, {"SQL", test.viewSql}});
    std::string error;
    const std::string script = Script("refused.sql", kCrDBCreate, error);
    EXPECT_NE(error.find(test.message), std::string::npos) << error;
    EXPECT_TRUE(script.empty());
  }
}

TEST_F(OracleScriptTest, AnIndexOverAnIndexedColumnListIsLeftOut) {
  NewModel("Indexes", kOracle);
  ASSERT_FALSE(HasFatalFailure());
  const int32_t entity = Entity("T");
  const int32_t id = Field(entity, "ID", Types().integer);
  Key(entity, id);
  const int32_t code = Field(entity, "CODE", Types().varchar, 10);
  AlternateKey(entity, "AK_CODE", {code});
  Index(entity, "IX_ID", {id}, false);           // the primary key's columns
  Index(entity, "UX_CODE", {code}, true);        // the alternate key's
  Index(entity, "IX_BOTH", {id, code}, false);   // a list of its own
  Index(entity, "IX_BOTH2", {id, code}, false);  // the same list again
  const std::string script = golden::with_lf(Generate("indexes.sql", kCrDBCreate));
  EXPECT_EQ(script.find("\"IX_ID\""), std::string::npos) << script;
  EXPECT_EQ(script.find("\"UX_CODE\""), std::string::npos) << script;
  EXPECT_NE(script.find("CREATE INDEX \"IX_BOTH\" ON \"T\" (\"ID\", \"CODE\")\n/\n"), std::string::npos)
      << script;
  EXPECT_EQ(script.find("\"IX_BOTH2\""), std::string::npos) << script;
  for (const char* name : {"IX_ID", "UX_CODE", "IX_BOTH2"})
    EXPECT_TRUE(Message(std::string(name) +
                        ": ORACLE refuses a second index over the same columns; the index is not created"))
        << name;
}

// Defaults as the server takes them: date functions without the empty parentheses of another
// system, a bare text as a literal, an enclosed expression as it stands.
TEST_F(OracleScriptTest, DefaultsAreWrittenAsTheServerTakesThem) {
  ExpectDefaultClauses(kOracle, "\"V\" VARCHAR2(40)",
                       {
                           {"current_timestamp()", " DEFAULT CURRENT_TIMESTAMP NOT NULL"},
                           {"SYSDATE", " DEFAULT SYSDATE NOT NULL"},
                           {"sys_guid()", " DEFAULT SYS_GUID() NOT NULL"},
                           {"now", " DEFAULT 'now' NOT NULL"},
                           {"(1 + 2)", " DEFAULT (1 + 2) NOT NULL"},
                       },
                       ",");
}

// The server drops a table's triggers with the table: a script that drops the tables drops no
// trigger of theirs again (the statement would fail on the missing trigger); one that drops only
// the triggers drops each.
TEST_F(OracleScriptTest, ATableTakesItsTriggersWithIt) {
  Build();
  ASSERT_FALSE(HasFatalFailure());
  ExpectTablesTakeTheirTriggers("EXECUTE IMMEDIATE 'DROP TRIGGER \"T_AU_Customer\"");
}

// The catalog statements (existence tests, readers, the statement at disconnect) are there for
// every kind the system has, and each parses once its "%s" places hold values.
TEST_F(OracleScriptTest, CatalogStatementsParse) {
  NewModel("Catalog", kOracle);
  ASSERT_FALSE(HasFatalFailure());
  const std::vector<system_script::tCatalogCase> cases = {
      {"TABLE", "EXIST"},        {"VIEW", "EXIST"},        {"PROCEDURE", "EXIST"},
      {"FUNCTION", "EXIST"},     {"TRIGGER", "EXIST"},     {"SEQUENCE", "EXIST"},
      {"FIELD", "EXIST"},        {"INDEX", "EXIST"},       {"AK", "EXIST"},
      {"CONSTRAINT", "EXIST"},   {"FK", "EXIST"},          {"TABLE SPACE", "EXIST"},
      {"DataType", "EXIST"},     {"TRIGGER", "GET"},       {"CONSTRAINT", "GET"},
      {"VIEW", "GET"},           {"SEQUENCE", "GET"},      {"PROCEDURE", "GET"},
      {"FUNCTION", "GET"},       {"TABLE SPACE", "GET"},   {"DataType", "GET"},
      {"DataType_Body", "GET"},  {"DataType_Attr", "GET"}, {"DataType_Method", "GET"},
      {"DATABASE", "DISCONNECT"}};
  const std::string script = CatalogScript(kOracle, cases, "/");
  const tParseResult result = parser_check::check_with_sqlglot(script, "/", "oracle");
  SKIP_UNLESS_PARSER(result);
  EXPECT_EQ(result.statements.size(), cases.size());
  parser_check::expect_parsed_or_known(result, {});
  std::cout << "[oracle catalog] " << result.parser << ": " << result.statements.size() << " statements, "
            << result.Parsed() << " parsed\n";
}

// The compared forms of the synchronisation: a model text and the catalog's text for the same
// thing come out alike, and different things stay different.
TEST_F(OracleScriptTest, ComparedFormsMatchWhatTheServerReports) {
  NewModel("Compare", kOracle);
  ASSERT_FALSE(HasFatalFailure());
  const std::vector<system_script::tComparedCase> cases = {
      {"FIELD", "E_DEFAULT", "current_timestamp()", "CURRENT_TIMESTAMP ", true},
      {"FIELD", "E_DEFAULT", "B", "'B' ", true},
      {"FIELD", "E_DEFAULT", "NULL", "", true},
      {"FIELD", "E_DEFAULT", "5", "6", false},
      {"PROCEDURE", "CODE", "CREATE PROCEDURE \"P\" AS\nBEGIN\n  NULL;\nEND;",
       "CREATE OR REPLACE PROCEDURE \"P\" AS\nBEGIN\n  NULL;\nEND;", true},
      {"PROCEDURE", "CODE", "CREATE PROCEDURE \"P\" AS\nBEGIN\n  NULL;\nEND;",
       "CREATE OR REPLACE PROCEDURE \"Q\" AS\nBEGIN\n  NULL;\nEND;", false},
      {"TRIGGER", "CODE", "  :NEW.\"N\" := UPPER(:NEW.\"N\");",
       "BEGIN\n  :NEW.\"N\" := UPPER(:NEW.\"N\");\nEND;\n", true},
      {"TRIGGER", "COMPARE_AUTO_GEN",
       "CREATE OR REPLACE TRIGGER \"T\"\n  BEFORE UPDATE ON \"C\"\n  FOR EACH ROW\nBEGIN\n  NULL;\nEND;\n/\n",
       "BEGIN\n  NULL;\nEND;", true},
  };
  ExpectComparedForms(kOracle, cases);
}

// Table spaces are named in the TABLESPACE clauses of tables and indexes and expected to exist;
// object, array and table types are created from their elements, a type of the model named by
// its name, and dropped without FORCE (which would leave the columns of the type without values).
TEST_F(OracleScriptTest, TableSpacesAndObjectTypes) {
  NewModel("Types", kOracle);
  ASSERT_FALSE(HasFatalFailure());
  const int32_t space = AddObject(model->GetTableSpacesDescr(), {{"NAME", "TS_DATA"}, {"TYPE", "P"}});
  const int32_t entity = Entity("T");
  const int32_t id = Field(entity, "ID", Types().integer);
  Key(entity, id);
  const int32_t code = Field(entity, "CODE", Types().varchar, 10);
  Index(entity, "IX_CODE", {code}, false);
  Store(entity, space);
  ASSERT_FALSE(HasFatalFailure());
  tRef<tTableDescr> indexes(model->NewEntityIndexesDescr(entity));
  for (int32_t record = indexes->First(); record > 0; record = indexes->Skip(record, 1)) {
    tRef<tDescriptor> index(indexes->GetItem(record));
    if (trimmed(field_text(index.Get(), "NAME").Str()) != "IX_CODE") continue;
    ASSERT_TRUE(put_field_text(index.Get(), "I_STORAGE", std::to_string(space).c_str()));
    index->Flush();
  }
  const std::string varchar = std::to_string(Types().varchar);
  const int32_t address =
      AddObject(model->GetDataObjectsTypeDescr(), {{"NAME", "ADDRESS_T"}, {"OBJ_TYPE", "O"}});
  auto element = [&](int32_t type, const model_rows::tValues& values) {
    tRef<tDataObjectsTypeElDescr> elements(model->NewObjectTypeElsDescr(type));
    model_rows::tValues all = {{"I_OBJECT", std::to_string(type)}};
    all.insert(all.end(), values.begin(), values.end());
    AddObject(elements.Get(), all);
  };
  element(address, {{"NAME", "STREET"}, {"ELEM_TYPE", "A"}, {"I_TYPE", varchar}, {"LEN", "40"}});
  element(
      address,
      {{"NAME", "LABEL"}, {"ELEM_TYPE", "F"}, {"SPEC", "FUNCTION LABEL RETURN VARCHAR2"}, {"MEMBER", "T"}});
  AddObject(
      model->GetDataObjectsTypeDescr(),
      {{"NAME", "PHONES_T"}, {"OBJ_TYPE", "A"}, {"I_TYPE", varchar}, {"LEN", "20"}, {"ARRAY_SIZE", "5"}});
  AddObject(
      model->GetDataObjectsTypeDescr(),
      {{"NAME", "ADDRESSES_T"}, {"OBJ_TYPE", "T"}, {"I_TYPE", std::to_string(address)}, {"IS_OBJECT", "T"}});
  const std::string create = Generate("types.sql", kCrDBCreate);
  for (const char* statement : {"CREATE TABLE \"T\" (\n  \"ID\" INTEGER NOT NULL,\n  \"CODE\" "
                                "VARCHAR2(10),\n  CONSTRAINT \"PK_T\" PRIMARY KEY "
                                "(\"ID\")\n) TABLESPACE \"TS_DATA\"\n/\n",
                                "CREATE INDEX \"IX_CODE\" ON \"T\" (\"CODE\") TABLESPACE \"TS_DATA\"\n/\n",
                                "CREATE OR REPLACE TYPE \"ADDRESS_T\" AS OBJECT (\n  \"STREET\" "
                                "VARCHAR2(40),\n  MEMBER FUNCTION LABEL RETURN "
                                "VARCHAR2\n)\n/\n",
                                "CREATE OR REPLACE TYPE \"PHONES_T\" AS VARRAY(5) OF VARCHAR2(20)\n/\n",
                                "CREATE OR REPLACE TYPE \"ADDRESSES_T\" AS TABLE OF \"ADDRESS_T\"\n/\n"})
    EXPECT_NE(create.find(statement), std::string::npos) << statement << "\n" << create;
  EXPECT_EQ(create.find("CREATE TABLESPACE"), std::string::npos);
  EXPECT_TRUE(
      Message("TS_DATA: ORACLE makes a table space with its data files; the script expects it to exist"));
  const std::string drop = Generate("types_drop.sql", kCrDBDrop);
  EXPECT_NE(drop.find("EXECUTE IMMEDIATE 'DROP TYPE \"PHONES_T\"';"), std::string::npos) << drop;
  EXPECT_EQ(drop.find("FORCE"), std::string::npos) << drop;
  EXPECT_EQ(drop.find("DROP TABLESPACE"), std::string::npos) << drop;
}

// A field bound to a sequence takes the sequence's next value on insert when it comes without
// one: the table's before-insert trigger sets it.
TEST_F(OracleScriptTest, ASequenceBoundToAFieldNumbersItsRows) {
  Build();
  ASSERT_FALSE(HasFatalFailure());
  BindOrderIdToSequence();
  ASSERT_FALSE(HasFatalFailure());
  const std::string create = Generate("sequence.sql", kCrDBCreate);
  EXPECT_NE(create.find("CREATE OR REPLACE TRIGGER \"T_BI_ORDER\"\n  BEFORE INSERT ON \"ORDER\"\n  FOR EACH "
                        "ROW\nBEGIN\n  IF :NEW.\"ID\" IS NULL THEN\n    SELECT \"SEQ_ORDER\".NEXTVAL INTO "
                        ":NEW.\"ID\" FROM DUAL;\n  END IF;\n"),
            std::string::npos)
      << create;
}

// A relationship whose key is not declared keeps its rules by triggers: the parent's set null
// after its rows change, the child's checks of a parent row; the child's update check lets the
// counted change of a parent's rule pass unread (the parent's table is changing then, and a row
// trigger may not read it).
TEST_F(OracleScriptTest, AnUndeclaredKeyKeepsItsRulesInTriggers) {
  Build();
  ASSERT_FALSE(HasFatalFailure());
  Undeclare("FK_SHIPMENT_LINE");
  ASSERT_FALSE(HasFatalFailure());
  const std::string create = Generate("undeclared.sql", kCrDBCreate);
  for (const char* text :
       {"CREATE OR REPLACE TRIGGER \"T_AD_ORDER_LINE\"\n  AFTER DELETE ON \"ORDER_LINE\"\n",
        "    UPDATE \"SHIPMENT\" SET \"ORDER_ID\" = NULL, \"LINE_NO\" = NULL WHERE \"ORDER_ID\" = "
        ":OLD.\"ORDER_ID\" AND "
        "\"LINE_NO\" = :OLD.\"LINE_NO\";\n",
        "  IF :NEW.\"ORDER_ID\" IS NOT NULL AND :NEW.\"LINE_NO\" IS NOT NULL THEN\n",
        "  IF \"DALVO_RI\".action_count = 0 AND ((:NEW.\"ORDER_ID\" <> :OLD.\"ORDER_ID\"",
        "      SELECT COUNT(*) INTO dalvo_parents FROM \"ORDER_LINE\" WHERE \"ORDER_ID\" = :NEW.\"ORDER_ID\" "
        "AND "
        "\"LINE_NO\" = :NEW.\"LINE_NO\";\n"})
    EXPECT_NE(create.find(text), std::string::npos) << text << "\n" << create;
  EXPECT_EQ(create.find("ADD CONSTRAINT \"FK_SHIPMENT_LINE\""), std::string::npos);
}

// The server takes one LONG or LONG RAW column per table: a table with two is refused with its
// name and columns, before any statement of the script; one alone is written.
TEST_F(OracleScriptTest, ATableTakesOneLongColumn) {
  constexpr int32_t kLong = 90115;
  constexpr int32_t kLongRaw = 90116;
  struct tCase {
    const char* name;
    std::vector<int32_t> types;
    const char* message;  // empty: the script is written
  };
  const std::vector<tCase> cases = {
      {"one LONG", {kLong}, ""},
      {"one LONG RAW", {kLongRaw}, ""},
      {"LONG and LONG RAW", {kLong, kLongRaw}, "has more than one LONG or LONG RAW column (C1, C2)"},
  };
  int32_t round = 0;
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    NewModel("Long" + std::to_string(++round), kOracle);
    ASSERT_FALSE(HasFatalFailure());
    const int32_t entity = Entity("T");
    Key(entity, Field(entity, "ID", Types().integer));
    int32_t column = 0;
    for (const int32_t type : test.types) Field(entity, "C" + std::to_string(++column), type);
    std::string error;
    const std::string script = Script("long.sql", kCrDBCreate, error);
    if (*test.message == '\0') {
      EXPECT_EQ(error, "");
      EXPECT_NE(script.find("CREATE TABLE \"T\""), std::string::npos) << script;
    } else {
      EXPECT_NE(error.find(test.message), std::string::npos) << error;
      EXPECT_TRUE(script.empty());
    }
  }
}

}  // namespace

}  // namespace oracle_script_test
