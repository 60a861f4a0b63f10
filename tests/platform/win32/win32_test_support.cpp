#include "tests/platform/win32/win32_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

LRESULT recording_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  seen_messages().push_back({window, message, wParam, lParam});
  return DefWindowProcA(window, message, wParam, lParam);
}

// Every test process starts on the offscreen platform.
const bool offscreen_ready = [] {
  use_offscreen_platform();
  return true;
}();

}  // namespace

std::vector<tSeenMessage>& seen_messages() {
  static std::vector<tSeenMessage> messages;
  return messages;
}

const char* recording_class() {
  static const char* name = [] {
    WNDCLASSA windowClass{};
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = recording_procedure;
    windowClass.cbWndExtra = 16;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = "TestRecording";
    EXPECT_NE(RegisterClassA(&windowClass), 0);
    return "TestRecording";
  }();
  return name;
}

HWND make_recording_window(int width, int height) {
  return CreateWindowExA(0, recording_class(), "Recording", WS_POPUP | WS_VISIBLE, 10, 10, width, height,
                         nullptr, nullptr, nullptr, nullptr);
}

int pump_messages(int maxMessages) {
  int count = 0;
  MSG message{};
  while (count < maxMessages && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
    ++count;
  }
  return count;
}

std::vector<UINT> messages_for(HWND window, const std::vector<UINT>& filter) {
  std::vector<UINT> numbers;
  for (const tSeenMessage& seen : seen_messages())
    if (seen.window == window &&
        (filter.empty() || std::find(filter.begin(), filter.end(), seen.message) != filter.end()))
      numbers.push_back(seen.message);
  return numbers;
}

std::vector<WORD> notifications(HWND control) {
  std::vector<WORD> codes;
  for (const tSeenMessage& seen : seen_messages())
    if (seen.message == WM_COMMAND && reinterpret_cast<HWND>(seen.lParam) == control)
      codes.push_back(HIWORD(seen.wParam));
  return codes;
}

HWND make_parent_window(const char* className, WNDPROC procedure, int width, int height) {
  static std::set<std::string> registered;
  if (registered.insert(className).second) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.lpszClassName = className;
    EXPECT_NE(RegisterClassA(&windowClass), 0) << className;
  }
  return CreateWindowExA(0, className, "", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr,
                         nullptr, nullptr);
}
