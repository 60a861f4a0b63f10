/*
 * Runs the dialog that edits a list of tab names while remembering which tab each name came from.
 * The constructor fills the list box and a parallel list of origins. Adding, deleting and dragging
 * a row each change both lists by the same step, while renaming touches the text alone. The
 * buttons follow the selection, and the caller collects the outcome through GetResult after OK.
 */
#include "browsers/tabs_inspector_dialog.h"

#include "foundation/collect.h"
#include "gui/button.h"
#include "gui/dialog_controls.h"
#include "gui/edit_dialog.h"
#include "gui/main_view.h"
#include "gui/sortable_list_box.h"
#include "gui/text/res_str.h"
#include "resources/res_ids.h"

namespace {

void warn(const tStr& text) {
  if (tMainView* view = main_view()) view->ShowWarning(text);
}

}  // namespace

tTabsInspectorDialog::tTabsInspectorDialog(tWindow* parent, const tStringList& names, int32_t currentTab)
    : tDialog(tRect{59, 85, 175, 101}, parent) {
  SetText("Tabs Management");
  SetHelpTopic(kHelpTopic);

  using D = tTabsInspectorDialog;
  tabList_ = new tSortableListBox(DialogUnitsToArea(7, 7, 104, 67), this);
  tabList_->AddRef();
  tDialogControls make(this);
  newButton_ = make.Push(118, 7, 50, 14, "New...", make_handler(&D::NewTab));
  renameButton_ = make.Push(118, 25, 50, 14, "Rename...", make_handler(&D::RenameTab));
  deleteButton_ = make.Push(118, 43, 50, 14, "Delete", make_handler(&D::DeleteTab));
  okButton_ = make.Push(7, 80, 50, 14, "&OK", make_handler(&D::OnOk));
  okButton_->SetDefault(true);
  cancelButton_ = make.Cancel(63, 80, 50, 14);
  helpButton_ = make.Help(118, 80, 50, 14);
  for (tPushButton* button :
       {newButton_, renameButton_, deleteButton_, okButton_, cancelButton_, helpButton_})
    if (button) button->AddRef();

  // The const list is walked by position; At moves only the collection's own cursor.
  auto& rows = const_cast<tStringList&>(names);
  // Rows and origins start in step: three names give rows 1, 2, 3 with origins 1, 2, 3. List rows
  // count from 1 but origins_ is indexed from 0, hence the "row - 1" in the methods below.
  for (int32_t i = 1; i <= rows.Count(); ++i) {
    tabList_->AddString(tString(rows.At(i)->Str()));
    origins_.Push(i);
  }
  tabList_->SetHandlers(this, make_handler(&D::OnRowSelected), nullptr, 0);
  tabList_->SetCompareHandler(this, make_move_handler(&D::RowMoved));

  tabList_->SetFocus();
  // A tab number outside the list is ignored, so the dialog may open with no row selected;
  // UpdateButtons then greys Rename and Delete.
  if (currentTab >= 1 && tabList_->GetCount() >= currentTab) tabList_->SetSelection(currentTab);
  UpdateButtons();
  CenterInParent();
}

tTabsInspectorDialog::~tTabsInspectorDialog() = default;

void tTabsInspectorDialog::Cleanup() {
  for (tPushButton** button :
       {&newButton_, &renameButton_, &deleteButton_, &okButton_, &cancelButton_, &helpButton_}) {
    if (*button) (*button)->Release();
    *button = nullptr;
  }
  if (tabList_) tabList_->Release();
  tabList_ = nullptr;
  tDialog::Cleanup();
}

// Must run before Cleanup, which drops the list box; after that names comes back empty. Example:
// from A, B, C, deleting B and adding D gives names A, C, D and origins 1, 3, 0.
void tTabsInspectorDialog::GetResult(tStringList& names, tNumList& origins) {
  names.RemoveAll();
  if (!tabList_) return;
  for (int32_t row = 1; row <= tabList_->GetCount(); ++row) {
    names.Add(tabList_->GetItemText(row));
    origins.Push(origins_.Get(row - 1));
  }
}

