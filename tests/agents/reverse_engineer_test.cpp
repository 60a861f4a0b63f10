// Reverse engineering through ODBC on real sources (an SQLite file, a throwaway PostgreSQL
// cluster): the connection dialog answered by script, the selection by a scripted answerer, the
// catalog read by the real readers and handed to a recording importer; its order, arguments and
// progress, the failures it reports, attaching, the model's switches, what is placed, the wait
// cursor, and no password left in either model folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "agents/model_agent.h"
#include "agents/reverse_selection_seam.h"
#include "model/data_model.h"
#include "odbc/dialog/odbc_connect_dialog.h"
#include "odbc/odbc_host.h"
#include "odbc/odbc_obj.h"
#include "platform/os/path.h"
#include "platform/win32/test_seam.h"
#include "resources/res_ids.h"
#include "tests/agents/agent_test_environment.h"
#include "tests/agents/recording_importer.h"
#include "tests/odbc/odbc_test_support.h"
#include "tests/support/odbc_servers.h"

namespace reverse_engineer_test {

namespace {

using Lines = std::vector<std::string>;

constexpr const char* kOdbcCaption = "Connect to an ODBC Source";
constexpr const char* kSqliteSystem = "DB2";         // read through the drivers' catalog functions
constexpr const char* kPostgresSystem = "INFORMIX";  // read through the GET templates below as well

// GET templates on PostgreSQL's information_schema for the kinds the catalog functions lack.
std::vector<odbc_test::tDdlRow> postgres_templates() {
  const char* s = kPostgresSystem;
  return {
      {s, "CONSTRAINT", "GET",
       "SELECT c.constraint_schema, t.table_name, NULL, c.constraint_name, NULL, NULL, c.check_clause"
       " FROM information_schema.check_constraints c JOIN information_schema.table_constraints t"
       " ON t.constraint_schema = c.constraint_schema AND t.constraint_name = c.constraint_name"
       " WHERE t.table_schema LIKE '%s' AND t.table_name = '%s' AND c.constraint_name LIKE '%s'"
       " AND c.check_clause NOT LIKE '% IS NOT NULL' AND '%s' = '%' ORDER BY c.constraint_name"},
      {s, "VIEW", "GET",
       "SELECT table_schema, table_name, NULL, NULL, view_definition FROM information_schema.views"
       " WHERE table_schema LIKE '%s' AND table_name LIKE '%s' AND table_schema = 'rev'"},
      {s, "SEQUENCE", "GET",
       "SELECT sequence_schema, sequence_name, start_value, increment FROM information_schema.sequences"
       " WHERE sequence_schema LIKE '%s' AND sequence_name LIKE '%s'"},
      {s, "SEQUENCE", "OPTION", "START;INCREMENT;"},
      {s, "DEFAULT", "GET", "SELECT 'rev', 'd_zero', NULL, NULL, '0'"},
      {s, "RULE", "GET", "SELECT 'rev', 'r_positive', NULL, NULL, 'total >= 0'"},
      {s, "DOMAIN", "GET",
       "SELECT domain_schema, domain_name, data_type, numeric_precision, character_maximum_length,"
       " numeric_scale, 1, 0, NULL, NULL, domain_default"
       " FROM information_schema.domains WHERE domain_schema LIKE '%s' AND domain_name LIKE '%s' ORDER BY 2"},
      {s, "DataType", "GET",
       "SELECT n.nspname, t.typname, 'Object', NULL, NULL, NULL, NULL, NULL, NULL, NULL, t.typname"
       " FROM pg_type t JOIN pg_namespace n ON n.oid = t.typnamespace JOIN pg_class c ON c.oid = t.typrelid"
       " WHERE c.relkind = 'c' AND n.nspname LIKE '%s' AND t.typname LIKE '%s' ORDER BY t.typname"},
      {s, "DataType_Attr", "GET",
       "SELECT udt_schema, udt_name, attribute_name, data_type, numeric_precision, character_maximum_length,"
       " numeric_scale, NULL FROM information_schema.attributes WHERE udt_schema LIKE '%s' AND udt_name = "
       "'%s'"
       " ORDER BY ordinal_position"},
      {s, "STORAGE", "GET", "SELECT 'main_storage', 1"},
      {s, "STORAGE", "OPTION", "NUMBER;"},
  };
}

// A system whose table listing fails, for the warning that carries the driver's text.
constexpr const char* kBrokenSystem = "SYBASE";

class tOdbcMainView : public tRecordingMainView {
 public:
  using tRecordingMainView::tRecordingMainView;
  tOdbcObj* GetOdbcObj() override { return odbc_object(); }
};

class tRememberedSettings : public tOdbcDialogSettings {
 public:
  tTmpStr Read(const tStr& key) override {
    const auto found = values.find(key.Str());
    return tTmpStr(found != values.end() ? found->second.c_str() : "");
  }
  void Write(const tStr& key, const tStr& value) override {
    if (value.IsEmpty())
      values.erase(key.Str());
    else
      values[key.Str()] = value.Str();
  }
  std::map<std::string, std::string> values;
};

// The agent with what it places and reports changed recorded.
class tReverseAgent : public agent_test::tTestAgent {
 public:
  bool PlaceObjects(tErd*, tNumList* numbers, tNumList* kinds, bool updateEmbedded,
                    bool interactive) override {
    std::string text;
    for (int32_t index = 0; numbers != nullptr && index < numbers->Count(); ++index)
      text += (index > 0 ? " " : "") + std::to_string(numbers->Get(index)) + "/" +
              std::to_string(kinds != nullptr ? kinds->Get(index) : 0);
    placed.push_back(text + (updateEmbedded ? " embedded" : "") + (interactive ? " interactive" : ""));
    return true;
  }
  void OnEntityChanged(int32_t entityId) override {
    reportedChanged.push_back(entityId);
    tTestAgent::OnEntityChanged(entityId);
  }
  std::vector<std::string> placed;
  std::vector<int32_t> reportedChanged;
};

// What the scripted selection chooses, and what it was offered.
struct tChoice {
  Lines names;
  std::vector<int32_t> kinds;
  std::string owner;
  tReverseOptions options;
  int32_t result = 1;
  std::function<void()> meanwhile;  // runs while the dialog is open
};

tChoice pick(Lines names, std::vector<int32_t> kinds, std::string owner = "") {
  tChoice choice;
  choice.names = std::move(names);
  choice.kinds = std::move(kinds);
  choice.owner = std::move(owner);
  return choice;
}

class ReverseEngineerTest : public agent_test::tAgentModelTest {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Servers();  // the driver manager keeps the ini paths it sees first
    model_rows::tModelRowsTest::SetUp();
    if (HasFatalFailure()) return;
    // The three systems stand for a reader on the catalog functions alone, one on the GET
    // templates below and one whose table listing fails: their shipped DDL rows go first.
    model_test::delete_rows(dataFolder + "/ddl", "DBMS", {kSqliteSystem, kPostgresSystem, kBrokenSystem});
    if (HasFatalFailure()) return;
    std::vector<odbc_test::tDdlRow> rows = postgres_templates();
    rows.push_back(
        {kBrokenSystem, "TABLE", "GET", "SELECT no_such_column FROM no_such_table WHERE '%s' = '%s'"});
    odbc_test::append_ddl_rows(dataFolder, rows);
    main = std::make_unique<tOdbcMainView>(temp / "DALVO.INI");
    frame.Reset(new tMDIAppView());
    main->frame = frame.Get();
    previousHost = set_odbc_host(&host);
    // Every test starts from an empty SQLite file (the tests of one run share the source).
    std::remove(Servers().SqliteFile().c_str());
    previousSettings = set_odbc_dialog_settings(&settings);
    tRunPasswords::ForgetAll();
  }
  void TearDown() override {
    set_reverse_selection_answerer(nullptr);
    win32_remove_script();
    release_odbc_object();
    tRunPasswords::ForgetAll();
    set_odbc_dialog_settings(previousSettings);
    set_odbc_host(previousHost);
    host.model = nullptr;
    tAgentModelTest::TearDown();
  }

