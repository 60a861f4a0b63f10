/*
 * Two list boxes are kept in step with two collections purely by position. The constructor fills
 * each box from its collection, OnAdd, OnRemove and OnOtherColumns change both sides together, and
 * OnMoved brings the collection into line after a line of the right list has moved. Positions
 * count from 1, and the handlers return early on a line outside the collection. Edits land in the
 * caller's collections at once, so OnOk has nothing left to write, and leaving the dialog another
 * way does not undo them here.
 */
#include "views/dialogs/order_dialog.h"

#include "gui/button.h"
#include "gui/dialog_controls.h"
#include "gui/list_box.h"
#include "gui/sortable_list_box.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "resources/res_ids.h"
#include "views/dialogs/add_fields_dialog.h"
#include "views/log_view.h"
#include "views/view_elem_list.h"

tOrderDialog::tOrderDialog(tWindow* parent, const tStr& caption, const tStr& labelSuffix,
                           tViewElemOrderList* ordered, tViewElemOrderList* viewColumns, tErdAgent* agent,
                           tLogView* view, bool descendingAllowed)
    : tDialog(tRect{0, 0, 244, 151}, parent),
      viewColumns_(viewColumns),
      orderedColumns_(ordered),
      descendingAllowed_(descendingAllowed),
      agent_(agent),
      view_(view) {
  // Both lists are used without a null test, so the caller must pass them. The view may be null,
  // and OnOtherColumns then does nothing. The agent is not counted and has to outlive the dialog.
  viewColumns_->AddRef();
  orderedColumns_->AddRef();
  if (view_ != nullptr) view_->AddRef();
  tDialogControls make(this);
  make.Label(7, 7, 75, 8, tString("View Columns ").Concat(tString(labelSuffix)));
  viewList_ = new tListBox(make.Area(7, 16, 83, 107), this);
  make.Label(154, 7, 75, 8, tString("Ordered Columns ").Concat(tString(labelSuffix)));
  orderedList_ = new tSortableListBox(make.Area(154, 16, 83, 107), this);
  addButton_ = make.Push(101, 48, 41, 13, tStr("Add >"), make_handler(&tOrderDialog::OnAdd));
  removeButton_ = make.Push(101, 76, 41, 13, tStr("< Remove"), make_handler(&tOrderDialog::OnRemove));
  // Without this box descending_ stays null, which is why UpdateButtons and OnDescending test it
  // first.
  if (descendingAllowed_)
    descending_ = make.Check(96, 110, 52, 10, tStr("Descending"), make_handler(&tOrderDialog::OnDescending));
  otherColumns_ =
      make.Push(7, 130, 60, 14, tStr("Other columns..."), make_handler(&tOrderDialog::OnOtherColumns));
  make.OkCancelHelp(79, 130, 50, 54, make_handler(&tOrderDialog::OnOk));

  for (int32_t n = 1; n <= orderedColumns_->Count(); ++n)
    orderedList_->AddString(orderedColumns_->At(n)->ItemText);
  for (int32_t n = 1; n <= viewColumns_->Count(); ++n) viewList_->AddString(viewColumns_->At(n)->ItemText);
  viewList_->SetHandlers(this, make_handler(&tOrderDialog::UpdateButtons), make_handler(&tOrderDialog::OnAdd),
                         0);
  orderedList_->SetHandlers(this, make_handler(&tOrderDialog::UpdateButtons),
                            make_handler(&tOrderDialog::OnRemove), 0);
  orderedList_->SetCompareHandler(this, make_move_handler(&tOrderDialog::OnMoved));
  SetText(caption);
  if (orderedList_->GetCount() > 0) {
    orderedList_->SetSelection(1);
    orderedList_->SetFocus();
  } else {
    viewList_->SetFocus();
  }
  if (viewList_->GetCount() > 0) viewList_->SetSelection(1);
  UpdateButtons();
  if (parent != nullptr) CenterInParent();
}

tOrderDialog::~tOrderDialog() {
  viewColumns_->Release();
  orderedColumns_->Release();
  if (view_ != nullptr) view_->Release();
}

