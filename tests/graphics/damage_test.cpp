// The damage list: how areas fold into at most two rectangles, and how the list is read.

#include "graphics/damage.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "graphics/rectangle.h"
#include "tests/graphics/graphics_test_support.h"

namespace damage_test {

namespace {

std::vector<tRect> kept(tDamage& damage) {
  std::vector<tRect> rects;
  damage.Rewind();
  tRect rect;
  while (damage.Next(rect)) rects.push_back(rect);
  return rects;
}

TEST(DamageTest, AreasFoldIntoAtMostTwoRectangles) {
  struct tCase {
    const char* what;
    std::vector<tRect> added;
    std::vector<tRect> expected;
  };
  const std::vector<tCase> cases = {
      {"a zero width adds nothing", {{10, 10, 0, 5}}, {}},
      {"a negative width is kept (its area is -1)", {{10, 10, -1, 5}}, {{10, 10, -1, 5}}},
      {"a rectangle inside the first changes nothing", {{0, 0, 10, 10}, {2, 2, 3, 3}}, {{0, 0, 10, 10}}},
      {"an overlapping one is united", {{0, 0, 10, 10}, {5, 5, 10, 10}}, {{0, 0, 15, 15}}},
      {"touching the right edge from outside makes a second",
       {{0, 0, 10, 10}, {10, 0, 5, 5}},
       {{0, 0, 10, 10}, {10, 0, 5, 5}}},
      {"the worked example: the first grows, two stay",
       {{0, 0, 10, 10}, {100, 100, 10, 10}, {5, 5, 10, 10}},
       {{0, 0, 15, 15}, {100, 100, 10, 10}}},
      {"a third rectangle over both joins all three",
       {{0, 0, 10, 10}, {20, 0, 10, 10}, {5, 2, 20, 4}},
       {{0, 0, 30, 10}}},
      {"the two kept ones join and the new one becomes the second",
       {{0, 0, 10, 10}, {50, 0, 10, 10}, {200, 200, 10, 10}},
       {{0, 0, 60, 10}, {200, 200, 10, 10}}},
      {"the second grows when that saves most",
       {{0, 0, 10, 10}, {100, 100, 10, 10}, {105, 105, 10, 10}},
       {{0, 0, 10, 10}, {100, 100, 15, 15}}},
      {"a grown first that meets the second swallows it",
       {{0, 0, 10, 10}, {12, 0, 10, 10}, {5, 0, 8, 10}},
       {{0, 0, 22, 10}}},
      {"zero areas never count, even with two kept",
       {{0, 0, 10, 10}, {50, 50, 10, 10}, {500, 500, 0, 0}},
       {{0, 0, 10, 10}, {50, 50, 10, 10}}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    tDamage damage;
    for (const tRect& rect : c.added) damage.Add(rect);
    EXPECT_EQ(kept(damage), c.expected);
    EXPECT_EQ(damage.IsDamaged(), !c.expected.empty());
    EXPECT_EQ(damage.Count(), static_cast<int32_t>(c.expected.size()));
  }
}

TEST(DamageTest, ReadingAndClearing) {
  tDamage damage;
  tRect rect;
  damage.Rewind();
  EXPECT_FALSE(damage.Next(rect));
  EXPECT_EQ(damage.GetAt(1), nullptr);
  damage.Add({0, 0, 10, 10});
  damage.Add({100, 0, 10, 10});
  damage.Rewind();
  ASSERT_TRUE(damage.Next(rect));
  EXPECT_EQ(rect, (tRect{0, 0, 10, 10}));
  ASSERT_TRUE(damage.Next(rect));
  EXPECT_EQ(rect, (tRect{100, 0, 10, 10}));
  EXPECT_FALSE(damage.Next(rect));
  ASSERT_NE(damage.GetAt(2), nullptr);
  EXPECT_EQ(*damage.GetAt(2), (tRect{100, 0, 10, 10}));
  EXPECT_EQ(damage.GetAt(3), nullptr);
  damage.Clear();
  EXPECT_FALSE(damage.IsDamaged());
  damage.Rewind();
  EXPECT_FALSE(damage.Next(rect));
}

TEST(DamageTest, TheOwnerIsHeldUntilTheFirstClear) {
  tRef<tRectangle> owner(new tRectangle({0, 0, 5, 5}, false, false));
  {
    tDamage damage(owner.Get());
    EXPECT_EQ(owner->RefCount(), 2);
    damage.AddGraphic(owner.Get());
    EXPECT_EQ(kept(damage), (std::vector<tRect>{{0, 0, 5, 5}}));
    damage.Clear();
    EXPECT_EQ(owner->RefCount(), 1);
    EXPECT_EQ(damage.GetOwner(), nullptr);
  }
  EXPECT_EQ(owner->RefCount(), 1);
}

// The bounds of a graphic include its offset.
TEST(DamageTest, AddGraphicTakesTheBoundsWithTheOffset) {
  tRef<tRectangle> box(new tRectangle({0, 0, 5, 5}, false, false));
  box->SetOffset(20, 30);
  tDamage damage;
  damage.AddGraphic(box.Get());
  EXPECT_EQ(kept(damage), (std::vector<tRect>{{20, 30, 5, 5}}));
}

// Coordinates from a damaged file: the merge stays defined and keeps at most two rectangles.
TEST(DamageTest, ExtremeCoordinatesMergeWithoutOverflow) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  tDamage damage;
  damage.Add({kMin, kMin, kMax, kMax});
  damage.Add({kMax - 5, kMax - 5, kMax, kMax});
  damage.Add({0, 0, kMax, 1});
  damage.Add({kMin, 0, -kMax, kMax});
  EXPECT_GE(damage.Count(), 1);
  EXPECT_LE(damage.Count(), 2);
}

}  // namespace

}  // namespace damage_test
