// The integrity check run over fixture models into the messages window, and the automatic check
// that the commands making database objects pass first.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/integrity.h"
#include "tests/agents/agent_test_environment.h"

namespace integrity_run_test {

namespace {

using agent_test::tAgentModelTest;
using tLines = std::vector<std::string>;

const std::string kHeading = "\r\n  Checking Integrity\r\n==============================";

class IntegrityRunTest : public tAgentModelTest {
 protected:
  void AddEntity(int32_t id, const std::string& name, const std::string& attached = "F") {
    AddRow(model_rows::kEnt,
           {{"IDENTIFIER", std::to_string(id)}, {"NAME", name}, {"TITLE", name}, {"ATTACHED", attached}});
  }
  void AddField(int32_t entity, int32_t id, const std::string& name) {
    AddRow(model_rows::kFld, {{"IDENTIFIER", std::to_string(id)},
                              {"I_ENTITY", std::to_string(entity)},
                              {"NAME", name},
                              {"NUMBER", "1"}});
  }
  void AddIndex(int32_t entity, int32_t id, const std::string& name, const std::string& key) {
    AddRow(model_rows::kIdx, {{"IDENTIFIER", std::to_string(id)},
                              {"I_ENTITY", std::to_string(entity)},
                              {"NAME", name},
                              {"INDEX_KEY", key}});
  }
  // Two connections of one name in the same container.
  void AddTwinConnections() {
    for (int32_t id : {601, 602}) AddRow(kDdCon, {{"IDENTIFIER", std::to_string(id)}, {"CON_NAME", "SALES"}});
  }
  bool Wrote(const std::string& part) const {
    return std::any_of(main->messages.begin(), main->messages.end(),
                       [&](const std::string& line) { return line.find(part) != std::string::npos; });
  }
  bool Checked() const {
    return std::find(progressWindow.log.begin(), progressWindow.log.end(), "start Checking Integrity") !=
           progressWindow.log.end();
  }
};

TEST_F(IntegrityRunTest, EntitiesThenObjectsWithABlankLineAfterEachFindingStep) {
  AddEntity(101, "ORDERS");       // no fields: a finding of the fields step
  AddEntity(102, "LINKED", "T");  // attached: counted, not checked
  AddEntity(103, "ITEMS");
  AddField(103, 201, "ITEM_NO");
  main->messages.push_back("an older line");  // cleared by the run
  EXPECT_EQ(modelAgent->CheckIntegrity(true), kIntegrityErrors);
  EXPECT_EQ(main->messages, (tLines{kHeading, "ERROR: Entity ORDERS has no Fields", " "}));
  // One step per entity, the attached one included, then the objects at 90 and 100.
  ASSERT_EQ(progressWindow.log.size(), 7u);
  EXPECT_EQ(progressWindow.log[0], "start Checking Integrity");
  for (size_t step = 1; step <= 3; ++step)
    EXPECT_EQ(progressWindow.log[step].rfind("step Checking Entities ", 0), 0u);
  EXPECT_EQ(progressWindow.log[4], "step Checking Objects 90");
  EXPECT_EQ(progressWindow.log[5], "step Checking Objects 100");
  EXPECT_EQ(progressWindow.log[6], "end");
  EXPECT_FALSE(modelAgent->IsProgressShown());
  EXPECT_EQ(frame->GetWaitCount(), 0);
}

TEST_F(IntegrityRunTest, AModelWithoutEntitiesRunsOnlyTheModelWideSteps) {
  EXPECT_EQ(modelAgent->CheckIntegrity(false), kIntegrityClean);
  EXPECT_TRUE(main->messages.empty());
  EXPECT_EQ(progressWindow.log, (tLines{"start Checking Integrity", "step Checking Objects 90",
                                        "step Checking Objects 100", "end"}));
}

TEST_F(IntegrityRunTest, IndexNamesForSqlSystemsAndConnectionsForVfpOnly) {
  struct tCase {
    const char* dbms;
    bool indexNames;
    bool connections;
  };
  const tCase cases[] = {{"ORACLE", true, false}, {"VFP", false, true}, {"DBASE", false, false}};
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.dbms);
    MakeAgentModel(std::string("Shop") + test.dbms, test.dbms);
    for (int32_t entity : {101, 102}) {
      AddEntity(entity, "E" + std::to_string(entity));
      AddField(entity, entity + 100, "F" + std::to_string(entity));
      AddIndex(entity, entity + 300, "IX_DUP", "F" + std::to_string(entity));
    }
    AddTwinConnections();
    main->messages.clear();
    modelAgent->CheckIntegrity(true);
    EXPECT_EQ(Wrote("IX_DUP"), test.indexNames);
    EXPECT_EQ(Wrote("Connection Name SALES"), test.connections);
  }
}

