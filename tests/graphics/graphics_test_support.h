#pragma once
// Shared pieces of the graphics tests: the offscreen platform, readable rectangles in failure
// messages, and the fonts and styles the tests draw with.

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "gui/brush.h"
#include "gui/font.h"
#include "gui/geometry.h"
#include "gui/gui.h"
#include "gui/pen.h"
#include "tests/platform/win32/win32_test_support.h"

inline void PrintTo(const tRect& r, std::ostream* out) {
  *out << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}
inline void PrintTo(const tLocation& p, std::ostream* out) {
  *out << "(" << p.x << ", " << p.y << ")";
}
inline void PrintTo(const tArea& a, std::ostream* out) {
  *out << a.width << " x " << a.height;
}

class GraphicsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { use_offscreen_platform(); }
};

// Tests with windows of the GUI library: the GUI object started once for the executable.
class GraphicsWindowTest : public GraphicsTest {
 protected:
  static void SetUpTestSuite() {
    use_offscreen_platform();
    static const bool started = [] {
      tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
      return true;
    }();
    (void)started;
  }
};

// Every pixel of a window's client area, row by row.
inline std::vector<COLORREF> window_pixels(HWND window, tArea size) {
  HDC dc = GetDC(window);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < size.height; ++y)
    for (int x = 0; x < size.width; ++x) pixels.push_back(GetPixel(dc, x, y));
  ReleaseDC(window, dc);
  return pixels;
}

// A proportional face of 10 points, as diagram texts use.
inline tFont* make_text_font() {
  return new tFont(FF_SWISS, "Arial", 0, font_height_from_points(10), false, false, false, false);
}
