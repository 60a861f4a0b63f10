// The diagram's model tools over a recording agent: the entity tool's pending box placed under
// the key the agent's creation report brings (and dropped when the agent makes nothing), the
// two presses of the relationship and sub-category tools, the question before a relationship
// beside a hidden one, the right button's switch to the pointer, and the zoom tool's dead zone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/cad_perspective.h"
#include "graphics/cad_view.h"
#include "gui/event.h"
#include "gui/text/res_module.h"
#include "gui/view.h"
#include "tests/diagram/document_test_support.h"
#include "tests/support/recording_agent.h"
#include "tests/support/test_paths.h"

namespace {

constexpr ZoomLevel kFull{100, 100, 100, 100};
constexpr int32_t kA = 65537;
constexpr int32_t kB = 65538;

// The agent: records the creations asked; an entity is "made" by reporting the key to the
// diagram as the model's insert would; relationships are refused (as a cycle would be).
class tToolsAgent : public tRecordingAgent {
 public:
  tEntityDescr* CreateEntity(const tStr& caption, int32_t, int32_t) override {
    asked.push_back(std::string("CreateEntity ") + caption.Str());
    if (entityId != 0 && diagram != nullptr) diagram->OnEntityCreated(tObjKey(tObjKey::kEntity, entityId));
    return nullptr;
  }
  tRelationDescr* CreateRelation(tErd*, tErdObj* parent, tErdObj* child, char type) override {
    asked.push_back("CreateRelation " + std::to_string(parent->GetKeyValue()) + " " +
                    std::to_string(child->GetKeyValue()) + " " + type);
    return nullptr;
  }
  tDescriptor* CreateSubCategory(tObjKey parent, tObjKey child) override {
    asked.push_back("CreateSubCategory " + std::to_string(parent.GetValue()) + " " +
                    std::to_string(child.GetValue()));
    return nullptr;
  }
  std::vector<std::string> asked;
  int32_t entityId = 0;     // 0: the creation is cancelled
  tErd* diagram = nullptr;  // not counted
};

class tZoomDocument : public tDocument {
 public:
  using tDocument::tDocument;
  void ZoomActiveWindow(bool zoomIn) override { zooms.push_back(zoomIn ? "in" : "out"); }
  std::vector<std::string> zooms;
};

class ErdToolsTest : public DiagramTest {
 protected:
  void SetUp() override {
    tResModule::Get().SetLibrary(test_resource_library());
    agent.Reset(new tToolsAgent);
    diagram.Reset(new tZoomDocument(agent.Get()));
    agent->diagram = diagram.Get();
    perspective.Reset(new tCadPerspective({0, 0, 8000, 8000}, {0, 0, 800, 600}));
    perspective->SetZoomTable(&kFull, 1, 0);
    frame.Reset(new tView(tView::kCaption, {0, 0, 820, 640}, nullptr));
    canvas.Reset(new tCadView(diagram.Get(), perspective.Get(), {0, 0, 800, 600}, frame.Get()));
    frame->Show();
    a = new tFlagBox(kA, {20, 20});
    b = new tFlagBox(kB, {300, 100});
    diagram->AddObject(a, false);
    diagram->AddObject(b, false);
  }
  void TearDown() override {
    diagram->CancelTracking();
    canvas->Kill();
    frame->Kill();
    diagram->Cleanup();
  }
  bool Press(int32_t x, int32_t y, UINT message = WM_LBUTTONDOWN) {
    tEvent event(message, message == WM_RBUTTONDOWN ? MK_RBUTTON : MK_LBUTTON, MAKELPARAM(x, y),
                 canvas.Get());
    return diagram->OnMouseDown(canvas.Get(), {x, y}, &event);
  }
  int32_t ObjectCount() { return diagram->GetRoot().GetChildren()->Count(); }

  tTempFolder temp;
  tToolMainView mainView{temp.Path() + "/dalvo.ini"};
  tRef<tToolsAgent> agent;
  tRef<tZoomDocument> diagram;
  tRef<tCadPerspective> perspective;
  tRef<tView> frame;
  tRef<tCadView> canvas;
  tFlagBox* a = nullptr;  // the diagram holds them
  tFlagBox* b = nullptr;
};

TEST_F(ErdToolsTest, EntityToolPlacesThePendingBoxUnderTheNewKey) {
  mainView.tool = kToolEntity;
  agent->entityId = 7;
  EXPECT_TRUE(Press(400, 300));
  EXPECT_EQ(agent->asked, (std::vector<std::string>{"CreateEntity New Entity"}));
  auto* placed = dynamic_cast<tErdObj*>(diagram->FindObject(tObjKey(tObjKey::kEntity, 7).GetValue()));
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->GetPosition(), (tLocation{400, 300}));
  EXPECT_EQ(diagram->GetPendingObject(), nullptr);
  // Cancelled: no element is left.
  agent->entityId = 0;
  const int32_t before = ObjectCount();
  Press(500, 400);
  EXPECT_EQ(ObjectCount(), before);
  EXPECT_EQ(diagram->GetPendingObject(), nullptr);
}

