// MDI over QMdiArea: the client window's area holds one QMdiSubWindow per child window; the
// child windows remain ordinary windows of their classes (children of the client).

#include "platform/win32/mdi.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/win32/gdi.h"
#include "platform/win32/gdi_private.h"
#include "platform/win32/menu.h"
#include "platform/win32/win_private.h"

using namespace win32;

namespace {

constexpr const char* kClientClass = "MDICLIENT";

// One MDI client. Owned by the client table; the area is a child widget of the client's widget.
struct tMdiClient {
  QMdiArea* area = nullptr;
  UINT idFirstChild = 0;
  HMENU windowMenu = nullptr;
  HMENU frameMenu = nullptr;
  HWND active = nullptr;
  std::vector<UINT> listed;  // commands of the child windows now listed in the window menu
  bool separator = false;    // the list's separator stands at the end of the window menu
};

std::map<HWND, tMdiClient>& clients() {
  static std::map<HWND, tMdiClient> table;
  return table;
}

tMdiClient* client_of(HWND client) {
  auto found = clients().find(client);
  return found == clients().end() ? nullptr : &found->second;
}

HWND window_of_subwindow(QMdiSubWindow* frame) {
  return frame != nullptr ? window_of_widget(frame->widget()) : nullptr;
}

void activation_changed(HWND clientHandle, QMdiSubWindow* frame) {
  tMdiClient* client = client_of(clientHandle);
  if (client == nullptr) return;
  const HWND activated = window_of_subwindow(frame);
  const HWND deactivated = client->active;
  if (activated == deactivated) return;
  // The area lets go of its active sub-window whenever its own window stops being the active
  // one (a dialog opens, the platform has no activation); an MDI client keeps its active child
  // until another is activated or it goes.
  if (activated == nullptr && deactivated != nullptr && IsWindow(deactivated) && IsWindowVisible(deactivated))
    return;
  client->active = activated;
  const WPARAM wParam = reinterpret_cast<WPARAM>(deactivated);
  const LPARAM lParam = reinterpret_cast<LPARAM>(activated);
  if (deactivated != nullptr && IsWindow(deactivated))
    SendMessageA(deactivated, WM_MDIACTIVATE, wParam, lParam);
  if (activated != nullptr) {
    SendMessageA(activated, WM_MDIACTIVATE, wParam, lParam);
    SetFocus(activated);
  }
}

// The number of child windows the window menu lists (Windows lists nine).
constexpr size_t kListedChildren = 9;

// The list of the window menu: taken out, and put in afresh: a separator, then
// "&<n> <title>" for each child window in order, the active one checked.
void take_list_out(tMdiClient& client) {
  const HMENU menu = client.windowMenu;
  if (menu != nullptr && IsMenu(menu)) {
    for (UINT id : client.listed) RemoveMenu(menu, id, MF_BYCOMMAND);
    const int last = GetMenuItemCount(menu) - 1;
    if (client.separator && last >= 0 &&
        (GetMenuState(menu, static_cast<UINT>(last), MF_BYPOSITION) & MF_SEPARATOR))
      RemoveMenu(menu, static_cast<UINT>(last), MF_BYPOSITION);
  }
  client.listed.clear();
  client.separator = false;
}

void refresh_window_menu(tMdiClient& client) {
  const HMENU menu = client.windowMenu;
  take_list_out(client);
  if (menu == nullptr || !IsMenu(menu)) return;
  const auto frames = client.area->subWindowList();
  if (frames.isEmpty()) return;
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  client.separator = true;
  for (qsizetype index = 0; index < frames.size() && static_cast<size_t>(index) < kListedChildren; ++index) {
    const HWND child = window_of_subwindow(frames[index]);
    auto window = find_window(child);
    const std::string text = "&" + std::to_string(index + 1) + " " + (window ? window->text : std::string());
    const UINT id = client.idFirstChild + static_cast<UINT>(index);
    AppendMenuA(menu, (child == client.active ? MF_CHECKED : 0), id, text.c_str());
    client.listed.push_back(id);
  }
}

std::shared_ptr<tWindow> mdi_child(HWND client, WPARAM child) {
  auto window = find_window(reinterpret_cast<HWND>(child));
  if (window == nullptr || window->parent != client || window->frame == nullptr) return nullptr;
  return window;
}

LRESULT client_procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  tMdiClient* client = client_of(handle);
  switch (message) {
    case WM_CREATE: {
      auto window = find_window(handle);
      auto create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      tMdiClient record;
      if (create != nullptr && create->lpCreateParams != nullptr) {
        auto params = static_cast<const CLIENTCREATESTRUCT*>(create->lpCreateParams);
        record.idFirstChild = params->idFirstChild;
        record.windowMenu = params->hWindowMenu;
      }
      record.area = new QMdiArea(window->widget);
      record.area->setGeometry(QRect(window->ClientOrigin(), window->widget->size()));
      record.area->show();
      QObject::connect(record.area, &QMdiArea::subWindowActivated,
                       [handle](QMdiSubWindow* frame) { activation_changed(handle, frame); });
      clients()[handle] = record;
      return 0;
    }
    case WM_SIZE:
      if (client != nullptr)
        client->area->setGeometry(0, 0, LOWORD(static_cast<uintptr_t>(lParam)),
                                  HIWORD(static_cast<uintptr_t>(lParam)));
      return 0;
    case WM_NCDESTROY:
      clients().erase(handle);
      return 0;
    case WM_MDICREATE: {
      auto create = reinterpret_cast<MDICREATESTRUCTA*>(lParam);
      if (client == nullptr || create == nullptr) return 0;
      const auto count = static_cast<int>(client->area->subWindowList().size());
      const UINT id = client->idFirstChild + static_cast<UINT>(count);
      // Default places cascade from the top left, each child three quarters of the client area
      // (a child of no size would never show).
      int x = create->x, y = create->y, width = create->cx, height = create->cy;
      if (x == CW_USEDEFAULT) x = y = (count % 8) * 24;
      if (width == CW_USEDEFAULT) {
        width = std::max(120, client->area->width() * 3 / 4);
        height = std::max(80, client->area->height() * 3 / 4);
      }
      return reinterpret_cast<LRESULT>(CreateWindowExA(
          WS_EX_MDICHILD, create->szClass, create->szTitle,
          create->style | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, x, y, width, height, handle,
          reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), create->hOwner, create));
    }
    case WM_MDIDESTROY:
      if (mdi_child(handle, wParam)) DestroyWindow(reinterpret_cast<HWND>(wParam));
      return 0;
    case WM_MDIACTIVATE:
      if (auto child = mdi_child(handle, wParam); child && client) {
        auto* frame = static_cast<QMdiSubWindow*>(child->frame);
        client->area->setActiveSubWindow(frame);
        // The area defers activation while its own window is not the active one (a dialog just
        // closed, a platform without window activation); an MDI client's active child does not
        // wait for the frame's activation, so it is made active now all the same.
        if (client->area->activeSubWindow() != frame) activation_changed(handle, frame);
      }
      return 0;
    case WM_MDIGETACTIVE: {
      if (client == nullptr) return 0;
      if (lParam != 0) {
        auto active = find_window(client->active);
        *reinterpret_cast<BOOL*>(lParam) = active && active->showState == SW_SHOWMAXIMIZED;
      }
      return reinterpret_cast<LRESULT>(client->active);
    }
    case WM_MDIMAXIMIZE:
      if (mdi_child(handle, wParam)) ShowWindow(reinterpret_cast<HWND>(wParam), SW_MAXIMIZE);
      return 0;
    case WM_MDIRESTORE:
      if (mdi_child(handle, wParam)) ShowWindow(reinterpret_cast<HWND>(wParam), SW_RESTORE);
      return 0;
    case WM_MDINEXT:
      if (client != nullptr) {
        if (lParam != 0)
          client->area->activatePreviousSubWindow();
        else
          client->area->activateNextSubWindow();
      }
      return 0;
    case WM_MDITILE:
      if (client != nullptr) client->area->tileSubWindows();
      return TRUE;
    case WM_MDICASCADE:
      if (client != nullptr) client->area->cascadeSubWindows();
      return TRUE;
    case WM_MDIICONARRANGE:
      return 0;
    case WM_MDISETMENU: {
      // A new frame menu goes onto the frame; a new window menu takes the list of children
      // (and the old one loses it).
      if (client == nullptr) return 0;
      const HMENU previous = client->frameMenu;
      if (lParam != 0 && reinterpret_cast<HMENU>(lParam) != client->windowMenu) {
        take_list_out(*client);
        client->windowMenu = reinterpret_cast<HMENU>(lParam);
      }
      if (wParam != 0) {
        client->frameMenu = reinterpret_cast<HMENU>(wParam);
        if (auto window = find_window(handle); window && window->parent != nullptr)
          SetMenu(window->parent, client->frameMenu);
      }
      refresh_window_menu(*client);
      return reinterpret_cast<LRESULT>(previous);
    }
    case WM_MDIREFRESHMENU:
      if (client == nullptr) return 0;
      refresh_window_menu(*client);
      return reinterpret_cast<LRESULT>(client->frameMenu);
    case WM_SETFOCUS:
      if (client != nullptr && client->active != nullptr && IsWindow(client->active))
        SetFocus(client->active);
      return 0;
    default:
      return DefWindowProcA(handle, message, wParam, lParam);
  }
}

}  // namespace

