// The logical-view client over a MYSQL 5 model and the view-header client over a VFP
// one (the system whose views have connections and containers), their views made as the views
// dialog makes them (a view appended to the model's views, its columns appended to the
// view's columns, a join path found and kept by the path manager): the numbering of a list's new
// rows, the removal of a row from one list, the expression columns that a deleted one takes
// along, the computed source and path columns, the editable cells, the path and expression
// buttons; the look-up lists of data sources, connections and containers, a connected view's data
// source, the automatic SQL, new view rows and their deletion, the hand-over to the view editor,
// and a grid over each client grabbed for a person to look at.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "browsers/logical_view_browser_client.h"
#include "browsers/view_header_browser_client.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/object_table.h"
#include "dictionary/objects/vfield_descr.h"
#include "foundation/num_list.h"
#include "gui/button.h"
#include "gui/edit.h"
#include "gui/text/message_box.h"
#include "model/path.h"
#include "model/path_manager.h"
#include "odbc/odbc_obj.h"
#include "tests/browsers/browser_client_fixture.h"
#include "tests/browsers/tab_browser_fixture.h"
#include "tests/support/odbc_servers.h"
#include "views/log_view.h"

namespace browsers_test {
namespace view_browser_clients_test {
namespace {

constexpr int32_t kOk = 1;
constexpr int32_t kCancel = 2;

constexpr int32_t kCustomer = 102;
constexpr int32_t kOrders = 103;
constexpr int32_t kCustId = 1011;
constexpr int32_t kCustName = 1012;
constexpr int32_t kOrderNo = 1021;
constexpr int32_t kAmount = 1022;
constexpr int32_t kCustomerToOrders = 202;
constexpr int32_t kVfpCharacter = 91901;  // CHARACTER(*) of VFP

// The logical view of the column dialog: what the clients are given and what the automatic
// SQL asks of it.
class tViewDouble : public tLogView {
 public:
  bool Build(int32_t viewId, tDataModel*, const tNumList*, bool allEntities) override {
    builtViews.push_back(viewId);
    builtWithAllEntities = allEntities;
    return true;
  }
  tTmpStr BuildSqlStatement(uint32_t) override {
    return tTmpStr(
        tString("SELECT generated FROM view_").Concat(tString(static_cast<long>(builtViews.back()))));
  }
  std::vector<tSqlUpdItem> BuildUpdateItems() override { return {}; }

  static inline std::vector<int32_t> builtViews;
  static inline bool builtWithAllEntities = false;
};

// A logical-view maker installed for a test's life.
class tViewMakerInstalled {
 public:
  explicit tViewMakerInstalled(tLogViewMaker maker) : previous_(set_log_view_maker(maker)) {}
  ~tViewMakerInstalled() { set_log_view_maker(previous_); }
  tViewMakerInstalled(const tViewMakerInstalled&) = delete;
  tViewMakerInstalled& operator=(const tViewMakerInstalled&) = delete;

 private:
  tLogViewMaker previous_;
};

// The five characters of a number in an index key (STR(n,5)).
std::string str5(int32_t number) {
  std::string text = std::to_string(number);
  return std::string(text.size() < 5 ? 5 - text.size() : 0, ' ') + text;
}

class tViewClientsTest : public tBrowserClientTest {
 protected:
  void SetUp() override {
    tBrowserClientTest::SetUp();
    if (HasFatalFailure()) return;
    AddEntity(kCustomer, "CUSTOMER");
    AddEntity(kOrders, "ORDERS");
    const char* number = IsVfp() ? "INTEGER" : "INT";
    const int32_t numberType = IsVfp() ? 0 : kInt;
    const char* text = IsVfp() ? "CHARACTER(*)" : "VARCHAR(*)";
    const int32_t textType = IsVfp() ? kVfpCharacter : kVarchar;
    AddField(kCustomer, 1, {kCustId, "CUST_ID", number, 0, 0, true, false, false, "", numberType});
    AddField(kCustomer, 2, {kCustName, "CNAME", text, 40, 0, false, true, false, "", textType});
    AddField(kOrders, 1, {kOrderNo, "ORDER_NO", number, 0, 0, true, false, false, "", numberType});
    AddField(kOrders, 2, {kAmount, "AMOUNT", number, 0, 0, false, true, false, "", numberType});
    AddRelation(
        kCustomerToOrders, kCustomer, kOrders, '1', {},
        {{"NAME", "R_ORDERS"}, {"TITLE", "R_ORDERS"}, {"PHRASE", "places %s"}, {"C_PHRASE", "placed by"}});
    previousSeam = set_view_editor_seam({});
    tViewDouble::builtViews.clear();
  }
  void TearDown() override {
    set_view_editor_seam(std::move(previousSeam));
    tBrowserClientTest::TearDown();
  }

  bool IsVfp() const { return std::string(Dbms()) == "VFP"; }