TEST_F(IntegrityRunTest, TheSystemDecidesWhetherARedundantIndexIsAnError) {
  struct tCase {
    const char* dbms;
    const char* line;
  };
  const tCase cases[] = {{"ORACLE", "ERROR in Entity ORDERS: Index IX_A is redundant with Index IX_B"},
                         {"JET", "WARNING in Entity ORDERS: Index IX_A is redundant with Index IX_B"}};
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.dbms);
    MakeAgentModel(std::string("Keys") + test.dbms, test.dbms);
    AddEntity(101, "ORDERS");
    AddField(101, 201, "ORDER_NO");
    AddIndex(101, 301, "IX_A", "ORDER_NO");
    AddIndex(101, 302, "IX_B", "ORDER_NO");
    modelAgent->CheckIntegrity(false);
    EXPECT_TRUE(Wrote(test.line));
  }
}

TEST_F(IntegrityRunTest, TheAutomaticCheckFollowsTheModelSettings) {
  struct tCase {
    const char* what;
    const char* onChangesOnly;  // E_INTEGRIT
    const char* when;           // SET_INTEGR
    bool changed;               // a table written since the last save
    bool committed;             // saved at least once
    std::vector<int32_t> answers;
    bool checked;
  };
  const tCase cases[] = {
      {"changes only, unchanged and saved: no check", "F", "Y", false, true, {}, false},
      {"changes only, changed: check", "F", "Y", true, true, {}, true},
      {"changes only, never saved: check", "F", "Y", false, false, {}, true},
      {"blank counts as always: check", " ", "Y", false, true, {}, true},
      {"ask, answered Yes", "T", "A", false, true, {6}, true},
      {"ask, answered No", "T", "A", false, true, {7}, false},
      {"never", "T", "N", true, true, {}, false},
  };
  int32_t made = 0;
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    MakeAgentModel("Gate" + std::to_string(++made), "ORACLE");
    model->PutSetting("E_INTEGRIT", test.onChangesOnly);
    model->PutSetting("SET_INTEGR", test.when);
    if (test.committed) {
      ASSERT_TRUE(modelAgent->CommitModel());
    }
    if (test.changed) AddEntity(101, "ORDERS");  // without fields: an error
    progressWindow.log.clear();
    main->boxes.clear();
    main->calls.clear();
    main->answers.assign(test.answers.begin(), test.answers.end());
    const bool goOn = modelAgent->AutoCheckIntegrity(true);
    EXPECT_EQ(Checked(), test.checked);
    EXPECT_EQ(main->boxes, test.answers.empty() ? tLines{} : tLines{"Check Integrity Errors ?"});
    // Only errors stop the caller, and they show the messages window.
    const bool stopped = test.checked && test.changed;
    EXPECT_EQ(goOn, !stopped);
    EXPECT_EQ(main->calls, stopped ? tLines{"ShowMessages"} : tLines{});
  }
}

TEST_F(IntegrityRunTest, WarningsAloneLetTheCallerGoOn) {
  model->PutSetting("SET_INTEGR", "Y");
  for (int32_t entity : {101, 102}) {
    AddEntity(entity, "E" + std::to_string(entity));
    AddField(entity, entity + 100, "F" + std::to_string(entity));
  }
  // A non-normal relationship without its join expression: a warning only.
  AddRow(model_rows::kRel,
         {{"IDENTIFIER", "301"}, {"I_PARENT", "101"}, {"I_CHILD", "102"}, {"NORMAL", "F"}, {"TITLE", "R1"}});
  EXPECT_TRUE(modelAgent->AutoCheckIntegrity(true));
  EXPECT_TRUE(Wrote("WARNING: SQL Join Expression in (non-normal) Relationship R1 is empty"));
  EXPECT_TRUE(main->calls.empty());
}

}  // namespace

}  // namespace integrity_run_test
