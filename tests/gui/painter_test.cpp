// The painter on a memory bitmap's pixels: shape edges, erasing, the clip stack, selection of
// pens, wide styled lines, the text cut, gradients and bitmaps; and a test card grabbed to PNG.

#include "gui/painter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gui/bitmap.h"
#include "gui/brush.h"
#include "gui/font.h"
#include "gui/gui.h"
#include "gui/pen.h"
#include "gui/text/res_str.h"
#include "gui/view.h"
#include "platform/win32/test_seam.h"
#include "tests/gui/painter_surface.h"
#include "tests/platform/win32/win32_test_support.h"

namespace painter_test {

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

class PainterTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { use_offscreen_platform(); }
};

bool same_rect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
std::string text_of(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " - " + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}
#define EXPECT_RECT(actual, l, t, r, b) EXPECT_TRUE(same_rect(actual, RECT{l, t, r, b})) << text_of(actual)

TEST_F(PainterTest, RectanglesCoverTheirPixelsWithAndWithoutOutline) {
  struct tCase {
    uint32_t penStyle;
    bool filled;
  };
  for (const tCase& c : std::vector<tCase>{{PS_SOLID, true}, {PS_NULL, true}, {PS_SOLID, false}}) {
    SCOPED_TRACE(testing::Message() << "style " << c.penStyle << " filled " << c.filled);
    tSurface surface(40, 40);
    tPainter painter(surface.dc());
    tRef<tPen> pen(new tPen(kBlack, c.penStyle, 1));
    tRef<tBrush> brush(new tBrush(kRed, tBrush::kSolid));
    painter.SetPen(pen.Get());
    painter.SetBrush(brush.Get());
    painter.DrawRectangle({10, 10, 5, 5}, c.filled);
    EXPECT_RECT(surface.Painted(), 10, 10, 14, 14);
    // Inside: the brush, or untouched when hollow; the outline in the pen's colour.
    EXPECT_EQ(surface.At(12, 12), c.filled ? kRed : kWhite);
    EXPECT_EQ(surface.At(10, 12), c.penStyle == PS_NULL ? kRed : kBlack);
    EXPECT_EQ(surface.At(14, 14), c.penStyle == PS_NULL ? kRed : kBlack);
  }
}

TEST_F(PainterTest, EraseRectFillsExactlyAndRestoresTheStyle) {
  tSurface surface(40, 40);
  tPainter painter(surface.dc());
  tRef<tPen> pen(new tPen(kRed, PS_SOLID, 2));
  tRef<tBrush> brush(new tBrush(kRed, tBrush::kCross));
  tRef<tBrush> background(new tBrush(kBlue, tBrush::kSolid));
  painter.SetPen(pen.Get());
  painter.SetBrush(brush.Get());
  painter.SetBackground(background.Get());
  painter.EraseRect({5, 6, 10, 7});
  EXPECT_RECT(surface.Painted(), 5, 6, 14, 12);
  EXPECT_EQ(surface.CountOf(kBlue), 70);
  EXPECT_EQ(painter.GetState().GetPen(), pen.Get());
  EXPECT_EQ(painter.GetState().GetBrush(), brush.Get());
  EXPECT_EQ(GetTextColor(surface.dc()), kRed);
  EXPECT_EQ(GetCurrentObject(surface.dc(), OBJ_PEN), pen->GetHandle());
  EXPECT_EQ(GetCurrentObject(surface.dc(), OBJ_BRUSH), brush->GetHandle());
}

// Fills the whole surface in red through the painter's current clip.
void fill_all(tPainter& painter, tSurface& surface) {
  tRef<tBrush> red(new tBrush(kRed, tBrush::kSolid));
  tRef<tPen> none(new tPen(0, PS_NULL, 1));
  painter.SetPen(none.Get());
  painter.SetBrush(red.Get());
  painter.DrawRectangle({0, 0, surface.width(), surface.height()}, true);
  painter.SetPen(nullptr);
  painter.SetBrush(nullptr);
}

