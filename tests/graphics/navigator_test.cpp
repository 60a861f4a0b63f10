// The navigator: the shown area and its scale, the red frame on the main view's area, a click
// that centres the main view, and a drag of the frame that scrolls it live.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/cad_perspective.h"
#include "graphics/scroller.h"
#include "gui/handler.h"
#include "platform/win32/test_seam.h"
#include "tests/graphics/graphics_test_support.h"
#include "tests/gui/painter_surface.h"
#include "tests/support/cad_doubles.h"
#include "tests/support/key_input.h"

namespace navigator_test {

namespace {

constexpr tRect kExtent{0, 0, 8000, 8000};

class NavigatorTest : public GraphicsWindowTest {
 protected:
  void SetUp() override {
    diagram.Reset(new tTestDiagram);
    perspective.Reset(new tCadPerspective(kExtent, {0, 0, 800, 600}));
    frame.Reset(new tView(tView::kCaption, {0, 0, 240, 200}, nullptr));
  }
  void TearDown() override {
    if (navigator) navigator->Kill();
    frame->Kill();
    diagram->Cleanup();
  }
  void Open(const tRect& area) {
    navigator.Reset(new tScrollerView(diagram.Get(), perspective.Get(), area, frame.Get()));
    frame->Show();
    navigator->Show();
    navigator->GetScroller()->Refit();
    navigator->GetScroller()->Update();
  }
  COLORREF At(int x, int y) {
    HWND window = navigator->GetScroller()->GetHandle();
    HDC dc = GetDC(window);
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return colour;
  }

  tRef<tTestDiagram> diagram;
  tRef<tCadPerspective> perspective;
  tRef<tView> frame;
  tRef<tScrollerView> navigator;
};

TEST_F(NavigatorTest, ShownAreaAndScale) {
  diagram->AddGraphic(new tTestBox({100, 100, 400, 300}, "", tGState()), false, false);
  tRect used;
  diagram->GetUsedArea(used);
  ASSERT_EQ(used, (tRect{100, 100, 400, 300}));
  Open({0, 0, 200, 150});
  tScroller* scroller = navigator->GetScroller();
  ASSERT_EQ(scroller->GetSize(), (tArea{200, 150}));
  // The diagram and the main view's area, joined.
  EXPECT_EQ(scroller->GetShownArea(), (tRect{-3, -3, 806, 606}));
  EXPECT_EQ(scroller->GetScaleNumerator(), 150);
  EXPECT_EQ(scroller->GetScaleDenominator(), 606);
  perspective->SetShownRect({300, 200, 800, 600});
  EXPECT_EQ(scroller->GetShownArea(), (tRect{97, 97, 1006, 706}));
  perspective->SetShownRect({0, 0, 800, 600});
  // An empty diagram shows the main view, or 200 x 200 when that is empty too.
  diagram->GetRoot().RemoveAll();
  diagram->GetRoot().SetOwnBounds({0, 0, 0, 0});
  EXPECT_EQ(scroller->GetShownArea(), (tRect{-3, -3, 806, 606}));
  perspective->SetShownRect({0, 0, 0, 0});
  EXPECT_EQ(scroller->GetShownArea(), (tRect{-3, -3, 206, 206}));
}

TEST_F(NavigatorTest, FrameClickAndDrag) {
  diagram->AddGraphic(new tTestBox({0, 0, 3000, 2000}, "", tGState()), false, false);
  Open({0, 0, 200, 150});
  tScroller* scroller = navigator->GetScroller();
  ASSERT_TRUE(win32_grab_window(scroller->GetHandle(), grab_path("navigator").c_str()));
  const tRect frameRect = scroller->GetFrameRect();
  EXPECT_EQ(At(frameRect.x, frameRect.y + frameRect.height / 2), tScroller::FrameColor);
  EXPECT_EQ(At(frameRect.x + frameRect.width - 1, frameRect.y + 1), tScroller::FrameColor);

  // A click inside the frame does not move the view; outside it centres the main view there.
  const tRect before = perspective->GetShownRect();
  const tLocation inside{frameRect.x + 2, frameRect.y + 2};
  SendMessageA(scroller->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inside.x, inside.y));
  EXPECT_TRUE(scroller->IsDragging());
  EXPECT_EQ(perspective->GetShownRect(), before);
  // Dragging scrolls the main view with every move; the release ends the drag.
  const tLocation moved{inside.x + 20, inside.y + 10};
  SendMessageA(scroller->GetHandle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(moved.x, moved.y));
  const tRect dragged = perspective->GetShownRect();
  EXPECT_GT(dragged.x, before.x);
  EXPECT_GT(dragged.y, before.y);
  EXPECT_EQ(dragged.x - before.x,
            scroller->WindowToDiagramPoint(moved).x - scroller->WindowToDiagramPoint(inside).x);
  SendMessageA(scroller->GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(moved.x, moved.y));
  EXPECT_FALSE(scroller->IsDragging());
  scroller->Update();
  const tRect afterDrag = scroller->GetFrameRect();
  EXPECT_EQ(At(afterDrag.x, afterDrag.y + afterDrag.height / 2), tScroller::FrameColor);

