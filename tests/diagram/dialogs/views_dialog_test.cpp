// "Model Diagrams" offscreen over a sub-model list of a few diagrams: its window, the button
// states of a clone and of the last diagram, New, Copy, Rename and Delete through the agent's
// scripted prompt, and show_model_diagrams_dialog's run.

#include "diagram/dialogs/views_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/button.h"
#include "gui/list_box.h"
#include "tests/diagram/dialogs/dialog_window_support.h"

namespace views_dialog_test {

namespace {

using namespace dialog_test;

enum { kNew = 0, kOpen = 1, kRename = 2, kCopy = 3, kDelete = 4 };

class ViewsDialogTest : public DialogWindowTest {
 protected:
  void SetUp() override {
    DialogWindowTest::SetUp();
    for (const char* name : {"--Main--", "Sales", "archive"}) agent->AddDiagram(name);
  }
  void TearDown() override {
    if (dialog) dialog->Kill();
    dialog.Reset(nullptr);
    DialogWindowTest::TearDown();
  }
  tViewsDialog& Open() {
    dialog.Reset(new tViewsDialog(nullptr, nullptr));  // the active window's agent
    dialog->Show();
    pump();
    return *dialog;
  }
  std::vector<std::string> Items() {
    std::vector<std::string> items;
    for (int32_t position = 1; position <= dialog->GetList()->GetCount(); ++position)
      items.emplace_back(dialog->GetList()->GetItemText(position).Str());
    return items;
  }
  std::vector<bool> States() {
    std::vector<bool> states;
    for (int32_t index = 0; index < 5; ++index) states.push_back(enabled(dialog->GetButton(index)));
    return states;
  }
  void Select(int32_t position) { select_item(dialog.Get(), dialog->GetList(), position); }
  std::string Selected() { return dialog->GetList()->GetItemText(dialog->GetList()->GetSelection()).Str(); }

