// The agent's notices to the tree panes of its diagram windows, and its recent-diagrams list.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "agents/model_agent.h"
#include "app/tree/dalvo_tree_view.h"
#include "diagram/document/erd.h"
#include "diagram/document/erd_view.h"
#include "diagram/elements/erd_entity.h"
#include "tests/agents/agent_test_environment.h"

namespace agent_test {
namespace tree_notices_test {
namespace {

using tPane = tDalvoTreeView;

// The nodes with the value, their texts in tree order.
std::vector<std::string> texts_of(tPane* pane, int32_t number, int32_t kind) {
  std::vector<std::string> texts;
  tTree* tree = pane->GetTree();
  std::function<void(HTREEITEM)> visit = [&](HTREEITEM parent) {
    for (HTREEITEM child = tree->GetChild(parent); child != nullptr; child = tree->GetNext(child)) {
      if (pane->GetNodeValue(child) == tPane::MakeNodeValue(number, kind))
        texts.emplace_back(tree->GetItemText(child).Str());
      visit(child);
    }
  };
  visit(nullptr);
  return texts;
}

HTREEITEM child_named(tPane* pane, HTREEITEM parent, const std::string& text) {
  tTree* tree = pane->GetTree();
  for (HTREEITEM child = tree->GetChild(parent); child != nullptr; child = tree->GetNext(child))
    if (text == tree->GetItemText(child).Str()) return child;
  return nullptr;
}

// Opens the labels in turn from the top level; the last item, or null.
HTREEITEM open_path(tPane* pane, const std::vector<std::string>& path) {
  HTREEITEM item = nullptr;
  for (const std::string& label : path) {
    item = child_named(pane, item, label);
    if (item == nullptr) return nullptr;
    pane->ExpandItem(item);
  }
  return item;
}

// Two windows on two diagrams of a model: entity 7 CUSTOMER with field 70, shown on the first
// diagram only; both panes have CUSTOMER's Fields open in the Dictionary branch, the first also
// under its Diagram root, and the Defaults, Sequences and Domains folders open.
class TreeNoticesTest : public tAgentModelTest {
 protected:
  void SetUp() override {
    tAgentModelTest::SetUp();
    if (HasFatalFailure()) return;
    entityRecord =
        AddRow(model_rows::kEnt, {{"IDENTIFIER", "7"}, {"NAME", "CUSTOMER"}, {"TITLE", "CUSTOMER"}});
    AddRow(model_rows::kFld,
           {{"IDENTIFIER", "70"}, {"I_ENTITY", "7"}, {"NAME", "CUST_ID"}, {"TITLE", "CUST_ID"}});
    // One member each, so that the folders open (an empty folder has nothing to open).
    AddRow(model_rows::kChk, {{"IDENTIFIER", "1"}, {"TYPE", "D"}, {"NAME", "FIRST"}});
    AddRow(model_rows::kSeq, {{"IDENTIFIER", "1"}, {"NAME", "FIRST"}});
    AddRow(model_rows::kDom, {{"IDENTIFIER", "1"}, {"D_NAME", "FIRST"}, {"CATEGORY", "1"}});
    for (const char* name : {"Main", "Orders"}) {
      tRef<tErd> diagram(new tErd(modelAgent.Get(), tStr(name), tStr(""), nullptr));
      modelAgent->Diagrams().Add(diagram.Get());
      diagrams.push_back(diagram);
      if (panes.empty()) {
        tRef<tErdObj> box(new tErdEntity(tObjKey(tObjKey::kEntity, 7).GetValue(), {4000, 4000}, 26, kNormal));
        diagram->AddObject(box.Get(), false);
      }
      auto* window = new tErdView(diagram.Get());
      window->SetArea(tRect{0, 0, 600, 400});
      panes.push_back(static_cast<tPane*>(window->GetTreeView()));
    }
    for (tPane* pane : panes) {
      ASSERT_NE(open_path(pane, {"Dictionary", "Entities", "CUSTOMER", "Fields"}), nullptr);
      for (const char* folder : {"Defaults", "Sequences", "Domains"}) open_path(pane, {"Dictionary", folder});
    }
    ASSERT_NE(open_path(panes[0], {"Diagram", "CUSTOMER", "Fields"}), nullptr);
  }
  void TearDown() override {
    for (tRef<tErd>& diagram : diagrams) {
      while (diagram->GetWindowCount() > 0) diagram->GetView()->Kill();
      diagram->Cleanup();
    }
    if (modelAgent) modelAgent->Diagrams().RemoveAll();
    diagrams.clear();
    tAgentModelTest::TearDown();
  }

