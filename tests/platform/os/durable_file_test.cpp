#include "platform/os/durable_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_folder.h"

namespace durable_file_test {

namespace {

mode_t mode_of(const std::string& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

size_t entries_in(const std::string& folder) {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
  return count;
}

TEST(DurableFile, ReplacesContentKeepsModeAndLeavesNoTemporary) {
  tTempFolder temp;
  temp.Write("dalvo.ini", "old");
  ::chmod((temp / "dalvo.ini").c_str(), 0600);

  ASSERT_TRUE(write_file_durably(temp / "dalvo.ini", "[Section]\nkey=value\n"));
  EXPECT_EQ(read_file(temp / "dalvo.ini"), "[Section]\nkey=value\n");
  EXPECT_EQ(mode_of(temp / "dalvo.ini"), 0600u);
  EXPECT_EQ(entries_in(temp.Path()), 1u);

  ASSERT_TRUE(write_file_durably(temp / "new.bin", std::string("\0\1\2", 3)));
  EXPECT_EQ(read_file(temp / "new.bin"), std::string("\0\1\2", 3));
}

TEST(DurableFile, FailureLeavesTheTargetAsItWas) {
  tTempFolder temp;
  temp.Write("keep", "whole");
  // A folder in place of the target: the rename must fail and nothing may change.
  std::filesystem::create_directory(temp / "folder");
  EXPECT_FALSE(write_file_durably(temp / "folder", "x"));
  EXPECT_TRUE(std::filesystem::is_directory(temp / "folder"));
  EXPECT_FALSE(write_file_durably(temp / "missing/sub/file", "x"));
  EXPECT_EQ(entries_in(temp.Path()), 2u);

  temp.Write("staged", "new");
  EXPECT_FALSE(replace_file_durably(temp / "staged", temp / "missing/file"));
  EXPECT_FALSE(std::filesystem::exists(temp / "staged"));
  EXPECT_EQ(read_file(temp / "keep"), "whole");
}

// A writer killed at any moment leaves the target whole: old or new, never cut.
TEST(DurableFile, KilledWriterLeavesOldOrNewContent) {
  tTempFolder temp;
  const std::string target = temp / "table.cdx";
  const std::string oldContent(1 << 20, 'o');
  const std::string newContent(1 << 20, 'n');
  for (int round = 0; round < 20; ++round) {
    ASSERT_TRUE(write_file_durably(target, oldContent));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) {
        write_file_durably(target, newContent);
        write_file_durably(target, oldContent);
      }
    }
    ::usleep(static_cast<useconds_t>(1000 + round * 1500));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    const std::string seen = read_file(target);
    EXPECT_TRUE(seen == oldContent || seen == newContent)
        << "round " << round << ": " << seen.size() << " bytes";
  }
}

// The names of the folder's entries that are staging names.
std::vector<std::string> staging_in(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (is_staging_name(name)) names.push_back(name);
  }
  return names;
}

// Whether a writer holds the staging file: its whole-file lock is taken (a file between its
// making and its lock is not yet held, and a clean-up may rightly take it).
bool staging_held(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  const bool held = ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
  ::close(fd);
  return held;
}

// Runs the writer over and over in a child and stops it while a staging file of the folder
// exists and is held; the child's id, stopped (not yet killed), or -1 when none was seen.
pid_t stop_while_staging(const std::string& folder, const std::function<void()>& writer) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    for (;;) writer();
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    if (staging_in(folder).empty()) continue;
    ::kill(child, SIGSTOP);
    int status = 0;
    ::waitpid(child, &status, WUNTRACED);
    const std::vector<std::string> staging = staging_in(folder);
    if (staging.size() == 1 && staging_held(folder + "/" + staging.front()))
      return child;  // stopped half way through a write
    ::kill(child, SIGCONT);
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  return -1;
}

void kill_stopped(pid_t child) {
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
}

// A writer killed half way leaves its staging file; the next write of that target and the next
// copy into the folder take the leftovers of their own names away and never a user's file.
TEST(DurableFile, LeftoversOfAKilledWriterGoWithTheNextWrite) {
  const std::string big(8 << 20, 'x');
  struct tCase {
    const char* what;
    std::function<void(const tTempFolder&)> write;
  };
  const tCase cases[] = {
      {"write", [&big](const tTempFolder& temp) { write_file_durably(temp / "dalvo.INI", big); }},
      {"copy",
       [](const tTempFolder& temp) { copy_file_durably(temp / "src/diagram.erd", temp / "diagram.erd"); }},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    tTempFolder temp;
    temp.MakeDir("src");
    temp.Write("src/diagram.erd", big);
    // Names close to the staging names that belong to the user.
    const std::vector<std::string> userFiles = {"dalvo.INI.backup", "dalvo.INI.~dvnew.toolong1",
                                                ".copy.txt",        "notes.~dvnew.",
                                                ".~dvcopy.ab-cde",  "dalvo.INI.abc123"};
    for (const std::string& name : userFiles) temp.Write(name, "mine");
    const pid_t child = stop_while_staging(temp.Path(), [&] { test.write(temp); });
    ASSERT_GT(child, 0) << "the writer was never caught half way";
    kill_stopped(child);
    ASSERT_EQ(staging_in(temp.Path()).size(), 1u);

    test.write(temp);
    EXPECT_TRUE(staging_in(temp.Path()).empty());
    for (const std::string& name : userFiles) EXPECT_EQ(read_file(temp / name), "mine") << name;
  }
}

