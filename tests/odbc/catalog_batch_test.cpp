// A catalog batch hands every reader the same items as reading table by table: a reference
// catalog on PostgreSQL, SQLite and MariaDB (each through its driver's catalog functions, a
// system without GET templates) is read both ways and compared table by table, item by item.
// On PostgreSQL the owner-wide reads answer; a driver setting that changes the driver's own
// answer makes the batch give up its rows for the table-by-table ones.

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "odbc/odbc_catalog_batch.h"
#include "odbc/odbc_items.h"
#include "tests/odbc/catalog_items_text.h"
#include "tests/odbc/odbc_test_support.h"

namespace catalog_batch_test {

namespace {

using Lines = std::vector<std::string>;

const char* kPlainSystem = "DB2";  // no GET templates: the catalog functions answer

// The PostgreSQL catalog: composite keys declared in another order than the columns, a key
// with an included column, a clustered key, a table whose key index is only named like one, a
// dropped column, expression, partial, hash and descending indexes, keys to a unique
// constraint, to the table itself and across owners, names with "_", dots and capitals, a
// table without columns, a view and a materialized view with an index.
const char* kPostgresCatalog =
    "DROP SCHEMA IF EXISTS bat CASCADE; DROP SCHEMA IF EXISTS bat_other CASCADE;"
    "CREATE SCHEMA bat; CREATE SCHEMA bat_other;"
    "CREATE TABLE bat.region (code CHAR(2), country CHAR(2), name VARCHAR(40) NOT NULL,"
    " PRIMARY KEY (country, code));"
    "CREATE TABLE bat.customer (id SERIAL PRIMARY KEY, code VARCHAR(20) NOT NULL UNIQUE, name VARCHAR(60),"
    " country CHAR(2), region CHAR(2), amount NUMERIC(10,2) DEFAULT 0,"
    " FOREIGN KEY (country, region) REFERENCES bat.region ON DELETE SET NULL ON UPDATE CASCADE);"
    "COMMENT ON COLUMN bat.customer.name IS 'the name';"
    "CREATE INDEX ix_customer_name ON bat.customer (lower(name), code DESC);"
    "CREATE INDEX ix_customer_part ON bat.customer (amount) WHERE amount > 0;"
    "CREATE INDEX ix_customer_hash ON bat.customer USING hash (code);"
    "CREATE TABLE bat.orders (region CHAR(2) NOT NULL, number INT NOT NULL,"
    " customer_id INT REFERENCES bat.customer ON DELETE RESTRICT, total NUMERIC(10,2),"
    " PRIMARY KEY (number, region) INCLUDE (total));"
    "CLUSTER bat.orders USING orders_pkey;"
    "CREATE TABLE bat.line (region CHAR(2), number INT, dropped INT, position INT, product VARCHAR(30),"
    " PRIMARY KEY (position, region, number),"
    " CONSTRAINT fk_line_order FOREIGN KEY (number, region) REFERENCES bat.orders ON DELETE CASCADE,"
    " CONSTRAINT fk_line_again FOREIGN KEY (number, region) REFERENCES bat.orders ON UPDATE SET DEFAULT);"
    "ALTER TABLE bat.line DROP COLUMN dropped;"
    "CREATE TABLE bat.employee (id INT PRIMARY KEY, boss INT REFERENCES bat.employee ON DELETE SET DEFAULT"
    " ON UPDATE RESTRICT);"
    "CREATE TABLE bat.legacy (a INT NOT NULL, b INT NOT NULL);"
    "CREATE UNIQUE INDEX legacy_pkey ON bat.legacy (b, a);"
    "CREATE TABLE bat.coded (k1 INT, k2 INT, UNIQUE (k2, k1));"
    "CREATE TABLE bat.uses_coded (id INT, x INT, y INT,"
    " FOREIGN KEY (x, y) REFERENCES bat.coded (k2, k1) ON DELETE NO ACTION);"
    "CREATE TABLE bat.\"Mixed Case\" (\"Id\" INT PRIMARY KEY, \"dot.ted\" INT);"
    "CREATE INDEX \"Ix.Dotted\" ON bat.\"Mixed Case\" (\"dot.ted\");"
    "CREATE TABLE bat.a_b (x INT PRIMARY KEY);"
    "CREATE TABLE bat.axb (y INT PRIMARY KEY, ref INT REFERENCES bat.a_b);"
    "CREATE TABLE bat.nothing ();"
    "CREATE VIEW bat.big_orders AS SELECT * FROM bat.orders WHERE total > 100;"
    "CREATE MATERIALIZED VIEW bat.totals AS SELECT customer_id, sum(total) AS total FROM bat.orders"
    " GROUP BY customer_id;"
    "CREATE UNIQUE INDEX ix_totals ON bat.totals (customer_id);"
    "CREATE TABLE bat_other.visit (id INT PRIMARY KEY, customer_id INT REFERENCES bat.customer);"
    "CREATE TABLE bat.from_other (id INT, visit_id INT REFERENCES bat_other.visit);";

// The same kinds of keys written so that SQLite and MariaDB take them (keys at table level).
const std::vector<std::string> kPlainCatalog = {
    "CREATE TABLE region (code CHAR(2) NOT NULL, country CHAR(2) NOT NULL, name VARCHAR(40) NOT NULL,"
    " PRIMARY KEY (country, code))",
    "CREATE TABLE customer (id INT PRIMARY KEY, code VARCHAR(20) NOT NULL UNIQUE, name VARCHAR(60),"
    " country CHAR(2), region CHAR(2), amount NUMERIC(10,2) DEFAULT 0,"
    " FOREIGN KEY (country, region) REFERENCES region (country, code) ON DELETE SET NULL ON UPDATE CASCADE)",
    "CREATE INDEX ix_customer_name ON customer (name, code DESC)",
    "CREATE TABLE orders (region CHAR(2) NOT NULL, number INT NOT NULL, customer_id INT, total NUMERIC(10,2),"
    " PRIMARY KEY (number, region), FOREIGN KEY (customer_id) REFERENCES customer (id) ON DELETE RESTRICT)",
    "CREATE TABLE line (region CHAR(2) NOT NULL, number INT NOT NULL, position INT NOT NULL,"
    " product VARCHAR(30), PRIMARY KEY (position, region, number),"
    " CONSTRAINT fk_line_order FOREIGN KEY (number, region) REFERENCES orders (number, region)"
    " ON DELETE CASCADE,"
    " CONSTRAINT fk_line_again FOREIGN KEY (number, region) REFERENCES orders (number, region))",
    "CREATE TABLE employee (id INT PRIMARY KEY, boss INT, FOREIGN KEY (boss) REFERENCES employee (id))",
    "CREATE TABLE coded (k1 INT NOT NULL, k2 INT NOT NULL, UNIQUE (k2, k1))",
    "CREATE TABLE uses_coded (id INT, x INT, y INT, FOREIGN KEY (x, y) REFERENCES coded (k2, k1))",
    "CREATE TABLE a_b (x INT PRIMARY KEY)",
    "CREATE TABLE axb (y INT PRIMARY KEY, ref INT, FOREIGN KEY (ref) REFERENCES a_b (x))",
};

// Everything the readers hand on for one table, one line an item, in the readers' order.
Lines read_table(tOdbcObj& odbc, const char* connection, const std::string& table) {
  const tString name(table.c_str());
  Lines lines;
  const auto add = [&](const Lines& more) { lines.insert(lines.end(), more.begin(), more.end()); };
  tRef<tOdbcColList> columns(odbc.GetColumns(name, connection, kPlainSystem, ""));
  add(catalog_text::lines(columns.Get(), catalog_text::column_detail));
  tRef<tOdbcPK> key(odbc.GetPrimaryKey(name, connection, kPlainSystem, ""));
  lines.push_back(key ? "primary key " + std::string(key->Name.Str()) + ": " +
                            catalog_text::joined(key->Columns)
                      : "primary key <null>");
  for (const bool marks : {true, false}) {
    tRef<tOdbcIndexList> indexes(odbc.GetIndexes(name, connection, kPlainSystem, marks, ""));
    add(catalog_text::lines(indexes.Get(), catalog_text::index_detail));
  }
  for (const bool outgoing : {false, true}) {
    tRef<tOdbcRelList> keys(odbc.GetForeignKeys(name, connection, kPlainSystem, outgoing, ""));
    lines.push_back(outgoing ? "referring:" : "held:");
    add(catalog_text::lines(keys.Get(), catalog_text::relation_detail));
  }
  return lines;
}

class OdbcCatalogBatchTest : public odbc_test::tOdbcModelTest {
 protected:
  void SetUp() override { SetUpModel(kPlainSystem, {}); }
  // The server is shared by every test of the executable: the owners made here go with the test
  // (later tests find tables by name among all owners).
  void TearDown() override {
    if (odbc && odbc->IsConnected("pg"))
      Exec("pg",
           "DROP SCHEMA IF EXISTS bat CASCADE; DROP SCHEMA IF EXISTS bat_other CASCADE;"
           " DROP SCHEMA IF EXISTS bat_few CASCADE; DROP SCHEMA IF EXISTS bat_many CASCADE;"
           " DROP SCHEMA IF EXISTS dalvo CASCADE",
           "");
    tOdbcModelTest::TearDown();
  }

