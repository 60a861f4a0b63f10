// The data check's run without its window: connection first, the database names set on the
// first run of an SQL model only, the layout files of the last results deleted (only those whose
// extension is exactly "CHK"), the problem file in the private work folder deleted before the
// template and named to it, the report as the output file, the problems read back, the report
// question from the template's counts, "nothing found", a template error that keeps the old list,
// and a problem file left in the shared model folder never read. Then "Edit Data..." of one
// problem on a real SQLite source: the statements before and after, the entity, the marked
// columns and the layout file handed to the data window.

#include "odbc/data/check_data_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "odbc/odbc_obj.h"
#include "tests/odbc/data/check_data_fixture.h"
#include "tests/odbc/odbc_test_support.h"
#include "tests/support/odbc_servers.h"

namespace check_data_run_test {

namespace {

using check_data_test::tCheckDataTest;
using check_data_test::tProblem;

constexpr const char* kNothingFound =
    "No Data Integrity Errors were found for the specified entities and constraints.";
constexpr const char* kViewReport =
    "The Check Data Integrity Report contains Warnings and/or Errors.\r\nView the Report ?";

// The run's windows side as a test answers it: every call recorded by name, the questions
// answered from the script.
class tScriptedRunHost : public tCheckDataHost {
 public:
  explicit tScriptedRunHost(tTclObj* engine) : engine_(engine) {}
  bool ConnectOdbc() override {
    calls.emplace_back("connect");
    return connected;
  }
  void Repaint() override { calls.emplace_back("repaint"); }
  void RedrawActive() override { calls.emplace_back("redraw"); }
  tTclObj* GetTclObj() override { return engine_; }
  void ShowInfo(const tStr& text) override { infos.emplace_back(text.Str()); }
  bool AskYesNo(const tStr& text) override {
    questions.emplace_back(text.Str());
    return yes;
  }
  void OpenReport(const tStr& file) override { reports.emplace_back(native_path(file.Str())); }
  void BrowseCheckData(const tStr& statement, tEntityDescr* entity, const tStr& caption,
                       const tNumList* relations, const tStr& description, const tStr& markedColumns,
                       const tStr& layoutFile) override {
    calls.emplace_back("browse");
    browsed.push_back(check_data_test::browse_of(statement, entity, caption, relations, description,
                                                 markedColumns, layoutFile));
    if (onBrowse) onBrowse();
  }

  bool connected = true;
  bool yes = true;
  std::vector<std::string> calls, infos, questions, reports;
  std::vector<check_data_test::tBrowse> browsed;
  std::function<void()> onBrowse;  // runs while the data window would be open

