// Routing of relationship lines: the automatic sides, the side checks of each route form, the
// spreading of ends on a shared side, the Z, U and L paths and the self loop, the end dot, the
// label anchors and the cardinality shapes.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "diagram/elements/erd_cardinal.h"
#include "diagram/elements/erd_circle.h"
#include "graphics/line.h"
#include "graphics/polyline.h"
#include "graphics/text.h"
#include "tests/diagram/relation_test_support.h"

namespace erd_relation_route_test {

namespace {

using Points = std::vector<tLocation>;

class RelationRouteTest : public RelationTest {};

TEST_F(RelationRouteTest, AutomaticSidesFollowWhereTheChildLies) {
  const tRect a{100, 100, 40, 30};  // bottom edge 129, right edge 139
  const struct {
    tRect b;
    int32_t parentSide, childSide;
  } cases[] = {
      {{300, 136, 40, 30}, 3, 2},  // 7 below A's bottom edge
      {{300, 135, 40, 30}, 1, 0},  // 6 below: not yet, and wholly to the right
      {{100, 40, 40, 53}, 2, 3},   // bottom edge 92, 8 above A
      {{40, 110, 40, 30}, 0, 1},   // overlapping in height, B left of A
      {{140, 110, 40, 30}, 1, 0},  // starts just after A's right edge
      {{139, 110, 40, 30}, 0, 1},  // overlaps A's right edge
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "B at " << c.b.x << "," << c.b.y);
    SetUp();
    tErdRelation* line = AddLine(-1, AddBox(65537, a), AddBox(65538, c.b));
    line->ChooseSides();
    line->Reroute();
    EXPECT_EQ(line->GetParentSide(), c.parentSide);
    EXPECT_EQ(line->GetChildSide(), c.childSide);
    EXPECT_EQ(line->GetRouteMode(), tErdRelation::kZRoute);
    EXPECT_TRUE(is_orthogonal_on_frames(*line));
    diagram->Cleanup();
  }
}

TEST_F(RelationRouteTest, SideChecksKeepOrReplaceEachRouteForm) {
  const struct {
    const char* name;
    tRect a, b;
    int32_t mode, parentSide, childSide, bendX, bendY;
    bool kept;
  } cases[] = {
      {"Z bottom-top still fits", {100, 100, 40, 30}, {100, 200, 40, 30}, 0, 3, 2, 0, 0, true},
      {"Z right-left no longer fits", {100, 100, 40, 30}, {120, 200, 40, 30}, 0, 1, 0, 0, 0, false},
      {"U over both boxes", {100, 100, 40, 30}, {300, 100, 40, 30}, 1, 2, 2, 0, 50, true},
      {"U with its row inside a box", {100, 100, 40, 30}, {300, 100, 40, 30}, 1, 2, 2, 0, 110, false},
      {"U right of both", {100, 100, 40, 30}, {100, 200, 40, 30}, 1, 1, 1, 200, 0, true},
      {"U right, column inside", {100, 100, 40, 30}, {100, 200, 40, 30}, 1, 1, 1, 130, 0, false},
      {"L right then down", {100, 100, 40, 30}, {300, 200, 40, 30}, 2, 1, 2, 0, 0, true},
      {"L right then down, B too close", {100, 100, 40, 30}, {120, 200, 40, 30}, 2, 1, 2, 0, 0, false},
      {"L down then left", {300, 100, 40, 30}, {100, 200, 40, 30}, 2, 3, 1, 0, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    tErdRelation* line = AddLine(-1, AddBox(65537, c.a), AddBox(65538, c.b));
    line->SetRouteMode(c.mode);
    line->SetSides(c.parentSide, c.childSide);
    line->SetBends(c.bendX, c.bendY);
    line->Reroute();
    if (c.kept) {
      EXPECT_EQ(line->GetRouteMode(), c.mode);
      EXPECT_EQ(line->GetParentSide(), c.parentSide);
      EXPECT_EQ(line->GetChildSide(), c.childSide);
    } else {
      EXPECT_EQ(line->GetRouteMode(), tErdRelation::kZRoute);
      EXPECT_EQ(line->GetBendX(), 0);
      EXPECT_EQ(line->GetBendY(), 0);
    }
    EXPECT_TRUE(is_orthogonal_on_frames(*line));
    diagram->Cleanup();
  }
}

TEST_F(RelationRouteTest, PathsOfEachFormAndTheSelfLoop) {
  tPlainBox* a = AddBox(65537, {100, 100, 40, 30});
  tPlainBox* below = AddBox(65538, {300, 200, 40, 30});
  tPlainBox* beside = AddBox(65539, {300, 100, 40, 30});
  tPlainBox* alone = AddBox(65540, {500, 500, 40, 30});

  tErdRelation* z = AddLine(-1, a, below);
  EXPECT_EQ(path_of(*z), (Points{{120, 129}, {120, 164}, {320, 164}, {320, 200}}));
  EXPECT_EQ(z->GetPosition(), (tLocation{220, 164}));
  EXPECT_EQ(z->GetDot()->GetOffset(), (tLocation{120, 132}));

  tErdRelation* u = AddLine(-1, a, beside);
  u->SetRouteMode(tErdRelation::kURoute);
  u->SetSides(tErdRelation::kTop, tErdRelation::kTop);
  u->SetBends(0, 50);
  u->Reroute();
  EXPECT_EQ(path_of(*u), (Points{{120, 100}, {120, 50}, {320, 50}, {320, 100}}));
  EXPECT_EQ(u->GetDot()->GetOffset(), (tLocation{120, 97}));

  tErdRelation* l = AddLine(-1, beside, below);
  l->SetRouteMode(tErdRelation::kLRoute);
  l->SetSides(tErdRelation::kLeft, tErdRelation::kTop);
  l->SetBends(0, 0);
  l->Reroute();
  // sA 0 with sB 2 wants a < B.y - 7 and b < A.x - 7: B's middle (319) is not left of A.
  EXPECT_EQ(l->GetRouteMode(), tErdRelation::kZRoute);

  tPlainBox* right = AddBox(65541, {600, 300, 40, 30});
  tErdRelation* corner = AddLine(-1, alone, right);
  corner->SetRouteMode(tErdRelation::kLRoute);
  corner->SetSides(tErdRelation::kRight, tErdRelation::kBottom);
  corner->Reroute();
  // Up from B's bottom into the row of A's right side: the inner points coincide on the corner,
  // and the selection mark sits there.
  EXPECT_EQ(path_of(*corner), (Points{{539, 515}, {620, 515}, {620, 515}, {620, 329}}));
  tRect mark;
  corner->GetMarksBounds(mark);
  EXPECT_EQ(mark, (tRect{617, 512, 6, 6}));

  tErdRelation* self = AddLine(-1, a, a);
  EXPECT_EQ(self->GetPointCount(), 5);
  EXPECT_EQ(self->GetEndSide(a), tErdRelation::kSelfSide);
  self->SetBends(0, 10);
  self->SetFractions(0.25f, 0.5f);
  self->Reroute();
  // p0 on the bottom at x 100 + 0.25 × 40, p4 on the right at y 100 + 0.5 × 30 (rounded half
  // away), the loop 18 + 10 below and beside the box.
  EXPECT_EQ(path_of(*self), (Points{{110, 129}, {110, 157}, {167, 157}, {167, 115}, {139, 115}}));
  EXPECT_EQ(self->GetDot()->GetOffset(), (tLocation{110, 132}));
}

TEST_F(RelationRouteTest, EndsShareASideAtLeastFourteenApartInOrder) {
  tPlainBox* x = AddBox(65537, {200, 100, 40, 20});  // left side 100..119, middle 110
  // Three boxes to the left at different heights: centres 104, 110 and 116.
  tPlainBox* high = AddBox(65538, {0, 89, 40, 30});
  tPlainBox* level = AddBox(65539, {60, 95, 40, 30});
  tPlainBox* low = AddBox(65540, {120, 101, 40, 30});
  tErdRelation* toLow = AddLine(-1, x, low);
  tErdRelation* toHigh = AddLine(-1, x, high);
  tErdRelation* toLevel = AddLine(-1, x, level);
  x->RouteLines(true, false);
  for (tErdRelation* line : {toLow, toHigh, toLevel}) EXPECT_EQ(line->GetParentSide(), tErdRelation::kLeft);
  // 20 / 4 is below the least step: 14 apart around the middle, two of them beyond the side.
  EXPECT_EQ(toHigh->GetPoint(0), (tLocation{200, 96}));
  EXPECT_EQ(toLevel->GetPoint(0), (tLocation{200, 110}));
  EXPECT_EQ(toLow->GetPoint(0), (tLocation{200, 124}));

  // A fixed end keeps its place; the others spread without it.
  toLevel->SetFractions(0.5f, 0);
  x->RouteLines(true, false);
  EXPECT_EQ(toLevel->GetPoint(0), (tLocation{200, 110}));
  EXPECT_EQ(toHigh->GetPoint(0), (tLocation{200, 103}));
  EXPECT_EQ(toLow->GetPoint(0), (tLocation{200, 117}));

  // A hidden line is not counted.
  toLow->SetHidden(true);
  toLevel->SetFractions(0, 0);
  x->RouteLines(true, false);
  EXPECT_EQ(toHigh->GetPoint(0), (tLocation{200, 103}));
  EXPECT_EQ(toLevel->GetPoint(0), (tLocation{200, 117}));
}

TEST_F(RelationRouteTest, EqualOrderKeysKeepTheEdgeOrder) {
  tPlainBox* a = AddBox(65537, {100, 100, 60, 30});
  tPlainBox* b = AddBox(65538, {100, 300, 60, 30});
  tErdRelation* first = AddLine(-1, a, b);
  tErdRelation* second = AddLine(-1, a, b);
  EXPECT_TRUE(second->NeedsRoute() || first->NeedsRoute());
  a->RouteLines(true, false);
  // Bottom side of 60: 60 / 3 = 20 apart around the middle 130.
  EXPECT_EQ(first->GetPoint(0), (tLocation{120, 129}));
  EXPECT_EQ(second->GetPoint(0), (tLocation{140, 129}));
  EXPECT_EQ(first->GetLastPoint(), (tLocation{120, 300}));
  EXPECT_EQ(second->GetLastPoint(), (tLocation{140, 300}));
}

TEST_F(RelationRouteTest, MarkSideForRerouteMarksOnlyThatSide) {
  tPlainBox* a = AddBox(65537, {100, 100, 40, 30});
  tErdRelation* down = AddLine(-1, a, AddBox(65538, {100, 300, 40, 30}));
  tErdRelation* across = AddLine(-1, a, AddBox(65539, {300, 100, 40, 30}));
  down->SetNeedsRoute(false);
  across->SetNeedsRoute(false);
  down->MarkSideForReroute(a, tErdRelation::kRight);
  EXPECT_FALSE(down->NeedsRoute());
  EXPECT_TRUE(across->NeedsRoute());
}

TEST_F(RelationRouteTest, LabelAnchorsOfTheUAndLFormsAndTheSelfLoop) {
  tPlainBox* a = AddBox(65537, {100, 100, 40, 30});
  tPlainBox* beside = AddBox(65538, {300, 100, 40, 30});
  tPlainBox* far = AddBox(65539, {400, 300, 40, 30});
  const auto labelBox = [](tErdRelation* line) {
    tRect box;
    line->GetLabel()->GetBounds(box);
    return box;
  };
  // U over both boxes: centred above the bend row.
  tErdRelation* u = AddLine(-1, a, beside, tErdRelation::kShowRules);
  u->SetRouteMode(tErdRelation::kURoute);
  u->SetSides(tErdRelation::kTop, tErdRelation::kTop);
  u->SetBends(0, 50);
  u->Reroute();
  tRect box = labelBox(u);
  EXPECT_EQ(box.y + box.height, 50);
  // Self loop: hangs below the loop's bottom leg from its middle.
  tErdRelation* self = AddLine(-1, far, far, tErdRelation::kShowRules);
  box = labelBox(self);
  EXPECT_EQ(box.x, (self->GetPoint(1).x + self->GetPoint(2).x) / 2);
  EXPECT_EQ(box.y, self->GetPoint(1).y);
  // L route leaving the right side into the top: centred above the corner.
  tErdRelation* l = AddLine(-1, a, far, tErdRelation::kShowRules);
  l->SetRouteMode(tErdRelation::kLRoute);
  l->SetSides(tErdRelation::kRight, tErdRelation::kTop);
  l->Reroute();
  ASSERT_EQ(l->GetRouteMode(), tErdRelation::kLRoute);
  box = labelBox(l);
  EXPECT_EQ(box.y + box.height, l->GetPoint(1).y);
}

TEST_F(RelationRouteTest, CardinalityShapesOnEverySide) {
  struct tExpected {
    tLocation stubEnd, bar0, bar1, toe0, toe1, ringCentre;
  };
  const tExpected sides[4] = {
      {{10, 0}, {0, 7}, {0, -8}, {10, -6}, {10, 6}, {-3, 0}},
      {{-10, 0}, {0, 7}, {0, -8}, {-10, 5}, {-10, -5}, {3, 0}},
      {{0, 10}, {-7, 0}, {8, 0}, {-6, 10}, {6, 10}, {0, -3}},
      {{0, -10}, {-7, 0}, {8, 0}, {5, -10}, {-5, -10}, {0, 3}},
  };
  for (int32_t side = 0; side < 4; ++side) {
    for (int32_t code = -1; code <= 6; ++code) {
      SCOPED_TRACE(testing::Message() << "side " << side << " code " << code);
      tRef<tErdCardinal> picture(new tErdCardinal(side, code, {50, 60}));
      EXPECT_EQ(picture->GetOffset(), (tLocation{50, 60}));
      pGraphic_tCollect* shapes = picture->GetChildren();
      if (code < 1 || code > 4) {
        EXPECT_EQ(shapes->Count(), 0);  // nothing drawn, nothing indexed outside the table
        continue;
      }
      const tExpected& e = sides[side];
      const bool bar = code <= 2;
      const bool ring = code == 2 || code == 4;
      ASSERT_EQ(shapes->Count(), (bar ? 1 : 2) + 1 + (ring ? 1 : 0));
      int32_t at = 1;
      if (bar) {
        auto* barLine = dynamic_cast<tPolyline*>(shapes->At(at++));
        ASSERT_NE(barLine, nullptr);
        EXPECT_EQ(barLine->GetPoints()[0], e.bar0);
        EXPECT_EQ(barLine->GetPoints()[1], e.bar1);
      } else {
        auto* toe0 = dynamic_cast<tLine*>(shapes->At(at++));
        auto* toe1 = dynamic_cast<tLine*>(shapes->At(at++));
        ASSERT_TRUE(toe0 != nullptr && toe1 != nullptr);
        EXPECT_EQ(toe0->GetSecond(), e.toe0);
        EXPECT_EQ(toe1->GetSecond(), e.toe1);
        EXPECT_EQ(toe0->GetFirst(), (tLocation{0, 0}));
      }
      auto* stub = dynamic_cast<tPolyline*>(shapes->At(at++));
      ASSERT_NE(stub, nullptr);
      EXPECT_EQ(stub->GetPoints()[1], e.stubEnd);
      if (ring) {
        auto* circle = dynamic_cast<tCircle*>(shapes->At(at));
        ASSERT_NE(circle, nullptr);
        EXPECT_EQ(circle->GetRect(), (tRect{e.ringCentre.x - 3, e.ringCentre.y - 3, 7, 7}));
        EXPECT_EQ(circle->GetState().GetBrush()->GetColor(), RGB(255, 255, 255));
      }
    }
  }
}

TEST_F(RelationRouteTest, CardinalityPictureSitsTenOutsideTheChildEnd) {
  tPlainBox* a = AddBox(65537, {100, 100, 40, 30});
  tErdRelation* line = AddLine(-1, a, AddBox(65538, {300, 300, 40, 30}));
  ASSERT_NE(line->GetCardinal(), nullptr);
  EXPECT_EQ(line->GetCardinal()->GetSide(), tErdRelation::kTop);
  const tLocation last = line->GetLastPoint();
  EXPECT_EQ(line->GetCardinal()->GetOffset(), (tLocation{last.x, last.y - 10}));
  // A line without a model object has no cardinality shapes and draws solid.
  EXPECT_EQ(line->GetCardinality(), 0);
  EXPECT_EQ(line->GetLineType(), 2);
  EXPECT_EQ(line->GetPath()->GetState().GetPen()->GetStyle(), static_cast<uint32_t>(PS_SOLID));
}

TEST_F(RelationRouteTest, LineWithAMissingBoxIsNeverRouted) {
  tPlainBox* a = AddBox(65537, {100, 100, 40, 30});
  tRef<tErdRelation> line(new tErdRelation(-1, a, nullptr, 0x16, kNormal));
  line->SetOwner(diagram.Get());
  line->Relayout();
  line->Reroute();
  EXPECT_EQ(line->GetPointCount(), 0);
  EXPECT_FALSE(line->ShouldShow());
  EXPECT_FALSE(line->ContainsPoint({120, 129}));
  line->SetOwner(nullptr);
}

}  // namespace

}  // namespace erd_relation_route_test
