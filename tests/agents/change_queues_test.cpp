// The agent's change queues applied to every open diagram by object key, the creation reports,
// the sharing of new lines and symbols, the embedded-diagram boxes, and the relationship-line
// check.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/agents/agent_test_environment.h"

namespace change_queues_test {

namespace {

using agent_test::tAgentModelTest;
using agent_test::tAgentTest;
using agent_test::tTestAgent;
using tCalls = std::vector<std::string>;

constexpr const char* kEmbeddedRefresh = "RefreshEmbeddedDiagrams '' reload update";

using ChangeQueuesTest = tAgentTest;

TEST_F(ChangeQueuesTest, ReportSequencesReachEveryDiagramOnceInTheFixedOrder) {
  struct tCase {
    const char* what;
    std::function<void(tModelAgent&)> reports;
    tCalls calls;  // what each diagram sees
  };
  const tCase cases[] = {
      {"three reports, one refresh",
       [](tModelAgent& agent) {
         for (int repeat = 0; repeat < 3; ++repeat) agent.OnEntityChanged(7);
       },
       {"RefreshEntity 1:7"}},
      {"change then remove: a removal only",
       [](tModelAgent& agent) {
         agent.OnEntityChanged(7);
         agent.OnEntityRemoved(7);
       },
       {"RemoveEntity 1:7", kEmbeddedRefresh}},
      {"remove then change: both, changes first",
       [](tModelAgent& agent) {
         agent.OnEntityRemoved(7);
         agent.OnEntityChanged(7);
       },
       {"RefreshEntity 1:7", "RemoveEntity 1:7", kEmbeddedRefresh}},
      {"last queued first",
       [](tModelAgent& agent) {
         for (int32_t id : {1, 2, 3}) agent.OnViewChanged(id);
       },
       {"RefreshView 6:3", "RefreshView 6:2", "RefreshView 6:1"}},
      {"every queue in its order",
       [](tModelAgent& agent) {
         agent.OnViewRemoved(9);
         agent.OnEntityRemoved(3);
         agent.OnSubCategoryRemoved(2);
         agent.OnRelationRemoved(5);
         agent.OnViewChanged(8);
         agent.OnSubCategoryChanged(4);
         agent.OnRelationChanged(6);
         agent.OnEntityChanged(1);
       },
       {"RefreshEntity 1:1", "RefreshRelation 2:6", "RefreshSubCategory 3:4", "RefreshView 6:8",
        "RemoveRelation 2:5", "RemoveSubCategory 3:2", "RemoveEntity 1:3", "RemoveView 6:9",
        kEmbeddedRefresh}},
      {"removing a relationship or sub-category refreshes no embedded box",
       [](tModelAgent& agent) {
         agent.OnRelationRemoved(5);
         agent.OnSubCategoryRemoved(2);
       },
       {"RemoveRelation 2:5", "RemoveSubCategory 3:2"}},
      {"removing a view refreshes the embedded boxes once",
       [](tModelAgent& agent) {
         agent.OnViewRemoved(9);
         agent.OnViewRemoved(10);
       },
       {"RemoveView 6:10", "RemoveView 6:9", kEmbeddedRefresh}},
      {"a descriptor's request refreshes the embedded boxes",
       [](tModelAgent& agent) { agent.SetRefreshEmbedded(true); },
       {kEmbeddedRefresh}},
      // 65543 would alias entity 7 (key 1:7): it reaches no diagram.
      {"an identifier beyond 16 bits names no box",
       [](tModelAgent& agent) {
         agent.OnEntityChanged(65543);
         agent.OnViewRemoved(65542);
       },
       {kEmbeddedRefresh}},
      {"empty queues touch nothing", [](tModelAgent&) {}, {}},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    tRef<tTestAgent> agent(new tTestAgent);
    tRecordingErd* first = AddDiagram(*agent, "first");
    tRecordingErd* second = AddDiagram(*agent, "second");
    test.reports(*agent);
    agent->ApplyChanges();
    EXPECT_EQ(first->calls, test.calls);
    EXPECT_EQ(second->calls, test.calls);
    // One level of wait cursor while the queues are worked off, none afterwards.
    for (int32_t depth : first->waitDepths) EXPECT_EQ(depth, 1);
    EXPECT_EQ(WaitDepth(), 0);
    for (const tNumList* queue :
         {&agent->ChangedEntities(), &agent->ChangedRelations(), &agent->ChangedSubCategories(),
          &agent->ChangedViews(), &agent->RemovedEntities(), &agent->RemovedRelations(),
          &agent->RemovedSubCategories(), &agent->RemovedViews()})
      EXPECT_EQ(queue->Count(), 0);
    EXPECT_FALSE(agent->IsRefreshEmbeddedRequested());
  }
}

// A diagram handler that reports changes while the queues are worked off.
class tReportingErd : public tRecordingErd {
 public:
  explicit tReportingErd(tModelAgent* owner) : tRecordingErd("reporting"), agent(owner) {}
  void RefreshEntity(tObjKey key) override {
    tRecordingErd::RefreshEntity(key);
    agent->OnEntityChanged(key.GetNumber());  // its own object again
    agent->OnViewChanged(40);                 // a queue still to come in this pass
  }
  void RemoveView(tObjKey key) override {
    tRecordingErd::RemoveView(key);
    agent->OnEntityChanged(50);  // a queue already worked off in this pass
  }
  tModelAgent* agent;  // not counted
};

TEST_F(ChangeQueuesTest, ReportsDuringTheApplicationLandInTheQueues) {
  tRef<tTestAgent> agent(new tTestAgent);
  tRef<tReportingErd> diagram(new tReportingErd(agent.Get()));
  agent->Diagrams().Add(diagram.Get());
  agent->OnEntityChanged(7);
  agent->OnViewRemoved(9);
  agent->ApplyChanges();
  EXPECT_EQ(diagram->calls,
            (tCalls{"RefreshEntity 1:7", "RefreshView 6:40", "RemoveView 6:9", kEmbeddedRefresh}));
  // Entity 7 reported itself again, entity 50 came after its queue: both wait for the next pass.
  ASSERT_EQ(agent->ChangedEntities().Count(), 2);
  EXPECT_TRUE(agent->ChangedEntities().Contains(7));
  EXPECT_TRUE(agent->ChangedEntities().Contains(50));
  diagram->calls.clear();
  agent->ApplyChanges();
  EXPECT_EQ(diagram->calls, (tCalls{"RefreshEntity 1:50", "RefreshEntity 1:7", "RefreshView 6:40"}));
  EXPECT_EQ(WaitDepth(), 0);
}

// Thousands of reports in an order that takes identifiers out of the middle of the changed
// queue reach the diagram as a plain list of queued identifiers would hand them on: each once,
// the last queued first, a removal taking the entity off the changed queue.
TEST_F(ChangeQueuesTest, LongReportRunsKeepTheQueuesOrder) {
  constexpr int32_t kEntities = 3000;
  tRef<tTestAgent> agent(new tTestAgent);
  tRecordingErd* diagram = AddDiagram(*agent, "large");
  std::vector<int32_t> changed;
  std::vector<int32_t> removed;
  const auto queue = [](std::vector<int32_t>& list, int32_t id) {
    if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
  };
  const auto change = [&](int32_t id) {
    agent->OnEntityChanged(id);
    queue(changed, id);
  };
  const auto remove = [&](int32_t id) {
    agent->OnEntityRemoved(id);
    changed.erase(std::remove(changed.begin(), changed.end(), id), changed.end());
    queue(removed, id);
  };
  for (int32_t id = 1; id <= kEntities; ++id) change(id);
  for (int32_t id = 1; id <= kEntities; id += 3) remove(id);
  for (int32_t id = kEntities; id >= 1; id -= 5) change(id);
  for (int32_t id = 2; id <= kEntities; id += 7) remove(id);
  ASSERT_EQ(agent->ChangedEntities().Count(), static_cast<int32_t>(changed.size()));
  for (int32_t position = 0; position < agent->ChangedEntities().Count(); ++position)
    ASSERT_EQ(agent->ChangedEntities().Get(position), changed[static_cast<std::size_t>(position)]);
  tCalls expected;
  for (auto id = changed.rbegin(); id != changed.rend(); ++id)
    expected.push_back("RefreshEntity 1:" + std::to_string(*id));
  for (auto id = removed.rbegin(); id != removed.rend(); ++id)
    expected.push_back("RemoveEntity 1:" + std::to_string(*id));
  expected.push_back(kEmbeddedRefresh);
  agent->ApplyChanges();
  EXPECT_EQ(diagram->calls, expected);
  EXPECT_EQ(agent->ChangedEntities().Count(), 0);
  EXPECT_EQ(agent->RemovedEntities().Count(), 0);
}

TEST_F(ChangeQueuesTest, CreationsAndNewElementsAreHandedOnAtOnce) {
  tRef<tTestAgent> agent(new tTestAgent);
  tRecordingErd* diagrams[] = {AddDiagram(*agent, "a"), AddDiagram(*agent, "b"), AddDiagram(*agent, "c")};
  agent->OnEntityCreated(11);
  agent->OnRelationCreated(12);
  agent->OnSubCategoryCreated(13);
  agent->OnViewCreated(14);
  agent->OnEntityCreated(70000);  // no key fits: no diagram can place it
  const tCalls created = {"OnEntityCreated 1:11", "OnRelationCreated 2:12", "OnSubCategoryCreated 3:13",
                          "OnViewCreated 6:14"};
  for (tRecordingErd* diagram : diagrams) EXPECT_EQ(diagram->calls, created) << diagram->name;
  EXPECT_EQ(agent->ChangedEntities().Count(), 0);  // creations are not queued

  // Sharing skips the diagram that placed the element.
  for (tRecordingErd* diagram : diagrams) diagram->calls.clear();
  tTestElement line(kErdRelation, tObjKey(tObjKey::kRelation, 12));
  tTestElement symbol(kErdSubCategory, tObjKey(tObjKey::kSubCategory, 13));
  agent->ShareNewRelation(diagrams[1], &line);
  agent->ShareNewSubCategory(diagrams[1], &symbol);
  const tCalls shared = {"PlaceNewRelation 2:12", "PlaceNewSubCategory 3:13"};
  EXPECT_EQ(diagrams[0]->calls, shared);
  EXPECT_TRUE(diagrams[1]->calls.empty());
  EXPECT_EQ(diagrams[2]->calls, shared);
}

TEST_F(ChangeQueuesTest, EmbeddedDiagramBoxesAreRefreshedRemovedAndReset) {
  tRef<tTestAgent> agent(new tTestAgent);
  tRecordingErd* plain = AddDiagram(*agent, "plain");
  tRecordingErd* holder = AddDiagram(*agent, "holder");
  holder->hasEmbeddedBoxes = true;
  agent->Diagrams().At(1);  // the cursor on the first diagram

  agent->UpdateEmbeddedDiagrams("SUB1", false, true);
  EXPECT_EQ(plain->calls, (tCalls{"RefreshEmbeddedDiagrams 'SUB1' update"}));
  EXPECT_EQ(holder->calls, plain->calls);
  EXPECT_EQ(agent->completed, (tCalls{"holder"}));  // only where a box was refreshed
  EXPECT_EQ(agent->Diagrams().Cursor(), 1);

  plain->calls.clear();
  holder->calls.clear();
  agent->completed.clear();
  agent->RemoveEmbeddedDiagram("SUB2", true);
  const tCalls removed = {"HideEmbeddedDiagramsNamed 'SUB2'", "RefreshEmbeddedDiagrams '' reload update"};
  EXPECT_EQ(plain->calls, removed);
  EXPECT_EQ(holder->calls, removed);
  EXPECT_EQ(agent->completed, (tCalls{"holder"}));

  plain->calls.clear();
  agent->ResetEmbeddedDiagramMembers("Sales");
  EXPECT_EQ(plain->calls, (tCalls{"ForgetEmbeddedMembers 'Sales'"}));
}

TEST_F(ChangeQueuesTest, PendingIndexesIgnoreIdentifiersBelowOne) {
  tRef<tTestAgent> agent(new tTestAgent);
  for (int32_t id : {0, -1, -65536, 5, 5, 6}) agent->AddPendingIndex(id);
  EXPECT_EQ(agent->PendingIndexes().Count(), 2);
  EXPECT_TRUE(agent->IsPendingIndex(5));
  EXPECT_FALSE(agent->IsPendingIndex(0));
  agent->RemovePendingIndex(5);
  EXPECT_FALSE(agent->IsPendingIndex(5));
  agent->ClearPendingIndexes();
  EXPECT_EQ(agent->PendingIndexes().Count(), 0);
}

// ---------------------------------------------------------------------------------------------
// On a model: relationships' children, index rebuilds, relationship lines.

class ChangeQueuesModelTest : public tAgentModelTest {
 protected:
  void ClearPendingAndPrompt() {
    modelAgent->ClearPendingIndexes();
    modelAgent->prompt.clear();
  }
  void AddEntity(int32_t id, const std::string& name) {
    AddRow(model_rows::kEnt, {{"IDENTIFIER", std::to_string(id)}, {"NAME", name}, {"TITLE", name}});
  }
  void AddRelation(int32_t id, int32_t parent, int32_t child,
                   std::vector<std::pair<const char*, std::string>> more = {}) {
    more.push_back({"IDENTIFIER", std::to_string(id)});
    more.push_back({"I_PARENT", std::to_string(parent)});
    more.push_back({"I_CHILD", std::to_string(child)});
    AddRow(model_rows::kRel, more);
  }
  void AddIndex(int32_t id, int32_t entity, const std::string& name, int32_t relation = 0) {
    AddRow(model_rows::kIdx, {{"IDENTIFIER", std::to_string(id)},
                              {"I_ENTITY", std::to_string(entity)},
                              {"NAME", name},
                              {"I_RELATION", std::to_string(relation)},
                              {"EXP_BUILD", "T"}});
  }
};

TEST_F(ChangeQueuesModelTest, AChangedRelationshipRefreshesItsChild) {
  AddEntity(101, "CUSTOMER");
  AddEntity(102, "ORDERS");
  AddRelation(301, 101, 102);
  tRecordingErd* diagram = AddDiagram("main");
  modelAgent->OnRelationChanged(301);
  modelAgent->OnRelationChanged(399);  // no such relationship: dropped for the child lookup
  modelAgent->ApplyChanges();
  EXPECT_EQ(diagram->calls,
            (tCalls{"RefreshEntity 1:102", "RefreshRelation 2:399", "RefreshRelation 2:301"}));
}

TEST_F(ChangeQueuesModelTest, PendingIndexesPromptOnlyBeyondAHundred) {
  AddEntity(101, "CUSTOMER");
  for (const int32_t count : {100, 101}) {
    SCOPED_TRACE(count);
    ClearPendingAndPrompt();
    for (int32_t number = 1; number <= count; ++number) {
      const int32_t id = (count == 100 ? 2000 : 3000) + number;
      AddIndex(id, 101, "IX" + std::to_string(number));
      modelAgent->AddPendingIndex(id);
    }
    modelAgent->ApplyChanges();
    EXPECT_EQ(modelAgent->PendingIndexes().Count(), 0);
    if (count == 100) {
      EXPECT_TRUE(modelAgent->prompt.empty());
      continue;
    }
    // Opened, one line per index counting from 1, last queued first, closed.
    ASSERT_EQ(modelAgent->prompt.size(), 103u);
    EXPECT_EQ(modelAgent->prompt.front(), "open");
    EXPECT_EQ(modelAgent->prompt[1], "Updating index 'IX101' (1)");
    EXPECT_EQ(modelAgent->prompt[101], "Updating index 'IX1' (101)");
    EXPECT_EQ(modelAgent->prompt.back(), "close");
  }
}

TEST_F(ChangeQueuesModelTest, AnIndexThatLosesItsRelationshipMakesItMatchAForeignIndexAgain) {
  AddEntity(101, "CUSTOMER");
  AddEntity(102, "ORDERS");
  // The relationship wants no foreign index: matching it anew clears the one it names.
  AddRelation(301, 101, 102, {{"FRGN_INDEX", "N"}, {"I_F_INDEX", "501"}});
  // A foreign index over no migrated field: its rebuild removes it.
  AddIndex(501, 102, "FK_ORDERS", 301);
  tRecordingErd* diagram = AddDiagram("main");
  modelAgent->AddPendingIndex(501);
  modelAgent->ApplyChanges();
  EXPECT_EQ(model_rows::column_texts(Table(model_rows::kIdx), "NAME"), std::vector<std::string>{});
  EXPECT_EQ(model_rows::column_texts(Table(model_rows::kRel), "I_F_INDEX"), (std::vector<std::string>{"0"}));
  EXPECT_EQ(diagram->calls, (tCalls{"RefreshEntity 1:102"}));
}

TEST_F(ChangeQueuesModelTest, RelationshipLinesAtEmbeddedDiagramBoxes) {
  AddEntity(101, "CUSTOMER");
  AddEntity(102, "ORDERS");
  AddRelation(301, 101, 102);
  tRecordingErd* diagram = AddDiagram("main");
  const tObjKey relationKey(tObjKey::kRelation, 301);
  struct tCase {
    const char* what;
    ErdObjectKind parentKind;
    std::vector<int32_t> parentMembers;
    ErdObjectKind childKind;
    std::vector<int32_t> childMembers;
    bool throughSymbol;  // the line leaves from a sub-category symbol of the parent box
    bool allowed;
  };
  const tCase cases[] = {
      {"plain boxes", kErdEntity, {}, kErdEntity, {}, false, true},
      {"parent box holds the parent", kErdDiagram, {101}, kErdEntity, {}, false, true},
      {"parent box holds both", kErdDiagram, {101, 102}, kErdEntity, {}, false, false},
      {"parent box lacks the parent", kErdDiagram, {102}, kErdEntity, {}, false, false},
      {"child box holds the child", kErdEntity, {}, kErdDiagram, {102}, false, true},
      {"child box holds both", kErdEntity, {}, kErdDiagram, {101, 102}, false, false},
      {"child box lacks the child", kErdEntity, {}, kErdDiagram, {}, false, false},
      {"through a symbol of a box holding both", kErdDiagram, {101, 102}, kErdEntity, {}, true, false},
      {"through a symbol of a box holding the parent", kErdDiagram, {101}, kErdEntity, {}, true, true},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    tTestElement parentBox(test.parentKind, tObjKey(1, 101));
    for (int32_t id : test.parentMembers) parentBox.members.Push(id);
    tTestElement childBox(test.childKind, tObjKey(1, 102));
    for (int32_t id : test.childMembers) childBox.members.Push(id);
    tTestElement symbol(kErdSubCategory, tObjKey(tObjKey::kSubCategory, 5));
    symbol.first = &parentBox;
    tTestElement line(kErdRelation, relationKey);
    line.first = test.throughSymbol ? static_cast<tErdObj*>(&symbol) : &parentBox;
    line.second = &childBox;
    EXPECT_EQ(modelAgent->IsLineAllowed(&line, diagram), test.allowed);
  }
  // A super-type line (kind 4) and a line without its parent end are always allowed.
  tTestElement holder(kErdDiagram, tObjKey(1, 101));
  tTestElement superTypeLine(kErdRelation, tObjKey(tObjKey::kSubCategoryLine, 5));
  superTypeLine.first = &holder;
  EXPECT_TRUE(modelAgent->IsLineAllowed(&superTypeLine, diagram));
  tTestElement loose(kErdRelation, relationKey);
  loose.second = &holder;
  EXPECT_TRUE(modelAgent->IsLineAllowed(&loose, diagram));
}

}  // namespace

}  // namespace change_queues_test
