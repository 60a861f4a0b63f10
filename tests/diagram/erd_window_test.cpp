// The diagram window drawn offscreen in an MDI frame: its panes and colours, title, keys and
// wheel, placement record, print layout, zoom steps and fit, the zoom view following the mouse,
// the navigator window's toggle and the tree-state file.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/tree/dalvo_tree_view.h"
#include "diagram/document/erd.h"
#include "diagram/document/erd_view.h"
#include "diagram/document/erd_view_info.h"
#include "diagram/document/navi_window.h"
#include "diagram/document/zoom_view.h"
#include "foundation/file.h"
#include "graphics/cad_perspective.h"
#include "graphics/cad_view.h"
#include "graphics/scroller.h"
#include "gui/button.h"
#include "gui/event.h"
#include "gui/key_stroke.h"
#include "gui/mdi.h"
#include "gui/pane_window.h"
#include "gui/printer.h"
#include "platform/win32/test_seam.h"
#include "tests/diagram/diagram_test_support.h"
#include "tests/diagram/document_test_support.h"
#include "tests/diagram/styled_main_view.h"
#include "tests/diagram/window_fixture.h"
#include "tests/support/key_input.h"
#include "tests/support/recording_agent.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_paths.h"

namespace erd_window_test {

namespace {

class ErdWindowTest : public tErdWindowTest {};

TEST_F(ErdWindowTest, PanesSplitAndColoursOfASmallDiagram) {
  constexpr COLORREF kEntityBlue = RGB(77, 122, 252);
  AddBox(65537, {4100, 4100}, kEntityBlue);
  AddBox(65538, {4300, 4150}, kEntityBlue);
  AddBox(65539, {4150, 4300}, kEntityBlue);
  tErdView* window = Open();
  ASSERT_NE(window->GetTreeView(), nullptr);
  tPaneWindow* outer = window->GetOuterSplitter();
  tPaneWindow* inner = window->GetInnerSplitter();
  ASSERT_NE(outer, nullptr);
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(outer->GetSplitPosition(), 170);
  EXPECT_EQ(outer->GetFirstPane(), inner);
  EXPECT_EQ(outer->GetSecondPane(), window->GetCanvas());
  EXPECT_EQ(inner->GetFirstPane(), window->GetTreeView());
  EXPECT_EQ(inner->GetSecondPane(), window->GetNaviWindow());
  EXPECT_EQ(inner->GetPositionMode(), tPaneWindow::kFromEnd);
  // Half the inner splitter as the window was made: both panes of the left column have room.
  EXPECT_GT(inner->GetSplitPosition(), 0);
  EXPECT_GT(window->GetTreeView()->GetLocalArea().height, 50);
  EXPECT_GT(window->GetNaviWindow()->GetLocalArea().height, 50);
  EXPECT_FALSE(window->GetZoomView()->IsHidden());
  EXPECT_TRUE(window->GetNavigatorView()->IsHidden());

  window->GetCanvas()->SetFocus();
  window->ZoomCenter();  // the boxes into the middle of the canvas
  pump();
  const std::string path = grab_path("diagram_window");
  ASSERT_TRUE(win32_grab_window(window->GetHandle(), path.c_str()));
  QImage image(QString::fromStdString(path));
  ASSERT_FALSE(image.isNull());

  // Where each part lies in the grab: window areas relative to the window's client.
  const auto offset_of = [&](tWindow* part) {
    POINT origin{0, 0};
    ClientToScreen(part->GetHandle(), &origin);
    POINT base{0, 0};
    ClientToScreen(window->GetHandle(), &base);
    return tLocation{origin.x - base.x, origin.y - base.y};
  };
  const auto colour_at = [&](tLocation at) { return image.pixelColor(at.x, at.y); };

  // The canvas's empty corner shows style 53, the display background.
  const tLocation canvas = offset_of(window->GetCanvas());
  EXPECT_EQ(colour_at({canvas.x + 3, canvas.y + 3}), QColor(226, 225, 234));
  // The splitter's margin outside the panes shows its own colour.
  const tLocation splitter = offset_of(outer);
  EXPECT_EQ(colour_at({splitter.x + 1, splitter.y + 1}), qt_colour(tErdView::kSplitterColour));
  // The rule under the radio buttons, and white right under it.
  tNaviWindow* navi = window->GetNaviWindow();
  const tLocation naviAt = offset_of(navi);
  const int32_t rule = navi->RuleY();
  EXPECT_EQ(colour_at({naviAt.x + 20, naviAt.y + rule}), qt_colour(tNaviWindow::kRuleColour));
  EXPECT_EQ(colour_at({naviAt.x + 20, naviAt.y + rule + 1}), QColor(255, 255, 255));
  // Both radio buttons show, "Zoom" checked, side by side 7 units apart.
  tRadioButton* zoom = navi->GetZoomButton();
  tRadioButton* navigator = navi->GetNavigatorButton();
  EXPECT_STREQ(zoom->GetText().Str(), "Zoom");
  EXPECT_STREQ(navigator->GetText().Str(), "Navigator");
  EXPECT_TRUE(zoom->GetCheck());
  EXPECT_FALSE(navigator->GetCheck());
  const tRect zoomArea = zoom->GetAreaInParent();
  EXPECT_EQ(navigator->GetAreaInParent().x, zoomArea.x + zoomArea.width + 7);
  // The three boxes are drawn, centred on the canvas: each box's middle shows its fill.
  for (tLocation at : {tLocation{4100, 4100}, tLocation{4300, 4150}, tLocation{4150, 4300}}) {
    const tLocation middle = window->GetCanvas()->DiagramToWindowPoint({at.x + 20, at.y + 15});
    EXPECT_EQ(colour_at({canvas.x + middle.x, canvas.y + middle.y}), qt_colour(kEntityBlue))
        << at.x << "," << at.y;
  }
}

TEST_F(ErdWindowTest, TitleCarriesTheCloneMarkRightAfterTheModelName) {
  struct tCase {
    bool clone;
    const char* title;
  };
  for (const tCase& c : std::vector<tCase>{{false, "Model:Orders  Diagram:Main  Display:"},
                                           {true, "Model:Orders(Clone)  Diagram:Main  Display:"}}) {
    agent_.clone = c.clone;
    tErdView* window = Open();
    EXPECT_STREQ(window->GetText().Str(), c.title);
    CloseWindows();
  }
}

TEST_F(ErdWindowTest, KeysAndWheelZoomScrollAndReachTheHotKeys) {
  tErdView* window = Open();
  tCadPerspective* perspective = window->GetPerspective();
  ASSERT_EQ(window->GetZoom(), 100);
  window->GetCanvas()->SetFocus();  // zoom keys belong to the tree while it has the focus
  const auto key = [&](uint16_t code) { return window->OnKeyDown(tKeyStroke::FromCode(code), nullptr); };

  EXPECT_TRUE(key(187));
  EXPECT_EQ(window->GetZoom(), 105) << "plus zooms in one step";
  EXPECT_TRUE(key(189));
  EXPECT_TRUE(key(189));
  EXPECT_EQ(window->GetZoom(), 95) << "minus zooms out";
  for (uint16_t code : {uint16_t{'D'}, uint16_t{'W'}, uint16_t{'G' | tKeyStroke::kShift}, uint16_t{113}}) {
    EXPECT_TRUE(key(code));
  }
  EXPECT_EQ(view_->hotKeys, (std::vector<uint16_t>{'D', 'W', 'G' | tKeyStroke::kShift, 113}));
  key('A');
  key('D' | tKeyStroke::kControl);
  EXPECT_EQ(view_->hotKeys.size(), 4u) << "other letters and Ctrl strokes are not hot keys";

  // Esc drops the selection.
  tFlagBox* box = AddBox(65537, {4000, 4000});
  document_->AddToSelection(box);
  document_->SelectObject(box, true, false);
  EXPECT_TRUE(key(27));
  EXPECT_EQ(document_->GetSelectedObject(), nullptr);
  EXPECT_EQ(document_->GetSelectionList()->Count(), 0);

  // The wheel: Ctrl zooms a step per notch, Shift scrolls sideways, plain scrolls up and down.
  const auto wheel = [&](int notches, WPARAM keys) {
    tEvent event(WM_MOUSEWHEEL, (static_cast<WPARAM>(static_cast<uint16_t>(notches * 120)) << 16) | keys, 0,
                 window);
    return window->OnMouseWheel(&event);
  };
  EXPECT_TRUE(wheel(2, MK_CONTROL));
  EXPECT_EQ(window->GetZoom(), 105);
  EXPECT_TRUE(wheel(-1, MK_CONTROL));
  EXPECT_EQ(window->GetZoom(), 100);
  const tRect before = perspective->GetShownRect();
  wheel(1, MK_SHIFT);
  const tRect sideways = perspective->GetShownRect();
  EXPECT_GT(sideways.x, before.x);
  EXPECT_EQ(sideways.y, before.y);
  wheel(1, 0);
  EXPECT_LT(perspective->GetShownRect().y, sideways.y) << "away from the user scrolls up";
  wheel(-2, 0);
  EXPECT_GT(perspective->GetShownRect().y, sideways.y);
}

TEST_F(ErdWindowTest, ZoomStepsEndsAndTheZoomBox) {
  tErdView* window = Open();
  struct tCase {
    int32_t asked;
    int32_t taken;
  };
  for (const tCase& c : std::vector<tCase>{{33, 30}, {52, 50}, {1000, 200}, {7, 10}, {148, 150}}) {
    window->SetZoom(c.asked);
    EXPECT_EQ(window->GetZoom(), c.taken) << c.asked;
    EXPECT_EQ(view_->zoomShown.back(), c.taken);
  }
  window->SetZoom(200);
  EXPECT_FALSE(window->CanZoomIn());
  EXPECT_TRUE(window->CanZoomOut());
  window->ZoomIn();
  EXPECT_EQ(window->GetZoom(), 200);
  window->SetZoom(10);
  EXPECT_FALSE(window->CanZoomOut());
  window->ZoomOut();
  EXPECT_EQ(window->GetZoom(), 10);
  EXPECT_EQ(tErdView::GetZoomStepCount(), 30);
  const ZoomLevel* steps = tErdView::GetZoomStepTable();
  EXPECT_EQ(steps[5].xNumerator, 55);
  EXPECT_EQ(steps[24].xNumerator, 150);
  EXPECT_EQ(steps[25].xNumerator, 160);
}

TEST_F(ErdWindowTest, FitShowsTheExactPercentageAndStopsWhenItFits) {
  AddBox(65537, {4000, 4000});
  AddBox(65538, {4600, 4300});
  tErdView* window = Open();
  window->FitToWindow();
  const int32_t fitted = view_->zoomShown.back();
  tRect used;
  ASSERT_TRUE(document_->GetUsedArea(used));
  const tRect canvas = window->GetCanvas()->GetLocalArea();
  const double expected = std::min(static_cast<double>(canvas.width - 4) / used.width,
                                   static_cast<double>(canvas.height - 4) / used.height) *
                          100;
  EXPECT_NEAR(fitted, static_cast<int32_t>(expected), 1);
  EXPECT_NE(fitted % 5, 0) << "not a table step: " << fitted;
  // The used area fitted: its middle is the visible rectangle's middle.
  const tRect visible = window->GetPerspective()->GetShownRect();
  EXPECT_NEAR(visible.x + visible.width / 2, used.x + used.width / 2, 2);
  EXPECT_NEAR(visible.y + visible.height / 2, used.y + used.height / 2, 2);
  // Fitting again finds the fit within the slack in the first round: nothing moves.
  const ZoomLevel scale = window->GetPerspective()->GetScale();
  window->FitToWindow();
  EXPECT_EQ(window->GetPerspective()->GetScale().xNumerator, scale.xNumerator);
  EXPECT_EQ(window->GetPerspective()->GetScale().xDenominator, scale.xDenominator);
  EXPECT_TRUE(window->GetNaviWindow()->IsZoomShown()) << "after fitting the used area the zoom view shows";
}

// The fit keeps within the zoom steps' bounds: a lone small box is shown at the largest step, a
// spread wider than the window at the smallest at least, and an empty diagram keeps its zoom and
// its place, also when its boxes were there and have gone.
TEST_F(ErdWindowTest, FitStaysWithinTheZoomStepsBounds) {
  struct tCase {
    const char* name;
    std::vector<tLocation> boxes;
    int32_t least;  // percent
    int32_t most;
    bool removed = false;  // the boxes taken off again before the fit
  };
  const std::vector<tCase> cases = {
      {"one small box", {{4000, 4000}}, 200, 200},
      {"boxes across the whole extent", {{10, 10}, {7900, 7900}}, 10, 10},
      {"an empty diagram", {}, 100, 100},
      {"a diagram whose boxes were removed", {{4000, 4000}, {4100, 4050}}, 100, 100, true},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    CloseWindows();
    document_->Cleanup();
    document_.Reset(new tErd(&agent_, tStr("Main"), tStr("DIAG1"), view_->styles.Get()));
    int32_t key = 65537;
    std::vector<tErdObj*> added;
    for (const tLocation& at : test.boxes) added.push_back(AddBox(key++, at, RGB(0x90, 0xB0, 0xF0)));
    tErdView* window = Open();
    window->SetZoom(100);
    if (test.removed) {
      for (tErdObj* box : added) document_->RemoveObject(box);
      window->GetPerspective()->MoveTo({1000, 1000});
    }
    const tRect before = window->GetPerspective()->GetShownRect();
    window->FitToWindow();
    const int32_t fitted = view_->zoomShown.back();
    EXPECT_GE(fitted, test.least);
    EXPECT_LE(fitted, test.most);
    EXPECT_GE(window->GetZoom(), 10);
    if (test.boxes.empty() || test.removed) {
      const tRect after = window->GetPerspective()->GetShownRect();
      EXPECT_EQ(after.x, before.x) << "nothing to fit: the view stays";
      EXPECT_EQ(after.y, before.y);
    }
    if (test.boxes.size() == 1) {
      // The box sits in the middle of the window.
      const tRect visible = window->GetPerspective()->GetShownRect();
      EXPECT_NEAR(visible.x + visible.width / 2, test.boxes[0].x + 20, 2);
      EXPECT_NEAR(visible.y + visible.height / 2, test.boxes[0].y + 15, 2);
      // The fit leaves the canvas waiting for its paint, as a command does: the message loop
      // paints it before the picture is taken.
      pump();
      ASSERT_TRUE(win32_grab_window(window->GetCanvas()->GetHandle(), grab_path("fit_one_box").c_str()));
      const QImage picture(QString::fromStdString(grab_path("fit_one_box")));
      ASSERT_FALSE(picture.isNull());
      const QColor fill = qt_colour(RGB(0x90, 0xB0, 0xF0));
      EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() / 2), fill)
          << "the box in the middle";
      // At 200% the 40 x 30 box is 80 x 60 pixels: 30 pixels left of the middle are still the box,
      // 50 pixels left are the background.
      EXPECT_EQ(picture.pixelColor(picture.width() / 2 - 30, picture.height() / 2), fill);
      EXPECT_NE(picture.pixelColor(picture.width() / 2 - 50, picture.height() / 2), fill);
    }
  }
}

