#include "platform/os/path.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/os/file_ops.h"
#include "tests/support/temp_folder.h"

namespace path_test {

namespace {

namespace fs = std::filesystem;

TEST(NativePath, SeparatorsAndDrivePrefix) {
  struct tCase {
    const char* in;
    const char* out;
  };
  const tCase cases[] = {
      {"a\\b\\c.dbf", "a/b/c.dbf"},
      {"a/b\\c", "a/b/c"},
      {"C:\\models\\m1\\", "/models/m1/"},
      {"c:readme.txt", "readme.txt"},
      {"\\\\srv\\share\\x", "/srv/share/x"},
      {"a\\\\b//c", "a/b/c"},
      {"", ""},
      {"1:x", "1:x"},  // not a drive letter
  };
  for (const tCase& c : cases) EXPECT_EQ(native_path(c.in), c.out) << c.in;
}

TEST(ResolvePath, FindsComponentsCaseInsensitively) {
  tTempFolder temp;
  temp.MakeDir("Models");
  temp.MakeDir("Models/m1");
  temp.Write("Models/m1/ddglb.dbf", "x");

  // Written as the Windows code writes it: backslashes, drive prefix, other case.
  const std::string windows = "C:" + temp.Path() + "\\MODELS\\M1\\DDGLB.DBF";
  EXPECT_EQ(resolve_path(windows), temp / "Models/m1/ddglb.dbf");
  EXPECT_EQ(read_file(resolve_path(windows)), "x");
  // An exact spelling is taken as it is.
  EXPECT_EQ(resolve_path(temp / "Models/m1/ddglb.dbf"), temp / "Models/m1/ddglb.dbf");
  // A missing name keeps the caller's spelling, and so does all that follows it.
  EXPECT_EQ(resolve_path(temp.Path() + "\\models\\New\\Sub\\A.txt"), temp / "Models/New/Sub/A.txt");
  // A trailing separator stays.
  EXPECT_EQ(resolve_path(temp.Path() + "\\models\\"), temp / "Models/");
}

TEST(ResolvePath, PrefersExactNameThenFirstInByteOrder) {
  tTempFolder temp;
  temp.Write("b.txt", "lower");
  temp.Write("B.TXT", "upper");
  temp.Write("B.txt", "mixed");
  EXPECT_EQ(resolve_path(temp / "b.txt"), temp / "b.txt");
  EXPECT_EQ(resolve_path(temp / "b.Txt"), temp / "B.TXT");  // "B.TXT" < "B.txt" < "b.txt"
}

TEST(ResolvePath, NonAsciiNamesFoldToo) {
  tTempFolder temp;
  temp.Write("\xC3\xA4nderung.txt", "x");  // "änderung.txt"
  EXPECT_EQ(resolve_path(temp / "\xC3\x84NDERUNG.TXT"), temp / "\xC3\xA4nderung.txt");
}

TEST(FolderNames, OneListingAnswersAsResolvePathDoes) {
  tTempFolder temp;
  temp.Write("b.txt", "lower");
  temp.Write("B.TXT", "upper");
  temp.Write("B.txt", "mixed");
  temp.Write("\xC3\xA4nderung.txt", "x");
  temp.MakeDir("Sub");
  const tFolderNames names(temp.Path());
  ASSERT_TRUE(names.IsListed());
  for (const char* asked : {"b.txt", "b.Txt", "B.TXT", "\xC3\x84NDERUNG.TXT", "sub", "missing.dbf"}) {
    const std::string resolved = resolve_path(temp / asked);
    const std::string expected =
        fs::exists(resolved) ? fs::path(resolved).filename().string() : std::string();
    EXPECT_EQ(names.Find(asked), expected) << asked;
  }
  // names the caller makes join the listing, the first in byte order still answering
  tFolderNames grown(temp.Path());
  grown.Add("MISSING.DBF");
  grown.Add("A.TXT");
  EXPECT_EQ(grown.Find("missing.dbf"), "MISSING.DBF");
  EXPECT_EQ(grown.Find("b.Txt"), "B.TXT");
  EXPECT_FALSE(tFolderNames(temp / "no such folder").IsListed());
}

TEST(AbsolutePath, FoldsDotsAgainstCurrentFolder) {
  tTempFolder temp;
  temp.MakeDir("a");
  const std::string saved = current_directory();
  ASSERT_TRUE(set_current_directory(temp.Path()));
  EXPECT_EQ(absolute_path("A\\.\\b\\..\\c.txt"), temp / "a/c.txt");
  EXPECT_EQ(absolute_path("\\x\\..\\..\\y"), "/y");
  EXPECT_EQ(absolute_path(""), "");
  ASSERT_TRUE(set_current_directory(saved));
}

TEST(SafeFileName, RefusesPathsAndControls) {
  struct tCase {
    const char* name;
    bool safe;
  };
  const tCase cases[] = {
      {"model1.dsp", true}, {"Diagram 2", true}, {"..x", true},         {"\xC3\xA4.txt", true},
      {"", false},          {".", false},        {"..", false},         {"a/b", false},
      {"a\\b", false},      {"C:x", false},      {"a\tb", false},       {"a\nb", false},
      {"\x7f", false},      {"../etc", false},   {"\\\\srv\\x", false},
  };
  for (const tCase& c : cases) EXPECT_EQ(is_safe_file_name(c.name), c.safe) << c.name;
}

}  // namespace

}  // namespace path_test