  static odbc_servers::tOdbcServers& Servers() { return odbc_servers::tOdbcServers::Get(); }

  // A new model in a folder of its own for each call.
  void MakeModel(const std::string& dbms) {
    CloseAgentModel();
    modelAgent.Reset(new tReverseAgent);
    const std::string name = "Shop" + std::to_string(++models);
    ASSERT_TRUE(modelAgent->CreateModel(name.c_str(), ModelFolder(name).c_str(), false, dbms.c_str()));
    model.Reset(modelAgent->GetModel());
    host.model = model.Get();
    progressWindow.log.clear();
    diagram = AddDiagram("--Main--");
  }
  tReverseAgent* Agent() { return static_cast<tReverseAgent*>(modelAgent.Get()); }

  // Statements on a connection of the test's own to the source.
  void Exec(const std::string& dsn, const std::string& text, const std::string& user = "",
            const std::string& password = "") {
    tOdbcObj* odbc = odbc_object();
    ASSERT_TRUE(odbc->Connect("setup", false, false, user.c_str(), password.c_str(), ("DSN=" + dsn).c_str(),
                              "", nullptr))
        << odbc->LastError.Str();
    EXPECT_TRUE(odbc_succeeded(odbc->Execute(text.c_str(), nullptr, "setup", ";", true, false)))
        << text << "\n"
        << odbc->LastError.Str();
    odbc->Disconnect("setup", "");
  }

