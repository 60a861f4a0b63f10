#include "gui/app_view.h"

#include <sys/stat.h>

#include <string>
#include <utility>

#include "foundation/file_name.h"
#include "gui/event.h"
#include "gui/font.h"
#include "gui/gui.h"
#include "gui/key_stroke.h"
#include "gui/menu.h"
#include "platform/win32/help.h"
#include "platform/win32/module.h"

namespace {
tAppView* the_app_view = nullptr;

bool file_exists(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0;
}

// The program file's path without its extension.
std::string program_base() {
  tFileName path;
  if (!tGUI::Get().GetModulePath(path)) return {};
  std::string text = path.Str();
  const size_t slash = text.find_last_of("/\\");
  const size_t dot = text.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) text.resize(dot);
  return text;
}
}  // namespace

tAppView* app_view() {
  return the_app_view;
}

tAppView::tAppView() : tView(nullptr) {
  the_app_view = this;
  if (HMODULE library = LoadLibraryA("HHCTRL.OCX"))
    htmlHelp_ = reinterpret_cast<tHtmlHelp>(GetProcAddress(library, MAKEINTRESOURCEA(14)));
}

tAppView::~tAppView() {
  if (the_app_view == this) the_app_view = nullptr;
}

void tAppView::Cleanup() {
  if (IsCleanedUp()) return;
  const std::string help = GetHelpFile(false).Str();
  WinHelpA(GetHandle(), help.c_str(), HELP_QUIT, 0);
  if (htmlHelp_) htmlHelp_(GetHandle(), nullptr, HH_CLOSE_ALL, 0);
  for (tFont** font : {&textFont_, &printFont_, &textPrintFont_, &editorFont_, &editorFont2_}) {
    if (*font) (*font)->Release();
    *font = nullptr;
  }
  SetKeyHandler(nullptr, nullptr);
  if (waitCount_ > 0) EndWaitCursor(true);
  // The menu comes off the window before the references go, so the window never shows a
  // destroyed menu.
  if (menuBar_ != nullptr && GetHandle() != nullptr) SetMenu(GetHandle(), nullptr);
  if (tMenu* bar = std::exchange(menuBar_, nullptr)) bar->Release();
  if (tPopUpMenu* popup = std::exchange(popupMenu_, nullptr)) popup->Release();
  if (the_app_view == this) the_app_view = nullptr;
  tView::Cleanup();
  PostQuitMessage(0);
}

bool tAppView::HandleEvent(tEvent* event) {
  tGUI& gui = tGUI::Get();
  if (event->message == WM_SHOWWINDOW && gui.GetShowCommand() > 0) {
    const int command = gui.GetShowCommand();
    gui.SpendShowCommand();
    if (command == SW_SHOWMINIMIZED || command == SW_MINIMIZE || command == SW_SHOWMINNOACTIVE)
      ShowWindow(GetHandle(), SW_SHOWMINIMIZED);
  }
  if (tView::HandleEvent(event)) return true;
  if (event->message == WM_ENDSESSION) return OnEndSession(event);
  if (menuBar_ == nullptr && popupMenu_ == nullptr) return false;
  return HandleMenuEvent(event);
}

bool tAppView::HandleMenuEvent(tEvent* event) {
  // A handler may replace the bar or the pop-up menu: both stay alive through the call.
  const tRef<tMenu> bar(menuBar_);
  const tRef<tPopUpMenu> popup(popupMenu_);
  const auto offer = [&](auto&& handle) {
    return (bar && handle(*bar.Get())) || (popup && handle(*popup.Get()));
  };
  switch (event->message) {
    case WM_COMMAND: {
      if (event->lParam != 0) return false;  // a control's notice
      const uint32_t number = LOWORD(event->wParam);
      return offer([number](tMenu& menu) { return menu.HandleCommand(number); });
    }
    case WM_MENUSELECT: {
      const auto menu = reinterpret_cast<HMENU>(event->lParam);
      if (menu == nullptr) return false;
      const UINT item = LOWORD(event->wParam);
      if (HIWORD(event->wParam) & MF_POPUP) {
        HMENU subMenu = GetSubMenu(menu, static_cast<int>(item));
        return offer([subMenu](tMenu& each) { return each.HandleHighlightSubMenu(subMenu); });
      }
      return offer([item](tMenu& each) { return each.HandleHighlight(item); });
    }
    case WM_INITMENU:
      return bar && reinterpret_cast<HMENU>(event->wParam) == bar->GetHandle() && bar->OnOpen();
    case WM_INITMENUPOPUP: {
      if (static_cast<uintptr_t>(event->lParam) >= 0x10000) return false;  // the system menu
      const auto menu = reinterpret_cast<HMENU>(event->wParam);
      const auto position = static_cast<uint16_t>(LOWORD(event->lParam));
      return offer([menu, position](tMenu& each) { return each.HandleOpen(menu, position); });
    }
    case WM_MENUCHAR: {
      tMenu* menu = find_menu_of_handle(reinterpret_cast<HMENU>(event->lParam));
      if (menu == nullptr) return false;
      const auto position =
          static_cast<uint16_t>(menu->FindByMnemonic(static_cast<char>(LOWORD(event->wParam))));
      event->result = static_cast<LRESULT>(position) + (MNC_EXECUTE << 16);
      return true;
    }
    default:
      return false;
  }
}

