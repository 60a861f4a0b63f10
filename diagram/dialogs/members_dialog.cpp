/*
 * Lets the user move named items between an available and a selected list and put the selected
 * ones in order. Button and list handlers change the tMemberLists model first, then ShowLists
 * refills both boxes from it, sets the selections and updates the buttons. A drag inside the
 * selected box goes the other way: the box moves its text and the model follows. The model works
 * directly on the caller's number lists, while the names are kept as copies until OnOk writes them
 * back. Positions are 1-based in the boxes and in the model's methods, 0-based inside the vectors
 * and number lists.
 */
#include "diagram/dialogs/members_dialog.h"

#include <algorithm>

#include "foundation/collect.h"
#include "foundation/num_list.h"
#include "gui/button.h"
#include "gui/dialog_controls.h"
#include "gui/group_box.h"
#include "gui/list_box.h"
#include "gui/sortable_list_box.h"

namespace {

enum tMove { kAdd = 0, kRemove = 1, kAddAll = 2, kRemoveAll = 3 };

// Moves the entry at index from to index to of the list.
void move_entry(tNumList& list, int32_t from, int32_t to) {
  const tNumList::tValue value = list.RemoveAt(from);
  list.InsertAt(value, to);
}

void fill_list(tListBox* list, const std::vector<std::string>& texts) {
  // Redrawing is off while the box is emptied and refilled, so the steps between are not painted.
  list->SetRedraw(false);
  list->Clear();
  for (const std::string& text : texts) list->AddString(tStr(text.c_str()));
  list->SetRedraw(true);
}

}  // namespace

tMemberLists::tMemberLists(tNumList& selectedKeys, tNumList& availableKeys, tNumList& selectedOrder,
                           tNumList& availableOrder)
    : selectedKeys_(selectedKeys),
      availableKeys_(availableKeys),
      selectedOrder_(selectedOrder),
      availableOrder_(availableOrder) {}

// A position out of range changes nothing and answers 0. Text, key and order key must all move in
// the same call, or later positions would pair a name with another item's key.
int32_t tMemberLists::Add(int32_t n) {
  if (n < 1 || n > static_cast<int32_t>(available.size())) return 0;
  const size_t index = static_cast<size_t>(n - 1);
  selected.push_back(available[index]);
  selectedKeys_.Push(availableKeys_.RemoveAt(n - 1));
  selectedOrder_.Push(availableOrder_.RemoveAt(n - 1));
  available.erase(available.begin() + static_cast<std::ptrdiff_t>(index));
  // After the removal, position n holds the item that followed, so the selection stays put; only
  // when the last item went does it step back. With three items, adding 3 answers 2, and adding
  // the only item answers 0.
  return std::min(n, static_cast<int32_t>(available.size()));
}

int32_t tMemberLists::Remove(int32_t n) {
  if (n < 1 || n > static_cast<int32_t>(selected.size())) return 0;
  // Read before anything is removed, since the search for the place needs it. The search stops at
  // the first greater order key, so an item goes behind those with an equal one. With available
  // order keys 10 and 30, an item of 20 gets place 1 and the answer is 2.
  const tNumList::tValue order = selectedOrder_.Get(n - 1);
  int32_t place = 0;
  while (place < availableOrder_.Count() && availableOrder_.Get(place) <= order) ++place;
  available.insert(available.begin() + place, selected[static_cast<size_t>(n - 1)]);
  availableKeys_.InsertAt(selectedKeys_.RemoveAt(n - 1), place);
  availableOrder_.InsertAt(selectedOrder_.RemoveAt(n - 1), place);
  selected.erase(selected.begin() + (n - 1));
  return place + 1;
}

// Taking the first item each time appends the available items to the selected side in the order
// they stood.
void tMemberLists::AddAll() {
  while (!available.empty()) Add(1);
}

// Each item goes through Remove and so finds its place by order key; the order the user gave the
// selected side is not kept.
void tMemberLists::RemoveAll() {
  while (!selected.empty()) Remove(1);
}