 private:
  tTclObj* engine_;
};

class CheckDataRunTest : public tCheckDataTest {
 protected:
  // A problem file as another program (or another model's check) might leave it, its statements
  // ready to run.
  static std::string record_of_stale() {
    std::string text;
    for (const char* field : {"CUSTOMER", "Customer", "Primary Key", "ID", "Id", "9", "SELECT 1", "Stale",
                              "Old", "", "0", "DROP TABLE CUSTOMER", "DROP TABLE ORDERS"})
      text += std::string(field) + "~^";
    return text + "\r\n";
  }
  std::vector<std::string> Lines(const tCheckDataItems& items) {
    std::vector<std::string> lines;
    for (const tCheckDataItem& item : items)
      lines.push_back(std::string(item.constraint.Str()) + "|" + item.entityName.Str() + "|" +
                      item.count.Str());
    return lines;
  }
};

TEST_F(CheckDataRunTest, WithoutAConnectionNothingRuns) {
  tScriptedRunHost runHost(&Engine());
  runHost.connected = false;
  Plant({Problem("Primary Key", "CUSTOMER", "ID", "2")});
  WriteFile(CheckPath(), "STALE~^");
  tCheckDataRun run(model.Get(), &runHost);
  tCheckDataItems problems;
  bool reloaded = true;
  EXPECT_FALSE(run.Run(problems, &reloaded));
  EXPECT_FALSE(reloaded);
  EXPECT_EQ(runHost.calls, std::vector<std::string>{"connect"});
  EXPECT_TRUE(runHost.infos.empty());
  EXPECT_TRUE(Global("test_file_seen").empty()) << "the template ran";
  EXPECT_TRUE(run.IsFirstRun());
  EXPECT_TRUE(checkAgent->progress.empty());
}

// The template's problems come back in file order, from the file in the work folder that the run
// emptied first and named in data_check_file; the report file of the model folder is the output
// file; no question while the template counted nothing.
TEST_F(CheckDataRunTest, TheTemplatesProblemsAreReadFromTheWorkFolder) {
  tScriptedRunHost runHost(&Engine());
  WriteFile(CheckPath(), record_of_stale());
  Plant({Problem("Primary Key", "CUSTOMER", "ID", "2"), Problem("Foreign Key", "ORDERS", "R_CUST", "1")});
  tCheckDataRun run(model.Get(), &runHost);
  tCheckDataItems problems;
  bool reloaded = false;
  EXPECT_TRUE(run.Run(problems, &reloaded));
  EXPECT_TRUE(reloaded);
  EXPECT_EQ(Lines(problems), (std::vector<std::string>{"Primary Key|CUSTOMER|2", "Foreign Key|ORDERS|1"}));
  EXPECT_EQ(Global("test_file_existed"), "0") << "the run left the last problem file for the template";
  EXPECT_EQ(Global(tCheckDataRun::kCheckFileVariable), CheckPath());
  EXPECT_NE(CheckPath().rfind(ModelPath() + "/", 0), 0u) << "the problem file is in the shared model folder";
  EXPECT_EQ(std::string(model->CurrentOutputFile.Str()), ReportPath()) << "not a path Tcl's open takes";
  EXPECT_TRUE(runHost.questions.empty());
  EXPECT_TRUE(runHost.infos.empty());
  EXPECT_EQ(runHost.calls, (std::vector<std::string>{"connect", "repaint"}));
  // The run of this session is what a new results window shows at once.
  EXPECT_EQ(Lines(tCheckDataRun::LastProblems(model.Get())), Lines(problems));
}

// A problem file left in the shared model folder by someone else, or in the work folder without
// a run of this session, is never read: its statements would run on this model's connection.
TEST_F(CheckDataRunTest, AProblemFileNotWrittenByThisSessionsRunIsNeverRead) {
  const std::string planted = record_of_stale();
  WriteFile(ModelPath() + "/DATA_CHK.TXT", planted);
  WriteFile(CheckPath(), planted);
  EXPECT_TRUE(tCheckDataRun::LastProblems(model.Get()).empty());

  tScriptedRunHost runHost(&Engine());
  tCheckDataRun run(model.Get(), &runHost);
  tCheckDataItems problems;
  EXPECT_FALSE(run.Run(problems));  // the template writes no file
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(runHost.infos, std::vector<std::string>{kNothingFound});
  EXPECT_FALSE(Exists(CheckPath()));
  EXPECT_TRUE(Exists(ModelPath() + "/DATA_CHK.TXT")) << "a file the program does not own was deleted";
  EXPECT_TRUE(tCheckDataRun::LastProblems(model.Get()).empty());
}

// A problem file that cannot be deleted (here a folder of its name) stops the run before the
// template: its problems would pass for this run's.
TEST_F(CheckDataRunTest, AProblemFileThatCannotBeDeletedStopsTheRun) {
  std::filesystem::create_directory(CheckPath());
  WriteFile(CheckPath() + "/inside", "kept");
  Plant({Problem("Primary Key", "CUSTOMER", "ID", "2")});
  tScriptedRunHost runHost(&Engine());
  tCheckDataRun run(model.Get(), &runHost);
  tCheckDataItems problems;
  EXPECT_FALSE(run.Run(problems));
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(runHost.infos,
            std::vector<std::string>{"The result file of an earlier check, " + CheckPath() +
                                     ", could not be deleted: the Check Data Integrity did not run."});
  EXPECT_TRUE(Global("test_file_seen").empty()) << "the template ran";
}

// "errors" plus "warnings" above 0 asks whether to view the report; Yes opens it. The counts
// of one run never carry into the next, which sets none.
TEST_F(CheckDataRunTest, TheTemplatesCountsAskForTheReport) {
  struct tCase {
    const char* errors;  // nullptr: not set by the template
    const char* warnings;
    bool yes;
    bool asked;
  };
  const tCase cases[] = {{"2", "0", true, true},   {"0", "1", false, true},
                         {"0", "0", true, false},  {nullptr, nullptr, true, false},
                         {"1", "-1", true, false}, {"0.5", nullptr, true, true}};
  Plant({Problem("Nulls", "CUSTOMER", "NAME", "1")});
  tScriptedRunHost runHost(&Engine());
  tCheckDataRun run(model.Get(), &runHost);
  for (const tCase& one : cases) {
    const std::string label =
        std::string(one.errors ? one.errors : "-") + "/" + (one.warnings ? one.warnings : "-");
    for (const char* name : {"test_errors", "test_warnings"})
      Tcl_UnsetVar(Engine().Interp(), name, TCL_GLOBAL_ONLY);
    if (one.errors) SetGlobal("test_errors", one.errors);
    if (one.warnings) SetGlobal("test_warnings", one.warnings);
    runHost.questions.clear();
    runHost.reports.clear();
    runHost.yes = one.yes;
    tCheckDataItems problems;
    EXPECT_TRUE(run.Run(problems)) << label;
    EXPECT_EQ(runHost.questions.size(), one.asked ? 1u : 0u) << label;
    if (one.asked) {
      EXPECT_EQ(runHost.questions[0], kViewReport);
    }
    EXPECT_EQ(runHost.reports,
              one.asked && one.yes ? std::vector<std::string>{ReportPath()} : std::vector<std::string>{})
        << label;
  }
}

// A failing template: message 33005 with its path, line and message; the list keeps what it
// held (and, holding problems, still counts as listed); the clear script still runs.
TEST_F(CheckDataRunTest, ATemplateErrorIsShownAndKeepsTheOldList) {
  tScriptedRunHost runHost(&Engine());
  tCheckDataRun run(model.Get(), &runHost);
  Plant({Problem("Primary Key", "CUSTOMER", "ID", "2")});
  tCheckDataItems problems;
  ASSERT_TRUE(run.Run(problems));
  WriteTemplate("set ::y1 1\n\nerror {planted failure}\n");
  std::ofstream(SystemFolder() + "/CLEAR.TCL", std::ios::app) << "\nset ::test_cleared 1\n";
  bool reloaded = true;
  EXPECT_TRUE(run.Run(problems, &reloaded));
  EXPECT_FALSE(reloaded);
  EXPECT_EQ(Lines(problems), std::vector<std::string>{"Primary Key|CUSTOMER|2"});
  ASSERT_EQ(runHost.infos.size(), 1u);
  const std::string shown = runHost.infos[0];
  EXPECT_EQ(
      shown.rfind(
          "An error has occurred when running Template\n" + SystemFolder() + "/DATA_CHK.TCL\nLine: 3\n", 0),
      0u)
      << shown;
  EXPECT_NE(shown.find("planted failure. Continue?"), std::string::npos) << shown;
  EXPECT_EQ(Global("test_cleared"), "1") << "the clear script did not run";

  // A failing template with nothing listed before: nothing is listed, and the run does not claim
  // that no error was found (nothing was checked).
  tCheckDataRun fresh(model.Get(), &runHost);
  tCheckDataItems none;
  runHost.infos.clear();
  EXPECT_FALSE(fresh.Run(none));
  ASSERT_EQ(runHost.infos.size(), 1u);
  EXPECT_NE(runHost.infos[0].find("planted failure"), std::string::npos);
}

// Before each run every file of the model folder whose extension is exactly "CHK" goes; other
// names, folders and the entries a link points at stay.
TEST_F(CheckDataRunTest, OnlyTheLayoutFilesOfTheModelFolderAreDeleted) {
  struct tEntry {
    const char* name;
    bool folder;
    bool deleted;
  };
  const tEntry entries[] = {{"_1.CHK", false, true},      {"_12.CHK", false, true},
                            {"notes.CHK", false, true},   {"_2.CHKX", false, false},
                            {"_3.chk", false, false},     {"CHK", false, false},
                            {"_4.CHK.bak", false, false}, {"dir.CHK", true, false}};
  for (const tEntry& entry : entries) {
    if (entry.folder)
      std::filesystem::create_directory(ModelPath() + "/" + entry.name);
    else
      WriteFile(ModelPath() + "/" + entry.name, "layout");
  }
  WriteFile(WorkPath() + "/_9.CHK", "work folder layout");
  const std::string outside = temp / "outside.txt";
  WriteFile(outside, "not the model's");
  std::filesystem::create_symlink(outside, ModelPath() + "/link.CHK");

  tScriptedRunHost runHost(&Engine());
  tCheckDataRun run(model.Get(), &runHost);
  tCheckDataItems problems;
  run.Run(problems);
  for (const tEntry& entry : entries)
    EXPECT_EQ(Exists(ModelPath() + "/" + entry.name), !entry.deleted) << entry.name;
  EXPECT_FALSE(Exists(ModelPath() + "/link.CHK"));
  EXPECT_TRUE(Exists(outside)) << "the link was followed";
  EXPECT_TRUE(Exists(WorkPath() + "/_9.CHK"));
  EXPECT_EQ(native_path(tCheckDataRun::LayoutFile(model.Get(), 12).Str()), ModelPath() + "/_12.CHK");
}

// The database names are set once per check command (the first run of its window), for an SQL
// model only: the progress opens once over two runs; a model of an xBase system keeps the mark.
// The model's connection is open (a source that is not stops the naming at its first object).
TEST_F(CheckDataRunTest, TheDatabaseNamesAreSetOnTheFirstRunOfAnSqlModel) {
  const odbc_servers::tServer& sqlite = odbc_servers::tOdbcServers::Get().Sqlite();
  ODBC_REQUIRE_SERVER(sqlite);
  model->PutSetting("CONNECT", sqlite.dsn.c_str());
  ASSERT_TRUE(odbc_object()->Connect(sqlite.dsn.c_str(), false, false, "", "", "", "", model.Get()));
  tScriptedRunHost runHost(&Engine());
  {
    tCheckDataRun run(model.Get(), &runHost);
    tCheckDataItems problems;
    run.Run(problems);
    EXPECT_FALSE(run.IsFirstRun());
    run.Run(problems);
    EXPECT_EQ(checkAgent->progress, (std::vector<std::string>{"Set DataBase Objects Names", "end"}));
    // Entities and fields each counted: the steps reach 100.
    ASSERT_FALSE(checkAgent->steps.empty());
    EXPECT_EQ(checkAgent->steps.front().first, "TABLE - CUSTOMER");
    EXPECT_EQ(checkAgent->steps.back(), std::make_pair(std::string("FIELD - ID"), 100));
  }
  MakeModel("FOXPRO");
  ASSERT_FALSE(HasFatalFailure());
  tCheckDataRun run(model.Get(), &runHost);
  tCheckDataItems problems;
  run.Run(problems);
  EXPECT_TRUE(run.IsFirstRun());
  EXPECT_TRUE(checkAgent->progress.empty());
  odbc_object()->DisconnectAll();
}

// "Edit Data..." of a problem on the model's SQLite connection: the statement before runs
// before the data window opens and the statement after while it is open, each split at the lines of a lone
// "@"; the window gets the problem's query, entity, caption, relationship, description, the marked columns
// with a trailing comma, and the problem's layout file. Without the entity only the statement before runs.
TEST_F(CheckDataRunTest, EditDataRunsTheStatementsAroundTheDataWindow) {
  const odbc_servers::tServer& sqlite = odbc_servers::tOdbcServers::Get().Sqlite();
  ODBC_REQUIRE_SERVER(sqlite);
  model->PutSetting("CONNECT", sqlite.dsn.c_str());
  tScriptedRunHost runHost(&Engine());
  runHost.connected = false;
  tCheckDataRun run(model.Get(), &runHost);
  tCheckDataItems problems(3);
  problems[0].entityName = "customer";  // names are found case aside
  problems[0].statement = "SELECT * FROM CUSTOMER";
  problems[0].caption = "Duplicate keys";
  problems[0].description = "Two rows share key 1";
  problems[0].markedColumns = "ID,NAME";
  problems[0].relationship = 7;
  problems[0].statementBefore =
      "DROP TABLE IF EXISTS y1_marks\n@\nCREATE TABLE y1_marks (step TEXT)\n  @  \r\n"
      "INSERT INTO y1_marks VALUES ('before')";
  problems[0].statementAfter = "INSERT INTO y1_marks VALUES ('after')";
  problems[1].entityName = "GONE";
  problems[1].statementBefore = "INSERT INTO y1_marks VALUES ('gone before')";
  problems[1].statementAfter = "INSERT INTO y1_marks VALUES ('gone after')";
  problems[2].entityName = "ORDERS";
  problems[2].markedColumns = "AMOUNT,";

  // Not connected and the connection step refused: nothing.
  run.EditProblem(problems, 1);
  EXPECT_EQ(runHost.calls, std::vector<std::string>{"connect"});
  EXPECT_TRUE(runHost.browsed.empty());

  ASSERT_TRUE(odbc_object()->Connect(sqlite.dsn.c_str(), false, false, "", "", "", "", model.Get()));
  runHost.calls.clear();
  std::vector<std::vector<std::string>> whileOpen;  // the marks as each data window opened
  runHost.onBrowse = [&] {
    whileOpen.push_back(odbc_test::query_rows(sqlite.dsn.c_str(), "SELECT step FROM y1_marks", ","));
  };
  for (const int32_t number : {0, 4, 1, 2, 3}) run.EditProblem(problems, number);
  EXPECT_EQ(runHost.calls, (std::vector<std::string>{"redraw", "repaint", "browse", "redraw", "repaint",
                                                     "redraw", "repaint", "browse"}))
      << "numbers out of range did something, or a connected source was connected again";
  ASSERT_EQ(whileOpen.size(), 2u);
  EXPECT_EQ(whileOpen[0], std::vector<std::string>{"before"});
  EXPECT_EQ(odbc_test::query_rows(sqlite.dsn.c_str(), "SELECT step FROM y1_marks", ","),
            (std::vector<std::string>{"before", "after", "gone before"}));
  ASSERT_EQ(runHost.browsed.size(), 2u);
  const check_data_test::tBrowse& first = runHost.browsed[0];
  EXPECT_EQ(first.statement, "SELECT * FROM CUSTOMER");
  EXPECT_EQ(first.entity, "CUSTOMER");
  EXPECT_EQ(first.caption, "Duplicate keys");
  EXPECT_FALSE(first.everyRelation);
  EXPECT_EQ(first.relations, std::vector<int32_t>{7});
  EXPECT_EQ(first.description, "Two rows share key 1");
  EXPECT_EQ(first.marked, "ID,NAME,");
  EXPECT_EQ(native_path(first.layoutFile), ModelPath() + "/_1.CHK");
  const check_data_test::tBrowse& third = runHost.browsed[1];
  EXPECT_EQ(third.entity, "ORDERS");
  EXPECT_TRUE(third.everyRelation);
  EXPECT_EQ(third.marked, "AMOUNT,");
  EXPECT_EQ(native_path(third.layoutFile), ModelPath() + "/_3.CHK");
  odbc_object()->DisconnectAll();
}

}  // namespace

}  // namespace check_data_run_test
