// List boxes: adding, inserting, sorting and deleting items, searching, item data, single and
// multiple selection, notifications of the user's changes, the top index, type-ahead with
// subclassing, tab stops and owner drawing.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <string>
#include <vector>

#include "platform/win32/controls_private.h"
#include "tests/platform/win32/win32_test_support.h"

namespace controls_listbox_test {

using namespace win32;

namespace {

int draw_calls = 0;
std::vector<ULONG_PTR> drawn_data;

// Answers WM_MEASUREITEM with 20 pixels and paints each owner-drawn item in the colour of its
// item data.
LRESULT parent_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  seen_messages().push_back({window, message, wParam, lParam});
  if (message == WM_MEASUREITEM) {
    reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 20;
    return TRUE;
  }
  if (message == WM_DRAWITEM) {
    auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    ++draw_calls;
    drawn_data.push_back(item->itemData);
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(item->itemData));
    FillRect(item->hDC, &item->rcItem, brush);
    DeleteObject(brush);
    return TRUE;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

HWND make_parent() {
  return make_parent_window("ListTestParent", parent_procedure, 300, 300);
}

LRESULT add(HWND list, const char* text) {
  return SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

std::vector<std::string> items_of(HWND list) {
  std::vector<std::string> items;
  const auto count = SendMessageA(list, LB_GETCOUNT, 0, 0);
  for (LRESULT index = 0; index < count; ++index) {
    std::string text(
        static_cast<size_t>(SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0)) + 1, '\0');
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.pop_back();
    items.push_back(text);
  }
  return items;
}

class ListBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    seen_messages().clear();
    parent_ = make_parent();
    ASSERT_NE(parent_, nullptr);
  }
  void TearDown() override { DestroyWindow(parent_); }
  HWND make_list(DWORD style, int height = 120) {
    const HWND list = CreateWindowExA(0, "ListBox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | style, 5, 5, 150,
                                      height, parent_, reinterpret_cast<HMENU>(33), nullptr, nullptr);
    EXPECT_NE(list, nullptr);
    return list;
  }
  HWND parent_ = nullptr;
};

TEST_F(ListBoxTest, AddInsertDeleteAndSort) {
  struct tCase {
    DWORD style;
    std::vector<std::string> expected;
    std::vector<LRESULT> indexes;
  };
  const std::vector<tCase> cases = {
      {0, {"pear", "Apple", "fig"}, {0, 1, 2}},
      {LBS_SORT, {"Apple", "fig", "pear"}, {0, 0, 1}},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.style);
    const HWND list = make_list(test.style);
    std::vector<LRESULT> indexes;
    for (const char* text : {"pear", "Apple", "fig"}) indexes.push_back(add(list, text));
    EXPECT_EQ(indexes, test.indexes);
    EXPECT_EQ(items_of(list), test.expected);
    auto* view = qobject_cast<QListWidget*>(control_view(list));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->count(), 3);
    EXPECT_EQ(view->item(0)->text().toStdString(), test.expected[0]);
    DestroyWindow(list);
  }
  const HWND list = make_list(LBS_SORT);
  for (const char* text : {"b", "d"}) add(list, text);
  // LB_INSERTSTRING never sorts; -1 appends; past the end fails.
  EXPECT_EQ(SendMessageA(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("z")), 0);
  EXPECT_EQ(SendMessageA(list, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("a")), 3);
  EXPECT_EQ(SendMessageA(list, LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>("q")), LB_ERR);
  EXPECT_EQ(SendMessageA(list, LB_ADDSTRING, 0, 0), LB_ERR);
  EXPECT_EQ(items_of(list), (std::vector<std::string>{"z", "b", "d", "a"}));
  EXPECT_EQ(SendMessageA(list, LB_DELETESTRING, 1, 0), 3);
  EXPECT_EQ(SendMessageA(list, LB_DELETESTRING, 3, 0), LB_ERR);
  EXPECT_EQ(items_of(list), (std::vector<std::string>{"z", "d", "a"}));
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(qobject_cast<QListWidget*>(control_view(list))->count(), 0);
}