  // A view of the entity appended to the model's views as the views dialog appends one.
  int32_t AddView(const std::string& name, int32_t entityId, const model_rows::tValues& more = {}) {
    model_rows::tValues values = {{"V_NAME", name}, {"I_ENTITY", std::to_string(entityId)}};
    values.insert(values.end(), more.begin(), more.end());
    return AddObject(model->GetLogViewsDescr(), values);
  }
  // A column appended to the view's columns as the column dialog appends one, with its places.
  int32_t AddColumn(int32_t viewId, const model_rows::tValues& values) {
    tRef<tVFieldsDescr> columns(model->NewViewFieldsDescr(viewId, nullptr));
    return AddObject(columns.Get(), values);
  }
  // The path from CUSTOMER to ORDERS over R_ORDERS, found and kept as the views dialog keeps it.
  int32_t OrdersPath() {
    tPathManager* paths = model->GetPathManager();
    EXPECT_NE(paths, nullptr);
    if (paths == nullptr) return 0;
    tRef<tPathList> found(paths->FindPaths(kOrders, kCustomer));
    EXPECT_TRUE(found && found->Count() > 0);
    if (!found || found->Count() == 0) return 0;
    tPath* path = found->At(1);
    EXPECT_TRUE(paths->AddPath(path, kOrders));
    return path->identifier;
  }

  // The client of one list of the view, made as the column dialog makes it: over the view's
  // columns in the list's order that are in the list, with the view showing that list, and the
  // list's number as its second numbering column.
  tRef<tLogicalViewBrowserClient> ListClient(int32_t viewId, int32_t listKind) {
    logView.Reset(new tViewDouble);
    logView->SetListKind(listKind);
    tRef<tVFieldsDescr> columns(new tVFieldsDescr(model.Get(), logView.Get(),
                                                  tLogView::GetNumberTag(listKind),
                                                  (str5(viewId) + str5(1)).c_str(), str5(viewId).c_str()));
    tRef<tLogicalViewBrowserClient> client =
        Load(new tLogicalViewBrowserClient(columns.Get(), agent.Get(), logView.Get()));
    client->SetNumberField(tLogView::GetNumberField(listKind));
    return client;
  }
  // The view-header client as the client factory makes it: over the model's view table.
  tRef<tViewHeaderBrowserClient> HeaderClient() {
    return Load(new tViewHeaderBrowserClient(model->GetLogViewsDescr(), agent.Get()));
  }

  int32_t ColumnRecord(int32_t columnId) { return record_of_id(model.Get(), kSlotVFields, columnId); }
  int32_t ViewRecord(int32_t viewId) { return record_of_id(model.Get(), kSlotLogViews, viewId); }
  std::string ColumnText(int32_t columnId, const char* field) {
    tRef<tDescriptor> column(model->GetVFieldById(columnId));
    return column ? std::string(object_text(column.Get(), field).Str()) : std::string("<gone>");
  }
  std::string ViewText(int32_t viewId, const char* field) {
    tRef<tDescriptor> row(model->GetLogViewById(viewId));
    return row ? std::string(object_text(row.Get(), field).Str()) : std::string("<gone>");
  }
  // A cell stored as its editor stores a chosen entry of a look-up or logical column.
  static bool Put(tXbaseBrowserClient* client, int32_t record, const char* column, const std::string& text) {
    const int32_t field = client->FindField(column);
    EXPECT_GT(field, 0) << column;
    return field > 0 && client->SetCellValue(record, field, text.c_str());
  }
  // The NAMEs of the client's rows, in its order.
  static std::vector<std::string> Names(tXbaseBrowserClient* client) { return ColumnTexts(client, "NAME"); }

  tRef<tViewDouble> logView;
  tViewEditorSeam previousSeam;
};

// ---------------------------------------------------------------------------------------------
// The column lists of a view

// V_ORDERS over ORDERS: ORDER_NO and AMOUNT of the base entity, CNAME of CUSTOMER through the
// path, and TOTAL, an expression column; the places say which lists hold each.
class tLogicalViewClientTest : public tViewClientsTest {
 protected:
  void SetUp() override {
    tViewClientsTest::SetUp();
    if (HasFatalFailure()) return;
    pathId = OrdersPath();
    ASSERT_GT(pathId, 0);
    ordersView = AddView("V_ORDERS", kOrders);
    const std::string orders = std::to_string(kOrders);
    orderNo = AddColumn(ordersView, {{"NAME", "ORDER_NO"},
                                     {"I_ENTITY", orders},
                                     {"I_FIELD", std::to_string(kOrderNo)},
                                     {"NUMBER", "1"},
                                     {"ORDER", "2"}});
    amount = AddColumn(ordersView, {{"NAME", "AMOUNT"},
                                    {"I_ENTITY", orders},
                                    {"I_FIELD", std::to_string(kAmount)},
                                    {"NUMBER", "2"},
                                    {"GROUP", "1"}});
    customerName = AddColumn(ordersView, {{"NAME", "CNAME"},
                                          {"I_PATH", std::to_string(pathId)},
                                          {"I_FIELD", std::to_string(kCustName)},
                                          {"NUMBER", "3"},
                                          {"ORDER", "1"}});
    total = AddColumn(ordersView, {{"NAME", "TOTAL"}, {"EXPR", "SUM(ORDERS.AMOUNT)"}, {"NUMBER", "4"}});
  }

