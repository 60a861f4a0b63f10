#pragma once
// tStatusBar: the bar at the foot of a window, one text across (simple mode) or several parts.

#include <cstdint>

#include "foundation/num_list.h"
#include "foundation/string.h"
#include "gui/window.h"

// Owner: its holders, like every window. Invariant: simple_ is what the control was last told
// (SB_SIMPLE); a new bar starts in simple mode.
class tStatusBar : public tWindow {
 public:
  static constexpr int32_t kClassId = 1030053;

  tStatusBar(const tRect& area, tWindow* parent);
  int32_t ClassId() const override { return kClassId; }
  void SetBackgroundColor(COLORREF colour) override;
  bool OnSize(tEvent* event) override;

  using tWindow::SetText;
  void SetSimple(bool simple);
  bool IsSimple() const { return simple_; }
  // The parts by their right edges (-1: to the end); leaves simple mode. False for no edges.
  bool SetParts(const tNumList& rightEdges);
  bool SetTwoParts(int32_t firstRight, int32_t secondRight);
  // Into the part (from 0), or the simple text while in simple mode, whatever the part.
  bool SetText(const tStr& text, int32_t part, bool redraw);
  int32_t GetVerticalBorder();
  int32_t GetPartSpacing();

 private:
  bool simple_ = false;
};
