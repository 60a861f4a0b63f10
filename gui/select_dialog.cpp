/*
 * Builds a modal dialog around one list and a column of buttons, and runs it for several kinds of
 * question. The list and button handlers turn user actions into result numbers, and the run loops
 * read those numbers to decide whether to run the dialog again, act on the list or finish.
 * Positions and button numbers count from 1. The answers are read before the dialog is killed, and
 * in the reorderable kind order_ follows the moves the list reports.
 */
#include "gui/select_dialog.h"

#include <algorithm>
#include <string>

#include "gui/button.h"
#include "gui/list_box.h"
#include "gui/sortable_list_box.h"
#include "platform/win32/window.h"

tSelectDialog::tSelectDialog(tWindow* parent, int32_t lines, int32_t width, const tStr& title, tKind kind,
                             bool sorted, const tStr& buttonCaptions, int32_t defaultButton)
    : tDialog(tRect{0, 0, 100, 50}, parent), kind_(kind) {
  const tStrStr captions(buttonCaptions.Str());
  const int32_t count = captions.Count();
  int32_t longest = 0;
  for (int32_t number = 1; number <= count; ++number) longest = std::max(longest, captions.FieldLen(number));
  // Sizes are in dialog units, where a character averages 4 across and is 8 high. With 10 lines, a
  // width of 30 and "OK@Cancel@", the longest caption gives (6 + 1) * 4 = 28, raised to 50; the
  // list is 124 by 84 and the client area 195 by 98.
  const int32_t buttonWidth = std::max((longest + 1) * 4, 50);
  const int32_t listWidth = width * 4 + 4;
  int32_t listHeight = lines * 8 + 4;
  // Buttons are 14 high and start every 18 units, so five need 5 * 18 - 4 = 86, more than the 84
  // of a 10-line list.
  if (count > 0) listHeight = std::max(listHeight, count * 18 - 4);
  // 21 is three margins of 7: left of the list, between list and buttons, and right of the
  // buttons.
  const int32_t clientWidth = listWidth + (count > 0 ? buttonWidth + 21 : 14);
  const int32_t clientHeight = listHeight + 14;
  const tRect client = DialogUnitsToArea(0, 0, clientWidth, clientHeight);
  const tArea frame = GetWindowSize();
  const tRect local = GetLocalArea();
  // The difference between window and local area is the frame, added here so that the client area
  // keeps the computed size.
  SetSize(client.width + frame.width - local.width, client.height + frame.height - local.height);

  listArea_ = DialogUnitsToArea(7, 7, listWidth, listHeight);
  if (kind == kMultiple)
    list_ = new tMultiListBox(listArea_, this, sorted);
  else if (kind == kReorder)
    list_ = new tSortableListBox(listArea_, this, sorted);
  else
    list_ = new tListBox(listArea_, this, sorted);
  list_->AddRef();
  list_->SetHandlers(this, make_handler(&tSelectDialog::OnSelection),
                     make_handler(&tSelectDialog::OnListDoubleClick), 0);
  if (kind == kReorder)
    static_cast<tSortableListBox*>(list_)->SetCompareHandler(this,
                                                             make_move_handler(&tSelectDialog::OnListMove));
  for (int32_t number = 1; number <= count; ++number) {
    auto* button =
        new tPushButton(DialogUnitsToArea(listWidth + 14, 7 + 18 * (number - 1), buttonWidth, 14), this);
    button->SetText(tString(captions.Field(number)));
    button->SetHandler(this, make_handler(&tSelectDialog::OnButton), number);
    // The button's control number is its number, as the dialog's buttons are known by them.
    SetWindowLongPtrA(button->GetHandle(), GWLP_ID, number);
    if (number == defaultButton) button->SetDefault(true);
    buttons_.push_back(button);
  }
  if (parent)
    CenterInParent();
  else
    CenterOnScreen();
  SetText(title);
  list_->SetFocus();
  SetResult(0);
}

// In the reorderable kind the list holds a counted reference to this dialog as its move target,
// which is given up here. Once list_ is null, the list queries answer 0, false or an empty text,
// and a second call skips the list.
void tSelectDialog::Cleanup() {
  if (list_) {
    if (kind_ == kReorder) static_cast<tSortableListBox*>(list_)->SetCompareHandler(nullptr, nullptr);
    list_->SetHandlers(nullptr, nullptr, nullptr, 0);
    list_->Release();
  }
  list_ = nullptr;
  tDialog::Cleanup();
}

