// A window's own scroll bars through their objects: range kept while hidden, showing, positions
// from line, page and thumb messages clamped into the range, and the bound handler.

#include "gui/scroll_bar.h"

#include <gtest/gtest.h>

#include "gui/event.h"
#include "gui/view.h"
#include "platform/win32/controls.h"
#include "tests/gui/controls_support.h"

namespace scroll_bar_test {

namespace {

// A view whose scroll messages go to its own bars.
class tScrolledView : public tView {
 public:
  tScrolledView() : tView(tView::kCaption, tRect{20, 20, 300, 200}, nullptr) {}
  bool OnScroll(tEvent* event) override {
    if (tScrollBar* bar = event->GetScrollBar()) bar->HandleEvent(event);
    return true;
  }
};

class ScrollBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ensure_gui_started();
    view_ = tRef<tScrolledView>(new tScrolledView());
    view_->Show();
    pump_gui();
  }
  void TearDown() override { view_->Kill(); }
  tRef<tScrolledView> view_;
};

TEST_F(ScrollBarTest, HiddenBarKeepsANewRangeAndShowShowsIt) {
  tScrollBar* bar = view_->CreateScrollBar(true);
  EXPECT_EQ(view_->CreateScrollBar(true), bar);  // made once
  EXPECT_EQ(view_->GetScrollBar(true), bar);
  EXPECT_EQ(view_->GetScrollBar(false), nullptr);
  EXPECT_TRUE(bar->IsVertical());
  EXPECT_TRUE(bar->IsHidden());
  bar->SetRange(0, 50);
  EXPECT_TRUE(bar->IsHidden());
  EXPECT_EQ(bar->GetMaximum(), 50);
  bar->Show();
  EXPECT_FALSE(bar->IsHidden());
  int low = -1;
  int high = -1;
  GetScrollRange(view_->GetHandle(), SB_VERT, &low, &high);
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 50);
  EXPECT_TRUE(GetWindowLongPtrA(view_->GetHandle(), GWL_STYLE) & WS_VSCROLL);
  bar->SetRange(10, 80);  // shown: the window's bar follows
  GetScrollRange(view_->GetHandle(), SB_VERT, &low, &high);
  EXPECT_EQ(high, 80);
  bar->Hide();
  EXPECT_TRUE(bar->IsHidden());
  EXPECT_EQ(bar->GetMaximum(), 80);
  EXPECT_FALSE(bar->TakeFocus(true));
  EXPECT_GT(tScrollBar::GetBarWidth(), 0);
  EXPECT_EQ(tScrollBar::GetBarHeight(), GetSystemMetrics(SM_CYHSCROLL) - 1);
  bar->Kill();
  EXPECT_EQ(view_->GetScrollBar(true), nullptr);  // the window forgot it
}

TEST_F(ScrollBarTest, PositionsFromScrollMessagesClampedIntoTheRange) {
  tScrollBar* bar = view_->CreateScrollBar(false);
  bar->SetRange(0, 100);
  bar->Show();
  bar->SetLineStep(3);
  bar->SetPageStep(20);
  struct tCase {
    int32_t start;
    WORD code;
    WORD thumb;
    int32_t position;
  };
  const tCase cases[] = {
      {50, SB_LINEDOWN, 0, 53},   {50, SB_LINEUP, 0, 47},        {50, SB_PAGEDOWN, 0, 70},
      {50, SB_PAGEUP, 0, 30},     {1, SB_LINEUP, 0, 0},          {95, SB_PAGEDOWN, 0, 100},
      {5, SB_THUMBTRACK, 77, 77}, {5, SB_THUMBPOSITION, 12, 12},
  };
  for (const tCase& c : cases) {
    bar->SetPosition(c.start);
    SendMessageA(view_->GetHandle(), WM_HSCROLL, MAKEWPARAM(c.code, c.thumb), 0);
    EXPECT_EQ(bar->GetPosition(), c.position) << c.start << " " << c.code;
    EXPECT_EQ(bar->GetLastEvent().message, static_cast<UINT>(WM_HSCROLL));
  }
  // A range given the wrong way round bounds the position all the same.
  tEvent event(WM_HSCROLL, SB_PAGEDOWN, 0, view_.Get());
  bar->SetRange(100, 0);
  EXPECT_LE(event.GetScrollPosition(), 100);
  EXPECT_GE(event.GetScrollPosition(), 0);
}

TEST_F(ScrollBarTest, BoundHandlerTakesTheMessageInsteadOfTheBar) {
  tScrollBar* bar = view_->CreateScrollBar(true);
  bar->SetRange(0, 100);
  bar->Show();
  bar->SetPosition(10);
  tRef<tRecorder> recorder(new tRecorder());
  bar->SetHandler(recorder.Get(), make_handler(&tRecorder::OnFirst), 9);
  SendMessageA(view_->GetHandle(), WM_VSCROLL, SB_LINEDOWN, 0);
  ASSERT_EQ(recorder->calls.size(), 1u);
  EXPECT_EQ(recorder->calls[0].sender, bar);
  EXPECT_EQ(bar->GetPosition(), 10);  // the handler decides
  bar->ApplyScroll();
  EXPECT_EQ(bar->GetPosition(), 11);
  // End-of-scroll codes never reach the window's handler.
  SendMessageA(view_->GetHandle(), WM_VSCROLL, SB_ENDSCROLL, 0);
  EXPECT_EQ(recorder->calls.size(), 1u);
}

}  // namespace

}  // namespace scroll_bar_test