void win32::mdi_background_changed(HWND client, HBRUSH brush) {
  tMdiClient* record = client_of(client);
  LOGBRUSH description{};
  if (record == nullptr || brush == nullptr) return;
  // A system colour index + 1 (the class default) or a brush of the program.
  const auto value = reinterpret_cast<uintptr_t>(brush);
  const COLORREF colour = value <= COLOR_MENUHILIGHT + 1 ? GetSysColor(static_cast<int>(value) - 1)
                          : GetObjectA(brush, sizeof description, &description) != 0
                              ? description.lbColor
                              : GetSysColor(COLOR_APPWORKSPACE);
  record->area->setBackground(QBrush(to_qcolor(colour)));
}

void win32::mdi_refresh_window_menu(HMENU menu) {
  if (menu == nullptr) return;
  for (auto& entry : clients())
    if (tMdiClient& client = entry.second; client.windowMenu == menu) refresh_window_menu(client);
}

void win32::register_system_classes() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = client_procedure;
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_APPWORKSPACE + 1));
  windowClass.lpszClassName = kClientClass;
  RegisterClassA(&windowClass);
  register_control_classes();
}

bool win32::attach_mdi_child(tWindow& child, HWND clientHandle) {
  tMdiClient* client = client_of(clientHandle);
  if (client == nullptr || child.widget == nullptr) return false;
  QMdiSubWindow* frame = client->area->addSubWindow(child.widget);
  frame->setWindowTitle(child.widget->windowTitle());
  child.frame = frame;
  return true;
}