  const tLocation outside{5, 140};
  ASSERT_FALSE(rect_contains(afterDrag, outside));
  // The point under the click, in the mapping the click met (the overview follows the move).
  const tLocation target = scroller->WindowToDiagramPoint(outside);
  SendMessageA(scroller->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(outside.x, outside.y));
  EXPECT_FALSE(scroller->IsDragging());
  tRect expected{target.x - before.width / 2, target.y - before.height / 2, before.width, before.height};
  perspective->ClampToExtent(expected);
  EXPECT_EQ(perspective->GetShownRect(), expected);
}

// Wherever the main view is scrolled, before, after or across the diagram, its frame lies
// inside the navigator and is drawn there.
TEST_F(NavigatorTest, TheFrameStaysInsideAfterTheMainViewScrolls) {
  diagram->AddGraphic(new tTestBox({1000, 1000, 600, 400}, "", tGState()), false, false);
  Open({0, 0, 200, 150});
  tScroller* scroller = navigator->GetScroller();
  const tArea client = scroller->GetSize();
  struct tCase {
    const char* name;
    tLocation to;  // the main view's origin
  };
  const tCase cases[] = {{"on the diagram", {900, 900}},
                         {"right of and below it", {5000, 4000}},
                         {"left of and above it", {0, 0}},
                         {"half over its right edge", {1300, 1000}}};
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    perspective->MoveTo(test.to);
    scroller->Update();
    const tRect frameRect = scroller->GetFrameRect();
    EXPECT_EQ(frameRect, scroller->DiagramToWindowRect(perspective->GetShownRect()));
    EXPECT_GE(frameRect.x, 0);
    EXPECT_GE(frameRect.y, 0);
    EXPECT_LE(frameRect.x + frameRect.width, client.width);
    EXPECT_LE(frameRect.y + frameRect.height, client.height);
    // The diagram's box stays in view beside the frame.
    const tRect box = scroller->DiagramToWindowRect({1000, 1000, 600, 400});
    EXPECT_GE(box.x, 0);
    EXPECT_LE(box.x + box.width, client.width);
    const std::string name = std::string("navigator_scrolled_") + std::to_string(&test - cases);
    ASSERT_TRUE(win32_grab_window(scroller->GetHandle(), grab_path(name).c_str()));
    EXPECT_EQ(At(frameRect.x, frameRect.y + frameRect.height / 2), tScroller::FrameColor);
    EXPECT_EQ(At(frameRect.x + frameRect.width / 2, frameRect.y), tScroller::FrameColor);
  }
}

// The eight step and page operations move the shared perspective: a step by the key step (not
// the line step), a page by the main view's whole width or height.
TEST_F(NavigatorTest, StepsAndPagesMoveTheMainView) {
  Open({0, 0, 200, 150});
  perspective->SetScrollSteps(5, 7, 30, 20);
  tScroller* scroller = navigator->GetScroller();
  struct tCase {
    const char* name;
    void (tScroller::*operation)();
    int32_t dx;
    int32_t dy;
  };
  const tCase cases[] = {
      {"StepUp", &tScroller::StepUp, 0, -20},      {"StepDown", &tScroller::StepDown, 0, 20},
      {"StepLeft", &tScroller::StepLeft, -30, 0},  {"StepRight", &tScroller::StepRight, 30, 0},
      {"PageUp", &tScroller::PageUp, 0, -600},     {"PageDown", &tScroller::PageDown, 0, 600},
      {"PageLeft", &tScroller::PageLeft, -800, 0}, {"PageRight", &tScroller::PageRight, 800, 0},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    perspective->MoveTo({3000, 3000});
    scroller->Update();
    (scroller->*c.operation)();
    const tRect shown = perspective->GetShownRect();
    EXPECT_EQ(shown, (tRect{3000 + c.dx, 3000 + c.dy, 800, 600}));
    // The overview follows: its frame is where the main view now is.
    EXPECT_EQ(scroller->GetFrameRect(), scroller->DiagramToWindowRect(shown));
  }
  // At the edge of the extent (grown by the perspective's margin) a page goes no further.
  perspective->MoveTo({0, 0});
  scroller->PageLeft();
  scroller->StepUp();
  EXPECT_EQ(perspective->GetShownRect(), (tRect{-10, -10, 800, 600}));
}

