// Segments, lines, placed lines and polylines: the exact geometric tests, the two-to-one
// staircase in device pixels at every scale, and polyline bounds and segment search.

#include "graphics/line.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "graphics/polyline.h"
#include "graphics/segment.h"
#include "gui/painter.h"
#include "tests/graphics/graphics_test_support.h"
#include "tests/gui/painter_surface.h"

namespace line_test {

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

class LineTest : public GraphicsTest {};

TEST_F(LineTest, SegmentContainsPointExactly) {
  struct tCase {
    tSegment segment;
    tLocation point;
    bool on;
  };
  const std::vector<tCase> cases = {
      {{0, 0, 4, 2}, {2, 1}, true},    {{0, 0, 4, 2}, {1, 1}, false},  // one pixel off a slanted line
      {{0, 0, 4, 2}, {6, 3}, false},                                   // on the line, past the end
      {{0, 0, 4, 2}, {0, 0}, true},    {{4, 2, 0, 0}, {4, 2}, true},   // both ends, either direction
      {{5, -10, 5, 10}, {5, 3}, true}, {{5, -10, 5, 10}, {6, 3}, false},
      {{3, 3, 3, 3}, {3, 3}, true},    {{3, 3, 3, 3}, {3, 4}, false},  // a segment of one point
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
    EXPECT_EQ(c.segment.ContainsPoint(c.point), c.on);
  }
}

TEST_F(LineTest, SegmentIntersectsRectangle) {
  struct tCase {
    const char* what;
    tSegment segment;
    tRect rect;
    bool meets;
  };
  const std::vector<tCase> cases = {
      {"vertical through, by the box test alone", {5, -10, 5, 10}, {0, 0, 10, 10}, true},
      {"horizontal beside", {-5, 10, 20, 10}, {0, 0, 10, 10}, false},  // bottom edge is 9
      {"slanted touching the corner only", {-5, 5, 5, -5}, {0, 0, 10, 10}, true},
      {"slanted passing the corner", {-5, 4, 4, -5}, {0, 0, 10, 10}, false},
      {"one end inside", {5, 5, 50, 30}, {0, 0, 10, 10}, true},
      {"slanted crossing two edges", {-5, 2, 15, 8}, {0, 0, 10, 10}, true},
      {"boxes apart", {20, 20, 30, 40}, {0, 0, 10, 10}, false},
      {"across the top right corner", {6, -2, 12, 4}, {0, 0, 10, 10}, true},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.segment.Intersects(c.rect), c.meets);
  }
}

TEST_F(LineTest, SegmentCrossesAndStraddles) {
  struct tCase {
    tSegment a;
    tSegment b;
    bool crosses;
  };
  const std::vector<tCase> cases = {
      {{0, 0, 10, 10}, {0, 10, 10, 0}, true}, {{0, 0, 10, 10}, {20, 0, 30, 10}, false},
      {{0, 0, 10, 0}, {5, 0, 5, 5}, true},     // an end on the other
      {{0, 0, 10, 0}, {0, 1, 10, 1}, false},   // parallel
      {{0, 0, 10, 10}, {6, 0, 10, 3}, false},  // boxes overlap, no crossing
  };
  for (const tCase& c : cases) {
    EXPECT_EQ(c.a.Crosses(c.b), c.crosses);
    EXPECT_EQ(c.b.Crosses(c.a), c.crosses);
  }
  EXPECT_EQ(tSegment(0, 0, 10, 0).StraddleProduct({5, -5, 5, 5}), -1);
  EXPECT_EQ(tSegment(0, 0, 10, 0).StraddleProduct({5, 0, 5, 5}), 0);
  EXPECT_EQ(tSegment(0, 0, 10, 0).StraddleProduct({5, 1, 5, 5}), 1);
}

// Coordinates from a damaged file: the products are wide, so the answers stay exact.
TEST_F(LineTest, ExtremeCoordinatesGiveExactAnswers) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  const tSegment diagonal(kMin, kMin, kMax, kMax);
  EXPECT_TRUE(diagonal.ContainsPoint({0, 0}));
  EXPECT_FALSE(diagonal.ContainsPoint({0, 1}));
  EXPECT_TRUE(diagonal.Crosses({kMin, kMax, kMax, kMin}));
  EXPECT_TRUE(diagonal.Intersects({-1, -1, 3, 3}));
}

TEST_F(LineTest, LineGeometryWithOffset) {
  tRef<tLine> line(new tLine(0, 0, 4, 2));
  line->SetOffset(10, 20);
  EXPECT_EQ(line->GetBox(), (tRect{10, 20, 5, 3}));
  EXPECT_TRUE(line->ContainsPoint({12, 21}));
  EXPECT_FALSE(line->ContainsPoint({2, 1}));
  EXPECT_TRUE(line->Intersects({13, 21, 2, 2}));
  EXPECT_TRUE(line->IsInside({10, 20, 5, 3}));
  EXPECT_FALSE(line->IsInside({10, 20, 4, 3}));
}

