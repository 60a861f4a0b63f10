// Copy Data on real servers: a MYSQL 5 model (ITEMS and its child ENTRIES, copied as Copy Model
// leaves a copy) recreated in a MariaDB database by its own templates and filled from SQLite,
// PostgreSQL and MariaDB sources, the foreign key made only when asked; a copy into the database
// it reads from refused before anything is dropped; an entity list that chooses nothing copies
// nothing; a stopped copy and one with failed tables never end as a success; the Skip / Abort /
// "Dont Stop On Error Anymore" answers; and the Copy Data command's seams filled at start.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "agents/data_copy_install.h"
#include "agents/model_command_dialogs.h"
#include "model/ddl_template.h"
#include "odbc/data/copy_session.h"
#include "odbc/data/data_copy.h"
#include "tests/odbc/data/copy_fixture.h"

namespace copy_data_run_test {

namespace {

using copy_test::kCanceledQuestion;
using copy_test::kDropQuestion;
using copy_test::kSuccess;
using copy_test::tRow;
using copy_test::tSource;
using copy_test::tValue;

constexpr const char* kErrors = "Errors Found During Copy Data !\nView the Log File ?";
constexpr const char* kStopScript = "Stop Script Execution ?";
constexpr const char* kNothingChosen = "No entity is chosen in the list: Copy Data copied nothing.";

// The scripted user, with a break found at one poll of the table creation.
class tBreakingAsk : public copy_test::tScriptedAsk {
 public:
  bool CheckBreak(tOdbcEchoWindow*) override { return ++polls == breakAtPoll; }
  int polls = 0;
  int breakAtPoll = 0;  // 0: never
};

class CopyDataRunTest : public copy_test::tCopyDataTest {
 protected:
  void SetUp() override {
    tCopyDataTest::SetUp();
    if (HasFatalFailure()) return;
    previousAsk = set_copy_ask(nullptr);
  }
  void TearDown() override {
    set_copy_ask(previousAsk);
    tCopyDataTest::TearDown();
  }

  // ITEMS and its child ENTRIES (LINE_NO, and the ITEMS key migrated as ID), then copied as Copy
  // Model leaves a copy; ITEMS' LABEL is renamed TITLE in the copy.
  void MakeModel() {
    model->PutSetting("FRGN_CODE", "T");  // relationships declare their foreign keys
    items = MakeItems();
    lines = Entity("ENTRIES");
    const int32_t lineNo = Field(lines, "LINE_NO", Types().integer);
    Key(lines, lineNo);
    Relate(items.entity, lines, '1', "ITEM_ENTRY");
    AsCopiedModel();
    Put(items.title, "NAME", "TITLE");
  }
  // The source tables: ITEMS with `count` fixture rows, ENTRIES with two lines per item.
  void FillSource(long count) {
    FillItems("ITEMS", count);
    std::string script =
        "DROP TABLE IF EXISTS ENTRIES\n;\nCREATE TABLE ENTRIES (LINE_NO INTEGER PRIMARY KEY, ID INTEGER)";
    for (long i = 1; i <= count; ++i)
      for (long n = 0; n < 2; ++n)
        script += "\n;\nINSERT INTO ENTRIES (LINE_NO, ID) VALUES (" + std::to_string(i * 10 + n) + ", " +
                  std::to_string(i) + ")";
    SourceRun(script);
  }
  static std::vector<tRow> ExpectedLines(long count) {
    std::vector<tRow> rows;
    for (long i = 1; i <= count; ++i)
      for (long n = 0; n < 2; ++n) rows.push_back({std::to_string(i * 10 + n), std::to_string(i)});
    return rows;
  }
  // An empty target database on the MariaDB server, "maria" connected to it; false without it.
  bool EmptyTarget(const std::string& database) {
    if (!Maria(database)) {
      if (odbc_servers::tOdbcServers::Get().Maria().missing.empty()) ADD_FAILURE() << "no MariaDB target";
      return false;
    }
    target = database;
    return true;
  }
  std::vector<tRow> TargetRows(const std::string& query) {
    const odbc_servers::tServer& maria = odbc_servers::tOdbcServers::Get().Maria();
    return Read(maria.ConnectString(target), maria.user, maria.password, query);
  }
  std::vector<std::string> TargetTables() {
    return MariaRows("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = '" + target +
                     "' ORDER BY TABLE_NAME");
  }
  std::vector<std::string> TargetForeignKeys() {
    return MariaRows(
        "SELECT CONCAT(TABLE_NAME, '>', REFERENCED_TABLE_NAME) FROM "
        "information_schema.REFERENTIAL_CONSTRAINTS "
        "WHERE CONSTRAINT_SCHEMA = '" +
        target + "' ORDER BY 1");
  }

