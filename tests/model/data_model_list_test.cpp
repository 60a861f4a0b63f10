// The catalog of models: look-ups, adding and removing models, the model locks.

#include "model/data_model_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "foundation/table_descr.h"
#include "tests/model/model_test_support.h"
#include "tests/support/other_user.h"

namespace data_model_list_test {

namespace {

using model_test::append_row;
using model_test::tModelEnvironment;

class DataModelList : public tModelEnvironment {};

TEST_F(DataModelList, FindModelIgnoresCaseAndSurroundingBlanks) {
  append_row(dataFolder + "/CATALOG", {{"NAME", "  Orders "}, {"DIRECTORY", ""}});
  append_row(dataFolder + "/CATALOG", {{"NAME", "Stock"}, {"DIRECTORY", "  /elsewhere/stock  "}});
  tRef<tDataModelList> list(new tDataModelList);
  EXPECT_GT(list->FindModel("ORDERS"), 0);
  EXPECT_GT(list->FindModel(" orders"), 0);
  EXPECT_TRUE(list->IsKnown("stock"));
  EXPECT_FALSE(list->IsKnown("Order"));
  EXPECT_STREQ(list->GetModelFolder("Stock").Str(), "/elsewhere/stock");
  // No directory in the row, or no row: the data folder and the name as given.
  EXPECT_STREQ(list->GetModelFolder("Orders").Str(), (dataFolder + "\\Orders").c_str());
  EXPECT_STREQ(list->GetModelFolder("New One").Str(), (dataFolder + "\\New One").c_str());
}

TEST_F(DataModelList, AddedModelLivesInTheDataFolderWithEmptyDirectoryAndIsLocked) {
  tRef<tDataModelList> list(new tDataModelList);
  ASSERT_TRUE(list->AddModel("Orders", ""));
  EXPECT_TRUE(tFileName(tString((dataFolder + "/Orders").c_str())).DirExists());
  EXPECT_TRUE(list->IsLocked("Orders"));
  EXPECT_TRUE(tFileName(tString((dataFolder + "/Orders/semaphor").c_str())).FileExists());
  const int32_t record = list->FindModel("orders");
  ASSERT_GT(record, 0);
  tRef<tDescriptor> row(list->Catalog()->GetItem(record));
  tString directory;
  ASSERT_TRUE(row->GetField(directory, list->Catalog()->FieldNumber("DIRECTORY")));
  EXPECT_TRUE(directory.Trim().IsEmpty());
  list.Reset(nullptr);

  // Persisted: a new list finds it.
  tRef<tDataModelList> reopened(new tDataModelList);
  EXPECT_TRUE(reopened->IsKnown("ORDERS"));
  EXPECT_TRUE(reopened->RemoveModel("Orders"));
  EXPECT_FALSE(reopened->IsKnown("Orders"));
  EXPECT_FALSE(reopened->RemoveModel("Orders"));
}

// The folder of a new row is written in one form, the native one, whatever separators the
// caller joined it with; the model is found there again.
TEST_F(DataModelList, DirectoryOfANewRowIsWrittenInTheNativeForm) {
  struct tCase {
    const char* name;
    std::string given;
    std::string written;
  };
  const std::string base = temp / "h1";
  const std::vector<tCase> cases = {
      {"Shop", base + "/\\Shop", base + "/Shop"},
      {"Stock", base + "\\sub\\Stock\\", base + "/sub/Stock/"},
      {"Plain", base + "/Plain", base + "/Plain"},
  };
  tRef<tDataModelList> list(new tDataModelList);
  for (const tCase& c : cases) {
    ASSERT_TRUE(list->AddModel(c.name, c.given.c_str())) << c.given;
    tRef<tDescriptor> row(list->Catalog()->GetItem(list->FindModel(c.name)));
    tString directory;
    ASSERT_TRUE(row->GetField(directory, list->Catalog()->FieldNumber("DIRECTORY")));
    EXPECT_EQ(std::string(tString(directory.Trim()).Str()), c.written) << c.given;
    EXPECT_TRUE(tFileName(tString(c.written.c_str())).DirExists()) << c.written;
  }
}

TEST_F(DataModelList, NamesThatCannotBeFolderNamesAreRefusedWithAMessage) {
  tRef<tDataModelList> list(new tDataModelList);
  // The last three are named like the program's work folders, commit staging and journal.
  for (const char* name :
       {"..", "../escape", "a/b", "a\\b", "bad\x01name", "v1.2", "~DVTMP01", " ~dvtmp100", "~DVSAVE"}) {
    const std::size_t before = boxes.Shown().size();
    EXPECT_FALSE(list->AddModel(name, "")) << name;
    ASSERT_EQ(boxes.Shown().size(), before + 1) << name;
    EXPECT_EQ(boxes.Shown().back().text, "Model Name Is Not Valid");
    EXPECT_FALSE(list->IsKnown(name));
  }
  EXPECT_FALSE(tFileName(tString((temp / "escape").c_str())).Exists());
}

TEST_F(DataModelList, NameTheCatalogKnowsInAnyCaseIsRefusedAndTheFirstModelKept) {
  tRef<tDataModelList> list(new tDataModelList);
  ASSERT_TRUE(list->AddModel("Sales", ""));
  temp.Write("data/Sales/DDENT.DBF", "the first model's table");
  for (const char* name : {"SALES", " sales ", "Sales"}) {
    const std::size_t before = boxes.Shown().size();
    EXPECT_FALSE(list->AddModel(name, (temp / "elsewhere").c_str())) << name;
    ASSERT_EQ(boxes.Shown().size(), before + 1) << name;
    EXPECT_EQ(boxes.Shown().back().text,
              std::string("Model ") + tString(tString(name).Trim()).Str() + " already exists");
  }
  EXPECT_FALSE(tFileName(tString((temp / "elsewhere").c_str())).Exists());
  int32_t rows = 0;
  for (int32_t record = list->Catalog()->First(); record > 0; record = list->Catalog()->Skip(record, 1))
    ++rows;
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(read_file(temp / "data/Sales/DDENT.DBF"), "the first model's table");
}

TEST_F(DataModelList, FolderThatCannotBeMadeIsReportedAndNoRowIsWritten) {
  temp.Write("blocker", "a file where the folder should go");
  tRef<tDataModelList> list(new tDataModelList);
  const std::string folder = temp / "blocker/model";
  EXPECT_FALSE(list->AddModel("Orders", folder.c_str()));
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, "Cannot create Directory: " + folder);
  EXPECT_FALSE(list->IsKnown("Orders"));
}

TEST_F(DataModelList, LockTwiceKeepsOneFileAndUnlockOfAnUnheldModelFails) {
  ModelFolder("Orders");
  tRef<tDataModelList> list(new tDataModelList);
  EXPECT_TRUE(list->Lock("Orders"));
  EXPECT_TRUE(list->Lock("Orders"));
  EXPECT_FALSE(list->Unlock("Stock"));
  EXPECT_TRUE(list->Unlock("Orders"));
  EXPECT_FALSE(list->IsLocked("Orders"));
  EXPECT_FALSE(list->Unlock("Orders"));  // one file was held, and it is gone
}

TEST_F(DataModelList, SecondProcessCannotLockAModelThisOneHolds) {
  ModelFolder("Orders");
  tRef<tDataModelList> list(new tDataModelList);
  ASSERT_TRUE(list->Lock("Orders"));
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    tRef<tDataModelList> other(new tDataModelList);
    const bool locked = other->Lock("Orders");
    _exit(locked ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the second process got the lock";

  // Released with the list: another list (another copy) can have it now.
  list.Reset(nullptr);
  tRef<tDataModelList> next(new tDataModelList);
  EXPECT_TRUE(next->Lock("Orders"));
}

// Two users of one data folder: the model one of them holds is refused to the other, whoever made
// the lock file and whatever its mode, so the other gets the clone question and never a writable
// model. Each side runs in a child of its own, as the case says.
TEST_F(DataModelList, ModelHeldByOneUserIsRefusedToAnother) {
  using other_user::tWho;
  if (!other_user::can_switch_users()) GTEST_SKIP() << "needs root to run a list as another user";
  struct tCase {
    const char* what;
    mode_t mode;  // 0: the lock file is made by the first Lock
    tWho holder;
    tWho prober;
  };
  const tCase cases[] = {
      {"lock file made by the holder's Lock", 0, tWho::kSelf, tWho::kUnprivileged},
      {"lock file of an older copy, writable by its owner only", 0644, tWho::kSelf, tWho::kUnprivileged},
      {"held by the user who may only read the lock file", 0644, tWho::kUnprivileged, tWho::kSelf},
      {"read-only lock file, two processes of one user", 0444, tWho::kUnprivileged, tWho::kUnprivileged},
  };
  for (const std::string& folder : {temp.Path(), dataFolder})
    ASSERT_TRUE(other_user::open_folder_to_all(folder));
  int round = 0;
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    const std::string name = "Orders" + std::to_string(++round);
    const std::string folder = ModelFolder(name);
    ASSERT_TRUE(other_user::open_folder_to_all(folder));
    const std::string lockFile = folder + "/semaphor";
    if (test.mode != 0) {
      temp.Write("data/" + name + "/semaphor", "");
      ASSERT_EQ(chmod(lockFile.c_str(), test.mode), 0);
    }
    tRef<tDataModelList> holderList;  // the holder child's copy takes the lock
    other_user::tHolder holder(test.holder, [&] {
      umask(022);
      holderList.Reset(new tDataModelList);
      return holderList->Lock(name.c_str());
    });
    ASSERT_NE(holder.Answer(), 's') << "the holder could not switch users";
    ASSERT_TRUE(holder.Took());
    if (test.mode == 0) {
      struct stat info {};
      ASSERT_EQ(stat(lockFile.c_str(), &info), 0);
      EXPECT_EQ(info.st_mode & 0777, 0666u) << "the other users of the folder must be able to write it";
    }
    const auto probe = [&] {
      tRef<tDataModelList> other(new tDataModelList);
      return other->Lock(name.c_str()) ? 1 : 0;
    };
    EXPECT_EQ(other_user::run_as(test.prober, probe), 0) << "the second user got the lock";
    holder.Release();
    EXPECT_EQ(other_user::run_as(test.prober, probe), 1) << "the lock outlived its holder";
  }
}

TEST_F(DataModelList, MissingCatalogIndexIsRebuilt) {
  std::remove((dataFolder + "/CATALOG.CDX").c_str());
  append_row(dataFolder + "/CATALOG", {{"NAME", "Orders"}});
  tRef<tDataModelList> list(new tDataModelList);
  ASSERT_TRUE(list->Catalog()->IsOpen());
  EXPECT_STREQ(list->Catalog()->TagName().Str(), "CATALOG");
  EXPECT_TRUE(list->IsKnown("orders"));
}

TEST_F(DataModelList, WithoutACatalogTableLookupsFindNothing) {
  std::remove((dataFolder + "/CATALOG.DBF").c_str());
  std::remove((dataFolder + "/CATALOG.CDX").c_str());
  tRef<tDataModelList> list(new tDataModelList);
  EXPECT_FALSE(list->IsKnown("Orders"));
  EXPECT_FALSE(list->RemoveModel("Orders"));
}

}  // namespace

}  // namespace data_model_list_test
