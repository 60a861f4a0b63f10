#include "platform/os/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "tests/support/temp_folder.h"

namespace process_test {

namespace {

namespace fs = std::filesystem;

struct tSplitCase {
  const char* line;
  std::vector<std::string> expected;
};

class SplitCommandLine : public testing::TestWithParam<tSplitCase> {};

TEST_P(SplitCommandLine, FollowsTheWindowsQuotingRules) {
  EXPECT_EQ(split_command_line(GetParam().line), GetParam().expected) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitCommandLine,
    testing::Values(tSplitCase{"", {}}, tSplitCase{" \t ", {}},
                    tSplitCase{"dictjet.exe /T=C:\\work\\1 /X=D", {"dictjet.exe", "/T=C:\\work\\1", "/X=D"}},
                    tSplitCase{"  prog   a\t\tb  ", {"prog", "a", "b"}},
                    // the program may be quoted; its backslashes are plain, even before the closing quote
                    tSplitCase{"\"C:\\Program Files\\x\\\" arg", {"C:\\Program Files\\x\\", "arg"}},
                    tSplitCase{"p \"two words\" x\"y z\"w", {"p", "two words", "xy zw"}},
                    tSplitCase{"p \"\" end", {"p", "", "end"}},
                    tSplitCase{"p a\\\\b c\\", {"p", "a\\\\b", "c\\"}},       // plain backslashes
                    tSplitCase{"p a\\\"b", {"p", "a\"b"}},                    // \" is a quote
                    tSplitCase{"p a\\\\\"b c\"", {"p", "a\\b c"}},            // \\" halves, opens a run
                    tSplitCase{"p a\\\\\\\"b", {"p", "a\\\"b"}},              // \\\" is \ and a quote
                    tSplitCase{"p \"say \"\"hi\"\"\"", {"p", "say \"hi\""}},  // "" inside a run
                    tSplitCase{"p \"unterminated run", {"p", "unterminated run"}},
                    tSplitCase{"p ; rm -rf / | $(x) `y`", {"p", ";", "rm", "-rf", "/", "|", "$(x)", "`y`"}}));

// A temporary folder with small scripts, removed afterwards.
class ProcessFixture : public testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(temp_.Path().empty()); }

  std::string Script(const std::string& name, const std::string& body, bool executable = true) {
    return temp_.WriteScript(name, body, executable);
  }
  std::string Read(const std::string& name) { return read_file(temp_ / name); }

  tTempFolder temp_;
  const std::string& dir_ = temp_.Path();
};

TEST_F(ProcessFixture, FindProgramTriesThePathAndTheExeEnding) {
  std::string tool = Script("tool", "exit 0");
  Script("plain.txt", "exit 0", false);
  EXPECT_EQ(find_program(tool), tool);
  EXPECT_EQ(find_program(tool + ".EXE"), tool);
  EXPECT_EQ(find_program("C:" + dir_ + "\\TOOL.exe"), tool);  // Windows-shaped, other case
  EXPECT_EQ(find_program(dir_ + "/plain.txt"), "");           // not executable
  EXPECT_EQ(find_program(dir_), "");                          // a folder
  EXPECT_EQ(find_program(dir_ + "/missing"), "");
  EXPECT_EQ(find_program(""), "");
}

TEST_F(ProcessFixture, FindProgramSearchesPathButNotTheCurrentFolder) {
  std::string tool = Script("dalvo-test-tool", "exit 0");
  const std::string savedPath = start_search_path();
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);

  set_program_search_path("/nonexistent:.:" + dir_);
  EXPECT_EQ(find_program("dalvo-test-tool.exe"), tool);
  set_program_search_path("/nonexistent:.");
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  EXPECT_EQ(find_program("dalvo-test-tool"), "");
  ASSERT_EQ(chdir(cwd), 0);
  set_program_search_path(savedPath);
}

// The search path is PATH as the program found it at its start: a folder put in front of PATH
// since (where a program could have been planted) is never searched.
TEST_F(ProcessFixture, FindProgramIgnoresAPathChangedSinceTheStart) {
  Script("sh", "exit 0");
  const char* oldPath = std::getenv("PATH");
  const std::string savedPath = oldPath != nullptr ? oldPath : "";
  const std::string before = find_program("sh");
  ASSERT_FALSE(before.empty());
  setenv("PATH", (dir_ + ":" + savedPath).c_str(), 1);
  EXPECT_EQ(find_program("sh"), before);
  setenv("PATH", savedPath.c_str(), 1);
}

