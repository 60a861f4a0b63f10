// The reverse-engineering round trip on MariaDB: a reference database made here is reverse
// engineered through the agent's run (connection dialog and selection answered by script, the
// program's importer installed) into a new MYSQL 5 model, the create script of that model is
// generated and run on a second, empty database, and the catalogs of the two databases are
// compared table by table.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "agents/model_agent.h"
#include "agents/model_importer_odbc.h"
#include "agents/reverse_selection_seam.h"
#include "gui/gui.h"
#include "gui/text/res_module.h"
#include "odbc/dialog/odbc_connect_dialog.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "resources/res_ids.h"
#include "tests/agents/agent_test_environment.h"
#include "tests/codegen/odbc/server_model_fixture.h"
#include "tests/support/recording_main_view.h"
#include "tests/support/test_paths.h"

namespace {

using Lines = std::vector<std::string>;

constexpr const char* kSource = "dalvo";  // the database of the MariaDB source's DSN
constexpr const char* kCopy = "dalvo_round_trip_copy";

// The reference database: every MYSQL 5 column type, composite keys, unique and descending
// indexes, self and multi-column foreign keys with every rule, a check, a trigger, a view, a
// procedure, defaults of every kind, names that are reserved words, in mixed case, with a blank
// and with a quote.
const char* const kReference[] = {
    "CREATE TABLE `Customer` (id INT NOT NULL, `Full Name` VARCHAR(60) NOT NULL DEFAULT 'nobody',"
    " `O'Brien` CHAR(3) DEFAULT 'x', PRIMARY KEY (id))",
    "CREATE TABLE `order` (order_no INT NOT NULL, line_no SMALLINT NOT NULL, customer_id INT NULL,"
    " created TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP, qty INT DEFAULT 1,"
    " price DECIMAL(10,2) DEFAULT 9.95, note VARCHAR(20) DEFAULT NULL, tag VARCHAR(36) DEFAULT (UUID()),"
    " PRIMARY KEY (order_no, line_no), UNIQUE KEY ux_order_note (note, created DESC),"
    " KEY ix_created (created DESC),"
    " CONSTRAINT fk_order_customer FOREIGN KEY (customer_id) REFERENCES `Customer` (id)"
    " ON DELETE SET NULL ON UPDATE CASCADE,"
    " CONSTRAINT ck_qty CHECK (qty > 0))",
    "CREATE TABLE `Line Item` (order_no INT NOT NULL, line_no SMALLINT NOT NULL, item_no INT NOT NULL,"
    " amount DOUBLE DEFAULT 0, PRIMARY KEY (order_no, line_no, item_no),"
    " CONSTRAINT fk_item_order FOREIGN KEY (order_no, line_no) REFERENCES `order` (order_no, line_no)"
    " ON DELETE CASCADE ON UPDATE RESTRICT)",
    "CREATE TABLE category (id INT NOT NULL, parent_id INT NULL, `select` VARCHAR(10) NOT NULL,"
    " PRIMARY KEY (id), UNIQUE KEY ux_select (`select`),"
    " CONSTRAINT fk_category_parent FOREIGN KEY (parent_id) REFERENCES category (id)"
    " ON DELETE RESTRICT ON UPDATE NO ACTION)",
    "CREATE TABLE types (id INT NOT NULL PRIMARY KEY, c_tinyint TINYINT, c_smallint SMALLINT,"
    " c_mediumint MEDIUMINT, c_bigint BIGINT, c_decimal DECIMAL(12,3), c_float FLOAT, c_double DOUBLE,"
    " c_bit BIT(8), c_date DATE, c_datetime DATETIME, c_timestamp TIMESTAMP NULL, c_time TIME,"
    " c_char CHAR(10), c_varchar VARCHAR(100), c_blob BLOB, c_longblob LONGBLOB, c_text TEXT,"
    " c_longtext LONGTEXT)",
    // The types the model's system has no base type of its own for.
    "CREATE TABLE narrowed (id INT NOT NULL PRIMARY KEY, c_year YEAR, c_binary BINARY(4),"
    " c_varbinary VARBINARY(16), c_tinyblob TINYBLOB, c_mediumblob MEDIUMBLOB, c_tinytext TINYTEXT,"
    " c_mediumtext MEDIUMTEXT, c_enum ENUM('a','bbb'), c_set SET('x','yy'))",
    "CREATE TRIGGER trg_order_qty BEFORE INSERT ON `order` FOR EACH ROW SET NEW.qty = NEW.qty + 1",
    "CREATE VIEW big_orders AS SELECT order_no, qty FROM `order` WHERE qty > 10",
    "CREATE PROCEDURE touch_customer() SELECT 1",
};

const char* const kTables[] = {"Customer", "order", "Line Item", "category", "types", "narrowed"};

// The catalog views compared, each as one query over a database named by "%s"; the rows of a
// table are keyed by their first column (the table's name) so that a difference names its table.
struct tCatalogView {
  const char* name;
  const char* query;
};
const tCatalogView kViews[] = {
    {"COLUMNS",
     "SELECT TABLE_NAME, COLUMN_NAME, ORDINAL_POSITION, COLUMN_DEFAULT, IS_NULLABLE, COLUMN_TYPE, EXTRA"
     " FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = '%s' ORDER BY TABLE_NAME, ORDINAL_POSITION"},
    {"STATISTICS",
     "SELECT TABLE_NAME, INDEX_NAME, NON_UNIQUE, SEQ_IN_INDEX, COLUMN_NAME, COLLATION, INDEX_TYPE"
     " FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = '%s'"
     " ORDER BY TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX"},
    {"KEY_COLUMN_USAGE",
     "SELECT TABLE_NAME, CONSTRAINT_NAME, COLUMN_NAME, ORDINAL_POSITION, POSITION_IN_UNIQUE_CONSTRAINT,"
     " REFERENCED_TABLE_NAME, REFERENCED_COLUMN_NAME FROM information_schema.KEY_COLUMN_USAGE"
     " WHERE TABLE_SCHEMA = '%s' ORDER BY TABLE_NAME, CONSTRAINT_NAME, ORDINAL_POSITION"},
    {"REFERENTIAL_CONSTRAINTS",
     "SELECT TABLE_NAME, CONSTRAINT_NAME, REFERENCED_TABLE_NAME, UNIQUE_CONSTRAINT_NAME, UPDATE_RULE,"
     " DELETE_RULE FROM information_schema.REFERENTIAL_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = '%s'"
     " ORDER BY TABLE_NAME, CONSTRAINT_NAME"},
    {"CHECK_CONSTRAINTS",
     "SELECT TABLE_NAME, CONSTRAINT_NAME, CHECK_CLAUSE FROM information_schema.CHECK_CONSTRAINTS"
     " WHERE CONSTRAINT_SCHEMA = '%s' ORDER BY TABLE_NAME, CONSTRAINT_NAME"},
    {"TRIGGERS",
     "SELECT EVENT_OBJECT_TABLE, TRIGGER_NAME, EVENT_MANIPULATION, ACTION_TIMING, ACTION_STATEMENT"
     " FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = '%s' ORDER BY 1, 2"},
    {"VIEWS",
     "SELECT TABLE_NAME, REPLACE(VIEW_DEFINITION, '`%s`.', '') FROM information_schema.VIEWS"
     " WHERE TABLE_SCHEMA = '%s' ORDER BY TABLE_NAME"},
    {"ROUTINES",
     "SELECT ROUTINE_NAME, ROUTINE_TYPE, DATA_TYPE, ROUTINE_DEFINITION FROM information_schema.ROUTINES"
     " WHERE ROUTINE_SCHEMA = '%s' ORDER BY ROUTINE_NAME"},
};

std::string with_database(const char* query, const std::string& database) {
  std::string text = query;
  for (std::size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s", at + database.size()))
    text.replace(at, 2, database);
  return text;
}

// The main view the agent asks for the program's ODBC object.
class tOdbcMainView : public tRecordingMainView {
 public:
  using tRecordingMainView::tRecordingMainView;
  tOdbcObj* GetOdbcObj() override { return odbc_object(); }
};

class tPlacingAgent : public agent_test::tTestAgent {
 public:
  bool PlaceObjects(tErd*, tNumList* numbers, tNumList*, bool, bool) override {
    placed += numbers != nullptr ? numbers->Count() : 0;
    return true;
  }
  int32_t placed = 0;
};

class ReverseRoundTripTest : public server_model::tServerModelTest {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    tServerModelTest::SetUp();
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
    tServerModelTest::TearDown();
  }

  // A new MYSQL 5 model made by a model agent, with a diagram to place on.
  void MakeAgentModel() {
    CloseModel();
    reverseAgent.Reset(new tPlacingAgent);
    ASSERT_TRUE(
        reverseAgent->CreateModel("Reverse", ModelFolder("Reverse").c_str(), false, server_model::kMysql));
    model.Reset(reverseAgent->GetModel());
    // Declarative referential integrity, as the new model dialog sets it when chosen.
    model->PutSetting("FRGN_CODE", "T");
    model->PutSetting("TRIG_CODE", "F");
    odbcHost.model = model.Get();
    diagram.Reset(new tRecordingErd("--Main--"));
    reverseAgent->Diagrams().Add(diagram.Get());
  }

  // The agent's run over the chosen tables with views, triggers and procedures.
  void ReverseEngineer(const odbc_servers::tServer& maria) {
    model->PutSetting("CONNECT", maria.dsn.c_str());
    model->PutSetting("USERID", maria.user.c_str());
    tRunPasswords::Keep(tRunPasswords::ModelKey(model.Get(), maria.dsn.c_str()), maria.password);
    win32_install_script({{"DialogBox", IDOK, "", {}, {}}});
    set_reverse_selection_answerer([](tReverseSelection& selection) {
      selection.chosen.assign(std::begin(kTables), std::end(kTables));
      selection.kinds.assign(selection.chosen.size(), 0);
      selection.options.views = selection.options.triggers = selection.options.procedures = true;
      return 1;
    });
    reverseAgent->ReverseEngineer(diagram.Get(), IDS_DBMS_TYPE_SQL, "Connect to an ODBC Source", false);
  }

  // The rows of every compared catalog view of the database, by view and table.
  std::map<std::string, std::map<std::string, Lines>> Catalog(const std::string& database) {
    std::map<std::string, std::map<std::string, Lines>> catalog;
    for (const tCatalogView& view : kViews) {
      for (const std::string& row : MariaRows(with_database(view.query, database))) {
        const std::size_t bar = row.find('|');
        catalog[view.name][row.substr(0, bar)].push_back(bar == std::string::npos ? "" : row.substr(bar + 1));
      }
    }
    return catalog;
  }

  std::unique_ptr<tOdbcMainView> main;
  tRef<tMDIAppView> frame;
  agent_test::tRecordingProgress progressWindow;
  tRef<tPlacingAgent> reverseAgent;
  tRef<tRecordingErd> diagram;
};

// What still differs after the round trip: the copy's rows of a catalog view's table, each
// difference explained where it is listed. A listed table that no longer differs fails too, so
// that a mend removes its entry.
const std::map<std::string, Lines> kExpectedCopy = {
    // Types without a base type of their own become the nearest wider one; ENUM and SET a VARCHAR
    // as long as their longest value and all their values.
    {"COLUMNS narrowed",
     {"id|1||NO|int(11)|", "c_year|2|NULL|YES|smallint(6)|", "c_binary|3|NULL|YES|blob|",
      "c_varbinary|4|NULL|YES|blob|", "c_tinyblob|5|NULL|YES|blob|", "c_mediumblob|6|NULL|YES|longblob|",
      "c_tinytext|7|NULL|YES|text|", "c_mediumtext|8|NULL|YES|longtext|", "c_enum|9|NULL|YES|varchar(3)|",
      "c_set|10|NULL|YES|varchar(4)|"}},
    // NO ACTION is read as the model's "no action" rule, which the MYSQL 5 script writes as RESTRICT
    // (the same behaviour on InnoDB).
    {"REFERENTIAL_CONSTRAINTS category", {"fk_category_parent|category|PRIMARY|RESTRICT|RESTRICT"}},
    // The database's trigger takes over the entity's automatic trigger of its event and keeps its
    // automatic action, whose script is the integrity code only: the trigger's own code is not
    // generated.
    {"TRIGGERS order", {}},
};

TEST_F(ReverseRoundTripTest, MariaDbDatabaseSurvivesReverseEngineeringAndGeneration) {
  if (!Maria(kSource)) {
    if (HasFailure()) return;
    GTEST_SKIP() << odbc_servers::tOdbcServers::Get().Maria().missing;
  }
  std::string reference;
  for (const char* statement : kReference) reference += std::string(statement) + "\n;\n";
  ASSERT_TRUE(MariaRun(reference));
  release_odbc_object();

  MakeAgentModel();
  ASSERT_FALSE(HasFatalFailure());
  ReverseEngineer(odbc_servers::tOdbcServers::Get().Maria());
  EXPECT_TRUE(main->boxes.empty()) << main->boxes.front();
  std::string messages;
  for (const std::string& line : main->messages) messages += line + "\n";
  // The entities and the view.
  EXPECT_EQ(reverseAgent->placed, static_cast<int32_t>(std::size(kTables)) + 1) << messages;

  std::string error;
  const std::string script = Script("round_trip.sql", kCrDBCreate, error);
  ASSERT_TRUE(error.empty()) << error;
  release_odbc_object();
  ASSERT_TRUE(Maria(kCopy));  // a new, empty database
  EXPECT_TRUE(MariaRun(script)) << script;

  auto source = Catalog(kSource);
  auto copy = Catalog(kCopy);
  std::string differences;
  for (const tCatalogView& view : kViews) {
    std::set<std::string> tables;
    for (const auto& [table, rows] : source[view.name]) tables.insert(table);
    for (const auto& [table, rows] : copy[view.name]) tables.insert(table);
    for (const std::string& table : tables) {
      const Lines& was = source[view.name][table];
      const Lines& is = copy[view.name][table];
      const auto expected = kExpectedCopy.find(std::string(view.name) + " " + table);
      if (expected != kExpectedCopy.end()) {
        if (was != is && is == expected->second) continue;
      } else if (was == is) {
        continue;
      }
      differences += std::string("== ") + view.name + " " + table + "\n";
      for (const std::string& row : was) differences += "  source: " + row + "\n";
      for (const std::string& row : is) differences += "  copy:   " + row + "\n";
    }
  }
  EXPECT_TRUE(differences.empty()) << differences << "\nscript:\n" << script << "\nmessages:\n" << messages;
}

}  // namespace
