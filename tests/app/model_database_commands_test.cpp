// The main frame's Model, DataBase and Code commands on models of the installed tables: which
// agent operation each handler calls per database system, the opening handlers' item states
// (Import Data, Disconnect on a real SQLite connection, Key Words, the Maintenance sub-menu),
// and the commands whose window this build lacks, greyed in every model context.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "agents/model/data_model_list_agent.h"
#include "agents/model_agent.h"
#include "app/startup/dalvo_view.h"
#include "app/startup/missing_window_commands.h"
#include "dictionary/core/globals_descr.h"
#include "gui/dalvo_mdi_view.h"
#include "gui/menu.h"
#include "gui/text/message_box.h"
#include "gui/tool_bar.h"
#include "odbc/odbc_obj.h"
#include "tests/app/shell_test_support.h"
#include "tests/support/installed_model.h"
#include "tests/support/odbc_servers.h"
#include "tests/support/recording_agent.h"

namespace model_database_commands_test {

namespace {

// The agent of the active model as the handlers reach it: every call recorded as one line.
class tCommandAgent : public tNullAgent {
 public:
  explicit tCommandAgent(tDataModel* model) : tNullAgent("Orders"), model_(model) {}
  tDataModel* GetDataModel() override { return model_; }
  tDataModel* GetModel() const override { return model_; }

  void CloseBrowsers() override { Note("CloseBrowsers"); }
  void ReverseEngineer(tErd* diagram, int32_t kind, const tStr& caption, bool attach) override {
    Note("ReverseEngineer " + Doc(diagram) + " " + std::to_string(kind) + " '" + caption.Str() + "' " +
         (attach ? "attach" : "import"));
  }
  int32_t EditDatabaseContainers(tErd* diagram, bool import) override {
    Note("EditDatabaseContainers " + Doc(diagram) + (import ? " import" : ""));
    return 1;
  }
  void ImportJet(tErd* diagram, const tStr&) override { Note("ImportJet " + Doc(diagram)); }
  void ExportJet(tErd* diagram, const tStr&) override { Note("ExportJet " + Doc(diagram)); }
  void SynchronizeWithDatabase(tErd* diagram) override { Note("SynchronizeWithDatabase " + Doc(diagram)); }
  void SyncVfpDatabases(tErd* diagram) override { Note("SyncVfpDatabases " + Doc(diagram)); }
  void CreateDropObjects() override { Note("CreateDropObjects"); }
  void SetNames() override { Note("SetNames"); }
  void CheckData() override { Note("CheckData"); }
  void CopyData() override { Note("CopyData"); }
  bool ConnectOdbc(bool flag, const tStr& dbms) override {
    Note(std::string("ConnectOdbc ") + (flag ? "1" : "0") + " '" + dbms.Str() + "'");
    return true;
  }
  void BuildDbc(tErd* diagram, const tStr&) override { Note("BuildDbc " + Doc(diagram)); }
  int32_t EditScripts() override {
    Note("EditScripts");
    return 1;
  }
  void EditTriggerElements() override { Note("EditTriggerElements"); }
  int32_t EditDdlElements(int32_t mode) override {
    Note("EditDdlElements " + std::to_string(mode));
    return 1;
  }
  int32_t EditTriggerTemplates() override {
    Note("EditTriggerTemplates");
    return 1;
  }
  int32_t EditProcedureTemplates() override {
    Note("EditProcedureTemplates");
    return 1;
  }
  int32_t EditDelphiModules() override {
    Note("EditDelphiModules");
    return 1;
  }
  void SubmitScript() override { Note("SubmitScript"); }
  bool ShowDictionaryBrowser(int32_t tab, int32_t record) override {
    Note("ShowDictionaryBrowser " + std::to_string(tab) + " " + std::to_string(record));
    return launcherAnswer;
  }
  bool ShowModelDefaults(int32_t record) override {
    Note("ShowModelDefaults " + std::to_string(record));
    return launcherAnswer;
  }
  bool EditModelSettings() override {
    Note("EditModelSettings");
    return true;
  }
  int32_t EditDataObjectTypes(tErd* diagram, int32_t type) override {
    Note("EditDataObjectTypes " + Doc(diagram) + " " + std::to_string(type));
    return 1;
  }
  bool MergeWithModel(tErd* diagram) override {
    Note("MergeWithModel " + Doc(diagram));
    return true;
  }
  void UpdateAllIndexes() override { Note("UpdateAllIndexes"); }
  void PackModel() override { Note("PackModel"); }

