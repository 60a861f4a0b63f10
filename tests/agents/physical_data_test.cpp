// The agent on a live SQLite source: the connect command with the DATABASE and SERVER settings
// it copies, a failed connect reported; the rows of a view by its quoted name, the stored SQL
// run only when it is one SELECT; the physical data of an SQL entity (brought up when asked
// twice) and of an xBase entity (its data file opened with its index files once each, from the
// "FREE TABLES" location when the entity has none; reopened when asked twice; no window without
// CDX indexes).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "agents/model_agent.h"
#include "agents/model_command_dialogs.h"
#include "foundation/fld_data.h"
#include "foundation/structure_descr.h"
#include "foundation/table_descr.h"
#include "model/data_model.h"
#include "odbc/dialog/odbc_connect_dialog.h"
#include "odbc/odbc_obj.h"
#include "platform/os/path.h"
#include "platform/win32/test_seam.h"
#include "tests/agents/odbc_agent_fixture.h"
#include "tests/agents/recording_browser_windows.h"
#include "tests/support/folder_bytes.h"
#include "tests/support/model_rows.h"
#include "tests/support/odbc_servers.h"

namespace physical_data_test {

namespace {

namespace fs = std::filesystem;

// The windows the agent asks for, recorded; each is a recording browser.
struct tRecordedBrowser {
  std::string caption, title, statement, table, layout;
  int32_t columns = -1;
  std::vector<std::string> columnTexts;  // name|title|message of each data-file column
  bool modal = false;
  uint16_t help = 0;
};

class PhysicalDataTest : public agent_test::tOdbcAgentTest {
 protected:
  void SetUp() override {
    tOdbcAgentTest::SetUp();
    if (HasFatalFailure()) return;
    // The statements are the program's own, with no select expressions of a shipped set.
    MakeModelWithoutShippedDdl("Shop", "ORACLE");
    if (HasFatalFailure()) return;
    model_command_dialogs().openDataBrowser = [this](tErdAgent*,
                                                     const tDataBrowserRequest& request) -> tClassX* {
      tRecordedBrowser made;
      made.caption = request.caption.Str();
      made.title = request.title.Str();
      made.statement = request.statement.Str();
      made.table = request.tableName.Str();
      made.layout = request.layoutFile.Str();
      made.columns = request.columns != nullptr ? request.columns->Count() : -1;
      for (int32_t index = 1; request.columns != nullptr && index <= request.columns->Count(); ++index) {
        tFldData* column = const_cast<pFldData_tCollect*>(request.columns)->At(index);
        made.columnTexts.push_back(std::string(column->name.Str()) + "|" + column->title.Str() + "|" +
                                   column->message.Str());
      }
      made.modal = request.modal;
      made.help = request.helpTopic;
      if (request.table != nullptr) {
        tRef<tTableDescr> file(new tTableDescr(request.table));
        made.table = std::to_string(file->Count()) + " rows";
      }
      browsers.push_back(made);
      return request.modal ? nullptr : new tRecordingBrowser;
    };
  }
  void Run(const std::string& dsn, const std::vector<std::string>& statements) {
    for (const std::string& statement : statements)
      ASSERT_TRUE(
          odbc_succeeded(odbc_object()->Execute(statement.c_str(), nullptr, dsn.c_str(), "", true, false)))
          << statement << ": " << odbc_object()->LastError.Str();
  }
  int32_t Rows(const std::string& dsn, const std::string& table) {
    SQLHSTMT statement = nullptr;
    SQLAllocStmt(odbc_object()->GetConnection(dsn.c_str()), &statement);
    const std::string text = "SELECT COUNT(*) FROM " + table;
    int32_t count = -1;
    if (odbc_succeeded(odbc_object()->ExecDirect(text.c_str(), statement)) &&
        odbc_succeeded(SQLFetch(statement))) {
      SQLINTEGER value = 0;
      SQLLEN length = 0;
      SQLGetData(statement, 1, SQL_C_SLONG, &value, 0, &length);
      count = value;
    }
    SQLFreeStmt(statement, SQL_DROP);
    return count;
  }
  std::vector<tRecordedBrowser> browsers;
};

TEST_F(PhysicalDataTest, ConnectCopiesTheSourcesDatabaseAndReportsAFailure) {
  const odbc_servers::tServer& sqlite = odbc_servers::tOdbcServers::Get().Sqlite();
  ODBC_REQUIRE_SERVER(sqlite);
  model->PutSetting("DATABASE", tString("old.db"));
  model->PutSetting("SERVER", tString("kept"));
  ASSERT_TRUE(Connect(sqlite.dsn)) << testing::PrintToString(main->boxes);
  const std::string database = odbc_object()->GetConnectParam(sqlite.dsn.c_str(), "DATABASE").Str();
  ASSERT_FALSE(database.empty());
  EXPECT_EQ(std::string(model->GetSetting("DATABASE").Str()), database);
  EXPECT_EQ(std::string(model->GetSetting("SERVER").Str()), "kept")
      << "an empty SERVER of the source changes nothing";
  EXPECT_TRUE(main->boxes.empty());

  EXPECT_FALSE(Connect("dalvo_no_such_source"));
  ASSERT_EQ(main->boxes.size(), 1u);
  EXPECT_FALSE(main->boxes[0].empty());

  // Cancel ends without a message.
  main->boxes.clear();
  win32_install_script({{"DialogBox", IDCANCEL, "", {}, {}}});
  EXPECT_FALSE(modelAgent->ConnectOdbc(false, tString()));
  EXPECT_TRUE(main->boxes.empty());
}

TEST_F(PhysicalDataTest, AViewIsReadByItsQuotedNameAndOnlyOneSelectIsRunFromItsText) {
  const odbc_servers::tServer& sqlite = odbc_servers::tOdbcServers::Get().Sqlite();
  ODBC_REQUIRE_SERVER(sqlite);
  ASSERT_TRUE(Connect(sqlite.dsn));
  Run(sqlite.dsn, {"DROP VIEW IF EXISTS \"Stock 'Q1'\"", "DROP TABLE IF EXISTS stock",
                   "CREATE TABLE stock (item INTEGER, amount INTEGER)", "INSERT INTO stock VALUES (1, 5)",
                   "CREATE VIEW \"Stock 'Q1'\" AS SELECT item, amount FROM stock"});
  const struct {
    const char* view;
    const char* sql;
    std::string statement;  // "" no window
    bool warning;
  } cases[] = {
      {"Stock 'Q1'", "", "SELECT * FROM \"Stock 'Q1'\"", false},
      {"Missing view", "SELECT item FROM stock", "SELECT item FROM stock", false},
      {"Missing view", "  -- the stored text\n SELECT item FROM stock; ",
       "-- the stored text\n SELECT item FROM stock;", false},
      {"Missing view", "SELECT 1; DELETE FROM stock", "", true},
      {"Missing view", "DELETE FROM stock", "", true},
      {"x\" ; DELETE FROM stock; --", "", "", true},
  };
  for (const auto& one : cases) {
    browsers.clear();
    main->boxes.clear();
    modelAgent->ShowViewData(tString("ORACLE"), tString(one.sql), tString(one.view), nullptr, nullptr);
    if (one.statement.empty()) {
      EXPECT_TRUE(browsers.empty()) << one.view << " / " << one.sql;
    } else {
      ASSERT_EQ(browsers.size(), 1u) << one.view << " / " << one.sql;
      EXPECT_EQ(browsers[0].statement, one.statement);
      EXPECT_EQ(browsers[0].caption, std::string("Physical Data of View ") + one.view);
      EXPECT_TRUE(browsers[0].modal);
      EXPECT_EQ(browsers[0].help, 123);
    }
    EXPECT_EQ(main->boxes.size(), one.warning ? 1u : 0u) << one.view << " / " << one.sql;
    EXPECT_EQ(Rows(sqlite.dsn, "stock"), 1) << "nothing but one SELECT ran: " << one.sql;
  }
}

TEST_F(PhysicalDataTest, AnSqlEntitysRowsOpenOnceAndAreBroughtUpWhenAskedAgain) {
  const odbc_servers::tServer& sqlite = odbc_servers::tOdbcServers::Get().Sqlite();
  ODBC_REQUIRE_SERVER(sqlite);
  ASSERT_TRUE(Connect(sqlite.dsn));
  Run(sqlite.dsn, {"DROP TABLE IF EXISTS \"Order Lines\"", "CREATE TABLE \"Order Lines\" (line INTEGER)"});
  const int32_t record = AddRow(model_rows::kEnt, {{"IDENTIFIER", "4"}, {"NAME", "Order Lines"}});
  ASSERT_GT(record, 0);
  tRecordingBrowserWindows windows;
  EXPECT_EQ(modelAgent->BrowsePhysicalData(tObjKey(tObjKey::kEntity, 4)), 1);
  ASSERT_EQ(browsers.size(), 1u);
  EXPECT_EQ(browsers[0].statement, "SELECT * FROM \"Order Lines\"");
  EXPECT_EQ(browsers[0].caption, "Physical Data (Order Lines)");
  ASSERT_NE(modelAgent->GetTableDataWindow(), nullptr);
  EXPECT_EQ(tRecordingBrowserWindows::As(modelAgent->GetTableDataWindow())->shown, 1);
  EXPECT_EQ(modelAgent->BrowsePhysicalData(tObjKey(tObjKey::kEntity, 4)), 1);
  EXPECT_EQ(browsers.size(), 1u) << "the open window is brought up";
  EXPECT_EQ(tRecordingBrowserWindows::As(modelAgent->GetTableDataWindow())->broughtUp, 1);
  EXPECT_EQ(modelAgent->BrowsePhysicalData(tObjKey(tObjKey::kEntity, 99)), 0) << "no such entity";
  modelAgent->CloseDataWindow();
  EXPECT_EQ(modelAgent->GetTableDataWindow(), nullptr);
}

TEST_F(PhysicalDataTest, SynchronisationRunsOnTheSourceChosenInTheDialog) {
  const odbc_servers::tServer& sqlite = odbc_servers::tOdbcServers::Get().Sqlite();
  ODBC_REQUIRE_SERVER(sqlite);
  std::vector<std::string> runs;
  model_command_dialogs().synchronize = [&](tDataModel* synchronised, tOdbcObj* odbc, const tStr& source,
                                            tErd*) {
    runs.push_back(std::string(source.Str()) + (odbc->IsConnected(source) ? " connected" : "") +
                   (synchronised == model.Get() ? " model" : ""));
  };
  model->PutSetting("CONNECT", tString(sqlite.dsn.c_str()));
  for (int answer : {IDCANCEL, IDOK}) {
    win32_install_script({{"DialogBox", answer, "", {}, {}}});
    modelAgent->SynchronizeWithDatabase(nullptr);
    win32_remove_script();
  }
  EXPECT_EQ(runs, std::vector<std::string>{sqlite.dsn + " connected model"}) << "Cancel runs nothing";
}

TEST_F(PhysicalDataTest, APasswordUsedToConnectIsStoredNowhere) {
  const odbc_servers::tServer& postgres = odbc_servers::tOdbcServers::Get().Postgres();
  ODBC_REQUIRE_SERVER(postgres);
  ASSERT_FALSE(postgres.password.empty());
  model->PutSetting("USERID", tString(postgres.user.c_str()));
  // An older model holding the password in the clear offers it once for the connect...
  model->PutSetting("PASSWORD", tString(postgres.password.c_str()));
  ASSERT_TRUE(Connect(postgres.dsn)) << testing::PrintToString(main->boxes);
  ASSERT_TRUE(modelAgent->SaveDiagrams(true));
  EXPECT_EQ(folder_bytes(model->GetFolder().Str()).find(postgres.password), std::string::npos);
  // ... and one kept for this run (as "Save Password" keeps a typed one) connects again.
  odbc_object()->DisconnectAll();
  tRunPasswords::Keep(tRunPasswords::ModelKey(model.Get(), postgres.dsn.c_str()), postgres.password);
  ASSERT_TRUE(Connect(postgres.dsn)) << testing::PrintToString(main->boxes);
  EXPECT_EQ(std::string(model->GetSetting("PASSWORD").Str()), "");
  ASSERT_TRUE(modelAgent->SaveDiagrams(true));
  // A copy of the model carries the user, never the password.
  const std::string location = dataFolder + "/Copied";
  model_command_dialogs().copyModel = [&](tDataModel*, tCopyModelChoice& choice) {
    choice.name = "Copied";
    choice.dbms = "ORACLE";
    choice.location = location.c_str();
    return true;
  };
  modelAgent->CopyModelAs();
  auto* copy = dynamic_cast<tErdAgent*>(listAgent->FindAgent("Copied"));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(std::string(copy->GetDataModel()->GetSetting("P_USER").Str()), postgres.user);
  for (const std::string& folder : {std::string(model->GetFolder().Str()), location,
                                    std::string(resolve_path(model->GetWorkFolder().Str()))})
    EXPECT_EQ(folder_bytes(folder).find(postgres.password), std::string::npos) << folder;
}

TEST_F(PhysicalDataTest, CopyDataClosesTheOtherSourceAndKeepsTheModelsOwn) {
  const odbc_servers::tServer& sqlite = odbc_servers::tOdbcServers::Get().Sqlite();
  ODBC_REQUIRE_SERVER(sqlite);
  ASSERT_TRUE(Connect(sqlite.dsn));
  std::ofstream(getenv("ODBCINI"), std::ios::app)
      << "\n[dalvo_second]\nDriver=SQLite3\nDatabase=" << (temp / "second.db") << "\n";
  for (bool accepted : {true, false}) {
    model_command_dialogs().copyData = [&](tDataModel*, tCopyDataChoice& choice) {
      choice.from = sqlite.dsn.c_str();
      choice.to = "dalvo_second";
      EXPECT_TRUE(odbc_object()->Connect(tString("dalvo_second"), false, false, tString(), tString(),
                                         tString(), tString(), nullptr))
          << odbc_object()->LastError.Str();
      return accepted;
    };
    modelAgent->CopyData();
    EXPECT_TRUE(odbc_object()->IsConnected(sqlite.dsn.c_str())) << accepted;
    EXPECT_FALSE(odbc_object()->IsConnected("dalvo_second")) << accepted;
  }
}

class XbasePhysicalDataTest : public PhysicalDataTest {
 protected:
  void SetUp() override {
    PhysicalDataTest::SetUp();
    if (HasFatalFailure()) return;
    MakeAgentModel("Shop", "FOXPRO");
  }
  // A data file of the entity's name in the folder, with rows.
  void MakeDataFile(const std::string& folder, const std::string& name, int32_t rows) {
    fs::create_directories(folder);
    tRef<tFieldsDescr> fields(new tFieldsDescr);
    fields->AddField(tString("ITEM"), 'C', 10, 0);
    tRef<tTableDescr> table(new tTableDescr(tString((folder + "/" + name).c_str()), fields.Get(), nullptr));
    for (int32_t row = 0; row < rows; ++row) table->Append();
    table->Flush();
  }
};

TEST_F(XbasePhysicalDataTest, TheDataFileOpensFromItsFolderAndIsShownAfreshWhenAskedAgain) {
  const std::string files = temp / "files";
  const std::string free = temp / "free";
  MakeDataFile(files, "ITEMS", 3);
  MakeDataFile(free, "LOOSE", 2);
  AddRow(model_rows::kDbc, {{"IDENTIFIER", "1"}, {"NAME", "FREE TABLES"}, {"LOCATION", free}});
  AddRow(model_rows::kEnt, {{"IDENTIFIER", "1"}, {"NAME", "ITEMS"}, {"LOCATION", files}});
  AddRow(model_rows::kEnt, {{"IDENTIFIER", "2"}, {"NAME", "LOOSE"}});
  AddRow(model_rows::kFld, {{"IDENTIFIER", "1"},
                            {"I_ENTITY", "1"},
                            {"NUMBER", "1"},
                            {"NAME", "item"},
                            {"E_MESSAGE", "  pick one  "}});
  AddRow(model_rows::kFld,
         {{"IDENTIFIER", "2"}, {"I_ENTITY", "1"}, {"NUMBER", "2"}, {"NAME", "qty"}, {"TITLE", "Amount"}});
  tRecordingBrowserWindows windows;
  EXPECT_EQ(modelAgent->BrowsePhysicalData(tObjKey(tObjKey::kEntity, 1)), 0);
  ASSERT_EQ(browsers.size(), 1u) << testing::PrintToString(main->boxes);
  EXPECT_EQ(browsers[0].table, "3 rows");
  EXPECT_EQ(browsers[0].columnTexts, (std::vector<std::string>{"ITEM|ITEM|pick one", "QTY|Amount|"}));
  EXPECT_EQ(browsers[0].title, "View data file: ITEMS");
  EXPECT_EQ(browsers[0].help, 125);
  // Asked again: the window is closed and the file shown afresh.
  EXPECT_EQ(modelAgent->BrowsePhysicalData(tObjKey(tObjKey::kEntity, 1)), 0);
  EXPECT_EQ(windows.closeRequests, 1);
  EXPECT_EQ(browsers.size(), 2u);
  // No LOCATION: the "FREE TABLES" container's folder.
  EXPECT_EQ(modelAgent->BrowsePhysicalData(tObjKey(tObjKey::kEntity, 2)), 0);
  ASSERT_EQ(browsers.size(), 3u) << testing::PrintToString(main->boxes);
  EXPECT_EQ(browsers[2].table, "2 rows");
}

TEST_F(XbasePhysicalDataTest, AFileThatCannotBeOpenedIsReportedAndOpensNoWindow) {
  AddRow(model_rows::kEnt, {{"IDENTIFIER", "1"}, {"NAME", "GONE"}, {"LOCATION", temp / "nowhere"}});
  tRecordingBrowserWindows windows;
  EXPECT_EQ(modelAgent->BrowsePhysicalData(tObjKey(tObjKey::kEntity, 1)), 0);
  EXPECT_TRUE(browsers.empty());
  ASSERT_EQ(main->boxes.size(), 1u);
  EXPECT_EQ(main->boxes[0].rfind("Cannot open Data File : ", 0), 0u) << main->boxes[0];
}

TEST_F(XbasePhysicalDataTest, AnEntityWithoutCdxIndexesGetsNoWindowAndNoMessage) {
  MakeAgentModel("Clip", "CLIPPER");
  const std::string files = temp / "clip";
  MakeDataFile(files, "ITEMS", 1);
  AddRow(model_rows::kEnt, {{"IDENTIFIER", "1"}, {"NAME", "ITEMS"}, {"LOCATION", files}});
  tRecordingBrowserWindows windows;
  EXPECT_EQ(modelAgent->BrowsePhysicalData(tObjKey(tObjKey::kEntity, 1)), 0);
  EXPECT_TRUE(browsers.empty());
  EXPECT_TRUE(main->boxes.empty());
}

}  // namespace

}  // namespace physical_data_test
