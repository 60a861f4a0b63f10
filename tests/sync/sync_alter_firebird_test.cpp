// The alteration of a FIREBIRD (DIALECT 3) database by a synchronisation script: a model's
// create script run by isql-fb on a throwaway Firebird 3, rows put in, the model changed the
// program's way, then the script the writer makes from the tree of those changes run on the same
// database; the RDB$ tables read back must match the model and the rows must still be there.
//
// There is no Firebird ODBC driver here: the comparisons of the table's fields, primary key,
// indexes and foreign keys run over the lists the catalog readers would give, filled from what
// isql-fb reads of the RDB$ tables, once to make the tree the script is written from and once
// after the script ran, when nothing may differ.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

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
#include "sync/compare/field_compare.h"
#include "sync/compare/fk_compare.h"
#include "sync/compare/key_compare.h"
#include "sync/script/script_writer.h"
#include "sync/sync_session.h"
#include "sync/sync_tree.h"
#include "tests/codegen/ddl_generator_fixture.h"
#include "tests/support/firebird_server.h"
#include "tests/sync/server_output.h"
#include "tests/sync/sync_compare_fixture.h"

namespace {

using firebird_test::tFirebirdServer;
using template_test::tFieldRow;

constexpr int32_t kInteger = 91604;
constexpr int32_t kVarchar = 91601;
constexpr int32_t kNumeric = 91605;

// CUSTOMER (CUSTOMER_NO) and ORDERS (ORDER_NO, ITEM, NOTE, QTY and the migrated CUSTOMER_NO),
// joined by FK_ORDERS_CUSTOMER whose delete is restricted.
class SyncAlterFirebirdTest : public ddl_test::tGeneratorTest {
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

  const char* Dbms() const override { return "FIREBIRD (DIALECT 3)"; }

