// The captions of a model's diagram windows follow the model: its name after Save As (a clone's
// mark gone with it), the diagram's new name and the display each window shows after a switch.

#include <gtest/gtest.h>

#include <string>

#include "app/dialogs/add_to_catalog_dialog.h"
#include "dictionary/core/sub_model.h"
#include "gui/dialog.h"
#include "gui/edit.h"
#include "model/data_model_list.h"
#include "platform/os/file_ops.h"
#include "tests/app/dialogs/model_dialog_fixture.h"
#include "tests/app/frame_models_support.h"

namespace model_captions_test {

namespace {

using frame_models::FrameModelsTest;
using frame_models::pump;

class ModelCaptionsTest : public FrameModelsTest {
 protected:
  static std::string Caption(const std::string& model, tErd* diagram) {
    return "Model:" + model + "  Diagram:" + diagram->GetName().Str() +
           "  Display:" + diagram->GetDisplayName().Str();
  }
  // File > Save As of the active model, the new name typed into its dialog.
  void SaveAs(const std::string& name) {
    tModalScripts scripts({[name](tDialog& shown) {
      auto& dialog = dynamic_cast<tAddToCatalogDialog&>(shown);
      model_dialogs_test::type_into(dialog.GetNameField(), name);
      dialog.OnOk(nullptr, 0);
    }});
    frame->CmdSaveAs(nullptr, 0);
    pump();
    ASSERT_EQ(scripts.Runs().size(), 1u);
  }
  tErdView* OnlyWindow() {
    std::vector<tErdView*> windows = DiagramWindows();
    return windows.size() == 1 ? windows[0] : nullptr;
  }
};

TEST_F(ModelCaptionsTest, SaveAsRetitlesTheWindowsOfTheModelAndOfAClone) {
  struct tCase {
    const char* what;
    bool clone;
  };
  for (const tCase& test : {tCase{"a model", false}, tCase{"a clone", true}}) {
    SCOPED_TRACE(test.what);
    const std::string name = test.clone ? "Mill" : "Alpha";
    const std::string renamed = name + "Copy";
    ASSERT_NE(NewModel(name), nullptr);
    tRef<tDataModelList> other;
    if (test.clone) {
      frame->CmdCloseAll(nullptr, 0);
      // Another copy of the program holds the model; this one opens a clone.
      other.Reset(new tDataModelList(dataFolder.c_str()));
      ASSERT_TRUE(other->OpenCatalog());
      ASSERT_TRUE(other->Lock(name.c_str()));
      win32_install_script(Answers({IDYES}));
      ASSERT_NE(listAgent->OpenModel(name.c_str()), nullptr);
      pump();
      win32_remove_script();
    }
    tErdView* window = OnlyWindow();
    ASSERT_NE(window, nullptr);
    tErd* diagram = window->GetErd();
    EXPECT_EQ(std::string(window->GetText().Str()), Caption(name + (test.clone ? "(Clone)" : ""), diagram));
    SaveAs(renamed);
    EXPECT_EQ(OpenNames(), (std::vector<std::string>{renamed}));
    EXPECT_EQ(std::string(window->GetText().Str()), Caption(renamed, diagram));
    frame->CmdCloseAll(nullptr, 0);
    if (other) other->Unlock(name.c_str());
  }
}

TEST_F(ModelCaptionsTest, ARenamedDiagramRetitlesItsWindow) {
  tErdAgent* made = NewModel("Alpha");
  ASSERT_NE(made, nullptr);
  tErdView* window = OnlyWindow();
  ASSERT_NE(window, nullptr);
  tErd* diagram = window->GetErd();
  ASSERT_TRUE(made->ChangeDiagramName(diagram->GetName(), tStr("Overview")));
  EXPECT_EQ(std::string(diagram->GetName().Str()), "Overview");
  EXPECT_EQ(std::string(window->GetText().Str()), Caption("Alpha", diagram));
}

TEST_F(ModelCaptionsTest, ADisplaySwitchRetitlesTheWindow) {
  tErdAgent* made = NewModel("Alpha");
  ASSERT_NE(made, nullptr);
  tErdView* window = OnlyWindow();
  ASSERT_NE(window, nullptr);
  tErd* diagram = window->GetErd();
  const tString first = diagram->GetDisplayName();
  made->GetViewsDescr()->AddDisplay(diagram->GetName(), tStr("Keys"));
  for (const char* display : {"Keys", first.Str()}) {
    SCOPED_TRACE(display);
    EXPECT_EQ(frame->OpenDiagramWindow(diagram->GetName(), made, tStr(display)), window);
    pump();
    EXPECT_EQ(std::string(diagram->GetDisplayName().Str()), display);
    EXPECT_EQ(std::string(window->GetText().Str()), Caption("Alpha", diagram));
  }
}

}  // namespace

}  // namespace model_captions_test
