/*
 * Runs the multiple-document frame on top of the system's MDI client window. The frame creates the
 * client, the client hosts the tMView children, and commands such as tiling, activating or
 * destroying a child travel as WM_MDI messages to the client. Some messages must reach the
 * system's frame or child procedure even though the views handle them too, so the HandleEvent
 * overrides call both. The client's handle is also registered with tGUI, and clean-up withdraws it
 * there before the base class takes the windows down.
 */
#include "gui/mdi.h"

#include <utility>

#include "gui/event.h"
#include "gui/gui.h"
#include "gui/menu.h"
#include "platform/win32/mdi.h"

tMDIWindow::tMDIWindow(tMDIAppView* frame) : tWindow(frame) {
  // No window menu yet: the frame supplies it later through WM_MDISETMENU. Child windows are
  // numbered from kFirstChildId.
  CLIENTCREATESTRUCT create{nullptr, kFirstChildId};
  tGUI::Get().CreateWindow(this, "mdiclient",
                           WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL | MDIS_ALLCHILDSTYLES,
                           tRect{}, 0, &create);
  tGUI::Get().SetMDIClient(GetHandle());
}

tMDIWindow::~tMDIWindow() {
  // Another client's registration is left alone while this one still has its handle; once the
  // handle is gone the two cannot be compared, and the entry is cleared.
  if (tGUI::Get().GetMDIClient() == GetHandle() || !GetHandle()) tGUI::Get().SetMDIClient(nullptr);
}

tMDIAppView::tMDIAppView() {
  tGUI::Get().CreateWindow(this, nullptr, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                           tRect{CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT}, 0);
  client_ = new tMDIWindow(this);
  // The frame's first sizes came before its client existed: the client takes the client area now.
  RECT area{};
  GetClientRect(GetHandle(), &area);
  MoveWindow(client_->GetHandle(), 0, 0, area.right, area.bottom, FALSE);
  windowMenu_ = new tMdiMenu();
  windowMenu_->AddRef();
}

void tMDIAppView::Cleanup() {
  if (IsCleanedUp()) return;
  // The bar must let go of the window menu before the frame releases its own reference below.
  // Position 0 means the bar does not contain it.
  if (tMenu* bar = GetMenuBar(); bar != nullptr && windowMenu_ != nullptr)
    if (const uint16_t position = bar->FindSubMenuPosition(windowMenu_, 0)) bar->RemoveItem(position);
  if (client_ && client_->GetHandle()) SendMessageA(client_->GetHandle(), WM_MDISETMENU, 0, 0);
  // The member is emptied before Release, so code reached from there finds no window menu.
  if (windowMenu_ != nullptr) std::exchange(windowMenu_, nullptr)->Release();
  if (client_ && tGUI::Get().GetMDIClient() == client_->GetHandle()) tGUI::Get().SetMDIClient(nullptr);
  client_ = nullptr;
  tAppView::Cleanup();
}

void tMDIAppView::Show() {
  tAppView::Show();
  if (client_) client_->Show();
}

bool tMDIAppView::HandleEvent(tEvent* event) {
  if (event->message == WM_SETFOCUS || event->message == WM_COMMAND || event->message == WM_MENUCHAR) {
    // The client activates children chosen in the window menu and handles its own keys first.
    DefaultHandler(event);
    tAppView::HandleEvent(event);
    return true;
  }
  return tAppView::HandleEvent(event);
}

void tMDIAppView::SetMenuBar(tMenu* menuBar) {
  tAppView::SetMenuBar(menuBar);
  // The zero in wParam keeps the frame menu the base class has just set; only the window menu is
  // handed over. Windows needs the bar redrawn after WM_MDISETMENU, hence the last call.
  if (client_ != nullptr && client_->GetHandle() != nullptr && windowMenu_ != nullptr)
    SendMessageA(client_->GetHandle(), WM_MDISETMENU, 0, reinterpret_cast<LPARAM>(windowMenu_->GetHandle()));
  RedrawMenuBar();
}

void tMDIAppView::DefaultHandler(tEvent* event) {
  // The client is still null for messages that arrive while the constructor creates the frame
  // window; DefFrameProc accepts that.
  event->result = DefFrameProcA(GetHandle(), client_ ? client_->GetHandle() : nullptr, event->message,
                                event->wParam, event->lParam);
}

tWindow* tMDIAppView::GetActiveChild() {
  if (!client_) return nullptr;
  return tGUI::Get().FindWindowObject(
      reinterpret_cast<HWND>(SendMessageA(client_->GetHandle(), WM_MDIGETACTIVE, 0, 0)));
}

