// Mouse editing of a diagram, driven with synthetic press, drag and release events on a plain
// canvas window as capture owner: single and Shift selection, moving with its dead zone, the
// rubber band and moving the band selection, the shape tools' sizing and their press without a
// drag, snapping of the press point, the right button and the double click; and a diagram
// grabbed to PNG during a rubber-band drag and after the band selection it made.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "diagram/elements/erd_shapes.h"
#include "graphics/cad_perspective.h"
#include "graphics/cad_view.h"
#include "graphics/rubber_band.h"
#include "gui/event.h"
#include "gui/view.h"
#include "platform/win32/test_seam.h"
#include "tests/diagram/document_test_support.h"

namespace erd_mouse_test {

namespace {

constexpr ZoomLevel kFull{100, 100, 100, 100};
constexpr int32_t kA = 65537;  // entity boxes (kind 1 keys)
constexpr int32_t kB = 65538;
constexpr int32_t kLine = 131077;

std::string grab_path(const char* name) {
  return std::string(DIAGRAM_GRAB_FOLDER) + "/" + name + ".png";
}

// A box that counts the context menus asked of it (and has none).
class tMenuBox : public tFlagBox {
 public:
  using tFlagBox::tFlagBox;
  tPopUpMenu* GetContextMenu() override {
    ++menus;
    return nullptr;
  }
  int menus = 0;
};

// The scene: entity A at (20, 20) and B at (300, 100), each 40 x 30, a line from A to B, on an
// 800 x 600 canvas at full scale (window points are diagram points).
class ErdMouseTest : public DiagramTest {
 protected:
  void SetUp() override {
    diagram.Reset(new tDocument);
    perspective.Reset(new tCadPerspective({0, 0, 8000, 8000}, {0, 0, 800, 600}));
    perspective->SetZoomTable(&kFull, 1, 0);
    frame.Reset(new tView(tView::kCaption, {0, 0, 820, 640}, nullptr));
    canvas.Reset(new tCadView(diagram.Get(), perspective.Get(), {0, 0, 800, 600}, frame.Get()));
    frame->Show();
    a = new tMenuBox(kA, {20, 20});
    a->fill = RGB(0x90, 0xB0, 0xF0);
    b = new tMenuBox(kB, {300, 100});
    b->fill = RGB(0x90, 0xB0, 0xF0);
    diagram->AddObject(a, false);
    diagram->AddObject(b, false);
    line = new tHidingRelation(kLine, a, b);
    diagram->AddObject(line, false);
  }
  void TearDown() override {
    diagram->CancelTracking();
    canvas->Kill();
    frame->Kill();
    diagram->Cleanup();
  }

  // One step: "down x y", "shift x y" (a Shift press), "right x y", "drag x y", "up x y",
  // "double x y", "tool n".
  bool Step(const std::string& step) {
    std::istringstream words(step);
    std::string what;
    int32_t x = 0, y = 0;
    words >> what >> x >> y;
    if (what == "tool") {
      mainView.tool = x;
      return true;
    }
    UINT message = WM_LBUTTONDOWN;
    WPARAM keys = MK_LBUTTON;
    if (what == "shift") keys |= MK_SHIFT;
    if (what == "right") message = WM_RBUTTONDOWN, keys = MK_RBUTTON;
    if (what == "drag") message = WM_MOUSEMOVE;
    if (what == "up") message = WM_LBUTTONUP, keys = 0;
    if (what == "double") message = WM_LBUTTONDBLCLK;
    tEvent event(message, keys, MAKELPARAM(x, y), canvas.Get());
    const tLocation point{x, y};
    if (what == "drag") return diagram->OnMouseDrag(canvas.Get(), point, &event);
    if (what == "up") return diagram->OnMouseUp(canvas.Get(), point, &event);
    if (what == "double") return diagram->OnDoubleClick(canvas.Get(), point, &event);
    return diagram->OnMouseDown(canvas.Get(), point, &event);
  }

