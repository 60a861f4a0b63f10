// A program folder filled from an older installation: the user's tables moved to their old names,
// the new ones copied in, the upgrade program run there, the user's own files kept.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "app/program_folder.h"
#include "tests/support/temp_folder.h"

namespace program_folder_upgrade_test {

namespace {

namespace fs = std::filesystem;

class tProgramFolderUpgrade : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(data_);
    Install(1000000000, "v1");
    std::string message;
    ASSERT_TRUE(prepare_program_folder(home_, data_, upgrade_, message)) << message;
    ASSERT_TRUE(message.empty()) << message;
    // The user's own state since the first start.
    write_file(home_ + "/ddm.dbf", "ddm with the user's attributes");
    write_file(home_ + "/catalog.dbf", "the user's models");
    write_file(home_ + "/dalvo.ini", "[Settings]");
  }

  // The installation data of one version, every file dated at seconds.
  void Install(time_t seconds, const std::string& version) {
    for (const char* name : {"ddm.dbf", "ddm.CDX", "ddl.dbf", "ddl.FPT", "dddbms.dbf", "catalog.dbf"}) {
      write_file(data_ + "/" + name, std::string(name) + " " + version);
      const timespec times[2] = {{seconds, 0}, {seconds, 0}};
      utimensat(AT_FDCWD, (data_ + "/" + name).c_str(), times, 0);
    }
  }

  // The upgrade program's stand-in: notes where it ran and what it found, ends with exitCode.
  void UpgradeProgram(int exitCode) {
    upgrade_ = folder_.WriteScript("dictupgrade",
                                   "pwd > ran; cat old_ddm.dbf >> ran; exit " + std::to_string(exitCode));
  }

  tTempFolder folder_;
  std::string data_ = folder_ / "share";
  std::string home_ = folder_ / "home";
  std::string upgrade_ = folder_ / "no-upgrade-program";
};

TEST_F(tProgramFolderUpgrade, TheSameInstallationOnlyFillsWhatIsMissing) {
  fs::remove(home_ + "/ddl.FPT");
  std::string message;
  ASSERT_TRUE(prepare_program_folder(home_, data_, upgrade_, message)) << message;
  EXPECT_EQ(read_file(home_ + "/ddm.dbf"), "ddm with the user's attributes");
  EXPECT_EQ(read_file(home_ + "/ddl.FPT"), "ddl.FPT v1");
  EXPECT_FALSE(fs::exists(home_ + "/old_ddm.dbf"));
}

TEST_F(tProgramFolderUpgrade, ANewerInstallationMovesCopiesAndRunsTheUpgrade) {
  Install(2000000000, "v2");
  UpgradeProgram(0);
  std::string message;
  ASSERT_TRUE(prepare_program_folder(home_, data_, upgrade_, message)) << message;
  EXPECT_TRUE(message.empty()) << message;
  EXPECT_EQ(read_file(home_ + "/old_ddm.dbf"), "ddm with the user's attributes");
  EXPECT_EQ(read_file(home_ + "/old_ddm.cdx"), "ddm.CDX v1");
  EXPECT_EQ(read_file(home_ + "/old_ddl.fpt"), "ddl.FPT v1");
  EXPECT_EQ(read_file(home_ + "/ddm.dbf"), "ddm.dbf v2");
  EXPECT_EQ(read_file(home_ + "/dddbms.dbf"), "dddbms.dbf v2");
  EXPECT_EQ(read_file(home_ + "/catalog.dbf"), "the user's models");
  EXPECT_EQ(read_file(home_ + "/dalvo.ini"), "[Settings]");
  EXPECT_EQ(read_file(home_ + "/ran"), fs::canonical(home_).string() + "\nddm with the user's attributes");
  EXPECT_EQ(read_file(home_ + "/" + kInstallationStampName), installation_stamp(data_));
  EXPECT_FALSE(fs::exists(home_ + "/installation.pending"));

  // The next start of the same installation runs nothing again.
  fs::remove(home_ + "/ran");
  ASSERT_TRUE(prepare_program_folder(home_, data_, upgrade_, message)) << message;
  EXPECT_FALSE(fs::exists(home_ + "/ran"));
}

TEST_F(tProgramFolderUpgrade, AFailedCarryOverIsReportedAndTheOldCopiesStay) {
  Install(2000000000, "v2");
  UpgradeProgram(1);
  std::string message;
  ASSERT_TRUE(prepare_program_folder(home_, data_, upgrade_, message));
  EXPECT_NE(message.find("dictupgrade.log"), std::string::npos) << message;
  EXPECT_EQ(read_file(home_ + "/old_ddm.dbf"), "ddm with the user's attributes");
}

// A start cut short after the moves must not move the new tables over the user's old copies.
TEST_F(tProgramFolderUpgrade, AStartCutShortAfterTheMovesKeepsTheOldCopies) {
  Install(2000000000, "v2");
  UpgradeProgram(0);
  fs::rename(home_ + "/ddm.dbf", home_ + "/old_ddm.dbf");
  fs::rename(home_ + "/ddm.CDX", home_ + "/old_ddm.CDX");
  write_file(home_ + "/installation.pending", installation_stamp(data_));
  write_file(home_ + "/ddm.dbf", "ddm.dbf v2, copied before the cut");
  std::string message;
  ASSERT_TRUE(prepare_program_folder(home_, data_, upgrade_, message)) << message;
  EXPECT_EQ(read_file(home_ + "/old_ddm.dbf"), "ddm with the user's attributes");
  EXPECT_EQ(read_file(home_ + "/ddm.dbf"), "ddm.dbf v2");

  // Cut short during the moves of the next installation (nothing noted yet): the data file of the
  // table had moved, its memo file not; an earlier old memo file is still there.
  Install(2100000000, "v3");
  write_file(home_ + "/ddl.dbf", "ddl the user had");
  write_file(home_ + "/ddl.FPT", "memos the user had");
  fs::rename(home_ + "/ddl.dbf", home_ + "/old_ddl.dbf");
  write_file(home_ + "/old_ddl.fpt", "memos of an earlier installation");
  ASSERT_TRUE(prepare_program_folder(home_, data_, upgrade_, message)) << message;
  EXPECT_EQ(read_file(home_ + "/old_ddl.dbf"), "ddl the user had");
  EXPECT_EQ(read_file(home_ + "/old_ddl.fpt"), "memos the user had");
  EXPECT_EQ(read_file(home_ + "/old_ddm.dbf"), "ddm.dbf v2");
  EXPECT_EQ(read_file(home_ + "/ddl.FPT"), "ddl.FPT v3");
}

TEST_F(tProgramFolderUpgrade, AMissingUpgradeProgramIsReported) {
  Install(2000000000, "v2");
  std::string message;
  ASSERT_TRUE(prepare_program_folder(home_, data_, upgrade_, message));
  EXPECT_NE(message.find("Cannot start the dictionary upgrade"), std::string::npos) << message;
}

}  // namespace

}  // namespace program_folder_upgrade_test