TEST_F(ListBoxTest, SearchingAndItemData) {
  const HWND list = make_list(0);
  for (const char* text : {"Customer", "customs", "Order", "cust"}) add(list, text);
  struct tFind {
    UINT message;
    int start;
    const char* text;
    LRESULT found;
  };
  const std::vector<tFind> finds = {
      {LB_FINDSTRING, -1, "CUST", 0},
      {LB_FINDSTRING, 0, "cust", 1},
      {LB_FINDSTRING, 3, "cust", 0},
      {LB_FINDSTRING, -1, "x", LB_ERR},
      {LB_FINDSTRING, -1, "", 0},
      {LB_FINDSTRINGEXACT, -1, "CUST", 3},
      {LB_FINDSTRINGEXACT, -1, "cus", LB_ERR},
      {LB_FINDSTRINGEXACT, 3, "order", 2},
  };
  for (const tFind& find : finds) {
    SCOPED_TRACE(std::string(find.text) + " from " + std::to_string(find.start));
    EXPECT_EQ(SendMessageA(list, find.message, static_cast<WPARAM>(find.start),
                           reinterpret_cast<LPARAM>(find.text)),
              find.found);
  }
  EXPECT_EQ(SendMessageA(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("ord")), 2);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(SendMessageA(list, LB_SETITEMDATA, 1, 0x1234), LB_OKAY);
  EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 1, 0), 0x1234);
  EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 0, 0), 0);
  EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 4, 0), LB_ERR);
  EXPECT_EQ(SendMessageA(list, LB_SETITEMDATA, 4, 1), LB_ERR);
  EXPECT_EQ(SendMessageA(list, LB_GETTEXTLEN, 4, 0), LB_ERR);
}

TEST_F(ListBoxTest, SingleSelection) {
  const HWND list = make_list(LBS_NOTIFY);
  for (const char* text : {"a", "b", "c"}) add(list, text);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR);
  EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, 1, 0), 1);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(SendMessageA(list, LB_GETSEL, 1, 1), 1);
  EXPECT_EQ(SendMessageA(list, LB_GETSEL, 0, 0), 0);
  EXPECT_EQ(SendMessageA(list, LB_GETSEL, 0, 7), LB_ERR);
  EXPECT_EQ(SendMessageA(list, LB_SETSEL, TRUE, 0), LB_ERR);
  EXPECT_EQ(SendMessageA(list, LB_GETSELCOUNT, 0, 0), LB_ERR);
  auto* view = qobject_cast<QListWidget*>(control_view(list));
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->item(1)->isSelected());
  EXPECT_TRUE(notifications(list).empty());  // the program's own changes are not reported
  // Deleting an item above moves the selection with its item.
  SendMessageA(list, LB_DELETESTRING, 0, 0);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 0);
  // The user's choice is.
  view->setCurrentRow(1);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(notifications(list), std::vector<WORD>{LBN_SELCHANGE});
  emit view->itemDoubleClicked(view->item(1));
  EXPECT_EQ(notifications(list), (std::vector<WORD>{LBN_SELCHANGE, LBN_DBLCLK}));
  EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0), LB_ERR);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR);
  EXPECT_TRUE(view->selectedItems().isEmpty());

  // Without LBS_NOTIFY the user's changes go unreported.
  const HWND quiet = make_list(0);
  add(quiet, "a");
  add(quiet, "b");
  qobject_cast<QListWidget*>(control_view(quiet))->setCurrentRow(1);
  EXPECT_EQ(SendMessageA(quiet, LB_GETCURSEL, 0, 0), 1);
  EXPECT_TRUE(notifications(quiet).empty());
}

TEST_F(ListBoxTest, MultipleSelection) {
  for (DWORD style : {LBS_MULTIPLESEL, LBS_EXTENDEDSEL}) {
    SCOPED_TRACE(style);
    const HWND list = make_list(style);
    for (const char* text : {"a", "b", "c", "d"}) add(list, text);
    EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, 1, 0), LB_ERR);
    EXPECT_EQ(SendMessageA(list, LB_SETSEL, TRUE, 1), 0);
    EXPECT_EQ(SendMessageA(list, LB_SETSEL, TRUE, 3), 0);
    EXPECT_EQ(SendMessageA(list, LB_SETSEL, TRUE, 9), LB_ERR);
    EXPECT_EQ(SendMessageA(list, LB_GETSELCOUNT, 0, 0), 2);
    int selected[4] = {-1, -1, -1, -1};
    EXPECT_EQ(SendMessageA(list, LB_GETSELITEMS, 4, reinterpret_cast<LPARAM>(selected)), 2);
    EXPECT_EQ(selected[0], 1);
    EXPECT_EQ(selected[1], 3);
    EXPECT_EQ(SendMessageA(list, LB_GETSELITEMS, 1, reinterpret_cast<LPARAM>(selected)), 1);  // room for one
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 3);                                     // the caret
    SendMessageA(list, LB_SETSEL, TRUE, -1);
    EXPECT_EQ(SendMessageA(list, LB_GETSELCOUNT, 0, 0), 4);
    SendMessageA(list, LB_SETSEL, FALSE, -1);
    EXPECT_EQ(SendMessageA(list, LB_GETSELCOUNT, 0, 0), 0);
    EXPECT_TRUE(qobject_cast<QListWidget*>(control_view(list))->selectedItems().isEmpty());
    DestroyWindow(list);
  }
}

