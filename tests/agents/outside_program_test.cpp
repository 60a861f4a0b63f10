// The runs of the container builder and the Jet program over a model's working folder, against a
// stand-in program (tests/agents/outside_fakes) that records its arguments and does what each
// test's script tells: the exact argument vectors, the free-table list read back by another
// xBase reader, new records offered and reported, hand-off deletions, the synchronisation loop,
// the log and error files, the data-check loop, and every failure: a missing program, one that
// cannot start, a refused value, an exit code other than 0 with the tables offered back, an
// unreadable discrepancy table, and the identifier counters around every hand-over.

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <optional>
#include <sstream>

#include "agents/outside_program_run.h"
#include "agents/outside_run_dialogs.h"
#include "agents/pick_dialog_seam.h"
#include "gui/text/res_str.h"
#include "model/script_services.h"
#include "platform/os/path.h"
#include "platform/os/process.h"
#include "platform/win32/test_seam.h"
#include "resources/res_ids.h"
#include "tests/agents/agent_test_environment.h"
#include "tests/support/command_output.h"

namespace outside_program_test {

namespace {

namespace fs = std::filesystem;
using agent_test::tTestAgent;
using model_rows::kEnt;
using model_rows::kFld;
using model_rows::kVew;

using tArguments = std::vector<std::string>;

// The stand-in program, built beside this test's executable.
std::string fake_program() {
  return (fs::read_symlink("/proc/self/exe").parent_path() / "outside_fakes" / "fake_outside_program")
      .string();
}

// An agent that also records what it tells the tree panes.
class tOutsideAgent : public tTestAgent {
 public:
  void OnEntityAdded(int32_t entityId, const tStr& caption) override {
    added.push_back("entity " + std::to_string(entityId) + " " + caption.Str());
    tTestAgent::OnEntityAdded(entityId, caption);
  }
  void OnViewAdded(int32_t viewId, int32_t entityId, const tStr& name) override {
    added.push_back("view " + std::to_string(viewId) + " of " + std::to_string(entityId) + " " + name.Str());
    tTestAgent::OnViewAdded(viewId, entityId, name);
  }
  std::vector<std::string> added;
};

// The model's file editor: the files it was asked to open.
class tRecordingScriptHost : public tScriptHost {
 public:
  tRecordingScriptHost() { previous_ = set_script_host(this); }
  ~tRecordingScriptHost() override { set_script_host(previous_); }
  tTmpStr GetIniKeys(const tStr&) override { return tTmpStr(""); }
  tTmpStr ReadIniString(const tStr&, const tStr&, const tStr& defaultValue) override {
    return tTmpStr(defaultValue);
  }
  void ShowTextWindow(const tStr&, const tStr&, bool, bool, void*) override {}
  int32_t AskWithButtons(const tStr&, const tStr&, const tStr&) override { return 0; }
  bool EditInFileWindow(tDataModel*, const tStr& fileName, void*, bool, void*) override {
    edited.push_back(fs::path(native_path(fileName.Str())).filename().string());
    return true;
  }
  void OpenInEditor(const tStr& fileName) override {
    edited.push_back(fs::path(native_path(fileName.Str())).filename().string());
  }
  std::vector<std::string> edited;

 private:
  tScriptHost* previous_ = nullptr;
};

// The dialogs of the runs, answered from queues; every call recorded.
class tScriptedRunDialogs : public tTablePickList, public tDbcSyncDialogs, public tDataCheckDialogs {
 public:
  tScriptedRunDialogs() { outside_run_dialogs() = {this, this, this}; }
  ~tScriptedRunDialogs() override { outside_run_dialogs() = {}; }

  bool Run(tDataModel*, const std::vector<std::string>& names, const std::string&,
           std::vector<std::string>& chosenNames) override {
    offered = names;
    calls.emplace_back("pick");
    if (!pickAnswer) return false;
    chosenNames = chosen;
    return true;
  }
  bool SelectObjects(tDataModel*, tErd*) override {
    calls.emplace_back("select");
    return selectAnswer;
  }
  int32_t Synchronize(tDataModel*, tErd*, const tNumList& flags) override {
    calls.emplace_back("sync");
    flagCounts.push_back(flags.Count());
    return Next(syncAnswers, kClosed);
  }
  int32_t Options(tDataModel*) override {
    calls.emplace_back("options");
    return Next(optionAnswers, 0);
  }
  bool RunCheck(tDataModel*) override {
    calls.emplace_back("check");
    return Next(checkAnswers, 0) != 0;
  }
  int32_t Results(tDataModel*) override {
    calls.emplace_back("results");
    return Next(resultAnswers, 0);
  }
  void Release() override { calls.emplace_back("release"); }

  bool pickAnswer = true;
  std::vector<std::string> chosen;
  std::vector<std::string> offered;
  bool selectAnswer = true;
  std::deque<int32_t> syncAnswers, optionAnswers, checkAnswers, resultAnswers;
  std::vector<int32_t> flagCounts;
  std::vector<std::string> calls;

