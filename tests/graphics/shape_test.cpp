// Shape primitives: rectangle corners and gradients, the ellipse's point test, shadow bands on
// both sides, the dotted frame's snapped scale and dash counts, and bitmaps with a transparent
// colour.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/dotted_frame.h"
#include "graphics/ellipse.h"
#include "graphics/graphic_bitmap.h"
#include "graphics/rectangle.h"
#include "graphics/shadow.h"
#include "gui/bitmap.h"
#include "gui/gui.h"
#include "gui/painter.h"
#include "gui/text/res_str.h"
#include "tests/graphics/graphics_test_support.h"
#include "tests/gui/painter_surface.h"

namespace shape_test {

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

class ShapeTest : public GraphicsTest {};

TEST_F(ShapeTest, RoundedCornerSizes) {
  struct tCase {
    float ratio;
    int32_t corner;
  };
  for (const tCase& c : std::vector<tCase>{{0, 7}, {-1, 7}, {0.5f, 15}, {0.99f, 29}, {1, 1}, {3.9f, 3}}) {
    SCOPED_TRACE(c.ratio);
    tRef<tRectangle> box(new tRectangle({0, 0, 40, 30}, true, true));
    box->SetCornerRatio(c.ratio);
    EXPECT_EQ(box->GetCornerSize(), c.corner);
  }
}

TEST_F(ShapeTest, RectangleKinds) {
  tRef<tPen> black(new tPen(kBlack, PS_SOLID, 0));
  tRef<tBrush> red(new tBrush(kRed, tBrush::kSolid));
  const tGState style(black.Get(), red.Get(), nullptr, nullptr);
  {
    SCOPED_TRACE("plain, filled");
    tSurface surface(40, 40);
    tPainter painter(surface.dc());
    tRef<tRectangle> box(new tRectangle({5, 5, 20, 10}, style, true, false));
    box->Draw(painter);
    EXPECT_EQ(surface.At(5, 5), kBlack);
    EXPECT_EQ(surface.At(15, 10), kRed);
    const RECT painted = surface.Painted();
    EXPECT_EQ(painted.right, 24);
    EXPECT_EQ(painted.bottom, 14);
  }
  {
    SCOPED_TRACE("rounded, hollow");
    tSurface surface(40, 40);
    tPainter painter(surface.dc());
    tRef<tRectangle> box(new tRectangle({5, 5, 20, 20}, style, false, true));
    box->Draw(painter);
    EXPECT_EQ(surface.At(5, 5), kWhite);  // the corner is cut
    EXPECT_EQ(surface.At(15, 5), kBlack);
    EXPECT_EQ(surface.At(15, 15), kWhite);
  }
  {
    SCOPED_TRACE("gradient: no outline, the flags ignored");
    tSurface surface(40, 40);
    tPainter painter(surface.dc());
    tRef<tRectangle> box(new tRectangle({5, 5, 30, 10}, kRed, kBlue, true));
    box->GetState().SetPen(black.Get());
    box->SetRounded(true);
    box->SetFilled(false);
    box->Draw(painter);
    EXPECT_EQ(surface.At(5, 5), kRed);
    EXPECT_EQ(surface.At(5, 14), kRed);
    EXPECT_GT(GetBValue(surface.At(34, 10)), 240);
    EXPECT_LT(GetRValue(surface.At(34, 10)), 15);
    EXPECT_EQ(surface.CountOf(kBlack), 0);
    const RECT painted = surface.Painted();
    EXPECT_EQ(painted.left, 5);
    EXPECT_EQ(painted.right, 34);
    EXPECT_EQ(painted.bottom, 14);
  }
}

TEST_F(ShapeTest, EllipseIsHitByItsBoundingRectangle) {
  tRef<tEllipse> oval(new tEllipse({0, 0, 10, 20}, false));
  oval->SetOffset(100, 0);
  EXPECT_TRUE(oval->ContainsPoint({100, 19}));
  EXPECT_TRUE(oval->ContainsPoint({109, 0}));
  EXPECT_FALSE(oval->ContainsPoint({99, 0}));
  EXPECT_FALSE(oval->ContainsPoint({110, 0}));
  EXPECT_EQ(oval->GetBox(), (tRect{100, 0, 10, 20}));
  EXPECT_TRUE(oval->Intersects({109, 19, 5, 5}));
  EXPECT_FALSE(oval->Intersects({110, 19, 5, 5}));
}

TEST_F(ShapeTest, ShadowSideAndRectangleFromThreePoints) {
  struct tCase {
    tLocation points[3];
    int32_t side;
    tRect rect;
  };
  const std::vector<tCase> cases = {
      {{{3, 23}, {23, 23}, {23, 3}}, 1, {3, 3, 21, 21}},  // a drop shadow
      {{{3, 23}, {3, 3}, {23, 3}}, 0, {3, 3, 21, 21}},    // inside the top and left edges
  };
  for (const tCase& c : cases) {
    tRef<tShadow> shadow(
        new tShadow(c.points, 4, kBlack, kWhite, tShadow::kSameColour, tShadow::kSameColour, 0));
    EXPECT_EQ(shadow->GetSide(), c.side);
    EXPECT_EQ(shadow->GetRect(), c.rect);
  }
  tRef<tShadow> shadow(new tShadow(cases[0].points, 4, kBlack, kWhite, kRed, kBlue, 0));
  shadow->SetEdges(10, 40, 30, 20);
  EXPECT_EQ(shadow->GetRect(), (tRect{10, 20, 21, 21}));
}

// Bands of one colour each, so their edges show exactly: red for the main part, blue for the
// outer strip (or red again when the strip's colours are left as -1).
TEST_F(ShapeTest, ShadowBandsOnBothSides) {
  struct tProbe {
    tLocation point;
    COLORREF colour;
  };
  struct tCase {
    const char* what;
    tLocation points[3];
    COLORREF strip;
    int32_t outer;
    std::vector<tProbe> probes;
  };
  const std::vector<tCase> cases = {
      {"drop shadow with a strip",
       {{0, 29}, {29, 29}, {29, 0}},
       kBlue,
       2,
       {{{10, 23}, kWhite},
        {{10, 24}, kRed},
        {{10, 27}, kRed},
        {{10, 28}, kBlue},
        {{10, 29}, kBlue},
        {{23, 10}, kWhite},
        {{24, 10}, kRed},
        {{27, 10}, kRed},
        {{28, 10}, kBlue},
        {{29, 23}, kBlue},
        {{10, 10}, kWhite}}},
      {"drop shadow, strip colours repeat the band's",
       {{0, 29}, {29, 29}, {29, 0}},
       tShadow::kSameColour,
       2,
       {{{10, 29}, kRed}, {{29, 10}, kRed}}},
      {"inner shadow with a strip",
       {{0, 29}, {0, 0}, {29, 0}},
       kBlue,
       2,
       {{{0, 15}, kBlue},
        {{1, 15}, kBlue},
        {{2, 15}, kRed},
        {{5, 15}, kRed},
        {{6, 15}, kWhite},
        {{15, 0}, kBlue},
        {{15, 2}, kRed},
        {{15, 5}, kRed},
        {{15, 6}, kWhite},
        {{3, 7}, kRed},
        {{29, 29}, kWhite}}},
      {"inner shadow without a strip",
       {{0, 29}, {0, 0}, {29, 0}},
       kBlue,
       0,
       {{{0, 15}, kRed}, {{5, 15}, kRed}, {{15, 0}, kRed}, {{15, 6}, kWhite}}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    tSurface surface(40, 40);
    tPainter painter(surface.dc());
    tRef<tShadow> shadow(new tShadow(c.points, 6, kRed, kRed, c.strip, c.strip, c.outer));
    shadow->Draw(painter);
    for (const tProbe& probe : c.probes) {
      SCOPED_TRACE(testing::Message() << probe.point.x << ", " << probe.point.y);
      EXPECT_EQ(surface.At(probe.point.x, probe.point.y), probe.colour);
    }
    const RECT painted = surface.Painted();
    EXPECT_LE(painted.right, 29);
    EXPECT_LE(painted.bottom, 29);
  }
}

// The gradients run from colour 1 at the band's inner edge toward colour 2.
TEST_F(ShapeTest, ShadowGradientsStartAtColourOne) {
  const tLocation points[3] = {{0, 29}, {29, 29}, {29, 0}};
  tSurface surface(40, 40);
  tPainter painter(surface.dc());
  tRef<tShadow> shadow(new tShadow(points, 8, kBlack, kWhite, tShadow::kSameColour, tShadow::kSameColour, 0));
  shadow->Draw(painter);
  EXPECT_EQ(surface.At(10, 22), kBlack);          // the band's top row
  EXPECT_GT(GetRValue(surface.At(10, 29)), 180);  // its bottom row nearly white
  EXPECT_EQ(surface.At(22, 10), kBlack);          // the right band's left column
  EXPECT_GT(GetRValue(surface.At(29, 10)), 180);  // its right column
  EXPECT_LT(GetRValue(surface.At(22, 22)), 40);   // the corner's top-left
  EXPECT_GT(GetRValue(surface.At(29, 29)), 150);  // and its far corner
}

TEST_F(ShapeTest, DottedFrameScaleSnapAndDashCounts) {
  struct tSnap {
    int32_t viewport;
    int32_t window;
    int32_t snapped;
  };
  for (const tSnap& c :
       std::vector<tSnap>{{3, 2, 2}, {1, 2, 2}, {5, 2, 4}, {2, 1, 2}, {4, 2, 4}, {7, 0, 7}}) {
    SCOPED_TRACE(testing::Message() << c.viewport << "/" << c.window);
    EXPECT_EQ(tDottedFrame::SnapViewportExtent(c.viewport, c.window), c.snapped);
  }
  struct tCount {
    int32_t length;
    int32_t dash;
    int32_t gap;
    int32_t dashes;
  };
  for (const tCount& c : std::vector<tCount>{{10, 1, 2, 4},
                                             {9, 1, 2, 3},
                                             {6, 1, 2, 2},
                                             {10, 0, 2, 0},
                                             {10, -3, 2, 0},
                                             {5, 1, -3, 5},
                                             {0, 1, 2, 0}}) {
    SCOPED_TRACE(testing::Message() << c.length << " " << c.dash << " " << c.gap);
    EXPECT_EQ(tDottedFrame::DashCount(c.length, c.dash, c.gap), c.dashes);
  }
}

std::string row_of(const tSurface& surface, int y, int from, int to) {
  std::string pixels;
  for (int x = from; x <= to; ++x) pixels += surface.At(x, y) == kBlack ? '#' : '.';
  return pixels;
}
std::string column_of(const tSurface& surface, int x, int from, int to) {
  std::string pixels;
  for (int y = from; y <= to; ++y) pixels += surface.At(x, y) == kBlack ? '#' : '.';
  return pixels;
}

TEST_F(ShapeTest, DottedFrameDrawsWholePixelDashesAtEveryScale) {
  struct tCase {
    int32_t viewport;
    int32_t window;
    int left;  // the device corners of the frame
    int top;
    int right;
    int bottom;
    std::string topRow;       // from left to right - 1
    std::string rightColumn;  // from top to bottom - 1
    bool framePainted;        // nothing painted outside the corners
  };
  const std::vector<tCase> cases = {
      {1, 1, 2, 2, 12, 8, "#..#..#..#", "#..#..", true},
      // 1.5 draws at 1: the corners (3, 3) and (18, 12) stay where they were on the screen.
      {3, 2, 3, 3, 18, 12, "#..#..#..#..#..", "#..#..#..", true},
      // 0.5 draws at 1 as well, from (1, 1) to (6, 4).
      {1, 2, 1, 1, 6, 4, "#..#.", "#..", true},
      // 2 stays 2: dashes of two pixels and gaps of four.
      {2, 1, 4, 4, 24, 16, "##....##....##....##", "##....##....", false},
  };
  tRef<tPen> black(new tPen(kBlack, PS_SOLID, 0));
  for (const tCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.viewport << "/" << c.window);
    tSurface surface(60, 40);
    tPainter painter(surface.dc());
    painter.SetScale(c.viewport, c.window, c.viewport, c.window);
    tRef<tDottedFrame> frame(
        new tDottedFrame({2, 2, 11, 7}, tGState(black.Get(), nullptr, nullptr, nullptr), 1, 2));
    frame->Draw(painter);
    int32_t viewport = 0, window = 0;
    painter.GetVerticalScale(viewport, window);
    EXPECT_EQ(viewport, c.viewport);
    EXPECT_EQ(window, c.window);
    painter.SetScale(1, 1, 1, 1);  // the surface reads its pixels through the same mapping
    EXPECT_EQ(row_of(surface, c.top, c.left, c.right - 1), c.topRow);
    EXPECT_EQ(column_of(surface, c.right, c.top, c.bottom - 1), c.rightColumn);
    if (c.framePainted) {
      const RECT painted = surface.Painted();
      EXPECT_EQ(painted.left, c.left);
      EXPECT_EQ(painted.top, c.top);
      EXPECT_EQ(painted.right, c.right);
      EXPECT_EQ(painted.bottom, c.bottom);
    }
  }
}

TEST_F(ShapeTest, DottedFrameWithoutDashesDrawsNothing) {
  tSurface surface(30, 30);
  tPainter painter(surface.dc());
  tRef<tDottedFrame> noDash(new tDottedFrame({2, 2, 10, 6}, tGState(), 0, 2));
  noDash->Draw(painter);
  EXPECT_EQ(surface.Painted().right, -1);
  // A negative gap counts as none: a solid frame.
  tRef<tDottedFrame> solid(new tDottedFrame({2, 2, 10, 6}, tGState(), 1, -5));
  solid->Draw(painter);
  EXPECT_EQ(row_of(surface, 2, 2, 11), "##########");
}

class ShapeBitmapTest : public ShapeTest {
 protected:
  void SetUp() override { ASSERT_TRUE(tGUI::Get().SetResourceLibrary(GUI_IMAGE_FIXTURE)); }
};

TEST_F(ShapeBitmapTest, BitmapsOpaqueAndTransparent) {
  tRef<tBitMap> bitmap(new tBitMap(tResID("BLOCK")));  // 8 x 6, magenta around a red 4 x 2 block
  ASSERT_NE(bitmap->GetHandle(), nullptr);
  tRef<tGraphicBitmap> opaque(new tGraphicBitmap({3, 4}, bitmap.Get(), tGraphicBitmap::kOpaque));
  tRef<tGraphicBitmap> transparent(new tGraphicBitmap({3, 4}, bitmap.Get(), kMagenta));
  EXPECT_EQ(bitmap->RefCount(), 3);
  EXPECT_EQ(opaque->GetBox(), (tRect{3, 4, 8, 6}));
  transparent->SetOffset(10, 0);
  EXPECT_TRUE(transparent->ContainsPoint({20, 9}));
  EXPECT_FALSE(transparent->ContainsPoint({21, 9}));

  tSurface surface(30, 20, kBlue);
  tPainter painter(surface.dc());
  opaque->Draw(painter);
  transparent->Draw(painter);
  EXPECT_EQ(surface.At(3, 4), kMagenta);
  EXPECT_EQ(surface.At(5, 6), kRed);
  EXPECT_EQ(surface.At(13, 4), kBlue);  // the surface shows through the magenta
  EXPECT_EQ(surface.At(15, 6), kRed);
  EXPECT_EQ(surface.CountOf(kMagenta), 48 - 8);

  // Clipped drawing asks the clip against the rectangle.
  tSurface clipped(30, 20, kBlue);
  tPainter clippedPainter(clipped.dc());
  transparent->DrawClipped(clippedPainter, {0, 0, 12, 20});
  EXPECT_EQ(clipped.CountOf(kRed), 0);
  transparent->DrawClipped(clippedPainter, {0, 0, 14, 20});
  EXPECT_EQ(clipped.CountOf(kRed), 8);

  // A bitmap that was not found is an empty graphic that draws nothing.
  tRef<tBitMap> missing(new tBitMap(tResID("NONE")));
  tRef<tGraphicBitmap> none(new tGraphicBitmap({1, 1}, missing.Get(), kMagenta));
  EXPECT_EQ(none->GetBox(), (tRect{1, 1, 0, 0}));
  none->Draw(painter);
}

}  // namespace

}  // namespace shape_test
