// List boxes driven offscreen: positions, sorted places, cutting texts, type-ahead on the
// library's clock, notifications, item tooltips by mouse and timer, multiple selection, and the
// shortcut names of key strokes.

#include "gui/list_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/clock.h"
#include "gui/event.h"
#include "gui/font.h"
#include "gui/key_stroke.h"
#include "gui/tool_tip.h"
#include "gui/view.h"
#include "platform/text/utf8.h"
#include "platform/win32/common_controls.h"
#include "platform/win32/controls.h"
#include "platform/win32/gdi.h"
#include "tests/gui/controls_support.h"

namespace list_box_test {

namespace {

int32_t width_of(const std::string& text) {
  return tListBox::TextWidth(text.c_str());
}

class ListBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ensure_gui_started();
    // A plain view, so that keys the list passes on end there (a dialog would close on Esc).
    view_ = tRef<tView>(new tView(tView::kCaption, tRect{30, 30, 420, 320}, nullptr));
    view_->Show();
    pump_gui();
    recorder_ = tRef<tRecorder>(new tRecorder());
  }
  void TearDown() override { view_->Kill(); }
  tListBox* MakeList(const std::vector<std::string>& items, bool sorted = false) {
    auto* list = new tListBox(tRect{10, 10, 300, 200}, view_.Get(), sorted);
    for (const std::string& item : items) list->AddString(item.c_str());
    list->SetHandlers(recorder_.Get(), make_handler(&tRecorder::OnFirst), nullptr, 5);
    return list;
  }
  void Notify(tListBox* list, WORD code) {
    SendMessageA(view_->GetHandle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list->GetHandle()), code),
                 reinterpret_cast<LPARAM>(list->GetHandle()));
  }
  tRef<tView> view_;
  tRef<tRecorder> recorder_;
};

TEST_F(ListBoxTest, SortedPositions) {
  struct tCase {
    std::vector<std::string> items;
    std::string text;
    bool ignoreCase;
    int32_t position;
  };
  const tCase cases[] = {
      {{}, "a", false, 0},
      {{"b", "d"}, "a", false, 1},
      {{"b", "d"}, "c", false, 2},
      {{"b", "d"}, "e", false, 3},
      {{"a", "b", "b", "c"}, "b", false, 4},  // after the equal items
      {{"b", "b", "b"}, "b", false, 4},
      {{"Apple", "banana"}, "BANANA", true, 3},
      {{"Apple", "banana"}, "Banana", false, 2},  // bytes: "B" before "b"
      {{"ÉPÉE", "ÉTÉ"}, "étui", true, 2},         // upper-cased as characters, not bytes
  };
  for (const tCase& c : cases) {
    tListBox* list = MakeList(c.items);
    EXPECT_EQ(list->FindSortedPosition(c.text.c_str(), c.ignoreCase), c.position) << c.text;
    list->Kill();
  }
}

TEST_F(ListBoxTest, AddingSortedAndAtAPosition) {
  tListBox* list = MakeList({"m", "c", "x"}, true);
  EXPECT_EQ(list->GetCount(), 3);
  EXPECT_EQ(std::string(list->GetItemText(1).Str()), "c");
  EXPECT_EQ(list->AddString("a", 2), 2);  // before position 2, sorted or not
  const char* const more[] = {"p", "q", nullptr};
  list->AddStringArray(more, 4);
  std::vector<std::string> order;
  for (int32_t position = 1; position <= list->GetCount(); ++position)
    order.emplace_back(list->GetItemText(position).Str());
  EXPECT_EQ(order, (std::vector<std::string>{"c", "a", "m", "p", "q", "x"}));
  EXPECT_EQ(list->FindString("Q"), 5);
  EXPECT_EQ(list->FindString("q", 0, false), 5);
  EXPECT_EQ(list->FindString("nothing"), 0);
  EXPECT_EQ(list->GetItemText(99).Length(), 0);
  EXPECT_TRUE(list->DeleteItem(2));
  EXPECT_FALSE(list->DeleteItem(99));
  EXPECT_EQ(list->GetCount(), 5);
  const tRect area = list->GetItemArea(2);
  EXPECT_EQ(area.height, list->GetItemHeight() + 1);  // counted inclusively
  EXPECT_EQ(list->GetItemArea(99).width, 0);
  list->Clear();
  EXPECT_EQ(list->GetCount(), 0);
}