// Positions out of range or equal leave everything as it is. to is the final position, counted
// with the item already taken out: moving 1 to 3 in A, B, C gives B, C, A. The same shift is
// applied to keys and order keys.
void tMemberLists::Move(int32_t from, int32_t to) {
  const int32_t count = static_cast<int32_t>(selected.size());
  if (from < 1 || from > count || to < 1 || to > count || from == to) return;
  std::string text = selected[static_cast<size_t>(from - 1)];
  selected.erase(selected.begin() + (from - 1));
  selected.insert(selected.begin() + (to - 1), std::move(text));
  move_entry(selectedKeys_, from - 1, to - 1);
  move_entry(selectedOrder_, from - 1, to - 1);
}

tMemberButtons member_buttons(bool availableSelected, bool selectedSelected, int32_t availableCount,
                              int32_t selectedCount) {
  tMemberButtons states;
  states.add = availableSelected;
  states.remove = selectedSelected;
  states.addAll = availableCount > 0;
  states.removeAll = selectedCount > 0;
  return states;
}

tMembersDialog::tMembersDialog(tWindow* owner, const tStr& caption, const tStr& elementWord,
                               tStringList* selectedNames, tStringList* availableNames,
                               tNumList* selectedKeys, tNumList* availableKeys, tNumList* selectedOrder,
                               tNumList* availableOrder)
    : tDialog(tRect{0, 0, 367, 156}, owner), selectedNames_(selectedNames), availableNames_(availableNames) {
  // The lists are used without a null check, so the caller must pass all six. The references taken
  // here are given back in the destructor.
  selectedNames_->AddRef();
  availableNames_->AddRef();
  numberLists_[0] = selectedKeys;
  numberLists_[1] = availableKeys;
  numberLists_[2] = selectedOrder;
  numberLists_[3] = availableOrder;
  for (tNumList* list : numberLists_) list->AddRef();
  // The model holds plain references to the number lists, which stay valid because the dialog has
  // just counted them.
  lists_ = new tMemberLists(*selectedKeys, *availableKeys, *selectedOrder, *availableOrder);

  tDialogControls make(this);
  availableLabel_ = make.Label(7, 7, 150, 8, format_string("Available %s", elementWord.Str()));
  availableList_ = new tListBox(make.Area(7, 17, 150, 98), this);
  // The list's second handler is the one the ">" button uses, so both ways of adding run the same
  // code; the selected list shares OnRemove with "<" likewise.
  availableList_->SetHandlers(this, make_handler(&tMembersDialog::OnSelection),
                              make_handler(&tMembersDialog::OnAdd), 0);
  selectedLabel_ = make.Label(207, 7, 153, 8, format_string("Selected  %s", elementWord.Str()));
  selectedList_ = new tSortableListBox(make.Area(207, 17, 153, 98), this);
  selectedList_->SetHandlers(this, make_handler(&tMembersDialog::OnSelection),
                             make_handler(&tMembersDialog::OnRemove), 0);
  selectedList_->SetCompareHandler(this, make_move_handler(&tMembersDialog::OnSelectedMoved));
  moves_[kAdd] = make.Push(164, 30, 36, 14, tStr(">"), make_handler(&tMembersDialog::OnAdd));
  moves_[kRemove] = make.Push(164, 50, 36, 14, tStr("<"), make_handler(&tMembersDialog::OnRemove));
  moves_[kAddAll] = make.Push(164, 75, 36, 14, tStr(">>"), make_handler(&tMembersDialog::OnAddAll));
  moves_[kRemoveAll] = make.Push(164, 95, 36, 14, tStr("<<"), make_handler(&tMembersDialog::OnRemoveAll));
  make.Group(7, 119, 193, 33, tStr("Options"));
  hideBox_ = make.Check(13, 129, 183, 9, tStr("Hide added elements from the current diagram"),
                        make_handler(&tMembersDialog::OnHideClick));
  displayBox_ = make.Check(13, 140, 183, 9, tStr("Display removed elements in the current diagram"),
                           make_handler(&tMembersDialog::OnDisplayClick));
  make.EndGroup();
  ok_ = make.OkCancelHelp(207, 130, 47, 53, make_handler(&tMembersDialog::OnOk));

  // The names are copied into the model by position, so the caller's names, keys and order keys
  // must already match in length and order on each side.
  for (int32_t position = 1; position <= selectedNames_->Count(); ++position)
    lists_->selected.emplace_back(selectedNames_->At(position)->Str());
  for (int32_t position = 1; position <= availableNames_->Count(); ++position)
    lists_->available.emplace_back(availableNames_->At(position)->Str());
  fill_list(selectedList_, lists_->selected);
  fill_list(availableList_, lists_->available);
  SetText(caption);
  SyncButtons();
  selectedList_->SetFocus();
  if (owner != nullptr) CenterInParent();
  // The boxes start checked to agree with hideAdded_ and displayRemoved_, which start true.
  hideBox_->SetCheck(true);
  displayBox_->SetCheck(true);
  SetHelpTopic(kHelpTopic);
}

