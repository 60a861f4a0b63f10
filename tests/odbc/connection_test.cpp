// Named connections on the real drivers: reuse and reconnection by user, the connect and
// disconnect statements, the 20 slots, the driver's text of a failed login, data sources,
// connect-string values and the statement services.

#include <string>
#include <vector>

#include "tests/odbc/odbc_test_support.h"

namespace connection_test {

namespace {

using odbc_test::tDdlRow;

// The connect and disconnect statements of the fixture DBMS write into a table of the server,
// so a test can count how often each ran.
const char* kConnectLog =
    "CREATE TABLE IF NOT EXISTS connect_log (what VARCHAR(20))\r\n;\r\nINSERT INTO connect_log VALUES "
    "('connect')";
const char* kDisconnectLog = "INSERT INTO connect_log VALUES ('disconnect')";

class OdbcConnectionTest : public odbc_test::tOdbcModelTest {
 protected:
  void SetUp() override {
    SetUpModel(
        "DB2",
        {{"DB2", "DATABASE", "CONNECT", kConnectLog}, {"DB2", "DATABASE", "DISCONNECT", kDisconnectLog}},
        {"DB2"});
  }
  // What the connect and disconnect statements wrote, in order, joined with ",".
  std::string ConnectLog(const std::string& name) {
    SQLHSTMT statement = nullptr;
    SQLAllocStmt(odbc->GetConnection(name.c_str()), &statement);
    std::string log;
    odbc->Execute("SELECT what FROM connect_log", statement, name.c_str(), "", true, false);
    while (odbc_succeeded(SQLFetch(statement))) {
      tString what;
      odbc->ReadText(statement, 1, what);
      log += (log.empty() ? "" : ",") + std::string(what.Str());
    }
    SQLFreeStmt(statement, SQL_DROP);
    return log;
  }
};

TEST_F(OdbcConnectionTest, TheSameUserReusesTheConnectionAndAnotherOneReconnects) {
  const odbc_servers::tServer& pg = Servers().Postgres();
  ODBC_REQUIRE_SERVER(pg);
  ASSERT_TRUE(ConnectTo(pg, "pg")) << odbc->LastError.Str();
  Exec("pg", "DELETE FROM connect_log");
  Exec("pg",
       "DROP ROLE IF EXISTS other; CREATE ROLE other LOGIN PASSWORD 'other pw'; GRANT ALL ON connect_log TO "
       "other");
  SQLHDBC first = odbc->GetConnection("pg");
  const int waits = host.waitCursors;
  // Same user in another case with blanks, and no user: nothing happens, no statements run.
  for (const char* user : {" DALVO ", ""}) {
    EXPECT_TRUE(odbc->Connect("pg", true, false, user, "", "", "", model.Get())) << user;
    EXPECT_EQ(odbc->GetConnection("pg"), first) << user;
  }
  EXPECT_EQ(host.waitCursors, waits);
  EXPECT_EQ(ConnectLog("pg"), "");
  // Another user: the old connection closes with its disconnect statements, a new one opens.
  ASSERT_TRUE(odbc->Connect("pg", true, false, "other", "other pw", "DSN=dalvo_pg", "", model.Get()))
      << odbc->LastError.Str();
  EXPECT_EQ(std::string(odbc->GetConnectParam("pg", "uid").Str()), "other");
  EXPECT_EQ(odbc->FindConnection("pg"), 1);
  EXPECT_EQ(ConnectLog("pg"), "disconnect,connect");
  EXPECT_EQ(host.waitDepth, 0);
  EXPECT_GT(host.waitCursors, waits);
  EXPECT_TRUE(odbc->Disconnect("pg", ""));
  EXPECT_FALSE(odbc->IsConnected("pg"));
  EXPECT_FALSE(odbc->Disconnect("pg", ""));
}

TEST_F(OdbcConnectionTest, DisconnectStatementsRunOnlyWhenTheModelAllowsThem) {
  const odbc_servers::tServer& pg = Servers().Postgres();
  ODBC_REQUIRE_SERVER(pg);
  struct tCase {
    const char* execDisc;
    bool activeModel;
    const char* expected;  // what the log holds after the next connection's own statements
  };
  const tCase cases[] = {{"T", true, "disconnect,connect"},
                         {" ", true, "disconnect,connect"},
                         {"F", true, "connect"},
                         {"T", false, "connect"}};
  for (const tCase& one : cases) {
    ASSERT_TRUE(ConnectTo(pg, "pg")) << odbc->LastError.Str();
    Exec("pg", "DELETE FROM connect_log");
    model->PutSetting("EXEC_DISC", one.execDisc);
    host.model = one.activeModel ? model.Get() : nullptr;
    odbc->DisconnectAll();
    EXPECT_FALSE(odbc->IsConnected("pg"));
    host.model = model.Get();
    ASSERT_TRUE(ConnectTo(pg, "check"));
    EXPECT_EQ(ConnectLog("check"), one.expected)
        << "EXEC_DISC " << one.execDisc << ", model " << one.activeModel;
    model->PutSetting("EXEC_DISC", "F");
    odbc->Disconnect("check", "");
  }
}

// Records the close notices; each one proves the handle still works by running a statement.
class tCloseRecorder : public tOdbcCloseListener {
 public:
  void ConnectionClosing(const tStr& name, SQLHDBC connection) override {
    SQLHSTMT statement = nullptr;
    const bool usable = SQLAllocStmt(connection, &statement) == SQL_SUCCESS &&
                        odbc_succeeded(SQLExecDirect(
                            statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>("SELECT 1")), SQL_NTS));
    if (statement != nullptr) SQLFreeStmt(statement, SQL_DROP);
    notices.push_back(std::string(name.Str()) + (usable ? "" : " (handle gone)"));
  }
  std::vector<std::string> notices;
};

TEST_F(OdbcConnectionTest, ListenersAreToldOnceBeforeAConnectionCloses) {
  const odbc_servers::tServer& lite = Servers().Sqlite();
  ODBC_REQUIRE_SERVER(lite);
  model->PutSetting("EXEC_DISC", "F");
  tCloseRecorder recorder;
  odbc->AddCloseListener(&recorder);
  odbc->AddCloseListener(&recorder);  // once is enough
  for (const char* name : {"a", "b", "c"})
    ASSERT_TRUE(odbc->Connect(name, false, false, "", "", "DSN=dalvo_sqlite", "", nullptr)) << name;
  EXPECT_TRUE(odbc->Disconnect("b", ""));
  EXPECT_FALSE(odbc->Disconnect("b", ""));  // no longer open: no notice
  // Another user on an open name closes it first.
  ASSERT_TRUE(odbc->Connect("a", false, false, "someone", "", "DSN=dalvo_sqlite", "", nullptr));
  odbc->DisconnectAll();
  EXPECT_EQ(recorder.notices, (std::vector<std::string>{"b", "a", "a", "c"}));
  odbc->RemoveCloseListener(&recorder);
  ASSERT_TRUE(odbc->Connect("d", false, false, "", "", "DSN=dalvo_sqlite", "", nullptr));
  odbc->Disconnect("d", "");
  EXPECT_EQ(recorder.notices.size(), 4u);
}

TEST_F(OdbcConnectionTest, TwentyConnectionsAtMostAndTheTwentyFirstSaysWhy) {
  const odbc_servers::tServer& lite = Servers().Sqlite();
  ODBC_REQUIRE_SERVER(lite);
  model->PutSetting("EXEC_DISC", "F");
  for (int n = 1; n <= tOdbcObj::kMaxConnections; ++n) {
    const std::string name = "c" + std::to_string(n);
    ASSERT_TRUE(odbc->Connect(name.c_str(), false, false, "", "", "DSN=dalvo_sqlite", "MAXDB", nullptr))
        << name << odbc->LastError.Str();
    EXPECT_EQ(odbc->FindConnection(name.c_str()), n);
  }
  EXPECT_EQ(odbc->FindFreeSlot(), 0);
  EXPECT_FALSE(odbc->Connect("c21", false, false, "", "", "DSN=dalvo_sqlite", "MAXDB", nullptr));
  EXPECT_NE(std::string(odbc->LastError.Str()).find("20 connections"), std::string::npos)
      << odbc->LastError.Str();
  ASSERT_TRUE(odbc->Disconnect("c5", ""));
  ASSERT_TRUE(odbc->Connect("c21", false, false, "", "", "DSN=dalvo_sqlite", "MAXDB", nullptr));
  EXPECT_EQ(odbc->FindConnection("c21"), 5);  // the lowest free slot
  EXPECT_FALSE(odbc->IsConnected("c5"));
  odbc->DisconnectAll();
  EXPECT_EQ(odbc->FindFreeSlot(), 1);
}

TEST_F(OdbcConnectionTest, AWrongPasswordGivesTheDriversTextWithoutThePassword) {
  const odbc_servers::tServer& pg = Servers().Postgres();
  const odbc_servers::tServer& maria = Servers().Maria();
  for (const odbc_servers::tServer* server : {&pg, &maria}) {
    ODBC_REQUIRE_SERVER(*server);
    const char* wrong = "not;the{password}";
    EXPECT_FALSE(odbc->Connect("bad", false, false, server->user.c_str(), wrong,
                               ("DSN=" + server->dsn).c_str(), "", model.Get()));
    const std::string error = odbc->LastError.Str();
    EXPECT_EQ(error.rfind("STATE: ", 0), 0u) << error;
    EXPECT_NE(error.find("password"), std::string::npos) << error;
    EXPECT_EQ(error.find("the{password"), std::string::npos) << error;
    EXPECT_FALSE(odbc->IsConnected("bad"));
    EXPECT_EQ(odbc->FindFreeSlot(), 1);
  }
}

TEST_F(OdbcConnectionTest, PasswordsWithSeparatorsAndBracesReachTheDriverWhole) {
  // The fixture users' password holds ";" and braces.
  for (const odbc_servers::tServer* server : {&Servers().Postgres(), &Servers().Maria()}) {
    ODBC_REQUIRE_SERVER(*server);
    EXPECT_TRUE(ConnectTo(*server, server->dsn)) << server->dsn << ": " << odbc->LastError.Str();
    EXPECT_EQ(std::string(odbc->GetConnectParam(server->dsn.c_str(), "UID").Str()), server->user);
    EXPECT_TRUE(odbc->Disconnect(server->dsn.c_str(), ""));
  }
}

TEST_F(OdbcConnectionTest, CompletedConnectStringsEndWithASeparatorAndFeedTheModelSettings) {
  const odbc_servers::tServer& pg = Servers().Postgres();
  ODBC_REQUIRE_SERVER(pg);
  ASSERT_TRUE(ConnectTo(pg, "pg")) << odbc->LastError.Str();
  EXPECT_EQ(std::string(odbc->GetConnectParam("pg", "database").Str()), "postgres");
  EXPECT_EQ(std::string(odbc->GetConnectParam("pg", "PORT").Str()), "5432");
  EXPECT_EQ(std::string(odbc->GetConnectParam("pg", "NOSUCHKEY").Str()), "");
  EXPECT_EQ(std::string(odbc->GetConnectParam("nobody", "UID").Str()), "");
  model->PutSetting("DATABASE", "old");
  update_globals_from_connection(model.Get(), odbc.Get(), "pg", "DATABASE", "DATABASE");
  update_globals_from_connection(model.Get(), odbc.Get(), "pg", "NOSUCHKEY", "SERVER");
  EXPECT_EQ(std::string(tString(model->GetSetting("DATABASE")).Trim().Ptr(), 8), "postgres");
  EXPECT_TRUE(tString(tString(model->GetSetting("SERVER")).Trim()).IsEmpty());
}

TEST_F(OdbcConnectionTest, DataSourcesAreFilteredByNameOrDriver) {
  Servers();  // the temporary odbc.ini
  struct tCase {
    const char* filter;
    const char* listed;
    const char* notListed;
  };
  const tCase cases[] = {
      {"", "dalvo_sqlite", ""},
      {"sqlite", "dalvo_sqlite", "dalvo_pg"},
      {" mariadb ", "dalvo_maria", "dalvo_sqlite"},  // by the driver: the name lacks MARIADB
      {"postgresql", "dalvo_pg", "dalvo_maria"},
  };
  for (const tCase& one : cases) {
    tRef<tStringList> sources(odbc->GetDataSources(one.filter));
    EXPECT_GT(sources->Find(one.listed), 0) << one.filter;
    if (*one.notListed != '\0') {
      EXPECT_EQ(sources->Find(one.notListed), 0) << one.filter;
    }
  }
}

TEST_F(OdbcConnectionTest, StatementsOnANameThatIsNotConnectedFail) {
  EXPECT_EQ(odbc->Execute("SELECT 1", nullptr, "nowhere", ";", true, true), SQL_ERROR);
  EXPECT_NE(std::string(odbc->LastError.Str()).find("not connected"), std::string::npos);
  bool errorFound = false;
  EXPECT_FALSE(odbc->RunScriptFile("nowhere", "/nonexistent.sql", 1, errorFound, nullptr, ";"));
  EXPECT_EQ(odbc->TestObjectExists("DB2", "nowhere", "TABLE", "T", "", ""), 2);
  EXPECT_EQ(odbc->GetTypeInfo("nowhere"), nullptr);
  EXPECT_TRUE(odbc->LastError.IsEmpty());
}

TEST_F(OdbcConnectionTest, ResultColumnsAreDescribedAndParametersBoundAsGiven) {
  const odbc_servers::tServer& pg = Servers().Postgres();
  ODBC_REQUIRE_SERVER(pg);
  ASSERT_TRUE(ConnectTo(pg, "pg")) << odbc->LastError.Str();
  Exec(
      "pg",
      "DROP TABLE IF EXISTS params; CREATE TABLE params (fixed CHAR(6), free VARCHAR(20), maybe VARCHAR(5))");
  SQLHSTMT statement = nullptr;
  ASSERT_EQ(SQLAllocStmt(odbc->GetConnection("pg"), &statement), SQL_SUCCESS);
  ASSERT_TRUE(odbc_succeeded(odbc->Prepare(statement, "INSERT INTO params VALUES (?, ?, ?)", true)));
  // Bound from temporaries: the copies stay until the parameters are cleared.
  EXPECT_TRUE(odbc_succeeded(odbc->BindParameter(statement, 1, tString("ab  "), SQL_CHAR, 6, 0, false)));
  EXPECT_TRUE(
      odbc_succeeded(odbc->BindParameter(statement, 2, tString("keep  \t"), SQL_VARCHAR, 20, 0, false)));
  EXPECT_TRUE(odbc_succeeded(odbc->BindParameter(statement, 3, tString("x"), SQL_VARCHAR, 5, 0, true)));
  ASSERT_TRUE(odbc_succeeded(SQLExecute(statement))) << odbc->CollectErrors("pg", statement, nullptr);
  SQLFreeStmt(statement, SQL_DROP);
  EXPECT_EQ(Query("pg", "SELECT '[' || free || ']' FROM params"), "[keep  \t]");
  EXPECT_EQ(Query("pg", "SELECT COUNT(*) FROM params WHERE maybe IS NULL AND fixed = 'ab'"), "1");

  ASSERT_EQ(SQLAllocStmt(odbc->GetConnection("pg"), &statement), SQL_SUCCESS);
  ASSERT_TRUE(odbc_succeeded(
      odbc->Execute("SELECT fixed, free AS \"Free Text\" FROM params", statement, "pg", "", true, false)));
  EXPECT_EQ(odbc->GetColumnCount(statement), 2);
  EXPECT_EQ(odbc->FindColumn(statement, "FREE TEXT"), 2);
  EXPECT_EQ(odbc->FindColumn(statement, "missing"), -1);
  tRef<tStringList> names(odbc->GetColumnNames(statement));
  ASSERT_EQ(names->Count(), 2);
  EXPECT_EQ(std::string(names->At(1)->Str()), "fixed");
  SQLSMALLINT type = 0;
  SQLULEN precision = 0;
  SQLSMALLINT scale = 0;
  EXPECT_TRUE(odbc->DescribeColumn(statement, 2, type, precision, scale));
  EXPECT_EQ(type, SQL_VARCHAR);
  EXPECT_EQ(precision, 20u);
  SQLFreeStmt(statement, SQL_DROP);
  EXPECT_EQ(odbc->GetColumnCount(nullptr), -1);
}

TEST_F(OdbcConnectionTest, NoticesAreSuccessWithTheirRecordsKept) {
  const odbc_servers::tServer& pg = Servers().Postgres();
  ODBC_REQUIRE_SERVER(pg);
  ASSERT_TRUE(ConnectTo(pg, "pg")) << odbc->LastError.Str();
  const SQLRETURN code = odbc->Execute("DO $$ BEGIN RAISE WARNING 'watch out'; END $$\r\n;\r\nSELECT 1",
                                       nullptr, "pg", ";", true, true);
  EXPECT_TRUE(odbc_succeeded(code));
  EXPECT_NE(std::string(odbc->LastError.Str()).find("watch out"), std::string::npos) << odbc->LastError.Str();
  EXPECT_NE(host.messages.find("watch out"), std::string::npos);
  EXPECT_EQ(host.messages.find("Error Found"), std::string::npos);
}

}  // namespace

}  // namespace connection_test
