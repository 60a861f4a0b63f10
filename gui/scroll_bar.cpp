/*
 * Drives a parent window's built-in scroll bar through Win32 calls made with the parent's handle.
 * The system's range decides whether the bar shows, while minimum_ and maximum_ keep the wanted
 * range, so Show can put back what Hide set to 0 to 0. Scroll messages are kept in lastEvent_
 * before they are acted on.
 */
#include "gui/scroll_bar.h"

#include "platform/win32/controls.h"

tScrollBar::tScrollBar(tWindow* parent, bool vertical) : tWindow(parent), kind_(vertical ? 1 : 0) {
  SetRange(1, 100);
}

void tScrollBar::Cleanup() {
  if (IsCleanedUp()) return;
  handler_.Clear();
  if (tWindow* parent = GetParent()) {
    if (parent->GetHandle()) SetScrollRange(parent->GetHandle(), Bar(), 0, 0, redraw_);
    if (parent->GetScrollBar(IsVertical()) == this) parent->ForgetScrollBar(IsVertical());
  }
  tWindow::Cleanup();
}

void tScrollBar::SetRange(int32_t minimum, int32_t maximum) {
  minimum_ = minimum;
  maximum_ = maximum;
  // IsHidden answers true without a parent, so the call below always has one. On a hidden bar the
  // range is only stored and waits for Show.
  if (IsHidden()) return;
  SetScrollRange(GetParent()->GetHandle(), Bar(), minimum, maximum, redraw_);
}

void tScrollBar::SetPosition(int32_t position) {
  if (GetParent()) SetScrollPos(GetParent()->GetHandle(), Bar(), position, redraw_);
}

int32_t tScrollBar::GetPosition() {
  return GetParent() ? GetScrollPos(GetParent()->GetHandle(), Bar()) : 0;
}

void tScrollBar::Show() {
  if (GetParent()) SetScrollRange(GetParent()->GetHandle(), Bar(), minimum_, maximum_, redraw_);
}

void tScrollBar::Hide() {
  if (GetParent()) SetScrollRange(GetParent()->GetHandle(), Bar(), 0, 0, redraw_);
}

bool tScrollBar::IsHidden() {
  if (!GetParent()) return true;
  int low = 0;
  int high = 0;
  GetScrollRange(GetParent()->GetHandle(), Bar(), &low, &high);
  return low == 0 && high == 0;
}

bool tScrollBar::HandleEvent(tEvent* event) {
  if (event->message != WM_HSCROLL && event->message != WM_VSCROLL) return tWindow::HandleEvent(event);
  // Kept before the handler runs, so a handler can call ApplyScroll itself.
  lastEvent_ = *event;
  if (handler_.IsBound())
    handler_.Call(this);
  else
    ApplyScroll();
  return false;
}

void tScrollBar::ApplyScroll() {
  SetPosition(lastEvent_.GetScrollPosition());
}

int32_t tScrollBar::GetBarHeight() {
  return GetSystemMetrics(SM_CYHSCROLL) - 1;
}

int32_t tScrollBar::GetBarWidth() {
  return GetSystemMetrics(SM_CXVSCROLL) - 1;
}