TEST_F(ErdWindowTest, ZoomViewFollowsMovesBeyondEightUnits) {
  tErdView* window = Open();
  tCadView* canvas = window->GetCanvas();
  tCadPerspective* zoomPerspective = window->GetZoomView()->GetPerspective();
  window->FollowMouse(4000, 4000, canvas);
  const tRect first = zoomPerspective->GetShownRect();
  EXPECT_EQ(window->GetLastFollowPoint(), (tLocation{4000, 4000}));
  EXPECT_EQ(first.x + first.width / 2, 4000);
  struct tCase {
    tLocation to;
    bool follows;
  };
  for (const tCase& c :
       std::vector<tCase>{{{4008, 4008}, false}, {{3992, 4000}, false}, {{4009, 4000}, true}}) {
    window->FollowMouse(4000, 4000, canvas);  // back where it was last centred, when it moved
    const tLocation before = window->GetLastFollowPoint();
    window->FollowMouse(c.to.x, c.to.y, canvas);
    EXPECT_EQ(window->GetLastFollowPoint() != before, c.follows) << c.to.x << "," << c.to.y;
  }
  // Another canvas is not this window's.
  window->FollowMouse(100, 100, window->GetZoomView()->GetCanvas());
  EXPECT_NE(window->GetLastFollowPoint(), (tLocation{100, 100}));
}

