// Painting: WM_PAINT through the loop into the window's buffer, drawing through GetDC outside
// it, update regions, background erasing, scrolling and grabs of what is shown.

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "platform/win32/test_seam.h"
#include "tests/platform/win32/win32_test_support.h"

namespace paint_test {

namespace {

COLORREF paint_colour = RGB(255, 0, 0);
bool paint_fills = true;
int paint_count = 0;

LRESULT painting_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    ++paint_count;
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(window, &paint);
    if (paint_fills) {
      RECT client{};
      GetClientRect(window, &client);
      const HBRUSH brush = CreateSolidBrush(paint_colour);
      FillRect(dc, &client, brush);  // clipped to the update region
      DeleteObject(brush);
    }
    EndPaint(window, &paint);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

class PaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static const bool registered = [] {
      WNDCLASSA windowClass{};
      windowClass.lpfnWndProc = painting_procedure;
      windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
      windowClass.lpszClassName = "TestPainting";
      return RegisterClassA(&windowClass) != 0;
    }();
    ASSERT_TRUE(registered);
    paint_colour = RGB(255, 0, 0);
    paint_fills = true;
    paint_count = 0;
    window_ = CreateWindowExA(0, "TestPainting", "Painting", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80, nullptr,
                              nullptr, nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override { DestroyWindow(window_); }

  COLORREF Pixel(int x, int y) {
    const HDC dc = GetDC(window_);
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(window_, dc);
    return colour;
  }

  HWND window_ = nullptr;
};

TEST_F(PaintTest, FirstPaintComesThroughTheLoop) {
  EXPECT_EQ(paint_count, 0);  // nothing is painted before the loop runs
  pump_messages();
  EXPECT_EQ(paint_count, 1);
  EXPECT_EQ(Pixel(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(Pixel(99, 79), RGB(255, 0, 0));
  RECT update{};
  EXPECT_FALSE(GetUpdateRect(window_, &update, FALSE));
  pump_messages();
  EXPECT_EQ(paint_count, 1);  // validated: no second WM_PAINT
}

TEST_F(PaintTest, PaintIsClippedToTheUpdateRegion) {
  pump_messages();
  paint_colour = RGB(0, 255, 0);
  const RECT area{10, 10, 30, 30};
  InvalidateRect(window_, &area, FALSE);
  RECT update{};
  ASSERT_TRUE(GetUpdateRect(window_, &update, FALSE));
  EXPECT_TRUE(EqualRect(&update, &area));
  UpdateWindow(window_);  // sends WM_PAINT at once
  EXPECT_EQ(paint_count, 2);
  EXPECT_EQ(Pixel(10, 10), RGB(0, 255, 0));
  EXPECT_EQ(Pixel(29, 29), RGB(0, 255, 0));
  EXPECT_EQ(Pixel(30, 30), RGB(255, 0, 0));
  EXPECT_EQ(Pixel(50, 50), RGB(255, 0, 0));
}

TEST_F(PaintTest, EraseUsesTheClassBackground) {
  pump_messages();
  paint_fills = false;
  InvalidateRect(window_, nullptr, TRUE);
  pump_messages();
  EXPECT_EQ(Pixel(40, 40), RGB(255, 255, 255));
  InvalidateRect(window_, nullptr, FALSE);  // no erase: the old pixels stay
  paint_fills = true;
  paint_colour = RGB(0, 0, 255);
  ValidateRect(window_, nullptr);  // taken back before the loop sees it
  pump_messages();
  EXPECT_EQ(Pixel(40, 40), RGB(255, 255, 255));
}

TEST_F(PaintTest, HiddenWindowsAreNotPainted) {
  ShowWindow(window_, SW_HIDE);
  pump_messages();
  EXPECT_EQ(paint_count, 0);
  ShowWindow(window_, SW_SHOW);
  pump_messages();
  EXPECT_EQ(paint_count, 1);
}

TEST_F(PaintTest, DrawingOutsidePaintIsShownAndGrabbed) {
  pump_messages();
  const HDC dc = GetDC(window_);
  const HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
  const RECT box{20, 20, 40, 30};
  FillRect(dc, &box, brush);
  DeleteObject(brush);
  ReleaseDC(window_, dc);
  EXPECT_EQ(Pixel(25, 25), RGB(0, 0, 255));
  const auto folder = std::filesystem::temp_directory_path() / ("win32_grab_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string file = (folder / "window.png").string();
  ASSERT_TRUE(win32_grab_window(window_, file.c_str()));
  const QImage shown(QString::fromStdString(file));
  ASSERT_FALSE(shown.isNull());
  EXPECT_EQ(shown.size(), QSize(100, 80));
  EXPECT_EQ(shown.pixelColor(25, 25), QColor(0, 0, 255));
  EXPECT_EQ(shown.pixelColor(60, 60), QColor(255, 0, 0));
  std::filesystem::remove_all(folder);
}

TEST_F(PaintTest, ScrollMovesPixelsAndInvalidatesTheUncoveredStrip) {
  pump_messages();
  const HDC dc = GetDC(window_);
  const HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
  const RECT box{0, 0, 10, 10};
  FillRect(dc, &box, brush);
  DeleteObject(brush);
  ReleaseDC(window_, dc);
  RECT uncovered{};
  ScrollWindowEx(window_, 5, 0, nullptr, nullptr, nullptr, &uncovered, SW_INVALIDATE);
  EXPECT_EQ(Pixel(12, 5), RGB(0, 0, 255));
  EXPECT_EQ(uncovered.left, 0);
  EXPECT_EQ(uncovered.right, 5);
  EXPECT_EQ(uncovered.bottom, 80);
  RECT update{};
  ASSERT_TRUE(GetUpdateRect(window_, &update, FALSE));
  EXPECT_TRUE(EqualRect(&update, &uncovered));
}

TEST(OwnDcTest, OwnContextKeepsItsStateBetweenUses) {
  WNDCLASSA windowClass{};
  windowClass.style = CS_OWNDC;
  windowClass.lpfnWndProc = painting_procedure;
  windowClass.lpszClassName = "TestOwnDc";
  ASSERT_NE(RegisterClassA(&windowClass), 0);
  const HWND window = CreateWindowExA(0, "TestOwnDc", "", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr,
                                      nullptr, nullptr, nullptr);
  const HDC first = GetDC(window);
  SetMapMode(first, MM_ANISOTROPIC);
  ReleaseDC(window, first);
  const HDC second = GetDC(window);
  EXPECT_EQ(second, first);
  EXPECT_EQ(GetMapMode(second), MM_ANISOTROPIC);
  ReleaseDC(window, second);
  SetMapMode(second, MM_TEXT);
  paint_fills = true;
  paint_colour = RGB(1, 2, 3);
  pump_messages();  // WM_PAINT draws through the same context, clipped to the update
  const HDC third = GetDC(window);
  EXPECT_EQ(GetPixel(third, 5, 5), RGB(1, 2, 3));
  RECT clip{};
  EXPECT_EQ(GetClipBox(third, &clip), SIMPLEREGION);  // the paint clip is gone again
  EXPECT_EQ(clip.right, 40);
  ReleaseDC(window, third);
  DestroyWindow(window);
  EXPECT_EQ(GetMapMode(first), 0);  // the context went with the window
}

}  // namespace

}  // namespace paint_test
