// Tab controls: tabs and the selection, the user's changes with their notifications, the page
// area, rows, owner drawing, keys and tab tooltips.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <string>
#include <vector>

#include "platform/win32/test_seam.h"
#include "tests/platform/win32/common_controls_test_support.h"

namespace {

class TabTest : public ::testing::Test {
 protected:
  void SetUp() override { parent_ = make_notice_parent(400, 300); }
  void TearDown() override { DestroyWindow(parent_); }
  HWND make_tabs(DWORD style, std::vector<std::string> titles, int width = 300) {
    const HWND tabs = CreateWindowExA(
        0, WC_TABCONTROLA, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | style, 0, 0,
        width, 200, parent_, reinterpret_cast<HMENU>(static_cast<intptr_t>(61)), nullptr, nullptr);
    for (size_t index = 0; index < titles.size(); ++index)
      insert(tabs, 1000, titles[index].c_str(), 500 + index);
    notice_parent().notices.clear();
    return tabs;
  }
  static LRESULT insert(HWND tabs, WPARAM at, const char* title, LPARAM data = 0) {
    TCITEMA item{};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = const_cast<LPSTR>(title);
    item.lParam = data;
    return SendMessageA(tabs, TCM_INSERTITEMA, at, reinterpret_cast<LPARAM>(&item));
  }
  static std::string title(HWND tabs, int index, int room = 40) {
    char text[64] = {};
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = room;
    return SendMessageA(tabs, TCM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item))
               ? text
               : "<none>";
  }
  static RECT tab_rect(HWND tabs, int index) {
    RECT rect{};
    SendMessageA(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    return rect;
  }
  static void click_tab(HWND tabs, int index) {
    const RECT rect = tab_rect(tabs, index);
    click_at(tabs, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  }
  static LRESULT selection(HWND tabs) { return SendMessageA(tabs, TCM_GETCURSEL, 0, 0); }
  HWND parent_ = nullptr;
};

TEST_F(TabTest, TabsAndTheSelection) {
  const HWND tabs = make_tabs(0, {});
  EXPECT_EQ(selection(tabs), -1);
  EXPECT_EQ(insert(tabs, 0, "Entities"), 0);
  EXPECT_EQ(selection(tabs), 0);  // the first tab is selected
  EXPECT_EQ(insert(tabs, 99, "Views"), 1);
  EXPECT_EQ(insert(tabs, 0, "Domains"), 0);
  EXPECT_EQ(selection(tabs), 1);  // still "Entities"
  EXPECT_EQ(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0), 3);
  EXPECT_EQ(title(tabs, 1), "Entities");
  EXPECT_EQ(title(tabs, 1, 4), "Ent");  // cut to the room given, with its NUL
  EXPECT_EQ(title(tabs, 3), "<none>");

  EXPECT_EQ(SendMessageA(tabs, TCM_SETCURSEL, 2, 0), 1);  // the previous selection
  EXPECT_EQ(SendMessageA(tabs, TCM_SETCURSEL, 9, 0), -1);
  EXPECT_EQ(selection(tabs), 2);
  EXPECT_TRUE(notice_parent().notices.empty());  // selecting by message tells nobody

  TCITEMA change{};
  change.mask = TCIF_TEXT;
  change.pszText = const_cast<LPSTR>("Procedures");
  EXPECT_TRUE(SendMessageA(tabs, TCM_SETITEMA, 0, reinterpret_cast<LPARAM>(&change)));
  EXPECT_EQ(title(tabs, 0), "Procedures");

  EXPECT_TRUE(SendMessageA(tabs, TCM_DELETEITEM, 0, 0));
  EXPECT_EQ(selection(tabs), 1);
  EXPECT_TRUE(SendMessageA(tabs, TCM_DELETEITEM, 1, 0));  // the selected one
  EXPECT_EQ(selection(tabs), -1);
  EXPECT_FALSE(SendMessageA(tabs, TCM_DELETEITEM, 5, 0));
  EXPECT_TRUE(SendMessageA(tabs, TCM_DELETEALLITEMS, 0, 0));
  EXPECT_EQ(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0), 0);
}

