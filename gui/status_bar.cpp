/*
 * Wraps the common-controls status bar, sending each setting to the control as a message. simple_
 * mirrors the control's mode and decides where SetText writes, so later mode changes have to go
 * through SetSimple.
 */
#include "gui/status_bar.h"

#include <vector>

#include "gui/gui.h"
#include "platform/win32/common_controls.h"

tStatusBar::tStatusBar(const tRect& area, tWindow* parent) : tWindow(parent) {
  tGUI::Get().CreateWindow(this, STATUSCLASSNAMEA, WS_CHILD | WS_VISIBLE, area, 0);
  SendMessageA(GetHandle(), SB_SIMPLE, TRUE, 0);
  simple_ = true;
}

void tStatusBar::SetSimple(bool simple) {
  // A repeated mode sends no message.
  if (simple_ == simple) return;
  simple_ = simple;
  SendMessageA(GetHandle(), SB_SIMPLE, simple ? TRUE : FALSE, 0);
}

bool tStatusBar::SetParts(const tNumList& rightEdges) {
  if (rightEdges.Count() == 0) return false;
  std::vector<int> edges;
  for (int32_t index = 0; index < rightEdges.Count(); ++index)
    edges.push_back(static_cast<int>(rightEdges.Get(index)));
  const bool set = SendMessageA(GetHandle(), SB_SETPARTS, static_cast<WPARAM>(edges.size()),
                                reinterpret_cast<LPARAM>(edges.data())) != 0;
  // Parts do not show in simple mode, so it is left even when the control refused the edges.
  SetSimple(false);
  return set;
}

bool tStatusBar::SetTwoParts(int32_t firstRight, int32_t secondRight) {
  tNumList edges;  // unique: two equal edges make one part
  edges.Push(firstRight);
  edges.Push(secondRight);
  return SetParts(edges);
}

bool tStatusBar::SetText(const tStr& text, int32_t part, bool redraw) {
  // SB_SIMPLEID addresses the simple text, which the control stores apart from the parts' texts.
  const WPARAM where = simple_ ? SB_SIMPLEID : static_cast<WPARAM>(part);
  const bool set = SendMessageA(GetHandle(), SB_SETTEXTA, where, reinterpret_cast<LPARAM>(text.Str())) != 0;
  if (redraw) Update();
  return set;
}

int32_t tStatusBar::GetVerticalBorder() {
  int borders[3] = {0, 0, 0};
  if (!SendMessageA(GetHandle(), SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders))) return 0;
  // SB_GETBORDERS fills in the horizontal border width, the vertical border width and the gap
  // between parts, in that order; GetPartSpacing reads the third.
  return borders[1];
}

int32_t tStatusBar::GetPartSpacing() {
  int borders[3] = {0, 0, 0};
  if (!SendMessageA(GetHandle(), SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders))) return 0;
  return borders[2];
}

void tStatusBar::SetBackgroundColor(COLORREF colour) {
  SendMessageA(GetHandle(), SB_SETBKCOLOR, 0, static_cast<LPARAM>(colour));
}

bool tStatusBar::OnSize(tEvent*) {
  Invalidate(true);
  return false;
}
