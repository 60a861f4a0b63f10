#include "foundation/process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_folder.h"

namespace process_test {

namespace {

namespace fs = std::filesystem;

int g_hookCalls = 0;
void count_hook() {
  ++g_hookCalls;
}

class ProcessTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(temp_.Path().empty());
    g_hookCalls = 0;
  }
  void TearDown() override { set_paint_dispatch_hook(nullptr); }

  std::string Script(const std::string& name, const std::string& body) {
    return temp_.WriteScript(name, body);
  }
  std::string Read(const std::string& name) { return read_file(temp_ / name); }

  tTempFolder temp_;
  const std::string& dir_ = temp_.Path();
};

TEST_F(ProcessTest, DefaultsOfANewProcess) {
  tProcess process;
  EXPECT_EQ(process.ClassId(), 1000004);
  EXPECT_EQ(process.GetCreationFlags(), tProcess::kNormalPriorityClass);
  EXPECT_EQ(process.GetExitCode(), 0u);
  EXPECT_EQ(process.GetProcessId(), -1);
  EXPECT_EQ(process.GetStartupRecord().flags, tProcess::kUseShowWindow);
  EXPECT_EQ(process.GetStartupRecord().showWindow, tProcess::kShow);
}

TEST_F(ProcessTest, ExitCodeOfAnEndedChildWithAndWithoutDispatching) {
  std::string script = Script("three", "sleep 0.2\nexit 3");
  for (bool dispatch : {true, false}) {
    set_paint_dispatch_hook(count_hook);
    g_hookCalls = 0;
    tProcess process;
    process.SetCommandLine(script.c_str());
    ASSERT_TRUE(process.Run(tProcess::kWaitExit, 0, dispatch));
    EXPECT_EQ(process.GetExitCode(), 3u);
    EXPECT_GT(process.GetProcessId(), 0);
    if (dispatch) {
      EXPECT_GT(g_hookCalls, 0);
    } else {
      EXPECT_EQ(g_hookCalls, 0);
    }
  }
  // no hook installed: dispatching is a plain wait
  set_paint_dispatch_hook(nullptr);
  tProcess process;
  process.SetCommandLine(script.c_str());
  ASSERT_TRUE(process.Run(tProcess::kWaitExit, 0, true));
  EXPECT_EQ(process.GetExitCode(), 3u);
}

TEST_F(ProcessTest, StartFailuresLeaveTheExitCodeAsItWas) {
  Script("ok", "exit 0");
  struct {
    const char* what;
    std::string commandLine;
    std::string programName;
    std::string workFolder;
  } cases[] = {
      {"missing bare name", "dalvo-no-such-program.exe /T=x", "", ""},
      {"missing path", "C:\\nowhere\\dbcbuild.exe", "", ""},
      {"empty command line", "", "", ""},
      {"blank command line", "  \t ", "", ""},
      {"missing program name", "ok", dir_ + "/missing", ""},
      {"a folder as program", dir_, "", ""},
      {"missing work folder", dir_ + "/ok", "", dir_ + "/no-such-folder"},
  };
  tProcess process;
  process.SetCommandLine(Script("seven", "exit 7").c_str());
  ASSERT_TRUE(process.Run(tProcess::kWaitExit, 0, true));
  for (const auto& c : cases) {
    process.SetCommandLine(c.commandLine.c_str());
    process.SetProgramName(c.programName.c_str());
    process.SetWorkFolder(c.workFolder.c_str());
    EXPECT_FALSE(process.Run(tProcess::kWaitExit, 0, true)) << c.what;
    EXPECT_EQ(process.GetExitCode(), 7u) << c.what;
  }
}

