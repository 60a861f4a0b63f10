// The column choices and expression references of a logical view, read from and written back
// to the view-element records, on the shared view model; its views are based on the orders,
// which reach the customers over a stored path of their own.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/views/view_model_fixture.h"
#include "views/view_elem_list.h"

namespace log_view_columns_test {

namespace {

using namespace view_model;

// One stored element as the tests compare it.
struct tRow {
  std::string name;
  int32_t number = 0;
  int32_t order = 0;
  int32_t path = 0;
  int32_t entity = 0;
  std::string where;
  std::string fieldExpr;
  bool operator==(const tRow&) const = default;
};
std::ostream& operator<<(std::ostream& out, const tRow& row) {
  return out << row.name << " n" << row.number << " o" << row.order << " p" << row.path << " e" << row.entity
             << " w'" << row.where << "' x'" << row.fieldExpr << "'";
}

class LogViewColumnsTest : public tViewModelTest {
 protected:
  void SetUp() override {
    tViewModelTest::SetUp();
    if (HasFatalFailure()) return;
    toCustomer = StorePath(kOrders, kCustomer);
    ASSERT_NE(toCustomer, nullptr);
    pathAlias =
        toCustomer->firstEnd == kOrders ? toCustomer->childAlias.Str() : toCustomer->parentAlias.Str();
  }

  int32_t AddOrdersView(const std::string& allFields = "") {
    return AddObject(model->GetLogViewsDescr(), {{"V_NAME", "V_ORDERS" + std::to_string(++views)},
                                                 {"I_ENTITY", id(kOrders)},
                                                 {"ALL_FIELDS", allFields}});
  }
  // A column of ORDERS used directly.
  void AddOrdersColumn(int32_t viewId, int32_t field, const char* name, int32_t number, int32_t order) {
    AddColumn(viewId, {{"I_FIELD", id(field)},
                       {"I_ENTITY", id(kOrders)},
                       {"NAME", name},
                       {"NUMBER", id(number)},
                       {"ORDER", id(order)}});
  }
  tLogView* NewView(int32_t viewId, bool allEntities = true) {
    tLogView* view = new_log_view();
    view->AddRef();
    EXPECT_TRUE(view->Build(viewId, model.Get(), nullptr, allEntities));
    return view;
  }
  static tPathItem* Item(tLogView* view, int32_t entity, int32_t pathId) {
    tEntItem* item = view->GetEntities()->FindEntity(entity);
    return item != nullptr ? item->pathItems.FindByPathId(pathId) : nullptr;
  }
  static std::vector<int32_t> Codes(tPathItem* item) {
    std::vector<int32_t> codes;
    for (int32_t c = 1; item != nullptr && c <= item->columns.Count(); ++c)
      codes.push_back(item->columns.At(c)->fieldItem->fieldId);
    return codes;
  }
  static tEntityField* Field(tLogView* view, int32_t entity, int32_t fieldId) {
    tEntItem* item = view->GetEntities()->FindEntity(entity);
    view->LoadFields(item);
    return item->fields.FindField(fieldId);
  }
  // The view's elements by field, each as stored.
  std::map<int32_t, tRow> Rows(int32_t viewId) {
    std::map<int32_t, tRow> rows;
    tRef<tVFieldsDescr> set(model->NewViewFieldsDescr(viewId, nullptr));
    for (int32_t r = set->First(); r > 0; r = set->Skip(r, 1)) {
      tRef<tDescriptor> row(set->GetItem(r));
      rows[field_long(row.Get(), "I_FIELD")] =
          tRow{field_text(row.Get(), "NAME").Str(),      field_long(row.Get(), "NUMBER"),
               field_long(row.Get(), "ORDER"),           field_long(row.Get(), "I_PATH"),
               field_long(row.Get(), "I_ENTITY"),        field_text(row.Get(), "WHERE").Str(),
               field_text(row.Get(), "FIELD_EXPR").Str()};
    }
    return rows;
  }
  // The distinct IDENTIFIERs of the view's elements.
  std::set<int32_t> Identifiers(int32_t viewId) {
    std::set<int32_t> identifiers;
    tRef<tVFieldsDescr> set(model->NewViewFieldsDescr(viewId, nullptr));
    for (int32_t r = set->First(); r > 0; r = set->Skip(r, 1)) {
      tRef<tDescriptor> row(set->GetItem(r));
      identifiers.insert(field_long(row.Get(), "IDENTIFIER"));
    }
    return identifiers;
  }
  std::string AllFields(int32_t viewId) {
    tRef<tDescriptor> row(model->GetLogViewById(viewId));
    return field_text(row.Get(), "ALL_FIELDS").Str();
  }

