// The box base: routing the attached lines, the redraw area with and without neighbours, the
// re-colouring of outgoing lines (on through a sub-category symbol), marks and handles by state.

#include "diagram/elements/erd_vertex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/rect_ops.h"
#include "graphics/select_marks.h"
#include "tests/diagram/diagram_test_support.h"
#include "tests/diagram/test_erd.h"
#include "tests/diagram/test_relation.h"

namespace erd_vertex_test {

namespace {

class ErdVertexTest : public DiagramTest {
 protected:
  void SetUp() override { diagram.Reset(new tTestErd); }
  void TearDown() override { diagram->Cleanup(); }

  tPlainBox* AddBox(int32_t key, tLocation at, tArea size = {40, 30}, int32_t kind = kErdEntity) {
    tRef<tPlainBox> box(new tPlainBox(key, at, size, kind));
    EXPECT_TRUE(diagram->AddObject(box.Get(), false));
    return box.Get();
  }
  tTestRelation* AddLine(int32_t key, tErdVertex* parent, tErdVertex* child) {
    tRef<tTestRelation> line(new tTestRelation(key, parent, child));
    EXPECT_TRUE(diagram->AddObject(line.Get(), false));
    return line.Get();
  }

  tRef<tTestErd> diagram;
};

TEST_F(ErdVertexTest, RouteLinesTakesAllOrTheMarkedOnes) {
  tPlainBox* alone = AddBox(65537, {100, 100});
  EXPECT_EQ(alone->RouteLines(true, false), (tRect{0, 0, 1, 1}));
  EXPECT_EQ(alone->CalcRedrawBox(true, false), (tRect{95, 95, 50, 40}));  // grown by 5

  tPlainBox* parent = AddBox(65538, {0, 0});
  tPlainBox* child = AddBox(65539, {200, 100});
  tTestRelation* first = AddLine(131073, parent, child);
  tTestRelation* second = AddLine(131074, parent, alone);
  const int reroutesBefore = first->reroutes + second->reroutes;
  // Nothing marked: only all lines are taken, and keep-routes routes none again.
  EXPECT_EQ(parent->RouteLines(false, false), (tRect{0, 0, 1, 1}));
  const tRect both = parent->RouteLines(true, true);
  EXPECT_EQ(first->reroutes + second->reroutes, reroutesBefore);
  EXPECT_EQ(both, rect_union(first->GetBox(), second->GetBox()));
  second->SetNeedsRoute(true);
  EXPECT_EQ(parent->RouteLines(false, false), second->GetBox());
  EXPECT_EQ(second->reroutes, 1);
  EXPECT_FALSE(second->NeedsRoute());
}

TEST_F(ErdVertexTest, RedrawAreaTakesLinesAndTheirNeighbours) {
  tPlainBox* box = AddBox(65537, {100, 100});
  tPlainBox* neighbour = AddBox(65538, {300, 100});
  tPlainBox* far = AddBox(65539, {300, 400});
  tTestRelation* toNeighbour = AddLine(131073, box, neighbour);
  tTestRelation* beyond = AddLine(131074, neighbour, far);
  tTestRelation* self = AddLine(131075, box, box);

  tRect bounds;
  box->GetBounds(bounds);
  const tRect own = rect_union(rect_union(rect_grown(bounds, 5), toNeighbour->GetBox()), self->GetBox());
  EXPECT_EQ(box->CalcRedrawBox(false, true), own);
  // With neighbours the lines of the box at the other end come in; the self-relationship adds no
  // neighbour of its own.
  EXPECT_EQ(box->CalcRedrawBox(true, true),
            rect_union(own, rect_union(toNeighbour->GetBox(), beyond->GetBox())));
  tRect redraw;
  box->GetRedrawBox(redraw, false);
  EXPECT_EQ(redraw, own);
}

TEST_F(ErdVertexTest, OutgoingLinesFollowTheFillOnlyWhenAsked) {
  struct Case {
    const char* what;
    int32_t styleIndex;
    bool flag;
    bool forced;
    bool changed;
  };
  const std::vector<Case> cases = {
      {"entity fill with the flag", 8, true, false, true},
      {"embedded-diagram fill with the flag", 47, true, false, true},
      {"entity fill without the flag", 8, false, false, false},
      {"another brush with the flag", 9, true, false, false},
      {"forced", 9, false, true, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    diagram->Cleanup();
    diagram.Reset(new tTestErd);
    tPlainBox* box = AddBox(65537, {0, 0});
    tPlainBox* child = AddBox(65538, {200, 0});
    tPlainBox* parentOfBox = AddBox(65539, {0, 200});
    tPlainBox* symbol = AddBox(196609, {100, 100}, {20, 20}, kErdSubCategory);
    tPlainBox* subType = AddBox(65540, {300, 300});
    tTestRelation* outgoing = AddLine(131073, box, child);
    tTestRelation* incoming = AddLine(131074, parentOfBox, box);
    tTestRelation* toSymbol = AddLine(262145, box, symbol);
    tTestRelation* fromSymbol = AddLine(262146, symbol, subType);
    box->SetOutgoingLinesColor(test.flag);
    const int before[] = {outgoing->relayouts, incoming->relayouts, toSymbol->relayouts,
                          fromSymbol->relayouts};
    box->RecolorOutgoingLines(test.styleIndex, test.forced, true);
    EXPECT_EQ(outgoing->relayouts > before[0], test.changed);
    EXPECT_EQ(toSymbol->relayouts > before[2], test.changed);
    EXPECT_EQ(fromSymbol->relayouts > before[3], test.changed);  // carried on through the symbol
    EXPECT_EQ(incoming->relayouts, before[1]);                   // not an outgoing line
    EXPECT_EQ(outgoing->calls,
              test.changed ? std::vector<std::string>{"Follow"} : std::vector<std::string>{});
  }
}

TEST_F(ErdVertexTest, MarksAndHandlesFollowTheState) {
  tPlainBox* box = AddBox(65537, {100, 200}, {60, 40});
  int32_t cursor = -1;
  EXPECT_FALSE(box->HitHandle({100, 200}, cursor));
  EXPECT_EQ(cursor, 0);
  tRect marks{1, 2, 3, 4};
  box->GetMarksBounds(marks);
  EXPECT_EQ(marks, (tRect{1, 2, 3, 4}));  // untouched without marks

  box->SetState(kSelected);
  ASSERT_NE(box->GetMarks(), nullptr);
  box->GetMarksBounds(marks);
  EXPECT_EQ(marks, (tRect{98, 198, 64, 44}));  // half a handle around, at the box's place
  // The top-left handle gives the diagonal sizing cursor; the middle of the box none.
  EXPECT_TRUE(box->HitHandle({100, 200}, cursor));
  EXPECT_EQ(cursor, tCadObj::HandleCursorCode(0));
  EXPECT_FALSE(box->HitHandle({130, 220}, cursor));

  tTestRelation* line = AddLine(131073, box, AddBox(65538, {400, 200}));
  box->SetState(kMoving);
  EXPECT_EQ(box->GetMarks(), nullptr);
  EXPECT_EQ(line->GetObjectState(), kMoving);
  EXPECT_TRUE(box->IsFirstStep());
  box->OnRelease(nullptr, box->GetPosition(), nullptr);
  EXPECT_EQ(line->GetObjectState(), kNormal);
}

}  // namespace

}  // namespace erd_vertex_test