TEST_F(PainterTest, ClipStack) {
  struct tStep {
    const char* what;
    std::function<void(tPainter&)> action;
    RECT painted;  // {0, 0, -1, -1}: nothing drawn
    int depth;
  };
  const RECT nothing{0, 0, -1, -1};
  const std::vector<tStep> steps = {
      {"push a first rectangle",
       [](tPainter& p) {
         p.PushClip({0, 0, 100, 100});
       },
       {0, 0, 99, 99},
       1},
      {"push an overlapping one",
       [](tPainter& p) {
         p.PushClip({50, 50, 100, 100});
       },
       {50, 50, 99, 99},
       2},
      {"push one outside",
       [](tPainter& p) {
         p.PushClip({120, 0, 10, 10});
       },
       nothing, 3},
      {"push one of width 0",
       [](tPainter& p) {
         p.PushClip({60, 60, 0, 10});
       },
       nothing, 4},
      {"pop the width 0", [](tPainter& p) { p.PopClip(); }, nothing, 3},
      {"pop the outside one", [](tPainter& p) { p.PopClip(); }, {50, 50, 99, 99}, 2},
      {"pop again", [](tPainter& p) { p.PopClip(); }, {0, 0, 99, 99}, 1},
      {"pop the last", [](tPainter& p) { p.PopClip(); }, {0, 0, 149, 119}, 0},
      {"pop the empty stack", [](tPainter& p) { p.PopClip(); }, {0, 0, 149, 119}, 0},
      {"set a clip",
       [](tPainter& p) {
         p.SetClip({10, 20, 30, 40});
       },
       {10, 20, 39, 59},
       1},
      {"exclude a corner",
       [](tPainter& p) {
         p.ExcludeRect({0, 0, 21, 31});
       },
       {10, 20, 39, 59},
       1},
      {"drop the stack", [](tPainter& p) { p.DropClips(); }, {10, 20, 39, 59}, 0},
  };
  for (const tStep& step : steps) {
    SCOPED_TRACE(step.what);
    tSurface surface(150, 120);
    tPainter painter(surface.dc());
    // Replay the steps up to this one on a fresh surface, then fill.
    for (const tStep& earlier : steps) {
      earlier.action(painter);
      if (&earlier == &step) break;
    }
    fill_all(painter, surface);
    EXPECT_TRUE(same_rect(surface.Painted(), step.painted)) << text_of(surface.Painted());
    EXPECT_EQ(painter.GetClipDepth(), step.depth);
    if (std::string(step.what) == "push an overlapping one") {
      EXPECT_EQ(painter.GetInnermostClip(), (tRect{50, 50, 50, 50}));
    }
    if (std::string(step.what) == "exclude a corner") {
      // The excluded rectangle keeps its last column and row drawable.
      EXPECT_EQ(surface.At(19, 29), kWhite);
      EXPECT_EQ(surface.At(20, 25), kRed);
      EXPECT_EQ(surface.At(15, 30), kRed);
    }
  }
}

TEST_F(PainterTest, SelectingTheCurrentOrDefaultPen) {
  tSurface surface(20, 20);
  tPainter painter(surface.dc());
  EXPECT_EQ(painter.GetState().GetPen(), default_pen());
  SetTextColor(surface.dc(), RGB(1, 2, 3));
  painter.SetPen(nullptr);  // the default is current: nothing at all happens
  EXPECT_EQ(GetTextColor(surface.dc()), RGB(1, 2, 3));
  tRef<tPen> red(new tPen(kRed, PS_SOLID, 3));
  painter.SetPen(red.Get());
  EXPECT_EQ(GetTextColor(surface.dc()), kRed);
  EXPECT_EQ(red->RefCount(), 2);
  HPEN handle = red->GetHandle();
  ASSERT_NE(handle, nullptr);
  painter.SetPen(red.Get());
  EXPECT_EQ(red->GetHandle(), handle);
  painter.SetPen(nullptr);  // deselected: its handle goes, the default pen draws again
  EXPECT_EQ(red->GetHandle(), nullptr);
  EXPECT_EQ(red->RefCount(), 1);
  EXPECT_EQ(GetTextColor(surface.dc()), default_pen()->GetColor());
  painter.DrawLine({2, 10}, {18, 10});
  EXPECT_EQ(surface.At(10, 10), default_pen()->GetColor());
  EXPECT_EQ(surface.At(10, 9), kWhite);  // width 0: one pixel
}

