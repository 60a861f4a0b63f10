// The synchronisation run over a catalog of the test's own: what starts a run, the owner read,
// how entities find their tables (by name, then by physical name), which tables are reported as
// missing from the model, the review of each pass (check again, the script file) and the
// progress, and failing templates reported once after the pass.

#include "sync/sync_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "dictionary/core/entity_descr.h"
#include "dictionary/core/relation_support.h"
#include "model/data_model.h"
#include "odbc/odbc_items.h"
#include "odbc/odbc_obj.h"
#include "sync/sync_run_host.h"
#include "sync/sync_session.h"
#include "sync/sync_tree.h"
#include "tests/support/odbc_servers.h"
#include "tests/sync/sync_compare_fixture.h"

namespace sync_run_test {

namespace {

using sync_test::attribute_list;

// One table of the fake catalog.
struct tFakeTable {
  std::string name;
  std::string owner;
  std::string options;
};

// The user and the windows of a run, scripted: the selection to answer with, the catalog the
// pass reads, and what the synchronisation dialog does on each review.
class tScriptedHost : public tSyncRunHost {
 public:
  bool AskSelection(tDataModel*, tErd*, tSyncSelection& chosen) override {
    events.push_back("select");
    chosen = selection;
    return !cancel;
  }
  void Review(tSyncSession& session, tErd*) override {
    events.push_back("review");
    trees.emplace_back(session.Tree()->Dump().Str());
    scriptFilesSeen.emplace_back(session.scriptFile.Str());
    std::vector<int32_t> actions;
    for (int32_t position = 1; position <= session.Tree()->ChildCount(); ++position)
      actions.push_back(session.Action(position));
    actionsSeen.push_back(actions);
    if (!scriptFileAnswer.empty()) session.scriptFile = scriptFileAnswer.c_str();
    session.checkAgain = checkAgainTimes-- > 0;
  }
  void NoDiscrepancies() override { events.push_back("no discrepancies"); }
  void ShowMessages() override { events.push_back("messages"); }
  void StartProgress(const tStr& text) override { events.push_back(std::string("progress:") + text.Str()); }
  void StepProgress(const tStr& text, int32_t position) override {
    steps.push_back(std::string(text.Str()) + " " + std::to_string(position));
  }
  void EndProgress() override { events.push_back("end progress"); }
  tOdbcTableList* ReadTables(tOdbcObj*, const tStr&, const tStr&, const tStr& owner) override {
    ownersRead.emplace_back(owner.Str());
    if (unreadable) return nullptr;
    auto* list = new tOdbcTableList;
    for (const tFakeTable& table : catalog) {
      tRef<tOdbcTable> item(new tOdbcTable);
      item->Name = table.name.c_str();
      item->Owner = table.owner.c_str();
      item->Options = table.options.c_str();
      list->Add(item.Get());
    }
    return list;
  }

  tSyncSelection selection;
  bool cancel = false;
  bool unreadable = false;
  std::vector<tFakeTable> catalog;
  int checkAgainTimes = 0;
  std::string scriptFileAnswer;

  std::vector<std::string> events;
  std::vector<std::string> ownersRead;
  std::vector<std::string> trees;
  std::vector<std::string> scriptFilesSeen;
  std::vector<std::vector<int32_t>> actionsSeen;
  std::vector<std::string> steps;
};

constexpr int32_t kOrders = 1001;
constexpr int32_t kCustomers = 1002;
constexpr int32_t kItems = 1003;

class SyncRunTest : public sync_test::tSyncCompareTest {
 protected:
  std::vector<sync_test::tDdlRow> DdlRows() const override {
    return {
        {"TABLE", "MODIFY", "LOCATION", 1, ""},
        {"TABLE", "COMPARE", "LOCATION", 0, "error {broken location compare}"},
    };
  }
  void SetUp() override {
    sync_test::tSyncCompareTest::SetUp();
    if (HasFatalFailure()) return;
    odbc_servers::tOdbcServers::Get();  // the driver manager keeps the ini paths it first sees
    odbc.Reset(new tOdbcObj);
    AddEntity(kOrders, "Orders");
    AddEntity(kCustomers, "Customers");
    AddEntity(kItems, "Items");
    // The user gives Customers the physical name its table has in the database.
    tRef<tEntityDescr> customers(new_entity_by_id(model.Get(), kCustomers));
    ASSERT_TRUE(customers);
    ASSERT_TRUE(put_field_text(customers.Get(), "PH_NAME", "cust_tab"));
    customers->Flush();
  }
  void TearDown() override {
    odbc.Reset(nullptr);
    sync_test::tSyncCompareTest::TearDown();
  }

