// Headers: items, layout, divider tracking with its notifications, clicks and owner drawing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/win32/common_controls_test_support.h"

namespace controls_header_test {

namespace {

class HeaderTest : public ::testing::Test {
 protected:
  void SetUp() override { parent_ = make_notice_parent(400, 300); }
  void TearDown() override { DestroyWindow(parent_); }
  HWND make_header(DWORD style, std::vector<int> widths) {
    const HWND header =
        CreateWindowExA(0, WC_HEADERA, nullptr, WS_CHILD | WS_VISIBLE | style, 0, 0, 400, 20, parent_,
                        reinterpret_cast<HMENU>(static_cast<intptr_t>(31)), nullptr, nullptr);
    for (size_t index = 0; index < widths.size(); ++index) {
      std::string title = "Column " + std::to_string(index);
      insert(header, 1000, title.c_str(), widths[index]);
    }
    notice_parent().notices.clear();
    return header;
  }
  static LRESULT insert(HWND header, WPARAM at, const char* title, int width) {
    HDITEMA item{};
    item.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT;
    item.fmt = HDF_STRING;
    item.pszText = const_cast<LPSTR>(title);
    item.cxy = width;
    return SendMessageA(header, HDM_INSERTITEMA, at, reinterpret_cast<LPARAM>(&item));
  }
  static int width_of(HWND header, int index) {
    HDITEMA item{};
    item.mask = HDI_WIDTH;
    return SendMessageA(header, HDM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item))
               ? item.cxy
               : -1;
  }
  HWND parent_ = nullptr;
};

TEST_F(HeaderTest, ItemsInsertReadChangeAndDelete) {
  const HWND header = make_header(0, {});
  EXPECT_EQ(insert(header, 0, "Name", 100), 0);
  EXPECT_EQ(insert(header, 99, "Type", 60), 1);  // past the end appends
  EXPECT_EQ(insert(header, 0, "Key", 30), 0);
  EXPECT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 3);

  char text[5] = {};
  HDITEMA item{};
  item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  ASSERT_TRUE(SendMessageA(header, HDM_GETITEMA, 1, reinterpret_cast<LPARAM>(&item)));
  EXPECT_STREQ(text, "Name");
  EXPECT_EQ(item.cxy, 100);
  EXPECT_EQ(item.fmt, HDF_STRING);

  RECT rect{};
  ASSERT_TRUE(SendMessageA(header, HDM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&rect)));
  EXPECT_EQ(rect.left, 130);
  EXPECT_EQ(rect.right, 190);

  HDITEMA change{};
  change.mask = HDI_WIDTH;
  change.cxy = 45;
  EXPECT_TRUE(SendMessageA(header, HDM_SETITEMA, 0, reinterpret_cast<LPARAM>(&change)));
  EXPECT_EQ(width_of(header, 0), 45);
  EXPECT_EQ(notice_codes(header), (std::vector<UINT>{HDN_ITEMCHANGINGA, HDN_ITEMCHANGEDA}));
  // The parent may refuse a change.
  notice_parent().answers[HDN_ITEMCHANGINGA] = TRUE;
  change.cxy = 80;
  EXPECT_FALSE(SendMessageA(header, HDM_SETITEMA, 0, reinterpret_cast<LPARAM>(&change)));
  EXPECT_EQ(width_of(header, 0), 45);

  EXPECT_TRUE(SendMessageA(header, HDM_DELETEITEM, 0, 0));
  EXPECT_FALSE(SendMessageA(header, HDM_DELETEITEM, 5, 0));
  EXPECT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 2);
  EXPECT_EQ(width_of(header, 0), 100);
  EXPECT_EQ(width_of(header, 7), -1);
}

TEST_F(HeaderTest, LayoutPlacesTheHeaderOnTopOfTheRoom) {
  const HWND header = make_header(0, {50});
  RECT room{10, 20, 310, 220};
  WINDOWPOS place{};
  HDLAYOUT layout{&room, &place};
  ASSERT_TRUE(SendMessageA(header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout)));
  EXPECT_EQ(place.x, 10);
  EXPECT_EQ(place.y, 20);
  EXPECT_EQ(place.cx, 300);
  EXPECT_GT(place.cy, 10);
  EXPECT_EQ(room.top, 20 + place.cy);
  EXPECT_EQ(room.bottom, 220);
}

struct tTrackCase {
  const char* name;
  DWORD style;
  std::vector<int> moves;  // mouse x after pressing on the first divider at x 100
  std::map<UINT, LRESULT> answers;
  std::vector<UINT> codes;
  int finalWidth;
};

