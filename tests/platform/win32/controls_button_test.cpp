// Buttons and statics: check states of every kind, clicks by message, key and widget, radio
// groups, owner drawing, and the texts and alignment of statics.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/controls_private.h"
#include "tests/platform/win32/win32_test_support.h"

namespace controls_button_test {

using namespace win32;

namespace {

DRAWITEMSTRUCT last_draw{};
int draw_count = 0;

LRESULT parent_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  seen_messages().push_back({window, message, wParam, lParam});
  if (message == WM_DRAWITEM) {
    last_draw = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    ++draw_count;
    return TRUE;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == 66) {
    DestroyWindow(reinterpret_cast<HWND>(lParam));  // as a dialog closing on its button does
    return 0;
  }
  if (message == WM_CTLCOLORSTATIC && GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == 99) {
    static HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 255));
    return reinterpret_cast<LRESULT>(red);
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

HWND make_parent() {
  return make_parent_window("ButtonTestParent", parent_procedure, 300, 200);
}

HWND make_button(HWND parent, DWORD style, int id = 7, const char* text = "&Go") {
  return CreateWindowExA(0, "BUTTON", text, WS_CHILD | WS_VISIBLE | style, 10, 10, 80, 24, parent,
                         reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
}

class ButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    seen_messages().clear();
    parent_ = make_parent();
    ASSERT_NE(parent_, nullptr);
  }
  void TearDown() override { DestroyWindow(parent_); }
  HWND parent_ = nullptr;
};

struct tCheckCase {
  const char* name;
  DWORD style;
  std::vector<std::pair<UINT, WPARAM>> steps;
  WPARAM check;
  size_t clicks;
};

TEST_F(ButtonTest, CheckStatesFollowTheKind) {
  const std::vector<tCheckCase> cases = {
      {"auto check box toggles", BS_AUTOCHECKBOX, {{BM_CLICK, 0}}, BST_CHECKED, 1},
      {"auto check box toggles back", BS_AUTOCHECKBOX, {{BM_CLICK, 0}, {BM_CLICK, 0}}, BST_UNCHECKED, 2},
      {"plain check box only notifies", BS_CHECKBOX, {{BM_CLICK, 0}}, BST_UNCHECKED, 1},
      {"auto three-state cycles", BS_AUTO3STATE, {{BM_CLICK, 0}, {BM_CLICK, 0}}, BST_INDETERMINATE, 2},
      {"auto three-state wraps",
       BS_AUTO3STATE,
       {{BM_CLICK, 0}, {BM_CLICK, 0}, {BM_CLICK, 0}},
       BST_UNCHECKED,
       3},
      {"three-state keeps indeterminate",
       BS_3STATE,
       {{BM_SETCHECK, BST_INDETERMINATE}},
       BST_INDETERMINATE,
       0},
      {"two-state takes indeterminate as checked",
       BS_CHECKBOX,
       {{BM_SETCHECK, BST_INDETERMINATE}},
       BST_CHECKED,
       0},
      {"push button has no check",
       BS_PUSHBUTTON,
       {{BM_SETCHECK, BST_CHECKED}, {BM_CLICK, 0}},
       BST_UNCHECKED,
       1},
      {"radio set by message", BS_RADIOBUTTON, {{BM_SETCHECK, BST_CHECKED}}, BST_CHECKED, 0},
      {"auto radio stays checked", BS_AUTORADIOBUTTON, {{BM_CLICK, 0}, {BM_CLICK, 0}}, BST_CHECKED, 2},
      {"setting a check does not notify", BS_AUTOCHECKBOX, {{BM_SETCHECK, BST_CHECKED}}, BST_CHECKED, 0},
  };
  for (const tCheckCase& test : cases) {
    SCOPED_TRACE(test.name);
    seen_messages().clear();
    const HWND button = make_button(parent_, test.style);
    ASSERT_NE(button, nullptr);
    for (const auto& [message, wParam] : test.steps) SendMessageA(button, message, wParam, 0);
    EXPECT_EQ(static_cast<WPARAM>(SendMessageA(button, BM_GETCHECK, 0, 0)), test.check);
    EXPECT_EQ(notifications(button), std::vector<WORD>(test.clicks, BN_CLICKED));
    DestroyWindow(button);
  }
}

