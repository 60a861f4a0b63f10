// The options dialog: topics and their options, the option's and the dialog's edit handlers in
// order, nothing without a selection, and the topic kept on a refill.

#include "gui/options_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/button.h"
#include "gui/list_box.h"
#include "tests/gui/controls_support.h"

namespace options_dialog_test {

namespace {

class tEditLog : public tClassX {
 public:
  std::vector<std::string> calls;
  bool OnOption(tClassX* sender, int32_t value) {
    calls.push_back("option " + std::to_string(value) + (sender ? "" : " without dialog"));
    return true;
  }
  bool OnEdited(tClassX*, int32_t value) {
    calls.push_back("edited " + std::to_string(value));
    return true;
  }
};

TEST(OptionsDialogTest, TopicsOptionsAndEditHandlers) {
  ensure_gui_started();
  tRef<tEditLog> log(new tEditLog());
  tRef<tOptionsDialog> dialog(new tOptionsDialog(nullptr));
  EXPECT_EQ(std::string(dialog->GetText().Str()), "Colors and Fonts");
  EXPECT_TRUE(dialog->GetEditButton()->IsDefault());
  dialog->EditOption();  // nothing to edit yet
  dialog->AddTopic("Entity");
  dialog->AddOption("Title font", log.Get(), make_handler(&tEditLog::OnOption), 1);
  dialog->AddOption("Body colour", log.Get(), make_handler(&tEditLog::OnOption), 2);
  dialog->AddTopic("Relationship");
  dialog->AddOption("Line colour", log.Get(), make_handler(&tEditLog::OnOption), 3);
  dialog->SetEditHandler(log.Get(), make_handler(&tEditLog::OnEdited), 9);
  dialog->RefillTopics();
  EXPECT_EQ(dialog->GetTopicsList()->GetSelection(), 1);
  EXPECT_EQ(dialog->GetOptionsList()->GetCount(), 2);
  dialog->GetOptionsList()->SetSelection(2);
  dialog->GetEditButton()->Click();
  EXPECT_EQ(log->calls, (std::vector<std::string>{"option 2", "edited 9"}));
  dialog->GetTopicsList()->SetSelection(2);
  dialog->GetTopicsList()->SelectionChanged();
  EXPECT_EQ(dialog->GetOptionsList()->GetCount(), 1);
  EXPECT_EQ(std::string(dialog->GetOptionsList()->GetItemText(1).Str()), "Line colour");
  dialog->GetOptionsList()->DoubleClicked();
  EXPECT_EQ(log->calls.back(), "edited 9");
  EXPECT_EQ(log->calls[2], "option 3");
  dialog->RefillTopics();  // the selected topic stays
  EXPECT_EQ(dialog->GetTopicsList()->GetSelection(), 2);
  dialog->Show();
  pump_gui();
  ASSERT_FALSE(grab_window(dialog->GetHandle(), "options_dialog").isNull());
  dialog->Kill();
}

}  // namespace

}  // namespace options_dialog_test