TEST_F(ErdWindowTest, ScrollToObjectMovesOnlyWhenTheObjectIsOutOfSight) {
  tErdView* window = Open();
  tCadPerspective* perspective = window->GetPerspective();
  const tRect visible = perspective->GetShownRect();
  tFlagBox* inside = AddBox(65537, {visible.x + 50, visible.y + 50});
  window->ScrollToObject(inside, true, -1, -1);
  EXPECT_EQ(perspective->GetShownRect(), visible);
  POINT pointer{0, 0};
  GetCursorPos(&pointer);
  const tRect box = inside->GetBox();
  const tLocation centre =
      window->GetCanvas()->DiagramToWindowPoint({box.x + box.width / 2, box.y + box.height / 2});
  POINT expected{centre.x, centre.y};
  ClientToScreen(window->GetCanvas()->GetHandle(), &expected);
  EXPECT_EQ(pointer.x, expected.x);
  EXPECT_EQ(pointer.y, expected.y);

  tFlagBox* far = AddBox(65538, {visible.x + visible.width + 900, visible.y + 40});
  window->ScrollToObject(far, false, -1, -1);
  const tRect centred = perspective->GetShownRect();
  const tRect farBox = far->GetBox();
  EXPECT_NEAR(centred.x + centred.width / 2, farBox.x + farBox.width / 2, 1) << "centred on it";
  window->ScrollToObject(AddBox(65539, {200, 300}), false, 10, 20);
  EXPECT_EQ(perspective->GetShownRect().x, 190);
  EXPECT_EQ(perspective->GetShownRect().y, 280);
}

