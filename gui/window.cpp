#include "gui/window.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "gui/brush.h"
#include "gui/event.h"
#include "gui/font.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/key_stroke.h"
#include "gui/menu.h"
#include "gui/painter.h"
#include "gui/scroll_bar.h"
#include "gui/tab_control.h"
#include "gui/tool_bar.h"
#include "platform/text/text_case.h"
#include "platform/text/utf8.h"
#include "platform/win32/controls.h"
#include "platform/win32/dialog_message.h"
#include "platform/win32/gdi.h"
#include "platform/win32/message.h"

namespace {

constexpr WORD kHitClient = 1;  // HTCLIENT of WM_SETCURSOR
constexpr DWORD kChildStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP;

// A character message for the window waits in the queue (the key message then stays unhandled).
bool char_waits(HWND window, UINT charMessage) {
  MSG waiting{};
  return PeekMessageA(&waiting, window, charMessage, charMessage, PM_NOREMOVE) != FALSE;
}

}  // namespace

tCanvas::~tCanvas() {
  // A painter still held would point at a canvas that is gone.
  if (painter_ != nullptr) {
    tPainter* painter = painter_;
    painter_ = nullptr;
    painterUsers_ = 0;
    painter->ForgetCanvas();  // this canvas can no longer take its context back
    painter->Release();
  }
}

tPainter* tCanvas::GetPainter() {
  if (painter_ == nullptr) {
    painter_ = new tPainter(this);
    painter_->AddRef();
  }
  ++painterUsers_;
  return painter_;
}

void tCanvas::ReleasePainter() {
  if (painterUsers_ == 0 || --painterUsers_ > 0) return;
  tPainter* painter = painter_;
  painter_ = nullptr;
  if (painter != nullptr) painter->Release();
}

namespace {

// Measures with the canvas font, else with a system font made for the measurement.
template <class Fn>
tArea measure_with_font(tFont* font, Fn&& measure) {
  if (font != nullptr) return measure(*font);
  tFont system(false);
  return measure(system);
}

// Pixels per metre of pixels over millimetres; a surface without a physical size (a bitmap, a
// metafile) answers the screen's, where it is shown.
int32_t pixels_per_metre(int32_t pixels, int32_t millimetres, int screenPixels, int screenMillimetres) {
  if (millimetres <= 0) {
    pixels = screenPixels;
    millimetres = screenMillimetres;
  }
  if (millimetres <= 0) return 0;
  return static_cast<int32_t>(static_cast<int64_t>(pixels) * 1000 / millimetres);
}

}  // namespace

tArea tCanvas::GetPixelsPerMeter() {
  const tArea millimetres = GetPhysicalSize();
  const tArea pixels = GetPixelSize();
  HDC screen = GetDC(nullptr);
  const int screenWidth = GetDeviceCaps(screen, HORZRES);
  const int screenHeight = GetDeviceCaps(screen, VERTRES);
  const int screenWidthMm = GetDeviceCaps(screen, HORZSIZE);
  const int screenHeightMm = GetDeviceCaps(screen, VERTSIZE);
  ::ReleaseDC(nullptr, screen);
  return {pixels_per_metre(pixels.width, millimetres.width, screenWidth, screenWidthMm),
          pixels_per_metre(pixels.height, millimetres.height, screenHeight, screenHeightMm)};
}

tArea tCanvas::GetCharSize() {
  return measure_with_font(GetCanvasFont(), [](tFont& font) { return font.GetCharSize(); });
}

tArea tCanvas::GetMaxCharSize() {
  return measure_with_font(GetCanvasFont(), [](tFont& font) { return font.GetMaxCharSize(); });
}

tArea tCanvas::GetTextExtent(const tStr& text) {
  return measure_with_font(GetCanvasFont(), [&](tFont& font) { return font.GetTextExtent(text); });
}

tRect tCanvas::GetLocalArea() {
  const tRect area = GetArea();
  return {0, 0, area.width, area.height};
}

tArea tCanvas::GetSize() {
  const tRect area = GetArea();
  return {area.width, area.height};
}

tWindow::tWindow(tWindow* parent) {
  if (parent) parent->AddChild(this);
}

tWindow::tWindow(const tRect& area, tWindow* parent) : tWindow(parent) {
  tGUI::Get().CreateWindow(this, nullptr, kChildStyle, area, 0);
}

