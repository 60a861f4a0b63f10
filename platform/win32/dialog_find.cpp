// FindTextA and ReplaceTextA: modeless windows of the layer built from its standard controls
// (so IsDialogMessage, subclassing and DestroyWindow work on them as on any window). They report
// to their owner through the registered message "commdlg_FindReplace".

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>

#include "platform/win32/common_dialogs_private.h"
#include "platform/win32/controls.h"
#include "platform/win32/message_box.h"
#include "platform/win32/test_seam.h"

using namespace win32;

namespace {

constexpr const char* kClassName = "DalvoFindReplace";
constexpr DWORD kOptionFlags = FR_DOWN | FR_WHOLEWORD | FR_MATCHCASE;
constexpr DWORD kActionFlags = FR_FINDNEXT | FR_REPLACE | FR_REPLACEALL | FR_DIALOGTERM;

// One open window: the caller's structure, which must outlive it.
struct tFindWindow {
  LPFINDREPLACEA record = nullptr;
  bool replace = false;
};

std::unordered_map<HWND, tFindWindow>& open_windows() {
  static std::unordered_map<HWND, tFindWindow> windows;
  return windows;
}

UINT find_message() {
  static const UINT message = RegisterWindowMessageA(FINDMSGSTRINGA);
  return message;
}

std::string item_text(HWND window, int id) {
  const HWND item = GetDlgItem(window, id);
  if (item == nullptr) return {};
  std::string text(static_cast<size_t>(GetWindowTextLengthA(item)) + 1, '\0');
  text.resize(static_cast<size_t>(GetWindowTextA(item, text.data(), static_cast<int>(text.size()))));
  return text;
}

bool checked(HWND window, int id) {
  const HWND item = GetDlgItem(window, id);
  return item != nullptr && SendMessageA(item, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Fills the caller's structure from the controls and tells the owner.
void report(HWND window, DWORD action) {
  auto found = open_windows().find(window);
  if (found == open_windows().end()) return;
  FINDREPLACEA& record = *found->second.record;
  if (action != FR_DIALOGTERM) {
    copy_text(item_text(window, FR_ID_FINDWHAT), record.lpstrFindWhat, record.wFindWhatLen);
    if (found->second.replace && record.lpstrReplaceWith != nullptr && record.wReplaceWithLen > 0)
      copy_text(item_text(window, FR_ID_REPLACEWITH), record.lpstrReplaceWith, record.wReplaceWithLen);
    DWORD options = 0;
    if (checked(window, FR_ID_WHOLEWORD)) options |= FR_WHOLEWORD;
    if (checked(window, FR_ID_MATCHCASE)) options |= FR_MATCHCASE;
    if (found->second.replace || GetDlgItem(window, FR_ID_DOWN) == nullptr)
      options |= record.Flags & FR_DOWN;  // no direction to choose: as given
    else if (checked(window, FR_ID_DOWN))
      options |= FR_DOWN;
    record.Flags = (record.Flags & ~(kOptionFlags | kActionFlags)) | options;
  } else {
    record.Flags &= ~kActionFlags;
  }
  record.Flags |= action;
  SendMessageA(record.hwndOwner, find_message(), 0, reinterpret_cast<LPARAM>(&record));
}

void enable_actions(HWND window) {
  const BOOL any = item_text(window, FR_ID_FINDWHAT).empty() ? FALSE : TRUE;
  for (int id : {IDOK, FR_ID_REPLACE, FR_ID_REPLACEALL})
    if (const HWND button = GetDlgItem(window, id)) EnableWindow(button, any);
}

LRESULT find_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case FR_ID_FINDWHAT:
          if (HIWORD(wParam) == EN_CHANGE) enable_actions(window);
          return 0;
        case IDOK:
          report(window, FR_FINDNEXT);
          return 0;
        case FR_ID_REPLACE:
          report(window, FR_REPLACE);
          return 0;
        case FR_ID_REPLACEALL:
          report(window, FR_REPLACEALL);
          return 0;
        case IDCANCEL:
          SendMessageA(window, WM_CLOSE, 0, 0);
          return 0;
        default:
          return 0;
      }
    case WM_CLOSE:
      report(window, FR_DIALOGTERM);
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      open_windows().erase(window);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

void register_class() {
  static const bool registered = [] {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = find_procedure;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1));
    windowClass.lpszClassName = kClassName;
    return RegisterClassA(&windowClass) != 0;
  }();
  (void)registered;
}

HWND add_control(HWND window, const char* className, const char* text, DWORD style, int id, int x, int y,
                 int width, int height) {
  const HWND control =
      CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, window,
                      reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
  SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
  return control;
}

// A check box for an option, left out (hide flag) or greyed (no flag).
void add_option(HWND window, DWORD flags, DWORD hide, DWORD disable, DWORD on, int id, const char* text,
                int x, int y, int width, DWORD style = BS_AUTOCHECKBOX) {
  if (flags & hide) return;
  const HWND box = add_control(window, WC_BUTTON, text, style | WS_TABSTOP, id, x, y, width, 20);
  SendMessageA(box, BM_SETCHECK, (flags & on) ? BST_CHECKED : BST_UNCHECKED, 0);
  if (flags & disable) EnableWindow(box, FALSE);
}

