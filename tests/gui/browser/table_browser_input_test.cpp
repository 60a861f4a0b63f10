// The table grid driven by keys, mouse, wheel and scroll bars: the key table, hit zones, column
// moves and resizes, a refused commit, type-ahead, and two grids on one source.

#include <gtest/gtest.h>

#include <functional>

#include "gui/event.h"
#include "gui/key_stroke.h"
#include "tests/gui/browser/grid_fixture.h"

namespace table_browser_input_test {

namespace {

// Puts the cursor on a record and a field (the positions equal the fields after ReloadFields).
void place(tGrid& grid, int32_t record, int32_t field) {
  grid.grid->GoToRecord(record);
  grid.grid->GoToField(field);
}

bool key(tGrid& grid, uint16_t code, uint32_t character = 0) {
  tEvent event(WM_KEYDOWN, code & 0xFF, 0, grid.grid);
  return grid.grid->OnKeyDown(tKeyStroke::Make(code, character), &event);
}

TEST(TableBrowserKeysTest, KeyTableInEditMode) {
  struct tCase {
    const char* name;
    uint16_t code;
    int32_t record, field;  // start
    int32_t expectRecord, expectField;
    const char* commit;  // the EndCellEdit the move asked first
  };
  const int32_t rows = tGrid(make_fields(6, 80), 100, 640, 400).grid->GetRowCount();
  const tCase cases[] = {
      {"Tab", 0x09, 1, 1, 1, 2, "EndCellEdit store"},
      {"Tab on the last column wraps", 0x09, 1, 6, 1, 1, "EndCellEdit store"},
      {"Right", 0x27, 1, 3, 1, 4, "EndCellEdit store"},
      {"Shift+Tab on column 1 wraps", 0x109, 1, 1, 1, 6, "EndCellEdit store"},
      {"Left", 0x25, 1, 3, 1, 2, "EndCellEdit store"},
      {"Home", 0x24, 3, 4, 3, 1, "EndCellEdit store"},
      {"End", 0x23, 3, 2, 3, 6, "EndCellEdit store"},
      {"Enter while editing", 0x0D, 2, 2, 2, 3, "EndCellEdit store"},
      {"Down", 0x28, 1, 2, 2, 2, "EndCellEdit store leaving"},
      {"Up", 0x26, 3, 2, 2, 2, "EndCellEdit store leaving"},
      {"Up on the first record", 0x26, 1, 1, 1, 1, "EndCellEdit store leaving"},
      {"Page Down", 0x22, 1, 1, rows, 1, "EndCellEdit store leaving"},
      {"Page Up", 0x21, 5, 3, 1, 3, "EndCellEdit store leaving"},
      {"Page Down near the end", 0x22, 95, 1, 100, 1, "EndCellEdit store leaving"},
      {"Down on the last record", 0x28, 100, 1, 100, 1, "EndCellEdit store leaving"},
      {"Ctrl+End", 0x223, 1, 2, 100, 2, "EndCellEdit store leaving"},
      {"Ctrl+Home", 0x224, 50, 2, 1, 2, "EndCellEdit store leaving"},
  };
  for (const tCase& c : cases) {
    tGrid grid(make_fields(6, 80), 100, 640, 400);
    place(grid, c.record, c.field);
    grid.grid->BeginEdit();
    ASSERT_TRUE(grid.client->EditorOpen()) << c.name;
    grid.client->Forget();
    EXPECT_TRUE(key(grid, c.code)) << c.name;
    EXPECT_EQ(grid.grid->GetCurrentRecord(), c.expectRecord) << c.name;
    EXPECT_EQ(grid.grid->GetCurrentField(), c.expectField) << c.name;
    const auto commits = grid.client->CallsOf("EndCellEdit");
    ASSERT_EQ(commits.size(), 1u) << c.name;
    EXPECT_EQ(commits[0], c.commit) << c.name;
    // The editor follows the cursor.
    const auto opened = grid.client->CallsOf("BeginCellEdit");
    ASSERT_FALSE(opened.empty()) << c.name;
    EXPECT_EQ(opened.back(),
              "BeginCellEdit " + std::to_string(c.expectRecord) + " " + std::to_string(c.expectField))
        << c.name;
  }
}

TEST(TableBrowserKeysTest, ColumnPagesScrollWideColumns) {
  // Ten columns of 150 pixels in 400: Ctrl+Right pages to the columns after the visible ones,
  // Ctrl+Left back; End shows the last column aligned to the right edge.
  tGrid grid(make_fields(10, 150), 30, 400, 300);
  EXPECT_TRUE(grid.grid->HasHorizontalBar());
  const int32_t lastVisible = grid.grid->GetLastVisibleColumn();
  key(grid, 0x227);
  EXPECT_EQ(grid.grid->GetFirstVisibleColumn(), lastVisible + 1);
  EXPECT_EQ(grid.grid->GetCurrentColumn(), lastVisible + 1);
  key(grid, 0x225);
  EXPECT_EQ(grid.grid->GetCurrentColumn(), 1);
  key(grid, 0x23);
  EXPECT_EQ(grid.grid->GetCurrentColumn(), 10);
  EXPECT_EQ(grid.grid->GetLastVisibleColumn(), 10);
  const tBrowserColumn* last = grid.grid->GetColumn(10);
  const tRect data = grid.grid->GetDataArea();
  EXPECT_LE(last->area.x + last->area.width, data.x + data.width);
  EXPECT_GE(last->area.x + last->area.width, data.x + data.width - 2);
  key(grid, 0x24);
  EXPECT_EQ(grid.grid->GetFirstVisibleColumn(), 1);
}

TEST(TableBrowserKeysTest, AColumnWiderThanTheDataAreaShowsFromItsLeftEdge) {
  auto fields = make_fields(3, 80);
  fields[1].width = 500;
  tGrid grid(fields, 10, 300, 200);
  key(grid, 0x27);
  EXPECT_EQ(grid.grid->GetCurrentColumn(), 2);
  EXPECT_EQ(grid.grid->GetFirstVisibleColumn(), 2);
  EXPECT_EQ(grid.grid->GetColumn(2)->area.x, grid.grid->GetDataArea().x + 1);
  grid.Repaint();
  grid.Grab("table_browser_wide_column");
}

TEST(TableBrowserKeysTest, ARefusedCommitLeavesEverythingAsItWas) {
  tGrid grid(make_fields(10, 150), 100, 400, 300);
  place(grid, 5, 2);
  grid.grid->BeginEdit();
  grid.client->refuseValues = true;
  const std::vector<std::pair<const char*, std::function<void()>>> moves = {
      {"LineUp", [&] { grid.grid->LineUp(); }},
      {"LineDown", [&] { grid.grid->LineDown(); }},
      {"PageUp", [&] { grid.grid->PageUp(); }},
      {"PageDown", [&] { grid.grid->PageDown(); }},
      {"FirstRecord", [&] { grid.grid->FirstRecord(); }},
      {"LastRecord", [&] { grid.grid->LastRecord(); }},
      {"ColumnLeft", [&] { grid.grid->ColumnLeft(); }},
      {"ColumnRight", [&] { grid.grid->ColumnRight(); }},
      {"FirstColumn", [&] { grid.grid->FirstColumn(); }},
      {"LastColumn", [&] { grid.grid->LastColumn(); }},
      {"PageLeft", [&] { grid.grid->PageLeft(); }},
      {"PageRight", [&] { grid.grid->PageRight(); }},
      {"Tab", [&] { key(grid, 0x09); }},
      {"GoToRecord", [&] { grid.grid->GoToRecord(60); }},
      {"GoToField", [&] { grid.grid->GoToField(7); }},
      {"InsertRecord", [&] { grid.grid->InsertRecord(); }},
      {"Click",
       [&] {
         const tRect cell = grid.grid->GetCellArea(3, 1);
         grid.Send(WM_LBUTTONDOWN, MK_LBUTTON, cell.x + 5, cell.y + 3);
         grid.Send(WM_LBUTTONUP, 0, cell.x + 5, cell.y + 3);
       }},
      {"Scroll line", [&] { SendMessageA(grid.grid->GetHandle(), WM_VSCROLL, SB_LINEDOWN, 0); }},
      {"Thumb",
       [&] { SendMessageA(grid.grid->GetHandle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 80), 0); }},
      {"Wheel", [&] { SendMessageA(grid.grid->GetHandle(), WM_MOUSEWHEEL, MAKEWPARAM(0, 0xFF88), 0); }},
  };
  std::vector<int32_t> rows;
  for (int32_t r = 0; r <= grid.grid->GetRowCount(); ++r) rows.push_back(grid.grid->GetRowRecord(r));
  const auto cursor = grid.Cursor();
  const int32_t firstVisible = grid.grid->GetFirstVisibleColumn();
  const int32_t count = grid.client->GetRecordCount();
  for (const auto& [name, move] : moves) {
    move();
    pump_messages();
    EXPECT_EQ(grid.Cursor(), cursor) << name;
    EXPECT_EQ(grid.grid->GetFirstVisibleColumn(), firstVisible) << name;
    for (int32_t r = 0; r <= grid.grid->GetRowCount(); ++r)
      EXPECT_EQ(grid.grid->GetRowRecord(r), rows[r]) << name;
    EXPECT_TRUE(grid.client->EditorOpen()) << name;
    EXPECT_EQ(grid.client->GetRecordCount(), count) << name;
  }
}

TEST(TableBrowserKeysTest, TypingSearchesOutsideEditModeOnly) {
  tGrid grid(make_fields(3), 10, 300, 200);
  struct tCase {
    uint32_t character;
    bool search;
  };
  const tCase cases[] = {{0, false},    {'a', true},   {'7', true}, {'@', true},  {'~', false},
                         {0x100, true}, {0xD7, false}, {' ', true}, {'\\', true}, {0x4E2D, true}};
  for (const tCase& c : cases) EXPECT_EQ(grid.grid->IsSearchKey(c.character), c.search) << c.character;

  key(grid, 'A', 'a');
  EXPECT_EQ(grid.client->CallsOf("SearchByTyping"), std::vector<std::string>{"SearchByTyping 97"});
  EXPECT_TRUE(grid.client->CallsOf("BeginCellEdit").empty());
  grid.grid->BeginEdit();
  grid.client->Forget();
  key(grid, 'A', 'a');
  EXPECT_TRUE(grid.client->CallsOf("SearchByTyping").empty());
}

TEST(TableBrowserKeysTest, EscapeCancelsAnEditElseGoesToTheParent) {
  tGrid grid(make_fields(3), 10, 300, 200);
  EXPECT_FALSE(key(grid, 0x1B));  // nobody above takes it
  grid.grid->BeginEdit();
  EXPECT_TRUE(grid.client->EditorOpen());
  EXPECT_TRUE(key(grid, 0x1B));
  EXPECT_EQ(grid.client->CallsOf("EndCellEdit"), std::vector<std::string>{"EndCellEdit discard"});
  EXPECT_EQ(grid.client->EditingBrowser(), nullptr);
}

TEST(TableBrowserKeysTest, PostedKeysReachTheGrid) {
  tGrid grid(make_fields(3), 10, 300, 200);
  grid.grid->SetFocus();
  pump_messages();
  win32_post_input(grid.grid->GetHandle(), WM_KEYDOWN, VK_DOWN, 0);
  win32_post_input(grid.grid->GetHandle(), WM_KEYDOWN, VK_RIGHT, 0);
  pump_messages();
  EXPECT_EQ(grid.Cursor(), std::make_pair(2, 2));
}

TEST(TableBrowserScrollTest, ScrollBarsAndWheel) {
  tGrid grid(make_fields(6, 80), 100, 640, 400);
  HWND window = grid.grid->GetHandle();
  SendMessageA(window, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(grid.grid->GetCurrentRecord(), 2);
  SendMessageA(window, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 50), 0);
  EXPECT_EQ(grid.grid->GetCurrentRecord(), 51);
  EXPECT_EQ(GetScrollPos(window, SB_VERT), 50);
  SendMessageA(window, WM_VSCROLL, SB_THUMBTRACK, 0);
  EXPECT_EQ(grid.grid->GetCurrentRecord(), 51);
  SendMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-240)), 0);  // towards the user
  EXPECT_EQ(grid.grid->GetCurrentRecord(), 53);
  SendMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
  EXPECT_EQ(grid.grid->GetCurrentRecord(), 52);
  SendMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT, 120), 0);
  EXPECT_EQ(grid.grid->GetCurrentColumn(), 2);
  SendMessageA(window, WM_HSCROLL, SB_LINERIGHT, 0);
  EXPECT_EQ(grid.grid->GetCurrentColumn(), 3);
}

