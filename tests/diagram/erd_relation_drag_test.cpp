// Reshaping relationship lines by dragging their segments: one table of drags, each checked for
// its route form, sides, dragged segment and an orthogonal path with its ends on their boxes;
// a slid end's fraction through save and load; the XOR outline drawn twice leaves no trace.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/file.h"
#include "graphics/polyline.h"
#include "graphics/reading_state.h"
#include "gui/painter.h"
#include "tests/diagram/relation_test_support.h"
#include "tests/support/temp_folder.h"
#define GUI_GRAB_FOLDER DIAGRAM_GRAB_FOLDER
#include "tests/gui/painter_surface.h"

namespace erd_relation_drag_test {

namespace {

using Points = std::vector<tLocation>;

class RelationDragTest : public RelationTest {
 protected:
  // One drag step of the line from the pressed point to the pointer, as the diagram drives it.
  void Drag(tErdRelation* line, tLocation press, std::vector<tLocation> pointers) {
    diagram->SetPressPoint(press);
    line->SetState(kMoving);
    for (tLocation pointer : pointers) line->OnDrag(nullptr, pointer, nullptr);
  }
};

struct tDragCase {
  const char* name;
  tRect a, b;  // parent and child frames; equal for a self loop
  int32_t mode, parentSide, childSide, bendY;
  tLocation press;
  std::vector<tLocation> pointers;
  bool snap;
  int32_t wantMode, wantParentSide, wantChildSide, wantSegment;
  Points wantPath;  // empty: not checked
};

TEST_F(RelationDragTest, DragsReshapeTheLine) {
  const std::vector<tDragCase> cases = {
      {"press off every segment drags the middle",
       {100, 100, 40, 30},
       {300, 300, 40, 30},
       0,
       3,
       2,
       0,
       {0, 0},
       {{200, 250}},
       false,
       0,
       3,
       2,
       2,
       {{120, 129}, {120, 250}, {320, 250}, {320, 300}}},
      {"end segment slides along its side",
       {100, 100, 40, 60},
       {300, 100, 40, 60},
       0,
       1,
       0,
       0,
       {144, 130},
       {{144, 120}},
       false,
       0,
       1,
       0,
       1,
       {{139, 120}, {219, 120}, {219, 130}, {300, 130}}},
      {"end above its box moves to the top, the other end follows the pointer",
       {100, 100, 40, 60},
       {300, 50, 40, 100},
       0,
       1,
       0,
       0,
       {144, 130},
       {{144, 85}},
       false,
       2,
       2,
       0,
       3,
       {{120, 100}, {120, 85}, {120, 85}, {300, 85}}},
      {"end above both boxes gives a U over them",
       {100, 100, 40, 60},
       {300, 100, 40, 60},
       0,
       1,
       0,
       0,
       {144, 130},
       {{144, 85}},
       false,
       1,
       2,
       2,
       2,
       {{120, 100}, {120, 85}, {320, 85}, {320, 100}}},
      {"middle back across its box gives an L",
       {100, 100, 40, 30},
       {300, 300, 40, 30},
       0,
       1,
       0,
       0,
       {219, 200},
       {{120, 200}},
       false,
       2,
       3,
       0,
       1,
       {{120, 129}, {120, 315}, {120, 315}, {300, 315}}},
      {"U bend past both near sides gives a Z whose near end follows",
       {100, 100, 40, 30},
       {300, 100, 40, 30},
       1,
       2,
       2,
       50,
       {200, 50},
       {{150, 120}},
       false,
       0,
       1,
       0,
       1,
       {{139, 120}, {219, 120}, {219, 114}, {300, 114}}},
      {"snapped to a 20 by 20 grid",
       {0, 0, 40, 30},
       {200, 200, 40, 30},
       0,
       3,
       2,
       0,
       {120, 114},
       {{47, 63}},
       true,
       0,
       3,
       2,
       2,
       {{20, 29}, {20, 60}, {220, 60}, {220, 200}}},
      {"U bend moves within the diagram",
       {100, 100, 40, 30},
       {300, 100, 40, 30},
       1,
       2,
       2,
       50,
       {200, 50},
       {{200, 20}},
       false,
       1,
       2,
       2,
       2,
       {{120, 100}, {120, 20}, {320, 20}, {320, 100}}},
      {"pointer in no range changes nothing",
       {100, 100, 40, 60},
       {300, 100, 40, 60},
       0,
       1,
       0,
       0,
       {144, 130},
       {{144, 96}},
       false,
       0,
       1,
       0,
       1,
       {{139, 130}, {219, 130}, {219, 130}, {300, 130}}},
  };
  for (const tDragCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    diagram->SetSnapToGrid(c.snap);
    diagram->SetSnapSpacing({20, 20});
    tPlainBox* a = AddBox(65537, c.a);
    tPlainBox* b = AddBox(65538, c.b);
    tErdRelation* line = AddLine(-1, a, b);
    line->SetRouteMode(c.mode);
    line->SetSides(c.parentSide, c.childSide);
    line->SetBends(0, c.bendY);
    line->Reroute();
    ASSERT_EQ(line->GetRouteMode(), c.mode) << "the starting form must fit";
    Drag(line, c.press, c.pointers);
    EXPECT_EQ(line->GetRouteMode(), c.wantMode);
    EXPECT_EQ(line->GetParentSide(), c.wantParentSide);
    EXPECT_EQ(line->GetChildSide(), c.wantChildSide);
    EXPECT_EQ(line->GetDraggedSegment(), c.wantSegment);
    if (!c.wantPath.empty()) {
      EXPECT_EQ(path_of(*line), c.wantPath);
    }
    EXPECT_TRUE(is_orthogonal_on_frames(*line));
    line->OnRelease(nullptr, {0, 0}, nullptr);
    line->SetState(kNormal);
    // Routed again from its boxes, the reshaped line keeps its form and stays orthogonal.
    line->Reroute();
    EXPECT_TRUE(is_orthogonal_on_frames(*line));
    diagram->Cleanup();
  }
}

TEST_F(RelationDragTest, SlidFractionSurvivesSaveAndLoad) {
  tPlainBox* a = AddBox(65537, {100, 100, 40, 60});
  tPlainBox* b = AddBox(65538, {300, 100, 40, 60});
  tErdRelation* line = AddLine(131073, a, b, 0x16);
  line->ChooseSides();
  line->Reroute();
  Drag(line, {144, 130}, {{144, 120}});
  line->OnRelease(nullptr, {0, 0}, nullptr);
  line->SetState(kNormal);
  EXPECT_FLOAT_EQ(line->GetParentFraction(), 20.0f / 60.0f);
  EXPECT_EQ(diagram->calls.back(), "RerouteMarkedLines 131073");  // a fixed end moves its neighbours

  tTempFolder folder;
  const std::string path = folder / "line.bin";
  {
    tFile file(path.c_str());
    ASSERT_TRUE(file.Create());
    ASSERT_TRUE(line->Write(file));
  }
  diagram->RemoveObject(line);
  diagram->creators[kErdRelation] = [] { return new tErdRelation; };
  set_display_reading_state("1.36", false);
  tFile file(path.c_str());
  ASSERT_TRUE(file.Open(tFile::kRead));
  int32_t kind = 0;
  ASSERT_TRUE(file.ReadLong(kind));
  tRef<tErdObj> read(diagram->CreateObject(kind));
  read->SetOwner(diagram.Get());
  ASSERT_TRUE(read->Read(file));
  clear_display_reading_state();
  ASSERT_TRUE(diagram->AddObject(read.Get(), false));
  auto* loaded = static_cast<tErdRelation*>(read.Get());
  EXPECT_EQ(loaded->GetPoint(0), (tLocation{139, 120}));
}

TEST_F(RelationDragTest, SelfLoopLegsFollowThePointer) {
  tPlainBox* a = AddBox(65537, {100, 100, 40, 30});
  tErdRelation* self = AddLine(-1, a, a);
  ASSERT_EQ(path_of(*self), (Points{{120, 129}, {120, 147}, {157, 147}, {157, 115}, {139, 115}}));
  Drag(self, {140, 147}, {{140, 170}});
  EXPECT_EQ(self->GetBendY(), 23);
  EXPECT_EQ(self->GetPoint(1).y, 170);
  self->OnDrag(nullptr, {140, 120}, nullptr);  // above p0: the loop stays
  EXPECT_EQ(self->GetBendY(), 23);
  self->SetState(kNormal);

  Drag(self, {120, 135}, {{110, 140}});  // the bottom leg's start slides along the bottom
  EXPECT_EQ(self->GetPoint(0).x, 110);
  EXPECT_FLOAT_EQ(self->GetParentFraction(), 0.25f);
  self->SetState(kNormal);
  Drag(self, {145, 115}, {{150, 110}});  // the right leg's end slides along the right side
  EXPECT_EQ(self->GetLastPoint().y, 110);
  EXPECT_FLOAT_EQ(self->GetChildFraction(), 10.0f / 30.0f);
  self->SetState(kNormal);
}

TEST_F(RelationDragTest, TwoOutlinesRestoreTheBuffer) {
  tPlainBox* a = AddBox(65537, {10, 10, 40, 30});
  tErdRelation* line = AddLine(-1, a, AddBox(65538, {150, 120, 40, 30}), tErdRelation::kShowRules | 0x10);
  tSurface surface(220, 180);
  tPainter painter(surface.dc());
  diagram->GetRoot().Draw(painter);
  const std::vector<COLORREF> before = surface.Pixels();
  line->DrawMoveFeedback(painter);
  EXPECT_NE(surface.Pixels(), before);
  line->DrawMoveFeedback(painter);
  EXPECT_EQ(surface.Pixels(), before);
  // The selection mark too.
  line->DrawMarks(painter, {0, 0, 220, 180});
  EXPECT_NE(surface.Pixels(), before);
  line->DrawMarks(painter, {0, 0, 220, 180});
  EXPECT_EQ(surface.Pixels(), before);
}

}  // namespace

}  // namespace erd_relation_drag_test
