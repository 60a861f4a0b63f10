// The table space and sequence comparisons: the model's objects against database lists made in
// memory (pairing by name and physical name, the used rule, the owner rule, names under the
// model's case rule, owners and attributes the system can change, leftovers, progress), and the
// sequences as a throwaway MariaDB reports them through the MYSQL 5 catalog reader, and the
// generators of a throwaway Firebird as the shipped FIREBIRD (DIALECT 3) statement lists them
// (read by isql-fb: there is no Firebird ODBC driver here, so its rows fill a list in memory).

#include "sync/compare/space_sequence_compare.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/core/relation_support.h"
#include "dictionary/objects/sequence_descr.h"
#include "dictionary/objects/table_space_descr.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "odbc/odbc_host.h"
#include "odbc/odbc_items.h"
#include "odbc/odbc_obj.h"
#include "resources/res_ids.h"
#include "sync/sync_tree.h"
#include "tests/odbc/odbc_test_support.h"
#include "tests/support/firebird_server.h"
#include "tests/support/odbc_servers.h"
#include "tests/sync/sync_compare_fixture.h"

namespace space_sequence_compare_test {

namespace {

// A model object: NAME, PH_NAME, OWNER.
struct tObject {
  std::string name;
  std::string physical = "";
  std::string owner = "";
};

// A database item: owner, name and attribute pairs.
struct tItem {
  std::string owner;
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes = {};
};

tRef<tOdbcItemList> item_list(const std::vector<tItem>& items) {
  tRef<tOdbcItemList> list(new tOdbcItemList);
  for (const tItem& one : items) {
    tRef<tOdbcItem> item(new tOdbcItem);
    item->Owner = one.owner.c_str();
    item->Name = one.name.c_str();
    item->Options = sync_test::attribute_list(one.attributes).c_str();
    list->Add(item.Get());
  }
  return list;
}

class SpaceSequenceCompareTest : public sync_test::tSyncCompareTest {
 protected:
  // The owner of sequences and table spaces can be changed; nothing else can.
  std::vector<sync_test::tDdlRow> DdlRows() const override {
    return {{"SEQUENCE", "MODIFY", "OWNER", 1, ""}, {"TABLE SPACE", "MODIFY", "OWNER", 1, ""}};
  }
  void SetUp() override {
    sync_test::tSyncCompareTest::SetUp();
    if (HasFatalFailure()) return;
    AddEntity(kOrders, "Orders");
  }

  static void Clear(tTableDescr* set) {
    for (int32_t record = set->First(); record > 0; record = set->First()) ASSERT_TRUE(set->DeleteAt(record));
  }
  // The objects made afresh; their identifiers in order.
  std::vector<int32_t> Make(tTableDescr* set, const std::vector<tObject>& objects) {
    Clear(set);
    ids.clear();
    for (const tObject& one : objects) {
      model_rows::tValues values = {{"NAME", one.name}};
      if (!one.physical.empty()) values.push_back({"PH_NAME", one.physical});
      if (!one.owner.empty()) values.push_back({"OWNER", one.owner});
      ids.push_back(AddObject(set, values));
    }
    return ids;
  }
  // The table space the entity uses (0: none).
  void UseSpace(int32_t space) {
    tRef<tDescriptor> entity(model->GetEntityById(kOrders));
    ASSERT_TRUE(entity);
    ASSERT_TRUE(put_field_long(entity.Get(), "I_TSPACE", space));
    entity->Flush();
  }
  // kind|name|status|@n (n: the model object's place, 0 none)|property|model|database|dbname|owner;
  // a node without properties gives "||" for the three.
  std::vector<std::string> Lines() {
    std::vector<std::string> result;
    for (int32_t position = 1; position <= root->ChildCount(); ++position) {
      tSyncObject* node = root->Child(position);
      int32_t place = 0;
      for (size_t at = 0; at < ids.size(); ++at)
        if (ids[at] == node->objectId && node->objectId != 0) place = static_cast<int32_t>(at) + 1;
      const std::string head = std::string(node->kind.Str()) + "|" + node->name.Str() + "|" +
                               std::to_string(node->status) + "|@" + std::to_string(place);
      const std::string tail = std::string("|") + node->databaseName.Str() + "|" + node->owner.Str();
      if (node->properties.empty()) result.push_back(head + "||" + tail);
      for (size_t at = 0; at < node->properties.size(); ++at)
        result.push_back(head + "|" + node->properties[at].Str() + "|" + node->modelValues[at].Str() + "|" +
                         node->databaseValues[at].Str() + tail);
    }
    return result;
  }

