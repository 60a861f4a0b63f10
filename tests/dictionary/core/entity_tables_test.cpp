// The model's entity table and the index sets: finds, unique names and titles, the id/name
// list, and the bookkeeping of index appends and deletes.

#include <gtest/gtest.h>

#include <cstdio>

#include "dictionary/core/entities_descr.h"
#include "dictionary/core/indexes_descr.h"
#include "tests/dictionary/core/entity_test_support.h"

namespace entity_test {
namespace entity_tables_test {
namespace {

class EntityTable : public tEntityModelTest {
 protected:
  void SetUp() override {
    tEntityModelTest::SetUp();
    if (HasFatalFailure()) return;
    CreateNoticeModel("ORACLE");
  }
};

TEST_F(EntityTable, FindNameAndTitleMatchWholeNamesInAnyCase) {
  const int32_t customer = AddEntity("CUSTOMER", {{"TITLE", "Our Customers"}});
  AddEntity("CUSTOMERS", {{"TITLE", "Our Customers of old"}});
  tEntitiesDescr* entities = model->GetEntitiesDescr();
  const int32_t record = RecordOf(kEnt, "IDENTIFIER", std::to_string(customer));
  EXPECT_EQ(entities->FindName("customer "), record);
  EXPECT_EQ(entities->FindName("CUST"), -1);
  EXPECT_EQ(entities->FindName("  customer"), -1);  // leading blanks match nothing
  EXPECT_EQ(entities->FindName("NOBODY"), -1);
  EXPECT_EQ(entities->FindTitle("  our customers "), record);
  EXPECT_EQ(entities->FindTitle("Our Cust"), -1);
  // The table stays in identifier order whatever is asked.
  EXPECT_FALSE(entities->SelectTag("DDENTNAM"));
  EXPECT_EQ(std::string(entities->TagName().Str()), "DDENTID");
}

TEST_F(EntityTable, UniqueNamesCountUpWithinTheSystemsLengthAndAvoidViews) {
  AddEntity("ABCDEFGH");
  AddEntity("ABCDEFG0");
  AddRow(kVew, {{"IDENTIFIER", "700"}, {"V_NAME", "ABCDEFG1"}});
  tEntitiesDescr* entities = model->GetEntitiesDescr();
  // CLIPPER entity names hold 8 characters.
  EXPECT_EQ(std::string(entities->UniqueDbmsName("ABCDEFGH", "CLIPPER").Str()), "ABCDEFG2");
  EXPECT_EQ(std::string(entities->UniqueDbmsName("FREE", "CLIPPER").Str()), "FREE");
  for (int counter = 2; counter <= 9; ++counter) AddEntity("ABCDEFG" + std::to_string(counter));
  EXPECT_EQ(std::string(entities->UniqueDbmsName("ABCDEFGH", "CLIPPER").Str()), "ABCDEF10");
  AddEntity("TITLED", {{"TITLE", "Sales"}});
  AddEntity("TITLED0", {{"TITLE", "Sales0"}});
  EXPECT_EQ(std::string(entities->UniqueTitle("Sales").Str()), "Sales1");
}

TEST_F(EntityTable, IdNameListRunsInIdentifierOrderAfterNone) {
  const int32_t first = AddEntity("B_SECOND", {{"TITLE", "Second"}});
  const int32_t second = AddEntity("A_FIRST");
  tEntitiesDescr* entities = model->GetEntitiesDescr();
  char expected[128];
  std::snprintf(expected, sizeof expected, "0|None|%5d|Second|%5d|A_FIRST|", first, second);
  EXPECT_EQ(std::string(entities->GetIdNameList().Str()), expected);
  AddEntity("C_THIRD");
  EXPECT_EQ(std::string(entities->GetIdNameList().Str()), expected);  // kept until cleared
  entities->ClearIdNameList();
  EXPECT_NE(std::string(entities->GetIdNameList().Str()).find("C_THIRD"), std::string::npos);
}

TEST_F(EntityTable, FindAttachedMatchesConnectionAndSource) {
  AddEntity("A", {{"ATTACHED", "T"}, {"CONNECT2", "sales"}, {"SOURCETABL", "dbo.orders"}});
  const int32_t wanted =
      AddEntity("B", {{"ATTACHED", "T"}, {"CONNECT2", "Stock"}, {"SOURCETABL", "dbo.orders"}});
  tEntitiesDescr* entities = model->GetEntitiesDescr();
  EXPECT_EQ(entities->FindAttached(" stock", "DBO.ORDERS "),
            RecordOf(kEnt, "IDENTIFIER", std::to_string(wanted)));
  EXPECT_EQ(entities->FindAttached("stock", "dbo.items"), -1);
}

class IndexSet : public tEntityModelTest {
 protected:
  void SetUp() override {
    tEntityModelTest::SetUp();
    if (HasFatalFailure()) return;
    CreateNoticeModel("ORACLE");
    entity = AddEntity("ORDERS");
  }
  int32_t AddIndex(const std::string& name, const std::string& number, tValues more = {}) {
    more.insert(more.begin(), {{"IDENTIFIER", std::to_string(model->NewId(ID_IDX))},
                               {"I_ENTITY", std::to_string(entity)},
                               {"NAME", name},
                               {"NUMBER", number}});
    return AddRow(kIdx, more);
  }
  int32_t entity = 0;
};

TEST_F(IndexSet, AppendNumbersAfterTheHighestAndDeleteRenumbers) {
  const int32_t other = AddEntity("ITEMS");
  AddRow(kIdx,
         {{"IDENTIFIER", "900"}, {"I_ENTITY", std::to_string(other)}, {"NAME", "BY_CODE"}, {"NUMBER", "9"}});
  AddIndex("FIRST", "1");
  AddIndex("SECOND", "4");
  tRef<tEntityIndexesDescr> indexes(model->NewEntityIndexesDescr(entity));
  const int32_t peek = model->PeekId(ID_IDX);
  const int32_t record = indexes->Append();
  ASSERT_GT(record, 0);
  EXPECT_EQ(RowText(kIdx, record, "NUMBER"), "5");
  EXPECT_EQ(RowText(kIdx, record, "P_INDEX"), "F");
  EXPECT_EQ(RowText(kIdx, record, "IDENTIFIER"), std::to_string(peek));
  EXPECT_EQ(RowText(kIdx, record, "I_ENTITY"), std::to_string(entity));
  EXPECT_TRUE(notices->Saw("EntityChanged " + std::to_string(entity)));

  const int32_t first = RecordOf(kIdx, "NAME", "FIRST");
  const std::string firstId = RowText(kIdx, first, "IDENTIFIER");
  EXPECT_TRUE(indexes->DeleteAt(first));
  EXPECT_TRUE(notices->Saw("IndexDeleted " + firstId + " " + std::to_string(entity)));
  std::vector<std::string> numbers;
  for (int32_t row = indexes->First(); row > 0; row = indexes->Skip(row, 1))
    numbers.push_back(RowText(kIdx, row, "NUMBER"));
  EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2"}));
}

TEST_F(IndexSet, FindNameStaysWithinTheEntity) {
  const int32_t own = AddIndex("BY_DATE", "1");
  const int32_t otherEntity = AddEntity("ITEMS");
  AddRow(kIdx, {{"IDENTIFIER", "900"}, {"I_ENTITY", std::to_string(otherEntity)}, {"NAME", "BY_CODE"}});
  tRef<tEntityIndexesDescr> indexes(model->NewEntityIndexesDescr(entity));
  EXPECT_EQ(indexes->FindName(" by_date "), own);
  EXPECT_EQ(indexes->FindName("BY_CODE"), -1);
  EXPECT_EQ(indexes->FindName("BY_"), -1);
  EXPECT_GT(model->GetIndexesDescr()->FindName("by_code"), 0);  // all indexes of the model
  EXPECT_EQ(indexes->FindId(900), -1);
  EXPECT_EQ(model->GetIndexesDescr()->FindId(900), RecordOf(kIdx, "IDENTIFIER", "900"));
}

TEST_F(IndexSet, FindPrimaryByNameWalksOnlyTheIndexesOfThatName) {
  AddIndex("KEYS", "1", {{"TAG", "A"}});
  const int32_t primary = AddIndex("KEYS", "2", {{"TAG", "B"}, {"P_INDEX", "T"}});
  AddIndex("KEYSTONE", "3", {{"P_INDEX", "T"}});
  AddIndex("LONE", "4");
  AddIndex("OTHER", "5");
  AddIndex("LONE", "6", {{"P_INDEX", "T"}});
  tRef<tEntityIndexesDescr> indexes(model->NewEntityIndexesDescr(entity));
  EXPECT_EQ(indexes->FindPrimaryByName("keys"), primary);
  EXPECT_EQ(indexes->FindPrimaryByName("KEY"), -1);
  // In NUMBER order the index after the first LONE is OTHER: the walk ends there.
  EXPECT_EQ(indexes->FindPrimaryByName("LONE"), -1);
}

TEST_F(IndexSet, UniqueTagCutsThePreviousCandidate) {
  AddIndex("BY_NAME", "1", {{"TAG", "NAMETAG8"}});
  AddIndex("BY_NAME", "2", {{"TAG", "NAMETAG80"}});
  AddIndex("BY_NAME", "3", {{"TAG", "NAMETAG801"}});
  tRef<tEntityIndexesDescr> indexes(model->NewEntityIndexesDescr(entity));
  EXPECT_GT(indexes->FindNameAndTag("by_name", "nametag8"), 0);
  EXPECT_EQ(std::string(indexes->UniqueTag("BY_NAME", "NAMETAG8").Str()), "NAMETAG802");
  EXPECT_EQ(std::string(indexes->UniqueTag("OTHER", "NAMETAG8").Str()), "NAMETAG8");
  EXPECT_EQ(std::string(indexes->UniqueDbmsName("by_name", "ORACLE").Str()), "by_name0");
  EXPECT_EQ(std::string(indexes->UniqueDbmsName("by_name", "CLIPPER").Str()), "by_name0");
}

}  // namespace
}  // namespace entity_tables_test
}  // namespace entity_test
