// Graphic states: counted sharing of pen, brush, font and offset, and the two merges.

#include "gui/graphic_state.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "gui/brush.h"
#include "gui/font.h"
#include "gui/pen.h"
#include "gui/transformer.h"
#include "tests/platform/win32/win32_test_support.h"

namespace graphic_state_test {

namespace {

// Four heap objects, each held once by the fixture, so a count above 1 is a state's reference.
class GraphicStateTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { use_offscreen_platform(); }

  std::array<int, 4> Counts() const {
    return {pen->RefCount(), brush->RefCount(), font->RefCount(), offset->RefCount()};
  }

  tRef<tPen> pen{new tPen(0x0000FF, PS_DASH, 2)};
  tRef<tBrush> brush{new tBrush(0x00FF00, tBrush::kSolid)};
  tRef<tFont> font{new tFont(0, "Arial", 0, -13, false, false, false, false)};
  tRef<tTransformer> offset{new tTransformer(3, 4)};
};

struct tCountStep {
  const char* what;
  std::function<void(tGState& a, tGState& b)> action;
  std::array<int, 4> counts;  // pen, brush, font, offset after the step
};

TEST_F(GraphicStateTest, ReferenceCountsStepByStep) {
  tGState a;
  tGState b;
  const std::vector<tCountStep> steps = {
      {"set all four",
       [&](tGState& s, tGState&) { s.SetAll(pen.Get(), brush.Get(), font.Get(), offset.Get()); },
       {2, 2, 2, 2}},
      {"set the parts already held",
       [&](tGState& s, tGState&) {
         s.SetPen(pen.Get());
         s.SetBrush(brush.Get());
         s.SetFont(font.Get());
         s.SetTransformer(offset.Get());
         s.SetAll(pen.Get(), brush.Get(), font.Get(), offset.Get());
       },
       {2, 2, 2, 2}},
      {"assign to a second state", [](tGState& s, tGState& t) { t = s; }, {3, 3, 3, 3}},
      {"assign again", [](tGState& s, tGState& t) { t = s; }, {3, 3, 3, 3}},
      {"self-assignment", [](tGState& s, tGState&) { s = s; }, {3, 3, 3, 3}},
      {"null pen releases it", [](tGState& s, tGState&) { s.SetPen(nullptr); }, {2, 3, 3, 3}},
      {"null offset in the second", [](tGState&, tGState& t) { t.SetTransformer(nullptr); }, {2, 3, 3, 2}},
      {"clear all of the first",
       [](tGState& s, tGState&) { s.SetAll(nullptr, nullptr, nullptr, nullptr); },
       {2, 2, 2, 1}},
  };
  for (const tCountStep& step : steps) {
    step.action(a, b);
    EXPECT_EQ(Counts(), step.counts) << step.what;
  }
  EXPECT_EQ(a.GetPen(), nullptr);
  EXPECT_EQ(b.GetPen(), pen.Get());
  {
    tGState copy(b);
    EXPECT_EQ(Counts(), (std::array<int, 4>{3, 3, 3, 1}));
    tGState built(pen.Get(), nullptr, font.Get(), offset.Get());
    EXPECT_EQ(Counts(), (std::array<int, 4>{4, 3, 4, 2}));
  }
  EXPECT_EQ(Counts(), (std::array<int, 4>{2, 2, 2, 1}));  // destructors gave theirs back
}

TEST_F(GraphicStateTest, CopiesShareTheOffsetObject) {
  tGState a(pen.Get(), brush.Get(), font.Get(), offset.Get());
  tGState b;
  b = a;
  tGState c(a);
  for (const tGState* state : {&b, &c}) {
    EXPECT_EQ(state->GetPen(), a.GetPen());
    EXPECT_EQ(state->GetBrush(), a.GetBrush());
    EXPECT_EQ(state->GetFont(), a.GetFont());
    EXPECT_EQ(state->GetTransformer(), a.GetTransformer());
  }
  a.GetTransformer()->dx += 5;
  EXPECT_EQ(b.GetTransformer()->dx, 8);
  EXPECT_EQ(c.GetTransformer()->dx, 8);
}

TEST_F(GraphicStateTest, MergeStyleTakesOnlyTheNonNullParts) {
  tRef<tPen> targetPen(new tPen(0, PS_SOLID, 1));
  tRef<tBrush> targetBrush(new tBrush(0xFFFFFF, tBrush::kSolid));
  tGState target(targetPen.Get(), targetBrush.Get(), nullptr, offset.Get());
  tGState fontOnly(nullptr, nullptr, font.Get(), nullptr);
  fontOnly.MergeStyleInto(target);
  EXPECT_EQ(target.GetPen(), targetPen.Get());
  EXPECT_EQ(target.GetBrush(), targetBrush.Get());
  EXPECT_EQ(target.GetFont(), font.Get());
  EXPECT_EQ(target.GetTransformer(), offset.Get());  // offsets are never merged as style
  tGState full(pen.Get(), brush.Get(), nullptr, nullptr);
  full.MergeStyleInto(target);
  EXPECT_EQ(target.GetPen(), pen.Get());
  EXPECT_EQ(target.GetBrush(), brush.Get());
  EXPECT_EQ(target.GetFont(), font.Get());
  EXPECT_EQ(targetPen->RefCount(), 1);  // the target let its old pen go
}

TEST_F(GraphicStateTest, MergeOffsetSharesOrAdds) {
  tGState source(nullptr, nullptr, nullptr, offset.Get());
  tGState without;
  source.MergeOffsetInto(without);
  EXPECT_EQ(without.GetTransformer(), offset.Get());  // shared, not copied
  EXPECT_EQ(offset->RefCount(), 3);

  tRef<tTransformer> own(new tTransformer(10, 20));
  tGState with(nullptr, nullptr, nullptr, own.Get());
  tGState otherHolder(with);
  source.MergeOffsetInto(with);
  EXPECT_EQ(with.GetTransformer(), own.Get());  // the target keeps its object
  EXPECT_EQ(own->dx, 13);
  EXPECT_EQ(own->dy, 24);
  EXPECT_EQ(otherHolder.GetTransformer()->dx, 13);  // every holder of that object moved
  EXPECT_EQ(offset->dx, 3);

  tTransformer copy(own.Get());
  EXPECT_EQ(copy.dx, 13);
  EXPECT_EQ(tTransformer(nullptr).dx, 0);
}

}  // namespace

}  // namespace graphic_state_test