void tSelectDialog::AddTexts(tCollect* texts) {
  if (!texts || !list_) return;
  tCollIterOf<tStringX> walk(texts);
  while (tStringX* text = walk.Next()) {
    list_->AddString(*text);
    order_.Push(order_.Count() + 1);
  }
}

int32_t tSelectDialog::GetItemCount() const {
  return list_ ? list_->GetCount() : 0;
}

tString tSelectDialog::GetItemText(int32_t position) const {
  return list_ ? list_->GetItemText(position) : tString();
}

void tSelectDialog::SetSelected(int32_t position, bool selected) {
  if (!list_ || position < 1 || position > GetItemCount()) return;
  // A single selection can be moved but not taken away here: selected false does nothing outside
  // the multiple kind.
  if (kind_ == kMultiple)
    list_->SetItemSelected(position, selected);
  else if (selected)
    list_->SetSelection(position);
}

bool tSelectDialog::IsSelected(int32_t position) const {
  if (!list_) return false;
  return kind_ == kMultiple ? list_->IsSelected(position) : list_->GetSelection() == position;
}

void tSelectDialog::MoveItem(int32_t from, int32_t to) {
  if (kind_ != kReorder || !list_) return;
  const int32_t moved = static_cast<tSortableListBox*>(list_)->MoveItem(from, to);
  if (moved != 0 && moved != from) list_->SetSelection(moved);
}

int32_t tSelectDialog::GetCurrent() const {
  return list_ ? list_->GetSelection() : 0;
}

tPushButton* tSelectDialog::GetButton(int32_t number) const {
  if (number < 1 || number > static_cast<int32_t>(buttons_.size())) return nullptr;
  return buttons_[static_cast<size_t>(number - 1)];
}

bool tSelectDialog::OnButton(tClassX*, int32_t value) {
  SetResult(value);
  Accept();
  return true;
}

bool tSelectDialog::OnSelection(tClassX*, int32_t) {
  // -1 is no answer: the run loops take it as a reason to execute the dialog again.
  SetResult(-1);
  Accept();
  return true;
}

bool tSelectDialog::OnListDoubleClick(tClassX*, int32_t) {
  if (kind_ != kSingle) return true;
  SetResult(-2);
  Accept();
  return true;
}

// Called by the list before it moves the text. Removing first and inserting at the final index
// matches the list's own delete and insert: with 1, 2, 3, 4 a move from 1 to 3 leaves 2, 3, 4,
// then 2, 3, 1, 4.
void tSelectDialog::OnListMove(tSortableListBox*, tListMove& move) {
  const int32_t count = order_.Count();
  if (move.from < 1 || move.from > count || move.to < 1 || move.to > count || move.to == move.from) return;
  const int32_t entry = static_cast<int32_t>(order_.Get(move.from - 1));
  order_.RemoveAt(move.from - 1);
  order_.InsertAt(entry, move.to - 1);
}

namespace {

// Runs the dialog until it ends with a result other than -1.
int32_t run_until_answered(tSelectDialog* dialog) {
  int32_t result = -1;
  while (result == -1 && !dialog->IsDead()) result = dialog->Execute(false);
  // Still -1 when the dialog died without an answer, which the callers treat as nothing chosen.
  return result;
}

}  // namespace

int32_t select_from_list(tWindow* parent, int32_t lines, int32_t width, const tStr& title, tStringList* texts,
                         int32_t initial, bool sorted, bool withCancel) {
  tRef<tSelectDialog> dialog(new tSelectDialog(parent, lines, width, title, tSelectDialog::kSingle, sorted,
                                               withCancel ? "OK@Cancel@" : "OK@", 1));
  dialog->AddTexts(texts);
  tListBox* list = dialog->GetListBox();
  if (initial > 0 && texts && initial <= texts->Count())
    list->SetSelection(sorted ? list->FindString(*texts->At(initial), 0, false) : initial);
  const int32_t result = run_until_answered(dialog.Get());
  int32_t chosen = result == 1 || result == -2 ? list->GetSelection() : 0;
  // Sorting makes list positions differ from positions in texts, so the chosen text is looked up
  // again. With "pear" and "apple" the list shows apple first, and choosing position 1 answers 2.
  // Among equal texts the first one's index is answered.
  if (chosen > 0 && sorted && texts) {
    const tString text = list->GetItemText(chosen);
    chosen = 0;
    for (int32_t index = 1; index <= texts->Count() && chosen == 0; ++index)
      if (tString(*texts->At(index)) == text) chosen = index;
  }
  dialog->Kill();
  return chosen;
}

