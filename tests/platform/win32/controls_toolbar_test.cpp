// Toolbars: buttons and separators, strings, states, clicks and check buttons, layout and
// sizing, images, tooltips through the parent, and subclassing.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <string>
#include <vector>

#include "platform/win32/win_private.h"
#include "tests/platform/win32/common_controls_test_support.h"

namespace controls_toolbar_test {

using namespace win32;

namespace {

TBBUTTON button(int image, int command, BYTE style = TBSTYLE_BUTTON, INT_PTR string = -1,
                BYTE state = TBSTATE_ENABLED) {
  TBBUTTON entry{};
  entry.iBitmap = image;
  entry.idCommand = command;
  entry.fsState = state;
  entry.fsStyle = style;
  entry.iString = string;
  return entry;
}

TBBUTTON separator() {
  TBBUTTON entry{};
  entry.fsStyle = TBSTYLE_SEP;
  return entry;
}

class ToolBarTest : public ::testing::Test {
 protected:
  void SetUp() override { parent_ = make_notice_parent(400, 300); }
  void TearDown() override { DestroyWindow(parent_); }
  // A toolbar as the program makes them: 16 x 16 images, 2 pixels of padding, no divider.
  HWND make_bar(DWORD style = TBSTYLE_FLAT | CCS_NODIVIDER | CCS_NORESIZE | CCS_NOPARENTALIGN) {
    const HWND bar =
        CreateWindowExA(0, TOOLBARCLASSNAMEA, nullptr, WS_CHILD | WS_VISIBLE | style, 0, 0, 300, 30, parent_,
                        reinterpret_cast<HMENU>(static_cast<intptr_t>(41)), nullptr, nullptr);
    SendMessageA(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageA(bar, TB_SETBITMAPSIZE, 0, MAKELPARAM(16, 16));
    SendMessageA(bar, TB_SETPADDING, 0, MAKELPARAM(2, 2));
    SendMessageA(bar, TB_SETBUTTONSIZE, 0, MAKELPARAM(18, 18));
    return bar;
  }
  static void add(HWND bar, std::vector<TBBUTTON> buttons) {
    ASSERT_TRUE(SendMessageA(bar, TB_ADDBUTTONSA, buttons.size(), reinterpret_cast<LPARAM>(buttons.data())));
  }
  static RECT rect_of(HWND bar, int index) {
    RECT rect{-1, -1, -1, -1};
    SendMessageA(bar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    return rect;
  }
  static void click_button(HWND bar, int index) {
    const RECT rect = rect_of(bar, index);
    click_at(bar, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  }
  std::vector<WPARAM> commands() const { return notice_parent().commands; }
  HWND parent_ = nullptr;
};

TEST_F(ToolBarTest, ButtonsSeparatorsAndStrings) {
  const HWND bar = make_bar();
  EXPECT_EQ(SendMessageA(bar, TB_ADDSTRINGA, 0, reinterpret_cast<LPARAM>("Open\0Save\0")), 0);
  EXPECT_EQ(SendMessageA(bar, TB_ADDSTRINGA, 0, reinterpret_cast<LPARAM>("Print\0")), 2);
  EXPECT_EQ(SendMessageA(bar, TB_ADDSTRINGA, 0, reinterpret_cast<LPARAM>("\0")), -1);
  add(bar, {button(0, 100, TBSTYLE_BUTTON, 0), separator(), button(1, 101)});
  TBBUTTON inserted = button(2, 102, TBSTYLE_BUTTON, 2);
  ASSERT_TRUE(SendMessageA(bar, TB_INSERTBUTTONA, 1, reinterpret_cast<LPARAM>(&inserted)));
  EXPECT_EQ(SendMessageA(bar, TB_BUTTONCOUNT, 0, 0), 4);  // separators count
  EXPECT_EQ(SendMessageA(bar, TB_COMMANDTOINDEX, 102, 0), 1);
  EXPECT_EQ(SendMessageA(bar, TB_COMMANDTOINDEX, 101, 0), 3);
  EXPECT_EQ(SendMessageA(bar, TB_COMMANDTOINDEX, 555, 0), -1);

  TBBUTTON read{};
  ASSERT_TRUE(SendMessageA(bar, TB_GETBUTTON, 3, reinterpret_cast<LPARAM>(&read)));
  EXPECT_EQ(read.idCommand, 101);
  EXPECT_EQ(read.iBitmap, 1);
  EXPECT_EQ(read.iString, -1);
  EXPECT_FALSE(SendMessageA(bar, TB_GETBUTTON, 4, reinterpret_cast<LPARAM>(&read)));

  char text[16] = {};
  EXPECT_EQ(SendMessageA(bar, TB_GETBUTTONTEXTA, 102, reinterpret_cast<LPARAM>(text)), 5);
  EXPECT_STREQ(text, "Print");
  EXPECT_EQ(SendMessageA(bar, TB_GETBUTTONTEXTA, 101, reinterpret_cast<LPARAM>(text)), 0);  // no string

  ASSERT_TRUE(SendMessageA(bar, TB_DELETEBUTTON, 0, 0));
  EXPECT_FALSE(SendMessageA(bar, TB_DELETEBUTTON, 3, 0));
  EXPECT_EQ(SendMessageA(bar, TB_BUTTONCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessageA(bar, TB_COMMANDTOINDEX, 101, 0), 2);
}

TEST_F(ToolBarTest, ButtonsLieSideBySide) {
  const HWND bar = make_bar();
  add(bar, {button(0, 100), separator(), button(1, 101),
            button(2, 102, TBSTYLE_BUTTON, -1, TBSTATE_ENABLED | TBSTATE_HIDDEN), button(3, 103)});
  struct tPlace {
    int index;
    int left;
    int right;
  };
  for (const tPlace& place : {tPlace{0, 0, 18}, tPlace{1, 18, 26}, tPlace{2, 26, 44}, tPlace{4, 44, 62}}) {
    SCOPED_TRACE(place.index);
    const RECT rect = rect_of(bar, place.index);
    EXPECT_EQ(rect.left, place.left);
    EXPECT_EQ(rect.right, place.right);
    EXPECT_EQ(rect.bottom - rect.top, 18);
  }
  RECT hidden{};
  EXPECT_FALSE(SendMessageA(bar, TB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&hidden)));
  SendMessageA(bar, TB_HIDEBUTTON, 102, FALSE);
  EXPECT_EQ(rect_of(bar, 4).left, 62);
  // TB_AUTOSIZE leaves a bar that may not resize as it is; an aligned one takes the parent's width.
  SendMessageA(bar, TB_AUTOSIZE, 0, 0);
  RECT own{};
  GetClientRect(bar, &own);
  EXPECT_EQ(own.right, 300);
  EXPECT_EQ(own.bottom, 30);
  const HWND aligned = make_bar(TBSTYLE_FLAT | CCS_NODIVIDER);
  add(aligned, {button(0, 200)});
  SendMessageA(aligned, TB_AUTOSIZE, 0, 0);
  GetClientRect(aligned, &own);
  EXPECT_EQ(own.right, 400);
  EXPECT_EQ(own.bottom, 18);
}

TEST_F(ToolBarTest, StatesByCommand) {
  const HWND bar = make_bar();
  add(bar, {button(0, 100, TBSTYLE_CHECK), button(1, 101)});
  EXPECT_EQ(SendMessageA(bar, TB_ISBUTTONENABLED, 100, 0), TRUE);
  EXPECT_EQ(SendMessageA(bar, TB_ISBUTTONCHECKED, 100, 0), FALSE);
  EXPECT_TRUE(SendMessageA(bar, TB_CHECKBUTTON, 100, MAKELPARAM(TRUE, 0)));
  EXPECT_TRUE(SendMessageA(bar, TB_ENABLEBUTTON, 101, MAKELPARAM(FALSE, 0)));
  EXPECT_EQ(SendMessageA(bar, TB_ISBUTTONCHECKED, 100, 0), TRUE);
  EXPECT_EQ(SendMessageA(bar, TB_ISBUTTONENABLED, 101, 0), FALSE);
  EXPECT_EQ(SendMessageA(bar, TB_GETSTATE, 100, 0), TBSTATE_ENABLED | TBSTATE_CHECKED);
  // Unknown commands: refused, and the questions answer -1.
  EXPECT_FALSE(SendMessageA(bar, TB_CHECKBUTTON, 999, MAKELPARAM(TRUE, 0)));
  EXPECT_EQ(SendMessageA(bar, TB_ISBUTTONCHECKED, 999, 0), -1);
  EXPECT_EQ(SendMessageA(bar, TB_GETSTATE, 999, 0), -1);
}

TEST_F(ToolBarTest, ClicksSendTheCommandToTheParent) {
  const HWND bar = make_bar();
  add(bar, {button(0, 100), button(1, 101, TBSTYLE_CHECK), button(2, 102, TBSTYLE_BUTTON, -1, 0), separator(),
            button(3, 103, TBSTYLE_CHECKGROUP), button(4, 104, TBSTYLE_CHECKGROUP)});
  click_button(bar, 0);
  click_button(bar, 1);
  click_button(bar, 2);  // disabled: nothing
  click_button(bar, 3);  // separator: nothing
  EXPECT_EQ(commands(), (std::vector<WPARAM>{MAKEWPARAM(100, 0), MAKEWPARAM(101, 0)}));
  EXPECT_EQ(SendMessageA(bar, TB_ISBUTTONCHECKED, 101, 0), TRUE);
  click_button(bar, 1);
  EXPECT_EQ(SendMessageA(bar, TB_ISBUTTONCHECKED, 101, 0), FALSE);

  // Released away from the button: no command.
  notice_parent().commands.clear();
  const RECT first = rect_of(bar, 0);
  SendMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, at_point(first.left + 2, first.top + 2));
  SendMessageA(bar, WM_LBUTTONUP, 0, at_point(first.right + 40, first.top + 2));
  EXPECT_TRUE(commands().empty());
  EXPECT_EQ(GetCapture(), nullptr);

  // A check group keeps one button checked.
  click_button(bar, 4);
  click_button(bar, 5);
  EXPECT_EQ(SendMessageA(bar, TB_ISBUTTONCHECKED, 103, 0), FALSE);
  EXPECT_EQ(SendMessageA(bar, TB_ISBUTTONCHECKED, 104, 0), TRUE);
  click_button(bar, 5);
  EXPECT_EQ(SendMessageA(bar, TB_ISBUTTONCHECKED, 104, 0), TRUE);
}

TEST_F(ToolBarTest, TheUsersClickArrivesThroughTheMessageQueue) {
  const HWND bar = make_bar();
  add(bar, {button(0, 100), button(1, 101)});
  auto window = find_window(bar);
  ASSERT_TRUE(window && window->widget);
  const RECT second = rect_of(bar, 1);
  const QPointF point((second.left + second.right) / 2.0, (second.top + second.bottom) / 2.0);
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, point, window->widget->mapToGlobal(point), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window->widget, &event);
    pump_messages();
  }
  EXPECT_EQ(commands(), std::vector<WPARAM>{MAKEWPARAM(101, 0)});
}

WNDPROC original_bar_procedure = nullptr;
LRESULT swallow_clicks(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP) return 0;
  return CallWindowProcA(original_bar_procedure, window, message, wParam, lParam);
}

TEST_F(ToolBarTest, ASubclassSeesTheMouseFirst) {
  const HWND bar = make_bar();
  add(bar, {button(0, 100)});
  original_bar_procedure = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(swallow_clicks)));
  click_button(bar, 0);
  EXPECT_TRUE(commands().empty());
  EXPECT_EQ(SendMessageA(bar, TB_BUTTONCOUNT, 0, 0), 1);  // everything else still reaches the bar
}