void tAppView::SetMenuBar(tMenu* menuBar) {
  if (menuBar == menuBar_) return;
  if (menuBar_ != nullptr) {
    if (GetHandle() != nullptr) SetMenu(GetHandle(), nullptr);
    std::exchange(menuBar_, nullptr)->Release();
  }
  if (menuBar != nullptr) {
    menuBar->AddRef();
    menuBar_ = menuBar;
    if (GetHandle() != nullptr) SetMenu(GetHandle(), menuBar->GetHandle());
  } else {
    RedrawMenuBar();
  }
}

void tAppView::RedrawMenuBar() {
  if (GetHandle() != nullptr) DrawMenuBar(GetHandle());
}

void tAppView::SetPopupMenu(tPopUpMenu* menu) {
  if (menu == popupMenu_) return;
  if (menu != nullptr) menu->AddRef();
  if (tPopUpMenu* old = std::exchange(popupMenu_, menu)) old->Release();
}

void tAppView::ClearPopupMenu(tPopUpMenu* menu) {
  if (menu != nullptr && menu == popupMenu_) std::exchange(popupMenu_, nullptr)->Release();
}

void tAppView::ForgetPopupMenu(const tPopUpMenu* menu) {
  if (menu != nullptr && menu == popupMenu_) popupMenu_ = nullptr;
}

bool tAppView::OnKeyDown(const tKeyStroke& key, tEvent* event) {
  if (tWindow::OnKeyDown(key, event)) return true;
  if (menuBar_ != nullptr) {
    const tRef<tMenu> bar(menuBar_);
    if (bar->HandleShortcut(key)) return true;
  }
  if (key.GetCode() == 112 && key.GetChar() == 0) {
    ShowHelpFor(nullptr);
    return true;
  }
  return false;
}

tString tAppView::GetHelpFile(bool html) {
  const std::string base = program_base();
  return tString((base + (html ? ".CHM" : ".HLP")).c_str());
}

void tAppView::ShowHelp(uint16_t topic) {
  if (htmlHelp_) {
    ShowHtmlHelp(topic);
    return;
  }
  const std::string help = GetHelpFile(false).Str();
  if (topic != 0) {
    WinHelpA(GetHandle(), help.c_str(), HELP_CONTEXT, topic);
    return;
  }
  WinHelpA(GetHandle(), help.c_str(), file_exists(program_base() + ".cnt") ? HELP_FINDER : HELP_CONTENTS, 0);
}

void tAppView::ShowHtmlHelp(uint16_t topic) {
  ShowHtmlHelpFile(GetHelpFile(true), topic);
}

void tAppView::ShowHtmlHelpFile(const tStr& file, uint16_t topic) {
  if (!htmlHelp_) return;
  // The help window type "main" is asked for and set before every call; our help opens in the
  // desktop's browser, so the placement it carries has no effect.
  const std::string type = std::string(file.Str()) + ">main";
  unsigned char windowType[196] = {};
  htmlHelp_(GetHandle(), type.c_str(), HH_GET_WIN_TYPE, reinterpret_cast<DWORD_PTR>(windowType));
  htmlHelp_(GetHandle(), nullptr, HH_SET_WIN_TYPE, reinterpret_cast<DWORD_PTR>(windowType));
  if (topic != 0)
    htmlHelp_(GetHandle(), file.Str(), HH_HELP_CONTEXT, topic);
  else
    htmlHelp_(GetHandle(), file.Str(), HH_DISPLAY_TOC, 0);
}

void tAppView::SearchHelp() {
  if (htmlHelp_) {
    SearchHtmlHelp();
    return;
  }
  const std::string help = GetHelpFile(false).Str();
  WinHelpA(GetHandle(), help.c_str(), HELP_PARTIALKEY, reinterpret_cast<ULONG_PTR>(""));
}

void tAppView::SearchHtmlHelp() {
  if (htmlHelp_) htmlHelp_(GetHandle(), GetHelpFile(true).Str(), HH_DISPLAY_INDEX, 0);
}

