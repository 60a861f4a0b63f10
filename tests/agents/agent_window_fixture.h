#pragma once
// The agent tests that draw: a model made by a real model agent on the installed tables, the main
// view with the shipped styles (its active diagram the one a test names), an MDI frame shown
// offscreen, and at the end every diagram's windows closed and the diagrams cleaned up.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "agents/model_agent.h"
#include "diagram/document/erd.h"
#include "diagram/document/erd_view.h"
#include "gui/mdi.h"
#include "gui/text/res_module.h"
#include "platform/win32/message.h"
#include "tests/diagram/styled_main_view.h"
#include "tests/support/model_rows.h"
#include "tests/support/test_paths.h"

namespace agent_test {

inline void pump_messages() {
  MSG message;
  for (int round = 0; round < 5; ++round) {
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
}

inline std::string agent_grab_path(const std::string& name) {
  return std::string(AGENTS_GRAB_FOLDER) + "/" + name + ".png";
}

// The styled main view whose active diagram the test sets (none unless set).
class tActiveDiagramView : public tStyledMainView {
 public:
  using tStyledMainView::tStyledMainView;
  tErd* GetActiveErd() override { return active; }
  tErd* active = nullptr;
};

class tAgentWindowTest : public model_rows::tModelRowsTest {
 protected:
  void SetUp() override {
    tModelRowsTest::SetUp();
    if (HasFatalFailure()) return;
    tResModule::Get().SetLibrary(test_resource_library());
    view = std::make_unique<tActiveDiagramView>(temp / "DALVO.INI");
    ASSERT_TRUE(view->loaded) << "the shipped styles did not load";
    frame.Reset(new tMDIAppView());
    view->frame = frame.Get();
    frame->SetArea(tRect{0, 0, 900, 700});
    frame->Show();
    agent.Reset(NewAgent());
    ASSERT_TRUE(agent->CreateModel("Shop", ModelFolder("Shop").c_str(), false, "ORACLE"));
    model.Reset(agent->GetModel());
  }
  void TearDown() override {
    if (agent) {
      tCollIterOf<tErd> diagrams(&agent->Diagrams());
      while (tErd* diagram = diagrams.Next()) {
        while (diagram->GetWindowCount() > 0) diagram->GetView()->Kill();
        diagram->Cleanup();
      }
      agent->Diagrams().RemoveAll();
      agent->GetModel()->Close();
      model.Reset(nullptr);
      agent.Reset(nullptr);
    }
    if (frame) frame->Kill();
    frame.Reset(nullptr);
    view.reset();
    tModelRowsTest::TearDown();
  }
  // The agent the model is made with.
  virtual tModelAgent* NewAgent() { return new tModelAgent; }

  std::unique_ptr<tActiveDiagramView> view;
  tRef<tMDIAppView> frame;
  tRef<tModelAgent> agent;
};

}  // namespace agent_test
