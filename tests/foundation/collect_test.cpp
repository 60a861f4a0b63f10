#include "foundation/collect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace collect_test {

namespace {

// Counts live objects and cleanups, so a leak or a double release shows in the totals.
struct Item : tClassX {
  static inline int alive = 0;
  static inline int cleanups = 0;
  explicit Item(int v = 0) : value(v) { ++alive; }
  ~Item() override { --alive; }
  void Cleanup() override { ++cleanups; }
  int value;
};

class CollectTest : public ::testing::Test {
 protected:
  void SetUp() override { Item::alive = Item::cleanups = 0; }
  void TearDown() override { EXPECT_EQ(Item::alive, 0) << "leaked items"; }

  // Items 1..n with values 1..n.
  static void Fill(tCollect& collection, int n) {
    for (int value = 1; value <= n; ++value) collection.Add(new Item(value));
  }
  static std::vector<int> Values(tCollect& collection) {
    std::vector<int> values;
    for (int32_t index = 1; index <= collection.Count(); ++index) {
      values.push_back(static_cast<Item*>(*collection.Slot(index))->value);
    }
    return values;
  }
};

TEST_F(CollectTest, GrowsByFiveBeforeTheArrayIsFull) {
  tCollect collection;
  EXPECT_EQ(collection.Capacity(), 0);
  std::vector<int32_t> capacities;
  for (int value = 1; value <= 9; ++value) {
    EXPECT_EQ(collection.Add(new Item(value)), value);
    capacities.push_back(collection.Capacity());
  }
  EXPECT_EQ(capacities, (std::vector<int32_t>{5, 5, 5, 5, 9, 9, 9, 9, 13}));
  EXPECT_EQ(collection.ClassId(), 1020001);
}

TEST_F(CollectTest, HoldsOneReferencePerItem) {
  auto* heap = new Item(1);
  Item onStack(2);
  {
    tCollect collection;
    collection.Add(heap);
    collection.Add(&onStack);
    EXPECT_EQ(heap->RefCount(), 1);
    EXPECT_EQ(onStack.RefCount(), 2);

    collection.RemoveAt(2);  // a stack object is released, never freed
    EXPECT_EQ(onStack.RefCount(), 1);
    collection.Add(&onStack);

    heap->AddRef();  // a second holder
    collection.RemoveAt(1);
    EXPECT_EQ(Item::alive, 2);
    EXPECT_EQ(heap->RefCount(), 1);
    collection.Add(heap);
    heap->Release();
  }  // the destructor releases what is left
  EXPECT_EQ(onStack.RefCount(), 1);
  EXPECT_EQ(Item::alive, 1);  // only the stack item
  EXPECT_EQ(Item::cleanups, 1);
}

TEST_F(CollectTest, RemovalsReleaseDetachKeepsAndDestroyIgnoresHolders) {
  tCollect collection;
  Fill(collection, 4);
  auto* kept = static_cast<Item*>(collection.At(2));
  tClassX* detached = collection.Detach(2);
  EXPECT_EQ(detached, kept);
  EXPECT_EQ(kept->RefCount(), 1);  // still the collection's reference, now the caller's
  EXPECT_EQ(Values(collection), (std::vector<int>{1, 3, 4}));

  auto* shared = static_cast<Item*>(collection.At(1));
  shared->AddRef();
  shared->AddRef();
  collection.DestroyAt(1);  // count 3: destroyed at once
  EXPECT_EQ(Item::alive, 3);
  EXPECT_EQ(Values(collection), (std::vector<int>{3, 4}));

  EXPECT_EQ(collection.Detach(0), nullptr);  // outside: nothing happens
  EXPECT_EQ(collection.Detach(3), nullptr);
  collection.RemoveAt(7);
  collection.DestroyAt(-1);
  EXPECT_EQ(collection.Count(), 2);

  EXPECT_EQ(collection.DestroyAll(), 0);
  EXPECT_EQ(collection.Count(), 0);
  EXPECT_EQ(collection.Capacity(), 5);  // the array stays
  kept->Release();
  EXPECT_EQ(Item::cleanups, 4);
}

TEST_F(CollectTest, NullItemsAreRefused) {
  tCollect collection;
  Fill(collection, 2);
  EXPECT_EQ(collection.Add(nullptr), 2);
  EXPECT_FALSE(collection.Insert(nullptr));
  EXPECT_EQ(collection.Count(), 2);
}

TEST_F(CollectTest, AtAndNextMoveTheCursor) {
  tCollect collection;
  EXPECT_EQ(collection.Next(), nullptr);
  Fill(collection, 3);
  EXPECT_EQ(collection.Cursor(), 3);  // Add leaves it on the new item
  EXPECT_EQ(collection.At(4), nullptr);
  EXPECT_EQ(collection.Cursor(), 0);

  std::vector<int> walk;
  for (int step = 0; step < 5; ++step) {
    auto* item = static_cast<Item*>(collection.Next());
    walk.push_back(item ? item->value : 0);
  }
  EXPECT_EQ(walk, (std::vector<int>{1, 2, 3, 0, 1}));

  EXPECT_NE(collection.At(2), nullptr);
  EXPECT_EQ(collection.Cursor(), 2);
  EXPECT_EQ(collection.IndexOf(collection.At(3)), 3);
  collection.At(1);
  EXPECT_EQ(collection.IndexOf(nullptr), 0);
  EXPECT_EQ(collection.Cursor(), 1);  // IndexOf leaves it
}

TEST_F(CollectTest, RemovingMovesTheCursorBackToTheStartWhenAtOrBeforeIt) {
  struct Case {
    int32_t removed;
    int32_t cursorAfter;
  };
  for (const Case& c : std::vector<Case>{{4, 2}, {3, 2}, {2, 0}, {1, 0}}) {
    tCollect collection;
    Fill(collection, 5);
    collection.At(2);
    collection.RemoveAt(c.removed);
    EXPECT_EQ(collection.Cursor(), c.cursorAfter) << "removed " << c.removed;
  }
  tCollect single;
  Fill(single, 1);
  single.At(1);
  single.RemoveAt(1);
  EXPECT_EQ(single.Cursor(), 0);
}

TEST_F(CollectTest, AWalkThatRemovesWhatItVisitsMissesNothing) {
  tCollect collection;
  for (int value : {1, 2, 2, 3, 2, 2}) collection.Add(new Item(value));
  collection.At(0);
  while (auto* item = static_cast<Item*>(collection.Next())) {
    if (item->value == 2) collection.RemoveAt(collection.Cursor());
  }
  EXPECT_EQ(Values(collection), (std::vector<int>{1, 3}));
}

TEST_F(CollectTest, InsertGoesAfterTheCursor) {
  struct Case {
    int32_t cursor;
    std::vector<int> expected;
  };
  for (const Case& c : std::vector<Case>{{2, {1, 2, 9, 3}}, {0, {9, 1, 2, 3}}, {3, {1, 2, 3, 9}}}) {
    tCollect collection;
    Fill(collection, 3);
    collection.At(c.cursor);
    EXPECT_TRUE(collection.Insert(new Item(9)));
    EXPECT_EQ(Values(collection), c.expected) << "cursor " << c.cursor;
    EXPECT_EQ(collection.Cursor(), c.cursor);
  }
  tCollect empty;
  EXPECT_TRUE(empty.Insert(new Item(9)));
  EXPECT_EQ(Values(empty), (std::vector<int>{9}));
  // Growing through Insert keeps every item.
  tCollect grown;
  Fill(grown, 4);
  grown.At(0);
  for (int value = 10; value < 20; ++value) grown.Insert(new Item(value));
  EXPECT_EQ(grown.Count(), 14);
  EXPECT_EQ(Values(grown).back(), 4);
}

TEST_F(CollectTest, AddAllSwapSortAndReleaseAll) {
  auto* source = new tCollect;
  source->AddRef();
  Fill(*source, 3);
  tCollect target;
  Fill(target, 1);
  EXPECT_EQ(target.AddAll(source), &target);
  EXPECT_EQ(target.AddAll(nullptr), &target);
  EXPECT_EQ(Values(target), (std::vector<int>{1, 1, 2, 3}));
  EXPECT_EQ(source->RefCount(), 1);  // the walk's reference is given back
  EXPECT_EQ(static_cast<Item*>(source->At(2))->RefCount(), 2);
  source->Release();
  EXPECT_EQ(Item::alive, 4);

  target.AddAll(&target);  // added to itself: each item once more, and the walk ends
  EXPECT_EQ(Values(target), (std::vector<int>{1, 1, 2, 3, 1, 1, 2, 3}));
  for (int i = 0; i < 4; ++i) target.RemoveAt(5);

  target.Swap(1, 4);
  target.Swap(1, 9);  // outside: ignored
  EXPECT_EQ(Values(target), (std::vector<int>{3, 1, 2, 1}));
  target.Sort([](const void* a, const void* b) {
    const int left = static_cast<Item*>(*static_cast<tClassX* const*>(a))->value;
    const int right = static_cast<Item*>(*static_cast<tClassX* const*>(b))->value;
    return left - right;
  });
  EXPECT_EQ(Values(target), (std::vector<int>{1, 1, 2, 3}));

  target.ReleaseAll();
  EXPECT_EQ(target.Count(), 0);
  EXPECT_EQ(target.Capacity(), 0);
  EXPECT_EQ(Item::alive, 0);
  tCollect empty;
  empty.Sort(nullptr);  // nothing to sort
}

TEST_F(CollectTest, IteratorsLeaveTheCursorAndHoldTheCollection) {
  auto* collection = new tCollectOf<Item>;
  Fill(*collection, 3);
  collection->At(2);
  std::vector<int> seen;
  {
    tCollIterOf<Item> iter(collection);
    EXPECT_EQ(collection->RefCount(), 1);
    tCollIter second(collection);
    EXPECT_EQ(collection->RefCount(), 2);
    while (Item* item = iter.Next()) seen.push_back(item->value);
    EXPECT_EQ(iter.Position(), 0);
    EXPECT_EQ(static_cast<Item*>(second.Next())->value, 1);
  }  // the last iterator gives the last reference back and frees the collection
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Item::alive, 0);