TEST_F(ListBoxTest, TopIndexScrollsTheList) {
  const HWND list = make_list(0, 60);
  for (int index = 0; index < 30; ++index) add(list, ("item " + std::to_string(index)).c_str());
  EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 0);
  EXPECT_EQ(SendMessageA(list, LB_SETTOPINDEX, 10, 0), LB_OKAY);
  EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 10);
  EXPECT_EQ(SendMessageA(list, LB_SETTOPINDEX, 30, 0), LB_ERR);
}

// Swallows 'b', passes every other message on.
WNDPROC list_original = nullptr;
LRESULT no_b_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CHAR && wParam == 'b') return 0;
  return CallWindowProcA(list_original, window, message, wParam, lParam);
}

TEST_F(ListBoxTest, TypeAheadThroughASubclass) {
  const HWND list = make_list(LBS_NOTIFY);
  for (const char* text : {"apple", "banana", "cherry", "cress"}) add(list, text);
  SendMessageA(list, WM_CHAR, 'c', 1);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2);
  SendMessageA(list, WM_CHAR, 'C', 1);  // the next one with the letter
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 3);
  EXPECT_EQ(notifications(list), (std::vector<WORD>{LBN_SELCHANGE, LBN_SELCHANGE}));
  list_original = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(no_b_procedure)));
  SendMessageA(list, WM_CHAR, 'b', 1);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 3);
  SendMessageA(list, WM_CHAR, 'a', 1);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 0);
  // Arrow keys typed into the widget reach it through the procedure.
  QWidget* view = control_view(list);
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  QCoreApplication::sendEvent(view, &down);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);
}

// Records the mouse messages and swallows left presses while told to.
WNDPROC mouse_original = nullptr;
bool swallow_presses = false;
std::vector<MSG> mouse_seen;
LRESULT mouse_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MOUSEMOVE || (message >= WM_LBUTTONDOWN && message <= WM_MBUTTONDBLCLK)) {
    MSG record{};
    record.message = message;
    record.wParam = wParam;
    record.lParam = lParam;
    mouse_seen.push_back(record);
    if (swallow_presses && message == WM_LBUTTONDOWN) return 0;
  }
  return CallWindowProcA(mouse_original, window, message, wParam, lParam);
}

TEST_F(ListBoxTest, MouseReachesASubclassFirst) {
  const HWND list = make_list(LBS_NOTIFY);
  for (const char* text : {"apple", "banana", "cherry"}) add(list, text);
  mouse_original = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(mouse_procedure)));
  mouse_seen.clear();
  swallow_presses = false;
  auto* view = qobject_cast<QListWidget*>(control_view(list));
  ASSERT_NE(view, nullptr);
  QWidget* viewport = view->viewport();
  auto centre_of = [&](int row) { return view->visualItemRect(view->item(row)).center(); };
  auto send = [&](QEvent::Type type, int row, Qt::MouseButton button, Qt::MouseButtons buttons) {
    const QPointF local(centre_of(row));
    QMouseEvent event(type, local, viewport->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &event);
  };
  send(QEvent::MouseMove, 1, Qt::NoButton, Qt::NoButton);
  ASSERT_EQ(mouse_seen.size(), 1u);
  EXPECT_EQ(mouse_seen[0].message, WM_MOUSEMOVE);
  // In client coordinates: the view fills the client area, the viewport sits inside it.
  const QPoint client = viewport->mapTo(view, centre_of(1));
  EXPECT_EQ(GET_X_LPARAM(mouse_seen[0].lParam), client.x());
  EXPECT_EQ(GET_Y_LPARAM(mouse_seen[0].lParam), client.y());
  // A press the subclass passes on selects; one it swallows does not.
  send(QEvent::MouseButtonPress, 1, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, 1, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);
  swallow_presses = true;
  send(QEvent::MouseButtonPress, 2, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, 2, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);
  std::vector<UINT> kinds;
  for (const MSG& record : mouse_seen) kinds.push_back(record.message);
  EXPECT_EQ(kinds,
            (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}));
  EXPECT_EQ(mouse_seen[1].wParam, static_cast<WPARAM>(MK_LBUTTON));
}

