// The ODBC statement commands on the model's connection of the program's ODBC object: SQLite
// ODBC on a file for slots, rows, NULLs, long values and errors; PostgreSQL for connect-string
// values and a statement the server answers with a notice.

#include <gtest/gtest.h>

#include <string>

#include "tests/codegen/odbc/odbc_template_fixture.h"

namespace odbc_commands_test {

namespace {

class OdbcCommandsTest : public template_test::tOdbcTemplateTest {
 protected:
  void SetUp() override {
    tOdbcTemplateTest::SetUp();
    if (HasFatalFailure()) return;
    model->PutSetting("CONNECT", " db ");
  }

  // Connects the model's connection "db" to the server's source.
  void Connect(const odbc_servers::tServer& server, const std::string& user, const std::string& password) {
    ASSERT_TRUE(odbc_object()->Connect("db", false, false, user.c_str(), password.c_str(),
                                       ("DSN=" + server.dsn).c_str(), "", model.Get()))
        << odbc_object()->LastError.Str();
  }
};

TEST_F(OdbcCommandsTest, SlotsRowsNullsAndLongValues) {
  const odbc_servers::tServer& lite = Servers().Sqlite();
  ODBC_REQUIRE_SERVER(lite);
  EXPECT_EQ(Answer("connected"), "FALSE");
  EXPECT_EQ(Answer("sql_execute {SELECT 1}"), "0");  // not connected: nothing runs
  Connect(lite, "", "");
  EXPECT_EQ(Answer("connected"), "TRUE");

  const std::string value(20000, 'v');
  Answer("sql_free_handle [sql_execute {DROP TABLE IF EXISTS t}]");
  Answer("sql_free_handle [sql_execute {CREATE TABLE t (a INTEGER, b TEXT, c TEXT)}]");
  Answer("sql_free_handle [sql_execute {INSERT INTO t VALUES (1, NULL, 'x')}]");
  Answer("sql_free_handle [sql_execute {INSERT INTO t VALUES (2, '" + value + "', '')}]");
  Answer("set nulls_list untouched");

  EXPECT_EQ(Answer("set s [sql_execute {SELECT a, b, c FROM t ORDER BY a}]"), "1");
  EXPECT_EQ(Answer("sql_col_names $s"), "a b c");
  EXPECT_EQ(Answer("list [sql_fetch $s more] $more $nulls_list"), "{1 {} x} 1 {0 1 0}");
  EXPECT_EQ(Answer("set row [sql_fetch $s more]; list [string length [lindex $row 1]] $more $nulls_list"),
            "20000 1 {0 0 0}");
  EXPECT_EQ(Answer("string equal [lindex $row 1] " + value), "1");  // read whole, not cut at 8095
  // After the last row: no values, the flag cleared, the NULL marks of the last row kept.
  EXPECT_EQ(Answer("list [sql_fetch $s more] $more $nulls_list"), "{} 0 {0 0 0}");
  // The flag is set in the calling procedure's scope.
  EXPECT_EQ(Answer("proc p {s} {sql_fetch $s inner; return [info exists inner]}; p $s"), "1");

  // Twenty slots; the twenty-first statement runs nowhere.
  Answer("sql_free_handle $s");
  for (int n = 1; n <= 20; ++n) EXPECT_EQ(Answer("sql_execute {SELECT 1}"), std::to_string(n));
  EXPECT_EQ(Answer("sql_execute {INSERT INTO t VALUES (3, 'late', '')}"), "0");
  Answer("sql_free_handle 7");
  Answer("sql_free_handle 7");  // already free: nothing changes
  EXPECT_EQ(Answer("sql_execute {SELECT COUNT(*) FROM t}"), "7");
  EXPECT_EQ(Answer("sql_fetch 7 more"), "2");

  // Slot numbers outside 1 to 20.
  for (const char* script : {"sql_fetch 0 v", "sql_fetch 21 v", "sql_col_names 0", "sql_col_names 21"}) {
    auto [ok, result] = Eval(script);
    EXPECT_FALSE(ok) << script;
    EXPECT_EQ(result, "") << script;
  }
  EXPECT_EQ(Answer("sql_free_handle 21; sql_free_handle 0"), "");
  Answer("sql_free_handle 3");
  EXPECT_EQ(Answer("sql_col_names 3"), "");
  EXPECT_EQ(Answer("sql_fetch 3 more; set more"), "0");
}

TEST_F(OdbcCommandsTest, ErrorsWithAndWithoutTheReportFlag) {
  const odbc_servers::tServer& lite = Servers().Sqlite();
  ODBC_REQUIRE_SERVER(lite);
  Connect(lite, "", "");
  auto [failed, text] = Eval("sql_execute {SELECT * FROM no_such_table}");
  EXPECT_FALSE(failed);
  EXPECT_EQ(text.rfind("STATE: ", 0), 0u) << text;
  EXPECT_NE(text.find("no_such_table"), std::string::npos) << text;
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  EXPECT_EQ(Answer("sql_get_error"), text);

  EXPECT_EQ(Answer("sql_execute {SELECT * FROM no_such_table} $defaults(false)"), "0");
  EXPECT_EQ(Answer("sql_get_error"), text);
  // Only the current word for false switches the report off, and only as the one further argument.
  EXPECT_FALSE(Eval("sql_execute {SELECT * FROM no_such_table} no").first);
  EXPECT_FALSE(Eval("sql_execute {SELECT * FROM no_such_table} $defaults(false) more").first);
  Answer("set defaults(false) nein");
  EXPECT_EQ(Answer("sql_execute {SELECT * FROM no_such_table} nein"), "0");
  // A statement that runs empties the error text.
  EXPECT_EQ(Answer("sql_execute {SELECT 1}"), "1");
  EXPECT_EQ(Answer("sql_get_error"), "");
  EXPECT_FALSE(Eval("sql_execute").first);
}

TEST_F(OdbcCommandsTest, ConnectStringValuesButNeverThePassword) {
  const odbc_servers::tServer& pg = Servers().Postgres();
  ODBC_REQUIRE_SERVER(pg);
  EXPECT_EQ(Answer("odbc_param uid"), "");  // not connected
  Connect(pg, pg.user, pg.password);
  // The connection's string holds the password (in the driver's encoding); the command never
  // hands it out.
  ASSERT_FALSE(tString(odbc_object()->GetConnectParam("db", "PWD")).IsEmpty());
  EXPECT_EQ(Answer("odbc_param uid"), pg.user);
  EXPECT_EQ(Answer("odbc_param { DSN }"), pg.dsn);
  for (const char* key : {"PWD", "pwd", " Password ", "PASSWORD"}) {
    EXPECT_EQ(Answer(std::string("odbc_param {") + key + "}"), "") << key;
  }
  EXPECT_EQ(Answer("odbc_param U"), "");  // a prefix of a key is no key
}

TEST_F(OdbcCommandsTest, ClosingTheConnectionFreesItsSlots) {
  const odbc_servers::tServer& lite = Servers().Sqlite();
  ODBC_REQUIRE_SERVER(lite);
  Connect(lite, "", "");
  EXPECT_EQ(Answer("sql_execute {SELECT 1}"), "1");
  EXPECT_EQ(Answer("sql_execute {SELECT 2}"), "2");
  ASSERT_TRUE(odbc_object()->Disconnect("db", ""));
  EXPECT_EQ(StatementSlots[0], nullptr);
  EXPECT_EQ(StatementSlots[1], nullptr);
  EXPECT_EQ(Answer("sql_execute {SELECT 1}"), "0");
  // After a reconnect the old numbers name no stale statement.
  Connect(lite, "", "");
  EXPECT_EQ(Answer("sql_fetch 1 more; set more"), "0");
  EXPECT_EQ(Answer("sql_execute {SELECT 3}"), "1");
  EXPECT_EQ(Answer("sql_fetch 1 more"), "3");
}

// MariaDB's driver answers no statement with a notice (SQL_SUCCESS_WITH_INFO); PostgreSQL's does
// for every server NOTICE.
TEST_F(OdbcCommandsTest, AStatementWithANoticeKeepsItsSlot) {
  const odbc_servers::tServer& pg = Servers().Postgres();
  ODBC_REQUIRE_SERVER(pg);
  Connect(pg, pg.user, pg.password);
  Answer(
      "sql_free_handle [sql_execute {CREATE OR REPLACE FUNCTION noted() RETURNS integer AS "
      "$$ BEGIN RAISE NOTICE 'counted'; RETURN 7; END $$ LANGUAGE plpgsql}]");
  EXPECT_EQ(Answer("set s [sql_execute {SELECT noted() AS n}]"), "1");
  EXPECT_NE(Answer("sql_get_error").find("counted"), std::string::npos);
  EXPECT_EQ(Answer("sql_fetch $s more"), "7");
  EXPECT_EQ(Answer("set more"), "1");
  EXPECT_EQ(Answer("sql_execute {DROP TABLE IF EXISTS no_such_table}"), "2");
}

}  // namespace

}  // namespace odbc_commands_test
