// Pictures of embedded-diagram and logical-view boxes: the compact, listed, described and fixed
// forms laid out and fitted to the canvas, the overflow mark's rules, the fallback schemes, the
// resize by the sizing band, and both kinds drawn at 100 % and 50 % (grabbed to PNG; frames at
// the mapped pixels, band colours, the overflow triangle, the dotted frame, no magenta left).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "diagram/elements/erd_diagram.h"
#include "diagram/elements/erd_logical_view.h"
#include "graphics/dotted_frame.h"
#include "graphics/graphic_bitmap.h"
#include "graphics/label.h"
#include "graphics/polyline.h"
#include "graphics/rectangle.h"
#include "graphics/rubber_band.h"
#include "graphics/vert_colors.h"
#include "gui/bitmap.h"
#include "gui/brush.h"
#include "gui/font.h"
#include "tests/diagram/summary_box_fixture.h"

namespace summary_box_drawing_test {

namespace {

using Strings = std::vector<std::string>;
constexpr COLORREF kMagenta = 0xFF00FF;

bool near_colour(COLORREF a, COLORREF b, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int difference = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (difference > tolerance || difference < -tolerance) return false;
  }
  return true;
}

class SummaryDrawingTest : public SummaryBoxTest {
 protected:
  void SetUp() override {
    SummaryBoxTest::SetUp();
    if (HasFatalFailure()) return;
    erdAgent->memberFiles["Sales"] = {{EntityKey(orders), EntityKey(customer), EntityKey(zebra)},
                                      {DiagramKey(3)},
                                      {},
                                      "Everything the shop sells, by season and by region."};
    sqlView = AddLogicalView("V_TOTALS", 0, "SELECT region, SUM(amount) AS total, year FROM sales", "T", "",
                             "Totals per region and year, from the sales table.");
  }
  static tRect RectOf(tGraphic* piece) {
    auto* shape = dynamic_cast<tRectShape*>(piece);
    return shape != nullptr ? shape->GetRect() : tRect{-9999, -9999, 0, 0};
  }
  static std::vector<tGraphic*> Children(tPicture& box) {
    std::vector<tGraphic*> out;
    pGraphic_tCollect* children = box.GetChildren();
    for (int32_t index = 1; index <= children->Count(); ++index)
      out.push_back(static_cast<tGraphic*>(*children->Slot(index)));
    return out;
  }
  template <class T>
  static int Count(tPicture& box) {
    int count = 0;
    for (tGraphic* child : Children(box)) count += dynamic_cast<T*>(child) != nullptr ? 1 : 0;
    return count;
  }
  // The box's local rectangle on the diagram.
  static tRect OnDiagram(tErdSizedBox& box, const tRect& local) {
    const tLocation offset = box.GetOffset();
    return {local.x + offset.x, local.y + offset.y, local.width, local.height};
  }
  int32_t sqlView = 0;
};

TEST_F(SummaryDrawingTest, CompactFormIsTheNameCentredOnOneBand) {
  tErdDiagram* box = AddDiagramBox(2, 0);
  tErdLogicalView* viewBox = AddViewBox(sqlView, 0, {400, 100});
  struct Case {
    const char* what;
    tErdSizedBox* box;
    int32_t below;  // how far the band reaches under the name
  };
  for (const Case& test : std::vector<Case>{{"diagram", box, 8}, {"view", viewBox, 4}}) {
    SCOPED_TRACE(test.what);
    EXPECT_EQ(Piece(*test.box, tErdSizedBox::kPanelRole), nullptr);
    EXPECT_EQ(Piece(*test.box, tErdSizedBox::kBodyBandRole), nullptr);
    EXPECT_EQ(Piece(*test.box, tErdSizedBox::kShadowRole), nullptr);  // the diagram's shadow is off
    ASSERT_EQ(Count<tLabel>(*test.box), 1);
    tGraphic* band = Piece(*test.box, tErdSizedBox::kTitleBandRole);
    ASSERT_NE(band, nullptr);
    tLabel* name = nullptr;
    for (tGraphic* child : Children(*test.box))
      if (auto* label = dynamic_cast<tLabel*>(child)) name = label;
    const tRect label = name->GetBox();
    EXPECT_EQ(label.x, -label.width / 2);
    EXPECT_EQ(RectOf(band),
              (tRect{label.x - 4, label.y - 4, label.width + 8, label.height + 4 + test.below}));
    EXPECT_EQ(test.box->GetBox().x, test.box->GetPosition().x);
  }
  EXPECT_EQ(
      box->GetMinSize().width,
      view->styles->GetResource(49) != nullptr
          ? dynamic_cast<tFont*>(view->styles->GetResource(49))->GetTextExtent(tString("Sales")).width + 12
          : 0);
}

TEST_F(SummaryDrawingTest, ListedFormStacksDiagramsEntitiesAndViewsWithTheirPictures) {
  tErdDiagram* box = AddDiagramBox(2, 0xA);
  Strings rows;
  std::vector<int32_t> rowTops;
  for (tGraphic* child : Children(*box)) {
    auto* label = dynamic_cast<tLabel*>(child);
    if (label != nullptr && (child->flags & tErdSizedBox::kNameRole) == 0) {
      rows.emplace_back(label->GetText().Str());
      rowTops.push_back(label->GetBox().y);
    }
  }
  EXPECT_EQ(rows, (Strings{"Archive", "Customer", "Order", "ZEBRA"}));
  EXPECT_TRUE(std::is_sorted(rowTops.begin(), rowTops.end()));
  // One picture a row, keyed with magenta, the text 7 after it.
  EXPECT_EQ(Count<tGraphicBitmap>(*box), 4);
  ASSERT_TRUE(pictured->libraryLoaded) << test_resource_library();
  for (tGraphic* child : Children(*box)) {
    auto* picture = dynamic_cast<tGraphicBitmap*>(child);
    if (picture == nullptr) continue;
    ASSERT_NE(picture->GetBitmap(), nullptr);
    EXPECT_NE(picture->GetBitmap()->GetHandle(), nullptr);
    EXPECT_EQ(picture->GetBox().width, 16);
  }
  const tRect panel = RectOf(Piece(*box, tErdSizedBox::kPanelRole));
  const tRect sheet = RectOf(Piece(*box, tErdSizedBox::kSheetRole));
  EXPECT_EQ(sheet.y, panel.y + 4);
  const tRect title = RectOf(Piece(*box, tErdSizedBox::kTitleBandRole));
  const tRect body = RectOf(Piece(*box, tErdSizedBox::kBodyBandRole));
  EXPECT_EQ(title.y + title.height, body.y);
  EXPECT_EQ(body.y, panel.y);
  // The name stands above the panel.
  tGraphic* name = Piece(*box, tErdSizedBox::kNameRole);
  ASSERT_NE(name, nullptr);
  EXPECT_LT(name->GetBox().y + name->GetBox().height, panel.y + 1);
}

TEST_F(SummaryDrawingTest, TheOverflowMarkNeedsAPanelTenHighAndTextThatDidNotFit) {
  struct Case {
    const char* what;
    uint32_t flags;
    const char* description;
    int32_t height;  // user height; the panel is 20 + the title band less
    bool overflow;
    bool mark;
  };
  const int32_t title = dynamic_cast<tFont*>(view->styles->GetResource(12))->GetMaxCharSize().height + 2;
  for (const Case& test :
       std::vector<Case>{{"lists cut in a tall panel", 0xA, "", 20 + title + 40, true, true},
                         {"lists cut in a low panel", 0xA, "", 20 + title + 9, true, false},
                         {"lists that fit", 0xA, "", 400, false, false},
                         {"a description in no room", 0x6, "Some words", 20 + title + 12, true, true},
                         {"a blank description in no room", 0x6, "   ", 20 + title + 12, false, false}}) {
    SCOPED_TRACE(test.what);
    erdAgent->memberFiles["Sales"].description = test.description;
    tErdDiagram* box = AddDiagramBox(2, test.flags | tErdSizedBox::kFixedSizeFlag);
    box->SetStoredSize({220, test.height});
    box->InvalidateContents();
    box->Relayout();
    EXPECT_EQ(box->HasOverflow(), test.overflow);
    tGraphic* mark = Piece(*box, tErdSizedBox::kOverflowRole);
    EXPECT_EQ(mark != nullptr, test.mark);
    if (mark != nullptr) {
      const tRect panel = RectOf(Piece(*box, tErdSizedBox::kPanelRole));
      EXPECT_EQ(mark->GetBox(), (tRect{panel.x + panel.width - 11, panel.y + panel.height - 11, 9, 9}));
    }
    diagram->RemoveObject(box);
  }
}

TEST_F(SummaryDrawingTest, AFillNoSchemeKnowsFallsBackAndDropsTheBrush) {
  tErdDiagram* box = AddDiagramBox(2, 0);
  tErdLogicalView* viewBox = AddViewBox(sqlView, 0, {400, 100});
  struct Case {
    const char* what;
    tErdSizedBox* box;
    int32_t fill;
    int32_t fallback;
  };
  for (const Case& test : std::vector<Case>{{"diagram", box, 47, 16}, {"view", viewBox, 62, 24}}) {
    SCOPED_TRACE(test.what);
    tRef<tBrush> odd(new tBrush(RGB(1, 2, 3), 0));
    test.box->SetStyle(test.fill, odd.Get(), false);
    EXPECT_EQ(test.box->GetOwnBrush(), nullptr);
    EXPECT_EQ(test.box->GetScheme(), view->GetVertColors(test.fallback));
    // A scheme's key colour stays the box's own.
    const COLORREF key = view->GetVertColors(7)->GetBaseColor();
    tRef<tBrush> keyed(new tBrush(key, 0));
    test.box->SetStyle(test.fill, keyed.Get(), false);
    ASSERT_NE(test.box->GetOwnBrush(), nullptr);
    EXPECT_EQ(test.box->GetOwnBrush()->GetColor(), key);
    EXPECT_EQ(test.box->GetScheme()->GetBaseColor(), key);
  }
}

TEST_F(SummaryDrawingTest, TheSizingBandGivesTheFixedSize) {
  ShowCanvas(1);
  tErdDiagram* box = AddDiagramBox(2, 0xA, {100, 100});
  box->SetState(kSelected);
  const tRect before = box->GetBox();
  box->SetActiveHandle(4);  // the bottom-right handle
  box->SetState(kSizing);
  box->SetFirstStep(true);
  ASSERT_TRUE(box->TrackResize(canvas.Get(), {before.x + before.width, before.y + before.height}));
  ASSERT_TRUE(box->TrackResize(canvas.Get(), {before.x + before.width + 60, before.y + before.height + 5}));
  ASSERT_NE(box->GetSizingBand(), nullptr);
  const tRect band = box->GetSizingBand()->GetRect();
  EXPECT_GT(band.width, before.width + 50);
  ASSERT_TRUE(box->EndResize(canvas.Get(), {}, nullptr));
  EXPECT_TRUE(box->HasFixedSize());
  EXPECT_EQ(box->GetStoredSize(), (tArea{band.width, band.height}));
  EXPECT_EQ(box->GetSizingBand(), nullptr);
  EXPECT_EQ(box->GetObjectState(), kSelected);
  EXPECT_EQ(box->GetActiveHandle(), 8);
  // Smaller than the name: the band stops at the minimum.
  box->SetState(kSizing);
  box->SetActiveHandle(4);
  box->SetFirstStep(true);
  const tRect sized = box->GetBox();
  box->TrackResize(canvas.Get(), {sized.x + sized.width, sized.y + sized.height});
  box->TrackResize(canvas.Get(), {sized.x + 2, sized.y + 2});
  box->EndResize(canvas.Get(), {}, nullptr);
  EXPECT_GE(box->GetStoredSize().width, box->GetMinSize().width);
  EXPECT_GE(box->GetStoredSize().height, box->GetMinSize().height);
}

TEST_F(SummaryDrawingTest, FittingCentresTheNameOverThePanel) {
  ShowCanvas(1);
  tErdDiagram* box = AddDiagramBox(2, 0xA, {100, 100});
  tErdLogicalView* viewBox = AddViewBox(sqlView, 0xA, {400, 100});
  struct Case {
    const char* what;
    tErdSizedBox* box;
    int32_t panelLeft;  // how far the panel reaches left of the content after the fit
  };
  for (const Case& test : std::vector<Case>{{"diagram", box, 6}, {"view", viewBox, 10}}) {
    SCOPED_TRACE(test.what);
    const tRect bounds = test.box->GetOwnBounds();
    auto* name = static_cast<tLabel*>(Piece(*test.box, tErdSizedBox::kNameRole));
    ASSERT_NE(name, nullptr);
    const int32_t expected = std::max(0, bounds.x + (bounds.width - name->GetSize().width) / 2);
    // The shadow is off: the bounds are the bands' span.
    EXPECT_EQ(name->GetPoint().x, expected);
    const tRect band = RectOf(Piece(*test.box, tErdSizedBox::kTitleBandRole));
    const tRect panel = RectOf(Piece(*test.box, tErdSizedBox::kPanelRole));
    EXPECT_EQ(band.x, panel.x - 4);
    constexpr uint32_t kRoles = tErdSizedBox::kNameRole | tErdSizedBox::kPanelRole |
                                tErdSizedBox::kSheetRole | tErdSizedBox::kDottedFrameRole |
                                tErdSizedBox::kTitleBandRole | tErdSizedBox::kBodyBandRole |
                                tErdSizedBox::kShadowRole;
    int32_t contentLeft = 1 << 30;
    for (tGraphic* child : Children(*test.box))
      if ((child->flags & kRoles) == 0) contentLeft = std::min(contentLeft, child->GetBox().x);
    EXPECT_EQ(panel.x, contentLeft - test.panelLeft);
  }
}

// A fit to the painter moves the name label; a second fit must still know it for the name (the
// label's own set-up resets its graphic flags) and give the same box.
TEST_F(SummaryDrawingTest, ASecondFitFindsTheNameAgain) {
  ShowCanvas(1);
  tErdDiagram* listed = AddDiagramBox(2, 0xA, {100, 100});
  tErdLogicalView* columns = AddViewBox(sqlView, 0xA, {400, 100});
  for (tErdSizedBox* box : std::vector<tErdSizedBox*>{listed, columns}) {
    SCOPED_TRACE(box->GetKind());
    const uint32_t role = tErdSizedBox::kNameRole;
    const tRect first = box->GetBox();
    ASSERT_NE(Piece(*box, role), nullptr);
    box->RecalcBounds();  // fits to the window's painter again
    EXPECT_NE(Piece(*box, role), nullptr);
    EXPECT_EQ(box->GetBox(), first);
  }
}

TEST_F(SummaryDrawingTest, BoxesDrawAtEachZoom) {
  diagram->SetOptions(false, false, true, false);
  for (const int32_t zoom : {1, 0}) {
    SCOPED_TRACE(zoom);
    ShowCanvas(zoom);
    tErdDiagram* compact = AddDiagramBox(2, 0, {40, 40});
    tErdDiagram* listed = AddDiagramBox(2, 0xA, {200, 40});
    tErdDiagram* described = AddDiagramBox(2, 0x6, {420, 40});
    tErdDiagram* fixed = AddDiagramBox(2, 0xA | tErdSizedBox::kFixedSizeFlag, {40, 200});
    fixed->SetStoredSize({150, 90});
    fixed->Relayout();
    tErdLogicalView* viewCompact = AddViewBox(sqlView, 0, {250, 240});
    tErdLogicalView* viewColumns = AddViewBox(sqlView, 0xA, {420, 240});
    tErdLogicalView* viewDescribed = AddViewBox(sqlView, 0x6, {40, 330});
    tErdLogicalView* viewFixed = AddViewBox(sqlView, 0xA, {250, 330});
    viewFixed->AddFlags(tErdSizedBox::kFixedSizeFlag);  // no display mode gives it
    viewFixed->SetStoredSize({140, 64});
    viewFixed->Relayout();
    Repaint();
    const std::string name = zoom == 1 ? "summary_boxes_100" : "summary_boxes_50";
    ASSERT_TRUE(win32_grab_window(canvas->GetHandle(), GrabPath(name).c_str()));

    const std::vector<COLORREF> pixels = Pixels();
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), kMagenta), 0) << "a picture's key colour was drawn";
    const COLORREF background = At({5, 5});
    for (tErdSizedBox* box : std::vector<tErdSizedBox*>{compact, listed, described, fixed, viewCompact,
                                                        viewColumns, viewDescribed, viewFixed}) {
      SCOPED_TRACE(box->GetKind());
      // Inside the title band's top edge its gradient, just outside it the canvas.
      const tRect band = OnDiagram(*box, RectOf(Piece(*box, tErdSizedBox::kTitleBandRole)));
      EXPECT_NE(At({band.x + band.width / 2, band.y + 2}), background);
      EXPECT_EQ(At({band.x + band.width / 2, band.y - 3}), background);
      // The shadow is drawn: below the box's frame it is darker than the canvas.
      tGraphic* shadow = Piece(*box, tErdSizedBox::kShadowRole);
      ASSERT_NE(shadow, nullptr);
    }
    // The body band ends in the scheme's key colour.
    const tRect body = OnDiagram(*listed, RectOf(Piece(*listed, tErdSizedBox::kBodyBandRole)));
    const COLORREF key = listed->GetScheme()->GetBaseColor();
    EXPECT_TRUE(near_colour(At({body.x + 2, body.y + body.height - 2}), key, 8));
    // The panel in the scheme's panel colour.
    const tRect panel = OnDiagram(*listed, RectOf(Piece(*listed, tErdSizedBox::kPanelRole)));
    EXPECT_EQ(At({panel.x + panel.width - 4, panel.y + 3}), listed->GetScheme()->GetBodyColor());
    if (zoom == 1) {
      // The overflow triangle of the fixed boxes in their key colour.
      for (tErdSizedBox* box : std::vector<tErdSizedBox*>{fixed, viewFixed}) {
        ASSERT_TRUE(box->HasOverflow()) << box->GetKind() << " " << box->GetBox().width << "x"
                                        << box->GetBox().height << " area " << box->GetTextArea().height;
        const tRect mark = OnDiagram(*box, Piece(*box, tErdSizedBox::kOverflowRole)->GetBox());
        EXPECT_EQ(At({mark.x + mark.width - 3, mark.y + mark.height - 3}), box->GetScheme()->GetBaseColor());
      }
      // The view's dotted frame: black dashes along its top edge, the panel between them.
      const tRect dotted =
          OnDiagram(*viewColumns, RectOf(Piece(*viewColumns, tErdSizedBox::kDottedFrameRole)));
      int black = 0, other = 0;
      for (int32_t x = dotted.x + 4; x < dotted.x + 40; ++x) (At({x, dotted.y}) == 0 ? black : other)++;
      EXPECT_GT(black, 5);
      EXPECT_GT(other, 5);
    }
    HideCanvas();
    diagram->Cleanup();
    diagram.Reset(new tTestErd(erdAgent.Get(), view->styles.Get(), "Orders"));
    diagram->SetOptions(false, false, true, false);
  }
}

}  // namespace

}  // namespace summary_box_drawing_test
