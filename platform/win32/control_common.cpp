// Registration of the common control classes and the helpers they share.

#include <cstring>

#include "platform/win32/common_controls_private.h"

using namespace win32;

namespace {

struct tCommonClass {
  const char* name;
  WNDPROC procedure;
  int background;  // system colour
  UINT style;
};

}  // namespace

void win32::register_common_control_classes() {
  static const tCommonClass kClasses[] = {
      {TOOLBARCLASSNAMEA, toolbar_procedure, COLOR_BTNFACE, CS_DBLCLKS},
      {TOOLTIPS_CLASSA, tooltip_procedure, COLOR_INFOBK, CS_SAVEBITS},
      {STATUSCLASSNAMEA, status_bar_procedure, COLOR_BTNFACE, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW},
      {WC_HEADERA, header_procedure, COLOR_BTNFACE, CS_DBLCLKS},
      {PROGRESS_CLASSA, progress_procedure, COLOR_BTNFACE, CS_HREDRAW | CS_VREDRAW},
      {WC_TABCONTROLA, tab_procedure, COLOR_BTNFACE, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW},
  };
  for (const tCommonClass& entry : kClasses) {
    WNDCLASSA windowClass{};
    windowClass.style = entry.style | CS_GLOBALCLASS;
    windowClass.lpfnWndProc = entry.procedure;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(entry.background + 1));
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = entry.name;
    RegisterClassA(&windowClass);
  }
}

void InitCommonControls() {}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* controls) {
  return controls != nullptr ? TRUE : FALSE;
}

HFONT win32::control_font(HWND control) {
  if (tControl* record = find_control(control); record != nullptr && record->font != nullptr)
    return record->font;
  return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void win32::draw_frame_3d(HDC dc, const RECT& rect, bool raised) {
  if (rect.right - rect.left < 2 || rect.bottom - rect.top < 2) return;
  HBRUSH light = GetSysColorBrush(raised ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW);
  HBRUSH dark = GetSysColorBrush(raised ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
  const RECT top{rect.left, rect.top, rect.right, rect.top + 1};
  const RECT left{rect.left, rect.top, rect.left + 1, rect.bottom};
  const RECT bottom{rect.left, rect.bottom - 1, rect.right, rect.bottom};
  const RECT right{rect.right - 1, rect.top, rect.right, rect.bottom};
  FillRect(dc, &top, light);
  FillRect(dc, &left, light);
  FillRect(dc, &bottom, dark);
  FillRect(dc, &right, dark);
}

SIZE win32::control_text_size(HWND control, const std::string& text) {
  SIZE size{0, 0};
  HDC dc = GetDC(control);
  if (dc == nullptr) return size;
  HGDIOBJ previous = SelectObject(dc, control_font(control));
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  if (!text.empty()) GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
  size.cy = metrics.tmHeight;
  SelectObject(dc, previous);
  ReleaseDC(control, dc);
  return size;
}

std::vector<std::string> win32::split_string_list(LPCSTR list) {
  std::vector<std::string> strings;
  if (list == nullptr) return strings;
  while (*list != '\0') {
    strings.emplace_back(list);
    list += std::strlen(list) + 1;
  }
  return strings;
}

void win32::place_bar(HWND bar, int height, bool bottom) {
  const HWND parent = GetParent(bar);
  RECT room{};
  if (parent == nullptr || !GetClientRect(parent, &room)) return;
  if (GetWindowLongPtrA(bar, GWL_STYLE) & CCS_NOPARENTALIGN) {
    RECT own{};
    GetWindowRect(bar, &own);
    POINT corner{own.left, own.top};
    ScreenToClient(parent, &corner);
    MoveWindow(bar, corner.x, corner.y, own.right - own.left, height, TRUE);
  } else {
    MoveWindow(bar, 0, bottom ? room.bottom - height : 0, room.right, height, TRUE);
  }
}

HWND win32::create_owned_tooltip(HWND owner) {
  return CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                         CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, nullptr, nullptr);
}

void win32::set_tooltip_rect_tool(HWND tooltip, HWND control, UINT_PTR id, const RECT& rect) {
  if (tooltip == nullptr) return;
  TOOLINFOA tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = control;
  tool.uId = id;
  tool.rect = rect;
  tool.lpszText = LPSTR_TEXTCALLBACKA;
  if (!SendMessageA(tooltip, TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&tool)))
    SendMessageA(tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

void win32::remove_tooltip_tool(HWND tooltip, HWND control, UINT_PTR id) {
  if (tooltip == nullptr) return;
  TOOLINFOA tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = control;
  tool.uId = id;
  SendMessageA(tooltip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

void win32::relay_to_tooltip(HWND tooltip, HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  if (tooltip == nullptr || !IsWindow(tooltip)) return;
  MSG relayed{};
  relayed.hwnd = control;
  relayed.message = message;
  relayed.wParam = wParam;
  relayed.lParam = lParam;
  SendMessageA(tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}
