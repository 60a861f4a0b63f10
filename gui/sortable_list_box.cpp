/*
 * Moves list items for the mouse and the keyboard through one path: the input methods pick a
 * destination, DragTo tracks the moved item in current_, and MoveItem asks the bound handler and
 * then deletes and reinserts the text. state_ lets the mouse methods tell a running drag from
 * stray mouse messages.
 */
#include "gui/sortable_list_box.h"

#include <algorithm>

#include "gui/event.h"
#include "gui/key_stroke.h"
#include "platform/win32/message.h"

tSortableListBox::tSortableListBox(const tRect& area, tWindow* parent, bool sorted, bool ownerDrawn,
                                   bool integralHeight, bool itemTips)
    : tListBox(area, parent, sorted, ownerDrawn, integralHeight, itemTips) {}

tSortableListBox::~tSortableListBox() {
  SetCompareHandler(nullptr, nullptr);
}

void tSortableListBox::Cleanup() {
  SetCompareHandler(nullptr, nullptr);
  tListBox::Cleanup();
}

void tSortableListBox::SetCompareHandler(tClassX* target, tMoveHandler handler) {
  // The new target is counted before the old one is released, so binding the same target again
  // cannot drop its last reference.
  if (target) target->AddRef();
  if (target_) target_->Release();
  target_ = target;
  handler_ = handler;
}

int32_t tSortableListBox::MoveItem(int32_t from, int32_t to) {
  int32_t destination = to;
  if (target_ != nullptr && handler_ != nullptr) {
    tListMove move{from, to};
    (target_->*handler_)(this, move);
    destination = move.to;
  }
  if (destination == 0 || destination == from) return destination;
  // Mended: a handler's destination outside the list is held to its first or last position.
  destination = std::clamp(destination, 1, std::max(GetCount(), 1));
  if (destination == from) return destination;
  const tString text = GetItemText(from);
  // The destination is the final position, counted after the removal: A, B, C with a move from 1
  // to 3 becomes B, C, and inserting at 3 gives B, C, A.
  DeleteItem(from);
  AddString(text, destination);
  return destination;
}

int32_t tSortableListBox::DragTo(int32_t position) {
  if (position == current_) return position;
  const int32_t moved = MoveItem(current_, position);
  if (moved != 0 && moved != current_) current_ = moved;
  return moved;
}

void tSortableListBox::MoveSelected(int32_t delta) {
  const int32_t selected = GetSelection();
  if (selected == 0) {
    state_ = kIdle;
    return;
  }
  // A move past an end stops there: selected 2 with delta -5 gives -3, held to 1.
  const int32_t destination = std::clamp(selected + delta, 1, GetCount());
  if (destination == selected) {
    state_ = kIdle;
    return;
  }
  current_ = selected;
  const int32_t moved = DragTo(destination);
  state_ = kIdle;
  if (moved != 0 && moved != selected) SetSelection(moved);
}

void tSortableListBox::MoveSelectedUp(int32_t count) {
  if (count == 0) {
    state_ = kIdle;
    return;
  }
  MoveSelected(-count);
}

void tSortableListBox::MoveSelectedDown(int32_t count) {
  if (count == 0) {
    state_ = kIdle;
    return;
  }
  MoveSelected(count);
}

void tSortableListBox::SelectUnderMouse(tEvent* event) {
  const int32_t height = GetItemHeight();
  const int32_t count = GetCount();
  if (height <= 0 || count == 0) return;
  const int32_t y = event->GetPoint().y;
  // With top item 3, height 16 and y 40 this is 3 + 2 = 5. Above the list it stays at the top
  // item, below the last item at the last.
  const int32_t position = std::clamp(GetTopIndex() + (y < 0 ? 0 : y / height), 1, count);
  if (position != GetSelection()) SetSelection(position);
}

bool tSortableListBox::OnMouseDown(tEvent* event) {
  if (state_ != kIdle) return true;
  DefaultHandler(event);
  SelectUnderMouse(event);
  state_ = kDragging;
  current_ = GetSelection();
  return true;
}

bool tSortableListBox::OnMouseDrag(tEvent* event) {
  if (state_ != kDragging) return true;
  // The selection after these two calls is only the wanted destination; current_ still names the
  // dragged item.
  DefaultHandler(event);
  SelectUnderMouse(event);
  const int32_t selected = GetSelection();
  if (selected != 0 && current_ != 0) {
    DragTo(selected);
    // The dragged item stays selected where it now stands (where it was when the step was refused).
    SetSelection(current_);
  }
  return true;
}

bool tSortableListBox::OnMouseUp(tEvent* event) {
  if (state_ != kDragging) return true;
  DefaultHandler(event);
  state_ = kIdle;
  return true;
}

// A null event counts as a key press. Messages other than the two key-down ones go to the base
// class, so they never move an item here.
bool tSortableListBox::OnKeyDown(const tKeyStroke& key, tEvent* event) {
  if (event != nullptr && event->message != WM_KEYDOWN && event->message != WM_SYSKEYDOWN)
    return tListBox::OnKeyDown(key, event);
  if (key.GetCode() == upKey_) {
    state_ = kKeyMove;
    MoveSelectedUp(1);
    return true;
  }
  if (key.GetCode() == downKey_) {
    state_ = kKeyMove;
    MoveSelectedDown(1);
    return true;
  }
  return tListBox::OnKeyDown(key, event);
}