tWindow::~tWindow() {
  if (children_) children_->Release();
}

void tWindow::Cleanup() {
  if (cleanedUp_) return;
  cleanedUp_ = true;
  dead_ = true;
  if (background_) {
    background_->Release();
    background_ = nullptr;
  }
  if (handle_) ShowWindow(handle_, SW_HIDE);
  // The own bars are children and go with them; nobody may reach them through this window now.
  vertical_ = nullptr;
  horizontal_ = nullptr;
  if (children_) {
    // Detached first, so a child leaving the list finds itself gone already.
    std::vector<tWindow*> children;
    while (children_->Count() > 0)
      children.push_back(static_cast<tWindow*>(children_->Detach(children_->Count())));
    // Each child gives back its reference to this window; the clean-up's caller still holds
    // one (a window with children is never at 0), so this object outlives the loop.
    for (auto position = children.rbegin(); position != children.rend(); ++position) {
      (*position)->parent_ = nullptr;
      (*position)->Release();
      Release();
    }
  }
  tWindow* parent = parent_;
  parent_ = nullptr;
  if (group_) {
    group_->Release();
    group_ = nullptr;
  }
  tGUI::Get().DestroyWindow(this);
  if (parent) {
    parent->RemoveChild(this);
    parent->Release();
  }
  if (font_) {
    font_->Release();
    font_ = nullptr;
  }
}

void tWindow::Kill() {
  if (dead_) return;
  dead_ = true;
  AddRef();  // the object stays valid until the clean-up is over
  Cleanup();
  if (dispatchDepth_ > 0)
    releaseAfterDispatch_ = true;
  else
    Release();
}

void tWindow::LeaveDispatch() {
  if (--dispatchDepth_ == 0 && releaseAfterDispatch_) {
    releaseAfterDispatch_ = false;
    Release();
  }
}

void tWindow::ForgetWindow() {
  handle_ = nullptr;
  dead_ = true;
}

tRect tWindow::GetArea() {
  RECT client{};
  GetClientRect(handle_, &client);
  POINT origin{0, 0};
  ClientToScreen(handle_, &origin);
  return {origin.x, origin.y, client.right - client.left, client.bottom - client.top};
}

tArea tWindow::GetPhysicalSize() {
  HDC dc = GetDC(handle_);
  const tArea size{GetDeviceCaps(dc, HORZSIZE), GetDeviceCaps(dc, VERTSIZE)};
  ::ReleaseDC(handle_, dc);
  return size;
}

tArea tWindow::GetPixelSize() {
  // The physical size is the screen's the window is on: so is the size it measures.
  HDC dc = GetDC(handle_);
  const tArea size{GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)};
  ::ReleaseDC(handle_, dc);
  return size;
}

HDC tWindow::AcquireDC() {
  if (!dc_) {
    dc_ = GetDC(handle_);
    flags_ |= kOwnedDC;
  }
  return dc_;
}

void tWindow::ReleaseDC() {
  if (dc_ && (flags_ & kOwnedDC)) {
    ::ReleaseDC(handle_, dc_);
    dc_ = nullptr;
    flags_ &= static_cast<uint16_t>(~kOwnedDC);
  }
}

void tWindow::LendDC(HDC dc) {
  dc_ = dc;
  flags_ &= static_cast<uint16_t>(~kOwnedDC);
}

void tWindow::EndLend() {
  dc_ = nullptr;
}

void tWindow::SetText(const tStr& text) {
  SetWindowTextA(handle_, text.Str());
}
void tWindow::Show() {
  ShowWindow(handle_, SW_SHOW);
}
void tWindow::Hide() {
  ShowWindow(handle_, SW_HIDE);
}
bool tWindow::IsHidden() {
  return !IsWindowVisible(handle_);
}
void tWindow::ShowOwnedPopups() {
  ::ShowOwnedPopups(handle_, TRUE);
}
void tWindow::HideOwnedPopups() {
  ::ShowOwnedPopups(handle_, FALSE);
}

void tWindow::MoveTo(int32_t x, int32_t y) {
  const tArea size = GetWindowSize();
  MoveWindow(handle_, x, y, size.width, size.height, TRUE);
}

