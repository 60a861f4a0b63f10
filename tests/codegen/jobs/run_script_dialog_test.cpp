// "Submit Script" offscreen: its controls and the remembered file, Browse and Edit, a missing
// file and a refused connection; and on a throwaway MariaDB server a three-statement script
// whose middle statement fails, the run's stop question answered both ways (and the script
// window's Cancel), the execution log and its question, and what reached the server seen from a
// second connection. The dialog and the script window are grabbed to PNG.

#include "codegen/jobs/run_script_dialog.h"

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gui/button.h"
#include "gui/edit.h"
#include "gui/group_box.h"
#include "gui/gui.h"
#include "gui/text/res_str.h"
#include "gui/text_window.h"
#include "gui/tool_bar.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "odbc/odbc_host.h"
#include "odbc/odbc_obj.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "resources/res_ids.h"
#include "tests/codegen/ddl_generator_fixture.h"
#include "tests/codegen/templates/template_dialog_driver.h"
#include "tests/odbc/odbc_test_support.h"
#include "tests/support/odbc_servers.h"
#include "tests/support/test_paths.h"

namespace run_script_dialog_test {

namespace {

using template_dialog_test::click;
using template_dialog_test::file_bytes;
using template_dialog_test::pump;

// The driver manager keeps the ini paths it sees first: the servers' ini files are published
// before any test of this executable reaches ODBC.
class tOdbcIniEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { odbc_servers::tOdbcServers::Get(); }
};
const ::testing::Environment* const kOdbcIni = ::testing::AddGlobalTestEnvironment(new tOdbcIniEnvironment);

std::string grab(tWindow* window, const std::string& name) {
  const std::string path = std::string(JOB_DIALOG_GRAB_FOLDER) + "/" + name + ".png";
  EXPECT_TRUE(win32_grab_window(window->GetHandle(), path.c_str())) << name;
  return path;
}

// Pixels darker than the level inside the area of a grab: text drawn there.
int dark_pixels(const QImage& image, const tRect& area, int level = 100) {
  int dark = 0;
  for (int y = area.y; y < area.y + area.height && y < image.height(); ++y)
    for (int x = area.x; x < area.x + area.width && x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < level) ++dark;
  return dark;
}

// The text with its line ends shown, for failure messages.
std::string escaped(const std::string& text) {
  std::string shown;
  for (const char c : text)
    shown += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n\n") : std::string(1, c);
  return shown;
}

std::string window_text(tWindow* window) {
  char text[256] = {};
  GetWindowTextA(window->GetHandle(), text, sizeof text);
  return text;
}

// The ODBC host of the run whose stop question also grabs the "Executing Script" window it is
// asked over.
class tGrabbingHost : public odbc_test::tRecordingHost {
 public:
  int32_t AskTextCheck(tOdbcEchoWindow* owner, const tStr& caption, const tStr& text, const tStr& checkText,
                       const tStr& buttons, bool& checked) override {
    if (auto* window = dynamic_cast<tWindow*>(owner); window != nullptr && !grabName.empty()) {
      pump();
      windowCaption = window_text(window);
      grabbed = grab(window, grabName);
    }
    if (auto* window = dynamic_cast<tTextWindow*>(owner); window != nullptr && pressCancel) {
      // The last button of the strip, pressed as the pointer presses it.
      tToolBar* strip = window->GetToolBar();
      tRect button{};
      if (strip != nullptr && strip->GetButtonRect(strip->GetButtonCount() - 1, button)) {
        const LPARAM at = MAKELPARAM(button.x + button.width / 2, button.y + button.height / 2);
        SendMessageA(strip->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(strip->GetHandle(), WM_LBUTTONUP, 0, at);
        pump();
      }
    }
    return tRecordingHost::AskTextCheck(owner, caption, text, checkText, buttons, checked);
  }
  std::string grabName;
  bool pressCancel = false;  // the script window's Cancel pressed while the question is up
  std::string grabbed;
  std::string windowCaption;
};

class RunScriptDialogTest : public ddl_test::tGeneratorTest {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    odbc_servers::tOdbcServers::Get();
    tGeneratorTest::SetUp();
    if (HasFatalFailure()) return;
    odbcHost.model = model.Get();
    previousOdbcHost = set_odbc_host(&odbcHost);
    if (!tGUI::Get().IsStarted()) tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    tGUI::Get().SetResourceLibrary(test_resource_library());
  }
  void TearDown() override {
    if (dialog) dialog->Kill();
    dialog.Reset(nullptr);
    set_run_script_services({});
    release_odbc_object();
    set_odbc_host(previousOdbcHost);
    tGeneratorTest::TearDown();
  }

