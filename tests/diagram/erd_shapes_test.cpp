// The drawn shapes: hit tests by fill and state, the fill command, resizing within the minimum
// size, dragging a line's ends, the style table's defaults and own styles, the width menu, the
// records in both file formats, and the shapes drawn at 100 % and 50 %.

#include "diagram/elements/erd_shapes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/ellipse.h"
#include "graphics/line.h"
#include "graphics/rectangle.h"
#include "graphics/select_marks.h"
#include "gui/menu.h"
#include "tests/diagram/free_shape_fixture.h"

namespace erd_shapes_test {

namespace {

using ErdShapesTest = FreeShapeTest;

TEST_F(ErdShapesTest, HitTestFollowsFillStateAndShape) {
  tErdRect* filled = Place(new tErdRect(0, {100, 100, 60, 40}, 1, kNormal));
  tErdRect* hollow = Place(new tErdRect(0, {300, 100, 60, 40}, 1, kNormal));
  hollow->ToggleShapeFlag();
  tErdOval* oval = Place(new tErdOval(0, {100, 300, 60, 40}, 1, kNormal));
  oval->ToggleShapeFlag();
  tErdPoly* line = Place(new tErdPoly(0, {300, 300}, {360, 340}, 1, kNormal));
  struct Case {
    const char* what;
    tErdObj* shape;
    bool select;
    tLocation point;
    bool hit;
  };
  const std::vector<Case> cases = {
      {"filled rectangle inside", filled, false, {130, 120}, true},
      {"filled rectangle outside", filled, false, {170, 120}, false},
      {"hollow rectangle inside", hollow, false, {330, 120}, false},
      {"hollow rectangle near its edge", hollow, false, {302, 120}, true},
      {"hollow rectangle just outside its edge", hollow, false, {297, 120}, true},
      {"selected hollow rectangle inside", hollow, true, {330, 120}, true},
      {"hollow oval near a corner, outside the curve", oval, false, {101, 301}, true},
      {"hollow oval in the middle", oval, false, {130, 320}, false},
      {"line on it", line, false, {330, 320}, true},
      {"line within 4", line, false, {333, 318}, true},
      {"line far from it", line, false, {300, 340}, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    test.shape->SetState(test.select ? kSelected : kNormal);
    EXPECT_EQ(test.shape->ContainsPoint(test.point), test.hit);
    test.shape->SetState(kNormal);
  }
}

TEST_F(ErdShapesTest, NewShapesAreFilledAndFillTogglesFromTheMenu) {
  tErdRect* rect = Place(new tErdRect(0, {10, 10, 40, 30}, 1 | 4, kNormal));
  tErdOval* oval = Place(new tErdOval(0, {100, 10, 40, 30}, 0, kNormal));
  EXPECT_EQ(rect->GetFlags(), 1u | 2u | 4u);
  EXPECT_TRUE(rect->GetRectangle()->IsFilled());
  EXPECT_TRUE(rect->GetRectangle()->IsRounded());
  EXPECT_TRUE(oval->GetEllipse()->IsFilled());

  for (tErdAreaShape* shape : std::vector<tErdAreaShape*>{rect, oval}) {
    tPopUpMenu* menu = shape->GetContextMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(std::string(menu->GetItemText(1, true).Str()), "&Fill");
    const UINT checked = GetMenuState(menu->GetHandle(), 0, MF_BYPOSITION) & MF_CHECKED;
    EXPECT_NE(checked, 0u);
    diagram->SetModified(false);
    ASSERT_TRUE(menu->HandleCommand(GetMenuItemID(menu->GetHandle(), 0)));
    EXPECT_EQ(shape->GetFlags() & kShapeFilled, 0u);
    EXPECT_TRUE(diagram->IsModified());
    EXPECT_EQ(GetMenuState(menu->GetHandle(), 0, MF_BYPOSITION) & MF_CHECKED, 0u);
    tErdObj::SetMenuObject(nullptr);
  }
  EXPECT_FALSE(rect->GetRectangle()->IsFilled());
  EXPECT_TRUE(rect->GetRectangle()->IsRounded());
  EXPECT_FALSE(oval->GetEllipse()->IsFilled());
}

TEST_F(ErdShapesTest, MenusOfferTheirItemsAndCheckThePenWidth) {
  tErdRect* rect = Place(new tErdRect(0, {10, 10, 40, 30}, 1, kNormal));
  tErdPoly* line = Place(new tErdPoly(0, {100, 10}, {150, 40}, 1, kNormal));
  const auto texts = [](tPopUpMenu* menu) {
    std::vector<std::string> all;
    for (int32_t position = 1; position <= menu->GetItemCount(); ++position)
      all.push_back(menu->IsSeparator(position, true) ? "-" : menu->GetItemText(position, true).Str());
    return all;
  };
  tPopUpMenu* shapes = rect->GetContextMenu();
  EXPECT_EQ(texts(shapes),
            (std::vector<std::string>{"&Fill", "Fill &Color...", "&Line Color...", "&Delete", "Line &Width",
                                      "&Use Defaults", "-", "Send &To", "-", "&Align..."}));
  tPopUpMenu* lines = line->GetContextMenu();
  EXPECT_EQ(texts(lines), (std::vector<std::string>{"&Line Color...", "Line &Width", "&Delete",
                                                    "&Use Defaults", "-", "Send &To"}));
  EXPECT_EQ(tErdObj::MenuObject(), line);

  // The width sub-menu checks the pen's width: 1 from the table, 3 from an own pen, none for 0.
  const auto checkedWidths = [](tPopUpMenu* menu) {
    HMENU widths = GetSubMenu(menu->GetHandle(), 4);
    std::string marks;
    for (int position = 0; position < 4; ++position)
      marks += (GetMenuState(widths, position, MF_BYPOSITION) & MF_CHECKED) ? 'x' : '.';
    return marks;
  };
  EXPECT_EQ(checkedWidths(rect->GetContextMenu()), "x...");
  tRef<tPen> wide(new tPen(kShapeInk, PS_SOLID, 3));
  rect->SetStyle(tErdGraphicObj::kPenIndex, wide.Get(), false);
  EXPECT_EQ(checkedWidths(rect->GetContextMenu()), "..x.");
  tRef<tPen> hair(new tPen(kShapeInk, PS_SOLID, 0));
  rect->SetStyle(tErdGraphicObj::kPenIndex, hair.Get(), false);
  EXPECT_EQ(checkedWidths(rect->GetContextMenu()), "....");

  // Choosing "&2" gives the line a pen of width 2 in its colour and checks that item alone.
  tPopUpMenu* lineMenu = line->GetContextMenu();
  HMENU lineWidths = GetSubMenu(lineMenu->GetHandle(), 1);
  ASSERT_TRUE(lineMenu->HandleCommand(GetMenuItemID(lineWidths, 1)));
  auto* pen = dynamic_cast<tPen*>(line->GetStyle(tErdGraphicObj::kPenIndex));
  ASSERT_NE(pen, nullptr);
  EXPECT_EQ(pen->GetWidth(), 2);
  EXPECT_EQ(pen->GetColor(), kShapeInk);
  EXPECT_NE(line->GetOwnStyle(tErdGraphicObj::kPenIndex), nullptr);
  EXPECT_NE(GetMenuState(lineWidths, 1, MF_BYPOSITION) & MF_CHECKED, 0u);
  EXPECT_EQ(GetMenuState(lineWidths, 0, MF_BYPOSITION) & MF_CHECKED, 0u);
  tErdObj::SetMenuObject(nullptr);
}

TEST_F(ErdShapesTest, DefaultsFollowTheTableOwnStylesDoNot) {
  tErdRect* rect = Place(new tErdRect(0, {10, 10, 40, 30}, 1, kNormal));
  EXPECT_EQ(rect->GetState().GetPen(), styles->GetResource(27));
  EXPECT_TRUE(rect->OnResourceChanged(27));
  EXPECT_TRUE(rect->OnResourceChanged(28));
  EXPECT_FALSE(rect->OnResourceChanged(25));
  // The pen's width 1 grows the bounds by 1 on every side.
  EXPECT_EQ(rect->GetBox(), (tRect{9, 9, 42, 32}));

  tRef<tBrush> own(new tBrush(RGB(1, 2, 3), tBrush::kSolid));
  diagram->SetModified(false);
  rect->SetStyle(28, own.Get(), false);
  EXPECT_TRUE(diagram->IsModified());
  EXPECT_EQ(rect->GetState().GetBrush(), own.Get());
  EXPECT_FALSE(rect->OnResourceChanged(28));
  rect->SetStyle(29, own.Get(), false);  // not a shape's index: nothing
  EXPECT_EQ(rect->GetOwnStyle(29), nullptr);

  rect->UseDefaultStyles(nullptr, 0);
  EXPECT_EQ(rect->GetOwnStyle(28), nullptr);
  EXPECT_EQ(rect->GetState().GetBrush(), styles->GetResource(28));
  EXPECT_TRUE(rect->OnResourceChanged(28));

  rect->LoadStyles();
  EXPECT_EQ(rect->GetOwnStyle(27), styles->GetResource(27));
  EXPECT_EQ(rect->GetOwnStyle(28), styles->GetResource(28));
}

TEST_F(ErdShapesTest, ResizeStopsAtTheMinimumSize) {
  ShowCanvas();
  tErdRect* rect = Place(new tErdRect(0, {100, 100, 60, 40}, 1, kNormal));
  rect->SetMinSize({10, 10});
  Repaint();
  Mouse(WM_LBUTTONDOWN, {120, 120}, MK_LBUTTON);  // selects it
  Mouse(WM_LBUTTONUP, {120, 120});
  ASSERT_EQ(rect->GetObjectState(), kSelected);
  // The bottom-right handle, dragged in by (20, 20), then to 7 x 7, which the minimum refuses.
  const tLocation corner{159, 139};
  // (The first step of a drag makes the band; the later ones move its handle.)
  Drag(corner, {corner, {corner.x - 20, corner.y - 20}, {106, 106}});
  EXPECT_EQ(rect->GetObjectState(), kSelected);
  EXPECT_EQ(rect->GetShapeRect(), (tRect{0, 0, 40, 20}));
  EXPECT_EQ(rect->GetPosition(), (tLocation{100, 100}));
  // A second resize that gives the handle back to its place gives the size back: the band starts
  // from the rectangle itself, not from its bounds widened by the pen.
  Drag({139, 119}, {{139, 119}, {150, 130}, {159, 139}});
  EXPECT_EQ(rect->GetShapeRect(), (tRect{0, 0, 60, 40}));
  EXPECT_EQ(rect->GetPosition(), (tLocation{100, 100}));
  EXPECT_EQ(rect->GetSizingBand(), nullptr);
  EXPECT_EQ(rect->GetActiveHandle(), kNoHandle);
}

TEST_F(ErdShapesTest, DraggingALineEndKeepsTheOtherEnd) {
  ShowCanvas();
  struct Case {
    const char* what;
    bool dragEnd;  // the bottom-right end; else the top-left one
    tLocation to;
    tLocation start;
    tLocation end;
  };
  const std::vector<Case> cases = {
      {"bottom-right end moved", true, {250, 180}, {100, 100}, {250, 180}},
      {"top-left end moved", false, {60, 140}, {200, 150}, {60, 140}},
      {"end dropped next to the other", true, {102, 97}, {100, 100}, {108, 92}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    tErdPoly* line = Place(new tErdPoly(0, {100, 100}, {200, 150}, 1, kNormal));
    Repaint();
    Mouse(WM_LBUTTONDOWN, {150, 125}, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, {150, 125});
    ASSERT_EQ(line->GetObjectState(), kSelected);
    ASSERT_NE(line->GetLineMarks(), nullptr);
    Drag(test.dragEnd ? tLocation{200, 150} : tLocation{100, 100}, {{170, 170}, test.to});
    EXPECT_EQ(line->GetObjectState(), kSelected);
    EXPECT_EQ(line->GetStart(), test.start);
    EXPECT_EQ(line->GetEnd(), test.end);
    diagram->RemoveObject(line);
  }
}

TEST_F(ErdShapesTest, ShortLineEndsAreLengthened) {
  struct Case {
    tLocation stored;
    tLocation read;
  };
  for (const Case& test : std::vector<Case>{{{3, -2}, {8, -8}},
                                            {{0, 0}, {8, 8}},
                                            {{-7, 7}, {-8, 8}},
                                            {{20, 1}, {20, 1}},
                                            {{0, -8}, {0, -8}}}) {
    SCOPED_TRACE(std::to_string(test.stored.x) + ", " + std::to_string(test.stored.y));
    tRef<tErdPoly> line(new tErdPoly(0, {10, 20}, {10 + test.stored.x, 20 + test.stored.y}, 1, kNormal));
    tTempFolder folder;
    tRef<tErdPoly> read(new tErdPoly);
    ASSERT_TRUE(read_record(*read, written_record(*line, folder), folder));
    EXPECT_EQ(read->GetLine()->GetFirst(), (tLocation{0, 0}));
    EXPECT_EQ(read->GetLine()->GetSecond(), test.read);
    EXPECT_EQ(read->GetPosition(), (tLocation{10, 20}));
  }
}

TEST_F(ErdShapesTest, RecordsRoundTripAndEveryCutFails) {
  tRef<tPen> pen(new tPen(RGB(10, 20, 30), PS_DOT, 2));
  tRef<tBrush> brush(new tBrush(RGB(40, 50, 60), tBrush::kSolid));
  tRef<tErdRect> plain(new tErdRect(0, {-5, 70000, 33, 44}, 1 | 4, kNormal));
  tRef<tErdRect> styled(new tErdRect(0, {5, 6, 7, 8}, 1, kNormal));
  styled->SetStyle(27, pen.Get(), false);
  styled->SetStyle(28, brush.Get(), false);
  tRef<tErdOval> oval(new tErdOval(0, {1, 2, 300, 400}, 1, kNormal));
  oval->SetStyle(28, brush.Get(), false);
  tRef<tErdPoly> line(new tErdPoly(0, {50, 60}, {-40, 90}, 1, kNormal));
  line->SetStyle(27, pen.Get(), false);
  expect_record_round_trip(*plain, [] { return new tErdRect; });
  expect_record_round_trip(*styled, [] { return new tErdRect; });
  expect_record_round_trip(*oval, [] { return new tErdOval; });
  expect_record_round_trip(*line, [] { return new tErdPoly; });

  // What comes back: the round flag in the display flags, the geometry, the own styles.
  tTempFolder folder;
  tRef<tErdRect> read(new tErdRect);
  ASSERT_TRUE(read_record(*read, written_record(*styled, folder), folder));
  EXPECT_EQ(read->GetPosition(), (tLocation{5, 6}));
  EXPECT_EQ(read->GetShapeRect(), (tRect{0, 0, 7, 8}));
  auto* readPen = dynamic_cast<tPen*>(read->GetOwnStyle(27));
  ASSERT_NE(readPen, nullptr);
  EXPECT_EQ(readPen->GetWidth(), 2);
  EXPECT_EQ(readPen->GetColor(), RGB(10, 20, 30));
  tRef<tErdRect> rounded(new tErdRect);
  ASSERT_TRUE(read_record(*rounded, written_record(*plain, folder), folder));
  EXPECT_EQ(rounded->GetFlags() & kShapeRounded, kShapeRounded);
  EXPECT_EQ(rounded->GetOwnStyle(27), nullptr);
}

TEST_F(ErdShapesTest, RecordGeometryIsYBeforeXAndSixteenBitInOldFiles) {
  tTempFolder folder;
  // Kind, x, y (16-bit), flags, state, key; no pen, no brush; y, x, width, height (16-bit).
  std::vector<char> bytes;
  const auto put = [&](int64_t value, int size) {
    for (int at = 0; at < size; ++at) bytes.push_back(static_cast<char>((value >> (8 * at)) & 0xFF));
  };
  put(kErdRect, 4);
  put(15, 2);
  put(25, 2);
  put(3, 4);
  put(1, 2);
  put(0, 4);
  put(0, 1);
  put(0, 1);
  for (int16_t value : {-3, 4, 50, 60}) put(value, 2);
  tRef<tErdRect> read(new tErdRect);
  ASSERT_TRUE(read_record(*read, bytes, folder, true));
  EXPECT_EQ(read->GetPosition(), (tLocation{15, 25}));
  EXPECT_EQ(read->GetShapeRect(), (tRect{4, -3, 50, 60}));
  // The same bytes are too short for the current format.
  tRef<tErdRect> current(new tErdRect);
  EXPECT_FALSE(read_record(*current, bytes, folder, false));
}

TEST_F(ErdShapesTest, DrawnAtFullAndHalfSize) {
  for (const int32_t zoom : {1, 0}) {
    SCOPED_TRACE(zoom == 1 ? "100 %" : "50 %");
    ShowCanvas(zoom);
    // Device pixels of diagram coordinates (the same mapping in x and y here).
    const auto device = [&](int32_t logical) { return canvas->DiagramToWindowPoint({logical, logical}).x; };
    Place(new tErdRect(0, {20, 20, 100, 60}, 1, kNormal));
    Place(new tErdRect(0, {160, 20, 100, 60}, 1 | 4, kNormal));
    tErdRect* hollow = Place(new tErdRect(0, {300, 20, 80, 60}, 1, kNormal));
    hollow->ToggleShapeFlag();
    Place(new tErdOval(0, {20, 120, 100, 60}, 1, kNormal));
    std::vector<tErdPoly*> lines;
    for (int32_t width = 1; width <= 4; ++width) {
      tErdPoly* line = Place(new tErdPoly(0, {160, 110 + 20 * width}, {360, 110 + 20 * width}, 1, kNormal));
      tRef<tPen> pen(new tPen(kShapeInk, PS_SOLID, width));
      line->SetStyle(27, pen.Get(), false);
      lines.push_back(line);
    }
    Repaint();
    Grab(zoom == 1 ? "free_shapes_100" : "free_shapes_50");
    const COLORREF paper = Background();

    // The filled rectangle: its left edge in the ink, its inside in the fill.
    EXPECT_EQ(At(device(20), device(50)), kShapeInk);
    EXPECT_EQ(At(device(70), device(50)), kShapeFill);
    EXPECT_EQ(At(device(20) - 2, device(50)), paper);
    // The rounded one leaves its corner empty; its edge middle is drawn.
    EXPECT_EQ(At(device(160), device(20)), paper);
    EXPECT_EQ(At(device(160), device(50)), kShapeInk);
    EXPECT_EQ(At(device(210), device(50)), kShapeFill);
    // The hollow one shows the canvas inside.
    EXPECT_EQ(At(device(300), device(50)), kShapeInk);
    EXPECT_EQ(At(device(340), device(50)), paper);
    // The oval: filled in the middle, empty in its box's corner.
    EXPECT_EQ(At(device(70), device(150)), kShapeFill);
    EXPECT_EQ(At(device(20) + 2, device(120) + 2), paper);
    // Lines of widths 1 to 4 are drawn at their rows.
    for (int32_t width = 1; width <= 4; ++width)
      EXPECT_EQ(At(device(260), device(110 + 20 * width)), kShapeInk);
    for (tErdPoly* line : lines) diagram->RemoveObject(line);
    canvas->Kill();
    frame->Kill();
    canvas.Reset(nullptr);
    frame.Reset(nullptr);
    diagram->Cleanup();
    diagram.Reset(new tTestErd(nullptr, styles.Get()));
  }
}

TEST_F(ErdShapesTest, SelectionMarksAndMoveOutline) {
  ShowCanvas();
  tErdRect* rect = Place(new tErdRect(0, {100, 100, 60, 40}, 1, kNormal));
  Repaint();
  Mouse(WM_LBUTTONDOWN, {120, 120}, MK_LBUTTON);
  Mouse(WM_LBUTTONUP, {120, 120});
  ASSERT_NE(rect->GetMarks(), nullptr);
  Repaint();
  Grab("free_shape_selected");
  // The handles invert the screen at the corners of the bounds (grown by the pen's width).
  EXPECT_NE(At(97, 97), Background());
  EXPECT_NE(At(161, 141), Background());
  EXPECT_EQ(At(95, 95), Background());
  int32_t cursor = 0;
  EXPECT_TRUE(rect->HitHandle({99, 99}, cursor));
  EXPECT_FALSE(rect->HitHandle({130, 120}, cursor));
  tRect marks;
  rect->GetMarksBounds(marks);
  EXPECT_LE(marks.x, 99);

  // A move: the dotted outline goes with the mouse; the shape lands where it was dropped.
  Drag({120, 120}, {{140, 130}, {160, 150}});
  EXPECT_EQ(rect->GetPosition(), (tLocation{140, 130}));
  EXPECT_EQ(rect->GetObjectState(), kSelected);
  rect->SetState(kNormal);
  EXPECT_EQ(rect->GetMarks(), nullptr);
  rect->GetMarksBounds(marks);
  EXPECT_EQ(marks, (tRect{0, 0, 1, 1}));
}

}  // namespace

}  // namespace erd_shapes_test