void tWindow::SetArea(const tRect& area) {
  MoveWindow(handle_, area.x, area.y, area.width, area.height, TRUE);
}

void tWindow::Invalidate(bool erase) {
  InvalidateRect(handle_, nullptr, erase);
}

void tWindow::InvalidateArea(const tRect& area, bool erase) {
  RECT rect{area.x, area.y, area.x + area.width, area.y + area.height};
  InvalidateRect(handle_, &rect, erase);
}

void tWindow::Update() {
  UpdateWindow(handle_);
}

bool tWindow::HasUpdateArea() {
  return GetUpdateRect(handle_, nullptr, FALSE) != FALSE;
}

tRect tWindow::GetUpdateArea() {
  RECT rect{};
  GetUpdateRect(handle_, &rect, FALSE);
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

void tWindow::SetFocus() {
  ::SetFocus(handle_);
}
bool tWindow::HasFocus() {
  return tGUI::Get().GetFocusWindow() == this;
}

bool tWindow::TakeFocus(bool) {
  if (IsHidden() || !IsEnabled()) return false;
  SetFocus();
  return true;
}

bool tWindow::FocusNextChild(tWindow* child) {
  const int32_t count = GetChildCount();
  if (count == 0) return false;
  int32_t start = 1;
  if (child) {
    const int32_t index = children_->IndexOf(child);
    if (index == 0) return false;
    start = index == count ? 1 : index + 1;
  }
  for (int32_t step = 0; step < count; ++step) {
    auto* candidate = static_cast<tWindow*>(children_->At((start - 1 + step) % count + 1));
    if (candidate->TakeFocus(true)) return candidate != child;
  }
  return false;
}

bool tWindow::FocusPreviousChild(tWindow* child) {
  const int32_t count = GetChildCount();
  if (count == 0) return false;
  int32_t start = count;
  if (child) {
    const int32_t index = children_->IndexOf(child);
    if (index == 0) return false;
    start = index == 1 ? count : index - 1;
  }
  for (int32_t step = 0; step < count; ++step) {
    auto* candidate = static_cast<tWindow*>(children_->At((start - 1 - step + count) % count + 1));
    if (candidate->TakeFocus(false)) return candidate != child;
  }
  return false;
}

uint16_t tWindow::GetHelpContext() {
  return parent_ ? parent_->GetHelpContext() : 0;
}

void tWindow::SetBackgroundColor(COLORREF colour) {
  if (colour == static_cast<COLORREF>(-1)) {
    if (background_) background_->Release();
    background_ = nullptr;
    return;
  }
  if (background_ && background_->GetColor() == colour) return;
  if (background_) background_->Release();
  background_ = new tBrush(colour, tBrush::kSolid);
  background_->AddRef();
}

void tWindow::SetFont(tFont* font) {
  if (!font) return;  // a window always keeps a font once given one
  font->AddRef();
  if (font_) font_->Release();
  font_ = font;
  font_->CreateHandle();
  SendMessageA(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font_->GetHandle()), TRUE);
}

void tWindow::SetGroup(tWindow* group) {
  if (group) group->AddRef();
  if (group_) group_->Release();
  group_ = group;
}

