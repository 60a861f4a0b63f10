// Combo boxes: items, sorting, searching and item data, selection by message, by the user and
// by typing, the edit text of a drop-down, and the list opening and closing.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/controls_private.h"
#include "platform/win32/test_seam.h"
#include "tests/platform/win32/win32_test_support.h"

using namespace win32;

namespace {

std::string text_of(HWND window) {
  char buffer[128] = {};
  GetWindowTextA(window, buffer, sizeof buffer);
  return buffer;
}

class ComboBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    parent_ = make_recording_window(300, 200);
    ASSERT_NE(parent_, nullptr);
    seen_messages().clear();
  }
  void TearDown() override { DestroyWindow(parent_); }
  HWND make_combo(DWORD style) {
    const HWND combo = CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | style, 5, 5, 150, 120,
                                       parent_, reinterpret_cast<HMENU>(44), nullptr, nullptr);
    EXPECT_NE(combo, nullptr);
    return combo;
  }
  HWND parent_ = nullptr;
};

LRESULT add(HWND combo, const char* text) {
  return SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

TEST_F(ComboBoxTest, ItemsSearchAndData) {
  for (DWORD style : {CBS_DROPDOWNLIST, CBS_DROPDOWN | CBS_SORT}) {
    SCOPED_TRACE(style);
    const HWND combo = make_combo(style);
    const bool sorted = (style & CBS_SORT) != 0;
    EXPECT_EQ(add(combo, "Table"), 0);
    EXPECT_EQ(add(combo, "index"), sorted ? 0 : 1);
    EXPECT_EQ(add(combo, "Field"), sorted ? 0 : 2);
    EXPECT_EQ(SendMessageA(combo, CB_INSERTSTRING, 1, reinterpret_cast<LPARAM>("view")), 1);
    EXPECT_EQ(SendMessageA(combo, CB_INSERTSTRING, 7, reinterpret_cast<LPARAM>("x")), CB_ERR);
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 4);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);  // adding selects nothing
    const LRESULT table =
        SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("TABLE"));
    ASSERT_NE(table, CB_ERR);
    char text[16] = {};
    EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(table), 0), 5);
    EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(table), reinterpret_cast<LPARAM>(text)),
              5);
    EXPECT_STREQ(text, "Table");
    EXPECT_EQ(
        SendMessageA(combo, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("in")),
        SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("index")));
    EXPECT_EQ(SendMessageA(combo, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("q")),
              CB_ERR);
    EXPECT_EQ(SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(table), 77), CB_OKAY);
    EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(table), 0), 77);
    EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, 9, 0), CB_ERR);
    EXPECT_EQ(SendMessageA(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("tab")),
              table);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), table);
    EXPECT_EQ(text_of(combo), "Table");
    EXPECT_EQ(SendMessageA(combo, CB_DELETESTRING, 0, 0), 3);
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 0);
    EXPECT_TRUE(notifications(combo).empty());
    DestroyWindow(combo);
  }
}

TEST_F(ComboBoxTest, SelectionNotifications) {
  const HWND combo = make_combo(CBS_DROPDOWNLIST);
  for (const char* text : {"one", "two", "three"}) add(combo, text);
  EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 1, 0), 1);
  EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 5, 0), CB_ERR);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
  EXPECT_TRUE(notifications(combo).empty());
  auto* view = qobject_cast<QComboBox*>(control_view(combo));
  ASSERT_NE(view, nullptr);
  view->setCurrentIndex(2);
  emit view->activated(2);  // the user's choice
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 2);
  SendMessageA(combo, WM_CHAR, 't', 1);  // type-ahead: the next item beginning with "t"
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(notifications(combo), (std::vector<WORD>{CBN_SELCHANGE, CBN_SELCHANGE}));
  // A drop-down list takes only the text of an item.
  EXPECT_EQ(SendMessageA(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("ONE")), TRUE);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(SendMessageA(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("four")), CB_ERR);
  seen_messages().clear();
  SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
  EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), TRUE);
  SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
  EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE);
  EXPECT_EQ(notifications(combo), (std::vector<WORD>{CBN_DROPDOWN, CBN_CLOSEUP}));
}

// Characters typed in quick succession into a drop-down list find the item that begins with all
// of them; one character, or the same one again, steps to the next item it begins.
TEST_F(ComboBoxTest, TypeAheadFindsTheItemBeginningWithWhatIsTyped) {
  struct tCase {
    const char* typed;
    const char* chosen;
  };
  const tCase cases[] = {
      {"int", "INT"}, {"tim", "TIME"},   {"times", "TIMESTAMP"},
      {"t", "TEXT"},  {"tt", "TINYINT"},  // no item begins with "tt": the second "t" steps on
      {"dx", "DATE"},                     // the "x" finds nothing: the list stays where "d" took it
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.typed);
    const HWND combo = make_combo(CBS_DROPDOWNLIST);
    for (const char* text : {"VARCHAR(*)", "TEXT", "TINYINT", "INT", "DATE", "TIME", "TIMESTAMP"})
      add(combo, text);
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    for (const char* at = test.typed; *at != '\0'; ++at)
      SendMessageA(combo, WM_CHAR, static_cast<WPARAM>(*at), 1);
    EXPECT_EQ(text_of(combo), test.chosen);
    DestroyWindow(combo);
  }
}

