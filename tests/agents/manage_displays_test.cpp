// The displays command of the agent: "Displays Management" runs for the active diagram; the
// toolbars are brought up to date only when the current display changed, and every diagram's
// title box in any case.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "diagram/dialogs/displays_dialog.h"
#include "diagram/document/erd_view.h"
#include "diagram/elements/erd_entity.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/sub_model.h"
#include "graphics/cad_perspective.h"
#include "graphics/cad_view.h"
#include "gui/button.h"
#include "gui/dialog.h"
#include "gui/list_box.h"
#include "gui/text/message_box.h"
#include "platform/os/path.h"
#include "platform/win32/controls.h"
#include "platform/win32/test_seam.h"
#include "tests/agents/agent_test_environment.h"
#include "tests/agents/agent_window_fixture.h"
#include "tests/diagram/dialogs/displays_script.h"
#include "tests/support/temp_folder.h"

namespace agent_test {
namespace manage_displays_test {
namespace {

// A diagram that records the display it is switched to and each title-box refresh.
class tDisplaysErd : public tErd {
 public:
  tDisplaysErd(tErdAgent* agent, const char* name) : tErd(agent, tStr(name), tStr(""), nullptr) {}
  bool SwitchDisplay(const tStr& displayName, bool) override {
    calls.push_back(std::string("SwitchDisplay ") + displayName.Str());
    return true;
  }
  void RefreshModelBox() override { calls.emplace_back("RefreshModelBox"); }
  std::vector<std::string> calls;
};

class tDisplaysAgent : public tTestAgent {
 public:
  tViewsDescr* GetViewsDescr() override { return views; }
  tViewsDescr* views = nullptr;  // counted by the test
};

// The main view whose active diagram is the test's.
class tDisplaysMainView : public tRecordingMainView {
 public:
  using tRecordingMainView::tRecordingMainView;
  tErd* GetActiveErd() override { return active; }
  tErd* active = nullptr;
};

class ManageDisplaysTest : public ::testing::Test {
 protected:
  ManageDisplaysTest() : main(folder / "DALVO.INI"), frame(new tMDIAppView()) {
    main.frame = frame.Get();
    tResModule::Get().SetLibrary(test_resource_library());
  }
  void SetUp() override {
    views = new tViewsDescr(tStr((folder.Path() + "\\submodel.lst").c_str()), &agent);
    views->AddRef();
    agent.views = views;
    tString internalName;
    views->AddSubmodel(tStr("Main"), internalName);
    views->AddDisplay(tStr("Main"), tStr("Keys"));
    for (const char* name : {"Main", "Other"}) {
      tRef<tDisplaysErd> diagram(new tDisplaysErd(&agent, name));
      agent.Diagrams().Add(diagram.Get());
      diagrams.push_back(diagram.Get());
    }
    main.active = diagrams[0];
  }
  void TearDown() override {
    agent.Diagrams().RemoveAll();
    agent.views = nullptr;
    views->Release();
    frame->Kill();
  }
  // The dialog as the script leaves it; the main view's calls after it.
  void Run(std::function<void(tDisplaysDialog&)> script) {
    main.calls.clear();
    tModalScripts scripts({[&](tDialog& shown) { script(static_cast<tDisplaysDialog&>(shown)); }});
    agent.ManageDisplays();
    ASSERT_EQ(scripts.Runs().size(), 1u);
    EXPECT_EQ(scripts.Runs()[0].caption, "Displays of Diagram 'Main'");
  }
  static void Click(tWindow* button) { SendMessageA(button->GetHandle(), BM_CLICK, 0, 0); }

  tTempFolder folder{"displays"};
  tDisplaysMainView main;
  tRef<tMDIAppView> frame;
  tDisplaysAgent agent;
  tViewsDescr* views = nullptr;
  std::vector<tDisplaysErd*> diagrams;
};

TEST_F(ManageDisplaysTest, SwitchingTheDisplayUpdatesTheToolbarsAndEveryTitleBox) {
  Run([](tDisplaysDialog& dialog) {
    tListBox* list = dialog.GetList();
    list->SetSelection(list->FindString(tStr("Keys"), 0, false));
    Click(dialog.GetButton(1));  // Switch To
  });
  EXPECT_EQ(diagrams[0]->calls, (std::vector<std::string>{"SwitchDisplay Keys", "RefreshModelBox"}));
  EXPECT_EQ(diagrams[1]->calls, (std::vector<std::string>{"RefreshModelBox"}));
  EXPECT_EQ(std::count(main.calls.begin(), main.calls.end(), "UpdateToolbars"), 1);
}

TEST_F(ManageDisplaysTest, ClosedOrCancelledTheToolbarsStayButTheTitleBoxesAreRefreshed) {
  const std::vector<std::function<void(tDisplaysDialog&)>> endings = {
      [](tDisplaysDialog& dialog) { Click(dialog.GetCloseButton()); },
      [](tDisplaysDialog& dialog) { dialog.SendClose(); },
  };
  for (const auto& ending : endings) {
    for (tDisplaysErd* diagram : diagrams) diagram->calls.clear();
    Run(ending);
    EXPECT_EQ(std::count(main.calls.begin(), main.calls.end(), "UpdateToolbars"), 0);
    for (tDisplaysErd* diagram : diagrams)
      EXPECT_EQ(diagram->calls, (std::vector<std::string>{"RefreshModelBox"}));
  }
}

// The real diagram, its window and the model agent: a switch through "Displays Management"
// renames the window's caption, brings back the placement the display was written with and shows
// the wait cursor while it works.
class tWaitWatchingAgent : public tModelAgent {
 public:
  tTmpStr GetWorkFolder() override {
    if (tAppView* frame = app_view()) waitDepths.push_back(frame->GetWaitCount());
    return tModelAgent::GetWorkFolder();
  }
  std::vector<int32_t> waitDepths;  // the frame's wait depth each time the work folder is asked
};

class DisplaySwitchWindowTest : public tAgentWindowTest {
 protected:
  tModelAgent* NewAgent() override { return watching = new tWaitWatchingAgent; }
  // "Displays Management" run through the agent; the script selects the display and switches.
  void SwitchTo(const char* display) {
    tModalScripts scripts({switch_to_display_script(display)});
    watching->waitDepths.clear();
    agent->ManageDisplays();
    ASSERT_EQ(scripts.Runs().size(), 1u);
    pump_messages();
  }

