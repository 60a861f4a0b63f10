// Logical views: the name checks of a rename, numbering across the model, the trigger and SQL
// flags, join-list renames, and the deletion of a view with its columns and Delphi queries.

#include <gtest/gtest.h>

#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/vfield_descr.h"
#include "tests/dictionary/objects/dict_object_fixture.h"

namespace dict_object_test {
namespace log_view_test {
namespace {

class tLogViewTest : public tDictObjectTest {
 protected:
  tLogViewDescr* ViewAt(int32_t record) {
    return static_cast<tLogViewDescr*>(model->GetLogViewsDescr()->GetItem(record));
  }
  int32_t RecordOfView(int32_t viewId) { return model->GetLogViewsDescr()->SeekNumber(viewId); }
};

TEST_F(tLogViewTest, RenameIsRefusedForAnotherViewsNameOrAnEntityTitle) {
  const int32_t customer = AddEntity("CUSTOMER", "Customers");
  const int32_t mine = AddView(customer, "V_ONE", 1);
  AddView(customer, "V_TWO", 2);
  tRef<tLogViewDescr> view(ViewAt(RecordOfView(mine)));
  const int32_t name = view->FindText("V_NAME");
  TakeNotices();

  EXPECT_TRUE(view->PutField("v_one", name)) << "its own name";
  EXPECT_EQ(TakeNotices(), (std::vector<std::string>{"ViewAdded " + std::to_string(mine) + " " +
                                                     std::to_string(customer) + " v_one"}));
  EXPECT_FALSE(view->PutField("V_TWO", name));
  EXPECT_FALSE(view->PutField("customers", name)) << "an entity's title";
  ASSERT_EQ(boxes.Shown().size(), 2u);
  EXPECT_EQ(boxes.Shown()[0].text, "View named 'V_TWO' already exists in the Model");
  EXPECT_EQ(boxes.Shown()[1].text, "Entity named 'customers' already exists in the Model");
  EXPECT_EQ(view->GetViewName().Str(), std::string("v_one"));
  EXPECT_TRUE(TakeNotices().empty());
  EXPECT_TRUE(view->PutField("CUSTOMER", name)) << "an entity's name that is not a title";

  const int32_t gone = AddView(customer, "V_GONE", 3);
  model->GetLogViewsDescr()->DeleteView(gone);
  tRef<tEntityLogViewsDescr> ofCustomer(model->NewEntityLogViewsDescr(customer));
  EXPECT_EQ(ofCustomer->FindName("V_GONE"), -1) << "a deleted view keeps no name";
  EXPECT_TRUE(view->PutField("V_GONE", name));
}

TEST_F(tLogViewTest, NumbersRunAcrossAllViewsOfTheModel) {
  const int32_t customer = AddEntity("CUSTOMER");
  const int32_t orders = AddEntity("ORDERS");
  AddView(customer, "V_A", 1);
  AddView(orders, "V_B", 2);
  AddView(customer, "V_C", 3);
  tRef<tEntityLogViewsDescr> ofOrders(model->NewEntityLogViewsDescr(orders));
  const int32_t record = ofOrders->Append();
  ASSERT_GT(record, 0);
  EXPECT_EQ(RowText(kVew, record, "NUMBER"), "4");
  EXPECT_EQ(RowText(kVew, record, "I_ENTITY"), std::to_string(orders));
  EXPECT_GT(ofOrders->FindName("v_c"), 0) << "names are sought over all views";
  EXPECT_EQ(ofOrders->FindName("V"), -1);
}

TEST_F(tLogViewTest, FlagsFollowTheirDefaults) {
  const int32_t view = AddView(AddEntity("CUSTOMER"), "V", 1);
  const int32_t record = RecordOfView(view);
  tRef<tLogViewDescr> descr(ViewAt(record));
  EXPECT_TRUE(descr->IsAutoSql()) << "an empty AUTO_SQL is automatic";
  PutRow(kVew, record, "AUTO_SQL", "F");
  EXPECT_FALSE(descr->IsAutoSql());
  PutRow(kVew, record, "V_TRIG_U", "D");
  PutRow(kVew, record, "V_TRIG_I", "T");
  model->PutSetting("V_TRIG_U", "T");
  EXPECT_TRUE(descr->IsTrigUpdate());
  model->PutSetting("V_TRIG_U", "F");
  EXPECT_FALSE(descr->IsTrigUpdate());
  EXPECT_TRUE(descr->IsTrigInsert());
  EXPECT_FALSE(descr->IsTrigDelete());
  EXPECT_EQ(descr->GetTitle().Str(), std::string("V"));
  EXPECT_EQ(object_text(descr.Get(), "Entity->NAME").Str(), std::string("CUSTOMER"));
}

TEST_F(tLogViewTest, JoinListsRenameWholeItemsOnly) {
  const int32_t customer = AddEntity("CUSTOMER");
  const int32_t first = RecordOfView(AddView(customer, "V1", 1));
  const int32_t second = RecordOfView(AddView(customer, "V2", 2));
  PutRow(kVew, first, "JOINS_TYPE", "CUSTOMER|ORDERS|CUSTOMER|CUSTOMERS|");
  PutRow(kVew, second, "JOINS_TYPE", "CUSTOMERS|");
  model->GetLogViewsDescr()->ReplaceNameInJoins("Customer", "client");
  EXPECT_EQ(RowText(kVew, first, "JOINS_TYPE"), "CLIENT|ORDERS|CLIENT|CUSTOMERS|");
  EXPECT_EQ(RowText(kVew, second, "JOINS_TYPE"), "CUSTOMERS|");
}

TEST_F(tLogViewTest, DeletingAViewTakesItsColumnsAndQueriesAndRenumbers) {
  const int32_t customer = AddEntity("CUSTOMER");
  AddView(customer, "V_FIRST", 1);
  const int32_t view = AddView(customer, "V_GONE", 2);
  const int32_t last = AddView(customer, "V_LAST", 3);
  AddColumn(view, "C1", {{"NUMBER", "1"}});
  AddColumn(view, "C2", {{"NUMBER", "2"}});
  for (const auto& [id, type] : std::vector<std::pair<int, int>>{{2000, 1}, {2001, 1}, {2002, 0}})
    AddRow(kPtq, {{"IDENTIFIER", std::to_string(id)},
                  {"I_ENTITY", std::to_string(view)},
                  {"TYPE", std::to_string(type)}});
  TakeNotices();

  tRef<tLogViewDescr> descr(ViewAt(RecordOfView(view)));
  EXPECT_TRUE(descr->Delete());
  EXPECT_EQ(RecordOfView(view), -1);
  EXPECT_TRUE(ColumnWhere(kVel, "NAME", "I_VIEW", view).empty());
  EXPECT_EQ(ColumnWhere(kPtq, "IDENTIFIER", "I_ENTITY", view), std::vector<std::string>{"2002"})
      << "the table stays";
  EXPECT_EQ(RowText(kVew, RecordOfView(last), "NUMBER"), "2");
  const std::string id = std::to_string(view);
  EXPECT_EQ(TakeNotices(),
            (std::vector<std::string>{"EntityChanged " + std::to_string(customer), "ViewRemoved " + id,
                                      "ApplyChanges", "ViewDeleted " + id + " " + std::to_string(customer)}));
}

TEST_F(tLogViewTest, DeletingAMissingViewStillRemovesWhatCarriesItsId) {
  AddColumn(777, "ORPHAN");
  model->GetLogViewsDescr()->DeleteView(777);
  EXPECT_TRUE(ColumnWhere(kVel, "NAME", "I_VIEW", 777).empty());
  EXPECT_EQ(TakeNotices(), (std::vector<std::string>{"ViewRemoved 777", "ApplyChanges"}));
}

}  // namespace
}  // namespace log_view_test
}  // namespace dict_object_test
