// Canvas windows: conversions, scroll bars and thumb release, and the pixels of a diagram drawn
// in layers at three zooms: grabs, scrolls that equal a full repaint, selection feedback that
// leaves no trace, and a box moved and resized with the mouse.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/cad_perspective.h"
#include "graphics/cad_view.h"
#include "gui/scroll_bar.h"
#include "gui/view.h"
#include "platform/win32/test_seam.h"
#include "tests/graphics/graphics_test_support.h"
#include "tests/gui/painter_surface.h"
#include "tests/support/cad_doubles.h"

namespace canvas_test {

namespace {

constexpr tRect kExtent{0, 0, 8000, 8000};
const ZoomLevel kZooms[] = {{55, 100, 55, 100}, {100, 100, 100, 100}, {150, 100, 150, 100}};

// A frame with a canvas filling it, on a diagram of boxes and lines.
class CanvasTest : public GraphicsWindowTest {
 protected:
  void SetUp() override {
    font.Reset(make_text_font());
    diagram.Reset(new tTestDiagram);
    perspective.Reset(new tCadPerspective(kExtent, {0, 0, 400, 300}));
    perspective->SetZoomTable(kZooms, 3, 1);
    perspective->SetScrollSteps(30, 30, 30, 30);
    frame.Reset(new tView(tView::kCaption, {0, 0, 420, 340}, nullptr));
    canvas.Reset(new tCadView(diagram.Get(), perspective.Get(), {0, 0, 400, 300}, frame.Get()));
    frame->Show();
    tRef<tPen> outline(new tPen(RGB(0x20, 0x30, 0x80), PS_SOLID, 0));
    tRef<tBrush> fill(new tBrush(RGB(0xD8, 0xE4, 0xF8), tBrush::kSolid));
    const tGState style(outline.Get(), fill.Get(), font.Get(), nullptr);
    boxA = new tTestBox({40, 40, 120, 60}, "Customer", style);
    boxB = new tTestBox({240, 160, 110, 60}, "Order", style);
    diagram->AddGraphic(boxA, false, false);
    diagram->AddGraphic(boxB, false, false);
    diagram->AddGraphic(new tTestLine({160, 70}, {240, 190}, outline.Get()), false, false);
    Repaint();
  }
  void TearDown() override {
    diagram->CancelTracking();
    canvas->Kill();
    frame->Kill();
    diagram->Cleanup();
  }
  // Paints the whole canvas now.
  void Repaint() {
    canvas->Invalidate(true);
    canvas->Update();
  }
  std::vector<COLORREF> Pixels() { return window_pixels(canvas->GetHandle(), canvas->GetSize()); }
  COLORREF At(int x, int y) {
    HDC dc = GetDC(canvas->GetHandle());
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(canvas->GetHandle(), dc);
    return colour;
  }
  void Mouse(UINT message, tLocation window, WPARAM keys) {
    SendMessageA(canvas->GetHandle(), message, keys, MAKELPARAM(window.x, window.y));
  }