TEST_F(ProcessTest, CommandLineReachesTheChildAsWindowsArguments) {
  std::string script =
      Script("args", "pwd > where.out\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > args.out");
  tProcess process;
  // the ".exe" of a carried-over command line finds the program without it
  std::string line = "\"" + script + ".exe\" /T=C:\\work\\1 \"two words\" say\\\"hi\\\" $(id) ;ls";
  process.SetCommandLine(line.c_str());
  process.SetWorkFolder(dir_.c_str());
  ASSERT_TRUE(process.Run(tProcess::kWaitExit, 0, true));
  EXPECT_EQ(process.GetExitCode(), 0u);
  EXPECT_EQ(Read("args.out"), "[/T=C:\\work\\1]\n[two words]\n[say\"hi\"]\n[$(id)]\n[;ls]\n");
  EXPECT_EQ(Read("where.out"), fs::canonical(dir_).string() + "\n");

  // an explicit program name runs that file with the whole command line as its arguments
  tProcess named;
  named.SetCommandLine("anything x");
  named.SetProgramName(script.c_str());
  named.SetWorkFolder(dir_.c_str());
  ASSERT_TRUE(named.Run(tProcess::kWaitExit, 0, true));
  EXPECT_EQ(Read("args.out"), "[x]\n");
}

TEST_F(ProcessTest, PlacementIsUsedOnlyForPositiveSums) {
  struct {
    int32_t x, y, width, height;
    uint32_t flags;
  } cases[] = {
      {100, 0, 0, 0, tProcess::kUseShowWindow | tProcess::kUsePosition},
      {-50, 40, 0, 0, tProcess::kUseShowWindow},
      {0, 0, 0, 300, tProcess::kUseShowWindow | tProcess::kUseSize},
      {10, 20, 640, 480, tProcess::kUseShowWindow | tProcess::kUsePosition | tProcess::kUseSize},
      {0, 0, 0, 0, tProcess::kUseShowWindow},
  };
  std::string script = Script("ok", "exit 0");
  tProcess process;
  process.SetCommandLine(script.c_str());
  for (const auto& c : cases) {
    process.SetPlacement(c.x, c.y, c.width, c.height);
    ASSERT_TRUE(process.Run(tProcess::kWaitExit, 0, true));
    const tStartupRecord& record = process.GetStartupRecord();
    EXPECT_EQ(record.flags, c.flags) << c.x << "," << c.y << " " << c.width << "x" << c.height;
    if (c.flags & tProcess::kUsePosition) {
      EXPECT_EQ(record.x, c.x);
      EXPECT_EQ(record.y, c.y);
    }
    if (c.flags & tProcess::kUseSize) {
      EXPECT_EQ(record.width, c.width);
      EXPECT_EQ(record.height, c.height);
    }
    EXPECT_EQ(record.showWindow, tProcess::kShow);
  }
}

TEST_F(ProcessTest, ModesThatDoNotWaitForTheEnd) {
  struct {
    const char* what;
    int32_t mode;
    std::string body;
  } cases[] = {
      {"no wait", 0, "exec sleep 30"},
      {"idle for input", tProcess::kWaitInputIdle, "exec sleep 30"},
      {"idle for input, timed", tProcess::kWaitInputIdleTimed, "exec sleep 30"},
      {"never idle, timed out", tProcess::kWaitInputIdleTimed, "while :; do :; done"},
  };
  for (const auto& c : cases) {
    tProcess process;
    process.SetCommandLine(Script("child", c.body).c_str());
    ASSERT_TRUE(process.Run(c.mode, 200, true)) << c.what;
    EXPECT_EQ(process.GetExitCode(), tProcess::kStillActive) << c.what;
    ASSERT_GT(process.GetProcessId(), 0);
    kill(process.GetProcessId(), SIGKILL);
  }
  EXPECT_EQ(g_hookCalls, 0);  // only the wait for the end dispatches

  // a child that ends before it is idle ends the wait with its exit code
  tProcess process;
  process.SetCommandLine(Script("quick", "exit 5").c_str());
  ASSERT_TRUE(process.Run(tProcess::kWaitInputIdle, 0, false));
  EXPECT_EQ(process.GetExitCode(), 5u);
}

}  // namespace

}  // namespace process_test