// A staging file that a live writer holds is not a leftover: a clean-up leaves it, and the
// writer's file becomes the target whole once it goes on.
TEST(DurableFile, AHeldStagingFileIsNotTakenAway) {
  tTempFolder temp;
  const std::string big(8 << 20, 'n');
  const pid_t child = stop_while_staging(temp.Path(), [&] {
    write_file_durably(temp / "table.cdx", big);
    ::_exit(0);
  });
  ASSERT_GT(child, 0);
  EXPECT_EQ(remove_staging_leftovers(temp.Path()), 0u);
  EXPECT_EQ(staging_in(temp.Path()).size(), 1u);
  ::kill(child, SIGCONT);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(read_file(temp / "table.cdx"), big);
  EXPECT_TRUE(staging_in(temp.Path()).empty());
  // With the writer gone, the folder's leftovers of every pattern are removed.
  for (const char* name : {"a.~dvnew.Ab12cd", ".~dvcopy.x1Y2z3", ".copy.QWErty", "~DVSAVE.JNL.a1b2c3"})
    temp.Write(name, "left");
  EXPECT_EQ(remove_staging_leftovers(temp.Path()), 4u);
  EXPECT_TRUE(staging_in(temp.Path()).empty());
}

TEST(DurableFile, StagingNames) {
  struct tCase {
    const char* name;
    bool staging;
  };
  const tCase cases[] = {
      {"dalvo.INI.~dvnew.Ab12cd", true}, {".~dvcopy.x1Y2z3", true},    {".copy.QWErty", true},
      {"~DVSAVE.JNL.a1b2c3", true},      {"dalvo.INI.a1b2c3", false},  {".copy.ab-def", false},
      {".~dvcopy.abcdefg", false},       {"dalvo.INI.~dvnew.", false}, {"~DVSAVE.JNL", false},
      {".~dvnew.abcdef", false},         {"~DV.abcdef", false},        {"report.txt", false},
  };
  for (const tCase& test : cases) EXPECT_EQ(is_staging_name(test.name), test.staging) << test.name;
}

// A read-only settings file stays read-only and unchanged; a link is written through.
TEST(DurableFile, ReadOnlyTargetsAreRefusedAndLinksWrittenThrough) {
  tTempFolder temp;
  temp.Write("locked.ini", "old");
  ::chmod((temp / "locked.ini").c_str(), 0444);
  errno = 0;
  EXPECT_FALSE(write_file_durably(temp / "locked.ini", "new"));
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(read_file(temp / "locked.ini"), "old");
  EXPECT_EQ(mode_of(temp / "locked.ini"), 0444u);

  temp.MakeDir("real");
  temp.Write("real/dalvo.INI", "old");
  ::chmod((temp / "real/dalvo.INI").c_str(), 0640);
  std::filesystem::create_symlink("real/dalvo.INI", temp / "dalvo.INI");
  ASSERT_TRUE(write_file_durably(temp / "dalvo.INI", "new"));
  EXPECT_TRUE(std::filesystem::is_symlink(temp / "dalvo.INI"));
  EXPECT_EQ(read_file(temp / "real/dalvo.INI"), "new");
  EXPECT_EQ(mode_of(temp / "real/dalvo.INI"), 0640u);
  // A link to a file not made yet makes it where the link points.
  std::filesystem::create_symlink(temp / "real/new.INI", temp / "new.INI");
  ASSERT_TRUE(write_file_durably(temp / "new.INI", "first"));
  EXPECT_TRUE(std::filesystem::is_symlink(temp / "new.INI"));
  EXPECT_EQ(read_file(temp / "real/new.INI"), "first");
  EXPECT_EQ(entries_in(temp / "real"), 2u);
}

TEST(DurableFile, FolderOf) {
  EXPECT_EQ(folder_of("/a/b/c"), "/a/b");
  EXPECT_EQ(folder_of("/c"), "/");
  EXPECT_EQ(folder_of("c"), ".");
}

}  // namespace

}  // namespace durable_file_test
