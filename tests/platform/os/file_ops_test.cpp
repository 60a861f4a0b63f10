#include "platform/os/file_ops.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "tests/support/temp_folder.h"

namespace file_ops_test {

namespace {

timespec write_time_of(const std::string& path) {
  struct stat info {};
  stat(path.c_str(), &info);
  return info.st_mtim;
}

void set_write_time(const std::string& path, time_t seconds, long nanoseconds) {
  const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
  utimensat(AT_FDCWD, path.c_str(), times, 0);
}

TEST(CopyFile, KeepsBytesAndModificationTime) {
  tTempFolder temp;
  temp.Write("DDENT.DBF", std::string(100000, 'q') + "end");
  set_write_time(temp / "DDENT.DBF", 1000000000, 123456789);

  // Source found case-insensitively; the target takes the name as written.
  ASSERT_TRUE(copy_file(temp.Path() + "\\ddent.dbf", temp.Path() + "\\Copy.DBF", false));
  EXPECT_EQ(read_file(temp / "Copy.DBF"), read_file(temp / "DDENT.DBF"));
  const timespec copied = write_time_of(temp / "Copy.DBF");
  EXPECT_EQ(copied.tv_sec, 1000000000);
  EXPECT_EQ(copied.tv_nsec, 123456789);
}

TEST(CopyFile, ReplacesOrKeepsAnExistingTarget) {
  tTempFolder temp;
  temp.Write("a", "new");
  temp.Write("b", "old");
  EXPECT_FALSE(copy_file(temp / "a", temp / "b", true));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(read_file(temp / "b"), "old");
  EXPECT_TRUE(copy_file(temp / "a", temp / "B", false));  // "B" finds "b"
  EXPECT_EQ(read_file(temp / "b"), "new");
}

TEST(CopyFile, FailsForMissingSourceOrFolderTarget) {
  tTempFolder temp;
  temp.MakeDir("d");
  temp.Write("a", "x");
  EXPECT_FALSE(copy_file(temp / "missing", temp / "b", false));
  EXPECT_EQ(win32_error_from_errno(errno), kErrorFileNotFound);
  EXPECT_FALSE(copy_file(temp / "a", temp / "d", false));
  EXPECT_FALSE(copy_file(temp / "d", temp / "c", false));
  EXPECT_FALSE(path_exists(temp / "c"));
}

TEST(MoveFile, RefusesExistingTarget) {
  tTempFolder temp;
  temp.Write("a", "1");
  temp.Write("b", "2");
  EXPECT_FALSE(move_file(temp / "a", temp / "B"));
  EXPECT_EQ(read_file(temp / "a"), "1");
  EXPECT_TRUE(move_file(temp / "A", temp / "c"));
  EXPECT_FALSE(path_exists(temp / "a"));
  EXPECT_EQ(read_file(temp / "c"), "1");
  // A change of case only renames; the same spelling is an existing target.
  EXPECT_FALSE(move_file(temp / "c", temp / "c"));
  EXPECT_TRUE(move_file(temp / "c", temp.Path() + "\\C"));
  EXPECT_EQ(read_file(temp / "C"), "1");
  struct stat info = {};
  EXPECT_NE(lstat((temp / "c").c_str(), &info), 0);
}

TEST(Folders, CreateRemoveAndTreesWithoutFollowingLinks) {
  tTempFolder temp;
  tTempFolder outside;
  outside.Write("keep.txt", "k");

  ASSERT_TRUE(make_directory(temp / "Tree"));
  ASSERT_TRUE(make_directory(temp.Path() + "\\TREE\\Sub"));
  temp.Write("Tree/Sub/f.txt", "x");
  temp.Write("Tree/g.txt", "y");
  ASSERT_EQ(symlink(outside.Path().c_str(), (temp / "Tree/link").c_str()), 0);
  EXPECT_FALSE(remove_directory(temp / "tree"));  // not empty
  EXPECT_TRUE(is_directory(temp / "tree\\sub"));

  EXPECT_TRUE(remove_tree(temp / "tree", false));
  EXPECT_FALSE(path_exists(temp / "Tree"));
  EXPECT_EQ(read_file(outside / "keep.txt"), "k");
}

TEST(Folders, RemoveTreeCanKeepReadOnlyFiles) {
  tTempFolder temp;
  temp.MakeDir("t");
  temp.Write("t/ro", "x");
  temp.Write("t/rw", "y");
  ASSERT_TRUE(set_read_only(temp / "t/ro", true));
  EXPECT_FALSE(remove_tree(temp / "t", true));
  EXPECT_TRUE(path_exists(temp / "t/ro"));
  EXPECT_FALSE(path_exists(temp / "t/rw"));
}

TEST(FileStatus, AttributesAndDeletion) {
  tTempFolder temp;
  temp.Write("f", "abc");
  temp.Write(".hidden", "");
  temp.MakeDir("d");
  tFileStatus status;
  ASSERT_TRUE(file_status(temp / "F", status));
  EXPECT_EQ(status.size, 3u);
  EXPECT_EQ(status.attributes, kAttrArchive);
  ASSERT_TRUE(file_status(temp / "d", status));
  EXPECT_EQ(status.attributes, kAttrDirectory);
  ASSERT_TRUE(file_status(temp / ".hidden", status));
  EXPECT_EQ(status.attributes, kAttrArchive | kAttrHidden);

  ASSERT_TRUE(set_read_only(temp / "f", true));
  ASSERT_TRUE(file_status(temp / "f", status));
  EXPECT_EQ(status.attributes, kAttrArchive | kAttrReadOnly);
  EXPECT_FALSE(delete_file(temp / "f"));  // read-only files stay, as on Windows
  ASSERT_TRUE(set_read_only(temp / "f", false));
  EXPECT_TRUE(delete_file(temp / "F"));
  EXPECT_FALSE(delete_file(temp / "d"));
  EXPECT_FALSE(file_status(temp / "f", status));
}

TEST(DosDateTime, PacksLocalTime) {
  std::tm local{};
  local.tm_year = 2004 - 1900;
  local.tm_mon = 2;
  local.tm_mday = 15;
  local.tm_hour = 13;
  local.tm_min = 45;
  local.tm_sec = 31;
  local.tm_isdst = -1;
  const timespec time{mktime(&local), 0};
  uint16_t date = 0;
  uint16_t clock = 0;
  ASSERT_TRUE(dos_date_time(time, date, clock));
  EXPECT_EQ(date, ((2004 - 1980) << 9) | (3 << 5) | 15);
  EXPECT_EQ(clock, (13 << 11) | (45 << 5) | 15);
  EXPECT_FALSE(dos_date_time(timespec{0, 0}, date, clock));  // 1970 is before the DOS epoch
}

}  // namespace

}  // namespace file_ops_test
