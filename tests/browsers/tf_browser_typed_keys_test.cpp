// The grid of the table-and-form browser over the fields of an entity, driven with Enter, Tab,
// Shift+Tab and Esc as the user types them (through the input queue, where each press becomes
// its character), with the fields client's real in-cell editors holding the focus while a cell
// is edited: each key does once what the grid's key table says, and a typed value is stored.

#include <gtest/gtest.h>

#include <string>

#include "browsers/composit_tf_browser.h"
#include "gui/browser/browser_field.h"
#include "gui/gui.h"
#include "gui/tool_bar.h"
#include "tests/browsers/tf_browser_fixture.h"

namespace browsers_test {
namespace tf_browser_typed_keys_test {
namespace {

class TFBrowserTypedKeysTest : public TFBrowserTest {
 protected:
  // A key pressed and released as the window system delivers it: each message to the window
  // that has the focus when it comes (a Tab in an editor moves the focus to the next editor
  // before the keys are let go), Shift held around it when asked.
  static void Type(WPARAM key, bool shift = false) {
    const auto released = static_cast<LPARAM>(0xC0000001u);
    auto post = [](UINT message, WPARAM wParam, LPARAM lParam) {
      win32_post_input(GetFocus(), message, wParam, lParam);
      pump();
    };
    if (shift) post(WM_KEYDOWN, VK_SHIFT, 1);
    post(WM_KEYDOWN, key, 1);
    post(WM_KEYUP, key, released);
    if (shift) post(WM_KEYUP, VK_SHIFT, released);
  }
  // The column of the grid that shows the field of that name.
  int32_t ColumnOf(const char* name) {
    for (int32_t position = 1; position <= Grid()->GetColumnCount(); ++position)
      if (client->GetFieldName(Grid()->GetColumn(position)->field) == tString(name)) return position;
    return 0;
  }
  // The tool bar's Edit button shows edit mode.
  bool EditButtonChecked() {
    return window->GetToolBar()->IsButtonCheckedFor(make_handler(&tDalvoCompositBrowser::OnToggleEdit), 0);
  }
  // The field the open editor edits, 0 when none is open.
  int32_t EditedField() { return client->IsEditingField(Grid()) ? client->GetEditedField() : 0; }
  // The window with the focus is the editor of the field.
  bool FocusInEditorOf(int32_t field) {
    tWindow* editor = client->GetFieldDescription(field)->kind->GetEditor();
    return editor && editor->GetHandle() == GetFocus();
  }
};

TEST_F(TFBrowserTypedKeysTest, EnterTabShiftTabAndEscInTheGrid) {
  OpenView(Layout("bentflds.brw"));
  const int32_t nameColumn = ColumnOf("NAME");
  ASSERT_GT(nameColumn, 0);
  ASSERT_LT(nameColumn, Grid()->GetColumnCount());
  const int32_t name = Grid()->GetColumn(nameColumn)->field;
  const int32_t next = Grid()->GetColumn(nameColumn + 1)->field;
  const int32_t record = RecordOf("CUSTOMER");
  ASSERT_GT(record, 0);
  Focus(Grid());
  Grid()->GoToRecord(record);
  Grid()->GoToField(name);
  pump();

  // Enter outside edit mode: edit mode on, the cell's editor open with the focus.
  Type(VK_RETURN);
  ASSERT_TRUE(Composite()->IsEditing());
  EXPECT_TRUE(EditButtonChecked());
  EXPECT_EQ(EditedField(), name);
  EXPECT_TRUE(FocusInEditorOf(name));
  grab(window->GetHandle(), "tf_browser_typed_enter");

  // A value typed into the editor; Tab stores it and goes on one column, the editor with it.
  client->GetFieldDescription(name)->kind->SetEditorText("");
  for (WPARAM letter : {'B', 'U', 'Y', 'E', 'R'}) Type(letter);
  tString typed;
  ASSERT_TRUE(client->GetFieldDescription(name)->kind->GetEditorText(typed));
  EXPECT_STREQ(typed.Str(), "buyer");
  Type(VK_TAB);
  EXPECT_EQ(Grid()->GetCurrentRecord(), record);
  EXPECT_EQ(Grid()->GetCurrentField(), next) << "Tab moved more or less than one column";
  EXPECT_EQ(EditedField(), next);
  EXPECT_TRUE(FocusInEditorOf(next));
  EXPECT_EQ(Cell(client.Get(), record, "NAME"), "buyer");

  // Shift+Tab back one column, still editing.
  Type(VK_TAB, true);
  EXPECT_EQ(Grid()->GetCurrentField(), name);
  EXPECT_EQ(EditedField(), name);
  EXPECT_TRUE(FocusInEditorOf(name));

  // Enter while editing: on one column, as Tab.
  Type(VK_RETURN);
  EXPECT_EQ(Grid()->GetCurrentField(), next);
  EXPECT_EQ(EditedField(), next);

  // Esc drops the pending value and edit mode; the grid has the focus, the window stays open.
  client->GetFieldDescription(next)->kind->SetEditorText("DROPPED");
  const std::string before = Cell(client.Get(), record, client->GetFieldName(next).Str());
  Type(VK_ESCAPE);
  EXPECT_FALSE(Composite()->IsEditing());
  EXPECT_FALSE(EditButtonChecked()) << "the Edit button still shows edit mode";
  EXPECT_EQ(EditedField(), 0);
  EXPECT_EQ(GetFocus(), Grid()->GetHandle());
  EXPECT_EQ(Cell(client.Get(), record, client->GetFieldName(next).Str()), before);
  EXPECT_TRUE(IsWindow(window->GetHandle()));

  // Outside edit mode Tab and Shift+Tab move the cursor, the focus stays in the grid.
  Type(VK_TAB, true);
  EXPECT_EQ(Grid()->GetCurrentField(), name);
  Type(VK_TAB);
  EXPECT_EQ(Grid()->GetCurrentField(), next);
  EXPECT_FALSE(Composite()->IsEditing());
  EXPECT_EQ(GetFocus(), Grid()->GetHandle());
  grab(window->GetHandle(), "tf_browser_typed_keys");
}

// F7 adds a row and opens the editor of its first column that can be edited past the row's
// number, with the focus: letters typed at once land in the new field's cell, none in a
// read-only one.
TEST_F(TFBrowserTypedKeysTest, F7StartsTheNewRowOnItsFirstEditableColumn) {
  OpenView(Layout("bentflds.brw"));
  Focus(Grid());
  Grid()->GoToRecord(RecordOf("CUSTOMER"));
  pump();
  Type(VK_F1 + 6);  // F7
  const int32_t record = Grid()->GetCurrentRecord();
  ASSERT_GT(record, 0);
  ASSERT_TRUE(Composite()->IsEditing());
  const int32_t field = EditedField();
  ASSERT_GT(field, 0);
  EXPECT_TRUE(client->CanEditCell(record, field)) << client->GetFieldName(field).Str();
  EXPECT_FALSE(client->IsNumberedField(field)) << "the row's number is given, not typed first";
  for (int32_t position = 1; position <= Grid()->GetColumnCount(); ++position) {
    const int32_t before = Grid()->GetColumn(position)->field;
    if (before == field) break;
    // The number, which the new row is given, may be typed into but is passed over.
    EXPECT_TRUE(!client->CanEditCell(record, before) || client->IsNumberedField(before))
        << "an editable column comes first: " << client->GetFieldName(before).Str();
  }
  EXPECT_TRUE(FocusInEditorOf(field));
  grab(window->GetHandle(), "tf_browser_f7_new_row");
}

// The domain's drop-down list in the grid finds what is typed in quick succession: "DAT" is DATE,
// not the next items that begin with each letter alone.
TEST_F(TFBrowserTypedKeysTest, TheDomainListFindsWhatIsTyped) {
  OpenView(Layout("bentflds.brw"));
  Focus(Grid());
  const int32_t domain = client->FindField("I_DOMAIN");
  ASSERT_TRUE(OpenEditor(Grid(), RecordOf("NOTE"), domain));
  ASSERT_TRUE(FocusInEditorOf(domain));
  for (WPARAM key : {'D', 'A', 'T'}) Type(key);
  tString shown;
  client->GetFieldDescription(domain)->kind->GetEditorText(shown);
  EXPECT_EQ(std::string(tString(shown.Trim()).Str()), "DATE");
}

// Tab on the last column goes to column 1 of the same row, in edit mode as well.
TEST_F(TFBrowserTypedKeysTest, TabOnTheLastColumnWrapsToTheFirst) {
  OpenView(Layout("bentflds.brw"));
  const int32_t record = RecordOf("AMOUNT");
  ASSERT_GT(record, 0);
  Focus(Grid());
  Grid()->GoToRecord(record);
  Type(VK_END);
  const int32_t last = Grid()->GetColumn(Grid()->GetColumnCount())->field;
  ASSERT_EQ(Grid()->GetCurrentField(), last);
  Type(VK_TAB);
  EXPECT_EQ(Grid()->GetCurrentColumn(), 1);
  EXPECT_EQ(Grid()->GetCurrentRecord(), record);
  Type(VK_TAB, true);
  EXPECT_EQ(Grid()->GetCurrentField(), last);
  EXPECT_EQ(Grid()->GetCurrentRecord(), record);
}

// In pick mode (the look-up browser) Enter is the parent window's, typed or sent: the grid does
// not start editing.
TEST_F(TFBrowserTypedKeysTest, EnterInPickModeIsLeftToTheParent) {
  OpenView(Layout("bentflds.brw"));
  Focus(Grid());
  Grid()->SetPickMode(true);
  Type(VK_RETURN);
  EXPECT_FALSE(Composite()->IsEditing());
  Grid()->SetPickMode(false);
  Type(VK_RETURN);
  EXPECT_TRUE(Composite()->IsEditing());
}

}  // namespace
}  // namespace tf_browser_typed_keys_test
}  // namespace browsers_test
