// Scroll bars of a window: range, page and position with their limits, showing and hiding,
// and the user's actions reported as WM_VSCROLL / WM_HSCROLL without moving the position.

#include <gtest/gtest.h>

#include <QScrollBar>
#include <vector>

#include "platform/win32/controls_private.h"
#include "tests/platform/win32/win32_test_support.h"

namespace controls_scroll_bar_test {

using namespace win32;

namespace {

class ScrollBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    seen_messages().clear();
    window_ = CreateWindowExA(0, recording_class(), "", WS_POPUP | WS_VISIBLE | WS_VSCROLL, 0, 0, 200, 150,
                              nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override { DestroyWindow(window_); }
  HWND window_ = nullptr;
};

TEST_F(ScrollBarTest, PositionStaysInsideRangeAndPage) {
  struct tCase {
    const char* name;
    int minimum, maximum;
    UINT page;
    int position;
    int expected;
  };
  const std::vector<tCase> cases = {
      {"inside", 0, 100, 0, 40, 40},
      {"below", 0, 100, 0, -5, 0},
      {"above", 0, 100, 0, 500, 100},
      {"page limits the top", 0, 99, 10, 95, 90},
      {"negative range", -50, 50, 0, -20, -20},
      {"page larger than range", 0, 9, 50, 5, 0},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    SCROLLINFO info{sizeof info, SIF_ALL, test.minimum, test.maximum, test.page, test.position, 0};
    EXPECT_EQ(SetScrollInfo(window_, SB_VERT, &info, TRUE), test.expected);
    SCROLLINFO read{sizeof read, SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(window_, SB_VERT, &read));
    EXPECT_EQ(read.nPos, test.expected);
    EXPECT_EQ(read.nMin, test.minimum);
    EXPECT_EQ(read.nMax, test.maximum);
    EXPECT_EQ(read.nPage, std::min(test.page, static_cast<UINT>(test.maximum - test.minimum + 1)));
  }
  SetScrollRange(window_, SB_VERT, 0, 20, TRUE);
  EXPECT_EQ(SetScrollPos(window_, SB_VERT, 7, TRUE), 0);
  EXPECT_EQ(SetScrollPos(window_, SB_VERT, 30, TRUE), 7);
  EXPECT_EQ(GetScrollPos(window_, SB_VERT), 11);  // the page of 10 stays: 20 - (10 - 1)
  int minimum = -1;
  int maximum = -1;
  EXPECT_TRUE(GetScrollRange(window_, SB_VERT, &minimum, &maximum));
  EXPECT_EQ(minimum, 0);
  EXPECT_EQ(maximum, 20);
  EXPECT_EQ(SetScrollPos(window_, SB_CTL, 1, TRUE), 0);
  EXPECT_FALSE(SetScrollRange(reinterpret_cast<HWND>(0x1234), SB_VERT, 0, 1, TRUE));
}

TEST_F(ScrollBarTest, ShowingAndHiding) {
  SetScrollRange(window_, SB_VERT, 0, 50, TRUE);
  QWidget* vertical = scroll_bar_widget(window_, SB_VERT);
  ASSERT_NE(vertical, nullptr);
  EXPECT_TRUE(vertical->isVisible());
  EXPECT_EQ(vertical->geometry().right(), 199);
  // Nothing to scroll: the bar goes, and with it the style bit.
  SetScrollRange(window_, SB_VERT, 0, 0, TRUE);
  EXPECT_FALSE(vertical->isVisible());
  EXPECT_EQ(GetWindowLongPtrA(window_, GWL_STYLE) & WS_VSCROLL, 0);
  // Unless asked to stay.
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_DISABLENOSCROLL, 0, 0, 0, 0, 0};
  ShowScrollBar(window_, SB_VERT, TRUE);
  SetScrollInfo(window_, SB_VERT, &info, TRUE);
  EXPECT_TRUE(vertical->isVisible());
  EXPECT_FALSE(vertical->isEnabled());
  EXPECT_TRUE(ShowScrollBar(window_, SB_BOTH, TRUE));
  EXPECT_NE(GetWindowLongPtrA(window_, GWL_STYLE) & WS_HSCROLL, 0);
  QWidget* horizontal = scroll_bar_widget(window_, SB_HORZ);
  ASSERT_NE(horizontal, nullptr);
  EXPECT_EQ(horizontal->geometry().bottom(), 149);
  // The bars follow the window's size.
  MoveWindow(window_, 0, 0, 300, 250, TRUE);
  EXPECT_EQ(vertical->geometry().right(), 299);
  EXPECT_EQ(horizontal->geometry().bottom(), 249);
  EXPECT_TRUE(ShowScrollBar(window_, SB_BOTH, FALSE));
  EXPECT_FALSE(horizontal->isVisible());
}

TEST_F(ScrollBarTest, UserActionsAreReportedButDoNotMove) {
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 100, 10, 50, 0};
  SetScrollInfo(window_, SB_VERT, &info, TRUE);
  auto* bar = qobject_cast<QScrollBar*>(scroll_bar_widget(window_, SB_VERT));
  ASSERT_NE(bar, nullptr);
  struct tAction {
    QAbstractSlider::SliderAction action;
    WORD code;
  };
  const std::vector<tAction> actions = {
      {QAbstractSlider::SliderSingleStepAdd, SB_LINEDOWN}, {QAbstractSlider::SliderSingleStepSub, SB_LINEUP},
      {QAbstractSlider::SliderPageStepAdd, SB_PAGEDOWN},   {QAbstractSlider::SliderPageStepSub, SB_PAGEUP},
      {QAbstractSlider::SliderToMinimum, SB_TOP},          {QAbstractSlider::SliderToMaximum, SB_BOTTOM}};
  for (const tAction& action : actions) {
    SCOPED_TRACE(action.code);
    seen_messages().clear();
    bar->triggerAction(action.action);
    std::vector<WORD> codes;
    for (const tSeenMessage& seen : seen_messages())
      if (seen.window == window_ && seen.message == WM_VSCROLL) codes.push_back(LOWORD(seen.wParam));
    EXPECT_EQ(codes, (std::vector<WORD>{action.code, SB_ENDSCROLL}));
    EXPECT_EQ(GetScrollPos(window_, SB_VERT), 50);
    EXPECT_EQ(bar->value(), 50);
  }
}

}  // namespace

TEST(ScrollBarStateTest, AWindowWithChildrenKeepsItsOwnBars) {
  // A window whose first child is another window gets its scroll bars afterwards: the bars'
  // state must be its own, not taken for the child.
  HWND parent = CreateWindowExA(0, recording_class(), "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 150, nullptr,
                                nullptr, nullptr, nullptr);
  ASSERT_NE(parent, nullptr);
  HWND child =
      CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, parent, nullptr, nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(GetScrollPos(parent, SB_HORZ), 0);
  SetScrollRange(parent, SB_HORZ, 0, 40, TRUE);
  EXPECT_EQ(SetScrollPos(parent, SB_HORZ, 25, TRUE), 0);
  EXPECT_EQ(GetScrollPos(parent, SB_HORZ), 25);
  int minimum = -1;
  int maximum = -1;
  GetScrollRange(parent, SB_HORZ, &minimum, &maximum);
  EXPECT_EQ(minimum, 0);
  EXPECT_EQ(maximum, 40);
  DestroyWindow(parent);
}

}  // namespace controls_scroll_bar_test
