#include "app/program_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/temp_folder.h"

namespace program_folder_test {

namespace {

namespace fs = std::filesystem;

TEST(ProgramFolder, FollowsTheEnvironment) {
  struct Case {
    const char* dalvoHome;
    const char* xdgDataHome;
    const char* home;
    std::string expected;
  };
  const Case cases[] = {
      {"/srv/dalvo", "/data", "/home/u", "/srv/dalvo"},
      {nullptr, "/data", "/home/u", "/data/dalvo"},
      {"", "", "/home/u", "/home/u/.local/share/dalvo"},
  };
  for (const Case& c : cases) {
    auto set = [](const char* name, const char* value) {
      if (value)
        setenv(name, value, 1);
      else
        unsetenv(name);
    };
    set("DALVO_HOME", c.dalvoHome);
    set("XDG_DATA_HOME", c.xdgDataHome);
    set("HOME", c.home);
    EXPECT_EQ(program_folder_path(), c.expected);
  }
}

TEST(ProgramFolder, FirstFillCopiesWhatIsMissingAndKeepsWhatIsThere) {
  tTempFolder folder;
  const std::string data = folder / "share";
  const std::string home = folder / "home/dalvo";
  fs::create_directories(data + "/system.tcl");
  write_file(data + "/DDM.DBF", "tables");
  write_file(data + "/system.tcl/INIT.TCL", "init");
  struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
  utimensat(AT_FDCWD, (data + "/DDM.DBF").c_str(), old, 0);

  std::string message;
  ASSERT_TRUE(fill_program_folder(home, data, message)) << message;
  EXPECT_EQ(read_file(home + "/DDM.DBF"), "tables");
  EXPECT_EQ(read_file(home + "/system.tcl/INIT.TCL"), "init");
  struct stat copied {};
  ASSERT_EQ(stat((home + "/DDM.DBF").c_str(), &copied), 0);
  EXPECT_EQ(copied.st_mtim.tv_sec, 1000000000);

  // A second start keeps the user's own changes.
  write_file(home + "/DDM.DBF", "edited");
  ASSERT_TRUE(fill_program_folder(home, data, message)) << message;
  EXPECT_EQ(read_file(home + "/DDM.DBF"), "edited");
}

TEST(ProgramFolder, MissingInstallationDataIsReported) {
  tTempFolder folder;
  std::string message;
  EXPECT_FALSE(fill_program_folder(folder / "home", folder / "nowhere", message));
  EXPECT_NE(message.find("nowhere"), std::string::npos);
  EXPECT_EQ(installation_data_path(folder / "bin/dalvo"), "");
  fs::create_directories(folder / "share/dalvo");
  EXPECT_EQ(installation_data_path(folder / "bin/dalvo"), folder / "share/dalvo");
}

}  // namespace

}  // namespace program_folder_test
