// The program's ODBC host: the active model is the active window's, the questions and the
// messages go to the main view, and so a script run in the program is cut at the model's
// statement separator instead of going to the server as one statement.

#include "odbc/dialog/main_window_odbc_host.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "odbc/odbc_obj.h"
#include "tests/odbc/odbc_test_support.h"
#include "tests/support/recording_agent.h"
#include "tests/support/recording_main_view.h"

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

}  // namespace