void tAppView::ShowHelpFor(tWindow* window) {
  if (!window) window = tGUI::Get().GetFocusWindow();
  ShowHelp(window ? window->GetHelpContext() : 0);
}

void tAppView::ShowHelpOnHelp() {
  WinHelpA(GetHandle(), "WINHELP.HLP", HELP_CONTENTS, 0);
}

void tAppView::BeginWaitCursor(int32_t depth) {
  if (depth == 0) {
    EndWaitCursor(true);
    return;
  }
  const int32_t before = waitCount_;
  waitCount_ = depth < 0 ? waitCount_ + 1 : depth;
  if (before != 0) return;
  previousCursor_ = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
  ShowCursor(TRUE);
  if (HWND captured = GetCapture()) SendMessageA(captured, WM_CANCELMODE, 0, 0);
  SetCapture(true, true);  // keys and hot keys are swallowed while the wait cursor shows
}

int32_t tAppView::EndWaitCursor(bool all) {
  const int32_t before = waitCount_;
  if (before == 0) return 0;
  if (all) waitCount_ = 1;
  if (--waitCount_ == 0) {
    SetCursor(previousCursor_);
    ShowCursor(FALSE);
    SetCapture(false, false);
  }
  return before;
}

void tAppView::SetKeyHandler(tClassX* target, tKeyHandler handler) {
  if (!target || !handler) {
    if (hook_) UnhookWindowsHookEx(hook_);
    hook_ = nullptr;
    if (keyTarget_) keyTarget_->Release();
    keyTarget_ = nullptr;
    keyHandler_ = nullptr;
    return;
  }
  if (target == keyTarget_ && handler == keyHandler_) return;
  if (!hook_) hook_ = SetWindowsHookExA(WH_KEYBOARD, &tAppView::HookProcedure, nullptr, GetCurrentThreadId());
  target->AddRef();
  if (keyTarget_) keyTarget_->Release();
  keyTarget_ = target;
  keyHandler_ = handler;
}

LRESULT tAppView::HookProcedure(int code, WPARAM wParam, LPARAM lParam) {
  tAppView* frame = the_app_view;
  if (!frame || code < 0 || code == HC_NOREMOVE || !frame->keyHandler_)
    return CallNextHookEx(frame ? frame->hook_ : nullptr, code, wParam, lParam);
  const bool release = (static_cast<uintptr_t>(lParam) & 0x80000000u) != 0;
  tEvent event(release ? WM_KEYUP : WM_KEYDOWN, wParam, lParam, frame);
  if (frame->keyHandler_(frame->keyTarget_, &event, release ? 0 : 1)) {
    tGUI& gui = tGUI::Get();
    PostMessageA(frame->GetHandle(), release ? gui.GetHotKeyReleaseMessage() : gui.GetHotKeyPressMessage(),
                 wParam, lParam);
    return 1;
  }
  return CallNextHookEx(frame->hook_, code, wParam, lParam);
}

void tAppView::ReplaceFont(tFont*& slot, int32_t& valueSlot, tFont* font, int32_t value) {
  tFont* copy = font ? new tFont(*font->GetLogFont()) : nullptr;
  if (copy) copy->AddRef();
  if (slot) slot->Release();
  slot = copy;
  valueSlot = value;
}

void tAppView::SetTextFont(tFont* font, int32_t value) {
  ReplaceFont(textFont_, textFontValue_, font, value);
}
void tAppView::SetPrintFont(tFont* font, int32_t value) {
  ReplaceFont(printFont_, printFontValue_, font, value);
}
void tAppView::SetTextPrintFont(tFont* font, int32_t value) {
  ReplaceFont(textPrintFont_, textPrintFontValue_, font, value);
}
void tAppView::SetEditorFont(tFont* font, int32_t value) {
  ReplaceFont(editorFont_, editorFontValue_, font, value);
}
void tAppView::SetEditorFont2(tFont* font, int32_t value) {
  ReplaceFont(editorFont2_, editorFont2Value_, font, value);
}

tPopUpView::tPopUpView(uint32_t flags, const tRect& area, tWindow* parent) : tView(parent) {
  DWORD style = WS_POPUP | WS_CLIPCHILDREN;
  if (flags & kSizable) style |= WS_BORDER | WS_THICKFRAME;
  if (flags & kSystemMenu) style |= WS_CAPTION | WS_SYSMENU;
  if (flags & kCaption) style |= WS_CAPTION;
  if (flags & kMinimizeBox) style |= WS_CAPTION | WS_MINIMIZEBOX;
  if (flags & kMaximizeBox) style |= WS_CAPTION | WS_MAXIMIZEBOX;
  tGUI::Get().CreateWindow(this, nullptr, style, area, 0);
}
