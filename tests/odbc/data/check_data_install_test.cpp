// The data check command of a real model agent with the installed dialogs, every window answered
// by script: the options dialog, the connection dialog of the agent's connection step on the
// model's SQLite source, the run of a small check template, the results dialog; a check that finds
// nothing, a refused connection and "Check Again..." each going back to the options dialog, and
// "&Close" there or in the results ending the command with both windows gone.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "agents/data_check_install.h"
#include "agents/outside_run_dialogs.h"
#include "codegen/engine/tcl_obj.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "odbc/data/dialog/check_data_dialog.h"
#include "odbc/data/dialog/check_data_result_dialog.h"
#include "odbc/dialog/odbc_connect_dialog.h"
#include "odbc/odbc_obj.h"
#include "platform/win32/test_seam.h"
#include "tests/agents/agent_test_environment.h"
#include "tests/odbc/data/check_data_fixture.h"
#include "tests/odbc/dialog/reverse_dialog_fixture.h"
#include "tests/support/odbc_servers.h"

namespace check_data_install_test {

namespace {

using reverse_dialog_test::click;
using reverse_dialog_test::lines_of;
using Lines = std::vector<std::string>;

constexpr const char* kNothingFound =
    "No Data Integrity Errors were found for the specified entities and constraints.";
constexpr const char* kOptionsCaption = "Check Data Integrity";
constexpr const char* kResultsCaption = "Integrity Check Results";

class CheckDataInstallTest : public agent_test::tAgentModelTest {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    odbc_servers::tOdbcServers::Get();  // the odbc ini files before the first ODBC call
    tAgentModelTest::SetUp();
    if (HasFatalFailure()) return;
    if (!tGUI::Get().IsStarted()) tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    tGUI::Get().SetResourceLibrary(test_resource_library());
    MakeAgentModel("Shop", "MYSQL 5");
    if (HasFatalFailure()) return;
    engine.Reset(new tTclObj);
    main.reset();
    auto view = std::make_unique<check_data_test::tCheckMainView>(temp / "DALVO.INI");
    view->engine = engine.Get();
    view->frame = frame.Get();
    main = std::move(view);
    std::ofstream(dataFolder + "/system.tcl/DATA_CHK.TCL", std::ios::binary)
        << check_data_test::kTestTemplate;
    install_data_check_dialogs();
  }
  void TearDown() override {
    outside_run_dialogs() = tOutsideRunDialogs();
    win32_remove_script();
    release_odbc_object();
    tRunPasswords::ForgetAll();
    engine.Reset(nullptr);
    tAgentModelTest::TearDown();
  }
  // The problems the template writes at its next run: one each of the entities given.
  void Plant(const Lines& entities) {
    std::string list;
    for (const std::string& entity : entities)
      list += " [list " + entity + " {" + entity +
              " Title} {Primary Key} ID Id 1 {SELECT 1} Rows Why {} 0 {} {}]";
    ASSERT_TRUE(engine->EvalScript(("set ::test_problems [list" + list + "]").c_str(), model.Get()));
  }
  // Answers the connection dialog of each run in turn (IDOK connects the model's source).
  void Connections(const std::vector<int>& answers) {
    std::vector<tScriptedAnswer> script;
    for (const int answer : answers) script.push_back({"DialogBox", answer, "", {}, {}});
    win32_install_script(script);
  }
  // A modal run answered: its caption checked, the window remembered, then the button pressed.
  tModalScripts::tScript Press(const char* caption, std::function<tWindow*(tDialog&)> button,
                               std::function<void(tDialog&)> before = nullptr) {
    return [this, caption, button, before](tDialog& shown) {
      EXPECT_EQ(std::string(shown.GetText().Str()), caption);
      shownWindows.push_back(shown.GetHandle());
      if (before) before(shown);
      click(button(shown));
    };
  }
  static tWindow* Check(tDialog& shown) { return dynamic_cast<tCheckDataDialog&>(shown).GetCheckButton(); }
  static tWindow* CloseOptions(tDialog& shown) {
    return dynamic_cast<tCheckDataDialog&>(shown).GetCloseButton();
  }
  static tWindow* CheckAgain(tDialog& shown) {
    return dynamic_cast<tCheckDataResultDialog&>(shown).GetCheckAgainButton();
  }
  static tWindow* CloseResults(tDialog& shown) {
    return dynamic_cast<tCheckDataResultDialog&>(shown).GetCloseButton();
  }
  static Lines Captions(const tModalScripts& scripts) {
    Lines captions;
    for (const tModalRun& run : scripts.Runs()) captions.push_back(run.caption);
    return captions;
  }