TEST_F(ErdWindowTest, TabTogglesTheNavigatorWindowsViews) {
  tErdView* window = Open();
  tNaviWindow* navi = window->GetNaviWindow();
  EXPECT_TRUE(navi->IsZoomShown());
  navi->FocusNextChild(nullptr);
  EXPECT_FALSE(navi->IsZoomShown());
  EXPECT_FALSE(window->GetNavigatorView()->IsHidden());
  EXPECT_TRUE(window->GetZoomView()->IsHidden());
  navi->FocusPreviousChild(nullptr);
  EXPECT_TRUE(navi->IsZoomShown());
  EXPECT_TRUE(window->GetNavigatorView()->IsHidden());
  // Clicking the checked button changes nothing.
  navi->GetZoomButton()->Click();
  EXPECT_TRUE(navi->IsZoomShown());
  EXPECT_FALSE(window->GetZoomView()->IsHidden());
  navi->GetNavigatorButton()->Click();
  EXPECT_FALSE(navi->IsZoomShown());
  EXPECT_FALSE(window->GetNavigatorView()->IsHidden());
}

TEST_F(ErdWindowTest, PlacementRecordIsAppliedInsideTheParent) {
  tErdView* window = Open();
  tRect parent = window->GetParent()->GetLocalArea();
  struct tCase {
    const char* what;
    tRect stored;
    tRect placed;
  };
  const int32_t pw = parent.width;
  const int32_t ph = parent.height;
  const std::vector<tCase> cases = {
      {"inside", {10, 20, 300, 200}, {10, 20, 300, 200}},
      {"partly outside: centred", {pw - 100, 5, 300, 200}, {(pw - 300) / 2, (ph - 200) / 2, 300, 200}},
      {"larger than the parent: from the origin",
       {50, 50, pw + 40, ph + 60},
       {0, 0, pw + 40 + (pw - (pw + 40)) / 2, ph + 60 + (ph - (ph + 60)) / 2}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    tErdViewInfo record;
    record.x = c.stored.x;
    record.y = c.stored.y;
    record.width = c.stored.width;
    record.height = c.stored.height;
    record.xNumerator = 150;
    record.xDenominator = 100;
    record.yNumerator = 7;  // the vertical pair is not read
    record.yDenominator = 3;
    record.viewX = 3000;
    record.viewY = 3100;
    window->ApplyViewInfo(record);
    EXPECT_EQ(window->GetAreaInParent(), c.placed);
    EXPECT_EQ(window->GetZoom(), 150);
    EXPECT_EQ(window->GetPerspective()->GetScale().yNumerator, 150);
    EXPECT_EQ(window->GetPerspective()->GetShownRect().x, 3000);
    EXPECT_EQ(window->GetPerspective()->GetShownRect().y, 3100);
    tErdViewInfo filled;
    window->FillViewInfo(filled);
    EXPECT_EQ(filled.x, c.placed.x);
    EXPECT_EQ(filled.width, c.placed.width);
    EXPECT_EQ(filled.xNumerator, 150);
    EXPECT_EQ(filled.viewX, 3000);
  }
  // A zero denominator in a record is taken as 1.
  tErdViewInfo zero;
  zero.width = 300;
  zero.height = 200;
  zero.xNumerator = 1;
  zero.xDenominator = 0;
  window->ApplyViewInfo(zero);
  EXPECT_EQ(window->GetPerspective()->GetScale().xDenominator, 1);

  // The record round-trips through a file as 60 raw bytes; the closing window leaves it behind.
  tErdViewInfo record;
  window->FillViewInfo(record);
  const std::string path = temp_.Path() + "/info.bin";
  {
    tFile file{tStr(path.c_str())};
    ASSERT_TRUE(file.Create());
    ASSERT_TRUE(record.Write(file));
  }
  EXPECT_EQ(std::filesystem::file_size(path), 60u);
  tErdViewInfo back;
  {
    tFile file{tStr(path.c_str())};
    ASSERT_TRUE(file.Open(tFile::kRead));
    ASSERT_TRUE(back.Read(file));
  }
  EXPECT_EQ(back, record);
  CloseWindows();
  ASSERT_NE(document_->GetPlacement(), nullptr);
  EXPECT_EQ(*document_->GetPlacement(), record);
}

TEST_F(ErdWindowTest, PrintLayoutMarksTheDocumentOnlyForNewValues) {
  view_->WriteIniString("show_grid", "1");
  view_->WriteIniString("show_printer_grid", "1");
  view_->WriteIniString("grid_x", "25");
  view_->WriteIniString("grid_y", "15");
  tErdView* window = Open();
  EXPECT_TRUE(window->IsGridShown());
  EXPECT_FALSE(window->IsPageGrid()) << "with both settings the user grid shows";
  EXPECT_EQ(document_->GetSnapSpacing(), (tArea{25, 15}));
  EXPECT_TRUE(document_->IsGridShown());

  document_->SetModified(false);
  window->SetPrintLayout(true, 40, 30, true, false);
  EXPECT_TRUE(document_->IsModified());
  EXPECT_TRUE(document_->GetSnapToGrid());
  EXPECT_EQ(document_->GetSnapSpacing(), (tArea{40, 30}));
  document_->SetModified(false);
  window->SetPrintLayout(true, 40, 30, true, false);
  EXPECT_FALSE(document_->IsModified()) << "the same five values mark nothing";

  // The page grid without a printer: a step of 0 x 0, the grid size kept.
  window->SetPrintLayout(true, 40, 30, true, true);
  EXPECT_EQ(document_->GetSnapSpacing(), (tArea{0, 0}));
  EXPECT_EQ(window->GetGridSize(), (tArea{40, 30}));
}

// The grid mode a window was left with comes back with the window: the print layout's page grid
// as the page grid (at the printer's page step), the user grid at its own size, or none.
TEST_F(ErdWindowTest, TheGridModeIsSavedAndReopenedWithTheWindow) {
  tPrinter printer;
  view_->printer = &printer;
  struct tCase {
    const char* what;
    bool shown;
    bool pageGrid;
  };
  const tCase cases[] = {{"the page grid, as Print Layout sets it", true, true},
                         {"the user grid", true, false},
                         {"no grid", false, false}};
  tArea pageStep;
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    CloseWindows();
    document_->Cleanup();
    document_.Reset(new tErd(&agent_, tStr("Main"), tStr("DIAG1"), view_->styles.Get()));
    tErdView* window = Open();
    window->GetPerspective()->MoveTo({0, 0});
    window->SetPrintLayout(true, 25, 15, c.shown, c.pageGrid);
    if (c.pageGrid) pageStep = document_->GetSnapSpacing();
    ASSERT_TRUE(document_->SaveDisplay(tStr(temp_.Path().c_str())));
    CloseWindows();
    document_->Cleanup();

    // Reopened from its display file.
    document_.Reset(new tErd(&agent_, tStr("Main"), tStr("DIAG1"), view_->styles.Get()));
    ASSERT_TRUE(document_->LoadDisplay(tStr(temp_.Path().c_str()), tStr(""), tStr("")));
    ASSERT_NE(document_->GetPlacement(), nullptr);
    window = Open();
    EXPECT_EQ(window->IsGridShown(), c.shown);
    EXPECT_EQ(window->IsPageGrid(), c.pageGrid);
    EXPECT_EQ(window->GetGridSize(), (tArea{25, 15})) << "the user grid's size is kept";
    EXPECT_TRUE(document_->GetSnapToGrid());
    const tArea step = c.pageGrid ? pageStep : tArea{25, 15};
    EXPECT_EQ(document_->GetSnapSpacing(), step);
    EXPECT_EQ(document_->IsGridShown(), c.shown);
    if (c.pageGrid) {
      ASSERT_GT(step.width, 100);
      ASSERT_GT(step.height, 100);
    }

    // Drawn: grid lines at the step only, over 400 units from a place before a page's edge.
    const int32_t from = c.pageGrid ? step.width - 200 : 0;
    window->GetPerspective()->MoveTo({from, 0});
    tCadView* canvas = window->GetCanvas();
    canvas->Invalidate(true);
    canvas->Update();
    const std::string name = std::string("diagram_grid_reopened_") + std::to_string(&c - cases);
    ASSERT_TRUE(win32_grab_window(canvas->GetHandle(), grab_path(name).c_str()));
    const QImage picture(QString::fromStdString(grab_path(name)));
    ASSERT_FALSE(picture.isNull());
    const QColor grid = qt_colour(tErdCad::kGridColour);
    const auto gridColumn = [&](int32_t diagramX) {
      const tLocation at = canvas->DiagramToWindowPoint({diagramX, 7});
      return picture.pixelColor(at.x, at.y) == grid;
    };
    int32_t columns = 0;
    for (int32_t x = from + 1; x <= from + 400; ++x) columns += gridColumn(x) && !gridColumn(x - 1) ? 1 : 0;
    EXPECT_EQ(columns, !c.shown ? 0 : c.pageGrid ? 1 : 400 / 25);
  }
}