TEST_F(LineTest, PlaceSetsTheEndsOfTheStroke) {
  struct tCase {
    tLocation point;
    int32_t target;
    int32_t code;
    tLocation second;
  };
  const std::vector<tCase> cases = {
      {{100, 50}, 60, 2, {106, 60}},                                 // e = 11 / 2 = 5
      {{100, 50}, 60, 1, {94, 60}},  {{100, 50}, 40, 2, {105, 40}},  // e = |-9| / 2 = 4
      {{50, 100}, 60, 3, {60, 94}},  {{50, 100}, 60, 4, {60, 106}},
      {{50, 100}, 60, 9, {50, 100}},  // not a placement: a line of one point
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code);
    tRef<tLine> line(new tLine(c.point, c.target, c.code));
    EXPECT_EQ(line->GetFirst(), c.point);
    EXPECT_EQ(line->GetSecond(), c.second);
    EXPECT_EQ(line->GetPlacement(), c.code);
  }
}

// The device pixels a drawing set, as rows of '#' and '.', in the box (x, y, width, height).
std::vector<std::string> pixels_of(const tSurface& surface, const tRect& box, COLORREF colour) {
  std::vector<std::string> rows;
  for (int y = box.y; y < box.y + box.height; ++y) {
    std::string row;
    for (int x = box.x; x < box.x + box.width; ++x) row += surface.At(x, y) == colour ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

TEST_F(LineTest, PlacedLineDrawsTheSameStaircaseAtEveryScale) {
  // Device rows 10 to 20 from x = 100: five strokes of two pixels at x = 99 .. 95, no closing one.
  const std::vector<std::string> code1 = {
      "....#", "....#", "...#.", "...#.", "..#..", "..#..", ".#...", ".#...", "#....", "#....", ".....",
  };
  struct tScale {
    int32_t viewport;
    int32_t window;
  };
  tRef<tPen> red(new tPen(kRed, PS_SOLID, 0));
  for (const tScale scale : std::vector<tScale>{{1, 1}, {2, 1}, {1, 2}}) {
    SCOPED_TRACE(testing::Message() << scale.viewport << "/" << scale.window);
    tSurface surface(140, 60);
    tPainter painter(surface.dc());
    painter.SetScale(scale.viewport, scale.window, scale.viewport, scale.window);
    const auto logical = [&](int32_t device) { return device * scale.window / scale.viewport; };
    tRef<tLine> line(new tLine({logical(100), logical(10)}, logical(20), 1));
    line->GetState().SetPen(red.Get());
    line->Draw(painter);
    // The painter's mapping is back as it was.
    int32_t viewport = 0, window = 0;
    painter.GetHorizontalScale(viewport, window);
    EXPECT_EQ(viewport, scale.viewport);
    EXPECT_EQ(window, scale.window);
    painter.SetScale(1, 1, 1, 1);  // the surface reads its pixels through the same mapping
    EXPECT_EQ(pixels_of(surface, {95, 10, 5, 11}, kRed), code1);
    EXPECT_EQ(surface.CountOf(kRed), 10);
  }
}

TEST_F(LineTest, PlacedLinesOfEveryCode) {
  struct tCase {
    int32_t code;
    tLocation point;
    int32_t target;
    tRect box;
    std::vector<std::string> pixels;
  };
  const std::vector<tCase> cases = {
      // Rows 10 to 15 (n = 3) toward larger x.
      {2, {10, 10}, 15, {11, 10, 3, 7}, {"#..", "#..", ".#.", ".#.", "..#", "..#", "..."}},
      // Upward, rows 10 to 6 (n = 2): strokes at x 9 and 8 that reach row 6, so no closing one.
      {1, {10, 10}, 6, {7, 5, 3, 7}, {"...", "...", ".#.", ".#.", "..#", "..#", "..."}},
      // Toward smaller y and smaller x: code 3 with the target column before the point.
      {3, {20, 10}, 15, {15, 6, 6, 5}, {"......", "##....", "..##..", "....##", "......"}},
      // Columns toward larger x (n = 3) on rows 9, 8, 7.
      {3, {10, 10}, 15, {10, 6, 7, 5}, {"......", "....##", "..##..", "##....", "......"}},
      {4, {10, 10}, 15, {10, 10, 7, 5}, {"......", "##....", "..##..", "....##", "......"}},
  };
  tRef<tPen> red(new tPen(kRed, PS_SOLID, 0));
  for (const tCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code);
    tSurface surface(40, 40);
    tPainter painter(surface.dc());
    tRef<tLine> line(new tLine(c.point, c.target, c.code));
    line->GetState().SetPen(red.Get());
    line->Draw(painter);
    std::vector<std::string> expected = c.pixels;
    for (std::string& row : expected) row.resize(static_cast<size_t>(c.box.width), '.');
    EXPECT_EQ(pixels_of(surface, c.box, kRed), expected);
  }
}

TEST_F(LineTest, PolylineBoundsAndSegments) {
  const tLocation corners[] = {{0, 0}, {10, 5}};
  struct tCase {
    int32_t penWidth;
    tRect bounds;
  };
  for (const tCase& c : std::vector<tCase>{{3, {-3, -3, 17, 12}}, {1, {0, 0, 11, 6}}, {0, {0, 0, 11, 6}}}) {
    SCOPED_TRACE(c.penWidth);
    tRef<tPen> pen(new tPen(kBlack, PS_SOLID, c.penWidth));
    tRef<tPolyline> line(new tPolyline(corners, 2, tGState(pen.Get(), nullptr, nullptr, nullptr)));
    EXPECT_EQ(line->GetBox(), c.bounds);
  }

  const tLocation path[] = {{0, 0}, {10, 0}, {10, 10}};
  tRef<tPolyline> line(new tPolyline(path, 3, tGState()));
  EXPECT_EQ(line->FindSegmentAt({10, 4}), 2);
  EXPECT_EQ(line->FindSegmentAt({10, 0}), 1);  // the shared corner counts for the first
  EXPECT_EQ(line->FindSegmentAt({5, 1}), 0);
  EXPECT_TRUE(line->ContainsPoint({4, 0}));
  // Near: a square of side 2m around the point, so m to the left and above, m - 1 to the right.
  EXPECT_EQ(line->FindSegmentNear({5, 3}, 3), 1);
  EXPECT_EQ(line->FindSegmentNear({5, -2}, 3), 1);
  EXPECT_EQ(line->FindSegmentNear({5, 4}, 3), 0);
  EXPECT_EQ(line->FindSegmentNear({13, 6}, 3), 2);
  EXPECT_TRUE(line->IsNear({8, 8}, 3));
  EXPECT_FALSE(line->IsNear({5, 6}, 3));
  line->SetOffset(100, 0);
  EXPECT_EQ(line->FindSegmentAt({110, 4}), 2);
  EXPECT_TRUE(line->Intersects({108, 5, 4, 1}));
  EXPECT_FALSE(line->Intersects({102, 2, 4, 4}));
  EXPECT_EQ(line->GetBox(), (tRect{100, 0, 11, 11}));
}

TEST_F(LineTest, PolylineWithoutPointsIsEmpty) {
  tRef<tPolyline> line(new tPolyline(nullptr, 0, tGState()));
  EXPECT_EQ(line->GetBox(), (tRect{0, 0, 0, 0}));
  EXPECT_FALSE(line->ContainsPoint({0, 0}));
  EXPECT_FALSE(line->Intersects({-5, -5, 10, 10}));
  EXPECT_FALSE(line->IsInside({-5, -5, 10, 10}));
  EXPECT_FALSE(line->IsNear({0, 0}, 3));
  tSurface surface(10, 10);
  tPainter painter(surface.dc());
  line->Draw(painter);
  line->DrawLinesClipped(painter, {0, 0, 10, 10});
  EXPECT_EQ(surface.Painted().right, -1);
}

TEST_F(LineTest, PolylineDrawsWholeOrClippedAndFilled) {
  const tLocation path[] = {{2, 2}, {30, 2}, {30, 20}, {2, 20}};
  tRef<tPen> pen(new tPen(kBlack, PS_SOLID, 0));
  tRef<tBrush> red(new tBrush(kRed, tBrush::kSolid));
  tRef<tPolyline> line(new tPolyline(path, 4, tGState(pen.Get(), red.Get(), nullptr, nullptr)));
  {
    tSurface surface(40, 30);
    tPainter painter(surface.dc());
    line->DrawClipped(painter, {0, 0, 1, 1});  // the clip is not used: all three segments drawn
    EXPECT_EQ(surface.At(15, 2), kBlack);
    EXPECT_EQ(surface.At(30, 10), kBlack);
    EXPECT_EQ(surface.At(15, 20), kBlack);
    EXPECT_NE(surface.At(15, 10), kRed);  // not filled
  }
  {
    tSurface surface(40, 30);
    tPainter painter(surface.dc());
    line->DrawLinesClipped(painter, {28, 8, 5, 5});  // only the segment down the right side
    EXPECT_NE(surface.At(15, 2), kBlack);
    EXPECT_EQ(surface.At(30, 10), kBlack);
    EXPECT_NE(surface.At(15, 20), kBlack);
  }
  {
    line->SetPoints(path, 4, true);
    tSurface surface(40, 30);
    tPainter painter(surface.dc());
    line->Draw(painter);
    EXPECT_EQ(surface.At(15, 10), kRed);  // the closed path is filled
    EXPECT_EQ(surface.At(15, 2), kBlack);
  }
}

}  // namespace

}  // namespace line_test
