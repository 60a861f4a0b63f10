// The counter (identity) flag of catalog columns: the driver's catalog call cannot tell it, so
// the columns read that way say "unknown" until the driver's auto-increment attribute of the
// table's result columns tells it, where the driver gives one.

#include <cstdio>
#include <map>
#include <ostream>
#include <string>

#include "odbc/odbc_items.h"
#include "tests/odbc/odbc_test_support.h"

namespace counter_flag_test {

namespace {

using tFlags = std::map<std::string, tKnownFlag>;

tFlags counter_flags(tOdbcColList* columns) {
  tFlags flags;
  for (int32_t position = 1; columns != nullptr && position <= columns->Count(); ++position) {
    auto* column = static_cast<tOdbcColumn*>(columns->Item(position));
    flags[column->Name.Str()] = column->Counter;
  }
  return flags;
}

class OdbcCounterFlagTest : public odbc_test::tOdbcModelTest {
 protected:
  void SetUp() override {}
};

// PostgreSQL through the catalog call, for a table whose name needs quotes and one in a schema.
TEST_F(OdbcCounterFlagTest, PostgreSqlColumnsLearnTheirCounterFlagFromTheDriver) {
  SetUpModel("MYSQL 5", {});
  const odbc_servers::tServer& pg = Servers().Postgres();
  ODBC_REQUIRE_SERVER(pg);
  ASSERT_TRUE(ConnectTo(pg, "pg", "MYSQL 5")) << odbc->LastError.Str();
  Exec("pg",
       "DROP SCHEMA IF EXISTS cnt CASCADE; CREATE SCHEMA cnt;"
       "CREATE TABLE cnt.\"Counted Rows\" (id SERIAL PRIMARY KEY, code VARCHAR(10));"
       "CREATE TABLE cnt.plain (id INT PRIMARY KEY, \"Note\" TEXT);",
       "");
  const struct {
    const char* table;
    tFlags learnt;
  } cases[] = {
      {"cnt.Counted Rows", {{"id", tKnownFlag::Yes}, {"code", tKnownFlag::No}}},
      {"cnt.plain", {{"id", tKnownFlag::No}, {"Note", tKnownFlag::No}}},
  };
  for (const auto& one : cases) {
    tRef<tOdbcColList> columns(odbc->GetColumns(one.table, "pg", "MYSQL 5", ""));
    ASSERT_TRUE(columns) << one.table << ": " << odbc->LastError.Str();
    tFlags unknown;
    for (const auto& [name, flag] : one.learnt) unknown[name] = tKnownFlag::Unknown;
    EXPECT_EQ(counter_flags(columns.Get()), unknown) << one.table << ": the catalog call cannot tell";
    odbc->LearnCounterFlags(one.table, "pg", columns.Get());
    EXPECT_EQ(counter_flags(columns.Get()), one.learnt) << one.table;
  }
  // A table that is not there teaches nothing, and is no error.
  tRef<tOdbcColList> columns(odbc->GetColumns("cnt.plain", "pg", "MYSQL 5", ""));
  ASSERT_TRUE(columns);
  odbc->LearnCounterFlags("cnt.gone", "pg", columns.Get());
  EXPECT_EQ(counter_flags(columns.Get()),
            (tFlags{{"id", tKnownFlag::Unknown}, {"Note", tKnownFlag::Unknown}}));
  odbc->LearnCounterFlags("cnt.plain", "not_connected", columns.Get());
  EXPECT_EQ(counter_flags(columns.Get()),
            (tFlags{{"id", tKnownFlag::Unknown}, {"Note", tKnownFlag::Unknown}}));

  // Inside the connection's own transaction nothing is asked: a failing statement would spoil it.
  SQLHDBC connection = odbc->GetConnection("pg");
  ASSERT_TRUE(odbc->SetAutoCommit(connection, false));
  Exec("pg", "INSERT INTO cnt.plain VALUES (1, 'kept')", "");
  odbc->LearnCounterFlags("cnt.gone", "pg", columns.Get());
  odbc->LearnCounterFlags("cnt.plain", "pg", columns.Get());
  EXPECT_EQ(counter_flags(columns.Get()),
            (tFlags{{"id", tKnownFlag::Unknown}, {"Note", tKnownFlag::Unknown}}));
  EXPECT_EQ(Query("pg", "SELECT \"Note\" FROM cnt.plain"), "kept");
  EXPECT_TRUE(odbc_succeeded(odbc->EndTransaction(connection, true)));
  EXPECT_TRUE(odbc->SetAutoCommit(connection, true));
}

// The SQLite driver through the catalog call: what its driver answers for the result columns.
TEST_F(OdbcCounterFlagTest, SqliteColumnsLearnTheirCounterFlagFromTheDriver) {
  SetUpModel("MYSQL 5", {});
  const odbc_servers::tServer& sqlite = Servers().Sqlite();
  ODBC_REQUIRE_SERVER(sqlite);
  const std::string file = Servers().Folder() + "/counter.db";
  std::remove(file.c_str());
  ASSERT_TRUE(ConnectTo(sqlite, "lite", "MYSQL 5", file)) << odbc->LastError.Str();
  Exec("lite", "CREATE TABLE counted (id INTEGER PRIMARY KEY AUTOINCREMENT, code TEXT);", "");
  tRef<tOdbcColList> columns(odbc->GetColumns("counted", "lite", "MYSQL 5", ""));
  ASSERT_TRUE(columns) << odbc->LastError.Str();
  EXPECT_EQ(counter_flags(columns.Get()),
            (tFlags{{"id", tKnownFlag::Unknown}, {"code", tKnownFlag::Unknown}}));
  odbc->LearnCounterFlags("counted", "lite", columns.Get());
  EXPECT_EQ(counter_flags(columns.Get()), (tFlags{{"id", tKnownFlag::Yes}, {"code", tKnownFlag::No}}));
}

// MariaDB's own reader always tells the flag: nothing is left to learn.
TEST_F(OdbcCounterFlagTest, MariaDbColumnsKnowTheirCounterFlag) {
  SetUpModel("MYSQL 5", {});
  const odbc_servers::tServer& maria = Servers().Maria();
  ODBC_REQUIRE_SERVER(maria);
  ASSERT_TRUE(ConnectTo(maria, "setup")) << odbc->LastError.Str();
  Exec("setup",
       "DROP DATABASE IF EXISTS dalvo_cnt\n;\nCREATE DATABASE dalvo_cnt\n;\n"
       "CREATE TABLE dalvo_cnt.counted (id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY, code "
       "VARCHAR(10))\n;\n");
  odbc->Disconnect("setup", "");
  ASSERT_TRUE(ConnectTo(maria, "maria", "MYSQL 5", "dalvo_cnt")) << odbc->LastError.Str();
  tRef<tOdbcColList> columns(odbc->GetColumns("counted", "maria", "MYSQL 5", ""));
  ASSERT_TRUE(columns) << odbc->LastError.Str();
  const tFlags expected = {{"id", tKnownFlag::Yes}, {"code", tKnownFlag::No}};
  EXPECT_EQ(counter_flags(columns.Get()), expected);
  odbc->LearnCounterFlags("counted", "maria", columns.Get());
  EXPECT_EQ(counter_flags(columns.Get()), expected);
}

}  // namespace

}  // namespace counter_flag_test
