// A view's column lists as the column editor works on them: a key range of one view's columns
// on a list's tag appends its new columns to that view; a deleted expression column leaves the
// expressions of the others; deleting a view says whether its row went.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/core/relation_support.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/object_table.h"
#include "dictionary/objects/vfield_descr.h"
#include "tests/dictionary/objects/dict_object_fixture.h"

namespace dict_object_test {
namespace view_column_lists_test {
namespace {

std::string str5(int32_t number) {
  const std::string text = std::to_string(number);
  return std::string(text.size() < 5 ? 5 - text.size() : 0, ' ') + text;
}

class tViewColumnListsTest : public tDictObjectTest {
 protected:
  void SetUp() override {
    tDictObjectTest::SetUp();
    if (HasFatalFailure()) return;
    customer = AddEntity("CUSTOMER");
    view = NewView("V_CUST");
    other = NewView("V_OTHER");
  }
  // A view appended to the model's views as the views dialog appends one.
  int32_t NewView(const char* name) {
    const int32_t record = model->GetLogViewsDescr()->Append();
    EXPECT_GT(record, 0);
    tRef<tDescriptor> row(model->GetLogViewsDescr()->GetItem(record));
    put_field_text(row.Get(), "V_NAME", name);
    put_field_long(row.Get(), "I_ENTITY", customer);
    row->Flush();
    return object_long(row.Get(), "IDENTIFIER");
  }
  // A column appended to the view's columns, then given its values by name.
  int32_t NewColumn(int32_t viewId, const std::vector<std::pair<const char*, std::string>>& values) {
    tRef<tVFieldsDescr> columns(model->NewViewFieldsDescr(viewId, nullptr));
    const int32_t record = columns->Append();
    EXPECT_GT(record, 0);
    tRef<tDescriptor> row(columns->GetItem(record));
    for (const auto& [name, value] : values)
      EXPECT_TRUE(put_field_text(row.Get(), name, value.c_str())) << name;
    row->Flush();
    return object_long(row.Get(), "IDENTIFIER");
  }
  std::string Text(int32_t columnId, const char* field) {
    tRef<tDescriptor> column(model->GetVFieldById(columnId));
    return column ? std::string(object_text(column.Get(), field).Str()) : std::string("<gone>");
  }

  int32_t customer = 0;
  int32_t view = 0;
  int32_t other = 0;
};

TEST_F(tViewColumnListsTest, ARangeOfOneViewAppendsItsColumnsToThatView) {
  NewColumn(view, {{"NAME", "A"}, {"ORDER", "1"}});
  struct tCase {
    const char* tag;
    std::string from;
    std::string to;
    int32_t view;  // the view of an appended column, 0 none
  };
  const std::vector<tCase> cases = {
      {"DDVELORD", str5(view) + str5(1), str5(view), view},
      {"DDVELGRP", str5(other) + str5(1), str5(other), other},
      {"DDVELVWN", str5(view) + str5(0), str5(view) + str5(99), view},
      {"DDVELORD", str5(view) + str5(1), str5(other), 0},  // across two views
  };
  for (const tCase& one : cases) {
    tRef<tVFieldsDescr> range(
        new tVFieldsDescr(model.Get(), nullptr, one.tag, one.from.c_str(), one.to.c_str()));
    const int32_t record = range->Append();
    if (one.view == 0) {
      EXPECT_EQ(record, -1) << "a column of no view is refused";
      continue;
    }
    ASSERT_GT(record, 0) << one.tag;
    tRef<tDescriptor> row(model->GetVFieldsDescr()->GetItem(record));
    EXPECT_EQ(object_long(row.Get(), "I_VIEW"), one.view) << one.tag;
    const int32_t id = object_long(row.Get(), "IDENTIFIER");
    EXPECT_GT(id, 0);
    EXPECT_EQ(Text(id, "NAME"), "vfield" + std::to_string(id));
    EXPECT_EQ(object_long(row.Get(), "ORDER"), 0) << "a new column is in no list yet";
  }
}

// FIELD_EXPR lists the expression columns that use a column ("<id>|" each).
TEST_F(tViewColumnListsTest, ADeletedExpressionColumnLeavesTheExpressionsOfTheOthers) {
  const int32_t gone = NewColumn(view, {{"NAME", "TOTAL"}, {"EXPR", "SUM(CUSTOMER.AMOUNT)"}});
  const int32_t kept = NewColumn(view, {{"NAME", "KEPT"}, {"EXPR", "1"}, {"NUMBER", "1"}});
  const std::string goneEntry = std::to_string(gone) + "|";
  const std::string keptEntry = std::to_string(kept) + "|";
  struct tCase {
    const char* name;
    std::vector<std::pair<const char*, std::string>> places;
    const char* fieldExpr;
    std::string after;  // FIELD_EXPR afterwards, "<gone>" when the column was deleted
  };
  const std::vector<tCase> cases = {
      {"ONLY_GONE", {}, "", "<gone>"},        {"SELECTED", {{"NUMBER", "2"}}, "", ""},
      {"IN_WHERE", {{"WHERE", "T"}}, "", ""}, {"ALSO_KEPT", {}, "both", keptEntry},
      {"KEPT_ONLY", {}, "kept", keptEntry},
  };
  std::vector<int32_t> ids;
  for (const tCase& one : cases) {
    std::vector<std::pair<const char*, std::string>> values = one.places;
    values.push_back({"NAME", one.name});
    const std::string expr = std::string(one.fieldExpr) == "both"   ? goneEntry + keptEntry
                             : std::string(one.fieldExpr) == "kept" ? keptEntry
                                                                    : goneEntry;
    values.push_back({"FIELD_EXPR", expr});
    ids.push_back(NewColumn(view, values));
  }
  const int32_t elsewhere = NewColumn(other, {{"NAME", "ELSEWHERE"}, {"FIELD_EXPR", goneEntry}});
  tRef<tVFieldsDescr> columns(model->NewViewFieldsDescr(view, nullptr));
  ASSERT_TRUE(columns->DeleteAt(record_of_id(model.Get(), kSlotVFields, gone)));
  EXPECT_EQ(columns->RemoveExpressionReferences(gone), 1);
  for (size_t at = 0; at < cases.size(); ++at)
    EXPECT_EQ(Text(ids[at], "FIELD_EXPR"), cases[at].after) << cases[at].name;
  EXPECT_EQ(Text(elsewhere, "FIELD_EXPR"), goneEntry) << "only the view's own columns";
  EXPECT_EQ(Text(kept, "NUMBER"), "1");
  EXPECT_EQ(Text(ids[1], "NUMBER"), "2") << "a column deleted as unused leaves the places alone";
}

TEST_F(tViewColumnListsTest, DeletingAViewSaysWhetherItsRowWent) {
  EXPECT_TRUE(model->GetLogViewsDescr()->DeleteView(view));
  EXPECT_FALSE(model->GetLogViewsDescr()->DeleteView(view)) << "already gone";
  EXPECT_FALSE(model->GetLogViewsDescr()->DeleteView(0));
  EXPECT_TRUE(model->GetLogViewsDescr()->DeleteView(other));
}

}  // namespace
}  // namespace view_column_lists_test
}  // namespace dict_object_test
