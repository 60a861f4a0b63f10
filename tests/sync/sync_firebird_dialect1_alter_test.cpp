// The alteration of a database of a dialect-1 system of the Firebird and InterBase family (FIREBIRD,
// INTERBASE, INTERBASE 6 DIALECT 1; one run per system) by a synchronisation script: a model's
// create script run by isql-fb on a dialect-1 database of a throwaway Firebird 3, rows put in,
// ten changes made to the model the program's way, then the script the writer makes from the tree
// of those changes run on the same database; the RDB$ tables read back must match the model and
// the rows must still be there.
//
// There is no Firebird ODBC driver here: the comparisons of the table's fields, primary key,
// indexes, alternate keys, checks and foreign keys run over the lists the catalog readers would
// give, filled from what isql-fb reads of the RDB$ tables, once to make the tree the script is
// written from and once after the script ran, when nothing may differ.

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "codegen/triggers/tcl_trigger_code_generator.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/alternate_descr.h"
#include "dictionary/objects/constraint_descr.h"
#include "dictionary/objects/ent_trigger_descr.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/script_services.h"
#include "odbc/odbc_items.h"
#include "resources/res_ids.h"
#include "sync/compare/check_compare.h"
#include "sync/compare/field_compare.h"
#include "sync/compare/fk_compare.h"
#include "sync/compare/key_compare.h"
#include "sync/compare/trigger_compare.h"
#include "sync/script/script_writer.h"
#include "sync/sync_session.h"
#include "sync/sync_tree.h"
#include "tests/codegen/ddl_generator_fixture.h"
#include "tests/codegen/odbc/firebird_script_fixture.h"
#include "tests/support/firebird_server.h"
#include "tests/sync/firebird_catalog_lists.h"
#include "tests/sync/server_output.h"
#include "tests/sync/sync_compare_fixture.h"

