// The sub-category symbol: placed between its boxes, its picture and frame by display flags,
// bounds grown by its pen, the outline drawing below half scale, its menu and colour command.

#include "diagram/elements/erd_sub_category.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "diagram/elements/erd_circle.h"
#include "graphics/rect_ops.h"
#include "gui/brush.h"
#include "gui/menu.h"
#include "gui/painter.h"
#include "gui/pen.h"
#include "tests/diagram/relation_test_support.h"
#define GUI_GRAB_FOLDER DIAGRAM_GRAB_FOLDER
#include "tests/gui/painter_surface.h"

namespace erd_sub_category_test {

namespace {

class SubCategoryTest : public RelationTest {
 protected:
  void TearDown() override {
    tErdSubCategory::ReleaseContextMenu();
    RelationTest::TearDown();
  }
  tErdSubCategory* AddSymbol(tErdVertex* superType, tErdVertex* subType, uint32_t flags = 2) {
    tRef<tErdSubCategory> symbol(new tErdSubCategory(196609, superType, subType, flags, kNormal));
    EXPECT_TRUE(diagram->AddObject(symbol.Get(), false));
    return symbol.Get();
  }
};

TEST_F(SubCategoryTest, PlacedBetweenTheCentresOfItsBoxes) {
  tPlainBox* superType = AddBox(65537, {80, 80, 40, 40});  // centre (100, 100)
  tPlainBox* subType = AddBox(65538, {181, 281, 40, 40});  // centre (201, 301)
  tErdSubCategory* symbol = AddSymbol(superType, subType);
  EXPECT_EQ(symbol->GetPosition(), (tLocation{150, 200}));
  EXPECT_EQ(symbol->GetFirstEnd(), superType);
  EXPECT_EQ(diagram->FindSubCategory(196609, superType), symbol);
  EXPECT_EQ(diagram->FindSubCategory(196609, subType), nullptr);
  // Circle and two bars; the frame lines attach to is the picture's bounds before growing.
  ASSERT_EQ(symbol->GetCount(), 3);
  EXPECT_NE(dynamic_cast<tCircle*>(symbol->GetChildren()->At(1)), nullptr);
  const tRect frame = symbol->GetFrameRect();
  EXPECT_EQ(frame.x, -11);
  EXPECT_EQ(frame.y, -8);
  EXPECT_TRUE(symbol->ContainsPoint({150 - 11, 200 + 16}));
  EXPECT_FALSE(symbol->ContainsPoint({150 + 30, 200}));
}

TEST_F(SubCategoryTest, FlagsZeroLeaveThePictureEmptyAndTheFrameAsItWas) {
  tPlainBox* superType = AddBox(65537, {80, 80, 40, 40});
  tPlainBox* subType = AddBox(65538, {181, 281, 40, 40});
  tErdSubCategory* empty = AddSymbol(superType, subType, 0);
  EXPECT_EQ(empty->GetCount(), 0);
  EXPECT_EQ(empty->GetFrameRect(), (tRect{0, 0, 0, 0}));
  tErdSubCategory* shown = AddSymbol(superType, subType, 2);
  const tRect frame = shown->GetFrameRect();
  shown->SetFlags(0);
  shown->Relayout();
  EXPECT_EQ(shown->GetCount(), 0);
  EXPECT_EQ(shown->GetFrameRect(), frame);
  // A line still routes to the kept frame.
  tErdRelation* line = AddLine(-1, superType, shown);
  EXPECT_TRUE(is_orthogonal_on_frames(*line));
}

TEST_F(SubCategoryTest, BoundsGrowByTheSymbolPenNotTheLinePen) {
  tRef<tPen> linePen(new tPen(RGB(0, 0, 0), PS_SOLID, 3));
  tRef<tPen> symbolPen(new tPen(RGB(0, 0, 128), PS_SOLID, 2));
  styles->SetResource(17, linePen.Get(), false, false);
  styles->SetResource(22, symbolPen.Get(), false, false);
  tPlainBox* superType = AddBox(65537, {80, 80, 40, 40});
  tErdSubCategory* symbol = AddSymbol(superType, AddBox(65538, {181, 281, 40, 40}));
  EXPECT_EQ(symbol->GetOwnBounds(), rect_grown(symbol->GetFrameRect(), 2));
  // Without an own pen 22 the symbol draws with the line pen 17 and fills in its colour.
  EXPECT_EQ(symbol->GetState().GetPen(), linePen.Get());
  EXPECT_EQ(symbol->GetState().GetBrush()->GetColor(), RGB(0, 0, 0));
  // "Co&lor..." sets an own pen 22: the fill follows it.
  tRef<tPen> red(new tPen(RGB(200, 0, 0), PS_SOLID, 0));
  symbol->SetStyle(22, red.Get(), false);
  EXPECT_EQ(symbol->GetState().GetBrush()->GetColor(), RGB(200, 0, 0));
  EXPECT_EQ(symbol->GetOwnBounds(), symbol->GetFrameRect());  // grown by its own width 0
  EXPECT_TRUE(symbol->OnResourceChanged(17));
  EXPECT_FALSE(symbol->OnResourceChanged(22));
  EXPECT_TRUE(symbol->OnResourceChanged(23));
  // Resources carry copies of the own styles.
  std::unique_ptr<tSubCategoryResources> saved(symbol->SaveResources());
  tErdSubCategory* other = AddSymbol(superType, superType);
  other->ApplyResources(saved.get());
  EXPECT_EQ(dynamic_cast<tPen*>(other->GetOwnStyle(22))->GetColor(), RGB(200, 0, 0));
  other->ApplyResources(nullptr);
}

TEST_F(SubCategoryTest, OutlineOnlyBelowHalfScale) {
  tRef<tPen> ink(new tPen(RGB(0, 0, 200), PS_SOLID, 0));
  styles->SetResource(17, ink.Get(), false, false);
  tPlainBox* superType = AddBox(65537, {0, 0, 40, 40});
  tErdSubCategory* symbol = AddSymbol(superType, AddBox(65538, {120, 120, 40, 40}));  // at (80, 80)
  for (const int32_t scale : {1, 3}) {
    SCOPED_TRACE(scale);
    tSurface surface(200, 200);
    tPainter painter(surface.dc());
    painter.SetScale(1, scale, 1, scale);
    symbol->Draw(painter);
    const int32_t cx = 80 / scale, cy = 80 / scale;
    if (scale == 1) {
      EXPECT_EQ(surface.At(cx, cy), RGB(0, 0, 200));       // the filled circle
      EXPECT_EQ(surface.At(cx, cy + 12), RGB(0, 0, 200));  // the upper bar
    } else {
      EXPECT_EQ(surface.At(cx, cy), RGB(255, 255, 255));  // only the frame of the bounds
      const RECT painted = surface.Painted();
      EXPECT_GT(painted.right, painted.left);
    }
  }
}

TEST_F(SubCategoryTest, MenuAndItsCommands) {
  tPlainBox* superType = AddBox(65537, {0, 0, 40, 40});
  tErdSubCategory* symbol = AddSymbol(superType, AddBox(65538, {120, 120, 40, 40}));
  tPopUpMenu* menu = symbol->GetContextMenu();
  ASSERT_EQ(menu->GetItemCount(), 6);
  EXPECT_TRUE(menu->IsSeparator(4, true));
  EXPECT_EQ(tErdObj::MenuObject(), symbol);
  EXPECT_EQ(symbol->GetContextMenu(), menu);  // built once
  symbol->OnMenuEdit(nullptr, 0);
  EXPECT_EQ(diagram->calls.back(), "EditSubCategory 196609");
  symbol->OnMenuHide(nullptr, 0);
  EXPECT_EQ(diagram->calls.back(), "SetSubCategoryHidden 196609");
  symbol->OnMenuDelete(nullptr, 0);
  EXPECT_EQ(diagram->calls.back(), "RemoveObject 196609");
  tErdObj::SetMenuObject(nullptr);
}

}  // namespace

}  // namespace erd_sub_category_test
