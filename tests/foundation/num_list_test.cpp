#include "foundation/num_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace num_list_test {

namespace {

std::vector<tNumList::tValue> Values(const tNumList& list) {
  std::vector<tNumList::tValue> values;
  for (int32_t index = 0; index < list.Count(); ++index) values.push_back(list.Get(index));
  return values;
}

tNumList Make(std::initializer_list<tNumList::tValue> values, bool unique) {
  tNumList list(unique);
  for (tNumList::tValue value : values) list.Push(value);
  return list;
}

TEST(NumList, UniqueListsRefuseDuplicates) {
  tNumList unique;
  EXPECT_EQ(unique.ClassId(), 1020003);
  EXPECT_TRUE(unique.IsUnique());
  EXPECT_TRUE(unique.Push(7));
  EXPECT_FALSE(unique.Push(7));
  EXPECT_FALSE(unique.InsertAt(7, 0));
  EXPECT_EQ(Values(unique), (std::vector<tNumList::tValue>{7}));

  tNumList plain(false);
  EXPECT_TRUE(plain.Push(7));
  EXPECT_TRUE(plain.Push(7));
  EXPECT_EQ(plain.Count(), 2);
}

TEST(NumList, CapacityFollowsTheCountInStepsOfEight) {
  tNumList list;
  for (int value = 1; value <= 9; ++value) list.Push(value);
  EXPECT_EQ(list.Capacity(), 16);
  EXPECT_EQ(list.RemoveAt(3), 4);
  EXPECT_EQ(list.Capacity(), 8);
  while (list.Count() > 1) list.RemoveAt(0);
  EXPECT_EQ(list.Capacity(), 8);
  EXPECT_EQ(list.RemoveAt(0), 9);
  EXPECT_EQ(list.Capacity(), 0);  // the buffer is freed

  // Pop keeps the buffer.
  for (int value = 1; value <= 3; ++value) list.Push(value);
  EXPECT_EQ(list.Pop(), 3);
  EXPECT_EQ(list.Pop(), 2);
  EXPECT_EQ(list.Pop(), 1);
  EXPECT_EQ(list.Pop(), 0);
  EXPECT_EQ(list.Capacity(), 8);
}

TEST(NumList, InsertRemoveAndSearch) {
  tNumList list = Make({10, 20, 30}, true);
  EXPECT_TRUE(list.InsertAt(15, 1));
  EXPECT_TRUE(list.InsertAt(40, 4));   // at the end
  EXPECT_TRUE(list.InsertAt(50, -1));  // a negative index pushes
  EXPECT_FALSE(list.InsertAt(60, 9));  // past the end
  EXPECT_EQ(Values(list), (std::vector<tNumList::tValue>{10, 15, 20, 30, 40, 50}));

  EXPECT_TRUE(list.Contains(30));
  EXPECT_EQ(list.IndexOf(30), 3);
  EXPECT_EQ(list.IndexOf(99), -1);
  EXPECT_TRUE(list.Remove(30));
  EXPECT_FALSE(list.Remove(30));
  EXPECT_EQ(list.PopFirst(), 10);
  EXPECT_EQ(Values(list), (std::vector<tNumList::tValue>{15, 20, 40, 50}));

  *list.ItemAt(1) = 21;  // written in place
  EXPECT_EQ(list.Get(1), 21);
  // Indexes outside the values are refused instead of reaching outside the buffer.
  EXPECT_EQ(list.ItemAt(4), nullptr);
  EXPECT_EQ(list.ItemAt(-1), nullptr);
  EXPECT_EQ(list.Get(4), 0);
  EXPECT_EQ(list.RemoveAt(4), 0);
  EXPECT_EQ(list.Count(), 4);

  tNumList empty;
  EXPECT_EQ(empty.PopFirst(), 0);
}

TEST(NumList, HoldsPointers) {
  int target = 0;
  tNumList list;
  list.Push(reinterpret_cast<tNumList::tValue>(&target));
  EXPECT_EQ(reinterpret_cast<int*>(list.Get(0)), &target);
}

// A list holding exactly these values whatever its unique flag (written in place).
tNumList MakeRaw(std::initializer_list<tNumList::tValue> values, bool unique) {
  tNumList list(unique);
  for (std::size_t i = 0; i < values.size(); ++i) list.Push(-1000 - static_cast<tNumList::tValue>(i));
  int32_t index = 0;
  for (tNumList::tValue value : values) *list.ItemAt(index++) = value;
  return list;
}

TEST(NumList, AppendCopiesAsABlockOrPushesOneByOne) {
  struct Case {
    bool targetUnique;
    std::vector<tNumList::tValue> target;
    bool sourceUnique;
    std::vector<tNumList::tValue> expected;
  };
  // The source always holds 1, 2, 2.
  const std::vector<Case> cases = {
      {false, {1}, false, {1, 1, 2, 2}},  // target not unique: one block
      {false, {1}, true, {1, 1, 2, 2}},
      {true, {}, true, {1, 2, 2}},  // empty target, unique source: one block
      {true, {}, false, {1, 2}},    // empty target, plain source: pushed
      {true, {2}, true, {2, 1}},    // pushed, duplicates dropped
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const tNumList source = MakeRaw({1, 2, 2}, c.sourceUnique);
    tNumList target(c.targetUnique);
    for (tNumList::tValue value : c.target) target.Push(value);
    target.Append(source);
    EXPECT_EQ(Values(target), c.expected) << i;
  }

  tNumList self = Make({1, 2}, false);
  self.Append(self);
  EXPECT_EQ(Values(self), (std::vector<tNumList::tValue>{1, 2, 1, 2}));
}

TEST(NumList, CopyAssignAndEquals) {
  const tNumList plain = Make({3, 3, 4}, false);
  tNumList copy(plain);
  EXPECT_FALSE(copy.IsUnique());  // the copy takes the unique flag
  EXPECT_TRUE(copy.Equals(plain));

  tNumList assigned = Make({9}, true);
  assigned.Assign(Make({5, 6}, true));
  EXPECT_EQ(Values(assigned), (std::vector<tNumList::tValue>{5, 6}));
  assigned.Assign(assigned);
  EXPECT_EQ(Values(assigned), (std::vector<tNumList::tValue>{5, 6}));

  EXPECT_FALSE(assigned.Equals(Make({6, 5}, true)));
  EXPECT_FALSE(assigned.Equals(Make({5}, true)));
  EXPECT_TRUE(tNumList().Equals(tNumList(false)));

  assigned.Clear();
  EXPECT_EQ(assigned.Count(), 0);
  EXPECT_EQ(assigned.Capacity(), 0);
}

// A long unique list answers lookups from its value set: the scans read a bounded number of
// values per lookup however long the list (a plain scan of 10,000 values per lookup would read
// tens of millions).
TEST(NumList, LongUniqueListsLookUpWithoutScanning) {
  constexpr int32_t kCount = 10000;
  const int64_t before = tNumList::ScannedValues();
  tNumList list(true);
  for (int32_t value = 1; value <= kCount; ++value) ASSERT_TRUE(list.Push(value));
  for (int32_t value = 1; value <= kCount; ++value) {
    ASSERT_FALSE(list.Push(value));
    ASSERT_TRUE(list.Contains(value));
    ASSERT_FALSE(list.Contains(kCount + value));
    ASSERT_EQ(list.IndexOf(-value), -1);
  }
  for (int32_t value = 1; value <= kCount; value += 2) ASSERT_FALSE(list.Remove(-value));
  const int64_t read = tNumList::ScannedValues() - before;
  EXPECT_LT(read, 10 * kCount) << "values read by scans";
  EXPECT_EQ(list.Count(), kCount);
  EXPECT_EQ(list.IndexOf(kCount / 2), kCount / 2 - 1);

  // A plain list keeps scanning: it may hold a value more than once.
  tNumList plain(false);
  for (int32_t value = 0; value < 100; ++value) plain.Push(value % 10);
  EXPECT_EQ(plain.Count(), 100);
  EXPECT_EQ(plain.IndexOf(3), 3);
}

// Every change keeps a long unique list's answers those of its values, whether or not it holds
// its value set at that moment: each step is checked against a plain vector.
TEST(NumList, LongUniqueListsAnswerAsTheirValuesAfterEveryChange) {
  tNumList list(true);
  std::vector<tNumList::tValue> expected;
  const auto check = [&](const char* step) {
    SCOPED_TRACE(step);
    ASSERT_EQ(Values(list), expected);
    for (tNumList::tValue value = -2; value < 130; ++value) {
      const auto at = std::find(expected.begin(), expected.end(), value);
      const int32_t index = at == expected.end() ? -1 : static_cast<int32_t>(at - expected.begin());
      ASSERT_EQ(list.IndexOf(value), index) << value;
      ASSERT_EQ(list.Contains(value), index >= 0) << value;
    }
  };
  const auto push = [&](tNumList::tValue value) {
    const bool fresh = std::find(expected.begin(), expected.end(), value) == expected.end();
    EXPECT_EQ(list.Push(value), fresh);
    if (fresh) expected.push_back(value);
  };
  for (tNumList::tValue value = 0; value < 100; ++value) push(value);
  check("pushed");
  push(50);
  EXPECT_TRUE(list.InsertAt(120, 10));
  expected.insert(expected.begin() + 10, 120);
  EXPECT_FALSE(list.InsertAt(5, 0));
  check("inserted");
  EXPECT_EQ(list.RemoveAt(0), 0);
  expected.erase(expected.begin());
  EXPECT_TRUE(list.Remove(60));
  expected.erase(std::find(expected.begin(), expected.end(), 60));
  EXPECT_FALSE(list.Remove(60));
  EXPECT_EQ(list.Pop(), 99);
  expected.pop_back();
  EXPECT_EQ(list.PopFirst(), 1);
  expected.erase(expected.begin());
  check("removed");
  push(60);
  push(99);
  push(1);
  check("pushed again");
  *list.ItemAt(5) = 125;  // written in place
  expected[5] = 125;
  check("written in place");
  tNumList copy(list);
  EXPECT_TRUE(copy.Equals(list));
  EXPECT_FALSE(copy.Push(125));
  tNumList other(true);
  for (tNumList::tValue value = 100; value < 110; ++value) other.Push(value);
  list.Append(other);
  for (tNumList::tValue value = 100; value < 110; ++value) {  // only the new ones
    if (std::find(expected.begin(), expected.end(), value) == expected.end()) expected.push_back(value);
  }
  check("appended");
  list.Assign(other);
  expected.assign({100, 101, 102, 103, 104, 105, 106, 107, 108, 109});
  check("assigned");
  list.Clear();
  expected.clear();
  check("cleared");
  for (tNumList::tValue value = 0; value < 40; ++value) push(value);
  check("filled again");
}

}  // namespace

}  // namespace num_list_test