struct tClickCase {
  const char* name;
  LRESULT changingAnswer;
  int clicked;
  std::vector<UINT> codes;
  int selected;
};

TEST_F(TabTest, ClicksChangeTheSelectionUnlessTheParentRefuses) {
  const std::vector<tClickCase> cases = {
      {"another tab", FALSE, 1, {TCN_SELCHANGING, TCN_SELCHANGE}, 1},
      {"refused", TRUE, 2, {TCN_SELCHANGING}, 0},
      {"the selected tab again", FALSE, 0, {}, 0},
  };
  for (const tClickCase& test : cases) {
    SCOPED_TRACE(test.name);
    const HWND tabs = make_tabs(0, {"One", "Two", "Three"});
    notice_parent().answers[TCN_SELCHANGING] = test.changingAnswer;
    click_tab(tabs, test.clicked);
    EXPECT_EQ(notice_codes(tabs), test.codes);
    EXPECT_EQ(selection(tabs), test.selected);
    for (const tNotice& notice : notice_parent().notices) EXPECT_EQ(notice.id, 61u);
    DestroyWindow(tabs);
  }
}

TEST_F(TabTest, ArrowKeysMoveTheSelectionWithNotifications) {
  const HWND tabs = make_tabs(0, {"One", "Two"});
  SendMessageA(tabs, WM_KEYDOWN, VK_RIGHT, 0);
  SendMessageA(tabs, WM_KEYDOWN, VK_RIGHT, 0);  // already the last
  EXPECT_EQ(selection(tabs), 1);
  SendMessageA(tabs, WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_EQ(selection(tabs), 0);
  EXPECT_EQ(notice_codes(tabs), (std::vector<UINT>{TCN_KEYDOWN, TCN_SELCHANGING, TCN_SELCHANGE, TCN_KEYDOWN,
                                                   TCN_KEYDOWN, TCN_SELCHANGING, TCN_SELCHANGE}));
}

TEST_F(TabTest, ThePageAreaLiesBelowTheTabsAndAdjustsBothWays) {
  const HWND tabs = make_tabs(0, {"One", "Two"});
  RECT page{};
  GetClientRect(tabs, &page);
  const RECT window = page;
  SendMessageA(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
  EXPECT_GE(page.top, tab_rect(tabs, 0).bottom);
  EXPECT_GT(page.left, window.left);
  EXPECT_LT(page.right, window.right);
  EXPECT_LT(page.bottom, window.bottom);
  SendMessageA(tabs, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&page));
  EXPECT_TRUE(EqualRect(&page, &window));
  // Tabs lie side by side in one row.
  EXPECT_EQ(tab_rect(tabs, 1).left, tab_rect(tabs, 0).right);
  EXPECT_EQ(SendMessageA(tabs, TCM_GETROWCOUNT, 0, 0), 1);
  TCHITTESTINFO hit{{tab_rect(tabs, 1).left + 2, tab_rect(tabs, 1).top + 2}, 0};
  EXPECT_EQ(SendMessageA(tabs, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
  EXPECT_EQ(hit.flags, TCHT_ONITEM);
}

TEST_F(TabTest, MultiLineTabsWrapIntoRowsAndLowerThePage) {
  const std::vector<std::string> titles = {"Entities",  "Views",      "Domains",
                                           "Sequences", "Procedures", "Triggers"};
  const HWND single = make_tabs(0, titles, 200);
  const HWND multi = make_tabs(TCS_MULTILINE, titles, 200);
  EXPECT_EQ(SendMessageA(single, TCM_GETROWCOUNT, 0, 0), 1);
  const LRESULT rows = SendMessageA(multi, TCM_GETROWCOUNT, 0, 0);
  EXPECT_GT(rows, 1);
  RECT client{};
  GetClientRect(multi, &client);
  for (int index = 0; index < static_cast<int>(titles.size()); ++index)
    EXPECT_LE(tab_rect(multi, index).right, client.right);
  RECT singlePage = client;
  RECT multiPage = client;
  SendMessageA(single, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&singlePage));
  SendMessageA(multi, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&multiPage));
  const int rowHeight = tab_rect(multi, 0).bottom - tab_rect(multi, 0).top;
  EXPECT_EQ(multiPage.top - singlePage.top, (rows - 1) * rowHeight);
  // The selected tab's row lies next to the page; the rows turn round to bring it there.
  auto bottom_row = [&](int index) { return tab_rect(multi, index).bottom == multiPage.top - 2; };
  EXPECT_TRUE(bottom_row(0));
  const int last = static_cast<int>(titles.size()) - 1;
  EXPECT_FALSE(bottom_row(last));
  click_tab(multi, last);
  ASSERT_EQ(selection(multi), last);
  EXPECT_TRUE(bottom_row(last));
  EXPECT_FALSE(bottom_row(0));
  SendMessageA(multi, TCM_SETCURSEL, 0, 0);
  EXPECT_TRUE(bottom_row(0));
}

TEST_F(TabTest, OwnerDrawnTabsAreDrawnByTheParent) {
  const HWND tabs = make_tabs(TCS_OWNERDRAWFIXED, {"One", "Two"});
  SendMessageA(tabs, TCM_SETCURSEL, 1, 0);
  notice_parent().draws.clear();
  InvalidateRect(tabs, nullptr, TRUE);
  UpdateWindow(tabs);
  ASSERT_EQ(notice_parent().draws.size(), 2u);
  for (const DRAWITEMSTRUCT& draw : notice_parent().draws) {
    SCOPED_TRACE(draw.itemID);
    EXPECT_EQ(draw.CtlType, ODT_TAB);
    EXPECT_EQ(draw.CtlID, 61u);
    EXPECT_EQ(draw.hwndItem, tabs);
    EXPECT_EQ(draw.itemData, 500u + draw.itemID);
    EXPECT_EQ((draw.itemState & ODS_SELECTED) != 0, draw.itemID == 1);
    EXPECT_GT(draw.rcItem.right, draw.rcItem.left);
  }
}

TEST_F(TabTest, TabTooltipsAskTheParentByTabIndex) {
  EXPECT_EQ(SendMessageA(make_tabs(0, {"One"}), TCM_GETTOOLTIPS, 0, 0), 0);
  const HWND tabs = make_tabs(TCS_TOOLTIPS, {"Orders", "Lines"});
  const auto tooltip = reinterpret_cast<HWND>(SendMessageA(tabs, TCM_GETTOOLTIPS, 0, 0));
  ASSERT_NE(tooltip, nullptr);
  SendMessageA(tooltip, TTM_SETDELAYTIME, TTDT_INITIAL, 0);
  notice_parent().tipTexts[1] = "Order lines of the order";
  const RECT second = tab_rect(tabs, 1);
  SendMessageA(tabs, WM_MOUSEMOVE, 0, at_point(second.left + 3, second.top + 3));
  ASSERT_FALSE(notice_codes(tooltip).empty());
  EXPECT_EQ(notice_codes(tooltip)[0], TTN_NEEDTEXT);
  EXPECT_EQ(notice_parent().notices[0].id, 1u);
  EXPECT_EQ(window_text(tooltip), "Order lines of the order");
  EXPECT_TRUE(IsWindowVisible(tooltip));
  // Deleting a tab takes its tool with it.
  SendMessageA(tabs, TCM_DELETEITEM, 0, 0);
  EXPECT_EQ(SendMessageA(tooltip, TTM_GETTOOLCOUNT, 0, 0), 1);
}

}  // namespace

