#pragma once
// Fixtures of the ODBC tests: a scripted main window (tOdbcHost) that records messages and wait
// cursors and answers questions from queues, an echo window that keeps its text, a template
// engine whose output is the template with its select parameters filled in, and a model test
// on the installed tables with DDL fixture rows, the host installed and one connection object.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "model/data_model.h"
#include "model/script_services.h"
#include "odbc/odbc_host.h"
#include "odbc/odbc_items.h"
#include "odbc/odbc_obj.h"
#include "tests/model/model_test_support.h"
#include "tests/support/folder_bytes.h"
#include "tests/support/installed_model.h"
#include "tests/support/odbc_servers.h"

// Flags shown by name in failure messages (beside the type, where GoogleTest looks for a printer).
inline void PrintTo(tKnownFlag flag, std::ostream* out) {
  *out << (flag == tKnownFlag::Yes ? "Yes" : flag == tKnownFlag::No ? "No" : "Unknown");
}

namespace odbc_test {

class tRecordingWindow : public tOdbcEchoWindow {
 public:
  void ClearText() override {
    text.clear();
    ++clears;
  }
  void AppendText(const tStr& more) override { text += more.Str(); }
  void AppendLine(const tStr& more) override { text += std::string(more.Str()) + "\r\n"; }
  tTmpStr GetText() override { return tTmpStr(text.c_str()); }
  void Repaint() override { ++repaints; }
  void AddToolButton(const tStr& caption, std::function<void()> command) override {
    buttons.emplace_back(caption.Str(), std::move(command));
  }

  std::string text;
  int clears = 0;
  int repaints = 0;
  std::vector<std::pair<std::string, std::function<void()>>> buttons;
};

class tRecordingHost : public tOdbcHost {
 public:
  tDataModel* GetActiveModel() override { return model; }
  void* GetMainWindowHandle() override { return nullptr; }
  void BeginWaitCursor() override { ++waitDepth, ++waitCursors; }
  void EndWaitCursor() override { --waitDepth; }
  void AddMessage(const tStr& text) override { messages += text.Str(); }
  void ShowMessages() override { ++messagesShown; }
  bool CheckBreak(tOdbcEchoWindow*) override {
    ++breakPolls;
    if (breakAtPoll > 0 && breakPolls == breakAtPoll) stop = true;
    const bool result = stop;
    stop = false;
    return result;
  }
  void RequestStop() override { stop = true; }
  void ClearStop() override { stop = false; }
  bool AskYesNo(const tStr& text, bool) override {
    questions.emplace_back(text.Str());
    return yesNoAnswer;
  }
  int32_t AskTextCheck(tOdbcEchoWindow*, const tStr&, const tStr& text, const tStr& checkText, const tStr&,
                       bool& checked) override {
    questions.emplace_back(text.Str());
    checkTexts.emplace_back(checkText.Str());
    if (textCheckAnswers.empty()) return 1;
    const auto [button, tick] = textCheckAnswers.front();
    textCheckAnswers.pop_front();
    checked = tick;
    return button;
  }

  tDataModel* model = nullptr;
  std::string messages;
  int messagesShown = 0;
  int waitDepth = 0;
  int waitCursors = 0;
  int breakPolls = 0;
  int breakAtPoll = 0;  // the poll that finds the stop flag set; 0 never
  bool stop = false;
  bool yesNoAnswer = true;
  std::deque<std::pair<int32_t, bool>> textCheckAnswers;  // button, check box
  std::vector<std::string> questions;
  std::vector<std::string> checkTexts;
};

// A template engine that writes the template text as its output, with "{n}" replaced by the
// model's select parameter n.
class tEchoEngine : public tTemplateEngine {
 public:
  bool RunInitScript(tDataModel*) override { return true; }
  bool EvalScript(const tStr& script, tDataModel* model) override {
    ++runs;
    std::string text(script.Str());
    for (int32_t n = 1; n <= model->SelectParams.Count(); ++n) {
      const std::string mark = "{" + std::to_string(n) + "}";
      for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark))
        text.replace(at, mark.size(), model->SelectParams.At(n)->Str());
    }
    model->OutputText = text.c_str();
    return true;
  }
  bool RunClearScript(tDataModel*) override { return true; }
  tTmpStr GetResult() override { return tTmpStr(); }
  int32_t GetErrorLine() override { return 0; }
  int runs = 0;
};

struct tDdlRow {
  std::string dbms;
  std::string object;
  std::string type;
  std::string code;
  int action = 0;
  std::string toDbms = "";
};

// Appends the rows to the program-wide DDL table of the data folder (before a model opens it).
inline void append_ddl_rows(const std::string& dataFolder, const std::vector<tDdlRow>& rows) {
  for (const tDdlRow& row : rows) {
    model_test::append_row(dataFolder + "/ddl", {{"DBMS", row.dbms},
                                                 {"OBJECT", row.object},
                                                 {"TYPE", row.type},
                                                 {"CODE", row.code},
                                                 {"ACTION", std::to_string(row.action)},
                                                 {"TO_DBMS", row.toDbms}});
  }
}