// In the diagram window the keys reach the navigator once it has the focus: the arrow keys move
// the main view by the window's key step, Ctrl with Left or Right by the view's whole width.
TEST_F(ErdWindowTest, KeysInTheNavigatorScrollTheMainView) {
  tErdView* window = Open();
  window->GetNaviWindow()->GetNavigatorButton()->Click();
  window->FocusNavigator();
  pump();
  HWND focused = GetFocus();
  ASSERT_EQ(focused, window->GetNavigatorView()->GetScroller()->GetHandle());
  tCadPerspective* perspective = window->GetPerspective();
  const int32_t width = perspective->GetShownRect().width;
  struct tCase {
    const char* name;
    WPARAM key;
    bool control;
    int32_t dx;
    int32_t dy;
  };
  const tCase cases[] = {{"Down", VK_DOWN, false, 0, 30},
                         {"Left", VK_LEFT, false, -30, 0},
                         {"Ctrl+Right", VK_RIGHT, true, width, 0},
                         {"Ctrl+Left", VK_LEFT, true, -width, 0}};
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    perspective->MoveTo({3000, 3000});
    type_key(focused, c.key, c.control);
    EXPECT_EQ(perspective->GetShownRect().x, 3000 + c.dx);
    EXPECT_EQ(perspective->GetShownRect().y, 3000 + c.dy);
  }
}

