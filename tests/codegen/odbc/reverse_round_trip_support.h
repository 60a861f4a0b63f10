#pragma once
// What the reverse-engineering round trips share: a model agent's new MYSQL 5 model with a
// diagram, the agent's run over a source with the connection dialog and the selection answered
// by script and the program's importer installed, and the MariaDB database the generated script
// is run on.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "agents/model_agent.h"
#include "agents/model_importer_odbc.h"
#include "agents/reverse_selection_seam.h"
#include "gui/gui.h"
#include "gui/text/res_module.h"
#include "model/script_services.h"
#include "odbc/dialog/odbc_connect_dialog.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "resources/res_ids.h"
#include "tests/agents/agent_test_environment.h"
#include "tests/codegen/odbc/server_model_fixture.h"
#include "tests/support/recording_main_view.h"
#include "tests/support/test_paths.h"

namespace reverse_round_trip {

// The query with every "%s" replaced by the database's name.
inline std::string with_database(const char* query, const std::string& database) {
  std::string text = query;
  for (std::size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s", at + database.size()))
    text.replace(at, 2, database);
  return text;
}

// A catalog view compared between two databases: one query over a database named by "%s", whose
// rows are keyed by their first column (the table's name) so that a difference names its table.
struct tCatalogView {
  const char* name;
  const char* query;
};
// The views every round trip compares, in their whole form: the tables with engine, collation
// and comment; the columns with type, character set, collation and comment; the indexes with
// kind, order and prefix; keys, foreign keys with rules, checks, triggers and views.
inline const tCatalogView kTablesView = {
    "TABLES",
    "SELECT TABLE_NAME, TABLE_TYPE, ENGINE, TABLE_COLLATION, TABLE_COMMENT FROM information_schema.TABLES"
    " WHERE TABLE_SCHEMA = '%s' ORDER BY TABLE_NAME"};
inline const tCatalogView kColumnsView = {
    "COLUMNS",
    "SELECT TABLE_NAME, COLUMN_NAME, ORDINAL_POSITION, COLUMN_DEFAULT, IS_NULLABLE, COLUMN_TYPE,"
    " CHARACTER_SET_NAME, COLLATION_NAME, COLUMN_COMMENT, EXTRA"
    " FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = '%s' ORDER BY TABLE_NAME, ORDINAL_POSITION"};
inline const tCatalogView kStatisticsView = {
    "STATISTICS",
    "SELECT TABLE_NAME, INDEX_NAME, NON_UNIQUE, SEQ_IN_INDEX, COLUMN_NAME, COLLATION, SUB_PART, INDEX_TYPE"
    " FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = '%s'"
    " ORDER BY TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX"};
inline const tCatalogView kKeyColumnsView = {
    "KEY_COLUMN_USAGE",
    "SELECT TABLE_NAME, CONSTRAINT_NAME, COLUMN_NAME, ORDINAL_POSITION, POSITION_IN_UNIQUE_CONSTRAINT,"
    " REFERENCED_TABLE_NAME, REFERENCED_COLUMN_NAME FROM information_schema.KEY_COLUMN_USAGE"
    " WHERE TABLE_SCHEMA = '%s' ORDER BY TABLE_NAME, CONSTRAINT_NAME, ORDINAL_POSITION"};
inline const tCatalogView kReferentialView = {
    "REFERENTIAL_CONSTRAINTS",
    "SELECT TABLE_NAME, CONSTRAINT_NAME, REFERENCED_TABLE_NAME, UNIQUE_CONSTRAINT_NAME, UPDATE_RULE,"
    " DELETE_RULE FROM information_schema.REFERENTIAL_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = '%s'"
    " ORDER BY TABLE_NAME, CONSTRAINT_NAME"};
inline const tCatalogView kChecksView = {
    "CHECK_CONSTRAINTS",
    "SELECT TABLE_NAME, CONSTRAINT_NAME, CHECK_CLAUSE FROM information_schema.CHECK_CONSTRAINTS"
    " WHERE CONSTRAINT_SCHEMA = '%s' ORDER BY TABLE_NAME, CONSTRAINT_NAME"};
inline const tCatalogView kTriggersView = {
    "TRIGGERS",
    "SELECT EVENT_OBJECT_TABLE, TRIGGER_NAME, EVENT_MANIPULATION, ACTION_TIMING, ACTION_STATEMENT"
    " FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = '%s' ORDER BY 1, 2"};
inline const tCatalogView kViewsView = {
    "VIEWS",
    "SELECT TABLE_NAME, REPLACE(VIEW_DEFINITION, '`%s`.', '') FROM information_schema.VIEWS"
    " WHERE TABLE_SCHEMA = '%s' ORDER BY TABLE_NAME"};

// Rows of every compared view of a database, by view and table ("rest of the row" lines).
using tCatalog = std::map<std::string, std::map<std::string, std::vector<std::string>>>;

// What differs between the two catalogs, view by view and table by table, as readable lines; a
// "VIEW table" entry of expected lists the copy's rows that stand explained, and fails as well
// when the copy no longer differs (so that a mend removes its entry). Empty when all is as said.
inline std::string catalog_differences(const std::vector<tCatalogView>& views, tCatalog& source,
                                       tCatalog& copy,
                                       const std::map<std::string, std::vector<std::string>>& expected) {
  std::string differences;
  for (const tCatalogView& view : views) {
    std::set<std::string> tables;
    for (const auto& [table, rows] : source[view.name]) tables.insert(table);
    for (const auto& [table, rows] : copy[view.name]) tables.insert(table);
    for (const std::string& table : tables) {
      const std::vector<std::string>& was = source[view.name][table];
      const std::vector<std::string>& is = copy[view.name][table];
      const auto listed = expected.find(std::string(view.name) + " " + table);
      if (listed != expected.end()) {
        if (was != is && is == listed->second) continue;
      } else if (was == is) {
        continue;
      }
      differences += std::string("== ") + view.name + " " + table + "\n";
      for (const std::string& row : was) differences += "  source: " + row + "\n";
      for (const std::string& row : is) differences += "  copy:   " + row + "\n";
    }
  }
  return differences;
}

// The main view the agent asks for the program's ODBC object.
class tOdbcMainView : public tRecordingMainView {
 public:
  using tRecordingMainView::tRecordingMainView;
  tOdbcObj* GetOdbcObj() override { return odbc_object(); }
};

// An agent that counts what it is asked to place on the diagram.
class tPlacingAgent : public agent_test::tTestAgent {
 public:
  bool PlaceObjects(tErd*, tNumList* numbers, tNumList*, bool, bool) override {
    placed += numbers != nullptr ? numbers->Count() : 0;
    return true;
  }
  int32_t placed = 0;
};

// The reverse-engineering machinery over a fixture of server models (tServerModelTest or one
// made from it).
template <class tBase>
class tReverseRoundTripOn : public tBase {
 protected:
  using tBase::CloseModel;
  using tBase::generator;
  using tBase::HasFatalFailure;
  using tBase::MariaRows;
  using tBase::model;
  using tBase::ModelFolder;
  using tBase::odbcHost;
  using tBase::temp;

  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    tBase::SetUp();
    if (HasFatalFailure()) return;
    if (!tGUI::Get().IsStarted()) tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    ASSERT_TRUE(tGUI::Get().SetResourceLibrary(test_resource_library()));
    main = std::make_unique<tOdbcMainView>(temp / "DALVO.INI");
    frame.Reset(new tMDIAppView());
    main->frame = frame.Get();
    install_model_importer();
  }
  void TearDown() override {
    set_reverse_selection_answerer(nullptr);
    win32_remove_script();
    tRunPasswords::ForgetAll();
    if (reverseAgent) {
      generator.reset();
      release_odbc_object();
      reverseAgent->GetModel()->Close();
      model.Reset(nullptr);
      reverseAgent.Reset(nullptr);
    }
    if (frame) frame->Kill();
    frame.Reset(nullptr);
    main.reset();
    tBase::TearDown();
  }

  // A new MYSQL 5 model made by a model agent, with a diagram to place on, and the settings the
  // designer chose in the new model dialog (by default declarative referential integrity).
  void MakeAgentModel(const std::string& name = "Reverse",
                      const std::vector<std::pair<std::string, std::string>>& settings = {
                          {"FRGN_CODE", "T"}, {"TRIG_CODE", "F"}}) {
    CloseModel();
    reverseAgent.Reset(new tPlacingAgent);
    ASSERT_TRUE(
        reverseAgent->CreateModel(name.c_str(), ModelFolder(name).c_str(), false, server_model::kMysql));
    model.Reset(reverseAgent->GetModel());
    for (const auto& [setting, value] : settings) model->PutSetting(setting.c_str(), value.c_str());
    odbcHost.model = model.Get();
    diagram.Reset(new tRecordingErd("--Main--"));
    reverseAgent->Diagrams().Add(diagram.Get());
  }

  // The agent's run over the chosen tables of the source with views, triggers and procedures.
  void ReverseEngineer(const odbc_servers::tServer& server, const std::vector<std::string>& tables) {
    model->PutSetting("CONNECT", server.dsn.c_str());
    model->PutSetting("USERID", server.user.c_str());
    tRunPasswords::Keep(tRunPasswords::ModelKey(model.Get(), server.dsn.c_str()), server.password);
    win32_install_script({{"DialogBox", IDOK, "", {}, {}}});
    set_reverse_selection_answerer([tables](tReverseSelection& selection) {
      selection.chosen = tables;
      selection.kinds.assign(selection.chosen.size(), 0);
      selection.options.views = selection.options.triggers = selection.options.procedures = true;
      return 1;
    });
    // The program makes its engine when the model's services first ask for one: the tables
    // read are checked with it against what a script can hold.
    tTemplateEngine* previousEngine = set_template_engine(&this->Engine());
    reverseAgent->ReverseEngineer(diagram.Get(), IDS_DBMS_TYPE_SQL, "Connect to an ODBC Source", false);
    set_template_engine(previousEngine);
  }

  // The rows of every compared catalog view of the database, by view and table.
  tCatalog Catalog(const std::vector<tCatalogView>& views, const std::string& database) {
    tCatalog catalog;
    for (const tCatalogView& view : views) {
      for (const std::string& row : MariaRows(with_database(view.query, database))) {
        const std::size_t bar = row.find('|');
        catalog[view.name][row.substr(0, bar)].push_back(bar == std::string::npos ? "" : row.substr(bar + 1));
      }
    }
    return catalog;
  }

  // The lines the templates wrote into the messages window since the host's call at that position.
  std::vector<std::string> TemplateMessagesSince(std::size_t position) const {
    std::vector<std::string> lines;
    for (std::size_t at = position; at < this->host.calls.size(); ++at)
      if (this->host.calls[at].rfind("message:", 0) == 0) lines.push_back(this->host.calls[at].substr(8));
    return lines;
  }

  // The lines of the messages window, one text.
  std::string Messages() const {
    std::string text;
    for (const std::string& line : main->messages) text += line + "\n";
    return text;
  }

  std::unique_ptr<tOdbcMainView> main;
  tRef<tMDIAppView> frame;
  agent_test::tRecordingProgress progressWindow;
  tRef<tPlacingAgent> reverseAgent;
  tRef<tRecordingErd> diagram;
};

using tReverseRoundTripTest = tReverseRoundTripOn<server_model::tServerModelTest>;

}  // namespace reverse_round_trip