TEST_F(ComboBoxTest, EditTextOfADropDown) {
  const HWND combo = make_combo(CBS_DROPDOWN);
  add(combo, "alpha");
  EXPECT_EQ(text_of(combo), "");
  SetWindowTextA(combo, "free text");
  EXPECT_EQ(text_of(combo), "free text");
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
  EXPECT_TRUE(notifications(combo).empty());
  SendMessageA(combo, CB_LIMITTEXT, 11, 0);
  for (char character : std::string("!?x")) SendMessageA(combo, WM_CHAR, static_cast<WPARAM>(character), 1);
  EXPECT_EQ(text_of(combo), "free text!?");
  // The user types into the inner edit: the parent hears of it from the combo box.
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetComboBoxInfo(combo, &info));
  ASSERT_NE(info.hwndItem, combo);
  SetWindowTextA(combo, "free");  // set by program: no notification
  seen_messages().clear();
  SendMessageA(info.hwndItem, WM_CHAR, 'y', 1);
  EXPECT_EQ(notifications(combo), (std::vector<WORD>{CBN_EDITUPDATE, CBN_EDITCHANGE}));
  EXPECT_EQ(SendMessageA(make_combo(CBS_DROPDOWNLIST), CB_LIMITTEXT, 5, 0), FALSE);
}

TEST_F(ComboBoxTest, PartsOfAComboBox) {
  // An editable kind has an "Edit" over its field and a list window; a drop-down list only the
  // list. Both keep the field's height, the height given is the opened list's.
  for (DWORD style : {CBS_DROPDOWN, CBS_DROPDOWNLIST}) {
    SCOPED_TRACE(style);
    const HWND combo = make_combo(style);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(combo, &info));
    EXPECT_EQ(info.hwndCombo, combo);
    ASSERT_NE(info.hwndList, nullptr);
    char name[16] = {};
    GetClassNameA(info.hwndList, name, sizeof name);
    EXPECT_STREQ(name, "ComboLBox");
    if (style == CBS_DROPDOWN) {
      ASSERT_NE(info.hwndItem, combo);
      GetClassNameA(info.hwndItem, name, sizeof name);
      EXPECT_STREQ(name, "Edit");
      EXPECT_TRUE(IsChild(combo, info.hwndItem));
    } else {
      EXPECT_EQ(info.hwndItem, combo);
    }
    EXPECT_GT(info.rcButton.right, info.rcButton.left);
    RECT outer{};
    GetWindowRect(combo, &outer);
    EXPECT_LT(outer.bottom - outer.top, 60);
    RECT dropped{};
    ASSERT_TRUE(SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped)));
    EXPECT_EQ(dropped.bottom - dropped.top, 120);
    // A taller size is the list's; the window stays as high as its field.
    SetWindowPos(combo, nullptr, 0, 0, 150, 200, SWP_NOMOVE | SWP_NOZORDER);
    RECT after{};
    GetWindowRect(combo, &after);
    EXPECT_EQ(after.bottom - after.top, outer.bottom - outer.top);
    SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    EXPECT_EQ(dropped.bottom - dropped.top, 200);
    const LRESULT itemHeight = SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0);
    EXPECT_GT(itemHeight, 8);
    EXPECT_EQ(SendMessageA(combo, CB_SETITEMHEIGHT, 0, 21), CB_OKAY);
    EXPECT_EQ(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0), 21);
    EXPECT_EQ(SendMessageA(combo, CB_SETITEMHEIGHT, 0, 0), CB_ERR);
    EXPECT_EQ(SendMessageA(combo, CB_SETDROPPEDWIDTH, 260, 0), 260);
    EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDWIDTH, 0, 0), 260);
    EXPECT_EQ(SendMessageA(combo, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(-5), 0), CB_ERR);
    DestroyWindow(combo);
  }
}

TEST_F(ComboBoxTest, TheEditAsksForColoursThroughTheComboBox) {
  const HWND combo = make_combo(CBS_DROPDOWN);
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetComboBoxInfo(combo, &info));
  seen_messages().clear();
  SendMessageA(info.hwndItem, EM_SETREADONLY, TRUE, 0);
  // Read-only: as a static control, passed on by the combo box to its parent.
  EXPECT_FALSE(messages_for(parent_, {WM_CTLCOLORSTATIC}).empty());
  EXPECT_TRUE(messages_for(parent_, {WM_CTLCOLOREDIT}).empty());
}

// Swallows left presses; records the mouse messages.
WNDPROC combo_original = nullptr;
std::vector<UINT> combo_mouse;
LRESULT no_press_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP) {
    combo_mouse.push_back(message);
    if (message == WM_LBUTTONDOWN) return 0;
  }
  return CallWindowProcA(combo_original, window, message, wParam, lParam);
}

