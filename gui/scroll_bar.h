#pragma once
// tScrollBar: the object that stands for a window's own horizontal or vertical scroll bar. It
// has no window: every call goes to the parent window with the bar's kind (SB_HORZ, SB_VERT).
// A hidden bar is one whose range is 0 to 0; the bar keeps its own range meanwhile.

#include <cstdint>

#include "gui/event.h"
#include "gui/handler.h"
#include "gui/window.h"

// Owner: the parent window, which makes it on demand (tWindow::CreateScrollBar) and hands it
// out through tWindow::GetScrollBar. Invariant: minimum_ and maximum_ are the range last asked
// for, shown or not.
class tScrollBar : public tWindow {
 public:
  static constexpr int32_t kClassId = 1030016;

  tScrollBar(tWindow* parent, bool vertical);
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;
  void Show() override;
  void Hide() override;
  bool IsHidden() override;
  bool TakeFocus(bool) override { return false; }
  // WM_HSCROLL / WM_VSCROLL: the message is kept, then the handler runs when one is bound, else
  // the position moves. The message stays unhandled, so the default processing follows.
  bool HandleEvent(tEvent* event) override;

  void SetRange(int32_t minimum, int32_t maximum);
  int32_t GetMinimum() const { return minimum_; }
  int32_t GetMaximum() const { return maximum_; }
  void SetPosition(int32_t position);
  int32_t GetPosition();
  bool IsVertical() const { return kind_ == 1; }
  void SetLineStep(int32_t step) { lineStep_ = step; }
  void SetPageStep(int32_t step) { pageStep_ = step; }
  int32_t GetLineStep() const { return lineStep_; }
  int32_t GetPageStep() const { return pageStep_; }
  void SetRedraw(bool redraw) { redraw_ = redraw; }
  void SetHandler(tClassX* target, tHandler handler, int32_t value) { handler_.Set(target, handler, value); }

  const tEvent& GetLastEvent() const { return lastEvent_; }
  // Moves to the position the kept scroll message leads to (clamped into the range).
  void ApplyScroll();

  static int32_t GetBarHeight();  // the horizontal bar's height less 1
  static int32_t GetBarWidth();   // the vertical bar's width less 1

 private:
  int Bar() const { return kind_; }

  bool redraw_ = true;
  int32_t minimum_ = 0;
  int32_t maximum_ = 0;
  int32_t lineStep_ = 1;
  int32_t pageStep_ = 10;
  int16_t kind_ = 0;  // SB_HORZ or SB_VERT
  tHandlerBinding handler_;
  tEvent lastEvent_;
};