std::vector<int32_t> read_pairs(const std::string& path) {
  std::vector<int32_t> values;
  tFile file{tStr(path.c_str())};
  if (!file.Open(tFile::kRead)) return values;
  int32_t value = 0;
  while (file.ReadLong(value)) values.push_back(value);
  return values;
}

// The window's pane over a diagram without a model: the Dictionary root opened on its folders.
TEST_F(ErdWindowTest, TreeStateListsExpandedBranchesAndReopensThem) {
  tErdView* window = Open();
  auto* tree = static_cast<tDalvoTreeView*>(window->GetTreeView());
  HTREEITEM dictionary = tree->GetDictionaryRoot();
  ASSERT_NE(dictionary, nullptr);
  ASSERT_TRUE(tree->IsExpanded(dictionary)) << "the pane opens its Dictionary root at once";
  const std::string path = temp_.Path() + "/state.bin";
  const auto write = [&] {
    tFile file{tStr(path.c_str())};
    file.Create();
    tree->SaveExpandedState(file, nullptr, 1);
  };
  write();
  std::vector<int32_t> pairs = read_pairs(path);
  ASSERT_GE(pairs.size(), 4u);
  EXPECT_EQ(pairs[0], 0) << "the Dictionary root's value";
  EXPECT_EQ(pairs[1], 1) << "at level 1";
  EXPECT_EQ((std::vector<int32_t>(pairs.end() - 2, pairs.end())), (std::vector<int32_t>{-1, -1}));
  tree->CollapseItem(dictionary, false);
  write();
  pairs = read_pairs(path);
  EXPECT_EQ(std::count(pairs.begin(), pairs.end(), 0), 0) << "a closed root is not listed";

  // Reading: the pair opens the root again; a value no node has opens nothing.
  {
    tFile file{tStr(path.c_str())};
    file.Create();
    for (int32_t value : {tDalvoTreeView::MakeNodeValue(99, 4).number + 4 * 65536, 1, 0, 1, -1, -1})
      file.WriteLong(value);
  }
  {
    tFile file{tStr(path.c_str())};
    ASSERT_TRUE(file.Open(tFile::kRead));
    EXPECT_TRUE(tree->RestoreExpandedState(file));
  }
  EXPECT_TRUE(tree->IsExpanded(dictionary));

  // A file cut inside a pair stops the reading without error, keeping what was read.
  tree->CollapseItem(dictionary, false);
  {
    tFile file{tStr(path.c_str())};
    file.Create();
    for (int32_t value : {0, 1, 5 * 65536}) file.WriteLong(value);
  }
  {
    tFile file{tStr(path.c_str())};
    ASSERT_TRUE(file.Open(tFile::kRead));
    EXPECT_FALSE(tree->RestoreExpandedState(file));
  }
  EXPECT_TRUE(tree->IsExpanded(dictionary));
}

