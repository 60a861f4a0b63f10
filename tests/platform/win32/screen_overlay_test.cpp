// The screen overlay that drawing on the screen's device context lands on: it starts as the
// windows beneath show, XOR marks drawn twice restore it and it goes; a window painting beneath
// shows through; measuring on the screen's context makes none.

#include <gtest/gtest.h>

#include "platform/win32/test_seam.h"
#include "tests/platform/win32/win32_test_support.h"

namespace screen_overlay_test {

namespace {

class ScreenOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    use_offscreen_platform();
    window_ = make_recording_window(200, 150);
    pump_messages();  // painted once (its background), then filled
    fill(window_, RGB(40, 120, 200));
    POINT origin{0, 0};
    ClientToScreen(window_, &origin);
    origin_ = origin;
  }
  void TearDown() override { DestroyWindow(window_); }
  static void fill(HWND window, COLORREF colour) {
    const HDC dc = GetDC(window);
    const HBRUSH brush = CreateSolidBrush(colour);
    RECT client{};
    GetClientRect(window, &client);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    ReleaseDC(window, dc);
  }
  // A white XOR line across the window, drawn on the screen.
  void XorLine() {
    const HDC screen = GetDC(nullptr);
    const HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    const HGDIOBJ previous = SelectObject(screen, pen);
    SetROP2(screen, R2_XORPEN);
    MoveToEx(screen, origin_.x + 10, origin_.y + 50, nullptr);
    LineTo(screen, origin_.x + 150, origin_.y + 50);
    SelectObject(screen, previous);
    DeleteObject(pen);
    ReleaseDC(nullptr, screen);
  }
  COLORREF ScreenPixel(int x, int y) {
    const HDC screen = GetDC(nullptr);
    const COLORREF pixel = GetPixel(screen, origin_.x + x, origin_.y + y);
    ReleaseDC(nullptr, screen);
    return pixel;
  }
  HWND window_ = nullptr;
  POINT origin_{};
};

TEST_F(ScreenOverlayTest, XorMarksShowOverTheWindowsAndDrawnTwiceLeaveNothing) {
  EXPECT_FALSE(win32_screen_overlay_shown(nullptr));
  XorLine();
  RECT area{};
  ASSERT_TRUE(win32_screen_overlay_shown(&area));
  EXPECT_EQ(area.right - area.left, GetSystemMetrics(SM_CXSCREEN));
  // On the line the window's colour XOR white, beside it the window as it is.
  EXPECT_EQ(ScreenPixel(60, 50), RGB(255 - 40, 255 - 120, 255 - 200));
  EXPECT_EQ(ScreenPixel(60, 51), RGB(40, 120, 200));
  XorLine();
  EXPECT_FALSE(win32_screen_overlay_shown(nullptr));
}

TEST_F(ScreenOverlayTest, AWindowPaintingBeneathShowsThroughTheMarks) {
  XorLine();
  ASSERT_TRUE(win32_screen_overlay_shown(nullptr));
  fill(window_, RGB(250, 250, 0));  // paints over the line, as on a real screen
  EXPECT_EQ(ScreenPixel(60, 51), RGB(250, 250, 0));
  EXPECT_EQ(ScreenPixel(60, 50), RGB(250, 250, 0));
  EXPECT_FALSE(win32_screen_overlay_shown(nullptr));  // no mark left
}

TEST_F(ScreenOverlayTest, MeasuringOnTheScreenMakesNoOverlay) {
  const HDC screen = GetDC(nullptr);
  EXPECT_GT(GetDeviceCaps(screen, LOGPIXELSX), 0);
  EXPECT_EQ(GetDeviceCaps(screen, HORZRES), GetSystemMetrics(SM_CXSCREEN));
  SIZE size{};
  EXPECT_TRUE(GetTextExtentPoint32A(screen, "Width", 5, &size));
  EXPECT_FALSE(win32_screen_overlay_shown(nullptr));
  ReleaseDC(nullptr, screen);
  EXPECT_FALSE(win32_screen_overlay_shown(nullptr));
}

}  // namespace

}  // namespace screen_overlay_test