  // The connection dialog accepts the model's own source (reverse engineering) or the
  // remembered one with its DBMS (attaching); a password is the one kept for this run.
  void ScriptConnect(const std::string& dsn, const std::string& user = "", const std::string& password = "") {
    model->PutSetting("CONNECT", dsn.c_str());
    model->PutSetting("USERID", user.c_str());
    if (!password.empty()) tRunPasswords::Keep(tRunPasswords::ModelKey(model.Get(), dsn.c_str()), password);
    win32_install_script({{"DialogBox", IDOK, "", {}, {}}});
  }
  void ScriptAttach(const std::string& dsn, const std::string& dbms, const std::string& user = "",
                    const std::string& password = "") {
    settings.values["odbc source"] = dsn;
    settings.values["odbc uid"] = user;
    settings.values["odbc dbms"] = dbms;
    if (!password.empty()) tRunPasswords::Keep("odbc password", password);
    win32_install_script({{"DialogBox", IDOK, "", {}, {}}});
  }
  void Choose(const tChoice& choice) {
    set_reverse_selection_answerer([this, choice](tReverseSelection& selection) {
      offered.push_back(selection);
      if (choice.meanwhile) choice.meanwhile();
      selection.chosen = choice.names;
      selection.kinds = choice.kinds;
      selection.owner = choice.owner;
      selection.options = choice.options;
      return choice.result;
    });
  }
  void Run(bool attach) { Agent()->ReverseEngineer(diagram, IDS_DBMS_TYPE_SQL, kOdbcCaption, attach); }
  Lines Progress() const { return progressWindow.log; }

