#include "gui/view.h"

#include <string_view>

#include "gui/button.h"
#include "gui/combo_box.h"
#include "gui/event.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "platform/win32/controls.h"
#include "platform/win32/dialog_message.h"
#include "platform/win32/resource.h"

namespace {

constexpr WPARAM kIconBig = 1;  // WM_SETICON's large icon

}  // namespace

DWORD view_style(uint32_t flags, bool child) {
  DWORD style = child ? (WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN) : WS_CLIPCHILDREN;
  if (flags & tView::kSizable) style |= WS_BORDER | WS_THICKFRAME;
  if (flags & tView::kCaption) style |= WS_CAPTION;
  if (flags & tView::kSystemMenu) style |= WS_CAPTION | WS_SYSMENU;
  if (flags & tView::kMinimizeBox) style |= WS_CAPTION | WS_MINIMIZEBOX;
  if (flags & tView::kMaximizeBox) style |= WS_CAPTION | WS_MAXIMIZEBOX;
  if (flags & tView::kHorizontalScroll) style |= WS_HSCROLL;
  if (flags & tView::kVerticalScroll) style |= WS_VSCROLL;
  return style;
}

tView::tView(uint32_t flags, const tRect& area, tWindow* parent) : tWindow(parent) {
  tGUI::Get().CreateWindow(this, nullptr, view_style(flags, parent != nullptr), area,
                           (flags & kClientEdge) ? WS_EX_CLIENTEDGE : 0);
  if (tIcon* icon = GetIcon()) SetIcon(icon);
}

void tView::Cleanup() {
  if (IsCleanedUp()) return;
  focusChild_ = nullptr;
  tWindow::Cleanup();
}

uint16_t tView::GetHelpContext() {
  return helpTopic_ != 0 ? helpTopic_ : tWindow::GetHelpContext();
}

bool tView::OnChildKillFocus(tWindow* child, tEvent* event) {
  if (child && IsChild(GetHandle(), child->GetHandle())) focusChild_ = child->GetHandle();
  return tWindow::OnChildKillFocus(child, event);
}

void tView::Activated(tEvent* event) {
  if (defaultButton_ && IsWindow(defaultButton_)) {
    SendMessageA(defaultButton_, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    defaultButton_ = nullptr;
  }
  // Activated without a child to give the focus back to, the view takes it, as the system's own
  // activation does: the keys (its menu's Alt keys, its accelerators) otherwise went on to the
  // window that had the focus before, a modeless window the user had left.
  if (!RestoreFocus()) {
    HWND focus = GetFocus();
    if (focus != GetHandle() && (focus == nullptr || !IsChild(GetHandle(), focus))) SetFocus();
  }
  OnActivate(event);
}

void tView::Deactivated(tEvent* event) {
  defaultButton_ = find_default_push_button(GetHandle());
  if (defaultButton_) SendMessageA(defaultButton_, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  OnDeactivate(event);
}

bool tView::HandleEvent(tEvent* event) {
  switch (event->message) {
    case WM_ACTIVATE:
      if (LOWORD(static_cast<DWORD>(event->wParam)) != WA_INACTIVE) {
        if (HIWORD(static_cast<DWORD>(event->wParam)) != 0) return true;  // minimised
        Activated(event);
        return true;
      }
      Deactivated(event);
      break;
    case WM_MDIACTIVATE:
      if (reinterpret_cast<HWND>(event->lParam) == GetHandle())
        Activated(event);
      else
        Deactivated(event);
      break;
    case WM_PAINT:
      if (IsMinimized()) {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(GetHandle(), &paint);
        LendDC(dc);
        const bool painted = PaintIcon();
        EndLend();
        EndPaint(GetHandle(), &paint);
        return painted;
      }
      break;
    case WM_CLOSE:
      focusChild_ = nullptr;
      break;
    case WM_ERASEBKGND:
      if (IsMinimized()) {
        event->message = WM_ICONERASEBKGND;
        return false;
      }
      break;
    case WM_GETMINMAXINFO: {
      const tArea minimum = GetMinimumSize();
      auto* limits = reinterpret_cast<MINMAXINFO*>(event->lParam);
      if (limits) {
        if (minimum.width > 0) limits->ptMinTrackSize.x = minimum.width;
        if (minimum.height > 0) limits->ptMinTrackSize.y = minimum.height;
      }
      return true;
    }
    case WM_QUERYDRAGICON: {
      tIcon* icon = GetIcon();
      if (icon && icon->GetHandle()) {
        event->result = static_cast<LRESULT>(reinterpret_cast<uintptr_t>(icon->GetHandle()) & 0xFFFF);
        return true;
      }
      return false;
    }
    case WM_NCLBUTTONDOWN:
    case WM_INITMENU:
    case WM_INITMENUPOPUP:
    case WM_LBUTTONDOWN: {
      HWND focus = GetFocus();
      if (focus && IsChild(GetHandle(), focus) && is_combo_box_window(focus))
        SendMessageA(focus, CB_SHOWDROPDOWN, FALSE, 0);
      break;
    }
    default:
      break;
  }
  return tWindow::HandleEvent(event);
}

void tView::Maximize() {
  ShowWindow(GetHandle(), SW_SHOWMAXIMIZED);
}
void tView::Restore() {
  ShowWindow(GetHandle(), SW_SHOWNORMAL);
}

bool tView::PaintIcon() {
  tIcon* icon = GetIcon();
  HDC dc = AcquireDC();
  if (!icon || !icon->GetHandle() || !dc) return false;
  RECT client{};
  GetClientRect(GetHandle(), &client);
  DrawIcon(dc, (client.right - GetSystemMetrics(SM_CXICON)) / 2,
           (client.bottom - GetSystemMetrics(SM_CYICON)) / 2, icon->GetHandle());
  return true;
}

void tView::SetIcon(tIcon* icon) {
  if (!icon) icon = GetIcon();
  if (icon) SendMessageA(GetHandle(), WM_SETICON, kIconBig, reinterpret_cast<LPARAM>(icon->GetHandle()));
}

bool tView::IsMaximized() {
  return IsZoomed(GetHandle()) != FALSE;
}
bool tView::IsMinimized() {
  return IsIconic(GetHandle()) != FALSE;
}

void tView::SetTopMost(bool topMost) {
  SetWindowPos(GetHandle(), topMost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

bool tView::RestoreFocus() {
  if (!focusChild_ || !IsWindow(focusChild_) || !IsWindowVisible(GetHandle())) return false;
  HWND focus = GetFocus();
  if (focus && IsChild(GetHandle(), focus)) return false;
  tWindow* child = tGUI::Get().FindWindowObject(focusChild_);
  if (!child) return false;
  child->SetFocus();
  focusChild_ = nullptr;
  return true;
}
