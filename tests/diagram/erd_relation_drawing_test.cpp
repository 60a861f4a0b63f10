// Lines and a symbol drawn in a window at 100% and 50% and grabbed to PNG for a person to look
// at: every route form, a self loop, dashed and solid lines, every cardinality code, labels and a
// sub-category symbol; line pixels on the mapped path, dash gaps, the white ring, the filled dot.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "diagram/elements/erd_cardinal.h"
#include "diagram/elements/erd_circle.h"
#include "diagram/elements/erd_sub_category.h"
#include "gui/brush.h"
#include "gui/painter.h"
#include "gui/pen.h"
#include "platform/win32/test_seam.h"
#include "tests/diagram/relation_model_fixture.h"
#define GUI_GRAB_FOLDER DIAGRAM_GRAB_FOLDER
#include "tests/gui/painter_surface.h"

namespace erd_relation_drawing_test {

namespace {

constexpr COLORREF kInk = RGB(0, 0, 160);
constexpr COLORREF kWhite = RGB(255, 255, 255);

TEST_F(RelationModelTest, LinesAndSymbolDrawnAtTwoZooms) {
  Model("ORACLE");
  tRef<tPen> ink(new tPen(kInk, PS_SOLID, 0));
  styles->SetResource(17, ink.Get(), false, false);
  styles->SetResource(22, ink.Get(), false, false);
  tPlainBox* p = Box(parentId, {40, 40, 80, 40});
  tPlainBox* c1 = Box(childId, {40, 200, 80, 40});
  tPlainBox* c2 = Box(model->NewId(ID_ENT), {240, 200, 80, 40});
  tPlainBox* c3 = Box(model->NewId(ID_ENT), {440, 40, 80, 40});
  tPlainBox* c4 = Box(model->NewId(ID_ENT), {440, 300, 80, 40});
  tPlainBox* c5 = Box(model->NewId(ID_ENT), {40, 420, 80, 40});
  tErdRelation* dashed = Line(RelationKey(Relation("1", "1", "has")), p, c1);
  tErdRelation* solid = Line(RelationKey(Relation("2", "2", "places")), p, c2);
  tErdRelation* u = Line(RelationKey(Relation("2", "3", "over")), p, c3);
  u->SetRouteMode(tErdRelation::kURoute);
  u->SetSides(tErdRelation::kTop, tErdRelation::kTop);
  u->SetBends(0, 15);
  tErdRelation* l = Line(RelationKey(Relation("3", "4", "turns")), c2, c4);
  l->SetRouteMode(tErdRelation::kLRoute);
  l->SetSides(tErdRelation::kRight, tErdRelation::kTop);
  tErdRelation* self = Line(RelationKey(Relation("2", "2", "self")), c3, c3);
  tRef<tErdSubCategory> symbol(
      new tErdSubCategory(tObjKey(tObjKey::kSubCategory, 1).GetValue(), c1, c5, 2, kNormal));
  ASSERT_TRUE(diagram->AddObject(symbol.Get(), false));
  Line(tObjKey(tObjKey::kSubCategoryLine, 1).GetValue(), c1, symbol.Get(), 2);
  Line(RelationKey(Relation("2", "3", "sub")), symbol.Get(), c5);
  for (tErdVertex* box : {p, c1, c2, c3, c4, c5}) box->RouteLines(true, false);
  ASSERT_EQ(u->GetRouteMode(), tErdRelation::kURoute);
  ASSERT_EQ(l->GetRouteMode(), tErdRelation::kLRoute);

  for (const int32_t zoom : {1, 2}) {
    SCOPED_TRACE(zoom);
    const auto device = [&](int32_t logical) { return logical / zoom; };
    tTestWindow window(device(600), device(500), "Relationship lines");
    HDC dc = GetDC(window.handle());
    {
      tPainter painter(dc);
      tRef<tBrush> white(new tBrush(kWhite, 0));
      painter.SetBackground(white.Get());
      painter.EraseRect({0, 0, device(600), device(500)});
      painter.SetScale(1, zoom, 1, zoom);
      diagram->GetRoot().Draw(painter);
    }
    ReleaseDC(window.handle(), dc);
    const std::string name = zoom == 1 ? "relation_lines_100" : "relation_lines_50";
    ASSERT_TRUE(win32_grab_window(window.handle(), grab_path(name).c_str()));

    HDC check = GetDC(window.handle());
    const auto at = [&](tLocation point) { return GetPixel(check, device(point.x), device(point.y)); };
    // At 50% a one-pixel line lands on the device pixel either side of the halved coordinate.
    const auto near = [&](tLocation point) {
      for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx)
          if (GetPixel(check, device(point.x) + dx, device(point.y) + dy) == kInk) return kInk;
      return GetPixel(check, device(point.x), device(point.y));
    };
    // Each segment's middle lies on its line, at every form.
    for (tErdRelation* line : {dashed, solid, u, l, self}) {
      for (int32_t index = 1; index < line->GetPointCount(); ++index) {
        const tLocation a = line->GetPoint(index - 1), b = line->GetPoint(index);
        if (a.x == b.x && a.y == b.y) continue;
        if (line == dashed) continue;  // the middle may fall in a gap
        const tLocation middle{(a.x + b.x) / 2, (a.y + b.y) / 2};
        EXPECT_EQ(zoom == 1 ? at(middle) : near(middle), kInk) << "segment " << index;
      }
    }
    if (zoom == 1) {
      // The dashed line has gaps on its long segment; the solid one has none.
      const auto inkCount = [&](tErdRelation* line, int32_t segment) {
        const tLocation a = line->GetPoint(segment - 1), b = line->GetPoint(segment);
        int32_t count = 0, length = 0;
        for (int32_t y = std::min(a.y, b.y) + 3; y <= std::max(a.y, b.y) - 3; ++y, ++length)
          count += GetPixel(check, a.x, y) == kInk ? 1 : 0;
        return std::pair<int32_t, int32_t>(count, length);
      };
      const auto [dashInk, dashLength] = inkCount(dashed, 1);
      EXPECT_GT(dashInk, dashLength / 4);
      EXPECT_LT(dashInk, dashLength);
      const auto [solidInk, solidLength] = inkCount(solid, 1);
      EXPECT_EQ(solidInk, solidLength);
      // The filled dot below the parent end, and the white ring of code 2 above the child end.
      EXPECT_EQ(at(solid->GetDot()->GetOffset()), kInk);
      const tLocation origin = solid->GetCardinal()->GetOffset();
      EXPECT_EQ(at({origin.x, origin.y - 3}), kWhite);
      EXPECT_EQ(at({origin.x, origin.y - 6}), kInk);  // the ring's outline
      EXPECT_EQ(at({origin.x, origin.y + 5}), kInk);  // the stub
      // The symbol's filled circle.
      EXPECT_EQ(at(symbol->GetPosition()), kInk);
    }
    ReleaseDC(window.handle(), check);
  }
}

}  // namespace

}  // namespace erd_relation_drawing_test
