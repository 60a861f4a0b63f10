// The help calls: help files and commands mapped to page addresses, pages opened through the
// shell launcher (recorded), and a missing page told in a message box.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/win32/test_seam.h"
#include "tests/platform/win32/win32_test_support.h"
#include "tests/support/temp_folder.h"

namespace help_test {

namespace {

namespace fs = std::filesystem;

class HelpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(temp_.Path().empty());
    base_ = temp_.Path();
    folder_ = base_ / "Help #1 & more";  // needs encoding in an address
    temp_.MakeDir("Help #1 & more");
    write_file(folder_ / "dalvo.html", "<html></html>");
    write_file(folder_ / "tools.htm", "<html></html>");
    opener_ = temp_.WriteScript("opener", "exit 0");
    win32_set_desktop_opener(opener_);
    win32_record_launches(true);
    win32_install_script({});
  }
  void TearDown() override {
    win32_remove_script();
    win32_record_launches(false);
    win32_set_desktop_opener("");
  }
  std::string Page(const char* name) const { return (folder_ / name).string(); }

  tTempFolder temp_{"dalvo-help"};
  fs::path base_;
  fs::path folder_;
  std::string opener_;
};

TEST_F(HelpTest, CommandsMapToPageAnchors) {
  const std::string prefix = "file://" + base_.string() + "/Help%20%231%20&%20more/";
  struct tCase {
    std::string file;
    UINT command;
    ULONG_PTR data;
    std::string expected;
  };
  const std::vector<tCase> cases = {
      {Page("DALVO.HLP"), HELP_CONTEXT, 120, prefix + "dalvo.html#topic-120"},
      {Page("DALVO.HLP"), HELP_CONTENTS, 0, prefix + "dalvo.html"},
      {Page("DALVO.HLP"), HELP_FINDER, 0, prefix + "dalvo.html"},
      {Page("DALVO.HLP"), HELP_PARTIALKEY, 0, prefix + "dalvo.html#index"},
      {Page("dalvo.html"), HELP_CONTEXT, 7, prefix + "dalvo.html#topic-7"},
      {Page("TOOLS.HLP"), HELP_CONTEXT, 0xFFFF, prefix + "tools.htm#topic-65535"},
      {Page("DALVO.HLP"), HELP_QUIT, 0, ""},
      {Page("MISSING.HLP"), HELP_CONTENTS, 0, ""},
  };
  for (const auto& item : cases) {
    EXPECT_EQ(win32_help_address(item.file.c_str(), item.command, item.data), item.expected)
        << item.file << " " << item.command;
  }
}

TEST_F(HelpTest, HelpCallsOpenThePageThroughTheLauncher) {
  const std::string prefix = "file://" + base_.string() + "/Help%20%231%20&%20more/";
  EXPECT_TRUE(WinHelpA(nullptr, Page("DALVO.HLP").c_str(), HELP_CONTEXT, 42));
  EXPECT_EQ(HtmlHelpA(nullptr, (Page("DALVO.CHM") + ">main").c_str(), HH_HELP_CONTEXT, 9), nullptr);
  HtmlHelpA(nullptr, Page("DALVO.CHM").c_str(), HH_DISPLAY_TOC, 0);
  HtmlHelpA(nullptr, Page("DALVO.CHM").c_str(), HH_DISPLAY_INDEX, 0);
  // Nothing to open for these.
  EXPECT_TRUE(WinHelpA(nullptr, Page("DALVO.HLP").c_str(), HELP_QUIT, 0));
  HtmlHelpA(nullptr, nullptr, HH_CLOSE_ALL, 0);
  HtmlHelpA(nullptr, Page("DALVO.CHM").c_str(), HH_GET_WIN_TYPE, 0);

  const std::vector<std::string> expected = {prefix + "dalvo.html#topic-42", prefix + "dalvo.html#topic-9",
                                             prefix + "dalvo.html", prefix + "dalvo.html#index"};
  const auto& launches = win32_recorded_launches();
  ASSERT_EQ(launches.size(), expected.size());
  for (std::size_t idx = 0; idx < expected.size(); ++idx) {
    EXPECT_EQ(launches[idx].program, opener_);
    EXPECT_EQ(launches[idx].arguments, (std::vector<std::string>{opener_, expected[idx]}));
  }
  EXPECT_TRUE(win32_exchanges().empty());
}

TEST_F(HelpTest, MissingHelpFileIsToldNotFailed) {
  const std::string missing = (base_ / "GONE.html").string();
  win32_install_script({{"MessageBox", IDOK, "Help file " + missing + " not found"},
                        {"MessageBox", IDOK, "Help file " + missing + " not found"}});
  HWND owner = make_recording_window();
  EXPECT_FALSE(WinHelpA(owner, (base_ / "GONE.HLP").c_str(), HELP_CONTEXT, 3));
  EXPECT_EQ(HtmlHelpA(owner, (base_ / "GONE.CHM").c_str(), HH_DISPLAY_TOC, 0), nullptr);
  EXPECT_TRUE(win32_recorded_launches().empty());
  ASSERT_EQ(win32_exchanges().size(), 2u);
  for (const auto& exchange : win32_exchanges()) {
    EXPECT_TRUE(exchange.scripted);
    EXPECT_FALSE(exchange.mismatch) << exchange.text;
    EXPECT_EQ(exchange.flags, MB_OK | MB_ICONEXCLAMATION);
  }
  DestroyWindow(owner);
}

}  // namespace

}  // namespace help_test
