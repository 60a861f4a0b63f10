// The table grid's geometry and its pixels: rows that fit, the partial row, scroll bars, the
// colours of lines, titles and the cursor cell, the sort mark, and repaints that leave no seam.

#include <gtest/gtest.h>

#include <QImage>

#include "tests/gui/browser/grid_fixture.h"
#include "tests/support/recording_main_view.h"
#include "tests/support/temp_folder.h"

namespace table_browser_paint_test {

namespace {

TEST(TableBrowserLayoutTest, RowsFitTheDataAreaAndAPartialRowNeedsThreePixels) {
  // The data area's height decides the rows: one pitch exactly gives one row and no partial row;
  // three pixels more give a partial row.
  tGrid probe(make_fields(3), 10, 300, 200);
  const int32_t pitch = probe.grid->GetPitch();
  const int32_t band = probe.grid->GetDataArea().y;
  struct tCase {
    int32_t dataHeight;
    int32_t rows;
    bool partial;
  };
  const tCase cases[] = {
      {pitch, 1, false}, {pitch + 2, 1, false}, {pitch + 3, 1, true}, {3 * pitch, 3, false}};
  for (const tCase& c : cases) {
    tGrid grid(make_fields(3), 10, 300, band + c.dataHeight);
    EXPECT_EQ(grid.grid->GetDataArea().height, c.dataHeight);
    EXPECT_EQ(grid.grid->GetRowCount(), c.rows) << c.dataHeight;
    EXPECT_EQ(grid.grid->HasPartialRow(), c.partial) << c.dataHeight;
  }
}

TEST(TableBrowserLayoutTest, FewerRecordsThanRowsAndAnEmptySource) {
  tGrid few(make_fields(3), 3, 300, 300);
  EXPECT_GT(few.grid->GetRowCount(), 3);
  for (int32_t r = 1; r <= few.grid->GetRowCount(); ++r)
    EXPECT_EQ(few.grid->GetRowRecord(r), r <= 3 ? r : -1);
  EXPECT_FALSE(few.grid->HasVerticalBar());

  tGrid empty(make_fields(3), 0, 300, 300);
  EXPECT_FALSE(empty.grid->HasVerticalBar());
  EXPECT_FALSE(empty.grid->HasHorizontalBar());
  EXPECT_EQ(empty.Cursor(), std::make_pair(1, 1));
  EXPECT_EQ(empty.grid->GetCurrentRecord(), -1);
  // Every row is painted in the plain cell colour.
  const tRect row = empty.grid->GetRowArea(2);
  EXPECT_EQ(empty.Pixel(row.x + 10, row.y + 2), 0xFFFFFFu);

  tGrid many(make_fields(3), 100, 300, 300);
  EXPECT_TRUE(many.grid->HasVerticalBar());
  EXPECT_FALSE(many.grid->HasHorizontalBar());
}

TEST(TableBrowserLayoutTest, AGridSmallerThanOneRowHasNoCursorRecordUntilResized) {
  tGrid grid(make_fields(3), 20, 300, 10);
  EXPECT_EQ(grid.grid->GetRowCount(), 0);
  EXPECT_EQ(grid.grid->GetCurrentRecord(), -1);
  // Keys, clicks and paints do nothing harmful.
  grid.grid->LineDown();
  grid.grid->PageDown();
  grid.grid->LastRecord();
  grid.Send(WM_LBUTTONDOWN, MK_LBUTTON, 20, 5);
  grid.Send(WM_LBUTTONUP, 0, 20, 5);
  grid.Repaint();
  EXPECT_EQ(grid.grid->GetCurrentRecord(), -1);
  grid.view->SetSize(300, 300);
  pump_messages();
  grid.grid->SetArea(grid.view->GetLocalArea());
  pump_messages();
  EXPECT_GT(grid.grid->GetRowCount(), 3);
  EXPECT_EQ(grid.grid->GetCurrentRecord(), 1);
  grid.grid->LineDown();
  EXPECT_EQ(grid.grid->GetCurrentRecord(), 2);
}

TEST(TableBrowserPaintTest, ColoursOfLinesTitlesAndTheCursorCell) {
  tGrid grid(make_fields(6, 80), 20, 640, 400);
  grid.grid->SetFocus();
  pump_messages();
  grid.Repaint();
  const std::string file = grid.Grab("table_browser_focused");
  QImage picture(QString::fromStdString(file));
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.width(), 640);