  // The keys of the selection list, in order; a shape (key 0) shows as 0.
  std::vector<int32_t> ListKeys() {
    std::vector<int32_t> keys;
    tCollIterOf<tClassX> items(diagram->GetSelectionList());
    while (tClassX* item = items.Next()) keys.push_back(dynamic_cast<tErdObj*>(item)->GetKeyValue());
    return keys;
  }
  int32_t CurrentKey() {
    auto* current = dynamic_cast<tErdObj*>(diagram->GetSelectedObject());
    return current != nullptr ? current->GetKeyValue() : -9;  // -9: none
  }
  int32_t GroupCount() { return diagram->GetGroup() != nullptr ? diagram->GetGroup()->Count() : 0; }
  int32_t ShapeCount() {
    int32_t count = 0;
    tCollIterOf<tClassX> children(diagram->GetRoot().GetChildren());
    while (tClassX* child = children.Next()) {
      const int32_t kind = dynamic_cast<tErdObj*>(child)->GetKind();
      if (kind == kErdRect || kind == kErdOval || kind == kErdPoly) ++count;
    }
    return count;
  }
  tErdObj* FirstShape() {
    tCollIterOf<tClassX> children(diagram->GetRoot().GetChildren());
    while (tClassX* child = children.Next()) {
      auto* object = dynamic_cast<tErdObj*>(child);
      if (object->GetKind() == kErdRect || object->GetKind() == kErdOval || object->GetKind() == kErdPoly)
        return object;
    }
    return nullptr;
  }