  int32_t pathId = 0;
  int32_t ordersView = 0;
  int32_t orderNo = 0;
  int32_t amount = 0;
  int32_t customerName = 0;
  int32_t total = 0;
};

TEST_F(tLogicalViewClientTest, EachListShowsItsOwnRowsInItsOwnOrder) {
  struct tCase {
    int32_t listKind;
    std::vector<std::string> names;
  };
  const std::vector<tCase> cases = {
      {kViewSelectList, {"ORDER_NO", "AMOUNT", "CNAME", "TOTAL"}},
      {kViewGroupList, {"AMOUNT"}},
      {kViewOrderList, {"CNAME", "ORDER_NO"}},
  };
  for (const tCase& one : cases) {
    tRef<tLogicalViewBrowserClient> client = ListClient(ordersView, one.listKind);
    EXPECT_EQ(client->GetListKind(), one.listKind);
    EXPECT_EQ(Names(client.Get()), one.names) << one.listKind;
  }
}

// A new row goes to the end of its list: one above the list's highest number (1 for an empty
// list), and in no other list.
TEST_F(tLogicalViewClientTest, ANewRowIsNumberedAtTheEndOfItsList) {
  const int32_t empty = AddView("V_EMPTY", kOrders);
  struct tCase {
    int32_t viewId;
    int32_t listKind;
    const char* number;
  };
  const std::vector<tCase> cases = {
      {ordersView, kViewSelectList, "5"}, {ordersView, kViewGroupList, "2"},
      {ordersView, kViewOrderList, "3"},  {empty, kViewSelectList, "1"},
      {empty, kViewGroupList, "1"},       {empty, kViewOrderList, "1"},
  };
  for (const tCase& one : cases) {
    tRef<tLogicalViewBrowserClient> client = ListClient(one.viewId, one.listKind);
    const size_t before = Records(client.Get()).size();
    const int32_t record = client->NewRecord();
    ASSERT_GT(record, 0) << one.listKind;
    const std::vector<int32_t> records = Records(client.Get());
    ASSERT_EQ(records.size(), before + 1) << one.listKind;
    EXPECT_EQ(records.back(), record) << "the new row is the list's last";
    tRef<tVFieldDescr> row(static_cast<tVFieldDescr*>(model->GetVFieldsDescr()->GetItem(record)));
    EXPECT_EQ(row->GetViewId(), one.viewId);
    for (int32_t kind : {kViewSelectList, kViewGroupList, kViewOrderList}) {
      const char* field = tLogView::GetNumberField(kind);
      EXPECT_EQ(std::string(object_text(row.Get(), field).Str()), kind == one.listKind ? one.number : "0")
          << "list " << one.listKind << ", " << field;
    }
  }
}

// Removing a row takes it out of this list; the column itself goes (after the question) only
// when nothing else of the view uses it.
TEST_F(tLogicalViewClientTest, RemovingARowTakesItOutOfThisListAndDeletesItOnlyWhenUnused) {
  const int32_t filtered = AddColumn(ordersView, {{"NAME", "FILTERED"}, {"WHERE", "T"}, {"NUMBER", "5"}});
  struct tCase {
    const char* what;
    int32_t listKind;
    const int32_t* column;
    std::vector<int32_t> answers;
    bool result;
    const char* numberAfter;  // the column's number in the list afterwards; "<gone>" deleted
    std::vector<std::string> listAfter;
  };
  const std::vector<tCase> cases = {
      {"ordered and selected: leaves the ORDER BY list only",
       kViewOrderList,
       &orderNo,
       {},
       true,
       "0",
       {"CNAME"}},
      {"in a WHERE condition: leaves the select list only",
       kViewSelectList,
       &filtered,
       {},
       true,
       "0",
       {"ORDER_NO", "AMOUNT", "CNAME", "TOTAL"}},
      {"grouped and selected: leaves the GROUP BY list only", kViewGroupList, &amount, {}, true, "0", {}},
      {"in no other list any more, the user cancels: stays",
       kViewSelectList,
       &orderNo,
       {kCancel},
       false,
       "1",
       {"ORDER_NO", "AMOUNT", "CNAME", "TOTAL"}},
      {"in no other list any more: deleted",
       kViewSelectList,
       &orderNo,
       {kOk},
       true,
       "<gone>",
       {"AMOUNT", "CNAME", "TOTAL"}},
  };
  for (const tCase& one : cases) {
    tRef<tLogicalViewBrowserClient> client = ListClient(ordersView, one.listKind);
    view->answers.assign(one.answers.begin(), one.answers.end());
    const size_t asked = Asked().size();
    EXPECT_EQ(client->RemoveRecord(ColumnRecord(*one.column)), one.result) << one.what;
    EXPECT_EQ(Asked().size() - asked, one.answers.size()) << one.what << ": only a deletion asks";
    EXPECT_EQ(ColumnText(*one.column, tLogView::GetNumberField(one.listKind)), one.numberAfter) << one.what;
    EXPECT_EQ(Names(client.Get()), one.listAfter) << one.what;
  }
  // The deletion closed the gap it left in the select list.
  tRef<tLogicalViewBrowserClient> selected = ListClient(ordersView, kViewSelectList);
  EXPECT_EQ(ColumnTexts(selected.Get(), "NUMBER"), (std::vector<std::string>{"1", "2", "3"}));
}

// A deleted expression column leaves the expressions that used it; a column that then plays no
// part is deleted with it, one still used elsewhere keeps its other entries.
TEST_F(tLogicalViewClientTest, ADeletedExpressionColumnLeavesTheExpressionsThatUsedIt) {
  const std::string totalEntry = std::to_string(total) + "|";
  const int32_t onlyForTotal = AddColumn(ordersView, {{"NAME", "ONLY_TOTAL"}, {"FIELD_EXPR", totalEntry}});
  const int32_t other = AddColumn(ordersView, {{"NAME", "OTHER"}, {"EXPR", "AMOUNT * 2"}});
  const int32_t shared =
      AddColumn(ordersView, {{"NAME", "SHARED"}, {"FIELD_EXPR", totalEntry + std::to_string(other) + "|"}});
  tRef<tLogicalViewBrowserClient> client = ListClient(ordersView, kViewSelectList);
  view->answers = {kOk};
  ASSERT_TRUE(client->RemoveRecord(ColumnRecord(total)));
  EXPECT_EQ(ColumnText(total, "NAME"), "<gone>");
  EXPECT_EQ(ColumnText(onlyForTotal, "NAME"), "<gone>") << "it served only the deleted expression";
  EXPECT_EQ(ColumnText(shared, "FIELD_EXPR"), std::to_string(other) + "|");
  EXPECT_EQ(ColumnText(other, "NAME"), "OTHER");
  EXPECT_EQ(Names(client.Get()), (std::vector<std::string>{"ORDER_NO", "AMOUNT", "CNAME"}));
}

TEST_F(tLogicalViewClientTest, TheComputedColumnsShowTheSourceAndThePathOfEachColumn) {
  tRef<tLogicalViewBrowserClient> client = ListClient(ordersView, kViewSelectList);
  const std::vector<std::string> names = ColumnNames(client.Get());
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), "column") << "before every other column";
  const auto path = std::find(names.begin(), names.end(), "pathdescr");
  ASSERT_NE(path, names.end());
  ASSERT_NE(path + 1, names.end());
  EXPECT_NE((path + 1)->find("->"), std::string::npos) << "just before the first joined column";
  EXPECT_TRUE(std::none_of(names.begin(), path,
                           [](const std::string& name) { return name.find("->") != std::string::npos; }));
  EXPECT_EQ(catalog_text(31871), client->GetFieldDescription(client->GetColumnColumn())->title.Str());
  EXPECT_EQ(catalog_text(31870), client->GetFieldDescription(client->GetPathColumn())->title.Str());

