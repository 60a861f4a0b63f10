// The foreign index of a relationship: an existing child index taken as candidate, the choice
// among candidates, the question, the reuse of the child's primary index and the new index.

#include <gtest/gtest.h>

#include "dictionary/core/index_member.h"
#include "dictionary/core/indexes_descr.h"
#include "tests/dictionary/core/relation_test_support.h"

namespace relation_test {
namespace {

class ForeignIndex : public tRelationModelTest {
 protected:
  void SetUp() override {
    tRelationModelTest::SetUp();
    if (HasFatalFailure()) return;
    Build();
  }
  void Build() {
    CreateKeyModel();
    model->PutSetting("SEP_PI_FI", "T");
    customer = AddKeyedEntity("CUSTOMER", {"CUST_ID"});
    orders = AddKeyedEntity("ORDERS", {"ORDER_NO"});
    // The relationship's field exists in the child already and is matched, so that indexes
    // over it can be made before the relationship.
    custField = AddField(orders, "CUST_ID", false);
    dateField = AddField(orders, "ORDER_DATE", false);
  }
  int32_t AddIndex(const std::string& name, const std::vector<int32_t>& fields) {
    tRef<tEntityIndexesDescr> indexes(model->NewEntityIndexesDescr(orders));
    const int32_t record = indexes->Append();
    tRef<tIndexDescr> index(new tIndexDescr(model.Get(), record));
    put_field_long(index->GetComponent(0), "I_ENTITY", orders);
    put_field_text(index->GetComponent(0), "NAME", name.c_str());
    tRef<tIndexFieldsDescr> members(index->NewMembersDescr());
    for (int32_t field : fields) members->AddMember(field);
    return index->GetId();
  }
  // The relationship with CUST_ID matched to the child's field of that name.
  int32_t RelateMatched(char type) {
    model->PutSetting("MIGRATION", "A");
    model->fieldMatchingAllowed = true;
    const int32_t field = custField;
    tFieldMatcher previous = set_field_matcher([field](tRelationDescr&, std::vector<tFieldMatch>& rows) {
      for (tFieldMatch& row : rows) row.childFieldId = field;
      return true;
    });
    const int32_t made = Relate(customer, orders, type);
    set_field_matcher(previous);
    return made;
  }

  int32_t customer = 0;
  int32_t orders = 0;
  int32_t custField = 0;
  int32_t dateField = 0;
};

TEST_F(ForeignIndex, AnIndexBeginningWithTheForeignKeyIsTakenAndTheSmallestWins) {
  const int32_t wide = AddIndex("BY_CUST_DATE", {custField, dateField});
  const int32_t narrow = AddIndex("BY_CUST", {custField});
  AddIndex("BY_DATE_CUST", {dateField, custField});
  const int32_t before = RowCount(kIdx);
  const int32_t relation = RelateMatched('1');
  ASSERT_GT(relation, 0);
  EXPECT_EQ(Number(kSlotRelations, relation, "I_F_INDEX"), narrow);
  EXPECT_EQ(Number(kSlotIndexes, narrow, "I_RELATION"), relation);
  EXPECT_EQ(Number(kSlotIndexes, wide, "I_RELATION"), 0);
  EXPECT_EQ(RowCount(kIdx), before);
}

TEST_F(ForeignIndex, TheOnlyCandidateIsOfferedWhenTheQuestionIsOn) {
  struct tCase {
    int32_t answer;
    bool taken;
  };
  for (const tCase& test : {tCase{IDYES, true}, tCase{IDNO, false}}) {
    SCOPED_TRACE(test.taken ? "yes" : "no");
    Build();
    const int32_t candidate = AddIndex("BY_CUST_DATE", {custField, dateField});
    model->askForeignIndex = true;
    tScriptedMessageBoxes answers({test.answer});
    const int32_t relation = RelateMatched('1');
    ASSERT_GT(relation, 0);
    ASSERT_EQ(answers.Shown().size(), 1u);
    EXPECT_NE(answers.Shown()[0].text.find("as Foreign Index of Relationship"), std::string::npos);
    const int32_t foreign = Number(kSlotRelations, relation, "I_F_INDEX");
    EXPECT_EQ(foreign == candidate, test.taken);
    // Declining leads to a new index of its own, named by the DBMS's pattern.
    if (!test.taken) {
      EXPECT_EQ(Text(kSlotIndexes, foreign, "NAME"), "FI_CUSTOMER");
    }
  }
}

TEST_F(ForeignIndex, AnIdentifyingRelationshipReusesThePrimaryIndexThatCoversItsKeys) {
  model->PutSetting("SEP_PI_FI", "T");
  const int32_t relation = RelateMatched('2');
  ASSERT_GT(relation, 0);
  // The primary index (ORDER_NO, CUST_ID) is never a candidate with SEP_PI_FI on and does not
  // cover exactly the relationship's fields, so a foreign index of its own is made.
  const int32_t foreign = Number(kSlotRelations, relation, "I_F_INDEX");
  EXPECT_NE(foreign, Number(kSlotEntities, orders, "I_INDEX"));
  EXPECT_EQ(MembersOf(foreign), (std::vector<std::string>{"CUST_ID"}));
}

TEST_F(ForeignIndex, APrimaryIndexOfExactlyTheForeignKeyServesAsForeignIndex) {
  // A child whose whole key is the migrated one: its primary index is reused, not offered.
  const int32_t line = AddKeyedEntity("LINE", {});
  const int32_t relation = Relate(customer, line, '2');
  ASSERT_GT(relation, 0);
  const int32_t primary = Number(kSlotEntities, line, "I_INDEX");
  ASSERT_GT(primary, 0);
  EXPECT_EQ(Number(kSlotRelations, relation, "I_F_INDEX"), primary);
  EXPECT_EQ(MembersOf(primary), (std::vector<std::string>{"CUST_ID"}));
  EXPECT_EQ(Number(kSlotIndexes, primary, "I_RELATION"), relation);
}

TEST_F(ForeignIndex, ANonIdentifyingRelationshipWithoutCandidatesGetsANewIndex) {
  const int32_t before = RowCount(kIdx);
  const int32_t relation = RelateMatched('1');
  ASSERT_GT(relation, 0);
  const int32_t foreign = Number(kSlotRelations, relation, "I_F_INDEX");
  EXPECT_NE(foreign, Number(kSlotEntities, orders, "I_INDEX"));
  EXPECT_EQ(RowCount(kIdx), before + 1);
  EXPECT_EQ(Text(kSlotIndexes, foreign, "EXP_BUILD"), "T");
  EXPECT_EQ(Text(kSlotIndexes, foreign, "P_INDEX"), "F");
}

}  // namespace
}  // namespace relation_test