  tRunScriptDialog& Open() {
    if (dialog) dialog->Kill();
    dialog.Reset(new tRunScriptDialog(nullptr, model.Get()));
    dialog->Show();
    pump();
    return *dialog;
  }
  void Type(const std::string& text) { SetWindowTextA(dialog->GetScriptEdit()->GetHandle(), text.c_str()); }
  std::string Shown() { return dialog->GetScriptName().Str(); }
  std::string Remembered() { return model->GetSetting("SQL_U_FILE").Str(); }
  std::string WriteScript(const std::string& name, const std::string& text) {
    const std::string path = temp / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // Services that count the connect steps and the script windows and run nothing else.
  void CountingServices(bool connects) {
    set_run_script_services({[this, connects](tDataModel*) { return ++connectSteps, connects; },
                             [this](const tStr&) -> tOdbcEchoWindow* { return ++scriptWindows, nullptr; },
                             [](tOdbcEchoWindow*) {}});
  }

  tRef<tRunScriptDialog> dialog;
  tGrabbingHost odbcHost;
  tOdbcHost* previousOdbcHost = nullptr;
  int connectSteps = 0;
  int scriptWindows = 0;
};

TEST_F(RunScriptDialogTest, ControlsAndTheRememberedFile) {
  tRunScriptDialog& shown = Open();
  EXPECT_EQ(window_text(&shown), "Submit Script");
  EXPECT_EQ(shown.ClassId(), 200070018);
  RECT client{};
  GetClientRect(shown.GetHandle(), &client);
  const tRect units = shown.DialogUnitsToArea(0, 0, 224, 67);
  EXPECT_NEAR(client.right - client.left, units.width, 2);
  EXPECT_NEAR(client.bottom - client.top, units.height, 2);
  EXPECT_EQ(Shown(), "");  // SQL_U_FILE empty

  struct tControl {
    tWindow* control;
    const char* text;
    tRect units;  // relative to the dialog
  };
  const std::vector<tControl> controls = {
      {shown.GetScriptGroup(), "Script", {7, 7, 210, 32}},
      {shown.GetScriptEdit(), "", {14, 19, 123, 13}},
      {shown.GetBrowseButton(), "...", {138, 19, 15, 13}},
      {shown.GetEditButton(), "Edit...", {160, 18, 50, 14}},
      {shown.GetSubmitButton(), "Submit Script...", {53, 46, 56, 14}},
      {shown.GetCloseButton(), "&Close", {113, 46, 50, 14}},
      {shown.GetHelpButton(), "&Help", {167, 46, 50, 14}},
  };
  for (const tControl& expected : controls) {
    ASSERT_NE(expected.control, nullptr) << expected.text;
    EXPECT_EQ(window_text(expected.control), expected.text);
    RECT outer{};
    GetWindowRect(expected.control->GetHandle(), &outer);
    POINT origin{outer.left, outer.top};
    ScreenToClient(shown.GetHandle(), &origin);
    const tRect area = shown.DialogUnitsRectToArea(expected.units);
    EXPECT_NEAR(origin.x, area.x, 2) << expected.text;
    EXPECT_NEAR(origin.y, area.y, 2) << expected.text;
    EXPECT_NEAR(outer.right - outer.left, area.width, 2) << expected.text;
    EXPECT_TRUE(template_dialog_test::enabled(expected.control)) << expected.text;
  }
  // Enter submits: the submit button is the default one, the others are not.
  EXPECT_NE(GetWindowLongA(shown.GetSubmitButton()->GetHandle(), GWL_STYLE) & BS_DEFPUSHBUTTON, 0);
  EXPECT_EQ(GetWindowLongA(shown.GetCloseButton()->GetHandle(), GWL_STYLE) & BS_DEFPUSHBUTTON, 0);

  // A remembered file shows, and the grab shows the labels and the name.
  model->PutSetting("SQL_U_FILE", "scripts/fill.sql");
  Open();
  EXPECT_EQ(Shown(), "scripts/fill.sql");
  const QImage image(QString::fromStdString(grab(dialog.Get(), "run_script_dialog")));
  ASSERT_FALSE(image.isNull());
  // The name is selected (the edit line has the focus): light text on the selection's ground.
  EXPECT_GT(dark_pixels(image, dialog->DialogUnitsToArea(16, 21, 119, 9), 200), 100) << "the file name";
  EXPECT_GT(dark_pixels(image, dialog->DialogUnitsToArea(55, 48, 52, 10)), 20) << "Submit Script...";
  EXPECT_GT(dark_pixels(image, dialog->DialogUnitsToArea(160, 18, 50, 14)), 20) << "Edit...";
}

TEST_F(RunScriptDialogTest, BrowseAndEdit) {
  model->PutSetting("SQL_U_FILE", "  scripts/fill.sql\t");
  Open();
  const std::string chosen = WriteScript("chosen.sql", "SELECT 1");
  win32_install_script({{"GetOpenFileName", 1, "", {chosen}, {1}}, {"GetOpenFileName", 0, "", {}, {}}});
  click(dialog->GetBrowseButton());
  ASSERT_EQ(win32_exchanges().size(), 1u);
  EXPECT_EQ(win32_exchanges()[0].caption, "Browse");
  EXPECT_EQ(Shown(), chosen);
  click(dialog->GetBrowseButton());  // cancelled: the name stays
  win32_remove_script();
  EXPECT_EQ(Shown(), chosen);

  // Edit opens the name without its blanks and tabs for editing.
  Type("  " + chosen + "\t ");
  click(dialog->GetEditButton());
  EXPECT_EQ(scriptHost.edited, (std::vector<std::string>{"edit:" + chosen}));
}

// Whatever happens next, the edit line's text (untrimmed) is remembered first; a name that is no
// file warns with the name looked for (a relative one in the program's data folder) and nothing
// runs; the dialog stays.
TEST_F(RunScriptDialogTest, AMissingFileWarnsAndRunsNothing) {
  CountingServices(true);
  const std::string folder = std::filesystem::path(dataFolder).lexically_normal().string();
  struct tCase {
    std::string typed;
    std::string warned;
  };
  const std::vector<tCase> cases = {
      {std::string(temp / "gone.sql"), std::string(temp / "gone.sql")},
      {" gone.sql ", folder + "/gone.sql"},
      {std::string(temp.Path()), std::string(temp.Path())},  // a folder is no script
  };
  Open();
  for (const tCase& test : cases) {
    Type(test.typed);
    tScriptedMessageBoxes answers;
    click(dialog->GetSubmitButton());
    EXPECT_EQ(Remembered(),
              std::string(tString(tString(test.typed.c_str()).Trim()).Str()));  // the field keeps no blanks
    ASSERT_EQ(answers.Shown().size(), 1u) << test.typed;
    EXPECT_EQ(answers.Shown()[0].text, "File " + test.warned + " does not exist");
    EXPECT_NE(IsWindow(dialog->GetHandle()), 0);
  }
  EXPECT_EQ(connectSteps, 0);
  EXPECT_EQ(scriptWindows, 0);
}

TEST_F(RunScriptDialogTest, ARefusedConnectionRunsNothing) {
  CountingServices(false);
  const std::string script = WriteScript("fill.sql", "SELECT 1");
  Open();
  Type(script);
  tScriptedMessageBoxes answers;
  click(dialog->GetSubmitButton());
  EXPECT_EQ(connectSteps, 1);
  EXPECT_EQ(scriptWindows, 0);
  EXPECT_TRUE(answers.Shown().empty());
  EXPECT_EQ(Remembered(), script);
}

// The launcher's entry hands the name in and takes the edit line's text back however the dialog
// ends: Close accepts, Esc cancels.
TEST_F(RunScriptDialogTest, TheEntryGivesBackTheName) {
  struct tCase {
    bool close;
    int32_t result;
  };
  for (const tCase test : {tCase{true, 1}, tCase{false, 0}}) {
    std::string shown;
    tModalScripts scripts({[&](tDialog& running) {
      auto& submit = static_cast<tRunScriptDialog&>(running);
      shown = submit.GetScriptName().Str();
      SetWindowTextA(submit.GetScriptEdit()->GetHandle(), " new.sql");
      if (test.close) click(submit.GetCloseButton());
    }});
    tString scriptFile("old.sql");
    EXPECT_EQ(run_submit_script_dialog(nullptr, model.Get(), scriptFile), test.result);
    ASSERT_EQ(scripts.Runs().size(), 1u);
    EXPECT_EQ(scripts.Runs()[0].caption, "Submit Script");
    EXPECT_EQ(shown, "old.sql");
    EXPECT_EQ(std::string(scriptFile.Str()), " new.sql");
    EXPECT_EQ(Remembered(), "");  // the launcher stores it, not the dialog
  }
}

// The script runs on the model's own connection (already open: no connect dialog), statement by
// statement at the separator lines, echoed into the "Executing Script" window and logged in
// SQL.LOG of the model's folder.
class RunScriptMariaDbTest : public RunScriptDialogTest {
 protected:
  void SetUp() override {
    RunScriptDialogTest::SetUp();
    if (HasFatalFailure()) return;
    const odbc_servers::tServer& maria = odbc_servers::tOdbcServers::Get().Maria();
    ODBC_REQUIRE_SERVER(maria);
    ASSERT_TRUE(Connect("setup", maria, ""));
    ASSERT_TRUE(odbc_test::run_script("setup",
                                      "DROP DATABASE IF EXISTS submit_script\n;\n"
                                      "CREATE DATABASE submit_script"))
        << odbc_object()->LastError.Str();
    model->PutSetting("CONNECT", "maria_model");
    ASSERT_TRUE(Connect("maria_model", maria, "submit_script"));
    ASSERT_TRUE(Connect("check", maria, "submit_script"));
    separator = model->GetDbmsesDescr()->GetBlockSep(model->GetSetting("DBMS")).Str();
    ASSERT_FALSE(separator.empty());
  }
  bool Connect(const char* name, const odbc_servers::tServer& server, const std::string& database) {
    const bool connected =
        odbc_object()->Connect(name, false, false, server.user.c_str(), server.password.c_str(),
                               server.ConnectString(database).c_str(), "", model.Get());
    EXPECT_TRUE(connected) << name << ": " << odbc_object()->LastError.Str();
    return connected;
  }
  std::string Script(const std::vector<std::string>& statements) {
    std::string text;
    for (const std::string& statement : statements)
      text += (text.empty() ? "" : "\n" + separator + "\n") + statement;
    return WriteScript("fill.sql", text + "\n");
  }
  // The tables of the database, seen on the second connection.
  std::vector<std::string> Tables() {
    return odbc_test::query_rows("check",
                                 "SELECT TABLE_NAME FROM information_schema.TABLES "
                                 "WHERE TABLE_SCHEMA = 'submit_script' ORDER BY 1",
                                 "\t");
  }
  std::string LogFile() { return odbc_object()->GetLogFileName().Str(); }
  std::string Log() { return file_bytes(LogFile()); }