TEST(TableBrowserMouseTest, HitZonesOfTheTitles) {
  enum tZone { kResize, kMove, kSort };
  struct tCase {
    int32_t dx;  // from the right edge of column 2
    bool title;  // else in the first row
    tZone zone;
  };
  const tCase cases[] = {{-3, true, kMove}, {-2, true, kResize}, {0, true, kResize},   {2, true, kResize},
                         {3, true, kMove},  {-30, true, kSort},  {-1, false, kResize}, {2, false, kResize}};
  for (const tCase& c : cases) {
    tGrid grid(make_fields(4, 80), 10, 640, 300);
    const tBrowserColumn* column = grid.grid->GetColumn(2);
    const int32_t x = column->area.x + column->area.width + c.dx;
    const int32_t y = c.title ? grid.grid->GetTitleArea().y + 5 : grid.grid->GetRowArea(1).y + 3;
    grid.Send(WM_LBUTTONDOWN, MK_LBUTTON, x, y);
    EXPECT_EQ(grid.grid->IsResizingColumn(), c.zone == kResize) << c.dx;
    EXPECT_EQ(grid.grid->IsMovingColumn(), c.zone == kMove) << c.dx;
    EXPECT_EQ(grid.client->CallsOf("SortOnField").size(), c.zone == kSort ? 1u : 0u) << c.dx;
    grid.Send(WM_LBUTTONUP, 0, x, y);
    EXPECT_FALSE(grid.grid->IsResizingColumn() || grid.grid->IsMovingColumn());
  }
  // Sorting twice on one field flips the direction; right of the last title nothing happens.
  tGrid grid(make_fields(4, 80), 10, 640, 300);
  const int32_t y = grid.grid->GetTitleArea().y + 5;
  const tRect title = grid.grid->GetTitleCell(3);
  for (int i = 0; i < 2; ++i) {
    grid.Send(WM_LBUTTONDOWN, MK_LBUTTON, title.x + 30, y);
    grid.Send(WM_LBUTTONUP, 0, title.x + 30, y);
  }
  EXPECT_EQ(grid.client->GetSortField(), 3);
  EXPECT_TRUE(grid.client->IsSortDescending());
  grid.client->Forget();
  grid.Send(WM_LBUTTONDOWN, MK_LBUTTON, 600, y);
  EXPECT_TRUE(grid.client->CallsOf("SortOnField").empty());
}

