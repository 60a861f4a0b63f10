// The physical data of an SQL entity read through the model's select expressions: an entity with
// a field that cannot be selected lists the others, a name that needs quotes gets the source's
// quote, and a SELECT_PREDICATE template that fails builds no statement and opens no window.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "agents/model_agent.h"
#include "agents/model_command_dialogs.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "odbc/odbc_obj.h"
#include "tests/agents/odbc_agent_fixture.h"
#include "tests/agents/recording_browser_windows.h"
#include "tests/model/model_test_support.h"
#include "tests/support/model_rows.h"
#include "tests/support/odbc_servers.h"

namespace physical_data_select_test {

namespace {

class PhysicalDataSelectTest : public agent_test::tOdbcAgentTest {
 protected:
  void SetUp() override {
    tOdbcAgentTest::SetUp();
    if (HasFatalFailure()) return;
    // The statements come from the select expressions the test gives: ORACLE's shipped ones go.
    MakeModelWithoutShippedDdl("Shop", "ORACLE");
    if (HasFatalFailure()) return;
    model_command_dialogs().openDataBrowser = [this](tErdAgent*,
                                                     const tDataBrowserRequest& request) -> tClassX* {
      statements.emplace_back(request.statement.Str());
      return new tRecordingBrowser;
    };
  }
  // The model remade over a DDL table that holds the row: the program-wide tables are read anew.
  void UseTemplate(const std::string& object, const std::string& code) {
    CloseAgentModel();
    tDataDict::ReleaseSharedTables();
    model_test::append_row(dataFolder + "/ddl", {{"DBMS", "ORACLE"},
                                                 {"OBJECT", object},
                                                 {"TYPE", "SELECT_PREDICATE"},
                                                 {"PROPERTY", ""},
                                                 {"ACTION", "0"},
                                                 {"CODE", code}});
    MakeAgentModel("Shop2", "ORACLE");
  }
  std::vector<std::string> statements;
};

TEST_F(PhysicalDataSelectTest, TheStatementComesFromTheSelectExpressionsAndAFailingTemplateBuildsNone) {
  const odbc_servers::tServer& sqlite = odbc_servers::tOdbcServers::Get().Sqlite();
  ODBC_REQUIRE_SERVER(sqlite);
  const auto entity = [this] {
    EXPECT_GT(AddRow(model_rows::kEnt, {{"IDENTIFIER", "4"}, {"NAME", "Order Lines"}}), 0);
    const std::vector<std::vector<std::string>> fields = {
        {"41", "1", "line", ""}, {"42", "2", "Unit Price", ""}, {"43", "3", "marks", "4"}};
    for (const auto& field : fields)
      EXPECT_GT(AddRow(model_rows::kFld, {{"IDENTIFIER", field[0]},
                                          {"I_ENTITY", "4"},
                                          {"NUMBER", field[1]},
                                          {"NAME", field[2]},
                                          {"DIMENSION", field[3]}}),
                0);
  };
  const auto connect = [&] {
    ASSERT_TRUE(Connect(sqlite.dsn));
    for (const char* statement :
         {"DROP TABLE IF EXISTS \"Order Lines\"",
          "CREATE TABLE \"Order Lines\" (line INTEGER, \"Unit Price\" INTEGER, marks TEXT)"})
      ASSERT_TRUE(
          odbc_succeeded(odbc_object()->Execute(statement, nullptr, sqlite.dsn.c_str(), "", true, false)))
          << statement;
  };
  // Without templates: the fields that can be selected, each quoted where it needs it.
  connect();
  ASSERT_FALSE(HasFatalFailure());
  entity();
  {
    tRecordingBrowserWindows windows;
    EXPECT_EQ(modelAgent->BrowsePhysicalData(tObjKey(tObjKey::kEntity, 4)), 1);
    EXPECT_EQ(statements, std::vector<std::string>{"SELECT line,\"Unit Price\" FROM \"Order Lines\""});
    modelAgent->CloseDataWindow();
  }
  // A table template that fails: no statement, no window.
  statements.clear();
  UseTemplate("TABLE", "error \"the template is broken\"");
  ASSERT_FALSE(HasFatalFailure());
  connect();
  ASSERT_FALSE(HasFatalFailure());
  entity();
  tRecordingBrowserWindows windows;
  const size_t shown = main->boxes.size();
  EXPECT_EQ(modelAgent->BrowsePhysicalData(tObjKey(tObjKey::kEntity, 4)), 1);
  EXPECT_TRUE(statements.empty()) << statements.front();
  EXPECT_EQ(modelAgent->GetTableDataWindow(), nullptr);
  // No statement ran: a "SELECT ... FROM " would have come back as a database error.
  EXPECT_EQ(main->boxes.size(), shown) << main->boxes.back();
}

}  // namespace

}  // namespace physical_data_select_test