// Going to a pen equal to the selected one keeps the GDI pen selected (it passes to the new pen);
// a pen whose description changed since its handle was made does not pass a stale one on.
TEST_F(PainterTest, AnEqualPenTakesOverTheSelectedGdiPen) {
  tSurface surface(20, 20);
  tPainter painter(surface.dc());
  tRef<tPen> first(new tPen(kRed, PS_SOLID, 2));
  tRef<tPen> equal(new tPen(kRed, PS_SOLID, 2));
  painter.SetPen(first.Get());
  HPEN handle = first->GetHandle();
  ASSERT_NE(handle, nullptr);
  SetTextColor(surface.dc(), RGB(1, 2, 3));
  painter.SetPen(equal.Get());
  EXPECT_EQ(painter.GetState().GetPen(), equal.Get());
  EXPECT_EQ(equal->GetHandle(), handle);
  EXPECT_EQ(first->GetHandle(), nullptr);
  EXPECT_EQ(GetCurrentObject(surface.dc(), OBJ_PEN), handle);
  EXPECT_EQ(GetTextColor(surface.dc()), kRed);
  painter.DrawLine({2, 10}, {18, 10});
  EXPECT_EQ(surface.At(10, 10), kRed);

  // The selected pen turns blue after its handle was made: a blue pen gets its own handle.
  equal->SetColor(kBlue);
  tRef<tPen> blue(new tPen(kBlue, PS_SOLID, 2));
  painter.SetPen(blue.Get());
  EXPECT_NE(blue->GetHandle(), nullptr);
  EXPECT_EQ(equal->GetHandle(), nullptr);
  EXPECT_EQ(GetCurrentObject(surface.dc(), OBJ_PEN), blue->GetHandle());
  painter.DrawLine({2, 4}, {18, 4});
  EXPECT_EQ(surface.At(10, 4), kBlue);

  // Another description never takes the handle.
  tRef<tPen> thin(new tPen(kBlue, PS_SOLID, 0));
  EXPECT_FALSE(thin->TakeHandleOf(*blue));
  EXPECT_EQ(thin->GetHandle(), nullptr);
  painter.SetPen(nullptr);
  EXPECT_EQ(blue->GetHandle(), nullptr);
}

// A box's outline and its text rows take turns, box after box, each box with a text pen of its
// own in the same colour: the two GDI pens are made once (handles are never reused), each line
// comes out in its pen's colour, a pen changed while it was not selected gets a GDI pen of its
// new description, and the painter's end deletes the GDI pens it kept.
TEST_F(PainterTest, PensTakingTurnsMakeTheirGdiPensOnce) {
  const COLORREF green = RGB(0, 160, 0);
  tSurface surface(20, 30);
  std::vector<HPEN> made;
  {
    tPainter painter(surface.dc());
    tRef<tPen> outline(new tPen(kBlue, PS_SOLID, 0));
    painter.SetPen(outline.Get());
    const HPEN outlineHandle = outline->GetHandle();
    ASSERT_NE(outlineHandle, nullptr);
    HPEN textHandle = nullptr;
    tRef<tPen> last;
    for (int32_t box = 0; box < 3; ++box) {
      SCOPED_TRACE(box);
      const int32_t y = 2 + box * 6;
      tRef<tPen> text(new tPen(kRed, PS_SOLID, 0));
      painter.SetPen(text.Get());
      if (box == 0) textHandle = text->GetHandle();
      ASSERT_NE(textHandle, nullptr);
      EXPECT_EQ(text->GetHandle(), textHandle);
      EXPECT_EQ(GetCurrentObject(surface.dc(), OBJ_PEN), textHandle);
      EXPECT_EQ(GetTextColor(surface.dc()), kRed);
      painter.DrawLine({2, y}, {18, y});
      EXPECT_EQ(surface.At(10, y), kRed);
      painter.SetPen(outline.Get());
      EXPECT_EQ(outline->GetHandle(), outlineHandle);
      EXPECT_EQ(GetCurrentObject(surface.dc(), OBJ_PEN), outlineHandle);
      EXPECT_EQ(text->GetHandle(), nullptr) << "a pen not selected holds no GDI pen";
      EXPECT_EQ(GetTextColor(surface.dc()), kBlue);
      painter.DrawLine({2, y + 2}, {18, y + 2});
      EXPECT_EQ(surface.At(10, y + 2), kBlue);
      last = text;
    }
    // The last text pen turns green while the outline is selected: it does not draw red.
    last->SetColor(green);
    painter.SetPen(last.Get());
    EXPECT_NE(last->GetHandle(), textHandle);
    painter.DrawLine({2, 26}, {18, 26});
    EXPECT_EQ(surface.At(10, 26), green);
    made = {outlineHandle, textHandle, last->GetHandle()};
  }
  for (HPEN handle : made) {
    LOGPEN description{};
    EXPECT_EQ(GetObjectA(handle, sizeof description, &description), 0) << "the painter's end deletes it";
  }
}

