// The entities client over small models made through the descriptors: which cells may be
// edited, what the look-up columns show, the checks of a name and a long name, the renames it
// carries into relationships and views, the DBMS question and the delete of an entity with what
// hangs on it.

#include "browsers/entities_browser_client.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/core/entities_descr.h"
#include "dictionary/objects/dbc_descr.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/vfield_descr.h"
#include "gui/edit.h"
#include "model/meta_record_descr.h"
#include "platform/win32/controls.h"
#include "resources/res_ids.h"
#include "tests/browsers/browser_client_fixture.h"

namespace browsers_test {
namespace entities_browser_client_test {
namespace {

constexpr int32_t kOk = 1;
constexpr int32_t kCancel = 2;

class EntitiesClientTest : public tBrowserClientTest {
 protected:
  // The entity grid as the client factory makes it: over the model's entity table.
  tRef<tEntitiesBrowserClient> MakeEntitiesClient() {
    return Load(new tEntitiesBrowserClient(model->GetEntitiesDescr(), agent.Get()));
  }

  // An entity's field as its sheet writes it (the entity record's own write).
  void PutEntity(int32_t id, const char* field, const std::string& value) {
    tRef<tEntityDescr> entity(new_entity_by_id(model.Get(), id));
    ASSERT_TRUE(entity) << id;
    ASSERT_TRUE(entity->PutField(value.c_str(), entity->FindText(field))) << field << "=" << value;
    entity->Flush();
  }
  // The stored text of an entity's field, "<none>" when there is no such entity.
  std::string EntityText(int32_t id, const char* field) {
    tRef<tEntityDescr> entity(new_entity_by_id(model.Get(), id));
    return entity ? std::string(entity->FieldText(field).Str()) : std::string("<none>");
  }
  std::string RelationText(int32_t id, const char* field) {
    tRef<tDescriptor> relation(new_row_by_id(model.Get(), kSlotRelations, id));
    return relation ? std::string(field_text(relation.Get(), field).Str()) : std::string("<none>");
  }
  std::string ViewText(int32_t id, const char* field) {
    tRef<tDescriptor> logView(model->GetLogViewById(id));
    return logView ? std::string(field_text(logView.Get(), field).Str()) : std::string("<none>");
  }
  std::string ViewColumnText(int32_t id, const char* field) {
    tRef<tDescriptor> column(model->GetVFieldById(id));
    return column ? std::string(field_text(column.Get(), field).Str()) : std::string("<none>");
  }

  // A view of the entity as the views dialog stores one, with a column that takes part in its
  // WHERE clause and another column whose expression uses that one. Answers the view, the
  // WHERE column and the expression column.
  struct tViewIds {
    int32_t view;
    int32_t whereColumn;
    int32_t exprColumn;
  };
  tViewIds AddView(int32_t entity, const std::string& name, const std::string& where, const std::string& expr,
                   const std::string& joins) {
    tViewIds ids{};
    ids.view = AddObject(
        model->GetLogViewsDescr(),
        {{"I_ENTITY", std::to_string(entity)}, {"V_NAME", name}, {"WHERE", where}, {"JOINS_TYPE", joins}});
    tRef<tVFieldsDescr> columns(model->NewViewFieldsDescr(ids.view, nullptr));
    ids.exprColumn =
        AddObject(columns.Get(), {{"I_ENTITY", std::to_string(entity)}, {"NAME", "TOTAL"}, {"EXPR", expr}});
    ids.whereColumn = AddObject(columns.Get(), {{"I_ENTITY", std::to_string(entity)},
                                                {"NAME", "KEPT"},
                                                {"WHERE", "T"},
                                                {"FIELD_EXPR", std::to_string(ids.exprColumn) + ","}});
    return ids;
  }

