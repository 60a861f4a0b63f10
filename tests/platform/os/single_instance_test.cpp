// One copy per program folder: a second claim on the folder signals the first and ends, a second
// folder runs beside it, and a copy killed with SIGKILL blocks nothing.

#include "platform/os/single_instance.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tests/support/temp_folder.h"

namespace single_instance_test {

namespace {

// The result of a claim made by a child process, as its exit code.
int claim_in_child(const std::string& folder) {
  const pid_t child = fork();
  if (child == 0) {
    tSingleInstance instance;
    _exit(static_cast<int>(instance.Claim(folder)));
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Waits up to two seconds for a raise request.
bool raised_within(tSingleInstance& instance) {
  for (int attempt = 0; attempt < 200; ++attempt) {
    if (instance.TakeRaiseRequest()) return true;
    usleep(10000);
  }
  return false;
}

constexpr int kFirst = static_cast<int>(tSingleInstance::tResult::kFirst);
constexpr int kSignalled = static_cast<int>(tSingleInstance::tResult::kSignalled);

TEST(SingleInstanceTest, ASecondCopyOnTheFolderSignalsTheFirst) {
  tTempFolder folder{"single"};
  tTempFolder other{"single"};
  tSingleInstance first;
  ASSERT_EQ(first.Claim(folder.Path()), tSingleInstance::tResult::kFirst);
  EXPECT_FALSE(first.TakeRaiseRequest());
  struct stat status {};
  ASSERT_EQ(stat(tSingleInstance::SocketPath(folder.Path()).c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0077, 0u) << "the socket is the user's alone";

  EXPECT_EQ(claim_in_child(folder.Path()), kSignalled);
  EXPECT_TRUE(raised_within(first));
  EXPECT_FALSE(first.TakeRaiseRequest()) << "one request, one answer";
  // Another program folder is another program.
  EXPECT_EQ(claim_in_child(other.Path()), kFirst);
  EXPECT_NE(tSingleInstance::SocketPath(folder.Path()), tSingleInstance::SocketPath(other.Path()));
  EXPECT_LT(tSingleInstance::SocketPath(std::string(300, 'x')).size(), 108u);

  first.Release();
  EXPECT_EQ(claim_in_child(folder.Path()), kFirst);
}

TEST(SingleInstanceTest, AKilledCopyLeavesNothingThatBlocks) {
  tTempFolder folder{"single"};
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  if (child == 0) {
    tSingleInstance instance;
    const char result = static_cast<char>(instance.Claim(folder.Path()));
    (void)!write(ready[1], &result, 1);
    pause();
    _exit(0);
  }
  char result = -1;
  ASSERT_EQ(read(ready[0], &result, 1), 1);
  EXPECT_EQ(result, kFirst);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  // Its socket file is still there; the next copy is first and listens anew.
  tSingleInstance next;
  ASSERT_EQ(next.Claim(folder.Path()), tSingleInstance::tResult::kFirst);
  EXPECT_EQ(claim_in_child(folder.Path()), kSignalled);
  EXPECT_TRUE(raised_within(next));
}

TEST(SingleInstanceTest, AFolderThatCannotHoldTheLockFails) {
  tSingleInstance instance;
  EXPECT_EQ(instance.Claim("/nonexistent/dalvo"), tSingleInstance::tResult::kFailed);
}

}  // namespace

}  // namespace single_instance_test