bool tWindow::HandleEvent(tEvent* event) {
  tGUI& gui = tGUI::Get();
  if (event->message != 0 && event->message == gui.GetHotKeyReleaseMessage()) {
    event->message = WM_KEYUP;
    event->hotKey = 1;
  } else if (event->message != 0 && event->message == gui.GetHotKeyPressMessage()) {
    event->message = WM_KEYDOWN;
    event->hotKey = 1;
  }
  const UINT message = event->message;
  switch (message) {
    case WM_MOVE:
      return OnMove(event);
    case WM_SIZE:
      if (!sizedOnce_) {
        sizedOnce_ = true;
        return false;
      }
      return OnSize(event);
    case WM_SETFOCUS: {
      OnSetFocus(event);
      if (parent_ && IsChild(parent_->GetHandle(), handle_) && gui.GetFocusWindow() == this)
        parent_->OnChildSetFocus(this, event);
      return false;
    }
    case WM_KILLFOCUS: {
      OnKillFocus(event);
      if (parent_ && IsChild(parent_->GetHandle(), handle_) && gui.GetFocusWindow() != this)
        parent_->OnChildKillFocus(this, event);
      return false;
    }
    case WM_PAINT: {
      if (previousProc_) return false;
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(handle_, &paint);
      LendDC(dc);
      tEvent::SetPaintArea(
          tRect::FromEdges(paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right, paint.rcPaint.bottom));
      const bool painted = OnPaint(event);
      EndLend();
      EndPaint(handle_, &paint);
      return painted;
    }
    case WM_CLOSE:
      if (CanClose(event)) event->result = OnClose(event) ? 1 : 0;
      return true;
    case WM_QUERYENDSESSION:
      event->result = CanClose(event) ? 1 : 0;
      return true;
    case WM_ERASEBKGND: {
      LendDC(reinterpret_cast<HDC>(event->wParam));
      const bool erased = EraseBackground(event);
      EndLend();
      if (erased) {
        event->result = 1;
        return true;
      }
      if (tBrush* brush = GetBackgroundBrush()) {
        brush->CreateHandle();
        RECT client{};
        GetClientRect(handle_, &client);
        FillRect(reinterpret_cast<HDC>(event->wParam), &client, brush->GetHandle());
        brush->DeleteHandle();
        event->result = 1;
        return true;
      }
      return false;
    }
    case WM_SETCURSOR: {
      tMouseCursor* cursor = GetCursor();
      if (cursor && cursor->GetHandle() && LOWORD(static_cast<DWORD>(event->lParam)) == kHitClient) {
        ::SetCursor(cursor->GetHandle());
        event->result = 1;
        return true;
      }
      return false;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(event->lParam);
      tWindow* target = item && item->CtlType != ODT_MENU ? gui.FindWindowObject(item->hwndItem) : nullptr;
      if (!target) {
        // A menu item is drawn by the menu object it carries; the event's result stays 0.
        if (item == nullptr || item->CtlType != ODT_MENU || item->itemData == 0) return false;
        LendDC(item->hDC);
        const bool drawn = reinterpret_cast<tMenu*>(item->itemData)->DrawItem(*item);
        EndLend();
        return drawn;
      }
      target->LendDC(item->hDC);
      const bool drawn = target->OnDrawItem(event);
      target->EndLend();
      return drawn;
    }
    case WM_MEASUREITEM: {
      auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(event->lParam);
      tWindow* target = item && item->CtlType == ODT_MENU
                            ? nullptr
                            : gui.FindWindowObject(GetDlgItem(handle_, static_cast<int>(event->wParam)));
      if (!target) {
        // A menu item is measured by its menu.
        if (item == nullptr || item->CtlType != ODT_MENU || item->itemData == 0) return false;
        reinterpret_cast<tMenu*>(item->itemData)->MeasureItem(*item);
        event->result = 1;
        return true;
      }
      const bool measured = target->OnMeasureItem(event);
      event->result = measured ? 1 : 0;
      return measured;
    }
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(event->lParam);
      if (!header) return false;
      tWindow* sender = gui.FindWindowObject(header->hwndFrom);
      if (header->code == NM_CUSTOMDRAW) return OnCustomDraw(sender, event);
      if (header->code == TCN_SELCHANGE && sender && sender->ClassId() == tTabControl::kClassId) {
        auto* strip = static_cast<tTabControl*>(sender);
        if (strip->IsOwnerDrawn()) strip->RepaintTabs();
      } else if (header->code == TTN_NEEDTEXT) {
        if (tToolBar* toolbar = find_toolbar_of_tooltip(this, header->hwndFrom)) {
          toolbar->GetToolTipText(reinterpret_cast<NMTTDISPINFOA*>(event->lParam));
          return true;
        }
      }
      return OnNotify(sender, header->idFrom, static_cast<int32_t>(header->code), event);
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      const UINT charMessage = (message == WM_KEYDOWN || message == WM_KEYUP) ? WM_CHAR : WM_SYSCHAR;
      bool handled = false;
      if (!char_waits(handle_, charMessage)) {
        const tKeyStroke key = event->GetKeyStroke();
        handled =
            (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) ? OnKeyDown(key, event) : OnKeyUp(key, event);
      }
      event->result = handled ? 0 : 1;
      return handled;
    }
    case WM_CHAR:
    case WM_SYSCHAR: {
      const bool handled = OnKeyDown(event->GetKeyStroke(), event);
      event->result = handled ? 0 : 1;
      return handled;
    }
    case WM_COMMAND: {
      if (event->lParam == 0) return false;
      tWindow* control = gui.FindWindowObject(reinterpret_cast<HWND>(event->lParam));
      return control && control != this ? control->HandleEvent(event) : false;
    }
    case WM_HSCROLL:
    case WM_VSCROLL: {
      const auto code = static_cast<int32_t>(event->wParam & 0xFFFF);
      bool handled = false;
      if (code != 6 && code != 7 && code != 8) {
        if (event->lParam == 0) {
          handled = OnScroll(event);
        } else if (tScrollBar* bar = event->GetScrollBar()) {
          handled = bar->HandleEvent(event);
        }
      }
      event->result = handled ? 0 : 1;
      return handled;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
      tWindow* control = gui.FindWindowObject(reinterpret_cast<HWND>(event->lParam));
      tBrush* brush = control ? control->GetBackgroundBrush() : nullptr;
      if (!brush) return false;
      brush->CreateHandle();
      auto dc = reinterpret_cast<HDC>(event->wParam);
      SetBkColor(dc, brush->GetColor());
      if (control->GetTextColor() != static_cast<COLORREF>(-1)) ::SetTextColor(dc, control->GetTextColor());
      event->result = reinterpret_cast<LRESULT>(brush->GetHandle());
      return true;
    }
    case WM_MOUSEMOVE:
      return (event->wParam & 0x1F) ? OnMouseDrag(event) : OnMouseMove(event);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      return OnMouseDown(event);
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      return OnMouseUp(event);
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
      return OnDoubleClick(event) || OnMouseDown(event);
    case WM_MOUSEWHEEL:
      return OnMouseWheel(event);
    case WM_MOUSEHOVER:
      return OnMouseHover(event);
    case WM_MOUSELEAVE:
      return OnMouseLeave(event);
    default:
      return false;
  }
}