void win32::detach_mdi_child(tWindow& child) {
  QWidget* frame = child.frame;
  child.frame = nullptr;
  if (frame == nullptr) return;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(frame)) {
    sub->hide();
    sub->setWidget(nullptr);  // the window's widget goes its own way (tWindowWidget::Detach)
    // Out of the area's list at once: the window menu and the activation by number go by it.
    if (QMdiArea* area = sub->mdiArea()) area->removeSubWindow(sub);
  }
  frame->deleteLater();
  for (auto& [handle, client] : clients())
    if (client.active == child.handle) client.active = nullptr;
}

LRESULT DefFrameProcA(HWND frame, HWND client, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      if (client != nullptr && IsWindow(client))
        MoveWindow(client, 0, 0, LOWORD(static_cast<uintptr_t>(lParam)),
                   HIWORD(static_cast<uintptr_t>(lParam)), TRUE);
      return 0;
    case WM_SETFOCUS:
      if (client != nullptr && IsWindow(client)) SetFocus(client);
      return 0;
    case WM_COMMAND: {
      // Only a menu command that the window menu lists now activates a child: a command of
      // another menu or a control's notice that happens to fall in the range does not.
      tMdiClient* record = client_of(client);
      const UINT id = LOWORD(wParam);
      const bool fromMenu = HIWORD(wParam) == 0 && lParam == 0;
      if (record != nullptr && fromMenu &&
          std::find(record->listed.begin(), record->listed.end(), id) != record->listed.end()) {
        const auto frames = record->area->subWindowList();
        const auto index = static_cast<qsizetype>(id - record->idFirstChild);
        if (index < frames.size()) {
          record->area->setActiveSubWindow(frames[index]);
          return 0;
        }
      }
      return DefWindowProcA(frame, message, wParam, lParam);
    }
    default:
      return DefWindowProcA(frame, message, wParam, lParam);
  }
}

LRESULT DefMDIChildProcA(HWND child, UINT message, WPARAM wParam, LPARAM lParam) {
  auto window = find_window(child);
  if (window == nullptr) return 0;
  switch (message) {
    case WM_CLOSE:
      SendMessageA(window->parent, WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0);
      return 0;
    case WM_SETTEXT: {
      const LRESULT result = DefWindowProcA(child, message, wParam, lParam);
      if (window->frame != nullptr) window->frame->setWindowTitle(QString::fromUtf8(window->text.c_str()));
      return result;
    }
    case WM_CHILDACTIVATE:
      SendMessageA(window->parent, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
      return 0;
    default:
      return DefWindowProcA(child, message, wParam, lParam);
  }
}

BOOL TranslateMDISysAccel(HWND client, LPMSG message) {
  tMdiClient* record = client_of(client);
  if (record == nullptr || message == nullptr || message->message != WM_KEYDOWN) return FALSE;
  if (!(GetKeyState(VK_CONTROL) & 0x8000)) return FALSE;
  if (message->wParam == static_cast<WPARAM>(VK_F1 + 3) && record->active != nullptr) {
    SendMessageA(record->active, WM_SYSCOMMAND, SC_CLOSE, 0);
    return TRUE;
  }
  if (message->wParam == static_cast<WPARAM>(VK_F1 + 5)) {
    SendMessageA(client, WM_MDINEXT, 0, (GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0);
    return TRUE;
  }
  return FALSE;
}
