// The agent's notices to the tree panes of its diagram windows, and its recent-diagrams list.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "agents/model_agent.h"
#include "app/tree/dalvo_tree_view.h"
#include "diagram/document/erd.h"
#include "diagram/document/erd_view.h"
#include "tests/agents/agent_test_environment.h"

namespace agent_test {
namespace {

using tPane = tDalvoTreeView;

int32_t node(int32_t number, int32_t kind) {
  return tPane::MakeNodeValue(number, kind);
}

// A pane holding the branches the notices reach: the Dictionary branch with the Entities, Rules
// and Defaults groups (entity 7 under Entities, with its fields and views sub-branches), and the
// Diagram branch with entity 7 when the diagram shows it. Every group and sub-branch holds one
// node already, since a put into a closed one does nothing.
void build_branches(tPane* pane, bool entityOnDiagram) {
  HTREEITEM dictionary = pane->AddKeyedNode(nullptr, node(0, tPane::kDictionaryBranch), tStr("Dictionary"));
  HTREEITEM entities = pane->AddKeyedNode(dictionary, node(0, tPane::kEntitiesGroup), tStr("Entities"));
  HTREEITEM entity = pane->AddKeyedNode(entities, node(7, tPane::kEntityNode), tStr("CUSTOMER"));
  for (int32_t group : {tPane::kRulesGroup, tPane::kDefaultsGroup, tPane::kSequencesGroup}) {
    HTREEITEM item = pane->AddKeyedNode(dictionary, node(0, group), tStr("group"));
    pane->AddKeyedNode(item, node(1, tPane::ObjectNodeKind(group)), tStr("first"));
  }
  for (HTREEITEM holder : {entity}) {
    HTREEITEM fields = pane->AddKeyedNode(holder, node(7, tPane::kFieldsBranch), tStr("Fields"));
    pane->AddKeyedNode(fields, node(70, tPane::ObjectNodeKind(tPane::kFieldsBranch)), tStr("CUST_ID"));
  }
  HTREEITEM diagram = pane->AddKeyedNode(nullptr, node(0, tPane::kDiagramBranch), tStr("Diagram"));
  if (entityOnDiagram) {
    HTREEITEM onDiagram = pane->AddKeyedNode(diagram, node(7, tPane::kEntityNode), tStr("CUSTOMER"));
    HTREEITEM fields = pane->AddKeyedNode(onDiagram, node(7, tPane::kFieldsBranch), tStr("Fields"));
    pane->AddKeyedNode(fields, node(70, tPane::ObjectNodeKind(tPane::kFieldsBranch)), tStr("CUST_ID"));
  } else {
    pane->AddKeyedNode(diagram, node(9, tPane::kEntityNode), tStr("ORDERS"));
  }
}

// The texts of the nodes with the key, in tree order.
std::vector<std::string> texts_of(tPane* pane, int32_t key) {
  std::vector<std::string> texts;
  tTree* tree = pane->GetTree();
  std::function<void(HTREEITEM)> visit = [&](HTREEITEM parent) {
    for (HTREEITEM child = tree->GetChild(parent); child != nullptr; child = tree->GetNext(child)) {
      if (pane->GetItemKey(child) == key) texts.emplace_back(tree->GetItemText(child).Str());
      visit(child);
    }
  };
  visit(nullptr);
  return texts;
}

class TreeNoticesTest : public tAgentTest {
 protected:
  void SetUp() override {
    frame->SetArea(tRect{0, 0, 900, 700});
    frame->Show();
    for (const char* name : {"Main", "Orders"}) {
      tRef<tErd> diagram(new tErd(&agent, tStr(name), tStr(""), nullptr));
      agent.Diagrams().Add(diagram.Get());
      auto* window = new tErdView(diagram.Get());
      window->SetArea(tRect{0, 0, 600, 400});
      panes.push_back(window->GetTreeView());
    }
    ASSERT_NE(panes[0], nullptr);
    ASSERT_NE(panes[1], nullptr);
    build_branches(panes[0], true);
    build_branches(panes[1], false);
  }
  void TearDown() override {
    tCollIterOf<tErd> diagrams(&agent.Diagrams());
    while (tErd* diagram = diagrams.Next()) {
      while (diagram->GetWindowCount() > 0) diagram->GetView()->Kill();
      diagram->Cleanup();
    }
    agent.Diagrams().RemoveAll();
  }