  static constexpr int32_t kOrders = 501;
  std::vector<int32_t> ids;
};

struct tSequenceCase {
  const char* title;
  std::vector<tObject> model;
  std::vector<tItem> database;
  std::string runOwner;
  std::vector<std::string> nodes;
  std::vector<std::string> steps;  // the progress texts
  const char* caseSens = "F";
  const char* modelOwner = "";  // the model's OWNER setting
  bool noList = false;          // the reader gave none
};

TEST_F(SpaceSequenceCompareTest, SequencesArePairedByNameThenPhysicalNameAndLeftoversReported) {
  const std::vector<tSequenceCase> cases = {
      {"same name in another case is the same sequence",
       {{"S_ORDER"}},
       {{"shop", "s_order"}},
       "",
       {},
       {"Checking Sequence S_ORDER"}},
      {"with CASE_SENS the case is a NAME difference carrying the database owner",
       {{"S_ORDER"}},
       {{"shop", "s_order"}},
       "",
       {"Sequence|S_ORDER|2|@1|NAME|S_ORDER|s_order|s_order|shop"},
       {"Checking Sequence S_ORDER"},
       "T"},
      {"paired by physical name, the database name differs",
       {{"Orders", "seq_orders"}},
       {{"shop", "SEQ_ORDERS"}},
       "",
       {"Sequence|Orders|2|@1|NAME|Orders|SEQ_ORDERS|SEQ_ORDERS|shop"},
       {"Checking Sequence Orders"}},
      {"only in the model, only in the database",
       {{"S_GONE"}},
       {{"shop", "S_EXTRA"}},
       "%",
       {"Sequence|S_GONE|0|@1||||", "Sequence|S_EXTRA|1|@0||||shop"},
       {"Checking Sequence S_GONE"}},
      {"an item pairs once: the second of a name is only in the model",
       {{"S_TWICE"}, {"S_TWICE"}},
       {{"shop", "S_TWICE"}},
       "",
       {"Sequence|S_TWICE|0|@2||||"},
       {"Checking Sequence S_TWICE", "Checking Sequence S_TWICE"}},
      {"a run owner compares the owner in any case and skips other owners without a step",
       {{"S_MINE", "", "Shop"}, {"S_THEIRS", "", "sales"}, {"S_ANY"}},
       {},
       "SHOP",
       {"Sequence|S_MINE|0|@1||||", "Sequence|S_ANY|0|@3||||"},
       {"Checking Sequence S_MINE", "Checking Sequence S_ANY"}},
      {"the model's OWNER setting stands for a sequence without owner",
       {{"S_ANY"}},
       {},
       "shop",
       {},
       {},
       "F",
       "sales"},
      {"an owner the system can change differs",
       {{"S_ORDER", "", "shop"}},
       {{"sales", "S_ORDER"}},
       "",
       {"Sequence|S_ORDER|2|@1|OWNER|shop|sales||sales"},
       {"Checking Sequence S_ORDER"}},
      {"the model's OWNER setting is the owner compared",
       {{"S_ORDER"}},
       {{"sales", "S_ORDER"}},
       "",
       {"Sequence|S_ORDER|2|@1|OWNER|shop|sales||sales"},
       {"Checking Sequence S_ORDER"},
       "F",
       "shop"},
      {"without a list every sequence is only in the model",
       {{"S_A"}, {"S_B"}},
       {},
       "",
       {"Sequence|S_A|0|@1||||", "Sequence|S_B|0|@2||||"},
       {"Checking Sequence S_A", "Checking Sequence S_B"},
       "F",
       "",
       true},
  };
  for (const tSequenceCase& one : cases) {
    SCOPED_TRACE(one.title);
    model->PutSetting("CASE_SENS", one.caseSens);
    model->PutSetting("OWNER", one.modelOwner);
    Make(model->GetSequencesDescr(), one.model);
    tRef<tOdbcItemList> list(one.noList ? nullptr : item_list(one.database).Get());
    NewRoot();
    agent->steps.clear();
    double count = 0;
    model->CurrentObject = 77;
    compare_model_sequences(model.Get(), list.Get(), one.runOwner.c_str(), root.Get(), count, 2);
    EXPECT_EQ(Lines(), one.nodes);
    std::vector<std::string> steps;
    for (const auto& [text, position] : agent->steps) steps.push_back(text);
    EXPECT_EQ(steps, one.steps);
    EXPECT_EQ(count, static_cast<double>(one.steps.size()));
    EXPECT_EQ(model->CurrentObject, 0);
  }
  model->PutSetting("CASE_SENS", "F");
  model->PutSetting("OWNER", "");
  EXPECT_TRUE(lines.received.empty()) << lines.received.front();
}

TEST_F(SpaceSequenceCompareTest, ProgressRunsOnThePassCounterOverItsTotal) {
  Make(model->GetSequencesDescr(), {{"S_A"}, {"S_B"}});
  tRef<tOdbcItemList> list(item_list({}));
  agent->steps.clear();
  double count = 3;
  compare_model_sequences(model.Get(), list.Get(), "", root.Get(), count, 8);
  EXPECT_EQ(count, 5);
  EXPECT_EQ(agent->steps, (std::vector<std::pair<std::string, int32_t>>{{"Checking Sequence S_A", 50},
                                                                        {"Checking Sequence S_B", 62}}));
}

struct tSpaceCase {
  const char* title;
  std::vector<tObject> model;
  std::vector<tItem> database;
  int32_t used;  // the place of the table space the entity uses, 0 none
  std::vector<std::string> nodes;
  const char* caseSens = "F";
};

TEST_F(SpaceSequenceCompareTest, OnlyUsedTableSpacesAreComparedAndTheDatabaseOnesAreNotReported) {
  const std::vector<tSpaceCase> cases = {
      {"an unused table space takes no part, even when the database lacks it", {{"Main"}}, {}, 0, {}},
      {"a used one the database lacks", {{"Main"}, {"Spare"}}, {}, 1, {"Table Space|Main|0|@1||||"}},
      {"a table space of the database the model lacks is no difference",
       {{"Main"}},
       {{"", "MAIN"}, {"", "OTHER"}},
       1,
       {}},
      {"paired by physical name",
       {{"Main", "ts_main"}},
       {{"", "TS_MAIN"}},
       1,
       {"Table Space|Main|2|@1|NAME|Main|TS_MAIN|TS_MAIN|"}},
      {"case under CASE_SENS",
       {{"Main"}},
       {{"", "MAIN"}},
       1,
       {"Table Space|Main|2|@1|NAME|Main|MAIN|MAIN|"},
       "T"},
      {"an attribute the system can change, and one it cannot",
       {{"Main", "", "dbo"}},
       {{"", "Main", {{"OWNER", "sys"}, {"PH_NAME", "elsewhere"}}}},
       1,
       {"Table Space|Main|2|@1|OWNER|dbo|sys||"}},
  };
  for (const tSpaceCase& one : cases) {
    SCOPED_TRACE(one.title);
    model->PutSetting("CASE_SENS", one.caseSens);
    UseSpace(0);
    Make(model->GetTableSpacesDescr(), one.model);
    if (one.used > 0) UseSpace(ids[one.used - 1]);
    tRef<tOdbcItemList> list(item_list(one.database));
    NewRoot();
    agent->steps.clear();
    double count = 0;
    compare_model_table_spaces(model.Get(), list.Get(), root.Get(), count, 1);
    EXPECT_EQ(Lines(), one.nodes);
    EXPECT_EQ(count, one.used > 0 ? 1 : 0);
    EXPECT_EQ(agent->steps.size(), one.used > 0 ? 1u : 0u);
  }
  model->PutSetting("CASE_SENS", "F");
  EXPECT_TRUE(lines.received.empty()) << lines.received.front();
}

// ---------------------------------------------------------------------------------------------
// The real reader on a throwaway MariaDB

class SequenceCompareMariaTest : public SpaceSequenceCompareTest {
 protected:
  void SetUp() override {
    odbc_servers::tOdbcServers::Get();  // the driver manager keeps the ini paths it first sees
    SpaceSequenceCompareTest::SetUp();
    if (HasFatalFailure()) return;
    odbcHost.model = model.Get();
    previousOdbcHost = set_odbc_host(&odbcHost);
    odbc.Reset(new tOdbcObj);
  }
  void TearDown() override {
    if (odbc) odbc->Disconnect("maria", "");
    odbc.Reset(nullptr);
    set_odbc_host(previousOdbcHost);
    SpaceSequenceCompareTest::TearDown();
  }
  bool OpenDatabase(const std::string& script) {
    const odbc_servers::tServer& maria = odbc_servers::tOdbcServers::Get().Maria();
    if (!maria.Ready()) return false;
    EXPECT_TRUE(odbc->Connect("setup", false, false, maria.user.c_str(), maria.password.c_str(),
                              maria.ConnectString().c_str(), "", model.Get()))
        << odbc->LastError.Str();
    const std::string all = "DROP DATABASE IF EXISTS dalvo_seq\n;\nCREATE DATABASE dalvo_seq\n;\n" + script;
    EXPECT_TRUE(odbc_succeeded(odbc->Execute(all.c_str(), nullptr, "setup", ";", true, false)))
        << odbc->LastError.Str();
    odbc->Disconnect("setup", "");
    const bool connected = odbc->Connect("maria", false, false, maria.user.c_str(), maria.password.c_str(),
                                         maria.ConnectString("dalvo_seq").c_str(), "MYSQL 5", model.Get());
    EXPECT_TRUE(connected) << odbc->LastError.Str();
    return connected;
  }