TEST_F(ListBoxTest, TabStopsAreAccepted) {
  const HWND list = make_list(LBS_USETABSTOPS);
  add(list, "name\ttype");
  const int stops[] = {40, 80};
  EXPECT_TRUE(SendMessageA(list, LB_SETTABSTOPS, 2, reinterpret_cast<LPARAM>(stops)));
  EXPECT_TRUE(SendMessageA(list, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(stops)));
  EXPECT_TRUE(SendMessageA(list, LB_SETTABSTOPS, 0, 0));
  EXPECT_FALSE(control_view(list)->grab().isNull());  // painting with tabs does not fail
  EXPECT_EQ(items_of(list), std::vector<std::string>{"name\ttype"});
}

TEST_F(ListBoxTest, OwnerDrawnItemsArePaintedByTheParent) {
  const HWND list = make_list(LBS_OWNERDRAWFIXED, 100);
  EXPECT_EQ(messages_for(parent_, {WM_MEASUREITEM}).size(), 1u);
  // Without LBS_HASSTRINGS the value added is the item data.
  EXPECT_EQ(SendMessageA(list, LB_ADDSTRING, 0, static_cast<LPARAM>(RGB(255, 0, 0))), 0);
  EXPECT_EQ(SendMessageA(list, LB_ADDSTRING, 0, static_cast<LPARAM>(RGB(0, 0, 255))), 1);
  EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 1, 0), static_cast<LRESULT>(RGB(0, 0, 255)));
  EXPECT_EQ(SendMessageA(list, LB_FINDSTRING, static_cast<WPARAM>(-1), static_cast<LPARAM>(RGB(0, 0, 255))),
            1);
  auto* view = qobject_cast<QListWidget*>(control_view(list));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->sizeHintForRow(0), 20);
  draw_calls = 0;
  drawn_data.clear();
  view->doItemsLayout();  // normally done by the event loop
  const QImage image = view->viewport()->grab().toImage();
  EXPECT_GE(draw_calls, 2);
  ASSERT_GE(image.height(), 40);
  EXPECT_EQ(QColor(image.pixel(10, 10)), QColor(255, 0, 0));
  EXPECT_EQ(QColor(image.pixel(10, 30)), QColor(0, 0, 255));
}

}  // namespace

// A subclass that hands the focus on to another control when the list gets it, then lets the
// list's own procedure run, as a grid hands it to its open cell editor.
WNDPROC hand_on_original = nullptr;
HWND hand_on_target = nullptr;
int hand_on_calls = 0;
LRESULT hand_on_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETFOCUS) {
    if (++hand_on_calls > 50) return 0;  // a loop ends here instead of in a stack overflow
    SetFocus(hand_on_target);
  }
  return CallWindowProcA(hand_on_original, window, message, wParam, lParam);
}

TEST_F(ListBoxTest, FocusHandedOnWhileTakenStaysWhereItWent) {
  ShowWindow(parent_, SW_SHOW);
  SetActiveWindow(parent_);
  QCoreApplication::processEvents();
  const HWND list = make_list(LBS_NOTIFY);
  const HWND edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE, 5, 150, 150, 20, parent_, nullptr,
                                    nullptr, nullptr);
  ASSERT_NE(edit, nullptr);
  hand_on_target = edit;
  hand_on_calls = 0;
  hand_on_original = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(hand_on_procedure)));
  // The list's widget gets the keyboard from Qt (a click, a window restored).
  control_view(list)->setFocus(Qt::MouseFocusReason);
  EXPECT_EQ(hand_on_calls, 1);
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(QApplication::focusWidget(), control_view(edit));
  SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(hand_on_original));
}

// The horizontal bar shows only when a list with WS_HSCROLL is given an extent wider than its
// view; a long list of short lines (its vertical bar shown) has none.
TEST_F(ListBoxTest, TheHorizontalBarFollowsTheExtentOnly) {
  struct tCase {
    const char* what;
    DWORD style;
    int extent;
    bool bar;
  };
  const tCase cases[] = {{"no WS_HSCROLL", 0, 0, false},
                         {"WS_HSCROLL, no extent", WS_HSCROLL, 0, false},
                         {"WS_HSCROLL, a narrow extent", WS_HSCROLL, 100, false},
                         {"WS_HSCROLL, a wide extent", WS_HSCROLL, 400, true}};
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    const HWND list = make_list(c.style);
    for (int line = 0; line < 40; ++line) add(list, ("T_" + std::to_string(line)).c_str());
    if (c.extent > 0) SendMessageA(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(c.extent), 0);
    auto* view = qobject_cast<QListWidget*>(control_view(list));
    ASSERT_NE(view, nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->verticalScrollBar()->isVisible());
    EXPECT_EQ(view->horizontalScrollBar()->isVisible(), c.bar);
    DestroyWindow(list);
  }
}

}  // namespace controls_listbox_test