void tWindow::DefaultHandler(tEvent* event) {
  event->result = previousProc_
                      ? CallWindowProcA(previousProc_, handle_, event->message, event->wParam, event->lParam)
                      : DefWindowProcA(handle_, event->message, event->wParam, event->lParam);
}

bool tWindow::OnClose(tEvent*) {
  // The window goes at once; the object with its last reference (see Kill).
  Kill();
  return true;
}

bool tWindow::CanClose(tEvent* event) {
  for (int32_t index = 1; index <= GetChildCount(); ++index)
    if (!static_cast<tWindow*>(children_->At(index))->CanClose(event)) return false;
  return true;
}

bool tWindow::OnSize(tEvent* event) {
  bool any = false;
  for (int32_t index = 1; index <= GetChildCount(); ++index)
    any = static_cast<tWindow*>(children_->At(index))->OnParentResized(event) || any;
  return any;
}

bool tWindow::OnChildSetFocus(tWindow* child, tEvent* event) {
  return parent_ ? parent_->OnChildSetFocus(child, event) : false;
}

bool tWindow::OnChildKillFocus(tWindow* child, tEvent* event) {
  return parent_ ? parent_->OnChildKillFocus(child, event) : false;
}

bool tWindow::EraseBackground(tEvent*) {
  if (gradientFirst_ == static_cast<COLORREF>(-1)) return false;
  tPainter* painter = GetPainter();
  painter->GradientRect(GetLocalArea(), gradientFirst_, gradientSecond_, gradientDirection_ != 0);
  ReleasePainter();
  return true;
}

bool tWindow::OnDoubleClick(tEvent* event) {
  return parent_ && parent_->IsEnabled() ? parent_->OnDoubleClick(event) : false;
}

bool tWindow::OnKeyDown(const tKeyStroke& key, tEvent* event) {
  bool handled = false;
  if (key.GetCode() == 9 && key.GetChar() == 0)
    handled = TabToNext();
  else if (key.GetCode() == 0x109 && key.GetChar() == 0)
    handled = TabToPrevious();
  else if (key.GetChar() == 9)
    handled = (key.GetCode() & tKeyStroke::kShift) ? TabToPrevious() : TabToNext();
  if (handled) return true;
  return parent_ && parent_->IsEnabled() ? parent_->OnKeyDown(key, event) : false;
}

