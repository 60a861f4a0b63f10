// Stored paths: the DDPTH row and its relationship list, the alias marks, the readable
// descriptions of a path, and strip_owner_prefix.

#include "tests/model/path_test_support.h"

namespace path_test {
namespace {

class StoredPathTest : public tPathModelTest {
 protected:
  // A saved path read back from its row.
  tRef<tPath> RoundTrip(tPath* path) {
    EXPECT_TRUE(path->Save(model.Get()));
    return tRef<tPath>(new tPath(model.Get(), path->row));
  }
};

TEST_F(StoredPathTest, ListsUpToThirtyCharactersGoIntoTheShortField) {
  struct tCase {
    std::initializer_list<int32_t> relations;
    const char* shortList;
    const char* longList;
  };
  const tCase cases[] = {
      {{10000, 10001, 10002, 10003, 10004}, "10000|10001|10002|10003|10004|", ""},    // 30
      {{100000, 10001, 10002, 10003, 10004}, "", "100000|10001|10002|10003|10004|"},  // 31
  };
  for (const tCase& one : cases) {
    tRef<tPath> path(new tPath(ids(one.relations), 1, 2));
    path->identifier = 7;
    path->SetParentAlias("P");
    path->SetChildAlias("C");
    tRef<tPath> read = RoundTrip(path.Get());
    EXPECT_FALSE(path->changed);
    tRef<tDescriptor> row(Table(kPathTable)->GetItem(path->row));
    EXPECT_EQ(std::string(field_text(row.Get(), "SRELS_LIST").Str()), one.shortList);
    EXPECT_EQ(std::string(field_text(row.Get(), "RELS_LIST").Str()), one.longList);
    EXPECT_TRUE(read->relations.Equals(path->relations));
    EXPECT_EQ(read->identifier, 7);
    EXPECT_EQ(read->firstEnd, 1);
    EXPECT_EQ(read->secondEnd, 2);
    EXPECT_EQ(read->parentAlias, tStr("P"));
    EXPECT_EQ(read->childAlias, tStr("C"));
  }
}

TEST_F(StoredPathTest, ReadingPrefersTheShortListAndTakesRepeatsOnce) {
  const int32_t both =
      AddRow(kPathTable, {{"IDENTIFIER", "1"}, {"SRELS_LIST", "5|6|5|"}, {"RELS_LIST", "9|"}});
  const int32_t longOnly = AddRow(kPathTable, {{"IDENTIFIER", "2"}, {"RELS_LIST", "7;8;x;"}});
  tRef<tPath> first(new tPath(model.Get(), both));
  tRef<tPath> second(new tPath(model.Get(), longOnly));
  EXPECT_EQ(rels(first.Get()), "5|6|");
  EXPECT_EQ(rels(second.Get()), "7|8|0|");  // the last character delimits; text reads as 0
  EXPECT_FALSE(second->IsValid(model.Get()));
}

TEST_F(StoredPathTest, SavingAPathWithARowKeepsItsStoredListAndAliasMarksFollowRealChanges) {
  tRef<tPath> path(new tPath(ids({3, 4}), 1, 2));
  path->identifier = 5;
  ASSERT_TRUE(path->Save(model.Get()));
  const int32_t row = path->row;
  path->relations.Push(99);
  path->SetChildAlias("Other");
  EXPECT_TRUE(path->changed);
  ASSERT_TRUE(path->Save(model.Get()));
  EXPECT_EQ(path->row, row);
  tRef<tDescriptor> stored(Table(kPathTable)->GetItem(row));
  EXPECT_EQ(std::string(field_text(stored.Get(), "SRELS_LIST").Str()), "3|4|");
  EXPECT_EQ(std::string(field_text(stored.Get(), "C_ALIAS").Str()), "Other");
  path->SetChildAlias("Other");
  EXPECT_FALSE(path->changed);
}

class DescribePathTest : public tPathModelTest {
 protected:
  void SetUp() override {
    tPathModelTest::SetUp();
    previous_ = path_syntax();
    tPathSyntax syntax;
    syntax.firstArticle = "The";
    syntax.middleArticle = "the";
    syntax.lastArticle = "the";
    syntax.parentPhrase = "with";
    syntax.childPhrase = "of";
    syntax.entityCap = "FIRST";
    set_path_syntax(syntax);
    AddEntity(1, "CUST", "customer");
    AddEntity(2, "ORD", "order");
    AddEntity(3, "LINE", "order line");
    AddRelation(10, 1, 2, "places");
    AddRelation(11, 2, 3, "holds", "", "within");
  }
  void TearDown() override {
    set_path_syntax(previous_);
    tPathModelTest::TearDown();
  }
  tPathSyntax previous_;
};

TEST_F(DescribePathTest, NamesTheEntitiesFromTheFarEndToTheStart) {
  tPathManager* manager = Loaded();
  tRef<tPath> one(new tPath(ids({10}), 1, 2));
  tString text;
  one->Describe(manager, text, 1);
  EXPECT_EQ(std::string(text.Str()), "The Order(s) of the Customer");
  one->Describe(manager, text, 2);
  EXPECT_EQ(std::string(text.Str()), "The Customer with the Order");

  tRef<tPath> two(new tPath(ids({10, 11}), 1, 3));
  two->Describe(manager, text, 0);
  EXPECT_EQ(std::string(text.Str()), "The Order line(s) within the Order(s) of the Customer");
  two->Describe(manager, text, 3);
  EXPECT_EQ(std::string(text.Str()), "The Customer with the Order with the Order line");

  tPathSyntax all = path_syntax();
  all.entityCap = "ALL";
  set_path_syntax(all);
  two->Describe(manager, text, 0);
  EXPECT_EQ(std::string(text.Str()), "The ORDER LINE(S) within the ORDER(S) of the CUSTOMER");

  tRef<tPath> noEnd(new tPath(ids({10}), 0, 2));
  noEnd->Describe(manager, text, 0);
  EXPECT_TRUE(text.IsEmpty());
}

TEST_F(DescribePathTest, RelationLinesFollowTheWalkButKeepEachRelationshipsOwnEnds) {
  tPathManager* manager = Loaded();
  tRef<tPath> two(new tPath(ids({10, 11}), 1, 3));
  tString text;
  two->DescribeRelations(manager, text, 1);
  EXPECT_EQ(std::string(text.Str()), "Customer  ( places )  Order\r\nOrder  ( holds )  Order line\r\n");
  two->DescribeRelations(manager, text, 3);
  EXPECT_EQ(std::string(text.Str()), "Order  ( holds )  Order line\r\nCustomer  ( places )  Order\r\n");
}

TEST(StripOwnerPrefixTest, TakesTheTextAfterTheFirstPeriodOutsideQuotes) {
  const std::pair<const char*, const char*> cases[] = {
      {"dbo.ORDERS", "ORDERS"},   {"X.Y.Z", "Y.Z"},      {"ORDERS", "ORDERS"},
      {".ORDERS", "ORDERS"},      {"OWNER.", ""},        {"dbo.\"dot.ted\"", "dot.ted"},
      {"\"dot.ted\"", "dot.ted"}, {"\"own.er\".T", "T"}, {"dbo.\"say \"\"hi\"\"\"", "say \"hi\""},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(strip_owner_prefix(name), tStr(expected)) << name;
}

}  // namespace
}  // namespace path_test
