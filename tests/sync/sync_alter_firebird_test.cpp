// The alteration of a database of a dialect-3 system of the Firebird and InterBase family (one run
// per system) by a synchronisation script: a model's
// create script run by isql-fb on a throwaway Firebird 3, rows put in, the model changed the
// program's way, then the script the writer makes from the tree of those changes run on the same
// database; the RDB$ tables read back must match the model and the rows must still be there.
//
// There is no Firebird ODBC driver here: the comparisons of the table's fields, primary key,
// indexes and foreign keys run over the lists the catalog readers would give, filled from what
// isql-fb reads of the RDB$ tables, once to make the tree the script is written from and once
// after the script ran, when nothing may differ.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "codegen/triggers/tcl_trigger_code_generator.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/alternate_descr.h"
#include "dictionary/objects/constraint_descr.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/script_services.h"
#include "odbc/odbc_items.h"
#include "resources/res_ids.h"
#include "sync/compare/check_compare.h"
#include "sync/compare/code_object_compare.h"
#include "sync/compare/field_compare.h"
#include "sync/compare/fk_compare.h"
#include "sync/compare/key_compare.h"
#include "sync/compare/trigger_compare.h"
#include "sync/script/script_submit.h"
#include "sync/script/script_writer.h"
#include "sync/sync_session.h"
#include "sync/sync_tree.h"
#include "tests/codegen/ddl_generator_fixture.h"
#include "tests/codegen/odbc/firebird_script_fixture.h"
#include "tests/support/firebird_server.h"
#include "tests/sync/firebird_catalog_lists.h"
#include "tests/sync/server_output.h"
#include "tests/sync/sync_compare_fixture.h"

namespace sync_alter_firebird_test {

namespace {

using firebird_script::system_test_name;
using firebird_test::tFirebirdServer;
using template_test::tFieldRow;

// A system of the family's dialect 3 and its base types VARCHAR, INTEGER and NUMERIC (DDDEFDOM).
struct tFbSystem {
  const char* name;
  int32_t varchar;
  int32_t integer;
  int32_t numeric;
};

const tFbSystem kFbSystems[] = {
    {"FIREBIRD (DIALECT 3)", 91601, 91604, 91605},
    {"INTERBASE 6 DIALECT 3", 91301, 91304, 91305},
    {"INTERBASE (DIALECT 3)", 91401, 91404, 91405},
};

void PrintTo(const tFbSystem& system, std::ostream* out) {
  *out << system.name;
}

// CUSTOMER (CUSTOMER_NO) and ORDERS (ORDER_NO, ITEM, NOTE, QTY and the migrated CUSTOMER_NO),
// joined by FK_ORDERS_CUSTOMER whose delete is restricted.
class SyncAlterFirebirdTest : public ddl_test::tGeneratorTest, public testing::WithParamInterface<tFbSystem> {
 protected:
  static constexpr int32_t kCustomer = 40361;
  static constexpr int32_t kOrders = 40362;
  static constexpr int32_t kCustomerNo = 40371;
  static constexpr int32_t kOrderNo = 40372;
  static constexpr int32_t kItem = 40373;
  static constexpr int32_t kNote = 40374;
  static constexpr int32_t kQty = 40375;
  static constexpr int32_t kOrderCustomer = 40376;
  static constexpr int32_t kPrice = 40377;
  static constexpr int32_t kIndex = 40378;
  static constexpr int32_t kRelation = 40379;

  const char* Dbms() const override { return GetParam().name; }
  int32_t integerType = 0;
  int32_t varcharType = 0;
  int32_t numericType = 0;

  void SetUp() override {
    integerType = GetParam().integer;
    varcharType = GetParam().varchar;
    numericType = GetParam().numeric;
    database = "alter_" + std::to_string(integerType);
    tGeneratorTest::SetUp();
    if (HasFatalFailure()) return;
    AddEntity(kCustomer, "CUSTOMER");
    AddField(kCustomer, 1,
             {kCustomerNo, "CUSTOMER_NO", "INTEGER", 0, 0, true, false, false, "", integerType});
    AddEntity(kOrders, "ORDERS");
    AddField(kOrders, 1, {kOrderNo, "ORDER_NO", "INTEGER", 0, 0, true, false, false, "", integerType});
    AddField(kOrders, 2, {kItem, "ITEM", "VARCHAR(*)", 10, 0, false, true, false, "", varcharType});
    AddField(kOrders, 3, {kNote, "NOTE", "VARCHAR(*)", 20, 0, false, true, false, "", varcharType});
    AddField(kOrders, 4, {kQty, "QTY", "INTEGER", 0, 0, false, true, false, "", integerType});
    AddField(kOrders, 5,
             {kOrderCustomer, "CUSTOMER_NO", "INTEGER", 0, 0, false, true, false, "", integerType});
    AddRelation(kRelation, kCustomer, kOrders, '1', {{kOrderCustomer, kCustomerNo}},
                RuleValues("FK_ORDERS_CUSTOMER", "RRRR"));
    session = std::make_unique<tSyncSession>(model.Get(), std::make_unique<tModelSyncTemplates>(model.Get()));
    session->params.model = model.Get();
    session->NewTree();
  }
  void TearDown() override {
    session.reset();
    tGeneratorTest::TearDown();
  }

  tFirebirdServer* Server() { return tFirebirdServer::SharedOrFail(); }

  std::vector<std::string> Rows(tFirebirdServer& server, const std::string& query) {
    return sync_test::query_lines(server, database, query);
  }
  // The rows of a query of "|"-joined columns, each cut into its width values.
  std::vector<std::vector<std::string>> Records(tFirebirdServer& server, const std::string& query,
                                                std::size_t width) {
    return sync_test::query_records(server, database, query, width);
  }

  // The ORDERS node of a new tree, holding what the comparisons find between the model and the
  // database's ORDERS: its columns, primary key, indexes and foreign keys, read with isql-fb into
  // the lists the catalog readers give.
  tSyncEntity* CompareOrders(tFirebirdServer& server) {
    const sync_test::tFirebirdCatalogLists lists =
        sync_test::read_firebird_catalog_lists(server, database, "ORDERS", "");
    session->NewTree();
    return sync_test::compare_firebird_table(model.Get(), kOrders, lists, OrdersNode());
  }

  static tTmpStr Kind(uint32_t id) { return tResStr(id); }

  // Both ends of FK_ORDERS_CUSTOMER (the primary key of CUSTOMER, the migrated column of ORDERS)
  // take NUMERIC(18,0), in the model and in a new tree.
  void RetypeCustomerNumbers() {
    const std::vector<std::pair<const char*, std::string>> wider = {
        {"I_TYPE", std::to_string(numericType)}, {"LEN", "18"}, {"DEC", "0"}};
    ChangeField(kCustomer, kCustomerNo, wider);
    ChangeField(kOrders, kOrderCustomer, wider);
    session->NewTree();
    session->Tree()
        ->AddEntityNode("CUSTOMER", SameInDb, kCustomer, "", "", "", "")
        ->AddChild(Kind(IDS_SYNC_KIND_FIELD), "CUSTOMER_NO", DiffersInDb, kCustomerNo, "TYPE", "NUMERIC",
                   "INTEGER", "");
    OrdersNode()->AddChild(Kind(IDS_SYNC_KIND_FIELD), "CUSTOMER_NO", DiffersInDb, kOrderCustomer, "TYPE",
                           "NUMERIC", "INTEGER", "");
  }

  // The ORDERS node of the tree, altered.
  tSyncEntity* OrdersNode() {
    return session->Tree()->AddEntityNode("ORDERS", SameInDb, kOrders, "", "", "", "");
  }

  // Writes the script of the tree (every top-level node altered); whether it was generated.
  bool Write(const std::string& name) {
    session->ResetActions();
    for (int32_t position = 1; position <= session->Tree()->ChildCount(); ++position)
      EXPECT_TRUE(session->SetAction(position, Alter)) << position;
    scriptFile = temp / name;
    tSyncScriptWriter writer(session.get(), &Engine());
    return writer.WriteScript(scriptFile.c_str());
  }

