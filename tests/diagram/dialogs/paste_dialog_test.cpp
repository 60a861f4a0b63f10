// "Paste" offscreen: its window with the radio buttons in their screen order, the bottom of the
// used workspace chosen at the start, the places that need positions disabled for objects copied
// without them, and the mode each choice answers.

#include "diagram/dialogs/paste_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/button.h"
#include "tests/diagram/dialogs/dialog_window_support.h"

namespace paste_dialog_test {

namespace {

using namespace dialog_test;

using PasteDialogTest = DialogWindowTest;

TEST_F(PasteDialogTest, TheWindowOffersThePlacesForTheClipboardMode) {
  for (const int32_t mode : {0, 1}) {
    tRef<tPasteDialog> dialog(new tPasteDialog(nullptr, mode));
    dialog->Show();
    const std::vector<std::string> texts =
        check_dialog_window(*dialog, 172, 104, "&OK", mode == 0 ? "paste_dialog" : "paste_dialog_mode1");
    EXPECT_EQ(text_of(dialog->GetHandle()), "Paste");
    EXPECT_TRUE(dialog->GetRadio(tPasteDialog::kBottom)->GetCheck());
    EXPECT_EQ(enabled(dialog->GetRadio(tPasteDialog::kCursor)), mode == 0);
    EXPECT_EQ(enabled(dialog->GetRadio(tPasteDialog::kAbsolute)), mode == 0);
    EXPECT_TRUE(enabled(dialog->GetRadio(tPasteDialog::kDictionary)));
    // On screen top to bottom: cursor, dictionary, absolute, bottom.
    RECT cursor{}, dictionary{}, absolute{}, bottom{};
    GetWindowRect(dialog->GetRadio(tPasteDialog::kCursor)->GetHandle(), &cursor);
    GetWindowRect(dialog->GetRadio(tPasteDialog::kDictionary)->GetHandle(), &dictionary);
    GetWindowRect(dialog->GetRadio(tPasteDialog::kAbsolute)->GetHandle(), &absolute);
    GetWindowRect(dialog->GetRadio(tPasteDialog::kBottom)->GetHandle(), &bottom);
    EXPECT_LT(cursor.top, dictionary.top);
    EXPECT_LT(dictionary.top, absolute.top);
    EXPECT_LT(absolute.top, bottom.top);
    dialog->Kill();
  }
}

TEST_F(PasteDialogTest, EachChoiceAnswersItsMode) {
  struct Case {
    int32_t choice;  // -1: cancel
    tPasteMode mode;
  };
  const Case cases[] = {{tPasteDialog::kDictionary, kPasteDictionaryOnly},
                        {tPasteDialog::kCursor, kPasteAtCursor},
                        {tPasteDialog::kAbsolute, kPasteAbsolute},
                        {tPasteDialog::kBottom, kPasteBelowUsedArea},
                        {-1, kPasteCancelled}};
  for (const Case& c : cases) {
    tModalScripts scripts({[&](tDialog& shown) {
      auto& paste = static_cast<tPasteDialog&>(shown);
      if (c.choice < 0) {
        shown.SendClose();
        return;
      }
      click(paste.GetRadio(c.choice));
      click_default(shown);
    }});
    EXPECT_EQ(ask_paste_mode(nullptr, 0), c.mode) << c.choice;
  }
}

}  // namespace

}  // namespace paste_dialog_test
