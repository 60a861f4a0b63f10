#pragma once
// Shared pieces of the Win32 layer tests: the offscreen platform, a recording window class and
// a loop helper.

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win32/win32.h"

// Runs before the first window: Qt must not look for a display.
inline void use_offscreen_platform() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
}

// Messages a recording procedure saw, by window.
struct tSeenMessage {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

std::vector<tSeenMessage>& seen_messages();

// A class whose procedure records every message and then calls DefWindowProcA. Registered
// once per process under the returned name.
const char* recording_class();

// A visible top-level window of the recording class, client area width x height.
HWND make_recording_window(int width = 200, int height = 150);

// Dispatches queued messages without waiting until none are left (at most maxMessages).
int pump_messages(int maxMessages = 1000);

// Numbers of the messages recorded for one window, in order, keeping only those in `filter`
// (empty: all).
std::vector<UINT> messages_for(HWND window, const std::vector<UINT>& filter = {});

// The notification codes of the WM_COMMAND messages recorded from one control, in order.
std::vector<WORD> notifications(HWND control);

// A visible top-level parent window of a class registered once under className with procedure.
HWND make_parent_window(const char* className, WNDPROC procedure, int width, int height);
