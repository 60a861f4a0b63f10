// What the catalog readers share, on real servers: option columns with the missing-value
// marker, NULLs, long values and separators inside values; the driver's type lists; the item
// lists with their finders; and the existence tests on MariaDB's information_schema and on
// PostgreSQL with fixture templates.

#include <algorithm>
#include <string>

#include "odbc/odbc_items.h"
#include "tests/odbc/odbc_test_support.h"

namespace catalog_test {

namespace {

const std::string kSep(1, '\x16');

class OdbcCatalogTest : public odbc_test::tOdbcModelTest {
 protected:
  void SetUp() override {}
  // The option text of the first row of the query.
  std::string Options(const std::string& name, const std::string& query, const char* list, int32_t first) {
    SQLHSTMT statement = nullptr;
    SQLAllocStmt(odbc->GetConnection(name.c_str()), &statement);
    std::string options = "<no row>";
    if (odbc_succeeded(odbc->Execute(query.c_str(), statement, name.c_str(), "", true, false)) &&
        odbc_succeeded(SQLFetch(statement)))
      options = tString(odbc->ReadOptionColumns(list, statement, first)).Str();
    SQLFreeStmt(statement, SQL_DROP);
    return options;
  }
};

TEST_F(OdbcCatalogTest, OptionColumnsBecomePairsExceptTheMissingValueMarker) {
  SetUpModel("DB2", {});
  const odbc_servers::tServer& pg = Servers().Postgres();
  ODBC_REQUIRE_SERVER(pg);
  ASSERT_TRUE(ConnectTo(pg, "pg")) << odbc->LastError.Str();
  const std::string longValue(10000, 'v');
  struct tCase {
    std::string select;  // the option columns, after two leading ones
    const char* list;
    std::string expected;
  };
  const tCase cases[] = {
      {"'  one ', '@#^dalvo^#@', NULL", "A;B;C;", "A" + kSep + "one" + kSep + "C" + kSep + kSep},
      {"'x', ''", "A;B;C;",
       "A" + kSep + "x" + kSep + "B" + kSep + kSep},  // the third column is not delivered
      {"'" + longValue + "'", "LONG;", "LONG" + kSep + longValue + kSep},
      {"'a' || chr(22) || 'b'", "S;", "S" + kSep + "a b" + kSep},   // a separator inside a value
      {"'x', 'y'", "", ""},                                         // no option list
      {"' @#^dalvo^#@'", "M;", "M" + kSep + "@#^dalvo^#@" + kSep},  // the marker only as it stands
  };
  for (const tCase& one : cases)
    EXPECT_EQ(Options("pg", "SELECT 1, 2, " + one.select, one.list, 3), one.expected) << one.select;
}

TEST_F(OdbcCatalogTest, EveryDriverListsItsTypesUpperCased) {
  SetUpModel("DB2", {});
  struct tCase {
    const odbc_servers::tServer* server;
    const char* type;
    long sqlType;
  };
  const tCase cases[] = {{&Servers().Sqlite(), "INTEGER", SQL_INTEGER},
                         {&Servers().Postgres(), "INT4", SQL_INTEGER},
                         {&Servers().Maria(), "VARCHAR", SQL_VARCHAR}};
  for (const tCase& one : cases) {
    ODBC_REQUIRE_SERVER(*one.server);
    const std::string name = one.server->dsn;
    ASSERT_TRUE(ConnectTo(*one.server, name)) << name << odbc->LastError.Str();
    tRef<tOdbcTypeList> types(odbc->GetTypeInfo(name.c_str()));
    ASSERT_TRUE(types) << name << odbc->LastError.Str();
    EXPECT_GT(types->Count(), 3) << name;
    EXPECT_EQ(types->GetSqlType(tString(" ").Concat(tString(one.type).Lower())), one.sqlType) << name;
    for (int32_t n = 1; n <= types->Count(); ++n)
      EXPECT_EQ(std::string(tString(types->Type(n)->Name).Upper().Str()), types->Type(n)->Name.Str());
    EXPECT_EQ(types->GetSqlType("NO SUCH TYPE"), 0);
  }
}

TEST(OdbcItems, ListsFindTheirItemsByName) {
  tRef<tOdbcTableList> tables(new tOdbcTableList);
  for (const char* name : {"dbo.orders", "Customer", "sales.Orders"}) {
    tRef<tOdbcTable> table(new tOdbcTable);
    table->Name = name;
    tables->Add(table.Get());
  }
  struct tCase {
    const char* name;
    bool owners;
    int32_t found;
  };
  const tCase cases[] = {{"  customer ", true, 2}, {"orders", false, 1},   {"orders", true, 0},
                         {"DBO.ORDERS", true, 1},  {"customer", false, 2}, {"nothing", false, 0}};
  for (const tCase& one : cases) EXPECT_EQ(tables->FindTable(one.name, one.owners), one.found) << one.name;
  EXPECT_EQ(tables->FindByName(" CUSTOMER"), 2);

  tRef<tOdbcIndexList> indexes(new tOdbcIndexList);
  for (const long flags : {0L, tOdbcIndex::kUniqueConstraint | tOdbcIndex::kPrimaryKeyIndex}) {
    tRef<tOdbcIndex> index(new tOdbcIndex);
    index->Name = "UK_NAME";
    index->Flags = flags;
    indexes->Add(index.Get());
  }
  EXPECT_EQ(indexes->FindIndex("uk_name", false), 1);
  EXPECT_EQ(indexes->FindIndex("uk_name ", true), 2);
  EXPECT_EQ(indexes->FindIndex("other", false), 0);

  tRef<tOdbcRelation> relation(new tOdbcRelation);
  EXPECT_EQ(std::string(relation->GetChildColumnsText().Str()), "");
  relation->ChildColumns.Add("a");
  relation->ChildColumns.Add("b");
  EXPECT_EQ(std::string(relation->GetChildColumnsText().Str()), "a,b");
  EXPECT_EQ(relation->DeleteRule, ' ');
  tRef<tOdbcPK> key(new tOdbcPK);
  key->Columns.Add("id");
  EXPECT_EQ(std::string(key->GetColumnsText().Str()), "id");

  tString options;
  append_option_pair(options, "A", "1");
  append_option_pair(options, "B", "");
  append_option_pair(options, "C", "x");
  EXPECT_EQ(std::count(options.Str(), options.Str() + options.Length(), '\x16'), 6);
  EXPECT_EQ(std::string(options.Str()),
            "A" + kSep + "1" + kSep + "B" + kSep + kSep + "C" + kSep + "x" + kSep);
}

// ---------------------------------------------------------------------------------------------
// Existence tests

const char* kMariaObjects =
    "DROP TABLE IF EXISTS line_item\r\n;\r\nDROP TABLE IF EXISTS customer_order\r\n;\r\n"
    "DROP FUNCTION IF EXISTS order_total\r\n;\r\n"
    "CREATE TABLE customer_order (id INT PRIMARY KEY)\r\n;\r\n"
    "CREATE TABLE line_item (id INT, order_id INT,\r\n"
    "  CONSTRAINT fk_line_order FOREIGN KEY (order_id) REFERENCES customer_order (id))\r\n;\r\n"
    "CREATE TRIGGER trg_line BEFORE INSERT ON line_item FOR EACH ROW SET NEW.id = NEW.id\r\n;\r\n"
    "CREATE FUNCTION order_total() RETURNS INT DETERMINISTIC RETURN 1";

TEST_F(OdbcCatalogTest, AMysqlConnectionGetsItsCharacterSetFromTheDriverOption) {
  SetUpModel("MYSQL 5", {});
  const odbc_servers::tServer& maria = Servers().Maria();
  ODBC_REQUIRE_SERVER(maria);
  struct tCase {
    const char* dbms;
    const char* connect;  // on a source whose own character set is latin1
    const char* characterSet;
  };
  const tCase cases[] = {
      {"MYSQL 5", "DSN=dalvo_maria_latin1", "utf8mb4"},
      {"", "DSN=dalvo_maria_latin1", "utf8mb4"},                       // the model's system
      {"MYSQL 5", "DSN=dalvo_maria_latin1;CHARSET=latin1", "latin1"},  // the user's own option stays
      {"DB2", "DSN=dalvo_maria_latin1", "latin1"},                     // another system's driver is not told
  };
  for (const tCase& one : cases) {
    host.messages.clear();
    ASSERT_TRUE(odbc->Connect("cs", false, false, maria.user.c_str(), maria.password.c_str(), one.connect,
                              one.dbms, model.Get()))
        << one.connect << " " << odbc->LastError.Str();
    // No connect statement the driver refuses.
    EXPECT_STREQ(odbc->LastError.Str(), "") << one.connect;
    EXPECT_EQ(host.messages, "") << one.connect;
    EXPECT_EQ(Query("cs", "SELECT @@character_set_client"), one.characterSet)
        << one.dbms << " " << one.connect;
    EXPECT_TRUE(odbc->Disconnect("cs", ""));
  }
}

TEST_F(OdbcCatalogTest, ObjectsAreFoundOnMariaDbThroughTheShippedTemplates) {
  SetUpModel("MYSQL 5", {{"MYSQL 5", "STORAGE", "EXIST", " \r\n\t1  \r\n", 8},
                         {"MYSQL 5", "SEQUENCE", "EXIST", "TRUE", 8},
                         {"MYSQL 5", "DOMAIN", "EXIST", "{2}", 8}});
  const odbc_servers::tServer& maria = Servers().Maria();
  ODBC_REQUIRE_SERVER(maria);
  ASSERT_TRUE(ConnectTo(maria, "maria")) << odbc->LastError.Str();
  EXPECT_EQ(Query("maria", "SELECT @@character_set_client"), "utf8mb4");
  Exec("maria", kMariaObjects);
  struct tCase {
    const char* kind;
    const char* name;
    const char* table;
    int32_t answer;
  };
  const tCase cases[] = {
      {"TABLE", "customer_order", "", 1},  // lower case in the model, upper-cased in the statement
      {"TABLE", "Line_Item", "", 1},
      {"TABLE", "no_table", "", 0},
      {"TABLE", "it's", "", 0},  // a quote in a name is data
      // A backslash is data too, though this server reads it as an escape in a literal.
      {"TABLE", "x\\') OR 1=1 -- ", "", 0},
      {"TABLE", "ends\\", "", 0},
      {"TRIGGER", "trg_line", "line_item", 1},
      {"TRIGGER", "trg_none", "line_item", 0},
      {"PROCEDURE", "order_total", "", 1},  // a function the model keeps as a procedure
      {"FUNCTION", "order_total", "", 1},
      {"PROCEDURE", "no_routine", "", 0},
      {"STORAGE", "anything", "", 1},   // a template that answers "1" among blanks
      {"SEQUENCE", "anything", "", 0},  // "TRUE" is no answer 1
      {"DOMAIN", "1", "", 1},           // the template reads the select parameters
      {"DOMAIN", "2", "", 0},
      {"TABLE SPACE", "no_template", "", 2},  // the DBMS has no test of the kind
  };
  for (const tCase& one : cases) {
    EXPECT_EQ(odbc->ObjectExists("MYSQL 5", "maria", one.kind, one.name, one.table, ""), one.answer)
        << one.kind << " " << one.name << " " << odbc->LastError.Str();
  }
  // The select parameters hold the last test's arguments, upper-cased; the user is the connection's.
  ASSERT_EQ(model->SelectParams.Count(), 3);
  EXPECT_EQ(std::string(model->SelectParams.At(1)->Str()), "DALVO");
  EXPECT_EQ(std::string(model->SelectParams.At(2)->Str()), "NO_TEMPLATE");
  struct tFkCase {
    const char* relation;
    const char* parent;
    const char* child;
    int32_t answer;
  };
  const tFkCase keys[] = {{"fk_line_order", "customer_order", "line_item", 1},
                          {"fk_line_order", "line_item", "customer_order", 0},
                          {"fk_none", "customer_order", "line_item", 0}};
  for (const tFkCase& one : keys)
    EXPECT_EQ(odbc->ForeignKeyExists("MYSQL 5", "maria", one.relation, one.parent, one.child), one.answer)
        << one.relation << " " << one.parent;
  EXPECT_EQ(odbc->ObjectExists("MYSQL 5", "nowhere", "TABLE", "customer_order", "", ""), 2);
  EXPECT_EQ(odbc->ObjectExists("MYSQL 5", "maria", "TABLE", "bad\nname", "", ""), 2);
}

TEST_F(OdbcCatalogTest, FixtureTemplatesAnswerOnPostgreSql) {
  // Without a FUNCTION test the procedure answer stays 0; a failing statement answers 2.
  SetUpModel(
      "DB2",
      {{"DB2", "TABLE", "EXIST", "SELECT 1 FROM pg_tables WHERE '%s' <> '' AND UPPER(tablename) = '%s'"},
       {"DB2", "PROCEDURE", "EXIST",
        "SELECT 1 FROM pg_proc WHERE prokind = 'p' AND '%s' <> '' AND UPPER(proname) = '%s'"},
       {"DB2", "TRIGGER", "EXIST", "SELECT 1 FROM no_such_catalog WHERE '%s' = '%s'"},
       {"DB2", "FK", "EXIST",
        "SELECT 1 FROM information_schema.table_constraints WHERE '%s' <> '' AND constraint_name = '%s'"
        " AND constraint_type = 'FOREIGN KEY' AND '%s' <> '' AND table_name = '%s'"}},
      {"DB2"});
  const odbc_servers::tServer& pg = Servers().Postgres();
  ODBC_REQUIRE_SERVER(pg);
  ASSERT_TRUE(ConnectTo(pg, "pg")) << odbc->LastError.Str();
  Exec("pg",
       "DROP TABLE IF EXISTS kid; DROP TABLE IF EXISTS mom; DROP FUNCTION IF EXISTS calc();"
       "CREATE TABLE mom (id INT PRIMARY KEY); CREATE TABLE kid (m INT CONSTRAINT Kid_Mom REFERENCES mom);"
       "CREATE FUNCTION calc() RETURNS INT LANGUAGE SQL AS 'SELECT 1'",
       "");
  EXPECT_EQ(odbc->ObjectExists("DB2", "pg", "TABLE", "mom", "", ""), 1);  // stored lower case
  EXPECT_EQ(odbc->ObjectExists("DB2", "pg", "TABLE", "dad", "", ""), 0);
  EXPECT_EQ(odbc->ObjectExists("DB2", "pg", "PROCEDURE", "calc", "", ""), 0);  // no FUNCTION test
  host.messages.clear();
  EXPECT_EQ(odbc->ObjectExists("DB2", "pg", "TRIGGER", "t", "mom", ""), 2);
  EXPECT_NE(std::string(odbc->LastError.Str()).find("no_such_catalog"), std::string::npos)
      << odbc->LastError.Str();
  EXPECT_NE(host.messages.find("-- Error Found ! "), std::string::npos);
  // Names pass unchanged: the constraint's mixed case must match.
  EXPECT_EQ(odbc->ForeignKeyExists("DB2", "pg", "kid_mom", "mom", "kid"), 1);
  EXPECT_EQ(odbc->ForeignKeyExists("DB2", "pg", "KID_MOM", "mom", "kid"), 0);
}

}  // namespace

}  // namespace catalog_test