  tRef<tFont> font;
  tRef<tTestDiagram> diagram;
  tRef<tCadPerspective> perspective;
  tRef<tView> frame;
  tRef<tCadView> canvas;
  tTestBox* boxA = nullptr;
  tTestBox* boxB = nullptr;
};

TEST_F(CanvasTest, ConversionsAtOneAndAHalf) {
  perspective->SetZoomTable(kZooms, 3, 2);
  perspective->MoveTo({100, 50});
  EXPECT_EQ(canvas->GetViewRect().x, 100);
  EXPECT_EQ(canvas->DiagramToWindowPoint({200, 80}), (tLocation{150, 45}));
  EXPECT_EQ(canvas->WindowToDiagramPoint({150, 45}), (tLocation{200, 80}));
  EXPECT_EQ(canvas->DiagramToWindowRect({200, 80, 100, 10}), (tRect{150, 45, 150, 15}));
  EXPECT_EQ(canvas->WindowToDiagramSize({150, 15}), (tArea{100, 10}));
  EXPECT_EQ(canvas->DeviceToDiagram(30), 20);
  // The shown rectangle is the client area in diagram units, from its top-left corner.
  const tArea client = canvas->GetSize();
  EXPECT_EQ(perspective->GetShownRect().width, client.width * 100 / 150);
  EXPECT_TRUE(canvas->IsPointInClient({100, 50}));
  EXPECT_FALSE(canvas->IsPointInClient({99, 50}));
  tLocation point{-500, 20000};
  canvas->ClampPoint(point);
  EXPECT_EQ(point.x, 100);
  EXPECT_EQ(point.y, 50 + client.height * 100 / 150 - 1);
}

TEST_F(CanvasTest, ScrollBarsAndThumbRelease) {
  canvas->ShowScrollBars(true);
  const tRect shown = canvas->GetViewRect();
  EXPECT_EQ(canvas->GetScrollDivisor(true), 8000 - shown.height);
  EXPECT_EQ(canvas->GetScrollRangeKept(true), tCadView::kScrollRange);
  // Dragging the thumb does not move the view; releasing it does.
  SendMessageA(canvas->GetHandle(), WM_VSCROLL, MAKEWPARAM(5, 5000), 0);
  EXPECT_EQ(perspective->GetShownRect().y, shown.y);
  SendMessageA(canvas->GetHandle(), WM_VSCROLL, MAKEWPARAM(4, 5000), 0);
  const int32_t divisor = canvas->GetScrollDivisor(true);
  EXPECT_EQ(perspective->GetShownRect().y, divisor * 5000 / tCadView::kScrollRange);
  SendMessageA(canvas->GetHandle(), WM_HSCROLL, MAKEWPARAM(1, 0), 0);  // line right
  EXPECT_EQ(perspective->GetShownRect().x, shown.x + 30);
  // A shown height of the whole extent (or one less) gives a divisor of 1.
  for (const int32_t height : {8000, 7999}) {
    perspective->SetShownRect({0, 0, 400, height});
    EXPECT_EQ(canvas->GetScrollDivisor(true), 1);
  }
  // The bars are the window's own bar objects: the thumb follows the view, and hidden bars are
  // left alone by later changes.
  perspective->SetShownRect({0, 4000, 400, 400});
  tScrollBar* vertical = canvas->GetScrollBar(true);
  ASSERT_NE(vertical, nullptr);
  EXPECT_FALSE(vertical->IsHidden());
  EXPECT_EQ(vertical->GetPosition(), 4000 * tCadView::kScrollRange / (8000 - 400));
  canvas->ShowScrollBars(false);
  EXPECT_TRUE(vertical->IsHidden());
  EXPECT_TRUE(canvas->GetScrollBar(false)->IsHidden());
  perspective->SetShownRect({0, 2000, 400, 400});
  EXPECT_EQ(canvas->GetScrollDivisor(true), 1);
}

TEST_F(CanvasTest, DiagramGrabbedAtTwoZooms) {
  diagram->SelectObject(boxA, true, true);
  diagram->SetAreaBand(new tSizingRect(canvas.Get(), {220, 140, 150, 100}, 3));
  diagram->GetAreaBand()->Hide();  // drawn again by every repaint of this canvas
  diagram->GetAreaBand()->SetShown(true);
  for (const auto& [index, name] :
       std::vector<std::pair<int32_t, const char*>>{{1, "canvas_100"}, {0, "canvas_55"}}) {
    SCOPED_TRACE(name);
    perspective->SetZoomTable(kZooms, 3, index);
    perspective->MoveTo({0, 0});
    Repaint();
    ASSERT_TRUE(win32_grab_window(canvas->GetHandle(), grab_path(name).c_str()));
    const auto device = [&](int32_t diagramUnits) { return diagramUnits * kZooms[index].xNumerator / 100; };
    // Grid lines at multiples of 20 outside the boxes; the boxes' fill and outline on top.
    EXPECT_EQ(At(device(20), device(250)), RGB(0xD8, 0xD8, 0xE8));
    EXPECT_EQ(At(device(100), device(90)), RGB(0xD8, 0xE4, 0xF8));
    EXPECT_EQ(At(device(70), device(40)), RGB(0x20, 0x30, 0x80));
  }
  diagram->DropAreaBand();
}

TEST_F(CanvasTest, ScrollingEqualsAFullRepaint) {
  for (int32_t index = 0; index < 3; ++index) {
    SCOPED_TRACE(kZooms[index].xNumerator);
    perspective->SetZoomTable(kZooms, 3, index);
    perspective->MoveTo({20, 20});
    Repaint();
    perspective->ScrollRight(7);
    canvas->Update();
    perspective->ScrollDown(5);
    canvas->Update();
    perspective->ScrollLeft(3);
    canvas->Update();
    const std::vector<COLORREF> scrolled = Pixels();
    Repaint();
    const std::vector<COLORREF> full = Pixels();
    ASSERT_EQ(scrolled.size(), full.size());
    size_t differing = 0;
    for (size_t i = 0; i < full.size(); ++i) differing += scrolled[i] != full[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u);
  }
}

// A move at the same zoom moves the pixels and leaves only the uncovered strips to paint, unless
// every pixel waits for its paint already: then nothing is moved and the paint to come draws the
// new place. Areas waiting along several edges are not the whole canvas and move with the rest.
TEST_F(CanvasTest, AMoveScrollsPixelsUnlessTheWholeCanvasWaitsForItsPaint) {
  struct tCase {
    const char* name;
    std::vector<RECT> waiting;  // invalidated before the move
    bool whole;                 // the whole canvas invalidated before the move
  };
  const std::vector<tCase> cases = {
      {"nothing waiting", {}, false},
      {"the whole canvas", {}, true},
      {"opposite corners", {{0, 0, 40, 40}, {360, 260, 400, 300}}, false},
      {"a left and a top strip", {{0, 0, 20, 300}, {0, 0, 400, 20}}, false},
  };
  constexpr int32_t kDx = 30;
  constexpr int32_t kDy = 15;
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    perspective->MoveTo({0, 0});
    Repaint();
    if (test.whole) canvas->Invalidate(true);
    for (const RECT& area : test.waiting) InvalidateRect(canvas->GetHandle(), &area, TRUE);
    const std::vector<COLORREF> before = Pixels();
    perspective->MoveTo({kDx, kDy});
    const std::vector<COLORREF> moved = Pixels();
    RECT waiting{0, 0, 0, 0};
    ASSERT_TRUE(GetUpdateRect(canvas->GetHandle(), &waiting, FALSE));
    canvas->Update();
    const std::vector<COLORREF> shown = Pixels();
    Repaint();
    const std::vector<COLORREF> full = Pixels();
    EXPECT_EQ(shown, full) << "what shows equals a full repaint at the new place";
    if (test.whole) {
      EXPECT_EQ(moved, before) << "no pixel moved";
      EXPECT_EQ(waiting.left, 0);
      EXPECT_EQ(waiting.top, 0);
      EXPECT_EQ(waiting.right, 400);
      EXPECT_EQ(waiting.bottom, 300);
      continue;
    }
    // Moved at once: outside the strips uncovered on the right and at the bottom, the pixels
    // are those of the new place before any paint.
    size_t stale = 0;
    for (int32_t y = 0; y < 300 - kDy - 5; ++y)
      for (int32_t x = 0; x < 400 - kDx - 5; ++x) stale += moved[y * 400 + x] != full[y * 400 + x] ? 1 : 0;
    EXPECT_EQ(stale, 0u);
  }
}

TEST_F(CanvasTest, SelectThenDeselectLeavesNoTrace) {
  const std::vector<COLORREF> before = Pixels();
  const int paintsBefore = diagram->paints;
  diagram->SelectObject(boxB, true, true);
  const std::vector<COLORREF> selected = Pixels();
  EXPECT_NE(selected, before);
  EXPECT_GT(diagram->paints, paintsBefore);
  // Only the marks' area changed.
  tRect marks;
  boxB->GetMarksBounds(marks);
  const tRect window = canvas->DiagramToWindowRect(rect_grown(marks, 4));
  const tArea size = canvas->GetSize();
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      if (rect_contains(window, {x, y})) continue;
      const auto at = static_cast<size_t>(y * size.width + x);
      ASSERT_EQ(selected[at], before[at]) << x << ", " << y;
    }
  }
  diagram->ClearSelection(true);
  EXPECT_EQ(Pixels(), before);
}