  // The record of the entity in the client's table.
  int32_t RecordOf(int32_t entityId) {
    tRef<tEntityDescr> entity(new_entity_by_id(model.Get(), entityId));
    return entity ? entity->GetRecordNumber() : -1;
  }
  // Drops an edit the client refused, so that the next one starts afresh.
  static void DropEdit(tEntitiesBrowserClient* client) { client->EndCellEdit(true, false); }
};

// ---------------------------------------------------------------------------------------------
// A MYSQL 5 model

TEST_F(EntitiesClientTest, CellsOfASqlModelFollowTheGridsRules) {
  AddEntity(101, "WANTS");
  AddEntity(102, "NOPI");
  PutEntity(101, "PRIM_INDEX", "Y");
  PutEntity(102, "PRIM_INDEX", "N");
  AddEntity(103, "DEFAULT_PI");  // follows the model's setting
  model->PutSetting("PRIM_INDEX", "T");
  tRef<tEntitiesBrowserClient> client = MakeEntitiesClient();
  struct tCase {
    int32_t entity;
    const char* column;
    bool editable;
  };
  const tCase cases[] = {
      // The model's system keeps a primary key constraint: an entity that asks for a primary
      // index cannot drop it here, one that asks for none may.
      {101, "PRIM_INDEX", false},
      {103, "PRIM_INDEX", false},
      {102, "PRIM_INDEX", true},
      // The DBMS of an entity is chosen only in an xBase model.
      {101, "DBMS", false},
      {101, "TITLE", true},
      {101, "NAME", true},
  };
  for (const tCase& one : cases) {
    const int32_t field = client->FindField(one.column);
    ASSERT_GT(field, 0) << one.column;
    EXPECT_EQ(client->CanEditCell(RecordOf(one.entity), field), one.editable)
        << one.entity << " " << one.column;
  }
  EXPECT_FALSE(client->CanEditCell(-1, client->FindField("NAME"))) << "no record, no editor";
}

TEST_F(EntitiesClientTest, ParentFieldsAreShownByNameAndEmptyForAFieldThatIsGone) {
  AddEntity(101, "CUSTOMER");
  AddField(101, 1, {1001, "CUST_ID", "INT", 0, 0, true, false, false, "", kInt});
  tRef<tEntitiesBrowserClient> client = MakeEntitiesClient();
  const int32_t record = RecordOf(101);
  PutEntity(101, "ID_PAR_FLD", "1001");
  EXPECT_EQ(Cell(client.Get(), record, "ID_PAR_FLD"), "CUST_ID");
  PutEntity(101, "ID_PAR_FLD", "999");
  EXPECT_EQ(Cell(client.Get(), record, "ID_PAR_FLD"), "");
}

TEST_F(EntitiesClientTest, AnInvalidNameIsRefusedWithItsWarningAndTheRecordStays) {
  AddEntity(101, "ORDER_LINE");
  tRef<tEntitiesBrowserClient> client = MakeEntitiesClient();
  tTableBrowser* grid = Attach(client.Get());
  const int32_t record = RecordOf(101);
  for (const char* refused : {"", "ORDER LINE", "ORDER-LINE", "A.B"}) {
    view->boxes.clear();
    EXPECT_FALSE(EditCell(grid, record, "NAME", refused)) << refused;
    EXPECT_EQ(Asked(), std::vector<std::string>{catalog_text(IDS_ENTITIES_INVALID_NAME)}) << refused;
    EXPECT_EQ(EntityText(101, "NAME"), "ORDER_LINE") << refused;
    DropEdit(client.Get());
  }
  view->boxes.clear();
  EXPECT_TRUE(EditCell(grid, record, "NAME", "ORDER_ITEM"));
  EXPECT_EQ(EntityText(101, "NAME"), "ORDER_ITEM");
  EXPECT_EQ(EntityText(101, "TITLE"), "ORDER_ITEM") << "the title followed the name";
}

// A rename reaches the relationships' join conditions and the views as whole names: a longer
// name that begins with the old one and a literal that holds it stay.
TEST_F(EntitiesClientTest, ARenameReachesJoinConditionsAndViewsAsWholeNamesOnly) {
  AddEntity(101, "ORDER");
  AddField(101, 1, {1001, "ID", "INT", 0, 0, true, false, false, "", kInt});
  AddEntity(102, "ORDERS");
  AddField(102, 1, {1002, "NO", "INT", 0, 0, true, false, false, "", kInt});
  AddField(102, 2, {1003, "ORDER_ID", "INT", 0, 0, false, true, false, "", kInt});
  AddRelation(201, 101, 102, '1', {{1003, 1001}},
              {{"NAME", "R_ORDER"},
               {"NORMAL", "F"},
               {"SQL_JOIN", "ORDER.ID = ORDERS.ORDER_ID AND ORDERS.KIND <> 'ORDER.ID'"}});
  const tViewIds ids = AddView(101, "V_ORDER", "ORDER.ID > 0 AND ORDERS.NO > 0 AND ORDER.NOTE <> 'ORDER.ID'",
                               "SUM(ORDER.ID) || 'ORDER.ID'", "ORDER|ORDERS|");
  ASSERT_EQ(RelationText(201, "NORMAL"), "F");
  tRef<tEntitiesBrowserClient> client = MakeEntitiesClient();
  tTableBrowser* grid = Attach(client.Get());

  ASSERT_TRUE(EditCell(grid, RecordOf(101), "NAME", "SALE"));
  EXPECT_EQ(EntityText(101, "NAME"), "SALE");
  EXPECT_EQ(RelationText(201, "SQL_JOIN"), "SALE.ID = ORDERS.ORDER_ID AND ORDERS.KIND <> 'ORDER.ID'");
  EXPECT_EQ(ViewText(ids.view, "WHERE"), "SALE.ID > 0 AND ORDERS.NO > 0 AND SALE.NOTE <> 'ORDER.ID'");
  EXPECT_EQ(ViewColumnText(ids.exprColumn, "EXPR"), "SUM(SALE.ID) || 'ORDER.ID'");
  EXPECT_EQ(ViewText(ids.view, "JOINS_TYPE"), "SALE|ORDERS|");
  EXPECT_EQ(EntityText(102, "NAME"), "ORDERS");
}

// OK deletes the entity with its fields, indexes and relationships; Cancel deletes nothing.
TEST_F(EntitiesClientTest, DeletingAnEntityTakesWhatHangsOnItOnlyAfterOk) {
  AddEntity(101, "CUSTOMER");
  AddField(101, 1, {1001, "CUST_ID", "INT", 0, 0, true, false, false, "", kInt});
  AddField(101, 2, {1002, "CITY", "VARCHAR(*)", 30, 0, false, true, false, "", kVarchar});
  const int32_t index = AddIndex(101, 600, 0, "IX_CITY", "", false, {{1002, false}});
  AddEntity(102, "ORDERS");
  AddField(102, 1, {1003, "NO", "INT", 0, 0, true, false, false, "", kInt});
  AddRelation(201, 101, 102, '1', {}, {{"NAME", "R_CUST"}});
  ASSERT_EQ(index, 600);
  tRef<tEntitiesBrowserClient> client = MakeEntitiesClient();
  Attach(client.Get());
  auto ids_of = [&](int32_t table, const char* keyField, int32_t key) {
    std::vector<std::string> ids;
    const std::vector<std::string> keys = Column(table, keyField);
    const std::vector<std::string> identifiers = Column(table, "IDENTIFIER");
    for (size_t at = 0; at < keys.size(); ++at)
      if (keys[at] == std::to_string(key)) ids.push_back(identifiers[at]);
    return ids;
  };
  const std::vector<std::string> fieldsBefore = ids_of(model_rows::kFld, "I_ENTITY", 101);
  ASSERT_EQ(fieldsBefore.size(), 2u);
  ASSERT_EQ(ids_of(model_rows::kIdx, "I_ENTITY", 101).size(), 1u);
  ASSERT_EQ(ids_of(model_rows::kRel, "I_PARENT", 101).size(), 1u);

  // The question is the diagram's: it names what goes with the entity, as the agent counts it.
  Agent()->dependentsOf = 101;
  Agent()->dependents = "Its relationships (1) go with it.";
  view->answers = {kCancel};
  EXPECT_FALSE(client->RemoveRecord(RecordOf(101)));
  EXPECT_EQ(Asked(),
            std::vector<std::string>{"Delete Entity 'CUSTOMER' ?\n\nIts relationships (1) go with it."});
  EXPECT_EQ(EntityText(101, "NAME"), "CUSTOMER");
  EXPECT_EQ(ids_of(model_rows::kFld, "I_ENTITY", 101), fieldsBefore);
  EXPECT_EQ(ids_of(model_rows::kIdx, "I_ENTITY", 101).size(), 1u);
  EXPECT_EQ(ids_of(model_rows::kRel, "I_PARENT", 101).size(), 1u);

  view->answers = {kOk};
  EXPECT_TRUE(client->RemoveRecord(RecordOf(101)));
  EXPECT_EQ(EntityText(101, "NAME"), "<none>");
  EXPECT_TRUE(ids_of(model_rows::kFld, "I_ENTITY", 101).empty());
  EXPECT_TRUE(ids_of(model_rows::kIdx, "I_ENTITY", 101).empty());
  EXPECT_TRUE(ids_of(model_rows::kRel, "I_PARENT", 101).empty());
  EXPECT_TRUE(ids_of(model_rows::kRel, "I_CHILD", 102).empty());
  EXPECT_EQ(EntityText(102, "NAME"), "ORDERS");
  EXPECT_EQ(ColumnTexts(client.Get(), "NAME"), std::vector<std::string>{"ORDERS"});
}

// ---------------------------------------------------------------------------------------------
// A VFP model

class VfpEntitiesClientTest : public EntitiesClientTest {
 protected:
  const char* Dbms() const override { return "VFP"; }