// Brushes taking turns keep their GDI brushes in the same way; a pattern brush never passes its
// own on, and a brush whose colour changed fills in the new colour.
TEST_F(PainterTest, BrushesTakingTurnsMakeTheirGdiBrushesOnce) {
  tSurface surface(30, 10);
  tPainter painter(surface.dc());
  tRef<tPen> none(new tPen(0, PS_NULL, 0));
  painter.SetPen(none.Get());
  tRef<tBrush> body(new tBrush(kBlue, tBrush::kSolid));
  painter.SetBrush(body.Get());
  const HBRUSH bodyHandle = body->GetHandle();
  HBRUSH fillHandle = nullptr;
  tRef<tBrush> last;
  for (int32_t box = 0; box < 3; ++box) {
    SCOPED_TRACE(box);
    tRef<tBrush> fill(new tBrush(kRed, tBrush::kSolid));
    painter.SetBrush(fill.Get());
    if (box == 0) fillHandle = fill->GetHandle();
    EXPECT_EQ(fill->GetHandle(), fillHandle);
    painter.FillRect({box * 10, 0, 10, 5});
    EXPECT_EQ(surface.At(box * 10 + 5, 2), kRed);
    painter.SetBrush(body.Get());
    EXPECT_EQ(body->GetHandle(), bodyHandle);
    EXPECT_EQ(fill->GetHandle(), nullptr);
    painter.FillRect({box * 10, 5, 10, 5});
    EXPECT_EQ(surface.At(box * 10 + 5, 7), kBlue);
    last = fill;
  }
  last->SetColor(kBlack);
  painter.SetBrush(last.Get());
  EXPECT_NE(last->GetHandle(), fillHandle);
  painter.FillRect({0, 0, 10, 5});
  EXPECT_EQ(surface.At(5, 2), kBlack);
  tRef<tBrush> pattern(new tBrush(kRed, tBrush::kPattern));
  pattern->CreateHandle();
  tRef<tBrush> other(new tBrush(kRed, tBrush::kPattern));
  EXPECT_FALSE(other->TakeHandleOf(*pattern));
  pattern->DeleteHandle();
}

TEST_F(PainterTest, PainterEndSelectsBackWhatTheContextHeld) {
  tSurface surface(10, 10);
  HGDIOBJ pen = GetCurrentObject(surface.dc(), OBJ_PEN);
  HGDIOBJ brush = GetCurrentObject(surface.dc(), OBJ_BRUSH);
  HGDIOBJ font = GetCurrentObject(surface.dc(), OBJ_FONT);
  tRef<tPen> red(new tPen(kRed, PS_DASH, 2));
  {
    tPainter painter(surface.dc());
    painter.SetPen(red.Get());
    EXPECT_EQ(GetMapMode(surface.dc()), MM_ANISOTROPIC);
  }
  EXPECT_EQ(GetCurrentObject(surface.dc(), OBJ_PEN), pen);
  EXPECT_EQ(GetCurrentObject(surface.dc(), OBJ_BRUSH), brush);
  EXPECT_EQ(GetCurrentObject(surface.dc(), OBJ_FONT), font);
  EXPECT_EQ(red->GetHandle(), nullptr);
  EXPECT_EQ(red->RefCount(), 1);
}