TEST_F(ErdWindowTest, WindowKeepsSplitPositionsInTheTreeStateFileUnlessAClone) {
  const std::string path = temp_.Path() + "\\DIAG1.TRE";
  const std::string native = temp_.Path() + "/DIAG1.TRE";
  for (const bool clone : {true, false}) {
    agent_.clone = clone;
    tErdView* window = Open();
    window->GetOuterSplitter()->SetSplitPosition(210, true, tPaneWindow::kFromStart);
    window->GetInnerSplitter()->SetSplitPosition(123, true, tPaneWindow::kFromEnd);
    EXPECT_STREQ(window->GetTreeStateFileName().Str(), path.c_str());
    CloseWindows();
    EXPECT_EQ(std::filesystem::exists(native), !clone) << (clone ? "a clone writes no tree state" : "");
  }
  tFile file{tStr(native.c_str())};
  ASSERT_TRUE(file.Open(tFile::kRead));
  tString version;
  ASSERT_TRUE(file.ReadString(version));
  EXPECT_STREQ(version.Str(), "1.34");
  file.Close();
  // The next window takes the split positions back.
  tErdView* window = Open();
  EXPECT_EQ(window->GetOuterSplitter()->GetSplitPosition(), 210);
  EXPECT_EQ(window->GetInnerSplitter()->GetSplitPosition(), 123);
}

