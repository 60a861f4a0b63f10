// The program's ODBC host: the active model is the active window's, the questions and the
// messages go to the main view, and so a script run in the program is cut at the model's
// statement separator instead of going to the server as one statement.

#include "odbc/dialog/main_window_odbc_host.h"

#include <gtest/gtest.h>

#include <QImage>
#include <fstream>
#include <memory>
#include <string>

#include "gui/button.h"
#include "gui/gui.h"
#include "gui/text_check_dialog.h"
#include "odbc/odbc_obj.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "tests/odbc/odbc_test_support.h"
#include "tests/support/recording_agent.h"
#include "tests/support/recording_main_view.h"
#include "tests/support/test_paths.h"

namespace main_window_odbc_host_test {

namespace {

class tModelAgent : public tNullAgent {
 public:
  tDataModel* GetDataModel() override { return model; }
  tDataModel* model = nullptr;
};

// A main view whose active window shows the agent's model (none while the agent is unset).
class tActiveModelView : public tRecordingMainView {
 public:
  using tRecordingMainView::tRecordingMainView;
  tDataModelAgent* GetActiveAgent() override { return agent; }
  tDataModelAgent* agent = nullptr;
};

class MainWindowOdbcHostTest : public odbc_test::tOdbcModelTest {
 protected:
  void SetUp() override {
    SetUpModel("MYSQL 5", {});
    view = std::make_unique<tActiveModelView>(temp / "DALVO.INI");
    agent.model = model.Get();
    testHost = set_odbc_host(&host);
  }
  void TearDown() override {
    set_odbc_host(testHost);
    view.reset();
    tOdbcModelTest::TearDown();
  }

  tMainWindowOdbcHost host;
  tOdbcHost* testHost = nullptr;
  tModelAgent agent;
  std::unique_ptr<tActiveModelView> view;
};

TEST_F(MainWindowOdbcHostTest, AnswersFromTheMainView) {
  EXPECT_EQ(odbc_active_model(), nullptr) << "no window is active";
  view->agent = &agent;
  EXPECT_EQ(odbc_active_model(), model.Get());

  view->answers = {7, 6};
  EXPECT_FALSE(host.AskYesNo("Go on?", true));
  EXPECT_TRUE(host.AskYesNo("Stop?", false));
  EXPECT_EQ(view->boxes, (std::vector<std::string>{"Go on?", "Stop?"}));

  host.AddMessage("a line");
  EXPECT_EQ(view->messages, std::vector<std::string>{"a line"});
  host.RequestStop();
  EXPECT_EQ(view->calls, std::vector<std::string>{"RequestStop"});
  EXPECT_FALSE(host.CheckBreak(nullptr));
}

// The runner takes the separator from the active model's system: with the program's host a
// script of two statements makes both tables.
TEST_F(MainWindowOdbcHostTest, AScriptRunsStatementByStatementOnTheActiveModelsSeparator) {
  const odbc_servers::tServer& maria = Servers().Maria();
  ODBC_REQUIRE_SERVER(maria);
  ASSERT_TRUE(ConnectTo(maria, "maria")) << odbc->LastError.Str();
  Exec("maria", "DROP TABLE IF EXISTS host_a\r\n;\r\nDROP TABLE IF EXISTS host_b");
  view->agent = &agent;
  const std::string script = temp.Path() + "/two.sql";
  std::ofstream(script, std::ios::binary)
      << "CREATE TABLE host_a (x INT)\n;\nCREATE TABLE host_b (y INT)\n;\n";
  bool errorFound = false;
  EXPECT_TRUE(odbc->RunScriptFile("maria", script.c_str(), 1, errorFound, nullptr, ""));
  EXPECT_FALSE(errorFound) << odbc->LastError.Str();
  EXPECT_EQ(Query("maria",
                  "SELECT COUNT(*) FROM information_schema.tables WHERE table_name IN ('host_a', 'host_b') "
                  "AND table_schema = DATABASE()"),
            "2");
}

// A refused statement asks over the server's whole refusal: the box shows that text and the
// question whose Yes aborts, and Yes ends the run before the next statement.
TEST_F(MainWindowOdbcHostTest, ARefusedStatementShowsTheServersTextAndItsQuestion) {
  const odbc_servers::tServer& maria = Servers().Maria();
  ODBC_REQUIRE_SERVER(maria);
  ASSERT_TRUE(ConnectTo(maria, "maria")) << odbc->LastError.Str();
  Exec("maria", "DROP TABLE IF EXISTS host_after");
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (!tGUI::Get().IsStarted()) tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
  tGUI::Get().SetResourceLibrary(test_resource_library());
  view->agent = &agent;
  const std::string script = temp.Path() + "/refused.sql";
  std::ofstream(script, std::ios::binary)
      << "INSERT INTO host_no_such_table VALUES (1)\n;\nCREATE TABLE host_after (x INT)\n;\n";
  std::string text;
  std::vector<std::string> buttons;
  tModalScripts scripts({[&](tDialog& dialog) {
    auto& box = static_cast<tTextCheckDialog&>(dialog);
    text = box.GetTextBox()->GetText().Str();
    for (int32_t button = 1; button <= box.GetButtonCount(); ++button)
      buttons.emplace_back(box.GetButton(button)->GetText().Str());
    const std::string png = std::string(GRAB_FOLDER) + "/script_refused_question.png";
    EXPECT_TRUE(win32_grab_window(box.GetHandle(), png.c_str())) << png;
    static_cast<tPushButton*>(box.GetButton(1))->Click();
  }});
  bool errorFound = false;
  EXPECT_FALSE(odbc->RunScriptFile("maria", script.c_str(), 1, errorFound, nullptr, ""));
  EXPECT_TRUE(errorFound);
  ASSERT_EQ(scripts.Runs().size(), 1u);
  EXPECT_EQ(scripts.Runs()[0].caption, "Dalvo");
  // The text is wrapped for the box: compare it without its line ends.
  std::string flat;
  for (const char c : text) flat += c == '\r' || c == '\n' ? ' ' : c;
  EXPECT_EQ(flat.rfind("STATE: S0002", 0), 0u) << text;
  EXPECT_NE(flat.find("host_no_such_table' doesn't exist"), std::string::npos) << text;
  EXPECT_NE(flat.find("abort execution of remaining statements ?"), std::string::npos) << text;
  EXPECT_GT(flat.find("abort execution"), flat.find("doesn't exist")) << text;
  EXPECT_EQ(buttons, (std::vector<std::string>{"&Yes", "&No"}));
  EXPECT_EQ(Query("maria",
                  "SELECT COUNT(*) FROM information_schema.tables WHERE table_name = 'host_after' "
                  "AND table_schema = DATABASE()"),
            "0");
}

}  // namespace

}  // namespace main_window_odbc_host_test
