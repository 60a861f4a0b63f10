// The Synchronize and Submit commands over a session: which steps run for each choice of the
// options dialog and in which order, the statements listed for confirmation before a script
// runs, and scripts run on a throwaway MariaDB from the model's folder, with the database names
// taken into the model as the model's policy says.

#include "sync/script/script_submit.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "dictionary/core/relation_support.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "odbc/odbc_obj.h"
#include "sync/script/take_names.h"
#include "sync/sync_session.h"
#include "sync/sync_tree.h"
#include "tests/codegen/odbc/server_model_fixture.h"

namespace script_submit_test {

namespace {

// The user and the windows around the dialog: every request is logged in order, answers come
// from the test.
class tSubmitHost : public tScriptSubmitHost {
 public:
  bool AskOptions(const tSyncOptionsOffer& offer, tSyncOptionsChoice& chosen) override {
    Log("options import=" + Flag(offer.hasImport) + " existing=" + Flag(offer.scriptExists) +
        " script=" + Flag(offer.hasScript));
    chosen = choice;
    return optionsTaken;
  }
  bool WriteScript(tSyncSession&) override {
    Log("write");
    if (writes) {
      std::ofstream out(scriptPath, std::ios::binary | std::ios::trunc);
      out << generated;
    }
    return writes;
  }
  bool MessagesWritten() override { return warnings; }
  void ShowMessages() override { Log("messages"); }
  tGeneratedScriptAnswer ShowGeneratedScript(const tStr& message, const tStr& fileName) override {
    Log(std::string("show ") + message.Str());
    shownFile = fileName.Str();
    return shownAnswer;
  }
  void EditScript(const tStr&) override { Log("edit"); }
  void ReverseImportFlagged(tSyncSession&) override { Log("reverse"); }
  bool Connect() override {
    Log("connect");
    return connects;
  }
  tOdbcEchoWindow* OpenEchoWindow(const tStr& caption) override {
    Log(std::string("echo ") + caption.Str());
    return nullptr;
  }
  void CloseEchoWindow(tOdbcEchoWindow*) override { Log("close echo"); }
  void Inform(const tStr& text) override { Log(std::string("inform ") + text.Str()); }
  void Warn(const tStr& text) override { Log(std::string("warn ") + text.Str()); }
  bool Ask(const tStr& text, bool yesByDefault) override {
    Log(std::string("ask ") + text.Str());
    if (answers.empty()) return yesByDefault;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }
  bool OpenLog(const tStr& fileName) override {
    Log("log");
    logFile = fileName.Str();
    return ownEditor;
  }

  static std::string Flag(bool on) { return on ? "1" : "0"; }
  void Log(const std::string& line) { calls.push_back(line); }

  // Answers.
  bool optionsTaken = true;
  tSyncOptionsChoice choice;
  bool writes = true;
  std::string generated = "CREATE TABLE Extra (Id int)\n;\n";
  std::string scriptPath;
  bool warnings = false;
  tGeneratedScriptAnswer shownAnswer = tGeneratedScriptAnswer::Cancel;
  bool connects = true;
  std::deque<bool> answers;
  bool ownEditor = true;
  // What was asked.
  std::vector<std::string> calls;
  std::string shownFile;
  std::string logFile;
};

class ScriptSubmitTest : public server_model::tServerModelTest {
 protected:
  void SetUp() override {
    server_model::tServerModelTest::SetUp();
    if (HasFatalFailure()) return;
    session = std::make_unique<tSyncSession>(model.Get());
    session->params.model = model.Get();
    session->params.odbc = odbc_object();
    session->params.connection = "maria";
    session->NewTree();
    model->PutSetting("CONNECT", "maria");
    folder = std::filesystem::path(model->GetFolder().Str());
    host.scriptPath = (folder / kScript).string();
    session->scriptFile = kScript;
  }
  void TearDown() override {
    session.reset();
    server_model::tServerModelTest::TearDown();
  }

  static constexpr const char* kScript = "changes.sql";