HWND open_window(LPFINDREPLACEA record, bool replace) {
  set_dialog_error(0);
  if (record == nullptr || record->hwndOwner == nullptr || !IsWindow(record->hwndOwner) ||
      record->lpstrFindWhat == nullptr) {
    set_dialog_error(CDERR_INITIALIZATION);
    return nullptr;
  }
  if (record->wFindWhatLen == 0 ||
      (replace && (record->lpstrReplaceWith == nullptr || record->wReplaceWithLen == 0))) {
    set_dialog_error(FRERR_BUFFERLENGTHZERO);
    return nullptr;
  }
  const DWORD flags = record->Flags;
  const std::string findText(record->lpstrFindWhat, strnlen(record->lpstrFindWhat, record->wFindWhatLen));
  win32_record_exchange(
      {replace ? "ReplaceText" : "FindText", replace ? "Replace" : "Find", findText, flags, 0, false, false});
  register_class();
  const int width = 370;
  const int height = replace ? 160 : 120;
  // Centred on the top-level window it searches for, inside the screen's work area.
  int x = 120;
  int y = 120;
  RECT outer{};
  const HWND root = record->hwndOwner != nullptr ? GetAncestor(record->hwndOwner, GA_ROOT) : nullptr;
  if (root != nullptr && GetWindowRect(root, &outer)) {
    x = outer.left + (outer.right - outer.left - width) / 2;
    y = outer.top + (outer.bottom - outer.top - height) / 2;
    RECT work{};
    if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) {
      x = std::max<int>(work.left, std::min<int>(x, work.right - width));
      y = std::max<int>(work.top, std::min<int>(y, work.bottom - height));
    }
  }
  const HWND window = CreateWindowExA(WS_EX_TOOLWINDOW, kClassName, replace ? "Replace" : "Find",
                                      WS_POPUP | WS_CAPTION | WS_SYSMENU, x, y, width, height,
                                      record->hwndOwner, nullptr, nullptr, nullptr);
  if (window == nullptr) {
    set_dialog_error(CDERR_DIALOGFAILURE);
    return nullptr;
  }
  open_windows()[window] = {record, replace};
  add_control(window, WC_STATIC, "Fi&nd what:", SS_LEFT, -1, 8, 14, 74, 16);
  add_control(window, WC_EDIT, findText.c_str(), ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, FR_ID_FINDWHAT, 84,
              10, 176, 22);
  int optionsTop = 44;
  if (replace) {
    const std::string replaceText(record->lpstrReplaceWith,
                                  strnlen(record->lpstrReplaceWith, record->wReplaceWithLen));
    add_control(window, WC_STATIC, "Re&place with:", SS_LEFT, -1, 8, 42, 74, 16);
    add_control(window, WC_EDIT, replaceText.c_str(), ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP,
                FR_ID_REPLACEWITH, 84, 38, 176, 22);
    optionsTop = 72;
  }
  add_option(window, flags, FR_HIDEWHOLEWORD, FR_NOWHOLEWORD, FR_WHOLEWORD, FR_ID_WHOLEWORD,
             "Match &whole word only", 8, optionsTop, 170);
  add_option(window, flags, FR_HIDEMATCHCASE, FR_NOMATCHCASE, FR_MATCHCASE, FR_ID_MATCHCASE, "Match &case", 8,
             optionsTop + 24, 170);
  if (!replace) {
    add_option(window, flags, FR_HIDEUPDOWN, FR_NOUPDOWN, 0, FR_ID_UP, "&Up", 162, optionsTop, 46,
               BS_AUTORADIOBUTTON | WS_GROUP);
    add_option(window, flags, FR_HIDEUPDOWN, FR_NOUPDOWN, FR_DOWN, FR_ID_DOWN, "&Down", 210, optionsTop, 58,
               BS_AUTORADIOBUTTON);
    if (!(flags & FR_HIDEUPDOWN) && !(flags & FR_DOWN))
      SendMessageA(GetDlgItem(window, FR_ID_UP), BM_SETCHECK, BST_CHECKED, 0);
  }
  add_control(window, WC_BUTTON, "&Find Next", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, IDOK, 272, 10, 84,
              24);
  int next = 38;
  if (replace) {
    add_control(window, WC_BUTTON, "&Replace", BS_PUSHBUTTON | WS_TABSTOP, FR_ID_REPLACE, 272, next, 84, 24);
    add_control(window, WC_BUTTON, "Replace &All", BS_PUSHBUTTON | WS_TABSTOP, FR_ID_REPLACEALL, 272,
                next + 28, 84, 24);
    next += 56;
  }
  add_control(window, WC_BUTTON, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL, 272, next, 84, 24);
  enable_actions(window);
  ShowWindow(window, SW_SHOW);
  if (const HWND edit = GetDlgItem(window, FR_ID_FINDWHAT)) {
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, 0, -1);
  }
  return window;
}

}  // namespace

HWND FindTextA(LPFINDREPLACEA dialog) {
  return open_window(dialog, false);
}

HWND ReplaceTextA(LPFINDREPLACEA dialog) {
  return open_window(dialog, true);
}
