// The headless libraries' message lines reach the messages window of the main view installed at
// the time of each line, and their clear empties it.

#include <gtest/gtest.h>

#include "gui/main_view.h"
#include "gui/text/message_lines.h"
#include "tests/support/recording_main_view.h"

namespace main_view_message_lines_test {

TEST(MainViewMessageLines, LinesAndClearGoToTheInstalledViewOnly) {
  tMessageLines* before = set_message_lines(nullptr);
  install_main_view_message_lines();
  message_line("no view yet");  // standard error; nothing to fail on

  {
    tRecordingMainView first(testing::TempDir() +
                             "message_lines_1.ini");  // installs itself as the main view while it lives
    message_line("one");
    message_line("two");
    EXPECT_EQ(first.messages, (std::vector<std::string>{"one", "two"}));
    clear_message_lines();
    EXPECT_TRUE(first.messages.empty());

    {
      tRecordingMainView second(testing::TempDir() + "message_lines_2.ini");
      message_line("three");
      EXPECT_TRUE(first.messages.empty());
      EXPECT_EQ(second.messages, std::vector<std::string>{"three"});
    }
    message_line("four");
    EXPECT_EQ(first.messages, std::vector<std::string>{"four"});
  }
  set_message_lines(before);
}

}  // namespace main_view_message_lines_test