TEST_F(ListBoxTest, FitTextFitsCutsOrGivesDotsAlone) {
  tListBox* list = MakeList({});
  const std::string text = "Customer address line";
  const int32_t full = width_of(text);
  const int32_t dots = width_of("...");
  EXPECT_EQ(std::string(list->FitText(text.c_str(), full).Str()), text);
  for (int32_t width : {full - 1, full / 2, dots + width_of("C") + 1}) {
    const std::string cut = list->FitText(text.c_str(), width).Str();
    ASSERT_GE(cut.size(), 4u) << width;
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
    EXPECT_EQ(text.compare(0, cut.size() - 3, cut, 0, cut.size() - 3), 0);
    EXPECT_LE(width_of(cut), width);
  }
  EXPECT_EQ(std::string(list->FitText(text.c_str(), dots).Str()), "...");
  EXPECT_EQ(std::string(list->FitText(text.c_str(), 1).Str()), "...");
  // Characters, never bytes, are cut.
  const std::string accented = "éééééééééééééééééééé";
  for (int32_t width = 1; width < width_of(accented); width += 3)
    EXPECT_TRUE(utf8_valid(list->FitText(accented.c_str(), width).Str()));
}

TEST_F(ListBoxTest, TypeAheadOnTheClock) {
  struct tKey {
    uint32_t character;
    uint32_t pauseBefore;  // ms moved on the library's clock
    int32_t selection;     // after the key
  };
  struct tCase {
    const char* name;
    std::vector<tKey> keys;
  };
  const std::vector<tCase> cases = {
      {"A then B", {{'a', 0, 1}, {'b', 100, 3}}},
      {"A then B after a pause", {{'a', 0, 1}, {'b', 2500, 2}}},
      {"A again steps and wraps", {{'a', 0, 1}, {'a', 100, 3}, {'a', 100, 5}, {'a', 100, 1}}},
      {"a letter no item begins with", {{'z', 0, 0}}},
      {"digits and signs", {{'1', 0, 6}}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    tListBox* list = MakeList({"Apple", "Baker", "Abbot", "Charlie", "Avocado", "1st"});
    list->SetTypeAhead(true);
    list->SetFocus();
    for (const tKey& key : c.keys) {
      gui_clock_advance(key.pauseBefore);
      SendMessageA(list->GetHandle(), WM_CHAR, key.character, 1);
      EXPECT_EQ(list->GetSelection(), key.selection) << char(key.character);
    }
    gui_clock_advance(5000);
    list->Kill();
  }
  // Each change of the selection by type-ahead called the selection handler.
  EXPECT_FALSE(recorder_->calls.empty());
}

TEST_F(ListBoxTest, NavigationKeysNeverSearch) {
  tListBox* list = MakeList({"Tab", "Enter", "Escape"});
  list->SetTypeAhead(true);
  list->SetFocus();
  for (WPARAM character : {9, 13, 27}) {
    SendMessageA(list->GetHandle(), WM_CHAR, character, 1);
    EXPECT_EQ(list->GetSelection(), 0) << character;
    EXPECT_TRUE(list->GetTypeAheadText().IsEmpty());
  }
  tEvent help(WM_KEYDOWN, VK_F1, 0, list);
  list->OnKeyDown(tKeyStroke::FromCode(112), &help);
  EXPECT_TRUE(list->GetTypeAheadText().IsEmpty());
  // With the switch off a letter is the control's own.
  list->SetTypeAhead(false);
  SendMessageA(list->GetHandle(), WM_CHAR, 'e', 1);
  EXPECT_TRUE(list->GetTypeAheadText().IsEmpty());
  EXPECT_TRUE(recorder_->calls.empty() || recorder_->calls.back().sender == list);
}

TEST_F(ListBoxTest, DoubleClickWithoutItsHandlerIsASelectionChange) {
  tListBox* list = MakeList({"one", "two"});
  list->SetSelection(2);
  Notify(list, LBN_DBLCLK);
  ASSERT_EQ(recorder_->calls.size(), 1u);
  EXPECT_EQ(recorder_->calls[0].kind, "first");
  EXPECT_EQ(recorder_->calls[0].value, 5);
  list->SetHandlers(recorder_.Get(), make_handler(&tRecorder::OnFirst), make_handler(&tRecorder::OnSecond),
                    6);
  Notify(list, LBN_DBLCLK);
  Notify(list, LBN_SELCHANGE);
  ASSERT_EQ(recorder_->calls.size(), 3u);
  EXPECT_EQ(recorder_->calls[1].kind, "second");
  EXPECT_EQ(recorder_->calls[2].kind, "first");
  // No target: nothing runs.
  list->SetHandlers(nullptr, make_handler(&tRecorder::OnFirst), make_handler(&tRecorder::OnSecond), 6);
  Notify(list, LBN_DBLCLK);
  EXPECT_EQ(recorder_->calls.size(), 3u);
}

TEST_F(ListBoxTest, EmptyListsAndRanges) {
  auto* multi = new tMultiListBox(tRect{10, 10, 200, 150}, view_.Get());
  EXPECT_EQ(multi->GetSelection(), 0);
  EXPECT_EQ(multi->GetFocusedSelection(), 0);
  EXPECT_FALSE(multi->FindAndSelect(1));
  EXPECT_EQ(multi->FindSortedPosition("x", true), 0);
  for (const char* text : {"a", "b", "c", "d"}) multi->AddString(text);
  EXPECT_FALSE(multi->SelectRange(3, 1, true));
  EXPECT_EQ(multi->GetSelectedCount(), 0);
  EXPECT_TRUE(multi->SelectRange(2, 3, true));
  EXPECT_EQ(multi->GetSelectedCount(), 2);
  EXPECT_TRUE(multi->IsSelected(2));
  EXPECT_FALSE(multi->IsSelected(1));
  EXPECT_FALSE(multi->IsSelected(99));
  multi->InvertSelection();
  EXPECT_TRUE(multi->IsSelected(1));
  EXPECT_TRUE(multi->IsSelected(4));
  EXPECT_FALSE(multi->IsSelected(2));
  multi->SetCaretIndex(4);
  EXPECT_EQ(multi->GetFocusedSelection(), 4);
  multi->ToggleItem(4);
  EXPECT_EQ(multi->GetFocusedSelection(), 0);
  multi->SelectAll(false);
  EXPECT_EQ(multi->GetSelectedCount(), 0);
}

TEST_F(ListBoxTest, HorizontalExtentFollowsTheWidestItem) {
  tListBox* list = MakeList({"short"});
  const int32_t narrow = list->GetHorizontalExtent();
  EXPECT_EQ(narrow, width_of("short") + 4);
  list->AddString("a much longer item than the first");
  EXPECT_EQ(list->GetHorizontalExtent(), width_of("a much longer item than the first") + 4);
  EXPECT_EQ(SendMessageA(list->GetHandle(), LB_GETHORIZONTALEXTENT, 0, 0), list->GetHorizontalExtent());
  list->DeleteItem(2);
  EXPECT_EQ(list->GetHorizontalExtent(), narrow);
  // With tab stops, the part after the last tab begins at the widest stop at least.
  tNumList stops;
  stops.Push(30);
  EXPECT_TRUE(list->SetTabStops(stops));
  list->AddString("x\ty");
  EXPECT_EQ(list->GetHorizontalExtent(), 30 * tGUI::Get().GetCharWidthUnit() + width_of("y") + 4);
}

// An owner-drawn list with item tips and columns at 10 and 20 characters.
tListBox* make_tip_list(tWindow* parent) {
  auto* list = new tListBox(tRect{10, 10, 360, 200}, parent, false, true, false, true, 1);
  tNumList stops;
  stops.Push(10);
  stops.Push(20);
  list->SetTabStops(stops);
  list->AddString(
      "A name far too long for its column\tshort\tthe last column holds a text much longer than its room");
  list->AddString("Fits\tfits\tfits");
  return list;
}

LPARAM point(int32_t x, int32_t y) {
  return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

TEST_F(ListBoxTest, TipColumnByMouseX) {
  tListBox* list = make_tip_list(view_.Get());
  const int32_t unit = tGUI::Get().GetCharWidthUnit();
  struct tCase {
    int32_t x;
    int32_t column;
  };
  const tCase cases[] = {{5 * unit, 0}, {10 * unit + 1, 1}, {15 * unit, 1}, {20 * unit + 1, 2}, {300, 2}};
  for (const tCase& c : cases) {
    SendMessageA(list->GetHandle(), WM_MOUSEMOVE, 0, point(c.x, 3));
    EXPECT_EQ(list->GetLastCell() % 100, c.column) << c.x;
    EXPECT_EQ(list->GetLastCell() / 100, 0);
  }
  // The second row's cells all fit: no tip is pending there.
  SendMessageA(list->GetHandle(), WM_MOUSEMOVE, 0, point(5, list->GetItemHeight() + 3));
  EXPECT_EQ(list->GetLastCell(), 100);
  EXPECT_TRUE(list->GetPendingTipText().IsEmpty());
}

std::string shown_tip_text(tListBox* list) {
  char text[128] = {};
  TOOLINFOA info{};
  info.cbSize = sizeof info;
  info.hwnd = list->GetHandle();
  info.uId = reinterpret_cast<UINT_PTR>(list->GetHandle());
  info.lpszText = text;
  SendMessageA(list->GetToolTip()->GetHandle(), TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&info));
  return text;
}

TEST_F(ListBoxTest, TipShowsTheCutTextHidesAfterAWhileAndStaysAwayInTheSameCell) {
  tListBox* list = make_tip_list(view_.Get());
  SendMessageA(list->GetHandle(), WM_MOUSEMOVE, 0, point(5, 3));
  EXPECT_EQ(std::string(list->GetPendingTipText().Str()), "A name far too long for its column");
  SendMessageA(list->GetHandle(), WM_TIMER, tListBox::kShowTimer, 0);  // the rest is over
  EXPECT_EQ(list->GetShownItem(), 1);
  EXPECT_EQ(shown_tip_text(list), "A name far too long for its column");
  // Over its cell: the list's client origin plus the cell's corner (x 0, y 1).
  POINT origin{0, 0};
  ClientToScreen(list->GetHandle(), &origin);
  RECT placed{};
  GetWindowRect(list->GetToolTip()->GetHandle(), &placed);
  EXPECT_EQ(placed.left, origin.x);
  EXPECT_EQ(placed.top, origin.y + 1);
  EXPECT_TRUE(IsWindowVisible(list->GetToolTip()->GetHandle()));
  pump_gui();
  const QImage tip = grab_window(list->GetToolTip()->GetHandle(), "list_item_tip");
  ASSERT_FALSE(tip.isNull());
  EXPECT_GT(tip.width(), width_of("A name far too long"));
  int dark = 0;
  for (int y = 0; y < tip.height(); ++y)
    for (int x = 0; x < tip.width(); ++x) dark += qGray(tip.pixel(x, y)) < 100;
  EXPECT_GT(dark, 30);                                                 // the text is drawn
  SendMessageA(list->GetHandle(), WM_TIMER, tListBox::kHideTimer, 0);  // 20 double-click times later
  EXPECT_EQ(list->GetShownItem(), -1);
  EXPECT_EQ(list->GetLastCell(), 0);  // kept: the same cell does not bring it back
  SendMessageA(list->GetHandle(), WM_MOUSEMOVE, 0, point(9, 4));
  EXPECT_TRUE(list->GetPendingTipText().IsEmpty());
  // Another cut cell does.
  SendMessageA(list->GetHandle(), WM_MOUSEMOVE, 0, point(300, 4));
  EXPECT_EQ(std::string(list->GetPendingTipText().Str()),
            "the last column holds a text much longer than its room");
  // A selection change in another row than the shown one hides it, forgetting the cell.
  SendMessageA(list->GetHandle(), WM_TIMER, tListBox::kShowTimer, 0);
  SendMessageA(list->GetHandle(), WM_MOUSEMOVE, 0, point(300, list->GetItemHeight() + 4));
  Notify(list, LBN_SELCHANGE);
  EXPECT_EQ(list->GetShownItem(), -1);
  EXPECT_EQ(list->GetLastCell(), -1);
}

TEST(KeyStrokeTest, ShortcutNames) {
  struct tCase {
    uint16_t code;
    const char* name;
  };
  const tCase cases[] = {
      {tKeyStroke::kControl | tKeyStroke::kShift | 116, "Ctrl+Shift+F5"},
      {tKeyStroke::kAlt | 220, "Alt+"},
      {tKeyStroke::kControl | 'S', "Ctrl+S"},
      {13, "Enter"},
      {187, "+"},
      {tKeyStroke::kShift | 46, "Shift+Delete"},
      {123, "F12"},
  };
  for (const tCase& c : cases) EXPECT_EQ(std::string(tKeyStroke::FromCode(c.code).GetName().Str()), c.name);
  EXPECT_EQ(tKeyStroke::FromChar('/').GetKey(), 191);
  EXPECT_EQ(tKeyStroke::FromChar('*').GetKey(), 186);
  EXPECT_EQ(tKeyStroke::FromChar(';').GetChar(), static_cast<uint32_t>(';'));
}

}  // namespace

}  // namespace list_box_test