bool tWindow::OnKeyUp(const tKeyStroke& key, tEvent* event) {
  return parent_ && parent_->IsEnabled() ? parent_->OnKeyUp(key, event) : false;
}

bool tWindow::TabToNext() {
  return parent_ && parent_->IsEnabled() ? parent_->FocusNextChild(this) : false;
}
bool tWindow::TabToPrevious() {
  return parent_ && parent_->IsEnabled() ? parent_->FocusPreviousChild(this) : false;
}

bool tWindow::HandleMnemonic(const tKeyStroke& key, tEvent* event) {
  for (int32_t index = 1; index <= GetChildCount(); ++index) {
    auto* child = static_cast<tWindow*>(children_->At(index));
    if (child->IsEnabled() && child->HandleMnemonic(key, event)) return true;
  }
  return false;
}

void tWindow::RemoveChild(tWindow* child) {
  if (!children_) return;
  if (const int32_t index = children_->IndexOf(child); index > 0) children_->RemoveAt(index);
}

void tWindow::AddChild(tWindow* child) {
  if (!child) return;
  if (!children_) {
    children_ = new tCollect();
    children_->AddRef();
  }
  AddRef();  // the child's counted reference to its parent
  child->parent_ = this;
  children_->Add(child);
}

void tWindow::InsertChildAfter(tWindow* child, tWindow* other) {
  if (!children_) return;
  const int32_t index = children_->IndexOf(child);
  if (index == 0) return;
  tClassX* moved = children_->Detach(index);
  const bool found = children_->IndexOf(other) > 0;
  std::vector<tClassX*> order;
  if (!found) order.push_back(moved);  // to the front when the other is not a child
  while (children_->Count() > 0) {
    tClassX* item = children_->Detach(1);
    order.push_back(item);
    if (found && item == other) order.push_back(moved);
  }
  for (tClassX* item : order) {
    children_->Add(item);
    item->Release();  // Add counted it once more
  }
}

int16_t tWindow::GetChildCount() const {
  return children_ ? static_cast<int16_t>(children_->Count()) : 0;
}

tWindow* tWindow::GetChild(int32_t position) {
  return children_ && position >= 1 && position <= children_->Count()
             ? static_cast<tWindow*>(children_->At(position))
             : nullptr;
}

tWindow* tWindow::GetPreviousChild(tWindow* child) {
  const int32_t index = children_ ? children_->IndexOf(child) : 0;
  return index > 1 ? static_cast<tWindow*>(children_->At(index - 1)) : nullptr;
}

bool tWindow::SetParent(tWindow* parent) {
  if (!parent || !::SetParent(handle_, parent->GetHandle())) return false;
  AddRef();  // keeps this object alive while it moves between the lists
  tWindow* old = parent_;
  if (old) {
    old->RemoveChild(this);
    parent_ = nullptr;
  }
  parent->AddChild(this);
  if (old) old->Release();
  Release();
  return true;
}

bool tWindow::IsChildWindow(tWindow* other) {
  return other && IsChild(handle_, other->GetHandle());
}

bool tWindow::IsTopLevel() {
  return !parent_ || !(GetWindowLongPtrA(handle_, GWL_STYLE) & WS_CHILD);
}

bool tWindow::SendClose() {
  return SendMessageA(handle_, WM_CLOSE, 0, 0) != 0;
}

bool tWindow::CloseHandler(tWindow* target, tWindow*, int32_t) {
  if (target) target->SendClose();
  return true;
}

