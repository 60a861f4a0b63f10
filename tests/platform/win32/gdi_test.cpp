// GDI on memory bitmaps: shape extents, raster operations (an XOR figure drawn twice restores
// the pixels exactly), mapping modes, blits, clipping, brushes, gradients and object lifetime.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/platform/win32/win32_test_support.h"

namespace gdi_test {

namespace {

// A memory context with its own bitmap, filled with a colour.
class tCanvas {
 public:
  tCanvas(int width, int height, COLORREF fill = RGB(0, 0, 0)) : width_(width), height_(height) {
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateCompatibleBitmap(dc_, width, height);
    old_ = SelectObject(dc_, bitmap_);
    Fill(fill);
  }
  ~tCanvas() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  tCanvas(const tCanvas&) = delete;
  tCanvas& operator=(const tCanvas&) = delete;

  HDC dc() const { return dc_; }
  void Fill(COLORREF colour) {
    const HBRUSH brush = CreateSolidBrush(colour);
    const RECT all{0, 0, width_, height_};
    FillRect(dc_, &all, brush);
    DeleteObject(brush);
  }
  // A busy picture, so that raster operations have something to change.
  void FillPattern() {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        SetPixel(dc_, x, y,
                 RGB(static_cast<BYTE>(x * 7), static_cast<BYTE>(y * 13), static_cast<BYTE>((x ^ y) * 5)));
  }
  std::vector<COLORREF> Pixels() const {
    std::vector<COLORREF> pixels;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) pixels.push_back(GetPixel(dc_, x, y));
    return pixels;
  }
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }

 private:
  int width_;
  int height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

TEST(GdiTest, RectangleAndFillLeaveOutRightAndBottomEdges) {
  tCanvas canvas(12, 12);
  SelectObject(canvas.dc(), GetStockObject(WHITE_PEN));
  const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  SelectObject(canvas.dc(), red);
  Rectangle(canvas.dc(), 2, 2, 8, 8);
  struct tCase {
    int x, y;
    COLORREF expected;
  };
  const std::vector<tCase> cases = {{2, 2, RGB(255, 255, 255)}, {7, 7, RGB(255, 255, 255)},
                                    {7, 4, RGB(255, 255, 255)}, {4, 4, RGB(255, 0, 0)},
                                    {8, 8, RGB(0, 0, 0)},       {1, 1, RGB(0, 0, 0)}};
  for (const tCase& test : cases)
    EXPECT_EQ(canvas.At(test.x, test.y), test.expected) << test.x << "," << test.y;
  const RECT fill{0, 0, 2, 2};
  FillRect(canvas.dc(), &fill, red);
  EXPECT_EQ(canvas.At(1, 1), RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(2, 0), RGB(0, 0, 0));
  MoveToEx(canvas.dc(), 0, 10, nullptr);
  LineTo(canvas.dc(), 5, 10);
  EXPECT_EQ(canvas.At(4, 10), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(5, 10), RGB(0, 0, 0));  // the end point is not drawn
  POINT position{};
  GetCurrentPositionEx(canvas.dc(), &position);
  EXPECT_EQ(position.x, 5);
  SelectObject(canvas.dc(), GetStockObject(WHITE_BRUSH));
  DeleteObject(red);
}

TEST(GdiTest, XorFiguresDrawnTwiceRestoreThePixels) {
  struct tFigure {
    const char* name;
    std::function<void(HDC)> draw;
  };
  const std::vector<tFigure> figures = {
      {"line",
       [](HDC dc) {
         MoveToEx(dc, 3, 4, nullptr);
         LineTo(dc, 40, 29);
       }},
      {"rectangle", [](HDC dc) { Rectangle(dc, 5, 5, 30, 20); }},
      {"ellipse", [](HDC dc) { Ellipse(dc, 2, 8, 44, 30); }},
      {"polyline",
       [](HDC dc) {
         const POINT points[] = {{1, 1}, {20, 30}, {40, 2}, {44, 28}};
         Polyline(dc, points, 4);
       }},
      {"polygon",
       [](HDC dc) {
         const POINT points[] = {{4, 4}, {40, 10}, {10, 30}};
         Polygon(dc, points, 3);
       }},
      {"text", [](HDC dc) { TextOutA(dc, 2, 2, "Xor", 3); }},
  };
  for (int rop : {R2_XORPEN, R2_NOT, R2_NOTXORPEN}) {
    for (const tFigure& figure : figures) {
      SCOPED_TRACE(std::string(figure.name) + " rop " + std::to_string(rop));
      tCanvas canvas(48, 32);
      canvas.FillPattern();
      const std::vector<COLORREF> before = canvas.Pixels();
      const HPEN pen = CreatePen(PS_SOLID, 3, RGB(0x5A, 0xC3, 0x0F));
      const HBRUSH brush = CreateSolidBrush(RGB(0x33, 0x66, 0x99));
      SelectObject(canvas.dc(), pen);
      SelectObject(canvas.dc(), brush);
      SetTextColor(canvas.dc(), RGB(0xF0, 0x0F, 0x55));
      SetBkMode(canvas.dc(), TRANSPARENT);
      SetROP2(canvas.dc(), rop);
      figure.draw(canvas.dc());
      EXPECT_NE(canvas.Pixels(), before);
      figure.draw(canvas.dc());
      EXPECT_EQ(canvas.Pixels(), before);
      SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
      SelectObject(canvas.dc(), GetStockObject(WHITE_BRUSH));
      DeleteObject(pen);
      DeleteObject(brush);
    }
  }
}

TEST(GdiTest, AnisotropicMappingMapsKnownPoints) {
  tCanvas canvas(200, 100);
  const HDC dc = canvas.dc();
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowOrgEx(dc, 100, 50, nullptr);
  SetWindowExtEx(dc, 1000, 500, nullptr);
  SetViewportOrgEx(dc, 10, 90, nullptr);
  SetViewportExtEx(dc, 100, -50, nullptr);  // one tenth, y pointing up
  struct tCase {
    POINT logical;
    POINT device;
  };
  const std::vector<tCase> cases = {
      {{100, 50}, {10, 90}}, {{1100, 550}, {110, 40}}, {{600, 50}, {60, 90}}, {{100, 850}, {10, 10}}};
  for (const tCase& test : cases) {
    POINT point = test.logical;
    ASSERT_TRUE(LPtoDP(dc, &point, 1));
    EXPECT_EQ(point.x, test.device.x);
    EXPECT_EQ(point.y, test.device.y);
    ASSERT_TRUE(DPtoLP(dc, &point, 1));
    EXPECT_EQ(point.x, test.logical.x);
    EXPECT_EQ(point.y, test.logical.y);
  }
  // A logical rectangle lands on the device pixels the mapping gives.
  const HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  const RECT box{200, 250, 400, 150};  // device (20,70)-(40,80)
  FillRect(dc, &box, white);
  // Back to MM_TEXT: 1:1 again, so that pixels are read in device units.
  SetMapMode(dc, MM_TEXT);
  SetWindowOrgEx(dc, 0, 0, nullptr);
  SetViewportOrgEx(dc, 0, 0, nullptr);
  EXPECT_EQ(canvas.At(20, 70), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(39, 79), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(40, 79), RGB(0, 0, 0));
  EXPECT_EQ(canvas.At(19, 70), RGB(0, 0, 0));
  POINT point{7, 9};
  LPtoDP(dc, &point, 1);
  EXPECT_EQ(point.x, 7);
  EXPECT_EQ(point.y, 9);
}

TEST(GdiTest, IsotropicMappingKeepsTheAspect) {
  tCanvas canvas(10, 10);
  SetMapMode(canvas.dc(), MM_ISOTROPIC);
  SetWindowExtEx(canvas.dc(), 100, 100, nullptr);
  SetViewportExtEx(canvas.dc(), 200, 50, nullptr);
  POINT point{100, 100};
  LPtoDP(canvas.dc(), &point, 1);
  EXPECT_EQ(point.x, 50);
  EXPECT_EQ(point.y, 50);
}

TEST(GdiTest, BlitRasterOperationsCombineBitByBit) {
  const COLORREF source = RGB(0xF0, 0x0F, 0x33);
  const COLORREF dest = RGB(0xAA, 0x55, 0x0C);
  const COLORREF pattern = RGB(0x12, 0x34, 0x56);
  auto invert = [](COLORREF colour) { return ~colour & 0x00FFFFFFu; };
  struct tCase {
    const char* name;
    DWORD rop;
    COLORREF expected;
  };
  const std::vector<tCase> cases = {{"SRCCOPY", SRCCOPY, source},
                                    {"SRCINVERT", SRCINVERT, source ^ dest},
                                    {"SRCAND", SRCAND, source & dest},
                                    {"SRCPAINT", SRCPAINT, source | dest},
                                    {"NOTSRCCOPY", NOTSRCCOPY, invert(source)},
                                    {"DSTINVERT", DSTINVERT, invert(dest)},
                                    {"PATCOPY", PATCOPY, pattern},
                                    {"PATINVERT", PATINVERT, pattern ^ dest},
                                    {"BLACKNESS", BLACKNESS, 0},
                                    {"WHITENESS", WHITENESS, 0xFFFFFF}};
  tCanvas from(8, 8, source);
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    tCanvas to(8, 8, dest);
    const HBRUSH brush = CreateSolidBrush(pattern);
    SelectObject(to.dc(), brush);
    ASSERT_TRUE(BitBlt(to.dc(), 2, 2, 4, 4, from.dc(), 0, 0, test.rop));
    EXPECT_EQ(to.At(3, 3), test.expected);
    EXPECT_EQ(to.At(1, 1), dest);  // outside the target rectangle
    EXPECT_EQ(to.At(6, 6), dest);
    SelectObject(to.dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
  }
}

TEST(GdiTest, StretchAndTransparentBlits) {
  tCanvas from(2, 2);
  SetPixel(from.dc(), 0, 0, RGB(255, 0, 0));
  SetPixel(from.dc(), 1, 0, RGB(0, 255, 0));
  SetPixel(from.dc(), 0, 1, RGB(0, 0, 255));
  SetPixel(from.dc(), 1, 1, RGB(255, 0, 255));  // the transparent colour below
  tCanvas to(4, 4, RGB(9, 9, 9));
  ASSERT_TRUE(StretchBlt(to.dc(), 0, 0, 4, 4, from.dc(), 0, 0, 2, 2, SRCCOPY));
  EXPECT_EQ(to.At(1, 1), RGB(255, 0, 0));
  EXPECT_EQ(to.At(2, 1), RGB(0, 255, 0));
  EXPECT_EQ(to.At(1, 2), RGB(0, 0, 255));
  EXPECT_EQ(to.At(3, 3), RGB(255, 0, 255));
  to.Fill(RGB(9, 9, 9));
  ASSERT_TRUE(TransparentBlt(to.dc(), 0, 0, 2, 2, from.dc(), 0, 0, 2, 2, RGB(255, 0, 255)));
  EXPECT_EQ(to.At(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(to.At(1, 1), RGB(9, 9, 9));
}

TEST(GdiTest, ClippingLimitsDrawing) {
  struct tCase {
    const char* name;
    std::function<void(HDC)> clip;
    POINT inside;
    POINT outside;
  };
  const std::vector<tCase> cases = {
      {"intersect", [](HDC dc) { IntersectClipRect(dc, 2, 2, 6, 6); }, {3, 3}, {7, 7}},
      {"exclude", [](HDC dc) { ExcludeClipRect(dc, 2, 2, 6, 6); }, {7, 7}, {3, 3}},
      {"region",
       [](HDC dc) {
         const HRGN region = CreateRectRgn(0, 0, 4, 10);
         SelectClipRgn(dc, region);
         DeleteObject(region);  // the context keeps its own copy
       },
       {1, 8},
       {5, 1}},
      {"intersect twice",
       [](HDC dc) {
         IntersectClipRect(dc, 0, 0, 6, 6);
         IntersectClipRect(dc, 4, 4, 10, 10);
       },
       {5, 5},
       {2, 2}},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    tCanvas canvas(10, 10);
    test.clip(canvas.dc());
    canvas.Fill(RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(test.inside.x, test.inside.y), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(test.outside.x, test.outside.y), RGB(0, 0, 0));
    SelectClipRgn(canvas.dc(), nullptr);
    canvas.Fill(RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(test.outside.x, test.outside.y), RGB(255, 255, 255));
  }
}

TEST(GdiTest, HatchBrushHonoursBackgroundMode) {
  tCanvas canvas(16, 16, RGB(0, 0, 255));
  const HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(255, 0, 0));
  SetBkColor(canvas.dc(), RGB(0, 255, 0));
  SetBkMode(canvas.dc(), TRANSPARENT);
  const RECT all{0, 0, 16, 16};
  FillRect(canvas.dc(), &all, hatch);
  int red = 0;
  int blue = 0;
  for (COLORREF pixel : canvas.Pixels()) {
    red += pixel == RGB(255, 0, 0);
    blue += pixel == RGB(0, 0, 255);
  }
  EXPECT_GT(red, 0);
  EXPECT_EQ(red + blue, 256);  // transparent: the rest is untouched
  SetBkMode(canvas.dc(), OPAQUE);
  FillRect(canvas.dc(), &all, hatch);
  int green = 0;
  for (COLORREF pixel : canvas.Pixels()) green += pixel == RGB(0, 255, 0);
  EXPECT_EQ(green, 256 - red);
  DeleteObject(hatch);
}

TEST(GdiTest, GradientFillInterpolatesBetweenVertices) {
  tCanvas canvas(101, 101);
  TRIVERTEX vertices[2] = {{0, 0, 0x0000, 0x0000, 0xFF00, 0}, {101, 101, 0xFF00, 0x0000, 0x0000, 0}};
  GRADIENT_RECT rect{0, 1};
  ASSERT_TRUE(GradientFill(canvas.dc(), vertices, 2, &rect, 1, GRADIENT_FILL_RECT_H));
  EXPECT_EQ(canvas.At(0, 50), RGB(0, 0, 255));
  EXPECT_NEAR(GetRValue(canvas.At(50, 50)), 126, 2);
  EXPECT_NEAR(GetRValue(canvas.At(100, 0)), 252, 3);
  ASSERT_TRUE(GradientFill(canvas.dc(), vertices, 2, &rect, 1, GRADIENT_FILL_RECT_V));
  EXPECT_EQ(canvas.At(50, 0), RGB(0, 0, 255));
  EXPECT_NEAR(GetBValue(canvas.At(0, 100)), 3, 3);
  TRIVERTEX corners[3] = {{0, 0, 0xFF00, 0, 0, 0}, {100, 0, 0, 0xFF00, 0, 0}, {0, 100, 0, 0, 0xFF00, 0}};
  GRADIENT_TRIANGLE triangle{0, 1, 2};
  canvas.Fill(RGB(0, 0, 0));
  ASSERT_TRUE(GradientFill(canvas.dc(), corners, 3, &triangle, 1, GRADIENT_FILL_TRIANGLE));
  EXPECT_GT(GetRValue(canvas.At(1, 1)), 240);
  EXPECT_EQ(canvas.At(90, 90), RGB(0, 0, 0));  // outside the triangle
  GRADIENT_RECT bad{0, 5};
  EXPECT_FALSE(GradientFill(canvas.dc(), vertices, 2, &bad, 1, GRADIENT_FILL_RECT_H));
}

// A plain row is written straight into the surface: its pixels must be the ones the painter sets
// for the same segment (drawn here as a two-point polyline), under clipping, a moved origin and
// the surface's edges; rows the short cut does not take (leftwards, dashed, wide) stay the same.
TEST(GdiTest, LineRowsMatchThePaintedSegment) {
  struct tCase {
    const char* name;
    int style, width;
    POINT from, to;
    bool clipped, moved;
  };
  const std::vector<tCase> cases = {
      {"plain", PS_SOLID, 0, {2, 5}, {30, 5}, false, false},
      {"width one", PS_SOLID, 1, {0, 0}, {40, 0}, false, false},
      {"clipped", PS_SOLID, 1, {1, 8}, {38, 8}, true, false},
      {"outside the clip", PS_SOLID, 1, {1, 30}, {38, 30}, true, false},
      {"past the edges", PS_SOLID, 1, {-10, 12}, {60, 12}, false, false},
      {"below the surface", PS_SOLID, 1, {0, 50}, {20, 50}, false, false},
      {"moved origin", PS_SOLID, 1, {-5, 3}, {20, 3}, true, true},
      {"one pixel", PS_SOLID, 1, {7, 9}, {8, 9}, false, false},
      {"leftwards", PS_SOLID, 1, {30, 6}, {3, 6}, false, false},
      {"dashed", PS_DASH, 1, {0, 6}, {40, 6}, false, false},
      {"wide", PS_SOLID, 3, {2, 6}, {36, 6}, false, false},
  };
  for (const tCase& test : cases) {
    tCanvas lined(40, 40, RGB(10, 20, 30));
    tCanvas painted(40, 40, RGB(10, 20, 30));
    const HPEN pen = CreatePen(test.style, test.width, RGB(200, 100, 50));
    for (HDC dc : {lined.dc(), painted.dc()}) {
      SelectObject(dc, pen);
      if (test.moved) SetViewportOrgEx(dc, 6, 4, nullptr);
      if (test.clipped) {
        const HRGN region = CreateRectRgn(5, 2, 25, 20);
        SelectClipRgn(dc, region);
        DeleteObject(region);
      }
    }
    MoveToEx(lined.dc(), test.from.x, test.from.y, nullptr);
    LineTo(lined.dc(), test.to.x, test.to.y);
    const POINT segment[] = {test.from, test.to};
    Polyline(painted.dc(), segment, 2);
    EXPECT_EQ(lined.Pixels(), painted.Pixels()) << test.name;
    int drawn = 0;
    for (COLORREF pixel : lined.Pixels()) drawn += pixel == RGB(200, 100, 50);
    const bool visible =
        std::string(test.name) != "outside the clip" && std::string(test.name) != "below the surface";
    EXPECT_EQ(drawn > 0, visible) << test.name;
    for (HDC dc : {lined.dc(), painted.dc()}) {
      SelectClipRgn(dc, nullptr);
      SetViewportOrgEx(dc, 0, 0, nullptr);
      SelectObject(dc, GetStockObject(BLACK_PEN));
    }
    DeleteObject(pen);
  }
}

// The shading of a gradient rectangle, shown through a clip that cuts it on every side, is the
// mix of its corner colours at each pixel's place across the whole rectangle.
TEST(GdiTest, GradientRectanglesShadeEveryPixelByItsPlace) {
  for (const ULONG_PTR mode : {ULONG_PTR{GRADIENT_FILL_RECT_H}, ULONG_PTR{GRADIENT_FILL_RECT_V}}) {
    tCanvas canvas(60, 50, RGB(1, 2, 3));
    const HRGN region = CreateRectRgn(8, 6, 50, 40);
    SelectClipRgn(canvas.dc(), region);
    DeleteObject(region);
    TRIVERTEX vertices[2] = {{3, 2, 0x1000, 0x8000, 0xFF00, 0}, {57, 47, 0xF000, 0x2000, 0x0400, 0}};
    GRADIENT_RECT rect{0, 1};
    ASSERT_TRUE(GradientFill(canvas.dc(), vertices, 2, &rect, 1, mode));
    const bool horizontal = mode == GRADIENT_FILL_RECT_H;
    auto expected = [&](int x, int y) {
      const int offset = horizontal ? x - 3 : y - 2;
      const double t = static_cast<double>(offset) / (horizontal ? 54 : 45);
      auto channel = [t](int from, int to) {
        return static_cast<BYTE>(std::lround((from >> 8) * (1 - t) + (to >> 8) * t));
      };
      return RGB(channel(0x1000, 0xF000), channel(0x8000, 0x2000), channel(0xFF00, 0x0400));
    };
    int wrong = 0;
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 60; ++x) {
        const bool inside = x >= 8 && x < 50 && y >= 6 && y < 40;
        wrong += canvas.At(x, y) != (inside ? expected(x, y) : RGB(1, 2, 3));
      }
    EXPECT_EQ(wrong, 0) << (horizontal ? "across" : "down");
    SelectClipRgn(canvas.dc(), nullptr);
  }
}

TEST(GdiTest, ObjectsLiveWhileSelectedAndStateIsSaved) {
  tCanvas canvas(8, 8);
  const HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  const HGDIOBJ previous = SelectObject(canvas.dc(), brush);
  EXPECT_EQ(previous, GetStockObject(WHITE_BRUSH));
  EXPECT_TRUE(DeleteObject(brush));  // still selected: the context keeps it
  Rectangle(canvas.dc(), 0, 0, 8, 8);
  EXPECT_EQ(canvas.At(4, 4), RGB(1, 2, 3));
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));  // stock objects stay
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), OBJ_PEN);

  const int level = SaveDC(canvas.dc());
  SetMapMode(canvas.dc(), MM_ANISOTROPIC);
  SetROP2(canvas.dc(), R2_XORPEN);
  SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
  ASSERT_TRUE(RestoreDC(canvas.dc(), level));
  EXPECT_EQ(GetMapMode(canvas.dc()), MM_TEXT);
  EXPECT_EQ(GetROP2(canvas.dc()), R2_COPYPEN);
  EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_FALSE(RestoreDC(canvas.dc(), 1));  // nothing saved any more
  SelectObject(canvas.dc(), previous);

  LOGPEN pen{};
  const HPEN dashed = CreatePen(PS_DASH, 0, RGB(4, 5, 6));
  ASSERT_EQ(GetObjectA(dashed, sizeof pen, &pen), static_cast<int>(sizeof pen));
  EXPECT_EQ(pen.lopnStyle, PS_DASH);
  EXPECT_EQ(pen.lopnColor, RGB(4, 5, 6));
  DeleteObject(dashed);
  EXPECT_FALSE(DeleteObject(dashed));
}