  std::vector<std::string> calls;
  bool launcherAnswer = true;

 private:
  static std::string Doc(tErd* diagram) { return diagram != nullptr ? "doc" : "-"; }
  void Note(const std::string& call) { calls.push_back(call); }
  tDataModel* model_;
};

// A model window of the frame.
class tModelChild : public tDalvoMDIView {
 public:
  tModelChild(tDalvoView& frame, tDataModelAgent* agent) : tDalvoMDIView(&frame, true), agent_(agent) {}
  tDataModelAgent* GetAgent() override { return agent_; }

 private:
  tDataModelAgent* agent_;
};

class ModelDatabaseCommandsTest : public installed_model::tInstalledModelEnvironment {
 protected:
  static void SetUpTestSuite() { start_shell_gui(); }
  void SetUp() override {
    tInstalledModelEnvironment::SetUp();
    if (HasFatalFailure()) return;
    setenv("DALVO_HOME", (temp / "home").c_str(), 1);
    temp.MakeDir("home");
    frame.Reset(new tDalvoView());
  }
  void TearDown() override {
    if (frame) frame->Kill();
    frame.Reset(nullptr);
    if (listAgent) listAgent->Agents().RemoveAll();
    commandAgent.Reset(nullptr);
    tInstalledModelEnvironment::TearDown();
  }
  // A model of the system open in the list, with a window of its own in the frame.
  void OpenModel(const char* dbms) {
    if (child != nullptr) child->Kill();
    child = nullptr;
    listAgent->Agents().RemoveAll();
    CreateModel("Orders", dbms);
    commandAgent.Reset(new tCommandAgent(model.Get()));
    listAgent->Agents().Add(commandAgent.Get());
    child = new tModelChild(*frame, commandAgent.Get());
    child->SetText("Orders");
    child->Show();
    SendMessageA(frame->GetClient()->GetHandle(), WM_MDIACTIVATE,
                 reinterpret_cast<WPARAM>(child->GetHandle()), 0);
    ASSERT_EQ(frame->GetActiveAgent(), commandAgent.Get());
    frame->BuildMenuBar(false);
    frame->UpdateMenus(false);
  }
  // Opens a pop-up as the system does when it drops down.
  void Drop(tPopUpMenu* menu) {
    SendMessageA(frame->GetHandle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu->GetHandle()), 0);
  }
  bool Enabled(tPopUpMenu* menu, bool (tDalvoView::*handler)(tClassX*, int32_t), int32_t value = 0) {
    const uint16_t position = menu->FindCommandPosition(make_handler(handler), value, frame.Get(), 1);
    EXPECT_NE(position, 0) << "the item is in the menu";
    return position != 0 && menu->IsEnabledAt(position);
  }
  std::vector<std::string> Run(bool (tDalvoView::*handler)(tClassX*, int32_t), int32_t value = 0) {
    commandAgent->calls.clear();
    (frame.Get()->*handler)(frame.Get(), value);
    return commandAgent->calls;
  }

