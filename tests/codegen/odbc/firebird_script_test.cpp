// The templates of the dialect-3 systems of the Firebird and InterBase family end to end, one run
// per system: scripts the DDL script generator writes for a model of every kind of object, run by
// isql-fb on a throwaway Firebird 3 server, and the RDB$ tables read back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "dictionary/core/relation_support.h"
#include "dictionary/objects/constraint_descr.h"
#include "dictionary/objects/ent_trigger_descr.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/sequence_descr.h"
#include "model/data_dict.h"
#include "odbc/odbc_obj.h"
#include "resources/res_ids.h"
#include "tests/codegen/ddl_generator_fixture.h"
#include "tests/codegen/odbc/firebird_script_fixture.h"
#include "tests/support/firebird_server.h"

namespace firebird_script_test {

namespace {

using firebird_script::system_test_name;
using firebird_test::tFirebirdServer;
using template_test::tFieldRow;

// A system of the family's dialect 3: its name, the first identifier of its base types (DDDEFDOM:
// the base type n is first + n, in the order VARCHAR, CHAR, SMALLINT, INTEGER, NUMERIC, DECIMAL,
// FLOAT, DOUBLE PRECISION, DATE, BLOB SUB_TYPE 1, BLOB, TIME, TIMESTAMP, BIGINT) and how many
// base types it has (BIGINT only where the system has it).
struct tFbSystem {
  const char* name;
  int32_t firstType;
  std::size_t baseTypes;
};

const tFbSystem kFbSystems[] = {
    {"FIREBIRD (DIALECT 3)", 91600, 14},
    {"INTERBASE 6 DIALECT 3", 91300, 13},
    {"INTERBASE (DIALECT 3)", 91400, 13},
};

void PrintTo(const tFbSystem& system, std::ostream* out) {
  *out << system.name;
}

class FirebirdScriptTest : public firebird_script::tFirebirdScriptTest,
                           public testing::WithParamInterface<tFbSystem> {
 protected:
  void SetUp() override {
    tGeneratorTest::SetUp();
    if (HasFatalFailure()) return;
    CreateModel("Fb", System());
    ASSERT_EQ(model->GetSetting("DBMS"), tStr(System()));
  }

  const char* System() const { return GetParam().name; }
  // The base type n of the system (see tFbSystem).
  int32_t Type(int32_t n) const { return GetParam().firstType + n; }
  bool HasBigint() const { return GetParam().baseTypes > 13; }
  static constexpr int32_t kBig = 414;  // the BIGINT field of the model test
  // A database name of its own per system, on the one shared server.
  std::string Database(const std::string& name) const {
    return name + "_" + std::to_string(GetParam().firstType);
  }

  std::string declareFk = "T";  // the relationships' DECLARE_FK
};

#define SKIP_WITHOUT_FIREBIRD(server)                                                     \
  tFirebirdServer* server = Server();                                                     \
  if (server == nullptr) {                                                                \
    if (HasFailure()) return;                                                             \
    GTEST_SKIP() << "Firebird tests skipped: " << tFirebirdServer::Shared().SkipReason(); \
  }

// The triggers and exceptions of a database, but the system's own.
const char* kTriggersAndExceptions =
    "SELECT 'TRIGGER|' || TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS WHERE RDB$SYSTEM_FLAG = 0 AND "
    "RDB$TRIGGER_NAME NOT STARTING WITH 'CHECK_' UNION ALL SELECT 'EXCEPTION|' || TRIM(RDB$EXCEPTION_NAME) "
    "FROM RDB$EXCEPTIONS ORDER BY 1;";

// Every base type, a composite key, unique, descending and mixed indexes, a foreign key per
// rule, a check, a typed trigger and the trigger of a "no change" child key, a view of stored
// SQL, a procedure, a domain and a sequence.
class FirebirdModelTest : public FirebirdScriptTest {
 protected:
  void SetUp() override {
    FirebirdScriptTest::SetUp();
    if (HasFatalFailure()) return;
    AddEntity(101, "ORDERS");
    const tFieldRow fields[] = {
        {401, "ORDER_NO", "INTEGER", 0, 0, true, false, false, "", Type(4)},
        {402, "LINE_NO", "SMALLINT", 0, 0, true, false, false, "", Type(3)},
        {403, "ITEM", "VARCHAR(*)", 40, 0, false, false, false, "none", Type(1)},
        {404, "CODE", "CHAR(*)", 4, 0, false, true, false, "", Type(2)},
        {405, "PRICE", "NUMERIC(,)", 10, 2, false, true, false, "9.95", Type(5)},
        {406, "AMOUNT", "DECIMAL(,)", 12, 3, false, true, false, "", Type(6)},
        {407, "RATIO", "FLOAT", 0, 0, false, true, false, "", Type(7)},
        {408, "SCORE", "DOUBLE PRECISION", 0, 0, false, true, false, "", Type(8)},
        {409, "DAY", "DATE", 0, 0, false, true, false, "2024-02-29", Type(9)},
        {410, "NOTE", "BLOB SUB_TYPE 1", 0, 0, false, true, false, "", Type(10)},
        {411, "PIC", "BLOB", 0, 0, false, true, false, "", Type(11)},
        {412, "AT", "TIME", 0, 0, false, true, false, "", Type(12)},
        {413, "STAMP", "TIMESTAMP", 0, 0, false, false, false, "CURRENT_TIMESTAMP", Type(13)},
        {kBig, "BIG", "BIGINT", 0, 0, false, true, false, "", Type(14)},  // where the system has it
        {415, "CUSTOMER_NO", "INTEGER", 0, 0, false, true, false, "", Type(4)},
    };
    int32_t number = 0;
    for (const tFieldRow& field : fields)
      if (field.id != kBig || HasBigint()) AddField(101, ++number, field);
    AddIndex(101, 501, 1, "PK_ORDERS", "U", true, {{401, false}, {402, false}});
    AddIndex(101, 502, 2, "UX_ITEM", "U", false, {{403, false}, {404, false}});
    AddIndex(101, 503, 3, "IX_DAY", "R", false, {{409, true}});
    AddIndex(101, 504, 4, "IX_MIXED", "R", false, {{403, false}, {409, true}});
    AddEntity(102, "CUSTOMER");
    AddField(102, 1, {420, "CUSTOMER_NO", "INTEGER", 0, 0, true, false, false, "", Type(4)});
    AddField(102, 2, {421, "NAME", "VARCHAR(*)", 30, 0, false, true, false, "", Type(1)});
    AddEntity(103, "NOTES");
    AddField(103, 1, {430, "ID", "INTEGER", 0, 0, true, false, false, "", Type(4)});
    AddField(103, 2, {431, "ORDER_NO", "INTEGER", 0, 0, false, true, false, "", Type(4)});
    AddField(103, 3, {432, "LINE_NO", "SMALLINT", 0, 0, false, true, false, "0", Type(3)});
    AddField(103, 4, {433, "CUSTOMER_NO", "INTEGER", 0, 0, false, true, false, "", Type(4)});
    // delete, update, insert, update child
    // set null, cascade
    AddRelation(301, 102, 101, '1', {{415, 420}}, RuleValues("FK_ORDERS_CUSTOMER", "NCRR", declareFk));
    // set default, no change
    AddRelation(302, 101, 103, '1', {{431, 401}, {432, 402}},
                RuleValues("FK_NOTES_ORDERS", "DRRG", declareFk));
    // cascade, restrict
    AddRelation(303, 102, 103, '1', {{433, 420}}, RuleValues("FK_NOTES_CUSTOMER", "CRRR", declareFk));
    AddObject(tRef<tTableDescr>(model->NewEntityConstraintsDescr(101)).Get(),
              {{"NAME", "CK_PRICE"}, {"CODE", "PRICE >= 0"}});
    AddTrigger(0, 102,
               {{"NAME", "TR_CUSTOMER"},
                {"EVENT", "BI"},
                {"ACTION", "C"},
                {"CODE", "  NEW.\"NAME\" = UPPER(NEW.\"NAME\");"}});
    AddObject(model->GetLogViewsDescr(), {{"V_NAME", "V_CUSTOMERS"},
                                          {"AUTO_SQL", "F"},
                                          {"SQL", "SELECT \"CUSTOMER_NO\", \"NAME\" FROM \"CUSTOMER\""}});
    AddObject(model->GetProceduresDescr(),
              {{"NAME", "P_COUNT"},
               {"TYPE", "PROCEDURE"},
               {"ACTION", "C"},
               {"CODE",
                "CREATE PROCEDURE \"P_COUNT\" RETURNS (N INTEGER) AS\nBEGIN\n  SELECT COUNT(*) FROM "
                "\"CUSTOMER\" INTO :N;\n  SUSPEND;\nEND"}});
    AddObject(model->GetDomainsDescr(),
              {{"D_NAME", "D_MONEY"},
               {"CATEGORY", "U"},
               {"I_TYPE", std::to_string(Type(5))},  // NUMERIC(,): the letter in TYPE, as applied
               {"TYPE", "N"},
               {"LEN", "15"},
               {"DEC", "2"},
               {"NULL", "T"}});
    AddObject(model->GetSequencesDescr(), {{"NAME", "SEQ_ORDERS"}});
    // Each entity has the integrity triggers the program gave it when it was made.
  }
};

TEST_P(FirebirdModelTest, CreateDropAndRecreateOnTheServer) {
  const std::string create = Script("create.sql");
  const std::string script = read_file(create);
  // The mixed index goes ascending, with a line in the messages window.
  EXPECT_NE(script.find("CREATE INDEX \"IX_MIXED\" ON \"ORDERS\" (\"ITEM\", \"DAY\")\n;\n"),
            std::string::npos)
      << script;
  EXPECT_NE(std::find(host.calls.begin(), host.calls.end(),
                      "message:IX_MIXED: Firebird keeps one order per index; the index is created ascending"),
            host.calls.end());
  WantAll(kCrDBDrop);
  const std::string drop = Script("drop.sql");
  WantAll(kCrDBDropCreate);
  const std::string dropCreate = Script("drop_create.sql");

  SKIP_WITHOUT_FIREBIRD(server);
  const std::string database = Database("model");
  std::string output;
  ASSERT_TRUE(server->CreateDatabase(database, output)) << output;
  ASSERT_TRUE(server->RunScript(database, create, output)) << output << "\n" << script;

  const std::string tables =
      "SELECT TRIM(RDB$RELATION_NAME) || '|' || IIF(RDB$VIEW_BLR IS NULL, 'T', 'V') FROM RDB$RELATIONS "
      "WHERE RDB$SYSTEM_FLAG = 0 ORDER BY 1;";
  EXPECT_EQ(Rows(*server, database, tables),
            (std::vector<std::string>{"CUSTOMER|T", "NOTES|T", "ORDERS|T", "V_CUSTOMERS|V"}));
  std::vector<std::string> orderColumns = {
      "ORDER_NO|8|0|0|0|0|1|-",
      "LINE_NO|7|0|0|0|0|1|-",
      "ITEM|37|0|0|0|40|1|DEFAULT 'none'",
      "CODE|14|0|0|0|4|0|-",
      "PRICE|16|1|10|2|0|0|DEFAULT 9.95",
      "AMOUNT|16|2|12|3|0|0|-",
      "RATIO|10|0|0|0|0|0|-",
      "SCORE|27|0|0|0|0|0|-",
      "DAY|12|0|0|0|0|0|DEFAULT '2024-02-29'",
      "NOTE|261|1|0|0|0|0|-",
      "PIC|261|0|0|0|0|0|-",
      "AT|13|0|0|0|0|0|-",
      "STAMP|35|0|0|0|0|1|DEFAULT CURRENT_TIMESTAMP",
      "BIG|16|0|0|0|0|0|-",
      "CUSTOMER_NO|8|0|0|0|0|0|-",
  };
  if (!HasBigint()) orderColumns.erase(orderColumns.begin() + 13);
  EXPECT_EQ(
      Rows(
          *server, database,
          "SELECT TRIM(rf.RDB$FIELD_NAME) || '|' || f.RDB$FIELD_TYPE || '|' || "
          "COALESCE(f.RDB$FIELD_SUB_TYPE, 0) || "
          "'|' || COALESCE(f.RDB$FIELD_PRECISION, 0) || '|' || (-f.RDB$FIELD_SCALE) || '|' || "
          "COALESCE(f.RDB$CHARACTER_LENGTH, 0) || '|' || COALESCE(rf.RDB$NULL_FLAG, 0) || '|' || "
          "COALESCE(TRIM(CAST(rf.RDB$DEFAULT_SOURCE AS VARCHAR(100))), '-') FROM RDB$RELATION_FIELDS rf JOIN "
          "RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE WHERE rf.RDB$RELATION_NAME = 'ORDERS' "
          "ORDER BY "
          "rf.RDB$FIELD_POSITION;"),
      orderColumns);
  EXPECT_EQ(Rows(*server, database,
                 "SELECT TRIM(i.RDB$RELATION_NAME) || '|' || TRIM(i.RDB$INDEX_NAME) || '|' || "
                 "COALESCE(i.RDB$UNIQUE_FLAG, 0) || '|' || COALESCE(i.RDB$INDEX_TYPE, 0) || '|' || "
                 "TRIM(s.RDB$FIELD_NAME) FROM RDB$INDICES i JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = "
                 "i.RDB$INDEX_NAME WHERE i.RDB$SYSTEM_FLAG = 0 AND i.RDB$FOREIGN_KEY IS NULL ORDER BY 1;"),
            (std::vector<std::string>{
                "CUSTOMER|PK_CUSTOMER|1|0|CUSTOMER_NO", "NOTES|PK_NOTES|1|0|ID", "ORDERS|IX_DAY|0|1|DAY",
                "ORDERS|IX_MIXED|0|0|DAY", "ORDERS|IX_MIXED|0|0|ITEM", "ORDERS|PK_ORDERS|1|0|LINE_NO",
                "ORDERS|PK_ORDERS|1|0|ORDER_NO", "ORDERS|UX_ITEM|1|0|CODE", "ORDERS|UX_ITEM|1|0|ITEM"}));
  const std::string foreignKeys =
      "SELECT TRIM(c.RDB$RELATION_NAME) || '|' || TRIM(c.RDB$CONSTRAINT_NAME) || '|' || "
      "TRIM(p.RDB$RELATION_NAME) || "
      "'|' || TRIM(r.RDB$DELETE_RULE) || '|' || TRIM(r.RDB$UPDATE_RULE) FROM RDB$RELATION_CONSTRAINTS c JOIN "
      "RDB$REF_CONSTRAINTS r ON r.RDB$CONSTRAINT_NAME = c.RDB$CONSTRAINT_NAME JOIN RDB$RELATION_CONSTRAINTS "
      "p ON "
      "p.RDB$CONSTRAINT_NAME = r.RDB$CONST_NAME_UQ ORDER BY 1;";
  const std::vector<std::string> expectedKeys = {"NOTES|FK_NOTES_CUSTOMER|CUSTOMER|CASCADE|RESTRICT",
                                                 "NOTES|FK_NOTES_ORDERS|ORDERS|SET DEFAULT|RESTRICT",
                                                 "ORDERS|FK_ORDERS_CUSTOMER|CUSTOMER|SET NULL|CASCADE"};
  EXPECT_EQ(Rows(*server, database, foreignKeys), expectedKeys);
  const std::string others =
      "SELECT 'CHECK|' || TRIM(RDB$CONSTRAINT_NAME) FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_TYPE "
      "= 'CHECK' "
      "UNION ALL SELECT 'TRIGGER|' || TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS WHERE RDB$SYSTEM_FLAG = 0 AND "
      "RDB$TRIGGER_NAME NOT STARTING WITH 'CHECK_' UNION ALL SELECT 'PROCEDURE|' || TRIM(RDB$PROCEDURE_NAME) "
      "FROM "
      "RDB$PROCEDURES UNION ALL SELECT 'DOMAIN|' || TRIM(RDB$FIELD_NAME) || '|' || RDB$FIELD_PRECISION || "
      "'|' || "
      "(-RDB$FIELD_SCALE) FROM RDB$FIELDS WHERE "
      "RDB$FIELD_NAME = "
      "'D_MONEY' UNION ALL SELECT 'SEQUENCE|' || TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE "
      "RDB$SYSTEM_FLAG = 0 UNION ALL SELECT 'EXCEPTION|' || TRIM(RDB$EXCEPTION_NAME) FROM RDB$EXCEPTIONS "
      "ORDER BY 1;";
  // The typed trigger and the one trigger that a rule needs (a child key that may not change).
  EXPECT_EQ(Rows(*server, database, others),
            (std::vector<std::string>{"CHECK|CK_PRICE", "DOMAIN|D_MONEY|15|2", "EXCEPTION|DALVO_RI",
                                      "PROCEDURE|P_COUNT", "SEQUENCE|SEQ_ORDERS", "TRIGGER|TR_CUSTOMER",
                                      "TRIGGER|T_BU_NOTES"}));

  // The rules act: the typed trigger, set null, cascade and the refused change of a child key.
  EXPECT_EQ(
      Rows(*server, database,
           "INSERT INTO \"CUSTOMER\" VALUES (1, 'ann');\nINSERT INTO \"ORDERS\" (\"ORDER_NO\", \"LINE_NO\", "
           "\"CUSTOMER_NO\") VALUES (7, 1, 1);\nINSERT INTO \"NOTES\" VALUES (1, 7, 1, 1);\nCOMMIT;\n"
           "SELECT \"NAME\" FROM \"CUSTOMER\";\nSELECT N FROM \"P_COUNT\";"),
      (std::vector<std::string>{"ANN", "1"}));
  std::string refused;
  EXPECT_FALSE(server->Query(
      database,
      "INSERT INTO \"ORDERS\" (\"ORDER_NO\", \"LINE_NO\", \"ITEM\") VALUES (8, 1, 'x');\nCOMMIT;\n"
      "UPDATE \"NOTES\" SET \"ORDER_NO\" = 8;",
      refused));
  EXPECT_NE(refused.find("may not change"), std::string::npos) << refused;

  // Drop leaves nothing (no table, trigger or the RI exception), also twice; then drop and
  // create over an empty database rebuilds all.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(server->RunScript(database, drop, output)) << output << "\n" << read_file(drop);
    EXPECT_TRUE(Rows(*server, database, tables).empty()) << round;
    EXPECT_TRUE(Rows(*server, database, kTriggersAndExceptions).empty()) << round;
  }
  ASSERT_TRUE(server->RunScript(database, create, output)) << output;
  ASSERT_TRUE(server->RunScript(database, dropCreate, output)) << output << "\n" << read_file(dropCreate);
  EXPECT_EQ(Rows(*server, database, tables),
            (std::vector<std::string>{"CUSTOMER|T", "NOTES|T", "ORDERS|T", "V_CUSTOMERS|V"}));
  EXPECT_EQ(Rows(*server, database, foreignKeys), expectedKeys);
}

// No foreign key declared: the triggers keep every rule, those a key would declare included.
class FirebirdTriggerRulesTest : public FirebirdModelTest {
 protected:
  FirebirdTriggerRulesTest() { declareFk = "F"; }
};

TEST_P(FirebirdTriggerRulesTest, TriggersAloneKeepEveryRule) {
  // The child key of the notes to their order may change here (restrict instead of no change),
  // so that set default can move it.
  tRef<tDescriptor> notesOrders(model->GetRelationById(302));
  ASSERT_TRUE(notesOrders);
  ASSERT_TRUE(put_field_text(notesOrders.Get(), "E_UPDC_RUL", "R"));
  notesOrders->Flush();
  const std::string create = Script("create.sql");
  const std::string script = read_file(create);
  EXPECT_EQ(script.find("FOREIGN KEY"), std::string::npos) << script;
  WantAll(kCrDBDrop);
  const std::string drop = Script("drop.sql");

  SKIP_WITHOUT_FIREBIRD(server);
  const std::string database = Database("rules");
  std::string output;
  ASSERT_TRUE(server->CreateDatabase(database, output)) << output;
  ASSERT_TRUE(server->RunScript(database, create, output)) << output << "\n" << script;
  EXPECT_EQ(Rows(*server, database, "SELECT COUNT(*) FROM RDB$REF_CONSTRAINTS;"),
            (std::vector<std::string>{"0"}));

  auto run = [&](const std::string& statements) {
    std::string answer;
    return server->Query(database, statements + "\nCOMMIT;", answer);
  };
  ASSERT_TRUE(
      run("INSERT INTO \"CUSTOMER\" VALUES (1, 'ann');\nINSERT INTO \"ORDERS\" (\"ORDER_NO\", "
          "\"LINE_NO\", \"CUSTOMER_NO\") VALUES (7, 1, 1);\nINSERT INTO \"NOTES\" VALUES (1, 7, 1, 1);"));
  // Orphans are refused: on insert, and on a changed child key.
  const char* refused[] = {
      "INSERT INTO \"ORDERS\" (\"ORDER_NO\", \"LINE_NO\", \"CUSTOMER_NO\") VALUES (8, 1, 99);",
      "INSERT INTO \"NOTES\" VALUES (2, 7, 1, 99);",
      "INSERT INTO \"NOTES\" VALUES (3, 9, 9, 1);",
      "UPDATE \"ORDERS\" SET \"CUSTOMER_NO\" = 99;",
      "UPDATE \"NOTES\" SET \"LINE_NO\" = 5;",
      // Restrict: the customer's key may not change while notes refer to it.
      "UPDATE \"CUSTOMER\" SET \"CUSTOMER_NO\" = 2;",
  };
  for (const char* statement : refused) EXPECT_FALSE(run(statement)) << statement;
  EXPECT_EQ(
      Rows(*server, database,
           "SELECT (SELECT COUNT(*) FROM \"ORDERS\") || '|' || (SELECT COUNT(*) FROM \"NOTES\") || '|' || "
           "(SELECT MAX(\"CUSTOMER_NO\") FROM \"ORDERS\") FROM RDB$DATABASE;"),
      (std::vector<std::string>{"1|1|1"}));
  EXPECT_TRUE(run("INSERT INTO \"NOTES\" VALUES (4, NULL, NULL, 1);"));  // a NULL key asks no parent
  // Set default: the order goes, its notes take the defaults (no default: NULL; LINE_NO 0).
  ASSERT_TRUE(run("DELETE FROM \"ORDERS\" WHERE \"ORDER_NO\" = 7;"));
  EXPECT_EQ(Rows(*server, database,
                 "SELECT \"ID\" || '|' || COALESCE(\"ORDER_NO\", -1) || '|' || COALESCE(\"LINE_NO\", -1) "
                 "FROM \"NOTES\" "
                 "ORDER BY 1;"),
            (std::vector<std::string>{"1|-1|0", "4|-1|-1"}));
  // Cascade and set null: the customer goes, with its notes; its orders keep no customer.
  ASSERT_TRUE(run("INSERT INTO \"ORDERS\" (\"ORDER_NO\", \"LINE_NO\", \"CUSTOMER_NO\") VALUES (8, 1, 1);"));
  ASSERT_TRUE(run("DELETE FROM \"CUSTOMER\" WHERE \"CUSTOMER_NO\" = 1;"));
  EXPECT_EQ(
      Rows(*server, database,
           "SELECT (SELECT COUNT(*) FROM \"NOTES\") || '|' || (SELECT COALESCE(MAX(\"CUSTOMER_NO\"), -1) "
           "FROM \"ORDERS\") FROM RDB$DATABASE;"),
      (std::vector<std::string>{"0|-1"}));
  // Cascade on update carries the customer's new key to its orders.
  ASSERT_TRUE(run("INSERT INTO \"CUSTOMER\" VALUES (2, 'bob');\nUPDATE \"ORDERS\" SET \"CUSTOMER_NO\" = 2;"));
  ASSERT_TRUE(run("UPDATE \"CUSTOMER\" SET \"CUSTOMER_NO\" = 3;"));
  EXPECT_EQ(Rows(*server, database, "SELECT \"CUSTOMER_NO\" FROM \"ORDERS\";"),
            (std::vector<std::string>{"3"}));

  // The drop leaves nothing: no table, no trigger, no RI exception.
  ASSERT_TRUE(server->RunScript(database, drop, output)) << output << "\n" << read_file(drop);
  EXPECT_TRUE(
      Rows(*server, database, "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0;")
          .empty());
  EXPECT_TRUE(Rows(*server, database, kTriggersAndExceptions).empty());
}

TEST_P(FirebirdModelTest, EachExistenceTestAnswersBothWays) {
  const std::string create = Script("create.sql");
  SKIP_WITHOUT_FIREBIRD(server);
  const std::string database = Database("exist");
  std::string output;
  ASSERT_TRUE(server->CreateDatabase(database, output)) << output;
  ASSERT_TRUE(server->RunScript(database, create, output)) << output;
  ASSERT_TRUE(server->Query(
      database,
      "ALTER TABLE \"CUSTOMER\" ADD CONSTRAINT \"AK_NAME\" UNIQUE (\"NAME\");\nSET TERM ^ ;\n"
      "CREATE FUNCTION \"F_ONE\" RETURNS INTEGER AS BEGIN RETURN 1; END^\nSET TERM ; ^\nCOMMIT;",
      output))
      << output;
  struct tCase {
    const char* kind;
    std::vector<tString> present;  // user, name, table (FK: user, name, parent, child)
    std::vector<tString> absent;
  };
  const std::vector<tCase> cases = {
      {"TABLE", {"SYSDBA", "orders", ""}, {"SYSDBA", "V_CUSTOMERS", ""}},
      {"VIEW", {"SYSDBA", "V_CUSTOMERS", ""}, {"SYSDBA", "ORDERS", ""}},
      {"PROCEDURE", {"SYSDBA", "P_COUNT", ""}, {"SYSDBA", "F_ONE", ""}},
      {"FUNCTION", {"SYSDBA", "F_ONE", ""}, {"SYSDBA", "P_COUNT", ""}},
      {"TRIGGER", {"SYSDBA", "TR_CUSTOMER", ""}, {"SYSDBA", "TR_NONE", ""}},
      {"DOMAIN", {"SYSDBA", "D_MONEY", ""}, {"SYSDBA", "D_NONE", ""}},
      {"SEQUENCE", {"SYSDBA", "SEQ_ORDERS", ""}, {"SYSDBA", "SEQ_NONE", ""}},
      {"FIELD", {"SYSDBA", "ITEM", "ORDERS"}, {"SYSDBA", "ITEM", "CUSTOMER"}},
      {"INDEX", {"SYSDBA", "IX_DAY", "ORDERS"}, {"SYSDBA", "IX_DAY", "NOTES"}},
      // The key's name on another table (InterBase keeps a key over a nullable column as a unique
      // index: its catalog cannot tell one from a unique index such as UX_ITEM).
      {"AK", {"SYSDBA", "AK_NAME", "CUSTOMER"}, {"SYSDBA", "AK_NAME", "ORDERS"}},
      {"AK", {"SYSDBA", "AK_NAME", "CUSTOMER"}, {"SYSDBA", "IX_DAY", "ORDERS"}},
      {"CONSTRAINT", {"SYSDBA", "CK_PRICE", "ORDERS"}, {"SYSDBA", "CK_PRICE", "CUSTOMER"}},
      {"FK",
       {"SYSDBA", "FK_ORDERS_CUSTOMER", "CUSTOMER", "ORDERS"},
       {"SYSDBA", "FK_ORDERS_CUSTOMER", "ORDERS", "CUSTOMER"}},
  };
  for (const tCase& test : cases) {
    const tString code = model->GetDdlTemplate(System(), test.kind, "EXIST", "", "");
    ASSERT_FALSE(code.IsEmpty()) << test.kind;
    for (const bool present : {true, false}) {
      tString statement;
      ASSERT_TRUE(tOdbcObj::Format(code, present ? test.present : test.absent, statement)) << test.kind;
      EXPECT_EQ(Rows(*server, database, std::string(statement.Str()) + ";"),
                present ? std::vector<std::string>{"1"} : std::vector<std::string>{})
          << test.kind << (present ? " present" : " absent") << "\n"
          << statement.Str();
    }
  }
}

// The catalog readers' statements, run on the server over the model's database: each gives the
// columns its reader reads (name, event, code, condition, view statement, domain type), with the
// code as the model holds it, and nothing of other tables or of the server's own objects. The
// rows are read through a derived table that joins the columns read into one line.
TEST_P(FirebirdModelTest, EachCatalogReaderStatementReadsTheModelBack) {
  const std::string create = Script("create.sql");
  SKIP_WITHOUT_FIREBIRD(server);
  const std::string database = Database("readers");
  std::string output;
  ASSERT_TRUE(server->CreateDatabase(database, output)) << output;
  ASSERT_TRUE(server->RunScript(database, create, output)) << output;
  struct tCase {
    const char* kind;
    std::vector<tString> arguments;
    int32_t columns;   // of the statement's rows
    const char* line;  // the columns read, joined (c1 ... cn)
    std::vector<std::string> rows;
  };
  const std::vector<tCase> cases = {
      {"TRIGGER",
       {"SYSDBA", "CUSTOMER", "%"},
       7,
       "COALESCE(c1, '-') || '|' || c2 || '|' || c3 || '|' || c4 || '|<' || CAST(c7 AS VARCHAR(2000)) || '>'",
       {"-|CUSTOMER|TR_CUSTOMER|BI|<NEW.\"NAME\" = UPPER(NEW.\"NAME\");>"}},
      // The table named in any case; the RI trigger of the "no change" child key.
      {"TRIGGER", {"SYSDBA", "notes", "%"}, 7, "c2 || '|' || c3 || '|' || c4", {"NOTES|T_BU_NOTES|BU"}},
      {"TRIGGER", {"SYSDBA", "NOTES", "TR_%"}, 7, "c3", {}},
      // The triggers that keep a check are the check's, not the table's.
      {"TRIGGER", {"SYSDBA", "ORDERS", "%"}, 7, "c3", {}},
      {"CONSTRAINT",
       {"SYSDBA", "ORDERS", "%", "%"},
       7,
       "c2 || '|' || COALESCE(c3, '-') || '|' || c4 || '|<' || CAST(c7 AS VARCHAR(2000)) || '>'",
       {"ORDERS|-|CK_PRICE|<PRICE >= 0>"}},
      {"CONSTRAINT", {"SYSDBA", "CUSTOMER", "%", "%"}, 7, "c4", {}},
      {"VIEW",
       {"SYSDBA", "%"},
       5,
       "COALESCE(c1, '-') || '|' || c2 || '|<' || CAST(c5 AS VARCHAR(2000)) || '>'",
       {"-|V_CUSTOMERS|<SELECT \"CUSTOMER_NO\", \"NAME\" FROM \"CUSTOMER\">"}},
      {"VIEW", {"SYSDBA", "X%"}, 5, "c2", {}},
      {"SEQUENCE", {"SYSDBA", "%"}, 2, "COALESCE(c1, '-') || '|' || c2", {"-|SEQ_ORDERS"}},
      // The whole CREATE statement (the isql lines, their leading blanks cut).
      {"PROCEDURE",
       {"SYSDBA", "P%"},
       5,
       "COALESCE(c1, '-') || '|' || c2 || '|<' || CAST(c5 AS VARCHAR(2000)) || '>'",
       {"-|P_COUNT|<CREATE PROCEDURE \"P_COUNT\" RETURNS (\"N\" INTEGER) AS", "BEGIN",
        "SELECT COUNT(*) FROM \"CUSTOMER\" INTO :N;", "SUSPEND;", "END>"}},
      {"PROCEDURE", {"SYSDBA", "X%"}, 5, "c2", {}},
      {"DOMAIN",
       {"SYSDBA", "%"},
       11,
       // The reader trims what it reads.
       "c2 || '|' || TRIM(c3) || '|' || c4 || '|' || c5 || '|' || c6 || '|' || c7 || '|' || COALESCE(c11, "
       "'-')",
       {"D_MONEY|NUMERIC|15|0|2|1|-"}},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(std::string(test.kind) + " " + test.arguments[1].Str());
    const tString code = model->GetDdlTemplate(System(), test.kind, "GET", "", "");
    ASSERT_FALSE(code.IsEmpty());
    tString statement;
    ASSERT_TRUE(tOdbcObj::Format(code, test.arguments, statement));
    std::string names;
    for (int32_t column = 1; column <= test.columns; ++column)
      names += (column > 1 ? ", c" : "c") + std::to_string(column);
    EXPECT_EQ(Rows(*server, database,
                   "SELECT " + std::string(test.line) + " FROM (" + statement.Str() + ") x (" + names + ");"),
              test.rows)
        << statement.Str();
  }

  // The procedure's statement as read creates the procedure again.
  tString statement;
  ASSERT_TRUE(tOdbcObj::Format(model->GetDdlTemplate(System(), "PROCEDURE", "GET", "", ""),
                               std::vector<tString>{"SYSDBA", "P_COUNT"}, statement));
  std::string text;
  for (const std::string& line : Rows(*server, database,
                                      "SELECT CAST(c5 AS VARCHAR(2000)) FROM (" +
                                          std::string(statement.Str()) + ") x (c1, c2, c3, c4, c5);"))
    text += line + "\n";
  ASSERT_TRUE(server->Query(database, "DROP PROCEDURE \"P_COUNT\";\nCOMMIT;", output)) << output;
  EXPECT_EQ(Rows(*server, database,
                 "SET TERM ^ ;\n" + text + "^\nSET TERM ; ^\nCOMMIT;\nSELECT N FROM \"P_COUNT\";"),
            std::vector<std::string>{"0"})
      << text;
}

// Names with quotes, blanks and semicolons, and every reserved word of the system as a column:
// each comes out exactly, and a table made before the script survives it.
// A field of every base type of the system, made as the program makes fields: the server
// takes the table and each column has the type its base type names, with the length and
// decimals the field gives where the type takes them.
TEST_P(FirebirdScriptTest, EveryBaseTypeMakesItsColumn) {
  // type | sub type | precision | scale | characters, as the RDB$ tables keep them; a base type
  // missing here fails the test until its column is written down.
  const std::map<std::string, std::string> columns = {
      {"VARCHAR(*)", "37|0|0|0|7"}, {"CHAR(*)", "14|0|0|0|7"},
      {"SMALLINT", "7|0|0|0|0"},    {"INTEGER", "8|0|0|0|0"},
      {"NUMERIC(,)", "8|1|7|2|0"},  {"DECIMAL(,)", "8|2|7|2|0"},
      {"FLOAT", "10|0|0|0|0"},      {"DOUBLE PRECISION", "27|0|0|0|0"},
      {"DATE", "12|0|0|0|0"},       {"BLOB SUB_TYPE 1", "261|1|0|0|0"},
      {"BLOB", "261|0|0|0|0"},      {"TIME", "13|0|0|0|0"},
      {"TIMESTAMP", "35|0|0|0|0"},  {"BIGINT", "16|0|0|0|0"},
  };
  const std::vector<template_test::tBaseTypeRow> types = BaseTypes();
  ASSERT_EQ(types.size(), GetParam().baseTypes);
  AddEntity(101, "ALL_TYPES");
  int32_t number = 0;
  std::vector<std::string> expected;
  for (const template_test::tBaseTypeRow& type : types) {
    const std::string name = "T" + std::to_string(type.id);
    AddField(101, ++number,
             {type.id, name.c_str(), type.name.c_str(), 7, 2, false, true, false, "", type.id});
    const auto column = columns.find(type.name);
    expected.push_back(name + "|" +
                       (column != columns.end() ? column->second : "<unknown: " + type.name + ">"));
  }
  WantAll(kCrDBNothing);
  Want(kCrDBEntities, kCrDBCreate);
  const std::string create = Script("types.sql");
  SKIP_WITHOUT_FIREBIRD(server);
  const std::string database = Database("types");
  std::string output;
  ASSERT_TRUE(server->CreateDatabase(database, output)) << output;
  ASSERT_TRUE(server->RunScript(database, create, output)) << output << "\n" << read_file(create);
  EXPECT_EQ(
      Rows(*server, database,
           "SELECT TRIM(rf.RDB$FIELD_NAME) || '|' || f.RDB$FIELD_TYPE || '|' || "
           "COALESCE(f.RDB$FIELD_SUB_TYPE, 0) || '|' || COALESCE(f.RDB$FIELD_PRECISION, 0) || '|' || "
           "(-f.RDB$FIELD_SCALE) || '|' || COALESCE(f.RDB$CHARACTER_LENGTH, 0) FROM RDB$RELATION_FIELDS "
           "rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE WHERE rf.RDB$RELATION_NAME = "
           "'ALL_TYPES' ORDER BY rf.RDB$FIELD_POSITION;"),
      expected)
      << read_file(create);
}

// A counter field is the server's identity column: rows inserted without it are numbered.
TEST_P(FirebirdScriptTest, ACounterFieldNumbersItsRows) {
  int32_t integer = 0;
  for (const template_test::tBaseTypeRow& type : BaseTypes())
    if (type.name == "INTEGER") integer = type.id;
  ASSERT_NE(integer, 0);
  AddEntity(101, "TICKETS");
  AddField(101, 1, {1001, "ID", "INTEGER", 0, 0, true, false, true, "", integer});
  AddField(101, 2, {1002, "TITLE", "VARCHAR(*)", 20});
  WantAll(kCrDBNothing);
  Want(kCrDBEntities, kCrDBCreate);
  const std::string create = Script("counter.sql");
  EXPECT_EQ(read_file(create).find("AUTO_INCREMENT"), std::string::npos) << read_file(create);
  SKIP_WITHOUT_FIREBIRD(server);
  const std::string database = Database("counter");
  std::string output;
  ASSERT_TRUE(server->CreateDatabase(database, output)) << output;
  ASSERT_TRUE(server->RunScript(database, create, output)) << output << "\n" << read_file(create);
  EXPECT_EQ(Rows(*server, database,
                 "INSERT INTO TICKETS (TITLE) VALUES ('one');\nINSERT INTO TICKETS (TITLE) VALUES ('two');\n"
                 "COMMIT;\nSELECT ID || '|' || TITLE FROM TICKETS ORDER BY ID;"),
            (std::vector<std::string>{"1|one", "2|two"}));
}

// Procedures typed as what follows their name (parameters, RETURNS, AS and the body) get the
// CREATE header with the name and no parameter list where none is typed; a function (Firebird 3
// only) gets CREATE FUNCTION. The server creates them and they answer.
TEST_P(FirebirdScriptTest, TypedRoutinesGetTheirCreateHeader) {
  const bool functions = std::string(System()) == "FIREBIRD (DIALECT 3)";
  const struct {
    const char* name;
    const char* type;
    const char* code;
    const char* written;
  } routines[] = {
      {"P_TWICE", "PROCEDURE", "(A INTEGER)\nRETURNS (N INTEGER) AS\nBEGIN\n  N = A * 2;\n  SUSPEND;\nEND",
       "CREATE PROCEDURE \"P_TWICE\"(A INTEGER)\nRETURNS (N INTEGER) AS\n"},
      {"P_SEVEN", "PROCEDURE", "RETURNS (N INTEGER) AS\nBEGIN\n  N = 7;\n  SUSPEND;\nEND",
       "CREATE PROCEDURE \"P_SEVEN\"\nRETURNS (N INTEGER) AS\n"},
      {"P_NOTHING", "PROCEDURE", "-- does nothing\nAS\nBEGIN\nEND",
       "CREATE PROCEDURE \"P_NOTHING\"\n-- does nothing\nAS\n"},
      {"F_THRICE", "FUNCTION", "(A INTEGER) RETURNS INTEGER AS\nBEGIN\n  RETURN A * 3;\nEND",
       "CREATE FUNCTION \"F_THRICE\"(A INTEGER) RETURNS INTEGER AS\n"},
  };
  for (const auto& routine : routines)
    if (functions || std::string(routine.type) != "FUNCTION")
      AddObject(model->GetProceduresDescr(),
                {{"NAME", routine.name}, {"TYPE", routine.type}, {"ACTION", "C"}, {"CODE", routine.code}});
  WantAll(kCrDBNothing);
  Want(kCrDBProcedures, kCrDBCreate);
  const std::string create = Script("routines.sql");
  const std::string script = read_file(create);
  for (const auto& routine : routines) {
    if (functions || std::string(routine.type) != "FUNCTION") {
      EXPECT_NE(script.find(routine.written), std::string::npos) << routine.name << "\n" << script;
    }
  }
  SKIP_WITHOUT_FIREBIRD(server);
  const std::string database = Database("routines");
  std::string output;
  ASSERT_TRUE(server->CreateDatabase(database, output)) << output;
  ASSERT_TRUE(server->RunScript(database, create, output)) << output << "\n" << script;
  std::vector<std::string> expected = {"42", "7"};
  std::string query =
      "SELECT N FROM \"P_TWICE\"(21);\nSELECT N FROM \"P_SEVEN\";\nEXECUTE PROCEDURE \"P_NOTHING\";";
  if (functions) {
    query += "\nSELECT \"F_THRICE\"(14) FROM RDB$DATABASE;";
    expected.push_back("42");
  }
  EXPECT_EQ(Rows(*server, database, query), expected) << script;
}

TEST_P(FirebirdScriptTest, HostileNamesComeOutExactly) {
  const std::vector<std::string> names = {"q\"uote",   "it's",       "semi;colon", "with blank",
                                          "back`tick", "t[close x]", "a$b"};
  int32_t entity = 100;
  int32_t field = 400;
  for (const std::string& name : names) {
    AddEntity(++entity, name);
    AddField(entity, 1, {++field, name.c_str(), "INTEGER", 0, 0, true, false, false, "", Type(4)});
    AddField(entity, 2, {++field, "NOTE", "VARCHAR(*)", 20, 0, false, true, false, "O'Brien\\ ;", Type(1)});
  }
  std::vector<std::string> keywords;
  tTableDescr* words = tDataDict::GetSharedTable(kSharedKeywords);
  for (int32_t record = words->First(); record > 0; record = words->Skip(record, 1)) {
    tRef<tDescriptor> row(words->GetItem(record));
    if (field_text(row.Get(), "DBMS") == tStr(System()))
      keywords.emplace_back(field_text(row.Get(), "KEYWORD").Str());
  }
  ASSERT_GT(keywords.size(), 100u);
  AddEntity(++entity, "KEYWORDS");
  int32_t number = 0;
  for (const std::string& keyword : keywords)
    AddField(entity, ++number,
             {++field, keyword.c_str(), "SMALLINT", 0, 0, number == 1, true, false, "", Type(3)});
  const std::string create = Script("hostile.sql");

  SKIP_WITHOUT_FIREBIRD(server);
  const std::string database = Database("hostile");
  std::string output;
  ASSERT_TRUE(server->CreateDatabase(database, output)) << output;
  ASSERT_TRUE(server->Query(database, "CREATE TABLE MARKER (A INTEGER);\nCOMMIT;", output)) << output;
  ASSERT_TRUE(server->RunScript(database, create, output)) << output << "\n" << read_file(create);
  std::vector<std::string> expected = {"KEYWORDS", "MARKER"};
  expected.insert(expected.end(), names.begin(), names.end());
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> tables;
  for (const std::string& table :
       Rows(*server, database,
            "SELECT '<' || TRIM(RDB$RELATION_NAME) || '>' FROM RDB$RELATIONS WHERE "
            "RDB$SYSTEM_FLAG = 0 ORDER BY 1;"))
    tables.push_back(table.substr(1, table.size() - 2));
  std::sort(tables.begin(), tables.end());
  EXPECT_EQ(tables, expected);
  std::vector<std::string> columns = Rows(*server, database,
                                          "SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE "
                                          "RDB$RELATION_NAME = 'KEYWORDS' ORDER BY RDB$FIELD_POSITION;");
  EXPECT_EQ(columns, keywords);
  EXPECT_EQ(
      Rows(
          *server, database,
          "SELECT CAST(RDB$DEFAULT_SOURCE AS VARCHAR(60)) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = "
          "'it''s' AND RDB$FIELD_NAME = 'NOTE';"),
      (std::vector<std::string>{"DEFAULT 'O''Brien\\ ;'"}));
}

TEST_P(FirebirdScriptTest, ANameTheSystemCannotHoldStopsTheScript) {
  struct tCase {
    std::string name;
    const char* message;
  };
  const std::vector<tCase> cases = {
      {"two\nlines", "holds a control character"},
      {std::string(32, 'x'), "is longer than 31 bytes"},
      {std::string(16, 'x') + "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
       "is longer than 31 bytes"},
  };
  int32_t round = 0;
  for (const tCase& test : cases) {
    generator.reset();
    CreateModel("Fb" + std::to_string(++round), System());
    ASSERT_FALSE(HasFatalFailure());
    AddEntity(101, "FIRST");
    AddField(101, 1, {401, "ID", "INTEGER", 0, 0, true, false, false, "", Type(4)});
    AddEntity(102, test.name);
    AddField(102, 1, {402, "ID", "INTEGER", 0, 0, true, false, false, "", Type(4)});
    AddEntity(103, "LAST");
    AddField(103, 1, {403, "ID", "INTEGER", 0, 0, true, false, false, "", Type(4)});
    const std::size_t shown = boxes.Shown().size();
    scriptHost.asked.clear();
    const std::string script = read_file(Run());
    ASSERT_EQ(boxes.Shown().size(), shown + 1) << test.name;
    EXPECT_NE(boxes.Shown().back().text.find("TABLE _ CREATE"), std::string::npos)
        << boxes.Shown().back().text;
    EXPECT_NE(boxes.Shown().back().text.find(test.message), std::string::npos) << boxes.Shown().back().text;
    EXPECT_NE(script.find("\"FIRST\""), std::string::npos);
    EXPECT_EQ(script.find("LAST"), std::string::npos) << script;
    EXPECT_TRUE(scriptHost.asked.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Systems, FirebirdScriptTest, testing::ValuesIn(kFbSystems),
                         system_test_name<tFbSystem>);
INSTANTIATE_TEST_SUITE_P(Systems, FirebirdModelTest, testing::ValuesIn(kFbSystems),
                         system_test_name<tFbSystem>);
INSTANTIATE_TEST_SUITE_P(Systems, FirebirdTriggerRulesTest, testing::ValuesIn(kFbSystems),
                         system_test_name<tFbSystem>);

}  // namespace

}  // namespace firebird_script_test