namespace sync_firebird_dialect1_alter_test {

namespace {

using firebird_script::system_test_name;
using firebird_test::tFirebirdServer;
using template_test::tFieldRow;

// A dialect-1 system and its base types VARCHAR, SMALLINT, INTEGER, NUMERIC and DATE (DDDEFDOM).
struct tFbSystem {
  const char* name;
  int32_t varchar;
  int32_t smallint;
  int32_t integer;
  int32_t numeric;
  int32_t date;
};

const tFbSystem kFbSystems[] = {
    {"FIREBIRD", 91501, 91503, 91504, 91505, 91509},
    {"INTERBASE", 91101, 91103, 91104, 91105, 91109},
    {"INTERBASE 6 DIALECT 1", 91201, 91203, 91204, 91205, 91209},
};

void PrintTo(const tFbSystem& system, std::ostream* out) {
  *out << system.name;
}

// CUSTOMER (CUSTOMER_NO) and ORDERS (ORDER_NO, ITEM, NOTE, QTY, SCORE, the migrated CUSTOMER_NO,
// and ORDERED, STAMP and MARK with defaults the catalog keeps in its own form: today's date, the
// moment, a bare text; index IX_QTY), joined by FK_ORDERS_CUSTOMER whose delete is restricted.
class SyncFirebirdDialect1Test : public ddl_test::tGeneratorTest,
                                 public testing::WithParamInterface<tFbSystem> {
 protected:
  static constexpr int32_t kCustomer = 40461;
  static constexpr int32_t kOrders = 40462;
  static constexpr int32_t kCustomerNo = 40471;
  static constexpr int32_t kOrderNo = 40472;
  static constexpr int32_t kItem = 40473;
  static constexpr int32_t kNote = 40474;
  static constexpr int32_t kQty = 40475;
  static constexpr int32_t kScore = 40476;
  static constexpr int32_t kOrderCustomer = 40477;
  static constexpr int32_t kOrdered = 40478;
  static constexpr int32_t kStamp = 40479;
  static constexpr int32_t kMark = 40480;
  static constexpr int32_t kPrice = 40481;
  static constexpr int32_t kLabel = 40482;
  static constexpr int32_t kRelation = 40480;
  static constexpr int32_t kQtyIndex = 40481;
  static constexpr int32_t kIndex = 40482;

  const char* Dbms() const override { return GetParam().name; }

  void SetUp() override {
    const tFbSystem& system = GetParam();
    database = "alter_d1_" + std::to_string(system.integer);
    tGeneratorTest::SetUp();
    if (HasFatalFailure()) return;
    AddEntity(kCustomer, "CUSTOMER");
    AddField(kCustomer, 1,
             {kCustomerNo, "CUSTOMER_NO", "INTEGER", 0, 0, true, false, false, "", system.integer});
    AddEntity(kOrders, "ORDERS");
    AddField(kOrders, 1, {kOrderNo, "ORDER_NO", "INTEGER", 0, 0, true, false, false, "", system.integer});
    AddField(kOrders, 2, {kItem, "ITEM", "VARCHAR(*)", 10, 0, false, true, false, "", system.varchar});
    AddField(kOrders, 3, {kNote, "NOTE", "VARCHAR(*)", 20, 0, false, true, false, "", system.varchar});
    AddField(kOrders, 4, {kQty, "QTY", "INTEGER", 0, 0, false, true, false, "", system.integer});
    AddField(kOrders, 5, {kScore, "SCORE", "SMALLINT", 0, 0, false, true, false, "", system.smallint});
    AddField(kOrders, 6,
             {kOrderCustomer, "CUSTOMER_NO", "INTEGER", 0, 0, false, true, false, "", system.integer});
    AddField(kOrders, 7,
             {kOrdered, "ORDERED", "DATE", 0, 0, false, true, false, "CURRENT_DATE", system.date});
    AddField(kOrders, 8,
             {kStamp, "STAMP", "DATE", 0, 0, false, true, false, "current_timestamp()", system.date});
    AddField(kOrders, 9, {kMark, "MARK", "VARCHAR(*)", 5, 0, false, true, false, "B", system.varchar});
    AddIndex(kOrders, kQtyIndex, 0, "IX_QTY", "R", false, {{kQty, false}});
    AddRelation(kRelation, kCustomer, kOrders, '1', {{kOrderCustomer, kCustomerNo}},
                RuleValues("FK_ORDERS_CUSTOMER", "RRRR"));
    session = std::make_unique<tSyncSession>(model.Get(), std::make_unique<tModelSyncTemplates>(model.Get()));
    session->params.model = model.Get();
    session->NewTree();
    // The comparisons run the system's COMPARE templates in the program's engine.
    previousEngine = set_template_engine(&Engine());
  }
  void TearDown() override {
    set_template_engine(previousEngine);
    session.reset();
    tGeneratorTest::TearDown();
  }
  tTemplateEngine* previousEngine = nullptr;

  tFirebirdServer* Server() { return tFirebirdServer::SharedOrFail(); }

  std::vector<std::string> Rows(tFirebirdServer& server, const std::string& query) {
    return sync_test::query_lines(server, database, query);
  }
  std::vector<std::vector<std::string>> Records(tFirebirdServer& server, const std::string& query,
                                                std::size_t width) {
    return sync_test::query_records(server, database, query, width);
  }

  // The field's base type changed as its sheet applies a domain.
  void Retype(int32_t entity, int32_t field, int32_t baseType) {
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entity));
    for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
      tRef<tFieldDescr> row(static_cast<tFieldDescr*>(fields->GetItem(record)));
      if (!row || row->GetId() != field) continue;
      row->PutFieldLong(baseType, row->Column("I_DOMAIN"));
      row->ApplyDomain(baseType);
      EXPECT_TRUE(row->Flush());
      return;
    }
    ADD_FAILURE() << "no field " << field;
  }

  // The ORDERS node of a new tree, holding what the comparisons find between the model and the
  // database's ORDERS: its columns, primary key, indexes and foreign keys, read with isql-fb into
  // the lists the catalog readers give.
  tSyncEntity* CompareOrders(tFirebirdServer& server) {
    const sync_test::tFirebirdCatalogLists lists = sync_test::read_firebird_catalog_lists(
        server, database, "ORDERS", "WHEN f.RDB$FIELD_TYPE = 35 THEN 'DATE' ");
    session->NewTree();
    return sync_test::compare_firebird_table(model.Get(), kOrders, lists, OrdersNode());
  }

  static tTmpStr Kind(uint32_t id) { return tResStr(id); }

  // The ORDERS node of the tree, altered.
  tSyncEntity* OrdersNode() {
    return session->Tree()->AddEntityNode("ORDERS", SameInDb, kOrders, "", "", "", "");
  }

  // Writes the script of the tree (every top-level node altered, or dropped with drop set);
  // whether it was generated.
  bool Write(const std::string& name, bool drop = false) {
    session->ResetActions();
    for (int32_t position = 1; position <= session->Tree()->ChildCount(); ++position)
      EXPECT_TRUE(session->SetAction(position, drop ? Drop : Alter)) << position;
    scriptFile = temp / name;
    tSyncScriptWriter writer(session.get(), &Engine());
    return writer.WriteScript(scriptFile.c_str());
  }

  std::unique_ptr<tSyncSession> session;
  std::string scriptFile;
  std::string database = "alter_d1";
};

