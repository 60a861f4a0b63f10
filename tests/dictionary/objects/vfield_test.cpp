// View columns: creation, deletion with the places that close their gaps and the columns and
// Delphi fields that depend on a column, name seeks, renumbering and renames carried into the
// views' texts.

#include <gtest/gtest.h>

#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/vfield_descr.h"
#include "foundation/num_list.h"
#include "tests/dictionary/objects/dict_object_fixture.h"

namespace dict_object_test {
namespace vfield_test {
namespace {

class tVFieldTest : public tDictObjectTest {
 protected:
  void SetUp() override {
    tDictObjectTest::SetUp();
    if (HasFatalFailure()) return;
    customer = AddEntity("CUSTOMER");
    view = AddView(customer, "V_CUST", 1);
  }
  int32_t RecordOf(int32_t columnId) { return model->GetVFieldsDescr()->SeekNumber(columnId); }
  std::vector<std::string> Places(const char* field) { return ColumnWhere(kVel, field, "I_VIEW", view); }

  int32_t customer = 0;
  int32_t view = 0;
};

TEST_F(tVFieldTest, ANewColumnIsNamedAfterItsIdentifierAndHasNoPlaces) {
  tRef<tVFieldsDescr> columns(model->NewViewFieldsDescr(view, nullptr));
  const int32_t record = columns->Append();
  ASSERT_GT(record, 0);
  const std::string id = RowText(kVel, record, "IDENTIFIER");
  EXPECT_EQ(RowText(kVel, record, "NAME"), "vfield" + id);
  EXPECT_EQ(RowText(kVel, record, "I_VIEW"), std::to_string(view));
  for (const char* place : {"NUMBER", "ORDER", "GROUP"})
    EXPECT_EQ(RowText(kVel, record, place), "0") << place;
  tRef<tVFieldDescr> column(static_cast<tVFieldDescr*>(columns->GetItem(record)));
  EXPECT_TRUE(column->IsUnused());
  EXPECT_EQ(object_text(column.Get(), "View->V_NAME").Str(), std::string("V_CUST"));
}

// The ORDER BY places close their gap in ORDER BY order, so a column ordered before another one
// stays before it even when it stands later in the select list.
TEST_F(tVFieldTest, DeletingAColumnClosesTheGapsOfThePlacesItHad) {
  AddColumn(view, "A", {{"NUMBER", "1"}, {"ORDER", "3"}, {"GROUP", "1"}});
  const int32_t gone = AddColumn(view, "B", {{"NUMBER", "2"}, {"ORDER", "2"}, {"GROUP", "0"}});
  AddColumn(view, "C", {{"NUMBER", "3"}, {"ORDER", "1"}, {"GROUP", "2"}});
  ASSERT_TRUE(model->GetVFieldsDescr()->DeleteAt(RecordOf(gone)));
  EXPECT_EQ(Places("NAME"), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(Places("ORDER"), (std::vector<std::string>{"2", "1"}));
  EXPECT_EQ(Places("GROUP"), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(Places("NUMBER"), (std::vector<std::string>{"1", "2"}));
}

TEST_F(tVFieldTest, DeletingAColumnTakesTheColumnsShowingItAndTheirDependants) {
  const int32_t other = AddView(customer, "V_OTHER", 2);
  const int32_t third = AddView(customer, "V_THIRD", 3);
  const int32_t base = AddColumn(view, "BASE", {{"NUMBER", "1"}});
  const int32_t shown =
      AddColumn(other, "SHOWN", {{"I_VFIELD", std::to_string(base)}, {"I_ENTITY", std::to_string(view)}});
  AddColumn(third, "SHOWN_AGAIN", {{"I_VFIELD", std::to_string(shown)}});
  const int32_t kept = AddColumn(other, "KEPT");
  AddRow(kPtq, {{"IDENTIFIER", "2000"}, {"TYPE", "1"}});
  AddRow(kPtq, {{"IDENTIFIER", "2001"}, {"TYPE", "0"}});
  AddRow(kPfl, {{"IDENTIFIER", "2100"}, {"I_TABLE", "2000"}, {"I_FIELD", std::to_string(base)}});
  AddRow(kPfl, {{"IDENTIFIER", "2101"}, {"I_TABLE", "2001"}, {"I_FIELD", std::to_string(base)}});

  ASSERT_TRUE(model->GetVFieldsDescr()->DeleteAt(RecordOf(base)));
  EXPECT_EQ(RowCount(kVel), 1);
  EXPECT_GT(RecordOf(kept), 0);
  EXPECT_EQ(ColumnWhere(kPfl, "IDENTIFIER", "I_FIELD", base), std::vector<std::string>{"2101"})
      << "only the fields of Delphi queries go";
}

TEST_F(tVFieldTest, NamesAreSoughtWithinTheView) {
  const int32_t other = AddView(customer, "V_OTHER", 2);
  const int32_t inOther = AddColumn(other, "AMOUNT", {{"NUMBER", "1"}});
  AddColumn(view, "AMOUNT", {{"NUMBER", "0"}, {"ORDER", "0"}});
  AddColumn(view, "AMOUNT", {{"NUMBER", "0"}, {"ORDER", "1"}});
  tRef<tVFieldsDescr> columns(model->NewViewFieldsDescr(view, nullptr));
  tRef<tVFieldsDescr> otherColumns(model->NewViewFieldsDescr(other, nullptr));
  EXPECT_GT(columns->SeekName(" amount "), 0);
  EXPECT_EQ(otherColumns->SeekName("AMOUNT"), RecordOf(inOther));
  EXPECT_EQ(columns->SeekActiveName("amount", "NUMBER"), -1) << "only unselected rows, the last of the view";
  EXPECT_GT(columns->SeekActiveName("amount", "ORDER"), 0);
  EXPECT_EQ(columns->SeekName("AMOUN"), -1);
  EXPECT_EQ(columns->UniqueDbmsName("AMOUNT", "ORACLE").Str(), std::string("AMOUNT0"));
  EXPECT_EQ(columns->UniqueDbmsName("TOTAL", "ORACLE").Str(), std::string("TOTAL"));
}

TEST_F(tVFieldTest, RenumberingKeepsZerosAndClosesGaps) {
  AddColumn(view, "A", {{"NUMBER", "1"}, {"ORDER", "0"}});
  AddColumn(view, "B", {{"NUMBER", "2"}, {"ORDER", "3"}});
  AddColumn(view, "C", {{"NUMBER", "3"}, {"ORDER", "7"}});
  tRef<tVFieldsDescr> columns(model->NewViewFieldsDescr(view, nullptr));
  columns->RenumberField("ORDER");
  EXPECT_EQ(Places("ORDER"), (std::vector<std::string>{"0", "1", "2"}));
}

// Renames reach the WHERE and HAVING texts of a view only through columns that take part in
// them, and the expressions of the columns that use a column; Jet names are bracketed.
TEST_F(tVFieldTest, RenamesReachTheTextsThatUseTheColumns) {
  CreateModelFor("JET");
  customer = AddEntity("CUSTOMER");
  view = AddView(customer, "V_CUST", 1);
  const int32_t record = model->GetLogViewsDescr()->SeekNumber(view);
  PutRow(kVew, record, "WHERE", "[CUSTOMER].[CITY] = 'X' AND [CUSTOMERS].[CITY] <> ''");
  PutRow(kVew, record, "HAVING", "COUNT([CUSTOMER].[ID]) > 1");
  const int32_t user = AddColumn(view, "TOTAL", {{"EXPR", "SUM([CUSTOMER].[AMOUNT])"}});
  AddColumn(view, "CITY", {{"WHERE", "T"}, {"FIELD_EXPR", std::to_string(user) + ","}});
  tRef<tVFieldsDescr> columns(model->NewViewFieldsDescr(view, nullptr));
  columns->ReplaceName("customer", "CLIENT", true);
  EXPECT_EQ(RowText(kVew, record, "WHERE"), "[CLIENT].[CITY] = 'X' AND [CUSTOMERS].[CITY] <> ''");
  EXPECT_EQ(RowText(kVew, record, "HAVING"), "COUNT([CUSTOMER].[ID]) > 1")
      << "no column takes part in HAVING";
  EXPECT_EQ(RowText(kVel, RecordOf(user), "EXPR"), "SUM([CLIENT].[AMOUNT])");
}

TEST_F(tVFieldTest, SourceTextNamesTheEntityFieldOrTheOtherViewsColumn) {
  const int32_t city = AddField(customer, "CITY", {{"TITLE", "Town"}});
  const int32_t direct =
      AddColumn(view, "CITY", {{"I_ENTITY", std::to_string(customer)}, {"I_FIELD", std::to_string(city)}});
  const int32_t other = AddView(customer, "V_OTHER", 2);
  const int32_t shown =
      AddColumn(other, "SHOWN", {{"I_ENTITY", std::to_string(view)}, {"I_VFIELD", std::to_string(direct)}});
  const int32_t expression = AddColumn(view, "EXPR_ONLY", {{"I_ENTITY", "0"}});
  auto source = [&](int32_t id) {
    tRef<tVFieldDescr> column(static_cast<tVFieldDescr*>(model->GetVFieldById(id)));
    return std::string(column->GetSourceText().Str());
  };
  EXPECT_EQ(source(direct), "CUSTOMER.Town");
  EXPECT_EQ(source(shown), "V_CUST.CITY");
  EXPECT_EQ(source(expression), "");
  tRef<tVFieldDescr> column(static_cast<tVFieldDescr*>(model->GetVFieldById(direct)));
  EXPECT_EQ(object_text(column.Get(), "Field->NAME").Str(), std::string("CITY"));
  EXPECT_EQ(object_text(column.Get(), "Field Entity->NAME").Str(), std::string("CUSTOMER"));
  tString text;
  EXPECT_FALSE(column->GetField(text, tVFieldDescr::kPathDescrHandle)) << "no logical view";
  tRef<tClassX> logView(new tClassX);
  tRef<tVFieldDescr> bound(new tVFieldDescr(model.Get(), logView.Get(), RecordOf(direct)));
  ASSERT_TRUE(bound->GetField(text, tVFieldDescr::kPathDescrHandle));
  EXPECT_EQ(std::string(text.Str()), "This CUSTOMER");
}

TEST_F(tVFieldTest, AColumnInheritsTheShownFieldsInheritedAttributesButNotItsName) {
  const int32_t city = AddField(customer, "CITY", {{"TITLE", "Town"}, {"LEN", "20"}, {"IMPORTED", "T"}});
  const int32_t columnId =
      AddColumn(view, "C_CITY", {{"I_ENTITY", std::to_string(customer)}, {"I_FIELD", std::to_string(city)}});
  tRef<tVFieldDescr> column(static_cast<tVFieldDescr*>(model->GetVFieldById(columnId)));
  column->InheritFromField();
  const int32_t record = RecordOf(columnId);
  EXPECT_EQ(RowText(kVel, record, "TITLE"), "Town");
  EXPECT_EQ(RowText(kVel, record, "LEN"), "20");
  EXPECT_EQ(RowText(kVel, record, "NAME"), "C_CITY");
}

TEST_F(tVFieldTest, TheViewListsTheEntitiesOfItsOwnColumnsOnce) {
  const int32_t orders = AddEntity("ORDERS");
  AddColumn(view, "A", {{"I_ENTITY", std::to_string(customer)}});
  AddColumn(view, "B", {{"I_ENTITY", std::to_string(orders)}});
  AddColumn(view, "C", {{"I_ENTITY", std::to_string(orders)}});
  AddColumn(view, "SHOWN", {{"I_ENTITY", "999"}, {"I_VFIELD", "1"}});
  tRef<tLogViewDescr> descr(static_cast<tLogViewDescr*>(model->GetLogViewById(view)));
  tRef<tNumList> all(descr->GetFieldEntityIds(false));
  ASSERT_EQ(all->Count(), 2);
  EXPECT_EQ(all->Get(0), customer);
  EXPECT_EQ(all->Get(1), orders);
  tRef<tNumList> throughPaths(descr->GetFieldEntityIds(true));
  EXPECT_EQ(throughPaths->Count(), 0);
  tRef<tNumList> relations(descr->GetPathIds());
  EXPECT_EQ(relations->Count(), 0);
}

}  // namespace
}  // namespace vfield_test
}  // namespace dict_object_test
