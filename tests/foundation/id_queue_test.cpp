#include "foundation/id_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace id_queue_test {

namespace {

std::vector<int32_t> Values(const tIdQueue& queue) {
  std::vector<int32_t> values;
  const tNumList& list = queue.List();
  for (int32_t index = 0; index < list.Count(); ++index)
    values.push_back(static_cast<int32_t>(list.Get(index)));
  return values;
}

TEST(IdQueue, QueuesEachIdentifierOnceAndPopsTheLastFirst) {
  tIdQueue queue;
  EXPECT_EQ(queue.Pop(), 0);  // empty
  EXPECT_TRUE(queue.Push(7));
  EXPECT_TRUE(queue.Push(3));
  EXPECT_FALSE(queue.Push(7));  // keeps its place
  EXPECT_TRUE(queue.Push(0));
  EXPECT_TRUE(queue.Push(-5));
  EXPECT_EQ(Values(queue), (std::vector<int32_t>{7, 3, 0, -5}));
  EXPECT_TRUE(queue.Remove(3));
  EXPECT_FALSE(queue.Remove(3));
  EXPECT_FALSE(queue.Contains(3));
  EXPECT_TRUE(queue.Contains(0));
  EXPECT_TRUE(queue.List().IsUnique());
  EXPECT_EQ(queue.Count(), 3);
  EXPECT_EQ(queue.Pop(), -5);
  EXPECT_EQ(queue.Pop(), 0);
  EXPECT_TRUE(queue.Push(3));  // back at the end
  EXPECT_EQ(Values(queue), (std::vector<int32_t>{7, 3}));
  queue.Clear();
  EXPECT_EQ(queue.Count(), 0);
  EXPECT_TRUE(Values(queue).empty());
}

// Long runs of pushes, removals from anywhere and pops keep the order of a plain vector (the
// holes removals leave are packed away on the way).
TEST(IdQueue, KeepsTheOrderOfAPlainListThroughLongRuns) {
  tIdQueue queue;
  std::vector<int32_t> expected;
  std::mt19937 random(20261218);
  for (int32_t step = 0; step < 20000; ++step) {
    const auto id = static_cast<int32_t>(random() % 500);
    const auto at = std::find(expected.begin(), expected.end(), id);
    switch (random() % 4) {
      case 0:
      case 1:
        ASSERT_EQ(queue.Push(id), at == expected.end());
        if (at == expected.end()) expected.push_back(id);
        break;
      case 2:
        ASSERT_EQ(queue.Remove(id), at != expected.end());
        if (at != expected.end()) expected.erase(at);
        break;
      default:
        ASSERT_EQ(queue.Pop(), expected.empty() ? 0 : expected.back());
        if (!expected.empty()) expected.pop_back();
        break;
    }
    ASSERT_EQ(queue.Count(), static_cast<int32_t>(expected.size()));
    if (step % 97 == 0) {
      ASSERT_EQ(Values(queue), expected) << step;
    }
  }
  // Everything but the first taken out from the front: the queue keeps its one identifier.
  queue.Clear();
  for (int32_t id = 1; id <= 1000; ++id) queue.Push(id);
  for (int32_t id = 2; id <= 1000; ++id) ASSERT_TRUE(queue.Remove(id));
  EXPECT_EQ(Values(queue), (std::vector<int32_t>{1}));
  EXPECT_EQ(queue.Pop(), 1);
  EXPECT_EQ(queue.Pop(), 0);
}

}  // namespace

}  // namespace id_queue_test
