// Progress bars: range, position, steps and what the widget shows.

#include <gtest/gtest.h>

#include <QProgressBar>
#include <vector>

#include "platform/win32/controls_private.h"
#include "tests/platform/win32/common_controls_test_support.h"

namespace controls_progress_test {

using namespace win32;

namespace {

struct tStep {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  LRESULT result;  // what the message answers
};

struct tProgressCase {
  const char* name;
  std::vector<tStep> steps;
  int position;  // PBM_GETPOS afterwards
};

TEST(ProgressBar, PositionStaysInTheRangeAndMessagesAnswerThePreviousValues) {
  const HWND parent = make_notice_parent();
  const std::vector<tProgressCase> cases = {
      {"set answers the previous position", {{PBM_SETPOS, 40, 0, 0}, {PBM_SETPOS, 70, 0, 40}}, 70},
      {"above the range is clamped", {{PBM_SETPOS, 250, 0, 0}}, 100},
      {"delta moves by the amount", {{PBM_SETPOS, 30, 0, 0}, {PBM_DELTAPOS, 15, 0, 30}}, 45},
      {"range answers the previous range",
       {{PBM_SETRANGE, 0, MAKELPARAM(10, 20), MAKELPARAM(0, 100)},
        {PBM_SETRANGE, 0, MAKELPARAM(0, 5), MAKELPARAM(10, 20)}},
       5},
      {"a new range pulls the position in",
       {{PBM_SETPOS, 90, 0, 0}, {PBM_SETRANGE32, 0, 50, MAKELPARAM(0, 100)}},
       50},
      {"step answers the previous step",
       {{PBM_SETSTEP, 30, 0, 10}, {PBM_STEPIT, 0, 0, 0}, {PBM_STEPIT, 0, 0, 30}},
       60},
      {"stepping past the end wraps", {{PBM_SETPOS, 95, 0, 0}, {PBM_STEPIT, 0, 0, 95}}, 5},
  };
  for (const tProgressCase& test : cases) {
    SCOPED_TRACE(test.name);
    const HWND bar = CreateWindowExA(0, PROGRESS_CLASSA, nullptr, WS_CHILD | WS_VISIBLE, 10, 10, 200, 20,
                                     parent, nullptr, nullptr, nullptr);
    ASSERT_NE(bar, nullptr);
    for (const tStep& step : test.steps)
      EXPECT_EQ(SendMessageA(bar, step.message, step.wParam, step.lParam), step.result) << step.message;
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), test.position);
    DestroyWindow(bar);
  }
  DestroyWindow(parent);
}

TEST(ProgressBar, RangeReadBackAndShownByTheWidget) {
  const HWND parent = make_notice_parent();
  const HWND bar = CreateWindowExA(0, PROGRESS_CLASSA, nullptr, WS_CHILD | WS_VISIBLE, 10, 10, 200, 20,
                                   parent, nullptr, nullptr, nullptr);
  SendMessageA(bar, PBM_SETRANGE32, static_cast<WPARAM>(-5), 500);
  SendMessageA(bar, PBM_SETPOS, 125, 0);
  PBRANGE range{};
  EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range)), -5);
  EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, FALSE, 0), 500);
  EXPECT_EQ(range.iLow, -5);
  EXPECT_EQ(range.iHigh, 500);
  auto* view = qobject_cast<QProgressBar*>(control_view(bar));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->minimum(), -5);
  EXPECT_EQ(view->maximum(), 500);
  EXPECT_EQ(view->value(), 125);
  // An empty range shows a full bar rather than Qt's busy indicator.
  SendMessageA(bar, PBM_SETRANGE32, 7, 7);
  EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 7);
  EXPECT_LT(view->minimum(), view->maximum());
  EXPECT_EQ(view->value(), view->maximum());
  DestroyWindow(parent);
}

}  // namespace

}  // namespace controls_progress_test