struct tWideLineCase {
  int32_t width;
  tLocation from, to;
  int32_t scale;  // viewport units per window unit
  RECT painted;
};

TEST_F(PainterTest, WideDashedStraightLinesAreParallelStrokes) {
  const std::vector<tWideLineCase> cases = {
      // Horizontal, width 3: rows -1..+1 around the line, from 1 before to 1 after (end excluded).
      {3, {20, 20}, {30, 20}, 1, {19, 19, 30, 21}},
      // Width 4: rows -2..+1, from 1 before to 2 after.
      {4, {20, 20}, {30, 20}, 1, {19, 18, 31, 21}},
      // Reversed: the strokes run from 1 after the start to 2 before the end; the layer leaves
      // out the stroke's higher end pixel whichever way it runs, so the band is 18..30.
      {4, {30, 20}, {20, 20}, 1, {18, 18, 30, 21}},
      // Vertical, width 3.
      {3, {20, 20}, {20, 30}, 1, {19, 19, 21, 30}},
      // At a scale of 2: 6 strokes (rows -3..+2) from 2 before to 3 after, in device pixels.
      {3, {10, 10}, {20, 10}, 2, {18, 17, 42, 22}},
  };
  for (const tWideLineCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "width " << c.width << " from " << c.from.x << "," << c.from.y
                                    << " to " << c.to.x << "," << c.to.y << " scale " << c.scale);
    tSurface surface(60, 60);
    tPainter painter(surface.dc());
    painter.SetScale(c.scale, 1, c.scale, 1);
    tRef<tPen> pen(new tPen(kBlack, PS_DASH, c.width));
    painter.SetPen(pen.Get());
    painter.DrawLine(c.from, c.to);
    int32_t viewportX = 0, windowX = 0;
    painter.GetHorizontalScale(viewportX, windowX);
    EXPECT_EQ(viewportX, c.scale);  // the mapping is set back
    EXPECT_EQ(windowX, 1);
    painter.SetScale(1, 1, 1, 1);  // pixels are read in device units
    EXPECT_TRUE(same_rect(surface.Painted(), c.painted)) << text_of(surface.Painted());
    // Every row of the band is a one-pixel stroke starting at the band's left edge.
    for (LONG row = c.painted.top; row <= c.painted.bottom && c.from.y == c.to.y; ++row)
      EXPECT_EQ(surface.At(c.painted.left, row), kBlack) << row;
  }
}

TEST_F(PainterTest, WideLineWithZeroWindowExtentDoesNotDivideByZero) {
  tSurface surface(40, 40);
  tPainter painter(surface.dc());
  tRef<tPen> pen(new tPen(kBlack, PS_DOT, 3));
  painter.SetPen(pen.Get());
  painter.SetScale(1, 0, 1, 0);  // a window extent of 0 is refused or kept; either way no crash
  painter.DrawLine({5, 5}, {25, 5});
  SUCCEED();
}

TEST_F(PainterTest, SlantedAndSolidLinesAreOnePlatformLine) {
  struct tCase {
    uint32_t style;
    int32_t width;
    tLocation to;
  };
  for (const tCase& c :
       std::vector<tCase>{{PS_DASH, 3, {30, 25}}, {PS_SOLID, 5, {30, 10}}, {PS_SOLID, 4, {10, 30}}}) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << " width " << c.width);
    tSurface painted(40, 40);
    tSurface direct(40, 40);
    {
      tPainter painter(painted.dc());
      tRef<tPen> pen(new tPen(kBlue, c.style, c.width));
      painter.SetPen(pen.Get());
      painter.DrawLine({10, 10}, c.to);
    }
    HPEN pen = CreatePen(static_cast<int>(c.style), c.width, kBlue);
    HGDIOBJ old = SelectObject(direct.dc(), pen);
    SetMapMode(direct.dc(), MM_ANISOTROPIC);
    MoveToEx(direct.dc(), 10, 10, nullptr);
    LineTo(direct.dc(), c.to.x, c.to.y);
    SelectObject(direct.dc(), old);
    DeleteObject(pen);
    EXPECT_EQ(painted.Pixels(), direct.Pixels());
  }
}