  odbc_test::tRecordingHost odbcHost;
  tOdbcHost* previousOdbcHost = nullptr;
  tRef<tOdbcObj> odbc;
};

TEST_F(SequenceCompareMariaTest, SequencesDroppedAddedAndAlteredBehindTheModelsBack) {
  // The model's sequences were made; then S_GONE was dropped, s_extra added and the start and
  // increment of S_KEPT changed (the model keeps neither: no difference). A plain table is no
  // sequence.
  const std::string script =
      "CREATE SEQUENCE dalvo_seq.S_KEPT START WITH 1 INCREMENT BY 1\n;\n"
      "CREATE SEQUENCE dalvo_seq.S_GONE\n;\n"
      "CREATE TABLE dalvo_seq.s_table (id INT)\n;\n"
      "DROP SEQUENCE dalvo_seq.S_GONE\n;\n"
      "ALTER SEQUENCE dalvo_seq.S_KEPT RESTART WITH 100 INCREMENT BY 5\n;\n"
      "CREATE SEQUENCE dalvo_seq.s_extra\n;\n";
  if (!OpenDatabase(script)) ODBC_REQUIRE_SERVER(odbc_servers::tOdbcServers::Get().Maria());
  Make(model->GetSequencesDescr(), {{"S_KEPT"}, {"S_GONE"}});
  double count = 0;
  model->CompareSequences(odbc.Get(), "maria", "", root.Get(), count, 2);
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{"Sequence|S_GONE|0|@2||||", "Sequence|s_extra|1|@0||||dalvo_seq"}));
  EXPECT_EQ(count, 2);
  EXPECT_TRUE(odbc->LastError.IsEmpty()) << odbc->LastError.Str();
  // The system has no table spaces to read: a used one is only in the model.
  Make(model->GetTableSpacesDescr(), {{"Main"}});
  UseSpace(ids[0]);
  NewRoot();
  count = 0;
  model->CompareTableSpaces(odbc.Get(), "maria", root.Get(), count, 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Table Space|Main|0|@1||||"}));
  EXPECT_TRUE(lines.received.empty()) << lines.received.front();
}

// ---------------------------------------------------------------------------------------------
// The shipped generator statement on a throwaway Firebird

TEST_F(SpaceSequenceCompareTest, FirebirdGeneratorsListedByTheShippedStatementAreCompared) {
  using firebird_test::tFirebirdServer;
  tFirebirdServer* server = tFirebirdServer::SharedOrFail();
  if (server == nullptr) {
    if (HasFailure()) return;
    GTEST_SKIP() << "Firebird tests skipped: " << tFirebirdServer::Shared().SkipReason();
  }
  // The statement as the reader formats it: owner and name pattern, both "%".
  std::string statement = tString(model->GetDdlCodeRun("FIREBIRD (DIALECT 3)", tResStr(IDS_DDL_SEQUENCE),
                                                       tResStr(IDS_DDL_GET), "", ""))
                              .Str();
  ASSERT_FALSE(statement.empty());
  for (size_t at = statement.find("%s"); at != std::string::npos; at = statement.find("%s", at + 1))
    statement.replace(at, 2, "%");
  const std::string database = "generators";
  std::string output;
  ASSERT_TRUE(server->CreateDatabase(database, output)) << output;
  // The model made S_KEPT and S_GONE; behind its back S_GONE went and S_EXTRA came. The table's
  // identity column brings a system generator, which is no sequence of the user's.
  ASSERT_TRUE(server->Query(database,
                            "CREATE SEQUENCE S_KEPT;\nCREATE SEQUENCE S_GONE;\nCOMMIT;\n"
                            "CREATE TABLE T_IDS (ID INTEGER GENERATED BY DEFAULT AS IDENTITY);\n"
                            "DROP SEQUENCE S_GONE;\nCREATE SEQUENCE S_EXTRA;\nCOMMIT;\n",
                            output))
      << output;
  ASSERT_TRUE(server->Query(database, statement + ";", output)) << output << "\n" << statement;
  // Each row: the owner column (NULL) and the name.
  std::vector<tItem> items;
  std::istringstream rows(output);
  for (std::string line; std::getline(rows, line);) {
    std::istringstream words(line);
    std::string owner;
    std::string name;
    words >> owner >> name;
    ASSERT_EQ(owner, "<null>") << line;
    items.push_back({"", name});
  }
  ASSERT_EQ(items.size(), 2u) << output;
  EXPECT_EQ(items[0].name, "S_EXTRA");
  EXPECT_EQ(items[1].name, "S_KEPT");

  Make(model->GetSequencesDescr(), {{"S_KEPT"}, {"S_GONE"}});
  tRef<tOdbcItemList> list(item_list(items));
  double count = 0;
  compare_model_sequences(model.Get(), list.Get(), "", root.Get(), count, 2);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Sequence|S_GONE|0|@2||||", "Sequence|S_EXTRA|1|@0||||"}));
}

}  // namespace

}  // namespace space_sequence_compare_test