  tRef<tDalvoView> frame;
  tRef<tCommandAgent> commandAgent;
  tModelChild* child = nullptr;
};

using tCalls = std::vector<std::string>;

TEST_F(ModelDatabaseCommandsTest, EachHandlerCallsItsAgentOperationForTheSystem) {
  using tHandlerOf = bool (tDalvoView::*)(tClassX*, int32_t);
  struct tCase {
    const char* what;
    tHandlerOf handler;
    int32_t value;
    tCalls sql;  // ORACLE
    tCalls vfp;
    tCalls jet;
  };
  const tCalls odbcImport = {"CloseBrowsers", "ReverseEngineer - 37002 'Connect to an ODBC Source' import"};
  const tCase cases[] = {
      // The band buttons choose by the system; the VFP and JET forms need a diagram: none here.
      {"band Reverse Engineer", &tDalvoView::CmdReverseEngineerAny, 0, odbcImport, {}, {}},
      {"band Synchronize",
       &tDalvoView::CmdSynchronizeAny,
       0,
       {"CloseBrowsers", "SynchronizeWithDatabase -"},
       {"CloseBrowsers", "SyncVfpDatabases -"},
       {"CloseBrowsers", "ExportJet -"}},
      {"Attach from Mdb",
       &tDalvoView::CmdAttachFromMdbDataBase,
       0,
       {"CloseBrowsers", "ReverseEngineer - 37008 'Connect to a Mdb DataBase' attach"},
       {"CloseBrowsers", "ReverseEngineer - 37008 'Connect to a Mdb DataBase' attach"},
       {"CloseBrowsers", "ReverseEngineer - 37008 'Connect to a Mdb DataBase' attach"}},
      {"Attach from Paradox",
       &tDalvoView::CmdAttachFromParadoxDataBase,
       0,
       {"CloseBrowsers", "ReverseEngineer - 37005 'Connect to a Paradox DataBase' attach"},
       {"CloseBrowsers", "ReverseEngineer - 37005 'Connect to a Paradox DataBase' attach"},
       {"CloseBrowsers", "ReverseEngineer - 37005 'Connect to a Paradox DataBase' attach"}},
      {"Attach from ODBC",
       &tDalvoView::CmdAttachFromOdbcSources,
       0,
       {"CloseBrowsers", "ReverseEngineer - 37002 'Connect to an ODBC Source' attach"},
       {"CloseBrowsers", "ReverseEngineer - 37002 'Connect to an ODBC Source' attach"},
       {"CloseBrowsers", "ReverseEngineer - 37002 'Connect to an ODBC Source' attach"}},
      // JET names the frame's "odbc dbms", else its own system; the others connect without one.
      {"Connect",
       &tDalvoView::CmdConnect,
       0,
       {"ConnectOdbc 0 ''"},
       {"ConnectOdbc 0 ''"},
       {"ConnectOdbc 1 'JET'"}},
      {"Create / Drop",
       &tDalvoView::CmdCreateDropObjects,
       0,
       {"CreateDropObjects"},
       {"CreateDropObjects"},
       {"CreateDropObjects"}},
      {"Set Names", &tDalvoView::CmdSetDataBaseObjectsNames, 0, {"SetNames"}, {"SetNames"}, {"SetNames"}},
      {"Check Data", &tDalvoView::CmdCheckDataIntegrity, 0, {"CheckData"}, {"CheckData"}, {"CheckData"}},
      {"Import Data", &tDalvoView::CmdImportData, 0, {"CopyData"}, {"CopyData"}, {"CopyData"}},
      {"Views DBC",
       &tDalvoView::CmdCreateModifyViewsDbc,
       0,
       {"CloseBrowsers", "BuildDbc -"},
       {"CloseBrowsers", "BuildDbc -"},
       {"CloseBrowsers", "BuildDbc -"}},
      {"Custom Scripts",
       &tDalvoView::CmdCustomScriptsAndReports,
       0,
       {"EditScripts"},
       {"EditScripts"},
       {"EditScripts"}},
      {"RI Trigger Elements",
       &tDalvoView::CmdReferentialIntegrityTriggerElements,
       0,
       {"EditTriggerElements"},
       {"EditTriggerElements"},
       {"EditTriggerElements"}},
      {"DDL Elements",
       &tDalvoView::CmdDdlElements,
       0,
       {"EditDdlElements 0"},
       {"EditDdlElements 0"},
       {"EditDdlElements 0"}},
      {"Delphi DDL Elements",
       &tDalvoView::CmdDelphiDdlElements,
       0,
       {"EditDdlElements 1"},
       {"EditDdlElements 1"},
       {"EditDdlElements 1"}},
      {"Trigger Templates",
       &tDalvoView::CmdTriggerTemplates,
       0,
       {"EditTriggerTemplates"},
       {"EditTriggerTemplates"},
       {"EditTriggerTemplates"}},
      {"Procedure Templates",
       &tDalvoView::CmdProcedureTemplates,
       0,
       {"EditProcedureTemplates"},
       {"EditProcedureTemplates"},
       {"EditProcedureTemplates"}},
      {"Delphi",
       &tDalvoView::CmdDelphi,
       0,
       {"EditDelphiModules"},
       {"EditDelphiModules"},
       {"EditDelphiModules"}},
      {"Submit Script",
       &tDalvoView::CmdSubmitScript,
       0,
       {"SubmitScript"},
       {"SubmitScript"},
       {"SubmitScript"}},
      {"Data Dictionary",
       &tDalvoView::CmdDataDictionary,
       0,
       {"ShowDictionaryBrowser -1 0"},
       {"ShowDictionaryBrowser -1 0"},
       {"ShowDictionaryBrowser -1 0"}},
      // Mended: the command data 23 is no record number; the browser opens on none.
      {"Model Defaults",
       &tDalvoView::CmdDataDictionary,
       23,
       {"ShowModelDefaults 0"},
       {"ShowModelDefaults 0"},
       {"ShowModelDefaults 0"}},
      {"Model Settings",
       &tDalvoView::CmdModelSettings,
       0,
       {"EditModelSettings"},
       {"EditModelSettings"},
       {"EditModelSettings"}},
      {"User Defined Types",
       &tDalvoView::CmdUserDefinedTypes,
       0,
       {"EditDataObjectTypes - 0"},
       {"EditDataObjectTypes - 0"},
       {"EditDataObjectTypes - 0"}},
      {"DBCs and Free Tables",
       &tDalvoView::CmdDbcsAndFreeTables,
       0,
       {"EditDatabaseContainers -"},
       {"EditDatabaseContainers -"},
       {"EditDatabaseContainers -"}},
      {"Merge Model",
       &tDalvoView::CmdMergeModel,
       0,
       {"MergeWithModel -"},
       {"MergeWithModel -"},
       {"MergeWithModel -"}},
      {"Update Index Definitions",
       &tDalvoView::CmdUpdateIndexDefinitions,
       0,
       {"UpdateAllIndexes"},
       {"UpdateAllIndexes"},
       {"UpdateAllIndexes"}},
      {"Pack Dictionary", &tDalvoView::CmdPackDictionary, 0, {"PackModel"}, {"PackModel"}, {"PackModel"}},
      // These do nothing of the agent's.
      {"Version Control", &tDalvoView::CmdVersionControl, 0, {}, {}, {}},
      {"Update Paths", &tDalvoView::CmdUpdatePaths, 0, {}, {}, {}},
  };
  for (const char* dbms : {"ORACLE", "VFP", "JET"}) {
    OpenModel(dbms);
    ASSERT_FALSE(HasFatalFailure());
    for (const tCase& test : cases) {
      SCOPED_TRACE(std::string(dbms) + ": " + test.what);
      const tCalls& expected = std::string(dbms) == "VFP"   ? test.vfp
                               : std::string(dbms) == "JET" ? test.jet
                                                            : test.sql;
      EXPECT_EQ(Run(test.handler, test.value), expected);
    }
  }
  // A JET model with "odbc dbms" set connects under that name.
  frame->Connections().odbc_dbms = "SQL SERVER";
  EXPECT_EQ(Run(&tDalvoView::CmdConnect), (tCalls{"ConnectOdbc 1 'SQL SERVER'"}));
  // Without an active model no handler reaches an agent.
  child->Kill();
  child = nullptr;
  for (const tCase& test : cases) {
    SCOPED_TRACE(std::string("no model: ") + test.what);
    EXPECT_TRUE(Run(test.handler, test.value).empty());
  }
}

TEST_F(ModelDatabaseCommandsTest, ARefusedLauncherShowsTheEditWarning) {
  OpenModel("ORACLE");
  tScriptedMessageBoxes answers({IDOK, IDOK});
  commandAgent->launcherAnswer = false;
  Run(&tDalvoView::CmdDataDictionary, 0);
  Run(&tDalvoView::CmdDataDictionary, 23);
  ASSERT_EQ(answers.Shown().size(), 2u);
  for (const auto& shown : answers.Shown()) EXPECT_EQ(shown.text, "Request to edit failed/denied");
  commandAgent->launcherAnswer = true;
  Run(&tDalvoView::CmdDataDictionary, 0);
  EXPECT_EQ(answers.Shown().size(), 2u);
}

TEST_F(ModelDatabaseCommandsTest, ImportDataNeedsASourceModelAndDisconnectARealConnection) {
  odbc_servers::tOdbcServers& servers = odbc_servers::tOdbcServers::Get();
  const odbc_servers::tServer& sqlite = servers.Sqlite();
  ODBC_REQUIRE_SERVER(sqlite);
  OpenModel("ORACLE");
  model->PutSetting("CONNECT", tString(sqlite.dsn.c_str()));
  tPopUpMenu* menu = frame->GetDataBaseMenu();
  struct tCase {
    const char* source;
    bool enabled;
  };
  // Import Data copies from the model's parent: offered only when the model names one.
  for (const tCase& test : {tCase{"", false}, tCase{"   ", false}, tCase{"Master", true}}) {
    SCOPED_TRACE(std::string("P_MODEL '") + test.source + "'");
    model->PutSetting("P_MODEL", tString(test.source));
    Drop(menu);
    EXPECT_EQ(Enabled(menu, &tDalvoView::CmdImportData), test.enabled);
  }
  // Not connected: greyed; after a real connection under the model's name: enabled; after
  // Disconnect greyed again.
  Drop(menu);
  EXPECT_FALSE(Enabled(menu, &tDalvoView::CmdDisconnect));
  tOdbcObj* odbc = frame->GetOdbcObj();
  ASSERT_TRUE(odbc->Connect(sqlite.dsn.c_str(), false, false, "", "", sqlite.ConnectString().c_str(), "",
                            model.Get()));
  Drop(menu);
  EXPECT_TRUE(Enabled(menu, &tDalvoView::CmdDisconnect));
  Run(&tDalvoView::CmdDisconnect);
  EXPECT_FALSE(odbc->IsConnected(sqlite.dsn.c_str()));
  Drop(menu);
  EXPECT_FALSE(Enabled(menu, &tDalvoView::CmdDisconnect));
}

TEST_F(ModelDatabaseCommandsTest, TheMaintenanceMenuGetsTheViewsItemOnlyForNonSqlModels) {
  tPopUpMenu* maintenance = frame->GetMaintenanceMenu();
  const auto items = [&] {
    std::vector<std::string> texts;
    for (int32_t position = 1; position <= maintenance->GetItemCount(); ++position)
      texts.emplace_back(maintenance->GetItemText(static_cast<uint32_t>(position), true).Str());
    return texts;
  };
  const std::vector<std::string> three = {"&Update Index Definitions", "Update &Paths", "Pack &Dictionary"};
  const std::vector<std::string> four = {"&Update Index Definitions", "Update &Views Sql Statements",
                                         "Update &Paths", "Pack &Dictionary"};
  struct tCase {
    const char* dbms;
    const std::vector<std::string>* expected;
  };
  // SQL, then xBase twice (no second insert), back to SQL, and an xBase system again.
  for (const tCase& test : {tCase{"ORACLE", &three}, tCase{"VFP", &four}, tCase{"VFP", &four},
                            tCase{"SQL SERVER", &three}, tCase{"DBASE", &four}}) {
    SCOPED_TRACE(test.dbms);
    OpenModel(test.dbms);
    Drop(maintenance);
    EXPECT_EQ(items(), *test.expected);
  }
  EXPECT_EQ(maintenance->FindCommandPosition(make_handler(&tDalvoView::CmdUpdateViewsSql), 0, frame.Get(), 1),
            2);
}

TEST_F(ModelDatabaseCommandsTest, KeyWordsNeedAnSqlModelAndVersionControlIsAlwaysGreyed) {
  for (const char* dbms : {"ORACLE", "VFP"}) {
    SCOPED_TRACE(dbms);
    OpenModel(dbms);
    const bool sql = std::string(dbms) == "ORACLE";
    tPopUpMenu* options = frame->GetOptionsMenu();
    if (sql) {
      Drop(options);
      EXPECT_TRUE(Enabled(options, &tDalvoView::CmdDataBaseKeyWords));
    } else {
      EXPECT_EQ(
          options->FindCommandPosition(make_handler(&tDalvoView::CmdDataBaseKeyWords), 0, frame.Get(), 1), 0)
          << "a non-SQL model's Options menu has no Key Words";
    }
    Drop(frame->GetModelMenu());
    EXPECT_FALSE(Enabled(frame->GetModelMenu(), &tDalvoView::CmdVersionControl));
    EXPECT_TRUE(Enabled(frame->GetModelMenu(), &tDalvoView::CmdCheckModelIntegrity));
  }
}

// Every item whose window this build lacks is greyed in every menu of each model context, and
// a shortcut to it runs nothing.
TEST_F(ModelDatabaseCommandsTest, CommandsOfMissingWindowsAreGreyedInEveryModelContext) {
  frame->Settings().delphi_code = true;  // the Delphi items too
  const auto check_menus = [&](const std::string& context) {
    int32_t missingSeen = 0;
    for (tPopUpMenu* menu : {frame->GetModelMenu(), frame->GetDictionaryAdminMenu(), frame->GetCodeMenu(),
                             frame->GetTemplatesMenu(), frame->GetDataBaseMenu(), frame->GetPrintMenu(),
                             frame->GetFileMenu(), frame->GetOptionsMenu()}) {
      Drop(menu);
      for (int32_t position = 1; position <= menu->GetItemCount(); ++position) {
        const tMenuItem* record = menu->GetItemRecord(static_cast<uint32_t>(position), true);
        if (record == nullptr || record->subMenu != nullptr) continue;
        if (!is_frame_command_missing(record->handler, record->value)) continue;
        ++missingSeen;
        const std::string caption = menu->GetItemText(static_cast<uint32_t>(position), true).Str();
        SCOPED_TRACE(context + ": " + caption);
        EXPECT_FALSE(menu->IsEnabledAt(static_cast<uint16_t>(position)));
        // The table names the item by the menu's own caption (the report's with its system).
        bool named = false;
        for (const tFrameCommandWindow& command : frame_command_windows()) {
          if (command.handler != record->handler ||
              (command.value != tFrameCommandWindow::kAnyValue && command.value != record->value))
            continue;
          std::string listed = command.command.caption;
          if (const size_t slot = listed.find("%s"); slot != std::string::npos)
            listed.replace(slot, 2, caption.substr(slot, caption.size() - listed.size() + 2));
          named = named || listed == caption;
        }
        EXPECT_TRUE(named);
        if (!record->shortcut.GetName().IsEmpty()) {
          EXPECT_FALSE(frame->GetMenuBarMenu()->HandleShortcut(record->shortcut));
        }
      }
    }
    return missingSeen;
  };
  // Without a model: none (the reports are built).
  EXPECT_EQ(check_menus("no model"), 0);
  struct tCase {
    const char* dbms;
    int32_t missing;  // the items of missing windows the menus hold for the system
  };
  // Version Control only: the Code menu's Delphi, the SQL systems' Synchronize and Set Names,
  // Merge and VFP's containers with their Reverse Engineer and Synchronize are built.
  for (const tCase& test : {tCase{"ORACLE", 1}, tCase{"VFP", 1}, tCase{"JET", 1}}) {
    OpenModel(test.dbms);
    EXPECT_EQ(check_menus(test.dbms), test.missing) << test.dbms;
  }
  // The table covers the kinds the header lists as missing and nothing that is built.
  for (const tFrameCommandWindow& command : frame_command_windows())
    EXPECT_FALSE(is_window_built(command.kind));
  EXPECT_FALSE(is_frame_command_missing(make_handler(&tDalvoView::CmdModelSettings), 0));
  // The Data Dictionary browser and the model defaults' window are built.
  EXPECT_FALSE(is_frame_command_missing(make_handler(&tDalvoView::CmdDataDictionary), 23));
  EXPECT_FALSE(is_frame_command_missing(make_handler(&tDalvoView::CmdDataDictionary), 0));
  EXPECT_FALSE(is_frame_command_missing(make_handler(&tDalvoView::CmdManager), 0));
  EXPECT_FALSE(is_frame_command_missing(make_handler(&tDalvoView::CmdDelphi), 0));
}

// The tool bands' buttons of missing operations are greyed with a model open, the system's own
// command deciding for the reverse-engineering and synchronisation buttons.
TEST_F(ModelDatabaseCommandsTest, ToolButtonsOfMissingOperationsAreGreyedPerSystem) {
  struct tCase {
    const char* dbms;
    bool reverseEngineer;  // the button takes input
    bool synchronize;
  };
  for (const tCase& test :
       {tCase{"ORACLE", true, true}, tCase{"VFP", true, true}, tCase{"JET", true, true}}) {
    SCOPED_TRACE(test.dbms);
    OpenModel(test.dbms);
    frame->UpdateToolbars();
    tToolBar* data = frame->GetDataBaseBar();
    EXPECT_EQ(data->IsButtonEnabledFor(make_handler(&tDalvoView::CmdReverseEngineerAny), 0),
              test.reverseEngineer);
    EXPECT_EQ(data->IsButtonEnabledFor(make_handler(&tDalvoView::CmdSynchronizeAny), 0), test.synchronize);
    EXPECT_TRUE(data->IsButtonEnabledFor(make_handler(&tDalvoView::CmdCheckDataIntegrity), 0));
    EXPECT_TRUE(frame->GetModelBar()->IsButtonEnabledFor(make_handler(&tDalvoView::CmdMergeModel), 0));
    EXPECT_TRUE(
        frame->GetModelBar()->IsButtonEnabledFor(make_handler(&tDalvoView::CmdCheckModelIntegrity), 0));
  }
}

}  // namespace