#define SKIP_WITHOUT_FIREBIRD(server)                                                     \
  tFirebirdServer* server = Server();                                                     \
  if (server == nullptr) {                                                                \
    if (HasFailure()) return;                                                             \
    GTEST_SKIP() << "Firebird tests skipped: " << tFirebirdServer::Shared().SkipReason(); \
  }

TEST_P(SyncFirebirdDialect1Test, TenChangesAlterTheDatabaseToTheModelAndKeepTheRows) {
  const tFbSystem& system = GetParam();
  const std::string create = Run("create.sql");
  ASSERT_TRUE(BoxTexts().empty()) << BoxTexts().front();
  SKIP_WITHOUT_FIREBIRD(server);
  std::string output;
  ASSERT_TRUE(server->CreateDatabase(database, output, 1)) << output;
  ASSERT_TRUE(server->RunScript(database, create, output)) << output << "\n" << sync_test::whole_file(create);
  ASSERT_TRUE(server->Query(database,
                            "INSERT INTO CUSTOMER VALUES (7);\n"
                            "INSERT INTO ORDERS (ORDER_NO, ITEM, NOTE, QTY, SCORE, CUSTOMER_NO) VALUES "
                            "(1, 'pen', 'old', 3, 4, 7);\n"
                            "INSERT INTO ORDERS (ORDER_NO, ITEM, NOTE, QTY, SCORE, CUSTOMER_NO) VALUES "
                            "(2, 'ink', NULL, 5, NULL, NULL);\nCOMMIT;",
                            output))
      << output;
  // Nothing differs before the changes: the defaults compare in the catalog's form.
  EXPECT_EQ(sync_test::node_lines(*CompareOrders(*server)), std::vector<std::string>{});
  EXPECT_EQ(Rows(*server,
                 "SELECT COUNT(*) FROM ORDERS WHERE ORDERED = 'TODAY' AND STAMP >= 'TODAY' AND MARK = 'B';"),
            std::vector<std::string>{"2"});

  // The ten changes: two columns added, one widened, one dropped, one of a wider type, an index
  // added, an index made unique, the foreign key's delete rule changed, a check and an alternate
  // key added.
  AddField(kOrders, 10, {kPrice, "PRICE", "NUMERIC(,)", 9, 2, false, true, false, "0", system.numeric});
  AddField(kOrders, 11, {kLabel, "LABEL", "VARCHAR(*)", 12, 0, false, true, false, "'x'", system.varchar});
  ChangeField(kOrders, kItem, {{"LEN", "40"}});
  DeleteField(kOrders, kNote);
  Retype(kOrders, kScore, system.integer);
  AddIndex(kOrders, kIndex, 0, "IX_ITEM", "R", false, {{kItem, false}});
  {
    tRef<tIndexDescr> index(new_index_by_id(model.Get(), kQtyIndex));
    ASSERT_TRUE(index);
    EXPECT_TRUE(put_field_text(index->GetComponent(0), "TYPE", "U"));
    EXPECT_TRUE(index->Flush());
    tRef<tDescriptor> relation(model->GetRelationById(kRelation));
    ASSERT_TRUE(relation);
    EXPECT_TRUE(put_field_text(relation.Get(), "E_DEL_RULE", "C"));
    EXPECT_TRUE(relation->Flush());
  }
  tRef<tTableDescr> constraints(model->NewEntityConstraintsDescr(kOrders));
  const int32_t check = AddObject(constraints.Get(), {{"NAME", "CK_QTY"}, {"CODE", "QTY > 0"}});
  tRef<tAlternatesDescr> keys(model->NewEntityAlternatesDescr(kOrders));
  const int32_t alternate =
      AddObject(keys.Get(), {{"NAME", "AK_ITEM"}, {"COL_LIST", std::to_string(kItem) + "|"}});

  tSyncEntity* orders = CompareOrders(*server);
  EXPECT_EQ(sync_test::node_lines(*orders), (std::vector<std::string>{
                                                "Field|ITEM|2|40473|LEN|VARCHAR(40)|VARCHAR(10)|",
                                                "Field|SCORE|2|40476|TYPE|INTEGER|SMALLINT|",
                                                "Field|PRICE|0|40481||||",
                                                "Field|LABEL|0|40482||||",
                                                "Field|NOTE|1|0||||",
                                                "Index|IX_QTY|2|40481|TYPE|Unique|Regular|",
                                                "Index|IX_ITEM|0|40482||||",
                                                "AK|AK_ITEM|0|" + std::to_string(alternate) + "||||",
                                                "Check|CK_QTY|0|" + std::to_string(check) + "||||",
                                                "FK|FK_ORDERS_CUSTOMER|2|40480|E_DEL_RULE|Cascade|Restrict|",
                                            }));

  ASSERT_TRUE(Write("alter.sql")) << (BoxTexts().empty() ? "" : BoxTexts().back());
  const std::string script = sync_test::whole_file(scriptFile);
  for (const char* statement :
       {"ALTER TABLE ORDERS ALTER COLUMN ITEM TYPE VARCHAR(40)\n;\n",
        "ALTER TABLE ORDERS ALTER COLUMN SCORE TYPE INTEGER\n;\n",
        "ALTER TABLE ORDERS ADD PRICE NUMERIC(9,2) DEFAULT 0\n;\n",
        "ALTER TABLE ORDERS ADD LABEL VARCHAR(12) DEFAULT 'x'\n;\n", "ALTER TABLE ORDERS DROP NOTE\n;\n",
        "DROP INDEX IX_QTY\n;\n", "CREATE UNIQUE INDEX IX_QTY ON ORDERS (QTY)\n;\n"})
    EXPECT_NE(script.find(statement), std::string::npos) << statement << "\n" << script;
  EXPECT_EQ(script.find('"'), std::string::npos) << script;
  ASSERT_TRUE(server->RunScript(database, scriptFile, output)) << output << "\n" << script;

  // A second comparison finds no difference; the rows of the kept columns are there.
  EXPECT_EQ(sync_test::node_lines(*CompareOrders(*server)), std::vector<std::string>{}) << script;
  EXPECT_EQ(Rows(*server,
                 "SELECT ORDER_NO || '|' || ITEM || '|' || QTY || '|' || COALESCE(SCORE, 0) || '|' || "
                 "COALESCE(CUSTOMER_NO, 0) FROM ORDERS ORDER BY 1;"),
            (std::vector<std::string>{"1|pen|3|4|7", "2|ink|5|0|0"}));
  // The new rules act: the widened column and the wider type take larger values, the check and
  // the alternate key refuse, the cascade deletes the customer's orders.
  EXPECT_TRUE(server->Query(database,
                            "UPDATE ORDERS SET ITEM = 'a text of thirty-five characters...', SCORE = 100000 "
                            "WHERE ORDER_NO = 2;\nCOMMIT;",
                            output))
      << output;
  for (const char* refused :
       {"UPDATE ORDERS SET QTY = 0 WHERE ORDER_NO = 2;", "UPDATE ORDERS SET ITEM = 'pen' WHERE ORDER_NO = 2;",
        "UPDATE ORDERS SET QTY = 3 WHERE ORDER_NO = 2;"})
    EXPECT_FALSE(server->Query(database, refused, output)) << refused;
  EXPECT_TRUE(server->Query(database, "DELETE FROM CUSTOMER;\nCOMMIT;", output)) << output;
  EXPECT_EQ(Rows(*server, "SELECT ORDER_NO || '|' || ITEM || '|' || SCORE FROM ORDERS;"),
            (std::vector<std::string>{"2|a text of thirty-five characters...|100000"}));
}

