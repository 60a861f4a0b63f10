// Status bars: placement at the parent's foot, simple mode and parts, texts and owner drawing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/win32/common_controls_test_support.h"

namespace controls_status_bar_test {

namespace {

class StatusBarTest : public ::testing::Test {
 protected:
  void SetUp() override { parent_ = make_notice_parent(400, 300); }
  void TearDown() override { DestroyWindow(parent_); }
  HWND make_bar(DWORD style = 0) {
    return CreateWindowExA(0, STATUSCLASSNAMEA, nullptr, WS_CHILD | WS_VISIBLE | style, 5, 5, 50, 50, parent_,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(21)), nullptr, nullptr);
  }
  static RECT place_in(HWND bar, HWND parent) {
    RECT rect{};
    GetWindowRect(bar, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  }
  static std::string text_of(HWND bar, WPARAM part, LRESULT* result = nullptr) {
    char buffer[256] = {};
    const LRESULT answer = SendMessageA(bar, SB_GETTEXTA, part, reinterpret_cast<LPARAM>(buffer));
    if (result != nullptr) *result = answer;
    return buffer;
  }
  HWND parent_ = nullptr;
};

TEST_F(StatusBarTest, KeepsToTheParentsFootUnlessToldNotTo) {
  const HWND bar = make_bar();
  RECT rect = place_in(bar, parent_);
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.right, 400);
  EXPECT_EQ(rect.bottom, 300);
  EXPECT_GT(rect.bottom - rect.top, 10);
  // The parent passes its WM_SIZE on; the bar follows.
  MoveWindow(parent_, 0, 0, 300, 200, TRUE);
  SendMessageA(bar, WM_SIZE, 0, 0);
  rect = place_in(bar, parent_);
  RECT client{};
  GetClientRect(parent_, &client);
  EXPECT_EQ(rect.right, client.right);
  EXPECT_EQ(rect.bottom, client.bottom);

  const HWND fixed = make_bar(CCS_NORESIZE);
  SendMessageA(fixed, WM_SIZE, 0, 0);
  rect = place_in(fixed, parent_);
  EXPECT_EQ(rect.left, 5);
  EXPECT_EQ(rect.top, 5);
  EXPECT_EQ(rect.right - rect.left, 50);
}

TEST_F(StatusBarTest, SimpleModeShowsItsOwnTextAndKeepsThePartsTexts) {
  const HWND bar = make_bar();
  int edges[] = {100, 200, -1};
  ASSERT_TRUE(SendMessageA(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges)));
  ASSERT_TRUE(SendMessageA(bar, SB_SETTEXTA, 1, reinterpret_cast<LPARAM>("Line 4")));
  SendMessageA(bar, SB_SIMPLE, TRUE, 0);
  EXPECT_TRUE(SendMessageA(bar, SB_ISSIMPLE, 0, 0));
  ASSERT_TRUE(SendMessageA(bar, SB_SETTEXTA, SB_SIMPLEID, reinterpret_cast<LPARAM>("Saving...")));
  ASSERT_TRUE(SendMessageA(bar, SB_SETTEXTA, 2, reinterpret_cast<LPARAM>("INS")));  // kept for later
  RECT simple{};
  RECT client{};
  ASSERT_TRUE(SendMessageA(bar, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&simple)));
  GetClientRect(bar, &client);
  EXPECT_EQ(simple.left, 0);
  EXPECT_EQ(simple.right, client.right);  // one text across the whole width
  EXPECT_EQ(text_of(bar, SB_SIMPLEID), "Saving...");
  SendMessageA(bar, SB_SIMPLE, FALSE, 0);
  EXPECT_FALSE(SendMessageA(bar, SB_ISSIMPLE, 0, 0));
  EXPECT_EQ(text_of(bar, 1), "Line 4");
  EXPECT_EQ(text_of(bar, 2), "INS");
  EXPECT_EQ(text_of(bar, 0), "");
  EXPECT_EQ(text_of(bar, SB_SIMPLEID), "Saving...");
}

TEST_F(StatusBarTest, PartsTextsAndBorders) {
  const HWND bar = make_bar();
  // One part across the whole width at first.
  int edges[4] = {};
  EXPECT_EQ(SendMessageA(bar, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(edges)), 1);
  EXPECT_EQ(edges[0], -1);

  int parts[] = {120, 250, -1};
  EXPECT_TRUE(SendMessageA(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(parts)));
  EXPECT_EQ(SendMessageA(bar, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(edges)), 3);
  EXPECT_EQ(edges[1], 250);
  RECT last{};
  ASSERT_TRUE(SendMessageA(bar, SB_GETRECT, 2, reinterpret_cast<LPARAM>(&last)));
  RECT client{};
  GetClientRect(bar, &client);
  EXPECT_GT(last.left, 250);
  EXPECT_EQ(last.right, client.right);

  // Refused: no parts, too many, a part that is not there.
  EXPECT_FALSE(SendMessageA(bar, SB_SETPARTS, 0, reinterpret_cast<LPARAM>(parts)));
  EXPECT_FALSE(SendMessageA(bar, SB_SETPARTS, 257, reinterpret_cast<LPARAM>(parts)));
  EXPECT_FALSE(SendMessageA(bar, SB_SETTEXTA, 3, reinterpret_cast<LPARAM>("x")));

  // Length and drawing kind come back together.
  SendMessageA(bar, SB_SETTEXTA, 0 | SBT_POPOUT, reinterpret_cast<LPARAM>("Ready"));
  LRESULT answer = 0;
  EXPECT_EQ(text_of(bar, 0, &answer), "Ready");
  EXPECT_EQ(LOWORD(static_cast<DWORD>(answer)), 5);
  EXPECT_EQ(HIWORD(static_cast<DWORD>(answer)), SBT_POPOUT);
  EXPECT_EQ(SendMessageA(bar, SB_GETTEXTLENGTHA, 0, 0), answer);

  int borders[3] = {-1, -1, -1};
  EXPECT_TRUE(SendMessageA(bar, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders)));
  EXPECT_GT(borders[1], 0);
  EXPECT_GT(borders[2], 0);
  EXPECT_EQ(SendMessageA(bar, SB_SETBKCOLOR, 0, RGB(255, 255, 255)), static_cast<LRESULT>(CLR_DEFAULT));
}

TEST_F(StatusBarTest, OwnerDrawnPartsAreDrawnByTheParent) {
  const HWND bar = make_bar();
  int parts[] = {150, -1};
  SendMessageA(bar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));
  SendMessageA(bar, SB_SETTEXTA, 1 | SBT_OWNERDRAW, 0x5150);
  EXPECT_EQ(SendMessageA(bar, SB_GETTEXTA, 1, 0), 0x5150);
  InvalidateRect(bar, nullptr, TRUE);
  UpdateWindow(bar);
  ASSERT_EQ(notice_parent().draws.size(), 1u);
  const DRAWITEMSTRUCT& draw = notice_parent().draws[0];
  EXPECT_EQ(draw.CtlID, 21u);
  EXPECT_EQ(draw.itemID, 1u);
  EXPECT_EQ(draw.itemData, 0x5150u);
  EXPECT_EQ(draw.hwndItem, bar);
  EXPECT_GT(draw.rcItem.left, 150);
}

}  // namespace

}  // namespace controls_status_bar_test