int32_t tMDIAppView::GetChildWindowCount() {
  if (!client_) return 0;
  int32_t count = 0;
  // Walks only the client's direct children, so controls inside the model windows are not counted.
  for (HWND child = GetWindow(client_->GetHandle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    ++count;
  return count;
}

// Static with the handler signature, so it can serve as a menu handler; sender and value are
// ignored. A wParam of 0 is MDITILE_VERTICAL, which places the children side by side.
bool tMDIAppView::Tile(tMDIAppView* target, tWindow*, int32_t) {
  if (target && target->client_) SendMessageA(target->client_->GetHandle(), WM_MDITILE, 0, 0);
  return true;
}

bool tMDIAppView::Cascade(tMDIAppView* target, tWindow*, int32_t) {
  if (target && target->client_) SendMessageA(target->client_->GetHandle(), WM_MDICASCADE, 0, 0);
  return true;
}

// The parent decides the kind of window: the frame's client for an MDI child, the frame itself for
// a pop-up. Cleanup and Show later rely on GetParent() being that client.
tMView::tMView(tMDIAppView* frame, bool mdi)
    : tView(mdi ? static_cast<tWindow*>(frame ? frame->GetClient() : nullptr) : frame), mdi_(mdi) {
  if (mdi) {
    tGUI::Get().CreateMDIChild(this);
  } else {
    tGUI::Get().CreateWindow(this, nullptr,
                             WS_POPUPWINDOW | WS_CLIPCHILDREN | WS_DLGFRAME | WS_THICKFRAME | WS_MAXIMIZEBOX,
                             tRect{CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT}, 0);
  }
}

void tMView::Cleanup() {
  if (IsCleanedUp()) return;
  if (mdi_ && GetHandle()) {
    // Kept in a local because ForgetWindow leaves the object without its handle, which
    // WM_MDIDESTROY still needs. A pop-up skips this block and is left to tView's clean-up.
    HWND handle = GetHandle();
    ShowWindow(handle, SW_HIDE);
    // The client destroys the window; the object keeps no handle from then on.
    SetWindowLongPtrA(handle, 0, 0);
    ForgetWindow();
    if (tWindow* client = GetParent(); client && client->GetHandle())
      SendMessageA(client->GetHandle(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(handle), 0);
  }
  tView::Cleanup();
}

void tMView::Show() {
  if (!mdi_) {
    tWindow::Show();
    return;
  }
  BringWindowToTop(GetHandle());
  tView::Show();
  // The frame's menu bar and its window menu come into effect with the child.
  tWindow* client = GetParent();
  // The frame is two levels up, above the client. If that window is not a tMDIAppView, the cast
  // gives null and the menu handles below are null as well.
  auto* frame = client != nullptr ? dynamic_cast<tMDIAppView*>(client->GetParent()) : nullptr;
  if (client == nullptr || client->GetHandle() == nullptr) return;
  const tMenu* bar = frame != nullptr ? frame->GetMenuBar() : nullptr;
  const tMenu* windowMenu = frame != nullptr ? frame->GetWindowMenu() : nullptr;
  // A null handle leaves the corresponding menu as it is. The refresh has to follow the new menus,
  // and the redraw comes last to make them visible.
  SendMessageA(client->GetHandle(), WM_MDISETMENU, reinterpret_cast<WPARAM>(bar ? bar->GetHandle() : nullptr),
               reinterpret_cast<LPARAM>(windowMenu ? windowMenu->GetHandle() : nullptr));
  SendMessageA(client->GetHandle(), WM_MDIREFRESHMENU, 0, 0);
  if (frame != nullptr) frame->RedrawMenuBar();
}

bool tMView::HandleEvent(tEvent* event) {
  if (mdi_) {
    switch (event->message) {
      case WM_SIZE:
      case WM_SETFOCUS:
      case WM_CHILDACTIVATE:
      case WM_GETMINMAXINFO:
      case WM_MENUCHAR:
        // DefMDIChildProc relies on these messages, for instance to size a maximized child and to
        // keep the client's active child current. It runs first, so tView works on what it has
        // filled in, such as the limits of WM_GETMINMAXINFO.
        event->result = DefMDIChildProcA(GetHandle(), event->message, event->wParam, event->lParam);
        tView::HandleEvent(event);
        return true;
      default:
        break;
    }
  }
  return tView::HandleEvent(event);
}

void tMView::DefaultHandler(tEvent* event) {
  event->result = DefMDIChildProcA(GetHandle(), event->message, event->wParam, event->lParam);
}

void tMView::Maximize() {
  // The client carries out the change for an MDI child, because a maximized child also alters the
  // frame's menu bar and caption; a pop-up is maximized like an ordinary window.
  if (mdi_ && GetParent())
    SendMessageA(GetParent()->GetHandle(), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(GetHandle()), 0);
  else
    tView::Maximize();
}

void tMView::Restore() {
  if (mdi_ && GetParent())
    SendMessageA(GetParent()->GetHandle(), WM_MDIRESTORE, reinterpret_cast<WPARAM>(GetHandle()), 0);
  else
    tView::Restore();
}
