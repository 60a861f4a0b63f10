// Text spacing of a device context: DrawTextExA's tab length and margins from DRAWTEXTPARAMS,
// and the character extra of SetTextCharacterExtra in measuring and drawing.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/platform/win32/win32_test_support.h"

namespace text_spacing_test {

namespace {

class TextSpacingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateCompatibleBitmap(dc_, kWidth, kHeight);
    SelectObject(dc_, bitmap_);
    font_ = CreateFontA(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, NONANTIALIASED_QUALITY, 0, "Arial");
    SelectObject(dc_, font_);
    SetBkMode(dc_, TRANSPARENT);
    Clear();
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc_, &metrics);
    average_ = metrics.tmAveCharWidth;
  }
  void TearDown() override {
    DeleteDC(dc_);
    DeleteObject(bitmap_);
    DeleteObject(font_);
  }
  void Clear() {
    RECT all{0, 0, kWidth, kHeight};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  // Leftmost and rightmost columns with a dark pixel; -1 when none.
  std::pair<int, int> ink() const {
    int first = -1;
    int last = -1;
    for (int x = 0; x < kWidth; ++x)
      for (int y = 0; y < kHeight; ++y)
        if (GetPixel(dc_, x, y) != RGB(255, 255, 255)) {
          if (first < 0) first = x;
          last = x;
          break;
        }
    return {first, last};
  }
  int width_of(const char* text) {
    SIZE size{};
    GetTextExtentPoint32A(dc_, text, static_cast<int>(std::strlen(text)), &size);
    return size.cx;
  }
  static constexpr int kWidth = 300;
  static constexpr int kHeight = 40;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HFONT font_ = nullptr;
  int average_ = 0;
};

TEST_F(TextSpacingTest, TabLengthFromTheRecordOrTheFormat) {
  struct tCase {
    const char* name;
    UINT format;
    int tabLength;  // the record's, or -1 for no record
    int expectedTab;
  };
  const std::vector<tCase> cases = {
      {"record", DT_EXPANDTABS | DT_TABSTOP | DT_NOPREFIX | DT_CALCRECT, 4, 4},
      {"record without a length: eight", DT_EXPANDTABS | DT_CALCRECT, 0, 8},
      {"high byte of the format", DT_EXPANDTABS | DT_TABSTOP | (3u << 8), -1, 3},
      {"no tab stop flag: eight", DT_EXPANDTABS | DT_CALCRECT, -1, 8},
  };
  const int afterB = width_of("b");
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    DRAWTEXTPARAMS params{sizeof(DRAWTEXTPARAMS), c.tabLength, 0, 0, 0};
    RECT rect{0, 0, kWidth, kHeight};
    char text[] = "\tb";
    const int height = DrawTextExA(dc_, text, -1, &rect, c.format, c.tabLength >= 0 ? &params : nullptr);
    EXPECT_GT(height, 0);
    const int stop = c.expectedTab * average_;
    if (c.format & DT_CALCRECT) {
      // Measured, not drawn: the flags of the high byte kept their meaning beside the record.
      EXPECT_EQ(ink().first, -1);
      EXPECT_NEAR(rect.right, stop + afterB, 1);
    } else {
      EXPECT_NEAR(ink().first, stop, 2);
    }
  }
  // Beside a record, DT_NOPREFIX still keeps the "&".
  DRAWTEXTPARAMS params{sizeof(DRAWTEXTPARAMS), 4, 0, 0, 0};
  RECT withPrefix{0, 0, kWidth, kHeight};
  char ampersand[] = "&x";
  DrawTextExA(dc_, ampersand, -1, &withPrefix, DT_EXPANDTABS | DT_TABSTOP | DT_NOPREFIX | DT_CALCRECT,
              &params);
  EXPECT_NEAR(withPrefix.right, width_of("&x"), 1);
}

TEST_F(TextSpacingTest, MarginsInsideTheRectangle) {
  char text[] = "\xC3\xA9t\xC3\xA9";  // 3 characters, 5 bytes
  DRAWTEXTPARAMS params{sizeof(DRAWTEXTPARAMS), 0, 12, 30, 0};
  RECT measured{10, 0, kWidth, kHeight};
  DrawTextExA(dc_, text, -1, &measured, DT_CALCRECT | DT_SINGLELINE, &params);
  EXPECT_NEAR(measured.right, 10 + 12 + width_of(text) + 30, 1);  // the measure rounds up
  EXPECT_EQ(params.uiLengthDrawn, 5u);

  struct tCase {
    UINT align;
    int left;   // the ink starts at or after this column
    int right;  // and ends before this one
  };
  for (const tCase& c : std::vector<tCase>{{DT_LEFT, 22, 60}, {DT_RIGHT, 200, kWidth - 30}}) {
    SCOPED_TRACE(c.align);
    Clear();
    RECT rect{10, 0, kWidth, kHeight};
    params.uiLengthDrawn = 0;
    DrawTextExA(dc_, text, -1, &rect, c.align | DT_SINGLELINE, &params);
    const auto [first, last] = ink();
    EXPECT_GE(first, c.left);
    EXPECT_LT(last, c.right);
    EXPECT_EQ(params.uiLengthDrawn, 5u);
  }
  // Word breaks wrap inside the margins.
  RECT wrapped{0, 0, 20 + width_of("word word") - 1, kHeight};
  DRAWTEXTPARAMS narrow{sizeof(DRAWTEXTPARAMS), 0, 10, 10, 0};
  char words[] = "word word";
  const int oneLine = DrawTextExA(dc_, words, -1, &wrapped, DT_CALCRECT | DT_WORDBREAK, nullptr);
  const int twoLines = DrawTextExA(dc_, words, -1, &wrapped, DT_CALCRECT | DT_WORDBREAK, &narrow);
  EXPECT_EQ(twoLines, 2 * oneLine);
}

TEST_F(TextSpacingTest, CharacterExtraWidensMeasuringAndDrawing) {
  const int plain = width_of("abcd");
  EXPECT_EQ(SetTextCharacterExtra(dc_, 3), 0);
  EXPECT_EQ(GetTextCharacterExtra(dc_), 3);
  EXPECT_EQ(width_of("abcd"), plain + 4 * 3);
  // Kept by SaveDC and RestoreDC.
  const int saved = SaveDC(dc_);
  EXPECT_EQ(SetTextCharacterExtra(dc_, 10), 3);
  RestoreDC(dc_, saved);
  EXPECT_EQ(GetTextCharacterExtra(dc_), 3);
  // Drawn text spreads as measured.
  SetTextCharacterExtra(dc_, 0);
  Clear();
  TextOutA(dc_, 0, 0, "llll", 4);
  const int narrowEnd = ink().second;
  SetTextCharacterExtra(dc_, 10);
  Clear();
  TextOutA(dc_, 0, 0, "llll", 4);
  EXPECT_NEAR(ink().second, narrowEnd + 30, 1);  // three gaps before the last character
  // DrawTextA measures with it too.
  RECT rect{0, 0, kWidth, kHeight};
  DrawTextA(dc_, "abcd", -1, &rect, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(rect.right, plain + 4 * 10);
  EXPECT_EQ(SetTextCharacterExtra(nullptr, 1), static_cast<int>(0x80000000u));
}

}  // namespace

}  // namespace text_spacing_test