  struct tCase {
    int32_t* column;
    const char* source;
    const char* path;
    const char* key;  // KEY_FIELD as shown: the model gives automatic primary keys
  };
  const std::vector<tCase> cases = {
      {&orderNo, "ORDERS.ORDER_NO", "This ORDERS", "Yes"},
      {&amount, "ORDERS.AMOUNT", "This ORDERS", ""},
      {&customerName, "CUSTOMER.CNAME", "", ""},
      {&total, "", "", ""},
  };
  tRef<tPath> known(model->GetPathManager()->FindPath(pathId));
  ASSERT_TRUE(known);
  tString described;
  known->Describe(model->GetPathManager(), described, kOrders);
  for (const tCase& one : cases) {
    const int32_t record = ColumnRecord(*one.column);
    EXPECT_EQ(Cell(client.Get(), record, "column"), one.source) << one.source;
    const std::string expectedPath =
        *one.column == customerName ? std::string(tString(described.Trim()).Str()) : std::string(one.path);
    EXPECT_EQ(Cell(client.Get(), record, "pathdescr"), expectedPath) << one.source;
    const std::string key = Cell(client.Get(), record, "KEY_FIELD");
    if (*one.key != '\0') {
      EXPECT_EQ(key, one.key) << one.source;
    } else {
      EXPECT_NE(key, catalog_text(30285)) << one.source;
    }
  }
  EXPECT_FALSE(described.IsEmpty());
}

TEST_F(tLogicalViewClientTest, EditableCellsFollowTheListAndTheColumnsKind) {
  struct tCase {
    int32_t listKind;
    int32_t* column;
    const char* field;
    bool editable;
  };
  const std::vector<tCase> cases = {
      {kViewSelectList, &total, "EXPR", true},  // an expression column
      {kViewSelectList, &orderNo, "EXPR", false},      {kViewSelectList, &customerName, "EXPR", false},
      {kViewSelectList, &orderNo, "KEY_FIELD", false},  // the entity's key: always a key
      {kViewSelectList, &amount, "KEY_FIELD", true},   {kViewSelectList, &orderNo, "NUMBER", true},
      {kViewSelectList, &orderNo, "ORDER", false},     {kViewSelectList, &orderNo, "GROUP", false},
      {kViewOrderList, &orderNo, "ORDER", true},       {kViewOrderList, &orderNo, "NUMBER", false},
      {kViewGroupList, &amount, "GROUP", true},        {kViewGroupList, &amount, "NUMBER", false},
      {kViewSelectList, &orderNo, "column", false},    {kViewSelectList, &orderNo, "NAME", true},
  };
  for (const tCase& one : cases) {
    tRef<tLogicalViewBrowserClient> client = ListClient(ordersView, one.listKind);
    const int32_t field = client->FindField(one.field);
    ASSERT_GT(field, 0) << one.field;
    EXPECT_EQ(client->CanEditCell(ColumnRecord(*one.column), field), one.editable)
        << "list " << one.listKind << ", " << ColumnText(*one.column, "NAME") << "." << one.field;
  }
}

TEST_F(tLogicalViewClientTest, NamesAreCheckedAndSortingIsRefused) {
  tRef<tLogicalViewBrowserClient> client = ListClient(ordersView, kViewSelectList);
  tTableBrowser* grid = Attach(client.Get());
  EXPECT_FALSE(EditCell(grid, ColumnRecord(amount), "NAME", "NET AMOUNT"));
  EXPECT_EQ(Asked().back(), catalog_text(32215));
  EXPECT_TRUE(client->EndCellEdit(true, false));
  EXPECT_EQ(ColumnText(amount, "NAME"), "AMOUNT");
  EXPECT_TRUE(EditCell(grid, ColumnRecord(amount), "NAME", "NET_AMOUNT"));
  EXPECT_EQ(ColumnText(amount, "NAME"), "NET_AMOUNT");
  client->SortOnField(client->FindField("NAME"), grid);
  EXPECT_EQ(Asked().back(), catalog_text(30348));
  EXPECT_EQ(Names(client.Get()), (std::vector<std::string>{"ORDER_NO", "NET_AMOUNT", "CNAME", "TOTAL"}));
}

// The path column's editor carries "&Path", pressable only where the column comes through a
// path; its box names the entity and describes the path, as data (a "%" is shown as it is).
TEST_F(tLogicalViewClientTest, ThePathButtonDescribesThePathOfTheEditedRow) {
  tRef<tLogicalViewBrowserClient> client = ListClient(ordersView, kViewSelectList);
  tTableBrowser* grid = Attach(client.Get());
  struct tCase {
    int32_t* column;
    bool enabled;
  };
  for (const tCase& one : std::vector<tCase>{{&orderNo, false}, {&customerName, true}}) {
    ASSERT_TRUE(OpenEditor(grid, ColumnRecord(*one.column), client->GetPathColumn()));
    tPushButton* button = client->GetPathButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->IsEnabled(), one.enabled) << ColumnText(*one.column, "NAME");
    auto* edit =
        dynamic_cast<tEdit*>(client->GetFieldDescription(client->GetPathColumn())->kind->GetEditControl());
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(GetWindowLongA(edit->GetHandle(), GWL_STYLE) & ES_READONLY);
    EXPECT_EQ(client->GetExprButton(), nullptr);
  }
  tPushButton* button = client->GetPathButton();
  EXPECT_EQ(std::string(button->GetText().Str()), catalog_text(30368));
  // A moved editor takes its button along, to the right part of the new cell.
  client->MoveCellEditor(tRect{10, 20, 200, 18});
  const tRect moved = button->GetAreaInParent();
  EXPECT_EQ(moved.x, 10 + 200 - 27);
  EXPECT_EQ(moved.width, 27);
  tScriptedMessageBoxes scripted;
  client->OnPathButton();
  ASSERT_EQ(scripted.Shown().size(), 1u);
  const tMessageBoxRequest& box = scripted.Shown().front();
  EXPECT_EQ(box.caption, "Dalvo");
  EXPECT_EQ(box.icon, 0u);
  EXPECT_EQ(box.buttons, static_cast<uint32_t>(MB_OK));
  tString described;
  model->GetPathManager()->FindPath(pathId)->Describe(model->GetPathManager(), described, kOrders);
  EXPECT_EQ(box.text, "Path to Entity CUSTOMER:\n" + std::string(described.Str()));
  EXPECT_NE(box.text.find("places %s"), std::string::npos) << "the phrase is shown as it is";
  EXPECT_TRUE(client->EndCellEdit(true, false));
  EXPECT_EQ(client->GetPathButton(), nullptr) << "the button goes with its editor";
}