  const tRect data = grid.grid->GetDataArea();
  const tRect title = grid.grid->GetTitleArea();
  const tRect cursor = grid.grid->GetCellArea(1, 1);
  const tRect other = grid.grid->GetCellArea(3, 2);
  auto rgb = [&](int x, int y) { return static_cast<uint32_t>(picture.pixel(x, y) & 0xFFFFFF); };
  EXPECT_EQ(rgb(0, 0), 0x999999u);                                 // top line
  EXPECT_EQ(rgb(0, data.y + 5), 0x999999u);                        // left edge
  EXPECT_EQ(rgb(300, title.y + title.height), 0x999999u);          // below the title band
  EXPECT_EQ(rgb(300, data.y + grid.grid->GetPitch()), 0x999999u);  // between rows 1 and 2
  EXPECT_EQ(rgb(cursor.x + cursor.width, data.y + 5), 0x999999u);  // column separator
  EXPECT_EQ(rgb(600, title.y + 2), 0xE0D6D5u);                     // title band right of the columns
  EXPECT_EQ(rgb(cursor.x + cursor.width - 2, cursor.y + cursor.height - 2), 0xB39A9Bu);
  EXPECT_EQ(rgb(other.x + other.width - 2, other.y + 2), 0xFFFFFFu);
  EXPECT_EQ(rgb(grid.grid->GetCellArea(1, 2).x + 70, cursor.y + 2), 0xEBE1E1u);  // the cursor row

  // Without the focus the cursor cell takes the row's colour.
  grid.view->SetFocus();
  pump_messages();
  grid.Repaint();
  grid.Grab("table_browser_unfocused");
  EXPECT_EQ(grid.Pixel(cursor.x + cursor.width - 2, cursor.y + cursor.height - 2), 0xEBE1E1u);
}

TEST(TableBrowserPaintTest, TheSortMarkIsDrawnInTheSortColumnOnlyAndFlips) {
  tGrid grid(make_fields(6, 80), 20, 640, 400);
  // Pixels of the mark's corner of a title cell that are white or 0x808080.
  auto mark = [&](int32_t position) {
    const tRect cell = grid.grid->GetTitleCell(position);
    std::vector<int32_t> found;
    for (int32_t y = cell.y; y < cell.y + cell.height; ++y)
      for (int32_t x = cell.x + cell.width - 18; x < cell.x + cell.width; ++x) {
        const uint32_t colour = grid.Pixel(x, y);
        if (colour == 0xFFFFFF || colour == 0x808080) found.push_back((y - cell.y) * 100 + x - cell.x);
      }
    return found;
  };
  EXPECT_TRUE(mark(2).empty());
  grid.client->SetSort(2, false);
  grid.Repaint();
  const std::vector<int32_t> ascending = mark(2);
  grid.Grab("table_browser_sorted_ascending");
  EXPECT_FALSE(ascending.empty());
  for (int32_t p : {1, 3, 4, 5, 6}) EXPECT_TRUE(mark(p).empty()) << p;
  grid.client->SetSort(2, true);
  grid.Repaint();
  grid.Grab("table_browser_sorted_descending");
  const std::vector<int32_t> descending = mark(2);
  EXPECT_FALSE(descending.empty());
  EXPECT_NE(ascending, descending);
}

TEST(TableBrowserPaintTest, LineDownOnTheLastRowEqualsAFullRepaint) {
  tGrid grid(make_fields(6, 80), 100, 640, 400);
  grid.grid->SetFocus();
  pump_messages();
  for (int32_t i = 1; i < grid.grid->GetRowCount(); ++i) grid.grid->LineDown();
  pump_messages();
  ASSERT_EQ(grid.grid->GetCurrentRow(), grid.grid->GetRowCount());
  grid.grid->LineDown();  // scrolls the rows by one
  UpdateWindow(grid.grid->GetHandle());
  pump_messages();
  EXPECT_EQ(grid.grid->GetRowRecord(1), 2);
  const std::vector<uint32_t> scrolled = grid.Pixels();
  grid.Grab("table_browser_scrolled");
  grid.Repaint();
  EXPECT_EQ(scrolled, grid.Pixels());
}

TEST(TableBrowserPaintTest, TheZoomSettingEnlargesTheFocusedCursorCellOnly) {
  tTempFolder folder;
  tRecordingMainView mainView(folder / "settings.ini");
  tGrid grid(make_fields(3, 80), 5, 400, 200);
  grid.grid->SetFocus();
  pump_messages();
  grid.Repaint();
  const std::vector<uint32_t> plain = grid.Pixels();
  mainView.zoomBrowserCell = true;
  grid.Repaint();
  const std::vector<uint32_t> zoomed = grid.Pixels();
  // Only pixels of the cursor cell differ.
  const tRect cell = grid.grid->GetCellArea(1, 1);
  const int32_t width = grid.grid->GetLocalArea().width;
  int32_t inside = 0, outside = 0;
  for (size_t i = 0; i < plain.size(); ++i) {
    if (plain[i] == zoomed[i]) continue;
    const auto x = static_cast<int32_t>(i % static_cast<size_t>(width));
    const auto y = static_cast<int32_t>(i / static_cast<size_t>(width));
    const bool in = x >= cell.x && x < cell.x + cell.width && y >= cell.y && y < cell.y + cell.height;
    ++(in ? inside : outside);
  }
  EXPECT_GT(inside, 0);
  EXPECT_EQ(outside, 0);
}

}  // namespace

}  // namespace table_browser_paint_test
