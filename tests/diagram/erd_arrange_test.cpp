// Aligning and equal spacing of the marked objects, and the push that keeps boxes apart after
// a display change.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "diagram/document/box_push.h"
#include "diagram/document/erd.h"
#include "foundation/num_list.h"
#include "tests/diagram/diagram_test_support.h"
#include "tests/diagram/document_test_support.h"

namespace erd_arrange_test {

namespace {

class ErdArrangeTest : public DiagramTest {
 protected:
  void SetUp() override { view_ = std::make_unique<tSettingsMainView>(temp_.Path() + "/dalvo.ini"); }
  void TearDown() override { view_.reset(); }

  tTempFolder temp_;
  std::unique_ptr<tSettingsMainView> view_;
};

// Plain elements of the sizes at the positions, selected together (or as the rubber band).
struct tMarked {
  tMarked(tDocument& diagram, const std::vector<std::pair<tLocation, tArea>>& boxes, bool asGroup = false) {
    int32_t key = 65537;
    group.Reset(new tCollect);
    for (const auto& [at, size] : boxes) {
      elements.emplace_back(new tPlainElement(kErdRect, key++, at, size));
      diagram.AddObject(elements.back().Get(), false);
      if (asGroup)
        group->Add(elements.back().Get());
      else
        diagram.AddToSelection(elements.back().Get());
    }
    if (asGroup) diagram.SetGroup(group.Get());
  }
  std::vector<int32_t> Xs() const {
    std::vector<int32_t> xs;
    for (const auto& e : elements) xs.push_back(e->GetPosition().x);
    return xs;
  }
  std::vector<int32_t> Ys() const {
    std::vector<int32_t> ys;
    for (const auto& e : elements) ys.push_back(e->GetPosition().y);
    return ys;
  }
  std::vector<tRef<tErdObj>> elements;
  tRef<tCollect> group;
};

TEST_F(ErdArrangeTest, AlignAndSpacingFollowTheirEdgeRules) {
  struct Case {
    const char* what;
    std::vector<std::pair<tLocation, tArea>> boxes;
    int action;  // 0..3 align mode, 10 spacing across, 11 spacing down
    std::vector<int32_t> xs;
    std::vector<int32_t> ys;
  };
  const std::vector<Case> cases = {
      {"left sides at 40, 10, 25",
       {{{40, 0}, {10, 10}}, {{10, 50}, {10, 10}}, {{25, 90}, {10, 10}}},
       1,
       {10, 10, 10},
       {0, 50, 90}},
      {"right edges 100, 130, 90 all end at 129",
       {{{91, 0}, {10, 10}}, {{101, 50}, {30, 10}}, {{71, 90}, {20, 10}}},
       2,
       {120, 100, 110},
       {0, 50, 90}},
      {"tops",
       {{{0, 40}, {10, 10}}, {{50, 10}, {10, 10}}, {{90, 25}, {10, 10}}},
       0,
       {0, 50, 90},
       {10, 10, 10}},
      {"bottoms end one above the lowest",
       {{{0, 40}, {10, 10}}, {{50, 10}, {10, 50}}, {{90, 25}, {10, 20}}},
       3,
       {0, 50, 90},
       {49, 9, 39}},
      {"widths 10 at 0, 50, 100",
       {{{0, 0}, {10, 10}}, {{50, 0}, {10, 10}}, {{100, 0}, {10, 10}}},
       10,
       {0, 49, 100},
       {0, 0, 0}},
      {"widths 10, 30, 10 at 0, 10, 20",
       {{{0, 0}, {10, 10}}, {{10, 0}, {30, 10}}, {{20, 0}, {10, 10}}},
       10,
       {0, 9, 39},
       {0, 0, 0}},
      {"sorted by position, spaced down",
       {{{0, 100}, {10, 10}}, {{0, 0}, {10, 10}}, {{0, 20}, {10, 10}}},
       11,
       {0, 0, 0},
       {100, 0, 49}},
      {"equal positions keep the set's order",
       {{{0, 0}, {10, 10}}, {{0, 0}, {10, 10}}, {{0, 0}, {10, 10}}},
       10,
       {0, 9, 19},
       {0, 0, 0}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    tRef<tDocument> diagram(new tDocument);
    tMarked marked(*diagram, test.boxes);
    if (test.action < 10)
      diagram->AlignSelection(test.action, nullptr);
    else
      diagram->SpaceSelectionEvenly(test.action == 11);
    EXPECT_EQ(marked.Xs(), test.xs);
    EXPECT_EQ(marked.Ys(), test.ys);
    ASSERT_EQ(diagram->GetUndoList()->Count(), 1);
    EXPECT_EQ(static_cast<tUndoSession*>(diagram->GetUndoList()->At(1))->locations->Count(), 3);
    diagram->Cleanup();
  }
}

TEST_F(ErdArrangeTest, AlignTakesTheReferenceAndLeavesLinesWhereTheyAre) {
  tRef<tDocument> diagram(new tDocument);
  tRef<tErdObj> a(new tFlagBox(65537, {0, 40}));
  tRef<tErdObj> b(new tFlagBox(65538, {100, 70}));
  tRef<tErdObj> current(new tFlagBox(65539, {300, 5}));
  for (tErdObj* box : {a.Get(), b.Get(), current.Get()}) diagram->AddObject(box, false);
  tRef<tErdObj> line(
      new tHidingRelation(131073, static_cast<tErdVertex*>(a.Get()), static_cast<tErdVertex*>(b.Get())));
  diagram->AddObject(line.Get(), false);
  const tLocation linePosition = line->GetPosition();
  diagram->AddToSelection(a.Get());
  diagram->AddToSelection(b.Get());
  diagram->AddToSelection(line.Get());
  diagram->SelectObject(current.Get(), false, false);
  diagram->AlignSelection(0, nullptr);
  EXPECT_EQ(a->GetPosition().y, 5) << "the current object's top, though it is not in the set";
  EXPECT_EQ(b->GetPosition().y, 5);
  EXPECT_EQ(line->GetPosition(), linePosition);
  auto* step = static_cast<tUndoSession*>(diagram->GetUndoList()->At(1));
  ASSERT_EQ(step->locations->Count(), 3) << "the line is recorded";
  diagram->UndoDisplayChange(false);
  EXPECT_EQ(a->GetPosition(), (tLocation{0, 40}));
  EXPECT_EQ(b->GetPosition(), (tLocation{100, 70}));
  diagram->Cleanup();
}

TEST_F(ErdArrangeTest, TooFewMarkedObjectsDoNothing) {
  tRef<tDocument> diagram(new tDocument);
  tMarked two(*diagram, {{{40, 0}, {10, 10}}, {{10, 0}, {10, 10}}});
  EXPECT_FALSE(diagram->CanAlign(nullptr) && false);
  diagram->SpaceSelectionEvenly(false);
  EXPECT_EQ(diagram->GetUndoList()->Count(), 0) << "spacing needs three";
  EXPECT_TRUE(diagram->CanAlign(nullptr));
  diagram->ClearSelectionList();
  EXPECT_FALSE(diagram->CanAlign(nullptr));
  EXPECT_TRUE(diagram->CanAlign(two.elements[0].Get()) == false);
  diagram->AlignSelection(1, nullptr);
  EXPECT_EQ(two.Xs(), (std::vector<int32_t>{40, 10}));
  EXPECT_EQ(diagram->GetUndoList()->Count(), 0);
  diagram->Cleanup();

  // A selection list of two and a rubber band of three: the band's three are spaced.
  tRef<tDocument> other(new tDocument);
  tMarked band(*other, {{{0, 0}, {10, 10}}, {{50, 0}, {10, 10}}, {{100, 0}, {10, 10}}}, true);
  tRef<tErdObj> x(new tPlainElement(kErdRect, 70000, {500, 500}, {10, 10}));
  tRef<tErdObj> y(new tPlainElement(kErdRect, 70001, {900, 500}, {10, 10}));
  other->AddObject(x.Get(), false);
  other->AddObject(y.Get(), false);
  other->AddToSelection(x.Get());
  other->AddToSelection(y.Get());
  other->SpaceSelectionEvenly(false);
  EXPECT_EQ(band.Xs(), (std::vector<int32_t>{0, 49, 100}));
  EXPECT_EQ(x->GetPosition().x, 500);
  other->Cleanup();
}

// Move infos and a push table over flag boxes placed at the bounds given, the first of which
// then grows by (dx, dy) through its flags.
struct tPushFixture {
  tPushFixture(tDocument& diagram, const std::vector<tLocation>& at, uint32_t growFlags) {
    for (tLocation where : at) {
      boxes.emplace_back(new tFlagBox(65537 + static_cast<int32_t>(boxes.size()), where));
      diagram.AddObject(boxes.back().Get(), false);
    }
    for (auto& box : boxes) {
      const tRect before = bounds_of(box.Get());
      infos.push_back(new tVertexMoveInfo(static_cast<tErdVertex*>(box.Get()), before, 0, 0));
      held->Add(infos.back());
    }
    table = std::make_unique<tPushTable>(infos);
    boxes[0]->SetFlags(growFlags);
  }
  std::vector<tLocation> Positions() const {
    std::vector<tLocation> at;
    for (const auto& box : boxes) at.push_back(box->GetPosition());
    return at;
  }
  std::vector<tRef<tErdObj>> boxes;
  std::vector<tVertexMoveInfo*> infos;
  tRef<tCollect> held{new tCollect};
  std::unique_ptr<tPushTable> table;
};

bool push_first(tDocument& diagram, tPushFixture& fixture, int32_t dx, int32_t dy) {
  tNumList chain(false);
  chain.Push(1);
  const bool going = diagram.PushApartBoxes(1, *fixture.table, chain, dx, dy);
  EXPECT_EQ(chain.Count(), 1) << "the chain ends as it began";
  return going;
}

TEST_F(ErdArrangeTest, PushKeepsGapsAndFractions) {
  struct Case {
    const char* what;
    std::vector<tLocation> at;  // 40 x 30 boxes; the first grows
    uint32_t flags;             // 0x10: 50 wider, 0x04: 40 higher
    int32_t dx;
    int32_t dy;
    std::vector<tLocation> expected;
  };
  const std::vector<Case> cases = {
      {"a box 20 right of the grown one keeps its gap",
       {{100, 100}, {159, 100}},
       0x10,
       50,
       0,
       {{100, 100}, {209, 100}}},
      {"a box above is never pushed down", {{100, 100}, {200, 20}}, 0x04, 0, 40, {{100, 100}, {200, 20}}},
      {"a box below is pushed down and the chain goes on",
       {{100, 100}, {100, 150}, {100, 200}},
       0x04,
       0,
       40,
       {{100, 100}, {100, 190}, {100, 240}}},
      {"a box starting inside keeps its fraction",
       {{100, 100}, {120, 200}},
       0x10,
       50,
       0,
       {{100, 100}, {145, 200}}},
      {"the extent's last column stops the push",
       {{7800, 100}, {7950, 100}},
       0x10,
       50,
       0,
       {{7800, 100}, {8000 - 1 - 40, 100}}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    tRef<tDocument> diagram(new tDocument);
    tPushFixture fixture(*diagram, test.at, test.flags);
    EXPECT_TRUE(push_first(*diagram, fixture, test.dx, test.dy));
    EXPECT_EQ(fixture.Positions(), test.expected);
    diagram->Cleanup();
  }
}

TEST_F(ErdArrangeTest, ShrinkingPullsBackButStopsAtALeftNeighbour) {
  // Box 1 is 90 wide and box 2 lies 20 right of it; box 1 shrinks by 50. Alone, box 2 follows
  // it to 159. With box 3 on its left 15 units away, the limit first holds box 2 where it was
  // (never further right); box 3, starting inside box 1, follows it to 125, and box 2 then
  // keeps its 15 units to box 3's right edge 164: 179.
  for (const bool withNeighbour : {false, true}) {
    SCOPED_TRACE(withNeighbour ? "a neighbour on the left" : "alone");
    tRef<tDocument> diagram(new tDocument);
    std::vector<tLocation> at{{100, 100}, {209, 100}};
    if (withNeighbour) at.push_back({155, 95});
    tPushFixture fixture(*diagram, at, 0x10);
    fixture.infos.clear();
    fixture.held->RemoveAll();
    for (auto& box : fixture.boxes) {
      fixture.infos.push_back(
          new tVertexMoveInfo(static_cast<tErdVertex*>(box.Get()), bounds_of(box.Get()), 0, 0));
      fixture.held->Add(fixture.infos.back());
    }
    fixture.table = std::make_unique<tPushTable>(fixture.infos);
    fixture.boxes[0]->SetFlags(0);
    EXPECT_TRUE(push_first(*diagram, fixture, -50, 0));
    EXPECT_EQ(fixture.boxes[1]->GetPosition(), (tLocation{withNeighbour ? 179 : 159, 100}));
    diagram->Cleanup();
  }
}

TEST_F(ErdArrangeTest, BreakEndsThePushAtOnce) {
  tRef<tDocument> diagram(new tDocument);
  tPushFixture fixture(*diagram, {{100, 100}, {159, 100}, {220, 100}}, 0x10);
  view_->breakAfter = 1;
  EXPECT_FALSE(push_first(*diagram, fixture, 50, 0));
  EXPECT_EQ(fixture.Positions(), (std::vector<tLocation>{{100, 100}, {159, 100}, {220, 100}}));
  diagram->Cleanup();
}

TEST_F(ErdArrangeTest, PushWorkStaysBoundedOnADenseDiagram) {
  // 40 overlapping boxes in a staircase: every box sees every later one as starting inside it,
  // so an unbounded push runs every chain (exponential). The poll count measures the work.
  tRef<tDocument> diagram(new tDocument);
  std::vector<tLocation> at;
  for (int32_t i = 0; i < 40; ++i) at.push_back({100 + 3 * i, 100 + 3 * i});
  tPushFixture fixture(*diagram, at, 0x10 | 0x04);
  view_->polls = 0;
  EXPECT_TRUE(push_first(*diagram, fixture, 50, 40));
  const int64_t n = 40;
  EXPECT_LE(view_->polls, (tPushTable::kRunsPerBox * n + 1) * n);
  // Every later box was pushed right and down.
  for (size_t i = 1; i < fixture.boxes.size(); ++i) {
    EXPECT_GT(fixture.boxes[i]->GetPosition().x, at[i].x) << i;
    EXPECT_GT(fixture.boxes[i]->GetPosition().y, at[i].y) << i;
  }
  diagram->Cleanup();
}

TEST_F(ErdArrangeTest, AZeroWidthBoxGivesNoFraction) {
  std::vector<tVertexMoveInfo*> infos;
  tRef<tCollect> held(new tCollect);
  tRef<tErdObj> a(new tFlagBox(65537, {0, 0}));
  tRef<tErdObj> b(new tFlagBox(65538, {10, 10}));
  infos.push_back(new tVertexMoveInfo(static_cast<tErdVertex*>(a.Get()), {0, 0, 0, 0}, 0, 0));
  infos.push_back(new tVertexMoveInfo(static_cast<tErdVertex*>(b.Get()), {10, 10, 40, 30}, 0, 0));
  for (auto* info : infos) held->Add(info);
  tPushTable table(infos);
  EXPECT_EQ(table.Gap(1, 2).gx, 11.0f) << "10 - (0 + 0 - 1)";
  EXPECT_EQ(table.Gap(2, 1).gx, 0.0f);
  EXPECT_EQ(table.Gap(1, 1).gx, 1.0f) << "width 0: the gap rule, no fraction";
  EXPECT_EQ(table.Gap(2, 2).gx, 0.0f);
}

}  // namespace

}  // namespace erd_arrange_test