  tTestAgent agent;
  std::vector<tPane*> panes;
};

TEST_F(TreeNoticesTest, EntityRenameReachesBothPanesAndBothBranches) {
  agent.OnEntityAdded(7, tStr("CLIENT"));
  EXPECT_EQ(texts_of(panes[0], node(7, tPane::kEntityNode)), (std::vector<std::string>{"CLIENT", "CLIENT"}));
  EXPECT_EQ(texts_of(panes[1], node(7, tPane::kEntityNode)), (std::vector<std::string>{"CLIENT"}))
      << "the second diagram does not show the entity";
  // A new entity joins the Entities group only.
  agent.OnEntityAdded(8, tStr("ADDRESS"));
  EXPECT_EQ(texts_of(panes[1], node(8, tPane::kEntityNode)), (std::vector<std::string>{"ADDRESS"}));

  // A field renamed: under the entity's fields in both branches where the entity is.
  agent.OnFieldChanged(70, 7, tStr("CLIENT_ID"));
  const int32_t field = node(70, tPane::ObjectNodeKind(tPane::kFieldsBranch));
  EXPECT_EQ(texts_of(panes[0], field), (std::vector<std::string>{"CLIENT_ID", "CLIENT_ID"}));
  EXPECT_EQ(texts_of(panes[1], field), (std::vector<std::string>{"CLIENT_ID"}));
  agent.OnFieldChanged(71, 7, tStr("CLIENT_NAME"));
  EXPECT_EQ(texts_of(panes[0], node(71, tPane::ObjectNodeKind(tPane::kFieldsBranch))).size(), 2u);
  // A sub-branch the entity does not have (indexes, never opened) takes nothing.
  agent.OnIndexNameChanged(80, 7, tStr("PK_CLIENT"));
  EXPECT_TRUE(texts_of(panes[0], node(80, tPane::ObjectNodeKind(tPane::kIndexesBranch))).empty());

  // Deleted: gone from everywhere.
  agent.OnFieldDeleted(70, 7);
  EXPECT_TRUE(texts_of(panes[0], field).empty());
  agent.OnEntityDeleted(7);
  EXPECT_TRUE(texts_of(panes[0], node(7, tPane::kEntityNode)).empty());
  EXPECT_TRUE(texts_of(panes[1], node(7, tPane::kEntityNode)).empty());
}

TEST_F(TreeNoticesTest, GroupNoticesGoToTheirOwnGroups) {
  struct tCase {
    const char* what;
    void (tModelAgent::*put)(int32_t, const tStr&);
    void (tModelAgent::*remove)(int32_t);
    int32_t group;
  };
  const std::vector<tCase> cases = {
      {"rule", &tModelAgent::OnRuleChanged, &tModelAgent::OnRuleDeleted, tPane::kRulesGroup},
      {"default", &tModelAgent::OnDefaultChanged, &tModelAgent::OnDefaultDeleted, tPane::kDefaultsGroup},
      {"sequence", &tModelAgent::OnSequenceChanged, &tModelAgent::OnSequenceDeleted, tPane::kSequencesGroup},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    (agent.*c.put)(31, tStr("POSITIVE"));
    const int32_t key = node(31, tPane::ObjectNodeKind(c.group));
    for (tPane* pane : panes) EXPECT_EQ(texts_of(pane, key), (std::vector<std::string>{"POSITIVE"}));
    (agent.*c.put)(31, tStr("NOT_NEGATIVE"));
    EXPECT_EQ(texts_of(panes[0], key), (std::vector<std::string>{"NOT_NEGATIVE"})) << "renamed, not added";
    (agent.*c.remove)(31);
    EXPECT_TRUE(texts_of(panes[0], key).empty());
  }
  // A rule and a default of the same name and number stay apart.
  agent.OnRuleChanged(5, tStr("CHECK_A"));
  agent.OnDefaultChanged(5, tStr("CHECK_A"));
  EXPECT_EQ(texts_of(panes[0], node(5, tPane::ObjectNodeKind(tPane::kRulesGroup))).size(), 1u);
  EXPECT_EQ(texts_of(panes[0], node(5, tPane::ObjectNodeKind(tPane::kDefaultsGroup))).size(), 1u);
  // A group the pane does not hold takes nothing.
  agent.OnDomainChanged(5, tStr("MONEY"));
  EXPECT_TRUE(texts_of(panes[0], node(5, tPane::ObjectNodeKind(tPane::kDomainsGroup))).empty());
}

// An index node under an entity of a model: the dBASE family shows an index by its TAG when it
// has one, every other system (and a dBASE-family index without a TAG) by its name.
class IndexNodeTextTest : public tAgentModelTest {
 protected:
  void TearDown() override {
    CloseDiagram();
    tAgentModelTest::TearDown();
  }
  void CloseDiagram() {
    if (!diagram) return;
    while (diagram->GetWindowCount() > 0) diagram->GetView()->Kill();
    diagram->Cleanup();
    modelAgent->Diagrams().RemoveAll();
    diagram.Reset(nullptr);
  }
  // A window on a diagram of the model with entity 101's indexes branch open, holding index 301.
  tPane* OpenPane() {
    diagram.Reset(new tErd(modelAgent.Get(), tStr("Main"), tStr(""), nullptr));
    modelAgent->Diagrams().Add(diagram.Get());
    auto* window = new tErdView(diagram.Get());
    window->SetArea(tRect{0, 0, 600, 400});
    tPane* pane = window->GetTreeView();
    HTREEITEM entities = pane->AddKeyedNode(nullptr, node(0, tPane::kEntitiesGroup), tStr("Entities"));
    HTREEITEM entity = pane->AddKeyedNode(entities, node(101, tPane::kEntityNode), tStr("ORDERS"));
    HTREEITEM indexes = pane->AddKeyedNode(entity, node(101, tPane::kIndexesBranch), tStr("Indexes"));
    pane->AddKeyedNode(indexes, node(301, tPane::ObjectNodeKind(tPane::kIndexesBranch)), tStr("old"));
    return pane;
  }