// "&Expr" beside an expression column's editor hands the row to the view editor: without one a
// message says it is not part of this version, with one the editor shows the edited text.
TEST_F(tLogicalViewClientTest, TheExpressionButtonHandsTheRowToTheViewEditor) {
  tRef<tLogicalViewBrowserClient> client = ListClient(ordersView, kViewSelectList);
  tTableBrowser* grid = Attach(client.Get());
  const int32_t expr = client->FindField("EXPR");
  ASSERT_TRUE(OpenEditor(grid, ColumnRecord(orderNo), expr));
  EXPECT_EQ(client->GetExprButton(), nullptr) << "a column of an entity has no expression";
  ASSERT_TRUE(OpenEditor(grid, ColumnRecord(total), expr));
  ASSERT_NE(client->GetExprButton(), nullptr);
  EXPECT_EQ(std::string(client->GetExprButton()->GetText().Str()), catalog_text(30369));
  auto* exprEdit = dynamic_cast<tEdit*>(client->GetFieldDescription(expr)->kind->GetEditControl());
  ASSERT_NE(exprEdit, nullptr);
  EXPECT_TRUE(GetWindowLongA(exprEdit->GetHandle(), GWL_STYLE) & ES_READONLY)
      << "an expression is edited in its window only";
  client->OnExprButton(nullptr, ColumnRecord(total));
  EXPECT_EQ(Asked().back(), catalog_text(39120));

  std::vector<int32_t> handed;
  tViewEditorSeam seam;
  seam.editExpression = [&](tLogicalViewBrowserClient* editing, int32_t record) {
    handed.push_back(record);
    tRef<tDescriptor> row(model->GetVFieldsDescr()->GetItem(record));
    put_field_text(row.Get(), "EXPR", "SUM(ORDERS.AMOUNT) / 2");
    row->Flush();
    return editing == client.Get();
  };
  set_view_editor_seam(seam);
  client->OnExprButton(nullptr, ColumnRecord(total));
  EXPECT_EQ(handed, std::vector<int32_t>{ColumnRecord(total)});
  tString shown;
  client->GetFieldDescription(expr)->kind->GetEditorText(shown);
  EXPECT_EQ(std::string(tString(shown.Trim()).Str()), "SUM(ORDERS.AMOUNT) / 2");
  EXPECT_TRUE(client->EndCellEdit(true, false));
  EXPECT_EQ(client->GetExprButton(), nullptr);
}