// The triggers the create script made compare alike with the model's (the catalog reader's event
// and body): an integrity trigger of the "no change" child key and a typed trigger; a changed
// typed trigger differs in its code alone.
TEST_P(SyncFirebirdDialect1Test, TriggersCompareAlikeUntilTheModelChangesOne) {
  {
    tRef<tDescriptor> relation(model->GetRelationById(kRelation));
    ASSERT_TRUE(relation);
    EXPECT_TRUE(put_field_text(relation.Get(), "E_UPDC_RUL", "G"));  // no change of the child key
    EXPECT_TRUE(relation->Flush());
  }
  const int32_t typed = AddTrigger(0, kCustomer,
                                   {{"NAME", "TR_CUSTOMER"},
                                    {"EVENT", "U"},
                                    {"ACTION", "C"},
                                    {"CODE", "  IF (NEW.CUSTOMER_NO < 0) THEN\n    NEW.CUSTOMER_NO = 0;"}});
  const std::string create = Run("create.sql");
  ASSERT_TRUE(BoxTexts().empty()) << BoxTexts().front();
  EXPECT_NE(sync_test::whole_file(create).find("CREATE TRIGGER T_BU_ORDERS"), std::string::npos)
      << sync_test::whole_file(create);
  SKIP_WITHOUT_FIREBIRD(server);
  std::string output;
  ASSERT_TRUE(server->CreateDatabase(database, output, 1)) << output;
  ASSERT_TRUE(server->RunScript(database, create, output)) << output << "\n" << sync_test::whole_file(create);
  tTclTriggerCodeGenerator codeGenerator;
  tTriggerCodeGenerator* previousGenerator = set_trigger_code_generator(&codeGenerator);
  // The differences of the table's triggers, read with the system's catalog reader.
  auto compare = [&](int32_t entity, const char* table) {
    tRef<tOdbcTriggerList> triggers =
        sync_test::read_firebird_triggers(*server, database, model.Get(), GetParam().name, table);
    session->NewTree();
    tSyncEntity* node = session->Tree()->AddEntityNode(table, SameInDb, entity, "", "", "", "");
    compare_entity_triggers(model.Get(), entity, triggers.Get(), {true, true, false, false}, node);
    return sync_test::node_lines(*node);
  };
  EXPECT_EQ(compare(kOrders, "ORDERS"), std::vector<std::string>{});
  EXPECT_EQ(compare(kCustomer, "CUSTOMER"), std::vector<std::string>{});
  tRef<tEntTriggersDescr> triggers(model->NewEntityTriggersDescr(kCustomer));
  for (int32_t record = triggers->First(); record > 0; record = triggers->Skip(record, 1)) {
    tRef<tDescriptor> row(triggers->GetItem(record));
    if (row && field_long(row.Get(), "IDENTIFIER") == typed) {
      EXPECT_TRUE(put_field_text(row.Get(), "CODE", "  NEW.CUSTOMER_NO = 1;"));
      EXPECT_TRUE(row->Flush());
    }
  }
  const std::vector<std::string> changed = compare(kCustomer, "CUSTOMER");
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].rfind("Trigger|TR_CUSTOMER|2|" + std::to_string(typed) + "|CODE|", 0), 0u)
      << changed[0];
  set_trigger_code_generator(previousGenerator);
}

