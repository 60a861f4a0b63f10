// The status bar and the tooltip wrappers: simple mode and parts, texts into the right place,
// and a tool whose text is asked for at each showing.

#include "gui/status_bar.h"

#include <gtest/gtest.h>

#include <string>

#include "gui/event.h"
#include "gui/tool_tip.h"
#include "platform/win32/common_controls.h"
#include "tests/gui/controls_support.h"

namespace status_bar_test {

namespace {

std::string part_text(HWND bar, WPARAM part) {
  char text[128] = {};
  SendMessageA(bar, SB_GETTEXTA, part, reinterpret_cast<LPARAM>(text));
  return text;
}

int part_count(HWND bar) {
  return static_cast<int>(SendMessageA(bar, SB_GETPARTS, 0, 0));
}

TEST(StatusBarTest, SimpleAtFirstPartsLeaveItSimpleTextGoesToTheSimpleText) {
  ensure_gui_started();
  tRef<tControlDialog> dialog(new tControlDialog());
  dialog->ShowActive();
  auto* bar = new tStatusBar(tRect{0, 0, 100, 20}, dialog.Get());
  EXPECT_TRUE(bar->IsSimple());
  EXPECT_TRUE(SendMessageA(bar->GetHandle(), SB_ISSIMPLE, 0, 0));
  // In simple mode any part given means the simple text.
  EXPECT_TRUE(bar->SetText("simple", 2, true));
  EXPECT_EQ(part_text(bar->GetHandle(), SB_SIMPLEID), "simple");
  EXPECT_FALSE(bar->SetParts(tNumList()));
  EXPECT_TRUE(bar->IsSimple());
  EXPECT_TRUE(bar->SetTwoParts(120, -1));
  EXPECT_FALSE(bar->IsSimple());
  EXPECT_FALSE(SendMessageA(bar->GetHandle(), SB_ISSIMPLE, 0, 0));
  EXPECT_EQ(part_count(bar->GetHandle()), 2);
  EXPECT_TRUE(bar->SetText("Line 3", 0, false));
  EXPECT_TRUE(bar->SetText("Col 7", 1, false));
  EXPECT_EQ(part_text(bar->GetHandle(), 0), "Line 3");
  EXPECT_EQ(part_text(bar->GetHandle(), 1), "Col 7");
  // Two equal edges make one part.
  EXPECT_TRUE(bar->SetTwoParts(80, 80));
  EXPECT_EQ(part_count(bar->GetHandle()), 1);
  EXPECT_GE(bar->GetPartSpacing(), 0);
  bar->SetSimple(true);
  EXPECT_TRUE(SendMessageA(bar->GetHandle(), SB_ISSIMPLE, 0, 0));
  dialog->Kill();
}

// A window that answers the tip's text request and counts the requests.
class tAskedWindow : public tWindow {
 public:
  tAskedWindow(const tRect& area, tWindow* parent) : tWindow(area, parent) {}
  int asked = 0;
  std::string answer = "first";
  bool OnNotify(tWindow*, UINT_PTR, int32_t code, tEvent* event) override {
    if (code != static_cast<int32_t>(TTN_GETDISPINFOA)) return false;
    ++asked;
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(event->lParam);
    info->lpszText = const_cast<char*>(answer.c_str());
    return true;
  }
};

std::string tip_text(HWND tip, HWND tool) {
  char text[128] = {};
  TOOLINFOA info{};
  info.cbSize = sizeof info;
  info.hwnd = tool;
  info.uId = reinterpret_cast<UINT_PTR>(tool);
  info.lpszText = text;
  SendMessageA(tip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&info));
  return text;
}

TEST(ToolTipTest, AnEmptyTextIsAskedForAtEachShowing) {
  ensure_gui_started();
  tRef<tControlDialog> dialog(new tControlDialog());
  dialog->ShowActive();
  auto* asked = new tAskedWindow(tRect{10, 10, 80, 30}, dialog.Get());
  auto* fixed = new tWindow(tRect{100, 10, 80, 30}, dialog.Get());
  tRef<tToolTip> tip(new tToolTip(dialog.Get()));
  EXPECT_TRUE(tip->AddTool(asked, "", true));
  EXPECT_TRUE(tip->AddTool(fixed, "Fixed text", false));
  EXPECT_FALSE(tip->AddTool(nullptr, "x", false));
  EXPECT_EQ(SendMessageA(tip->GetHandle(), TTM_GETTOOLCOUNT, 0, 0), 2);
  EXPECT_EQ(tip_text(tip->GetHandle(), fixed->GetHandle()), "Fixed text");
  tip->TrackPosition(50, 60);
  tip->TrackActivate(true, asked);
  pump_gui();
  EXPECT_GE(asked->asked, 1);  // showing asks
  EXPECT_EQ(tip_text(tip->GetHandle(), asked->GetHandle()), "first");
  tip->TrackActivate(false, asked);
  asked->answer = "second";
  const int before = asked->asked;
  tip->TrackActivate(true, asked);
  pump_gui();
  EXPECT_GT(asked->asked, before);  // and asks again: the new text
  EXPECT_EQ(tip_text(tip->GetHandle(), asked->GetHandle()), "second");
  tip->Hide();
  tip->TrackActivate(false, asked);
  dialog->Kill();
}

}  // namespace

}  // namespace status_bar_test
