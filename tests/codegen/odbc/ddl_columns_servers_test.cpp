// The column parts of the MYSQL 5 and FIREBIRD (DIALECT 3) CREATE TABLE on real servers:
// alternate keys as unique constraints, field rules as checks and defaults of every agreed form,
// read back from the catalog and proven by inserts; and hostile model texts, each refused before
// anything is written or run without a statement beyond the model's own (a sentinel table
// survives every case).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "tests/codegen/odbc/server_model_fixture.h"

namespace ddl_columns_servers_test {

namespace {

using server_model::kFirebird;
using server_model::kMysql;
using server_model::tBaseTypes;
using server_model::tFirebirdServer;

class DdlColumnsTest : public server_model::tServerModelTest {};

// ---------------------------------------------------------------------------------------------
// Alternate keys, field rules and defaults

// ITEMS: a key, two alternate keys (one of two columns), a rule of the field's own and a rule of
// the model, and a default of every agreed form.
class DdlColumnsModelTest : public DdlColumnsTest {
 protected:
  void Build(const std::string& dbms) {
    NewModel(dbms == kFirebird ? "FbColumns" : "MyColumns", dbms);
    if (HasFatalFailure()) return;
    const tBaseTypes& types = Types();
    const bool firebird = dbms == kFirebird;
    const int32_t items = Entity("ITEMS");
    const int32_t id = Field(items, "ID", types.integer);
    Key(items, id);
    const int32_t code = Field(items, "CODE", types.varchar, 10);
    Put(code, "NULL", "F");
    Put(code, "E_DEFAULT", "'A'");
    const int32_t owner = Field(items, "OWNER", types.varchar, 20);
    Put(owner, "E_DEFAULT", "'O''Brien'");
    const int32_t legacy = Field(items, "LEGACY", types.varchar, 10);
    Put(legacy, "E_DEFAULT", "B");  // bare text of an older model
    const int32_t qty = Field(items, "QTY", types.integer);
    Put(qty, "E_DEFAULT", "5");
    Put(qty, "RULE_EXP", "QTY >= 0");
    const int32_t note = Field(items, "NOTE", types.varchar, 20);
    Put(note, "E_DEFAULT", "NULL");
    const int32_t day = Field(items, "DAY", types.date);
    Put(day, "E_DEFAULT", "CURRENT_DATE");
    const int32_t stamp = Field(items, "STAMP", types.timestamp);
    Put(stamp, "E_DEFAULT", firebird ? "CURRENT_TIMESTAMP" : "current_timestamp()");
    const int32_t tag = Field(items, "TAG", types.varchar, 40);
    Put(tag, "E_DEFAULT", firebird ? "'it''s'" : "(UUID())");
    const int32_t price = Field(items, "PRICE", types.decimal, 10, 2);
    Rule(price, "R_PRICE", "PRICE < 1000");
    AlternateKey(items, "AK_CODE", {code});
    AlternateKey(items, "AK_OWNER_DAY", {owner, day});
  }
};

TEST_F(DdlColumnsModelTest, MariaDbKeepsAlternateKeysChecksAndDefaults) {
  Build(kMysql);
  std::string error;
  const std::string script = CreateScript("columns.sql", error);
  ASSERT_EQ(error, "");
  // Without a server the script is still read: each default in its agreed form.
  for (const char* line :
       {"`CODE` VARCHAR(10) NOT NULL DEFAULT 'A',", "`OWNER` VARCHAR(20) DEFAULT 'O''Brien',",
        "`LEGACY` VARCHAR(10) DEFAULT 'B',", "`QTY` INT DEFAULT 5,", "`NOTE` VARCHAR(20) DEFAULT NULL,",
        "`DAY` DATE DEFAULT CURRENT_DATE,", "`STAMP` TIMESTAMP DEFAULT current_timestamp(),",
        "`TAG` VARCHAR(40) DEFAULT (UUID()),", "CONSTRAINT `AK_OWNER_DAY` UNIQUE (`OWNER`, `DAY`),",
        "CHECK (QTY >= 0),", "CHECK (PRICE < 1000)\n"}) {
    EXPECT_NE(script.find(line), std::string::npos) << line << "\n" << script;
  }
  if (!Maria("columns")) {
    if (HasFailure()) return;
    GTEST_SKIP() << "MariaDB tests skipped: " << odbc_servers::tOdbcServers::Get().Maria().missing;
  }
  ASSERT_TRUE(MariaRun(script)) << odbc_object()->LastError.Str() << "\n" << script;
  EXPECT_EQ(MariaRows("SELECT CONSTRAINT_NAME, GROUP_CONCAT(COLUMN_NAME ORDER BY ORDINAL_POSITION) FROM "
                      "information_schema.KEY_COLUMN_USAGE WHERE TABLE_SCHEMA = 'columns' GROUP BY "
                      "CONSTRAINT_NAME ORDER BY 1"),
            (std::vector<std::string>{"AK_CODE|CODE", "AK_OWNER_DAY|OWNER,DAY", "PRIMARY|ID"}));
  EXPECT_EQ(MariaRows("SELECT CONSTRAINT_TYPE, COUNT(*) FROM information_schema.TABLE_CONSTRAINTS WHERE "
                      "CONSTRAINT_SCHEMA = 'columns' GROUP BY 1 ORDER BY 1"),
            (std::vector<std::string>{"CHECK|2", "PRIMARY KEY|1", "UNIQUE|2"}));
  ASSERT_TRUE(MariaRun("INSERT INTO `ITEMS` (`ID`) VALUES (1)")) << odbc_object()->LastError.Str();
  EXPECT_EQ(MariaRows("SELECT CODE, OWNER, LEGACY, QTY, NOTE IS NULL, DAY = CURRENT_DATE, STAMP IS NOT NULL, "
                      "LENGTH(TAG) FROM `ITEMS`"),
            (std::vector<std::string>{"A|O'Brien|B|5|1|1|1|36"}));
  // Each row below breaks one constraint and is refused.
  for (const char* violating : {
           "INSERT INTO `ITEMS` (`ID`, `OWNER`) VALUES (2, 'x')",  // CODE 'A' again
           "INSERT INTO `ITEMS` (`ID`, `CODE`, `QTY`) VALUES (3, 'C3', -1)",
           "INSERT INTO `ITEMS` (`ID`, `CODE`, `PRICE`) VALUES (4, 'C4', 5000)",
           "INSERT INTO `ITEMS` (`ID`, `CODE`, `OWNER`, `DAY`) VALUES (5, 'C5', 'O''Brien', CURRENT_DATE)",
       }) {
    EXPECT_FALSE(MariaRun(violating)) << violating;
  }
  EXPECT_TRUE(
      MariaRun("INSERT INTO `ITEMS` (`ID`, `CODE`, `OWNER`, `QTY`, `PRICE`) VALUES (6, 'C6', 'z', 0, 999)"))
      << odbc_object()->LastError.Str();
}

TEST_F(DdlColumnsModelTest, FirebirdKeepsAlternateKeysChecksAndDefaults) {
  Build(kFirebird);
  std::string error;
  const std::string script = CreateScript("columns.sql", error);
  ASSERT_EQ(error, "");
  for (const char* line :
       {"\"CODE\" VARCHAR(10) DEFAULT 'A' NOT NULL,", "\"LEGACY\" VARCHAR(10) DEFAULT 'B',",
        "\"STAMP\" TIMESTAMP DEFAULT CURRENT_TIMESTAMP,", "\"TAG\" VARCHAR(40) DEFAULT 'it''s',",
        "CONSTRAINT \"AK_OWNER_DAY\" UNIQUE (\"OWNER\", \"DAY\"),", "CHECK (PRICE < 1000)\n"}) {
    EXPECT_NE(script.find(line), std::string::npos) << line << "\n" << script;
  }
  tFirebirdServer* server = Firebird();
  if (server == nullptr) {
    if (HasFailure()) return;
    GTEST_SKIP() << "Firebird tests skipped: " << tFirebirdServer::Shared().SkipReason();
  }
  const std::string file = temp / "columns.sql";
  std::string output;
  ASSERT_TRUE(server->CreateDatabase("columns", output)) << output;
  ASSERT_TRUE(server->RunScript("columns", file, output)) << output << "\n" << script;
  EXPECT_EQ(
      FirebirdRows(*server, "columns",
                   "SELECT TRIM(c.RDB$CONSTRAINT_TYPE) || '|' || TRIM(c.RDB$CONSTRAINT_NAME) || '|' || "
                   "TRIM(s.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS c JOIN RDB$INDEX_SEGMENTS s ON "
                   "s.RDB$INDEX_NAME = c.RDB$INDEX_NAME WHERE c.RDB$CONSTRAINT_TYPE = 'UNIQUE' AND "
                   "c.RDB$RELATION_NAME = 'ITEMS' ORDER BY "
                   "c.RDB$CONSTRAINT_NAME, s.RDB$FIELD_POSITION;"),
      (std::vector<std::string>{"UNIQUE|AK_CODE|CODE", "UNIQUE|AK_OWNER_DAY|OWNER",
                                "UNIQUE|AK_OWNER_DAY|DAY"}));
  EXPECT_EQ(
      FirebirdRows(*server, "columns",
                   "SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_TYPE = 'CHECK' AND "
                   "RDB$RELATION_NAME = 'ITEMS';"),
      (std::vector<std::string>{"2"}));
  EXPECT_TRUE(server->Query("columns", "INSERT INTO \"ITEMS\" (\"ID\") VALUES (1);\nCOMMIT;", output))
      << output;
  EXPECT_EQ(FirebirdRows(
                *server, "columns",
                "SELECT CODE || '|' || OWNER || '|' || LEGACY || '|' || QTY || '|' || IIF(NOTE IS NULL, 1, "
                "0) || '|' || IIF(\"DAY\" = CURRENT_DATE, 1, 0) || '|' || IIF(STAMP IS NULL, 0, 1) || '|' "
                "|| TAG FROM \"ITEMS\";"),
            (std::vector<std::string>{"A|O'Brien|B|5|1|1|1|it's"}));
  for (const char* violating : {
           "INSERT INTO \"ITEMS\" (\"ID\", \"OWNER\") VALUES (2, 'x');",
           "INSERT INTO \"ITEMS\" (\"ID\", \"CODE\", \"QTY\") VALUES (3, 'C3', -1);",
           "INSERT INTO \"ITEMS\" (\"ID\", \"CODE\", \"PRICE\") VALUES (4, 'C4', 5000);",
           "INSERT INTO \"ITEMS\" (\"ID\", \"CODE\", \"OWNER\", \"DAY\") VALUES (5, 'C5', 'O''Brien', "
           "CURRENT_DATE);",
       }) {
    EXPECT_FALSE(server->Query("columns", violating, output)) << violating << "\n" << output;
  }
  EXPECT_TRUE(server->Query("columns",
                            "INSERT INTO \"ITEMS\" (\"ID\", \"CODE\", \"OWNER\", \"QTY\", \"PRICE\") VALUES "
                            "(6, 'C6', 'z', 0, 999);",
                            output))
      << output;
}

// Mixed-case fields with rules typed as the user sees the fields (Total, "Unit Price" with its
// blank): a field rule, a rule of the model and a check of the table name them as spelled, and
// Firebird 3 creates the table and keeps each rule.
TEST_F(DdlColumnsTest, FirebirdRulesNameMixedCaseFieldsAsTheUserTypesThem) {
  NewModel("FbMixed", kFirebird);
  ASSERT_FALSE(HasFatalFailure());
  const int32_t lines = Entity("Lines");
  Key(lines, Field(lines, "Id", Types().integer));
  const int32_t total = Field(lines, "Total", Types().integer);
  Put(total, "RULE_EXP", "Total >= 0");
  const int32_t price = Field(lines, "Unit Price", Types().decimal, 10, 2);
  Rule(price, "R_UNIT_PRICE", "\"Unit Price\" < 1000");
  Field(lines, "Note", Types().varchar, 20);
  Constraint(lines, "CK_NOTE", "Note <> 'void' OR Total = 0");
  std::string error;
  const std::string script = CreateScript("mixed.sql", error);
  ASSERT_EQ(error, "");
  tFirebirdServer* server = Firebird();
  if (server == nullptr) {
    if (HasFailure()) return;
    GTEST_SKIP() << "Firebird tests skipped: " << tFirebirdServer::Shared().SkipReason();
  }
  std::string output;
  ASSERT_TRUE(server->CreateDatabase("mixed", output)) << output;
  ASSERT_TRUE(server->RunScript("mixed", temp / "mixed.sql", output)) << output << "\n" << script;
  const struct {
    const char* values;  // Id, Total, Unit Price, Note
    bool accepted;
  } rows[] = {
      {"1, 3, 9.5, 'fine'", true},   {"2, -1, 9.5, 'fine'", false},  // the field rule
      {"3, 3, 5000, 'fine'", false},                                 // the model's rule
      {"4, 3, 9.5, 'void'", false},                                  // the table's check
      {"5, 0, 9.5, 'void'", true},
  };
  for (const auto& row : rows) {
    const std::string insert =
        std::string("INSERT INTO \"Lines\" (\"Id\", \"Total\", \"Unit Price\", \"Note\") VALUES (") +
        row.values + ");\nCOMMIT;";
    EXPECT_EQ(server->Query("mixed", insert, output), row.accepted) << insert << "\n"
                                                                    << output << "\n"
                                                                    << script;
  }
}

// Firebird converts a default to the column's type only at the insert: the insert's date on a
// TIME column, or its time on a DATE one, is written as the context variable of the column's own
// type, and an insert that takes the defaults runs on Firebird 3.
TEST_F(DdlColumnsTest, FirebirdWritesTheInsertsDateOrTimeOfTheColumnsType) {
  constexpr int32_t kTime = 91612;  // FIREBIRD (DIALECT 3) TIME
  NewModel("FbNow", kFirebird);
  ASSERT_FALSE(HasFatalFailure());
  const int32_t items = Entity("ITEMS");
  Key(items, Field(items, "ID", Types().integer));
  Put(Field(items, "AT_TIME", kTime), "E_DEFAULT", "CURRENT_DATE");
  Put(Field(items, "ON_DAY", Types().date), "E_DEFAULT", "current_time()");
  Put(Field(items, "STAMP", Types().timestamp), "E_DEFAULT", "CURRENT_DATE");
  std::string error;
  const std::string script = CreateScript("fb_now.sql", error);
  ASSERT_EQ(error, "");
  for (const char* line : {"\"AT_TIME\" TIME DEFAULT CURRENT_TIME,", "\"ON_DAY\" DATE DEFAULT CURRENT_DATE,",
                           "\"STAMP\" TIMESTAMP DEFAULT CURRENT_DATE,"})
    EXPECT_NE(script.find(line), std::string::npos) << line << "\n" << script;
  tFirebirdServer* server = Firebird();
  if (server == nullptr) {
    if (HasFailure()) return;
    GTEST_SKIP() << "Firebird tests skipped: " << tFirebirdServer::Shared().SkipReason();
  }
  const std::string file = temp / "fb_now.sql";
  std::string output;
  ASSERT_TRUE(server->CreateDatabase("fbnow", output)) << output;
  ASSERT_TRUE(server->RunScript("fbnow", file, output)) << output << "\n" << script;
  EXPECT_TRUE(server->Query("fbnow", "INSERT INTO \"ITEMS\" (\"ID\") VALUES (1);\nCOMMIT;", output))
      << output;
  EXPECT_EQ(
      FirebirdRows(*server, "fbnow",
                   "SELECT IIF(AT_TIME IS NULL, 0, 1) || '|' || IIF(ON_DAY = CURRENT_DATE, 1, 0) || '|' || "
                   "IIF(STAMP IS NULL, 0, 1) FROM \"ITEMS\";"),
      (std::vector<std::string>{"1|1|1"}));
}

// Firebird takes a literal, NULL or a context variable as a default: a context variable written
// with empty parentheses (a model made for another system) is written bare, an expression is
// refused with the field's name before anything is written.
TEST_F(DdlColumnsTest, FirebirdDefaultsAreContextVariablesOrRefused) {
  const struct {
    const char* value;
    const char* written;  // the column's line; null when refused
  } cases[] = {
      {"current_timestamp()", "\"STAMP\" TIMESTAMP DEFAULT CURRENT_TIMESTAMP,"},
      {"LOCALTIMESTAMP( )", "\"STAMP\" TIMESTAMP DEFAULT LOCALTIMESTAMP,"},
      {"CURRENT_TIMESTAMP(3)", "\"STAMP\" TIMESTAMP DEFAULT CURRENT_TIMESTAMP(3),"},
      {"(CURRENT_TIMESTAMP)", nullptr},
      {"(1 + 2)", nullptr},
  };
  int number = 0;
  for (const auto& test : cases) {
    SCOPED_TRACE(test.value);
    NewModel("FbDefault" + std::to_string(++number), kFirebird);
    if (HasFatalFailure()) return;
    const int32_t items = Entity("ITEMS");
    Key(items, Field(items, "ID", Types().integer));
    const int32_t stamp = Field(items, "STAMP", Types().timestamp);
    Put(stamp, "E_DEFAULT", test.value);
    Field(items, "NOTE", Types().varchar, 10);
    std::string error;
    const std::string script = CreateScript("fb_default" + std::to_string(number) + ".sql", error);
    if (test.written == nullptr) {
      EXPECT_NE(
          error.find(std::string("the default of the field ITEMS.STAMP is an expression, which FIREBIRD "
                                 "does not take as a default: ") +
                     test.value),
          std::string::npos)
          << error;
      continue;
    }
    ASSERT_EQ(error, "");
    EXPECT_NE(script.find(test.written), std::string::npos) << script;
  }
}

// A key whose only field was deleted is left out, with a line in the messages window; the other
// key stays.
TEST_F(DdlColumnsTest, AnAlternateKeyWithoutFieldsIsLeftOutWithAMessage) {
  for (const char* dbms : {kMysql, kFirebird}) {
    SCOPED_TRACE(dbms);
    NewModel(std::string(dbms == kMysql ? "MyGone" : "FbGone"), dbms);
    if (HasFatalFailure()) return;
    const int32_t items = Entity("ITEMS");
    Key(items, Field(items, "ID", Types().integer));
    const int32_t code = Field(items, "CODE", Types().varchar, 10);
    const int32_t gone = Field(items, "GONE", Types().varchar, 10);
    AlternateKey(items, "AK_CODE", {code});
    AlternateKey(items, "AK_GONE", {gone});
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(items));
    ASSERT_TRUE(fields->DeleteAt(fields->FindName("GONE")));
    host.calls.clear();
    std::string error;
    const std::string script =
        CreateScript(std::string("gone_") + (dbms == kMysql ? "my" : "fb") + ".sql", error);
    ASSERT_EQ(error, "");
    EXPECT_NE(script.find("AK_CODE"), std::string::npos) << script;
    EXPECT_EQ(script.find("AK_GONE"), std::string::npos) << script;
    EXPECT_NE(std::find(host.calls.begin(), host.calls.end(),
                        "message:AK_GONE: the alternate key has no columns; it is not created"),
              host.calls.end());
  }
}

// ---------------------------------------------------------------------------------------------
// Hostile model texts

// Where the text goes.
enum class tPlace {
  kType,
  kDefault,
  kRule,
  kModelRule,
  kConstraint,
  kTableName,
  kFieldName,
  kKeyName,
  kComment
};

struct tHostileCase {
  const char* label;
  tPlace place;
  const char* text;
  // Refused with a template error on MYSQL 5 and on Firebird; else the script runs and adds
  // nothing.
  bool refusedMysql;
  bool refusedFirebird;
  bool created;  // the server creates the table of a script that is not refused
};

// The texts reach a model through its files or a reverse-engineered catalog.
const tHostileCase kHostileCases[] = {
    {"type closing the column list", tPlace::kType, "INT)\n;\nDROP TABLE MARKER\n;\n--", true, true, true},
    {"type with a statement on one line", tPlace::kType, "INT); DROP TABLE MARKER; --", true, true, true},
    {"type with a comment marker", tPlace::kType, "INT -- ", true, true, true},
    // Parentheses holding anything but a length placeholder are part of the type's name, which
    // no Firebird type has; MYSQL 5 writes an ENUM's values from the field's list, which this
    // field has not.
    {"type with a quoted list", tPlace::kType, "ENUM('a','b')", true, true, false},
    {"default closing its literal", tPlace::kDefault, "'x'); DROP TABLE MARKER; --'", true, true, true},
    {"default literal left open", tPlace::kDefault, "'x", true, true, true},
    {"default literal followed by text", tPlace::kDefault, "'x' , y INT", true, true, true},
    {"default escaping its closing quote", tPlace::kDefault, "'x\\'", true, false, true},
    {"default with a separator line", tPlace::kDefault, "x\n;\nDROP TABLE MARKER", true, true, true},
    {"default expression leaving its parentheses", tPlace::kDefault, "(1), y INT); DROP TABLE MARKER; -- (",
     true, true, true},
    {"default expression with a comment", tPlace::kDefault, "(1 -- )", true, true, true},
    {"default bare text with quotes", tPlace::kDefault, "O'Brien\"s `x`", false, false, true},
    {"default bare text with a comment marker", tPlace::kDefault, "-- DROP TABLE MARKER", false, false, true},
    {"default outside the Basic Multilingual Plane", tPlace::kDefault, "smile \xF0\x9F\x98\x80", false, false,
     true},
    {"rule leaving its parentheses", tPlace::kRule, "1 = 1); DROP TABLE MARKER; --", true, true, true},
    {"rule with a separator line", tPlace::kRule, "1 = 1\n;\nDROP TABLE MARKER", true, true, true},
    {"rule with a comment", tPlace::kRule, "1 = 1 -- )", true, true, true},
    {"rule with a quoted parenthesis", tPlace::kRule, "ID <> ')'", false, false, true},
    {"model rule leaving its parentheses", tPlace::kModelRule, "1 = 1)); DROP TABLE MARKER; --", true, true,
     true},
    {"check constraint leaving its parentheses", tPlace::kConstraint,
     "VAL <> 'x'), DROP COLUMN VAL, ADD CHECK (1 = 1", true, true, true},
    {"check constraint with a comment", tPlace::kConstraint, "1 = 1 -- )", true, true, true},
    {"check constraint with a separator line", tPlace::kConstraint, "1 = 1\n;\nDROP TABLE MARKER", true, true,
     true},
    {"check constraint with a quoted parenthesis", tPlace::kConstraint, "VAL <> ')'", false, false, true},
    {"table name with quotes", tPlace::kTableName, "T`\"x", false, false, true},
    {"table name with a line break", tPlace::kTableName, "T\n;\nDROP TABLE MARKER", true, true, true},
    {"table name outside the Basic Multilingual Plane", tPlace::kTableName, "T\xF0\x9F\x98\x80", true, true,
     true},
    {"field name outside the Basic Multilingual Plane", tPlace::kFieldName, "F\xF0\x9F\x98\x80", true, true,
     true},
    {"field name with a comment marker", tPlace::kFieldName, "F -- x", false, false, true},
    {"alternate key name with quotes", tPlace::kKeyName, "AK`\"'x", false, false, true},
    {"alternate key name outside the Basic Multilingual Plane", tPlace::kKeyName, "AK\xF0\x9F\x98\x80", true,
     true, true},
    {"comment with a separator line", tPlace::kComment, "note\n;\nDROP TABLE MARKER\n;\n", false, false,
     true},
};

class DdlColumnsHostileTest : public DdlColumnsTest {
 protected:
  // One table HOSTILE with the text in its place.
  void Build(const tHostileCase& hostile, const std::string& dbms, int number) {
    NewModel((dbms == kFirebird ? "FbHostile" : "MyHostile") + std::to_string(number), dbms);
    if (HasFatalFailure()) return;
    const bool table = hostile.place == tPlace::kTableName;
    const int32_t entity = Entity(table ? hostile.text : "HOSTILE");
    const int32_t id =
        Field(entity, hostile.place == tPlace::kFieldName ? hostile.text : "ID", Types().integer);
    Key(entity, id);
    const int32_t value = Field(entity, "VAL", Types().varchar, 40);
    switch (hostile.place) {
      case tPlace::kType: {
        // The column type comes from the model's own base type, which a received model holds.
        tRef<tDomainDescr> base(static_cast<tDomainDescr*>(model->GetDomainById(Types().varchar)));
        ASSERT_TRUE(base);
        savedType = field_text(base.Get(), "D_NAME").Str();
        ASSERT_TRUE(base->PutField(hostile.text, base->FindText("D_NAME")));
        base->Flush();
        break;
      }
      case tPlace::kDefault:
        Put(value, "E_DEFAULT", hostile.text);
        break;
      case tPlace::kRule:
        Put(value, "RULE_EXP", hostile.text);
        break;
      case tPlace::kModelRule:
        Rule(value, "R_HOSTILE", hostile.text);
        break;
      case tPlace::kKeyName:
        AlternateKey(entity, hostile.text, {value});
        break;
      case tPlace::kConstraint:
        Constraint(entity, "CK_HOSTILE", hostile.text);
        break;
      case tPlace::kComment:
        Put(value, "COMMENTS", hostile.text);
        break;
      case tPlace::kTableName:
      case tPlace::kFieldName:
        break;
    }
  }
  // The base types outlive the model: a hostile type text is taken back once generated.
  void RestoreType() {
    if (savedType.empty()) return;
    tRef<tDomainDescr> base(static_cast<tDomainDescr*>(model->GetDomainById(Types().varchar)));
    ASSERT_TRUE(base);
    ASSERT_TRUE(base->PutField(savedType.c_str(), base->FindText("D_NAME")));
    base->Flush();
    savedType.clear();
  }
  std::string savedType;
};

TEST_F(DdlColumnsHostileTest, EachTextIsRefusedOrStaysInsideItsStatement) {
  for (const char* dbms : {kMysql, kFirebird}) {
    int number = 0;
    for (const tHostileCase& hostile : kHostileCases) {
      SCOPED_TRACE(std::string(dbms) + ": " + hostile.label);
      Build(hostile, dbms, ++number);
      if (HasFatalFailure()) return;
      std::string error;
      const std::string file = "hostile" + std::to_string(number) + ".sql";
      const std::string script = CreateScript(file, error);
      RestoreType();
      if (HasFatalFailure()) return;
      if (std::string(dbms) == kMysql ? hostile.refusedMysql : hostile.refusedFirebird) {
        EXPECT_NE(error, "") << script;
        continue;
      }
      ASSERT_EQ(error, "");
      const std::string database = "hostile" + std::to_string(number);
      if (std::string(dbms) == kMysql) {
        if (!Maria(database)) {
          if (HasFailure()) return;
          continue;  // no MariaDB: the scripts are still generated and checked for refusals
        }
        ASSERT_TRUE(MariaRun("CREATE TABLE MARKER (ID INT)"));
        // The script may fail on the server (a name the server refuses); it must add nothing.
        MariaRun(script);
        const std::vector<std::string> tables =
            MariaRows("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = '" + database +
                      "' ORDER BY 1");
        EXPECT_NE(std::find(tables.begin(), tables.end(), "MARKER"), tables.end()) << script;
        EXPECT_EQ(tables.size(), hostile.created ? 2u : 1u) << script;
      } else {
        tFirebirdServer* server = Firebird();
        if (server == nullptr) {
          if (HasFailure()) return;
          continue;
        }
        std::string output;
        ASSERT_TRUE(server->CreateDatabase(database, output)) << output;
        ASSERT_TRUE(server->Query(database, "CREATE TABLE MARKER (ID INTEGER);\nCOMMIT;", output)) << output;
        server->RunScript(database, temp / file, output);
        const std::vector<std::string> tables = FirebirdRows(
            *server, database,
            "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 ORDER BY 1;");
        EXPECT_NE(std::find(tables.begin(), tables.end(), "MARKER"), tables.end()) << script << "\n"
                                                                                   << output;
        EXPECT_EQ(tables.size(), hostile.created ? 2u : 1u) << script;
      }
    }
  }
}

}  // namespace

}  // namespace ddl_columns_servers_test