  tCollIter none(nullptr);
  EXPECT_EQ(none.Next(), nullptr);
}

TEST_F(CollectTest, TypedCollectionHandsOutItsType) {
  tCollectOf<Item> typed;
  typed.Add(new Item(5));
  Item* item = typed.At(1);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->value, 5);
  typed.At(0);
  EXPECT_EQ(typed.Next(), item);
  EXPECT_EQ(typed.ClassId(), tCollect::kClassId);
}

std::vector<std::string> Texts(tStringList& list) {
  std::vector<std::string> texts;
  tStringIter iter(&list);
  while (tStringX* item = iter.Next()) texts.push_back(item->Str());
  return texts;
}

TEST(StringList, AddAndInsertCopyTheText) {
  tStringList list;
  char text[] = "first";
  list.Add(text);
  text[0] = 'X';  // the list keeps its own copy
  list.Add("third");
  EXPECT_TRUE(list.InsertAfter("second", 1));
  EXPECT_EQ(list.Cursor(), 1);
  EXPECT_TRUE(list.InsertAfter("zero", 0));
  EXPECT_TRUE(list.InsertAfter("front", 99));  // outside: at the front
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"front", "zero", "first", "second", "third"}));
  EXPECT_EQ(list.Cursor(), 0);
  list.Sort();
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"first", "front", "second", "third", "zero"}));
}