  void SetUp() override {
    tGeneratorTest::SetUp();
    if (HasFatalFailure()) return;
    AddEntity(kCustomer, "CUSTOMER");
    AddField(kCustomer, 1, {kCustomerNo, "CUSTOMER_NO", "INTEGER", 0, 0, true, false, false, "", kInteger});
    AddEntity(kOrders, "ORDERS");
    AddField(kOrders, 1, {kOrderNo, "ORDER_NO", "INTEGER", 0, 0, true, false, false, "", kInteger});
    AddField(kOrders, 2, {kItem, "ITEM", "VARCHAR(*)", 10, 0, false, true, false, "", kVarchar});
    AddField(kOrders, 3, {kNote, "NOTE", "VARCHAR(*)", 20, 0, false, true, false, "", kVarchar});
    AddField(kOrders, 4, {kQty, "QTY", "INTEGER", 0, 0, false, true, false, "", kInteger});
    AddField(kOrders, 5, {kOrderCustomer, "CUSTOMER_NO", "INTEGER", 0, 0, false, true, false, "", kInteger});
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

  // A field's values changed as its sheet changes them.
  void Change(int32_t entity, int32_t field, const std::vector<std::pair<const char*, std::string>>& values) {
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entity));
    for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
      tRef<tFieldDescr> row(static_cast<tFieldDescr*>(fields->GetItem(record)));
      if (!row || row->GetId() != field) continue;
      for (const auto& [name, value] : values)
        EXPECT_TRUE(row->PutField(value.c_str(), row->Column(name))) << name;
      EXPECT_TRUE(row->Flush());
      return;
    }
    ADD_FAILURE() << "no field " << field;
  }
  // A field deleted from its entity's fields list.
  void Delete(int32_t entity, int32_t field) {
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entity));
    for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
      tRef<tFieldDescr> row(static_cast<tFieldDescr*>(fields->GetItem(record)));
      if (!row || row->GetId() != field) continue;
      row.Reset(nullptr);
      EXPECT_TRUE(fields->DeleteAt(record));
      return;
    }
    ADD_FAILURE() << "no field " << field;
  }

  // A rule of RDB$REF_CONSTRAINTS as the catalog readers give it.
  static char RuleLetter(const std::string& rule) {
    if (rule == "CASCADE") return 'C';
    if (rule == "SET NULL") return 'N';
    if (rule == "SET DEFAULT") return 'D';
    if (rule == "NO ACTION") return 'I';
    return 'R';
  }

  // The ORDERS node of a new tree, holding what the comparisons find between the model and the
  // database's ORDERS: its columns, primary key, indexes and foreign keys, read with isql-fb into
  // the lists the catalog readers give.
  tSyncEntity* CompareOrders(tFirebirdServer& server) {
    tRef<tOdbcColList> columns(new tOdbcColList);
    for (const std::vector<std::string>& values :
         Records(server,
                 "SELECT TRIM(rf.RDB$FIELD_NAME) || '|' || TRIM(CASE WHEN f.RDB$FIELD_TYPE IN (7, 8, 16) AND "
                 "f.RDB$FIELD_SUB_TYPE = 1 THEN 'NUMERIC' WHEN f.RDB$FIELD_TYPE IN (7, 8, 16) AND "
                 "f.RDB$FIELD_SUB_TYPE = 2 "
                 "THEN 'DECIMAL' WHEN f.RDB$FIELD_TYPE = 7 THEN 'SMALLINT' WHEN f.RDB$FIELD_TYPE = 8 THEN "
                 "'INTEGER' "
                 "WHEN f.RDB$FIELD_TYPE = 16 THEN 'BIGINT' WHEN f.RDB$FIELD_TYPE = 14 THEN 'CHAR' "
                 "WHEN f.RDB$FIELD_TYPE = 37 THEN 'VARCHAR' ELSE 'OTHER' END) || '|' || CASE WHEN "
                 "f.RDB$FIELD_TYPE IN "
                 "(14, 37) THEN COALESCE(f.RDB$CHARACTER_LENGTH, 0) WHEN f.RDB$FIELD_SUB_TYPE IN (1, 2) THEN "
                 "f.RDB$FIELD_PRECISION ELSE 0 END || '|' || (0 - COALESCE(f.RDB$FIELD_SCALE, 0)) || '|' || "
                 "CASE WHEN "
                 "COALESCE(rf.RDB$NULL_FLAG, 0) = 1 OR COALESCE(f.RDB$NULL_FLAG, 0) = 1 THEN 0 ELSE 1 END || "
                 "'|' || "
                 "COALESCE(TRIM(SUBSTRING(CAST(rf.RDB$DEFAULT_SOURCE AS VARCHAR(200)) FROM 8)), '') "
                 "FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                 "WHERE rf.RDB$RELATION_NAME = 'ORDERS' ORDER BY rf.RDB$FIELD_POSITION;",
                 6)) {
      tRef<tOdbcColumn> column(new tOdbcColumn);
      column->Name = values[0].c_str();
      column->TypeName = values[1].c_str();
      column->Length = std::stol(values[2]);
      column->Decimals = std::stol(values[3]);
      column->AllowNull = values[4] == "1";
      column->Default = values[5].c_str();
      columns->Add(column.Get());
    }
    tRef<tOdbcIndexList> indexes(new tOdbcIndexList);
    tRef<tOdbcPK> key;
    tOdbcIndex* entry = nullptr;
    for (const std::vector<std::string>& values : Records(
             server,
             "SELECT TRIM(i.RDB$INDEX_NAME) || '|' || COALESCE(i.RDB$UNIQUE_FLAG, 0) || '|' || "
             "COALESCE(i.RDB$INDEX_TYPE, 0) || '|' || COALESCE(TRIM(c.RDB$CONSTRAINT_TYPE), '') || '|' || "
             "TRIM(s.RDB$FIELD_NAME) FROM RDB$INDICES i JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = "
             "i.RDB$INDEX_NAME LEFT JOIN RDB$RELATION_CONSTRAINTS c ON c.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
             "WHERE i.RDB$RELATION_NAME = 'ORDERS' ORDER BY i.RDB$INDEX_NAME, s.RDB$FIELD_POSITION;",
             5)) {
      if (entry == nullptr || std::string(entry->Name.Str()) != values[0]) {
        tRef<tOdbcIndex> made(new tOdbcIndex);
        made->Name = values[0].c_str();
        made->Unique = values[1] == "1";
        if (values[3] == "PRIMARY KEY") made->Flags |= tOdbcIndex::kPrimaryKeyIndex;
        if (values[3] == "UNIQUE") made->Flags |= tOdbcIndex::kUniqueConstraint;
        indexes->Add(made.Get());
        entry = made.Get();
        if (values[3] == "PRIMARY KEY") {
          key.Reset(new tOdbcPK);
          key->Name = values[0].c_str();
        }
      }
      std::string text = entry->KeyText.Str();
      if (!text.empty()) text += " , ";
      text += values[4] + (values[2] == "1" ? " [DESC]" : "");
      entry->KeyText = text.c_str();
      entry->Columns.Add(values[4].c_str());
      if (key && key->Name == entry->Name) key->Columns.Add(values[4].c_str());
    }
    tRef<tOdbcRelList> keys(new tOdbcRelList);
    tOdbcRelation* foreign = nullptr;
    for (const std::vector<std::string>& values : Records(
             server,
             "SELECT TRIM(c.RDB$CONSTRAINT_NAME) || '|' || TRIM(p.RDB$RELATION_NAME) || '|' || "
             "TRIM(r.RDB$DELETE_RULE) || '|' || TRIM(r.RDB$UPDATE_RULE) || '|' || TRIM(s.RDB$FIELD_NAME) || "
             "'|' || "
             "TRIM(ps.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS c JOIN RDB$REF_CONSTRAINTS r ON "
             "r.RDB$CONSTRAINT_NAME = c.RDB$CONSTRAINT_NAME JOIN RDB$RELATION_CONSTRAINTS p ON "
             "p.RDB$CONSTRAINT_NAME "
             "= r.RDB$CONST_NAME_UQ JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = c.RDB$INDEX_NAME JOIN "
             "RDB$INDEX_SEGMENTS ps ON ps.RDB$INDEX_NAME = p.RDB$INDEX_NAME AND ps.RDB$FIELD_POSITION = "
             "s.RDB$FIELD_POSITION WHERE c.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY' AND c.RDB$RELATION_NAME = "
             "'ORDERS' "
             "ORDER BY c.RDB$CONSTRAINT_NAME, s.RDB$FIELD_POSITION;",
             6)) {
      if (foreign == nullptr || std::string(foreign->Name.Str()) != values[0]) {
        tRef<tOdbcRelation> made(new tOdbcRelation);
        made->Name = values[0].c_str();
        made->ParentTable = values[1].c_str();
        made->ChildTable = "ORDERS";
        made->DeleteRule = RuleLetter(values[2]);
        made->UpdateRule = RuleLetter(values[3]);
        keys->Add(made.Get());
        foreign = made.Get();
      }
      foreign->ChildColumns.Add(values[4].c_str());
      foreign->ParentColumns.Add(values[5].c_str());
    }

    tRef<tOdbcConstraintList> checks(new tOdbcConstraintList);
    // A check's condition without the CHECK and the parentheses the server keeps around it.
    for (const std::string& row :
         Rows(server,
              "SELECT TRIM(c.RDB$CONSTRAINT_NAME) || '|' || CAST(t.RDB$TRIGGER_SOURCE AS VARCHAR(200)) FROM "
              "RDB$RELATION_CONSTRAINTS c JOIN RDB$CHECK_CONSTRAINTS k ON k.RDB$CONSTRAINT_NAME = "
              "c.RDB$CONSTRAINT_NAME JOIN RDB$TRIGGERS t ON t.RDB$TRIGGER_NAME = k.RDB$TRIGGER_NAME WHERE "
              "c.RDB$CONSTRAINT_TYPE = 'CHECK' AND c.RDB$RELATION_NAME = 'ORDERS' AND t.RDB$TRIGGER_TYPE = 1 "
              "ORDER BY 1;")) {
      const std::size_t bar = row.find('|');
      std::string condition = row.substr(bar + 1);
      if (condition.rfind("CHECK (", 0) == 0 && condition.back() == ')')
        condition = condition.substr(7, condition.size() - 8);
      tRef<tOdbcConstraint> check(new tOdbcConstraint);
      check->Name = row.substr(0, bar).c_str();
      check->Text = condition.c_str();
      checks->Add(check.Get());
    }

    session->NewTree();
    tSyncEntity* orders = OrdersNode();
    tFieldCompareFlags flags;
    flags.domains = true;  // the system's S_DOMAIN
    compare_entity_fields(model.Get(), kOrders, columns.Get(), flags, orders, "", nullptr, nullptr, nullptr);
    compare_primary_key(model.Get(), kOrders, false, false, key.Get(), orders, indexes.Get());
    compare_entity_indexes(model.Get(), kOrders, false, false, orders, indexes.Get());
    model->CompareAlternateKeys(kOrders, false, false, orders, indexes.Get(), true);
    compare_entity_constraints(model.Get(), kOrders, checks.Get(), orders);
    compare_entity_foreign_keys(model.Get(), kOrders, keys.Get(), orders, true, true);
    if (orders->ChildCount() > 0) orders->status = DiffersInDb;
    return orders;
  }

  static tTmpStr Kind(uint32_t id) { return tResStr(id); }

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