  tWaitWatchingAgent* watching = nullptr;  // the agent
};

TEST_F(DisplaySwitchWindowTest, TheWindowTakesTheCaptionAndPlacementOfTheDisplaySwitchedTo) {
  tErd* diagram = agent->NewDiagram(tString("Sales"));
  ASSERT_NE(diagram, nullptr);
  view->active = diagram;
  tRef<tEntityDescr> entity(
      new tEntityDescr(model.Get(), tString("CUSTOMER"), tString("CUSTOMER"), tString(), false, false));
  ASSERT_TRUE(model->InsertObject(entity.Get()));
  tRef<tErdEntity> box(
      new tErdEntity(tObjKey(tObjKey::kEntity, entity->GetId()).GetValue(), {4000, 4000}, 0, kNormal));
  ASSERT_TRUE(diagram->AddObject(box.Get(), false));
  tViewsDescr* views = agent->GetViewsDescr();
  const tString first(diagram->GetDisplayName());
  ASSERT_FALSE(first.IsEmpty());
  views->AddDisplay(tStr("Sales"), tStr("Keys"));

  auto* window = new tErdView(diagram);
  window->SetArea(tRect{0, 0, 720, 480});
  window->Show();
  tCadPerspective* perspective = window->GetPerspective();
  perspective->MoveTo({3900, 3900});
  pump_messages();
  const std::string caption = std::string("Model:Shop  Diagram:Sales  Display:");
  ASSERT_EQ(std::string(window->GetText().Str()), caption + first.Str());

  // To the new display: the caption follows; the wait cursor is up while the display is written.
  SwitchTo("Keys");
  EXPECT_STREQ(diagram->GetDisplayName().Str(), "Keys");
  EXPECT_EQ(std::string(window->GetText().Str()), caption + "Keys");
  // The frame as the user sees it, its child's caption on the title bar.
  ASSERT_TRUE(win32_grab_window(frame->GetHandle(), agent_grab_path("display_switched_frame").c_str()));
  ASSERT_FALSE(watching->waitDepths.empty());
  EXPECT_TRUE(std::all_of(watching->waitDepths.begin(), watching->waitDepths.end(),
                          [](int32_t depth) { return depth > 0; }));
  EXPECT_EQ(frame->GetWaitCount(), 0) << "and down again after it";

  // The new display is looked at elsewhere and at another zoom; back on the first one, the
  // window shows the place and zoom that display was left with.
  window->SetZoom(50);
  perspective->MoveTo({200, 300});
  SwitchTo(first.Str());
  EXPECT_EQ(std::string(window->GetText().Str()), caption + first.Str());
  EXPECT_EQ(window->GetZoom(), 100);
  EXPECT_EQ(perspective->GetShownRect().x, 3900);
  EXPECT_EQ(perspective->GetShownRect().y, 3900);
  EXPECT_EQ(frame->GetWaitCount(), 0);

  // The box of the first display is drawn where that display showed it.
  window->GetCanvas()->Invalidate(true);
  window->GetCanvas()->Update();
  pump_messages();
  const std::string path = agent_grab_path("display_switched_back");
  ASSERT_TRUE(win32_grab_window(window->GetCanvas()->GetHandle(), path.c_str()));
  const QImage picture(QString::fromStdString(path));
  ASSERT_FALSE(picture.isNull());
  tErdObj* shown = diagram->FindObject(tObjKey(tObjKey::kEntity, entity->GetId()).GetValue());
  ASSERT_NE(shown, nullptr);
  const tRect frameRect = window->GetCanvas()->DiagramToWindowRect(shown->GetBox());
  ASSERT_GT(frameRect.width, 10);
  const QRgb background = picture.pixel(picture.width() - 2, picture.height() - 2);
  int32_t drawn = 0;
  for (int32_t y = frameRect.y; y < frameRect.y + frameRect.height; ++y)
    for (int32_t x = frameRect.x; x < frameRect.x + frameRect.width; ++x)
      drawn += picture.valid(x, y) && picture.pixel(x, y) != background ? 1 : 0;
  EXPECT_GT(drawn, frameRect.width * frameRect.height / 2) << "the box is painted";

  // A display that cannot be read: the user is told once the wait cursor is down, so that the
  // box can be answered; the window stays on the display it showed.
  const tString keysId = views->GetDisplayId(tStr("Sales"), tStr("Keys"));
  write_file(native_path(agent->GetDisplayFilePath(keysId).Str()), "not a display");
  std::vector<int32_t> depthsAtWarnings;
  const tMessageBoxAnswerer previous = set_message_box_answerer([&](const tMessageBoxRequest& request) {
    depthsAtWarnings.push_back(frame->GetWaitCount());
    return default_message_box_answer(request);
  });
  SwitchTo("Keys");
  set_message_box_answerer(previous);
  EXPECT_EQ(depthsAtWarnings, std::vector<int32_t>{0});
  EXPECT_EQ(std::string(window->GetText().Str()), caption + first.Str());
  EXPECT_EQ(perspective->GetShownRect().x, 3900);
}

}  // namespace
}  // namespace manage_displays_test
}  // namespace agent_test
