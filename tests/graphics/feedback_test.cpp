// Selection marks, sizing and moving bands and the grid: handle places and hits, band limits and
// flips, grid density and the first line, and marks that vanish when drawn twice.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/grid.h"
#include "graphics/rubber_band.h"
#include "graphics/select_marks.h"
#include "gui/painter.h"
#include "tests/graphics/graphics_test_support.h"
#include "tests/gui/painter_surface.h"

namespace feedback_test {

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);

class FeedbackTest : public GraphicsTest {};

TEST_F(FeedbackTest, BoxMarksPlacesBoundsAndHits) {
  tRef<tSelectRect> marks(new tSelectRect({10, 10, 100, 50}, true, 5));
  struct tHandle {
    int32_t index;
    tLocation at;
  };
  for (const tHandle& h : std::vector<tHandle>{{0, {8, 8}},
                                               {1, {107, 8}},
                                               {2, {8, 57}},
                                               {3, {107, 57}},
                                               {4, {107, 33}},
                                               {5, {8, 33}},
                                               {6, {58, 57}},
                                               {7, {58, 8}}}) {
    SCOPED_TRACE(h.index);
    EXPECT_EQ(marks->GetHandle(h.index), (tRect{h.at.x, h.at.y, 5, 5}));
    EXPECT_EQ(marks->HandleAt({h.at.x + 4, h.at.y + 4}), h.index);
  }
  EXPECT_EQ(marks->GetBox(), (tRect{8, 8, 104, 54}));
  EXPECT_TRUE(marks->ContainsPoint({6, 6}));
  EXPECT_TRUE(marks->ContainsPoint({113, 63}));
  EXPECT_FALSE(marks->ContainsPoint({5, 10}));
  EXPECT_EQ(marks->HandleAt({50, 30}), kNoHandle);
  // A box so small that handles overlap: the lower number wins.
  tRef<tSelectRect> tiny(new tSelectRect({0, 0, 2, 2}, true, 5));
  EXPECT_EQ(tiny->HandleAt({1, 1}), 0);  // in all eight
  EXPECT_EQ(tiny->HandleAt({3, 3}), 3);  // in 3 and 4
  // With an offset the point is taken back first.
  marks->SetOffset(100, 0);
  EXPECT_EQ(marks->HandleAt({108, 8}), 0);
  EXPECT_EQ(marks->GetBox(), (tRect{108, 8, 104, 54}));
}

TEST_F(FeedbackTest, LineMarksAnswerTheCornerTheirEndBehavesLike) {
  // A line falling to the right: its left, upper end is the top-left corner.
  tRef<tSelectLine> falling(new tSelectLine({10, 10, 60, 40}, true, 8));
  EXPECT_EQ(falling->HandleAt({10, 10}), 0);
  EXPECT_EQ(falling->HandleAt({60, 40}), 3);
  EXPECT_EQ(falling->HandleAt({35, 25}), kNoHandle);
  tRef<tSelectLine> rising(new tSelectLine({10, 40, 60, 10}, true, 8));
  EXPECT_EQ(rising->HandleAt({10, 40}), 2);
  EXPECT_EQ(rising->HandleAt({60, 10}), 1);
  EXPECT_EQ(falling->GetBox(), (tRect{4, 4, 63, 43}));
  EXPECT_TRUE(falling->ContainsPoint({35, 25}));
}

TEST_F(FeedbackTest, MarksDrawnTwiceRestoreTheScreen) {
  tSurface surface(140, 80);
  tPainter painter(surface.dc());
  tRef<tBrush> fill(new tBrush(RGB(40, 120, 220), tBrush::kSolid));
  painter.SetBrush(fill.Get());
  painter.DrawRectangle({10, 10, 100, 50}, true);
  painter.SetBrush(nullptr);
  const std::vector<COLORREF> before = surface.Pixels();
  tRef<tSelectRect> marks(new tSelectRect({10, 10, 100, 50}, true, 5));
  tRef<tSelectLine> line(new tSelectLine({20, 70, 120, 70}, true, 8));
  marks->Draw(painter);
  line->Draw(painter);
  EXPECT_NE(surface.Pixels(), before);
  marks->Draw(painter);
  line->Draw(painter);
  EXPECT_EQ(surface.Pixels(), before);
}