  // The identifier of the model's container of the name, 0 when none.
  int32_t ContainerId(const std::string& name) {
    auto* containers = dynamic_cast<tDbcsDescr*>(model->GetDbcsDescr());
    if (containers == nullptr) return 0;
    for (int32_t record = containers->First(); record > 0; record = containers->Skip(record, 1)) {
      tRef<tDescriptor> row(containers->GetItem(record));
      if (std::string(field_text(row.Get(), "NAME").Str()) == name)
        return field_long(row.Get(), "IDENTIFIER");
    }
    return 0;
  }
  // Marks a column of the entity table read-only in the meta dictionary, as the meta client does.
  void MarkMetaReadOnly(const char* column) {
    tRef<tEntityDescr> any(new_entity_by_id(model.Get(), 101));
    ASSERT_TRUE(any);
    tRef<tMetaRecordDescr> meta(new tMetaRecordDescr("DDENT", any->FindText(column), ""));
    ASSERT_TRUE(meta->PutField("T", meta->FindText("READ_ONLY")));
    meta->Flush();
  }
};

TEST_F(VfpEntitiesClientTest, CellsOfAnXbaseModelFollowTheGridsRules) {
  AddEntity(101, "PLAIN");
  AddEntity(102, "LINKED");
  AddEntity(103, "FOXTAB");
  AddEntity(104, "SQLTAB");
  PutEntity(102, "ATTACHED", "T");
  PutEntity(103, "DBMS", "FOXPRO");
  PutEntity(104, "DBMS", "MYSQL 5");
  MarkMetaReadOnly("PH_NAME");
  tRef<tEntitiesBrowserClient> client = MakeEntitiesClient();
  struct tCase {
    int32_t entity;
    const char* column;
    bool editable;
  };
  const tCase cases[] = {
      // An attached entity keeps the columns the meta dictionary marks read-only.
      {101, "PH_NAME", true},
      {102, "PH_NAME", false},
      {102, "VFP_TITLE", true},
      {101, "INDEX_TYPE", true},
      {103, "INDEX_TYPE", true},
      {104, "INDEX_TYPE", false},
      {101, "DBMS", true},
      {102, "DBMS", false},
      // The system keeps no primary key constraint: the primary index is the user's choice.
      {101, "PRIM_INDEX", true},
      // The long name belongs to VFP entities.
      {101, "TITLE", true},
      {103, "TITLE", false},
      // Only a VFP entity of its own lives in a container.
      {101, "I_DBC", true},
      {102, "I_DBC", false},
      {103, "I_DBC", false},
  };
  for (const tCase& one : cases) {
    const int32_t field = client->FindField(one.column);
    ASSERT_GT(field, 0) << one.column;
    EXPECT_EQ(client->CanEditCell(RecordOf(one.entity), field), one.editable)
        << one.entity << " " << one.column;
  }
  EXPECT_EQ(Cell(client.Get(), RecordOf(104), "INDEX_TYPE"), "") << "no index type outside xBase";
  EXPECT_NE(Cell(client.Get(), RecordOf(103), "INDEX_TYPE"), "");
}

TEST_F(VfpEntitiesClientTest, ContainersAndLocationsAreShownByName) {
  AddEntity(101, "DEFAULTS");
  AddEntity(102, "INSHOP");
  AddEntity(103, "LOST");
  AddEntity(104, "FOXTAB");
  const int32_t shop = ContainerId("Shop");
  ASSERT_GT(shop, 0);
  PutEntity(101, "I_DBC", "0");
  PutEntity(102, "I_DBC", std::to_string(shop));
  PutEntity(103, "I_DBC", "999");
  PutEntity(104, "DBMS", "FOXPRO");
  PutEntity(102, "LOCATION", "shop_files");
  tRef<tEntitiesBrowserClient> client = MakeEntitiesClient();
  struct tCase {
    int32_t entity;
    const char* column;
    std::string shown;
  };
  const tCase cases[] = {
      {101, "I_DBC", "Default"},     {102, "I_DBC", "Shop"},       {103, "I_DBC", ""},
      {104, "I_DBC", "FREE TABLES"}, {101, "LOCATION", "Default"}, {102, "LOCATION", "shop_files"},
  };
  for (const tCase& one : cases)
    EXPECT_EQ(Cell(client.Get(), RecordOf(one.entity), one.column), one.shown)
        << one.entity << " " << one.column;

  // The container list offers the default and every container by name; the editor is given
  // the stored identifier.
  tTableBrowser* grid = Attach(client.Get());
  const int32_t field = client->FindField("I_DBC");
  ASSERT_TRUE(OpenEditor(grid, RecordOf(102), field));
  tString edited;
  client->GetFieldDescription(field)->kind->GetEditorValue(edited);
  EXPECT_EQ(std::string(tString(edited.Trim()).Str()), std::to_string(shop));
  client->EndCellEdit(true, false);
  EXPECT_EQ(Cell(client.Get(), RecordOf(104), "I_DBC"), "FREE TABLES") << "in every mode";
  // A location left to the default opens empty: "Default" is no folder of the user's.
  const int32_t location = client->FindField("LOCATION");
  ASSERT_TRUE(OpenEditor(grid, RecordOf(101), location));
  tString typed;
  client->GetFieldDescription(location)->kind->GetEditorText(typed);
  EXPECT_EQ(std::string(tString(typed.Trim()).Str()), "");
  EXPECT_TRUE(grid->CommitEdit(false));
  EXPECT_EQ(EntityText(101, "LOCATION"), "");
}

TEST_F(VfpEntitiesClientTest, TheDbmsListOffersTheDefaultAndTheXbaseSystems) {
  tRef<tEntitiesBrowserClient> client = MakeEntitiesClient();
  tXbaseBrowserField* dbms = client->GetFieldDescription(client->FindField("DBMS"));
  ASSERT_NE(dbms, nullptr);
  const std::string values = dbms->values.Str();
  EXPECT_EQ(values.substr(0, 10), " \tDefault\t");
  EXPECT_NE(values.find("\tVFP\tVFP\t"), std::string::npos) << values;
  EXPECT_NE(values.find("FOXPRO\tFOXPRO\t"), std::string::npos) << values;
  EXPECT_EQ(values.find("MYSQL"), std::string::npos) << values;
  EXPECT_EQ(std::string(client->GetFieldTitle(client->FindField("TITLE")).Str()),
            catalog_text(IDS_ENTITIES_LONG_NAME_TITLE));
}

// The question comes only for an entity with fields whose system really changes; a blank value
// stands for the model's system.
TEST_F(VfpEntitiesClientTest, ChangingTheDbmsOfAnEntityWithFieldsIsAskedFirst) {
  AddEntity(101, "WITHF");
  AddField(101, 1, {1001, "ID", "", 0, 0, true, false, false, "", 0});
  AddEntity(102, "NOFIELDS");
  AddEntity(103, "EXPLICIT");
  AddField(103, 1, {1002, "ID", "", 0, 0, true, false, false, "", 0});
  tRef<tEntitiesBrowserClient> client = MakeEntitiesClient();
  tTableBrowser* grid = Attach(client.Get());
  const std::string question = catalog_text(IDS_ENTITIES_CHANGE_DBMS);

  view->answers = {kCancel};
  EXPECT_FALSE(EditCell(grid, RecordOf(101), "DBMS", "FOXPRO"));
  EXPECT_EQ(Asked(), std::vector<std::string>{question});
  EXPECT_EQ(EntityText(101, "DBMS"), "VFP") << "Cancel keeps the system";
  DropEdit(client.Get());

  view->boxes.clear();
  view->answers = {kOk};
  EXPECT_TRUE(EditCell(grid, RecordOf(101), "DBMS", "FOXPRO"));
  EXPECT_EQ(Asked(), std::vector<std::string>{question});
  EXPECT_EQ(EntityText(101, "DBMS"), "FOXPRO");

  view->boxes.clear();
  EXPECT_TRUE(EditCell(grid, RecordOf(102), "DBMS", "FOXPRO"));
  EXPECT_TRUE(Asked().empty()) << "no fields, no question";
  EXPECT_EQ(EntityText(102, "DBMS"), "FOXPRO");

  EXPECT_TRUE(EditCell(grid, RecordOf(103), "DBMS", "Default"));
  EXPECT_TRUE(Asked().empty()) << "the model's own system is no change";
  EXPECT_EQ(EntityText(103, "DBMS"), "");
  tRef<tEntityDescr> followsModel(new_entity_by_id(model.Get(), 103));
  EXPECT_EQ(std::string(followsModel->GetDbms().Str()), "VFP");
}

// In a VFP model views name an entity by its long name with "_" for blanks: a change of the long
// name reaches them, a change of the name only the relationships' join conditions.
TEST_F(VfpEntitiesClientTest, LongNamesReachTheViewsAndNamesTheJoinConditions) {
  AddEntity(101, "ORDLINE");
  AddField(101, 1, {1001, "ID", "", 0, 0, true, false, false, "", 0});
  PutEntity(101, "TITLE", "Order Line");
  AddEntity(102, "INVOICE");
  AddField(102, 1, {1002, "NO", "", 0, 0, true, false, false, "", 0});
  AddField(102, 2, {1003, "LINE_ID", "", 0, 0, false, true, false, "", 0});
  AddRelation(201, 101, 102, '1', {{1003, 1001}},
              {{"NAME", "R_LINE"}, {"NORMAL", "F"}, {"SQL_JOIN", "ORDLINE.ID = INVOICE.LINE_ID"}});
  const tViewIds ids = AddView(101, "V_LINES", "Order_Line.ID > 0 AND 'Order_Line.ID' <> ''",
                               "MAX(Order_Line.ID)", "ORDER_LINE|INVOICE|");
  tRef<tEntitiesBrowserClient> client = MakeEntitiesClient();
  tTableBrowser* grid = Attach(client.Get());
  const int32_t record = RecordOf(101);

  EXPECT_FALSE(EditCell(grid, record, "TITLE", "Sales-Line"));
  EXPECT_EQ(Asked(), std::vector<std::string>{catalog_text(IDS_ENTITIES_INVALID_LONG_NAME)});
  EXPECT_EQ(EntityText(101, "TITLE"), "Order Line");
  DropEdit(client.Get());

  ASSERT_TRUE(EditCell(grid, record, "TITLE", "Sales Line"));
  EXPECT_EQ(EntityText(101, "TITLE"), "Sales Line");
  EXPECT_EQ(ViewText(ids.view, "WHERE"), "Sales_Line.ID > 0 AND 'Order_Line.ID' <> ''");
  EXPECT_EQ(ViewColumnText(ids.exprColumn, "EXPR"), "MAX(Sales_Line.ID)");
  EXPECT_EQ(ViewText(ids.view, "JOINS_TYPE"), "SALES_LINE|INVOICE|");
  EXPECT_EQ(RelationText(201, "SQL_JOIN"), "ORDLINE.ID = INVOICE.LINE_ID");

  ASSERT_TRUE(EditCell(grid, record, "NAME", "SALELINE"));
  EXPECT_EQ(RelationText(201, "SQL_JOIN"), "SALELINE.ID = INVOICE.LINE_ID");
  EXPECT_EQ(ViewText(ids.view, "WHERE"), "Sales_Line.ID > 0 AND 'Order_Line.ID' <> ''")
      << "views name the long name";
  EXPECT_EQ(EntityText(101, "TITLE"), "Sales Line") << "a title of its own stays";
}

// A name change on an entity whose title is its name takes the title along, and the title's
// change reaches the views before the name's reaches the join conditions.
TEST_F(VfpEntitiesClientTest, ATitleThatFollowsTheNameCarriesTheRenameIntoTheViewsToo) {
  AddEntity(101, "ORDLINE");
  AddField(101, 1, {1001, "ID", "", 0, 0, true, false, false, "", 0});
  AddEntity(102, "INVOICE");
  AddField(102, 1, {1002, "NO", "", 0, 0, true, false, false, "", 0});
  AddField(102, 2, {1003, "LINE_ID", "", 0, 0, false, true, false, "", 0});
  AddRelation(201, 101, 102, '1', {{1003, 1001}},
              {{"NAME", "R_LINE"}, {"NORMAL", "F"}, {"SQL_JOIN", "ORDLINE.ID = INVOICE.LINE_ID"}});
  const tViewIds ids = AddView(101, "V_LINES", "ORDLINE.ID > 0", "MAX(ORDLINE.ID)", "ORDLINE|INVOICE|");
  tRef<tEntitiesBrowserClient> client = MakeEntitiesClient();
  tTableBrowser* grid = Attach(client.Get());
  ASSERT_EQ(EntityText(101, "TITLE"), "ORDLINE");
  ASSERT_TRUE(EditCell(grid, RecordOf(101), "NAME", "SALELINE"));
  EXPECT_EQ(EntityText(101, "TITLE"), "SALELINE");
  EXPECT_EQ(ViewText(ids.view, "WHERE"), "SALELINE.ID > 0");
  EXPECT_EQ(ViewColumnText(ids.exprColumn, "EXPR"), "MAX(SALELINE.ID)");
  EXPECT_EQ(ViewText(ids.view, "JOINS_TYPE"), "SALELINE|INVOICE|");
  EXPECT_EQ(RelationText(201, "SQL_JOIN"), "SALELINE.ID = INVOICE.LINE_ID");
}

// The long name of an entity that is no VFP one is also its title in a VFP model.
TEST_F(VfpEntitiesClientTest, TheLongNameOfAForeignEntityIsItsTitle) {
  AddEntity(101, "FOXTAB");
  PutEntity(101, "DBMS", "FOXPRO");
  AddEntity(102, "VFPTAB");
  tRef<tEntitiesBrowserClient> client = MakeEntitiesClient();
  tTableBrowser* grid = Attach(client.Get());
  ASSERT_TRUE(EditCell(grid, RecordOf(101), "VFP_TITLE", "Fox Table"));
  EXPECT_EQ(EntityText(101, "VFP_TITLE"), "Fox Table");
  EXPECT_EQ(EntityText(101, "TITLE"), "Fox Table");
  ASSERT_TRUE(EditCell(grid, RecordOf(102), "VFP_TITLE", "Own Long Name"));
  EXPECT_EQ(EntityText(102, "TITLE"), "VFPTAB") << "a VFP entity keeps its own";
}

// The longest name comes from the system of the first entity whose name is edited, and stays.
TEST_F(VfpEntitiesClientTest, TheNameLimitIsTakenFromTheFirstRowEdited) {
  AddEntity(101, "FOXTAB");
  AddEntity(102, "VFPTAB");
  PutEntity(101, "DBMS", "FOXPRO");
  tRef<tEntitiesBrowserClient> client = MakeEntitiesClient();
  tTableBrowser* grid = Attach(client.Get());
  const int32_t field = client->FindField("NAME");
  EXPECT_EQ(client->GetEntityNameLimit(), -1);
  auto editor_limit = [&]() {
    auto* edit = dynamic_cast<tEdit*>(client->GetFieldDescription(field)->kind->GetEditControl());
    return edit != nullptr ? static_cast<int32_t>(SendMessageA(edit->GetHandle(), EM_GETLIMITTEXT, 0, 0))
                           : -1;
  };
  for (int32_t entity : {101, 102}) {
    ASSERT_TRUE(OpenEditor(grid, RecordOf(entity), field)) << entity;
    EXPECT_EQ(client->GetEntityNameLimit(), 8) << entity;
    EXPECT_EQ(editor_limit(), 8) << entity;
    client->EndCellEdit(true, false);
  }
}

}  // namespace
}  // namespace entities_browser_client_test
}  // namespace browsers_test