// What the script holds, or that it is refused, for changes dialect 1 cannot make in place and for
// names from the catalog that dialect 1 cannot write.
TEST_P(SyncFirebirdDialect1Test, ChangesDialectOneCannotMakeAndNamesItCannotWriteAreRefused) {
  struct tCase {
    const char* what;
    std::function<void()> nodes;  // the tree's nodes of the case
    bool generated;
    std::string expected;  // the whole script, or a part of the refusal's box
    bool drop = false;     // the top-level nodes are dropped, not altered
  };
  const std::vector<tCase> cases = {
      {"a renamed column is named by its new name after the rename",
       [this] {
         tSyncEntity* orders = OrdersNode();
         orders->AddChild(Kind(IDS_SYNC_KIND_FIELD), "ITEM", DiffersInDb, kItem, "NAME", "ITEM", "ARTICLE",
                          "ARTICLE");
         orders->AddChild(Kind(IDS_SYNC_KIND_FIELD), "ITEM", DiffersInDb, kItem, "LEN", "10", "8", "");
       },
       true,
       "ALTER TABLE ORDERS ALTER COLUMN ARTICLE TO ITEM\n;\n"
       "ALTER TABLE ORDERS ALTER COLUMN ITEM TYPE VARCHAR(10)\n;\n"},
      {"a catalog name in lower case is written in upper case",
       [this] {
         tSyncEntity* orders = OrdersNode();
         orders->AddChild(Kind(IDS_SYNC_KIND_INDEX), "ix_old", NotInModel, 0, "", "", "", "");
       },
       true, "DROP INDEX IX_OLD\n;\n"},
      {"a table the model does not have is dropped by its name",
       [this] { session->Tree()->AddEntityNode("OLD_ORDERS", NotInModel, 0, "", "", "", ""); }, true,
       "DROP TABLE OLD_ORDERS\n;\n", true},
      {"a column made nullable",
       [this] {
         tSyncEntity* orders = OrdersNode();
         orders->AddChild(Kind(IDS_SYNC_KIND_FIELD), "QTY", DiffersInDb, kQty, "NULL", "T", "F", "");
       },
       false, "cannot change the nullability of the present column ORDERS.QTY"},
      {"a column's default dropped",
       [this] {
         tSyncEntity* orders = OrdersNode();
         orders->AddChild(Kind(IDS_SYNC_KIND_FIELD), "QTY", DiffersInDb, kQty, "E_DEFAULT", "", "1", "");
       },
       false, "cannot change the default of the present column ORDERS.QTY"},
      {"a catalog name that is no plain name",
       [this] {
         tSyncEntity* orders = OrdersNode();
         orders->AddChild(Kind(IDS_SYNC_KIND_FIELD), "N; DROP TABLE CUSTOMER", NotInModel, 0, "", "", "", "");
       },
       false, "is no plain name"},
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
    EXPECT_EQ(Write("case.sql", change.drop), change.generated);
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

INSTANTIATE_TEST_SUITE_P(Systems, SyncFirebirdDialect1Test, testing::ValuesIn(kFbSystems),
                         system_test_name<tFbSystem>);

}  // namespace

}  // namespace sync_firebird_dialect1_alter_test
