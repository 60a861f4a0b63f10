#pragma once
// tEvent: one window message as the handlers of the window classes receive it, with the
// readers of its parameters. Built on the stack for each message by the GUI object.

#include <cstdint>

#include "gui/geometry.h"
#include "gui/key_stroke.h"
#include "platform/win32/base/win_types.h"

class tWindow;
class tScrollBar;

struct tEvent {
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  tWindow* window = nullptr;
  LRESULT result = 0;   // returned to the window system
  uint32_t hotKey = 0;  // 1: the message came as a registered hot-key message

  tEvent() = default;
  tEvent(UINT msg, WPARAM w, LPARAM l, tWindow* object)
      : message(msg), wParam(w), lParam(l), window(object) {}

  // Mouse point in client coordinates. Read signed: with the mouse captured, points left of or
  // above the window are negative (read unsigned they would come out near 65535).
  tLocation GetPoint() const;
  // Size of a WM_SIZE event, unsigned.
  tArea GetSize() const;
  bool IsMinimized() const;
  int32_t GetMouseButton() const;  // 1 left, 2 right, 3 middle, 0 none
  bool IsLeftButtonDown() const { return (wParam & 0x1) != 0; }
  bool IsShiftDown() const { return (wParam & 0x4) != 0; }
  bool IsControlDown() const { return (wParam & 0x8) != 0; }
  int32_t GetWheelSteps() const;
  tKeyStroke GetKeyStroke() const;
  static const tRect& GetPaintArea();
  static void SetPaintArea(const tRect& area);

  // Scroll events: the bar (the control in lParam, else the window's own bar), the code (codes
  // 0-4 of a horizontal bar read 9-13) and the position the code leads to.
  tScrollBar* GetScrollBar() const;
  int32_t GetScrollCode() const;
  int32_t GetScrollPosition() const;

  // Owner-draw events.
  tRect GetItemRect() const;
  int32_t GetItemIndex() const;
  uint32_t GetItemState() const;
};