tMembersDialog::~tMembersDialog() {
  // Goes before the releases, because the model refers to the number lists.
  delete lists_;
  for (tNumList* list : numberLists_)
    if (list != nullptr) list->Release();
  selectedNames_->Release();
  availableNames_->Release();
}

// Selections are 1-based, with 0 for none. They are set after the refill, and the buttons come
// last because SyncButtons reads selections and counts from the boxes.
void tMembersDialog::ShowLists(int32_t availableSelection, int32_t selectedSelection) {
  fill_list(availableList_, lists_->available);
  fill_list(selectedList_, lists_->selected);
  availableList_->SetSelection(availableSelection);
  selectedList_->SetSelection(selectedSelection);
  SyncButtons();
}

void tMembersDialog::SyncButtons() {
  const tMemberButtons states =
      member_buttons(availableList_->GetSelection() > 0, selectedList_->GetSelection() > 0,
                     availableList_->GetCount(), selectedList_->GetCount());
  moves_[kAdd]->Enable(states.add);
  moves_[kRemove]->Enable(states.remove);
  moves_[kAddAll]->Enable(states.addAll);
  moves_[kRemoveAll]->Enable(states.removeAll);
}

bool tMembersDialog::OnSelection(tClassX*, int32_t) {
  SyncButtons();
  return true;
}

bool tMembersDialog::OnAdd(tClassX*, int32_t) {
  const int32_t position = availableList_->GetSelection();
  // The list can call this handler too, so a disabled ">" button is not enough to rule out a
  // missing selection.
  if (position <= 0) return true;
  const int32_t next = lists_->Add(position);
  // The added item was appended, so the selected side's new size is its position and it ends up
  // selected there.
  ShowLists(next, static_cast<int32_t>(lists_->selected.size()));
  return true;
}

bool tMembersDialog::OnRemove(tClassX*, int32_t) {
  const int32_t position = selectedList_->GetSelection();
  if (position <= 0) return true;
  const int32_t returned = lists_->Remove(position);
  ShowLists(returned, selection_after_removal(position, static_cast<int32_t>(lists_->selected.size())));
  return true;
}

bool tMembersDialog::OnAddAll(tClassX*, int32_t) {
  lists_->AddAll();
  // Nothing is left to select on the available side; on the selected side the last item is chosen.
  // OnRemoveAll does the reverse.
  ShowLists(0, static_cast<int32_t>(lists_->selected.size()));
  return true;
}

bool tMembersDialog::OnRemoveAll(tClassX*, int32_t) {
  lists_->RemoveAll();
  ShowLists(static_cast<int32_t>(lists_->available.size()), 0);
  return true;
}

void tMembersDialog::OnSelectedMoved(tSortableListBox*, tListMove& move) {
  // The list moves its own text; the keys, order keys and texts follow it here.
  lists_->Move(move.from, move.to);
}

bool tMembersDialog::OnHideClick(tClassX*, int32_t) {
  hideAdded_ = hideBox_->GetCheck();
  return true;
}

bool tMembersDialog::OnDisplayClick(tClassX*, int32_t) {
  displayRemoved_ = displayBox_->GetCheck();
  return true;
}

bool tMembersDialog::OnOk(tClassX*, int32_t) {
  // Only the names need writing back: the number lists have followed each move. The names are read
  // from the boxes in the order shown, so each one again stands at the position of its key and
  // order key.
  selectedNames_->RemoveAll();
  availableNames_->RemoveAll();
  for (int32_t position = 1; position <= selectedList_->GetCount(); ++position)
    selectedNames_->Add(selectedList_->GetItemText(position));
  for (int32_t position = 1; position <= availableList_->GetCount(); ++position)
    availableNames_->Add(availableList_->GetItemText(position));
  Accept();
  return true;
}