  std::unique_ptr<tSyncSession> session;
  std::string scriptFile;
  std::string database = "alter";
};

#define SKIP_WITHOUT_FIREBIRD(server)                                                     \
  tFirebirdServer* server = Server();                                                     \
  if (server == nullptr) {                                                                \
    if (HasFailure()) return;                                                             \
    GTEST_SKIP() << "Firebird tests skipped: " << tFirebirdServer::Shared().SkipReason(); \
  }

// The model's create script (no box may show) run on a new database of the server, which then
// takes the rows of the statements rows; output holds the server's last output. Skips the test
// without a server.
#define CREATE_WITH_ROWS(server, rows)                                                       \
  const std::string create = Run("create.sql");                                              \
  ASSERT_TRUE(BoxTexts().empty()) << BoxTexts().front();                                     \
  SKIP_WITHOUT_FIREBIRD(server);                                                             \
  std::string output;                                                                        \
  ASSERT_TRUE(server->CreateDatabase(database, output)) << output;                           \
  ASSERT_TRUE(server->RunScript(database, create, output)) << output << "\n"                 \
                                                           << sync_test::whole_file(create); \
  ASSERT_TRUE(server->Query(database, rows, output)) << output

TEST_P(SyncAlterFirebirdTest, AlterScriptBringsTheDatabaseToTheModelAndKeepsTheRows) {
  CREATE_WITH_ROWS(server,
                   "INSERT INTO \"CUSTOMER\" VALUES (7);\n"
                   "INSERT INTO \"ORDERS\" VALUES (1, 'pen', 'old', 3, 7);\n"
                   "INSERT INTO \"ORDERS\" VALUES (2, 'ink', NULL, 5, NULL);\nCOMMIT;");

  // Nothing differs before the changes.
  EXPECT_EQ(sync_test::node_lines(*CompareOrders(*server)), std::vector<std::string>{});
  // The model's changes: a column added, a column widened, a column dropped, a column made
  // NOT NULL with a default, an index added, the foreign key's delete rule changed.
  AddField(kOrders, 6, {kPrice, "PRICE", "NUMERIC(,)", 10, 2, false, true, false, "0", numericType});
  ChangeField(kOrders, kItem, {{"LEN", "40"}});
  DeleteField(kOrders, kNote);
  ChangeField(kOrders, kQty, {{"NULL", "F"}, {"E_DEFAULT", "1"}});
  AddIndex(kOrders, kIndex, 0, "IX_ITEM", "R", false, {{kItem, false}});
  {
    tRef<tDescriptor> relation(model->GetRelationById(kRelation));
    ASSERT_TRUE(relation);
    EXPECT_TRUE(put_field_text(relation.Get(), "E_DEL_RULE", "C"));
    EXPECT_TRUE(relation->Flush());
  }

  tSyncEntity* orders = CompareOrders(*server);
  // Exactly the changes, in the comparisons' order: fields, indexes, keys.
  EXPECT_EQ(sync_test::node_lines(*orders),
            (std::vector<std::string>{
                "Field|ITEM|2|40373|LEN|VARCHAR(40)|VARCHAR(10)|", "Field|QTY|2|40375|NULL|F|T|",
                "Field|QTY|2|40375|E_DEFAULT|1||", "Field|PRICE|0|40377||||", "Field|NOTE|1|0||||",
                "Index|IX_ITEM|0|40378||||", "FK|FK_ORDERS_CUSTOMER|2|40379|E_DEL_RULE|Cascade|Restrict|"}));
  tSyncObject* key = orders->Find(Kind(IDS_SYNC_KIND_FK), "FK_ORDERS_CUSTOMER", DiffersInDb, kRelation);
  ASSERT_NE(key, nullptr);
  // A foreign key the server cannot alter is dropped and created.
  EXPECT_EQ(key->implementation, 1);

  ASSERT_TRUE(Write("alter.sql")) << (BoxTexts().empty() ? "" : BoxTexts().back());
  const std::string script = sync_test::whole_file(scriptFile);
  // Each change in place is a statement of its own; the key is dropped before the walk and
  // declared again after it.
  for (const char* statement : {"ALTER TABLE \"ORDERS\" ALTER COLUMN \"ITEM\" TYPE VARCHAR(40)\n;\n",
                                "ALTER TABLE \"ORDERS\" ALTER COLUMN \"QTY\" SET NOT NULL\n;\n",
                                "ALTER TABLE \"ORDERS\" ALTER COLUMN \"QTY\" SET DEFAULT 1\n;\n",
                                "ALTER TABLE \"ORDERS\" ADD \"PRICE\" NUMERIC(10,2) DEFAULT 0\n;\n",
                                "ALTER TABLE \"ORDERS\" DROP \"NOTE\"\n;\n"})
    EXPECT_NE(script.find(statement), std::string::npos) << statement << "\n" << script;
  EXPECT_LT(script.find("DROP CONSTRAINT \"FK_ORDERS_CUSTOMER\""), script.find("ALTER COLUMN"));
  EXPECT_GT(script.find("ADD CONSTRAINT \"FK_ORDERS_CUSTOMER\""), script.find("CREATE INDEX \"IX_ITEM\""));
  ASSERT_TRUE(server->RunScript(database, scriptFile, output)) << output << "\n" << script;

  EXPECT_EQ(
      Rows(*server,
           "SELECT TRIM(rf.RDB$FIELD_NAME) || '|' || f.RDB$FIELD_TYPE || '|' || "
           "COALESCE(f.RDB$FIELD_PRECISION, 0) || '|' || (-f.RDB$FIELD_SCALE) || '|' || "
           "COALESCE(f.RDB$CHARACTER_LENGTH, 0) || '|' || COALESCE(rf.RDB$NULL_FLAG, 0) || '|' || "
           "COALESCE(TRIM(CAST(rf.RDB$DEFAULT_SOURCE AS VARCHAR(100))), '-') FROM RDB$RELATION_FIELDS rf "
           "JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
           "WHERE rf.RDB$RELATION_NAME = 'ORDERS' ORDER BY 1;"),
      (std::vector<std::string>{"CUSTOMER_NO|8|0|0|0|0|-", "ITEM|37|0|0|40|0|-", "ORDER_NO|8|0|0|0|1|-",
                                "PRICE|16|10|2|0|0|DEFAULT 0", "QTY|8|0|0|0|1|DEFAULT 1"}))
      << script;
  EXPECT_EQ(Rows(*server,
                 "SELECT TRIM(i.RDB$INDEX_NAME) || '|' || COALESCE(i.RDB$UNIQUE_FLAG, 0) || '|' || "
                 "TRIM(s.RDB$FIELD_NAME) FROM RDB$INDICES i JOIN RDB$INDEX_SEGMENTS s ON "
                 "s.RDB$INDEX_NAME = i.RDB$INDEX_NAME WHERE i.RDB$RELATION_NAME = 'ORDERS' "
                 "AND i.RDB$INDEX_NAME NOT STARTING WITH 'RDB$' ORDER BY 1;"),
            (std::vector<std::string>{"FK_ORDERS_CUSTOMER|0|CUSTOMER_NO", "IX_ITEM|0|ITEM",
                                      "PK_ORDERS|1|ORDER_NO"}))
      << script;
  EXPECT_EQ(Rows(*server,
                 "SELECT TRIM(RDB$CONSTRAINT_NAME) || '|' || TRIM(RDB$DELETE_RULE) || '|' || "
                 "TRIM(RDB$UPDATE_RULE) FROM RDB$REF_CONSTRAINTS ORDER BY 1;"),
            (std::vector<std::string>{"FK_ORDERS_CUSTOMER|CASCADE|RESTRICT"}))
      << script;
  // A second comparison finds no difference.
  EXPECT_EQ(sync_test::node_lines(*CompareOrders(*server)), std::vector<std::string>{});
  // The rows of the kept columns are there.
  EXPECT_EQ(Rows(*server,
                 "SELECT \"ORDER_NO\" || '|' || \"ITEM\" || '|' || \"QTY\" || '|' || "
                 "COALESCE(\"CUSTOMER_NO\", 0) FROM \"ORDERS\" ORDER BY 1;"),
            (std::vector<std::string>{"1|pen|3|7", "2|ink|5|0"}));
  // The widened column takes a longer text, the cascade deletes the customer's orders.
  EXPECT_TRUE(server->Query(database,
                            "UPDATE \"ORDERS\" SET \"ITEM\" = 'a text of thirty-five characters...' "
                            "WHERE \"ORDER_NO\" = 2;\nDELETE FROM \"CUSTOMER\";\nCOMMIT;",
                            output))
      << output;
  EXPECT_EQ(Rows(*server, "SELECT \"ORDER_NO\" || '|' || \"ITEM\" FROM \"ORDERS\";"),
            (std::vector<std::string>{"2|a text of thirty-five characters..."}));
}

// What the script holds, or whether it is refused, for changes the server cannot make in place
// and for names from the catalog that would end a statement.
TEST_P(SyncAlterFirebirdTest, ChangesTheServerCannotMakeAndHostileNamesNeverAddAStatement) {
  struct tCase {
    const char* what;
    std::function<void()> nodes;  // the tree's nodes of the case
    bool generated;
    std::string expected;  // the whole script, or a part of the refusal's box
  };
  const std::vector<tCase> cases = {
      {"a renamed column is named by its new name after the rename",
       [this] {
         tSyncEntity* orders = OrdersNode();
         orders->AddChild(Kind(IDS_SYNC_KIND_FIELD), "ITEM", DiffersInDb, kItem, "NAME", "ITEM", "ARTICLE",
                          "ARTICLE");
         orders->AddChild(Kind(IDS_SYNC_KIND_FIELD), "ITEM", DiffersInDb, kItem, "LEN", "10", "8", "");
         orders->AddChild(Kind(IDS_SYNC_KIND_FIELD), "ITEM", DiffersInDb, kItem, "TYPE", "VARCHAR", "CHAR",
                          "");
       },
       true,
       "ALTER TABLE \"ORDERS\" ALTER COLUMN \"ARTICLE\" TO \"ITEM\"\n;\n"
       "ALTER TABLE \"ORDERS\" ALTER COLUMN \"ITEM\" TYPE VARCHAR(10)\n;\n"},
      {"a column made nullable and its default dropped",
       [this] {
         tSyncEntity* orders = OrdersNode();
         orders->AddChild(Kind(IDS_SYNC_KIND_FIELD), "QTY", DiffersInDb, kQty, "NULL", "T", "F", "");
         orders->AddChild(Kind(IDS_SYNC_KIND_FIELD), "QTY", DiffersInDb, kQty, "E_DEFAULT", "", "1", "");
       },
       true,
       "ALTER TABLE \"ORDERS\" ALTER COLUMN \"QTY\" DROP NOT NULL\n;\n"
       "ALTER TABLE \"ORDERS\" ALTER COLUMN \"QTY\" DROP DEFAULT\n;\n"},
      {"a catalog name with quotes and a separator stays one name",
       [this] {
         tSyncEntity* orders = OrdersNode();
         orders->AddChild(Kind(IDS_SYNC_KIND_FIELD), "N\"; DROP TABLE \"CUSTOMER", NotInModel, 0, "", "", "",
                          "");
         orders->AddChild(Kind(IDS_SYNC_KIND_INDEX), "IX\"; DROP TABLE \"CUSTOMER", NotInModel, 0, "", "", "",
                          "");
       },
       true,
       // Members other than columns are dropped first.
       "DROP INDEX \"IX\"\"; DROP TABLE \"\"CUSTOMER\"\n;\n"
       "ALTER TABLE \"ORDERS\" DROP \"N\"\"; DROP TABLE \"\"CUSTOMER\"\n;\n"},
      {"a catalog name holding a separator line is refused",
       [this] {
         tSyncEntity* orders = OrdersNode();
         orders->AddChild(Kind(IDS_SYNC_KIND_FIELD), "N\n;\nDROP TABLE CUSTOMER", NotInModel, 0, "", "", "",
                          "");
       },
       false, "quote_ident"},
      {"the server cannot rename a table",
       [this] {
         session->Tree()->AddEntityNode("ORDERS", DiffersInDb, kOrders, "NAME", "ORDERS", "SALES", "SALES");
       },
       false, "cannot rename the table SALES to ORDERS"},
      {"the server cannot make a present column a counter",
       [this] {
         tSyncEntity* orders = OrdersNode();
         orders->AddChild(Kind(IDS_SYNC_KIND_FIELD), "QTY", DiffersInDb, kQty, "COUNTER", "T", "F", "");
       },
       false, "ORDERS.QTY is a counter"},
  };
  for (const tCase& change : cases) {
    SCOPED_TRACE(change.what);
    session->NewTree();
    change.nodes();
    const std::size_t shown = boxes.Shown().size();
    EXPECT_EQ(Write("case.sql"), change.generated);
    if (change.generated) {
      EXPECT_EQ(sync_test::whole_file(scriptFile), change.expected);
      EXPECT_EQ(boxes.Shown().size(), shown);
    } else {
      ASSERT_GT(boxes.Shown().size(), shown);
      EXPECT_NE(boxes.Shown().back().text.find(change.expected), std::string::npos)
          << boxes.Shown().back().text;
    }
  }
}

// An alternate key, an index and a check the server cannot alter are dropped and created with
// what the model now says; the rows stay.
TEST_P(SyncAlterFirebirdTest, KeysIndexesAndChecksAreDroppedAndCreated) {
  tRef<tAlternatesDescr> keys(model->NewEntityAlternatesDescr(kOrders));
  ASSERT_TRUE(keys);
  const int32_t alternate =
      AddObject(keys.Get(), {{"NAME", "AK_ITEM"}, {"COL_LIST", std::to_string(kItem) + "|"}});
  AddIndex(kOrders, kIndex, 0, "IX_QTY", "R", false, {{kQty, false}});
  tRef<tTableDescr> constraints(model->NewEntityConstraintsDescr(kOrders));
  const int32_t check = AddObject(constraints.Get(), {{"NAME", "CK_QTY"}, {"CODE", "QTY > 0"}});
  CREATE_WITH_ROWS(server,
                   "INSERT INTO \"ORDERS\" (\"ORDER_NO\", \"ITEM\", \"QTY\") VALUES (1, 'pen', 3);\n"
                   "INSERT INTO \"ORDERS\" (\"ORDER_NO\", \"ITEM\", \"QTY\") VALUES (2, 'ink', 5);\nCOMMIT;");
  EXPECT_EQ(sync_test::node_lines(*CompareOrders(*server)), std::vector<std::string>{});

  // The key takes a second column, the index becomes unique, the check lets 0 in.
  for (int32_t record = keys->First(); record > 0; record = keys->Skip(record, 1)) {
    tRef<tDescriptor> row(keys->GetItem(record));
    if (!row) continue;
    EXPECT_TRUE(put_field_text(row.Get(), "COL_LIST",
                               (std::to_string(kItem) + "|" + std::to_string(kQty) + "|").c_str()));
    EXPECT_TRUE(row->Flush());
  }
  {
    tRef<tIndexDescr> index(new_index_by_id(model.Get(), kIndex));
    ASSERT_TRUE(index);
    EXPECT_TRUE(put_field_text(index->GetComponent(0), "TYPE", "U"));
    EXPECT_TRUE(index->Flush());
  }
  for (int32_t record = constraints->First(); record > 0; record = constraints->Skip(record, 1)) {
    tRef<tDescriptor> row(constraints->GetItem(record));
    if (!row) continue;
    EXPECT_TRUE(put_field_text(row.Get(), "CODE", "QTY >= 0"));
    EXPECT_TRUE(row->Flush());
  }

  tSyncEntity* orders = CompareOrders(*server);
  EXPECT_EQ(
      sync_test::node_lines(*orders),
      (std::vector<std::string>{"Index|IX_QTY|2|" + std::to_string(kIndex) + "|TYPE|Unique|Regular|",
                                "AK|AK_ITEM|2|" + std::to_string(alternate) + "|COL_LIST|ITEM , QTY|ITEM|",
                                "Check|CK_QTY|2|" + std::to_string(check) + "|CODE|QTY >= 0|QTY > 0|"}));
  // None of them can be altered: each is dropped and created.
  for (int32_t position = 1; position <= orders->ChildCount(); ++position)
    EXPECT_EQ(orders->Child(position)->implementation, 1) << orders->Child(position)->name.Str();

  ASSERT_TRUE(Write("alter.sql")) << (BoxTexts().empty() ? "" : BoxTexts().back());
  const std::string script = sync_test::whole_file(scriptFile);
  // InterBase keeps the key over the nullable ITEM as a unique index, and changes it as one.
  const bool asIndex = std::string(Dbms()).rfind("INTERBASE", 0) == 0;
  EXPECT_EQ(script.find("DROP INDEX \"AK_ITEM\"") != std::string::npos, asIndex) << script;
  EXPECT_EQ(script.find("CREATE UNIQUE INDEX \"AK_ITEM\"") != std::string::npos, asIndex) << script;
  ASSERT_TRUE(server->RunScript(database, scriptFile, output)) << output << "\n" << script;
  EXPECT_EQ(sync_test::node_lines(*CompareOrders(*server)), std::vector<std::string>{}) << script;
  EXPECT_EQ(
      Rows(*server,
           "SELECT TRIM(i.RDB$INDEX_NAME) || '|' || COALESCE(i.RDB$UNIQUE_FLAG, 0) || '|' || "
           "TRIM(s.RDB$FIELD_NAME) FROM RDB$INDICES i JOIN RDB$INDEX_SEGMENTS s ON "
           "s.RDB$INDEX_NAME = i.RDB$INDEX_NAME WHERE i.RDB$RELATION_NAME = 'ORDERS' "
           "AND i.RDB$INDEX_NAME NOT STARTING WITH 'RDB$' ORDER BY i.RDB$INDEX_NAME, s.RDB$FIELD_POSITION;"),
      (std::vector<std::string>{"AK_ITEM|1|ITEM", "AK_ITEM|1|QTY", "FK_ORDERS_CUSTOMER|0|CUSTOMER_NO",
                                "IX_QTY|1|QTY", "PK_ORDERS|1|ORDER_NO"}))
      << script;
  // The new check holds: 0 goes in, -1 does not.
  EXPECT_TRUE(
      server->Query(database, "UPDATE \"ORDERS\" SET \"QTY\" = 0 WHERE \"ORDER_NO\" = 1;\nCOMMIT;", output))
      << output;
  EXPECT_FALSE(
      server->Query(database, "UPDATE \"ORDERS\" SET \"QTY\" = -1 WHERE \"ORDER_NO\" = 2;\nCOMMIT;", output));
  EXPECT_EQ(
      Rows(*server, "SELECT \"ORDER_NO\" || '|' || \"ITEM\" || '|' || \"QTY\" FROM \"ORDERS\" ORDER BY 1;"),
      (std::vector<std::string>{"1|pen|0", "2|ink|5"}));
}

// The server takes no new type for a column of a key: the primary key of CUSTOMER and the foreign
// key of ORDERS that refers to it go while both ends of the key take a new type, and come back
// with their rule; the rows stay and the key still refuses an orphan.
TEST_P(SyncAlterFirebirdTest, KeyColumnsTakeANewTypeAndKeepTheirKeys) {
  CREATE_WITH_ROWS(server,
                   "INSERT INTO \"CUSTOMER\" VALUES (7);\n"
                   "INSERT INTO \"ORDERS\" VALUES (1, 'pen', 'old', 3, 7);\nCOMMIT;");
  RetypeCustomerNumbers();
  ASSERT_TRUE(Write("alter.sql")) << (BoxTexts().empty() ? "" : BoxTexts().back());
  const std::string script = sync_test::whole_file(scriptFile);
  ASSERT_TRUE(server->RunScript(database, scriptFile, output)) << output << "\n" << script;

  EXPECT_EQ(
      Rows(*server,
           "SELECT TRIM(rf.RDB$RELATION_NAME) || '|' || f.RDB$FIELD_TYPE || '|' || "
           "COALESCE(f.RDB$FIELD_PRECISION, 0) FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON "
           "f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE WHERE rf.RDB$FIELD_NAME = 'CUSTOMER_NO' ORDER BY 1;"),
      (std::vector<std::string>{"CUSTOMER|16|18", "ORDERS|16|18"}))
      << script;
  EXPECT_EQ(
      Rows(*server,
           "SELECT TRIM(c.RDB$RELATION_NAME) || '|' || TRIM(c.RDB$CONSTRAINT_NAME) || '|' || "
           "TRIM(c.RDB$CONSTRAINT_TYPE) || '|' || COALESCE(TRIM(r.RDB$DELETE_RULE), '-') FROM "
           "RDB$RELATION_CONSTRAINTS c LEFT JOIN RDB$REF_CONSTRAINTS r ON r.RDB$CONSTRAINT_NAME = "
           "c.RDB$CONSTRAINT_NAME WHERE c.RDB$CONSTRAINT_TYPE IN ('PRIMARY KEY', 'FOREIGN KEY') ORDER BY 1;"),
      (std::vector<std::string>{"CUSTOMER|PK_CUSTOMER|PRIMARY KEY|-",
                                "ORDERS|FK_ORDERS_CUSTOMER|FOREIGN KEY|RESTRICT",
                                "ORDERS|PK_ORDERS|PRIMARY KEY|-"}))
      << script;
  EXPECT_EQ(Rows(*server, "SELECT \"ORDER_NO\" || '|' || \"CUSTOMER_NO\" FROM \"ORDERS\";"),
            (std::vector<std::string>{"1|7"}));
  EXPECT_FALSE(
      server->Query(database, "INSERT INTO \"ORDERS\" VALUES (2, 'ink', NULL, 1, 99);\nCOMMIT;", output));
  EXPECT_FALSE(server->Query(database, "DELETE FROM \"CUSTOMER\";\nCOMMIT;", output));
  EXPECT_EQ(sync_test::node_lines(*CompareOrders(*server)), std::vector<std::string>{}) << script;
}

// A key outside the model that the type change has to drop (a table of the database's own refers
// to CUSTOMER) is not declared again by the script: the script stops at its end naming the key,
// rather than leave it lost unsaid.
TEST_P(SyncAlterFirebirdTest, AKeyOutsideTheModelThatATypeChangeDropsStopsTheScriptByName) {
  const std::string create = Run("create.sql");
  SKIP_WITHOUT_FIREBIRD(server);
  std::string output;
  ASSERT_TRUE(server->CreateDatabase(database, output)) << output;
  ASSERT_TRUE(server->RunScript(database, create, output)) << output;
  ASSERT_TRUE(
      server->Query(database,
                    "CREATE TABLE \"AUDIT\" (\"CUSTOMER_NO\" INTEGER, CONSTRAINT \"FK_AUDIT_CUSTOMER\" "
                    "FOREIGN KEY (\"CUSTOMER_NO\") REFERENCES \"CUSTOMER\" (\"CUSTOMER_NO\"));\nCOMMIT;",
                    output))
      << output;
  RetypeCustomerNumbers();
  ASSERT_TRUE(Write("alter.sql")) << (BoxTexts().empty() ? "" : BoxTexts().back());
  const std::string script = sync_test::whole_file(scriptFile);
  EXPECT_FALSE(server->RunScript(database, scriptFile, output)) << script;
  EXPECT_NE(output.find("The key FK_AUDIT_CUSTOMER was dropped for a column type change"), std::string::npos)
      << output;
  // The model's own keys are back before that.
  EXPECT_EQ(
      Rows(*server,
           "SELECT TRIM(RDB$CONSTRAINT_NAME) FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_TYPE IN "
           "('PRIMARY KEY', 'FOREIGN KEY') ORDER BY 1;"),
      (std::vector<std::string>{"FK_ORDERS_CUSTOMER", "PK_CUSTOMER", "PK_ORDERS"}));
}

// Fields renamed in the model (each keeps its database name until the names are taken), members
// of an index and of a foreign key among them: each column is renamed in place, the index and
// the keys over it hold, the rows stay, and a second comparison finds nothing.
TEST_P(SyncAlterFirebirdTest, RenamedFieldsKeepTheirRowsAndEveryKeyOverThem) {
  AddIndex(kOrders, kIndex, 0, "IX_ITEM", "R", false, {{kItem, false}});
  CREATE_WITH_ROWS(server,
                   "INSERT INTO \"CUSTOMER\" VALUES (7);\n"
                   "INSERT INTO \"ORDERS\" VALUES (1, 'pen', 'old', 3, 7);\n"
                   "INSERT INTO \"ORDERS\" VALUES (2, 'ink', NULL, 5, NULL);\nCOMMIT;");
  EXPECT_EQ(sync_test::node_lines(*CompareOrders(*server)), std::vector<std::string>{});
  ChangeField(kOrders, kItem, {{"PH_NAME", "ITEM"}, {"NAME", "ARTICLE"}});  // an index member
  ChangeField(kOrders, kOrderCustomer,
              {{"PH_NAME", "CUSTOMER_NO"}, {"NAME", "CLIENT_NO"}});                     // a foreign key's
  ChangeField(kOrders, kQty, {{"PH_NAME", "QTY"}, {"NAME", "AMOUNT"}, {"NULL", "F"}});  // and NOT NULL added

  tSyncEntity* orders = CompareOrders(*server);
  EXPECT_EQ(sync_test::node_lines(*orders),
            (std::vector<std::string>{"Field|ARTICLE|2|40373|NAME|ARTICLE|ITEM|ITEM",
                                      "Field|AMOUNT|2|40375|NAME|AMOUNT|QTY|QTY",
                                      "Field|AMOUNT|2|40375|NULL|F|T|QTY",
                                      "Field|CLIENT_NO|2|40376|NAME|CLIENT_NO|CUSTOMER_NO|CUSTOMER_NO"}));
  ASSERT_TRUE(Write("alter.sql")) << (BoxTexts().empty() ? "" : BoxTexts().back());
  const std::string script = sync_test::whole_file(scriptFile);
  for (const char* statement : {"ALTER TABLE \"ORDERS\" ALTER COLUMN \"ITEM\" TO \"ARTICLE\"\n;\n",
                                "ALTER TABLE \"ORDERS\" ALTER COLUMN \"QTY\" TO \"AMOUNT\"\n;\n",
                                "ALTER TABLE \"ORDERS\" ALTER COLUMN \"AMOUNT\" SET NOT NULL\n;\n",
                                "ALTER TABLE \"ORDERS\" ALTER COLUMN \"CUSTOMER_NO\" TO \"CLIENT_NO\"\n;\n"})
    EXPECT_NE(script.find(statement), std::string::npos) << statement << "\n" << script;
  ASSERT_TRUE(server->RunScript(database, scriptFile, output)) << output << "\n" << script;

  EXPECT_EQ(Rows(*server,
                 "SELECT \"ORDER_NO\" || '|' || \"ARTICLE\" || '|' || \"AMOUNT\" || '|' || "
                 "COALESCE(\"CLIENT_NO\", 0) FROM \"ORDERS\" ORDER BY 1;"),
            (std::vector<std::string>{"1|pen|3|7", "2|ink|5|0"}))
      << script;
  EXPECT_EQ(Rows(*server,
                 "SELECT TRIM(i.RDB$INDEX_NAME) || '|' || COALESCE(i.RDB$UNIQUE_FLAG, 0) || '|' || "
                 "TRIM(s.RDB$FIELD_NAME) FROM RDB$INDICES i JOIN RDB$INDEX_SEGMENTS s ON "
                 "s.RDB$INDEX_NAME = i.RDB$INDEX_NAME WHERE i.RDB$RELATION_NAME = 'ORDERS' "
                 "AND i.RDB$INDEX_NAME NOT STARTING WITH 'RDB$' ORDER BY 1;"),
            (std::vector<std::string>{"FK_ORDERS_CUSTOMER|0|CLIENT_NO", "IX_ITEM|0|ARTICLE",
                                      "PK_ORDERS|1|ORDER_NO"}))
      << script;
  // The foreign key still refuses an orphan.
  EXPECT_FALSE(
      server->Query(database, "INSERT INTO \"ORDERS\" VALUES (3, 'cap', NULL, 1, 99);\nCOMMIT;", output));
  EXPECT_EQ(sync_test::node_lines(*CompareOrders(*server)), std::vector<std::string>{}) << script;
}

// A script that renames a column and adds a column, then fails at an alternate key the rows
// refuse: the server keeps what ran. The next comparison finds the field under its model name
// (its stale database name gives way), so the next script names the column as the database has
// it and only declares the key; after it nothing differs and every row is there.
TEST_P(SyncAlterFirebirdTest, AfterAScriptThatFailedHalfWayTheNextOneConverges) {
  CREATE_WITH_ROWS(server,
                   "INSERT INTO \"CUSTOMER\" VALUES (7);\n"
                   "INSERT INTO \"ORDERS\" VALUES (1, 'pen', 'old', 3, 7);\n"
                   "INSERT INTO \"ORDERS\" VALUES (2, 'pen', NULL, 5, NULL);\nCOMMIT;");
  ChangeField(kOrders, kItem, {{"PH_NAME", "ITEM"}, {"NAME", "ARTICLE"}});
  AddField(kOrders, 6, {kPrice, "PRICE", "NUMERIC(,)", 10, 2, false, true, false, "", numericType});
  tRef<tAlternatesDescr> keys(model->NewEntityAlternatesDescr(kOrders));
  ASSERT_TRUE(keys);
  AddObject(keys.Get(), {{"NAME", "AK_ARTICLE"}, {"COL_LIST", std::to_string(kItem) + "|"}});

  CompareOrders(*server);
  ASSERT_TRUE(Write("first.sql")) << (BoxTexts().empty() ? "" : BoxTexts().back());
  const std::string first = sync_test::whole_file(scriptFile);
  EXPECT_FALSE(server->RunScript(database, scriptFile, output)) << first;
  EXPECT_NE(output.find("AK_ARTICLE"), std::string::npos) << output << "\n" << first;
  const char* rows =
      "SELECT \"ORDER_NO\" || '|' || \"ARTICLE\" || '|' || COALESCE(\"NOTE\", '-') || '|' || \"QTY\" || "
      "'|' || COALESCE(\"CUSTOMER_NO\", 0) || '|' || COALESCE(\"PRICE\", -1) FROM \"ORDERS\" ORDER BY 1;";
  EXPECT_EQ(Rows(*server, rows), (std::vector<std::string>{"1|pen|old|3|7|-1.00", "2|pen|-|5|0|-1.00"}))
      << first;

  // The user mends the rows; the next script only declares the key.
  ASSERT_TRUE(server->Query(
      database, "UPDATE \"ORDERS\" SET \"ARTICLE\" = 'ink' WHERE \"ORDER_NO\" = 2;\nCOMMIT;", output))
      << output;
  tSyncEntity* orders = CompareOrders(*server);
  ASSERT_EQ(orders->ChildCount(), 1) << testing::PrintToString(sync_test::node_lines(*orders));
  EXPECT_EQ(orders->Child(1)->name.Str(), std::string("AK_ARTICLE"));
  ASSERT_TRUE(Write("second.sql")) << (BoxTexts().empty() ? "" : BoxTexts().back());
  const std::string second = sync_test::whole_file(scriptFile);
  EXPECT_EQ(second.find("\"ITEM\""), std::string::npos) << second;
  ASSERT_TRUE(server->RunScript(database, scriptFile, output)) << output << "\n" << second;
  EXPECT_EQ(sync_test::node_lines(*CompareOrders(*server)), std::vector<std::string>{}) << second;
  EXPECT_EQ(Rows(*server, rows), (std::vector<std::string>{"1|pen|old|3|7|-1.00", "2|ink|-|5|0|-1.00"}));
}

// The primary key's column renamed, with a foreign key of another table referring to it (its
// migrated column renamed with it): the server renames no key column, so both keys go for the
// renames and come back over the new names, the foreign key with its rule; the rows stay and the
// key still refuses an orphan.
TEST_P(SyncAlterFirebirdTest, ARenamedKeyColumnKeepsTheForeignKeysThatReferToIt) {
  CREATE_WITH_ROWS(server,
                   "INSERT INTO \"CUSTOMER\" VALUES (7);\n"
                   "INSERT INTO \"ORDERS\" VALUES (1, 'pen', 'old', 3, 7);\nCOMMIT;");
  // The migrated field still carries the name the key gave it, so it takes the new one too.
  ChangeField(kOrders, kOrderCustomer, {{"PH_NAME", "CUSTOMER_NO"}});
  ChangeField(kCustomer, kCustomerNo, {{"PH_NAME", "CUSTOMER_NO"}, {"NAME", "CUST_NO"}});
  // Both tables in one tree.
  const auto compareBoth = [&] {
    session->NewTree();
    std::vector<std::string> lines = sync_test::node_lines(*sync_test::compare_firebird_table(
        model.Get(), kCustomer, sync_test::read_firebird_catalog_lists(*server, database, "CUSTOMER", ""),
        session->Tree()->AddEntityNode("CUSTOMER", SameInDb, kCustomer, "", "", "", "")));
    for (const std::string& line : sync_test::node_lines(*sync_test::compare_firebird_table(
             model.Get(), kOrders, sync_test::read_firebird_catalog_lists(*server, database, "ORDERS", ""),
             OrdersNode())))
      lines.push_back(line);
    return lines;
  };
  EXPECT_EQ(compareBoth(),
            (std::vector<std::string>{"Field|CUST_NO|2|40371|NAME|CUST_NO|CUSTOMER_NO|CUSTOMER_NO",
                                      "Field|CUST_NO|2|40376|NAME|CUST_NO|CUSTOMER_NO|CUSTOMER_NO"}));
  ASSERT_TRUE(Write("alter.sql")) << (BoxTexts().empty() ? "" : BoxTexts().back());
  const std::string script = sync_test::whole_file(scriptFile);
  ASSERT_TRUE(server->RunScript(database, scriptFile, output)) << output << "\n" << script;

  EXPECT_EQ(
      Rows(*server,
           "SELECT TRIM(c.RDB$RELATION_NAME) || '|' || TRIM(c.RDB$CONSTRAINT_NAME) || '|' || "
           "TRIM(s.RDB$FIELD_NAME) || '|' || COALESCE(TRIM(r.RDB$DELETE_RULE), '-') FROM "
           "RDB$RELATION_CONSTRAINTS c JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = c.RDB$INDEX_NAME "
           "LEFT JOIN RDB$REF_CONSTRAINTS r ON r.RDB$CONSTRAINT_NAME = c.RDB$CONSTRAINT_NAME "
           "WHERE c.RDB$CONSTRAINT_TYPE IN ('PRIMARY KEY', 'FOREIGN KEY') ORDER BY 1;"),
      (std::vector<std::string>{"CUSTOMER|PK_CUSTOMER|CUST_NO|-",
                                "ORDERS|FK_ORDERS_CUSTOMER|CUST_NO|RESTRICT", "ORDERS|PK_ORDERS|ORDER_NO|-"}))
      << script;
  EXPECT_EQ(Rows(*server, "SELECT \"CUST_NO\" FROM \"CUSTOMER\";"), std::vector<std::string>{"7"});
  EXPECT_EQ(Rows(*server, "SELECT \"ORDER_NO\" || '|' || \"CUST_NO\" FROM \"ORDERS\";"),
            std::vector<std::string>{"1|7"});
  EXPECT_FALSE(
      server->Query(database, "INSERT INTO \"ORDERS\" VALUES (2, 'ink', NULL, 1, 99);\nCOMMIT;", output));
  EXPECT_EQ(compareBoth(), std::vector<std::string>{}) << script;
}

// The changes of a week that can change stored values, each listed for the user's confirmation
// with what it does before the script is submitted: the server rounds a lowered scale without a
// word, and refuses a shorter text or a text made a number, the rows kept.
TEST_P(SyncAlterFirebirdTest, ValueChangingAlterationsAreListedAndTheServerRoundsOrRefusesThem) {
  using tChange = std::vector<std::pair<const char*, std::string>>;
  AddField(kOrders, 6, {kPrice, "PRICE", "NUMERIC(,)", 10, 2, false, true, false, "", numericType});
  CREATE_WITH_ROWS(server,
                   "INSERT INTO \"CUSTOMER\" VALUES (7);\n"
                   "INSERT INTO \"ORDERS\" VALUES (1, 'pen', 'old', 3, 7, 1.25);\nCOMMIT;");
  struct tCase {
    const char* what;
    int32_t field;
    tChange change;
    std::string listed;  // the line of the confirmation
    bool runs;           // the server takes the statement
    std::string row;     // ORDERS' row after the script
    tChange back;        // a refused change taken back in the model, for the next case
  };
  const std::vector<tCase> cases = {
      {"the scale lowered",
       kPrice,
       {{"DEC", "1"}},
       "ORDERS.PRICE: NUMERIC(10,2) becomes NUMERIC(10,1); stored values are rounded",
       true,
       "pen|old|1.3",
       {}},
      {"the length lowered",
       kItem,
       {{"LEN", "5"}},
       "ORDERS.ITEM: VARCHAR(10) becomes VARCHAR(5); values longer",
       false,
       "pen|old|1.3",
       {{"LEN", "10"}}},
      {"a text made a number",
       kNote,
       {{"I_TYPE", std::to_string(integerType)}, {"LEN", "0"}},
       "ORDERS.NOTE: VARCHAR(20) becomes INTEGER; every stored value is converted",
       false,
       "pen|old|1.3",
       {{"I_TYPE", std::to_string(varcharType)}, {"LEN", "20"}}},
  };
  for (const tCase& one : cases) {
    SCOPED_TRACE(one.what);
    ChangeField(kOrders, one.field, one.change);
    CompareOrders(*server);
    session->ResetActions();
    ASSERT_TRUE(session->SetAction(1, Alter));
    std::string listed;
    for (const tString& line : value_changing_alterations(*session)) listed += std::string(line.Str()) + "\n";
    EXPECT_NE(listed.find(one.listed), std::string::npos) << listed;
    ASSERT_TRUE(Write("alter.sql")) << (BoxTexts().empty() ? "" : BoxTexts().back());
    EXPECT_EQ(server->RunScript(database, scriptFile, output), one.runs) << output;
    EXPECT_EQ(Rows(*server, "SELECT ITEM || '|' || NOTE || '|' || PRICE FROM ORDERS;"),
              std::vector<std::string>{one.row});
    if (!one.back.empty()) ChangeField(kOrders, one.field, one.back);
  }
  EXPECT_EQ(sync_test::node_lines(*CompareOrders(*server)), std::vector<std::string>{});
}

// The set of the model's views, procedures or triggers that holds the object; its record.
int32_t record_of(tTableDescr* set, int32_t id) {
  for (int32_t record = set != nullptr ? set->First() : 0; record > 0; record = set->Skip(record, 1)) {
    tRef<tDescriptor> row(set->GetItem(record));
    if (row && field_long(row.Get(), "IDENTIFIER") == id) return record;
  }
  return 0;
}

// Views, procedures and triggers added, changed and dropped in the model of a database made by its
// script, with rows in both tables: the comparisons over what the system's catalog readers read
// find each change; the script (the dropped ones dropped, as the user chooses in the review) runs,
// every row is there value by value, and the next comparison finds nothing.
TEST_P(SyncAlterFirebirdTest, ViewsProceduresAndTriggersAddedChangedAndDroppedReachTheDatabase) {
  using tValues = model_rows::tValues;
  const auto view = [](const char* name, const char* sql) -> tValues {
    return {{"V_NAME", name}, {"AUTO_SQL", "F"}, {"SQL", sql}};
  };
  const auto procedure = [](const char* name, const char* code) -> tValues {
    return {{"NAME", name}, {"TYPE", "PROCEDURE"}, {"ACTION", "C"}, {"CODE", code}};
  };
  const auto trigger = [](const char* name, const char* event, const char* code) -> tValues {
    return {{"NAME", name}, {"EVENT", event}, {"ACTION", "C"}, {"CODE", code}};
  };
  const int32_t changedView =
      AddObject(model->GetLogViewsDescr(), view("V_ITEMS", "SELECT \"ORDER_NO\", \"ITEM\" FROM \"ORDERS\""));
  const int32_t droppedView =
      AddObject(model->GetLogViewsDescr(), view("V_OLD", "SELECT \"CUSTOMER_NO\" FROM \"CUSTOMER\""));
  const int32_t changedProcedure = AddObject(
      model->GetProceduresDescr(),
      procedure("P_COUNT",
                "CREATE PROCEDURE \"P_COUNT\" RETURNS (N INTEGER) AS\nBEGIN\n  SELECT COUNT(*) FROM "
                "\"ORDERS\" INTO :N;\n  SUSPEND;\nEND"));
  const int32_t droppedProcedure =
      AddObject(model->GetProceduresDescr(),
                procedure("P_OLD",
                          "CREATE PROCEDURE \"P_OLD\" RETURNS (N INTEGER) AS\nBEGIN\n  N = 1;\n  "
                          "SUSPEND;\nEND"));
  const int32_t changedTrigger =
      AddTrigger(0, kOrders, trigger("TR_ORDERS_ITEM", "BI", "  NEW.\"ITEM\" = UPPER(NEW.\"ITEM\");"));
  const int32_t droppedTrigger =
      AddTrigger(0, kOrders, trigger("TR_ORDERS_OLD", "BU", "  NEW.\"QTY\" = NEW.\"QTY\" + 0;"));
  const int32_t movedTrigger =
      AddTrigger(0, kOrders, trigger("TR_ORDERS_QTY", "BU", "  NEW.\"QTY\" = NEW.\"QTY\" * 10;"));
  const int32_t renamedView =
      AddObject(model->GetLogViewsDescr(),
                view("V_FIRST", "SELECT \"ORDER_NO\" FROM \"ORDERS\" WHERE \"ORDER_NO\" = 1"));
  // Typed whole, with its own header: the header's name follows the model's.
  const int32_t renamedProcedure = AddObject(
      model->GetProceduresDescr(),
      procedure("P_ITEMS",
                "CREATE PROCEDURE \"P_ITEMS\" RETURNS (N INTEGER) AS\nBEGIN\n  SELECT COUNT(*) FROM "
                "\"ORDERS\" WHERE \"ITEM\" > '' INTO :N;\n  SUSPEND;\nEND"));
  const int32_t renamedTrigger = AddTrigger(
      0, kCustomer,
      trigger("TR_CUSTOMER_NO", "BI",
              "  IF (NEW.\"CUSTOMER_NO\" > 8) THEN NEW.\"CUSTOMER_NO\" = NEW.\"CUSTOMER_NO\" + 100;"));
  CREATE_WITH_ROWS(server,
                   "INSERT INTO \"CUSTOMER\" VALUES (7);\nINSERT INTO \"CUSTOMER\" VALUES (8);\n"
                   "INSERT INTO \"ORDERS\" VALUES (1, 'PEN', 'old', 3, 7);\n"
                   "INSERT INTO \"ORDERS\" VALUES (2, 'INK', NULL, 5, NULL);\nCOMMIT;");
  // The comparisons produce the model's code with the model's templates, and the script writes
  // triggers with the program's generator.
  tTemplateEngine* previousEngine = set_template_engine(&Engine());
  tTclTriggerCodeGenerator codeGenerator;
  tTriggerCodeGenerator* previousGenerator = set_trigger_code_generator(&codeGenerator);
  const char* customerRows = "SELECT \"CUSTOMER_NO\" FROM \"CUSTOMER\" ORDER BY 1;";
  const char* orderRows =
      "SELECT \"ORDER_NO\" || '|' || \"ITEM\" || '|' || COALESCE(\"NOTE\", '-') || '|' || \"QTY\" || '|' || "
      "COALESCE(\"CUSTOMER_NO\", 0) FROM \"ORDERS\" ORDER BY 1;";
  const std::vector<std::string> customersBefore = Rows(*server, customerRows);
  const std::vector<std::string> ordersBefore = Rows(*server, orderRows);
  ASSERT_EQ(ordersBefore, (std::vector<std::string>{"1|PEN|old|3|7", "2|INK|-|5|0"}));
  // What the comparisons find: the tables' triggers under their nodes, then procedures, then views.
  const auto compare = [&] {
    session->NewTree();
    tTriggerCompareFlags flags;
    flags.checkMissing = true;
    flags.dbmsHasTriggers = true;
    std::vector<std::string> lines;
    for (const auto& [entity, table] :
         std::vector<std::pair<int32_t, const char*>>{{kCustomer, "CUSTOMER"}, {kOrders, "ORDERS"}}) {
      tSyncEntity* node = session->Tree()->AddEntityNode(table, SameInDb, entity, "", "", "", "");
      tRef<tOdbcTriggerList> triggers =
          sync_test::read_firebird_triggers(*server, database, model.Get(), GetParam().name, table);
      compare_entity_triggers(model.Get(), entity, triggers.Get(), flags, node);
      if (node->ChildCount() > 0) node->status = DiffersInDb;
      for (const std::string& line : sync_test::node_lines(*node))
        lines.push_back(std::string(table) + ": " + line);
    }
    double counter = 0;
    tCodeObjectCompareArgs args;
    args.owner = "%";
    args.checkMissing = true;
    args.root = session->Tree();
    args.counter = &counter;
    args.total = 10;
    tRef<tOdbcCodeObjectList> procedures =
        sync_test::read_firebird_code_objects(*server, database, model.Get(), GetParam().name, "PROCEDURE");
    compare_procedures(model.Get(), procedures.Get(), args);
    tRef<tOdbcCodeObjectList> views =
        sync_test::read_firebird_code_objects(*server, database, model.Get(), GetParam().name, "VIEW");
    compare_views(model.Get(), views.Get(), args);
    for (const std::string& line : sync_test::node_lines(*session->Tree()))
      if (line.rfind(std::string(Kind(IDS_SYNC_KIND_ENTITY).Str()) + "|", 0) != 0) lines.push_back(line);
    return lines;
  };
  // Made by the model's own script, nothing differs.
  EXPECT_EQ(compare(), std::vector<std::string>{}) << sync_test::whole_file(create);

  struct tCase {
    const char* what;
    std::function<void()> change;  // made in the model
    std::string line;              // the line the comparison finds, without its properties' values
  };
  const std::string orders = "ORDERS: ";
  // A field of the model's object changed as its editor changes it.
  const auto put = [](tDescriptor* record, const char* field, const char* value) {
    tRef<tDescriptor> row(record);
    ASSERT_TRUE(row);
    EXPECT_TRUE(put_field_text(row.Get(), field, value));
    EXPECT_TRUE(row->Flush());
  };
  const auto rename = [&](tDescriptor* record, const char* nameField, const char* from, const char* to) {
    tRef<tDescriptor> row(record);
    put(row.Get(), "PH_NAME", from);
    put(row.Get(), nameField, to);
  };
  int32_t addedView = 0;
  int32_t addedProcedure = 0;
  int32_t addedTrigger = 0;
  const std::vector<tCase> cases = {
      {"a view added",
       [&] {
         addedView = AddObject(
             model->GetLogViewsDescr(),
             view("V_CUSTOMERS", "SELECT \"CUSTOMER_NO\" FROM \"CUSTOMER\" WHERE \"CUSTOMER_NO\" > 0"));
       },
       "View|V_CUSTOMERS|0|@"},
      {"a view changed",
       [&] {
         put(model->GetLogViewById(changedView), "SQL",
             "SELECT \"ORDER_NO\", \"ITEM\", \"QTY\" FROM \"ORDERS\"");
       },
       "View|V_ITEMS|2|" + std::to_string(changedView) + "|CODE"},
      {"a view dropped",
       [&] {
         EXPECT_TRUE(model->GetLogViewsDescr()->DeleteAt(record_of(model->GetLogViewsDescr(), droppedView)));
       },
       "View|V_OLD|1|0"},
      {"a procedure added",
       [&] {
         addedProcedure = AddObject(
             model->GetProceduresDescr(),
             procedure("P_TWICE",
                       "(A INTEGER)\nRETURNS (N INTEGER) AS\nBEGIN\n  N = A * 2;\n  SUSPEND;\nEND"));
       },
       "Procedure|P_TWICE|0|@"},
      {"a procedure changed",
       [&] {
         put(model->GetProcedureById(changedProcedure), "CODE",
             "CREATE PROCEDURE \"P_COUNT\" RETURNS (N INTEGER) AS\nBEGIN\n  -- the customers\n"
             "  SELECT COUNT(*) FROM \"CUSTOMER\" INTO :N;\n  SUSPEND;\nEND");
       },
       "Procedure|P_COUNT|2|" + std::to_string(changedProcedure) + "|CODE"},
      {"a procedure dropped",
       [&] {
         EXPECT_TRUE(
             model->GetProceduresDescr()->DeleteAt(record_of(model->GetProceduresDescr(), droppedProcedure)));
       },
       "Procedure|P_OLD|1|0"},
      {"a trigger added",
       [&] {
         addedTrigger =
             AddTrigger(0, kOrders, trigger("TR_ORDERS_NOTE", "BU", "  NEW.\"NOTE\" = TRIM(NEW.\"NOTE\");"));
       },
       orders + "Trigger|TR_ORDERS_NOTE|0|@"},
      {"a trigger changed",
       [&] {
         put(model->GetEntTriggerById(changedTrigger), "CODE", "  NEW.\"ITEM\" = LOWER(NEW.\"ITEM\");");
       },
       orders + "Trigger|TR_ORDERS_ITEM|2|" + std::to_string(changedTrigger) + "|CODE"},
      {"a trigger's event changed", [&] { put(model->GetEntTriggerById(movedTrigger), "EVENT", "BI"); },
       orders + "Trigger|TR_ORDERS_QTY|2|" + std::to_string(movedTrigger) + "|EVENT|BI|BU|"},
      {"a trigger dropped",
       [&] {
         EXPECT_TRUE(
             model->GetEntTriggersDescr()->DeleteAt(record_of(model->GetEntTriggersDescr(), droppedTrigger)));
       },
       orders + "Trigger|TR_ORDERS_OLD|1|0"},
      // Renamed as the editors rename: the database name stays in PH_NAME until the names are taken.
      {"a view renamed",
       [&] { rename(model->GetLogViewById(renamedView), "V_NAME", "V_FIRST", "V_ORDER_ONE"); },
       "View|V_ORDER_ONE|2|" + std::to_string(renamedView) + "|V_NAME"},
      {"a procedure renamed",
       [&] { rename(model->GetProcedureById(renamedProcedure), "NAME", "P_ITEMS", "P_ITEM_COUNT"); },
       "Procedure|P_ITEM_COUNT|2|" + std::to_string(renamedProcedure) + "|NAME"},
      {"a trigger renamed",
       [&] {
         rename(model->GetEntTriggerById(renamedTrigger), "NAME", "TR_CUSTOMER_NO", "TR_CUSTOMER_SHIFT");
       },
       "CUSTOMER: Trigger|TR_CUSTOMER_SHIFT|2|" + std::to_string(renamedTrigger) + "|NAME"},
  };
  for (const tCase& one : cases) {
    SCOPED_TRACE(one.what);
    one.change();
  }
  const std::vector<int32_t> added = {addedView, addedProcedure, addedTrigger};
  std::vector<std::string> found = compare();
  for (const tCase& one : cases) {
    std::string wanted = one.line;
    if (wanted.back() == '@') {
      wanted.pop_back();
      wanted += std::to_string(added[wanted.rfind("Trigger", std::string::npos) != std::string::npos ? 2
                                     : wanted.rfind("Procedure", 0) == 0                             ? 1
                                                                                                     : 0]);
      wanted += "|";
    }
    const auto at = std::find_if(found.begin(), found.end(),
                                 [&](const std::string& line) { return line.rfind(wanted, 0) == 0; });
    EXPECT_NE(at, found.end()) << one.what << ": " << wanted << "\n" << testing::PrintToString(found);
    if (at != found.end()) found.erase(at);
  }
  EXPECT_EQ(found, std::vector<std::string>{}) << "found beyond the changes";

  // The review's actions: the defaults, and Drop for what the model no longer has.
  session->ResetActions();
  for (int32_t position = 1; position <= session->Tree()->ChildCount(); ++position) {
    tSyncObject* node = session->Tree()->Child(position);
    const int32_t action = node->status == NotInModel                 ? Drop
                           : node->kind == Kind(IDS_SYNC_KIND_ENTITY) ? Alter
                                                                      : session->Action(position);
    EXPECT_TRUE(session->SetAction(position, action));
  }
  scriptFile = temp / "objects.sql";
  {
    tSyncScriptWriter writer(session.get(), &Engine());
    ASSERT_TRUE(writer.WriteScript(scriptFile.c_str())) << (BoxTexts().empty() ? "" : BoxTexts().back());
  }
  const std::string script = sync_test::whole_file(scriptFile);
  // The file runs as it stands in the server's own client, as a colleague handed it would run it:
  // its triggers and procedures carry the client's terminator directives.
  EXPECT_NE(script.find("SET TERM ^ ;"), std::string::npos) << script;
  ASSERT_TRUE(server->RunAsItStands(database, scriptFile, output)) << output << "\n" << script;

  EXPECT_EQ(Rows(*server, customerRows), customersBefore) << script;
  EXPECT_EQ(Rows(*server, orderRows), ordersBefore) << script;
  EXPECT_EQ(compare(), std::vector<std::string>{}) << script;
  // The objects do what the model says.
  EXPECT_EQ(Rows(*server, "SELECT N FROM \"P_COUNT\";"), std::vector<std::string>{"2"});
  EXPECT_EQ(Rows(*server, "SELECT N FROM \"P_TWICE\"(4);"), std::vector<std::string>{"8"});
  EXPECT_EQ(Rows(*server, "SELECT COUNT(*) FROM \"V_CUSTOMERS\";"), std::vector<std::string>{"2"});
  // The renamed ones answer under their new names, and the old names are gone.
  EXPECT_EQ(Rows(*server, "SELECT \"ORDER_NO\" FROM \"V_ORDER_ONE\";"), std::vector<std::string>{"1"});
  EXPECT_EQ(Rows(*server, "SELECT N FROM \"P_ITEM_COUNT\";"), std::vector<std::string>{"2"});
  EXPECT_EQ(
      Rows(*server,
           "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME IN ('V_FIRST', "
           "'V_ORDER_ONE') UNION ALL SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES WHERE "
           "RDB$PROCEDURE_NAME IN ('P_ITEMS', 'P_ITEM_COUNT') UNION ALL SELECT TRIM(RDB$TRIGGER_NAME) FROM "
           "RDB$TRIGGERS WHERE RDB$TRIGGER_NAME IN ('TR_CUSTOMER_NO', 'TR_CUSTOMER_SHIFT') ORDER BY 1;"),
      (std::vector<std::string>{"P_ITEM_COUNT", "TR_CUSTOMER_SHIFT", "V_ORDER_ONE"}));
  EXPECT_TRUE(server->Query(database,
                            "INSERT INTO \"CUSTOMER\" VALUES (9);\n"
                            "INSERT INTO \"ORDERS\" VALUES (3, 'CAP', NULL, 1, 8);\n"
                            "UPDATE \"ORDERS\" SET \"NOTE\" = '  new  ' WHERE \"ORDER_NO\" = 1;\nCOMMIT;",
                            output))
      << output;
  // The changed trigger makes an item lower case, the added one trims a note, the moved one
  // multiplies a new row's quantity and no longer an updated one's.
  EXPECT_EQ(Rows(*server,
                 "SELECT \"ORDER_NO\" || '|' || \"ITEM\" || '|' || COALESCE(\"NOTE\", '-') || '|' || \"QTY\" "
                 "FROM \"ORDERS\" WHERE \"ORDER_NO\" IN (1, 3) ORDER BY 1;"),
            (std::vector<std::string>{"1|PEN|new|3", "3|cap|-|10"}));
  // The renamed trigger still shifts a new customer's number.
  EXPECT_EQ(Rows(*server, customerRows), (std::vector<std::string>{"7", "8", "109"}));
  set_trigger_code_generator(previousGenerator);
  set_template_engine(previousEngine);
}

INSTANTIATE_TEST_SUITE_P(Systems, SyncAlterFirebirdTest, testing::ValuesIn(kFbSystems),
                         system_test_name<tFbSystem>);

}  // namespace

}  // namespace sync_alter_firebird_test
