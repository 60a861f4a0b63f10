// Record filters: callbacks, their answers, several blocks on one table.

#include <gtest/gtest.h>

#include <functional>

#include "tests/platform/xbase/table_test_support.h"

namespace xbtable_test {
namespace filter_test {
namespace {

// A filter block whose callback is a test's function of the table.
struct tTestFilter {
  tXbFilter block;
  std::function<int32_t(tXbTable*)> answer;
  tXbTable* table = nullptr;
  int32_t calls = 0;

  static int32_t Callback(void* data) {
    auto* self = static_cast<tTestFilter*>(data);
    ++self->calls;
    return self->answer(self->table);
  }
  void Bind(tXbTable* boundTable, std::function<int32_t(tXbTable*)> rule) {
    table = boundTable;
    answer = std::move(rule);
    block.SetUp(boundTable, &Callback, this);
  }
};

class tFilterTest : public tTableTest {
 protected:
  void SetUp() override {
    table = Make({{"Ann", 1}, {"Bob", 2}, {"Cid", 3}, {"Dan", 4}, {"Eve", 5}, {"Fay", 6}});
    ASSERT_NE(table, nullptr);
  }
  // Keeps the records whose ID is even.
  static int32_t KeepEven(tXbTable* t) {
    return t->FieldByName("ID")->Long() % 2 == 0 ? kXbFilterKeep : kXbFilterSkip;
  }
  tXbTable* table = nullptr;
};

// Behaviour 9 (30 and 40), in record and in tag order.
TEST_F(tFilterTest, KeepAndSkipAnswers) {
  tTestFilter even;
  even.Bind(table, KeepEven);
  EXPECT_EQ(Walk(table, &even.block), (std::vector<std::string>{"Bob", "Dan", "Fay"}));
  ASSERT_EQ(even.block.Bottom(), kXbOk);
  EXPECT_EQ(Name(table), "Fay");
  EXPECT_EQ(even.block.Skip(-2), kXbOk);
  EXPECT_EQ(Name(table), "Bob");
  EXPECT_EQ(even.block.Skip(-1), kXbBof);
  EXPECT_EQ(Name(table), "Bob");  // stays on the first record kept
  EXPECT_EQ(even.block.Skip(3), kXbEof);

  table->SelectTag(table->TagByName("NAME"));
  EXPECT_EQ(even.block.SeekText("C"), kXbAfter);  // Cid is skipped: Dan
  EXPECT_EQ(Name(table), "Dan");
  EXPECT_EQ(even.block.SeekText("D"), kXbOk);
  EXPECT_EQ(even.block.SeekText("G"), kXbEof);
  table->SelectTag(table->TagByName("ID"));
  EXPECT_EQ(even.block.SeekNumber(5), kXbAfter);
  EXPECT_EQ(Name(table), "Fay");
  EXPECT_EQ(even.block.SeekNumber(4), kXbOk);
  // A text seek in a numeric tag is a seek of the number the text stands for.
  EXPECT_EQ(even.block.SeekText("3"), kXbAfter);
  EXPECT_EQ(Name(table), "Dan");
  EXPECT_EQ(even.block.SeekText("6"), kXbOk);
  EXPECT_EQ(Name(table), "Fay");

  tTestFilter none;
  none.Bind(table, [](tXbTable*) { return kXbFilterSkip; });
  EXPECT_EQ(none.block.Top(), kXbEof);
  EXPECT_EQ(none.block.Bottom(), kXbEof);
}

// When the record found is skipped, the next kept one counts as found when its key begins with the
// text; a text longer than the key is compared over the key's length, as the unfiltered seek does.
TEST_F(tFilterTest, SeekPastASkippedRecordComparesLikeTheTagSeek) {
  ASSERT_EQ(table->StartAppend(), kXbOk);
  ASSERT_EQ(table->FieldByName("NAME")->AssignText("Dan"), kXbOk);
  ASSERT_EQ(table->FieldByName("ID")->AssignLong(7), kXbOk);
  ASSERT_EQ(table->Append(), kXbOk);
  tTestFilter notFour;
  notFour.Bind(table,
               [](tXbTable* t) { return t->FieldByName("ID")->Long() == 4 ? kXbFilterSkip : kXbFilterKeep; });
  table->SelectTag(table->TagByName("NAME"));
  struct tCase {
    std::string text;
    int32_t answer;
    int32_t id;
  };
  const std::vector<tCase> cases = {
      {"DAN", kXbOk, 7}, {"DAN       and more", kXbOk, 7}, {"DANA", kXbAfter, 5}, {"D", kXbOk, 7}};
  for (const tCase& testCase : cases) {
    EXPECT_EQ(notFour.block.SeekText(testCase.text), testCase.answer) << testCase.text;
    EXPECT_EQ(table->FieldByName("ID")->Long(), testCase.id) << testCase.text;
  }
}

// Behaviour 9 (3 and 4): the callback ends a movement as at the end or the beginning.
TEST_F(tFilterTest, EndAnswersStopTheMovement) {
  // Records 2 to 4 form the set; outside it the answer ends the step.
  int32_t outside = kXbFilterSkip;
  tTestFilter range;
  range.Bind(table, [&outside](tXbTable* t) {
    const int32_t id = t->FieldByName("ID")->Long();
    return (id < 2 || id > 4) ? outside : kXbFilterKeep;
  });
  ASSERT_EQ(range.block.Go(4), kXbOk);
  outside = kXbEof;
  const int32_t callsBefore = range.calls;
  EXPECT_EQ(range.block.Skip(1), kXbEof);
  EXPECT_EQ(range.calls - callsBefore, 1);  // stopped at the first record outside
  EXPECT_TRUE(table->IsEof());
  ASSERT_EQ(range.block.Go(2), kXbOk);
  outside = kXbBof;
  EXPECT_EQ(range.block.Skip(-1), kXbBof);
  EXPECT_EQ(table->RecordNumber(), 2);
  EXPECT_EQ(range.block.Skip(1), kXbOk);
  EXPECT_EQ(table->RecordNumber(), 3);
  outside = 99;  // not an answer the contract knows
  ASSERT_EQ(range.block.Go(4), kXbOk);
  EXPECT_EQ(range.block.Skip(1), kXbErrResult);
}

// Behaviour 6: go positions on the record even where the callback would skip it.
TEST_F(tFilterTest, GoIgnoresTheCallback) {
  tTestFilter even;
  even.Bind(table, KeepEven);
  EXPECT_EQ(even.block.Go(3), kXbOk);
  EXPECT_EQ(Name(table), "Cid");
  EXPECT_EQ(even.block.Test(), kXbFilterSkip);
  EXPECT_EQ(even.block.Skip(1), kXbOk);
  EXPECT_EQ(Name(table), "Dan");
}

// Behaviour 7: a callback reads the current record without moving it.
TEST_F(tFilterTest, CallbackReadsTheCurrentRecord) {
  table->SelectTag(table->TagByName("NAME"));
  ASSERT_EQ(table->Go(2), kXbOk);
  ASSERT_EQ(table->MarkDeleted(), kXbOk);
  std::vector<std::string> seen;
  tTestFilter reader;
  reader.Bind(table, [&seen](tXbTable* t) {
    std::string key;
    EXPECT_EQ(t->TagKey(*t->SelectedTag(), key), kXbOk);
    seen.push_back(key.substr(0, 3) + (t->IsDeleted() ? "*" : "") + std::to_string(t->RecordNumber()));
    return t->IsDeleted() ? kXbFilterSkip : kXbFilterKeep;
  });
  EXPECT_EQ(Walk(table, &reader.block), (std::vector<std::string>{"Ann", "Cid", "Dan", "Eve", "Fay"}));
  EXPECT_EQ(seen, (std::vector<std::string>{"ANN1", "BOB*2", "CID3", "DAN4", "EVE5", "FAY6"}));
}

// Behaviour 8: several blocks bound to one table, each operation with its own.
TEST_F(tFilterTest, SeveralBlocksOnOneTable) {
  tTestFilter even;
  even.Bind(table, KeepEven);
  tTestFilter small;
  small.Bind(table,
             [](tXbTable* t) { return t->FieldByName("ID")->Long() <= 3 ? kXbFilterKeep : kXbFilterSkip; });
  ASSERT_EQ(even.block.Top(), kXbOk);
  EXPECT_EQ(Name(table), "Bob");
  ASSERT_EQ(small.block.Top(), kXbOk);
  EXPECT_EQ(Name(table), "Ann");
  ASSERT_EQ(even.block.Skip(1), kXbOk);
  EXPECT_EQ(Name(table), "Bob");
  ASSERT_EQ(small.block.Skip(1), kXbOk);
  EXPECT_EQ(Name(table), "Cid");
  EXPECT_EQ(small.block.Skip(1), kXbEof);
  EXPECT_EQ(even.block.Bottom(), kXbOk);
  EXPECT_EQ(Name(table), "Fay");
  EXPECT_EQ(small.block.Test(), kXbFilterSkip);
  EXPECT_EQ(even.block.Test(), kXbFilterKeep);

  tXbFilter unbound;
  EXPECT_EQ(unbound.Top(), kXbErrParameter);
}

}  // namespace
}  // namespace filter_test
}  // namespace xbtable_test
