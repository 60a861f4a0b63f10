// The program's start, each case in a child process of its own (the start runs the GUI once per
// process): the fatal conditions show exactly one box captioned "Dalvo" and end with a failure
// code without a message loop; a start with nothing wrong opens, asks nothing and ends with 0.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/startup/start_application.h"
#include "app/temp_folder.h"
#include "foundation/class_x.h"
#include "foundation/code_base.h"
#include "foundation/table_descr.h"
#include "model/data_model_list.h"
#include "platform/win32/test_seam.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_paths.h"

namespace start_test {

namespace {

struct tStartResult {
  int code = -1;
  std::vector<std::string> boxes;  // "caption|text" of every box shown
};

// Starts the program in a child with the program folder home and the options given; the child's
// boxes are answered by the layer's seam and reported back through a file.
tStartResult start_in_child(const std::string& home, tStartOptions options, const std::string& tmp = "") {
  const std::string report = home + ".boxes";
  const pid_t child = fork();
  if (child == 0) {
    setenv("DALVO_HOME", home.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!tmp.empty()) setenv("TMPDIR", tmp.c_str(), 1);
    win32_install_script({});
    const int code = start_application(options);
    std::ofstream out(report);
    for (const tModalExchange& box : win32_exchanges()) {
      if (box.kind == "MessageBox") out << box.caption << "|" << box.text << "\n";
    }
    out.close();
    _exit(code);
  }
  tStartResult result;
  int status = 0;
  waitpid(child, &status, 0);
  result.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::ifstream in(report);
  for (std::string line; std::getline(in, line);) result.boxes.push_back(line);
  return result;
}

// A copy of the build's installation data without the files whose names begin with a prefix, or
// with one file replaced by garbage.
std::string installation_copy(const tTempFolder& folder, const std::string& leaveOut,
                              const std::string& spoil = "") {
  namespace fs = std::filesystem;
  const std::string target = folder.Path() + "/share";
  fs::copy(test_tables_folder(), target, fs::copy_options::recursive);
  for (const auto& entry : fs::directory_iterator(target)) {
    const std::string name = entry.path().filename().string();
    if (!leaveOut.empty() && name.rfind(leaveOut, 0) == 0) fs::remove(entry.path());
    if (!spoil.empty() && name == spoil) std::ofstream(entry.path(), std::ios::trunc) << "not a table";
  }
  return target;
}

tStartOptions shipped_options() {
  tStartOptions options;
  options.resourceLibrary = test_resource_library();
  options.installationData = test_tables_folder();
  options.closeAtStart = true;
  return options;
}

TEST(StartTest, FatalConditionsShowOneBoxAndFail) {
  const std::string dalvo = "Dalvo|";
  {
    SCOPED_TRACE("no resource library");
    tTempFolder home{"start"};
    tStartOptions options = shipped_options();
    options.resourceLibrary = home.Path() + "/missing/dalvor32.so";
    const tStartResult result = start_in_child(home.Path() + "/home", options);
    EXPECT_NE(result.code, 0);
    EXPECT_EQ(result.boxes,
              std::vector<std::string>{dalvo + "FATAL: Version mismatch between DALVORC.DLL and DALVO.EXE!"});
  }
  {
    SCOPED_TRACE("a resource library of another build");
    tTempFolder home{"start"};
    tStartOptions options = shipped_options();
    options.resourceLibrary = OTHER_REVISION_LIBRARY;
    const tStartResult result = start_in_child(home.Path() + "/home", options);
    EXPECT_NE(result.code, 0);
    EXPECT_EQ(result.boxes,
              std::vector<std::string>{dalvo + "FATAL: Version mismatch between DALVORC.DLL and DALVO.EXE!"});
  }
  {
    SCOPED_TRACE("no meta dictionary");
    tTempFolder home{"start"};
    tStartOptions options = shipped_options();
    options.installationData = installation_copy(home, "ddm");
    const tStartResult result = start_in_child(home.Path() + "/home", options);
    EXPECT_NE(result.code, 0);
    EXPECT_EQ(result.boxes, std::vector<std::string>{dalvo + "FATAL: Unable to open DDM files."});
  }
  {
    SCOPED_TRACE("catalog unreadable");
    tTempFolder home{"start"};
    tStartOptions options = shipped_options();
    options.installationData = installation_copy(home, "", "catalog.dbf");
    const tStartResult result = start_in_child(home.Path() + "/home", options);
    EXPECT_NE(result.code, 0);
    EXPECT_EQ(result.boxes, std::vector<std::string>{dalvo + "FATAL ERROR : Cannot open Catalog File"});
  }
}

TEST(StartTest, ATemporaryFolderThatCannotBeUsedIsFatal) {
  const std::string box = "Dalvo|FATAL: Invalid 'temp_directory' specified in DALVO.INI";
  {
    SCOPED_TRACE("a folder that cannot be made");
    tTempFolder home{"start"};
    std::filesystem::create_directories(home.Path() + "/home");
    std::ofstream(home.Path() + "/home/dalvo.INI") << "[Dalvo]\ntemp_directory=/proc/no/such/folder\\\n";
    const tStartResult result = start_in_child(home.Path() + "/home", shipped_options());
    EXPECT_NE(result.code, 0);
    EXPECT_EQ(result.boxes, std::vector<std::string>{box});
  }
  {
    SCOPED_TRACE("the user's folder is a link");
    tTempFolder home{"start"};
    tTempFolder tmp{"start-tmp"};
    std::filesystem::create_directory(home.Path() + "/elsewhere");
    std::filesystem::create_directory_symlink(home.Path() + "/elsewhere",
                                              tmp.Path() + "/dalvo-" + std::to_string(getuid()));
    const tStartResult result = start_in_child(home.Path() + "/home", shipped_options(), tmp.Path());
    EXPECT_NE(result.code, 0);
    EXPECT_EQ(result.boxes, std::vector<std::string>{box});
  }
  {
    SCOPED_TRACE("the user's folder is open to others");
    tTempFolder home{"start"};
    tTempFolder tmp{"start-tmp"};
    const std::string folder = tmp.Path() + "/dalvo-" + std::to_string(getuid());
    std::filesystem::create_directory(folder);
    chmod(folder.c_str(), 0777);
    const tStartResult result = start_in_child(home.Path() + "/home", shipped_options(), tmp.Path());
    EXPECT_NE(result.code, 0);
    EXPECT_EQ(result.boxes, std::vector<std::string>{box});
  }
}

TEST(StartTest, AStartWithNothingWrongAsksNothingAndEndsWithZero) {
  for (const char* commandLine : {"", "   \t ", "NoSuchModel"}) {
    SCOPED_TRACE(commandLine);
    tTempFolder home{"start"};
    tTempFolder tmp{"start-tmp"};
    tStartOptions options = shipped_options();
    options.commandLine = commandLine;
    const tStartResult result = start_in_child(home.Path() + "/home", options, tmp.Path());
    EXPECT_EQ(result.code, 0);
    EXPECT_TRUE(result.boxes.empty()) << result.boxes.front();
    // The user's temporary folder is made for the user alone, and the test file is gone.
    struct stat status {};
    const std::string folder = tmp.Path() + "/dalvo-" + std::to_string(getuid());
    ASSERT_EQ(lstat(folder.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_FALSE(std::filesystem::exists(folder + "/$$temp$$"));
    EXPECT_TRUE(std::filesystem::exists(home.Path() + "/home/dalvo.INI")) << "the close wrote the settings";
  }
}

// A missing data folder is named in the one box of the failed start.
TEST(StartTest, AMissingDataFolderIsNamed) {
  tTempFolder home{"start"};
  std::filesystem::create_directories(home.Path() + "/home");
  const std::string missing = home.Path() + "/no/data";
  std::ofstream(home.Path() + "/home/dalvo.INI") << "[Dalvo]\ndata_directory=" << missing << "\n";
  const tStartResult result = start_in_child(home.Path() + "/home", shipped_options());
  EXPECT_NE(result.code, 0);
  ASSERT_EQ(result.boxes.size(), 1u);
  EXPECT_NE(result.boxes[0].find(missing), std::string::npos) << result.boxes[0];
  EXPECT_NE(result.boxes[0].find("data_directory"), std::string::npos) << result.boxes[0];
}

// A SIGTERM or SIGHUP (a logout, a kill) is a close request: the program closes as its main
// window's close does, writes its settings and ends with 0, instead of ending without a word.
void send_close_signal_term() {
  ::kill(::getpid(), SIGTERM);
}
void send_close_signal_hup() {
  ::kill(::getpid(), SIGHUP);
}

TEST(StartTest, ATerminationSignalClosesTheProgramAsACloseRequestDoes) {
  for (void (*send)() : {send_close_signal_term, send_close_signal_hup}) {
    tTempFolder home{"start"};
    tTempFolder tmp{"start-tmp"};
    tStartOptions options = shipped_options();
    options.closeAtStart = false;
    options.running = send;
    const tStartResult result = start_in_child(home.Path() + "/home", options, tmp.Path());
    EXPECT_EQ(result.code, 0);
    EXPECT_TRUE(result.boxes.empty()) << result.boxes.front();
    EXPECT_TRUE(std::filesystem::exists(home.Path() + "/home/dalvo.INI")) << "the close wrote the settings";
  }
}

// The names the start asked the models-list agent to open, one a line, in this file.
std::string openedFile;
void record_open(const std::string& name) {
  std::ofstream(openedFile, std::ios::app) << "[" << name << "]\n";
}

TEST(StartTest, ACataloguedNameOnTheCommandLineOpensThatModel) {
  tTempFolder home{"start"};
  tTempFolder tmp{"start-tmp"};
  const std::string folder = home.Path() + "/home";
  ASSERT_EQ(start_in_child(folder, shipped_options(), tmp.Path()).code, 0);  // the program folder filled
  {
    tCodeBase::Instance()->Init();
    tRef<tDataModelList> catalog(new tDataModelList(tString((folder + "/").c_str())));
    ASSERT_TRUE(catalog->Catalog() != nullptr && catalog->Catalog()->IsOpen());
    ASSERT_TRUE(catalog->AddModel("Orders", tString((folder + "/Orders").c_str())));
    catalog->Unlock("Orders");
  }
  openedFile = home.Path() + "/opened.txt";
  const tCatalogModelOpener previous = set_catalog_model_opener(record_open);
  for (const char* commandLine : {" \tOrders  ", "orders", "Other", "\"Orders\""}) {
    tStartOptions options = shipped_options();
    options.commandLine = commandLine;
    const tStartResult result = start_in_child(folder, options, tmp.Path());
    EXPECT_EQ(result.code, 0) << commandLine;
    EXPECT_TRUE(result.boxes.empty()) << commandLine;
  }
  set_catalog_model_opener(previous);
  std::ifstream in(openedFile);
  std::stringstream opened;
  opened << in.rdbuf();
  EXPECT_EQ(opened.str(), "[Orders]\n[orders]\n")
      << "blanks trimmed, case as the catalog compares; quotes kept";
}

TEST(TempFolderTest, TheFolderTestedIsTheOneGivenElseTheDataFolder) {
  tTempFolder data{"data"};
  tTempFolder other{"other"};
  EXPECT_TRUE(check_temp_folder("", data.Path() + "/"));
  EXPECT_TRUE(check_temp_folder(other.Path() + "/new/sub\\", data.Path()));
  EXPECT_TRUE(std::filesystem::is_directory(other.Path() + "/new/sub")) << "missing folders are made";
  EXPECT_FALSE(check_temp_folder("/proc/forbidden", data.Path()));
}

}  // namespace

}  // namespace start_test