TEST(TableBrowserMouseTest, ColumnMoveAndItsXorRectangle) {
  tGrid grid(make_fields(4, 80), 10, 640, 300);
  grid.Repaint();
  const std::vector<uint32_t> before = grid.Pixels();
  const tRect first = grid.grid->GetTitleCell(1);
  const int32_t y = first.y + 5;
  // A drag onto itself changes nothing and leaves the pixels as they were.
  grid.Send(WM_LBUTTONDOWN, MK_LBUTTON, first.x + 3, y);
  ASSERT_TRUE(grid.grid->IsMovingColumn());
  EXPECT_NE(grid.Pixels(), before);
  grid.Grab("table_browser_column_drag");
  grid.Send(WM_LBUTTONUP, 0, first.x + 3, y);
  EXPECT_EQ(grid.Pixels(), before);
  tNumList order(false);
  grid.grid->GetFieldOrder(order);
  EXPECT_EQ(order.Get(0), 1);

  // Dragged into column 3: the column goes to position 3.
  const tRect data = grid.grid->GetDataArea();
  grid.Send(WM_LBUTTONDOWN, MK_LBUTTON, first.x + 3, y);
  const tRect third = grid.grid->GetCellArea(1, 3);
  grid.Send(WM_MOUSEMOVE, MK_LBUTTON, third.x + 20, data.y + 40);
  grid.Send(WM_LBUTTONUP, 0, third.x + 20, data.y + 40);
  grid.grid->GetFieldOrder(order);
  ASSERT_EQ(order.Count(), 4);
  EXPECT_EQ(order.Get(0), 2);
  EXPECT_EQ(order.Get(1), 3);
  EXPECT_EQ(order.Get(2), 1);
  EXPECT_EQ(order.Get(3), 4);
  EXPECT_EQ(grid.grid->GetCurrentField(), 1);
}