  tRef<tErd> diagram;
};

TEST_F(IndexNodeTextTest, DbaseFamilyShowsTheTagOthersTheName) {
  struct tCase {
    const char* dbms;
    const char* tag;  // the index row's TAG, which the tag notice then carries
    const char* shown;
  };
  const tCase cases[] = {
      {"VFP", "ORD_TAG", "ORD_TAG"},
      {"DBASE", "ORD_TAG", "ORD_TAG"},
      {"VFP", "", "IX_ORDERS"},  // a cleared tag gives the name back, not an empty node
      {"ORACLE", "ORD_TAG", "IX_ORDERS"},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(std::string(test.dbms) + " tag '" + test.tag + "'");
    CloseDiagram();
    MakeAgentModel(std::string("Shop") + test.dbms + (*test.tag != 0 ? "T" : ""), test.dbms);
    AddRow(model_rows::kEnt, {{"IDENTIFIER", "101"}, {"NAME", "ORDERS"}, {"TITLE", "ORDERS"}});
    AddRow(model_rows::kIdx, {{"IDENTIFIER", "301"},
                              {"I_ENTITY", "101"},
                              {"NAME", "IX_ORDERS"},
                              {"TAG", test.tag},
                              {"INDEX_KEY", "ORDER_NO"}});
    tPane* pane = OpenPane();
    const int32_t key = node(301, tPane::ObjectNodeKind(tPane::kIndexesBranch));
    modelAgent->OnIndexNameChanged(301, 101, tStr("IX_ORDERS"));
    EXPECT_EQ(texts_of(pane, key), (std::vector<std::string>{test.shown})) << "after the name notice";
    modelAgent->OnIndexTagChanged(301, 101, tStr(test.tag));
    EXPECT_EQ(texts_of(pane, key), (std::vector<std::string>{test.shown})) << "after the tag notice";
  }
}

TEST(RecentDiagramsTest, NineNamesMostRecentFirst) {
  tModelAgent agent;
  const auto names = [&] {
    std::vector<std::string> list;
    tStringIter items(&agent.RecentDiagrams());
    while (tStringX* item = items.Next()) list.emplace_back(item->Str());
    return list;
  };
  for (int diagram = 1; diagram <= 10; ++diagram)
    agent.AddRecentDiagram(tStr(("D" + std::to_string(diagram)).c_str()));
  EXPECT_EQ(names(), (std::vector<std::string>{"D10", "D9", "D8", "D7", "D6", "D5", "D4", "D3", "D2"}));
  agent.AddRecentDiagram(tStr("d5"));  // compared without regard to case: moves to the head
  EXPECT_EQ(names(), (std::vector<std::string>{"d5", "D10", "D9", "D8", "D7", "D6", "D4", "D3", "D2"}));
  agent.RenameRecentDiagram(tStr("D8"), tStr("Orders"));
  EXPECT_EQ(names()[3], "Orders") << "a renamed diagram keeps its place";
  agent.RemoveRecentDiagram(tStr("ORDERS"));
  EXPECT_EQ(names(), (std::vector<std::string>{"d5", "D10", "D9", "D7", "D6", "D4", "D3", "D2"}));
  agent.RenameRecentDiagram(tStr("None"), tStr("Other"));
  EXPECT_EQ(names().size(), 8u);
}

}  // namespace
}  // namespace agent_test
