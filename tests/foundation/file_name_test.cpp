#include "foundation/file_name.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/file.h"
#include "platform/os/file_ops.h"
#include "tests/support/temp_folder.h"

namespace file_name_test {

namespace {

TEST(FileNameParts, SplitLikeThePathSplitter) {
  struct tCase {
    const char* name;
    const char* drive;
    const char* dir;
    const char* path;
    const char* base;
    const char* ext;
    const char* fileName;
  };
  const tCase cases[] = {
      {"D:\\models\\m1\\ddent.dbf", "D:", "\\models\\m1\\", "D:\\models\\m1\\", "ddent", ".dbf", "ddent.dbf"},
      {"\\readme.txt", "", "\\", "\\", "readme", ".txt", "readme.txt"},
      {"E:readme.txt", "E:", "", "E:", "readme", ".txt", "readme.txt"},
      {"readme.txt", "", "", "", "readme", ".txt", "readme.txt"},
      {"a/b.c/name", "", "a/b.c/", "a/b.c/", "name", "", "name"},
      {"x.tar.gz", "", "", "", "x.tar", ".gz", "x.tar.gz"},
      {"D:\\models\\", "D:", "\\models\\", "D:\\models\\", "", "", ""},
      {"", "", "", "", "", "", ""},
  };
  for (const tCase& c : cases) {
    tFileName name(c.name);
    EXPECT_STREQ(name.GetDrive().Str(), c.drive) << c.name;
    EXPECT_STREQ(name.GetDir().Str(), c.dir) << c.name;
    EXPECT_STREQ(name.GetPath().Str(), c.path) << c.name;
    EXPECT_STREQ(name.GetName().Str(), c.base) << c.name;
    EXPECT_STREQ(name.GetExt().Str(), c.ext) << c.name;
    EXPECT_STREQ(name.GetFileName().Str(), c.fileName) << c.name;
  }
}

TEST(FileNameParts, MakePathAndSetExt) {
  tFileName name;
  name.MakePath("D:\\models", "m1", "dsp");
  EXPECT_STREQ(name.Str(), "D:\\models\\m1.dsp");
  name.MakePath("D:\\models\\", "m1", ".dsp");
  EXPECT_STREQ(name.Str(), "D:\\models\\m1.dsp");
  name.MakePath("", "m1", "");
  EXPECT_STREQ(name.Str(), "m1");

  struct tCase {
    const char* name;
    bool force;
    const char* result;
  };
  // A drive-relative name ("E:m1.dsp") stays relative.
  const tCase cases[] = {
      {"m1.dsp", false, "m1.dsp"},    {"m1", false, "m1.bak"},
      {"m1.dsp", true, "m1.bak"},     {"D:\\x\\m1.dsp", true, "D:\\x\\m1.bak"},
      {"E:m1.dsp", true, "E:m1.bak"},
  };
  for (const tCase& c : cases) {
    tFileName file(c.name);
    file.SetExt(".bak", c.force);
    EXPECT_STREQ(file.Str(), c.result) << c.name;
  }
}

TEST(FileNameExists, FilesFoldersAndWildcards) {
  tTempFolder temp;
  temp.MakeDir("Models");
  temp.Write("Models/ddglb.dbf", "x");
  const std::string base = "C:" + temp.Path();

  struct tCase {
    std::string name;
    bool exists;
    bool fileExists;
    bool dirExists;
  };
  const tCase cases[] = {
      {base + "\\MODELS\\DDGLB.DBF", true, true, false},
      {base + "\\models", true, false, true},
      {base + "\\models\\", true, false, true},
      {base + "\\models\\*.DBF", true, true, false},
      {base + "\\models\\*.fpt", false, false, false},
      {base + "\\missing", false, false, false},
      {"", false, false, false},
  };
  for (const tCase& c : cases) {
    tFileName name(c.name.c_str());
    EXPECT_EQ(name.Exists(), c.exists) << c.name;
    EXPECT_EQ(name.FileExists(), c.fileExists) << c.name;
    EXPECT_EQ(name.DirExists(), c.dirExists) << c.name;
  }
  EXPECT_TRUE(tFileName("D:\\").DirExists());  // a drive root is the root folder
}

TEST(FileNameFullPath, AbsoluteNativeForm) {
  tTempFolder temp;
  tSaveDir guard(temp.Path().c_str());
  EXPECT_STREQ(tFileName("sub\\..\\m1.dsp").FullPath().Str(), (temp / "m1.dsp").c_str());
  EXPECT_STREQ(tFileName("").FullPath().Str(), "");
}

TEST(CreateDirTree, CreatesMissingLevelsAndRefusesExistingFolder) {
  tTempFolder temp;
  temp.MakeDir("a");
  const std::string a = temp.Path() + "\\A";
  EXPECT_FALSE(tFileName::CreateDirTree(a.c_str()));  // exists already
  EXPECT_TRUE(tFileName::CreateDirTree((a + "\\b\\c").c_str()));
  EXPECT_TRUE(is_directory(temp / "a/b/c"));
  EXPECT_TRUE(tFileName::CreateDirTree((temp.Path() + "/x/y/").c_str()));
  EXPECT_TRUE(is_directory(temp / "x/y"));

  // Numbered series: the first call that answers true names a fresh folder.
  int number = 1;
  while (!tFileName::CreateDirTree((temp.Path() + "\\work" + std::to_string(number)).c_str()) && number < 5)
    ++number;
  EXPECT_EQ(number, 1);
  number = 1;
  while (!tFileName::CreateDirTree((temp.Path() + "\\work" + std::to_string(number)).c_str()) && number < 5)
    ++number;
  EXPECT_EQ(number, 2);

  // A level that is a file cannot be created; the levels before it stay.
  temp.Write("a/file", "");
  EXPECT_FALSE(tFileName::CreateDirTree((a + "\\file\\d").c_str()));
}

TEST(CreateDirTree, RelativePathsFromCurrentFolder) {
  tTempFolder temp;
  tSaveDir guard(temp.Path().c_str());
  EXPECT_TRUE(tFileName::CreateDirTree("r1\\r2"));
  EXPECT_TRUE(is_directory(temp / "r1/r2"));
}

TEST(EnsureDir, FolderNamesAndFileNames) {
  tTempFolder temp;
  EXPECT_TRUE(tFileName((temp.Path() + "\\new\\deeper\\").c_str()).EnsureDir());
  EXPECT_TRUE(is_directory(temp / "new/deeper"));
  EXPECT_TRUE(tFileName((temp.Path() + "\\new").c_str()).EnsureDir());
  // A file name whose folder exists: CreateDirTree of an existing folder answers false.
  EXPECT_FALSE(tFileName((temp.Path() + "\\new\\m1.dsp").c_str()).EnsureDir());
}

TEST(SaveDir, ChangesAndRestoresCurrentFolder) {
  tTempFolder temp;
  temp.MakeDir("Inner");
  const std::string before = current_directory();
  {
    tSaveDir guard((temp.Path() + "\\inner\\").c_str());
    EXPECT_EQ(current_directory(), temp / "Inner");
    {
      tSaveDir missing((temp.Path() + "\\nothing").c_str());  // stays where it was
      EXPECT_EQ(current_directory(), temp / "Inner");
    }
    tSaveDir empty("");
    EXPECT_EQ(current_directory(), temp / "Inner");
  }
  EXPECT_EQ(current_directory(), before);
}

TEST(RemoveDirTree, RemovesAllButReadOnlyAndLockedFiles) {
  tTempFolder temp;
  tTempFolder outside;
  outside.Write("keep.txt", "k");
  temp.MakeDir("t");
  temp.MakeDir("t/sub");
  temp.MakeDir("t/sub/deep");
  temp.Write("t/a.dbf", "");
  temp.Write("t/sub/b.txt", "");
  temp.Write("t/sub/deep/c", "");
  ASSERT_EQ(symlink(outside.Path().c_str(), (temp / "t/link").c_str()), 0);
  remove_dir_tree((temp.Path() + "\\T").c_str());
  EXPECT_FALSE(path_exists(temp / "t"));
  EXPECT_EQ(read_file(outside / "keep.txt"), "k");
  // A link given as the folder itself goes, and what it points to stays.
  ASSERT_EQ(symlink(outside.Path().c_str(), (temp / "linked").c_str()), 0);
  remove_dir_tree((temp / "linked\\").c_str());
  EXPECT_EQ(read_file(outside / "keep.txt"), "k");
  struct stat linkInfo;
  EXPECT_NE(lstat((temp / "linked").c_str(), &linkInfo), 0);

  temp.MakeDir("u");
  temp.MakeDir("u/held");
  temp.Write("u/ro", "");
  temp.Write("u/held/lock", "");
  temp.Write("u/gone", "");
  ASSERT_TRUE(set_read_only(temp / "u/ro", true));
  tFile holder((temp / "u/held/lock").c_str());
  ASSERT_TRUE(holder.Open(tFile::kRead));  // no sharing
  remove_dir_tree((temp / "u").c_str());
  EXPECT_TRUE(path_exists(temp / "u/ro"));
  EXPECT_TRUE(path_exists(temp / "u/held/lock"));
  EXPECT_FALSE(path_exists(temp / "u/gone"));
  holder.Close();
  set_read_only(temp / "u/ro", false);
}

TEST(DeleteFilesByExt, OnlyMatchingFilesOfTheFolder) {
  tTempFolder temp;
  temp.Write("a.BAK", "");
  temp.Write("b.bak", "");
  temp.Write("c.dbf", "");
  temp.MakeDir("d.bak");
  temp.MakeDir("sub");
  temp.Write("sub/e.bak", "");
  delete_files_by_ext(temp.Path().c_str(), "bak");
  EXPECT_FALSE(path_exists(temp / "a.BAK"));
  EXPECT_FALSE(path_exists(temp / "b.bak"));
  EXPECT_TRUE(path_exists(temp / "c.dbf"));
  EXPECT_TRUE(path_exists(temp / "d.bak"));
  EXPECT_TRUE(path_exists(temp / "sub/e.bak"));
}

}  // namespace

}  // namespace file_name_test