  odbc_test::tRecordingHost host;
  tOdbcHost* previousHost = nullptr;
  tRememberedSettings settings;
  tOdbcDialogSettings* previousSettings = nullptr;
  agent_test::tRecordingImporter importer;
  std::vector<tReverseSelection> offered;
  tRecordingErd* diagram = nullptr;
  int models = 0;
};

const char* kShopTables =
    "CREATE TABLE customer (id INTEGER PRIMARY KEY, name VARCHAR(40));"
    "CREATE TABLE orders (id INTEGER PRIMARY KEY, customer_id INTEGER REFERENCES customer (id),"
    " total NUMERIC(10,2));"
    "CREATE INDEX ix_orders_total ON orders (total);";

TEST_F(ReverseEngineerTest, SqliteTablesRelationshipsAndIndexesReachTheImporterInOrder) {
  ODBC_REQUIRE_SERVER(Servers().Sqlite());
  MakeModel(kSqliteSystem);
  Exec("dalvo_sqlite", kShopTables);
  ScriptConnect("dalvo_sqlite");
  Choose(pick({"customer", "orders"}, {0, 0}));
  const int32_t waitBefore = frame->GetWaitCount();
  Run(false);

  ASSERT_EQ(win32_exchanges().size(), 1u);
  EXPECT_EQ(win32_exchanges()[0].caption, kOdbcCaption);
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_TRUE(offered[0].optionsDialog) << "reverse engineering an SQL source shows the options dialog";
  EXPECT_EQ(offered[0].source, "dalvo_sqlite");
  const std::string link = " link=ODBC;DSN=dalvo_sqlite user=";
  EXPECT_EQ(
      importer.calls,
      (Lines{"table customer (id,name) item=customer model=DB2 source=" + link + " types",
             "table orders (id,customer_id,total) item=orders model=DB2 source=" + link + " types",
             // customer's out-going key is orders' in-coming one: each table reads both.
             "relation customer->orders(customer_id) 50 link=ODBC;DSN=dalvo_sqlite",
             "relation customer->orders(customer_id) 66 link=ODBC;DSN=dalvo_sqlite",
             "indexes 401 customer [sqlite_autoindex_0] 83",
             "indexes 402 orders [sqlite_autoindex_0,ix_orders_total] 100", "mark   401", "mark   402"}));
  // No optional kind asked for and no storage readable: only the tables' progress, in thirds;
  // then the index definitions are rebuilt under a progress of their own.
  const Lines tables = {"start Reverse Engineer...",
                        "step Reverse Engineering Table customer 16",
                        "step Reverse Engineering Table orders 33",
                        "step Reverse Engineering Relationships of Table customer 50",
                        "step Reverse Engineering Relationships of Table orders 66",
                        "step Reverse Engineering Indexes of Table customer 83",
                        "step Reverse Engineering Indexes of Table orders 100",
                        "end"};
  const Lines progress = Progress();
  ASSERT_GT(progress.size(), tables.size() + 1);
  EXPECT_EQ(Lines(progress.begin(), progress.begin() + static_cast<std::ptrdiff_t>(tables.size())), tables);
  EXPECT_EQ(progress[tables.size()], "start Updating Indexes");
  EXPECT_EQ(progress.back(), "end");
  EXPECT_EQ(Agent()->placed, Lines{"401/1 402/1 embedded interactive"});
  EXPECT_EQ(Agent()->completed, Lines{"--Main--"});
  EXPECT_TRUE(main->messages.empty());
  EXPECT_TRUE(main->boxes.empty());
  // The connection stays for later use; the switches end as they started.
  EXPECT_TRUE(odbc_object()->IsConnected("dalvo_sqlite"));
  EXPECT_TRUE(model->immediateIndexUpkeep);
  EXPECT_TRUE(model->askForeignIndex);
  EXPECT_FALSE(model->offerForeignIndex);
  EXPECT_EQ(frame->GetWaitCount(), waitBefore);
}

TEST_F(ReverseEngineerTest, ATableDroppedAfterTheListingIsReportedAndTheLaterPassesAreSkipped) {
  ODBC_REQUIRE_SERVER(Servers().Sqlite());
  MakeModel(kSqliteSystem);
  Exec("dalvo_sqlite", "CREATE TABLE a (x INT); CREATE TABLE b (y INT); CREATE TABLE c (z INT);");
  ScriptConnect("dalvo_sqlite");
  tChoice choice = pick({"a", "b", "c"}, {0, 0, 0});
  choice.meanwhile = [] {
    EXPECT_TRUE(
        odbc_succeeded(odbc_object()->Execute("DROP TABLE b", nullptr, "dalvo_sqlite", ";", true, false)))
        << odbc_object()->LastError.Str();
  };
  Choose(choice);
  Run(false);

  EXPECT_EQ(importer.Of("table").size(), 2u);
  EXPECT_TRUE(importer.Of("relation").empty());
  EXPECT_TRUE(importer.Of("indexes").empty());
  EXPECT_TRUE(importer.Of("mark").empty()) << "the keys no longer stand for their tables";
  // Under the heading of the progress window that was showing.
  EXPECT_EQ(
      main->messages,
      (Lines{
          "\r\n  Reverse Engineer...\r\n==============================",
          "Cannot Reverse Engineer Fields of Entity b\r\nThe source gives no columns for this table: it may "
          "have been dropped or renamed since the tables were listed."}));
  EXPECT_EQ(Agent()->placed, Lines{"401/1 402/1 embedded interactive"}) << "the others are still placed";
  EXPECT_EQ(std::count(main->calls.begin(), main->calls.end(), "ShowMessages"), 1);
  EXPECT_EQ(Progress().back(), "end");
}

TEST_F(ReverseEngineerTest, NoTablesInTheSourceWarnsWithTheDriversTextWhenItGaveOne) {
  ODBC_REQUIRE_SERVER(Servers().Sqlite());
  struct tCase {
    const char* dbms;
    bool attach;
    std::string warningStart;
    const char* errorPart;  // in the second line; null: no second line
  };
  const tCase cases[] = {
      {kSqliteSystem, false, "No Tables found in Source", nullptr},           // an empty file
      {kBrokenSystem, true, "No Tables found in Source\n", "no_such_table"},  // a listing that fails
  };
  for (const tCase& one : cases) {
    MakeModel(one.dbms);
    main->boxes.clear();
    offered.clear();
    if (one.attach)
      ScriptAttach("dalvo_sqlite", one.dbms);
    else
      ScriptConnect("dalvo_sqlite");
    Choose(pick({"anything"}, {0}));
    Run(one.attach);
    ASSERT_EQ(main->boxes.size(), 1u) << one.dbms;
    const std::string& warning = main->boxes[0];
    if (one.errorPart == nullptr) {
      EXPECT_EQ(warning, one.warningStart);
    } else {
      EXPECT_EQ(warning.rfind(one.warningStart, 0), 0u) << warning;
      EXPECT_NE(warning.find(one.errorPart), std::string::npos) << warning;
    }
    EXPECT_TRUE(offered.empty()) << "nothing to choose from";
    EXPECT_TRUE(importer.calls.empty());
    EXPECT_EQ(odbc_object()->IsConnected("dalvo_sqlite"), !one.attach) << "attaching closes its connection";
    odbc_object()->DisconnectAll();
  }
}

TEST_F(ReverseEngineerTest, AttachingReadsNoOptionsAndClosesTheConnectionAlsoAfterCancel) {
  ODBC_REQUIRE_SERVER(Servers().Sqlite());
  struct tCase {
    int32_t result;
    Lines calls;
  };
  const std::string link = " link=ODBC;DSN=dalvo_sqlite user=scott attached types";
  const tCase cases[] = {
      {0, {}},
      {1,
       {"table orders (id,customer_id,total) item=orders model=DB2 source=ORACLE" + link,
        "relation customer->orders(customer_id) 66 link=ODBC;DSN=dalvo_sqlite attached",
        "indexes 401 orders [sqlite_autoindex_0,ix_orders_total] 100 attached", "mark   401"}},
  };
  bool made = false;
  for (const tCase& one : cases) {
    MakeModel(kSqliteSystem);
    if (!made) Exec("dalvo_sqlite", kShopTables);
    made = true;
    offered.clear();
    importer.calls.clear();
    progressWindow.log.clear();
    // The remembered DBMS is the source's; the user id the model's entities keep.
    ScriptAttach("dalvo_sqlite", "ORACLE", "scott");
    tChoice choice = pick({"orders"}, {0});
    choice.result = one.result;
    choice.options.views = choice.options.sequences = true;  // what the pick list cannot ask
    Choose(choice);
    Run(true);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_FALSE(offered[0].optionsDialog);
    EXPECT_EQ(offered[0].tables, (Lines{"customer", "orders"})) << "the pick list's names, sorted";
    EXPECT_EQ(offered[0].linkConnect, "ODBC;DSN=dalvo_sqlite");
    EXPECT_EQ(importer.calls, one.calls) << "result " << one.result;
    EXPECT_TRUE(importer.Of("view").empty());
    EXPECT_FALSE(odbc_object()->IsConnected("dalvo_sqlite")) << "result " << one.result;
    if (one.result == 0) {
      EXPECT_TRUE(Progress().empty());
    }
  }
}

TEST_F(ReverseEngineerTest, AttachingFromParadoxConnectsToTheChosenSourceAndLinksTheFolder) {
  ODBC_REQUIRE_SERVER(Servers().Sqlite());
  MakeModel(kSqliteSystem);
  Exec("dalvo_sqlite", "CREATE TABLE shop_table (x INT);");
  const std::string folder = "/data/paradox files";
  settings.values["paradox source"] = "dalvo_paradox";  // a source the Paradox filter finds
  settings.values["paradox dir"] = folder;
  win32_install_script({{"DialogBox", IDOK, "", {}, {}}});
  Choose(pick({"shop_table"}, {0}));
  Agent()->ReverseEngineer(diagram, IDS_DBMS_PARADOX, "Connect to a Paradox DataBase", true);

  ASSERT_EQ(win32_exchanges().size(), 1u);
  EXPECT_EQ(win32_exchanges()[0].caption, "Connect to a Paradox DataBase");
  ASSERT_EQ(offered.size(), 1u) << (main->boxes.empty() ? "" : main->boxes[0]);
  EXPECT_FALSE(offered[0].optionsDialog);
  EXPECT_EQ(offered[0].tables, Lines{"shop_table"});
  // The folder comes back from the dialog with its final backslash.
  const std::string link = "Paradox 4.x;DATABASE=" + folder + "\\";
  EXPECT_EQ(offered[0].linkConnect, link);
  EXPECT_EQ(importer.Of("table"),
            Lines{"table shop_table (x) item=shop_table model=DB2 source=PARADOX link=" + link +
                  " user= attached types"});
  EXPECT_FALSE(odbc_object()->IsConnected("dalvo_paradox"));
}

TEST_F(ReverseEngineerTest, AnEntityAlreadyInTheModelIsUpdatedAndReportedAndAVfpModelReadsNoRelationships) {
  ODBC_REQUIRE_SERVER(Servers().Sqlite());
  struct tCase {
    const char* dbms;
    bool relationships;
  };
  bool made = false;
  for (const tCase& one : {tCase{kSqliteSystem, true}, tCase{"VFP", false}}) {
    MakeModel(one.dbms);
    if (!made) Exec("dalvo_sqlite", kShopTables);
    made = true;
    importer.calls.clear();
    importer.nextEntity = 401;
    AddRow(kDdEnt, {{"IDENTIFIER", "101"}, {"NAME", "CUSTOMER"}});
    ScriptConnect("dalvo_sqlite");
    Choose(pick({"customer", "orders"}, {2, 0}));
    Run(false);
    EXPECT_EQ(Agent()->placed, Lines{"401/1 embedded interactive"})
        << one.dbms << ": the updated one is not offered";
    ASSERT_FALSE(Agent()->reportedChanged.empty()) << one.dbms;
    EXPECT_EQ(Agent()->reportedChanged[0], 101) << one.dbms << ": the table pass reports it first";
    EXPECT_EQ(!importer.Of("relation").empty(), one.relationships) << one.dbms;
    EXPECT_EQ(importer.Of("indexes").size(), 2u) << one.dbms;
    EXPECT_TRUE(Agent()->ChangedEntities().Count() == 0) << one.dbms << ": the reports were applied";
    odbc_object()->DisconnectAll();
  }
}

TEST_F(ReverseEngineerTest, TheConnectionStepEndsOnlyTheWaitCursorLevelItBegan) {
  ODBC_REQUIRE_SERVER(Servers().Sqlite());
  MakeModel(kSqliteSystem);
  struct tCase {
    const char* name;
    std::function<void()> script;
    const char* warningPart;  // null: no warning
  };
  const tCase cases[] = {
      {"cancelled",
       [] {
         win32_install_script({{"DialogBox", IDCANCEL, "", {}, {}}});
       },
       nullptr},
      // A source whose server is not running: the driver's reason is shown.
      {"not connected", [this] { ScriptConnect("dalvo_maria", "nobody"); }, "dalvo_maria"},
  };
  for (const tCase& one : cases) {
    main->boxes.clear();
    offered.clear();
    Choose(pick({"customer"}, {0}));
    one.script();
    frame->BeginWaitCursor(-1);  // a level of the caller's, which the run must leave alone
    Run(false);
    EXPECT_EQ(frame->GetWaitCount(), 1) << one.name;
    frame->EndWaitCursor(true);
    EXPECT_TRUE(offered.empty()) << one.name;
    if (one.warningPart == nullptr) {
      EXPECT_TRUE(main->boxes.empty()) << one.name;
    } else {
      ASSERT_EQ(main->boxes.size(), 1u) << one.name;
    }
  }
}

TEST_F(ReverseEngineerTest, WithoutAnImporterNothingIsAskedAndTheUserIsTold) {
  MakeModel(kSqliteSystem);
  set_model_importer(nullptr);
  win32_install_script({{"DialogBox", IDOK, "", {}, {}}});
  Run(false);
  set_model_importer(&importer);
  EXPECT_TRUE(win32_exchanges().empty()) << "no connection dialog";
  ASSERT_EQ(main->boxes.size(), 1u);
  EXPECT_EQ(main->boxes[0],
            "Reverse engineering cannot take objects into this model: no importer of dictionary objects is "
            "installed.");
}

// ---------------------------------------------------------------------------------------------
// PostgreSQL

TEST_F(ReverseEngineerTest, PostgresOptionalKindsChecksAndViewsAreReadInOrderAndNoPasswordIsKept) {
  const odbc_servers::tServer& pg = Servers().Postgres();
  ODBC_REQUIRE_SERVER(pg);
  MakeModel(kPostgresSystem);
  Exec(pg.dsn,
       "DROP SCHEMA IF EXISTS rev CASCADE; CREATE SCHEMA rev;"
       "CREATE DOMAIN rev.amount AS NUMERIC(10,2);"
       "CREATE TYPE rev.address AS (street VARCHAR(40), zip NUMERIC(5), city TEXT);"
       "CREATE TABLE rev.customer (id INT PRIMARY KEY, name VARCHAR(40));"
       "CREATE TABLE rev.orders (id INT PRIMARY KEY, customer_id INT REFERENCES rev.customer (id),"
       " total rev.amount, CONSTRAINT ck_total CHECK (total >= 0));"
       "CREATE INDEX ix_orders_total ON rev.orders (total);"
       "CREATE VIEW rev.big_orders AS SELECT id, total FROM rev.orders WHERE total > 100;"
       "CREATE SEQUENCE rev.seq_orders START 100 INCREMENT 5;",
       pg.user, pg.password);

  // Reverse engineering with the password typed (and kept for this run) in the dialog.
  ScriptConnect(pg.dsn, pg.user, pg.password);
  tChoice choice = pick({"rev.customer", "rev.orders"}, {0, 0}, "rev");
  tReverseOptions& options = choice.options;
  options.views = options.sequences = options.domains = options.rules = options.defaults = true;
  options.objectTypes = true;
  Choose(choice);
  importer.trail = &progressWindow.log;
  importer.keyAttributesChanged = true;  // the model's key object attributes are recomputed
  Run(false);
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_TRUE(main->boxes.empty()) << (main->boxes.empty() ? "" : main->boxes[0]);
  // The optional kinds first, in a progress window of their own: seven items; defaults and rules
  // are imported before their step, every type is declared before any is imported.
  const Lines trail = Progress();
  const auto firstEnd = std::find(trail.begin(), trail.end(), "end");
  ASSERT_NE(firstEnd, trail.end());
  EXPECT_EQ(
      Lines(trail.begin(), firstEnd + 1),
      (Lines{"start Reverse Engineer...", "default d_zero", "step Reverse Engineering Default d_zero 14",
             "rule r_positive", "step Reverse Engineering Rule r_positive 28",
             "step Reverse Engineering Domain amount 42", "domain amount", "declare type address",
             "step Reverse Engineering User Defined Type address 57", "type address elements=3",
             "step Reverse Engineering Sequence seq_orders 71", "sequence seq_orders",
             "step Reverse Engineering View big_orders 85", "view big_orders create",
             "step Reverse Engineering Storage main_storage 100", "storage main_storage", "end"}));
  const std::string link = " link=ODBC;DSN=dalvo_pg user=dalvo types domains";
  EXPECT_EQ(importer.Of("table"),
            (Lines{"table rev.customer (id,name) item=rev.customer model=INFORMIX source=" + link,
                   "table rev.orders (id,customer_id,total) item=rev.orders model=INFORMIX source=" + link}));
  EXPECT_EQ(importer.Of("checks"),
            (Lines{"checks 401 rev.customer [] 16", "checks 402 rev.orders [ck_total] 33"}));
  EXPECT_EQ(importer.Of("relation"),
            (Lines{"relation rev.customer->rev.orders(customer_id) 50 link=ODBC;DSN=dalvo_pg",
                   "relation rev.customer->rev.orders(customer_id) 66 link=ODBC;DSN=dalvo_pg"}));
  EXPECT_EQ(importer.Of("indexes"), (Lines{"indexes 401 rev.customer [customer_pkey] 83",
                                           "indexes 402 rev.orders [orders_pkey,ix_orders_total] 100"}));
  EXPECT_EQ(importer.Of("triggers"), Lines{}) << "triggers were not asked for";
  EXPECT_EQ(Agent()->placed, Lines{"901/12 401/1 402/1 embedded interactive"}) << "a new view is offered too";
  EXPECT_EQ(tString(tString(model->GetSetting("DATABASE")).Trim()).Str(), std::string("postgres"))
      << "the connection's database is the model's";

  // Attaching one of the tables again, with the remembered source and a kept password.
  odbc_object()->DisconnectAll();
  win32_remove_script();
  importer.calls.clear();
  importer.trail = nullptr;
  ScriptAttach(pg.dsn, kPostgresSystem, pg.user, pg.password);
  Choose(pick({"rev.customer"}, {2}));
  Run(true);
  EXPECT_EQ(
      importer.Of("table"),
      Lines{"table rev.customer (id,name) item=rev.customer model=INFORMIX source= link=ODBC;DSN=dalvo_pg "
            "user=dalvo attached types domains"});
  EXPECT_FALSE(odbc_object()->IsConnected(pg.dsn.c_str()));

  ASSERT_TRUE(model->Commit());
  for (const std::string& folder :
       {std::string(modelAgent->GetModelFolder().Str()), std::string(modelAgent->GetWorkFolder().Str())}) {
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder_bytes(native_path(folder)).find(pg.password), std::string::npos)
        << "the password is in " << folder;
  }
}