namespace {

// The agent of the running program, closing a model connected through the frame's real ODBC
// object: the connection goes with a close that goes ahead, and stays with a refused one.
class ModelCloseConnectionTest : public ModelDatabaseCommandsTest {};

// The agents connect on the frame's ODBC object; the generators' submits and the table-data
// windows run on the program's: they are one object, so what the user connected is what they use.
TEST_F(ModelCloseConnectionTest, TheFrameConnectsWhatTheGeneratorsAndDataWindowsUse) {
  tRef<tModelAgent> modelAgent(new tModelAgent);
  EXPECT_EQ(frame->GetOdbcObj(), odbc_object());
  EXPECT_EQ(modelAgent->GetOdbcObject(), odbc_object());
}

TEST_F(ModelCloseConnectionTest, AClosingModelEndsItsConnectionAndARefusedCloseKeepsIt) {
  odbc_servers::tOdbcServers& servers = odbc_servers::tOdbcServers::Get();
  const odbc_servers::tServer& sqlite = servers.Sqlite();
  ODBC_REQUIRE_SERVER(sqlite);
  tRef<tModelAgent> closing(new tModelAgent);
  ASSERT_TRUE(closing->CreateModel("Closing", ModelFolder("Closing").c_str(), false, "ORACLE"));
  closing->GetModel()->PutSetting("CONNECT", tString(sqlite.dsn.c_str()));
  tOdbcObj* odbc = frame->GetOdbcObj();
  struct tCase {
    const char* what;
    bool modified;
    int32_t answer;  // to "Save before closing?"
    bool stays;
  };
  for (const tCase& test :
       {tCase{"refused with Cancel", true, IDCANCEL, true}, tCase{"not saved with No", true, IDNO, false},
        tCase{"unmodified", false, 0, false}}) {
    SCOPED_TRACE(test.what);
    ASSERT_TRUE(odbc->Connect(sqlite.dsn.c_str(), false, false, "", "", sqlite.ConnectString().c_str(), "",
                              closing->GetModel()));
    closing->SetModified(test.modified);
    tScriptedMessageBoxes answers(test.modified ? std::vector<int32_t>{test.answer} : std::vector<int32_t>{});
    EXPECT_EQ(closing->PrepareClose(), !test.stays);
    EXPECT_EQ(odbc->IsConnected(sqlite.dsn.c_str()), test.stays);
  }
  odbc->Disconnect(sqlite.dsn.c_str(), "");
  closing->GetModel()->Close();
}

}  // namespace

}  // namespace model_database_commands_test
