/*
 * Shows the export's progress from the thread that does the copying. That thread runs no message
 * loop of its own, so the constructor, Caption and Percent end in Repaint, which keeps the window
 * drawn.
 */
#include "programs/dictjet/progress_window.h"

#include "platform/win32/common_controls.h"
#include "platform/win32/win32.h"

namespace {

constexpr const char* kWindowClass = "DictjetProgress";
constexpr int kWidth = 360;
constexpr int kHeight = 90;

LRESULT progress_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

tJetProgressWindow::tJetProgressWindow() {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = progress_procedure;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_WAIT);
  windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  windowClass.lpszClassName = kWindowClass;
  RegisterClassA(&windowClass);
  const int left = (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2;
  window_ = CreateWindowExA(0, kWindowClass, "dictjet", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, left, top,
                            kWidth, kHeight, nullptr, nullptr, nullptr, nullptr);
  // Without a window both handles stay null, the other methods skip their work, and the export
  // runs on unseen.
  if (window_ == nullptr) return;
  RECT client{};
  GetClientRect(window_, &client);
  // Leaves 12 pixels at the left and right and centres the 22 pixel bar in the client height: a
  // height of 50 puts it at 14.
  bar_ = CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, 12, (client.bottom - 22) / 2,
                         client.right - 24, 22, window_, nullptr, nullptr, nullptr);
  SendMessageA(bar_, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
  Repaint();
}

tJetProgressWindow::~tJetProgressWindow() {
  // Destroying the window destroys its child, the bar, as well.
  if (window_) DestroyWindow(window_);
}

void tJetProgressWindow::Caption(const std::string& text) {
  if (window_) SetWindowTextA(window_, text.c_str());
  Repaint();
}

void tJetProgressWindow::Percent(float percent) {
  // The bar takes whole steps, so 37.5 shows as 37.
  if (bar_) SendMessageA(bar_, PBM_SETPOS, static_cast<WPARAM>(percent), 0);
  Repaint();
}

void tJetProgressWindow::Repaint() {
  if (!window_) return;
  // Paints the window at once; the loop below then handles waiting messages without blocking when
  // there are none.
  UpdateWindow(window_);
  MSG message{};
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}
