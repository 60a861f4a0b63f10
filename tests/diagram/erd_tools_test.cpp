// The diagram's model tools over a recording agent: the entity tool's pending box placed under
// the key the agent's creation report brings (and dropped when the agent makes nothing), the
// two presses of the relationship and sub-category tools, the question before a relationship
// beside a hidden one, the right button's switch to the pointer, and the zoom tool's dead zone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram/document/erd_view.h"
#include "graphics/cad_perspective.h"
#include "graphics/cad_view.h"
#include "gui/event.h"
#include "gui/text/res_module.h"
#include "gui/view.h"
#include "tests/diagram/document_test_support.h"
#include "tests/support/recording_agent.h"
#include "tests/support/test_paths.h"

namespace erd_tools_test {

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

// The active diagram window as the hand and zoom tools drive it.
class tRecordingWindow : public tErdView {
 public:
  void ZoomIn() override { calls.emplace_back("ZoomIn"); }
  void ZoomOut() override { calls.emplace_back("ZoomOut"); }
  void FocusNavigator() override { calls.emplace_back("FocusNavigator"); }
  void ScrollRight(int32_t amount) override { calls.push_back("ScrollRight " + std::to_string(amount)); }
  void ScrollLeft(int32_t amount) override { calls.push_back("ScrollLeft " + std::to_string(amount)); }
  void ScrollUp(int32_t amount) override { calls.push_back("ScrollUp " + std::to_string(amount)); }
  void ScrollDown(int32_t amount) override { calls.push_back("ScrollDown " + std::to_string(amount)); }
  std::vector<std::string> calls;
};

class tActiveWindowMainView : public tToolMainView {
 public:
  using tToolMainView::tToolMainView;
  tErdView* GetActiveErdView() override { return active; }
  tErdView* active = nullptr;
};

TEST_F(ErdToolsTest, HandAndZoomDriveTheActiveWindow) {
  tActiveWindowMainView active(temp.Path() + "/active.ini");
  tRef<tRecordingWindow> window(new tRecordingWindow);
  active.active = window.Get();
  tRef<tDocument> plain(new tDocument(agent.Get()));
  tRef<tCadPerspective> own(new tCadPerspective({0, 0, 8000, 8000}, {0, 0, 800, 600}));
  own->SetZoomTable(&kFull, 1, 0);
  tRef<tCadView> view(new tCadView(plain.Get(), own.Get(), {0, 0, 800, 600}, frame.Get()));
  const auto press = [&](int32_t tool) {
    active.tool = tool;
    tEvent event(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(400, 300), view.Get());
    plain->OnMouseDown(view.Get(), {400, 300}, &event);
  };
  const auto drag = [&](int32_t x, int32_t y) {
    tEvent event(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y), view.Get());
    plain->OnMouseDrag(view.Get(), {x, y}, &event);
  };
  press(kToolHand);
  drag(420, 300);  // right: scrolls left; the unmoved axis stays
  drag(420, 290);  // up: scrolls down
  drag(422, 292);  // within the dead zone: nothing
  drag(410, 310);  // left and down
  EXPECT_EQ(window->calls, (std::vector<std::string>{"FocusNavigator", "ScrollLeft 20", "ScrollDown 10",
                                                     "ScrollRight 10", "ScrollUp 20"}));
  tEvent up(WM_LBUTTONUP, 0, MAKELPARAM(410, 310), view.Get());
  plain->OnMouseUp(view.Get(), {410, 310}, &up);
  window->calls.clear();
  press(kToolZoom);
  drag(400, 310);
  drag(400, 300);
  EXPECT_EQ(window->calls, (std::vector<std::string>{"FocusNavigator", "ZoomOut", "ZoomIn"}));
  plain->OnMouseUp(view.Get(), {400, 300}, &up);
  view->Kill();
  plain->Cleanup();
  window->Cleanup();
}

// The agent whose new diagram from the selection has the number given.
class tEmbeddingAgent : public tToolsAgent {
 public:
  int32_t NewDiagramFromSelection(tString& name, tErd*, bool open) override {
    asked.push_back(std::string("NewDiagramFromSelection") + (open ? " open" : ""));
    name = tString("DIAG7");
    return number;
  }
  int32_t number = 0;
};

TEST_F(ErdToolsTest, EmbeddedDiagramToolMakesTheBoxOfTheNewDiagram) {
  tRef<tEmbeddingAgent> embedding(new tEmbeddingAgent);
  tRef<tDocument> document(new tDocument(embedding.Get()));
  tRef<tCadPerspective> own(new tCadPerspective({0, 0, 8000, 8000}, {0, 0, 800, 600}));
  own->SetZoomTable(&kFull, 1, 0);
  tRef<tCadView> view(new tCadView(document.Get(), own.Get(), {0, 0, 800, 600}, frame.Get()));
  mainView.tool = kToolEmbeddedDiagram;
  struct tCase {
    int32_t number;
    bool boxed;
  };
  for (const tCase& test : {tCase{0, false}, tCase{70000, false}, tCase{32770, true}}) {
    SCOPED_TRACE(test.number);
    embedding->number = test.number;
    tEvent event(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 150), view.Get());
    document->OnMouseDown(view.Get(), {200, 150}, &event);
    tObjKey key;
    tErdObj* box =
        tObjKey::Make(tObjKey::kDiagram, test.number, key) ? document->FindObject(key.GetValue()) : nullptr;
    EXPECT_EQ(box != nullptr, test.boxed);
    if (box == nullptr) continue;
    EXPECT_EQ(box->GetKind(), kErdDiagram);
    EXPECT_EQ(box->GetPosition(), (tLocation{200, 150}));
    EXPECT_STREQ(box->GetInternalDiagramName().Str(), "DIAG7");
  }
  EXPECT_EQ(embedding->asked, (std::vector<std::string>(3, "NewDiagramFromSelection")));
  view->Kill();
  document->Cleanup();
}

}  // namespace

}  // namespace erd_tools_test
