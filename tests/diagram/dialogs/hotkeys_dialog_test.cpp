// "HotKeys" offscreen: its window with the three groups, every key button handed to the main
// window's dispatcher or zoom commands, and "T" twice adding and taking off the title box while
// the panel stays open.

#include "diagram/dialogs/hotkeys_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/button.h"
#include "tests/diagram/dialogs/dialog_window_support.h"

namespace hotkeys_dialog_test {

namespace {

using namespace dialog_test;

class HotkeysDialogTest : public DialogWindowTest {
 protected:
  void SetUp() override {
    DialogWindowTest::SetUp();
    MakeDiagram("--Main--", "--Main--");
  }
  void TearDown() override {
    if (dialog) dialog->Kill();
    dialog.Reset(nullptr);
    DialogWindowTest::TearDown();
  }
  tHotkeysDialog& Open() {
    dialog.Reset(new tHotkeysDialog(nullptr));
    dialog->Show();
    pump();
    return *dialog;
  }
  tRef<tHotkeysDialog> dialog;
};

TEST_F(HotkeysDialogTest, TheWindowShowsTheKeysInTheirGroups) {
  tHotkeysDialog& shown = Open();
  const std::vector<std::string> texts = check_dialog_window(shown, 424, 152, "&Close", "hotkeys_dialog");
  EXPECT_EQ(text_of(shown.GetHandle()), "HotKeys (Press H to call this dialog)");
  for (const char* text : {"Size and Position", "Display", "Tools", "Go To Workspace Center",
                           "Physical Attributes", "Toggle  Zoom / Navigator", "Tab", "+", "&Help"})
    EXPECT_TRUE(has_text(texts, text)) << text;
}

TEST_F(HotkeysDialogTest, EveryKeyReachesItsCommand) {
  Open();
  for (int32_t index = 0; index < 15; ++index) click(dialog->GetKeyButton(index));
  // Zoom in, out and centre (1, 2, 3), the letters as virtual keys without Shift, the navigator (4).
  EXPECT_EQ(view->hotKeys,
            (std::vector<uint16_t>{1, 2, 3, 'W', 'F', 'P', 'D', 'K', 'N', 'R', 'L', 'T', 'G', 'S', 4}));
  EXPECT_FALSE(dialog->IsDead());
}

TEST_F(HotkeysDialogTest, TTwiceAddsAndRemovesTheTitleBoxWhileThePanelStaysOpen) {
  Open();
  ASSERT_EQ(diagram->GetModelBox(), nullptr);
  click(dialog->GetKeyButton(11));
  EXPECT_NE(diagram->GetModelBox(), nullptr);
  click(dialog->GetKeyButton(11));
  EXPECT_EQ(diagram->GetModelBox(), nullptr);
  EXPECT_FALSE(dialog->IsDead());
}

}  // namespace

}  // namespace hotkeys_dialog_test
