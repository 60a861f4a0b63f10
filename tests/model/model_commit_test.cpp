// Commits of a model on real folders: round trips for several database systems, all-or-nothing
// swaps under a killed process and a failure half way, and read-only models kept from writing.

#include "model/model_commit.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "gui/text/message_box.h"
#include "model/data_model_list.h"
#include "platform/os/durable_file.h"
#include "platform/os/path.h"
#include "tests/model/data_model_fixture.h"

namespace model_test {
namespace model_commit_test {
namespace {

namespace fs = std::filesystem;

class tCommitRoundTripTest : public tDataModelTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(tCommitRoundTripTest, ReopenedModelHoldsEveryCommittedChange) {
  const std::string dbms = GetParam();
  tDataModel* model = Create("Orders", dbms);
  ASSERT_NE(model, nullptr);
  const int32_t customer = model->NewId(ID_ENT);
  AddRow(model, kDdEnt, {{"IDENTIFIER", std::to_string(customer)}, {"NAME", "Customer"}});
  tTableDescr* entities = model->GetEntitiesDescr();
  ASSERT_TRUE(model->Commit());
  EXPECT_FALSE(model->IsNew());
  EXPECT_FALSE(model->IsChanged());
  // The cached descriptors go on working over the tables the commit reopened.
  EXPECT_EQ(model->GetEntitiesDescr(), entities);
  EXPECT_EQ(entities->Count(), 1);
  tRef<tDescriptor> found(model->GetEntityById(customer));
  EXPECT_TRUE(found);
  Close(model);

  model = Open("Orders");
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(std::string(model->GetSetting("DBMS").Str()), dbms);
  EXPECT_EQ(Column(model, kDdEnt, "NAME"), std::vector<std::string>{"Customer"});
  EXPECT_EQ(model->PeekId(ID_ENT), customer + 1);  // no identifier is handed out twice
  EXPECT_FALSE(model->IsNew());
  EXPECT_FALSE(model->IsCreated());
  EXPECT_FALSE(model->IsChanged());  // a "VFP" open committed what it counted as a change
  PutRow(model, kDdEnt, 1, "NAME", "Client");
  const int32_t order = model->NewId(ID_ENT);
  AddRow(model, kDdEnt, {{"IDENTIFIER", std::to_string(order)}, {"NAME", "Order"}});
  EXPECT_TRUE(model->IsChanged());
  ASSERT_TRUE(model->Commit());
  EXPECT_FALSE(model->IsChanged());
  Close(model);

