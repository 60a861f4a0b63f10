#pragma once
// A key as the user types it: pressed and released through the input queue (with Ctrl held
// around it when asked), so that the key state reads as it would, and the messages handled.

#include "platform/win32/message.h"
#include "platform/win32/test_seam.h"

inline void type_key(HWND window, WPARAM key, bool control) {
  const auto released = static_cast<LPARAM>(0xC0000001u);
  if (control) win32_post_input(window, WM_KEYDOWN, VK_CONTROL, 1);
  win32_post_input(window, WM_KEYDOWN, key, 1);
  win32_post_input(window, WM_KEYUP, key, released);
  if (control) win32_post_input(window, WM_KEYUP, VK_CONTROL, released);
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}
