#include "platform/os/file_search.h"

#include <gtest/gtest.h>

#include "platform/os/file_ops.h"
#include "tests/support/temp_folder.h"

namespace file_search_test {

namespace {

TEST(WildcardMatch, WindowsRules) {
  struct tCase {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const tCase cases[] = {
      {"*.*", "ddent.dbf", true},
      {"*.*", "readme", true},
      {"*", "a.b.c", true},
      {"*.DBF", "ddent.dbf", true},
      {"*.dbf", "DDENT.DBF", true},
      {"*.DBF", "ddent.fpt", false},
      {"*.DBF", "dbf", false},
      {"dd*.dbf", "ddglb.dbf", true},
      {"dd*.dbf", "xddglb.dbf", false},
      {"?.txt", "a.txt", true},
      {"?.txt", "ab.txt", false},
      {"?.txt", ".txt", false},
      {"m??.dsp", "m12.dsp", true},
      {"m*1.dsp", "m0001.dsp", true},
      {"*.", "readme", true},
      {"*.", "a.txt", false},
      {"ab*.*", "abc", true},
      {"ab*.*", "xab", false},
      {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "aXbYbZ", false},
      {"exact.txt", "EXACT.TXT", true},
      {"\xC3\xA4*.txt", "\xC3\x84nderung.TXT", true},
      {"", "a", false},
  };
  for (const tCase& c : cases)
    EXPECT_EQ(wildcard_match(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
}

TEST(FindEntries, ListsMatchesSortedWithAttributes) {
  tTempFolder temp;
  temp.MakeDir("Tables");
  temp.Write("Tables/DDENT.DBF", "");
  temp.Write("Tables/ddglb.dbf", "");
  temp.Write("Tables/ddglb.fpt", "");
  temp.MakeDir("Tables/sub.dbf");

  std::vector<tDirEntry> entries;
  ASSERT_TRUE(find_entries(temp.Path() + "\\TABLES\\*.DBF", entries));
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, "DDENT.DBF");
  EXPECT_EQ(entries[1].name, "ddglb.dbf");
  EXPECT_EQ(entries[2].name, "sub.dbf");
  EXPECT_FALSE(entries[1].isDir);
  EXPECT_EQ(entries[1].attributes, kAttrArchive);
  EXPECT_TRUE(entries[2].isDir);

  ASSERT_TRUE(find_entries(temp.Path() + "\\tables\\DDGLB.DBF", entries));  // no wildcard
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "ddglb.dbf");

  ASSERT_TRUE(find_entries(temp.Path() + "\\tables\\*.xyz", entries));
  EXPECT_TRUE(entries.empty());
  EXPECT_FALSE(find_entries(temp.Path() + "\\missing\\*.*", entries));
}

}  // namespace

}  // namespace file_search_test