namespace {

// One row of tabs wider than the control: arrow buttons at its right end scroll it, so every tab
// can be reached with the mouse; a tab selected by key or by message is scrolled into view; the
// tabs never reach under the arrows, and a click there selects no tab.
TEST_F(TabTest, ATooLongRowScrollsWithArrowButtonsAndShowsTheSelectedTab) {
  const std::vector<std::string> titles = {"General",  "Fields", "Keys",     "Indexes",  "Relations",
                                           "Triggers", "Checks", "Physical", "Comments", "Options"};
  const HWND tabs = make_tabs(0, titles, 220);
  RECT client{};
  GetClientRect(tabs, &client);
  const int last = static_cast<int>(titles.size()) - 1;
  const int height = tab_rect(tabs, 0).bottom - tab_rect(tabs, 0).top;
  const int arrowsLeft = client.right - 2 * height;
  EXPECT_GT(tab_rect(tabs, last).left, client.right) << "the last tab starts out of sight";
  // The right arrow, pressed until the last tab shows whole left of the arrows.
  const int arrowY = tab_rect(tabs, 0).top + height / 2;
  int presses = 0;
  while (tab_rect(tabs, last).right > arrowsLeft && presses < 20) {
    const int before = tab_rect(tabs, 0).left;
    click_at(tabs, client.right - height / 2, arrowY);
    ++presses;
    EXPECT_LT(tab_rect(tabs, 0).left, before) << "press " << presses;
  }
  EXPECT_LT(presses, 20);
  EXPECT_LE(tab_rect(tabs, last).right, arrowsLeft);
  // More presses move nothing; the tab is reached with the mouse.
  const int settled = tab_rect(tabs, 0).left;
  click_at(tabs, client.right - height / 2, arrowY);
  EXPECT_EQ(tab_rect(tabs, 0).left, settled);
  click_tab(tabs, last);
  EXPECT_EQ(selection(tabs), last);
  EXPECT_EQ(notice_codes(tabs), (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}));
  // A click on the arrows is no click on a tab below them.
  click_at(tabs, arrowsLeft + 1, arrowY);
  EXPECT_EQ(selection(tabs), last);
  // The left arrow goes back to the start; then the first tab is where it is without arrows.
  for (int press = 0; press < 20; ++press) click_at(tabs, arrowsLeft + height / 2, arrowY);
  EXPECT_EQ(tab_rect(tabs, 0).left, 2);
  // Selecting by key or by message brings the tab into view.
  SendMessageA(tabs, TCM_SETCURSEL, static_cast<WPARAM>(last), 0);
  EXPECT_LE(tab_rect(tabs, last).right, arrowsLeft);
  EXPECT_GE(tab_rect(tabs, last).left, 0);
  SendMessageA(tabs, TCM_SETCURSEL, 0, 0);
  EXPECT_EQ(tab_rect(tabs, 0).left, 2);
  for (int key = 0; key < last; ++key) SendMessageA(tabs, WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(selection(tabs), last);
  EXPECT_LE(tab_rect(tabs, last).right, arrowsLeft);
  // Drawn: each arrow button shows its triangle (grey where it has nowhere to go).
  const std::string file = WIN32_GRAB_FOLDER "/tabs_scrolling.png";
  pump_messages();
  ASSERT_TRUE(win32_grab_window(parent_, file.c_str()));
  const QImage image(QString::fromStdString(file));
  ASSERT_FALSE(image.isNull());
  auto dark_in = [&](int left, int right) {
    int count = 0;
    for (int y = tab_rect(tabs, 0).top; y < tab_rect(tabs, 0).bottom; ++y)
      for (int x = left; x < right && x < image.width(); ++x) count += qGray(image.pixel(x, y)) < 140 ? 1 : 0;
    return count;
  };
  EXPECT_GT(dark_in(arrowsLeft + 3, arrowsLeft + height - 3), 3) << "the left arrow";
  EXPECT_GT(dark_in(arrowsLeft + height + 3, client.right - 3), 3) << "the right arrow";
  // A control wide enough for every tab has no arrows.
  const HWND wide = make_tabs(0, {"One", "Two"}, 300);
  click_at(wide, 300 - height / 2, arrowY);
  EXPECT_EQ(tab_rect(wide, 0).left, 2);
  DestroyWindow(wide);
  DestroyWindow(tabs);
}

}  // namespace
