#include "platform/os/durable_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_folder.h"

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

TEST(DurableFile, FolderOf) {
  EXPECT_EQ(folder_of("/a/b/c"), "/a/b");
  EXPECT_EQ(folder_of("/c"), "/");
  EXPECT_EQ(folder_of("c"), ".");
}

}  // namespace
