// The path graph: search on small graphs with known answers, its limits, known paths and their
// aliases, upkeep when relationships go, and the save and load of DDPTH.

#include "tests/model/path_test_support.h"

namespace path_test {
namespace path_manager_test {
namespace {

class PathSearchTest : public tPathModelTest {
 protected:
  // The paths found from one entity to another, as relationship lists.
  // The first search loads the graph from the tables; later ones keep the known paths.
  std::vector<std::string> Search(int32_t from, int32_t to) {
    if (!loaded_) Loaded();
    loaded_ = true;
    tRef<tPathList> found(model->GetPathManager()->FindPaths(from, to));
    found->Release();  // FindPaths hands its reference over
    return rels_of(found.Get());
  }
  bool loaded_ = false;
};

TEST_F(PathSearchTest, FindsShorterPathsFirstAndFollowsRelationshipsEitherWay) {
  // A -10-> B -11-> C, A -12-> C, and D off the way (C -13-> D).
  AddEntity(1, "A");
  AddEntity(2, "B");
  AddEntity(3, "C");
  AddEntity(4, "D");
  AddRelation(10, 1, 2);
  AddRelation(11, 2, 3);
  AddRelation(12, 1, 3);
  AddRelation(13, 3, 4);
  EXPECT_EQ(Search(1, 3), (std::vector<std::string>{"12|", "10|11|"}));
  EXPECT_EQ(Search(3, 1), (std::vector<std::string>{"12|", "11|10|"}));
  // B reaches D over C either way round the triangle.
  EXPECT_EQ(Search(2, 4), (std::vector<std::string>{"11|13|", "10|12|13|"}));
  EXPECT_TRUE(Search(1, 99).empty());
}

TEST_F(PathSearchTest, StartEqualToTargetFollowsOnlyItsSelfRelationships) {
  AddEntity(1, "Part");
  AddEntity(2, "Other");
  AddRelation(20, 1, 1);
  AddRelation(21, 1, 1);
  AddRelation(22, 1, 2);
  tPathManager* manager = Loaded();
  tRef<tPathList> found(manager->FindPaths(1, 1));
  found->Release();
  EXPECT_EQ(rels_of(found.Get()), (std::vector<std::string>{"20|", "21|", "20|21|"}));
  // The root, then 20 and 21 each stepped over from the parent and the child side (4 nodes);
  // the next level finds 20 and 21 together but makes no node, as the root holds the entity.
  EXPECT_EQ(manager->ExploredCount(), 1 + 4);
}

TEST_F(PathSearchTest, ParallelRelationshipsAreTwoPathsAndKnownPathsAreNotFoundAgain) {
  AddEntity(1, "Customer");
  AddEntity(2, "Order");
  AddRelation(30, 1, 2);
  AddRelation(31, 1, 2);
  tPathManager* manager = Loaded();
  loaded_ = true;
  tRef<tPathList> found(manager->FindPaths(1, 2));
  found->Release();
  ASSERT_EQ(rels_of(found.Get()), (std::vector<std::string>{"30|", "31|"}));
  EXPECT_TRUE(manager->AddPath(found->At(1), 0));
  EXPECT_TRUE(manager->AddPath(found->At(2), 0));
  EXPECT_TRUE(Search(1, 2).empty());
  EXPECT_TRUE(Search(2, 1).empty());  // the same paths with the ends swapped
}

TEST_F(PathSearchTest, LimitsOfCountAndLengthAreReadClamped) {
  // A chain of 31 entities (30 relationships) and, at its start, a fan of 100 relationships
  // from entity 1 to entity 2.
  for (int32_t id = 1; id <= 31; ++id) AddEntity(id, "E" + std::to_string(id));
  for (int32_t id = 1; id <= 30; ++id) AddRelation(100 + id, id, id + 1);
  for (int32_t id = 0; id < 99; ++id) AddRelation(300 + id, 1, 2);
  struct tCase {
    const char* count;
    const char* length;
    int32_t from;
    int32_t to;
    size_t expected;
  };
  const tCase cases[] = {
      {"0", "5", 1, 2, 1},  // 0 reads as 1: the search stops after the first path
      {"1", "5", 1, 2, 1},
      {"500", "1", 1, 2, 99},  // 500 reads as 99: 100 direct relationships give 99 paths
      {"99", "0", 1, 3, 0},    // length 0 reads as 1: only direct relationships
      {"99", "1", 1, 3, 0},
      {"99", "2", 1, 3, 99},   // 100 ways to entity 2, each on to 3; cut at 99
      {"99", "40", 2, 31, 1},  // 29 relationships: within the clamped length of 29
      {"99", "40", 1, 31, 0},  // 30 relationships: beyond it
  };
  for (const tCase& one : cases) {
    SetLimits(one.count, one.length);
    EXPECT_EQ(Search(one.from, one.to).size(), one.expected)
        << "MAX_PATH_N " << one.count << ", MAX_PATH_L " << one.length << ", " << one.from << " to "
        << one.to;
  }
}

TEST_F(PathSearchTest, APromptCanStopTheSearchWithThePathsFoundSoFar) {
  AddEntity(1, "A");
  AddEntity(2, "B");
  AddEntity(3, "C");
  AddRelation(10, 1, 2);
  AddRelation(11, 2, 3);
  AddRelation(12, 1, 3);
  struct tStopAtSecondPoll : tPathSearchPrompt {
    void Open() override { ++opened; }
    void SetMessage(const tStr& text) override { last = text.Str(); }
    bool CheckBreak() override { return ++polls == 2; }
    void Close() override { ++closed; }
    int polls = 0, opened = 0, closed = 0;
    std::string last;
  } prompt;
  tPathSearchPrompt* previous = set_path_search_prompt(&prompt);
  tScriptedMessageBoxes stopBoxes({IDYES});
  const std::vector<std::string> found = Search(1, 3);
  set_path_search_prompt(previous);
  // The root found the direct path; the stop came at the first node of the next level.
  EXPECT_EQ(found, (std::vector<std::string>{"12|"}));
  EXPECT_EQ(prompt.opened, 1);
  EXPECT_EQ(prompt.closed, 1);
  EXPECT_NE(prompt.last.find("Paths have been found"), std::string::npos);
  ASSERT_EQ(stopBoxes.Shown().size(), 1u);
  EXPECT_EQ(stopBoxes.Shown().back().text, "Stop Path Search ?");
}

class KnownPathTest : public tPathModelTest {
 protected:
  void SetUp() override {
    tPathModelTest::SetUp();
    AddEntity(1, "Orders", "Order Head");
    AddEntity(2, "Lines", "Order Line");
    AddEntity(3, "Items");
    AddRelation(40, 1, 2);
    AddRelation(41, 2, 3);
    AddRelation(42, 1, 2);
  }
};

TEST_F(KnownPathTest, AddPathNumbersAndNamesThePathAndRefusesTheSamePathAgain) {
  tPathManager* manager = Loaded();
  tRef<tPath> first(new tPath(ids({40, 41}), 1, 3));
  ASSERT_TRUE(manager->AddPath(first.Get(), 0));
  EXPECT_EQ(first->identifier, 1);
  EXPECT_EQ(first->parentAlias, tStr("Orders"));  // NAME outside VFP
  EXPECT_EQ(first->childAlias, tStr("Items"));
  ASSERT_NE(manager->GetPathsStartingAt(1), nullptr);
  EXPECT_EQ(manager->GetPathsStartingAt(1)->IndexOf(first.Get()), 1);
  EXPECT_EQ(manager->GetPathsEndingAt(3)->IndexOf(first.Get()), 1);

  tRef<tPath> reordered(new tPath(ids({41, 40}), 1, 3));
  tRef<tPath> swapped(new tPath(ids({40, 41}), 3, 1));
  EXPECT_FALSE(manager->AddPath(reordered.Get(), 0));
  EXPECT_FALSE(manager->AddPath(swapped.Get(), 0));
  tRef<tPath> invalid(new tPath(ids({42}), 1, 2));
  invalid->identifier = -1;
  EXPECT_FALSE(manager->AddPath(invalid.Get(), 0));

  tRef<tPath> nowhere(new tPath(ids({42}), 1, 77));  // no entity 77
  EXPECT_FALSE(manager->AddPath(nowhere.Get(), 0));
  EXPECT_EQ(nowhere->identifier, 0);
  tRef<tPath> second(new tPath(ids({42}), 1, 2));
  ASSERT_TRUE(manager->AddPath(second.Get(), 0));
  EXPECT_EQ(second->identifier, 2);  // the last path's IDENTIFIER plus 1
  EXPECT_EQ(manager->FindPath(2), second.Get());
  EXPECT_TRUE(manager->IsChanged());  // neither has a row yet
}

TEST_F(KnownPathTest, AliasesAreMadeUniqueInTheFarEntitysNameSpace) {
  tPathManager* manager = Loaded();
  tPath* use = nullptr;
  // The entity's own title (without regard to case and blanks) is taken.
  EXPECT_TRUE(manager->FindAliasUse("  order line ", 2, use));
  EXPECT_EQ(use, nullptr);
  EXPECT_EQ(manager->MakeUniqueAlias("ORDER LINE", 2), tStr("ORDER LINE_0"));
  tRef<tPath> first(new tPath(ids({40}), 1, 2));
  tRef<tPath> second(new tPath(ids({42}), 1, 2));
  ASSERT_TRUE(manager->AddPath(first.Get(), 0));
  ASSERT_TRUE(manager->AddPath(second.Get(), 0));
  EXPECT_EQ(first->parentAlias, tStr("Orders"));
  EXPECT_EQ(second->parentAlias, tStr("Orders_0"));  // Orders is the alias of path 1 at Lines
  EXPECT_TRUE(manager->FindAliasUse("ORDERS", 2, use));
  EXPECT_EQ(use, first.Get());
  EXPECT_EQ(second->childAlias, tStr("Lines_0"));
  // A long base is cut so that the number fits: 30 - digits, "_", number.
  const std::string base(40, 'X');
  const std::string numbered = make_numbered_alias(base.c_str(), [](const tStr& candidate) {
                                 return std::string(candidate.Str()) != std::string(29, 'X') + "_9";
                               }).Str();
  EXPECT_EQ(numbered, std::string(29, 'X') + "_9");
  // Numbering goes on until a free alias comes, past 99 too: a taken alias is never handed out.
  struct tCase {
    int32_t takenNumbers;  // T and T_0 .. T_(n-1) are taken
    const char* expected;
  };
  for (const tCase& c : {tCase{0, "T_0"}, tCase{99, "T_99"}, tCase{100, "T_100"}, tCase{1234, "T_1234"}}) {
    const auto taken = [&](const tStr& candidate) {
      const std::string text = candidate.Str();
      if (text == "T") return true;
      return text.rfind("T_", 0) == 0 && std::stoi(text.substr(2)) < c.takenNumbers;
    };
    EXPECT_EQ(std::string(make_numbered_alias("T", taken).Str()), c.expected);
  }
}

TEST_F(KnownPathTest, DeletingARelationshipRemovesItsPathsAndTheirViewFields) {
  tPathManager* manager = Loaded();
  tRef<tPath> over40(new tPath(ids({40, 41}), 1, 3));
  tRef<tPath> over42(new tPath(ids({42}), 1, 2));
  ASSERT_TRUE(manager->AddPath(over40.Get(), 0));
  ASSERT_TRUE(manager->AddPath(over42.Get(), 0));
  AddViewField(500, 1);
  AddViewField(501, 2);
  manager->RemoveRelation(40);
  EXPECT_EQ(manager->FindPath(1), nullptr);
  EXPECT_EQ(manager->FindPath(2), over42.Get());
  EXPECT_EQ(manager->FindRelItem(40), nullptr);
  EXPECT_EQ(manager->GetPathsStartingAt(1)->Count(), 1);
  EXPECT_EQ(Column(kViewFieldTable, "IDENTIFIER"), (std::vector<std::string>{"501"}));
  EXPECT_EQ(manager->RemovedIds().Count(), 0);  // path 1 had no row yet
}

TEST_F(KnownPathTest, PathsSurviveCommitAndReopenAndAStalePathGoesWithItsViewFields) {
  tPathManager* manager = Loaded();
  tRef<tPath> over40(new tPath(ids({40, 41}), 1, 3));
  tRef<tPath> over42(new tPath(ids({42}), 1, 2));
  ASSERT_TRUE(manager->AddPath(over40.Get(), 0));
  ASSERT_TRUE(manager->AddPath(over42.Get(), 0));
  over42->SetChildAlias("L2");
  ASSERT_NO_FATAL_FAILURE(ReopenModel());
  manager = model->GetPathManager();
  EXPECT_FALSE(manager->IsChanged());
  ASSERT_EQ(manager->KnownPaths().Count(), 2);
  tPath* loaded = manager->FindPath(2);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(rels(loaded), "42|");
  EXPECT_EQ(loaded->childAlias, tStr("L2"));
  EXPECT_EQ(loaded->parentAlias, tStr("Orders"));
  // An alias changed on a stored path makes the model changed and is saved in the path's row.
  loaded->SetParentAlias("Head");
  EXPECT_TRUE(model->IsChanged());
  ASSERT_NO_FATAL_FAILURE(ReopenModel());
  manager = model->GetPathManager();
  ASSERT_NE(manager->FindPath(2), nullptr);
  EXPECT_EQ(manager->FindPath(2)->parentAlias, tStr("Head"));
  EXPECT_EQ(Column(kPathTable, "IDENTIFIER").size(), 2u);

  // Relationship 41 goes behind the model's back; path 1 is dropped at the next open.
  AddViewField(600, 1);
  tTableDescr* relations = Table(kRelTable);
  tRef<tTableDescr> rows(new tTableDescr(relations));
  rows->SelectTag("DDRELID");
  ASSERT_TRUE(rows->DeleteAt(rows->SeekNumber(41)));
  rows->Flush();
  ASSERT_NO_FATAL_FAILURE(ReopenModel());
  manager = model->GetPathManager();
  EXPECT_EQ(manager->FindPath(1), nullptr);
  EXPECT_NE(manager->FindPath(2), nullptr);
  EXPECT_TRUE(model->IsChanged());
  EXPECT_TRUE(Column(kViewFieldTable, "IDENTIFIER").empty());
  ASSERT_TRUE(model->Commit());
  EXPECT_EQ(Column(kPathTable, "IDENTIFIER"), (std::vector<std::string>{"2"}));
  EXPECT_FALSE(model->IsChanged());
}

TEST_F(KnownPathTest, ARemovedPathAndANewOneWithItsIdentifierBothSaveRight) {
  tPathManager* manager = Loaded();
  tRef<tPath> old(new tPath(ids({42}), 1, 2));
  ASSERT_TRUE(manager->AddPath(old.Get(), 0));
  manager->SaveChanges(true);
  EXPECT_FALSE(manager->IsChanged());
  manager->RemovePath(old.Get());
  EXPECT_EQ(manager->RemovedIds().Count(), 1);
  tRef<tPath> fresh(new tPath(ids({40, 41}), 1, 3));
  ASSERT_TRUE(manager->AddPath(fresh.Get(), 0));
  EXPECT_EQ(fresh->identifier, 1);  // the list is empty again: 1
  EXPECT_TRUE(manager->IsChanged());
  manager->SaveChanges(true);
  EXPECT_FALSE(manager->IsChanged());
  EXPECT_EQ(Column(kPathTable, "IDENTIFIER"), (std::vector<std::string>{"1"}));
  EXPECT_EQ(Column(kPathTable, "SRELS_LIST"), (std::vector<std::string>{"40|41|"}));
}

TEST_F(KnownPathTest, GraphFollowsRelationshipAndEntityChanges) {
  tPathManager* manager = Loaded();
  const int32_t record = AddRelation(43, 3, 1, "Back");
  AddEntity(4, "Later");
  tRef<tDescriptor> relation(Table(kRelTable)->GetItem(record));
  manager->OnRelationChanged(relation.Get());  // unknown yet: added
  ASSERT_NE(manager->FindRelItem(43), nullptr);
  EXPECT_EQ(manager->FindRelItem(43)->title, tStr("Back"));
  put_field_text(relation.Get(), "TITLE", "Renamed");
  put_field_text(relation.Get(), "I_PARENT", "2");
  manager->OnRelationChanged(relation.Get());
  EXPECT_EQ(manager->FindRelItem(43)->title, tStr("Renamed"));
  EXPECT_EQ(manager->FindRelItem(43)->parentId, 3);    // the ends stay
  EXPECT_EQ(manager->GetPathsStartingAt(4), nullptr);  // no node is made by the query
  ASSERT_NE(manager->GetEntityNode(4), nullptr);       // made from the entity record
  EXPECT_EQ(manager->GetEntityNode(4)->title, tStr("Later"));
  EXPECT_EQ(manager->GetEntityNode(77), nullptr);
}

}  // namespace
}  // namespace path_manager_test
}  // namespace path_test