// The list as the column dialog shows it, then with the path column's editor and its button.
TEST_F(tLogicalViewClientTest, AGridOverTheSelectListIsGrabbed) {
  tRef<tLogicalViewBrowserClient> client = ListClient(ordersView, kViewSelectList);
  grids.push_back(std::make_unique<tTestGrid>(client.Get(), 1600, 200));
  tTableBrowser* grid = grids.back()->grid;
  const QImage list = grab(grids.back()->view->GetHandle(), "logical_view_select_list");
  ASSERT_FALSE(list.isNull());
  EXPECT_GT(count_dark(list, list.rect()), 500) << "the grid draws its titles and rows";
  ASSERT_TRUE(OpenEditor(grid, ColumnRecord(customerName), client->GetPathColumn()));
  const QImage editing = grab(grids.back()->view->GetHandle(), "logical_view_path_editor");
  ASSERT_FALSE(editing.isNull());
  EXPECT_TRUE(client->EndCellEdit(true, false));
}

// ---------------------------------------------------------------------------------------------
// The view table

// The main view with the program's ODBC object over the data sources of the test's odbc.ini.
class tOdbcMainView : public tRecordingMainView {
 public:
  using tRecordingMainView::tRecordingMainView;
  tOdbcObj* GetOdbcObj() override { return odbc.Get(); }
  tRef<tOdbcObj> odbc;
};

// The views of a VFP model, the system whose views have data sources, connections and
// database containers.
class tViewHeaderClientTest : public tViewClientsTest {
 protected:
  const char* Dbms() const override { return "VFP"; }
  void SetUp() override {
    tViewClientsTest::SetUp();
    if (HasFatalFailure()) return;
    container = AddObject(model->GetDbcsDescr(), {{"NAME", "SALES_DBC"}});
    connection =
        AddObject(model->GetConnectionsDescr(), {{"CON_NAME", "SALES"}, {"DATA_SOURC", "sales_dsn"}});
    orders = AddView("V_ORDERS", kOrders, {{"DATA_SOURC", "own_dsn"}});
    customers = AddView("V_CUSTOMERS", kCustomer);
    freeView = AddView("V_FREE", 0, {{"AUTO_SQL", "F"}, {"SQL", "SELECT 1"}});
  }

  int32_t container = 0;
  int32_t connection = 0;
  int32_t orders = 0;
  int32_t customers = 0;
  int32_t freeView = 0;
};

TEST_F(tViewHeaderClientTest, TheLookUpListsOfferDataSourcesConnectionsAndContainers) {
  odbc_servers::tOdbcServers::Get();  // the temporary odbc.ini with its three sources
  view.reset();
  auto* odbcView = new tOdbcMainView(temp / "dalvo.INI");
  view.reset(odbcView);
  odbcView->odbc.Reset(new tOdbcObj);
  tRef<tViewHeaderBrowserClient> client = HeaderClient();
  const std::string sources = client->GetFieldDescription(client->FindField("DATA_SOURC"))->values.Str();
  EXPECT_EQ(sources.rfind(catalog_text(31306), 0), 0u) << sources;
  for (const char* source : {"dalvo_sqlite", "dalvo_pg", "dalvo_maria"})
    EXPECT_NE(sources.find(std::string("|") + source + "|" + source + "|"), std::string::npos) << source;
  EXPECT_EQ(client->GetDataSourceColumn() > 0, true);

  EXPECT_EQ(std::string(client->GetFieldDescription(client->FindField("I_CONNECT"))->values.Str()),
            catalog_text(31305) + std::to_string(connection) + "|SALES|");
  const int32_t containerField = client->FindField("I_DBC");
  EXPECT_EQ(std::string(client->GetFieldDescription(containerField)->values.Str()), "0|Default|");
  EXPECT_EQ(client->GetFieldDescription(containerField)->displayWidth,
            tViewHeaderBrowserClient::kContainerWidth);
  tTableBrowser* grid = Attach(client.Get());
  ASSERT_TRUE(OpenEditor(grid, ViewRecord(orders), containerField));
  EXPECT_NE(std::string(client->GetFieldDescription(containerField)->values.Str()).find("|SALES_DBC|"),
            std::string::npos);
  EXPECT_TRUE(client->EndCellEdit(true, false));

  // The container column shows names.
  struct tCase {
    std::string stored;
    std::string shown;
  };
  for (const tCase& one :
       std::vector<tCase>{{"0", "Default"}, {std::to_string(container), "SALES_DBC"}, {"9999", ""}}) {
    tRef<tDescriptor> row(model->GetLogViewsDescr()->GetItem(ViewRecord(orders)));
    put_field_text(row.Get(), "I_DBC", one.stored.c_str());
    row->Flush();
    client->Flush();
    EXPECT_EQ(Cell(client.Get(), ViewRecord(orders), "I_DBC"), one.shown) << one.stored;
  }
}

// A view bound to a connection shows the connection's data source and cannot have its own edited.
TEST_F(tViewHeaderClientTest, AConnectedViewShowsTheConnectionsDataSource) {
  tRef<tViewHeaderBrowserClient> client = HeaderClient();
  Attach(client.Get());
  const int32_t record = ViewRecord(orders);
  const int32_t dataSource = client->FindField("DATA_SOURC");
  struct tCase {
    std::string connectionId;
    const char* shown;
    bool editable;
  };
  const std::vector<tCase> cases = {
      {std::to_string(connection), "sales_dsn", false},
      {"0", "own_dsn", true},
  };
  for (const tCase& one : cases) {
    ASSERT_TRUE(Put(client.Get(), record, "I_CONNECT", one.connectionId)) << one.connectionId;
    EXPECT_EQ(Cell(client.Get(), record, "DATA_SOURC"), one.shown);
    EXPECT_EQ(client->CanEditCell(record, dataSource), one.editable);
  }
  EXPECT_EQ(ViewText(orders, "DATA_SOURC"), "own_dsn") << "the view's own value is kept";
}