TEST_F(ProcessFixture, PassesArgumentsAsWrittenAndReportsTheExitCode) {
  std::string script = Script("args", "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$OUT\"\nexit 3");
  setenv("OUT", (dir_ + "/args.out").c_str(), 1);
  tChildProcess child;
  int error = -1;
  ASSERT_TRUE(child.Start(script, {"args", "a b", "$(touch x)", ";", ""}, "", error));
  EXPECT_EQ(error, 0);
  uint32_t code = 0;
  ASSERT_TRUE(child.Wait(code));
  EXPECT_EQ(code, 3u);
  EXPECT_EQ(Read("args.out"), "[a b]\n[$(touch x)]\n[;]\n[]\n");
  unsetenv("OUT");
}

TEST_F(ProcessFixture, RunsInTheWorkFolderWithoutOurDescriptors) {
  std::string script = Script("where", "pwd > where.out\n[ -e /proc/self/fd/$FD ] && exit 1\nexit 0");
  int fd = open((dir_ + "/held").c_str(), O_CREAT | O_WRONLY, 0600);  // inheritable on purpose
  ASSERT_GE(fd, 3);
  setenv("FD", std::to_string(fd).c_str(), 1);
  tChildProcess child;
  int error = 0;
  ASSERT_TRUE(child.Start(script, {}, dir_, error));
  uint32_t code = 99;
  ASSERT_TRUE(child.Wait(code));
  close(fd);
  unsetenv("FD");
  EXPECT_EQ(code, 0u) << "descriptor " << fd << " reached the child";
  EXPECT_EQ(Read("where.out"), fs::canonical(dir_).string() + "\n");
}

TEST_F(ProcessFixture, StartFailuresAreReported) {
  tChildProcess child;
  int error = 0;
  EXPECT_FALSE(child.Start(dir_ + "/missing", {"missing"}, "", error));
  EXPECT_EQ(error, ENOENT);
  EXPECT_FALSE(child.IsStarted());
  EXPECT_FALSE(child.Start("", {}, "", error));
  std::string script = Script("ok", "exit 0");
  EXPECT_FALSE(child.Start(script, {}, dir_ + "/no-such-folder", error));
  EXPECT_NE(error, 0);
  uint32_t code = 0;
  EXPECT_FALSE(child.Wait(code));
  EXPECT_FALSE(child.Poll(code));
}

TEST_F(ProcessFixture, PollSleepAndSignals) {
  std::string script = Script("sleeper", "exec sleep 30");
  tChildProcess child;
  int error = 0;
  ASSERT_TRUE(child.Start(script, {}, "", error));
  uint32_t code = 0;
  EXPECT_FALSE(child.Poll(code));
  bool slept = false;
  for (int round = 0; round < 200 && !slept; ++round) {
    slept = child.IsSleeping();
    if (!slept) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(slept);
  kill(child.Pid(), SIGKILL);
  ASSERT_TRUE(child.Wait(code));
  EXPECT_EQ(code, 128u + SIGKILL);
  EXPECT_TRUE(child.Poll(code));  // the status stays readable after reaping
  EXPECT_FALSE(child.IsSleeping());
}

TEST_F(ProcessFixture, ClosingARunningChildLeavesNoZombieBehind) {
  std::string script = Script("short", "sleep 0.2");
  pid_t pid = -1;
  {
    tChildProcess child;
    int error = 0;
    ASSERT_TRUE(child.Start(script, {}, "", error));
    pid = child.Pid();
  }  // closed while it runs
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  tChildProcess next;
  int error = 0;
  ASSERT_TRUE(next.Start(Script("done", "exit 0"), {}, "", error));  // a start reaps orphans
  uint32_t code = 1;
  ASSERT_TRUE(next.Wait(code));
  EXPECT_EQ(kill(pid, 0), -1);
  EXPECT_EQ(errno, ESRCH);
}

}  // namespace

}  // namespace process_test
