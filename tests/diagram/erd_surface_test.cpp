// The drawing surface of a diagram: its layers, automatic placement, the title box, display
// modes with box expansion and undo steps, scaling of positions and the snap rule.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "diagram/document/erd.h"
#include "diagram/document/erd_cad.h"
#include "tests/diagram/diagram_test_support.h"
#include "tests/diagram/document_test_support.h"

namespace erd_surface_test {

namespace {

class ErdSurfaceTest : public DiagramTest {
 protected:
  void SetUp() override { view_ = std::make_unique<tSettingsMainView>(temp_.Path() + "/dalvo.ini"); }
  void TearDown() override { view_.reset(); }

  tSettingsMainView& View() { return *view_; }

  tTempFolder temp_;
  std::unique_ptr<tSettingsMainView> view_;
};

std::vector<int32_t> drawing_order(tErdCad& surface) {
  std::vector<int32_t> keys;
  pGraphic_tCollect* children = surface.GetRoot().GetChildren();
  for (int32_t index = 1; index <= children->Count(); ++index)
    keys.push_back(static_cast<tErdObj*>(*children->Slot(index))->GetKeyValue());
  return keys;
}

TEST_F(ErdSurfaceTest, NewSurfaceHasTheInitialValues) {
  tRef<tDocument> diagram(new tDocument);
  EXPECT_EQ(diagram->GetBoxFlags(), 90);
  EXPECT_EQ(diagram->GetSubCategoryFlags(), 2);
  EXPECT_EQ(diagram->GetRelationFlags(), 22);
  EXPECT_EQ(diagram->GetTextFlags(), 4);
  EXPECT_EQ(diagram->GetSnapSpacing(), (tArea{20, 20}));
  EXPECT_FALSE(diagram->GetSnapToGrid());
  EXPECT_FALSE(diagram->IsGridShown());
  EXPECT_EQ(diagram->GetModelBox(), nullptr);
  EXPECT_NE(diagram->GetUndoList(), nullptr);  // the current display's history
  EXPECT_EQ(diagram->GetUndoList()->Count(), 0);
  diagram->Cleanup();
}

TEST_F(ErdSurfaceTest, AddedElementsGoIntoTheirLayersAndTheGraph) {
  tRef<tDocument> diagram(new tDocument);
  tRef<tErdObj> first(new tFlagBox(65537, {100, 100}));
  tRef<tErdObj> rect(new tPlainElement(kErdRect, 11));
  tRef<tErdObj> text(new tPlainElement(kErdText, 12));
  tRef<tErdObj> second(new tFlagBox(65538, {300, 100}));
  ASSERT_TRUE(diagram->AddObject(first.Get(), false));
  ASSERT_TRUE(diagram->AddObject(rect.Get(), false));
  EXPECT_EQ(drawing_order(*diagram), (std::vector<int32_t>{11, 65537})) << "rectangle under the entity";
  ASSERT_TRUE(diagram->AddObject(text.Get(), false));
  EXPECT_EQ(drawing_order(*diagram), (std::vector<int32_t>{11, 12, 65537})) << "text between";
  ASSERT_TRUE(diagram->AddObject(second.Get(), false));
  EXPECT_EQ(drawing_order(*diagram), (std::vector<int32_t>{11, 12, 65537, 65538})) << "later entity on top";
  diagram->SendToBack(second.Get(), false);
  EXPECT_EQ(drawing_order(*diagram), (std::vector<int32_t>{11, 12, 65538, 65537}));

  tRef<tErdObj> line(new tHidingRelation(131073, static_cast<tErdVertex*>(first.Get()),
                                         static_cast<tErdVertex*>(second.Get())));
  ASSERT_TRUE(diagram->AddObject(line.Get(), false));
  EXPECT_EQ(diagram->GetGraph().GetVertices()->Count(), 2);
  EXPECT_EQ(diagram->GetGraph().GetEdges()->Count(), 1);
  EXPECT_EQ(static_cast<tErdVertex*>(first.Get())->GetLineCount(), 1);
  EXPECT_EQ(drawing_order(*diagram), (std::vector<int32_t>{11, 12, 131073, 65538, 65537}));

  tRef<tErdObj> graphic(new tPlainElement(kErdGraphic, 13));
  EXPECT_FALSE(diagram->AddObject(graphic.Get(), false)) << "kind 4 is refused";
  tRef<tErdObj> title(new tPlainElement(kErdModelBox, 0));
  tRef<tErdObj> another(new tPlainElement(kErdModelBox, 0));
  EXPECT_TRUE(diagram->AddObject(title.Get(), false));
  EXPECT_TRUE(diagram->AddObject(another.Get(), false)) << "a second title box: true, nothing added";
  EXPECT_EQ(diagram->GetModelBox(), title.Get());
  EXPECT_EQ(diagram->GetRoot().GetChildren()->IndexOf(another.Get()), 0);
  diagram->Cleanup();
}

TEST_F(ErdSurfaceTest, SendToBackOfTheOnlyTopObjectKeepsIt) {
  tRef<tDocument> diagram(new tDocument);
  tRef<tErdObj> rect(new tPlainElement(kErdRect, 11));
  tRef<tErdObj> box(new tFlagBox(65537, {10, 10}));
  diagram->AddObject(rect.Get(), false);
  diagram->AddObject(box.Get(), false);
  diagram->SendToBack(box.Get(), false);
  EXPECT_EQ(drawing_order(*diagram), (std::vector<int32_t>{11, 65537}));
  EXPECT_EQ(diagram->HitTest({15, 15}), box.Get());
  diagram->Cleanup();
}

TEST_F(ErdSurfaceTest, RemovingAnElementDropsEveryHoldOnIt) {
  tRef<tDocument> diagram(new tDocument);
  tRef<tErdObj> a(new tFlagBox(65537, {10, 10}));
  tRef<tErdObj> b(new tFlagBox(65538, {200, 10}));
  diagram->PlaceNewBox(a.Get(), false);
  diagram->AddObject(b.Get(), false);
  tRef<tErdObj> line(
      new tHidingRelation(131073, static_cast<tErdVertex*>(a.Get()), static_cast<tErdVertex*>(b.Get())));
  diagram->AddObject(line.Get(), false);
  diagram->AddToSelection(a.Get());
  diagram->SelectObject(a.Get(), false, false);
  tRef<tCollect> group(new tCollect);
  group->Add(a.Get());
  group->Add(b.Get());
  diagram->SetGroup(group.Get());
  diagram->SetPendingObject(a.Get());

  diagram->RemoveObject(line.Get());
  EXPECT_EQ(static_cast<tErdVertex*>(a.Get())->GetLineCount(), 0);
  diagram->RemoveObject(a.Get());
  EXPECT_EQ(diagram->GetSelectedObject(), nullptr);
  EXPECT_EQ(diagram->GetSelectionList()->IndexOf(a.Get()), 0);
  EXPECT_EQ(diagram->GetGroup()->IndexOf(a.Get()), 0);
  EXPECT_EQ(diagram->GetPendingObject(), nullptr);
  EXPECT_EQ(diagram->GetGraph().GetVertices()->Count(), 1);
  EXPECT_EQ(a->GetOwner(), nullptr);
  // The surface forgot it as its last placed box: the next one starts afresh below the used area.
  tRef<tErdObj> c(new tFlagBox(65539, {0, 0}));
  diagram->PlaceNewBox(c.Get(), false);
  EXPECT_EQ(position_of(c.Get()), (tLocation{200, 10 + 30 - 1 + 40}));
  diagram->Cleanup();
}

// Placement on a surface of 1000 x 600 without a window.
class tSmallSurface : public tErdCad {
 public:
  tSmallSurface() : tErdCad({0, 0, 1000, 600}, nullptr) {}
  tErdObj* CreateObject(int32_t kind) override {
    return kind == kErdModelBox ? new tPlainElement(kErdModelBox, 0, {0, 0}, {60, 20}) : nullptr;
  }
};

TEST_F(ErdSurfaceTest, PlaceNewBoxFillsRowsThenGoesBelow) {
  tRef<tSmallSurface> surface(new tSmallSurface);
  std::vector<tRef<tErdObj>> boxes;
  const auto place = [&](bool below = false) {
    boxes.emplace_back(new tFlagBox(65537 + static_cast<int32_t>(boxes.size()), {0, 0}, 0x10));  // 90 x 30
    surface->PlaceNewBox(boxes.back().Get(), below);
    return position_of(boxes.back().Get());
  };
  EXPECT_EQ(place(), (tLocation{505, 305})) << "the first box: centre plus 5";
  EXPECT_EQ(place(), (tLocation{505 + 89 + 40, 305})) << "40 right of the first one's right edge";
  EXPECT_EQ(place(), (tLocation{763, 305}));
  EXPECT_EQ(place(), (tLocation{892, 305})) << "its right edge 981 still inside";
  // 892 + 89 + 40 = 1021 leaves the extent: a new row at the used area's left plus 5.
  EXPECT_EQ(place(), (tLocation{510, 305 + 29 + 40}));
  EXPECT_EQ(place(true), (tLocation{505 + 5, 374 + 29 + 40})) << "below the used area";

  // Without a last placed box: below the used area while there is room, else above it.
  surface->ResetPlacement();
  EXPECT_EQ(place(), (tLocation{505, 443 + 29 + 40}));
  EXPECT_EQ(place(), (tLocation{505 + 89 + 40, 512}));
  surface->ResetPlacement();
  EXPECT_EQ(place(), (tLocation{505, 305 - 60})) << "58 units below are too few";
  surface->ResetPlacement();
  EXPECT_EQ(place(), (tLocation{505, 245 - 60}));
  surface->Cleanup();
}

TEST_F(ErdSurfaceTest, PlaceNewBoxKeepsTheBoxInsideAndSnapsWithoutDividingByZero) {
  struct Case {
    const char* what;
    tArea step;
    tLocation expected;
  };
  for (const Case& test : std::vector<Case>{{"snapped to 20", {20, 20}, {500, 300}},
                                            {"a zero step leaves its axis", {0, 7}, {505, 301}},
                                            {"both zero", {0, 0}, {505, 305}}}) {
    SCOPED_TRACE(test.what);
    tRef<tSmallSurface> surface(new tSmallSurface);
    surface->SetSnapToGrid(true);
    surface->SetSnapSpacing(test.step);
    tRef<tErdObj> box(new tFlagBox(65537, {0, 0}));
    surface->PlaceNewBox(box.Get(), false);
    EXPECT_EQ(position_of(box.Get()), test.expected);
    surface->Cleanup();
  }
  EXPECT_EQ(tErdCad::SnapToStep(-37, 20), -20);
  EXPECT_EQ(tErdCad::SnapToStep(37, -5), 37);

  // A box taller than the room below the last row goes 5 above the extent's bottom edge.
  tRef<tSmallSurface> surface(new tSmallSurface);
  tRef<tErdObj> first(new tFlagBox(65537, {0, 0}, 0x10 | 0x04));  // 90 x 70
  surface->PlaceNewBox(first.Get(), false);
  for (int32_t key = 65538; key < 65546; ++key) {
    tRef<tErdObj> box(new tFlagBox(key, {0, 0}, 0x10 | 0x04));
    surface->PlaceNewBox(box.Get(), false);
    const tRect b = bounds_of(box.Get());
    EXPECT_LE(b.y + b.height, 600 - 5 + 1) << key;
  }
  surface->Cleanup();
}

TEST_F(ErdSurfaceTest, TitleBoxComesBackWhereItWas) {
  tRef<tSmallSurface> surface(new tSmallSurface);
  surface->ToggleModelBox();
  ASSERT_NE(surface->GetModelBox(), nullptr);
  EXPECT_EQ(position_of(surface->GetModelBox()), (tLocation{505, 305})) << "empty diagram: centre plus 5";
  surface->GetModelBox()->MoveTo({70, 80});
  surface->ToggleModelBox();
  EXPECT_EQ(surface->GetModelBox(), nullptr);
  EXPECT_EQ(surface->GetRoot().GetChildren()->Count(), 0);
  tRef<tErdObj> box(new tFlagBox(65537, {300, 200}));
  surface->AddObject(box.Get(), false);
  surface->ToggleModelBox();
  ASSERT_NE(surface->GetModelBox(), nullptr);
  EXPECT_EQ(position_of(surface->GetModelBox()), (tLocation{70, 80}));
  surface->Cleanup();

  tRef<tSmallSurface> fresh(new tSmallSurface);
  tRef<tErdObj> other(new tFlagBox(65537, {300, 200}));
  fresh->AddObject(other.Get(), false);
  fresh->ToggleModelBox();
  EXPECT_EQ(position_of(fresh->GetModelBox()), (tLocation{300, 200 + 30 + 19})) << "under the used area";
  fresh->Cleanup();
}

// Three boxes in a row, 20 apart, and one above the first: the first grows when 0x10 is set.
struct tRow {
  explicit tRow(tDocument& diagram) {
    for (tLocation at : {tLocation{100, 100}, tLocation{160, 100}, tLocation{220, 100}, tLocation{100, 20}})
      boxes.emplace_back(new tFlagBox(65537 + static_cast<int32_t>(boxes.size()), at, 0));
    for (auto& box : boxes) diagram.AddObject(box.Get(), false);
  }
  std::vector<tLocation> Positions() const {
    std::vector<tLocation> at;
    for (const auto& box : boxes) at.push_back(box->GetPosition());
    return at;
  }
  std::vector<tRef<tErdObj>> boxes;
};

TEST_F(ErdSurfaceTest, DisplayChangeWithTheCurrentValueChangesNothing) {
  tRef<tDocument> diagram(new tDocument);
  tRow row(*diagram);
  diagram->SetModified(false);
  for (int32_t kind : {kErdEntity, kErdSubCategory, kErdRelation})
    diagram->SetDisplayOption(kind, diagram->GetDisplayOption(kind));
  EXPECT_FALSE(diagram->IsModified());
  EXPECT_EQ(diagram->GetUndoList()->Count(), 0);
  diagram->Cleanup();
}

TEST_F(ErdSurfaceTest, BoxExpansionPushesNeighboursAndRecordsOneStep) {
  {
    SCOPED_TRACE("auto_expand off: boxes overlap, no undo step");
    View().Set("auto_expand", "0");
    tRef<tDocument> diagram(new tDocument);
    tRow row(*diagram);
    diagram->SetDisplayOption(kErdEntity, 0x10);
    EXPECT_EQ(row.Positions(), (std::vector<tLocation>{{100, 100}, {160, 100}, {220, 100}, {100, 20}}));
    EXPECT_EQ(bounds_of(row.boxes[0].Get()).width, 90);
    EXPECT_EQ(diagram->GetUndoList()->Count(), 0);
    EXPECT_TRUE(diagram->IsModified());
    diagram->Cleanup();
  }
  View().Set("auto_expand", "1");
  tRef<tDocument> diagram(new tDocument);
  diagram->SetDisplayOption(kErdEntity, 0);
  diagram->GetUndoList()->RemoveAll();
  tRow row(*diagram);
  // Every box grows by 50: each neighbour on the right keeps its 21-unit gap; the box above
  // (table entry 0 towards the right) stays.
  diagram->SetDisplayOption(kErdEntity, 0x10);
  EXPECT_EQ(row.Positions(), (std::vector<tLocation>{{100, 100}, {210, 100}, {320, 100}, {100, 20}}));
  ASSERT_EQ(diagram->GetUndoList()->Count(), 1);
  auto* step = static_cast<tUndoSession*>(diagram->GetUndoList()->At(1));
  EXPECT_EQ(step->boxDisplayFlags, 0);
  EXPECT_EQ(step->locations->Count(), 4);

  diagram->UndoDisplayChange(false);
  EXPECT_EQ(diagram->GetBoxFlags(), 0);
  EXPECT_EQ(row.Positions(), (std::vector<tLocation>{{100, 100}, {160, 100}, {220, 100}, {100, 20}}));
  EXPECT_EQ(bounds_of(row.boxes[0].Get()).width, 40);
  EXPECT_EQ(diagram->GetUndoList()->Count(), 0);
  EXPECT_EQ(diagram->GetRedoList()->Count(), 1);
  diagram->UndoDisplayChange(true);
  EXPECT_EQ(diagram->GetBoxFlags(), 0x10);
  EXPECT_EQ(row.Positions(), (std::vector<tLocation>{{100, 100}, {210, 100}, {320, 100}, {100, 20}}));
  EXPECT_EQ(diagram->GetUndoList()->Count(), 1);
  EXPECT_EQ(diagram->GetRedoList()->Count(), 0);
  diagram->Cleanup();
}

TEST_F(ErdSurfaceTest, BreakDuringThePushRestoresPositionsAndFlags) {
  View().Set("auto_expand", "1");
  tRef<tDocument> diagram(new tDocument);
  diagram->SetDisplayOption(kErdEntity, 0);
  tRow row(*diagram);
  View().breakAfter = 3;
  View().polls = 0;
  diagram->SetDisplayOption(kErdEntity, 0x10);
  EXPECT_EQ(diagram->GetBoxFlags(), 0);
  EXPECT_EQ(row.Positions(), (std::vector<tLocation>{{100, 100}, {160, 100}, {220, 100}, {100, 20}}));
  for (const auto& box : row.boxes) EXPECT_EQ(box->GetFlags(), 0u);
  EXPECT_EQ(View().polls, 3) << "no box moves after the break";
  diagram->Cleanup();
}

TEST_F(ErdSurfaceTest, ScalePositionsSpreadsAroundTheCentre) {
  tRef<tDocument> diagram(new tDocument);
  tRef<tErdObj> a(new tFlagBox(65537, {1000, 1000}));
  tRef<tErdObj> b(new tFlagBox(65538, {3000, 2000}));
  tRef<tErdObj> c(new tFlagBox(65539, {7000, 7000}));
  for (tErdObj* box : {a.Get(), b.Get(), c.Get()}) diagram->AddObject(box, false);
  // Centre of the used area (1000..7039, 1000..7029): (4020, 4015); every doubled distance
  // would leave the extent on one axis at least, so nothing moves.
  diagram->ScalePositions(2, 0, nullptr);
  EXPECT_EQ(position_of(a.Get()), (tLocation{1000, 1000}));
  EXPECT_EQ(position_of(b.Get()), (tLocation{3000, 2000})) << "y would be -15";
  EXPECT_EQ(position_of(c.Get()), (tLocation{7000, 7000}));

  tRef<tDocument> spread(new tDocument);
  tRef<tErdObj> d(new tFlagBox(65537, {3000, 3000}));
  tRef<tErdObj> e(new tFlagBox(65538, {4000, 3500}));
  tRef<tErdObj> f(new tFlagBox(65539, {100, 100}));
  for (tErdObj* box : {d.Get(), e.Get(), f.Get()}) spread->AddObject(box, false);
  spread->AddToSelection(d.Get());
  spread->AddToSelection(e.Get());
  // Centre of the used area (100..4039, 100..3529): (2070, 1815).
  spread->ScalePositions(2, 0, nullptr);
  EXPECT_EQ(position_of(d.Get()), (tLocation{3930, 4185}));
  EXPECT_EQ(position_of(e.Get()), (tLocation{5930, 5185}));
  EXPECT_EQ(position_of(f.Get()), (tLocation{100, 100})) << "not selected";
  EXPECT_TRUE(spread->IsModified());
  diagram->Cleanup();
  spread->Cleanup();
}

TEST_F(ErdSurfaceTest, IsSelectedComparesKeys) {
  tRef<tDocument> diagram(new tDocument);
  tRef<tErdObj> a(new tFlagBox(65537, {10, 10}));
  tRef<tErdObj> twin(new tFlagBox(65537, {100, 10}));
  tRef<tErdObj> other(new tFlagBox(65538, {200, 10}));
  for (tErdObj* box : {a.Get(), twin.Get(), other.Get()}) diagram->AddObject(box, false);
  EXPECT_FALSE(diagram->IsSelected(a.Get()));
  diagram->AddToSelection(a.Get());
  EXPECT_TRUE(diagram->IsSelected(twin.Get()));
  EXPECT_FALSE(diagram->IsSelected(other.Get()));
  diagram->ClearSelectionList();
  tRef<tCollect> group(new tCollect);
  diagram->SetGroup(group.Get());
  EXPECT_FALSE(diagram->IsSelected(a.Get())) << "an empty group counts as none";
  diagram->Cleanup();
}

}  // namespace

TEST(ErdSurfaceReaderTest, TheReaderMakesAnEmptyElementOfEveryBuiltKind) {
  class tPlainSurface : public tErdCad {
   public:
    tPlainSurface() : tErdCad({0, 0, 1000, 600}, nullptr) {}
  };
  tRef<tPlainSurface> surface(new tPlainSurface);
  for (const int32_t kind : {kErdEntity, kErdSubCategory, kErdRelation, kErdText, kErdRect, kErdOval,
                             kErdPoly, kErdField, kErdModelBox, kErdDiagram, kErdLogicalView}) {
    SCOPED_TRACE(kind);
    tRef<tErdObj> made(surface->CreateObject(kind));
    ASSERT_NE(made.Get(), nullptr);
    EXPECT_EQ(made->GetKind(), kind);
  }
  for (const int32_t kind : {0, static_cast<int32_t>(kErdGraphic), 13, -1}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(surface->CreateObject(kind), nullptr);
  }
}

}  // namespace erd_surface_test