// Switching automatic SQL on writes the generated statement at once; while it is on, SQL is
// not typed; a view of no entity has no generated statement to switch to.
TEST_F(tViewHeaderClientTest, SwitchingAutomaticSqlOnRegeneratesTheStatement) {
  tViewMakerInstalled installed([]() -> tLogView* { return new tViewDouble; });
  tRef<tViewHeaderBrowserClient> client = HeaderClient();
  tTableBrowser* grid = Attach(client.Get());
  const int32_t record = ViewRecord(orders);
  const int32_t sql = client->FindField("SQL");
  const int32_t automatic = client->FindField("AUTO_SQL");
  EXPECT_FALSE(client->CanEditCell(record, sql)) << "automatic by default";
  ASSERT_TRUE(Put(client.Get(), record, "AUTO_SQL", "F"));
  EXPECT_TRUE(tViewDouble::builtViews.empty()) << "switching off builds nothing";
  EXPECT_TRUE(client->CanEditCell(record, sql));
  ASSERT_TRUE(EditCell(grid, record, "SQL", "SELECT typed FROM somewhere"));
  ASSERT_TRUE(Put(client.Get(), record, "AUTO_SQL", "T"));
  EXPECT_EQ(tViewDouble::builtViews, std::vector<int32_t>{orders});
  EXPECT_FALSE(tViewDouble::builtWithAllEntities);
  EXPECT_EQ(ViewText(orders, "SQL"), "SELECT generated FROM view_" + std::to_string(orders));
  EXPECT_FALSE(client->CanEditCell(record, sql));
  EXPECT_TRUE(client->CanEditCell(record, automatic));
  EXPECT_FALSE(client->CanEditCell(ViewRecord(freeView), automatic)) << "a view of no entity";
  EXPECT_TRUE(client->CanEditCell(ViewRecord(freeView), sql));
}

// Switching automatic SQL on for a view the real logical view cannot build a statement for (it
// has no base entity) stores the switch and keeps the typed statement; whatever the build
// reports is answered, never left waiting.
TEST_F(tViewHeaderClientTest, WithoutAStatementTheTypedOneStays) {
  tViewMakerInstalled installed(nullptr);
  tScriptedMessageBoxes answers;
  tRef<tViewHeaderBrowserClient> client = HeaderClient();
  const int32_t record = ViewRecord(freeView);
  ASSERT_TRUE(Put(client.Get(), record, "AUTO_SQL", "T"));
  EXPECT_EQ(ViewText(freeView, "SQL"), "SELECT 1");
  EXPECT_EQ(ViewText(freeView, "AUTO_SQL"), "T");
}

TEST_F(tViewHeaderClientTest, ViewNamesMayHoldBlanksButNoBarsNorAnotherViewsName) {
  tRef<tViewHeaderBrowserClient> client = HeaderClient();
  tTableBrowser* grid = Attach(client.Get());
  struct tCase {
    const char* name;
    bool stored;
  };
  const std::vector<tCase> cases = {
      {"Open Orders", true},
      {"A|B", false},
      {"V_CUSTOMERS", false},
      {"", false},
  };
  tScriptedMessageBoxes refusals;  // the view record's own refusal of a taken name
  for (const tCase& one : cases) {
    const size_t asked = Asked().size() + refusals.Shown().size();
    EXPECT_EQ(EditCell(grid, ViewRecord(orders), "V_NAME", one.name), one.stored) << one.name;
    if (!one.stored) {
      EXPECT_GT(Asked().size() + refusals.Shown().size(), asked) << one.name << ": a refusal says why";
      client->EndCellEdit(true, false);
    }
  }
  EXPECT_EQ(ViewText(orders, "V_NAME"), "Open Orders");
}