TEST_F(SyncAlterFirebirdTest, AlterScriptBringsTheDatabaseToTheModelAndKeepsTheRows) {
  const std::string create = Run("create.sql");
  ASSERT_TRUE(BoxTexts().empty()) << BoxTexts().front();
  SKIP_WITHOUT_FIREBIRD(server);
  std::string output;
  ASSERT_TRUE(server->CreateDatabase(database, output)) << output;
  ASSERT_TRUE(server->RunScript(database, create, output)) << output << "\n" << sync_test::whole_file(create);
  ASSERT_TRUE(server->Query(database,
                            "INSERT INTO \"CUSTOMER\" VALUES (7);\n"
                            "INSERT INTO \"ORDERS\" VALUES (1, 'pen', 'old', 3, 7);\n"
                            "INSERT INTO \"ORDERS\" VALUES (2, 'ink', NULL, 5, NULL);\nCOMMIT;",
                            output))
      << output;

  // Nothing differs before the changes.
  EXPECT_EQ(sync_test::node_lines(*CompareOrders(*server)), std::vector<std::string>{});
  // The model's changes: a column added, a column widened, a column dropped, a column made
  // NOT NULL with a default, an index added, the foreign key's delete rule changed.
  AddField(kOrders, 6, {kPrice, "PRICE", "NUMERIC(,)", 10, 2, false, true, false, "0", kNumeric});
  Change(kOrders, kItem, {{"LEN", "40"}});
  Delete(kOrders, kNote);
  Change(kOrders, kQty, {{"NULL", "F"}, {"E_DEFAULT", "1"}});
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
TEST_F(SyncAlterFirebirdTest, ChangesTheServerCannotMakeAndHostileNamesNeverAddAStatement) {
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
TEST_F(SyncAlterFirebirdTest, KeysIndexesAndChecksAreDroppedAndCreated) {
  tRef<tAlternatesDescr> keys(model->NewEntityAlternatesDescr(kOrders));
  ASSERT_TRUE(keys);
  const int32_t alternate =
      AddObject(keys.Get(), {{"NAME", "AK_ITEM"}, {"COL_LIST", std::to_string(kItem) + "|"}});
  AddIndex(kOrders, kIndex, 0, "IX_QTY", "R", false, {{kQty, false}});
  tRef<tTableDescr> constraints(model->NewEntityConstraintsDescr(kOrders));
  const int32_t check = AddObject(constraints.Get(), {{"NAME", "CK_QTY"}, {"CODE", "QTY > 0"}});
  const std::string create = Run("create.sql");
  ASSERT_TRUE(BoxTexts().empty()) << BoxTexts().front();
  SKIP_WITHOUT_FIREBIRD(server);
  std::string output;
  ASSERT_TRUE(server->CreateDatabase(database, output)) << output;
  ASSERT_TRUE(server->RunScript(database, create, output)) << output << "\n" << sync_test::whole_file(create);
  ASSERT_TRUE(
      server->Query(database,
                    "INSERT INTO \"ORDERS\" (\"ORDER_NO\", \"ITEM\", \"QTY\") VALUES (1, 'pen', 3);\n"
                    "INSERT INTO \"ORDERS\" (\"ORDER_NO\", \"ITEM\", \"QTY\") VALUES (2, 'ink', 5);\nCOMMIT;",
                    output))
      << output;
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

}  // namespace
