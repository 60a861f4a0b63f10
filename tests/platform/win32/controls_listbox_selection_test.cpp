// A multiple-selection list box whose items come and go while some are selected: the widget's
// selection and caret follow the record's after every insert, removal and single LB_SETSEL, for
// inserts before, inside and after a selected run, so a list of thousands of items can be filled
// and chosen from item by item.

#include <gtest/gtest.h>

#include <QListWidget>
#include <string>
#include <vector>

#include "platform/win32/controls_private.h"
#include "tests/platform/win32/win32_test_support.h"

namespace controls_listbox_selection_test {

using namespace win32;

namespace {

LRESULT parent_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

// "1" for each selected item of the record, "0" for the others.
std::string record_selection(HWND list) {
  const auto count = SendMessageA(list, LB_GETCOUNT, 0, 0);
  std::string marks(static_cast<size_t>(count), '0');
  std::vector<int> selected(static_cast<size_t>(count) + 1, -1);
  const auto found = SendMessageA(list, LB_GETSELITEMS, static_cast<WPARAM>(selected.size()),
                                  reinterpret_cast<LPARAM>(selected.data()));
  for (LRESULT index = 0; index < found; ++index)
    marks[static_cast<size_t>(selected[static_cast<size_t>(index)])] = '1';
  return marks;
}

// The same read from the widget the user sees.
std::string widget_selection(HWND list) {
  auto* view = qobject_cast<QListWidget*>(control_view(list));
  std::string marks;
  for (int row = 0; view != nullptr && row < view->count(); ++row)
    marks += view->item(row)->isSelected() ? '1' : '0';
  return marks;
}

int widget_caret(HWND list) {
  auto* view = qobject_cast<QListWidget*>(control_view(list));
  return view != nullptr ? view->currentRow() : -2;
}

class ListBoxSelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    parent_ = make_parent_window("ListSelectionParent", parent_procedure, 300, 300);
    ASSERT_NE(parent_, nullptr);
  }
  void TearDown() override { DestroyWindow(parent_); }
  // Five items "a" to "e" with b, c and d selected, the caret on d.
  HWND MakeList() {
    const HWND list = CreateWindowExA(0, "ListBox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_MULTIPLESEL,
                                      5, 5, 150, 120, parent_, reinterpret_cast<HMENU>(33), nullptr, nullptr);
    EXPECT_NE(list, nullptr);
    for (const char* text : {"a", "b", "c", "d", "e"})
      SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    for (LPARAM index : {1, 2, 3}) SendMessageA(list, LB_SETSEL, TRUE, index);
    return list;
  }
  HWND parent_ = nullptr;
};

TEST_F(ListBoxSelectionTest, InsertsLeaveTheNewItemUnselectedAndMoveTheOthers) {
  struct tCase {
    const char* name;
    WPARAM at;  // LB_INSERTSTRING's index; -1 appends
    std::string selection;
    int caret;
  };
  const std::vector<tCase> cases = {
      {"before the run", 0, "001110", 4},
      {"inside the run", 2, "010110", 4},  // b, new, c, d: the new one is not selected
      {"right after the caret", 4, "011100", 3},
      {"at the end", static_cast<WPARAM>(-1), "011100", 3},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    const HWND list = MakeList();
    ASSERT_EQ(record_selection(list), "01110");
    SendMessageA(list, LB_INSERTSTRING, test.at, reinterpret_cast<LPARAM>("new"));
    EXPECT_EQ(record_selection(list), test.selection);
    EXPECT_EQ(widget_selection(list), test.selection);
    EXPECT_EQ(SendMessageA(list, LB_GETCARETINDEX, 0, 0), test.caret);
    EXPECT_EQ(widget_caret(list), test.caret);
    DestroyWindow(list);
  }
}

TEST_F(ListBoxSelectionTest, OneItemSelectedOrDroppedLeavesTheOthersAlone) {
  struct tStep {
    BOOL on;
    LPARAM index;
    std::string selection;
  };
  const std::vector<tStep> steps = {
      {TRUE, 0, "11110"}, {FALSE, 2, "11010"}, {TRUE, 4, "11011"}, {FALSE, 0, "01011"}, {TRUE, 4, "01011"},
  };
  const HWND list = MakeList();
  for (const tStep& step : steps) {
    SendMessageA(list, LB_SETSEL, static_cast<WPARAM>(step.on), step.index);
    EXPECT_EQ(record_selection(list), step.selection) << step.index;
    EXPECT_EQ(widget_selection(list), step.selection) << step.index;
    EXPECT_EQ(widget_caret(list), step.index) << "the caret goes with the item set";
  }
  // A removal inside the selection moves the later items up with their selection.
  SendMessageA(list, LB_DELETESTRING, 1, 0);
  EXPECT_EQ(record_selection(list), "0011");
  EXPECT_EQ(widget_selection(list), "0011");
  DestroyWindow(list);
}

}  // namespace

}  // namespace controls_listbox_selection_test
