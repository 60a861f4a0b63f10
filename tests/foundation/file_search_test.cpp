#include "foundation/file_search.h"

#include <gtest/gtest.h>

#include "platform/os/file_ops.h"
#include "tests/support/temp_folder.h"

namespace file_search_test {

namespace {

TEST(WildCard, ReturnsFilesInNameOrderAndNeverFolders) {
  tTempFolder temp;
  temp.Write("B.dbf", "");
  temp.Write("a.DBF", "");
  temp.Write("c.txt", "");
  temp.MakeDir("d.dbf");
  const std::string pattern = "D:" + temp.Path() + "\\*.dbf";

  tWildCard search(pattern.c_str(), 0);
  EXPECT_STREQ(search.First().Str(), ("D:" + temp.Path() + "\\B.dbf").c_str());
  EXPECT_STREQ(search.Next().Str(), ("D:" + temp.Path() + "\\a.DBF").c_str());
  EXPECT_STREQ(search.Next().Str(), "");
  EXPECT_STREQ(search.Next().Str(), "");  // stays at the end
  // First starts again.
  EXPECT_STREQ(search.First().Str(), ("D:" + temp.Path() + "\\B.dbf").c_str());
}

TEST(WildCard, FilterMatchesAttributesExactly) {
  tTempFolder temp;
  temp.Write("rw.txt", "");
  temp.Write("ro.txt", "");
  temp.MakeDir("dir");
  ASSERT_TRUE(set_read_only(temp / "ro.txt", true));
  const std::string pattern = temp.Path() + "\\*.*";

  tWildCard any(pattern.c_str(), 0);
  EXPECT_STREQ(any.First().Str(), (temp.Path() + "\\ro.txt").c_str());
  EXPECT_STREQ(any.Next().Str(), (temp.Path() + "\\rw.txt").c_str());
  EXPECT_STREQ(any.Next().Str(), "");

  tWildCard archive(pattern.c_str(), 0x20);
  EXPECT_STREQ(archive.First().Str(), (temp.Path() + "\\rw.txt").c_str());
  EXPECT_STREQ(archive.Next().Str(), "");

  tWildCard readOnly(pattern.c_str(), 0x21);
  EXPECT_STREQ(readOnly.First().Str(), (temp.Path() + "\\ro.txt").c_str());
  EXPECT_STREQ(readOnly.Next().Str(), "");
}

TEST(WildCard, MissingFolderOrNoMatchGivesEmpty) {
  tTempFolder temp;
  tWildCard missing((temp.Path() + "\\none\\*.*").c_str(), 0);
  EXPECT_STREQ(missing.First().Str(), "");
  EXPECT_STREQ(missing.Next().Str(), "");
  tWildCard none((temp.Path() + "\\*.dbf").c_str(), 0);
  EXPECT_STREQ(none.First().Str(), "");
  tWildCard closed((temp.Path() + "\\*.dbf").c_str(), 0);
  EXPECT_STREQ(closed.Next().Str(), "");  // no search open yet
}

}  // namespace

}  // namespace file_search_test
