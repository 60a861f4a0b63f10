// The header list: columns kept on a grid of whole characters with the list's tab stops, the
// limit on a dragged column, the drag line on the screen overlay, and the drawn list.

#include "gui/header_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/num_list.h"
#include "gui/list_box.h"
#include "tests/gui/control_test_support.h"

namespace header_list_test {

namespace {

class GuiHeaderListTest : public tHostedTest {
 protected:
  GuiHeaderListTest() : tHostedTest({40, 40, 420, 300}) {}
  tHeaderList* Make(int32_t unit, const std::vector<int32_t>& widths, int32_t width = 300) {
    auto* list = new tListBox(tRect{0, 0, 10, 10}, host_);
    auto* headerList = new tHeaderList({10, 10, width, 200}, host_, list, nullptr);
    headerList->SetCharWidthUnit(unit);
    for (int32_t columnWidth : widths) headerList->GetHeader()->AddColumn("Column", columnWidth);
    return headerList;
  }
  static std::vector<int32_t> Widths(tHeaderList* list) {
    std::vector<int32_t> widths;
    for (int32_t column = 0; column < list->GetHeader()->GetColumnCount(); ++column)
      widths.push_back(list->GetHeader()->GetColumnWidth(column));
    return widths;
  }
  static std::vector<int32_t> Stops(tHeaderList* list) {
    std::vector<int32_t> stops;
    const tNumList& numbers = list->GetList()->GetTabStops();
    for (int32_t index = 0; index < numbers.Count(); ++index)
      stops.push_back(static_cast<int32_t>(numbers.Get(index)));
    return stops;
  }
  // A notice of the header as the control sends it while its divider is dragged.
  static LRESULT Notify(tHeaderList* list, UINT code, int32_t column) {
    NMHEADERA notice{};
    notice.hdr.hwndFrom = list->GetHeader()->GetHandle();
    notice.hdr.idFrom = static_cast<UINT_PTR>(GetWindowLongPtrA(notice.hdr.hwndFrom, GWLP_ID));
    notice.hdr.code = code;
    notice.iItem = column;
    return SendMessageA(list->GetHandle(), WM_NOTIFY, notice.hdr.idFrom, reinterpret_cast<LPARAM>(&notice));
  }
};

TEST_F(GuiHeaderListTest, ColumnsOnTheCharacterGrid) {
  struct tCase {
    const char* name;
    int32_t unit;
    std::vector<int32_t> widths;
    std::vector<int32_t> widthsAfter;
    std::vector<int32_t> stops;
  };
  const tCase cases[] = {
      {"unit 6: edges 42 and 90", 6, {40, 47, 50}, {42, 48, 50}, {8, 16}},
      {"unit 4: an edge at 40", 4, {40, 30}, {40, 30}, {11}},
      {"a column rounded down", 6, {44, 20}, {42, 20}, {8}},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    tHeaderList* list = Make(test.unit, test.widths);
    list->SyncColumns(true);
    EXPECT_EQ(Widths(list), test.widthsAfter);
    EXPECT_EQ(Stops(list), test.stops);
    list->Kill();
  }
  // The list lies below the header, over its last pixel row; the unit comes from the GUI object.
  auto* list = new tListBox(tRect{0, 0, 10, 10}, host_);
  auto* headerList = new tHeaderList({10, 10, 300, 200}, host_, list, nullptr);
  EXPECT_EQ(headerList->GetCharWidthUnit(), tGUI::Get().GetCharWidthUnit());
  EXPECT_EQ(list->GetParent(), headerList);
  EXPECT_EQ(list->GetAreaInParent().y, headerList->GetHeader()->GetWindowSize().height - 1);
  headerList->AddColumn("Name", 10);
  EXPECT_EQ(headerList->GetHeader()->GetColumnWidth(0), 10 * headerList->GetCharWidthUnit());
}

TEST_F(GuiHeaderListTest, ADraggedColumnLeavesRoomForTheOthers) {
  struct tCase {
    const char* name;
    std::vector<int32_t> widths;
    int32_t dragged;
    int32_t draggedTo;
    std::vector<int32_t> widthsAfter;
  };
  const tCase cases[] = {
      {"shrunk to the room left", {60, 100, 40}, 1, 400, {60, 210, 40}},
      {"never below 30", {288, 100, 40}, 1, 200, {288, 30, 40}},
      {"within the room: kept", {60, 100, 40}, 1, 120, {60, 120, 40}},
      {"the last column is not limited", {60, 100, 40}, 2, 500, {60, 102, 500}},  // 160 rounds to 162
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    tHeaderList* list = Make(6, test.widths);
    EXPECT_EQ(Notify(list, HDN_BEGINTRACKA, test.dragged), 0);
    list->GetHeader()->SetColumnWidth(test.draggedTo, test.dragged);
    EXPECT_NE(Notify(list, HDN_ENDTRACKA, test.dragged), 0);
    pump_gui();  // the end of the drag comes as a posted message
    EXPECT_EQ(Widths(list), test.widthsAfter);
    list->Kill();
  }
}

// The drag line is drawn with XOR on the screen: at the dragged edge, not within 31 pixels of the
// list's right edge, and gone (the pixels as they were) once the drag ends.
TEST_F(GuiHeaderListTest, DragLineOnTheScreenOverlay) {
  tHeaderList* list = Make(6, {60, 100, 40});
  list->Show();
  pump_gui();
  const tRect area = list->GetArea();
  const tRect head = list->GetHeader()->GetArea();  // the header's client area on the screen
  const tRect listArea = list->GetList()->GetWindowArea();
  const std::string beforePath = control_grab_path("header_list_screen_before");
  ASSERT_TRUE(win32_grab_screen(beforePath.c_str()));
  const QImage before(QString::fromStdString(beforePath));

  // Showing put the columns on the grid: the divider right of column 1 is where they end.
  const int divider = head.x + list->GetHeader()->GetColumnWidth(0) + list->GetHeader()->GetColumnWidth(1);
  SetCursorPos(divider - 1, head.y + 5);
  Notify(list, HDN_BEGINTRACKA, 1);
  EXPECT_TRUE(list->IsFirstDrag());
  SetCursorPos(divider + 29, head.y + 5);
  EXPECT_EQ(Notify(list, HDN_TRACKA, 1), 0);
  ASSERT_TRUE(win32_screen_overlay_shown(nullptr));
  EXPECT_EQ(list->GetDragLineX(), divider + 30);  // the divider followed the mouse
  const std::string duringPath = control_grab_path("header_list_drag_line");
  ASSERT_TRUE(win32_grab_screen(duringPath.c_str()));
  const QImage during(QString::fromStdString(duringPath));
  const int x = divider + 30;
  const int y = listArea.y + listArea.height / 2;
  EXPECT_EQ(during.pixel(x, y) & 0xFFFFFF, (before.pixel(x, y) ^ 0xFFFFFF) & 0xFFFFFF);
  EXPECT_EQ(during.pixel(x - 1, y), before.pixel(x - 1, y));

  // Within 31 pixels of the right edge the line stays where it was.
  SetCursorPos(area.x + area.width - 20, head.y + 5);
  EXPECT_NE(Notify(list, HDN_TRACKA, 1), 0);
  EXPECT_EQ(list->GetDragLineX(), x);
  // Left of the column's own left edge the line stops there.
  SetCursorPos(head.x + 10, head.y + 5);
  Notify(list, HDN_TRACKA, 1);
  EXPECT_EQ(list->GetDragLineX(), listArea.x + 60 - 2);
  Notify(list, HDN_ENDTRACKA, 1);
  EXPECT_FALSE(win32_screen_overlay_shown(nullptr));
  pump_gui();
}

// A header list with tab-separated lines under its columns, as drawn.
TEST_F(GuiHeaderListTest, DrawnHeaderList) {
  tHeaderList* list = Make(tGUI::Get().GetCharWidthUnit(), {});
  list->AddColumn("Name", 16);
  list->AddColumn("Type", 10);
  list->AddColumn("", 10);
  for (const char* line : {"CUSTOMER\tTable", "ORDERS\tTable", "V_OPEN\tView"})
    list->GetList()->AddString(line);
  list->Show();
  const QImage image = grab_window_image(list->GetHandle(), "header_list");
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(300, 200));
  const int32_t headerHeight = list->GetHeader()->GetWindowSize().height;
  const int32_t secondColumn = list->GetHeader()->GetColumnWidth(0);
  EXPECT_EQ(secondColumn % list->GetCharWidthUnit(), 0);
  // Texts of both columns: dark pixels in the first rows of each, none just before the second.
  auto dark = [&](int left, int right) {
    int count = 0;
    for (int x = left; x < right; ++x)
      for (int yy = headerHeight; yy < headerHeight + 45; ++yy)
        count += qGray(image.pixel(x, yy)) < 110 ? 1 : 0;
    return count;
  };
  EXPECT_GT(dark(2, secondColumn - 10), 30);
  EXPECT_GT(dark(secondColumn, secondColumn + 40), 30);
  EXPECT_EQ(dark(secondColumn - 6, secondColumn - 1), 0);
  // The header's titles are drawn in its row.
  int titleInk = 0;
  for (int x = 2; x < secondColumn; ++x)
    for (int yy = 1; yy < headerHeight - 1; ++yy) titleInk += qGray(image.pixel(x, yy)) < 110 ? 1 : 0;
  EXPECT_GT(titleInk, 10);
}

}  // namespace

}  // namespace header_list_test
