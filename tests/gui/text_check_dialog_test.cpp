// The text-with-buttons dialog: wrapping as a table (line ends, blanks, long words, UTF-8), the
// layout with and without a check box, the check state and the button pressed.

#include "gui/text_check_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/button.h"
#include "tests/gui/controls_support.h"

namespace text_check_dialog_test {

namespace {

TEST(TextCheckWrapTest, LinesAsTable) {
  struct tCase {
    const char* name;
    std::string text;
    int32_t width;
    std::vector<std::string> lines;
  };
  const std::vector<tCase> cases = {
      {"CR", "one\rtwo", 50, {"one\r", "two"}},
      {"LF", "one\ntwo", 50, {"one\n", "two"}},
      {"CR LF counts twice", "one\r\ntwo", 50, {"one\r", "\n", "two"}},
      {"wrapped after the last blank", "alpha beta gamma", 11, {"alpha beta \r\n", "gamma"}},
      {"a word longer than the line goes on below",
       "abcdefghij xy",
       4,
       {"abcd\r\n", "efgh\r\n", "ij \r\n", "xy"}},
      {"characters, not bytes",
       "\xC3\xA4\xC3\xB6\xC3\xBC \xC3\xA4\xC3\xB6",
       4,
       {"\xC3\xA4\xC3\xB6\xC3\xBC \r\n", "\xC3\xA4\xC3\xB6"}},
      {"no width", "a long line that stays", 0, {"a long line that stays"}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    const tWrappedText wrapped = wrap_dialog_text(c.text, c.width);
    EXPECT_EQ(wrapped.lines, c.lines);
    std::string joined;
    for (const std::string& line : c.lines) joined += line;
    EXPECT_EQ(wrapped.text, joined);
  }
}

class TextCheckDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { ensure_gui_started(); }
};

TEST_F(TextCheckDialogTest, LayoutWithAndWithoutCheckBox) {
  for (bool withCheck : {false, true}) {
    SCOPED_TRACE(withCheck ? "check box" : "no check box");
    tRef<tTextCheckDialog> dialog(new tTextCheckDialog(nullptr, "Question", "First line\r\nand a second line",
                                                       withCheck ? "Do not ask again" : "",
                                                       "&Yes|&No|Cancel|", 2, true, 50));
    const int32_t my = dialog->DialogUnitsToPixelsY(10);
    const tRect client = dialog->GetLocalArea();
    const tRect text = dialog->GetTextBox()->GetAreaInParent();
    EXPECT_EQ(text.y, my);
    EXPECT_NEAR(text.x + text.width / 2, client.width / 2, 1);  // centred
    ASSERT_EQ(dialog->GetButtonCount(), 3);
    const tRect first = dialog->GetButton(1)->GetAreaInParent();
    const tRect last = dialog->GetButton(3)->GetAreaInParent();
    EXPECT_EQ(first.width, dialog->DialogUnitsToPixels(50));
    EXPECT_EQ(last.x - first.x, 2 * (first.width + dialog->DialogUnitsToPixels(4)));
    EXPECT_NEAR(first.x + (last.x + last.width - first.x) / 2, client.width / 2, 1);
    EXPECT_TRUE(static_cast<tPushButton*>(dialog->GetButton(2))->IsDefault());
    EXPECT_EQ(dialog->GetCheckBox() != nullptr, withCheck);
    const int32_t checkHeight = withCheck ? dialog->GetCheckBox()->GetAreaInParent().height : 0;
    EXPECT_EQ(first.y, text.height + checkHeight + my * (withCheck ? 3 : 2));
    EXPECT_EQ(client.height, dialog->DialogUnitsToPixelsY(14) + text.height + checkHeight +
                                 (withCheck ? my * 7 / 2 : my * 5 / 2));
    EXPECT_EQ(dialog->IsChecked(), withCheck);  // checked is asked, and only a check box holds it
    if (withCheck) {
      EXPECT_EQ(dialog->GetCheckBox()->GetAreaInParent().y, 2 * my + text.height);
      dialog->Show();
      const QImage image = grab_window(dialog->GetHandle(), "text_check_dialog");
      ASSERT_FALSE(image.isNull());
      EXPECT_EQ(image.width(), dialog->GetWindowSize().width);
      static_cast<tCheckBox*>(dialog->GetCheckBox())->Click();
      EXPECT_FALSE(dialog->IsChecked());
    }
    dialog->Kill();
  }
}

TEST_F(TextCheckDialogTest, ShowTextWithButtonsAnswersTheButtonPressed) {
  for (int32_t button : {1, 3, 0}) {
    SCOPED_TRACE(button);
    tModalScripts scripts({[button](tDialog& dialog) {
      auto& question = static_cast<tTextCheckDialog&>(dialog);
      if (button == 0)
        dialog.SendClose();
      else
        static_cast<tPushButton*>(question.GetButton(button))->Click();
    }});
    EXPECT_EQ(show_text_with_buttons(nullptr, "Dalvo", "Go on?", "&Yes|&No|Cancel|", 1, false, 50), button);
  }
}

}  // namespace

}  // namespace text_check_dialog_test