// A model of the DBMS on the installed tables with the DDL rows added first, the host and the
// echo engine installed, and a connection object. The systems of `ownSets` hold only the test's
// rows: their shipped ones go first (a test that stands a system in for one without templates,
// or for one whose templates are the test's).
class tOdbcModelTest : public installed_model::tInstalledModelEnvironment {
 protected:
  void SetUpModel(const std::string& dbms, const std::vector<tDdlRow>& rows,
                  const std::vector<std::string>& ownSets = {}) {
    // The driver manager keeps the ini paths it first sees: publish ours before any ODBC call.
    Servers();
    tInstalledModelEnvironment::SetUp();
    if (!ownSets.empty()) model_test::delete_rows(dataFolder + "/ddl", "DBMS", ownSets);
    if (HasFatalFailure()) return;
    append_ddl_rows(dataFolder, rows);
    CreateModel("Shop", dbms);
    host.model = model.Get();
    previousHost = set_odbc_host(&host);
    previousEngine = set_template_engine(&engine);
    odbc.Reset(new tOdbcObj);
  }
  void SetUp() override {}
  void TearDown() override {
    odbc.Reset(nullptr);
    set_odbc_host(previousHost);
    set_template_engine(previousEngine);
    tInstalledModelEnvironment::TearDown();
  }

  static odbc_servers::tOdbcServers& Servers() { return odbc_servers::tOdbcServers::Get(); }

  // Connects the name to the server's source as its user.
  bool ConnectTo(const odbc_servers::tServer& server, const std::string& name, const std::string& dbms = "",
                 const std::string& database = "") {
    return odbc->Connect(name.c_str(), false, false, server.user.c_str(), server.password.c_str(),
                         server.ConnectString(database).c_str(), dbms.c_str(), model.Get());
  }
  // Runs statements on the name; fails the test when they fail.
  void Exec(const std::string& name, const std::string& text, const std::string& separator = ";") {
    const SQLRETURN code = odbc->Execute(text.c_str(), nullptr, name.c_str(), separator.c_str(), true, false);
    EXPECT_TRUE(odbc_succeeded(code)) << text << "\n" << odbc->LastError.Str();
  }
  // The first column of the first row of a query, "" when none.
  std::string Query(const std::string& name, const std::string& text) {
    SQLHSTMT statement = nullptr;
    if (SQLAllocStmt(odbc->GetConnection(name.c_str()), &statement) != SQL_SUCCESS) return "<no statement>";
    std::string value;
    if (odbc_succeeded(odbc->Execute(text.c_str(), statement, name.c_str(), "", true, false)) &&
        odbc_succeeded(SQLFetch(statement))) {
      tString read;
      odbc->ReadText(statement, 1, read);
      value = read.Str();
    } else {
      value = std::string("<failed: ") + odbc->LastError.Str() + ">";
    }
    SQLFreeStmt(statement, SQL_DROP);
    return value;
  }

  tRecordingHost host;
  tEchoEngine engine;
  tRef<tOdbcObj> odbc;
  tOdbcHost* previousHost = nullptr;
  tTemplateEngine* previousEngine = nullptr;
};

// Runs a script on the program's connection the way the program's runner does: split at lines
// holding only ";".
inline bool run_script(const char* connection, const std::string& script) {
  SQLHSTMT statement = nullptr;
  SQLAllocStmt(odbc_object()->GetConnection(connection), &statement);
  const SQLRETURN code = odbc_object()->Execute(script.c_str(), statement, connection, ";", true, false);
  SQLFreeStmt(statement, SQL_DROP);
  return odbc_succeeded(code);
}

// The rows of a query on the program's connection, columns joined by the separator; a failed
// query gives one row naming the error.
inline std::vector<std::string> query_rows(const char* connection, const std::string& query,
                                           const char* separator) {
  std::vector<std::string> rows;
  SQLHSTMT statement = nullptr;
  SQLAllocStmt(odbc_object()->GetConnection(connection), &statement);
  if (odbc_succeeded(odbc_object()->Execute(query.c_str(), statement, connection, "", true, false))) {
    SQLSMALLINT columns = 0;
    SQLNumResultCols(statement, &columns);
    while (odbc_succeeded(SQLFetch(statement))) {
      std::string row;
      for (SQLSMALLINT column = 1; column <= columns; ++column) {
        tString value;
        odbc_object()->ReadText(statement, column, value);
        row += (column > 1 ? separator : "") + std::string(value.Str());
      }
      rows.push_back(row);
    }
  } else {
    rows.push_back(std::string("<failed: ") + odbc_object()->LastError.Str() + ">");
  }
  SQLFreeStmt(statement, SQL_DROP);
  return rows;
}

// A PostgreSQL script making an owner of that many tables, each with a key, an index and a foreign key to the
// one before (the first to the last).
inline std::string ring_owner(const std::string& owner, int tables) {
  const std::string count = std::to_string(tables);
  return "DROP SCHEMA IF EXISTS " + owner + " CASCADE; CREATE SCHEMA " + owner +
         ";\n"
         "DO $$ BEGIN\n"
         " FOR i IN 1.." +
         count + " LOOP\n  EXECUTE format('CREATE TABLE " + owner +
         ".t_%s (c1 INT PRIMARY KEY, c2 INT, c3 VARCHAR(20))', i);\n"
         "  EXECUTE format('CREATE INDEX ix_%s ON " +
         owner + ".t_%s (c3 DESC)', i, i);\n END LOOP;\n FOR i IN 1.." + count +
         " LOOP\n  EXECUTE format('ALTER TABLE " + owner + ".t_%s ADD FOREIGN KEY (c2) REFERENCES " + owner +
         ".t_%s', i, CASE WHEN i = 1 THEN " + count + " ELSE i - 1 END);\n END LOOP;\nEND $$";
}

}  // namespace odbc_test