// Serves as a handler of both list boxes and is also called directly after edits. The check mark
// is reloaded from the selected item, so each line shows its own flag; with no valid line the box
// is cleared and disabled.
bool tOrderDialog::UpdateButtons(tClassX*, int32_t) {
  addButton_->Enable(viewList_->GetSelection() > 0);
  const int32_t line = orderedList_->GetSelection();
  removeButton_->Enable(line > 0);
  if (descending_ != nullptr) {
    const bool selected = line > 0 && line <= orderedColumns_->Count();
    descending_->Enable(selected);
    // The && keeps At from being called with a line outside the collection.
    descending_->SetCheck(selected && orderedColumns_->At(line)->Descending);
  }
  return true;
}

bool tOrderDialog::OnAdd(tClassX*, int32_t) {
  const int32_t line = viewList_->GetSelection();
  if (line <= 0 || line > viewColumns_->Count()) return true;
  // Holds the item while it passes from one collection to the other.
  tRef<tViewElemOrderItem> item(viewColumns_->At(line));
  orderedList_->AddString(item->ItemText);
  orderedColumns_->Add(item.Get());
  viewColumns_->RemoveAt(line);
  viewList_->DeleteItem(line);
  const int32_t left = viewList_->GetCount();
  viewList_->SetSelection(line <= left ? line : left);
  orderedList_->SetSelection(orderedList_->GetCount());
  UpdateButtons();
  return true;
}

bool tOrderDialog::OnRemove(tClassX*, int32_t) {
  const int32_t line = orderedList_->GetSelection();
  if (line <= 0 || line > orderedColumns_->Count()) return true;
  tRef<tViewElemOrderItem> item(orderedColumns_->At(line));
  if (item->SelectNumber > 0) {
    // A select column goes back to the offered ones; any other column is dropped.
    viewList_->AddString(item->ItemText);
    viewColumns_->Add(item.Get());
    viewList_->SetSelection(viewList_->GetCount());
  }
  orderedColumns_->RemoveAt(line);
  orderedList_->DeleteItem(line);
  const int32_t left = orderedList_->GetCount();
  orderedList_->SetSelection(line <= left ? line : left);
  UpdateButtons();
  return true;
}

bool tOrderDialog::OnDescending(tClassX*, int32_t) {
  const int32_t line = orderedList_->GetSelection();
  if (descending_ == nullptr || line <= 0 || line > orderedColumns_->Count()) return true;
  orderedColumns_->At(line)->Descending = descending_->GetCheck();
  return true;
}

void tOrderDialog::OnMoved(tSortableListBox*, tListMove& move) {
  const int32_t count = orderedColumns_->Count();
  if (move.from < 1 || move.from > count || move.to < 1 || move.to > count || move.from == move.to) return;
  // The collection follows the line: one neighbour swap per place, in either direction.
  const int32_t step = move.to > move.from ? 1 : -1;
  for (int32_t at = move.from; at != move.to; at += step) orderedColumns_->Swap(at, at + step);
}

bool tOrderDialog::OnOtherColumns(tClassX*, int32_t) {
  if (view_ == nullptr) return true;
  tRef<tAddFieldsDialog> picker(new tAddFieldsDialog(this, agent_, view_, view_->GetViewId(), tStr(""),
                                                     tStr(""), tStr(""), kViewSelectList, tStr(""), false));
  const bool accepted = picker->Execute(false) == 1;
  int32_t pathId = 0;
  int32_t fieldId = 0;
  // The result is read before Kill ends the picker. fieldId starts at 0, so a picker that yields
  // no column is treated like a cancelled one.
  const tString text(picker->GetResult(pathId, fieldId));
  picker->Kill();
  if (!accepted || fieldId == 0) return true;
  // Field and path are compared together, so one field reached through two paths may appear twice.
  // Find takes the field first, while the item below takes the path first.
  if (orderedColumns_->Find(fieldId, pathId) > 0) {
    show_info_box(tResStr(IDS_ORDER_COLUMN_TWICE));
    return true;
  }
  orderedColumns_->Add(new tViewElemOrderItem(pathId, fieldId, 0, 0, tStr(""), false));
  orderedList_->AddString(text);
  UpdateButtons();
  return true;
}

bool tOrderDialog::OnOk(tClassX*, int32_t) {
  Accept();
  return true;
}