TEST(GdiTest, PathsStrokeAndFill) {
  tCanvas canvas(20, 20);
  const HBRUSH brush = CreateSolidBrush(RGB(0, 255, 0));
  SelectObject(canvas.dc(), brush);
  SelectObject(canvas.dc(), GetStockObject(WHITE_PEN));
  BeginPath(canvas.dc());
  MoveToEx(canvas.dc(), 2, 2, nullptr);
  LineTo(canvas.dc(), 17, 2);
  LineTo(canvas.dc(), 17, 17);
  LineTo(canvas.dc(), 2, 17);
  CloseFigure(canvas.dc());
  EndPath(canvas.dc());
  EXPECT_EQ(canvas.At(10, 10), RGB(0, 0, 0));  // nothing drawn while the path is made
  ASSERT_TRUE(StrokeAndFillPath(canvas.dc()));
  EXPECT_EQ(canvas.At(10, 10), RGB(0, 255, 0));
  EXPECT_EQ(canvas.At(2, 10), RGB(255, 255, 255));
  EXPECT_FALSE(FillPath(canvas.dc()));  // the path is used up
  SelectObject(canvas.dc(), GetStockObject(WHITE_BRUSH));
  DeleteObject(brush);
}

TEST(GdiTest, RegionsCombineAndAnswerQueries) {
  const HRGN a = CreateRectRgn(0, 0, 10, 10);
  const HRGN b = CreateRectRgn(5, 5, 15, 15);
  const HRGN result = CreateRectRgn(0, 0, 0, 0);
  struct tCase {
    int mode;
    POINT in;
    POINT out;
    int kind;
  };
  const std::vector<tCase> cases = {{RGN_AND, {7, 7}, {2, 2}, SIMPLEREGION},
                                    {RGN_OR, {2, 2}, {12, 2}, COMPLEXREGION},
                                    {RGN_XOR, {2, 2}, {7, 7}, COMPLEXREGION},
                                    {RGN_DIFF, {2, 2}, {7, 7}, COMPLEXREGION}};
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.mode);
    EXPECT_EQ(CombineRgn(result, a, b, test.mode), test.kind);
    EXPECT_TRUE(PtInRegion(result, test.in.x, test.in.y));
    EXPECT_FALSE(PtInRegion(result, test.out.x, test.out.y));
  }
  RECT box{};
  CombineRgn(result, a, b, RGN_OR);
  GetRgnBox(result, &box);
  const RECT expected{0, 0, 15, 15};
  EXPECT_TRUE(EqualRect(&box, &expected));
  for (HRGN region : {a, b, result}) DeleteObject(region);
}