TEST_F(ReverseEngineerTest, PostgresTablesAreReadWithTheSameFewCatalogReadsForAnyNumberOfTables) {
  const odbc_servers::tServer& pg = Servers().Postgres();
  ODBC_REQUIRE_SERVER(pg);
  // The catalog reads of reverse engineering every table of the owner through the driver's
  // catalog functions.
  const auto reads = [&](const std::string& owner, int count) -> int64_t {
    Exec(pg.dsn, odbc_test::ring_owner(owner, count), pg.user, pg.password);
    MakeModel(kSqliteSystem);
    importer.calls.clear();
    ScriptConnect(pg.dsn, pg.user, pg.password);
    Lines names;
    for (int n = 1; n <= count; ++n) names.push_back(owner + ".t_" + std::to_string(n));
    Choose(pick(names, std::vector<int32_t>(names.size(), 0), owner));
    const int64_t before = odbc_object()->CatalogReads();
    Run(false);
    const int64_t sent = odbc_object()->CatalogReads() - before;
    EXPECT_TRUE(main->messages.empty()) << (main->messages.empty() ? "" : main->messages[0]);
    // Every table with its columns, its key both ways and its indexes.
    EXPECT_EQ(importer.Of("table").size(), static_cast<size_t>(count));
    EXPECT_EQ(importer.Of("relation").size(), static_cast<size_t>(2 * count));
    const Lines indexes = importer.Of("indexes");
    EXPECT_EQ(indexes.size(), static_cast<size_t>(count));
    EXPECT_EQ(
        std::count_if(indexes.begin(), indexes.end(),
                      [](const std::string& line) { return line.find("_pkey,ix_") != std::string::npos; }),
        count);
    // The key of t_2 to t_1 is t_1's out-going one.
    EXPECT_EQ(importer.Of("relation").front().rfind("relation " + owner + ".t_1->" + owner + ".t_2(c2) ", 0),
              0u)
        << importer.Of("relation").front();
    odbc_object()->DisconnectAll();
    return sent;
  };
  const int64_t few = reads("rev_few", 10);
  const int64_t many = reads("rev_many", 40);
  Exec(pg.dsn, "DROP SCHEMA rev_few CASCADE; DROP SCHEMA rev_many CASCADE", pg.user, pg.password);
  EXPECT_EQ(many, few) << "catalog reads grow with the tables";
  EXPECT_LE(few, 20);
}

}  // namespace

}  // namespace reverse_engineer_test
