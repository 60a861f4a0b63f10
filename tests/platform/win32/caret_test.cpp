// The caret: one per program, nested hiding, drawn over what the window shows and never into
// its buffer; ScrollWindow.

#include "platform/win32/caret.h"

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <string>

#include "platform/win32/test_seam.h"
#include "tests/platform/win32/win32_test_support.h"

namespace caret_test {

namespace {

class CaretTest : public ::testing::Test {
 protected:
  void SetUp() override {
    use_offscreen_platform();
    window_ = make_recording_window(100, 60);
    pump_messages();
    win32_set_caret_blinking(FALSE);
  }
  void TearDown() override {
    DestroyCaret();
    DestroyWindow(window_);
    win32_set_caret_blinking(TRUE);
  }
  // A pixel of the window as it is shown (caret included).
  QColor Shown(int x, int y) {
    const std::string file = (std::filesystem::temp_directory_path() / "dalvo-caret-grab.png").string();
    EXPECT_TRUE(win32_grab_window(window_, file.c_str()));
    const QImage picture(QString::fromStdString(file));
    std::filesystem::remove(file);
    RECT outer{};
    GetWindowRect(window_, &outer);
    POINT origin{0, 0};
    ClientToScreen(window_, &origin);
    return picture.pixelColor(x + origin.x - outer.left, y + origin.y - outer.top);
  }
  HWND window_ = nullptr;
};

}  // namespace

TEST_F(CaretTest, OneCaretShownAfterAsManyShowsAsHides) {
  EXPECT_FALSE(ShowCaret(window_));  // no caret yet
  ASSERT_TRUE(CreateCaret(window_, nullptr, 2, 12));
  EXPECT_EQ(win32_caret_window(), window_);
  EXPECT_FALSE(win32_caret_visible());  // a new caret starts hidden
  EXPECT_TRUE(ShowCaret(window_));
  EXPECT_TRUE(win32_caret_visible());
  EXPECT_TRUE(HideCaret(window_));
  EXPECT_TRUE(HideCaret(nullptr));
  EXPECT_TRUE(ShowCaret(window_));
  EXPECT_FALSE(win32_caret_visible());
  EXPECT_TRUE(ShowCaret(window_));
  EXPECT_TRUE(win32_caret_visible());
  EXPECT_TRUE(SetCaretPos(30, 20));
  POINT where{};
  ASSERT_TRUE(GetCaretPos(&where));
  EXPECT_EQ(where.x, 30);
  EXPECT_EQ(where.y, 20);
  // Another window's caret replaces it.
  const HWND other = make_recording_window(50, 50);
  ASSERT_TRUE(CreateCaret(other, nullptr, 1, 5));
  EXPECT_EQ(win32_caret_window(), other);
  EXPECT_FALSE(ShowCaret(window_));
  EXPECT_TRUE(DestroyCaret());
  EXPECT_EQ(win32_caret_window(), nullptr);
  EXPECT_FALSE(GetCaretPos(&where));
  DestroyWindow(other);
}

TEST_F(CaretTest, TheCaretIsDrawnOverTheShownWindowNeverIntoItsBuffer) {
  const HDC dc = GetDC(window_);
  const RECT all{0, 0, 100, 60};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ASSERT_TRUE(CreateCaret(window_, nullptr, 3, 10));
  SetCaretPos(40, 10);
  ShowCaret(window_);
  // Shown: the caret inverts the white under it; the buffer itself stays white.
  EXPECT_EQ(Shown(41, 15), QColor(0, 0, 0));
  EXPECT_EQ(Shown(45, 15), QColor(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 41, 15), RGB(255, 255, 255));
  HideCaret(window_);
  EXPECT_EQ(Shown(41, 15), QColor(255, 255, 255));
  ReleaseDC(window_, dc);
}

TEST_F(CaretTest, ScrollWindowMovesThePixelsAndInvalidatesTheUncoveredBand) {
  const HDC dc = GetDC(window_);
  const RECT white{0, 0, 100, 60};
  FillRect(dc, &white, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  const RECT box{0, 20, 10, 30};
  FillRect(dc, &box, blue);
  DeleteObject(blue);
  ValidateRect(window_, nullptr);
  // Up by 10 within the band right of x 0..100, top 10.
  const RECT area{0, 10, 100, 60};
  ASSERT_TRUE(ScrollWindow(window_, 0, -10, &area, &area));
  EXPECT_EQ(GetPixel(dc, 5, 15), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 5, 25), RGB(255, 255, 255));
  RECT update{};
  ASSERT_TRUE(GetUpdateRect(window_, &update, FALSE));
  EXPECT_EQ(update.top, 50);
  EXPECT_EQ(update.bottom, 60);
  ReleaseDC(window_, dc);
}

}  // namespace caret_test