  tTempFolder temp;
  tToolMainView mainView{temp.Path() + "/dalvo.ini"};
  tRef<tDocument> diagram;
  tRef<tCadPerspective> perspective;
  tRef<tView> frame;
  tRef<tCadView> canvas;
  tMenuBox* a = nullptr;  // the diagram holds the elements
  tMenuBox* b = nullptr;
  tHidingRelation* line = nullptr;
};

struct tSequence {
  const char* what;
  std::vector<std::string> steps;
  int32_t flags;              // tracking flags after the last step
  int32_t current;            // key of the current object, -9 none
  std::vector<int32_t> list;  // the selection list's keys
  int32_t group;              // members of the band selection
  bool band;                  // a selection band is there
  tLocation aAt;              // where A ends
  tLocation bAt;              // where B ends
};

TEST_F(ErdMouseTest, PressDragAndReleaseSequences) {
  const tLocation a0{20, 20}, b0{300, 100};
  const std::vector<tSequence> cases = {
      {"a press selects, its release keeps it", {"down 30 30", "up 30 30"}, 0, kA, {kA}, 0, false, a0, b0},
      {"a drag of 2 units does not move", {"down 30 30", "drag 32 30"}, 0, kA, {kA}, 0, false, a0, b0},
      {"a drag of 3 units starts the move",
       {"down 30 30", "drag 33 30"},
       0x04,
       kA,
       {kA},
       0,
       false,
       {23, 20},
       b0},
      {"the move ends where released",
       {"down 30 30", "drag 33 30", "drag 50 60", "up 50 60"},
       0,
       kA,
       {kA},
       0,
       false,
       {40, 50},
       b0},
      {"a press on the current body then a drag moves it",
       {"down 30 30", "up 30 30", "down 30 30", "drag 40 30", "up 40 30"},
       0,
       kA,
       {kA},
       0,
       false,
       {30, 20},
       b0},
      {"another press without Shift replaces the selection",
       {"down 30 30", "up 30 30", "down 310 110", "up 310 110"},
       0,
       kB,
       {kB},
       0,
       false,
       a0,
       b0},
      {"Shift adds to the selection",
       {"down 30 30", "up 30 30", "shift 310 110"},
       0,
       kB,
       {kA, kB},
       0,
       false,
       a0,
       b0},
      {"Shift on a selected object that is not current unselects only it",
       {"down 30 30", "shift 310 110", "shift 30 30"},
       0,
       kB,
       {kB},
       0,
       false,
       a0,
       b0},
      {"Shift on the current object makes the list's last current",
       {"down 30 30", "shift 310 110", "shift 310 110"},
       0,
       kA,
       {kA},
       0,
       false,
       a0,
       b0},
      {"a rubber band is dragged from empty canvas",
       {"down 200 300", "drag 250 350"},
       0x40,
       -9,
       {},
       0,
       true,
       a0,
       b0},
      {"a band over an entity and a line selects the entity alone",
       {"down 5 5", "drag 70 70", "up 70 70"},
       0,
       kA,
       {},
       0,
       false,
       a0,
       b0},
      {"a band that touches nothing leaves nothing",
       {"down 500 400", "drag 600 500", "up 600 500"},
       0,
       -9,
       {},
       0,
       false,
       a0,
       b0},
      {"a band over both boxes makes a band selection",
       {"down 5 5", "drag 400 200", "up 400 200"},
       0,
       -9,
       {},
       2,
       true,
       a0,
       b0},
      {"a press in the band and 3 units of drag do not start the multiple move",
       {"down 5 5", "drag 400 200", "up 400 200", "down 30 30", "drag 33 30"},
       0x08,
       -9,
       {},
       2,
       true,
       a0,
       b0},
      {"4 units do",
       {"down 5 5", "drag 400 200", "up 400 200", "down 30 30", "drag 34 30"},
       0x10,
       -9,
       {},
       2,
       false,
       a0,
       b0},
      {"the band selection moves by the drag",
       {"down 5 5", "drag 400 200", "up 400 200", "down 30 30", "drag 34 30", "drag 50 40", "up 50 40"},
       0,
       -9,
       {},
       2,
       true,
       {40, 30},
       {320, 110}},
      {"a press in the band released at once leaves it as it was",
       {"down 5 5", "drag 400 200", "up 400 200", "down 30 30", "up 30 30"},
       0,
       -9,
       {},
       2,
       true,
       a0,
       b0},
      {"a press outside the band clears it and starts a rubber band",
       {"down 5 5", "drag 400 200", "up 400 200", "down 600 500"},
       0x40,
       -9,
       {},
       0,
       true,
       a0,
       b0},
      {"a double click on empty canvas clears the selection",
       {"down 30 30", "up 30 30", "double 600 500"},
       0,
       -9,
       {},
       0,
       false,
       a0,
       b0},
      {"a press outside the window is not handled", {"down 900 30"}, 0, -9, {}, 0, false, a0, b0},
  };
  for (const tSequence& test : cases) {
    SCOPED_TRACE(test.what);
    TearDown();
    SetUp();
    for (const std::string& step : test.steps) Step(step);
    EXPECT_EQ(diagram->GetTrackingFlags(), test.flags);
    EXPECT_EQ(CurrentKey(), test.current);
    EXPECT_EQ(ListKeys(), test.list);
    EXPECT_EQ(GroupCount(), test.group);
    EXPECT_EQ(diagram->GetAreaBand() != nullptr, test.band);
    EXPECT_EQ(a->GetPosition(), test.aAt);
    EXPECT_EQ(b->GetPosition(), test.bAt);
    EXPECT_EQ(diagram->GetCaptureWindow() != nullptr, test.flags != 0)
        << "the capture is held exactly while something is tracked";
  }
}

TEST_F(ErdMouseTest, BandSelectionFramesItsMembersAndOnlyThem) {
  for (const char* step : {"down 5 5", "drag 400 200", "up 400 200"}) Step(step);
  ASSERT_EQ(GroupCount(), 2);
  EXPECT_EQ(diagram->GetGroup()->IndexOf(line), 0) << "relationship lines are left out";
  EXPECT_EQ(a->GetObjectState(), kSelected);
  EXPECT_EQ(b->GetObjectState(), kSelected);
  // The union of the members (20, 20)-(339, 129), grown by 6 on every side.
  EXPECT_EQ(diagram->GetSelectionBounds(), (tRect{14, 14, 332, 122}));
  EXPECT_EQ(diagram->GetAreaBand()->GetRect(), diagram->GetSelectionBounds());
  // A right press on a member while the band is there opens no menu; without the band it does.
  Step("right 30 30");
  EXPECT_EQ(a->menus, 0);
  diagram->ClearSelection(true);
  EXPECT_EQ(diagram->GetAreaBand(), nullptr);
  Step("right 30 30");
  EXPECT_EQ(a->menus, 1);
}

// Moves by the mouse, one box or the band selection, are undo steps of their own: Undo Adjustment
// puts the boxes back and Redo moves them again; a press that never moved adds no step.
TEST_F(ErdMouseTest, MovesAreUndoneAndRedone) {
  const tLocation a0{20, 20}, b0{300, 100};
  struct tCase {
    const char* what;
    std::vector<std::string> steps;
    int32_t undoSteps;  // added by the steps
    tLocation aAt;      // after the steps
    tLocation bAt;
  };
  const std::vector<tCase> cases = {
      {"one box moved", {"down 30 30", "drag 33 30", "drag 130 90", "up 130 90"}, 1, {120, 80}, b0},
      {"the band selection moved",
       {"down 5 5", "drag 400 200", "up 400 200", "down 30 30", "drag 40 30", "drag 80 70", "up 80 70"},
       1,
       {70, 60},
       {350, 140}},
      {"a press without a move", {"down 30 30", "drag 31 30", "up 31 30"}, 0, a0, b0},
      {"a move back to where it began", {"down 30 30", "drag 60 30", "drag 30 30", "up 30 30"}, 0, a0, b0},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    diagram->ClearAllSelection();
    a->MoveTo(a0);
    b->MoveTo(b0);
    tCollect* undo = diagram->GetUndoList();
    ASSERT_NE(undo, nullptr);
    undo->RemoveAll();
    diagram->GetRedoList()->RemoveAll();
    for (const std::string& step : test.steps) Step(step);
    ASSERT_EQ(undo->Count(), test.undoSteps);
    EXPECT_EQ(a->GetPosition(), test.aAt);
    EXPECT_EQ(b->GetPosition(), test.bAt);
    if (test.undoSteps == 0) continue;
    diagram->UndoDisplayChange(false);
    EXPECT_EQ(a->GetPosition(), a0) << "undone";
    EXPECT_EQ(b->GetPosition(), b0);
    EXPECT_EQ(undo->Count(), 0);
    diagram->UndoDisplayChange(true);
    EXPECT_EQ(a->GetPosition(), test.aAt) << "redone";
    EXPECT_EQ(b->GetPosition(), test.bAt);
  }
}

TEST_F(ErdMouseTest, SnappedPressPointIsKeptOnTheHitObject) {
  struct tCase {
    tArea step;
    tLocation expected;
  };
  for (const tCase& test : {tCase{{20, 20}, {40, 20}}, tCase{{20, 0}, {40, 33}}, tCase{{0, 20}, {47, 20}}}) {
    SCOPED_TRACE(test.step.width * 1000 + test.step.height);
    diagram->SetSnapToGrid(true);
    diagram->SetSnapSpacing(test.step);
    Step("down 47 33");
    Step("up 47 33");
    EXPECT_EQ(a->GetLastMouse(), test.expected);
  }
}

// The shape tools: a new shape is sized from its top-left corner by the drag that follows, and
// the tool returns to the pointer.
TEST_F(ErdMouseTest, ShapeToolsSizeTheNewShapeAndDropWhatIsTooSmall) {
  struct tCase {
    const char* what;
    int32_t tool;
    std::vector<std::string> drags;  // after the press at (400, 300); a corner's pixel counts
    tLocation release;
    bool kept;
    tArea size;  // of a kept area shape
  };
  const std::vector<tCase> cases = {
      {"a rectangle of 60 x 40", kToolRect, {"drag 430 320", "drag 459 339"}, {459, 339}, true, {60, 40}},
      {"a rectangle of 5 x 40 goes", kToolRect, {"drag 403 320", "drag 404 339"}, {404, 339}, false, {}},
      {"an oval of 30 x 30", kToolOval, {"drag 420 320", "drag 429 329"}, {429, 329}, true, {30, 30}},
      {"a line of 40 x 0 stays", kToolLine, {"drag 420 300", "drag 440 300"}, {440, 300}, true, {}},
      // Pressed and released without a drag: the rectangle keeps its start size, shown and
      // selected; the line has no length and goes.
      {"a rectangle pressed without a drag", kToolRect, {}, {400, 300}, true, {10, 10}},
      {"an oval pressed without a drag", kToolOval, {}, {400, 300}, true, {10, 10}},
      {"a line pressed without a drag", kToolLine, {}, {400, 300}, false, {}},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    TearDown();
    SetUp();
    mainView.tool = test.tool;
    Step("down 400 300");
    EXPECT_EQ(mainView.tool, kToolPointer) << "the tool returns to the pointer";
    ASSERT_EQ(ShapeCount(), 1);
    for (const std::string& drag : test.drags) Step(drag);
    Step("up " + std::to_string(test.release.x) + " " + std::to_string(test.release.y));
    EXPECT_EQ(diagram->GetTrackingFlags(), 0);
    EXPECT_EQ(diagram->GetCaptureWindow(), nullptr);
    ASSERT_EQ(ShapeCount(), test.kept ? 1 : 0);
    if (!test.kept) {
      EXPECT_EQ(CurrentKey(), -9);
      continue;
    }
    tErdObj* shape = FirstShape();
    EXPECT_EQ(shape->GetPosition(), (tLocation{400, 300}));
    EXPECT_EQ(shape->GetObjectState(), kSelected) << "shown and selected";
    EXPECT_EQ(diagram->GetSelectedObject(), shape);
    if (auto* area = dynamic_cast<tErdAreaShape*>(shape)) {
      const tRect shapeBox = area->GetResizeStart();
      EXPECT_EQ((tArea{shapeBox.width, shapeBox.height}), test.size);
    } else {
      const tRect box = shape->GetBox();
      EXPECT_GE(box.width, 40);
    }
  }
}

// The diagram during a rubber-band drag (the band in XOR over the canvas) and after the band
// selection (its selection band and the members' marks), grabbed for a person to look at.
TEST_F(ErdMouseTest, RubberBandDragAndBandSelectionAreDrawn) {
  canvas->Invalidate(true);
  canvas->Update();
  HDC dc = GetDC(canvas->GetHandle());
  const auto at = [dc](int x, int y) { return GetPixel(dc, x, y); };
  const COLORREF background = at(200, 400);
  Step("down 5 5");
  Step("drag 200 80");
  Step("drag 400 200");
  ASSERT_TRUE(win32_grab_window(canvas->GetHandle(), grab_path("rubber_band_drag").c_str()));
  // The band's frame runs from (5, 5) to (400, 200); inside and outside it the canvas is as before.
  for (const tLocation edge : {tLocation{250, 5}, tLocation{5, 150}, tLocation{250, 200}, tLocation{400, 60}})
    EXPECT_NE(at(edge.x, edge.y), background) << edge.x << "," << edge.y << " on the band";
  EXPECT_EQ(at(250, 60), background) << "inside the band";
  EXPECT_EQ(at(250, 230), background) << "below the band";
  EXPECT_EQ(at(150, 80), background) << "where the band's bottom edge was one step before";
  Step("up 400 200");
  canvas->Update();
  ASSERT_TRUE(win32_grab_window(canvas->GetHandle(), grab_path("band_selection").c_str()));
  // The selection band now frames the members at (14, 14)-(345, 135); the old band is gone.
  EXPECT_EQ(at(250, 200), background) << "the rubber band's bottom edge is gone";
  EXPECT_NE(at(200, 14), background) << "the selection band's top edge";
  EXPECT_NE(at(345, 60), background) << "the selection band's right edge";
  EXPECT_EQ(at(17, 17), RGB(255, 255, 255)) << "a mark of A";
  EXPECT_EQ(at(341, 131), RGB(255, 255, 255)) << "a mark of B";
  EXPECT_EQ(at(40, 35), RGB(0x90, 0xB0, 0xF0)) << "A itself";
  ReleaseDC(canvas->GetHandle(), dc);
}

}  // namespace

}  // namespace erd_mouse_test
