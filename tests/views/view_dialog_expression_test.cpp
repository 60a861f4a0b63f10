// The "&Expr" editor of a view's column grid: the expression window over the column's EXPR; an
// accepted change writes EXPR and brings the view's reference records in line with the columns
// it names; an unchanged or cancelled text changes nothing.

#include <string>

#include "browsers/logical_view_browser_client.h"
#include "gui/text_window.h"
#include "tests/views/view_model_fixture.h"
#include "views/dialogs/view_expression_editor.h"

namespace view_dialog_test {
namespace view_dialog_expression_test {
namespace {

class ViewExpressionEditorTest : public tViewDialogTest {
 protected:
  // The expression column TOTAL of the view; its record number.
  int32_t AddTotal(const std::string& expression) {
    tRef<tVFieldsDescr> set(new tVFieldsDescr(model.Get(), nullptr, viewId));
    const int32_t record = set->Append();
    tRef<tDescriptor> row(set->GetItem(record));
    put_field_text(row.Get(), "NAME", "TOTAL");
    put_field_text(row.Get(), "EXPR", expression.c_str());
    put_field_text(row.Get(), "NUMBER", "1");
    row->Flush();
    return record;
  }
  std::string Column(int32_t record, const char* field) {
    tRef<tDescriptor> row(model->GetVFieldsDescr()->GetItem(record));
    return tString(field_text(row.Get(), field).Trim()).Str();
  }
  // The FIELD_EXPR of the view's record of the entity field, "-" when the view has none.
  std::string References(int32_t fieldId) {
    tRef<tVFieldsDescr> set(model->NewViewFieldsDescr(viewId, nullptr));
    for (int32_t r = set->First(); r > 0; r = set->Skip(r, 1)) {
      tRef<tDescriptor> row(set->GetItem(r));
      if (field_long(row.Get(), "I_FIELD") == fieldId)
        return tString(field_text(row.Get(), "FIELD_EXPR").Trim()).Str();
    }
    return "-";
  }
};

TEST_F(ViewExpressionEditorTest, AnAcceptedChangeWritesTheExpressionAndItsReferences) {
  const int32_t total = AddTotal("1");
  const std::string totalId = Column(total, "IDENTIFIER");
  tRef<tVFieldsDescr> columns(new tVFieldsDescr(model.Get(), Build(viewId), viewId));
  tRef<tLogicalViewBrowserClient> client(
      new tLogicalViewBrowserClient(columns.Get(), agent.Get(), view.Get()));
  client->Release();
  struct tCase {
    const char* what;
    const char* typed;
    bool accept;
    bool changed;
    const char* expr;
    std::string amountRefs;
  };
  const tCase cases[] = {
      {"cancelled", "ORDERS.AMOUNT * 2", false, false, "1", "-"},
      {"accepted", "ORDERS.AMOUNT * 2", true, true, "ORDERS.AMOUNT * 2", totalId + "|"},
      {"unchanged", "ORDERS.AMOUNT * 2", true, false, "ORDERS.AMOUNT * 2", totalId + "|"},
      {"reference gone", "3", true, true, "3", "-"},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    const std::string before = Column(total, "EXPR");
    std::string shown;
    tTextWindowScripts scripts({[&](tTextWindow& window) {
      shown = window.GetText().Str();
      window.ClearText();
      window.AppendText(test.typed);
      if (!test.accept) window.SetResult(false);
      window.SendClose();
    }});
    EXPECT_EQ(edit_view_column_expression(client.Get(), total), test.changed);
    ASSERT_EQ(scripts.Runs().size(), 1u);
    EXPECT_EQ(scripts.Runs()[0].caption, "Expression");
    EXPECT_EQ(shown, before);
    EXPECT_EQ(Column(total, "EXPR"), test.expr);
    EXPECT_EQ(References(kAmount), test.amountRefs);
  }
}

}  // namespace
}  // namespace view_dialog_expression_test
}  // namespace view_dialog_test