TEST(TableBrowserMouseTest, AColumnDraggedPastTheRightEdgeStepsAndScrolls) {
  tGrid grid(make_fields(8, 150), 10, 400, 300);
  const tRect first = grid.grid->GetTitleCell(1);
  const tRect data = grid.grid->GetDataArea();
  const int32_t y = first.y + 5;
  grid.Send(WM_LBUTTONDOWN, MK_LBUTTON, first.x + 3, y);
  // Each move of at least the square root of 5 pixels outside the rows steps the target once.
  int32_t x = data.x + data.width + 5;
  for (int i = 0; i < 4; ++i, x += 3) grid.Send(WM_MOUSEMOVE, MK_LBUTTON, x, y);
  grid.Send(WM_MOUSEMOVE, MK_LBUTTON, x - 2, y);  // too small a move
  EXPECT_GE(grid.grid->GetLastVisibleColumn(), 5);
  grid.Send(WM_LBUTTONUP, 0, x, y);
  tNumList order(false);
  grid.grid->GetFieldOrder(order);
  EXPECT_EQ(order.Get(4), 1);
  EXPECT_EQ(order.Get(0), 2);
  EXPECT_FALSE(grid.grid->IsMovingColumn());
}

TEST(TableBrowserMouseTest, ColumnResizeWiderAndBelowTheSmallestWidth) {
  tGrid grid(make_fields(4, 80), 10, 640, 300);
  const int32_t y = grid.grid->GetTitleArea().y + 5;
  const tBrowserColumn* second = grid.grid->GetColumn(2);
  const int32_t edge = second->area.x + second->area.width;
  grid.Send(WM_LBUTTONDOWN, MK_LBUTTON, edge, y);
  grid.Send(WM_MOUSEMOVE, MK_LBUTTON, edge + 30, y);
  grid.Send(WM_LBUTTONUP, 0, edge + 30, y);
  EXPECT_EQ(grid.grid->GetColumn(2)->area.width, 110);
  EXPECT_EQ(grid.grid->GetColumn(3)->area.x, grid.grid->GetColumn(2)->area.x + 111);
  EXPECT_EQ(grid.grid->GetCurrentColumn(), 2);

  // Narrower than 20 pixels: the field is hidden.
  const tBrowserColumn* third = grid.grid->GetColumn(3);
  const int32_t thirdEdge = third->area.x + third->area.width;
  grid.Send(WM_LBUTTONDOWN, MK_LBUTTON, thirdEdge, y);
  grid.Send(WM_MOUSEMOVE, MK_LBUTTON, third->area.x + 10, y);
  grid.Send(WM_LBUTTONUP, 0, third->area.x + 10, y);
  EXPECT_EQ(grid.grid->GetColumnCount(), 3);
  EXPECT_TRUE(grid.grid->IsFieldHidden(3));
}

