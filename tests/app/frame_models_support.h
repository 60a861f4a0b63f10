#pragma once
// The main frame with real models in it: the installed tables in a scratch data folder, the
// models list over its catalog, the program's model agents, the frame offscreen with its window
// maker (so every model shows its real diagram windows), and message boxes that go through the
// Win32 layer, where a test answers them by script and counts them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "agents/model/data_model_list_agent.h"
#include "agents/model_agent.h"
#include "app/startup/dalvo_view.h"
#include "diagram/document/erd.h"
#include "diagram/document/erd_view.h"
#include "diagram/document/erd_window_maker.h"
#include "gui/text/message_box.h"
#include "gui/window_message_box.h"
#include "model/data_model_list.h"
#include "platform/win32/test_seam.h"
#include "tests/app/shell_test_support.h"
#include "tests/support/model_rows.h"

namespace frame_models {

inline void pump() {
  MSG message{};
  for (int count = 0; count < 2000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++count)
    tGUI::Get().DispatchMessage(message);
}

class FrameModelsTest : public model_rows::tModelRowsTest {
 protected:
  static void SetUpTestSuite() { start_shell_gui(); }
  void SetUp() override {
    tModelRowsTest::SetUp();
    if (HasFatalFailure()) return;
    start_shell_gui();
    setenv("DALVO_HOME", home.Path().c_str(), 1);
    install_model_agent_maker();
    listAgent->SetModelList(new tDataModelList(dataFolder.c_str()));
    ASSERT_TRUE(listAgent->OpenCatalog());
    NewFrame();
    set_erd_window_maker(tDalvoView::MakeDiagramWindow);
    previousAnswerer = set_message_box_answerer(answer_with_window);
    pump();
  }
  void TearDown() override {
    win32_remove_script();
    set_message_box_answerer(previousAnswerer);
    if (frame) frame->Kill();  // closes what a test left open
    frame.Reset(nullptr);
    set_erd_window_maker(nullptr);
    set_model_agent_maker(nullptr);
    tModelRowsTest::TearDown();
  }

  // The frame closed (when it was not) and a new one in its place.
  void NewFrame() {
    if (frame) frame->Kill();
    frame.Reset(nullptr);  // the old frame gives back the shell it took before the new one takes it
    frame.Reset(new tDalvoView());
    frame->SetArea(tRect{0, 0, 1100, 800});
    frame->Show();
    pump();
  }
  // A new model with its main diagram in a window, saved once unless told.
  tErdAgent* NewModel(const std::string& name, bool save = true) {
    tErdAgent* made = listAgent->CreateModel(name.c_str(), 'P', "ORACLE", ModelFolder(name).c_str(), true);
    EXPECT_NE(made, nullptr) << name;
    if (made != nullptr && save) {
      EXPECT_TRUE(made->SaveDiagrams(false)) << name;
    }
    pump();
    return made;
  }
  // Unsaved work in the model: an entity in its working tables (its diagrams unchanged).
  static void Modify(tErdAgent* agent, const std::string& entity) {
    model_rows::add_row(agent->GetDataModel()->GetDataDict()->GetTable(model_rows::kEnt)->GetDescr(),
                        {{"IDENTIFIER", "77"}, {"NAME", entity}, {"TITLE", entity}});
    EXPECT_TRUE(agent->IsModified());
  }
  // The entity names in the model folder's own table, as the last save left it.
  std::vector<std::string> SavedEntities(const std::string& name) {
    tRef<tTableDescr> table(new tTableDescr(
        tString((dataFolder + "/" + name).c_str()).WithBackslash().Concat("DDENT"), true, false));
    return table->IsOpen() ? model_rows::column_texts(table.Get(), "NAME") : std::vector<std::string>{};
  }
  std::vector<std::string> OpenNames() {
    std::vector<std::string> names;
    for (int32_t position = 1; position <= listAgent->Agents().Count(); ++position)
      names.push_back(listAgent->Agents().At(position)->GetModelName().Str());
    return names;
  }
  // The diagram windows in the frame's client.
  std::vector<tErdView*> DiagramWindows() {
    std::vector<tErdView*> windows;
    for (tDalvoMDIView* child : frame->GetModelWindows()) {
      if (tErdView* window = child->AsErdView()) windows.push_back(window);
    }
    return windows;
  }
  // The message boxes since the script was installed: their texts; each must have been
  // answered by the script.
  static std::vector<std::string> Questions() {
    std::vector<std::string> texts;
    for (const tModalExchange& exchange : win32_exchanges()) {
      if (exchange.kind != "MessageBox") continue;
      EXPECT_TRUE(exchange.scripted && !exchange.mismatch) << exchange.text;
      texts.push_back(exchange.text);
    }
    return texts;
  }
  static std::string SaveQuestion(const std::string& model) {
    return "Data Dictionary '" + model + "' was modified.\nSave before closing?";
  }
  static std::vector<tScriptedAnswer> Answers(const std::vector<int>& results) {
    std::vector<tScriptedAnswer> answers;
    for (int result : results) answers.push_back(tScriptedAnswer{"MessageBox", result, ""});
    return answers;
  }

  tTempFolder home{"frame_models"};
  tRef<tDalvoView> frame;
  tMessageBoxAnswerer previousAnswerer;
};

}  // namespace frame_models