// A row inserted in the grid is a view: it has an identifier of its own, the next view number
// and the attributes' defaults.
TEST_F(tViewHeaderClientTest, AnInsertedRowGetsAnIdentifierAndDefaults) {
  tRef<tViewHeaderBrowserClient> client = HeaderClient();
  const int32_t record = client->NewRecord();
  ASSERT_GT(record, 0);
  tRef<tLogViewDescr> row(static_cast<tLogViewDescr*>(model->GetLogViewsDescr()->GetItem(record)));
  const int32_t id = row->GetIdentifier();
  EXPECT_GT(id, freeView);
  EXPECT_EQ(record_of_id(model.Get(), kSlotLogViews, id), record) << "the identifier finds the row";
  EXPECT_EQ(row->GetNumber(), 4);
  EXPECT_EQ(std::string(object_text(row.Get(), "AUTO_SQL").Str()), "F")
      << "a view of no entity has typed SQL";
  EXPECT_TRUE(client->CanEditCell(record, client->FindField("SQL")));
  EXPECT_EQ(std::string(object_text(row.Get(), "CHECK_VFP").Str()), "T");
  EXPECT_EQ(std::string(object_text(row.Get(), "REMOTE").Str()), "F");
  const int32_t second = client->NewRecord();
  tRef<tLogViewDescr> next(static_cast<tLogViewDescr*>(model->GetLogViewsDescr()->GetItem(second)));
  EXPECT_NE(next->GetIdentifier(), id);

  // The views of one entity: the new view is the entity's, with automatic SQL, and numbered
  // after the entity's last view among all the model's views.
  tRef<tEntityLogViewsDescr> ofOrders(model->NewEntityLogViewsDescr(kOrders));
  tRef<tViewHeaderBrowserClient> entityViews =
      Load(new tViewHeaderBrowserClient(ofOrders.Get(), agent.Get()));
  const int32_t own = entityViews->NewRecord();
  ASSERT_GT(own, 0);
  tRef<tLogViewDescr> ordersView(static_cast<tLogViewDescr*>(model->GetLogViewsDescr()->GetItem(own)));
  EXPECT_EQ(ordersView->GetEntityId(), kOrders);
  EXPECT_TRUE(ordersView->IsAutoSql());
  EXPECT_EQ(ordersView->GetNumber(), 2);
  std::vector<std::string> numbers;
  tRef<tEntityLogViewsDescr> all(new tEntityLogViewsDescr(model.Get()));
  for (int32_t at = all->First(); at > 0; at = all->Skip(at, 1)) {
    tRef<tDescriptor> numbered(all->GetItem(at));
    numbers.emplace_back(object_text(numbered.Get(), "NUMBER").Str());
  }
  EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
}

// Deleting a view asks by its name and takes its columns; the answer is the deletion's: a
// cancelled question or a row the deletion does not find (one an older grid insert left
// without an identifier) answers false.
TEST_F(tViewHeaderClientTest, RemovingAViewAnswersWhatTheDeletionDid) {
  const int32_t column =
      AddColumn(orders, {{"NAME", "ORDER_NO"}, {"I_FIELD", std::to_string(kOrderNo)}, {"NUMBER", "1"}});
  tRef<tViewHeaderBrowserClient> client = HeaderClient();
  view->answers = {kCancel};
  EXPECT_FALSE(client->RemoveRecord(ViewRecord(orders)));
  EXPECT_EQ(Asked().back(), "Delete View 'V_ORDERS' ?");
  EXPECT_EQ(ViewText(orders, "V_NAME"), "V_ORDERS");

  view->answers = {kOk};
  EXPECT_TRUE(client->RemoveRecord(ViewRecord(orders)));
  EXPECT_EQ(ViewText(orders, "V_NAME"), "<gone>");
  EXPECT_EQ(ColumnText(column, "NAME"), "<gone>");
  EXPECT_EQ(ViewText(customers, "NUMBER"), "1") << "the other views are numbered again";
  EXPECT_EQ(ViewText(freeView, "NUMBER"), "2");

  const int32_t broken = model->GetLogViewsDescr()->Append();
  ASSERT_GT(broken, 0);
  {
    tRef<tDescriptor> row(model->GetLogViewsDescr()->GetItem(broken));
    put_field_long(row.Get(), "IDENTIFIER", 0);
    put_field_text(row.Get(), "V_NAME", "V_BROKEN");
    row->Flush();
  }
  client->Flush();
  view->answers = {kOk};
  EXPECT_FALSE(client->RemoveRecord(broken)) << "nothing was deleted";
}

TEST_F(tViewHeaderClientTest, ShowSqlAndEditDefinitionGoToTheViewEditor) {
  tRef<tViewHeaderBrowserClient> client = HeaderClient();
  client->ShowSql(ViewRecord(orders), nullptr);
  EXPECT_EQ(Asked().back(), catalog_text(39122));
  client->EditDefinition(ViewRecord(orders), nullptr);
  EXPECT_EQ(Asked().back(), catalog_text(39121));

  std::vector<std::string> calls;
  tViewEditorSeam seam;
  seam.editViews = [&](tDataModelAgent* given, int32_t entityId, int32_t viewId) {
    calls.push_back("views " + std::to_string(entityId) + " " + std::to_string(viewId) +
                    (given == agent.Get() ? "" : " (another agent)"));
  };
  seam.showViewSql = [&](tDataModelAgent*, int32_t viewId, tWindow*) {
    calls.push_back("sql " + std::to_string(viewId));
  };
  set_view_editor_seam(seam);
  client->ShowSql(ViewRecord(orders), nullptr);
  client->EditDefinition(ViewRecord(customers), nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "sql " + std::to_string(orders),
                       "views " + std::to_string(kCustomer) + " " + std::to_string(-customers)}));
}

// The view table scrolled to its connection columns, a view bound to a connection.
TEST_F(tViewHeaderClientTest, AGridOverTheViewTableIsGrabbed) {
  tRef<tViewHeaderBrowserClient> client = HeaderClient();
  grids.push_back(std::make_unique<tTestGrid>(client.Get(), 1600, 200));
  tTableBrowser* grid = grids.back()->grid;
  ASSERT_TRUE(Put(client.Get(), ViewRecord(orders), "I_CONNECT", std::to_string(connection)));
  grid->GoToField(client->FindField("DATA_SOURC"));
  pump();
  const QImage picture = grab(grids.back()->view->GetHandle(), "view_header_grid");
  ASSERT_FALSE(picture.isNull());
  EXPECT_GT(count_dark(picture, picture.rect()), 500) << "the grid draws its titles and rows";
}

}  // namespace
}  // namespace view_browser_clients_test
}  // namespace browsers_test