  std::string separator;
};

TEST_F(RunScriptMariaDbTest, AFailingStatementAsksWhetherToStopAndOffersTheLog) {
  const std::string first = "CREATE TABLE FIRST_ONE (ID INT)";
  const std::string failing = "INSERT INTO NO_SUCH_TABLE VALUES (1)";
  const std::string third = "CREATE TABLE THIRD_ONE (ID INT)";
  struct tCase {
    const char* name;
    int32_t stopAnswer;  // 1 stop, 2 go on
    int32_t logAnswer;
    std::vector<std::string> tables;
    bool pressCancel = false;  // and the window's Cancel pressed meanwhile (then Yes to stop)
  };
  const std::vector<tCase> cases = {
      {"stopped", 1, IDYES, {"FIRST_ONE"}},
      {"went_on", 2, IDNO, {"FIRST_ONE", "THIRD_ONE"}},
      {"cancelled", 2, IDNO, {"FIRST_ONE"}, true},
  };
  // Ended by a separator: the run looks for a break before each statement it finds one after.
  const std::string script = Script({first, failing, third, ""});
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    ASSERT_TRUE(odbc_test::run_script("check", "DROP TABLE IF EXISTS FIRST_ONE, THIRD_ONE"));
    Open();
    Type(script);
    odbcHost.questions.clear();
    odbcHost.textCheckAnswers = {{test.stopAnswer, false}};
    odbcHost.grabName = std::string("executing_script_") + test.name;
    odbcHost.pressCancel = test.pressCancel;
    scriptHost.edited.clear();
    tScriptedMessageBoxes answers({test.logAnswer});
    click(dialog->GetSubmitButton());

    EXPECT_EQ(Tables(), test.tables);
    // The stop question over the script window; after Cancel, whether to stop the run.
    // The stop question carries the server's whole refusal before it.
    ASSERT_EQ(odbcHost.questions.size(), test.pressCancel ? 2u : 1u);
    const std::string& refused = odbcHost.questions[0];
    const std::string question = std::string("\n\n") + tResStr(IDS_SCRIPT_ERROR_QUESTION).Str();
    EXPECT_EQ(refused.rfind("STATE: S0002", 0), 0u) << escaped(refused);
    EXPECT_NE(refused.find("NO_SUCH_TABLE"), std::string::npos) << escaped(refused);
    ASSERT_GT(refused.size(), question.size());
    EXPECT_EQ(refused.substr(refused.size() - question.size()), question) << escaped(refused);
    if (test.pressCancel) {
      EXPECT_EQ(odbcHost.questions[1], tResStr(IDS_STOP_SCRIPT).Str());
    }
    EXPECT_EQ(odbcHost.windowCaption, "Executing Script");
    // The log: each statement sent, then its outcome.
    const std::string log = Log();
    EXPECT_EQ(log.find(first + "\r\n\r\n\r\n-- Statement Successfully Executed\r\n"), 0u) << escaped(log);
    const std::size_t error = log.find(failing + "\r\n\r\n\r\n-- Error Found ! \r\nSTATE: S0002");
    EXPECT_NE(error, std::string::npos) << escaped(log);
    EXPECT_NE(log.find("NO_SUCH_TABLE", error + failing.size()), std::string::npos) << escaped(log);
    EXPECT_EQ(log.find(third) != std::string::npos, test.tables.size() == 2) << escaped(log);
    // Then the log question; Yes opens the log read-only.
    ASSERT_EQ(answers.Shown().size(), 1u);
    EXPECT_EQ(answers.Shown()[0].text, "View Script Execution Log File ?");
    const std::vector<std::string> edited =
        test.logAnswer == IDYES ? std::vector<std::string>{"read:" + LogFile()} : std::vector<std::string>{};
    EXPECT_EQ(scriptHost.edited, edited);
    EXPECT_NE(IsWindow(dialog->GetHandle()), 0);  // the dialog stays open
    EXPECT_EQ(Remembered(), script);

    // The grab of the script window shows the failing statement's text.
    const QImage image(QString::fromStdString(odbcHost.grabbed));
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(dark_pixels(image, tRect{0, image.height() / 8, image.width(), image.height() / 2}), 50);
  }
}

TEST_F(RunScriptMariaDbTest, AScriptThatSucceedsAsksNothing) {
  ASSERT_TRUE(odbc_test::run_script("check", "DROP TABLE IF EXISTS FIRST_ONE, THIRD_ONE"));
  const std::string script = Script({"CREATE TABLE FIRST_ONE (ID INT)", "INSERT INTO FIRST_ONE VALUES (7)",
                                     "CREATE TABLE THIRD_ONE (ID INT)"});
  bool failed = true;
  tScriptedMessageBoxes answers;
  EXPECT_TRUE(submit_script_file(nullptr, model.Get(), script.c_str(), &failed));
  EXPECT_FALSE(failed);
  EXPECT_TRUE(answers.Shown().empty());
  EXPECT_TRUE(odbcHost.questions.empty());
  EXPECT_EQ(Tables(), (std::vector<std::string>{"FIRST_ONE", "THIRD_ONE"}));
  EXPECT_EQ(odbc_test::query_rows("check", "SELECT ID FROM FIRST_ONE", "\t"),
            (std::vector<std::string>{"7"}));
  const std::string log = Log();
  EXPECT_NE(log.find("CREATE TABLE THIRD_ONE (ID INT)"), std::string::npos) << escaped(log);
  EXPECT_EQ(log.find("Error Found"), std::string::npos) << escaped(log);
}

}  // namespace

}  // namespace run_script_dialog_test
