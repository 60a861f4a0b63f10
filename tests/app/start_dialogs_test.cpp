// The dialogs the start installs behind the agents' and diagrams' seams, reached by their
// commands on a model of the running program: each opens (recorded by the modal-run seam) and is
// cancelled. And New Entity with the settings' default prompt, whose dialog is not built.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "agents/model/data_model_list_agent.h"
#include "agents/model/model_list_shell.h"
#include "agents/model_agent.h"
#include "agents/pick_dialog_seam.h"
#include "app/startup/dalvo_view.h"
#include "app/startup/start_application.h"
#include "diagram/dialogs/members_dialog.h"
#include "diagram/document/erd.h"
#include "diagram/document/object_diagrams.h"
#include "diagram/elements/erd_diagram.h"
#include "dictionary/core/entity_descr.h"
#include "gui/dialog.h"
#include "gui/list_box.h"
#include "model/data_model_list.h"
#include "tests/app/shell_test_support.h"
#include "tests/support/model_rows.h"

namespace {

class StartDialogsTest : public model_rows::tModelRowsTest {
 protected:
  static void SetUpTestSuite() { start_shell_gui(); }
  void SetUp() override {
    tModelRowsTest::SetUp();
    if (HasFatalFailure()) return;
    temp.MakeDir("home");
    setenv("DALVO_HOME", (temp / "home").c_str(), 1);
    frame.Reset(new tDalvoView());
    frame->SetArea(tRect{0, 0, 1100, 800});
    frame->Show();
    install_frame_services();
    install_model_agent_maker();
    listAgent->SetModelList(new tDataModelList(dataFolder.c_str()));
    ASSERT_TRUE(listAgent->OpenCatalog());
    shop = listAgent->CreateModel("Shop", 'P', "ORACLE", ModelFolder("Shop").c_str(), true);
    ASSERT_NE(shop, nullptr);
  }
  void TearDown() override {
    while (listAgent->Agents().Count() > 0) {
      tRef<tErdAgent> open(dynamic_cast<tErdAgent*>(listAgent->Agents().At(1)));
      open->Close();
      open->Cleanup();
    }
    set_model_agent_maker(nullptr);
    set_goto_chooser(nullptr);
    set_pick_answerer(nullptr);
    set_diagram_elements_dialog(nullptr);
    if (frame) frame->Kill();
    frame.Reset(nullptr);
    tModelRowsTest::TearDown();
  }
  // A new entity under the settings' prompt, as the entity tool makes it.
  tRef<tEntityDescr> NewEntity() {
    tRef<tEntityDescr> entity(shop->CreateEntity(tStr("New Entity"), 0, 0));
    if (entity) entity->Release();  // the caller's reference, now held
    return entity;
  }
  // Answers each dialog with Cancel, as the user's close does.
  static tModalScripts::tScript Cancel() {
    return [](tDialog& shown) { shown.OnClose(nullptr); };
  }
  static std::vector<std::string> Captions(const tModalScripts& scripts) {
    std::vector<std::string> captions;
    for (const tModalRun& run : scripts.Runs()) {
      captions.push_back(run.caption);
      EXPECT_EQ(run.result, 0) << run.caption << " is cancelled";
    }
    return captions;
  }

  tRef<tDalvoView> frame;
  tErdAgent* shop = nullptr;
};

TEST_F(StartDialogsTest, NewEntityUnderTheDefaultPromptMakesTheEntityWithTheNextFreeName) {
  ASSERT_TRUE(frame->GetPromptEntity()) << "the settings' default asks";
  tModalScripts scripts;
  const tRef<tEntityDescr> first = NewEntity();
  const tRef<tEntityDescr> second = NewEntity();
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  EXPECT_NE(std::string(first->GetName().Str()), std::string(second->GetName().Str()));
  EXPECT_TRUE(scripts.Runs().empty()) << "no dialog is shown for it";
}

TEST_F(StartDialogsTest, GoToAndDiagramElementsOpenTheirDialogs) {
  tErd* diagram = frame->GetActiveErd();
  ASSERT_NE(diagram, nullptr) << "the new model's diagram window is open";
  const tRef<tEntityDescr> entity = NewEntity();
  ASSERT_TRUE(entity);
  tNumList numbers(false), kinds(false);
  numbers.Push(entity->GetId());
  kinds.Push(kErdEntity);
  ASSERT_TRUE(shop->PlaceObjects(diagram, &numbers, &kinds, false, false));
  {
    tModalScripts scripts({Cancel()});
    frame->CmdGoTo(frame.Get(), 0);
    EXPECT_EQ(Captions(scripts), (std::vector<std::string>{"Go To"}));
  }
  {
    tModalScripts scripts({Cancel()});
    frame->CmdDiagramElements(frame.Get(), 0);
    EXPECT_EQ(Captions(scripts), (std::vector<std::string>{"Diagram Elements"}));
  }
}

// Manage Elements of an embedded diagram box runs the seam the start installed: the real dialog.
TEST_F(StartDialogsTest, ManageElementsReachesTheMembersDialog) {
  const tDiagramElementsDialog installed = set_diagram_elements_dialog(nullptr);
  ASSERT_TRUE(static_cast<bool>(installed));
  tDiagramElementsChoice choice;
  choice.caption = tString("Diagram Elements");
  choice.itemWord = tString("Elements");
  choice.availableNames->Add(tStr("Orders"));
  choice.availableNumbers.Push(7);
  choice.availableOrder.Push(1);
  tModalScripts scripts({Cancel()});
  EXPECT_FALSE(installed(choice));
  EXPECT_EQ(Captions(scripts), (std::vector<std::string>{"Diagram Elements"}));
}

// The picker moves whole entries: an entity and a view of the same number stay apart, each with
// its kind.
TEST_F(StartDialogsTest, ThePickerKeepsEachEntrysKindAcrossTheMove) {
  tPickChoice choice;
  choice.caption = "Diagram Elements";
  choice.itemWord = "Elements";
  choice.available = {{"Orders", "Orders (V)"}, {5, 5}, {kErdEntity, kErdLogicalView}, {0, 1}};
  tModalScripts scripts({[](tDialog& shown) {
    auto& dialog = dynamic_cast<tMembersDialog&>(shown);
    // As the user's click selects the item: the dialog hears of the change.
    tListBox* list = dialog.GetAvailableList();
    list->SetSelection(2);
    SendMessageA(dialog.GetHandle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list->GetHandle()), LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list->GetHandle()));
    dialog.OnAdd(nullptr, 0);
    dialog.OnOk(nullptr, 0);
  }});
  ASSERT_TRUE(run_pick_dialog(choice));
  EXPECT_EQ(choice.selected.labels, (std::vector<std::string>{"Orders (V)"}));
  EXPECT_EQ(choice.selected.kinds, (std::vector<int32_t>{kErdLogicalView}));
  EXPECT_EQ(choice.available.kinds, (std::vector<int32_t>{kErdEntity}));
  EXPECT_EQ(choice.available.order, (std::vector<int32_t>{0}));
}

}  // namespace