int32_t select_from_texts(tWindow* parent, int32_t lines, int32_t width, const tStr& title,
                          const char* const* texts, int32_t initial, bool sorted, bool withCancel) {
  tRef<tStringList> list(new tStringList());
  for (const char* const* text = texts; text && *text; ++text) list->Add(*text);
  return select_from_list(parent, lines, width, title, list.Get(), initial, sorted, withCancel);
}

// The dialog must be of the multiple kind, as the cast is not checked.
int32_t run_with_selection_buttons(tSelectDialog* dialog) {
  auto* list = static_cast<tMultiListBox*>(dialog->GetListBox());
  for (;;) {
    const int32_t result = dialog->IsDead() ? 0 : dialog->Execute(false);
    if (result == 3)
      list->SelectAll(true);
    else if (result == 4)
      list->SelectAll(false);
    else if (result == 5)
      list->InvertSelection();
    else if (result != -1)
      return result;
  }
}

// The reference is counted by hand because the dialog outlives this call on success: the caller
// reads the list, then must call Kill and Release, as select_several does.
tSelectDialog* run_multi_select_dialog(tWindow* parent, int32_t lines, int32_t width, const tStr& title,
                                       tCollect* texts, int32_t initial, bool sorted) {
  auto* dialog = new tSelectDialog(parent, lines, width, title, tSelectDialog::kMultiple, sorted,
                                   "&OK@&Cancel@&Select All@&UnSelect All@&Invert@", 1);
  dialog->AddRef();
  dialog->AddTexts(texts);
  auto* list = static_cast<tMultiListBox*>(dialog->GetListBox());
  if (initial > 0 && texts && initial <= texts->Count()) {
    const tStringX* text = static_cast<tStringX*>(texts->At(initial));
    list->SetCaretIndex(sorted ? list->FindString(*text, 0, false) : initial);
  }
  const int32_t result = run_with_selection_buttons(dialog);
  // 0 is the starting result or a dead dialog, 2 is Cancel.
  if (result == 0 || result == 2) {
    dialog->Kill();
    dialog->Release();
    return nullptr;
  }
  return dialog;
}

bool select_several(tWindow* parent, int32_t lines, int32_t width, const tStr& title, tCollect* texts,
                    tNumList& selected, int32_t initial) {
  tSelectDialog* dialog = run_multi_select_dialog(parent, lines, width, title, texts, initial, false);
  if (!dialog) return false;
  // The dialog is unsorted, so a list position is also the position in texts. Entries already in
  // selected stay.
  for (int32_t position = 1; position <= dialog->GetItemCount(); ++position)
    if (dialog->IsSelected(position)) selected.Push(position);
  dialog->Kill();
  dialog->Release();
  return true;
}

int32_t select_from_sortable_list(tWindow* parent, int32_t lines, int32_t width, const tStr& title,
                                  tCollect* texts, tNumList& order, int32_t initial) {
  tRef<tSelectDialog> dialog(
      new tSelectDialog(parent, lines, width, title, tSelectDialog::kReorder, false, "OK@Cancel@", 1));
  dialog->AddTexts(texts);
  if (initial > 0) dialog->GetListBox()->SetSelection(initial);
  const int32_t result = run_until_answered(dialog.Get());
  int32_t chosen = 0;
  if (result == 1 || result == -2) {
    chosen = dialog->GetCurrent();
    // Cleared only on an accepted answer, so cancelling leaves the caller's list alone. Three
    // texts with the third moved to the top give 3, 1, 2.
    order.Clear();
    for (int32_t position = 0; position < dialog->GetOrder().Count(); ++position)
      order.Push(dialog->GetOrder().Get(position));
  }
  dialog->Kill();
  return chosen;
}