  int32_t entityRecord = 0;
  std::vector<tRef<tErd>> diagrams;
  std::vector<tPane*> panes;
};

TEST_F(TreeNoticesTest, EntityRenameReachesBothPanesAndBothBranches) {
  PutRow(model_rows::kEnt, entityRecord, "TITLE", "CLIENT");
  modelAgent->OnEntityAdded(7, tStr("CLIENT"));
  EXPECT_EQ(texts_of(panes[0], 7, tPane::kEntity), (std::vector<std::string>{"CLIENT", "CLIENT"}));
  EXPECT_EQ(texts_of(panes[1], 7, tPane::kEntity), (std::vector<std::string>{"CLIENT"}))
      << "the second diagram does not show the entity";
  // A new entity joins the Entities folder only.
  modelAgent->OnEntityAdded(8, tStr("ADDRESS"));
  EXPECT_EQ(texts_of(panes[1], 8, tPane::kEntity), (std::vector<std::string>{"ADDRESS"}));

  // A field renamed: under the entity's Fields in both branches where the entity is.
  AddRow(model_rows::kFld,
         {{"IDENTIFIER", "71"}, {"I_ENTITY", "7"}, {"NAME", "CLIENT_NAME"}, {"TITLE", "CLIENT_NAME"}});
  modelAgent->OnFieldChanged(71, 7, tStr("CLIENT_NAME"));
  EXPECT_EQ(texts_of(panes[0], 71, tPane::kField), (std::vector<std::string>{"CLIENT_NAME", "CLIENT_NAME"}));
  EXPECT_EQ(texts_of(panes[1], 71, tPane::kField), (std::vector<std::string>{"CLIENT_NAME"}));
  // A field the model does not have is never added.
  modelAgent->OnFieldChanged(72, 7, tStr("GHOST"));
  EXPECT_TRUE(texts_of(panes[0], 72, tPane::kField).empty());
  // A folder that is not open (indexes) takes nothing.
  modelAgent->OnIndexNameChanged(80, 7, tStr("PK_CLIENT"));
  EXPECT_TRUE(texts_of(panes[0], 80, tPane::kIndex).empty());

  // Deleted: gone from everywhere.
  modelAgent->OnFieldDeleted(70, 7);
  EXPECT_TRUE(texts_of(panes[0], 70, tPane::kField).empty());
  modelAgent->OnEntityDeleted(7);
  EXPECT_TRUE(texts_of(panes[0], 7, tPane::kEntity).empty());
  EXPECT_TRUE(texts_of(panes[1], 7, tPane::kEntity).empty());
}

TEST_F(TreeNoticesTest, GroupNoticesGoToTheirOwnGroups) {
  struct tCase {
    const char* what;
    void (tModelAgent::*put)(int32_t, const tStr&);
    void (tModelAgent::*remove)(int32_t);
    int32_t kind;
  };
  const std::vector<tCase> cases = {
      {"default", &tModelAgent::OnDefaultChanged, &tModelAgent::OnDefaultDeleted, tPane::kDefault},
      {"sequence", &tModelAgent::OnSequenceChanged, &tModelAgent::OnSequenceDeleted, tPane::kSequence},
      {"domain", &tModelAgent::OnDomainChanged, &tModelAgent::OnDomainDeleted, tPane::kDomain},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    (modelAgent.Get()->*c.put)(31, tStr("POSITIVE"));
    for (tPane* pane : panes) {
      ASSERT_EQ(texts_of(pane, 1, c.kind), (std::vector<std::string>{"FIRST"})) << "the folder is open";
      EXPECT_EQ(texts_of(pane, 31, c.kind), (std::vector<std::string>{"POSITIVE"}));
    }
    (modelAgent.Get()->*c.put)(31, tStr("NOT_NEGATIVE"));
    EXPECT_EQ(texts_of(panes[0], 31, c.kind), (std::vector<std::string>{"NOT_NEGATIVE"}))
        << "renamed, not added";
    (modelAgent.Get()->*c.remove)(31);
    EXPECT_TRUE(texts_of(panes[0], 31, c.kind).empty());
  }
  // A default and a sequence of the same number stay apart.
  modelAgent->OnDefaultChanged(5, tStr("CHECK_A"));
  modelAgent->OnSequenceChanged(5, tStr("CHECK_A"));
  EXPECT_EQ(texts_of(panes[0], 5, tPane::kDefault).size(), 1u);
  EXPECT_EQ(texts_of(panes[0], 5, tPane::kSequence).size(), 1u);
  // A folder the pane does not have (ORACLE has no Rules) takes nothing.
  modelAgent->OnRuleChanged(6, tStr("RULE_A"));
  EXPECT_TRUE(texts_of(panes[0], 6, tPane::kRule).empty());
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
  // A window on a diagram of the model with entity 101's Indexes folder open.
  tPane* OpenPane() {
    diagram.Reset(new tErd(modelAgent.Get(), tStr("Main"), tStr(""), nullptr));
    modelAgent->Diagrams().Add(diagram.Get());
    auto* window = new tErdView(diagram.Get());
    window->SetArea(tRect{0, 0, 600, 400});
    tPane* pane = static_cast<tPane*>(window->GetTreeView());
    EXPECT_NE(open_path(pane, {"Dictionary", "Entities", "ORDERS", "Indexes"}), nullptr);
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
    EXPECT_EQ(texts_of(pane, 301, tPane::kIndex), (std::vector<std::string>{test.shown})) << "as listed";
    modelAgent->OnIndexNameChanged(301, 101, tStr("IX_ORDERS"));
    EXPECT_EQ(texts_of(pane, 301, tPane::kIndex), (std::vector<std::string>{test.shown}))
        << "after the name notice";
    modelAgent->OnIndexTagChanged(301, 101, tStr(test.tag));
    EXPECT_EQ(texts_of(pane, 301, tPane::kIndex), (std::vector<std::string>{test.shown}))
        << "after the tag notice";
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
}  // namespace tree_notices_test
}  // namespace agent_test