TEST_F(ErdToolsTest, LinkToolsTakeTwoPresses) {
  struct tCase {
    const char* what;
    int32_t tool;
    std::vector<tLocation> presses;
    std::vector<std::string> asked;
    std::vector<std::string> warnings;
    int32_t selected;  // key of the selected box afterwards, 0 none
  };
  const tLocation onA{30, 30}, onB{310, 110}, empty{600, 500};
  const std::vector<tCase> cases = {
      {"non-identifying", kToolNonIdentifying, {onA, onB}, {"CreateRelation 65537 65538 1"}, {}, 0},
      {"identifying", kToolIdentifying, {onA, onB}, {"CreateRelation 65537 65538 2"}, {}, 0},
      {"the same entity twice proposes a relationship to itself",
       kToolNonIdentifying,
       {onA, onA},
       {"CreateRelation 65537 65537 1"},
       {},
       0},
      {"a press on empty space in between gives up: the second box is the new parent",
       kToolNonIdentifying,
       {onA, empty, onB},
       {},
       {},
       kB},
      {"sub-category", kToolSubCategory, {onA, onB}, {"CreateSubCategory 65537 65538"}, {}, 0},
      {"a sub-category of itself is refused",
       kToolSubCategory,
       {onA, onA},
       {},
       {"Cannot be a sub-category of itself !"},
       kA},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    TearDown();
    SetUp();
    mainView.tool = test.tool;
    mainView.boxes.clear();
    for (const tLocation at : test.presses) Press(at.x, at.y);
    EXPECT_EQ(agent->asked, test.asked);
    EXPECT_EQ(mainView.boxes, test.warnings);
    EXPECT_EQ(diagram->GetPendingObject(), nullptr) << "a refused link leaves nothing pending";
    EXPECT_EQ(ObjectCount(), 2) << "and the diagram as it was";
    auto* selected = dynamic_cast<tErdObj*>(diagram->GetSelectedObject());
    EXPECT_EQ(selected != nullptr ? selected->GetKeyValue() : 0, test.selected);
  }
}

TEST_F(ErdToolsTest, HiddenLineAsksOnlyInItsOwnDirection) {
  auto* hidden = new tHidingRelation(131077, a, b);
  hidden->hidden = true;
  diagram->AddObject(hidden, false);
  mainView.tool = kToolNonIdentifying;
  mainView.answers = {7};  // No
  EXPECT_FALSE(diagram->CreateRelation(a, b));
  EXPECT_EQ(mainView.boxes.size(), 1u);
  EXPECT_TRUE(agent->asked.empty()) << "No makes nothing";
  mainView.boxes.clear();
  diagram->CreateRelation(b, a);
  EXPECT_TRUE(mainView.boxes.empty()) << "from B to A nothing is hidden";
  EXPECT_EQ(agent->asked, (std::vector<std::string>{"CreateRelation 65538 65537 1"}));
}

TEST_F(ErdToolsTest, RightPressOnEmptySpaceSwitchesToThePointer) {
  mainView.tool = kToolEntity;
  EXPECT_TRUE(Press(600, 500, WM_RBUTTONDOWN));
  EXPECT_EQ(mainView.tool, kToolPointer);
  EXPECT_EQ(diagram->GetRightClickPoint(), (tLocation{600, 500}));
  EXPECT_TRUE(agent->asked.empty());
}

TEST_F(ErdToolsTest, ZoomToolStepsBeyondFourPixels) {
  mainView.tool = kToolZoom;
  Press(400, 300);
  EXPECT_TRUE(diagram->IsTracking());
  const auto drag = [this](int32_t y) {
    tEvent event(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(400, y), canvas.Get());
    diagram->OnMouseDrag(canvas.Get(), {400, y}, &event);
  };
  drag(304);  // 4 pixels down: nothing
  EXPECT_TRUE(diagram->zooms.empty());
  drag(305);  // 5: one step out
  drag(309);  // 4 more from there: nothing
  drag(299);  // 10 up: one step in
  EXPECT_EQ(diagram->zooms, (std::vector<std::string>{"out", "in"}));
  tEvent up(WM_LBUTTONUP, 0, MAKELPARAM(400, 299), canvas.Get());
  diagram->OnMouseUp(canvas.Get(), {400, 299}, &up);
  EXPECT_FALSE(diagram->IsTracking());
  EXPECT_EQ(diagram->GetCaptureWindow(), nullptr);
}

}  // namespace
