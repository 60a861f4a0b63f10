// Tooltips: tools and their records, tips shown by watching a tool's window, callback texts,
// tracking tips, activation, and tool windows that go away.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/win32/common_controls_test_support.h"

namespace controls_tooltip_test {

namespace {

class ToolTipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    parent_ = make_notice_parent(400, 300);
    tool_ = CreateWindowExA(0, "static", "tool", WS_CHILD | WS_VISIBLE, 10, 10, 100, 30, parent_,
                            reinterpret_cast<HMENU>(static_cast<intptr_t>(51)), nullptr, nullptr);
    tip_ =
        CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, parent_, nullptr, nullptr, nullptr);
    SendMessageA(tip_, TTM_SETDELAYTIME, TTDT_INITIAL, 0);
  }
  void TearDown() override {
    DestroyWindow(tip_);
    DestroyWindow(parent_);
  }
  // A tool whose window and identifier are both the given window, as the program registers them.
  BOOL add_tool(HWND window, HWND holder, UINT flags, LPSTR text) {
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = flags;
    tool.hwnd = holder;
    tool.uId = reinterpret_cast<UINT_PTR>(window);
    tool.lpszText = text;
    return static_cast<BOOL>(SendMessageA(tip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool)));
  }
  TOOLINFOA tool_of(HWND window, HWND holder) const {
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = holder;
    tool.uId = reinterpret_cast<UINT_PTR>(window);
    return tool;
  }
  bool shown() const { return IsWindowVisible(tip_) != FALSE; }
  HWND parent_ = nullptr;
  HWND tool_ = nullptr;
  HWND tip_ = nullptr;
};

TEST_F(ToolTipTest, ToolsAreKeptByWindowAndIdentifier) {
  char text[] = "Fixed text";
  EXPECT_TRUE(add_tool(tool_, parent_, TTF_IDISHWND | TTF_SUBCLASS, text));
  EXPECT_FALSE(add_tool(tool_, parent_, TTF_IDISHWND | TTF_SUBCLASS, text));  // the same tool twice
  EXPECT_EQ(SendMessageA(tip_, TTM_GETTOOLCOUNT, 0, 0), 1);
  TOOLINFOA info = tool_of(tool_, parent_);
  ASSERT_TRUE(SendMessageA(tip_, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&info)));
  EXPECT_EQ(info.uFlags, TTF_IDISHWND | TTF_SUBCLASS);
  char read[80] = {};
  info.lpszText = read;
  SendMessageA(tip_, TTM_GETTEXTA, sizeof read, reinterpret_cast<LPARAM>(&info));
  EXPECT_STREQ(read, "Fixed text");
  info = tool_of(tool_, parent_);
  SendMessageA(tip_, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(SendMessageA(tip_, TTM_GETTOOLCOUNT, 0, 0), 0);
  EXPECT_FALSE(SendMessageA(tip_, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&info)));
}

TEST_F(ToolTipTest, AWatchedToolShowsItsTipUntilClicked) {
  char text[] = "Fixed text";
  ASSERT_TRUE(add_tool(tool_, parent_, TTF_IDISHWND | TTF_SUBCLASS, text));
  // The tool's own procedure still gets everything.
  SetWindowTextA(tool_, "still a static");
  EXPECT_EQ(window_text(tool_), "still a static");
  SendMessageA(tool_, WM_MOUSEMOVE, 0, at_point(5, 5));
  EXPECT_TRUE(shown());
  EXPECT_EQ(window_text(tip_), "Fixed text");
  TOOLINFOA current{};
  EXPECT_TRUE(SendMessageA(tip_, TTM_GETCURRENTTOOLA, 0, reinterpret_cast<LPARAM>(&current)));
  EXPECT_EQ(current.uId, reinterpret_cast<UINT_PTR>(tool_));
  SendMessageA(tip_, WM_MOUSEMOVE, 0, at_point(2, 2));  // the mouse over the tip itself
  EXPECT_FALSE(shown());
  SendMessageA(tool_, WM_MOUSEMOVE, 0, at_point(6, 5));
  EXPECT_TRUE(shown());
  SendMessageA(tool_, WM_LBUTTONDOWN, MK_LBUTTON, at_point(5, 5));
  EXPECT_FALSE(shown());
  EXPECT_FALSE(SendMessageA(tip_, TTM_GETCURRENTTOOLA, 0, 0));
  // Shown and popped tips are told to the window that holds the tool.
  EXPECT_EQ(notice_codes(tip_), (std::vector<UINT>{TTN_SHOW, TTN_POP, TTN_SHOW, TTN_POP}));
}

TEST_F(ToolTipTest, CallbackTextsAreAskedForEachTimeTheTipShows) {
  ASSERT_TRUE(add_tool(tool_, parent_, TTF_IDISHWND | TTF_SUBCLASS, LPSTR_TEXTCALLBACKA));
  const auto id = reinterpret_cast<UINT_PTR>(tool_);
  notice_parent().tipTexts[id] = "First";
  SendMessageA(tool_, WM_MOUSEMOVE, 0, at_point(5, 5));
  EXPECT_EQ(window_text(tip_), "First");
  SendMessageA(tip_, TTM_POP, 0, 0);
  EXPECT_FALSE(shown());
  notice_parent().tipTexts[id] = "Second";
  SendMessageA(tool_, WM_MOUSELEAVE, 0, 0);
  SendMessageA(tool_, WM_MOUSEMOVE, 0, at_point(6, 6));
  EXPECT_EQ(window_text(tip_), "Second");
  std::vector<UINT> asked;
  for (const tNotice& notice : notice_parent().notices)
    if (notice.code == TTN_NEEDTEXT) {
      asked.push_back(notice.code);
      EXPECT_EQ(notice.id, id);
    }
  EXPECT_EQ(asked.size(), 2u);
  // A text longer than the request's own buffer comes by pointer.
  SendMessageA(tip_, TTM_POP, 0, 0);
  notice_parent().tipByPointer = true;
  notice_parent().tipTexts[id] = std::string(120, 'x') + "end";
  SendMessageA(tool_, WM_MOUSELEAVE, 0, 0);
  SendMessageA(tool_, WM_MOUSEMOVE, 0, at_point(5, 5));
  EXPECT_EQ(window_text(tip_), notice_parent().tipTexts[id]);
  // No text, no tip.
  SendMessageA(tip_, TTM_POP, 0, 0);
  notice_parent().tipTexts.clear();
  SendMessageA(tool_, WM_MOUSELEAVE, 0, 0);
  SendMessageA(tool_, WM_MOUSEMOVE, 0, at_point(5, 5));
  EXPECT_FALSE(shown());
}