  // A top-level node per action, with the action set as the review leaves it.
  void Nodes(const std::vector<int32_t>& actions) {
    for (std::size_t index = 0; index < actions.size(); ++index) {
      const std::string name = "T" + std::to_string(index + 1);
      session->Tree()->AddEntityNode(name.c_str(), NotInDb, 0, "", "", "", "");
    }
    session->ResetActions();
    for (std::size_t index = 0; index < actions.size(); ++index)
      ASSERT_TRUE(session->SetAction(static_cast<int32_t>(index + 1), actions[index]));
  }
  void WriteScript(const std::string& text) {
    std::ofstream out(host.scriptPath, std::ios::binary | std::ios::trunc);
    out << text;
  }
  static std::string Text(uint32_t id) { return tString(tResStr(id)).Str(); }

  std::unique_ptr<tSyncSession> session;
  std::filesystem::path folder;
  tSubmitHost host;
};

// ---- The Synchronize command: the steps each choice runs, in order (no connection here, so a
// submission shows as the connect request and stops there).

struct tSynchronizeCase {
  const char* what;
  std::vector<int32_t> actions;
  const char* existing;  // the script file before the command; null: none
  bool optionsTaken;
  tSyncOptionsChoice choice;
  bool writes;
  const char* generated;
  bool warnings;
  tGeneratedScriptAnswer answer;
  std::vector<std::string> calls;  // "@id" stands for the catalog text
  bool checkAgain;
};

TEST_F(ScriptSubmitTest, SynchronizeRunsTheChosenStepsInOrder) {
  using A = tGeneratedScriptAnswer;
  const std::vector<tSynchronizeCase> cases = {
      {"nothing to do",
       {Ignore, Ignore},
       nullptr,
       true,
       {},
       true,
       "",
       false,
       A::Cancel,
       {"inform @32442"},
       false},
      {"a one-byte script is no script",
       {Ignore},
       ";",
       true,
       {},
       true,
       "",
       false,
       A::Cancel,
       {"inform @32442"},
       false},
      {"an existing script is offered alone",
       {Ignore},
       "SELECT 1\n;\n",
       false,
       {},
       true,
       "",
       false,
       A::Cancel,
       {"options import=0 existing=1 script=0"},
       false},
      {"the existing script submitted",
       {Ignore},
       "SELECT 1\n;\n",
       true,
       {false, true, false},
       true,
       "",
       false,
       A::Cancel,
       {"options import=0 existing=1 script=0", "connect"},
       false},
      {"generated and viewed: nothing imported or submitted",
       {Create, Import},
       nullptr,
       true,
       {true, false, true},
       true,
       "CREATE TABLE Extra (Id int)\n;\n",
       false,
       A::View,
       {"options import=1 existing=0 script=1", "write", "show @32427", "edit"},
       false},
      {"generated with warnings and cancelled",
       {Alter},
       nullptr,
       true,
       {true, false, false},
       true,
       "CREATE TABLE Extra (Id int)\n;\n",
       true,
       A::Submit,
       {"options import=0 existing=0 script=1", "write", "messages", "show @32428", "connect"},
       false},
      {"an empty generated script counts as cancel",
       {Create, Import},
       nullptr,
       true,
       {true, false, true},
       true,
       "",
       false,
       A::Submit,
       {"options import=1 existing=0 script=1", "write", "inform @32440"},
       false},
      {"generate, import, then submit",
       {Create, Import},
       nullptr,
       true,
       {true, false, true},
       true,
       "CREATE TABLE Extra (Id int)\n;\n",
       false,
       A::Submit,
       {"options import=1 existing=0 script=1", "write", "show @32427", "reverse", "connect"},
       false},
      {"only an import ends the dialog for a new comparison",
       {Import, Ignore},
       nullptr,
       true,
       {false, false, true},
       true,
       "",
       false,
       A::Cancel,
       {"options import=1 existing=0 script=0", "reverse"},
       true},
      {"a failed generation submits nothing but still imports",
       {Drop, Import},
       "SELECT 1\n;\n",
       true,
       {true, true, true},
       false,
       "",
       false,
       A::Submit,
       {"options import=1 existing=1 script=1", "write", "reverse"},
       true},
      {"no script and no import leaves the dialog open",
       {Create},
       nullptr,
       true,
       {false, false, false},
       true,
       "",
       false,
       A::Submit,
       {"options import=0 existing=0 script=1"},
       false},
      {"options cancelled",
       {Create},
       nullptr,
       false,
       {true, false, false},
       true,
       "",
       false,
       A::Submit,
       {"options import=0 existing=0 script=1"},
       false},
  };
  for (const tSynchronizeCase& c : cases) {
    SCOPED_TRACE(c.what);
    session->NewTree();
    session->checkAgain = false;
    std::filesystem::remove(host.scriptPath);
    Nodes(c.actions);
    if (c.existing != nullptr) WriteScript(c.existing);
    host.calls.clear();
    host.optionsTaken = c.optionsTaken;
    host.choice = c.choice;
    host.writes = c.writes;
    host.generated = c.generated;
    host.warnings = c.warnings;
    host.shownAnswer = c.answer;
    host.connects = false;
    tScriptSubmit(*session, host, odbc_object()).OnSynchronize();
    std::vector<std::string> expected;
    for (const std::string& call : c.calls) {
      const std::size_t at = call.find('@');
      expected.push_back(at == std::string::npos
                             ? call
                             : call.substr(0, at) +
                                   Text(static_cast<uint32_t>(std::stoul(call.substr(at + 1)))));
    }
    EXPECT_EQ(host.calls, expected);
    EXPECT_EQ(session->checkAgain, c.checkAgain);
  }
}

// ---- The statements listed before a script runs

TEST(ScriptDropSummary, ListsTheStatementsThatRemoveTablesColumnsIndexesAndKeys) {
  struct tCase {
    const char* what;
    const char* script;
    std::vector<std::string> listed;
  };
  const std::vector<tCase> cases = {
      {"a table dropped", "DROP TABLE Orders\n;\n", {"DROP TABLE Orders"}},
      {"lower case, spread over lines", "drop\n  table\t`Old Orders`;", {"drop table `Old Orders`"}},
      {"a column dropped",
       "ALTER TABLE Orders\n  DROP COLUMN Note;",
       {"ALTER TABLE Orders DROP COLUMN Note"}},
      {"a column dropped without the word",
       "ALTER TABLE Orders DROP Note;",
       {"ALTER TABLE Orders DROP Note"}},
      {"keys and indexes",
       "ALTER TABLE Orders DROP PRIMARY KEY;\nALTER TABLE Orders DROP FOREIGN KEY FK_1;\n"
       "DROP INDEX IX_1 ON Orders;\nALTER TABLE Orders DROP INDEX IX_2;\nALTER TABLE Orders DROP CONSTRAINT "
       "CK_1;",
       {"ALTER TABLE Orders DROP PRIMARY KEY", "ALTER TABLE Orders DROP FOREIGN KEY FK_1",
        "DROP INDEX IX_1 ON Orders", "ALTER TABLE Orders DROP INDEX IX_2",
        "ALTER TABLE Orders DROP CONSTRAINT CK_1"}},
      {"one drop among other changes of a table",
       "ALTER TABLE Orders ADD Extra int, DROP COLUMN Note, MODIFY Amount int;",
       {"ALTER TABLE Orders ADD Extra int, DROP COLUMN Note, MODIFY Amount int"}},
      {"a default or NOT NULL dropped loses no data",
       "ALTER TABLE Orders ALTER COLUMN Note DROP DEFAULT;\nALTER TABLE Orders ALTER Note DROP NOT NULL;",
       {}},
      {"objects re-created from the model are not listed",
       "DROP TRIGGER TR_1;\nDROP VIEW V_1;\nDROP PROCEDURE P_1;\nCREATE TABLE T (Id int);",
       {}},
      {"a drop inside a literal, a quoted name or a comment",
       "INSERT INTO Log VALUES ('DROP TABLE Orders');\n-- DROP TABLE Orders;\n/* ALTER TABLE Orders DROP "
       "Note; */\n"
       "# DROP TABLE x\nUPDATE `DROP` SET a = 1;",
       {}},
      {"statements ended by separator lines",
       "CREATE TABLE A (Id int)\nGO\nDROP TABLE B\ngo\nBEGIN x := 1; END;\n/\nALTER TABLE C DROP D\n/\n",
       {"DROP TABLE B", "ALTER TABLE C DROP D"}},
      {"statements the splitter cannot tell apart are still caught",
       "CREATE TABLE A (Id int)\n@@\nDROP TABLE B\n@@\nALTER TABLE C DROP PRIMARY KEY\n",
       {"CREATE TABLE A (Id int) @@ DROP TABLE B @@ ALTER TABLE C DROP PRIMARY KEY"}},
      {"a separator inside a literal does not end the statement",
       "UPDATE Notes SET Text = 'a;b';\nDROP TABLE Notes;",
       {"DROP TABLE Notes"}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> listed;
    for (const tString& statement : destructive_statements(c.script)) listed.emplace_back(statement.Str());
    EXPECT_EQ(listed, c.listed);
  }
}

// ---- Submission without a server

TEST_F(ScriptSubmitTest, ARelativeNameIsTakenInTheModelFolderWithMacrosExpanded) {
  EXPECT_EQ(std::string(tString(tScriptSubmit(*session, host, odbc_object()).ScriptPath()).Str()),
            (folder / kScript).string());
  session->scriptFile = "/var/tmp/absolute.sql";
  EXPECT_EQ(std::string(tString(tScriptSubmit(*session, host, odbc_object()).ScriptPath()).Str()),
            "/var/tmp/absolute.sql");
  const std::string expanded = tString(model->ExpandPathMacros("$(MODEL_DIR)")).Str();
  if (expanded != "$(MODEL_DIR)") {
    session->scriptFile = "$(MODEL_DIR)/x.sql";
    EXPECT_EQ(std::string(tString(tScriptSubmit(*session, host, odbc_object()).ScriptPath()).Str()),
              tString(model->ExpandPathMacros("$(MODEL_DIR)/x.sql")).Str());
  }
}

TEST_F(ScriptSubmitTest, AMissingScriptIsReportedAndNothingConnects) {
  std::filesystem::remove(host.scriptPath);
  EXPECT_FALSE(tScriptSubmit(*session, host, odbc_object()).SubmitScript());
  tString expected;
  format_res_string(expected, 32214, host.scriptPath.c_str());
  EXPECT_EQ(host.calls, std::vector<std::string>{std::string("warn ") + expected.Str()});
  EXPECT_FALSE(session->checkAgain);
}

// ---- Submission to a throwaway MariaDB

class ScriptSubmitMariaDbTest : public ScriptSubmitTest {
 protected:
  // A new database with the orders table; false (skipped) without a server.
  bool Server(const std::string& database) {
    if (!Maria(database)) return false;
    return MariaRun(
        "CREATE TABLE Orders (OrderId int NOT NULL PRIMARY KEY, Note varchar(20), Amount int)\n;\n"
        "CREATE INDEX IX_ORDERS_AMOUNT ON Orders (Amount)\n;\n"
        "INSERT INTO Orders VALUES (1, 'kept', 5)");
  }
  std::vector<std::string> Columns(const std::string& table) {
    return MariaRows(
        "SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND "
        "TABLE_NAME = '" +
        table + "' ORDER BY ORDINAL_POSITION");
  }
  static constexpr const char* kDropping =
      "ALTER TABLE Orders DROP COLUMN Note\n;\nDROP INDEX IX_ORDERS_AMOUNT ON Orders\n;\n"
      "CREATE TABLE Audit (Id int)\n;\n";
};

#define SERVER_OR_SKIP(database)                       \
  do {                                                 \
    if (!Server(database)) {                           \
      if (!HasFailure()) GTEST_SKIP() << "no MariaDB"; \
      return;                                          \
    }                                                  \
  } while (false)

TEST_F(ScriptSubmitMariaDbTest, AConfirmedScriptRunsFromTheModelFolder) {
  SERVER_OR_SKIP("submit_confirmed");
  model->PutSetting("SET_NAMES", "N");
  WriteScript(kDropping);
  ASSERT_FALSE(std::filesystem::exists(std::filesystem::current_path() / kScript));
  host.answers = {true};
  EXPECT_TRUE(tScriptSubmit(*session, host, odbc_object()).SubmitScript());
  // The connection first (the database says which columns hold NULLs), then the question.
  ASSERT_GE(host.calls.size(), 2u);
  EXPECT_EQ(host.calls.front(), "connect");
  const std::string& confirm = host.calls[1];
  EXPECT_EQ(confirm.rfind("ask ", 0), 0u) << confirm;
  EXPECT_NE(confirm.find("ALTER TABLE Orders DROP COLUMN Note"), std::string::npos) << confirm;
  EXPECT_NE(confirm.find("DROP INDEX IX_ORDERS_AMOUNT ON Orders"), std::string::npos) << confirm;
  EXPECT_EQ(confirm.find("CREATE TABLE Audit"), std::string::npos) << confirm;
  EXPECT_EQ(std::vector<std::string>(host.calls.begin() + 2, host.calls.end()),
            (std::vector<std::string>{"echo " + Text(32432), "close echo"}));
  EXPECT_EQ(Columns("Orders"), (std::vector<std::string>{"OrderId", "Amount"}));
  EXPECT_EQ(Columns("Audit"), std::vector<std::string>{"Id"});
  EXPECT_TRUE(session->checkAgain);
}

TEST_F(ScriptSubmitMariaDbTest, ACancelledConfirmationSubmitsNothing) {
  SERVER_OR_SKIP("submit_cancelled");
  WriteScript(kDropping);
  host.answers = {false};
  EXPECT_FALSE(tScriptSubmit(*session, host, odbc_object()).SubmitScript());
  ASSERT_EQ(host.calls.size(), 2u);
  EXPECT_EQ(host.calls.front(), "connect");
  EXPECT_EQ(host.calls[1].rfind("ask ", 0), 0u);
  EXPECT_EQ(Columns("Orders"), (std::vector<std::string>{"OrderId", "Note", "Amount"}));
  EXPECT_TRUE(Columns("Audit").empty());
  EXPECT_FALSE(session->checkAgain);
}

TEST_F(ScriptSubmitMariaDbTest, AFailingLastStatementOffersTheLogAndTakesNoNames) {
  SERVER_OR_SKIP("submit_failing");
  model->PutSetting("SET_NAMES", "Y");
  const int32_t orders = Entity("Orders");
  Field(orders, "OrderId", server_model::kMysqlTypes.integer);
  tRef<tDescriptor> entity(model->GetEntityById(orders));
  ASSERT_TRUE(entity);
  put_field_text(entity.Get(), "PH_NAME", "");
  entity->Flush();
  session->Tree()->AddEntityNode("Orders", DiffersInDb, orders, "", "", "", "");
  session->ResetActions();
  WriteScript("CREATE TABLE Audit (Id int)\n;\nINSERT INTO NoSuchTable VALUES (1)\n");
  struct tCase {
    bool viewLog;
    bool ownEditor;
    bool ends;
  };
  for (const tCase& c : std::vector<tCase>{{true, true, true}, {true, false, false}, {false, true, false}}) {
    SCOPED_TRACE(std::to_string(c.viewLog) + std::to_string(c.ownEditor));
    ASSERT_TRUE(MariaRun("DROP TABLE IF EXISTS Audit"));
    host.calls.clear();
    host.answers = {c.viewLog};
    host.ownEditor = c.ownEditor;
    session->checkAgain = false;
    EXPECT_EQ(tScriptSubmit(*session, host, odbc_object()).SubmitScript(), c.ends);
    std::vector<std::string> expected = {"connect", "echo " + Text(32432), "close echo",
                                         "ask " + Text(32431)};
    if (c.viewLog) expected.push_back("log");
    EXPECT_EQ(host.calls, expected);
    if (c.viewLog) {
      EXPECT_EQ(host.logFile, std::string(tString(odbc_object()->GetLogFileName()).Str()));
    }
    EXPECT_EQ(session->checkAgain, c.ends);
    EXPECT_EQ(Columns("Audit"), std::vector<std::string>{"Id"});
    tRef<tDescriptor> after(model->GetEntityById(orders));
    EXPECT_EQ(std::string(field_text(after.Get(), "PH_NAME").Str()), "");
  }
}

// ---- The database names taken after a successful run

TEST_F(ScriptSubmitMariaDbTest, NamesAreTakenAsTheModelsPolicySays) {
  SERVER_OR_SKIP("submit_names");
  const int32_t orders = Entity("Orders");
  const int32_t orderId = Field(orders, "OrderId", server_model::kMysqlTypes.integer);
  const int32_t note = Field(orders, "Note", server_model::kMysqlTypes.varchar, 20);
  const int32_t amount = Field(orders, "Amount", server_model::kMysqlTypes.integer);
  // A member the tree shows no difference for is checked all the same.
  const int32_t index = model->PeekId(ID_IDX);
  Index(orders, "IX_ORDERS_AMOUNT", {amount}, false);
  const int32_t ignored = Entity("Audit");
  const int32_t auditId = Field(ignored, "Id", server_model::kMysqlTypes.integer);
  session->Tree()->AddEntityNode("Orders", DiffersInDb, orders, "", "", "", "");
  session->Tree()->AddEntityNode("Audit", NotInDb, ignored, "", "", "", "");
  // A table the model lacks carries no identifier and selects nothing.
  session->Tree()->AddEntityNode("Stray", NotInModel, 0, "", "", "", "");
  session->ResetActions();
  ASSERT_TRUE(session->SetAction(2, Ignore));
  WriteScript("CREATE TABLE Audit (Id int)\n;\n");
  auto ph_name = [&](bool isEntity, int32_t id) {
    if (isEntity) {
      tRef<tDescriptor> row(model->GetEntityById(id));
      return row ? std::string(field_text(row.Get(), "PH_NAME").Str()) : std::string("?");
    }
    tRef<tFieldDescr> row(FieldRecord(id));
    return row ? std::string(field_text(row.Get(), "PH_NAME").Str()) : std::string("?");
  };
  auto clear = [&](bool isEntity, int32_t id) {
    if (isEntity) {
      tRef<tDescriptor> row(model->GetEntityById(id));
      ASSERT_TRUE(row);
      put_field_text(row.Get(), "PH_NAME", "");
      row->Flush();
      return;
    }
    tRef<tFieldDescr> row(FieldRecord(id));
    ASSERT_TRUE(row);
    put_field_text(row.Get(), "PH_NAME", "");
    row->Flush();
  };
  struct tCase {
    const char* policy;
    std::deque<bool> answers;
    bool asked;
    bool taken;
  };
  const std::vector<tCase> cases = {
      {"", {}, false, true},       {"Y", {}, false, true},  {"A", {true}, true, true},
      {"A", {false}, true, false}, {"N", {}, false, false},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(std::string("SET_NAMES=") + c.policy +
                 (c.answers.empty()   ? ""
                  : c.answers.front() ? " yes"
                                      : " no"));
    ASSERT_TRUE(MariaRun("DROP TABLE IF EXISTS Audit"));
    for (const int32_t id : {orders, ignored}) clear(true, id);
    for (const int32_t id : {orderId, note, auditId}) clear(false, id);
    {
      tRef<tDescriptor> row(model->GetIndexById(index));
      ASSERT_TRUE(row);
      put_field_text(row.Get(), "PH_NAME", "");
      row->Flush();
    }
    model->PutSetting("SET_NAMES", c.policy);
    host.calls.clear();
    host.answers = c.answers;
    EXPECT_TRUE(tScriptSubmit(*session, host, odbc_object()).SubmitScript());
    std::vector<std::string> expected = {"connect", "echo " + Text(32432)};
    if (c.asked) expected.push_back("ask " + Text(32422));
    expected.push_back("close echo");
    EXPECT_EQ(host.calls, expected);
    const std::string taken = c.taken ? "Orders" : "";
    EXPECT_EQ(ph_name(true, orders), taken);
    EXPECT_EQ(ph_name(false, orderId), c.taken ? "OrderId" : "");
    EXPECT_EQ(ph_name(false, note), c.taken ? "Note" : "");
    {
      tRef<tDescriptor> row(model->GetIndexById(index));
      EXPECT_EQ(std::string(field_text(row.Get(), "PH_NAME").Str()), c.taken ? "IX_ORDERS_AMOUNT" : "");
    }
    // The ignored table and its members are left alone although the database has them now.
    EXPECT_EQ(ph_name(true, ignored), "");
    EXPECT_EQ(ph_name(false, auditId), "");
  }
}

}  // namespace

}  // namespace script_submit_test
