// ShellExecuteA: which launches it makes (recorded through the seam), that every name and
// parameter stays the argument it was meant to be, its error results, and one real start.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/process.h"
#include "tests/platform/win32/win32_test_support.h"
#include "tests/support/temp_folder.h"

namespace shell_test {

namespace {

namespace fs = std::filesystem;

INT_PTR result_of(HINSTANCE result) {
  return reinterpret_cast<INT_PTR>(result);
}

void write_file(const fs::path& path, const std::string& text, bool executable) {
  ::write_file(path, text);
  if (executable) chmod(path.c_str(), 0755);
}

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(temp_.Path().empty());
    folder_ = temp_.Path();
    opener_ = (folder_ / "opener").string();
    write_file(opener_, "#!/bin/sh\nexit 0\n", true);
    win32_set_desktop_opener(opener_);
    win32_record_launches(true);
  }
  void TearDown() override {
    win32_record_launches(false);
    win32_set_desktop_opener("");
  }
  tTempFolder temp_{"dalvo-shell"};
  fs::path folder_;
  std::string opener_;
};

TEST_F(ShellTest, LaunchesKeepEachNameAndParameterAsOneArgument) {
  const std::string hostile = "my \"odd\" file; rm -rf ~ & $(id).txt";
  write_file(folder_ / hostile, "text", false);
  write_file(folder_ / "looks-runnable.txt", "plain words", true);  // execute bit, no program header
  const std::string program = (folder_ / "hook program").string();
  write_file(program, "#!/bin/sh\n", true);
  const std::string dir = folder_.string();

  struct tCase {
    const char* label;
    const char* verb;
    std::string file;
    const char* parameters;
    std::string directory;
    tShellLaunch expected;
  };
  const std::vector<tCase> cases = {
      {"link",
       "open",
       "https://example.org/a b?x=1;y=2",
       nullptr,
       "",
       {opener_, {opener_, "https://example.org/a b?x=1;y=2"}, ""}},
      {"mail link, null verb",
       nullptr,
       "mailto:support@example.org",
       "",
       "",
       {opener_, {opener_, "mailto:support@example.org"}, ""}},
      {"hostile document",
       "OPEN",
       dir + "/" + hostile,
       "ignored",
       "",
       {opener_, {opener_, dir + "/" + hostile}, ""}},
      {"document relative to the folder",
       "",
       hostile,
       nullptr,
       dir,
       {opener_, {opener_, dir + "/" + hostile}, dir}},
      {"executable document",
       "open",
       dir + "/looks-runnable.txt",
       nullptr,
       "",
       {opener_, {opener_, dir + "/looks-runnable.txt"}, ""}},
      {"folder", "open", dir, nullptr, "", {opener_, {opener_, dir}, ""}},
      {"program with quoted parameters",
       "open",
       program,
       "\"C:\\data folder\" \"model; rm -rf /\" \"close",
       dir,
       {program, {program, "C:\\data folder", "model; rm -rf /", "close"}, dir}},
      {"program given with .exe",
       "open",
       program + ".exe",
       "a\\\"b \"\"",
       "",
       {program, {program, "a\"b", ""}, ""}},
  };
  for (const auto& item : cases) {
    win32_record_launches(true);
    INT_PTR result = result_of(ShellExecuteA(nullptr, item.verb, item.file.c_str(), item.parameters,
                                             item.directory.c_str(), SW_SHOWNORMAL));
    EXPECT_GT(result, 32) << item.label;
    ASSERT_EQ(win32_recorded_launches().size(), 1u) << item.label;
    const tShellLaunch& launch = win32_recorded_launches().front();
    EXPECT_EQ(launch.program, item.expected.program) << item.label;
    EXPECT_EQ(launch.arguments, item.expected.arguments) << item.label;
    EXPECT_EQ(launch.workFolder, item.expected.workFolder) << item.label;
  }
}

TEST_F(ShellTest, BareProgramNamesComeFromTheSearchPathOnly) {
  write_file(folder_ / "planted", "#!/bin/sh\n", true);
  EXPECT_EQ(result_of(ShellExecuteA(nullptr, "open", "planted", nullptr, folder_.c_str(), SW_SHOW)),
            SE_ERR_FNF);
  EXPECT_TRUE(win32_recorded_launches().empty());
  // A bare name on PATH runs; the working folder is still used.
  EXPECT_GT(result_of(ShellExecuteA(nullptr, nullptr, "sh", "-c \"exit 0\"", folder_.c_str(), SW_SHOW)), 32);
  ASSERT_EQ(win32_recorded_launches().size(), 1u);
  EXPECT_EQ(win32_recorded_launches()[0].arguments.size(), 3u);
  EXPECT_EQ(win32_recorded_launches()[0].arguments[2], "exit 0");
}