TEST_F(ToolBarTest, ImagesComeFromTheImageListsByState) {
  const HWND bar = make_bar();
  auto solid_list = [](COLORREF colour) {
    HIMAGELIST list = ImageList_Create(16, 16, ILC_MASK | ILC_COLORDDB, 0, 1);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 16, 16);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    RECT all{0, 0, 16, 16};
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &all, brush);
    SelectObject(dc, previous);
    ImageList_AddMasked(list, bitmap, RGB(192, 192, 192));
    DeleteObject(brush);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return list;
  };
  HIMAGELIST normal = solid_list(RGB(255, 0, 0));
  HIMAGELIST disabled = solid_list(RGB(0, 0, 255));
  EXPECT_EQ(SendMessageA(bar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(normal)), 0);
  SendMessageA(bar, TB_SETDISABLEDIMAGELIST, 0, reinterpret_cast<LPARAM>(disabled));
  EXPECT_EQ(SendMessageA(bar, TB_GETIMAGELIST, 0, 0), reinterpret_cast<LRESULT>(normal));
  add(bar, {button(0, 100), button(0, 101, TBSTYLE_BUTTON, -1, 0)});
  UpdateWindow(bar);
  HDC dc = GetDC(bar);
  const RECT first = rect_of(bar, 0);
  const RECT second = rect_of(bar, 1);
  EXPECT_EQ(GetPixel(dc, (first.left + first.right) / 2, (first.top + first.bottom) / 2), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, (second.left + second.right) / 2, (second.top + second.bottom) / 2), RGB(0, 0, 255));
  // Under the mouse an enabled button shows its hot image; a disabled one does not light up.
  HIMAGELIST hot = solid_list(RGB(0, 255, 0));
  SendMessageA(bar, TB_SETHOTIMAGELIST, 0, reinterpret_cast<LPARAM>(hot));
  SendMessageA(bar, WM_MOUSEMOVE, 0, at_point(first.left + 2, first.top + 2));
  EXPECT_EQ(SendMessageA(bar, TB_GETHOTITEM, 0, 0), 0);
  UpdateWindow(bar);
  EXPECT_EQ(GetPixel(dc, (first.left + first.right) / 2, (first.top + first.bottom) / 2), RGB(0, 255, 0));
  SendMessageA(bar, WM_MOUSEMOVE, 0, at_point(second.left + 2, second.top + 2));
  EXPECT_EQ(SendMessageA(bar, TB_GETHOTITEM, 0, 0), -1);
  UpdateWindow(bar);
  EXPECT_EQ(GetPixel(dc, (first.left + first.right) / 2, (first.top + first.bottom) / 2), RGB(255, 0, 0));
  ReleaseDC(bar, dc);
  DestroyWindow(bar);
  ImageList_Destroy(normal);
  ImageList_Destroy(disabled);
  ImageList_Destroy(hot);
}