  // No window of the command outlives it.
  void ExpectWindowsGone() {
    for (const HWND window : shownWindows) EXPECT_FALSE(IsWindow(window));
  }

  tRef<tTclObj> engine;
  std::vector<HWND> shownWindows;
};

// Options → a check that finds nothing → options → a check with problems → results, "Check
// Again..." → options, "&Close": the command ends.
TEST_F(CheckDataInstallTest, TheCommandGoesBackToTheOptionsUntilTheyAreClosed) {
  const odbc_servers::tServer& sqlite = odbc_servers::tOdbcServers::Get().Sqlite();
  ODBC_REQUIRE_SERVER(sqlite);
  model->PutSetting("CONNECT", sqlite.dsn.c_str());
  Connections({IDOK, IDOK});
  Lines listed;
  tModalScripts scripts({Press(kOptionsCaption, Check),
                         Press(kOptionsCaption, Check,
                               [this](tDialog&) {
                                 Plant({"ORDERS", "CUSTOMER"});
                               }),
                         Press(kResultsCaption, CheckAgain,
                               [&listed](tDialog& shown) {
                                 listed = lines_of(dynamic_cast<tCheckDataResultDialog&>(shown).GetList());
                               }),
                         Press(kOptionsCaption, CloseOptions)});
  modelAgent->CheckData();
  EXPECT_EQ(Captions(scripts), (Lines{kOptionsCaption, kOptionsCaption, kResultsCaption, kOptionsCaption}));
  EXPECT_EQ(scripts.ScriptsLeft(), 0u);
  EXPECT_EQ(main->boxes, Lines{kNothingFound});
  EXPECT_EQ(listed, (Lines{"Primary Key\tCUSTOMER\tID\t1", "Primary Key\tORDERS\tID\t1"}));
  EXPECT_TRUE(odbc_object()->IsConnected(sqlite.dsn.c_str()));
  // Each run went through the agent's connection dialog.
  int connectDialogs = 0;
  for (const tModalExchange& exchange : win32_exchanges())
    connectDialogs += exchange.kind == "DialogBox" ? 1 : 0;
  EXPECT_EQ(connectDialogs, 2);
  // One options window and one results window served the whole command, and went with it.
  ASSERT_EQ(shownWindows.size(), 4u);
  EXPECT_EQ(shownWindows[0], shownWindows[1]);
  EXPECT_EQ(shownWindows[0], shownWindows[3]);
  ExpectWindowsGone();
}

// A refused connection goes back to the options without running the template; "&Close" in the
// results ends the command; "&Close" in the options at once runs nothing.
TEST_F(CheckDataInstallTest, ARefusedConnectionAndTheCloseButtons) {
  const odbc_servers::tServer& sqlite = odbc_servers::tOdbcServers::Get().Sqlite();
  ODBC_REQUIRE_SERVER(sqlite);
  model->PutSetting("CONNECT", sqlite.dsn.c_str());
  Plant({"CUSTOMER"});
  {
    Connections({IDCANCEL, IDOK});
    tModalScripts scripts(
        {Press(kOptionsCaption, Check), Press(kOptionsCaption, Check), Press(kResultsCaption, CloseResults)});
    modelAgent->CheckData();
    EXPECT_EQ(Captions(scripts), (Lines{kOptionsCaption, kOptionsCaption, kResultsCaption}));
    EXPECT_TRUE(main->boxes.empty());
    ExpectWindowsGone();
  }
  {
    Connections({});
    tModalScripts scripts({Press(kOptionsCaption, CloseOptions)});
    modelAgent->CheckData();
    EXPECT_EQ(Captions(scripts), Lines{kOptionsCaption});
    ExpectWindowsGone();
  }
}

}  // namespace

}  // namespace check_data_install_test