TEST_F(ShellTest, FailuresGiveErrorResults) {
  write_file(folder_ / "notes.txt", "text", false);
  const std::string notes = (folder_ / "notes.txt").string();
  struct tCase {
    const char* label;
    const char* verb;
    std::string file;
    std::string directory;
    INT_PTR expected;
  };
  const std::vector<tCase> cases = {
      {"missing file", "open", (folder_ / "missing.txt").string(), "", SE_ERR_FNF},
      {"missing program", "open", "dalvo-no-such-program.exe", "", SE_ERR_FNF},
      {"no file", "open", "", "", SE_ERR_FNF},
      {"missing folder", "open", notes, (folder_ / "gone").string(), SE_ERR_PNF},
      {"verb not carried over", "print", notes, "", SE_ERR_NOASSOC},
  };
  for (const auto& item : cases) {
    EXPECT_EQ(result_of(ShellExecuteA(nullptr, item.verb, item.file.c_str(), nullptr, item.directory.c_str(),
                                      SW_SHOW)),
              item.expected)
        << item.label;
  }
  // No desktop opener installed.
  win32_set_desktop_opener("dalvo-no-such-opener");
  EXPECT_EQ(result_of(ShellExecuteA(nullptr, "open", notes.c_str(), nullptr, nullptr, SW_SHOW)),
            SE_ERR_NOASSOC);
  EXPECT_TRUE(win32_recorded_launches().empty());
  // An opener that cannot be started.
  win32_record_launches(false);
  const std::string broken = (folder_ / "broken-opener").string();
  write_file(broken, "not a program", true);
  win32_set_desktop_opener(broken);
  EXPECT_LE(result_of(ShellExecuteA(nullptr, "open", notes.c_str(), nullptr, nullptr, SW_SHOW)), 32);
}

// The desktop opener and bare program names are found on the search path the program started
// with: an "xdg-open" planted in a folder put in front of PATH since never runs.
TEST_F(ShellTest, APathChangedSinceTheStartFindsNoPlantedProgram) {
  // The search path of a start on which the opener is installed.
  const fs::path installed = folder_ / "installed";
  fs::create_directories(installed);
  const std::string opener = (installed / "xdg-open").string();
  write_file(opener, "#!/bin/sh\nexit 0\n", true);
  const std::string startPath = start_search_path();
  set_program_search_path(installed.string());
  win32_set_desktop_opener("");
  const fs::path planted = folder_ / "planted";
  fs::create_directories(planted);
  write_file(planted / "xdg-open", "#!/bin/sh\ntouch \"$0.ran\"\n", true);
  const char* oldPath = std::getenv("PATH");
  const std::string savedPath = oldPath != nullptr ? oldPath : "";
  setenv("PATH", (planted.string() + ":" + savedPath).c_str(), 1);
  EXPECT_EQ(result_of(ShellExecuteA(nullptr, "open", "https://example.org/", nullptr, nullptr, SW_SHOW)),
            SE_SUCCESS);
  EXPECT_EQ(result_of(ShellExecuteA(nullptr, "open", "xdg-open", "x", nullptr, SW_SHOW)), SE_SUCCESS);
  setenv("PATH", savedPath.c_str(), 1);
  set_program_search_path(startPath);
  ASSERT_EQ(win32_recorded_launches().size(), 2u);
  EXPECT_EQ(win32_recorded_launches()[0].program, opener);
  EXPECT_EQ(win32_recorded_launches()[1].program, opener);
  EXPECT_FALSE(fs::exists(planted / "xdg-open.ran"));
}

TEST_F(ShellTest, ProgramReallyStartsWithItsArguments) {
  win32_record_launches(false);
  const fs::path program = folder_ / "writer";
  write_file(program,
             "#!/bin/sh\nprintf '%s|' \"$@\" > \"$PWD/out.tmp\" && mv \"$PWD/out.tmp\" \"$PWD/out\"\n", true);
  ASSERT_GT(
      result_of(ShellExecuteA(nullptr, "open", program.c_str(), "\"a b\" c;d", folder_.c_str(), SW_SHOW)),
      32);
  const fs::path out = folder_ / "out";
  for (int attempt = 0; attempt < 500 && !fs::exists(out); ++attempt)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(read_file(out), "a b|c;d|");
}

}  // namespace

}  // namespace shell_test