TEST(StringList, FindSearchesFromStartInBothDirections) {
  tStringList list;
  for (const char* text : {"a", "b", "a", "", "B"}) list.Add(text);
  struct Case {
    const char* text;
    int32_t start;
    int32_t expected;
    int32_t expectedNoCase;
  };
  for (const Case& c : std::vector<Case>{{"a", -1, 3, 3},
                                         {"a", 0, 1, 1},
                                         {"a", 1, 1, 1},
                                         {"a", 2, 3, 3},
                                         {"a", 6, 0, 0},
                                         {"a", -3, 3, 3},
                                         {"a", -4, 1, 1},
                                         {"b", -1, 2, 5},
                                         {"B", 0, 5, 2},
                                         {"", 0, 4, 4},
                                         {"z", 0, 0, 0}}) {
    EXPECT_EQ(list.Find(c.text, c.start), c.expected) << c.text << " from " << c.start;
    EXPECT_EQ(list.FindNoCase(c.text, c.start), c.expectedNoCase) << c.text << " from " << c.start;
  }
  EXPECT_EQ(list.Find(tStr(), 0), 4);  // a missing text counts as empty
  list.Find("a", 2);
  EXPECT_EQ(list.Cursor(), 3);  // left on the last item looked at
  tStringList accents;
  accents.Add("\xc3\x89T\xc3\x89");
  EXPECT_EQ(accents.FindNoCase("\xc3\xa9t\xc3\xa9"), 1);
}

TEST(StringList, FindSortedPosGivesThePlaceAfterEqualItems) {
  tStringList list;
  for (const char* text : {"A", "C", "C", "E"}) list.Add(text);
  struct Case {
    const char* text;
    bool foldCase;
    int32_t expected;
  };
  for (const Case& c : std::vector<Case>{{"0", false, 0},
                                         {"A", false, 1},
                                         {"B", false, 1},
                                         {"C", false, 3},
                                         {"D", false, 3},
                                         {"E", false, 4},
                                         {"F", false, 4},
                                         {"c", false, 4},
                                         {"c", true, 3},
                                         {"b", true, 1}}) {
    EXPECT_EQ(list.FindSortedPos(c.text, c.foldCase), c.expected) << c.text;
  }
  tStringList empty;
  EXPECT_EQ(empty.FindSortedPos("x", false), 0);
  tStringList one;
  one.Add("m");
  EXPECT_EQ(one.FindSortedPos("a", false), 0);
  EXPECT_EQ(one.FindSortedPos("m", false), 1);
  EXPECT_EQ(one.FindSortedPos("z", false), 1);
}

}  // namespace

}  // namespace collect_test
