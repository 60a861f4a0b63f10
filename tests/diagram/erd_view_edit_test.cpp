// The diagram window's Delete and HideSelection: one object goes straight to the document's
// delete or hide of its kind; several ask once with their count and then go one by one, a
// cancelled confirmation stopping the rest.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram/document/erd_view.h"
#include "graphics/cad_perspective.h"
#include "graphics/cad_view.h"
#include "gui/text/res_module.h"
#include "gui/view.h"
#include "tests/diagram/document_test_support.h"
#include "tests/diagram/test_erd.h"
#include "tests/support/test_paths.h"

namespace erd_view_edit_test {

namespace {

constexpr ZoomLevel kFull{100, 100, 100, 100};

// The document double whose delete confirmation is cancelled at the given call (0: never).
class tCancellingErd : public tTestErd {
 public:
  void DeleteObject(tErdObj* object, bool several, bool& ask, bool& cancelled) override {
    ++deletes;
    if (deletes == cancelAt) {
      cancelled = true;
      return;
    }
    tTestErd::DeleteObject(object, several, ask, cancelled);
  }
  int deletes = 0;
  int cancelAt = 0;
};

class ErdViewEditTest : public DiagramTest {
 protected:
  void SetUp() override {
    tResModule::Get().SetLibrary(test_resource_library());
    diagram.Reset(new tCancellingErd);
    perspective.Reset(new tCadPerspective({0, 0, 8000, 8000}, {0, 0, 800, 600}));
    perspective->SetZoomTable(&kFull, 1, 0);
    frame.Reset(new tView(tView::kCaption, {0, 0, 820, 640}, nullptr));
    canvas.Reset(new tCadView(diagram.Get(), perspective.Get(), {0, 0, 800, 600}, frame.Get()));
    window.Reset(new tErdView(canvas.Get()));
    a = new tFlagBox(65537, {20, 20});
    b = new tFlagBox(65538, {300, 100});
    c = new tFlagBox(65539, {300, 300});
    for (tErdObj* box : {static_cast<tErdObj*>(a), static_cast<tErdObj*>(b), static_cast<tErdObj*>(c)})
      diagram->AddObject(box, false);
    line = new tHidingRelation(131077, a, b);
    diagram->AddObject(line, false);
  }
  void TearDown() override {
    window->Cleanup();
    canvas->Kill();
    frame->Kill();
    diagram->Cleanup();
  }
  void SelectAllThree() {
    for (tErdObj* box : {static_cast<tErdObj*>(a), static_cast<tErdObj*>(b), static_cast<tErdObj*>(c)})
      diagram->AddToSelection(box);
    diagram->SelectObject(c, false, false);
  }

  tTempFolder temp;
  tSettingsMainView mainView{temp.Path() + "/dalvo.ini"};
  tRef<tCancellingErd> diagram;
  tRef<tCadPerspective> perspective;
  tRef<tView> frame;
  tRef<tCadView> canvas;
  tRef<tErdView> window;
  tFlagBox* a = nullptr;  // the diagram holds them
  tFlagBox* b = nullptr;
  tFlagBox* c = nullptr;
  tHidingRelation* line = nullptr;
};

TEST_F(ErdViewEditTest, SeveralObjectsAskOnceWithTheirCount) {
  struct tCase {
    const char* what;
    bool hide;
    int32_t answer;  // to the question for all
    int cancelAt;
    std::vector<std::string> calls;
  };
  const std::vector<tCase> cases = {
      {"delete all three",
       false,
       6,
       0,
       {"DeleteObject 65537", "RemoveObject 65537", "DeleteObject 65538", "RemoveObject 65538",
        "DeleteObject 65539", "RemoveObject 65539"}},
      {"No deletes nothing", false, 7, 0, {}},
      {"a cancelled confirmation stops the rest", false, 6, 2, {"DeleteObject 65537", "RemoveObject 65537"}},
      {"hide all three",
       true,
       6,
       0,
       {"HideObject 65537", "RemoveObject 65537", "HideObject 65538", "RemoveObject 65538",
        "HideObject 65539", "RemoveObject 65539"}},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    TearDown();
    SetUp();
    diagram->cancelAt = test.cancelAt;
    SelectAllThree();
    mainView.boxes.clear();
    mainView.answers = {test.answer};
    if (test.hide)
      window->HideSelection();
    else
      window->Delete();
    const std::string question = test.hide ? "There are 3 objects selected. Hide them all ?"
                                           : "There are 3 objects selected. Delete them all ?";
    EXPECT_EQ(mainView.boxes, (std::vector<std::string>{question}));
    EXPECT_EQ(diagram->calls, test.calls);
  }
}

TEST_F(ErdViewEditTest, OneObjectGoesByItsKind) {
  diagram->SelectObject(line, false, true);
  window->HideSelection();
  EXPECT_EQ(diagram->calls, (std::vector<std::string>{"SetRelationHidden 131077"}));
  EXPECT_TRUE(mainView.boxes.empty()) << "one object is not asked about";
  diagram->calls.clear();
  diagram->SelectObject(a, false, true);
  window->Delete();
  EXPECT_EQ(diagram->calls, (std::vector<std::string>{"DeleteObject 65537", "RemoveObject 65537"}));
}

}  // namespace

}  // namespace erd_view_edit_test