 private:
  static int32_t Next(std::deque<int32_t>& answers, int32_t whenEmpty) {
    if (answers.empty()) return whenEmpty;
    const int32_t answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

class OutsideProgramTest : public agent_test::tAgentModelTest {
 protected:
  void SetUp() override {
    tAgentModelTest::SetUp();
    if (HasFatalFailure()) return;
    const char* home = getenv("DALVO_HOME");
    previousHome = home != nullptr ? std::optional<std::string>(home) : std::nullopt;
    programHome = temp / "program home";
    temp.MakeDir("program home");
    setenv("DALVO_HOME", programHome.c_str(), 1);
    script = temp / "fake.script";
    setenv("DALVO_FAKE_SCRIPT", script.c_str(), 1);
    Install("dbcbuild");
    Install("dvjet32");
    // Work folders with a blank, so that every folder argument shows it stays one argument.
    temp.MakeDir("work area");
    globals.Reset(new tGlobals(dataFolder.c_str(), (temp / "work area").c_str()));
    globals->SetAgents(metaAgent.Get(), listAgent.Get());
    set_program_globals(globals.Get());
    MakeModel();
    previousPick = set_pick_answerer([this](tPickChoice& choice) {
      offeredForPlacement = choice.available.numbers;
      return false;
    });
  }
  void TearDown() override {
    set_pick_answerer(previousPick);
    if (previousHome) {
      setenv("DALVO_HOME", previousHome->c_str(), 1);
    } else {
      unsetenv("DALVO_HOME");
    }
    unsetenv("DALVO_FAKE_SCRIPT");
    tAgentModelTest::TearDown();
  }

  void MakeModel() {
    CloseAgentModel();
    agent = new tOutsideAgent;
    modelAgent.Reset(agent);
    ASSERT_TRUE(modelAgent->CreateModel("Shop", ModelFolder("vfp shop").c_str(), false, "VFP"));
    model.Reset(modelAgent->GetModel());
    work = tString(modelAgent->GetWorkFolder()).Str();
    workDir = native_path(work);
    programFolder = globals->DataFolder().Str();
  }

  void Install(const std::string& name) { fs::create_symlink(fake_program(), programHome + "/" + name); }
  void Uninstall(const std::string& name) { fs::remove(programHome + "/" + name); }
  void Script(const std::string& lines) { write_file(script, lines); }

  // The argument vectors of the stand-in's runs, in order.
  std::vector<tArguments> Runs() const {
    std::vector<tArguments> runs;
    std::istringstream lines(read_file(script + ".args"));
    std::string line;
    while (std::getline(lines, line)) {
      tArguments arguments;
      for (size_t open = line.find('['); open != std::string::npos; open = line.find('[', open)) {
        const size_t close = line.find("][", open);
        const size_t end = close == std::string::npos ? line.rfind(']') : close;
        arguments.push_back(line.substr(open + 1, end - open - 1));
        open = end + 1;
      }
      runs.push_back(arguments);
    }
    return runs;
  }
  // The mode of each of the builder's runs ("CHECK", "UPDATE" ...).
  std::vector<std::string> Modes() const {
    std::vector<std::string> modes;
    for (const tArguments& run : Runs()) {
      if (run.size() < 2 || run[1].rfind("/M=", 0) != 0) continue;
      modes.push_back(run[1].substr(3, run[1].find(' ') - 3));
    }
    return modes;
  }

  std::string Text(uint32_t id) { return tResStr(id).Str(); }
  template <class... Args>
  std::string Format(uint32_t id, const Args&... args) {
    tString text;
    return format_res_string(text, id, args...).Str();
  }
  // Two entities the model had before a run.
  void AddOldEntities() {
    AddRow(kEnt, {{"IDENTIFIER", "1"}, {"NAME", "CUSTOMERS"}, {"TITLE", "CUSTOMERS"}});
    AddRow(kEnt, {{"IDENTIFIER", "2"}, {"NAME", "ORDERS"}, {"TITLE", "ORDERS"}});
  }
  bool HasCall(tRecordingErd* diagram, const std::string& call) {
    return std::find(diagram->calls.begin(), diagram->calls.end(), call) != diagram->calls.end();
  }

  tOutsideAgent* agent = nullptr;
  std::string programHome;
  std::string script;
  std::string work;     // as the agent gives it to the programs
  std::string workDir;  // the same folder for the test's own file operations
  std::string programFolder;
  std::optional<std::string> previousHome;
  tPickAnswerer previousPick;
  std::vector<int32_t> offeredForPlacement;
  tScriptedRunDialogs dialogs;
  tRecordingScriptHost editor;
};

// ---- What the programs are handed ----

TEST_F(OutsideProgramTest, EveryRunHandsItsProgramTheExactArguments) {
  const std::string freeFolder = temp / "free tables";
  temp.MakeDir("free tables");
  temp.Write("free tables/ITEMS.DBF", "");
  const std::string jetFile = temp / "old data/sales.mdb";
  const std::string tail = " /XL=" + programFolder + " /MN=Shop /TDIR=" + work;
  struct tCase {
    const char* what;
    std::function<void(tModelAgent&)> run;
    std::vector<tArguments> expected;
  };
  const std::vector<tCase> cases = {
      {"container",
       [](tModelAgent& a) { a.BuildDbc(nullptr, "C:\\data\\sales.dbc"); },
       {{"dbcbuild.exe", "/M=DBC /ML=" + work + tail + "  /CDBC=C:\\data\\sales.dbc /CP=0"}}},
      {"free tables",
       [&](tModelAgent& a) { a.BuildFreeTables(nullptr, freeFolder.c_str(), false); },
       {{"dbcbuild.exe", "/M=FREE /ML=" + work + tail + " /CP=0"}}},
      {"check, update, check",
       [&](tModelAgent& a) {
         Script("1 discrepancy Missing in DB\n3 discrepancy Same in DB\n");
         dialogs.syncAnswers = {tDbcSyncDialogs::kSynchronize};
         a.SyncVfpDatabases(nullptr);
       },
       {{"dbcbuild.exe", "/M=CHECK /ML=" + work + tail + " /CP=0"},
        {"dbcbuild.exe", "/M=UPDATE /ML=" + work + tail + " /CP=0"},
        {"dbcbuild.exe", "/M=CHECK /ML=" + work + tail + " /CP=0"}}},
      {"Jet import",
       [&](tModelAgent& a) { a.ImportJet(nullptr, jetFile.c_str()); },
       {{"dvjet32.exe", "/i", "/U" + programFolder, "/X" + work, "/M" + jetFile, "/Lno"}}},
      {"Jet export",
       [&](tModelAgent& a) { a.ExportJet(nullptr, jetFile.c_str()); },
       {{"dvjet32.exe", "/e", "/U" + programFolder, "/X" + work, "/M" + jetFile, "/Lno"}}},
  };
  dialogs.chosen = {"ITEMS"};
  for (const tCase& c : cases) {
    fs::remove(script + ".args");
    fs::remove(script + ".runs");
    Script("");
    main->boxes.clear();
    c.run(*modelAgent);
    EXPECT_EQ(Runs(), c.expected) << c.what << " " << ::testing::PrintToString(main->boxes);
  }
  EXPECT_NE(work.find(' '), std::string::npos);  // the folders hold a blank
  EXPECT_NE(jetFile.find(' '), std::string::npos);
}

TEST_F(OutsideProgramTest, TheCommandLineSplitsBackIntoTheArguments) {
  const tOutsideCommand command{"dvjet32.exe", {"/i", "/X/a b\\", "/Mplain", "", "x\\\"y"}, {}};
  const std::string line = command.CommandLine();
  EXPECT_EQ(line, "dvjet32.exe /i \"/X/a b\\\\\" /Mplain \"\" \"x\\\\\\\"y\"");
  tArguments expected = {"dvjet32.exe"};
  expected.insert(expected.end(), command.arguments.begin(), command.arguments.end());
  EXPECT_EQ(split_command_line(line), expected);
}

TEST_F(OutsideProgramTest, FreeTableListIsReadBackByAnotherReader) {
  if (std::system("/usr/bin/python3 -c 'import dbfread' 2>/dev/null") != 0) {
    GTEST_SKIP() << "python3-dbfread is not installed (apt-get install python3-dbfread)";
  }
  temp.MakeDir("free");
  for (const char* file : {"ORDERS.DBF", "clients.dbf", "Items.DBF", "notes.txt", "ORDERS.CDX"})
    temp.Write(std::string("free/") + file, "");
  const std::string folder = temp / "free";
  dialogs.chosen = {"ORDERS", "clients"};
  modelAgent->BuildFreeTables(nullptr, (folder + "\\").c_str(), false);

  EXPECT_EQ(dialogs.offered, (std::vector<std::string>{"clients", "Items", "ORDERS"}));
  ASSERT_EQ(Modes(), std::vector<std::string>{"FREE"});
  const std::string rows = output_of(
      "/usr/bin/python3 -c \"import sys\nfrom dbfread import DBF\n"
      "for r in DBF(sys.argv[1]): print(r['NAME'] + '|' + r['LOCATION'])\" '" +
      workDir + "/F_T_LIST.DBF'");
  EXPECT_EQ(rows, "ORDERS|" + folder + "\nclients|" + folder + "\n");
}

TEST_F(OutsideProgramTest, FreeTablesStopBeforeTheBuilderWhenNothingIsChosen) {
  temp.MakeDir("free");
  temp.Write("free/A.DBF", "");
  temp.MakeDir("empty");
  const std::string list = workDir + "/F_T_LIST.DBF";
  write_file(list, "kept");
  struct tCase {
    const char* what;
    std::string folder;
    bool ask;
    std::vector<tScriptedAnswer> answers;
    bool pick;
    std::vector<std::string> boxes;
  };
  const std::vector<tCase> cases = {
      {"folder question cancelled", temp / "free", true, {{"SHBrowseForFolder", 0, "", {}, {}}}, true, {}},
      {"no table in the chosen folder",
       temp / "free",
       true,
       {{"SHBrowseForFolder", 1, "", {temp / "empty"}, {}}},
       true,
       {Text(IDS_NO_TABLES_IN_FOLDER)}},
      {"pick list cancelled", temp / "free", false, {}, false, {}},
  };
  for (const tCase& c : cases) {
    main->boxes.clear();
    dialogs.pickAnswer = c.pick;
    win32_install_script(c.answers);
    modelAgent->BuildFreeTables(nullptr, c.folder.c_str(), c.ask);
    const std::vector<tModalExchange> exchanges = win32_exchanges();
    win32_remove_script();
    if (c.ask) {
      ASSERT_EQ(exchanges.size(), 1u) << c.what;
      EXPECT_EQ(exchanges[0].caption, Text(IDS_SELECT_FREE_TABLES_FOLDER)) << c.what;
    }
    EXPECT_EQ(main->boxes, c.boxes) << c.what;
    EXPECT_TRUE(Runs().empty()) << c.what;
    EXPECT_EQ(read_file(list), "kept") << c.what;
  }
}

// ---- What comes back ----

TEST_F(OutsideProgramTest, AppendedRecordsAreOfferedAndReportedOldOnesRefreshed) {
  AddOldEntities();
  model->ReleaseDescriptors();
  Script("1 entity INVOICES\n1 entity LINES\n1 view OPEN_ORDERS 2\n1 rename 2 ORDERS_NEW\n");
  struct tCase {
    const char* what;
    std::function<void(tErd*)> run;
  };
  const std::vector<tCase> cases = {
      {"container", [&](tErd* diagram) { modelAgent->BuildDbc(diagram, "sales.dbc"); }},
      {"Jet import", [&](tErd* diagram) { modelAgent->ImportJet(diagram, "sales.mdb"); }},
  };
  int32_t firstNew = 100;
  int32_t newView = 700;
  for (const tCase& c : cases) {
    fs::remove(script + ".runs");
    agent->added.clear();
    offeredForPlacement.clear();
    tRecordingErd* diagram = AddDiagram(c.what);
    c.run(diagram);
    const std::string a = std::to_string(firstNew);
    const std::string b = std::to_string(firstNew + 1);
    // The new view is offered beside the new entities; the old ones are not.
    EXPECT_EQ(offeredForPlacement, (std::vector<int32_t>{firstNew, firstNew + 1, newView})) << c.what;
    EXPECT_EQ(agent->added,
              (std::vector<std::string>{"entity " + a + " INVOICES", "entity " + b + " LINES",
                                        "view " + std::to_string(newView) + " of 2 OPEN_ORDERS"}))
        << c.what;
    EXPECT_TRUE(HasCall(diagram, "RefreshEntity 1:1")) << c.what;
    EXPECT_TRUE(HasCall(diagram, "RefreshEntity 1:2")) << c.what;
    EXPECT_FALSE(HasCall(diagram, "RefreshEntity 1:" + a)) << c.what;
    EXPECT_EQ(agent->completed, std::vector<std::string>{c.what}) << c.what;
    agent->completed.clear();
    EXPECT_EQ(model->PeekId(ID_ENT), firstNew + 2) << c.what;
    firstNew += 2;
    ++newView;
  }
  EXPECT_EQ(Column(kEnt, "NAME"),
            (std::vector<std::string>{"CUSTOMERS", "ORDERS_NEW", "INVOICES", "LINES", "INVOICES", "LINES"}));
}

TEST_F(OutsideProgramTest, TheBuildersDeletionsAreAppliedTheJetProgramsAreNot) {
  AddRow(kFld, {{"IDENTIFIER", "5"}, {"NAME", "GONE"}});
  AddRow(kFld, {{"IDENTIFIER", "6"}, {"NAME", "STAYS"}});
  model->ReleaseDescriptors();
  Script("* delete Field 5\n");
  modelAgent->ImportJet(nullptr, "sales.mdb");
  EXPECT_EQ(Column(kFld, "NAME"), (std::vector<std::string>{"GONE", "STAYS"}));
  modelAgent->BuildDbc(nullptr, "sales.dbc");
  EXPECT_EQ(Column(kFld, "NAME"), std::vector<std::string>{"STAYS"});
}

TEST_F(OutsideProgramTest, EveryHandOverSavesAndReloadsTheCounters) {
  struct tCase {
    const char* what;
    std::function<void()> run;
  };
  const std::vector<tCase> cases = {
      {"container", [&] { modelAgent->BuildDbc(nullptr, "sales.dbc"); }},
      {"check", [&] { modelAgent->SyncVfpDatabases(nullptr); }},
      {"Jet import", [&] { modelAgent->ImportJet(nullptr, "sales.mdb"); }},
      {"Jet export", [&] { modelAgent->ExportJet(nullptr, "sales.mdb"); }},
  };
  Script("1 entity MADE_BY_THE_PROGRAM\n1 discrepancy Same in DB\n");
  for (const tCase& c : cases) {
    fs::remove(script + ".runs");
    // Identifiers handed out since the counters were last written.
    const int32_t first = model->NewId(ID_ENT);
    const int32_t second = model->NewId(ID_ENT);
    c.run();
    const std::vector<std::string> ids = Column(kEnt, "IDENTIFIER");
    ASSERT_FALSE(ids.empty()) << c.what;
    EXPECT_EQ(std::stoi(ids.back()), second + 1)
        << c.what << " (" << first << " and " << second << " were taken)";
    EXPECT_EQ(model->PeekId(ID_ENT), second + 2) << c.what;
  }
}

TEST_F(OutsideProgramTest, TablesComeBackChangedAfterImportsExportsAndUpdatesOnlyThenAfterChecks) {
  struct tCase {
    const char* what;
    std::function<void()> run;
    bool allChanged;
  };
  const std::vector<tCase> cases = {
      {"check", [&] { modelAgent->SyncVfpDatabases(nullptr); }, false},
      {"Jet export", [&] { modelAgent->ExportJet(nullptr, "sales.mdb"); }, true},
      {"container", [&] { modelAgent->BuildDbc(nullptr, "sales.dbc"); }, true},
  };
  Script("* discrepancy Same in DB\n");
  for (const tCase& c : cases) {
    ASSERT_TRUE(model->Commit());
    ASSERT_FALSE(model->GetDataDict()->IsTableChanged(kDdSeq)) << c.what;
    c.run();
    for (int32_t index = 0; index < kDictTableCount; ++index) {
      if (index == kDdGlb) continue;  // the counters may have been written
      EXPECT_EQ(model->GetDataDict()->IsTableChanged(index), c.allChanged) << c.what << " table " << index;
    }
  }
}

// ---- Failures ----

TEST_F(OutsideProgramTest, FailuresAreReportedAndTheTablesOfferedBack) {
  AddOldEntities();
  model->ReleaseDescriptors();
  temp.Write("broken", "not a program at all");
  chmod((temp / "broken").c_str(), 0755);
  struct tCase {
    const char* what;
    std::function<void()> prepare;
    std::deque<int32_t> answers;  // of the boxes
    std::vector<std::string> boxes;
    std::vector<std::string> names;  // DDENT afterwards
    bool offered;                    // the new entity offered for placement
  };
  const std::vector<std::string> before = {"CUSTOMERS", "ORDERS"};
  const std::vector<std::string> left = {"CUSTOMERS", "CHANGED", "NEW"};
  const std::vector<tCase> cases = {
      {"missing",
       [&] { Uninstall("dbcbuild"); },
       {},
       {Format(IDS_OUTSIDE_PROGRAM_MISSING, "dbcbuild",
               fs::read_symlink("/proc/self/exe").parent_path().c_str(), programHome.c_str())},
       before,
       false},
      {"cannot start",
       [&] {
         Uninstall("dbcbuild");
         fs::create_symlink(temp / "broken", programHome + "/dbcbuild");
       },
       {},
       {Format(IDS_OUTSIDE_NOT_STARTED, "dbcbuild", (programHome + "/dbcbuild").c_str())},
       before,
       false},
      {"exit code 1, restored",
       [] {},
       {6},
       {Format(IDS_OUTSIDE_FAILED_RESTORE, "dbcbuild", 1)},
       before,
       false},
      // the last case: what it keeps stays
      {"exit code 1, kept", [] {}, {7}, {Format(IDS_OUTSIDE_FAILED_RESTORE, "dbcbuild", 1)}, left, true},
  };
  Script("* entity NEW\n* rename 2 CHANGED\n* exit 1\n");
  for (const tCase& c : cases) {
    Uninstall("dbcbuild");
    Install("dbcbuild");
    c.prepare();
    main->boxes.clear();
    main->answers = c.answers;
    offeredForPlacement.clear();
    tRecordingErd* diagram = AddDiagram(c.what);
    modelAgent->BuildDbc(diagram, "sales.dbc");
    EXPECT_EQ(main->boxes, c.boxes) << c.what;
    EXPECT_EQ(Column(kEnt, "NAME"), c.names) << c.what;
    EXPECT_EQ(!offeredForPlacement.empty(), c.offered) << c.what;
    EXPECT_FALSE(fs::exists(workDir + "/~DVSAVED")) << c.what;
  }
  // A failed export is no success either.
  main->boxes.clear();
  main->answers = {6};
  modelAgent->ExportJet(nullptr, "sales.mdb");
  EXPECT_EQ(main->boxes, std::vector<std::string>{Format(IDS_OUTSIDE_FAILED_RESTORE, "dvjet32", 1)});
  EXPECT_EQ(Column(kEnt, "NAME"), left);
}

TEST_F(OutsideProgramTest, ValuesThatWouldAddSwitchesAreRefused) {
  struct tCase {
    const char* what;
    std::function<void()> run;
    std::string program;
    std::string value;
  };
  const std::vector<tCase> cases = {
      {"switch in the container file", [&] { modelAgent->BuildDbc(nullptr, "C:\\a /M=UPDATE.dbc"); },
       "dbcbuild", "C:\\a /M=UPDATE.dbc"},
      {"quote in the container file", [&] { modelAgent->BuildDbc(nullptr, "a\" /CP=9.dbc"); }, "dbcbuild",
       "a\" /CP=9.dbc"},
      {"line break in the Jet file", [&] { modelAgent->ImportJet(nullptr, "a\n.mdb"); }, "dvjet32",
       "a\n.mdb"},
      {"quote in the Jet file", [&] { modelAgent->ExportJet(nullptr, "x\".mdb"); }, "dvjet32", "x\".mdb"},
  };
  for (const tCase& c : cases) {
    main->boxes.clear();
    c.run();
    EXPECT_EQ(main->boxes,
              std::vector<std::string>{Format(IDS_OUTSIDE_VALUE_REFUSED, c.program.c_str(), c.value.c_str())})
        << c.what;
    EXPECT_TRUE(Runs().empty()) << c.what;
  }
  EXPECT_TRUE(is_safe_switch_value("C:\\My Models\\a/b"));
}

// ---- The synchronisation of the containers ----

TEST_F(OutsideProgramTest, SynchronisationLoopsUntilNothingDiffers) {
  struct tCase {
    const char* what;
    std::string script;
    std::deque<int32_t> syncAnswers;
    std::deque<int32_t> boxAnswers;
    std::vector<std::string> modes;
    std::vector<std::string> boxes;
  };
  const std::vector<tCase> cases = {
      {"same everywhere",
       "1 discrepancy |  Same in DB  |\n1 discrepancy Same in DB\n",
       {},
       {},
       {"CHECK"},
       {Text(IDS_NO_DISCREPANCIES)}},
      {"synchronised, checked again",
       "1 discrepancy Same in DB\n1 discrepancy Missing in DB\n3 discrepancy Same in DB\n",
       {tDbcSyncDialogs::kSynchronize},
       {},
       {"CHECK", "UPDATE", "CHECK"},
       {Text(IDS_DATABASES_UPDATED), Text(IDS_NO_DISCREPANCIES)}},
      {"update with messages",
       "1 discrepancy Missing\n2 write VULPORA.LOG four\n3 discrepancy Same in DB\n",
       {tDbcSyncDialogs::kSynchronize},
       {7},
       {"CHECK", "UPDATE", "CHECK"},
       {Text(IDS_VIEW_SYNC_LOG), Text(IDS_NO_DISCREPANCIES)}},
      {"update failed",
       "1 discrepancy Missing\n2 exit 1\n3 discrepancy Same in DB\n",
       {tDbcSyncDialogs::kSynchronize},
       {7},
       {"CHECK", "UPDATE", "CHECK"},
       {Format(IDS_OUTSIDE_FAILED_RESTORE, "dbcbuild", 1), Text(IDS_NO_DISCREPANCIES)}},
      {"check again",
       "1 discrepancy Missing\n2 discrepancy Same in DB\n",
       {tDbcSyncDialogs::kCheckAgain},
       {},
       {"CHECK", "CHECK"},
       {Text(IDS_NO_DISCREPANCIES)}},
      {"dialog closed", "1 discrepancy Missing\n", {tDbcSyncDialogs::kClosed}, {}, {"CHECK"}, {}},
      {"findings unreadable",
       "1 discrepancy Missing\n1 damage PDISCREP\n",
       {},
       {},
       {"CHECK"},
       {Text(IDS_DISCREPANCIES_UNREADABLE)}},
      {"no findings written", "", {}, {}, {"CHECK"}, {Text(IDS_DISCREPANCIES_UNREADABLE)}},
  };
  for (const tCase& c : cases) {
    fs::remove(script + ".args");
    fs::remove(script + ".runs");
    fs::remove(workDir + "/PDISCREP.DBF");
    fs::remove(workDir + "/VULPORA.LOG");
    Script(c.script);
    dialogs.syncAnswers = c.syncAnswers;
    main->answers = c.boxAnswers;
    main->boxes.clear();
    modelAgent->SyncVfpDatabases(nullptr);
    EXPECT_EQ(Modes(), c.modes) << c.what;
    EXPECT_EQ(main->boxes, c.boxes) << c.what;
  }
}

TEST_F(OutsideProgramTest, SynchronisationStartsWithTheSelectionAndAnEmptyLog) {
  write_file(workDir + "/VULPORA.LOG", "from an earlier command");
  dialogs.selectAnswer = false;
  modelAgent->SyncVfpDatabases(nullptr);
  EXPECT_TRUE(Runs().empty());
  EXPECT_TRUE(fs::exists(workDir + "/VULPORA.LOG"));

  dialogs.selectAnswer = true;
  Script("1 discrepancy Missing\n1 write DV_CHECK.ERR a finding\n2 discrepancy Same in DB\n");
  dialogs.syncAnswers = {tDbcSyncDialogs::kCheckAgain};
  modelAgent->SyncVfpDatabases(nullptr);
  EXPECT_FALSE(fs::exists(workDir + "/VULPORA.LOG"));
  EXPECT_EQ(dialogs.calls, (std::vector<std::string>{"select", "select", "sync"}));
  EXPECT_EQ(dialogs.flagCounts, std::vector<int32_t>{kDictTableCount});
  // The error file is shown after each check that finds it.
  EXPECT_EQ(editor.edited, (std::vector<std::string>{"DV_CHECK.ERR", "DV_CHECK.ERR"}));
}

TEST_F(OutsideProgramTest, LogAndErrorFilesCountFromFourBytes) {
  struct tCase {
    std::string content;
    bool ask;
    std::deque<int32_t> answers;
    bool result;
    std::vector<std::string> boxes;
    bool edited;
  };
  const std::vector<tCase> cases = {
      {"", false, {}, false, {Text(IDS_NO_SYNC_ERROR)}, false},
      {"abc", true, {}, false, {}, false},
      {"abcd", true, {6}, true, {Text(IDS_VIEW_SYNC_LOG)}, true},
      {"abcd", true, {7}, true, {Text(IDS_VIEW_SYNC_LOG)}, false},
      {"abcd", false, {}, true, {}, true},
  };
  EXPECT_EQ(tString(modelAgent->GetVfpLogName()).Str(), work + "\\VULPORA.LOG");
  for (const tCase& c : cases) {
    write_file(workDir + "/VULPORA.LOG", c.content);
    main->boxes.clear();
    main->answers = c.answers;
    editor.edited.clear();
    EXPECT_EQ(modelAgent->ShowVfpLog(c.ask), c.result) << c.content;
    EXPECT_EQ(main->boxes, c.boxes) << c.content;
    EXPECT_EQ(!editor.edited.empty(), c.edited) << c.content;

    write_file(workDir + "/DV_CHECK.ERR", c.content);
    editor.edited.clear();
    modelAgent->ShowCheckErrors();
    EXPECT_EQ(!editor.edited.empty(), c.content.size() > 3) << c.content;
  }
}

// ---- The views of a container ----

TEST_F(OutsideProgramTest, ViewsOfAContainerArePickedThenBuilt) {
  // Without a container the command makes one and makes it the default, even when cancelled.
  for (int32_t record = Table(model_rows::kDbc)->First(); record > 0;
       record = Table(model_rows::kDbc)->Skip(record, 1))
    Table(model_rows::kDbc)->DeleteAt(record);
  model->ReleaseDescriptors();
  ASSERT_EQ(RowCount(model_rows::kDbc), 0);
  win32_install_script({{"GetOpenFileName", 0, "", {}, {}}});
  modelAgent->BuildVfpViews(nullptr);
  std::vector<tModalExchange> exchanges = win32_exchanges();
  win32_remove_script();
  ASSERT_EQ(exchanges.size(), 1u);
  EXPECT_EQ(exchanges[0].caption, Text(IDS_BROWSE));
  ASSERT_EQ(RowCount(model_rows::kDbc), 1);
  const std::string container = Column(model_rows::kDbc, "IDENTIFIER").front();
  EXPECT_EQ(tString(model->GetSetting("I_VIEWSDBC")).Str(), container);
  EXPECT_EQ(tString(model->GetSetting("I_DBCDEF")).Str(), container);
  EXPECT_EQ(Column(model_rows::kDbc, "CHECK_VFP"), std::vector<std::string>{"L"});
  EXPECT_TRUE(Runs().empty());

  // Only views with a connection are offered, each on the side its CHECK_VFP puts it.
  AddRow(kVew, {{"IDENTIFIER", "701"},
                {"V_NAME", "OPEN_ORDERS"},
                {"REMOTE", "T"},
                {"CHECK_VFP", "T"},
                {"AUTO_SQL", "F"}});
  AddRow(kVew, {{"IDENTIFIER", "702"},
                {"V_NAME", "LATE_ORDERS"},
                {"REMOTE", "T"},
                {"CHECK_VFP", "F"},
                {"AUTO_SQL", "F"}});
  AddRow(kVew, {{"IDENTIFIER", "703"},
                {"V_NAME", "LOCAL_ONLY"},
                {"REMOTE", "F"},
                {"CHECK_VFP", "T"},
                {"AUTO_SQL", "F"}});
  tPickChoice offered;
  set_pick_answerer([&](tPickChoice& choice) {
    offered = choice;
    std::swap(choice.selected, choice.available);  // the user swaps the two
    return true;
  });
  const std::string dbcFile = temp / "containers/sales.dbc";
  win32_install_script({{"GetOpenFileName", 1, "", {dbcFile}, {}}});
  main->boxes.clear();
  modelAgent->BuildVfpViews(nullptr);
  exchanges = win32_exchanges();
  win32_remove_script();
  ASSERT_EQ(exchanges.size(), 1u);
  EXPECT_EQ(offered.caption, Text(IDS_SELECT_VIEWS_FOR_DBC));
  EXPECT_EQ(offered.selected.labels, std::vector<std::string>{"OPEN_ORDERS"});
  EXPECT_EQ(offered.available.labels, std::vector<std::string>{"LATE_ORDERS"});
  EXPECT_EQ(offered.available.order, std::vector<int32_t>{1});  // name order: LATE_ORDERS first
  EXPECT_EQ(Column(kVew, "CHECK_VFP"), (std::vector<std::string>{"F", "T", "T"}));
  EXPECT_EQ(Column(model_rows::kDbc, "NAME"), std::vector<std::string>{"sales"});
  EXPECT_EQ(
      Runs(),
      (std::vector<tArguments>{{"dbcbuild.exe", "/M=VIEWS /ML=" + work + " /XL=" + programFolder +
                                                    " /MN=Shop /TDIR=" + work + "  /CDBC=sales /CP=0"}}));
  EXPECT_EQ(main->boxes, std::vector<std::string>{Text(IDS_DATABASES_UPDATED)});

  // No view with a connection: said after the file dialog.
  for (const int32_t record : {1, 2}) PutRow(kVew, record, "REMOTE", "F");
  win32_install_script({{"GetOpenFileName", 1, "", {dbcFile}, {}}});
  main->boxes.clear();
  modelAgent->BuildVfpViews(nullptr);
  win32_remove_script();
  EXPECT_EQ(main->boxes, std::vector<std::string>{Text(IDS_NO_VIEWS_WITH_CONNECTIONS)});
  EXPECT_EQ(Runs().size(), 1u);
}

// ---- The data-integrity check ----

TEST_F(OutsideProgramTest, DataCheckLoopsBetweenItsTwoDialogs) {
  struct tCase {
    const char* what;
    std::deque<int32_t> options, checks, results;
    std::vector<std::string> calls;
  };
  const std::vector<tCase> cases = {
      {"options cancelled", {0}, {}, {}, {"options", "release"}},
      {"results closed", {2}, {1}, {0}, {"options", "check", "results", "release"}},
      {"check again, then nothing to show, then stop",
       {2, 2, 0},
       {1, 0},
       {2},
       {"options", "check", "results", "options", "check", "options", "release"}},
  };
  for (const tCase& c : cases) {
    dialogs.calls.clear();
    dialogs.optionAnswers = c.options;
    dialogs.checkAnswers = c.checks;
    dialogs.resultAnswers = c.results;
    modelAgent->CheckData();
    EXPECT_EQ(dialogs.calls, c.calls) << c.what;
  }
}

// ---- The Jet file ----

TEST_F(OutsideProgramTest, JetFileIsAskedForOnlyWithoutOne) {
  struct tCase {
    const char* what;
    std::string dbFile;
    std::vector<tScriptedAnswer> answers;
    std::string offeredName;
    std::vector<std::string> files;  // the /M arguments of the runs
  };
  const std::string chosen = temp / "chosen.mdb";
  const std::vector<tCase> cases = {
      {"cancelled, nothing stored", "", {{"GetOpenFileName", 0, "", {}, {}}}, "", {}},
      {"stored file offered",
       "/srv/jet/stored.mdb",
       {{"GetOpenFileName", 1, "", {chosen}, {}}},
       "/srv/jet/stored.mdb",
       {"/M" + chosen}},
  };
  for (const tCase& c : cases) {
    fs::remove(script + ".args");
    model->PutSetting("DB_FILE", c.dbFile.c_str());
    win32_install_script(c.answers);
    modelAgent->ImportJet(nullptr, "");
    const std::vector<tModalExchange> exchanges = win32_exchanges();
    win32_remove_script();
    ASSERT_EQ(exchanges.size(), 1u) << c.what;
    EXPECT_EQ(exchanges[0].caption, Text(IDS_SELECT_JET_DATABASE)) << c.what;
    EXPECT_EQ(exchanges[0].text, c.offeredName) << c.what;
    std::vector<std::string> files;
    for (const tArguments& run : Runs()) files.push_back(run.at(4));
    EXPECT_EQ(files, c.files) << c.what;
    EXPECT_EQ(tString(model->GetSetting("DB_FILE")).Str(), c.dbFile) << c.what;
  }
}

}  // namespace

}  // namespace outside_program_test