namespace relation_test {
namespace {

// Several candidates with the question on go to the chooser: the caption with the title's first
// line, a line per candidate, the box when automatic flagging is offered; its choice is taken, a
// ticked box stops the question, Cancel takes none of the candidates.
TEST_F(ForeignIndex, SeveralCandidatesGoToTheChooserWithTheQuestionOn) {
  struct tCase {
    const char* name;
    bool offer;
    bool answer;
    int32_t chosen;
    bool tick;
    int32_t taken;  // 1-based among the candidates, 0: none of them
    bool askAfter;
  };
  const tCase cases[] = {
      {"the second", false, true, 2, false, 2, true},
      {"the third, flagging from now on", true, true, 3, true, 3, false},
      {"a box not offered is not read", false, true, 1, true, 1, true},
      {"cancelled", true, false, 1, false, 0, true},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    Build();
    const std::vector<int32_t> candidates{AddIndex("BY_CUST", {custField}),
                                          AddIndex("BY_CUST_DATE", {custField, dateField}),
                                          AddIndex("BY_CUST_NO", {custField, AddField(orders, "NO", false)})};
    model->askForeignIndex = true;
    model->offerForeignIndex = test.offer;
    std::vector<tForeignIndexChoice> asked;
    const tForeignIndexChooser previous = set_foreign_index_chooser([&](tForeignIndexChoice& choice) {
      asked.push_back(choice);
      choice.chosen = test.chosen;
      choice.autoFlag = test.tick;
      return test.answer;
    });
    const int32_t relation = RelateMatched('1');
    set_foreign_index_chooser(previous);
    ASSERT_GT(relation, 0);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(std::string(asked[0].caption.Str()),
              "Select Foreign Index for Relationship " + Text(kSlotRelations, relation, "TITLE"));
    ASSERT_EQ(asked[0].lines.size(), 3u);
    EXPECT_EQ(std::string(asked[0].lines[1].Str()).rfind("BY_CUST_DATE (", 0), 0u);
    EXPECT_EQ(asked[0].offerAutoFlag, test.offer);
    const int32_t foreign = Number(kSlotRelations, relation, "I_F_INDEX");
    if (test.taken > 0) {
      EXPECT_EQ(foreign, candidates[static_cast<size_t>(test.taken - 1)]);
    } else {
      for (int32_t candidate : candidates) EXPECT_NE(foreign, candidate);
    }
    EXPECT_EQ(model->askForeignIndex, test.askAfter);
  }
}

TEST_F(ForeignIndex, ATitleOfSeveralLinesShowsItsFirstLineInTheCaption) {
  AddIndex("BY_CUST", {custField});
  AddIndex("BY_CUST_DATE", {custField, dateField});
  const int32_t relation = RelateMatched('1');
  ASSERT_GT(relation, 0);
  Put(kSlotRelations, relation, "TITLE", "places\r\nand pays");
  // The index taken goes with the link (and the deletion clears the relationship's flag, set
  // again); another makes two candidates again.
  {
    tRef<tRelationDescr> linked(new_relation_by_id(model.Get(), relation));
    linked->ClearForeignIndex();
  }
  Put(kSlotRelations, relation, "FRGN_INDEX", "Y");
  AddIndex("BY_CUST_AGAIN", {custField});
  tRef<tRelationDescr> made(new_relation_by_id(model.Get(), relation));
  model->askForeignIndex = true;
  std::string caption;
  const tForeignIndexChooser previous = set_foreign_index_chooser([&](tForeignIndexChoice& choice) {
    caption = choice.caption.Str();
    return true;
  });
  made->MatchForeignIndex();
  set_foreign_index_chooser(previous);
  EXPECT_EQ(caption, "Select Foreign Index for Relationship places...");
}

}  // namespace
}  // namespace relation_test
