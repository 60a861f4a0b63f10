// The diagram object container and the shared style table: merged repaints grown by 2, hit tests
// with marks and area bands, the second-click toggle, used area, cancelled tracking, and style
// replacement reaching exactly the objects that take the style.

#include "graphics/cad_base.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/resource_manager.h"
#include "tests/graphics/graphics_test_support.h"
#include "tests/support/cad_doubles.h"

namespace cad_base_test {

namespace {

// Records the rectangles sent to the views instead of invalidating windows.
class tRecordingDiagram : public tTestDiagram {
 public:
  void UpdateViews(const tRect& rect, bool erase, bool immediate) override {
    updates.push_back(rect);
    tTestDiagram::UpdateViews(rect, erase, immediate);
  }
  void SetMode(uint8_t flags) { modeFlags_ = flags; }
  std::vector<tRect> updates;
};

// A box that takes its brush from the table at one index.
class tStyledBox : public tTestBox {
 public:
  tStyledBox(const tRect& box, int32_t styleIndex) : tTestBox(box, "", tGState()), index(styleIndex) {}
  bool OnResourceChanged(int32_t changed) override { return changed == index; }
  int32_t index;
};

class CadBaseTest : public GraphicsTest {};

TEST_F(CadBaseTest, DamageBecomesAtMostTwoRepaintsGrownByTwo) {
  tRef<tRecordingDiagram> diagram(new tRecordingDiagram);
  tTestBox* a = new tTestBox({10, 10, 50, 30}, "a", tGState());
  diagram->AddGraphic(a, false, false);
  EXPECT_FALSE(diagram->GetDamage().IsDamaged());  // no redraw asked
  diagram->InvalidateArea({0, 0, 10, 10});
  diagram->InvalidateArea({1000, 1000, 10, 10});
  diagram->InvalidateArea({500, 500, 10, 10});
  diagram->Update(true, false);
  EXPECT_LE(diagram->updates.size(), 2u);
  ASSERT_EQ(diagram->updates.size(), 2u);
  EXPECT_EQ(diagram->updates[0], (tRect{-2, -2, 514, 514}));
  EXPECT_EQ(diagram->updates[1], (tRect{998, 998, 14, 14}));
  EXPECT_FALSE(diagram->GetDamage().IsDamaged());
  diagram->updates.clear();
  diagram->Update(true, false);  // nothing damaged: nothing sent
  EXPECT_TRUE(diagram->updates.empty());
  // Removal with redraw damages the area the graphic had.
  diagram->RemoveGraphic(a, true, true);
  ASSERT_EQ(diagram->updates.size(), 1u);
  EXPECT_EQ(diagram->updates[0], (tRect{8, 8, 54, 34}));
  diagram->RemoveGraphic(nullptr, true, true);  // ignored
}

TEST_F(CadBaseTest, HitTestUsedAreaAndToggle) {
  tRef<tRecordingDiagram> diagram(new tRecordingDiagram);
  tRect used;
  EXPECT_FALSE(diagram->GetUsedArea(used));
  tTestBox* a = new tTestBox({100, 100, 50, 30}, "a", tGState());
  tTestBox* b = new tTestBox({400, 100, 50, 30}, "b", tGState());
  diagram->AddGraphic(a, false, false);
  diagram->AddGraphic(b, false, false);
  EXPECT_TRUE(diagram->GetUsedArea(used));
  EXPECT_EQ(used, (tRect{100, 100, 350, 30}));

  EXPECT_EQ(diagram->HitTest({120, 110}), a);
  EXPECT_EQ(diagram->HitTest({300, 110}), nullptr);
  // A handle of the selected box sticks out of it, and still hits it.
  diagram->SelectObject(a, true, true);
  EXPECT_EQ(a->GetObjectState(), kSelected);
  EXPECT_EQ(diagram->HitTest({98, 98}), a);
  // An area band around a box hides it from the hit test.
  diagram->ClearSelection(true);
  EXPECT_EQ(a->GetObjectState(), kNormal);
  diagram->SetAreaBand(new tSizingRect(nullptr, {390, 90, 100, 60}, 3));
  EXPECT_EQ(diagram->HitTest({420, 110}), nullptr);
  diagram->DropAreaBand();
  EXPECT_EQ(diagram->HitTest({420, 110}), b);

  // A second click on the selection clears it only in the toggle mode.
  diagram->SelectObject(b, true, true);
  diagram->SelectObject(b, true, true);
  EXPECT_EQ(diagram->GetSelectedObject(), b);
  diagram->SetMode(tCadBase::kToggleSelection);
  diagram->SelectObject(b, true, true);
  EXPECT_EQ(diagram->GetSelectedObject(), nullptr);
  EXPECT_EQ(b->GetObjectState(), kNormal);
  // Deselecting an object that is not selected does nothing.
  diagram->updates.clear();
  diagram->DeselectObject(b, true);
  EXPECT_TRUE(diagram->updates.empty());
}

TEST_F(CadBaseTest, SelectingRepaintsOnlyTheMarksInFeedbackMode) {
  tRef<tRecordingDiagram> diagram(new tRecordingDiagram);
  tTestBox* a = new tTestBox({100, 100, 50, 30}, "a", tGState());
  diagram->AddGraphic(a, false, false);
  diagram->SelectObject(a, true, true);
  tRect marks;
  a->GetMarksBounds(marks);
  ASSERT_EQ(diagram->updates.size(), 1u);
  EXPECT_EQ(diagram->updates[0], rect_grown(marks, 2));
  EXPECT_FALSE(diagram->IsFeedbackOnly());  // cleared by the refresh that followed
}

TEST_F(CadBaseTest, StyleTableReachesTheObjectsThatTakeTheStyle) {
  tRef<tResourceManager> table(new tResourceManager(84));
  tRef<tRecordingDiagram> first(new tRecordingDiagram);
  tRef<tRecordingDiagram> second(new tRecordingDiagram);
  table->Register(first.Get());
  table->Register(second.Get());
  EXPECT_EQ(first->GetStyleTable(), table.Get());
  tStyledBox* takesIt = new tStyledBox({0, 0, 10, 10}, 5);
  tStyledBox* other = new tStyledBox({100, 0, 10, 10}, 6);
  tStyledBox* inSecond = new tStyledBox({0, 200, 10, 10}, 5);
  first->AddGraphic(takesIt, false, false);
  first->AddGraphic(other, false, false);
  second->AddGraphic(inSecond, false, false);

  tRef<tBrush> brush(new tBrush(RGB(1, 2, 3), tBrush::kSolid));
  EXPECT_FALSE(table->IsChanged());
  EXPECT_TRUE(table->SetResource(5, brush.Get(), true, false));
  EXPECT_TRUE(table->IsChanged());
  EXPECT_EQ(first->GetResource(5), brush.Get());
  // Without refresh nothing is repainted yet, but exactly the box of style 5 is damaged.
  EXPECT_TRUE(first->updates.empty());
  ASSERT_EQ(first->GetDamage().Count(), 1);
  EXPECT_EQ(*first->GetDamage().GetAt(1), takesIt->GetBox());
  EXPECT_EQ(*second->GetDamage().GetAt(1), inSecond->GetBox());
  table->RefreshAll(false);
  EXPECT_EQ(first->updates.size(), 1u);

  // Setting the style already there keeps its count; null releases it; outside is refused.
  const int32_t count = brush->RefCount();
  EXPECT_TRUE(table->SetResource(5, brush.Get(), false, false));
  EXPECT_EQ(brush->RefCount(), count);
  EXPECT_TRUE(first->SetResource(5, nullptr, false, false));
  EXPECT_EQ(brush->RefCount(), count - 1);
  EXPECT_EQ(first->GetResource(5), nullptr);
  EXPECT_FALSE(table->SetResource(84, brush.Get(), false, false));
  EXPECT_FALSE(table->SetResource(-1, brush.Get(), false, false));
  EXPECT_EQ(first->GetResource(84), nullptr);
  EXPECT_EQ(first->GetResource(-1), nullptr);

  // The main view lets go: the table lives while a document is registered, and the last one
  // to leave destroys it.
  tResourceManager* raw = table.Get();
  table.Reset(nullptr);
  EXPECT_EQ(first->GetStyleTable(), raw);
  raw->Unregister(first.Get());
  EXPECT_EQ(first->GetStyleTable(), nullptr);
  EXPECT_EQ(second->GetStyleTable(), raw);
  EXPECT_EQ(raw->GetUsers()->Count(), 1);
  raw->Unregister(second.Get());  // the table is gone after this
  EXPECT_EQ(second->GetStyleTable(), nullptr);
}

}  // namespace

}  // namespace cad_base_test