  // The names of the owner's tables as the table reader gives them, and the extra names.
  void TableNames(const char* connection, const char* owner, const std::vector<std::string>& extra,
                  tStringList& names) {
    tRef<tOdbcTableList> tables(odbc->GetTables(connection, kPlainSystem, "", owner));
    EXPECT_TRUE(tables) << odbc->LastError.Str();
    if (tables)
      for (int32_t n = 1; n <= tables->Count(); ++n) names.Add(tables->Item(n)->Name);
    for (const std::string& name : extra) names.Add(name.c_str());
  }

  // Every table read table by table and again in a batch, twice; how many reads of the second
  // time (when the batch has proven its owner-wide rows) these rows answered. `withColumns`
  // counts the names with columns (the owner's when `owner` is not empty).
  int32_t CompareBothWays(const char* connection, tStringList& names, const std::string& owner,
                          int32_t& withColumns) {
    std::map<std::string, Lines> alone;
    withColumns = 0;
    for (int32_t n = 1; n <= names.Count(); ++n) {
      const std::string table(names.At(n)->Str());
      alone[table] = read_table(*odbc, connection, table);
      if ((owner.empty() || table.rfind(owner + ".", 0) == 0) && !alone[table].empty() &&
          alone[table].front().rfind("column ", 0) == 0)
        ++withColumns;
    }
    tOdbcCatalogBatch batch(odbc.Get(), connection, names);
    for (int32_t n = 1; n <= names.Count(); ++n) {
      const std::string table(names.At(n)->Str());
      EXPECT_EQ(read_table(*odbc, connection, table), alone[table]) << "[" << table << "]";
    }
    const int32_t first = batch.OwnerWideAnswers();
    for (int32_t n = 1; n <= names.Count(); ++n) {
      const std::string table(names.At(n)->Str());
      EXPECT_EQ(read_table(*odbc, connection, table), alone[table]) << "[" << table << "] again";
    }
    return batch.OwnerWideAnswers() - first;
  }
};

TEST_F(OdbcCatalogBatchTest, PostgreSqlGivesTheSameItemsWithOneReadPerOwnerAndKind) {
  const odbc_servers::tServer& pg = Servers().Postgres();
  ODBC_REQUIRE_SERVER(pg);
  ASSERT_TRUE(ConnectTo(pg, "pg")) << odbc->LastError.Str();
  Exec("pg", kPostgresCatalog, "");
  tStringList names;
  TableNames("pg", "bat",
             {"bat.big_orders", "bat.totals", "bat.no_such_table", "bat_other.visit", "bat.CUSTOMER"}, names);
  ASSERT_GE(names.Count(), 14);
  // The readers' answers are not empty where the catalog holds something.
  const Lines customer = read_table(*odbc, "pg", "bat.customer");
  EXPECT_EQ(
      std::count(
          customer.begin(), customer.end(),
          std::string(
              "key customer_country_region_fkey: bat.region(country,code) <- bat.customer(country,region)"
              " delete=N update=C")),
      1);
  // Each table or view of the owner with columns: nine reads (the column reader and both
  // foreign-key readers read the primary key too), every one answered by the owner-wide rows;
  // but bat.CUSTOMER, which the driver finds under another case, is read by itself.
  int32_t withColumns = 0;
  const int32_t answers = CompareBothWays("pg", names, "bat", withColumns);
  EXPECT_EQ(answers, 9 * (withColumns - 1));
  EXPECT_GE(withColumns, 14);
}

TEST_F(OdbcCatalogBatchTest, APostgreSqlBatchSendsTheSameFewCatalogReadsForAnyNumberOfTables) {
  const odbc_servers::tServer& pg = Servers().Postgres();
  ODBC_REQUIRE_SERVER(pg);
  ASSERT_TRUE(ConnectTo(pg, "pg")) << odbc->LastError.Str();
  struct tReads {
    int64_t alone = 0;
    int64_t batched = 0;
  };
  const auto reads = [&](const std::string& owner, int count) {
    Exec("pg", odbc_test::ring_owner(owner, count), "");
    tStringList names;
    TableNames("pg", owner.c_str(), {}, names);
    EXPECT_EQ(names.Count(), count);
    tReads counted;
    std::map<std::string, Lines> alone;
    int64_t start = odbc->CatalogReads();
    for (int32_t n = 1; n <= names.Count(); ++n)
      alone[names.At(n)->Str()] = read_table(*odbc, "pg", names.At(n)->Str());
    counted.alone = odbc->CatalogReads() - start;
    start = odbc->CatalogReads();
    {
      tOdbcCatalogBatch batch(odbc.Get(), "pg", names);
      for (int32_t n = 1; n <= names.Count(); ++n) {
        const std::string table(names.At(n)->Str());
        EXPECT_EQ(read_table(*odbc, "pg", table), alone[table]) << "[" << table << "]";
      }
    }
    counted.batched = odbc->CatalogReads() - start;
    return counted;
  };
  const tReads few = reads("bat_few", 10);
  const tReads many = reads("bat_many", 60);
  // Table by table: nine reads a table (the column reader and both foreign-key readers read the
  // primary key too).
  EXPECT_EQ(few.alone, 9 * 10);
  EXPECT_EQ(many.alone, 9 * 60);
  // In a batch: one read per kind and a check of the first tables against the driver's own
  // answer, whatever the number of tables.
  EXPECT_EQ(many.batched, few.batched);
  EXPECT_LE(few.batched, 12);
}

TEST_F(OdbcCatalogBatchTest, AnOwnerNamedLikeTheUserHasItsKeysReadTableByTable) {
  const odbc_servers::tServer& pg = Servers().Postgres();
  ODBC_REQUIRE_SERVER(pg);
  ASSERT_TRUE(ConnectTo(pg, "pg")) << odbc->LastError.Str();
  // The driver reads the keys of such an owner from "public" too: the owner's keys are asked
  // of the driver's SQLForeignKeys for the whole owner, which takes "%" as a table's name and
  // answers nothing, so they are read table by table like its primary keys and indexes.
  Exec("pg", odbc_test::ring_owner(pg.user, 8), "");
  tStringList names;
  TableNames("pg", pg.user.c_str(), {}, names);
  ASSERT_EQ(names.Count(), 8);
  int32_t withColumns = 0;
  const int64_t before = odbc->CatalogReads();
  const int32_t answers = CompareBothWays("pg", names, pg.user, withColumns);
  EXPECT_EQ(withColumns, 8);
  EXPECT_EQ(answers, withColumns) << "only the columns come from the owner-wide read";
  // Table by table nine reads a table; in the batch (read twice) the owner-wide column and key
  // reads, and each table's primary key, indexes and keys both ways once.
  EXPECT_EQ(odbc->CatalogReads() - before, 9 * 8 + 2 + 4 * 8);
  EXPECT_TRUE(odbc->LastError.IsEmpty()) << odbc->LastError.Str();
}

TEST_F(OdbcCatalogBatchTest, AnOwnerWideReadThatDiffersFromTheDriverIsGivenUp) {
  const odbc_servers::tServer& pg = Servers().Postgres();
  ODBC_REQUIRE_SERVER(pg);
  ASSERT_TRUE(ConnectTo(pg, "pg")) << odbc->LastError.Str();
  Exec("pg", kPostgresCatalog, "");
  tStringList names;
  TableNames("pg", "bat", {}, names);
  tOdbcCatalogBatch batch(odbc.Get(), "pg", names);
  // The first table has no primary key: the owner-wide rows are not proven yet.
  tRef<tOdbcPK> none(odbc->GetPrimaryKey("bat.coded", "pg", kPlainSystem, ""));
  ASSERT_TRUE(none);
  EXPECT_EQ(none->Columns.Count(), 0);
  // The catalog changes under the batch: the driver's own answer differs from the kept rows.
  Exec("pg", "ALTER TABLE bat.uses_coded ADD PRIMARY KEY (id)", "");
  tRef<tOdbcPK> added(odbc->GetPrimaryKey("bat.uses_coded", "pg", kPlainSystem, ""));
  ASSERT_TRUE(added);
  EXPECT_EQ(std::string(added->Name.Str()) + ": " + catalog_text::joined(added->Columns),
            "uses_coded_pkey: id");
  // From then on every table's key is its own answer.
  const int32_t answers = batch.OwnerWideAnswers();
  Exec("pg", "ALTER TABLE bat.legacy ADD PRIMARY KEY (a)", "");
  tRef<tOdbcPK> legacy(odbc->GetPrimaryKey("bat.legacy", "pg", kPlainSystem, ""));
  ASSERT_TRUE(legacy);
  EXPECT_EQ(std::string(legacy->Name.Str()) + ": " + catalog_text::joined(legacy->Columns),
            "legacy_pkey1: a");
  EXPECT_EQ(batch.OwnerWideAnswers(), answers);
}

TEST_F(OdbcCatalogBatchTest, ClosingTheConnectionEndsTheBatch) {
  const odbc_servers::tServer& pg = Servers().Postgres();
  ODBC_REQUIRE_SERVER(pg);
  ASSERT_TRUE(ConnectTo(pg, "pg")) << odbc->LastError.Str();
  Exec("pg", kPostgresCatalog, "");
  tStringList names;
  TableNames("pg", "bat", {}, names);
  tOdbcCatalogBatch batch(odbc.Get(), "pg", names);
  EXPECT_EQ(read_table(*odbc, "pg", "bat.a_b").front(),
            "column x INT4 10/10/0 key default= remarks= attributes= rule=");
  EXPECT_GT(batch.OwnerWideAnswers(), 0);
  odbc->Disconnect("pg", "");
  ASSERT_TRUE(ConnectTo(pg, "pg")) << odbc->LastError.Str();
  Exec("pg", "ALTER TABLE bat.a_b ADD COLUMN added INT", "");
  EXPECT_EQ(read_table(*odbc, "pg", "bat.a_b")[1],
            "column added INT4 10/10/0 null default= remarks= attributes= rule=");
  EXPECT_EQ(batch.OwnerWideAnswers(), 0);
}

TEST_F(OdbcCatalogBatchTest, SqliteGivesTheSameItems) {
  const odbc_servers::tServer& sqlite = Servers().Sqlite();
  ODBC_REQUIRE_SERVER(sqlite);
  const std::string file = Servers().Folder() + "/batch.db";
  std::remove(file.c_str());
  ASSERT_TRUE(ConnectTo(sqlite, "lite", "", file)) << odbc->LastError.Str();
  for (const std::string& statement : kPlainCatalog) Exec("lite", statement, "");
  tStringList names;
  TableNames("lite", "", {"no_such_table"}, names);
  ASSERT_EQ(names.Count(), 10);
  // The columns of the nine tables come from one read; keys and indexes are read table by
  // table, once each.
  int32_t withColumns = 0;
  const int32_t answers = CompareBothWays("lite", names, "", withColumns);
  EXPECT_EQ(answers, withColumns);
  EXPECT_EQ(withColumns, 9);
}

TEST_F(OdbcCatalogBatchTest, MariaDbThroughTheCatalogFunctionsGivesTheSameItems) {
  const odbc_servers::tServer& maria = Servers().Maria();
  ODBC_REQUIRE_SERVER(maria);
  ASSERT_TRUE(ConnectTo(maria, "setup")) << odbc->LastError.Str();
  Exec("setup", "DROP DATABASE IF EXISTS dalvo_batch");
  Exec("setup", "CREATE DATABASE dalvo_batch CHARACTER SET utf8mb4");
  odbc->Disconnect("setup", "");
  ASSERT_TRUE(ConnectTo(maria, "maria", kPlainSystem, "dalvo_batch")) << odbc->LastError.Str();
  for (const std::string& statement : kPlainCatalog) Exec("maria", statement, "");
  // The table reader lists the tables of every database of the server: the catalog's own.
  tStringList names;
  for (const char* table : {"region", "customer", "orders", "line", "employee", "coded", "uses_coded", "a_b",
                            "axb", "no_such_table"})
    names.Add(table);
  int32_t withColumns = 0;
  const int32_t answers = CompareBothWays("maria", names, "", withColumns);
  EXPECT_EQ(answers, withColumns);
  EXPECT_EQ(withColumns, 9);
}

}  // namespace

}  // namespace catalog_batch_test