tRect tWindow::GetWindowArea() {
  RECT rect{};
  GetWindowRect(handle_, &rect);
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

tRect tWindow::GetAreaInParent() {
  tRect area = GetWindowArea();
  HWND parentWindow =
      GetParent() && (GetWindowLongPtrA(handle_, GWL_STYLE) & WS_CHILD) ? parent_->GetHandle() : nullptr;
  if (parentWindow) {
    POINT origin{0, 0};
    ClientToScreen(parentWindow, &origin);
    area.x -= origin.x;
    area.y -= origin.y;
  }
  return area;
}

tArea tWindow::GetWindowSize() {
  const tRect area = GetWindowArea();
  return {area.width, area.height};
}

void tWindow::SetSize(int32_t width, int32_t height) {
  const tRect area = GetAreaInParent();
  MoveWindow(handle_, area.x, area.y, width, height, TRUE);
}

void tWindow::CenterOnScreen() {
  const tRect area = tGUI::Get().CenterOnScreen(GetAreaInParent());
  MoveTo(area.x, area.y);
}

void tWindow::CenterInParent() {
  if (!parent_) {
    CenterOnScreen();
    return;
  }
  const bool topLevel = IsTopLevel();
  const tRect outer = topLevel ? parent_->GetArea() : parent_->GetLocalArea();
  const tRect own = topLevel ? GetWindowArea() : GetAreaInParent();
  const int32_t x = outer.x + (outer.width - own.width) / 2;
  const int32_t y = outer.y + (outer.height - own.height) / 2;
  if (topLevel) {
    const tRect screen = tGUI::Get().GetScreenArea();
    if (own.width < 0 || own.height < 0 || x < 0 || y < 0 || x + own.width > screen.width ||
        y + own.height > screen.height) {
      CenterOnScreen();
      return;
    }
  }
  MoveTo(x, y);
}

tRect tWindow::GetNormalArea() {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  GetWindowPlacement(handle_, &placement);
  const RECT& rect = placement.rcNormalPosition;
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

void tWindow::SetNormalArea(const tRect& area) {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  GetWindowPlacement(handle_, &placement);
  placement.rcNormalPosition = {area.x, area.y, area.x + area.width, area.y + area.height};
  placement.showCmd = IsWindowVisible(handle_) ? SW_SHOWNA : SW_HIDE;
  SetWindowPlacement(handle_, &placement);
}

tArea tWindow::WindowSizeForClient(const tArea& client) {
  const auto style = static_cast<DWORD>(GetWindowLongPtrA(handle_, GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(GetWindowLongPtrA(handle_, GWL_EXSTYLE));
  tArea size = client;
  int frame = 0;
  if (style & WS_BORDER)
    frame = GetSystemMetrics(SM_CXBORDER);
  else if (style & WS_DLGFRAME)
    frame = GetSystemMetrics(SM_CXDLGFRAME);
  else if (style & WS_THICKFRAME)
    frame = GetSystemMetrics(SM_CXFRAME);
  size.width += 2 * frame;
  size.height += 2 * frame;
  if ((style & WS_CAPTION) == WS_CAPTION) size.height += GetSystemMetrics(SM_CYCAPTION);
  if (style & WS_HSCROLL) size.height += GetSystemMetrics(SM_CYHSCROLL);
  if (style & WS_VSCROLL) size.width += GetSystemMetrics(SM_CXVSCROLL);
  // A top-level window's identifier slot holds its menu.
  if (!(style & WS_CHILD) && GetWindowLongPtrA(handle_, GWLP_ID) != 0)
    size.height += GetSystemMetrics(SM_CYMENU);
  if (exStyle & WS_EX_DLGMODALFRAME) {
    size.width += 2 * GetSystemMetrics(SM_CXDLGFRAME);
    size.height += 2 * GetSystemMetrics(SM_CXDLGFRAME);
  }
  return size;
}

tString tWindow::GetText() {
  const int32_t length = GetTextLength();
  if (length <= 0) return tString();
  std::vector<char> buffer(static_cast<size_t>(length) + 1);
  GetWindowTextA(handle_, buffer.data(), length + 1);
  return tString(buffer.data());
}

void tWindow::ReadText(tString& text) {
  text = GetText();
}

int32_t tWindow::GetTextLength() {
  return GetWindowTextLengthA(handle_);
}

bool tWindow::IsMnemonicKey(const tEvent* event) {
  if (event->message != WM_CHAR && event->message != WM_SYSCHAR) return false;
  // Characters, not bytes: the marked letter may be any character, compared upper-cased.
  const char32_t typed = char_upper(static_cast<char32_t>(event->wParam));
  const tString text = GetText();
  const std::string_view characters(text.Str());
  for (size_t at = 0; at < characters.size(); ++at) {
    if (characters[at] != '&') continue;
    if (at + 1 < characters.size() && characters[at + 1] == '&') {
      ++at;
      continue;
    }
    char32_t marked = 0;
    if (utf8_decode(characters, at + 1, marked) == 0) return false;
    return char_upper(marked) == typed;
  }
  return false;
}

void tWindow::Enable(bool enable) {
  EnableWindow(handle_, enable);
}
bool tWindow::IsEnabled() {
  return handle_ && IsWindowEnabled(handle_);
}
void tWindow::BringToTop() {
  BringWindowToTop(handle_);
}

void tWindow::SetCapture(bool capture, bool keyboardLock) {
  if (capture) {
    ::SetCapture(handle_);
    tGUI::Get().SetKeyboardLock(keyboardLock);
  } else {
    ReleaseCapture();
    tGUI::Get().SetKeyboardLock(false);
  }
}

void tWindow::TrackMouse(bool cancel, DWORD hoverTime) {
  TRACKMOUSEEVENT request{};
  request.cbSize = sizeof request;
  request.dwFlags = TME_HOVER | TME_LEAVE | (cancel ? TME_CANCEL : 0);
  request.hwndTrack = handle_;
  request.dwHoverTime = hoverTime;
  TrackMouseEvent(&request);
}

void tWindow::ScrollContent(int32_t dx, int32_t dy) {
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  ScrollWindowEx(handle_, dx, dy, nullptr, nullptr, region, nullptr,
                 SW_ERASE | SW_INVALIDATE | SW_SCROLLCHILDREN);
  RedrawWindow(handle_, nullptr, region, RDW_ERASENOW);
  DeleteObject(region);
}

void tWindow::ScrollArea(int32_t dx, int32_t dy, const tRect& clip) {
  RECT rect{clip.x, clip.y, clip.x + clip.width, clip.y + clip.height};
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  ScrollWindowEx(handle_, dx, dy, nullptr, &rect, region, nullptr,
                 SW_ERASE | SW_INVALIDATE | SW_SCROLLCHILDREN);
  RedrawWindow(handle_, nullptr, region, RDW_ERASENOW);
  DeleteObject(region);
}

tScrollBar* tWindow::CreateScrollBar(bool vertical) {
  tScrollBar*& bar = vertical ? vertical_ : horizontal_;
  if (!bar) bar = new tScrollBar(this, vertical);  // held by the child list
  return bar;
}

void tWindow::SetBackgroundGradient(COLORREF first, COLORREF second, uint8_t direction) {
  gradientFirst_ = first;
  gradientSecond_ = second;
  gradientDirection_ = direction;
}

void tWindow::GetBackgroundGradient(COLORREF& first, COLORREF& second, uint8_t& direction) const {
  first = gradientFirst_;
  second = gradientSecond_;
  direction = gradientDirection_;
}

void tWindow::SetButtonStyle(DWORD style) {
  const auto current = static_cast<DWORD>(GetWindowLongPtrA(handle_, GWL_STYLE));
  SetWindowLongPtrA(handle_, GWL_STYLE, static_cast<LONG_PTR>((current & ~0xFu) | (style & 0xFu)));
  InvalidateRect(handle_, nullptr, TRUE);
}

tWindowIter::tWindowIter(tWindow* window) : children_(window ? window->children_ : nullptr) {
  if (children_) children_->AddRef();
}

tWindowIter::tWindowIter(tCollect* windows) : children_(windows) {
  if (children_) children_->AddRef();
}

tWindowIter::~tWindowIter() {
  if (children_) children_->Release();
}

tWindow* tWindowIter::Next() {
  if (!children_ || position_ >= children_->Count()) return nullptr;
  return static_cast<tWindow*>(children_->At(++position_));
}

tRect fit_to_work_area(const tRect& area) {
  RECT work{};
  if (area.width <= 0 || area.height <= 0 || !SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0))
    return area;
  tRect fitted = area;
  fitted.width = std::min<int32_t>(area.width, work.right - work.left);
  fitted.height = std::min<int32_t>(area.height, work.bottom - work.top);
  fitted.x = std::clamp<int32_t>(area.x, work.left, work.right - fitted.width);
  fitted.y = std::clamp<int32_t>(area.y, work.top, work.bottom - fitted.height);
  return fitted;
}

bool is_static_control(HWND window) {
  if (!window) return false;
  char name[7] = {};
  GetClassNameA(window, name, sizeof name);
  return std::string_view(name) == "Static";
}