void tTabsInspectorDialog::UpdateButtons() {
  const bool selected = tabList_ && tabList_->GetSelection() > 0;
  if (renameButton_) renameButton_->Enable(selected);
  if (deleteButton_) deleteButton_->Enable(selected);
}

bool tTabsInspectorDialog::IsNameFree(const tStr& name) {
  if (!tabList_) return true;
  const tString wanted(tString(name).Upper());
  for (int32_t row = 1; row <= tabList_->GetCount(); ++row)
    if (tString(tabList_->GetItemText(row).Upper()) == wanted) return false;
  return true;
}

bool tTabsInspectorDialog::PromptName(tString& text) {
  // A refused name stays in text, so the next prompt opens with it and the user can correct it
  // instead of typing it again.
  for (;;) {
    if (!edit_text_dialog(this, 1, kPromptWidth, tResStr(tResID(IDS_TAB_NAME)), text, false, kMaxNameLength,
                          0))
      return false;
    if (tString(text.Trim()).IsEmpty()) {
      warn(tResStr(tResID(IDS_TAB_NAME_EMPTY)));
      continue;
    }
    if (!IsNameFree(text)) {
      tString message;
      warn(format_res_string(message, IDS_TAB_NAME_EXISTS, text.Str()));
      continue;
    }
    return true;
  }
}

bool tTabsInspectorDialog::NewTab(tClassX*, int32_t) {
  tString text;
  if (!PromptName(text)) return true;
  tabList_->AddString(text);
  // Zero says that no existing tab stands behind this row. The push keeps the origins as long as
  // the list.
  origins_.Push(0);
  UpdateButtons();
  return true;
}

bool tTabsInspectorDialog::RenameTab(tClassX*, int32_t) {
  const int32_t row = tabList_ ? tabList_->GetSelection() : 0;
  if (row <= 0) return true;
  // The row's own name counts as taken: entering it again, in any case, is refused.
  tString text(tabList_->GetItemText(row));
  if (!PromptName(text)) return true;
  // The text is replaced by deleting the row and inserting it at the same place. origins_ is left
  // alone on purpose: the row count is the same afterwards, and the renamed row must keep its
  // source tab.
  tabList_->DeleteItem(row);
  tabList_->AddString(text, row);
  tabList_->SetSelection(row);
  UpdateButtons();
  return true;
}

bool tTabsInspectorDialog::DeleteTab(tClassX*, int32_t) {
  const int32_t row = tabList_ ? tabList_->GetSelection() : 0;
  if (row <= 0) return true;
  tabList_->DeleteItem(row);
  origins_.RemoveAt(row - 1);
  const int32_t count = tabList_->GetCount();
  // The selection stays at the same place, or moves to the new last row: deleting row 3 of 3
  // selects row 2, deleting row 1 of 3 selects the new row 1.
  if (count > 0) tabList_->SetSelection(row <= count ? row : count);
  UpdateButtons();
  return true;
}

bool tTabsInspectorDialog::OnRowSelected(tClassX*, int32_t) {
  UpdateButtons();
  return true;
}

bool tTabsInspectorDialog::OnOk(tClassX*, int32_t) {
  Accept();
  return true;
}

void tTabsInspectorDialog::RowMoved(tSortableListBox*, tListMove& move) {
  const int32_t count = origins_.Count();
  // Positions outside the origins, or a move to the same place, leave the order as it is.
  if (move.from < 1 || move.from > count || move.to < 1 || move.to > count || move.from == move.to) return;
  const tNumList::tValue origin = origins_.RemoveAt(move.from - 1);
  // The target is the row's final place, counted after the removal. Moving row 4 to 2 turns
  // origins 1, 2, 3, 4 into 1, 4, 2, 3; moving row 1 to 3 gives 2, 3, 1, 4.
  origins_.InsertAt(origin, move.to - 1);
}