TEST_F(PainterTest, TextInRectDrawsAtMost1500Bytes) {
  struct tCase {
    std::string text;
    size_t drawn;
  };
  const std::vector<tCase> cases = {
      {std::string(1500, 'i') + std::string(500, 'W'), 1500},
      // A two-byte letter across the limit goes whole: 1499 bytes are drawn.
      {std::string(1499, 'i') + "\xC3\xA9" + std::string(499, 'W'), 1499},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.drawn);
    tSurface viaPainter(6000, 20);
    tSurface prefix(6000, 20);
    tSurface longer(6000, 20);
    auto draw = [](tSurface& surface, const std::string& text, bool painter) {
      tPainter p(surface.dc());
      if (painter) {
        p.DrawTextInRect(text.c_str(), {0, 0, 6000, 20}, false);
      } else {
        RECT all{0, 0, 6000, 20};
        SetBkMode(surface.dc(), TRANSPARENT);
        DrawTextA(surface.dc(), text.data(), static_cast<int>(text.size()), &all, 0);
      }
    };
    draw(viaPainter, c.text, true);
    draw(prefix, c.text.substr(0, c.drawn), false);
    draw(longer, c.text.substr(0, c.drawn + 2), false);
    EXPECT_EQ(viaPainter.Pixels(), prefix.Pixels());
    EXPECT_NE(viaPainter.Pixels(), longer.Pixels());
  }
}

TEST_F(PainterTest, TextSizesAndFormattedTextWithoutAverageWidth) {
  tSurface surface(200, 40);
  tPainter painter(surface.dc());
  EXPECT_EQ(painter.GetTextSize(""), tArea{});
  EXPECT_EQ(painter.GetTabbedTextSize("", nullptr, 0), tArea{});
  const tArea size = painter.GetTextSize("Hello");
  EXPECT_GT(size.width, 0);
  EXPECT_GT(size.height, 0);
  const INT stops[] = {80};
  EXPECT_GT(painter.GetTabbedTextSize("a\tb", stops, 1).width, 80);
  // A font of width and height 0 measures an average width that may be 0: no division by it.
  tRef<tFont> tiny(new tFont(0, "Arial", 0, 0, false, false, false, false));
  painter.SetFont(tiny.Get());
  painter.DrawFormattedText("a\tb", {0, 0, 200, 40}, 50, DT_LEFT, false);
  SUCCEED();
}

TEST_F(PainterTest, FramedTextStandsOnItsBrush) {
  tSurface surface(120, 40);
  tPainter painter(surface.dc());
  tRef<tBrush> yellow(new tBrush(RGB(255, 255, 0), tBrush::kSolid));
  tRef<tPen> blue(new tPen(kBlue, PS_SOLID, 1));
  painter.SetBrush(yellow.Get());
  painter.SetPen(blue.Get());
  painter.DrawText("Text", {10, 10}, true);
  const tArea size = painter.GetTextSize("Text");
  EXPECT_RECT(surface.Painted(), 10, 10, 10 + size.width - 1, 10 + size.height - 1);
  EXPECT_EQ(surface.At(10, 10), kBlue);  // the frame in the pen
  EXPECT_GT(surface.CountOf(RGB(255, 255, 0)), 0);
  EXPECT_EQ(GetBkMode(surface.dc()), OPAQUE);  // the mode is restored
}

