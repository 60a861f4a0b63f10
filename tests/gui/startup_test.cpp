#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "gui/gui.h"
#include "gui/text/res_library.h"
#include "platform/win32/base/library_check.h"
#include "test_support.h"

namespace startup_test {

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

// Damaged copies of the resource library, each beside the sum file of the intact one (as a cut
// download or a damaged disk leaves them): every one is refused before the loader sees it.
TEST(ResLibraryTest, DamagedLibraryIsRefusedBeforeLoading) {
  const std::string intact = read_file(DALVOR32_LIBRARY);
  const std::string sum = read_file(std::string(DALVOR32_LIBRARY) + kLibrarySumSuffix);
  ASSERT_GT(intact.size(), 4096u);
  const auto flipped = [&intact](std::size_t offset, unsigned char bits) {
    std::string bytes = intact;
    bytes[offset] = static_cast<char>(bytes[offset] ^ bits);
    return bytes;
  };
  const auto patched = [&intact](std::size_t offset, std::string_view with) {
    std::string bytes = intact;
    bytes.replace(offset, with.size(), with);
    return bytes;
  };
  struct tCase {
    const char* label;
    std::string bytes;
  };
  const std::vector<tCase> cases = {
      {"empty", ""},
      {"cut inside the header", intact.substr(0, 40)},
      {"header only", intact.substr(0, 64)},
      {"cut after the program headers", intact.substr(0, 600)},
      {"cut in half", intact.substr(0, intact.size() / 2)},
      {"last byte missing", intact.substr(0, intact.size() - 1)},
      {"a byte added", intact + '\0'},
      {"magic", flipped(1, 0x20)},
      {"class", flipped(4, 0x03)},
      {"type", flipped(16, 0x01)},
      {"program headers far away", patched(32, std::string("\xff\xff\xff\x7f", 4))},
      {"section count", patched(60, std::string("\xff\x7f", 2))},
      {"a byte in the middle", flipped(intact.size() / 2, 0x10)},
      {"a byte near the end", flipped(intact.size() - 3, 0x01)},
  };
  tTempFolder folder;
  const std::string path = folder / "libdalvor32.so";
  tGUI::Get().SetResourceLibrary("");
  for (const tCase& c : cases) {
    write_file(path, c.bytes);
    write_file(path + kLibrarySumSuffix, sum);
    EXPECT_EQ(open_resource_library(path.c_str()), tResLibraryState::NotLoaded) << c.label;
  }
  EXPECT_STREQ(resource_library_fatal_text(tResLibraryState::NotLoaded),
               "FATAL: Version mismatch between DALVORC.DLL and DALVO.EXE!");
  // The intact library without its sum file is refused too; with it, it passes.
  write_file(path, intact);
  std::filesystem::remove(path + kLibrarySumSuffix);
  EXPECT_EQ(open_resource_library(path.c_str()), tResLibraryState::NotLoaded);
  write_file(path + kLibrarySumSuffix, sum);
  EXPECT_EQ(open_resource_library(path.c_str()), tResLibraryState::Ready);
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
  tRunResult result = run_program("DALVO_HOME='" + (folder_ / "home") + "' '" + program + "'", folder_);
  EXPECT_NE(result.exitCode, 0);
  EXPECT_TRUE(result.err.ends_with("\nFATAL: Version mismatch between DALVORC.DLL and DALVO.EXE!\n") ||
              result.err == "FATAL: Version mismatch between DALVORC.DLL and DALVO.EXE!\n")
      << result.err;
  EXPECT_EQ(result.out, "");
}

TEST_F(StartupTest, WrongVersionIsFatal) {
  const std::string program = CopyProgram();
  fs::copy_file(DALVOR32_FIXTURE, folder_ / "libdalvor32.so");
  tRunResult result = run_program("DALVO_HOME='" + (folder_ / "home") + "' '" + program + "'", folder_);
  EXPECT_NE(result.exitCode, 0);
  EXPECT_TRUE(result.err.ends_with("\nFATAL: Version mismatch between DALVORC.DLL and DALVO.EXE!\n") ||
              result.err == "FATAL: Version mismatch between DALVORC.DLL and DALVO.EXE!\n")
      << result.err;
}

TEST_F(StartupTest, CutLibraryIsFatalWithTheMessage) {
  const std::string program = CopyProgram();
  const std::string intact = read_file(DALVOR32_LIBRARY);
  write_file(folder_ / "libdalvor32.so", intact.substr(0, intact.size() / 3));
  fs::copy_file(std::string(DALVOR32_LIBRARY) + kLibrarySumSuffix, folder_ / "libdalvor32.so.sum");
  tRunResult result = run_program("DALVO_HOME='" + (folder_ / "home") + "' '" + program + "'", folder_);
  EXPECT_EQ(result.exitCode, 1);  // a message and an ordinary end, not a crash
  EXPECT_TRUE(result.err.ends_with("\nFATAL: Version mismatch between DALVORC.DLL and DALVO.EXE!\n") ||
              result.err == "FATAL: Version mismatch between DALVORC.DLL and DALVO.EXE!\n")
      << result.err;
}

TEST_F(StartupTest, LibraryBesideTheProgramPasses) {
  // An installed layout: bin/dalvo beside share/dalvo; the program folder is made on first start.
  fs::create_directories(folder_ / "bin");
  fs::create_directories(folder_ / "share");
  fs::copy(DALVO_SHARE_DIR, folder_ / "share/dalvo", fs::copy_options::recursive);
  const std::string program = folder_ / "bin/dalvo";
  fs::copy_file(DALVO_PROGRAM, program);
  fs::copy_file(DALVOR32_LIBRARY, folder_ / "bin/libdalvor32.so");
  fs::copy_file(std::string(DALVOR32_LIBRARY) + kLibrarySumSuffix, folder_ / "bin/libdalvor32.so.sum");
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
  EXPECT_EQ(read_file(home + "/ddm.dbf"), read_file(std::string(DALVO_SHARE_DIR) + "/ddm.dbf"));
}

TEST_F(StartupTest, MissingInstallationDataIsFatal) {
  const std::string program = CopyProgram();
  fs::copy_file(DALVOR32_LIBRARY, folder_ / "libdalvor32.so");
  fs::copy_file(std::string(DALVOR32_LIBRARY) + kLibrarySumSuffix, folder_ / "libdalvor32.so.sum");
  tRunResult result = run_program("DALVO_HOME='" + (folder_ / "home") + "' '" + program + "'", folder_);
  EXPECT_NE(result.exitCode, 0);
  EXPECT_NE(result.err.find("installation data"), std::string::npos);
}

}  // namespace

}  // namespace startup_test