TEST_F(ButtonTest, ClicksFromWidgetKeysAndStateMessages) {
  const HWND button = make_button(parent_, BS_AUTOCHECKBOX);
  // The widget's own click goes through the same path.
  auto* view = qobject_cast<QAbstractButton*>(control_view(button));
  ASSERT_NE(view, nullptr);
  view->click();
  EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
  EXPECT_TRUE(view->isChecked());
  // Space: pushed while down, clicked on release.
  SendMessageA(button, WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED, static_cast<LRESULT>(BST_PUSHED));
  SendMessageA(button, WM_KEYUP, VK_SPACE, 0);
  EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));
  EXPECT_EQ(notifications(button), (std::vector<WORD>{BN_CLICKED, BN_CLICKED}));
  SendMessageA(button, BM_SETSTATE, TRUE, 0);
  EXPECT_TRUE(view->isDown());
  SendMessageA(button, BM_SETSTATE, FALSE, 0);
  EXPECT_FALSE(view->isDown());
  // A disabled button takes no click.
  EnableWindow(button, FALSE);
  SendMessageA(button, BM_CLICK, 0, 0);
  EXPECT_EQ(notifications(button).size(), 2u);
  // The notification carries the control id.
  for (const tSeenMessage& seen : seen_messages()) {
    if (seen.message == WM_COMMAND) {
      EXPECT_EQ(LOWORD(seen.wParam), 7);
    }
  }
}

TEST_F(ButtonTest, ParentMayDestroyTheButtonItsClickReports) {
  const HWND button = make_button(parent_, BS_PUSHBUTTON, 66);
  auto* view = qobject_cast<QAbstractButton*>(control_view(button));
  ASSERT_NE(view, nullptr);
  view->click();
  EXPECT_FALSE(IsWindow(button));
  pump_messages();
}

TEST_F(ButtonTest, AutoRadioButtonsAreExclusiveWithinTheirGroup) {
  const HWND first = make_button(parent_, BS_AUTORADIOBUTTON | WS_GROUP, 1);
  const HWND second = make_button(parent_, BS_AUTORADIOBUTTON, 2);
  const HWND third = make_button(parent_, BS_AUTORADIOBUTTON, 3);
  const HWND otherGroup = make_button(parent_, BS_AUTORADIOBUTTON | WS_GROUP, 4);
  SendMessageA(first, BM_CLICK, 0, 0);
  SendMessageA(otherGroup, BM_CLICK, 0, 0);
  SendMessageA(third, BM_CLICK, 0, 0);
  EXPECT_EQ(SendMessageA(first, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));
  EXPECT_EQ(SendMessageA(second, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));
  EXPECT_EQ(SendMessageA(third, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
  EXPECT_EQ(SendMessageA(otherGroup, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
  auto* view = qobject_cast<QAbstractButton*>(control_view(first));
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->isChecked());
}

TEST_F(ButtonTest, OwnerDrawnButtonIsPaintedByItsParentAndTakesTheMouse) {
  const HWND button = make_button(parent_, BS_OWNERDRAW, 9);
  EXPECT_EQ(control_view(button), nullptr);
  draw_count = 0;
  InvalidateRect(button, nullptr, FALSE);
  UpdateWindow(button);
  ASSERT_GT(draw_count, 0);
  EXPECT_EQ(last_draw.CtlType, ODT_BUTTON);
  EXPECT_EQ(last_draw.CtlID, 9u);
  EXPECT_EQ(last_draw.hwndItem, button);
  EXPECT_EQ(last_draw.itemState & ODS_SELECTED, 0u);
  EXPECT_EQ(last_draw.rcItem.right, 80);
  SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  UpdateWindow(button);
  EXPECT_EQ(last_draw.itemState & ODS_SELECTED, ODS_SELECTED);
  SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(notifications(button), std::vector<WORD>{BN_CLICKED});
  // Released outside: no click.
  SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(500, 5));
  EXPECT_EQ(notifications(button).size(), 1u);
  EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
}

TEST_F(ButtonTest, TextChangesReachTheWidget) {
  const HWND button = make_button(parent_, BS_PUSHBUTTON);
  SetWindowTextA(button, "&Cancel");
  char text[32] = {};
  GetWindowTextA(button, text, sizeof text);
  EXPECT_STREQ(text, "&Cancel");
  auto* view = qobject_cast<QAbstractButton*>(control_view(button));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->text().toStdString(), "&Cancel");  // Qt takes the mnemonic marker as we do
  char name[16] = {};
  GetClassNameA(button, name, sizeof name);
  EXPECT_STREQ(name, "Button");  // the system's spelling, whatever the creator wrote
  // WM_SETFONT reaches the widget; WM_GETFONT gives the handle back.
  LOGFONTA logFont{};
  logFont.lfHeight = -30;
  std::strcpy(logFont.lfFaceName, "Sans");
  HFONT font = CreateFontIndirectA(&logFont);
  const QFont before = view->font();
  SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(button, WM_GETFONT, 0, 0)), font);
  EXPECT_NE(view->font(), before);
  DestroyWindow(button);
  DeleteObject(font);
}