TEST_F(PainterTest, GradientCorners) {
  tSurface surface(64, 16);
  tPainter painter(surface.dc());
  ASSERT_TRUE(painter.GradientRect({0, 0, 64, 16}, kRed, kBlue, true));
  const COLORREF left = surface.At(0, 8);
  const COLORREF right = surface.At(63, 8);
  EXPECT_GE(GetRValue(left), 250);
  EXPECT_LE(GetBValue(left), 5);
  EXPECT_GE(GetBValue(right), 245);
  EXPECT_LE(GetRValue(right), 10);
  ASSERT_TRUE(painter.GradientRect({0, 0, 64, 16}, kBlack, kWhite, false));
  EXPECT_LE(GetRValue(surface.At(30, 0)), 5);
  EXPECT_GE(GetRValue(surface.At(30, 15)), 230);
  ASSERT_TRUE(painter.GradientTriangle({0, 0}, {63, 0}, {0, 15}, kRed, kRed, kRed));
  EXPECT_EQ(surface.At(2, 2), kRed);
}

class PainterBitmapTest : public PainterTest {
 protected:
  void SetUp() override { ASSERT_TRUE(tGUI::Get().SetResourceLibrary(GUI_IMAGE_FIXTURE)); }
  void TearDown() override { tGUI::Get().SetResourceLibrary(DALVOR32_LIBRARY); }
};

TEST_F(PainterBitmapTest, BitmapsDrawWholeInPartOrTransparent) {
  const COLORREF magenta = RGB(255, 0, 255);
  for (const char* name : {"BLOCK", "#401"}) {
    SCOPED_TRACE(name);
    tRef<tBitMap> bitmap(new tBitMap(tResID(name)));
    ASSERT_NE(bitmap->GetHandle(), nullptr);
    EXPECT_EQ(bitmap->GetArea(), (tRect{0, 0, 8, 6}));
    tSurface whole(20, 20);
    tSurface part(20, 20);
    tSurface transparent(20, 20);
    tPainter(whole.dc()).DrawBitmap(bitmap.Get(), {3, 4}, SRCCOPY);
    tPainter(part.dc()).DrawBitmapPart(bitmap.Get(), {2, 2, 4, 2}, {10, 10}, SRCCOPY);
    tPainter(transparent.dc()).DrawTransparentBitmap({3, 4}, bitmap.Get(), magenta);
    EXPECT_RECT(whole.Painted(), 3, 4, 10, 9);
    EXPECT_EQ(whole.At(3, 4), magenta);
    EXPECT_RECT(part.Painted(), 10, 10, 13, 11);
    EXPECT_EQ(part.CountOf(kRed), 8);
    EXPECT_RECT(transparent.Painted(), 5, 6, 8, 7);  // only the red block
    EXPECT_EQ(transparent.CountOf(magenta), 0);
    // The masked image path of older systems draws the same.
    tSurface masked(20, 20);
    tPainter(masked.dc()).DrawMaskedImage({3, 4}, bitmap.Get(), magenta);
    EXPECT_EQ(masked.Pixels(), transparent.Pixels());
  }
  tRef<tBitMap> missing(new tBitMap(tResID("NONE")));
  tSurface untouched(10, 10);
  tPainter painter(untouched.dc());
  painter.DrawBitmap(missing.Get(), {0, 0}, SRCCOPY);
  painter.DrawTransparentBitmap({0, 0}, missing.Get(), magenta);
  EXPECT_RECT(untouched.Painted(), 0, 0, -1, -1);
}

// A canvas hands out one shared painter; a window's gradient background is drawn through it.
TEST_F(PainterTest, CanvasPainterAndGradientBackground) {
  tRef<tView> view(new tView(tView::kCaption, tRect{20, 20, 200, 120}, nullptr));
  view->Show();
  tPainter* first = view->GetPainter();
  tPainter* second = view->GetPainter();
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->GetCanvas(), view.Get());
  ASSERT_NE(first->GetDC(), nullptr);
  // The clip of a canvas's painter goes back to the canvas's area.
  first->PushClip({0, 0, 10, 10});
  first->PopClip();
  RECT box{};
  EXPECT_NE(GetClipBox(first->GetDC(), &box), NULLREGION);
  view->ReleasePainter();
  view->ReleasePainter();
  view->SetBackgroundGradient(RGB(255, 0, 0), RGB(0, 0, 255), 1);
  InvalidateRect(view->GetHandle(), nullptr, TRUE);
  UpdateWindow(view->GetHandle());
  HDC dc = GetDC(view->GetHandle());
  RECT client{};
  GetClientRect(view->GetHandle(), &client);
  EXPECT_GE(GetRValue(GetPixel(dc, 1, client.bottom / 2)), 240);
  EXPECT_GE(GetBValue(GetPixel(dc, client.right - 2, client.bottom / 2)), 240);
  ReleaseDC(view->GetHandle(), dc);
  view->Kill();
}