  tCopyOutcome Run(const std::string& from, const std::string& to, bool foreignKeys,
                   copy_test::tScriptedAsk& user) {
    tCopyDataParts parts;
    parts.odbc = odbc_object();
    parts.engine = &Engine();
    parts.ask = &user;
    logFile = std::string(odbc_object()->GetLogFileName().Str());
    return CopyData(model.Get(), from.c_str(), to.c_str(), foreignKeys, parts);
  }
  tCopyOutcome Run(bool foreignKeys, copy_test::tScriptedAsk& user) {
    return Run("source", "maria", foreignKeys, user);
  }

  tItems items;
  int32_t lines = 0;
  std::string target;
  tCopyAsk* previousAsk = nullptr;
};

// From each kind of source into MariaDB: both tables recreated by the templates, the foreign key
// made when asked, every row equal; a second copy drops the tables it made and makes them again.
TEST_F(CopyDataRunTest, CopiesTablesKeysAndRowsFromEachSource) {
  const struct {
    tSource kind;
    bool foreignKeys;
  } cases[] = {{tSource::kSqlite, true}, {tSource::kPostgres, true}, {tSource::kMaria, false}};
  MakeModel();
  int ran = 0;
  for (const auto& one : cases) {
    SCOPED_TRACE(copy_test::source_label(one.kind));
    const std::string database = std::string("copy_run_") + copy_test::source_label(one.kind);
    if (!ConnectSource(one.kind, database + "_src")) continue;
    FillSource(12);
    if (!EmptyTarget(database)) return;
    ++ran;
    for (int round = 1; round <= 2; ++round) {
      SCOPED_TRACE("copy " + std::to_string(round));
      copy_test::tScriptedAsk user;
      user.yesNo = {true, false};
      EXPECT_EQ(Run(one.foreignKeys, user), tCopyOutcome::kDone) << user.messages << "\n" << Log();
      ASSERT_EQ(user.questions.size(), 2u);
      EXPECT_EQ(user.questions[0], kDropQuestion);
      EXPECT_EQ(user.questions[1], kSuccess);
      EXPECT_TRUE(user.warnings.empty());
      EXPECT_EQ(TargetTables(), (std::vector<std::string>{"ENTRIES", "ITEMS"}));
      EXPECT_EQ(TargetForeignKeys(),
                one.foreignKeys ? std::vector<std::string>{"ENTRIES>ITEMS"} : std::vector<std::string>{});
      const std::vector<tRow> expected = ExpectedItems(12);
      const std::vector<tRow> copied = TargetItems(database);
      EXPECT_TRUE(copied == expected) << copy_test::first_difference(expected, copied) << "\n"
                                      << Log().substr(0, 3000);
      EXPECT_EQ(TargetRows("SELECT LINE_NO, ID FROM ENTRIES ORDER BY LINE_NO"), ExpectedLines(12));
    }
    odbc_object()->Disconnect("source", "");
  }
  if (ran == 0) GTEST_SKIP() << "no source server here";
}

// Source and target on one database: refused with a message naming it, no question asked, the
// table and its rows still there, the log not rewritten.
TEST_F(CopyDataRunTest, TheDatabaseItReadsIsNeverTheTarget) {
  MakeModel();
  const std::string log = std::string(odbc_object()->GetLogFileName().Str());
  {
    std::ofstream earlier(log, std::ios::binary);
    earlier << "an earlier log";
  }
  struct tCase {
    const char* label;
    std::function<bool()> connect;  // "source" and the target connection on one database
    const char* targetName;
    std::string holder;  // the table that must survive, as a connection name and query
  };
  const std::string file = temp / "same.db";
  const tCase cases[] = {
      {"SQLite file through two connections",
       [&] {
         const odbc_servers::tServer& sqlite = odbc_servers::tOdbcServers::Get().Sqlite();
         if (!sqlite.missing.empty()) return false;
         const std::string connect = "DSN=" + sqlite.dsn + ";Database=" + file;
         return odbc_object()->Connect("source", false, false, "", "", connect.c_str(), "", model.Get()) &&
                odbc_object()->Connect("copy_target", false, false, "", "", connect.c_str(), "", model.Get());
       },
       "copy_target", "source"},
      {"MariaDB database by its connect string",
       [&] {
         const odbc_servers::tServer& maria = odbc_servers::tOdbcServers::Get().Maria();
         if (!maria.missing.empty() || !Maria("copy_same")) return false;
         return odbc_object()->Connect("source", false, false, maria.user.c_str(), maria.password.c_str(),
                                       maria.ConnectString("copy_same").c_str(), "", model.Get());
       },
       "maria", "source"},
      {"one connection named twice", [&] { return Maria("copy_same_name"); }, "maria", "maria"},
  };
  int ran = 0;
  for (const tCase& one : cases) {
    SCOPED_TRACE(one.label);
    if (!one.connect()) continue;
    ++ran;
    ASSERT_TRUE(odbc_test::run_script(one.holder.c_str(),
                                      "DROP TABLE IF EXISTS ITEMS\n;\nCREATE TABLE ITEMS (ID INTEGER, LABEL "
                                      "VARCHAR(40))\n;\nINSERT INTO ITEMS (ID, LABEL) VALUES (7, 'kept')"))
        << odbc_object()->LastError.Str();
    copy_test::tScriptedAsk user;
    const std::string from = one.holder == "maria" ? "maria" : "source";
    EXPECT_EQ(Run(from, one.targetName, true, user), tCopyOutcome::kRefused);
    EXPECT_TRUE(user.questions.empty()) << user.questions.front();
    ASSERT_EQ(user.warnings.size(), 1u);
    EXPECT_NE(user.warnings[0].find("The source and the target are the same database ("), std::string::npos)
        << user.warnings[0];
    EXPECT_EQ(odbc_test::query_rows(one.holder.c_str(), "SELECT ID, LABEL FROM ITEMS", "|"),
              std::vector<std::string>{"7|kept"});
    EXPECT_EQ(read_file(log), "an earlier log");
    for (const char* name : {"source", "copy_target"})
      if (odbc_object()->IsConnected(name)) odbc_object()->Disconnect(name, "");
  }
  if (ran == 0) GTEST_SKIP() << "no server here";
}

// The model's entity list: empty copies every entity; the chosen ones and -1 copy those; -1
// alone (List ticked, nothing chosen) copies nothing and says so before asking anything.
TEST_F(CopyDataRunTest, TheEntityListChoosesWhatIsCopied) {
  MakeModel();
  if (!ConnectSource(tSource::kSqlite, "copy_list_src")) GTEST_SKIP() << "no SQLite here";
  FillSource(3);
  const struct {
    const char* label;
    std::vector<int32_t> list;  // filled in below for the chosen ITEMS
    bool itemsOnly;
    tCopyOutcome outcome;
    std::vector<std::string> tables;
  } cases[] = {
      {"all", {}, false, tCopyOutcome::kDone, {"ENTRIES", "ITEMS"}},
      {"ITEMS chosen", {}, true, tCopyOutcome::kDone, {"ITEMS"}},
      {"nothing chosen", {-1}, false, tCopyOutcome::kNothingChosen, {}},
  };
  for (const auto& one : cases) {
    SCOPED_TRACE(one.label);
    if (!EmptyTarget("copy_list")) return;
    model->CopyDataEntities = one.itemsOnly ? std::vector<int32_t>{items.entity, -1} : one.list;
    copy_test::tScriptedAsk user;
    user.yesNo = {true, false};
    EXPECT_EQ(Run(true, user), one.outcome) << Log();
    EXPECT_EQ(TargetTables(), one.tables);
    if (one.outcome == tCopyOutcome::kNothingChosen) {
      EXPECT_TRUE(user.questions.empty());
      EXPECT_EQ(user.warnings, std::vector<std::string>{kNothingChosen});
    } else {
      EXPECT_EQ(user.questions.back(), kSuccess);
      EXPECT_EQ(TargetRows("SELECT COUNT(*) FROM ITEMS"), (std::vector<tRow>{{tValue("3")}}));
    }
  }
}

// A break during the table creation confirmed with Yes, and a Stop in the row copy: the log
// says so, nothing after the break runs, and the closing question says cancelled, not success.
TEST_F(CopyDataRunTest, AStoppedCopyIsNotASuccess) {
  MakeModel();
  if (!ConnectSource(tSource::kSqlite, "copy_stop_src")) GTEST_SKIP() << "no SQLite here";
  FillSource(40);
  const struct {
    const char* label;
    int breakAtPoll;     // of the table creation (one poll per entity)
    int promptStopPoll;  // of the row copy's prompt
    std::vector<std::string> tables;
    bool rowsCopied;
  } cases[] = {
      {"break before the second table", 2, 0, {"ITEMS"}, false},
      {"stop during the rows", 0, 3, {"ENTRIES", "ITEMS"}, true},
  };
  for (const auto& one : cases) {
    SCOPED_TRACE(one.label);
    if (!EmptyTarget("copy_stop")) return;
    tBreakingAsk user;
    user.breakAtPoll = one.breakAtPoll;
    prompt.polls = 0;
    prompt.stopAtPoll = one.promptStopPoll;
    // the drop question, "Stop Script Execution ?" (row copy: "Stop Copying Data ?"), the log
    user.yesNo = {true, true, false};
    EXPECT_EQ(Run(true, user), tCopyOutcome::kCanceled) << Log();
    ASSERT_FALSE(user.questions.empty());
    EXPECT_EQ(user.questions.back(), kCanceledQuestion);
    for (const std::string& question : user.questions) EXPECT_NE(question, kSuccess);
    if (one.breakAtPoll > 0) {
      EXPECT_EQ(user.questions[1], kStopScript);
    }
    EXPECT_NE(Log().find("Copy Data Was Canceled by the user"), std::string::npos) << Log();
    EXPECT_EQ(TargetTables(), one.tables);
    if (!one.rowsCopied) {
      EXPECT_TRUE(TargetForeignKeys().empty());
      EXPECT_EQ(TargetRows("SELECT COUNT(*) FROM ITEMS"), (std::vector<tRow>{{tValue("0")}}));
    }
  }
}

// Both CREATEs fail (a view holds each table's name, so there is nothing to drop and the
// table cannot be made): Skip asks again at the next table, "Dont Stop On Error Anymore" asks no
// more, Abort ends the copy; every failure is in the log and none ends as a success.
TEST_F(CopyDataRunTest, FailedTablesAskSkipOrAbort) {
  MakeModel();
  if (!ConnectSource(tSource::kSqlite, "copy_fail_src")) GTEST_SKIP() << "no SQLite here";
  FillSource(2);
  const struct {
    const char* label;
    std::vector<std::pair<int32_t, bool>> answers;  // button, "Dont Stop" ticked
    size_t prompts;
    tCopyOutcome outcome;
    const char* closing;
  } cases[] = {
      {"Skip twice", {{1, false}, {1, false}}, 2, tCopyOutcome::kErrors, kErrors},
      {"Skip, stop asking", {{1, true}}, 1, tCopyOutcome::kErrors, kErrors},
      {"Abort", {{2, false}}, 1, tCopyOutcome::kCanceled, kCanceledQuestion},
      {"closed", {{0, false}, {0, false}}, 2, tCopyOutcome::kErrors, kErrors},
  };
  for (const auto& one : cases) {
    SCOPED_TRACE(one.label);
    if (!EmptyTarget("copy_fail")) return;
    ASSERT_TRUE(MariaRun("CREATE VIEW ITEMS AS SELECT 1 AS X\n;\nCREATE VIEW ENTRIES AS SELECT 1 AS X"));
    copy_test::tScriptedAsk user;
    user.yesNo = {true, false};
    user.checks = {one.answers.begin(), one.answers.end()};
    EXPECT_EQ(Run(true, user), one.outcome) << Log();
    ASSERT_EQ(user.buttonLists.size(), one.prompts) << user.messages;
    for (const std::string& buttons : user.buttonLists) EXPECT_EQ(buttons, "&Skip|&Abort|");
    EXPECT_EQ(user.questions[1].rfind("An Error Was Found When Creating Table ", 0), 0u) << user.questions[1];
    EXPECT_EQ(user.questions.back(), one.closing);
    const std::string log = Log();
    EXPECT_NE(log.find("-- Error Found ! "), std::string::npos) << log;
    EXPECT_EQ(one.outcome == tCopyOutcome::kCanceled,
              log.find("Copy Data Was Canceled by the user") != std::string::npos)
        << log;
  }
}

// Parents before children whatever the entity table's order: a chain made child first (its
// names sort child first too) is filled parent first, its foreign keys in place.
TEST_F(CopyDataRunTest, ParentsAreFilledBeforeTheirChildren) {
  model->PutSetting("FRGN_CODE", "T");
  const int32_t notes = Entity("A_NOTES");
  Key(notes, Field(notes, "NOTE_NO", Types().integer));
  const int32_t entries = Entity("B_ENTRIES");
  Key(entries, Field(entries, "LINE_NO", Types().integer));
  const int32_t orders = Entity("C_ORDERS");
  Key(orders, Field(orders, "ORDER_NO", Types().integer));
  Relate(orders, entries, '1', "ORDER_ENTRY");
  Relate(entries, notes, '1', "ENTRY_NOTE");
  AsCopiedModel();
  if (!ConnectSource(tSource::kSqlite, "copy_order_src")) GTEST_SKIP() << "no SQLite here";
  SourceRun(
      "DROP TABLE IF EXISTS C_ORDERS\n;\nCREATE TABLE C_ORDERS (ORDER_NO INTEGER PRIMARY KEY)\n;\n"
      "DROP TABLE IF EXISTS B_ENTRIES\n;\nCREATE TABLE B_ENTRIES (LINE_NO INTEGER PRIMARY KEY, ORDER_NO "
      "INTEGER)\n;\n"
      "DROP TABLE IF EXISTS A_NOTES\n;\nCREATE TABLE A_NOTES (NOTE_NO INTEGER PRIMARY KEY, LINE_NO "
      "INTEGER)\n;\n"
      "INSERT INTO C_ORDERS VALUES (1)\n;\nINSERT INTO B_ENTRIES VALUES (10, 1)\n;\nINSERT INTO A_NOTES "
      "VALUES (100, 10)");
  if (!EmptyTarget("copy_order")) return;
  copy_test::tScriptedAsk user;
  user.yesNo = {true, false};
  EXPECT_EQ(Run(true, user), tCopyOutcome::kDone) << Log();
  EXPECT_EQ(TargetForeignKeys(), (std::vector<std::string>{"A_NOTES>B_ENTRIES", "B_ENTRIES>C_ORDERS"}));
  EXPECT_EQ(TargetRows("SELECT N.NOTE_NO, E.LINE_NO, O.ORDER_NO FROM A_NOTES N JOIN B_ENTRIES E ON "
                       "E.LINE_NO = N.LINE_NO JOIN C_ORDERS O ON O.ORDER_NO = E.ORDER_NO"),
            (std::vector<tRow>{{tValue("100"), tValue("10"), tValue("1")}}));
  // The server's key checks are off while rows go in: the log tells the order.
  const std::string log = Log();
  const size_t parent = log.find("rows have been copied to table C_ORDERS");
  const size_t middle = log.find("rows have been copied to table B_ENTRIES");
  const size_t child = log.find("rows have been copied to table A_NOTES");
  ASSERT_NE(child, std::string::npos) << log;
  EXPECT_LT(parent, middle) << log;
  EXPECT_LT(middle, child) << log;
}

// A table template that fails (the user's code of TABLE/CREATE, as the DDL elements editor keeps
// it) leaves both tables out: the messages window and the log name the template, and the copy
// ends with the errors question, not as a success.
TEST_F(CopyDataRunTest, ATemplateThatFailsIsNotASuccess) {
  MakeModel();
  auto* ddls = static_cast<tDdlsDescr*>(model->GetDdlsDescr());
  ASSERT_NE(ddls, nullptr);
  const int32_t record = ddls->FindTemplate("TABLE", "CREATE", "", "");
  ASSERT_GT(record, 0);
  tRef<tDescriptor> row(ddls->GetItem(record));
  ASSERT_TRUE(put_field_long(row.Get(), "ACTION", tDdlsDescr::kActionUserCode));
  ASSERT_TRUE(put_field_text(row.Get(), "USER", "T"));
  ASSERT_TRUE(put_field_text(row.Get(), "USER_CODE", "error \"no table today\""));
  row->Flush();
  if (!ConnectSource(tSource::kSqlite, "copy_template_src")) GTEST_SKIP() << "no SQLite here";
  FillSource(2);
  if (!EmptyTarget("copy_template")) return;
  copy_test::tScriptedAsk user;
  user.yesNo = {true, false};
  EXPECT_EQ(Run(true, user), tCopyOutcome::kErrors);
  EXPECT_EQ(user.questions.back(), kErrors);
  EXPECT_TRUE(TargetTables().empty());
  EXPECT_NE(user.messages.find("TABLE _ CREATE"), std::string::npos) << user.messages;
  EXPECT_NE(user.messages.find("no table today"), std::string::npos) << user.messages;
  EXPECT_NE(Log().find("TABLE _ CREATE"), std::string::npos) << Log();
  EXPECT_TRUE(user.buttonLists.empty());  // a template failure asks nothing
  ASSERT_TRUE(put_field_text(row.Get(), "USER", "F"));
  row->Flush();
}

// Not both connected: the warning and nothing else.
TEST_F(CopyDataRunTest, BothSourcesMustBeConnected) {
  MakeModel();
  copy_test::tScriptedAsk user;
  EXPECT_EQ(Run("nowhere", "neither", true, user), tCopyOutcome::kRefused);
  EXPECT_TRUE(user.questions.empty());
  EXPECT_EQ(user.warnings,
            std::vector<std::string>{"You Must be connected to both ODBC sources in order to copy data"});
}

// The program's start fills the Copy Data command's two seams and the copy's ask.
TEST_F(CopyDataRunTest, StartInstallsTheCommandsSeams) {
  const tModelCommandDialogs before = model_command_dialogs();
  install_data_copy();
  EXPECT_TRUE(static_cast<bool>(model_command_dialogs().copyData));
  EXPECT_TRUE(static_cast<bool>(model_command_dialogs().copyTableData));
  EXPECT_EQ(copy_ask(), gui_copy_ask());
  model_command_dialogs() = before;
}

}  // namespace

}  // namespace copy_data_run_test