  tRef<tViewsDialog> dialog;
};

TEST_F(ViewsDialogTest, TheWindowListsTheDiagramsSortedUnderTheModelsCaption) {
  tViewsDialog& shown = Open();
  const std::vector<std::string> texts = check_dialog_window(shown, 166, 145, "&Close", "views_dialog");
  EXPECT_EQ(text_of(shown.GetHandle()), "Orders Diagrams");
  for (const char* text : {"Diagrams", "New...", "Open", "Rename...", "Copy...", "Delete", "&Close", "&Help"})
    EXPECT_TRUE(has_text(texts, text)) << text;
  EXPECT_EQ(Items(), (std::vector<std::string>{"--Main--", "archive", "Sales"}));  // the list's order
  EXPECT_EQ(shown.GetList()->GetSelection(), 1);
  EXPECT_EQ(States(), (std::vector<bool>{true, true, true, true, true}));
}

TEST_F(ViewsDialogTest, AnUnnamedSubModelIsNotListedAndOneSuchIsDropped) {
  agent->AddDiagram("");
  ASSERT_EQ(agent->views->Count(), 4);
  Open();
  EXPECT_EQ(Items().size(), 3u);
  EXPECT_EQ(agent->Names(), (std::vector<std::string>{"--Main--", "Sales", "archive"}));
}

TEST_F(ViewsDialogTest, ACloneOnlyOpensAndOneDiagramCannotBeDeleted) {
  agent->clone = true;
  Open();
  EXPECT_EQ(States(), (std::vector<bool>{false, true, false, false, false}));
  dialog->Kill();
  agent->clone = false;
  agent->views->DeleteAt(3);
  agent->views->DeleteAt(2);
  Open();
  EXPECT_EQ(States(), (std::vector<bool>{true, true, true, true, false}));
}

TEST_F(ViewsDialogTest, NewOffersTheSelectedNameRefusesItThenMakesTheDiagram) {
  Open();
  Select(3);  // Sales
  agent->names = {"Sales", "Shipping"};
  click(dialog->GetButton(kNew));
  EXPECT_EQ(agent->prompts, (std::vector<std::string>{"New Diagram Name|Sales"}));
  EXPECT_EQ(agent->refusals, (std::vector<std::string>{"Diagram 'Sales' Already Exists"}));
  EXPECT_EQ(agent->operations, (std::vector<std::string>{"NewDiagram Shipping"}));
  EXPECT_EQ(dialog->GetResult(), 1);
  // Refused by the list itself: the failure, the dialog closed without acceptance.
  dialog->Kill();
  Open();
  agent->failNew = true;
  agent->names = {"Stock"};
  click(dialog->GetButton(kNew));
  EXPECT_EQ(view->boxes, (std::vector<std::string>{"Failed to create Diagram 'Stock'"}));
  EXPECT_EQ(dialog->GetResult(), 0);
}

TEST_F(ViewsDialogTest, CancelledPromptsChangeNothing) {
  Open();
  for (const int32_t button : {kNew, kRename, kCopy}) click(dialog->GetButton(button));
  EXPECT_EQ(agent->prompts.size(), 3u);
  EXPECT_TRUE(agent->operations.empty());
  EXPECT_EQ(Items().size(), 3u);
}

TEST_F(ViewsDialogTest, CopyFailingSaysSoWithBothNames) {
  Open();
  Select(1);
  agent->failCopy = true;
  agent->names = {"Copy of main"};
  click(dialog->GetButton(kCopy));
  EXPECT_EQ(agent->prompts, (std::vector<std::string>{"Copy Selected Diagram As|--Main--"}));
  EXPECT_EQ(view->boxes, (std::vector<std::string>{"Failed to copy Diagram '--Main--' to 'Copy of main'"}));
  EXPECT_EQ(dialog->GetResult(), 0);
}

TEST_F(ViewsDialogTest, RenameKeepsTheListSortedAndSelectsTheNewName) {
  Open();
  Select(2);  // archive
  agent->names = {"zeta"};
  click(dialog->GetButton(kRename));
  EXPECT_EQ(Items(), (std::vector<std::string>{"--Main--", "Sales", "zeta"}));
  EXPECT_EQ(Selected(), "zeta");
  agent->failRename = true;
  agent->names = {"alpha"};
  click(dialog->GetButton(kRename));
  EXPECT_EQ(view->boxes, (std::vector<std::string>{"Failed to rename Diagram 'zeta' to 'alpha'"}));
  EXPECT_EQ(Items(), (std::vector<std::string>{"--Main--", "Sales", "zeta"}));
  EXPECT_FALSE(dialog->IsDead());
}

TEST_F(ViewsDialogTest, DeleteRefusesAnOpenDiagramAsksAndSelectsTheFollower) {
  Open();
  agent->openDiagrams = {"archive"};
  Select(2);
  click(dialog->GetButton(kDelete));
  EXPECT_EQ(view->boxes,
            (std::vector<std::string>{"Close Diagram 'archive' before attempting to delete it !"}));
  EXPECT_TRUE(agent->operations.empty());
  view->boxes.clear();
  agent->openDiagrams.clear();
  agent->failDelete = true;
  click(dialog->GetButton(kDelete));
  EXPECT_EQ(view->boxes,
            (std::vector<std::string>{"Delete Diagram 'archive' ?", "Failed to delete Diagram 'archive'"}));
  EXPECT_EQ(Items().size(), 3u);
  agent->failDelete = false;
  agent->operations.clear();
  view->boxes.clear();
  view->answers = {2};  // Cancel
  click(dialog->GetButton(kDelete));
  EXPECT_EQ(view->boxes, (std::vector<std::string>{"Delete Diagram 'archive' ?"}));
  EXPECT_TRUE(agent->operations.empty());
  click(dialog->GetButton(kDelete));  // OK
  EXPECT_EQ(agent->operations, (std::vector<std::string>{"DeleteDiagram archive"}));
  EXPECT_EQ(Items(), (std::vector<std::string>{"--Main--", "Sales"}));
  EXPECT_EQ(Selected(), "Sales");     // the item that followed
  click(dialog->GetButton(kDelete));  // the last item: the new last one
  EXPECT_EQ(Items(), (std::vector<std::string>{"--Main--"}));
  EXPECT_EQ(Selected(), "--Main--");
  EXPECT_FALSE(enabled(dialog->GetButton(kDelete)));  // right after deleting the second-last
}

TEST_F(ViewsDialogTest, OpenAsksTheMainWindowForTheDiagramAtItsCurrentDisplay) {
  tModalScripts scripts({[](tDialog& shown) {
    auto& views = static_cast<tViewsDialog&>(shown);
    views.GetList()->SetSelection(3);
    click(views.GetButton(kOpen));
  }});
  EXPECT_EQ(show_model_diagrams_dialog(agent.Get()), 1);
  ASSERT_EQ(scripts.Runs().size(), 1u);
  EXPECT_EQ(scripts.Runs()[0].caption, "Orders Diagrams");
  EXPECT_EQ(view->opened, (std::vector<std::string>{"Sales|"}));
}

}  // namespace

}  // namespace views_dialog_test
