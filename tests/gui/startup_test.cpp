#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gui/gui.h"
#include "gui/text/res_library.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

TEST(ResLibraryTest, StatesOfTheVersionTest) {
  EXPECT_EQ(open_resource_library(DALVOR32_LIBRARY), tResLibraryState::Ready);
  EXPECT_EQ(open_resource_library(DALVOR32_FIXTURE), tResLibraryState::VersionMismatch);
  // A library that cannot be loaded keeps the one before, so start from none.
  tGUI::Get().SetResourceLibrary("");
  EXPECT_EQ(open_resource_library("no_such_dalvor32"), tResLibraryState::NotLoaded);
  EXPECT_EQ(resource_library_fatal_text(tResLibraryState::Ready), nullptr);
  tGUI::Get().SetResourceLibrary("");
}

// The program itself, started from a folder of our own with or without a resource library.
class StartupTest : public testing::Test {
 protected:
  std::string CopyProgram() {
    const std::string program = folder_ / "dalvo";
    fs::copy_file(DALVO_PROGRAM, program);
    return program;
  }
  tTempFolder folder_;
};

TEST_F(StartupTest, MissingLibraryIsFatal) {
  const std::string program = CopyProgram();
  tRunResult result = run_program("'" + program + "'", folder_);
  EXPECT_NE(result.exitCode, 0);
  EXPECT_EQ(result.err, "FATAL: Version mismatch between DALVORC.DLL and DALVO.EXE!\n");
  EXPECT_EQ(result.out, "");
}

TEST_F(StartupTest, WrongVersionIsFatal) {
  const std::string program = CopyProgram();
  fs::copy_file(DALVOR32_FIXTURE, folder_ / "libdalvor32.so");
  tRunResult result = run_program("'" + program + "'", folder_);
  EXPECT_NE(result.exitCode, 0);
  EXPECT_EQ(result.err, "FATAL: Version mismatch between DALVORC.DLL and DALVO.EXE!\n");
}

TEST_F(StartupTest, LibraryBesideTheProgramPasses) {
  // An installed layout: bin/dalvo beside share/dalvo; the program folder is made on first start.
  fs::create_directories(folder_ / "bin");
  fs::create_directories(folder_ / "share/dalvo");
  write_file(folder_ / "share/dalvo/DDM.DBF", "installation data");
  const std::string program = folder_ / "bin/dalvo";
  fs::copy_file(DALVO_PROGRAM, program);
  fs::copy_file(DALVOR32_LIBRARY, folder_ / "bin/libdalvor32.so");
  const std::string home = folder_ / "home";
  // The frame shows offscreen and closes itself once it is up.
  fs::create_directory(folder_ / "run");
  fs::permissions(folder_ / "run", fs::perms::owner_all);
  tRunResult result = run_program("QT_QPA_PLATFORM=offscreen DALVO_CLOSE_AT_START=1 XDG_RUNTIME_DIR='" +
                                      (folder_ / "run") + "' DALVO_HOME='" + home + "' '" + program + "'",
                                  folder_);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_NE(result.out.find("Program folder: " + home), std::string::npos);
  EXPECT_EQ(read_file(home + "/DDM.DBF"), "installation data");
}

TEST_F(StartupTest, MissingInstallationDataIsFatal) {
  const std::string program = CopyProgram();
  fs::copy_file(DALVOR32_LIBRARY, folder_ / "libdalvor32.so");
  tRunResult result = run_program("DALVO_HOME='" + (folder_ / "home") + "' '" + program + "'", folder_);
  EXPECT_NE(result.exitCode, 0);
  EXPECT_NE(result.err.find("installation data"), std::string::npos);
}

}  // namespace
