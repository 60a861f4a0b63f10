// The grid's layout record: the stored bytes of both variants, a round trip through a closed
// and reopened file, matching by title, and damaged records that leave a clean grid.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdint>
#include <string>

#include "foundation/file.h"
#include "tests/gui/browser/grid_fixture.h"
#include "tests/support/temp_folder.h"

namespace table_browser_layout_record_test {

namespace {

std::string le16(uint16_t value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}
std::string le32(uint32_t value) {
  return le16(static_cast<uint16_t>(value & 0xFFFF)) + le16(static_cast<uint16_t>(value >> 16));
}
std::string text(const std::string& value) {
  return le16(static_cast<uint16_t>(value.size())) + value + std::string(1, '\0');
}

// Two columns (F3 95 wide, F1 50 wide, a hidden F2 between them) and the cursor on F1.
std::string long_record() {
  return le16(3) + text("F3") + le32(10) + le32(20) + le32(95) + le32(30) + le16(0) +  //
         text("F2") + le32(0) + le32(0) + le32(70) + le32(0) + le16(1) +               // hidden
         text("F1") + le32(200) + le32(0xFFFFFFFF) + le32(50) + le32(8) + le16(0) +    //
         text("F1");
}
std::string short_record() {
  return le16(2) + text("F4") + le16(1) + le16(0xFFFF) + le16(66) + le16(9) + le16(0) +  //
         text("Field 2") + le16(3) + le16(4) + le16(44) + le16(5) + le16(0) +            // by title
         text("Field 2");
}

bool load(tGrid& grid, const std::string& path, bool shortVariant) {
  tFile file{tString(path.c_str())};
  if (!file.Open(tFile::kRead)) return false;
  return grid.grid->LoadLayout(file, shortVariant);
}

std::vector<int32_t> order(tGrid& grid) {
  tNumList fields(false);
  grid.grid->GetFieldOrder(fields);
  std::vector<int32_t> result;
  for (int32_t i = 0; i < fields.Count(); ++i) result.push_back(static_cast<int32_t>(fields.Get(i)));
  return result;
}

TEST(TableBrowserLayoutRecordTest, BothVariantsFromStoredBytes) {
  tTempFolder folder;
  tGrid grid(make_fields(4), 10, 640, 300);
  write_file(folder / "long.lay", long_record());
  ASSERT_TRUE(load(grid, folder / "long.lay", false));
  EXPECT_EQ(order(grid), (std::vector<int32_t>{3, 1}));
  EXPECT_EQ(grid.grid->GetColumn(1)->area.width, 95);
  EXPECT_EQ(grid.grid->GetColumn(1)->area.y, 20);
  EXPECT_EQ(grid.grid->GetColumn(2)->area.width, 50);
  EXPECT_EQ(grid.grid->GetColumn(2)->area.y, -1);
  EXPECT_EQ(grid.grid->GetColumn(2)->area.x, grid.grid->GetColumn(1)->area.x + 96);  // laid out anew
  EXPECT_EQ(grid.grid->GetCurrentField(), 1);

  // The short variant: 16-bit values widened with their sign; a name matched by its title.
  grid.client->RenameField(2, "OLD2");
  write_file(folder / "short.lay", short_record());
  ASSERT_TRUE(load(grid, folder / "short.lay", true));
  EXPECT_EQ(order(grid), (std::vector<int32_t>{4, 2}));
  EXPECT_EQ(grid.grid->GetColumn(1)->area.y, -1);
  EXPECT_EQ(grid.grid->GetColumn(1)->area.width, 66);
  EXPECT_EQ(grid.grid->GetColumn(2)->area.height, 5);
  EXPECT_EQ(grid.grid->GetCurrentField(), 4);  // "Field 2" is no field's name: the cursor stays in column 1
}

TEST(TableBrowserLayoutRecordTest, SaveCloseReopenLoad) {
  tTempFolder folder;
  const std::string path = folder / "grid.lay";
  tGrid saved(make_fields(5), 10, 640, 300);
  tNumList wanted(false);
  for (int32_t field : {5, 2, 4}) wanted.Push(field);
  saved.grid->HideField(1);
  saved.grid->HideField(3);
  saved.grid->SetFieldOrder(wanted);
  saved.grid->GetColumn(2)->area.width = 123;
  saved.grid->GoToField(4);
  {
    tFile file{tString(path.c_str())};
    ASSERT_TRUE(file.Create());
    ASSERT_TRUE(saved.grid->SaveLayout(file));
    ASSERT_TRUE(file.Close());
  }
  // The bytes are the long variant.
  std::string expected = le16(3);
  for (int32_t p = 1; p <= 3; ++p) {
    const tBrowserColumn* column = saved.grid->GetColumn(p);
    expected += text("F" + std::to_string(column->field)) + le32(static_cast<uint32_t>(column->area.x)) +
                le32(static_cast<uint32_t>(column->area.y)) +
                le32(static_cast<uint32_t>(column->area.width)) +
                le32(static_cast<uint32_t>(column->area.height)) + le16(0);
  }
  expected += text("F4");
  EXPECT_EQ(read_file(path), expected);

  tGrid loaded(make_fields(5), 10, 640, 300);
  ASSERT_TRUE(load(loaded, path, false));
  EXPECT_EQ(order(loaded), (std::vector<int32_t>{5, 2, 4}));
  EXPECT_EQ(loaded.grid->GetColumn(2)->area.width, 123);
  EXPECT_EQ(loaded.grid->GetCurrentField(), 4);
}

TEST(TableBrowserLayoutRecordTest, NoColumnLoadedShowsEveryField) {
  tTempFolder folder;
  struct tCase {
    const char* name;
    std::string bytes;
  };
  const tCase cases[] = {
      {"no columns stored", le16(0) + text("F2")},
      {"no name matches",
       le16(1) + text("GONE") + le32(0) + le32(0) + le32(40) + le32(0) + le16(0) + text("GONE")},
  };
  for (const tCase& c : cases) {
    tGrid grid(make_fields(4), 10, 640, 300, false);
    ASSERT_EQ(grid.grid->GetColumnCount(), 1);
    write_file(folder / "x.lay", c.bytes);
    EXPECT_TRUE(load(grid, folder / "x.lay", false)) << c.name;
    EXPECT_EQ(order(grid), (std::vector<int32_t>{1, 2, 3, 4})) << c.name;
  }
}

TEST(TableBrowserLayoutRecordTest, ARecordCutAtAnyByteLeavesOneColumn) {
  tTempFolder folder;
  const std::string path = folder / "cut.lay";
  for (bool shortVariant : {false, true}) {
    const std::string record = shortVariant ? short_record() : long_record();
    for (size_t size = 0; size < record.size(); ++size) {
      tGrid grid(make_fields(4), 10, 640, 300);
      grid.grid->LastColumn();
      write_file(path, record.substr(0, size));
      EXPECT_FALSE(load(grid, path, shortVariant)) << size;
      if (size < 2) {
        // Not even the count: nothing changes.
        EXPECT_EQ(grid.grid->GetColumnCount(), 4) << size;
        continue;
      }
      ASSERT_EQ(grid.grid->GetColumnCount(), 1) << size;
      EXPECT_EQ(grid.grid->GetColumn(1)->field, 1);
      EXPECT_EQ(grid.grid->GetCurrentColumn(), 1) << size;
      EXPECT_EQ(grid.grid->GetFirstDrawnColumn(), 1) << size;
      EXPECT_EQ(grid.grid->GetLastDrawnColumn(), 1) << size;
      EXPECT_EQ(grid.grid->GetLastVisibleColumn(), 1) << size;
      // The paint reads only the one column: the area right of it is the empty band.
      grid.Repaint();
      const tBrowserColumn* column = grid.grid->GetColumn(1);
      EXPECT_EQ(grid.Pixel(column->area.x + column->area.width + 20, grid.grid->GetRowArea(3).y + 3),
                0xFFFFFFu);
    }
  }
}

// Dark pixels (title text) inside an area of a picture.
int dark_pixels(const QImage& picture, const tRect& area) {
  int count = 0;
  for (int y = std::max(0, area.y); y < std::min(picture.height(), area.y + area.height); ++y)
    for (int x = std::max(0, area.x); x < std::min(picture.width(), area.x + area.width); ++x)
      count += qGray(picture.pixel(x, y)) < 100 ? 1 : 0;
  return count;
}

// Widths no grid gives a column, in either variant: each column keeps its default width and the
// grid, grabbed, shows every column with its title.
TEST(TableBrowserLayoutRecordTest, WidthsOutOfRangeGiveTheDefaultWidth) {
  struct tCase {
    const char* name;
    bool shortVariant;
    uint32_t width;  // stored bits: read as signed 32 or 16 bits
  };
  const tCase cases[] = {
      {"zero", false, 0},
      {"negative", false, static_cast<uint32_t>(-5)},
      {"the largest 32-bit value", false, 0x7FFFFFFF},
      {"the smallest 32-bit value", false, 0x80000000},
      {"beyond any column", false, 100000},
      {"below the smallest cell", false, 3},
      {"zero, 16 bits", true, 0},
      {"negative, 16 bits", true, 0xFFFF},
      {"the largest 16-bit value", true, 0x7FFF},
  };
  tTempFolder folder;
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto value = [&](uint32_t bits) {
      return c.shortVariant ? le16(static_cast<uint16_t>(bits)) : le32(bits);
    };
    std::string record = le16(3);
    for (const char* name : {"F1", "F2", "F3"})
      record += text(name) + value(0) + value(0) + value(c.width) + value(0) + le16(0);
    record += text("F1");
    write_file(folder / "wide.lay", record);
    tGrid grid(make_fields(3), 10, 640, 300);
    ASSERT_TRUE(load(grid, folder / "wide.lay", c.shortVariant));
    ASSERT_EQ(grid.grid->GetColumnCount(), 3);
    for (int32_t position = 1; position <= 3; ++position)
      EXPECT_EQ(grid.grid->GetColumn(position)->area.width, 60) << "column " << position;
    EXPECT_EQ(grid.grid->GetFirstVisibleColumn(), 1);
    EXPECT_EQ(grid.grid->GetLastVisibleColumn(), 3);
    grid.Repaint();
    const QImage picture(QString::fromStdString(grid.Grab(
        std::string("layout_width_") + (c.shortVariant ? "16_" : "32_") + std::to_string(c.width))));
    ASSERT_FALSE(picture.isNull());
    for (int32_t position = 1; position <= 3; ++position)
      EXPECT_GT(dark_pixels(picture, grid.grid->GetTitleCell(position)), 0)
          << "the title of column " << position;
  }
}

// Widths an owner sets or a source reports are held within the grid's bound, so that no sum of
// them wraps: a first column as wide as an area can be is the one drawn, and the grid still shows
// it and moves to the last column.
TEST(TableBrowserLayoutRecordTest, HugeColumnAreasLayOutWithoutWrapping) {
  tGrid reported({{"F1", "Field 1", INT32_MAX, INT32_MAX, INT32_MAX}}, 10, 640, 300);
  EXPECT_EQ(reported.grid->GetColumn(1)->area.width, tTableBrowser::kLargestColumnWidth);
  EXPECT_EQ(reported.grid->GetColumn(1)->smallestWidth, tTableBrowser::kLargestColumnWidth);
  EXPECT_EQ(reported.grid->GetColumn(1)->largestWidth, tTableBrowser::kLargestColumnWidth);

  tGrid grid(make_fields(3), 10, 640, 300);
  for (int32_t position = 1; position <= 3; ++position)
    grid.grid->SetColumnArea({0, 0, INT32_MAX, 0}, position);
  EXPECT_EQ(grid.grid->GetColumn(2)->area.width, tTableBrowser::kLargestColumnWidth);
  grid.grid->SetArea(tRect{0, 0, 620, 300});  // a new size lays the columns out again
  pump_messages();
  EXPECT_EQ(grid.grid->GetFirstVisibleColumn(), 1);
  EXPECT_EQ(grid.grid->GetLastVisibleColumn(), 1);
  EXPECT_EQ(grid.grid->GetLastDrawnColumn(), 1);
  EXPECT_EQ(grid.grid->GetColumn(1)->area.x, grid.grid->GetDataArea().x + 1);
  grid.grid->LastColumn();
  EXPECT_EQ(grid.grid->GetFirstVisibleColumn(), 3);
  EXPECT_EQ(grid.grid->GetLastVisibleColumn(), 3);
  EXPECT_EQ(grid.grid->GetCurrentColumn(), 3);
}

// A column count no save writes: the record is damaged, and the grid lays out and paints the one
// column it falls back on. (Widths no save writes give the column its default width, above.)
TEST(TableBrowserLayoutRecordTest, ANegativeColumnCountIsDamage) {
  tTempFolder folder;
  const std::string path = folder / "bad.lay";
  const std::pair<const char*, std::string> cases[] = {{"negative count", le16(0x8000) + text("F1")},
                                                       {"count -1", le16(0xFFFF) + text("F1")}};
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    tGrid grid(make_fields(4), 10, 640, 300);
    write_file(path, bytes);
    EXPECT_FALSE(load(grid, path, false));
    ASSERT_EQ(grid.grid->GetColumnCount(), 1);
    EXPECT_EQ(grid.grid->GetColumn(1)->field, 1);
    grid.grid->LastColumn();
    grid.Repaint();
    const tBrowserColumn* column = grid.grid->GetColumn(1);
    EXPECT_GE(column->area.width, 0);
    EXPECT_LE(column->area.width, 640);
  }
}

}  // namespace

}  // namespace table_browser_layout_record_test
