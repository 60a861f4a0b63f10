// The launchers' command lines, and helpctx as a whole opening the help page's address.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "programs/launchers/launcher_args.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(HelpCommandLine, FileAndTopic) {
  struct tCase {
    const char* line;
    std::string file;
    bool hasTopic;
    uint32_t topic;
  };
  const tCase cases[] = {
      {"dalvo.hlp,42", "dalvo.hlp", true, 42},
      {"dalvo.hlp, 42", "dalvo.hlp", true, 42},  // a blank after the comma
      {"dalvo.hlp", "dalvo.hlp", false, 0},      // contents and index
      {"/home/ann/Help, Mine/dalvo.hlp,7", "/home/ann/Help, Mine/dalvo.hlp", true, 7},  // a comma in the path
      {"dalvo.hlp,42,7", "dalvo.hlp,42", true, 7},  // the last comma before digits only
      {"dalvo.hlp,42x", "dalvo.hlp", true, 42},     // digits up to the first other character
      {"dalvo.hlp,", "dalvo.hlp", true, 0},         // no digit: topic 0
      {"", "", false, 0},
  };
  for (const tCase& c : cases) {
    const tHelpRequest request = parse_help_command_line(c.line);
    EXPECT_EQ(request.file, c.file) << c.line;
    EXPECT_EQ(request.hasTopic, c.hasTopic) << c.line;
    EXPECT_EQ(request.topic, c.topic) << c.line;
  }
}

TEST(WindowNumber, DecimalUpToTheFirstOtherCharacter) {
  EXPECT_EQ(parse_window_number(""), 0u);
  EXPECT_EQ(parse_window_number("   "), 0u);
  EXPECT_EQ(parse_window_number(" 12345"), 12345u);
  EXPECT_EQ(parse_window_number("77x9"), 77u);
  EXPECT_EQ(parse_window_number("0x10"), 0u);
  EXPECT_EQ(parse_window_number("94371842049"), 94371842049u);  // a native window number past 32 bits
}

// helpctx hands the page's address at the topic's anchor to the desktop's opener.
TEST(HelpCtx, OpensThePageAtTheTopic) {
  tTempFolder folder;
  folder.Write("dalvo.html", "<html></html>");
  folder.MakeDir("bin");
  folder.WriteScript("bin/xdg-open", "printf '%s\\n' \"$1\" >> " + (folder / "opened"));
  struct tCase {
    std::string arguments;
    std::string address;
  };
  const tCase cases[] = {{"dalvo.hlp,42", "file://" + folder.Path() + "/dalvo.html#topic-42"},
                         {"dalvo.hlp", "file://" + folder.Path() + "/dalvo.html"}};
  for (const tCase& c : cases) {
    std::remove((folder / "opened").c_str());
    const std::string command = "cd '" + folder.Path() + "' && PATH='" + (folder / "bin") +
                                ":/usr/bin:/bin' " + HELPCTX_PROGRAM + " '" + c.arguments + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The opener runs on its own once started: wait (bounded) for the line it writes.
    std::string opened;
    for (int tries = 0; tries < 500 && opened.find('\n') == std::string::npos; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      opened = read_file(folder / "opened");
    }
    EXPECT_EQ(opened, c.address + "\n") << c.arguments;
  }
}

}  // namespace
