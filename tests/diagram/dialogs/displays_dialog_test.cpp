// "Displays Management" offscreen for the active window's diagram: its window and caption, the
// button states, New, Rename (the windows' titles renewed), Copy (the display file copied),
// Switch To and Delete, with the result the displays command reads.

#include "diagram/dialogs/displays_dialog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "foundation/collect.h"
#include "gui/button.h"
#include "gui/list_box.h"
#include "tests/diagram/dialogs/dialog_window_support.h"

namespace displays_dialog_test {

namespace {

using namespace dialog_test;

enum { kNew = 0, kSwitch = 1, kRename = 2, kCopy = 3, kDelete = 4 };

class DisplaysDialogTest : public DialogWindowTest {
 protected:
  void SetUp() override {
    DialogWindowTest::SetUp();
    agent->AddDiagram("--Main--");  // its first display is "--Main--"
    agent->views->AddDisplay(tStr("--Main--"), tStr("Printing"));
    agent->views->AddDisplay(tStr("--Main--"), tStr("keys only"));
    MakeDiagram("--Main--", "Printing");
  }
  void TearDown() override {
    if (dialog) dialog->Kill();
    dialog.Reset(nullptr);
    DialogWindowTest::TearDown();
  }
  tDisplaysDialog& Open() {
    dialog.Reset(new tDisplaysDialog(nullptr));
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
  std::vector<std::string> Displays() {
    tRef<tStringList> names(agent->views->GetDisplayNames(1));
    std::vector<std::string> all;
    for (int32_t n = 1; n <= names->Count(); ++n) all.emplace_back(names->At(n)->Str());
    return all;
  }
  std::string Selected() { return dialog->GetList()->GetItemText(dialog->GetList()->GetSelection()).Str(); }
  void Select(const char* name) {
    dialog->GetList()->SetSelection(dialog->GetList()->FindString(tStr(name), 0, false));
  }

  tRef<tDisplaysDialog> dialog;
};

TEST_F(DisplaysDialogTest, TheWindowShowsTheDisplaysWithTheCurrentOneSelected) {
  tDisplaysDialog& shown = Open();
  const std::vector<std::string> texts = check_dialog_window(shown, 227, 128, "&Close", "displays_dialog");
  EXPECT_EQ(text_of(shown.GetHandle()), "Displays of Diagram '--Main--'");
  for (const char* text : {"Displays", "New...", "Switch To...", "Rename...", "Copy...", "Delete", "&Help"})
    EXPECT_TRUE(has_text(texts, text)) << text;
  EXPECT_EQ(Items(), (std::vector<std::string>{"--Main--", "keys only", "Printing"}));
  EXPECT_EQ(Selected(), "Printing");
  for (const int32_t button : {kNew, kSwitch, kRename, kCopy, kDelete})
    EXPECT_TRUE(enabled(shown.GetButton(button)));
}

TEST_F(DisplaysDialogTest, NewAndRenameGoToTheSubModelList) {
  Open();
  agent->names = {"Printing", "", "Overview"};
  click(dialog->GetButton(kNew));
  EXPECT_EQ(agent->prompts, (std::vector<std::string>{"New Display Name|"}));
  EXPECT_EQ(agent->refusals,
            (std::vector<std::string>{"Display 'Printing' Already Exists", "Invalid Display Name ''"}));
  EXPECT_EQ(Displays(), (std::vector<std::string>{"--Main--", "Printing", "keys only", "Overview"}));
  EXPECT_EQ(Selected(), "Overview");
  EXPECT_TRUE(diagram->IsModified());
  EXPECT_TRUE(diagram->calls.empty());  // no display file is made

  Select("keys only");
  agent->names = {"Keys"};
  click(dialog->GetButton(kRename));
  EXPECT_EQ(agent->prompts.back(), "New Display Name|keys only");
  EXPECT_EQ(Displays(), (std::vector<std::string>{"--Main--", "Printing", "Keys", "Overview"}));
  EXPECT_EQ(Items(), (std::vector<std::string>{"--Main--", "Keys", "Overview", "Printing"}));
  EXPECT_EQ(Selected(), "Keys");
  // The document's name set again: its windows renew the titles that show the display.
  EXPECT_EQ(diagram->calls, (std::vector<std::string>{"SetName --Main--"}));
  EXPECT_FALSE(dialog->IsDead());
}

TEST_F(DisplaysDialogTest, CopyCopiesTheSourcesDisplayFile) {
  const tString sourceId(agent->views->GetDisplayId(tStr("--Main--"), tStr("Printing")));
  { std::ofstream(agent->folder + "/" + sourceId.Str() + ".erd") << "layout of Printing"; }
  Open();
  agent->names = {"Printing 2"};
  click(dialog->GetButton(kCopy));
  EXPECT_EQ(agent->prompts, (std::vector<std::string>{"New Display Name|Printing"}));
  const tString copyId(agent->views->GetDisplayId(tStr("--Main--"), tStr("Printing 2")));
  ASSERT_FALSE(copyId.IsEmpty());
  EXPECT_NE(copyId, sourceId);
  std::ifstream copy(agent->folder + "/" + copyId.Str() + ".erd");
  std::string copied;
  std::getline(copy, copied);
  EXPECT_EQ(copied, "layout of Printing");
  EXPECT_EQ(Selected(), "Printing 2");
  // Without a source file the copy is made all the same, without a layout.
  agent->names = {"Empty"};
  Select("keys only");
  click(dialog->GetButton(kCopy));
  EXPECT_EQ(Items().size(), 5u);
}

TEST_F(DisplaysDialogTest, SwitchToChangesTheDisplayAndAnswersTwo) {
  Open();
  Select("keys only");
  click(dialog->GetButton(kSwitch));
  EXPECT_EQ(diagram->calls, (std::vector<std::string>{"SwitchDisplay keys only"}));
  EXPECT_EQ(dialog->GetResult(), 2);
}

TEST_F(DisplaysDialogTest, DeletingAnotherDisplayStaysDeletingTheCurrentOneSwitchesToTheFirst) {
  const tString id(agent->views->GetDisplayId(tStr("--Main--"), tStr("keys only")));
  { std::ofstream(agent->folder + "/" + id.Str() + ".erd") << "x"; }
  Open();
  Select("keys only");
  click(dialog->GetButton(kDelete));
  EXPECT_EQ(Displays(), (std::vector<std::string>{"--Main--", "Printing"}));
  EXPECT_EQ(Selected(), "Printing");  // the item that followed
  EXPECT_FALSE(dialog->IsDead());
  EXPECT_TRUE(diagram->calls.empty());
  click(dialog->GetButton(kDelete));  // "Printing", the current display
  EXPECT_EQ(Displays(), (std::vector<std::string>{"--Main--"}));
  EXPECT_EQ(diagram->calls, (std::vector<std::string>{"SwitchToFirstDisplay"}));
  EXPECT_EQ(dialog->GetResult(), 2);
}

TEST_F(DisplaysDialogTest, OneDisplayCannotBeDeletedAndSwitchingToItStillAnswersTwo) {
  agent->views->RemoveDisplay(tStr("--Main--"), tStr("keys only"));
  agent->views->RemoveDisplay(tStr("--Main--"), tStr("Printing"));
  diagram->displayName = "--Main--";
  Open();
  EXPECT_FALSE(enabled(dialog->GetButton(kDelete)));
  click(dialog->GetButton(kDelete));
  EXPECT_EQ(Displays().size(), 1u);
  click(dialog->GetButton(kSwitch));
  EXPECT_EQ(diagram->calls, (std::vector<std::string>{"SwitchDisplay --Main--"}));
  EXPECT_EQ(dialog->GetResult(), 2);
}

TEST_F(DisplaysDialogTest, CloseAnswersOneAndCancelZero) {
  {
    tModalScripts scripts(
        {[](tDialog& shown) { click(static_cast<tDisplaysDialog&>(shown).GetCloseButton()); },
         [](tDialog& shown) { shown.SendClose(); }});
    tRef<tDisplaysDialog> first(new tDisplaysDialog(nullptr));
    EXPECT_EQ(first->Execute(true), 1);
    tRef<tDisplaysDialog> second(new tDisplaysDialog(nullptr));
    EXPECT_EQ(second->Execute(true), 0);
  }
}

}  // namespace

}  // namespace displays_dialog_test
