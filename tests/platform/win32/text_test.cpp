// Text: fonts mapped to the Liberation faces, stable extents and metrics, output with alignment
// and background, and DrawTextA layout (word breaks, tabs, prefixes, DT_CALCRECT).

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/platform/win32/win32_test_support.h"

namespace text_test {

namespace {

// A memory context of its own size with a font selected.
class tTextCanvas {
 public:
  tTextCanvas(const char* face, LONG height, LONG weight = FW_NORMAL, int width = 200,
              int heightPixels = 100) {
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateCompatibleBitmap(dc_, width, heightPixels);
    SelectObject(dc_, bitmap_);
    const RECT all{0, 0, width, heightPixels};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    LOGFONTA logFont{};
    logFont.lfHeight = height;
    logFont.lfWeight = weight;
    std::strncpy(logFont.lfFaceName, face, LF_FACESIZE - 1);
    font_ = CreateFontIndirectA(&logFont);
    SelectObject(dc_, font_);
  }
  ~tTextCanvas() {
    SelectObject(dc_, GetStockObject(SYSTEM_FONT));
    DeleteObject(font_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  tTextCanvas(const tTextCanvas&) = delete;
  tTextCanvas& operator=(const tTextCanvas&) = delete;
  HDC dc() const { return dc_; }
  SIZE Extent(const char* text) const {
    SIZE size{};
    GetTextExtentPoint32A(dc_, text, static_cast<int>(std::strlen(text)), &size);
    return size;
  }
  // Bounding box of the pixels that are not white.
  RECT Ink(int width, int height) const {
    RECT box{width, height, -1, -1};
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (GetPixel(dc_, x, y) != RGB(255, 255, 255)) {
          box.left = std::min<LONG>(box.left, x);
          box.top = std::min<LONG>(box.top, y);
          box.right = std::max<LONG>(box.right, x + 1);
          box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    return box;
  }

 private:
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HFONT font_ = nullptr;
};

TEST(TextTest, ExtentsAreStableWithLiberationFonts) {
  // Measured once with the Liberation fonts at 96 dpi, unhinted and unkerned; a change here
  // moves every diagram's layout.
  struct tCase {
    const char* face;
    LONG height;
    LONG weight;
    const char* text;
    SIZE expected;
  };
  const std::vector<tCase> cases = {
      {"MS Sans Serif", -11, FW_NORMAL, "Customer", {48, 13}},
      {"Arial", -13, FW_NORMAL, "ENTITY_NAME", {91, 15}},
      {"Arial", -13, FW_BOLD, "ENTITY_NAME", {92, 15}},
      {"Times New Roman", -16, FW_NORMAL, "Relation", {54, 19}},
      {"Courier New", -12, FW_NORMAL, "CHAR(10)", {58, 14}},
      {"Arial", 16, FW_NORMAL, "Cell height", {66, 16}},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(std::string(test.face) + " " + test.text);
    tTextCanvas canvas(test.face, test.height, test.weight);
    const SIZE size = canvas.Extent(test.text);
    EXPECT_EQ(size.cx, test.expected.cx);
    EXPECT_EQ(size.cy, test.expected.cy);
  }
}

TEST(TextTest, WindowsFacesMapToTheirLiberationFonts) {
  struct tCase {
    const char* face;
    const char* mapped;
  };
  const std::vector<tCase> cases = {{"MS Sans Serif", "Liberation Sans"},
                                    {"ARIAL", "Liberation Sans"},
                                    {"Times New Roman", "Liberation Serif"},
                                    {"Courier New", "Liberation Mono"},
                                    {"No Such Face At All", "Liberation Sans"}};
  for (const tCase& test : cases) {
    tTextCanvas canvas(test.face, -12);
    char face[64] = {};
    GetTextFaceA(canvas.dc(), sizeof face, face);
    EXPECT_STREQ(face, test.mapped) << test.face;
  }
  tTextCanvas mono("Courier New", -12);
  EXPECT_EQ(mono.Extent("iiii").cx, mono.Extent("WWWW").cx);
  tTextCanvas sans("Arial", -12);
  EXPECT_LT(sans.Extent("iiii").cx, sans.Extent("WWWW").cx);
  EXPECT_EQ(sans.Extent("").cx, 0);
}

TEST(TextTest, MetricsAgreeWithTheRequestedHeight) {
  for (LONG height : {-8, -11, -13, -20, 12, 16, 30}) {
    SCOPED_TRACE(height);
    tTextCanvas canvas("Arial", height);
    TEXTMETRICA metrics{};
    ASSERT_TRUE(GetTextMetricsA(canvas.dc(), &metrics));
    EXPECT_EQ(metrics.tmHeight, metrics.tmAscent + metrics.tmDescent);
    if (height < 0)
      EXPECT_NEAR(metrics.tmHeight - metrics.tmInternalLeading, -height, 1);
    else
      EXPECT_NEAR(metrics.tmHeight, height, 1);
    EXPECT_GT(metrics.tmAveCharWidth, 0);
    EXPECT_GE(metrics.tmMaxCharWidth, metrics.tmAveCharWidth);
    EXPECT_EQ(canvas.Extent("Ag").cy, metrics.tmHeight);
  }
}

TEST(TextTest, ScaledMappingScalesFontsWithTheDrawing) {
  tTextCanvas canvas("Arial", -13);
  const SIZE plain = canvas.Extent("ENTITY_NAME");
  SetMapMode(canvas.dc(), MM_ANISOTROPIC);
  SetWindowExtEx(canvas.dc(), 100, 100, nullptr);
  SetViewportExtEx(canvas.dc(), 200, 200, nullptr);
  const SIZE zoomed = canvas.Extent("ENTITY_NAME");
  // In logical units the text keeps (nearly) its size; in pixels it doubles.
  EXPECT_NEAR(zoomed.cx, plain.cx, 2);
  EXPECT_NEAR(zoomed.cy, plain.cy, 1);
}

TEST(TextTest, TextOutAlignsAndPaintsBackground) {
  tTextCanvas canvas("Arial", -20);
  TEXTMETRICA metrics{};
  GetTextMetricsA(canvas.dc(), &metrics);
  SetBkMode(canvas.dc(), TRANSPARENT);
  SetTextColor(canvas.dc(), RGB(0, 0, 0));
  ASSERT_TRUE(TextOutA(canvas.dc(), 10, 10, "H", 1));
  const RECT top = canvas.Ink(200, 100);
  EXPECT_GE(top.left, 10);
  EXPECT_GE(top.top, 10);
  EXPECT_LE(top.bottom, 10 + metrics.tmAscent + 1);
  const RECT all{0, 0, 200, 100};
  FillRect(canvas.dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetTextAlign(canvas.dc(), TA_BASELINE | TA_RIGHT);
  TextOutA(canvas.dc(), 100, 50, "H", 1);
  const RECT baseline = canvas.Ink(200, 100);
  EXPECT_LE(baseline.right, 100);
  EXPECT_GE(baseline.right, 97);
  EXPECT_LE(baseline.bottom, 51);  // "H" sits on the baseline
  EXPECT_GE(baseline.bottom, 49);
  FillRect(canvas.dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetTextAlign(canvas.dc(), TA_LEFT | TA_TOP);
  SetBkMode(canvas.dc(), OPAQUE);
  SetBkColor(canvas.dc(), RGB(255, 255, 0));
  TextOutA(canvas.dc(), 0, 0, "ij", 2);
  EXPECT_EQ(GetPixel(canvas.dc(), 0, metrics.tmHeight - 1), RGB(255, 255, 0));
  const RECT clip{0, 0, 5, 5};
  FillRect(canvas.dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ExtTextOutA(canvas.dc(), 0, 0, ETO_CLIPPED, &clip, "WWW", 3, nullptr);
  const RECT clipped = canvas.Ink(200, 100);
  EXPECT_LE(clipped.right, 5);
  EXPECT_LE(clipped.bottom, 5);
}

TEST(TextTest, DrawTextBreaksWordsExpandsTabsAndStripsPrefixes) {
  tTextCanvas canvas("Arial", -13, FW_NORMAL, 300, 200);
  const HDC dc = canvas.dc();
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  struct tCase {
    const char* text;
    UINT format;
    LONG width;
    int lines;
  };
  const std::vector<tCase> cases = {
      {"one two three four five six", DT_WORDBREAK, 60, 3},
      {"one two three four five six", DT_SINGLELINE, 60, 1},
      {"first\nsecond\r\nthird", DT_LEFT, 300, 3},
      {"first\nsecond", DT_SINGLELINE, 300, 1},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.text);
    RECT rect{0, 0, test.width, 10};
    const int height = DrawTextA(dc, test.text, -1, &rect, test.format | DT_CALCRECT);
    EXPECT_EQ(height, test.lines * metrics.tmHeight);
    EXPECT_EQ(rect.bottom, test.lines * metrics.tmHeight);
  }
  RECT plain{0, 0, 300, 50};
  DrawTextA(dc, "File", -1, &plain, DT_CALCRECT | DT_SINGLELINE);
  RECT prefixed{0, 0, 300, 50};
  DrawTextA(dc, "&File", -1, &prefixed, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(prefixed.right, plain.right);
  RECT literal{0, 0, 300, 50};
  DrawTextA(dc, "&File", -1, &literal, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_GT(literal.right, plain.right);
  RECT tabbed{0, 0, 300, 50};
  DrawTextA(dc, "a\tb", -1, &tabbed, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS);
  EXPECT_GE(tabbed.right, 8 * metrics.tmAveCharWidth);
  RECT tabbedWide{0, 0, 300, 50};
  DrawTextA(dc, "a\tb", -1, &tabbedWide,
            DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS | DT_TABSTOP | (16 << 8));
  EXPECT_GE(tabbedWide.right, 16 * metrics.tmAveCharWidth);
}

TEST(TextTest, DrawTextCentresInTheRectangle) {
  tTextCanvas canvas("Arial", -13, FW_NORMAL, 200, 100);
  RECT rect{0, 0, 200, 100};
  DrawTextA(canvas.dc(), "Mid", -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  const RECT ink = canvas.Ink(200, 100);
  EXPECT_NEAR((ink.left + ink.right) / 2, 100, 3);
  EXPECT_NEAR((ink.top + ink.bottom) / 2, 50, 4);
  const LONG extent = GetTabbedTextExtentA(canvas.dc(), "a\tb", 3, 0, nullptr);
  EXPECT_GT(LOWORD(static_cast<DWORD>(extent)), canvas.Extent("ab").cx);
}

}  // namespace

}  // namespace text_test