TEST_F(ComboBoxTest, MouseReachesASubclassFirst) {
  const HWND combo = make_combo(CBS_DROPDOWNLIST);
  add(combo, "one");
  combo_original = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(combo, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(no_press_procedure)));
  combo_mouse.clear();
  QWidget* view = control_view(combo);
  ASSERT_NE(view, nullptr);
  const QPointF centre(view->rect().center());
  for (QEvent::Type type : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, centre, view->mapToGlobal(centre),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &event);
  }
  EXPECT_EQ(combo_mouse, (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}));
  EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE);  // the swallowed press opened nothing
  EXPECT_EQ(notifications(combo), std::vector<WORD>{});
}

// The rows and columns of a picture's part that hold text-coloured (dark) pixels.
struct tInk {
  int top = -1, bottom = -1;  // rows, in the part
  int columns = 0;            // columns with ink
};
tInk ink_in(const QImage& picture, const QRect& part) {
  tInk ink;
  for (int y = part.top(); y <= part.bottom(); ++y)
    for (int x = part.left(); x <= part.right(); ++x)
      if (qGray(picture.pixel(x, y)) < 110) {
        if (ink.top < 0) ink.top = y - part.top();
        ink.bottom = y - part.top();
      }
  for (int x = part.left(); x <= part.right(); ++x)
    for (int y = part.top(); y <= part.bottom(); ++y)
      if (qGray(picture.pixel(x, y)) < 110) {
        ++ink.columns;
        break;
      }
  return ink;
}

// An editable combo box draws its text once, in its inner edit, as a drop-down list draws its
// selection: the same ink, as high as one line of text, inside the field and not cut, whatever
// height the window was given (a tool bar gives its zoom box less than the field wants).
TEST_F(ComboBoxTest, EditableKindDrawsItsTextOnce) {
  struct tCase {
    const char* name;
    int height;  // given to the window after creation; 0 keeps the field's
    DWORD style;
    DWORD exStyle;
  };
  // The GUI library's editable kind has a border and a sunken edge, and takes its font later.
  const DWORD framed = WS_BORDER | WS_VSCROLL | CBS_AUTOHSCROLL;
  const tCase cases[] = {{"field height", 0, 0, 0},
                         {"tool bar height", 20, 0, 0},
                         {"taller list", 200, 0, 0},
                         {"framed", 0, framed, WS_EX_CLIENTEDGE},
                         {"framed, tool bar height", 22, framed, WS_EX_CLIENTEDGE}};
  LOGFONTA logical{};
  logical.lfHeight = -11;
  logical.lfWeight = 400;
  std::strcpy(logical.lfFaceName, "MS Sans Serif");
  const HFONT font = CreateFontIndirectA(&logical);
  const HWND reference = make_combo(CBS_DROPDOWNLIST);
  add(reference, "100%");
  SendMessageA(reference, CB_SETCURSEL, 0, 0);
  for (const tCase& test : cases) {
    SendMessageA(reference, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    SCOPED_TRACE(test.name);
    const HWND combo =
        CreateWindowExA(test.exStyle, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | test.style, 5,
                        60, 150, 120, parent_, reinterpret_cast<HMENU>(45), nullptr, nullptr);
    SendMessageA(combo, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    add(combo, "100%");
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    if (test.height > 0) SetWindowPos(combo, nullptr, 0, 0, 150, test.height, SWP_NOMOVE | SWP_NOZORDER);
    pump_messages();
    const std::string file = std::string(WIN32_GRAB_FOLDER "/combo_editable_") + std::to_string(test.height) +
                             (test.style != 0 ? "_framed" : "") + ".png";
    ASSERT_TRUE(win32_grab_window(parent_, file.c_str()));
    const QImage picture(QString::fromStdString(file));
    ASSERT_FALSE(picture.isNull());
    RECT field{}, list{};
    GetWindowRect(combo, &field);
    GetWindowRect(reference, &list);
    POINT origin{0, 0};
    ClientToScreen(parent_, &origin);
    // The text part of each field: left of the button.
    const QRect textPart(field.left - origin.x + 2, field.top - origin.y + 2, 100,
                         field.bottom - field.top - 4);
    const QRect listPart(list.left - origin.x + 2, list.top - origin.y + 2, 100, list.bottom - list.top - 4);
    const tInk edited = ink_in(picture, textPart);
    const tInk listed = ink_in(picture, listPart);
    ASSERT_GE(listed.top, 0);
    ASSERT_GE(edited.top, 0) << "no text in the editable field";
    EXPECT_EQ(edited.bottom - edited.top, listed.bottom - listed.top) << "the text is drawn twice or cut";
    EXPECT_NEAR(edited.columns, listed.columns, 2);
    // Inside the field with room above and below, near its middle.
    EXPECT_GE(edited.top, 1);
    EXPECT_LE(edited.bottom, textPart.height() - 2);
    EXPECT_NEAR(edited.top + edited.bottom, textPart.height() - 1, 4);
    DestroyWindow(combo);
  }
  DeleteObject(font);
}

}  // namespace
