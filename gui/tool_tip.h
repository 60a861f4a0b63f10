#pragma once
// tToolTip: a tooltip window that controls register themselves with, either followed by
// subclassing (the tip shows when the mouse rests on the control) or tracking (the control
// places and shows the tip itself, as the list boxes do for their item tips).

#include <cstdint>

#include "foundation/string.h"
#include "gui/window.h"

// Owner: its holders (a list box owns the tip of its items). The window is a top-level
// "tooltips_class32" window owned by the parent's window.
class tToolTip : public tWindow {
 public:
  static constexpr int32_t kClassId = 1030058;

  explicit tToolTip(tWindow* parent);
  int32_t ClassId() const override { return kClassId; }
  void Hide() override;  // TTM_POP: a shown tip goes

  // Registers the control's window as a tool. An empty text makes the tip ask the control
  // (TTN_GETDISPINFO to its parent, reflected to it) every time it shows.
  bool AddTool(tWindow* control, const tStr& text, bool tracking);
  // Shows or hides the tracking tip of the tool (the control's window; a negative identifier:
  // the window is the identifier too).
  LRESULT TrackActivate(bool activate, tWindow* control, intptr_t identifier = -1);
  // Moves a tracking tip to a point in screen coordinates.
  void TrackPosition(int32_t x, int32_t y);
};