  void Run() { model->SynchronizeWithDatabase(odbc.Get(), "shopdb", nullptr, &host); }
  int Count(const std::string& event) const {
    int count = 0;
    for (const std::string& one : host.events) count += one == event ? 1 : 0;
    return count;
  }

  tRef<tOdbcObj> odbc;
  tScriptedHost host;
};

TEST_F(SyncRunTest, WhatStartsARun) {
  struct tCase {
    const char* what;
    void (*tick)(tSyncSelection&);
    bool runs;
  };
  const tCase cases[] = {
      {"nothing", [](tSyncSelection&) {}, false},
      {"triggers alone", [](tSyncSelection& s) { s.triggers = true; }, false},
      {"missing triggers alone", [](tSyncSelection& s) { s.missingTriggers = true; }, false},
      {"missing foreign keys alone", [](tSyncSelection& s) { s.missingForeignKeys = true; }, false},
      {"case option alone", [](tSyncSelection& s) { s.caseSensitiveCode = true; }, false},
      {"an entity", [](tSyncSelection& s) { s.entityIds = {kOrders}; }, true},
      {"missing objects", [](tSyncSelection& s) { s.checkMissingObjects = true; }, true},
      {"procedures", [](tSyncSelection& s) { s.procedures = true; }, true},
      {"views", [](tSyncSelection& s) { s.views = true; }, true},
      {"domains", [](tSyncSelection& s) { s.domains = true; }, true},
      {"rules", [](tSyncSelection& s) { s.rules = true; }, true},
      {"defaults", [](tSyncSelection& s) { s.defaults = true; }, true},
      {"table spaces", [](tSyncSelection& s) { s.tableSpaces = true; }, true},
      {"sequences", [](tSyncSelection& s) { s.sequences = true; }, true},
  };
  host.catalog = {{"Orders", "", ""}};
  for (const tCase& one : cases) {
    host.selection = tSyncSelection();
    one.tick(host.selection);
    host.ownersRead.clear();
    host.events.clear();
    Run();
    EXPECT_EQ(host.ownersRead.size(), one.runs ? 1u : 0u) << one.what;
    EXPECT_EQ(Count("no discrepancies"), one.runs ? 1 : 0) << one.what;
  }
  // A cancelled selection ends the run before anything is read.
  host.selection.entityIds = {kOrders};
  host.cancel = true;
  host.events.clear();
  host.ownersRead.clear();
  Run();
  EXPECT_EQ(host.events, std::vector<std::string>{"select"});
  EXPECT_TRUE(host.ownersRead.empty());
}

TEST_F(SyncRunTest, EveryOwnerIsReadAsPercent) {
  struct tCase {
    const char* chosen;
    const char* read;
  };
  const tCase cases[] = {{"", "%"}, {"<ALL>", "%"}, {"<all>", "%"}, {"  ", "%"}, {"shop", "shop"}};
  host.selection.entityIds = {kOrders};
  host.catalog = {{"Orders", "", ""}};
  for (const tCase& one : cases) {
    host.selection.owner = one.chosen;
    host.ownersRead.clear();
    model->CurrentOwner = "before";
    Run();
    ASSERT_EQ(host.ownersRead.size(), 1u) << one.chosen;
    EXPECT_EQ(host.ownersRead[0], one.read) << "'" << one.chosen << "'";
    EXPECT_EQ(std::string(model->CurrentOwner.Str()), one.read) << "'" << one.chosen << "'";
  }
}

// A pass over a session of the test's own: the top-level nodes, kind|name|status|id|owner.
std::vector<std::string> top_level(tOdbcSync* tree) {
  std::vector<std::string> nodes;
  for (int32_t position = 1; position <= tree->ChildCount(); ++position) {
    tSyncObject* node = tree->Child(position);
    nodes.push_back(std::string(node->kind.Str()) + "|" + node->name.Str() + "|" +
                    std::to_string(node->status) + "|" + std::to_string(node->objectId) + "|" +
                    node->owner.Str());
  }
  return nodes;
}

TEST_F(SyncRunTest, EntitiesFindTheirTablesAndMissingTablesAreListed) {
  struct tCase {
    const char* what;
    std::vector<int32_t> chosen;
    bool checkMissing;
    bool unreadable;
    std::vector<tFakeTable> catalog;
    std::vector<std::string> nodes;
  };
  const std::string differs = std::to_string(DiffersInDb);
  const std::string same = std::to_string(SameInDb);
  const std::string notInDb = std::to_string(NotInDb);
  const std::string notInModel = std::to_string(NotInModel);
  const tCase cases[] = {
      {"by name, any case",
       {kOrders},
       false,
       false,
       {{"ORDERS", "shop", ""}},
       {"Entity|Orders|" + same + "|1001|shop"}},
      {"by physical name when the name is not there (the name then differs)",
       {kCustomers},
       false,
       false,
       {{"CUST_TAB", "", ""}, {"Orders", "", ""}},
       {"Entity|Customers|" + differs + "|1002|"}},
      {"the name goes before the physical name",
       {kCustomers},
       false,
       false,
       {{"cust_tab", "", ""}, {"customers", "", ""}},
       {"Entity|Customers|" + same + "|1002|"}},
      {"a chosen entity without a table",
       {kItems, kOrders},
       false,
       false,
       {{"Orders", "", ""}},
       {"Entity|Items|" + notInDb + "|1003|", "Entity|Orders|" + same + "|1001|"}},
      {"tables of unchosen entities are not missing from the model",
       {kOrders},
       true,
       false,
       {{"Orders", "", ""}, {"cust_tab", "", ""}, {"Items", "", ""}, {"shop.Audit", "shop", ""}},
       {"Entity|Orders|" + same + "|1001|", "Entity|Audit|" + notInModel + "|0|shop"}},
      {"missing tables only when asked",
       {kOrders},
       false,
       false,
       {{"Orders", "", ""}, {"Audit", "", ""}},
       {"Entity|Orders|" + same + "|1001|"}},
      {"every table of a name that matches is taken out",
       {},
       true,
       false,
       {{"Orders", "a", ""}, {"ORDERS", "b", ""}, {"Log", "a", ""}},
       {"Entity|Log|" + notInModel + "|0|a"}},
      {"tables that cannot be read",
       {kOrders, kCustomers},
       true,
       true,
       {},
       {"Entity|Orders|" + notInDb + "|1001|", "Entity|Customers|" + notInDb + "|1002|"}},
      {"an empty catalog", {kOrders}, true, false, {}, {"Entity|Orders|" + notInDb + "|1001|"}},
  };
  for (const tCase& one : cases) {
    host.catalog = one.catalog;
    host.unreadable = one.unreadable;
    host.steps.clear();
    model->CurrentObject = 77;
    tSyncSession session(model.Get(), std::make_unique<tModelSyncTemplates>(model.Get()));
    tSyncSelection selection;
    selection.entityIds = one.chosen;
    selection.checkMissingObjects = one.checkMissing;
    fill_sync_params(model.Get(), selection, session.params);
    session.params.odbc = odbc.Get();
    session.params.connection = "shopdb";
    session.NewTree();
    model->CompareWithDatabase(session.params, &host);
    EXPECT_EQ(top_level(session.Tree()), one.nodes) << one.what;
    // A table not found makes no progress step; a found one does.
    int found = 0;
    for (const std::string& node : one.nodes)
      found += node.find("|" + notInDb + "|") == std::string::npos && node.find("|0|") == std::string::npos;
    EXPECT_EQ(static_cast<int>(host.steps.size()), found) << one.what;
    for (int32_t position = 1; position <= session.Tree()->ChildCount(); ++position) {
      tSyncObject* node = session.Tree()->Child(position);
      if (node->status == NotInDb || node->status == NotInModel) {
        EXPECT_EQ(dynamic_cast<tSyncCollect*>(node)->ChildCount(), 0) << one.what << " " << node->name.Str();
      }
    }
    // The tables the model lacks belong to no model object.
    if (one.checkMissing && !one.unreadable && !one.catalog.empty()) {
      EXPECT_EQ(model->CurrentObject, 0) << one.what;
    }
  }
}

TEST_F(SyncRunTest, ProgressCountsChosenEntitiesAndObjectsOfChosenKinds) {
  AddObject(model->GetDomainsDescr(), {{"D_NAME", "Money"}});
  AddObject(model->GetDomainsDescr(), {{"D_NAME", "Code"}});
  AddObject(model->GetRulesDescr(), {{"NAME", "positive"}});
  struct tCase {
    const char* what;
    std::vector<int32_t> chosen;
    bool rules;
    bool domains;
    int32_t total;
  };
  // MYSQL 5 has no domain objects: choosing domains adds none of them.
  const tCase cases[] = {
      {"entities", {kOrders, kItems}, false, false, 2},
      {"entities and rules", {kOrders, kItems}, true, false, 3},
      {"rules alone", {}, true, false, 1},
      {"domains without domain objects", {kOrders}, false, true, 1},
  };
  for (const tCase& one : cases) {
    tSyncSelection selection;
    selection.entityIds = one.chosen;
    selection.rules = one.rules;
    selection.domains = one.domains;
    tOdbcSyncParam params;
    fill_sync_params(model.Get(), selection, params);
    EXPECT_EQ(params.progressTotal, one.total) << one.what;
    EXPECT_EQ(params.entityCount, static_cast<int32_t>(one.chosen.size())) << one.what;
    EXPECT_FALSE(params.compareDomains) << one.what;
    EXPECT_EQ(params.compareRules, one.rules) << one.what;
  }
}

TEST_F(SyncRunTest, PassStepsThroughTheFoundEntities) {
  host.selection.entityIds = {kOrders, kItems, kCustomers};
  host.catalog = {{"Orders", "", ""}, {"cust_tab", "", ""}};
  Run();
  // Three chosen entities: Items has no table and makes no step.
  EXPECT_EQ(host.steps,
            (std::vector<std::string>{"Checking Entity Orders 33", "Checking Entity Customers 66"}));
  ASSERT_FALSE(host.events.empty());
  EXPECT_EQ(host.events[1], "progress:Synchronization Check");
}

TEST_F(SyncRunTest, ReviewCheckAgainAndTheScriptFile) {
  model->PutSetting("SQL_M_FILE", "alter.sql");
  host.selection.entityIds = {kOrders, kItems};
  host.catalog = {{"Orders", "", ""}, {"Audit", "", ""}};
  host.selection.checkMissingObjects = true;

  // The file kept as it was leaves the setting alone; check again runs a whole new pass.
  host.checkAgainTimes = 1;
  Run();
  EXPECT_EQ(host.ownersRead.size(), 2u);
  EXPECT_EQ(Count("review"), 2);
  EXPECT_EQ(Count("no discrepancies"), 0);
  ASSERT_EQ(host.trees.size(), 2u);
  EXPECT_EQ(host.trees[0], host.trees[1]);
  EXPECT_EQ(host.scriptFilesSeen, (std::vector<std::string>{"alter.sql", "alter.sql"}));
  EXPECT_EQ(std::string(model->GetSetting("SQL_M_FILE").Str()), "alter.sql");
  // Every review starts from the default actions: Items is created, Orders and Audit ignored.
  ASSERT_EQ(host.actionsSeen.size(), 2u);
  EXPECT_EQ(host.actionsSeen[0], (std::vector<int32_t>{Ignore, Create, Ignore}));
  EXPECT_EQ(host.actionsSeen[1], host.actionsSeen[0]);
  // Both passes step through the same total.
  EXPECT_EQ(host.steps, (std::vector<std::string>{"Checking Entity Orders 50", "Checking Entity Orders 50"}));

  // Another name is written to the model.
  host.scriptFileAnswer = "changes.sql";
  Run();
  EXPECT_EQ(std::string(model->GetSetting("SQL_M_FILE").Str()), "changes.sql");
}

TEST_F(SyncRunTest, NothingDiffersGivesTheMessageOnly) {
  host.selection.entityIds = {kOrders};
  host.catalog = {{"orders", "", ""}, {"Audit", "", ""}};
  Run();
  EXPECT_EQ(host.events, (std::vector<std::string>{"select", "progress:Synchronization Check", "end progress",
                                                   "no discrepancies"}));
}

TEST_F(SyncRunTest, FailingTemplatesAreReportedOnceAfterThePass) {
  for (const int32_t id : {kOrders, kCustomers}) {
    tRef<tEntityDescr> entity(new_entity_by_id(model.Get(), id));
    ASSERT_TRUE(entity);
    ASSERT_TRUE(put_field_text(entity.Get(), "LOCATION", "data"));
    entity->Flush();
  }
  host.selection.entityIds = {kOrders, kCustomers};
  const std::string location = attribute_list({{"LOCATION", "data"}});
  host.catalog = {{"Orders", "", location}, {"Customers", "", location}};
  Run();
  // The broken comparison is no difference: nothing to review, and one line in the messages
  // window for both tables, shown after the pass.
  EXPECT_EQ(Count("review"), 0);
  EXPECT_EQ(Count("no discrepancies"), 1);
  ASSERT_EQ(Count("messages"), 1);
  EXPECT_EQ(lines.received.size(), 1u);
  const auto end = std::find(host.events.begin(), host.events.end(), "end progress");
  const auto messages = std::find(host.events.begin(), host.events.end(), "messages");
  EXPECT_LT(end, messages);
}

// The integrity check of the model refuses: the messages window shows why and nothing is read.
class tRefusingAgent : public model_test::tRecordingAgent {
 public:
  using model_test::tRecordingAgent::tRecordingAgent;
  bool AutoCheckIntegrity(bool checkViews) override {
    asked.push_back(checkViews);
    return false;
  }
  std::vector<bool> asked;
};

TEST_F(SyncRunTest, ARefusedIntegrityCheckEndsTheRun) {
  CloseModel();
  tRef<tRefusingAgent> refusing(new tRefusingAgent("Refused"));
  agent.Reset(refusing.Get());
  model.Reset(new tDataModel(agent.Get()));
  ASSERT_TRUE(model->Create("Refused", ModelFolder("Refused").c_str(), false, "MYSQL 5"));
  host.selection.entityIds = {kOrders};
  host.selection.views = true;
  host.catalog = {{"Orders", "", ""}};
  Run();
  EXPECT_EQ(refusing->asked, std::vector<bool>{true});  // told that views take part
  EXPECT_EQ(host.events, (std::vector<std::string>{"select", "messages"}));
  EXPECT_TRUE(host.ownersRead.empty());
}

}  // namespace

}  // namespace sync_run_test
