// The fault handler, in child processes that fault: it renames the open models' working folders
// to "<folder>~RESCUE", writes one line to standard error, ends with the fault's status, and
// leaves every model folder as it was, byte for byte.

#include "app/startup/crash_filter.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "agents/model/data_model_list_agent.h"
#include "agents/model/model_list_shell.h"
#include "agents/model_agent.h"
#include "gui/text/message_box.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/data_model_list.h"
#include "model/globals.h"
#include "platform/os/path.h"
#include "tests/support/installed_model.h"
#include "tests/support/model_rows.h"
#include "tests/support/temp_folder.h"

namespace crash_filter_test {

namespace {

namespace fs = std::filesystem;

std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every file under the folder with its bytes.
std::map<std::string, std::string> snapshot(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = read_all(entry.path());
  return files;
}

// Runs the body in a child whose standard error goes to the file; the child's wait status.
template <class Body>
int run_child(const std::string& errors, Body body) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    std::freopen(errors.c_str(), "w", stderr);
    body();
    _exit(0);  // the body was meant to fault
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

void fault() {
  raise(SIGSEGV);
}

TEST(CrashFilter, KeepsTheNotedWorkingFoldersUnderRescueNamesAndEndsWithTheFault) {
  struct tCase {
    const char* what;
    int folders;
    bool rescueTaken;  // a "~RESCUE" of an earlier fault is there already
  };
  for (const tCase& test : {tCase{"no model open", 0, false}, tCase{"two models", 2, false},
                            tCase{"an earlier rescue kept", 1, true}}) {
    SCOPED_TRACE(test.what);
    tTempFolder temp("crash");
    std::vector<std::string> folders;
    for (int number = 1; number <= test.folders; ++number) {
      const std::string folder = temp.Path() + "/~DVTMP0" + std::to_string(number);
      fs::create_directories(folder);
      std::ofstream(folder + "/DDENT.DBF") << "table " << number;
      folders.push_back(folder);
    }
    if (test.rescueTaken) {
      fs::create_directories(folders[0] + "~RESCUE");
      std::ofstream(folders[0] + "~RESCUE/DDENT.DBF") << "older";
    }
    const std::string errors = temp.Path() + "/stderr.txt";
    const int status = run_child(errors, [&] {
      note_open_work_folders(folders);
      install_crash_filter();
      fault();
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    const std::string line = read_all(errors);
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    for (size_t index = 0; index < folders.size(); ++index) {
      const std::string kept = folders[index] + (test.rescueTaken ? "~RESCUE2" : "~RESCUE");
      EXPECT_FALSE(fs::exists(folders[index]));
      EXPECT_EQ(read_all(kept + "/DDENT.DBF"), "table " + std::to_string(index + 1));
      EXPECT_NE(line.find(kept), std::string::npos) << line;
    }
    if (test.rescueTaken) {
      EXPECT_EQ(read_all(folders[0] + "~RESCUE/DDENT.DBF"), "older");
    }
  }
}

// The first SIGTERM or SIGHUP is only noted, for the main loop to turn into a close; one more
// before the program has ended keeps the working folders as a fault does and ends the program.
TEST(CloseSignals, TheFirstIsACloseRequestASecondKeepsTheWorkAndEnds) {
  for (const int signalNumber : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signalNumber);
    tTempFolder temp;
    const std::string work = temp.Path() + "/~DVTMP01";
    fs::create_directory(work);
    std::ofstream(work + "/DDENT.DBF") << "unsaved";
    const std::string errors = temp.Path() + "/stderr.txt";
    const int status = run_child(errors, [&] {
      note_open_work_folders(std::vector<std::string>{work});
      install_close_request_signals();
      raise(signalNumber);
      if (!take_close_request() || take_close_request()) _exit(5);  // one request, taken once
      if (!fs::exists(work)) _exit(6);                              // nothing kept yet
      raise(signalNumber);
      _exit(7);  // the second one was meant to end the program
    });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 128 + signalNumber);
    EXPECT_EQ(read_all(work + "~RESCUE/DDENT.DBF"), "unsaved");
    EXPECT_NE(read_all(errors).find(work + "~RESCUE"), std::string::npos) << read_all(errors);
  }
}

// The open models as the main frame notes them: the models list tells of every open and close.
class tNotingShell : public tModelListShell {
 public:
  void OpenModelsChanged(tDataModelListAgent& list) override { note_open_work_folders(list); }
};

class CrashWithAModelTest : public model_rows::tModelRowsTest {
 protected:
  void SetUp() override {
    tModelRowsTest::SetUp();
    if (HasFatalFailure()) return;
    previousShell = set_model_list_shell(&shell);
    install_model_agent_maker();
    listAgent->SetModelList(new tDataModelList(dataFolder.c_str()));
    ASSERT_TRUE(listAgent->OpenCatalog());
  }
  void TearDown() override {
    while (listAgent->Agents().Count() > 0) {
      tRef<tErdAgent> open(dynamic_cast<tErdAgent*>(listAgent->Agents().At(1)));
      open->Close();
      open->Cleanup();
    }
    set_model_agent_maker(nullptr);
    set_model_list_shell(previousShell);
    note_open_work_folders(std::vector<std::string>());
    tModelRowsTest::TearDown();
  }
  tNotingShell shell;
  tModelListShell* previousShell = nullptr;
};

TEST_F(CrashWithAModelTest, AFaultWithUnsavedWorkLeavesTheModelFolderAsSavedAndKeepsTheWorkingCopy) {
  const std::string folder = ModelFolder("Shop");
  tErdAgent* made = listAgent->CreateModel("Shop", 'P', "ORACLE", folder.c_str(), true);
  ASSERT_NE(made, nullptr);
  ASSERT_TRUE(made->SaveDiagrams(false));
  const std::string work = resolve_path(tString(made->GetWorkFolder()).Str());
  ASSERT_TRUE(fs::exists(work + "/DDENT.DBF"));
  // Unsaved work: an entity in the working tables and a new diagram.
  tDataModel* shop = made->GetDataModel();
  model_rows::add_row(shop->GetDataDict()->GetTable(model_rows::kEnt)->GetDescr(),
                      {{"IDENTIFIER", "11"}, {"NAME", "ORDERS"}, {"TITLE", "Orders"}});
  made->NewDiagram("Second");
  ASSERT_TRUE(made->IsModified());
  const std::map<std::string, std::string> saved = snapshot(folder);
  const std::string errors = temp.Path() + "/stderr.txt";
  const int status = run_child(errors, [&] {
    install_crash_filter();
    fault();
  });
  EXPECT_TRUE(WIFSIGNALED(status)) << "a failing status, not " << status;
  EXPECT_EQ(snapshot(folder), saved) << "the model folder stays as last saved";
  EXPECT_TRUE(fs::exists(folder + "/MODEL.OPN")) << "the next open offers the integrity check";
  EXPECT_TRUE(fs::exists(work + "~RESCUE/DDENT.DBF")) << "the working copy is kept";
  const std::string line = read_all(errors);
  EXPECT_NE(line.find(work + "~RESCUE"), std::string::npos);
  EXPECT_EQ(line.find("Nothing was saved"), std::string::npos)
      << "the model was saved before the fault: " << line;
  // The child's rename is real on disk: the folder goes back so that this process closes its
  // model as usual.
  fs::rename(work + "~RESCUE", work);
}

// The working copy that a fault or a kill kept is offered back when the model opens again: Yes
// puts the unsaved work into the model, No discards it, Cancel keeps it for a later open.
TEST_F(CrashWithAModelTest, TheNextOpenOffersTheKeptWorkingCopyBack) {
  struct tCase {
    const char* what;
    bool fault;  // else killed without a word
    int32_t answer;
    bool restored;
    bool keptAfter;
  };
  const tCase cases[] = {
      {"fault, restored", true, IDYES, true, false},
      {"fault, discarded", true, IDNO, false, false},
      {"fault, kept for later", true, IDCANCEL, false, true},
      {"kill, restored", false, IDYES, true, false},
  };
  int number = 0;
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    const std::string name = "Shop" + std::to_string(++number);
    const std::string folder = ModelFolder(name);
    tErdAgent* made = listAgent->CreateModel(name.c_str(), 'P', "ORACLE", folder.c_str(), true);
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(made->SaveDiagrams(false));
    const int32_t savedEntities = made->GetDataModel()->GetEntitiesDescr()->Count();
    {
      tRef<tErdAgent> closing(made);
      closing->Close();
      closing->Cleanup();
    }
    ASSERT_EQ(listAgent->Agents().Count(), 0);

    // The run that ends before saving: an entity added to the working tables.
    const int status = run_child(temp.Path() + "/stderr.txt", [&] {
      tErdAgent* opened = listAgent->OpenModel(name.c_str());
      if (opened == nullptr) _exit(3);
      model_rows::add_row(opened->GetDataModel()->GetDataDict()->GetTable(model_rows::kEnt)->GetDescr(),
                          {{"IDENTIFIER", "11"}, {"NAME", "ORDERS"}, {"TITLE", "Orders"}});
      if (test.fault) {
        install_crash_filter();
        fault();
      }
      ::kill(::getpid(), SIGKILL);
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << status;

    std::vector<std::string> asked;
    const tMessageBoxAnswerer previous = set_message_box_answerer([&](const tMessageBoxRequest& request) {
      asked.push_back(request.text);
      return request.text.find("working copy was kept") != std::string::npos ? test.answer : IDNO;
    });
    tErdAgent* reopened = listAgent->OpenModel(name.c_str());
    set_message_box_answerer(previous);
    ASSERT_NE(reopened, nullptr);
    size_t questions = 0;
    for (const std::string& text : asked) {
      if (text.find("working copy was kept") == std::string::npos) continue;
      ++questions;
      EXPECT_NE(text.find(name), std::string::npos) << text;
      EXPECT_NE(text.find("~RESCUE"), std::string::npos) << text;
    }
    EXPECT_EQ(questions, 1u);
    EXPECT_EQ(reopened->GetDataModel()->GetEntitiesDescr()->Count(), savedEntities + (test.restored ? 1 : 0));
    EXPECT_EQ(program_globals()->FindRescuedWork(folder.c_str()).size(), test.keptAfter ? 1u : 0u);
    tRef<tErdAgent> closing(reopened);
    closing->Close();
    closing->Cleanup();
  }
}

}  // namespace

}  // namespace crash_filter_test
