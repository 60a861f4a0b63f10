#pragma once
// A parent window for the common control tests: it records every WM_NOTIFY (with the item and
// width of header notices), WM_COMMAND and WM_DRAWITEM, answers chosen notification codes, and
// gives tooltip texts by identifier.

#include <map>
#include <string>
#include <vector>

#include "platform/win32/common_controls.h"
#include "tests/platform/win32/win32_test_support.h"

struct tNotice {
  HWND from;
  UINT_PTR id;
  UINT code;
  int item;   // header notices: iItem
  int width;  // header notices with an item record: its cxy
};

struct tNoticeParent {
  std::vector<tNotice> notices;
  std::map<UINT, LRESULT> answers;           // code -> what the parent answers
  std::map<UINT_PTR, std::string> tipTexts;  // tooltip identifier -> text copied into szText
  bool tipByPointer = false;                 // answer by pointing lpszText at the text instead
  std::vector<DRAWITEMSTRUCT> draws;
  std::vector<WPARAM> commands;  // wParam of WM_COMMAND
  int eraseSplit = -1;           // >= 0: WM_ERASEBKGND paints red left of this x, blue right of it
};

inline tNoticeParent& notice_parent() {
  static tNoticeParent state;
  return state;
}

inline LRESULT notice_parent_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  tNoticeParent& state = notice_parent();
  if (message == WM_NOTIFY) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    tNotice notice{header->hwndFrom, header->idFrom, header->code, -1, -1};
    if (header->code <= HDN_FIRST && header->code > HDN_FIRST - 100) {
      auto* item = reinterpret_cast<NMHEADERA*>(lParam);
      notice.item = item->iItem;
      if (item->pitem != nullptr) notice.width = item->pitem->cxy;
    }
    state.notices.push_back(notice);
    if (header->code == TTN_NEEDTEXTA) {
      auto* request = reinterpret_cast<NMTTDISPINFOA*>(lParam);
      auto text = state.tipTexts.find(header->idFrom);
      if (text != state.tipTexts.end() && state.tipByPointer)
        request->lpszText = const_cast<LPSTR>(text->second.c_str());
      else if (text != state.tipTexts.end())
        text->second.copy(request->szText, sizeof request->szText - 1);
    }
    auto answer = state.answers.find(header->code);
    return answer != state.answers.end() ? answer->second : 0;
  }
  if (message == WM_COMMAND) state.commands.push_back(wParam);
  if (message == WM_ERASEBKGND && state.eraseSplit >= 0) {
    RECT client{};
    GetClientRect(window, &client);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    const RECT left{0, 0, state.eraseSplit, client.bottom};
    const RECT right{state.eraseSplit, 0, client.right, client.bottom};
    FillRect(reinterpret_cast<HDC>(wParam), &left, red);
    FillRect(reinterpret_cast<HDC>(wParam), &right, blue);
    DeleteObject(red);
    DeleteObject(blue);
    return TRUE;
  }
  if (message == WM_DRAWITEM) {
    state.draws.push_back(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    return TRUE;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// A visible parent of the recording procedure; its record starts empty.
inline HWND make_notice_parent(int width = 400, int height = 300) {
  notice_parent() = tNoticeParent{};
  return make_parent_window("CommonControlTestParent", notice_parent_procedure, width, height);
}

// The codes the parent heard from one sender, in order.
inline std::vector<UINT> notice_codes(HWND from) {
  std::vector<UINT> codes;
  for (const tNotice& notice : notice_parent().notices)
    if (notice.from == from) codes.push_back(notice.code);
  return codes;
}

inline LPARAM at_point(int x, int y) {
  return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

inline void click_at(HWND control, int x, int y) {
  SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, at_point(x, y));
  SendMessageA(control, WM_LBUTTONUP, 0, at_point(x, y));
}

inline std::string window_text(HWND window) {
  char buffer[256] = {};
  GetWindowTextA(window, buffer, sizeof buffer);
  return buffer;
}