// A test card of what the painter draws, on a window, grabbed for a person to look at.
TEST_F(PainterBitmapTest, TestCard) {
  tTestWindow window(320, 200, "Painter test card");
  HDC dc = GetDC(window.handle());
  {
    tPainter painter(dc);
    tRef<tBrush> white(new tBrush(kWhite, tBrush::kSolid));
    painter.SetBackground(white.Get());
    painter.EraseRect({0, 0, 320, 200});
    painter.GradientRect({0, 0, 320, 24}, RGB(0xE0, 0xD1, 0xCB), kWhite, true);
    tRef<tFont> font(new tFont(FF_SWISS, "Arial", 0, font_height_from_points(10), true, false, false, false));
    painter.SetFont(font.Get());
    painter.DrawText("Painter test card", {8, 4}, false);
    tRef<tPen> outline(new tPen(RGB(0x0A, 0x24, 0x6A), PS_SOLID, 1));
    tRef<tBrush> fill(new tBrush(RGB(0xD2, 0xBD, 0xB6), tBrush::kSolid));
    painter.SetPen(outline.Get());
    painter.SetBrush(fill.Get());
    painter.DrawRectangle({10, 40, 80, 50}, true);
    painter.DrawRoundRect({100, 40, 80, 50}, 16, 16, true);
    painter.DrawEllipse({190, 40, 80, 50}, true);
    tRef<tBrush> hatch(new tBrush(kBlue, tBrush::kDiagonalCross));
    painter.SetBrush(hatch.Get());
    painter.DrawRectangle({280, 40, 30, 50}, true);
    tRef<tPen> dashed(new tPen(kRed, PS_DASH, 4));
    painter.SetPen(dashed.Get());
    painter.DrawLine({10, 110}, {300, 110});
    painter.DrawLine({300, 120}, {300, 190});
    painter.DrawLine({10, 120}, {120, 190});
    painter.SetPen(nullptr);
    painter.PushClip({10, 130, 100, 20});
    painter.DrawTextInRect("Clipped to a box of 100 x 20 pixels, this text is cut off", {10, 130, 300, 40},
                           false);
    painter.PopClip();
    tRef<tBitMap> bitmap(new tBitMap(tResID("BLOCK")));
    painter.DrawBitmap(bitmap.Get(), {140, 160}, SRCCOPY);
    painter.DrawTransparentBitmap({160, 160}, bitmap.Get(), RGB(255, 0, 255));
    const INT stops[] = {60};
    painter.DrawTabbedText("Name\tValue", {190, 160}, stops, 1, 190, false);
  }
  ReleaseDC(window.handle(), dc);
  const std::string file = grab_path("painter_test_card");
  ASSERT_TRUE(win32_grab_window(window.handle(), file.c_str()));
  // Spot checks of the grab's source: the shapes' fill and the dashed line are there.
  HDC check = GetDC(window.handle());
  EXPECT_EQ(GetPixel(check, 50, 65), RGB(0xD2, 0xBD, 0xB6));
  EXPECT_EQ(GetPixel(check, 10, 40), RGB(0x0A, 0x24, 0x6A));
  EXPECT_EQ(GetPixel(check, 12, 110), kRed);
  EXPECT_EQ(GetPixel(check, 141, 161), RGB(255, 0, 255));
  EXPECT_EQ(GetPixel(check, 160, 162), kWhite);  // transparent there
  ReleaseDC(window.handle(), check);
}

}  // namespace

}  // namespace painter_test