TEST_F(ToolBarTest, ATransparentBarShowsItsParentsBackgroundInPlace) {
  notice_parent().eraseSplit = 100;
  const HWND plain = make_bar();
  const HWND transparent =
      make_bar(TBSTYLE_FLAT | TBSTYLE_TRANSPARENT | CCS_NODIVIDER | CCS_NORESIZE | CCS_NOPARENTALIGN);
  MoveWindow(transparent, 40, 50, 200, 30, TRUE);
  for (HWND bar : {plain, transparent}) {
    InvalidateRect(bar, nullptr, TRUE);
    UpdateWindow(bar);
  }
  HDC dc = GetDC(transparent);
  EXPECT_EQ(GetPixel(dc, 50, 20), RGB(255, 0, 0));  // parent x 90
  EXPECT_EQ(GetPixel(dc, 70, 20), RGB(0, 0, 255));  // parent x 110
  ReleaseDC(transparent, dc);
  dc = GetDC(plain);
  EXPECT_EQ(GetPixel(dc, 150, 20), GetSysColor(COLOR_BTNFACE));
  ReleaseDC(plain, dc);
  notice_parent().eraseSplit = -1;
}

TEST_F(ToolBarTest, TooltipTextsComeFromTheParentByCommand) {
  EXPECT_EQ(SendMessageA(make_bar(), TB_GETTOOLTIPS, 0, 0), 0);  // only with the style
  const HWND bar =
      make_bar(TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_NORESIZE | CCS_NOPARENTALIGN);
  const auto tooltip = reinterpret_cast<HWND>(SendMessageA(bar, TB_GETTOOLTIPS, 0, 0));
  ASSERT_NE(tooltip, nullptr);
  SendMessageA(tooltip, TTM_SETDELAYTIME, TTDT_INITIAL, 0);
  add(bar, {button(0, 100), separator(), button(1, 101)});
  EXPECT_EQ(SendMessageA(tooltip, TTM_GETTOOLCOUNT, 0, 0), 2);
  notice_parent().tipTexts[101] = "Save the model";
  const RECT second = rect_of(bar, 2);
  SendMessageA(bar, WM_MOUSEMOVE, 0, at_point(second.left + 3, second.top + 3));
  ASSERT_EQ(notice_codes(tooltip).size(), 2u);
  EXPECT_EQ(notice_codes(tooltip)[0], TTN_NEEDTEXT);
  EXPECT_EQ(notice_parent().notices[0].id, 101u);
  EXPECT_TRUE(IsWindowVisible(tooltip));
  EXPECT_EQ(window_text(tooltip), "Save the model");
  // Moving to a button the parent has no text for hides the tip.
  const RECT first = rect_of(bar, 0);
  SendMessageA(bar, WM_MOUSEMOVE, 0, at_point(first.left + 3, first.top + 3));
  EXPECT_FALSE(IsWindowVisible(tooltip));
  // Removing the buttons removes their tools.
  SendMessageA(bar, TB_DELETEBUTTON, 0, 0);
  EXPECT_EQ(SendMessageA(tooltip, TTM_GETTOOLCOUNT, 0, 0), 1);
  DestroyWindow(bar);
  EXPECT_FALSE(IsWindow(tooltip));
}

}  // namespace

}  // namespace controls_toolbar_test