  tPath* toCustomer = nullptr;
  std::string pathAlias;
  int views = 0;
};

// Each list loads its own columns in its own order; a record numbered 0 in a list stays out of it.
TEST_F(LogViewColumnsTest, EachListLoadsItsNumberedColumnsInItsOrder) {
  const int32_t viewId = AddOrdersView();
  AddOrdersColumn(viewId, kOrdId, "ORD_ID", 1, 0);
  AddOrdersColumn(viewId, kAmount, "AMOUNT", 2, 2);
  AddOrdersColumn(viewId, kOrdCust, "CUST_ID", 0, 1);
  tRef<tLogView> view(NewView(viewId));
  view->Release();
  struct tCase {
    int32_t kind;
    std::vector<int32_t> codes;
  };
  for (const tCase& one : std::vector<tCase>{{kViewSelectList, {kOrdId, kAmount}},
                                             {kViewOrderList, {kOrdCust, kAmount}},
                                             {kViewGroupList, {}},
                                             {77, {kOrdId, kAmount}}}) {
    view->LoadColumns(tLogView::GetNumberTag(one.kind), one.kind);
    EXPECT_EQ(Codes(Item(view.Get(), kOrders, 0)), one.codes) << "kind " << one.kind;
  }
}

// Taking a column out of ORDER BY keeps a record still selected with ORDER 0 and closes the gap;
// taking out the last use of a column deletes its record.
TEST_F(LogViewColumnsTest, RemovedColumnsKeepOrLoseTheirRecords) {
  const int32_t viewId = AddOrdersView();
  AddOrdersColumn(viewId, kOrdId, "ORD_ID", 1, 3);
  AddOrdersColumn(viewId, kAmount, "AMOUNT", 2, 1);
  AddOrdersColumn(viewId, kOrdCust, "CUST_ID", 0, 2);
  tRef<tLogView> view(NewView(viewId));
  view->Release();
  view->LoadColumns("DDVELORD", kViewOrderList);
  Item(view.Get(), kOrders, 0)->columns.RemoveColumn(Field(view.Get(), kOrders, kAmount));
  view->SaveColumns(kViewOrderList);
  auto rows = Rows(viewId);
  EXPECT_EQ(rows[kAmount], (tRow{"AMOUNT", 2, 0, 0, kOrders, "", ""})) << "still selected";
  EXPECT_EQ(rows[kOrdCust].order, 1);
  EXPECT_EQ(rows[kOrdId].order, 2);

  view->LoadColumns("DDVELORD", kViewOrderList);
  Item(view.Get(), kOrders, 0)->columns.RemoveColumn(Field(view.Get(), kOrders, kOrdCust));
  view->SaveColumns(kViewOrderList);
  rows = Rows(viewId);
  EXPECT_EQ(rows.count(kOrdCust), 0u) << "its last use is gone";
  EXPECT_EQ(rows[kOrdId].order, 1);
  EXPECT_EQ(rows[kOrdId].number, 1);
}

// A column that only leaves the select list keeps its record while GROUP BY still names it.
TEST_F(LogViewColumnsTest, AGroupedColumnOutsideTheSelectListKeepsItsRecord) {
  const int32_t viewId = AddOrdersView();
  AddOrdersColumn(viewId, kOrdId, "ORD_ID", 1, 0);
  AddColumn(viewId, {{"I_FIELD", id(kOrdCust)},
                     {"I_ENTITY", id(kOrders)},
                     {"NAME", "CUST_ID"},
                     {"NUMBER", "2"},
                     {"GROUP", "1"}});
  tRef<tLogView> view(NewView(viewId));
  view->Release();
  view->LoadColumns("DDVELVWN", kViewSelectList);
  Item(view.Get(), kOrders, 0)->columns.RemoveColumn(Field(view.Get(), kOrders, kOrdCust));
  view->SaveColumns(kViewSelectList);
  const auto rows = Rows(viewId);
  ASSERT_EQ(rows.count(kOrdCust), 1u) << "GROUP BY still uses it";
  EXPECT_EQ(rows.at(kOrdCust).number, 0);
  view->LoadColumns("DDVELGRP", kViewGroupList);
  EXPECT_EQ(Codes(Item(view.Get(), kOrders, 0)), std::vector<int32_t>{kOrdCust});
}

// New columns get the numbers after the highest stored one, a name unique in the view, and the
// way they are reached: through a path I_ENTITY 0.
TEST_F(LogViewColumnsTest, NewColumnsAreStoredAfterTheLastNumber) {
  const int32_t viewId = AddOrdersView();
  AddOrdersColumn(viewId, kOrdCust, "CUST_ID", 4, 0);
  tRef<tLogView> view(NewView(viewId));
  view->Release();
  view->LoadColumns("DDVELVWN", kViewSelectList);
  tPathItem* viaPath = Item(view.Get(), kCustomer, toCustomer->identifier);
  ASSERT_NE(viaPath, nullptr);
  viaPath->columns.AddColumn(Field(view.Get(), kCustomer, kCname), 0, false);
  viaPath->columns.AddColumn(Field(view.Get(), kCustomer, kCustId), 0, false);
  Item(view.Get(), kOrders, 0)->columns.AddColumn(Field(view.Get(), kOrders, kAmount), 0, false);
  view->SaveColumns(kViewSelectList);
  auto rows = Rows(viewId);
  EXPECT_EQ(rows[kOrdCust], (tRow{"CUST_ID", 4, 0, 0, kOrders, "", ""}));
  EXPECT_EQ(rows[kAmount], (tRow{"AMOUNT", 5, 0, 0, kOrders, "", ""}));
  EXPECT_EQ(rows[kCname], (tRow{"CNAME", 6, 0, toCustomer->identifier, 0, "", ""}));
  EXPECT_EQ(rows[kCustId].number, 7);
  EXPECT_NE(rows[kCustId].name, "CUST_ID") << "the name is taken in the view";
  EXPECT_EQ(rows[kCustId].name.rfind("CUST_ID", 0), 0u) << rows[kCustId].name;
  EXPECT_EQ(rows.size(), 4u);
}

// ALL_FIELDS takes every field of the entity; saving stores them as records and writes the pairs
// back; turning ALL_FIELDS into records on a view of its own entities does the same.
TEST_F(LogViewColumnsTest, AllFieldsBecomeRecords) {
  for (bool allEntities : {true, false}) {
    const int32_t viewId = AddOrdersView("0|" + id(kOrders) + "|");
    AddOrdersColumn(viewId, kAmount, "AMOUNT", 1, 0);
    tRef<tLogView> view(NewView(viewId, allEntities));
    view->Release();
    view->LoadElements();
    auto rows = Rows(viewId);
    EXPECT_EQ(rows[kAmount].number, 1) << allEntities;
    EXPECT_EQ(rows[kOrdId].number, 2) << allEntities;
    EXPECT_EQ(rows[kOrdCust].number, 3) << allEntities;
    EXPECT_EQ(rows.size(), 3u) << allEntities;
    EXPECT_EQ(Identifiers(viewId).size(), 3u) << "every new record has its own identifier";
    EXPECT_EQ(AllFields(viewId), "0|" + id(kOrders) + "|") << allEntities;
    view->LoadColumns("DDVELVWN", kViewSelectList);
    EXPECT_TRUE(Item(view.Get(), kOrders, 0)->allColumns);
    EXPECT_EQ(Codes(Item(view.Get(), kOrders, 0)), (std::vector<int32_t>{kAmount, kOrdId, kOrdCust}));
  }
  const int32_t empty = AddOrdersView();
  AddOrdersColumn(empty, kAmount, "AMOUNT", 1, 0);
  tRef<tLogView> view(NewView(empty, false));
  view->Release();
  view->LoadElements();
  EXPECT_EQ(Rows(empty).size(), 1u) << "an empty ALL_FIELDS adds nothing";
}

TEST_F(LogViewColumnsTest, ExpressionReferencesAreCollected) {
  const int32_t viewId = AddOrdersView();
  tRef<tLogView> view(NewView(viewId));
  view->Release();
  using tPairs = std::vector<std::pair<int32_t, int32_t>>;  // (code, path)
  struct tCase {
    std::string text;
    tPairs pairs;
  };
  const int32_t path = toCustomer->identifier;
  const std::vector<tCase> cases = {
      {"ORDERS.AMOUNT > 3.5", {{kAmount, 0}}},
      {"3.5 + @ORDERS.AMOUNT + ?ORDERS.ORD_ID", {}},
      {"[ORDERS] . [AMOUNT] + orders.amount", {{kAmount, 0}}},
      {"{N}CUSTOMER.CNAME = " + pathAlias + ".CNAME", {{kCname, 0}, {kCname, path}}},
      {"ORDERS.NOSUCH + NOSUCH.AMOUNT", {}},
      {"(ORDERS.ORD_ID+ORDERS.CUST_ID)", {{kOrdId, 0}, {kOrdCust, 0}}},
      {"", {}},
  };
  for (const tCase& one : cases) {
    view->CollectExpressionColumns(one.text.c_str());
    tPairs got;
    tViewElemList* elements = view->GetExprElements();
    for (int32_t e = 1; e <= elements->Count(); ++e)
      got.emplace_back(elements->At(e)->ColumnCode, elements->At(e)->PathId);
    EXPECT_EQ(got, one.pairs) << one.text;
  }
}

// WHERE flags follow the text: a new reference appends a record in no list, named apart from the
// view's other columns; a lost one deletes an otherwise unused record and only clears the flag
// of a selected one.
TEST_F(LogViewColumnsTest, WhereFlagsFollowTheText) {
  const int32_t viewId = AddOrdersView();
  AddOrdersColumn(viewId, kAmount, "AMOUNT", 1, 0);
  tRef<tLogView> view(NewView(viewId));
  view->Release();
  view->CollectExpressionColumns("ORDERS.AMOUNT > 0 AND ORDERS.CUST_ID = ORDERS.CUST_ID");
  view->UpdateFlagFields("WHERE");
  auto rows = Rows(viewId);
  EXPECT_EQ(rows[kAmount], (tRow{"AMOUNT", 1, 0, 0, kOrders, "T", ""}));
  EXPECT_EQ(rows[kOrdCust], (tRow{"CUST_ID", 0, 0, 0, kOrders, "T", ""}));
  EXPECT_EQ(rows.size(), 2u);

  view->CollectExpressionColumns("ORDERS.ORD_ID = 1");
  view->UpdateFlagFields("WHERE");
  rows = Rows(viewId);
  EXPECT_EQ(rows[kAmount].where, "F");
  EXPECT_EQ(rows.count(kOrdCust), 0u);
  EXPECT_EQ(rows[kOrdId].where, "T");
  EXPECT_EQ(rows.size(), 2u);

  // The customer's CUST_ID over the path, beside the orders' CUST_ID, is named apart.
  view->CollectExpressionColumns(("ORDERS.CUST_ID = " + pathAlias + ".CUST_ID").c_str());
  view->UpdateFlagFields("WHERE");
  rows = Rows(viewId);
  EXPECT_EQ(rows[kOrdCust], (tRow{"CUST_ID", 0, 0, 0, kOrders, "T", ""}));
  EXPECT_EQ(rows[kCustId], (tRow{"CUST_ID0", 0, 0, toCustomer->identifier, 0, "T", ""}));
}

// FIELD_EXPR holds each expression once, entries compared whole; removing an expression drops
// its entries and the records that then serve nothing.
TEST_F(LogViewColumnsTest, ExpressionListsFollowTheirExpressions) {
  const int32_t viewId = AddOrdersView();
  AddColumn(viewId,
            {{"I_FIELD", id(kAmount)}, {"I_ENTITY", id(kOrders)}, {"NAME", "AMOUNT"}, {"FIELD_EXPR", "15|"}});
  tRef<tLogView> view(NewView(viewId));
  view->Release();
  for (int pass = 0; pass < 2; ++pass) {
    view->CollectExpressionColumns("ORDERS.AMOUNT * 2 + ORDERS.ORD_ID");
    view->UpdateViewFields("FIELD_EXPR", 5);
  }
  auto rows = Rows(viewId);
  EXPECT_EQ(rows[kAmount].fieldExpr, "15|5|");
  EXPECT_EQ(rows[kOrdId].fieldExpr, "5|");

  view->CollectExpressionColumns("ORDERS.ORD_ID");
  view->UpdateViewFields("FIELD_EXPR", 15);
  rows = Rows(viewId);
  EXPECT_EQ(rows[kAmount].fieldExpr, "5|");
  EXPECT_EQ(rows[kOrdId].fieldExpr, "5|15|");

  view->RemoveExpressionRefs(5);
  rows = Rows(viewId);
  EXPECT_EQ(rows.count(kAmount), 0u);
  EXPECT_EQ(rows[kOrdId].fieldExpr, "15|");
}

}  // namespace

}  // namespace log_view_columns_test
