// Program folders: work folders, the in-use test and the free checks of names and folders.

#include "model/globals.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/file.h"
#include "foundation/file_name.h"
#include "model/model_snapshot.h"
#include "platform/os/file_lock.h"
#include "platform/os/file_ops.h"
#include "tests/support/temp_folder.h"

namespace globals_test {

namespace {

TEST(WorkFolder, MadeInTheDataFolderWithoutTempFolderAndInTheTempFolderOtherwise) {
  tTempFolder temp;
  temp.MakeDir("data");
  temp.MakeDir("tmp");
  tGlobals withoutTemp((temp / "data").c_str(), "");
  EXPECT_STREQ(withoutTemp.MakeWorkFolder().Str(), (temp / "data\\~DVTMP01").c_str());
  EXPECT_TRUE(tFileName(tString((temp / "data/~DVTMP01").c_str())).DirExists());

  // No trailing separator on the temporary folder: one is added.
  tGlobals withTemp((temp / "data").c_str(), (temp / "tmp").c_str());
  EXPECT_STREQ(withTemp.MakeWorkFolder().Str(), (temp / "tmp\\~DVTMP01").c_str());
}

TEST(WorkFolder, LeftoverFolderIsClearedAndReused) {
  tTempFolder temp;
  temp.MakeDir("~DVTMP01");
  temp.Write("~DVTMP01/INUSE.LCK", "");  // made with the folder, no longer held
  temp.Write("~DVTMP01/DDENT.DBF", "old");
  temp.MakeDir("~DVTMP01/sub");
  tGlobals globals(temp.Path().c_str(), "");
  EXPECT_STREQ(globals.MakeWorkFolder().Str(), (temp.Path() + "\\~DVTMP01").c_str());
  EXPECT_FALSE(tFileName(tString((temp / "~DVTMP01/DDENT.DBF").c_str())).FileExists());
}

// The work folder of a program that was killed is kept under its rescue name when its working
// copy differs from the model's saved tables, and is offered for that model only; one that
// holds nothing unsaved is cleared and reused as before.
TEST(WorkFolder, ALeftoverWorkingCopyWithUnsavedWorkIsKeptForItsModel) {
  for (const bool changed : {true, false}) {
    SCOPED_TRACE(changed ? "unsaved work" : "nothing unsaved");
    tTempFolder temp;
    temp.MakeDir("Shop");
    temp.MakeDir("work");
    temp.Write("Shop/DDENT.DBF", "saved");
    tGlobals globals(temp.Path().c_str(), (temp / "work").c_str());
    {
      tFileLock holder;  // released as a killed program's lock is
      const tString work = globals.MakeWorkFolder(&holder, (temp / "Shop").c_str());
      ASSERT_STREQ(work.Str(), (temp / "work\\~DVTMP01").c_str());
      ASSERT_TRUE(copy_file(temp / "Shop/DDENT.DBF", temp / "work/~DVTMP01/DDENT.DBF", false));
      if (changed) temp.Write("work/~DVTMP01/DDENT.DBF", "edited");
    }
    tFileLock next;
    EXPECT_STREQ(globals.MakeWorkFolder(&next, (temp / "Other").c_str()).Str(),
                 (temp / "work\\~DVTMP01").c_str());
    EXPECT_EQ(std::filesystem::exists(temp / "work/~DVTMP01~RESCUE/DDENT.DBF"), changed);
    EXPECT_FALSE(std::filesystem::exists(temp / "work/~DVTMP01/DDENT.DBF"));
    EXPECT_TRUE(globals.FindRescuedWork((temp / "Other").c_str()).empty());
    const std::vector<tString> kept = globals.FindRescuedWork((temp / "Shop").c_str());
    ASSERT_EQ(kept.size(), changed ? 1u : 0u);
    if (changed) {
      EXPECT_EQ(std::string(kept[0].Str()), temp / "work/~DVTMP01~RESCUE");
      // A copy whose table does not read as one is not whole: it is refused and stays.
      std::string broken;
      EXPECT_FALSE(tGlobals::RestoreRescuedWork(kept[0], (temp / "Shop").c_str(), &broken));
      EXPECT_EQ(broken, "DDENT");
      EXPECT_EQ(read_file(temp / "Shop/DDENT.DBF"), "saved");
      EXPECT_TRUE(std::filesystem::exists(temp / "work/~DVTMP01~RESCUE/DDENT.DBF"));
      EXPECT_FALSE(std::filesystem::exists(temp / "Shop/OWNER.TXT"))
          << "the work folder's own files stay out";
    }
  }
}

// A program that ended in the middle of a run rewriting its model (a merge) leaves the run's
// snapshot beside the work folder, still marked as running: the next start puts the snapshot
// back before it decides what to keep, so the half-done run is never offered as the user's work.
// The crash path moves the snapshot along with the folder it renames.
TEST(WorkFolder, AnUnfinishedRunIsUndoneBeforeTheWorkIsKept) {
  struct tCase {
    const char* what;
    const char* beforeRun;  // the working copy when the run began
    bool crashed;           // renamed by the crash path, else killed without a word
    bool settled;           // the run had ended (its marker gone)
    const char* kept;       // what the rescued copy holds; "" when nothing is kept
  };
  const tCase cases[] = {
      {"killed mid-run, nothing unsaved before", "saved", false, false, ""},
      {"killed mid-run, edits before it", "edited", false, false, "edited"},
      {"crashed mid-run, edits before it", "edited", true, false, "edited"},
      {"crashed mid-run, nothing unsaved before", "saved", true, false, ""},
      {"killed after the run ended", "saved", false, true, "merged"},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    tTempFolder temp;
    temp.MakeDir("Shop");
    temp.MakeDir("work");
    temp.Write("Shop/DDENT.DBF", "saved");
    tGlobals globals(temp.Path().c_str(), (temp / "work").c_str());
    {
      tFileLock holder;  // released as a killed program's lock is
      ASSERT_STREQ(globals.MakeWorkFolder(&holder, (temp / "Shop").c_str()).Str(),
                   (temp / "work\\~DVTMP01").c_str());
      // The working copy as the model's open made it (times kept), or as the user edited it.
      if (std::string(test.beforeRun) == "saved") {
        ASSERT_TRUE(copy_file(temp / "Shop/DDENT.DBF", temp / "work/~DVTMP01/DDENT.DBF", false));
      } else {
        temp.Write("work/~DVTMP01/DDENT.DBF", test.beforeRun);
      }
      temp.MakeDir("work/~DVTMP01.merge");
      ASSERT_TRUE(copy_file(temp / "work/~DVTMP01/DDENT.DBF", temp / "work/~DVTMP01.merge/DDENT.DBF", false));
      if (!test.settled) temp.Write(std::string("work/~DVTMP01.merge/") + kModelSnapshotRunning, "");
      temp.Write("work/~DVTMP01/DDENT.DBF", "merged");
    }
    if (test.crashed) {
      std::filesystem::rename(temp / "work/~DVTMP01", temp / "work/~DVTMP01~RESCUE");
      std::filesystem::rename(temp / "work/~DVTMP01.merge", temp / "work/~DVTMP01~RESCUE.merge");
    } else {
      tFileLock next;
      ASSERT_STREQ(globals.MakeWorkFolder(&next, (temp / "Other").c_str()).Str(),
                   (temp / "work\\~DVTMP01").c_str());
    }
    const std::vector<tString> kept = globals.FindRescuedWork((temp / "Shop").c_str());
    ASSERT_EQ(kept.size(), *test.kept != '\0' ? 1u : 0u);
    if (!kept.empty()) {
      EXPECT_EQ(read_file(std::string(kept[0].Str()) + "/DDENT.DBF"), test.kept);
    }
    EXPECT_FALSE(std::filesystem::exists(temp / "work/~DVTMP01~RESCUE.merge"));
    EXPECT_EQ(std::filesystem::exists(temp / "work/~DVTMP01.merge"), false);
  }
}

TEST(WorkFolder, FolderThatHoldsAModelIsNeitherClearedNorTaken) {
  tTempFolder temp;
  // Model folders that happen to bear work-folder names: one with its lock file, one holding a
  // commit's journal.
  for (const char* folder : {"~DVTMP01", "~DVTMP02", "~DVTMP03"}) temp.MakeDir(folder);
  temp.Write("~DVTMP01/DDENT.DBF", "model one");
  temp.Write("~DVTMP01/semaphor", "");
  temp.Write("~DVTMP02/DDENT.DBF", "model two");
  temp.Write("~DVTMP02/~DVSAVE.JNL", "DALVO-SWAP 1\nEND\n");
  // Tables alone, without a work folder's lock file: a model whose lock file is gone.
  temp.Write("~DVTMP03/DDENT.DBF", "model three");
  tGlobals globals(temp.Path().c_str(), "");
  EXPECT_STREQ(globals.MakeWorkFolder().Str(), (temp.Path() + "\\~DVTMP04").c_str());
  EXPECT_EQ(read_file(temp / "~DVTMP01/DDENT.DBF"), "model one");
  EXPECT_EQ(read_file(temp / "~DVTMP02/DDENT.DBF"), "model two");
  EXPECT_EQ(read_file(temp / "~DVTMP03/DDENT.DBF"), "model three");
}

TEST(WorkFolder, FolderHeldByThisProgramIsSkippedAndKeepsItsFiles) {
  tTempFolder temp;
  tGlobals globals(temp.Path().c_str(), "");
  tFileLock holder;
  const tString first = globals.MakeWorkFolder(&holder);
  temp.Write("~DVTMP01/DDENT.DBF", "data");
  EXPECT_TRUE(globals.IsFolderInUse(first));
  EXPECT_STREQ(globals.MakeWorkFolder().Str(), (temp.Path() + "\\~DVTMP02").c_str());
  EXPECT_EQ(read_file(temp / "~DVTMP01/DDENT.DBF"), "data");
  holder.Unlock();
  EXPECT_FALSE(globals.IsFolderInUse(first));
}

TEST(WorkFolder, SecondProcessNeitherTakesNorClearsAHeldFolder) {
  tTempFolder temp;
  int ready[2];
  int done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The first copy: holds ~DVTMP01 with a table in it until told to end.
    tGlobals globals(temp.Path().c_str(), "");
    tFileLock holder;
    const bool made = !globals.MakeWorkFolder(&holder).IsEmpty();
    write_file(temp / "~DVTMP01/DDENT.DBF", "first copy");
    char byte = made ? 'y' : 'n';
    [[maybe_unused]] ssize_t n = write(ready[1], &byte, 1);
    n = read(done[0], &byte, 1);
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'y');
  tGlobals globals(temp.Path().c_str(), "");
  tFileLock holder;
  EXPECT_STREQ(globals.MakeWorkFolder(&holder).Str(), (temp.Path() + "\\~DVTMP02").c_str());
  EXPECT_EQ(read_file(temp / "~DVTMP01/DDENT.DBF"), "first copy");
  [[maybe_unused]] ssize_t n = write(done[1], "x", 1);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
}

TEST(WorkFolder, HundredthIsNamedWithThreeDigitsAndNoneIsLeftWhenAllAreHeld) {
  tTempFolder temp;
  tGlobals globals(temp.Path().c_str(), "");
  std::vector<std::unique_ptr<tFileLock>> holders;
  tString last;
  for (int number = 1; number <= tGlobals::kMaxWorkFolders; ++number) {
    holders.push_back(std::make_unique<tFileLock>());
    last = globals.MakeWorkFolder(holders.back().get());
  }
  EXPECT_STREQ(last.Str(), (temp.Path() + "\\~DVTMP100").c_str());
  EXPECT_TRUE(globals.MakeWorkFolder().IsEmpty());
}

TEST(FreeChecks, SupportedDbmsIsExactAndCaseSensitive) {
  struct tCase {
    const char* name;
    bool supported;
  };
  const tCase cases[] = {{"VFP", true},  {"SQL SERVER 2005", true}, {"MAXDB", true},
                         {"vfp", false}, {"Sql Server", false},     {" VFP", false},
                         {"", false},    {"POSTGRES", false}};
  for (const tCase& c : cases) EXPECT_EQ(is_supported_dbms(c.name), c.supported) << c.name;
  int count = 0;
  while (kSupportedDbms[count] != nullptr) ++count;
  EXPECT_EQ(count, 25);
}

TEST(FreeChecks, Identifiers) {
  struct tCase {
    const char* name;
    bool blanks;
    bool valid;
  };
  const tCase cases[] = {
      {"Customer", false, true}, {"Cust_2", false, true},     {"_Cust", false, false},
      {"2Cust", false, false},   {"Cust Name", false, false}, {"Cust Name", true, true},
      {"Cust   ", false, true},  {" Cust", true, false},      {"   ", true, false},
      {"", false, false},        {"Cust-Name", false, false}, {"Größe", false, true},
  };
  for (const tCase& c : cases) EXPECT_EQ(is_valid_identifier(c.name, c.blanks), c.valid) << c.name;
}

TEST(FreeChecks, HasNoneOf) {
  EXPECT_TRUE(has_none_of("abc", "xyz"));
  EXPECT_FALSE(has_none_of("abc", "c"));
  EXPECT_TRUE(has_none_of("  abc  ", " "));  // surrounding blanks left aside
  EXPECT_FALSE(has_none_of("   ", "x"));
}

TEST(FreeChecks, ModelNamesThatCannotBeFolderNamesAreInvalid) {
  struct tCase {
    const char* name;
    bool valid;
  };
  const tCase cases[] = {{"Orders", true},
                         {"Order Entry", true},
                         {"Orders.v2", false},
                         {"..", false},
                         {"   ", false},
                         {"", false},
                         {"a/b", false},
                         {"a\\b", false},
                         {"C:x", false},
                         {"tab\there", false},
                         {"line\nfeed", false},
                         // Named like the program's own folders in the data folder.
                         {"~DVTMP01", false},
                         {"~dvtmp7", false},
                         {"  ~DVTMP100 ", false},
                         {"~DVSAVE", false},
                         {"DVTMP01", true},
                         {"Sales~DVTMP01", true}};
  for (const tCase& c : cases) EXPECT_EQ(is_valid_model_name(c.name), c.valid) << c.name;
}

TEST(FreeChecks, FolderWithOnlySubFoldersCountsAsEmpty) {
  tTempFolder temp;
  temp.MakeDir("only_dirs");
  temp.MakeDir("only_dirs/sub");
  temp.MakeDir("with_file");
  temp.Write("with_file/a.txt", "x");
  EXPECT_TRUE(is_folder_empty((temp / "only_dirs").c_str()));
  EXPECT_FALSE(is_folder_empty((temp / "with_file").c_str()));
}

}  // namespace

}  // namespace globals_test