TEST_F(HeaderTest, DraggingADividerTracksWithNotifications) {
  const std::vector<tTrackCase> cases = {
      {"full drag follows the mouse",
       HDS_FULLDRAG,
       {110, 130},
       {},
       {HDN_BEGINTRACKA, HDN_TRACKA, HDN_ITEMCHANGINGA, HDN_ITEMCHANGEDA, HDN_TRACKA, HDN_ITEMCHANGINGA,
        HDN_ITEMCHANGEDA, HDN_ENDTRACKA},
       130},
      {"without full drag the width is set on release",
       0,
       {110, 130},
       {},
       {HDN_BEGINTRACKA, HDN_TRACKA, HDN_TRACKA, HDN_ENDTRACKA, HDN_ITEMCHANGINGA, HDN_ITEMCHANGEDA},
       130},
      {"a refused start does not track",
       HDS_FULLDRAG,
       {130},
       {{HDN_BEGINTRACKA, TRUE}},
       {HDN_BEGINTRACKA},
       100},
      {"refused moves keep the last allowed width",
       0,
       {130},
       {{HDN_TRACKA, TRUE}},
       {HDN_BEGINTRACKA, HDN_TRACKA, HDN_ENDTRACKA},
       100},
      {"narrower than nothing stays at zero",
       0,
       {-50},
       {},
       {HDN_BEGINTRACKA, HDN_TRACKA, HDN_ENDTRACKA, HDN_ITEMCHANGINGA, HDN_ITEMCHANGEDA},
       0},
  };
  for (const tTrackCase& test : cases) {
    SCOPED_TRACE(test.name);
    const HWND header = make_header(test.style, {100, 80});
    notice_parent().answers = test.answers;
    SendMessageA(header, WM_LBUTTONDOWN, MK_LBUTTON, at_point(100, 5));
    for (int x : test.moves) SendMessageA(header, WM_MOUSEMOVE, MK_LBUTTON, at_point(x, 5));
    SendMessageA(header, WM_LBUTTONUP, 0, at_point(test.moves.back(), 5));
    EXPECT_EQ(notice_codes(header), test.codes);
    EXPECT_EQ(width_of(header, 0), test.finalWidth);
    EXPECT_EQ(width_of(header, 1), 80);
    EXPECT_EQ(GetCapture(), nullptr);
    for (const tNotice& notice : notice_parent().notices) {
      EXPECT_EQ(notice.item, 0);
      EXPECT_EQ(notice.id, 31u);
    }
    DestroyWindow(header);
  }
}

TEST_F(HeaderTest, TrackNoticesCarryTheWidthAsDragged) {
  const HWND header = make_header(0, {100, 0, 80});
  // The divider of a zero-width column lies on its neighbour's: the later column is taken, so
  // that it can be widened again.
  SendMessageA(header, WM_LBUTTONDOWN, MK_LBUTTON, at_point(100, 5));
  SendMessageA(header, WM_MOUSEMOVE, MK_LBUTTON, at_point(125, 5));
  SendMessageA(header, WM_LBUTTONUP, 0, at_point(125, 5));
  const auto& notices = notice_parent().notices;
  ASSERT_GE(notices.size(), 3u);
  EXPECT_EQ(notices[0].code, HDN_BEGINTRACKA);
  EXPECT_EQ(notices[0].item, 1);
  EXPECT_EQ(notices[0].width, 0);
  EXPECT_EQ(notices[1].code, HDN_TRACKA);
  EXPECT_EQ(notices[1].width, 25);
  EXPECT_EQ(notices[2].code, HDN_ENDTRACKA);
  EXPECT_EQ(notices[2].width, 25);
  EXPECT_EQ(width_of(header, 1), 25);
  EXPECT_EQ(width_of(header, 0), 100);
}

TEST_F(HeaderTest, ClicksOnButtonsAndOwnerDrawnTitles) {
  const HWND header = make_header(HDS_BUTTONS, {100, 80});
  click_at(header, 140, 5);
  // A press released over another title is no click.
  SendMessageA(header, WM_LBUTTONDOWN, MK_LBUTTON, at_point(20, 5));
  SendMessageA(header, WM_LBUTTONUP, 0, at_point(140, 5));
  ASSERT_EQ(notice_codes(header), std::vector<UINT>{HDN_ITEMCLICKA});
  EXPECT_EQ(notice_parent().notices[0].item, 1);

  HDITEMA item{};
  item.mask = HDI_FORMAT | HDI_LPARAM;
  item.fmt = HDF_OWNERDRAW;
  item.lParam = 77;
  SendMessageA(header, HDM_SETITEMA, 1, reinterpret_cast<LPARAM>(&item));
  notice_parent().draws.clear();
  UpdateWindow(header);
  ASSERT_EQ(notice_parent().draws.size(), 1u);
  const DRAWITEMSTRUCT& draw = notice_parent().draws[0];
  EXPECT_EQ(draw.CtlType, ODT_HEADER);
  EXPECT_EQ(draw.itemID, 1u);
  EXPECT_EQ(draw.itemData, 77u);
  EXPECT_EQ(draw.rcItem.left, 100);
  EXPECT_EQ(draw.rcItem.right, 180);
}

}  // namespace

}  // namespace controls_header_test