  model = Open("Orders");
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(Column(model, kDdEnt, "NAME"), (std::vector<std::string>{"Client", "Order"}));
  EXPECT_EQ(model->PeekId(ID_ENT), order + 1);
  EXPECT_FALSE(has_pending_commit(FolderOf("Orders").c_str()));
}

// A new model (made or renamed) never commits over the tables of another model in its folder.
TEST_F(tDataModelTest, NewModelIsNotCommittedOverAnotherModelsFolder) {
  tDataModel* orders = Create("Orders", "ORACLE");
  ASSERT_NE(orders, nullptr);
  AddRow(orders, kDdEnt, {{"IDENTIFIER", "100"}, {"NAME", "Customer"}});
  ASSERT_TRUE(orders->Commit());
  Close(orders);

  struct tCase {
    const char* title;
    bool rename;  // else made in the other model's folder
  };
  for (const tCase& c : {tCase{"made there", false}, tCase{"renamed to it", true}}) {
    SCOPED_TRACE(c.title);
    tDataModel* other = nullptr;
    if (c.rename) {
      other = Create("Stock", "ORACLE");
      ASSERT_NE(other, nullptr);
      ASSERT_TRUE(other->Commit());
      other->Rename("Orders");
    } else {
      tRef<tDataModel> made(new tDataModel(&agent));
      ASSERT_TRUE(made->Create("Copy", FolderOf("Orders").c_str(), false, "ORACLE"));
      open_.push_back(made);
      other = made.Get();
    }
    ASSERT_TRUE(other->IsNew());
    AddRow(other, kDdEnt, {{"IDENTIFIER", "100"}, {"NAME", "Intruder"}});
    const size_t shownBefore = boxes.Shown().size();
    EXPECT_FALSE(other->Commit());
    ASSERT_EQ(boxes.Shown().size(), shownBefore + 1);
    EXPECT_NE(boxes.Shown().back().text.find("already exists"), std::string::npos)
        << boxes.Shown().back().text;
    EXPECT_TRUE(other->IsNew());
    Close(other);

    tDataModel* reopened = Open("Orders", 1, false);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(Column(reopened, kDdEnt, "NAME"), std::vector<std::string>{"Customer"});
    Close(reopened);
  }
}

INSTANTIATE_TEST_SUITE_P(Dbms, tCommitRoundTripTest, ::testing::Values("ORACLE", "VFP", "JET", "SQL SERVER"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                           std::string name = param.param;
                           for (char& c : name) c = c == ' ' ? '_' : c;
                           return name;
                         });

// Where a test stops a commit, and what it does there.
struct tFault {
  int32_t point = 0;
  int32_t number = 0;
  bool kill = true;  // else the staging folder is taken away, so the commit fails
  std::string folder;
};
tFault fault;

void fault_hook(int32_t point, int32_t number) {
  if (point != fault.point || number != fault.number) return;
  if (fault.kill) {
    raise(SIGKILL);
  } else {
    std::error_code error;
    fs::remove_all(fs::path(fault.folder) / kCommitStagingFolder, error);
  }
}

// A model whose 30 tables each carry one generation mark: NAME of the first row, the settings'
// CONNECT.
class tGenerationTest : public tDataModelTest {
 protected:
  void SetUp() override {
    tDataModelTest::SetUp();
    fault = tFault();
    fault.folder = FolderOf("Orders");
    tDataModel* model = Create("Orders", "ORACLE");
    ASSERT_NE(model, nullptr);
    for (int32_t index = 1; index < kDictTableCount; ++index) AddRow(model, index, {{"NAME", "gen1"}});
    model->PutSetting("CONNECT", "gen1");
    ASSERT_TRUE(model->Commit());
    Close(model);
  }
  void TearDown() override {
    set_commit_fault_hook(nullptr);
    tDataModelTest::TearDown();
  }

  static void Mark(tDataModel* model, const std::string& generation) {
    for (int32_t index = 1; index < kDictTableCount; ++index) PutRow(model, index, 1, "NAME", generation);
    model->PutSetting("CONNECT", generation.c_str());
  }

  // The marks of all 30 tables: one entry when the folder holds a single generation.
  static std::map<std::string, int32_t> Generations(tDataModel* model) {
    std::map<std::string, int32_t> seen;
    ++seen[model->GetSetting("CONNECT").Str()];
    for (int32_t index = 1; index < kDictTableCount; ++index) ++seen[Column(model, index, "NAME").at(0)];
    return seen;
  }
};

struct tKillCase {
  const char* label;
  int32_t point;
  int32_t number;
  const char* survivor;  // the generation the next open finds
};

class tKilledCommitTest : public tGenerationTest, public ::testing::WithParamInterface<tKillCase> {};

TEST_P(tKilledCommitTest, NextOpenFindsAWholeModel) {
  const tKillCase& c = GetParam();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    tDataModel* model = Open("Orders");
    if (model == nullptr) _exit(2);
    Mark(model, "gen2");
    fault.point = c.point;
    fault.number = c.number;
    set_commit_fault_hook(fault_hook);
    model->Commit();
    _exit(3);  // the commit went past the point
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);

