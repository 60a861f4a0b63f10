#include "platform/os/file_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/other_user.h"
#include "tests/support/temp_folder.h"

namespace file_lock_test {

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

// A lock file of any mode, held by one user, keeps out every other open: another user's, and a
// second process of the same user when the file is one neither may write. The holder and the
// probe each run in a child of their own, as the case says.
TEST(FileLock, HeldLockFileExcludesOtherUsersAndReadOnlyOpeners) {
  using other_user::tWho;
  if (!other_user::can_switch_users()) GTEST_SKIP() << "needs root to run the probes as another user";
  struct tCase {
    const char* what;
    mode_t mode;  // 0: made by create_lock_file
    tWho holder;
    tWho prober;
  };
  const tCase cases[] = {
      {"a lock file made here, held by its maker, probed by another user", 0, tWho::kSelf,
       tWho::kUnprivileged},
      {"another user's lock file, held by its owner", 0644, tWho::kSelf, tWho::kUnprivileged},
      {"another user's lock file, held by the user who may only read it", 0644, tWho::kUnprivileged,
       tWho::kSelf},
      {"a read-only lock file, two processes of one user", 0444, tWho::kUnprivileged, tWho::kUnprivileged},
      {"a read-only lock file, held by its owner", 0444, tWho::kSelf, tWho::kUnprivileged},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    tTempFolder temp;
    ASSERT_TRUE(other_user::open_folder_to_all(temp.Path()));
    const std::string path = temp / "semaphor";
    if (test.mode == 0) {
      const mode_t previous = umask(022);
      ASSERT_TRUE(create_lock_file(temp.Path() + "\\semaphor"));
      umask(previous);
    } else {
      temp.Write("semaphor", "");
      ASSERT_EQ(chmod(path.c_str(), test.mode), 0);
    }
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    if (test.mode == 0) {
      EXPECT_EQ(info.st_mode & 0777, 0666u) << "every user must be able to write it";
    }

    tFileLock childLock;  // the holder child's own copy holds the lock
    other_user::tHolder holder(test.holder,
                               [&] { return childLock.Lock(path) == tFileLock::tResult::kLocked; });
    ASSERT_NE(holder.Answer(), 's') << "the holder could not switch users";
    ASSERT_TRUE(holder.Took());
    const auto probe = [&] {
      tFileLock other;
      const bool heldSeen = lock_held_elsewhere(path);
      const tFileLock::tResult result = other.Lock(path);
      if (result == tFileLock::tResult::kHeld && heldSeen && !other.IsLocked()) return 0;
      return result == tFileLock::tResult::kLocked ? 1 : 2;
    };
    EXPECT_EQ(other_user::run_as(test.prober, probe), 0) << "the second open got the lock or failed";
    holder.Release();
    EXPECT_EQ(other_user::run_as(test.prober, probe), 1) << "the lock outlived its holder";
  }
}

TEST(FileLock, LockFileThatExistsIsNotReplaced) {
  tTempFolder temp;
  temp.Write("semaphor", "kept");
  ASSERT_EQ(chmod((temp / "semaphor").c_str(), 0600), 0);
  EXPECT_TRUE(create_lock_file(temp / "semaphor"));
  EXPECT_EQ(read_file(temp / "semaphor"), "kept");
  struct stat info {};
  ASSERT_EQ(stat((temp / "semaphor").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);  // another user's choice of mode stays
  EXPECT_FALSE(create_lock_file(temp / "missing/semaphor"));
}

}  // namespace

}  // namespace file_lock_test
