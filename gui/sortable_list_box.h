#pragma once
// tSortableListBox: a list box whose items the user puts into his own order, by dragging an item
// with the mouse or moving the selected one with Ctrl+Up and Ctrl+Down. The list moves the text
// itself and tells a bound move handler about every single move, so that its owner can reorder
// its own data in step, or change or refuse the destination.

#include <cstdint>

#include "gui/list_box.h"

class tSortableListBox;

// One move as the handler sees it: 1-based positions. The handler may overwrite to: 0 or from
// cancels the move, any other position becomes the destination (held to 1..count).
struct tListMove {
  int32_t from;
  int32_t to;
};
using tMoveHandler = void (tClassX::*)(tSortableListBox* list, tListMove& move);
template <class T>
tMoveHandler make_move_handler(void (T::*function)(tSortableListBox* list, tListMove& move)) {
  return static_cast<tMoveHandler>(function);
}

// Owner: its holders, like every window. The handler target is counted until rebound or cleaned
// up. Invariants: state_ is kIdle outside a drag or a key press; current_ is the 1-based
// position of the item being moved while state_ is not kIdle.
class tSortableListBox : public tListBox {
 public:
  static constexpr int32_t kClassId = 1110003;
  static constexpr uint16_t kMoveUpKey = 0x226;    // Ctrl+Up
  static constexpr uint16_t kMoveDownKey = 0x228;  // Ctrl+Down
  enum tState : int32_t { kIdle = 0, kDragging = 1, kKeyMove = 2 };

  tSortableListBox(const tRect& area, tWindow* parent, bool sorted = false, bool ownerDrawn = false,
                   bool integralHeight = false, bool itemTips = false);
  ~tSortableListBox() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;
  bool OnMouseDrag(tEvent* event) override;
  bool OnMouseUp(tEvent* event) override;
  bool OnMouseDown(tEvent* event) override;
  bool OnKeyDown(const tKeyStroke& key, tEvent* event) override;

  void SetCompareHandler(tClassX* target, tMoveHandler handler);
  // Moves the item at from to to (after asking the handler); the position where it now stands,
  // or 0 / from when nothing moved.
  int32_t MoveItem(int32_t from, int32_t to);
  int32_t DragTo(int32_t position);
  void MoveSelectedUp(int32_t count);
  void MoveSelectedDown(int32_t count);
  tState GetState() const { return state_; }
  // The keys that move the selected item up and down (key codes with their modifiers).
  void GetMoveKeys(uint16_t& upKey, uint16_t& downKey) const {
    upKey = upKey_;
    downKey = downKey_;
  }

 private:
  void MoveSelected(int32_t delta);
  // Selects the item under the mouse of a mouse event (the control's own click selection).
  void SelectUnderMouse(tEvent* event);

  uint16_t upKey_ = kMoveUpKey;
  uint16_t downKey_ = kMoveDownKey;
  tState state_ = kIdle;
  int32_t current_ = 0;
  tClassX* target_ = nullptr;  // counted
  tMoveHandler handler_ = nullptr;
};