TEST(GdiTest, RectangleHelpers) {
  RECT a{0, 0, 10, 10};
  RECT b{5, 5, 20, 20};
  RECT out{};
  EXPECT_TRUE(IntersectRect(&out, &a, &b));
  EXPECT_EQ(out.left, 5);
  EXPECT_EQ(out.right, 10);
  EXPECT_TRUE(UnionRect(&out, &a, &b));
  EXPECT_EQ(out.right, 20);
  EXPECT_TRUE(PtInRect(&a, POINT{0, 0}));
  EXPECT_FALSE(PtInRect(&a, POINT{10, 5}));
  EXPECT_EQ(MulDiv(10, 3, 4), 8);  // 7.5 rounds away from zero
  EXPECT_EQ(MulDiv(-10, 3, 4), -8);
  EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

}  // namespace

namespace {

TEST(GdiTest, DashedPenGapsFollowTheBackgroundMode) {
  for (int mode : {OPAQUE, TRANSPARENT}) {
    SCOPED_TRACE(mode);
    tCanvas canvas(60, 3);
    const HPEN pen = CreatePen(PS_DASH, 0, RGB(255, 0, 0));
    SelectObject(canvas.dc(), pen);
    SetBkMode(canvas.dc(), mode);
    SetBkColor(canvas.dc(), RGB(255, 255, 255));
    MoveToEx(canvas.dc(), 0, 1, nullptr);
    LineTo(canvas.dc(), 60, 1);
    int red = 0;
    int white = 0;
    for (int x = 0; x < 60; ++x) {
      red += canvas.At(x, 1) == RGB(255, 0, 0);
      white += canvas.At(x, 1) == RGB(255, 255, 255);
    }
    EXPECT_GT(red, 30);
    EXPECT_LT(red, 60);  // dashes, not a solid line
    if (mode == OPAQUE)
      EXPECT_EQ(red + white, 60);
    else
      EXPECT_EQ(white, 0);
    SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
    DeleteObject(pen);
  }
}

TEST(GdiTest, ImageListsSplitMaskAndDrawImages) {
  tCanvas strip(8, 4, RGB(255, 0, 255));  // two 4x4 images, magenta is the mask colour
  SetPixel(strip.dc(), 1, 1, RGB(255, 0, 0));
  SetPixel(strip.dc(), 5, 2, RGB(0, 0, 255));
  const HIMAGELIST list = ImageList_Create(4, 4, ILC_MASK | ILC_COLORDDB, 0, 1);
  ASSERT_NE(list, nullptr);
  const HBITMAP bitmap = static_cast<HBITMAP>(GetCurrentObject(strip.dc(), OBJ_BITMAP));
  EXPECT_EQ(ImageList_AddMasked(list, bitmap, RGB(255, 0, 255)), 0);
  EXPECT_EQ(ImageList_GetImageCount(list), 2);
  EXPECT_EQ(ImageList_AddMasked(list, bitmap, RGB(255, 0, 255)), 2);
  tCanvas target(10, 10, RGB(9, 9, 9));
  ASSERT_TRUE(ImageList_Draw(list, 1, target.dc(), 3, 3, ILD_TRANSPARENT));
  EXPECT_EQ(target.At(4, 5), RGB(0, 0, 255));  // image 1, pixel (1, 2)
  EXPECT_EQ(target.At(3, 3), RGB(9, 9, 9));    // masked: left alone
  EXPECT_FALSE(ImageList_Draw(list, 9, target.dc(), 0, 0, ILD_NORMAL));
  EXPECT_TRUE(ImageList_Remove(list, -1));
  EXPECT_EQ(ImageList_GetImageCount(list), 0);
  EXPECT_TRUE(ImageList_Destroy(list));
  EXPECT_FALSE(ImageList_Destroy(list));
  EXPECT_EQ(ImageList_Create(0, 4, ILC_MASK, 0, 1), nullptr);
}

}  // namespace

}  // namespace gdi_test
