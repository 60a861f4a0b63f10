// The message-box seam: formatting, scripted answers, default buttons.

#include "gui/text/message_box.h"

#include <gtest/gtest.h>

namespace message_box_test {

namespace {

TEST(MessageBox, ScriptAnswersInTurnThenTakesTheDefaultButtonAndRecordsEveryBox) {
  tScriptedMessageBoxes script({IDNO});
  EXPECT_EQ(show_message_box(nullptr, MB_YESNO, 1, MB_ICONQUESTION, "Dalvo", "Delete %s (%d)?", "Orders", 3),
            IDNO);
  EXPECT_EQ(show_message_box(nullptr, MB_YESNO, 2, MB_ICONQUESTION, "Dalvo", "%s", "again"), IDNO);
  EXPECT_EQ(show_message_box(nullptr, MB_OK, 1, MB_ICONEXCLAMATION, "Dalvo", "%s", "done"), IDOK);
  ASSERT_EQ(script.Shown().size(), 3u);
  EXPECT_EQ(script.Shown()[0].text, "Delete Orders (3)?");
  EXPECT_EQ(script.Shown()[0].caption, "Dalvo");
  EXPECT_EQ(script.Shown()[0].icon, MB_ICONQUESTION);
  EXPECT_EQ(script.Shown()[2].text, "done");
}

TEST(MessageBox, DefaultButtonAmongTheButtons) {
  struct tCase {
    uint32_t buttons;
    int32_t defaultButton;
    int32_t answer;
  };
  const tCase cases[] = {{MB_OK, 1, IDOK},          {MB_OK, 2, IDOK},     {MB_OKCANCEL, 2, IDCANCEL},
                         {MB_YESNO, 1, IDYES},      {MB_YESNO, 3, IDYES}, {MB_YESNOCANCEL, 3, IDCANCEL},
                         {MB_YESNOCANCEL, 0, IDYES}};
  for (const tCase& c : cases) {
    tMessageBoxRequest request;
    request.buttons = c.buttons;
    request.defaultButton = c.defaultButton;
    EXPECT_EQ(default_message_box_answer(request), c.answer) << c.buttons << "/" << c.defaultButton;
  }
}

TEST(MessageBox, LongTextIsFormattedWhole) {
  tScriptedMessageBoxes script;
  const std::string longText(6000, 'x');
  show_message_box(nullptr, MB_OK, 1, 0, "Dalvo", "%s!", longText.c_str());
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].text, longText + "!");
}

}  // namespace

}  // namespace message_box_test
