// The crash rescue under kills, SQLite's way: a child opens the model through the models list,
// adds entities with their fields and saves after every third, and is killed without a word at a
// random moment; the model is then opened again with the rescue question answered Yes, No or
// Cancel in turn, one more entity is added and saved, and the folder is read by an outside xBase
// reader (python3-dbfread). The model must be the saved one or the whole work, never a mix: the
// entities of a run are a prefix of what the child made, at least every saved one and, unless
// the work was restored, no unsaved one; no identifier is used twice; the counters lie above
// every identifier in use; every field's entity exists.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "agents/model/data_model_list_agent.h"
#include "agents/model/model_list_shell.h"
#include "agents/model_agent.h"
#include "dictionary/core/entity_descr.h"
#include "gui/text/message_box.h"
#include "model/data_model.h"
#include "model/data_model_list.h"
#include "model/globals.h"
#include "tests/support/command_output.h"
#include "tests/support/model_rows.h"
#include "tests/support/temp_folder.h"

namespace rescue_kill_test {

namespace {

namespace fs = std::filesystem;

constexpr int32_t kNumber = 90105;   // ORACLE "NUMBER(,)"
constexpr int32_t kVarchar = 90101;  // ORACLE "VARCHAR2(*)"
constexpr int32_t kBatch = 3;        // entities between two saves of the child
constexpr const char* kRescueQuestion = "working copy was kept";

// The folder's tables as dbfread reads them: per table, each live record's fields by name.
using tRecord = std::map<std::string, std::string>;
std::map<std::string, std::vector<tRecord>> read_outside(const fs::path& folder, const fs::path& scratch) {
  const std::string script =
      "import sys\n"
      "from dbfread import DBF\n"
      "for table, fields in (('DDENT', ('IDENTIFIER', 'NAME')), ('DDFLD', ('IDENTIFIER', 'I_ENTITY')),\n"
      "                      ('DDGLB', ('LAST_ENT', 'LAST_FLD'))):\n"
      "  for record in DBF(sys.argv[1] + '/' + table + '.DBF', ignore_missing_memofile=True,\n"
      "                    char_decode_errors='replace'):\n"
      "    print(table, ' '.join('%s=%s' % (f, str(record[f]).strip()) for f in fields))\n";
  const fs::path scriptFile = scratch / "read_tables.py";
  write_file(scriptFile, script);
  std::map<std::string, std::vector<tRecord>> tables;
  const std::string output =
      output_of("/usr/bin/python3 " + scriptFile.string() + " " + folder.string() + " 2>&1");
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string table;
    words >> table;
    tRecord record;
    for (std::string pair; words >> pair;) {
      const size_t equals = pair.find('=');
      if (equals != std::string::npos) record[pair.substr(0, equals)] = pair.substr(equals + 1);
    }
    tables[table].push_back(record);
  }
  return tables;
}

int32_t number(const std::string& text) {
  try {
    return std::stoi(text);
  } catch (...) {
    return -1;
  }
}

class tQuietShell : public tModelListShell {};

struct tShard {
  const char* name;
  uint32_t seed;
  int32_t kills;
};

class RescueKillTest : public model_rows::tModelRowsTest, public ::testing::WithParamInterface<tShard> {
 protected:
  void SetUp() override {
    tModelRowsTest::SetUp();
    if (HasFatalFailure()) return;
    if (std::system("/usr/bin/python3 -c 'import dbfread' 2>/dev/null") != 0)
      GTEST_SKIP() << "python3-dbfread is not installed (apt-get install python3-dbfread)";
    previousShell = set_model_list_shell(&shell);
    install_model_agent_maker();
    listAgent->SetModelList(new tDataModelList(dataFolder.c_str()));
    ASSERT_TRUE(listAgent->OpenCatalog());
    folder = ModelFolder("Mill");
    tErdAgent* made = listAgent->CreateModel("Mill", 'P', "ORACLE", folder.c_str(), true);
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(made->SaveDiagrams(false));
    Close(made);
  }
  void TearDown() override {
    while (listAgent->Agents().Count() > 0) Close(dynamic_cast<tErdAgent*>(listAgent->Agents().At(1)));
    set_model_agent_maker(nullptr);
    set_model_list_shell(previousShell);
    tModelRowsTest::TearDown();
  }
  static void Close(tErdAgent* agent) {
    tRef<tErdAgent> closing(agent);
    closing->Close();
    closing->Cleanup();
  }
  static void AddEntity(tDataModel* in, const std::string& name) {
    tRef<tEntityDescr> entity(
        new tEntityDescr(in, tString(name.c_str()), tString(name.c_str()), tString(), false, false));
    if (!in->InsertObject(entity.Get())) return;
    model_rows::add_typed_field(in, entity->GetId(), (name + "_ID").c_str(), kNumber, true);
    model_rows::add_typed_field(in, entity->GetId(), (name + "_NAME").c_str(), kVarchar, false);
  }