  const bool journalWritten = fs::exists(fs::path(FolderOf("Orders")) / kCommitJournalName);
  if (journalWritten) {
    // A read-only opener may not finish the swap and cannot read the half-swapped folder.
    EXPECT_EQ(Open("Orders", 1), nullptr);
    EXPECT_FALSE(boxes.Shown().empty());
  }
  // The killed program's working tables held the unsaved generation: the open offers them back
  // (declined here, so that the folder's own generation is what the open reads).
  size_t offered = 0;
  const tMessageBoxAnswerer previous =
      set_message_box_answerer([&offered](const tMessageBoxRequest& request) {
        if (request.text.find("working copy was kept") == std::string::npos)
          return default_message_box_answer(request);
        ++offered;
        return IDNO;
      });
  tDataModel* model = Open("Orders");
  set_message_box_answerer(previous);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(Generations(model), (std::map<std::string, int32_t>{{c.survivor, kDictTableCount}}));
  EXPECT_FALSE(has_pending_commit(FolderOf("Orders").c_str()));
  if (std::string(c.survivor) == "gen1") {
    EXPECT_EQ(offered, 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(Points, tKilledCommitTest,
                         ::testing::Values(tKillCase{"FirstTableStaged", kCommitStaged, 0, "gen1"},
                                           tKillCase{"HalfStaged", kCommitStaged, 15, "gen1"},
                                           tKillCase{"AllStaged", kCommitStaged, 29, "gen1"},
                                           tKillCase{"JournalWritten", kCommitJournalWritten, 0, "gen2"},
                                           tKillCase{"FirstFileSwapped", kCommitFileSwapped, 1, "gen2"},
                                           tKillCase{"HalfSwapped", kCommitFileSwapped, 30, "gen2"}),
                         [](const ::testing::TestParamInfo<tKillCase>& param) {
                           return std::string(param.param.label);
                         });

TEST_F(tGenerationTest, FailedCommitIsReportedAndKeepsTheOldTablesAndTheChanges) {
  tDataModel* model = Open("Orders");
  ASSERT_NE(model, nullptr);
  Mark(model, "gen2");
  fault.point = kCommitStaged;
  fault.number = 10;
  fault.kill = false;
  set_commit_fault_hook(fault_hook);
  const size_t shownBefore = boxes.Shown().size();
  EXPECT_FALSE(model->Commit());
  ASSERT_EQ(boxes.Shown().size(), shownBefore + 1);
  EXPECT_NE(boxes.Shown().back().text.find("Cannot save File"), std::string::npos);
  EXPECT_TRUE(model->IsChanged());
  EXPECT_TRUE(model->GetDataDict()->GetTable(5)->modified);
  EXPECT_FALSE(has_pending_commit(FolderOf("Orders").c_str()));

  // The folder still holds the old generation; a second try succeeds.
  tDataModel* reader = Open("Orders", 1, false);
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(Generations(reader), (std::map<std::string, int32_t>{{"gen1", kDictTableCount}}));
  Close(reader);
  set_commit_fault_hook(nullptr);
  ASSERT_TRUE(model->Commit());
  Close(model);
  model = Open("Orders");
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(Generations(model), (std::map<std::string, int32_t>{{"gen2", kDictTableCount}}));
}

struct tRecoveryCase {
  const char* label;
  bool staged;          // a staged copy of DDENT.DBF
  const char* journal;  // null: none
  tCommitRecovery result;
  bool newTable;  // the folder's DDENT.DBF is the staged copy afterwards
  bool pending;   // staging folder or journal still there
};

TEST(CommitRecovery, CompletesOnlyAWholeJournal) {
  const std::vector<tRecoveryCase> cases = {
      {"Nothing", false, nullptr, tCommitRecovery::kNone, false, false},
      {"StagingOnly", true, nullptr, tCommitRecovery::kRolledBack, false, false},
      {"WholeJournal", true, "DALVO-SWAP 1\nR\t~DVSAVE.NEW/DDENT.DBF\tDDENT.DBF\nEND\n",
       tCommitRecovery::kCompleted, true, false},
      {"FileAlreadySwapped", false, "DALVO-SWAP 1\nR\t~DVSAVE.NEW/DDENT.DBF\tDDENT.DBF\nEND\n",
       tCommitRecovery::kCompleted, false, false},
      {"CutJournal", true, "DALVO-SWAP 1\nR\t~DVSAVE.NEW/DDENT.DBF\tDDENT.DBF\n", tCommitRecovery::kFailed,
       false, true},
      {"NameWithPath", true, "DALVO-SWAP 1\nR\t~DVSAVE.NEW/../DDENT.DBF\tDDENT.DBF\nEND\n",
       tCommitRecovery::kFailed, false, true},
  };
  for (const tRecoveryCase& c : cases) {
    tTempFolder folder;
    const fs::path model(folder.Path());
    std::ofstream(model / "DDENT.DBF") << "old";
    if (c.staged) {
      fs::create_directory(model / kCommitStagingFolder);
      std::ofstream(model / kCommitStagingFolder / "DDENT.DBF") << "new";
    }
    if (c.journal != nullptr) std::ofstream(model / kCommitJournalName) << c.journal;
    EXPECT_EQ(recover_commit(folder.Path().c_str()), c.result) << c.label;
    std::string content;
    std::ifstream(model / "DDENT.DBF") >> content;
    EXPECT_EQ(content, c.newTable ? "new" : "old") << c.label;
    EXPECT_EQ(has_pending_commit(folder.Path().c_str()), c.pending) << c.label;
  }
}

// A program killed while it wrote the commit journal or copied a diagram file into the model
// folder leaves staging files there; the next recovery (every writable open, every commit)
// removes them and leaves the model's and the user's files alone.
TEST(CommitRecovery, DropsTheStagingFilesOfAKilledProgram) {
  const std::string big(8 << 20, 'j');
  for (const bool copying : {false, true}) {
    SCOPED_TRACE(copying ? "diagram copy" : "journal write");
    tTempFolder folder;
    const fs::path model(folder.Path());
    std::ofstream(model / "DDENT.DBF") << "old";
    std::ofstream(model / "notes.txt.backup") << "mine";
    std::ofstream(model / ".copy.of-mine") << "mine";
    folder.MakeDir("work");
    std::ofstream(model / "work" / "MAIN.erd") << big;
    auto staging = [&model] {
      std::vector<std::string> names;
      for (const fs::directory_entry& entry : fs::directory_iterator(model))
        if (is_staging_name(entry.path().filename().string()))
          names.push_back(entry.path().filename().string());
      return names;
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) {
        if (copying)
          copy_file_durably((model / "work" / "MAIN.erd").string(), (model / "MAIN.erd").string());
        else
          write_file_durably((model / kCommitJournalName).string(), big);
        ::unlink((model / kCommitJournalName).c_str());
      }
    }
    // Killed at a moment its staging file exists (stopped first, to be sure of it).
    bool caught = false;
    for (int round = 0; round < 200000 && !caught; ++round) {
      if (staging().empty()) continue;
      ::kill(child, SIGSTOP);
      ::waitpid(child, nullptr, WUNTRACED);
      caught = !staging().empty();
      if (!caught) ::kill(child, SIGCONT);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ASSERT_TRUE(caught) << "the program was never caught half way";
    ::unlink((model / kCommitJournalName).c_str());

    EXPECT_EQ(recover_commit(folder.Path().c_str()), tCommitRecovery::kNone);
    EXPECT_TRUE(staging().empty());
    std::string content;
    std::ifstream(model / "DDENT.DBF") >> content;
    EXPECT_EQ(content, "old");
    EXPECT_TRUE(fs::exists(model / "notes.txt.backup"));
    EXPECT_TRUE(fs::exists(model / ".copy.of-mine"));
  }
}

// Names, sizes and modification times of the folder's files.
std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> folder_state(const std::string& folder) {
  std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> state;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    state[entry.path().filename().string()] = {entry.is_regular_file() ? entry.file_size() : 0,
                                               entry.last_write_time()};
  }
  return state;
}

TEST_F(tGenerationTest, ReadOnlyModelNeverCommitsIntoTheModelFolder) {
  const auto before = folder_state(FolderOf("Orders"));
  tDataModel* model = Open("Orders", 1);
  ASSERT_NE(model, nullptr);
  EXPECT_FALSE(model->IsWritable());
  Mark(model, "gen2");
  EXPECT_FALSE(model->Commit());
  ASSERT_FALSE(boxes.Shown().empty());
  EXPECT_NE(boxes.Shown().back().text.find("Orders (Read Only)"), std::string::npos);
  Close(model);
  EXPECT_EQ(folder_state(FolderOf("Orders")), before);

  // A "VFP" open counts as a change; read-only, it is not committed.
  tDataModel* writer = Open("Orders");
  ASSERT_NE(writer, nullptr);
  writer->PutSetting("DBMS", "VFP");
  ASSERT_TRUE(writer->Commit());
  Close(writer);
  const auto vfp = folder_state(FolderOf("Orders"));
  const size_t shown = boxes.Shown().size();
  model = Open("Orders", 1, true);
  ASSERT_NE(model, nullptr);
  Close(model);
  EXPECT_EQ(boxes.Shown().size(), shown);
  EXPECT_EQ(folder_state(FolderOf("Orders")), vfp);
}

TEST_F(tGenerationTest, SecondProcessIsKeptOutOfALockedModel) {
  int ready[2];
  int release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    tRef<tDataModelList> list(new tDataModelList(dataFolder.c_str()));
    char answer = list->Lock("Orders") ? 'L' : 'F';
    tDataModel* model = answer == 'L' ? Open("Orders") : nullptr;
    std::string work = model != nullptr ? native_path(model->GetWorkFolder().Str()) : std::string();
    if (model == nullptr) answer = 'F';
    work.insert(work.begin(), answer);
    if (write(ready[1], work.c_str(), work.size() + 1) < 0) _exit(2);
    char go = 0;
    if (read(release[0], &go, 1) < 0) _exit(2);
    _exit(fs::is_directory(work.substr(1)) ? 0 : 4);
  }
  char buffer[4096] = {};
  ASSERT_GT(read(ready[0], buffer, sizeof buffer - 1), 0);
  const std::string reply = buffer;
  ASSERT_EQ(reply.at(0), 'L');
  const std::string childWork = reply.substr(1);

  tRef<tDataModelList> list(new tDataModelList(dataFolder.c_str()));
  EXPECT_FALSE(list->Lock("Orders"));
  EXPECT_TRUE(globals->IsFolderInUse(childWork.c_str()));
  tDataModel* model = Open("Orders", 1);
  ASSERT_NE(model, nullptr);
  EXPECT_NE(native_path(model->GetWorkFolder().Str()), childWork);
  EXPECT_FALSE(model->Commit());
  Close(model);
  EXPECT_TRUE(fs::is_directory(childWork));  // the other copy's work folder is left alone

  ASSERT_EQ(write(release[1], "g", 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);
}

// Opened writable by a caller that does not hold the model's lock while another process holds
// it: the model opens read-only and its commit leaves the other's folder alone.
TEST_F(tGenerationTest, WritableOpenWithoutTheLockFallsBackToReadOnly) {
  int ready[2];
  int release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    tRef<tDataModelList> list(new tDataModelList(dataFolder.c_str()));
    const char answer = list->Lock("Orders") ? 'L' : 'F';
    if (write(ready[1], &answer, 1) < 0) _exit(2);
    char go = 0;
    if (read(release[0], &go, 1) < 0) _exit(2);
    _exit(0);
  }
  char answer = 0;
  ASSERT_EQ(read(ready[0], &answer, 1), 1);
  ASSERT_EQ(answer, 'L');
  const auto before = folder_state(FolderOf("Orders"));
  tDataModel* model = Open("Orders", tDataModel::kOpenWritable, false);
  ASSERT_NE(model, nullptr);
  EXPECT_FALSE(model->IsWritable());
  Mark(model, "gen2");
  EXPECT_FALSE(model->Commit());
  Close(model);
  EXPECT_EQ(folder_state(FolderOf("Orders")), before);

  ASSERT_EQ(write(release[1], "g", 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);

  // Once the other copy has let go, the same open is writable and holds the lock itself.
  model = Open("Orders", tDataModel::kOpenWritable, false);
  ASSERT_NE(model, nullptr);
  EXPECT_TRUE(model->IsWritable());
  tRef<tDataModelList> other(new tDataModelList(dataFolder.c_str()));
  EXPECT_FALSE(other->Lock("Orders"));
  Mark(model, "gen2");
  EXPECT_TRUE(model->Commit());
  Close(model);
  EXPECT_TRUE(other->Lock("Orders"));
}

}  // namespace
}  // namespace model_commit_test
}  // namespace model_test
