#pragma once
// MDI: the "MDICLIENT" window class (over a Qt MDI area) that holds a frame's document windows,
// its WM_MDI* messages, and the default procedures of frames and MDI children.

#include "platform/win32/window.h"

struct CLIENTCREATESTRUCT {
  HMENU hWindowMenu;
  UINT idFirstChild;
};

struct MDICREATESTRUCTA {
  LPCSTR szClass;
  LPCSTR szTitle;
  HINSTANCE hOwner;
  int x;
  int y;
  int cx;
  int cy;
  DWORD style;
  LPARAM lParam;  // reaches the child's WM_CREATE through CREATESTRUCTA.lpCreateParams
};

inline constexpr UINT MDITILE_VERTICAL = 0x0000;
inline constexpr UINT MDITILE_HORIZONTAL = 0x0001;
inline constexpr DWORD MDIS_ALLCHILDSTYLES = 0x0001;

// The frame's default procedure: WM_SIZE fits the client to the frame, WM_SETFOCUS passes the
// focus to the client, the rest goes to DefWindowProcA.
LRESULT DefFrameProcA(HWND frame, HWND client, UINT message, WPARAM wParam, LPARAM lParam);

// An MDI child's default procedure: WM_CLOSE asks the client to destroy the child, WM_SETTEXT
// also titles the child's frame, activation tells the client.
LRESULT DefMDIChildProcA(HWND child, UINT message, WPARAM wParam, LPARAM lParam);

// Ctrl+F4 closes and Ctrl+F6 moves to the next MDI child. TRUE when the message was used.
BOOL TranslateMDISysAccel(HWND client, LPMSG message);
