#include "platform/os/file_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/temp_folder.h"

namespace {

// Runs probe in a forked child and returns its exit code (the test's own process holds locks).
template <class F>
int in_child(F probe) {
  pid_t pid = fork();
  if (pid == 0) _exit(probe());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(FileLock, ExcludesAnotherProcessWithoutWaiting) {
  tTempFolder temp;
  temp.Write("semaphor", "");
  tFileLock lock;
  ASSERT_EQ(lock.Lock(temp.Path() + "\\SEMAPHOR"), tFileLock::tResult::kLocked);

  const std::string path = temp / "semaphor";
  EXPECT_EQ(in_child([&] {
              tFileLock other;
              tFileLock::tResult result = other.Lock(path);
              if (result == tFileLock::tResult::kHeld && !other.IsLocked() && lock_held_elsewhere(path))
                return 0;
              return 1;
            }),
            0);

  lock.Unlock();
  EXPECT_EQ(in_child([&] {
              tFileLock other;
              if (lock_held_elsewhere(path)) return 1;
              return other.Lock(path) == tFileLock::tResult::kLocked ? 0 : 2;
            }),
            0);
}

TEST(FileLock, ChildHoldsParentOut) {
  tTempFolder temp;
  const std::string path = temp / "lockfile";
  int ready[2];
  int done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  pid_t pid = fork();
  if (pid == 0) {
    tFileLock lock;
    char byte = lock.Lock(path, true) == tFileLock::tResult::kLocked ? 'y' : 'n';
    [[maybe_unused]] ssize_t w = write(ready[1], &byte, 1);
    [[maybe_unused]] ssize_t r = read(done[0], &byte, 1);  // hold until the parent has tried
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'y');
  tFileLock mine;
  EXPECT_EQ(mine.Lock(path), tFileLock::tResult::kHeld);
  EXPECT_TRUE(lock_held_elsewhere(path));
  [[maybe_unused]] ssize_t w = write(done[1], &byte, 1);
  waitpid(pid, nullptr, 0);
  // The lock ends with the process that held it.
  EXPECT_EQ(mine.Lock(path), tFileLock::tResult::kLocked);
  for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
}

TEST(FileLock, TwoDescriptionsInOneProcessExcludeEachOther) {
  tTempFolder temp;
  temp.Write("f", "");
  tFileLock first;
  tFileLock second;
  ASSERT_EQ(first.Lock(temp / "f"), tFileLock::tResult::kLocked);
  EXPECT_EQ(second.Lock(temp / "F"), tFileLock::tResult::kHeld);
  first.Unlock();
  EXPECT_EQ(second.Lock(temp / "F"), tFileLock::tResult::kLocked);
}

TEST(FileLock, FailsForMissingFileOrFolder) {
  tTempFolder temp;
  temp.MakeDir("d");
  tFileLock lock;
  EXPECT_EQ(lock.Lock(temp / "missing"), tFileLock::tResult::kFailed);
  EXPECT_EQ(lock.Lock(temp / "d"), tFileLock::tResult::kFailed);
  EXPECT_FALSE(lock.IsLocked());
}

}  // namespace