TEST(TableBrowserMouseTest, ClicksOnCellsAndOnEmptyRows) {
  tGrid grid(make_fields(4, 80), 3, 640, 300);
  const tRect cell = grid.grid->GetCellArea(3, 2);
  grid.Send(WM_LBUTTONDOWN, MK_LBUTTON, cell.x + 5, cell.y + 3);
  grid.Send(WM_LBUTTONUP, 0, cell.x + 5, cell.y + 3);
  EXPECT_EQ(grid.Cursor(), std::make_pair(3, 2));
  // Below the last record: the grid only takes the focus.
  grid.view->SetFocus();
  pump_messages();
  const tRect empty = grid.grid->GetCellArea(5, 1);
  grid.Send(WM_LBUTTONDOWN, MK_LBUTTON, empty.x + 5, empty.y + 3);
  EXPECT_EQ(grid.Cursor(), std::make_pair(3, 2));
  EXPECT_TRUE(grid.grid->HasFocus());
  // A double click on a record's cell begins editing there.
  grid.Send(WM_LBUTTONDBLCLK, MK_LBUTTON, cell.x + 5, cell.y + 3);
  EXPECT_EQ(grid.client->EditingBrowser(), grid.grid);
  EXPECT_EQ(grid.client->CallsOf("BeginCellEdit").back(), "BeginCellEdit 3 2");
}

TEST(TableBrowserTwoGridsTest, APositionGuardAndAColumnEach) {
  tGrid first(make_fields(4, 80), 50, 640, 300);
  tTableBrowser* second = new tTableBrowser(tRect{0, 0, 320, 200}, first.view, first.client.Get(), 0);
  second->AddRef();
  second->ReloadFields();
  EXPECT_EQ(first.client->GetBrowsers()->Count(), 2);
  second->GoToField(3);
  first.client->Forget();
  first.grid->GoToRecord(20);
  EXPECT_EQ(second->GetCurrentRecord(), 20);
  EXPECT_EQ(second->GetCurrentField(), 3);
  EXPECT_EQ(first.grid->GetCurrentField(), 1);
  // The first grid told the source once; the second's notice was swallowed by the guard.
  const auto notices = first.client->CallsOf("PositionChanged");
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0], "PositionChanged 20 1");
  EXPECT_EQ(notices[1], "PositionChanged 20 3");
  EXPECT_EQ(first.grid->GetCurrentRecord(), 20);
  // Attaching again keeps one entry; NotifyPosition twice at one cell tells the source once.
  first.client->AttachBrowser(second);
  EXPECT_EQ(first.client->GetBrowsers()->Count(), 2);
  first.client->Forget();
  first.grid->NotifyPosition();
  first.grid->NotifyPosition();
  EXPECT_TRUE(first.client->CallsOf("PositionChanged").empty());
  // Editing: a second BeginEdit while the first grid edits ends edit mode.
  first.grid->BeginEdit();
  EXPECT_EQ(first.client->EditingBrowser(), first.grid);
  second->BeginEdit();
  EXPECT_EQ(first.client->EditingBrowser(), nullptr);
  second->Kill();
  second->Release();
  EXPECT_EQ(first.client->GetBrowsers()->Count(), 1);
}

}  // namespace

}  // namespace table_browser_input_test
