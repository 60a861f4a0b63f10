// The displays command of the agent: "Displays Management" runs for the active diagram; the
// toolbars are brought up to date only when the current display changed, and every diagram's
// title box in any case.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "diagram/dialogs/displays_dialog.h"
#include "dictionary/core/sub_model.h"
#include "gui/button.h"
#include "gui/dialog.h"
#include "gui/list_box.h"
#include "platform/win32/controls.h"
#include "tests/agents/agent_test_environment.h"

namespace agent_test {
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

}  // namespace
}  // namespace agent_test