// The keys as the user types them, through the window's key messages: the arrows step, Page Up
// and Page Down page, Ctrl with Left or Right pages sideways; other keys leave the view.
TEST_F(NavigatorTest, KeysMoveTheMainView) {
  Open({0, 0, 200, 150});
  perspective->SetScrollSteps(5, 5, 30, 30);
  HWND window = navigator->GetScroller()->GetHandle();
  struct tCase {
    const char* name;
    WPARAM key;
    bool control;
    int32_t dx;
    int32_t dy;
  };
  const tCase cases[] = {
      {"Up", VK_UP, false, 0, -30},
      {"Down", VK_DOWN, false, 0, 30},
      {"Left", VK_LEFT, false, -30, 0},
      {"Right", VK_RIGHT, false, 30, 0},
      {"Page Up", VK_PRIOR, false, 0, -600},
      {"Page Down", VK_NEXT, false, 0, 600},
      {"Ctrl+Left", VK_LEFT, true, -800, 0},
      {"Ctrl+Right", VK_RIGHT, true, 800, 0},
      {"Ctrl+Up", VK_UP, true, 0, 0},
      {"Home", VK_HOME, false, 0, 0},
      {"Ctrl+Page Down", VK_NEXT, true, 0, 0},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    perspective->MoveTo({3000, 3000});
    type_key(window, c.key, c.control);
    EXPECT_EQ(perspective->GetShownRect(), (tRect{3000 + c.dx, 3000 + c.dy, 800, 600}));
  }
}

TEST_F(NavigatorTest, ButtonHandlersZoomAndCentre) {
  static const ZoomLevel kLevels[] = {{50, 100, 50, 100}, {100, 100, 100, 100}, {200, 100, 200, 100}};
  perspective->SetZoomTable(kLevels, 3, 1);
  diagram->AddGraphic(new tTestBox({2000, 1500, 400, 300}, "", tGState()), false, false);
  Open({0, 0, 200, 150});
  tScroller* scroller = navigator->GetScroller();
  // Bound as a button or menu item binds them: the view is the target.
  tHandlerBinding zoomIn, zoomOut, centre;
  zoomIn.Set(navigator.Get(), make_handler(&tScrollerView::ZoomInHandler), 0);
  zoomOut.Set(navigator.Get(), make_handler(&tScrollerView::ZoomOutHandler), 0);
  centre.Set(navigator.Get(), make_handler(&tScrollerView::CenterHandler), 0);
  // On the diagram the overview shows the main view's area around it.
  EXPECT_TRUE(centre.Call(nullptr));
  const int32_t denominatorAt100 = scroller->GetScaleDenominator();
  EXPECT_EQ(denominatorAt100, 606);

  EXPECT_TRUE(zoomIn.Call(nullptr));
  EXPECT_EQ(perspective->GetZoomIndex(), 2);
  EXPECT_EQ(perspective->GetShownRect().width, 400);
  // The overview refits to the smaller main view at once, and its frame follows.
  EXPECT_LT(scroller->GetScaleDenominator(), denominatorAt100);
  EXPECT_EQ(scroller->GetFrameRect(), scroller->DiagramToWindowRect(perspective->GetShownRect()));
  EXPECT_TRUE(zoomOut.Call(nullptr));
  EXPECT_TRUE(zoomOut.Call(nullptr));
  EXPECT_EQ(perspective->GetZoomIndex(), 0);
  EXPECT_EQ(perspective->GetShownRect().width, 1600);
  EXPECT_GT(scroller->GetScaleDenominator(), denominatorAt100);

  // Centring puts the main view's middle on the diagram's middle.
  EXPECT_TRUE(zoomIn.Call(nullptr));
  perspective->MoveTo({0, 0});
  EXPECT_TRUE(centre.Call(nullptr));
  const tRect shown = perspective->GetShownRect();
  EXPECT_EQ(shown.x + shown.width / 2, 2200);
  EXPECT_EQ(shown.y + shown.height / 2, 1650);
}

}  // namespace

}  // namespace navigator_test