struct tStaticCase {
  DWORD style;
  const char* text;
  const char* shown;
  Qt::Alignment align;
};

TEST_F(ButtonTest, StaticShowsItsTextAligned) {
  const std::vector<tStaticCase> cases = {
      {SS_LEFT, "&Name:", "Name:", Qt::AlignLeft},
      {SS_CENTER, "Fish && Chips", "Fish & Chips", Qt::AlignHCenter},
      {SS_RIGHT | SS_NOPREFIX, "A&B", "A&B", Qt::AlignRight},
  };
  for (const tStaticCase& test : cases) {
    SCOPED_TRACE(test.text);
    const HWND label = CreateWindowExA(0, "static", "", WS_CHILD | WS_VISIBLE | test.style, 0, 0, 100, 20,
                                       parent_, nullptr, nullptr, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(SetWindowTextA(label, test.text));
    auto* view = qobject_cast<QLabel*>(control_view(label));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->text().toStdString(), test.shown);
    EXPECT_EQ(view->alignment() & Qt::AlignHorizontal_Mask, test.align);
    EXPECT_EQ(GetWindowTextLengthA(label), static_cast<int>(std::string(test.text).size()));
    DestroyWindow(label);
  }
}

TEST_F(ButtonTest, ParentChoosesTheColours) {
  const HWND coloured = CreateWindowExA(0, "static", "x", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, parent_,
                                        reinterpret_cast<HMENU>(99), nullptr, nullptr);
  const HWND plain = CreateWindowExA(0, "static", "y", WS_CHILD | WS_VISIBLE, 0, 30, 50, 20, parent_,
                                     reinterpret_cast<HMENU>(98), nullptr, nullptr);
  ASSERT_NE(control_view(coloured), nullptr);
  const QPalette palette = control_view(coloured)->palette();
  EXPECT_EQ(palette.color(QPalette::Window), QColor(255, 0, 0));
  EXPECT_EQ(palette.color(QPalette::WindowText), QColor(0, 0, 255));
  // Unanswered, the system colours hold.
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  EXPECT_EQ(control_view(plain)->palette().color(QPalette::Window),
            QColor(GetRValue(face), GetGValue(face), GetBValue(face)));
}

}  // namespace

}  // namespace controls_button_test