// A damaged tree-state file: the window opens with what it could read, its panes inside the
// window whatever numbers the file held, and nothing of the file is taken past the damage.
TEST_F(ErdWindowTest, ADamagedTreeStateFileStillOpensTheWindow) {
  const std::string native = temp_.Path() + "/DIAG1.TRE";
  const auto state = [](int32_t outer, std::vector<int32_t> pairs, int32_t inner) {
    tTempFolder scratch;
    const std::string path = scratch.Path() + "/state";
    {
      tFile file{tStr(path.c_str())};
      file.Create();
      file.WriteString("1.34");
      file.WriteLong(outer);
      for (int32_t value : pairs) file.WriteLong(value);
      file.WriteLong(inner);
    }
    return read_file(path);
  };
  const std::string sound = state(210, {0, 1, -1, -1}, 123);
  struct tCase {
    const char* what;
    std::string bytes;
  };
  const tCase cases[] = {
      {"empty", ""},
      {"cut in the version", sound.substr(0, 3)},
      {"a version longer than the file", std::string("\xFF\xFF", 2) + sound.substr(2)},
      {"cut in the pairs", sound.substr(0, sound.size() - 10)},
      {"the largest outer split", state(0x7FFFFFFF, {-1, -1}, 123)},
      {"the smallest outer split", state(INT32_MIN, {-1, -1}, 123)},
      {"the largest inner split", state(210, {-1, -1}, 0x7FFFFFFF)},
      {"the smallest inner split", state(210, {-1, -1}, INT32_MIN)},
      {"a level past any tree", state(210, {0, 0x7FFFFFFF, -1, -1}, 123)},
      {"a negative level", state(210, {0, INT32_MIN, -1, -1}, 123)},
      {"junk", std::string(4096, '\x9C')},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    write_file(native, c.bytes);
    tErdView* window = Open();
    ASSERT_NE(window, nullptr);
    pump();
    const tRect client = window->GetLocalArea();
    for (tWindow* pane :
         {static_cast<tWindow*>(window->GetTreeView()), static_cast<tWindow*>(window->GetCanvas()),
          static_cast<tWindow*>(window->GetNaviWindow())}) {
      const tRect area = pane->GetLocalArea();
      EXPECT_GE(area.width, 0);
      EXPECT_GE(area.height, 0);
      EXPECT_LE(area.width, client.width);
      EXPECT_LE(area.height, client.height);
    }
    CloseWindows();
  }
}

}  // namespace

}  // namespace erd_window_test