  // The child's run: entities R<run>_0, R<run>_1 ... with a save after every kBatch; after each
  // save the number saved is appended to the log. It tells the parent through the pipe once the
  // model is open, and goes on until it is killed.
  [[noreturn]] void ChildRun(int32_t run, int signalFd, const std::string& log) {
    set_message_box_answerer([](const tMessageBoxRequest&) { return IDNO; });
    tErdAgent* opened = listAgent->OpenModel("Mill");
    if (opened == nullptr) _exit(3);
    const char ready = 'O';
    if (write(signalFd, &ready, 1) != 1) _exit(4);
    tDataModel* mill = opened->GetDataModel();
    for (int32_t made = 0;; ++made) {
      AddEntity(mill, "R" + std::to_string(run) + "_" + std::to_string(made));
      // The working tables on disk take what the engine writes as it goes (its buffers fill in
      // a long session): here after every entity, so that a kill finds unsaved rows there.
      mill->GetEntitiesDescr()->Flush();
      mill->GetFieldsDescr()->Flush();
      if ((made + 1) % kBatch != 0) continue;
      if (!mill->Commit()) _exit(5);
      std::ofstream(log, std::ios::app) << made + 1 << "\n" << std::flush;
    }
  }

  std::string folder;
  tQuietShell shell;
  tModelListShell* previousShell = nullptr;
};

TEST_P(RescueKillTest, TheModelIsTheSavedOneOrTheWholeWorkAndTheNextSaveRepeatsNoIdentifier) {
  const tShard& shard = GetParam();
  std::mt19937 random(shard.seed);
  const int32_t answers[] = {IDYES, IDNO, IDCANCEL};
  std::set<std::string> earlier;  // entities of the runs before, as the model holds them
  int32_t restored = 0, refusedWhole = 0, killedBeforeOpen = 0;
  for (int32_t run = 0; run < shard.kills; ++run) {
    const int32_t answer = answers[run % 3];
    // Up to about six entities and two saves of the child: kills before, in and after a save.
    const int32_t delayMs = std::uniform_int_distribution<int32_t>(0, 1200)(random);
    SCOPED_TRACE("run " + std::to_string(run) + ", killed " + std::to_string(delayMs) +
                 " ms after the open, " +
                 (answer == IDYES  ? "Yes"
                  : answer == IDNO ? "No"
                                   : "Cancel"));
    const std::string log = temp.Path() + "/saved" + std::to_string(run) + ".txt";
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(channel[0]);
      ChildRun(run, channel[1], log);
    }
    close(channel[1]);
    char ready = 0;
    const bool opened = read(channel[0], &ready, 1) == 1;
    close(channel[0]);
    if (opened) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(opened) << "the child did not open the model, status " << status;
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own, status " << status;
    int32_t saved = 0;
    {
      std::ifstream in(log);
      for (std::string line; std::getline(in, line);) saved = number(line);
    }

    std::vector<std::string> shown;
    const tMessageBoxAnswerer previous = set_message_box_answerer([&](const tMessageBoxRequest& request) {
      shown.push_back(request.text);
      if (request.text.find(kRescueQuestion) != std::string::npos) {
        EXPECT_EQ(request.defaultButton, 2) << "No is the default";
        return answer;
      }
      return IDNO;
    });
    tErdAgent* reopened = listAgent->OpenModel("Mill");
    set_message_box_answerer(previous);
    ASSERT_NE(reopened, nullptr);
    bool asked = false, notWhole = false;
    for (const std::string& text : shown) {
      asked = asked || text.find(kRescueQuestion) != std::string::npos;
      notWhole = notWhole || text.find("is not whole") != std::string::npos;
    }
    if (!asked) ++killedBeforeOpen;  // killed before anything unsaved was written
    if (notWhole) ++refusedWhole;
    // The next save, with the counters the reopened model has.
    AddEntity(reopened->GetDataModel(), "NEXT" + std::to_string(run));
    ASSERT_TRUE(reopened->GetDataModel()->Commit());
    Close(reopened);

    const auto tables = read_outside(folder, temp.Path());
    ASSERT_EQ(tables.count("DDGLB"), 1u) << "the settings record is unreadable";
    std::set<int32_t> entityIds, fieldIds;
    std::set<std::string> names;
    int32_t highestEntity = 0, highestField = 0;
    for (const tRecord& entity : tables.at("DDENT")) {
      const int32_t id = number(entity.at("IDENTIFIER"));
      EXPECT_TRUE(entityIds.insert(id).second) << "entity identifier " << id << " is used twice";
      highestEntity = std::max(highestEntity, id);
      names.insert(entity.at("NAME"));
    }
    for (const tRecord& field : tables.at("DDFLD")) {
      const int32_t id = number(field.at("IDENTIFIER"));
      EXPECT_TRUE(fieldIds.insert(id).second) << "field identifier " << id << " is used twice";
      highestField = std::max(highestField, id);
      EXPECT_EQ(entityIds.count(number(field.at("I_ENTITY"))), 1u) << "field " << id << " has no entity";
    }
    const tRecord& settings = tables.at("DDGLB").front();
    EXPECT_GT(number(settings.at("LAST_ENT")), highestEntity);
    EXPECT_GT(number(settings.at("LAST_FLD")), highestField);
    // This run's entities: a prefix of what the child made.
    int32_t kept = 0;
    while (names.count("R" + std::to_string(run) + "_" + std::to_string(kept)) != 0) ++kept;
    int32_t ofRun = 0;
    for (const std::string& name : names)
      ofRun += name.rfind("R" + std::to_string(run) + "_", 0) == 0 ? 1 : 0;
    EXPECT_EQ(ofRun, kept) << "the entities of the run are not a prefix of the work";
    // A save the kill cut after its swap but before the log line counts as made.
    const bool savedState = kept == saved || kept == saved + kBatch;
    const bool workRestored = answer == IDYES && asked && !notWhole;
    if (workRestored) {
      ++restored;
      EXPECT_GE(kept, saved) << "the work lost saved entities";
    } else {
      EXPECT_TRUE(savedState) << kept << " entities of the run, " << saved << " saved";
    }
    for (const std::string& name : earlier)
      EXPECT_EQ(names.count(name), 1u) << name << " of an earlier run is gone";
    earlier = names;
    // Cancel keeps the copy for the next open (where the child discards it).
    if (answer == IDCANCEL && asked) {
      EXPECT_EQ(program_globals()->FindRescuedWork(folder.c_str()).size(), 1u);
    }
    if (HasFailure()) return;
  }
  RecordProperty("restored", restored);
  RecordProperty("refused_not_whole", refusedWhole);
  EXPECT_GT(restored, 0) << "no run restored the work: the kills came too early";
  std::printf("%s: %d kills, %d restored, %d refused as not whole, %d before any unsaved write\n", shard.name,
              shard.kills, restored, refusedWhole, killedBeforeOpen);
}

INSTANTIATE_TEST_SUITE_P(Kills, RescueKillTest,
                         ::testing::Values(tShard{"A", 117u, 26}, tShard{"B", 2117u, 26},
                                           tShard{"C", 4117u, 26}, tShard{"D", 8117u, 26}),
                         [](const ::testing::TestParamInfo<tShard>& shard) {
                           return std::string(shard.param.name);
                         });

}  // namespace

}  // namespace rescue_kill_test