TEST_F(CanvasTest, MouseMovesAndResizesABox) {
  // Press inside the box, drag by (50, 30), release.
  Mouse(WM_LBUTTONDOWN, {60, 60}, MK_LBUTTON);
  EXPECT_EQ(diagram->GetSelectedObject(), boxA);
  Mouse(WM_MOUSEMOVE, {80, 70}, MK_LBUTTON);
  Mouse(WM_MOUSEMOVE, {110, 90}, MK_LBUTTON);
  Mouse(WM_LBUTTONUP, {110, 90}, 0);
  EXPECT_EQ(boxA->GetPosition(), (tLocation{90, 70}));
  EXPECT_EQ(boxA->GetObjectState(), kSelected);
  const std::vector<COLORREF> afterMove = Pixels();
  Repaint();
  EXPECT_EQ(Pixels(), afterMove);  // no outline or old box left behind

  // Drag the bottom-right handle out by (40, 20).
  const tRect box = boxA->GetBox();
  const tLocation corner{box.x + box.width - 1, box.y + box.height - 1};
  Mouse(WM_LBUTTONDOWN, corner, MK_LBUTTON);
  ASSERT_NE(diagram->GetAreaBand(), nullptr);
  Mouse(WM_MOUSEMOVE, {corner.x + 40, corner.y + 20}, MK_LBUTTON);
  Mouse(WM_LBUTTONUP, {corner.x + 40, corner.y + 20}, 0);
  EXPECT_EQ(diagram->GetAreaBand(), nullptr);
  EXPECT_EQ(boxA->GetPosition(), (tLocation{90, 70}));
  EXPECT_EQ(boxA->GetOwnBounds().width, 160);
  const std::vector<COLORREF> afterResize = Pixels();
  Repaint();
  EXPECT_EQ(Pixels(), afterResize);
  ASSERT_TRUE(win32_grab_window(canvas->GetHandle(), grab_path("canvas_after_move_and_resize").c_str()));
}

TEST_F(CanvasTest, DetachingTheBandsCanvasCancelsTracking) {
  diagram->SelectObject(boxA, true, true);
  diagram->SetAreaBand(new tSizingRect(canvas.Get(), {0, 0, 50, 50}, 3));
  diagram->SetCaptureWindow(canvas.Get());
  canvas->SetDocument(nullptr);
  EXPECT_EQ(diagram->GetAreaBand(), nullptr);
  EXPECT_EQ(diagram->GetSelectedObject(), nullptr);
  EXPECT_EQ(diagram->GetCaptureWindow(), nullptr);
  EXPECT_EQ(diagram->GetViews()->Count(), 0);
}

}  // namespace

}  // namespace canvas_test