TEST_F(FeedbackTest, SizingBandLimitsAndFlips) {
  struct tCase {
    const char* what;
    tRect start;
    int32_t handle;
    int32_t minWidth;
    tLocation to;
    tRect band;
  };
  const std::vector<tCase> cases = {
      {"below the minimum width: unchanged", {0, 0, 100, 50}, 3, 40, {30, 80}, {0, 0, 100, 50}},
      {"within the limits", {0, 0, 100, 50}, 3, 40, {60, 80}, {0, 0, 61, 81}},
      {"the left side dragged past the right flips", {0, 10, 100, 50}, 5, 0, {150, 0}, {99, 10, 52, 50}},
      {"the top-left corner", {10, 10, 100, 50}, 0, 0, {0, 5}, {0, 5, 110, 55}},
      {"an unknown handle changes nothing", {10, 10, 100, 50}, 9, 0, {500, 500}, {10, 10, 100, 50}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    tRef<tSizingRect> band(new tSizingRect(nullptr, c.start, c.handle));
    band->SetLimits(c.minWidth, 0, 0, 0);
    EXPECT_TRUE(band->IsShown());
    band->Resize(c.to);
    EXPECT_EQ(band->GetRect(), c.band);
  }
  tRef<tSizingRect> limited(new tSizingRect(nullptr, {0, 0, 100, 50}, 3));
  limited->SetLimits(0, 0, 120, 0);
  limited->Resize({130, 40});  // 131 wide: over the maximum
  EXPECT_EQ(limited->GetRect(), (tRect{0, 0, 100, 50}));
  limited->Resize({110, 40});
  EXPECT_EQ(limited->GetRect(), (tRect{0, 0, 111, 41}));
  // Every step works from the start rectangle.
  limited->Resize({50, 20});
  EXPECT_EQ(limited->GetRect(), (tRect{0, 0, 51, 21}));
}

// The bands drawn into a repaint: a clip inside the frame holds none of its pixels.
TEST_F(FeedbackTest, BandsRedrawnIntoARepaint) {
  tRef<tRubberBandRect> band(new tRubberBandRect({10, 10, 60, 40}, nullptr));
  struct tCase {
    tRect clip;
    bool drawn;
  };
  for (const tCase& c : std::vector<tCase>{{{0, 0, 100, 100}, true},
                                           {{5, 20, 10, 10}, true},
                                           {{20, 20, 10, 10}, false},
                                           {{80, 80, 5, 5}, false}}) {
    SCOPED_TRACE(testing::Message() << c.clip.x << ", " << c.clip.y);
    tSurface surface(100, 100, kBlack);
    tPainter painter(surface.dc());
    band->DrawClipped(painter, c.clip);
    EXPECT_EQ(surface.At(10, 30) == RGB(255, 255, 255), c.drawn);
    EXPECT_EQ(painter.GetRasterOp(), R2_COPYPEN);
  }
  tRef<tRubberBandLine> line(new tRubberBandLine({0, 50}, {90, 50}, nullptr));
  tSurface surface(100, 100, kBlack);
  tPainter painter(surface.dc());
  line->DrawClipped(painter, {40, 0, 5, 40});  // misses the line
  EXPECT_EQ(surface.At(42, 50), kBlack);
  line->DrawClipped(painter, {40, 45, 5, 10});
  EXPECT_EQ(surface.At(42, 50), RGB(255, 255, 255));
}

TEST_F(FeedbackTest, GridDensityAndFirstLine) {
  tRef<tPen> black(new tPen(kBlack, PS_SOLID, 0));
  const tGrid grid(0, 0, 20, 20, {7998, 7998});
  struct tScale {
    int32_t viewport;
    int32_t window;
    bool drawn;
  };
  for (const tScale s : std::vector<tScale>{{19, 100, false}, {20, 100, true}, {1, 1, true}}) {
    SCOPED_TRACE(s.viewport);
    tSurface surface(120, 120);
    tPainter painter(surface.dc());
    painter.SetPen(black.Get());
    painter.SetScale(s.viewport, s.window, s.viewport, s.window);
    grid.Draw({0, 0, 400, 400}, painter, false);
    painter.SetScale(1, 1, 1, 1);
    EXPECT_EQ(surface.CountOf(kBlack) > 0, s.drawn);
  }
  // A clip starting at x = 45 begins with the line at x = 40; aligned, at the clip's edge.
  tSurface surface(120, 120);
  tPainter painter(surface.dc());
  painter.SetPen(black.Get());
  grid.Draw({45, 45, 50, 50}, painter, false);
  EXPECT_EQ(surface.At(40, 60), kBlack);
  EXPECT_EQ(surface.At(60, 60), kBlack);
  EXPECT_EQ(surface.At(50, 70), RGB(255, 255, 255));
  EXPECT_EQ(surface.At(60, 40), kBlack);  // the first horizontal line
  tSurface aligned(120, 120);
  tPainter alignedPainter(aligned.dc());
  alignedPainter.SetPen(black.Get());
  grid.Draw({45, 45, 50, 50}, alignedPainter, true);
  EXPECT_EQ(aligned.At(45, 60), kBlack);
  EXPECT_EQ(aligned.At(40, 60), RGB(255, 255, 255));
}

}  // namespace

}  // namespace feedback_test
