#pragma once
// What the agent tests share: the GUI object started offscreen with the build's resource library
// (windows, catalog texts), a frame window whose wait cursor the agent switches, a recording
// main view and a recording progress window; and a fixture with the agent of a model made on the
// installed tables.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "agents/model/data_model_list_agent.h"
#include "agents/model_agent.h"
#include "gui/mdi.h"
#include "gui/text/progress.h"
#include "gui/text/res_module.h"
#include "model/data_model.h"
#include "model/data_model_list.h"
#include "tests/agents/recording_erd.h"
#include "tests/support/model_rows.h"
#include "tests/support/recording_main_view.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_paths.h"

namespace agent_test {

// The progress window as the agent drives it: "start <caption>", "step <text> <percent>", "end".
class tRecordingProgress : public tProgress {
 public:
  tRecordingProgress() { previous_ = set_progress(this); }
  ~tRecordingProgress() override { set_progress(previous_); }
  void Start(const tStr& caption) override { log.push_back(std::string("start ") + caption.Str()); }
  bool Step(const tStr& text, int32_t position) override {
    log.push_back(std::string("step ") + text.Str() + " " + std::to_string(position));
    if (onStep) onStep(log.back());
    return true;
  }
  std::function<void(const std::string&)> onStep;  // what happens behind the run's back at a step
  void End() override { log.emplace_back("end"); }
  std::vector<std::string> log;

 private:
  tProgress* previous_ = nullptr;
};

// An agent whose index prompt and relationship completion (on recording diagrams; a real
// diagram gets its lines) are recorded.
class tTestAgent : public tModelAgent {
 public:
  void CompleteRelations(tErd* diagram) override {
    if (auto* recording = dynamic_cast<tRecordingErd*>(diagram)) {
      completed.push_back(recording->name);
    } else {
      tModelAgent::CompleteRelations(diagram);
    }
  }
  std::vector<std::string> prompt;  // "open", each text, "close"
  std::vector<std::string> completed;

 protected:
  void OpenIndexPrompt() override { prompt.emplace_back("open"); }
  void ShowIndexPrompt(const tStr& text) override { prompt.emplace_back(text.Str()); }
  void CloseIndexPrompt() override { prompt.emplace_back("close"); }
};

// The models list over a data folder's catalog, its models made by the program's agent maker.
inline void open_models_list(tDataModelListAgent& list, const std::string& dataFolder) {
  install_model_agent_maker();
  list.SetModelList(new tDataModelList(dataFolder.c_str()));
  ASSERT_TRUE(list.OpenCatalog());
}
// The models list's end: every model open through it closed, whatever a test left open, and the
// agent maker taken away.
inline void close_models_list(tDataModelListAgent& list) {
  while (list.Agents().Count() > 0) {
    auto* open = dynamic_cast<tErdAgent*>(list.Agents().At(1));
    tRef<tErdAgent> held(open);
    open->Close();
    open->Cleanup();
  }
  set_model_agent_maker(nullptr);
}

// The agent's surroundings without a model: main view, frame, progress.
class tAgentTest : public ::testing::Test {
 protected:
  tAgentTest() : main(folder / "DALVO.INI"), frame(new tMDIAppView()) {
    main.frame = frame.Get();
    tResModule::Get().SetLibrary(test_resource_library());  // a model fixture may have dropped it
  }
  ~tAgentTest() override { frame->Kill(); }

  // A recording diagram added to the agent's diagrams.
  tRecordingErd* AddDiagram(tModelAgent& agent, const std::string& name) {
    tRef<tRecordingErd> diagram(new tRecordingErd(name));
    agent.Diagrams().Add(diagram.Get());
    return diagram.Get();
  }
  int32_t WaitDepth() const { return frame->GetWaitCount(); }

  tTempFolder folder{"agent"};
  tRecordingMainView main;
  tRef<tMDIAppView> frame;
  tRecordingProgress progressWindow;
};

// The agent of a model made on the installed tables (ORACLE unless told), with its surroundings.
class tAgentModelTest : public model_rows::tModelRowsTest {
 protected:
  void SetUp() override {
    tModelRowsTest::SetUp();
    if (HasFatalFailure()) return;
    main = std::make_unique<tRecordingMainView>(temp / "DALVO.INI");
    frame.Reset(new tMDIAppView());
    main->frame = frame.Get();
    MakeAgentModel("Shop", "ORACLE");
  }
  void TearDown() override {
    CloseAgentModel();
    if (frame) frame->Kill();
    frame.Reset(nullptr);
    main.reset();
    tModelRowsTest::TearDown();
  }
  void MakeAgentModel(const std::string& name, const std::string& dbms) {
    CloseAgentModel();
    modelAgent.Reset(new tTestAgent);
    ASSERT_TRUE(modelAgent->CreateModel(name.c_str(), ModelFolder(name).c_str(), false, dbms.c_str()));
    model.Reset(modelAgent->GetModel());
    progressWindow.log.clear();  // the creation's own progress
  }
  void CloseAgentModel() {
    if (!modelAgent) return;
    modelAgent->GetModel()->Close();
    model.Reset(nullptr);
    modelAgent.Reset(nullptr);
  }
  tRecordingErd* AddDiagram(const std::string& name) {
    tRef<tRecordingErd> diagram(new tRecordingErd(name));
    modelAgent->Diagrams().Add(diagram.Get());
    return diagram.Get();
  }

  std::unique_ptr<tRecordingMainView> main;
  tRef<tMDIAppView> frame;
  tRecordingProgress progressWindow;
  tRef<tTestAgent> modelAgent;
};

// The agent model's surroundings with the models list over the data folder's catalog: models
// open through the list are closed at the end, whatever a test left open.
class tCatalogAgentTest : public tAgentModelTest {
 protected:
  void SetUp() override {
    tAgentModelTest::SetUp();
    if (HasFatalFailure()) return;
    open_models_list(*listAgent, dataFolder);
  }
  void TearDown() override {
    close_models_list(*listAgent);
    tAgentModelTest::TearDown();
  }
};

}  // namespace agent_test