TEST_F(ToolTipTest, TrackingTipsShowOnlyWhenTheOwnerSaysSo) {
  ASSERT_TRUE(add_tool(tool_, tool_, TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE, LPSTR_TEXTCALLBACKA));
  const HWND watched = CreateWindowExA(0, "static", "", WS_CHILD | WS_VISIBLE, 150, 10, 50, 30, parent_,
                                       nullptr, nullptr, nullptr);
  TOOLINFOA tool = tool_of(tool_, tool_);
  // The request goes to the tool's holder, here the tool itself; a static answers nothing, so
  // answer through a fixed text instead.
  tool.lpszText = const_cast<LPSTR>("Full cell text");
  SendMessageA(tip_, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
  SendMessageA(tool_, WM_MOUSEMOVE, 0, at_point(5, 5));
  EXPECT_FALSE(shown());  // not watched
  SendMessageA(tip_, TTM_TRACKPOSITION, 0, at_point(120, 140));
  SendMessageA(tip_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
  ASSERT_TRUE(shown());
  EXPECT_EQ(window_text(tip_), "Full cell text");
  RECT place{};
  GetWindowRect(tip_, &place);
  EXPECT_EQ(place.left, 120);
  EXPECT_EQ(place.top, 140);
  SendMessageA(tip_, TTM_TRACKPOSITION, 0, at_point(130, 150));
  GetWindowRect(tip_, &place);
  EXPECT_EQ(place.left, 130);
  // Mouse moves elsewhere leave a tracking tip alone.
  SendMessageA(tip_, TTM_RELAYEVENT, 0, 0);
  MSG move{watched, WM_MOUSEMOVE, 0, at_point(1, 1), 0, {0, 0}};
  SendMessageA(tip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
  EXPECT_TRUE(shown());
  SendMessageA(tip_, WM_MOUSEMOVE, 0, at_point(2, 2));  // the mouse over the tip itself
  EXPECT_TRUE(shown());
  SendMessageA(tip_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
  EXPECT_FALSE(shown());
}

TEST_F(ToolTipTest, AnInactiveTooltipShowsNothing) {
  char text[] = "Fixed text";
  ASSERT_TRUE(add_tool(tool_, parent_, TTF_IDISHWND | TTF_SUBCLASS, text));
  SendMessageA(tip_, TTM_ACTIVATE, FALSE, 0);
  SendMessageA(tool_, WM_MOUSEMOVE, 0, at_point(5, 5));
  EXPECT_FALSE(shown());
  SendMessageA(tip_, TTM_ACTIVATE, TRUE, 0);
  SendMessageA(tool_, WM_MOUSEMOVE, 0, at_point(6, 5));
  EXPECT_TRUE(shown());
  SendMessageA(tip_, TTM_ACTIVATE, FALSE, 0);  // switching off hides a shown tip
  EXPECT_FALSE(shown());
}

TEST_F(ToolTipTest, ADelayedTipWaitsForItsTimer) {
  char text[] = "Later";
  SendMessageA(tip_, TTM_SETDELAYTIME, TTDT_INITIAL, 400);
  EXPECT_EQ(SendMessageA(tip_, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 400);
  ASSERT_TRUE(add_tool(tool_, parent_, TTF_IDISHWND | TTF_SUBCLASS, text));
  SendMessageA(tool_, WM_MOUSEMOVE, 0, at_point(5, 5));
  EXPECT_FALSE(shown());
  SendMessageA(tip_, WM_TIMER, 1, 0);  // the initial delay is over
  EXPECT_TRUE(shown());
}

TEST_F(ToolTipTest, ToolWindowsAndTooltipsMayGoInEitherOrder) {
  char text[] = "Fixed text";
  ASSERT_TRUE(add_tool(tool_, parent_, TTF_IDISHWND | TTF_SUBCLASS, text));
  DestroyWindow(tip_);
  tip_ = nullptr;
  // The tool's window works on without its tooltip.
  SendMessageA(tool_, WM_MOUSEMOVE, 0, at_point(5, 5));
  SetWindowTextA(tool_, "after");
  EXPECT_EQ(window_text(tool_), "after");

  tip_ = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                         CW_USEDEFAULT, CW_USEDEFAULT, parent_, nullptr, nullptr, nullptr);
  SendMessageA(tip_, TTM_SETDELAYTIME, TTDT_INITIAL, 0);
  ASSERT_TRUE(add_tool(tool_, parent_, TTF_IDISHWND | TTF_SUBCLASS, text));
  SendMessageA(tool_, WM_MOUSEMOVE, 0, at_point(5, 5));
  EXPECT_TRUE(shown());
  DestroyWindow(tool_);
  SendMessageA(tip_, TTM_POP, 0, 0);
  EXPECT_FALSE(shown());
}

}  // namespace

}  // namespace controls_tooltip_test
