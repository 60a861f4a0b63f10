// The sortable list box: moves by keys and by dragging, with an owner that mirrors every move in
// its own list, refuses or redirects some, and sees each step of a drag.

#include "gui/sortable_list_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "gui/event.h"
#include "gui/key_stroke.h"
#include "gui/view.h"
#include "platform/win32/message.h"
#include "platform/win32/win32.h"
#include "tests/gui/controls_support.h"

namespace sortable_list_box_test {

namespace {

// The owner of a sortable list: it keeps its own copy of the items and mirrors each move the
// list reports; a redirect table changes or refuses destinations.
class tMirroringOwner : public tClassX {
 public:
  std::vector<std::string> items;
  std::vector<std::pair<int32_t, int32_t>> asked;
  static constexpr int32_t kKeep = INT32_MIN;
  int32_t redirectTo = kKeep;  // the destination the owner gives instead

  void OnMove(tSortableListBox* list, tListMove& move) {
    asked.emplace_back(move.from, move.to);
    if (redirectTo != kKeep) move.to = redirectTo;
    int32_t to = move.to;
    if (to == 0 || to == move.from) return;
    to = std::clamp(to, 1, static_cast<int32_t>(items.size()));
    const std::string item = items[static_cast<size_t>(move.from - 1)];
    items.erase(items.begin() + (move.from - 1));
    items.insert(items.begin() + (to - 1), item);
    (void)list;
  }
};

std::vector<std::string> texts_of(tListBox* list) {
  std::vector<std::string> texts;
  for (int32_t position = 1; position <= list->GetCount(); ++position)
    texts.emplace_back(list->GetItemText(position).Str());
  return texts;
}

class SortableListBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ensure_gui_started();
    view_ = tRef<tView>(new tView(tView::kCaption, tRect{30, 30, 320, 260}, nullptr));
    view_->Show();
    pump_gui();
    owner_ = tRef<tMirroringOwner>(new tMirroringOwner());
  }
  void TearDown() override { view_->Kill(); }
  tSortableListBox* MakeList(int32_t count) {
    auto* list = new tSortableListBox(tRect{10, 10, 200, 160}, view_.Get());
    owner_->items.clear();
    for (int32_t item = 1; item <= count; ++item) {
      const std::string text = "Item " + std::to_string(item);
      list->AddString(text.c_str());
      owner_->items.push_back(text);
    }
    list->SetCompareHandler(owner_.Get(), make_move_handler(&tMirroringOwner::OnMove));
    return list;
  }
  LPARAM ItemPoint(tListBox* list, int32_t position) {
    const int32_t y = (position - 1) * list->GetItemHeight() + list->GetItemHeight() / 2;
    return MAKELPARAM(20, y);
  }
  tRef<tView> view_;
  tRef<tMirroringOwner> owner_;
};

TEST_F(SortableListBoxTest, KeyMovesAsTable) {
  struct tCase {
    const char* name;
    int32_t selected;
    uint16_t key;
    int32_t redirectTo;
    std::vector<std::pair<int32_t, int32_t>> asked;
    std::vector<int> order;  // item numbers from the top afterwards
    int32_t selectedAfter;
  };
  constexpr int32_t kKeep = tMirroringOwner::kKeep;
  const std::vector<tCase> cases = {
      {"down from 2", 2, tSortableListBox::kMoveDownKey, kKeep, {{2, 3}}, {1, 3, 2, 4, 5}, 3},
      {"up from 4", 4, tSortableListBox::kMoveUpKey, kKeep, {{4, 3}}, {1, 2, 4, 3, 5}, 3},
      {"up on the first", 1, tSortableListBox::kMoveUpKey, kKeep, {}, {1, 2, 3, 4, 5}, 1},
      {"down on the last", 5, tSortableListBox::kMoveDownKey, kKeep, {}, {1, 2, 3, 4, 5}, 5},
      {"nothing selected", 0, tSortableListBox::kMoveUpKey, kKeep, {}, {1, 2, 3, 4, 5}, 0},
      {"refused by 0", 2, tSortableListBox::kMoveDownKey, 0, {{2, 3}}, {1, 2, 3, 4, 5}, 2},
      {"refused by from", 2, tSortableListBox::kMoveDownKey, 2, {{2, 3}}, {1, 2, 3, 4, 5}, 2},
      {"redirected to 5", 2, tSortableListBox::kMoveDownKey, 5, {{2, 3}}, {1, 3, 4, 5, 2}, 5},
      {"redirected past the end", 2, tSortableListBox::kMoveDownKey, 9, {{2, 3}}, {1, 3, 4, 5, 2}, 5},
      {"redirected below 1", 4, tSortableListBox::kMoveUpKey, -3, {{4, 3}}, {4, 1, 2, 3, 5}, 1},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    tSortableListBox* list = MakeList(5);
    owner_->asked.clear();
    owner_->redirectTo = c.redirectTo;
    list->SetSelection(c.selected);
    EXPECT_TRUE(list->OnKeyDown(tKeyStroke::FromCode(c.key), nullptr));
    EXPECT_EQ(owner_->asked, c.asked);
    std::vector<std::string> expected;
    for (int item : c.order) expected.push_back("Item " + std::to_string(item));
    EXPECT_EQ(texts_of(list), expected);
    EXPECT_EQ(owner_->items, expected);  // the owner stayed in step
    EXPECT_EQ(list->GetSelection(), c.selectedAfter);
    EXPECT_EQ(list->GetState(), tSortableListBox::kIdle);
    list->Kill();
  }
}

TEST_F(SortableListBoxTest, MoveKeysAreCtrlUpAndCtrlDownAndTheOnlyKeysThatMove) {
  tSortableListBox* list = MakeList(3);
  uint16_t up = 0;
  uint16_t down = 0;
  list->GetMoveKeys(up, down);
  EXPECT_EQ(up, 0x226);
  EXPECT_EQ(down, 0x228);
  EXPECT_STREQ(tKeyStroke::FromCode(up).GetName().Str(), "Ctrl+Up");
  EXPECT_STREQ(tKeyStroke::FromCode(down).GetName().Str(), "Ctrl+Down");
  // The keys it names are the keys it moves by; the arrows alone or with Shift move nothing.
  list->SetSelection(2);
  tEvent keyDown(WM_KEYDOWN, VK_DOWN, 1, list);
  for (uint16_t other : {uint16_t{0x28}, uint16_t{0x128}, uint16_t{0x26}}) {
    list->OnKeyDown(tKeyStroke::FromCode(other), &keyDown);
    EXPECT_TRUE(owner_->asked.empty()) << other;
  }
  list->SetSelection(2);
  list->OnKeyDown(tKeyStroke::FromCode(down), &keyDown);
  list->OnKeyDown(tKeyStroke::FromCode(up), &keyDown);
  list->OnKeyDown(tKeyStroke::FromCode(up), &keyDown);
  EXPECT_EQ(owner_->asked, (std::vector<std::pair<int32_t, int32_t>>{{2, 3}, {3, 2}, {2, 1}}));
  EXPECT_EQ(texts_of(list), (std::vector<std::string>{"Item 2", "Item 1", "Item 3"}));
  EXPECT_EQ(list->GetSelection(), 1);
  list->Kill();
}

TEST_F(SortableListBoxTest, CtrlArrowTypedByTheUserMovesTheItem) {
  tSortableListBox* list = MakeList(4);
  list->SetSelection(1);
  list->SetFocus();
  pump_gui();
  win32_post_input(list->GetHandle(), WM_KEYDOWN, VK_CONTROL, 1);
  win32_post_input(list->GetHandle(), WM_KEYDOWN, VK_DOWN, 1);
  pump_gui();
  win32_post_input(list->GetHandle(), WM_KEYUP, VK_DOWN, static_cast<LPARAM>(0xC0000001u));
  win32_post_input(list->GetHandle(), WM_KEYUP, VK_CONTROL, static_cast<LPARAM>(0xC0000001u));
  pump_gui();
  EXPECT_EQ(owner_->asked, (std::vector<std::pair<int32_t, int32_t>>{{1, 2}}));
  EXPECT_EQ(texts_of(list), (std::vector<std::string>{"Item 2", "Item 1", "Item 3", "Item 4"}));
  EXPECT_EQ(list->GetSelection(), 2);
  EXPECT_EQ(owner_->items, texts_of(list));
  // The keys the list's view left went to no window again as new presses: Control is up.
  EXPECT_EQ(GetKeyState(VK_CONTROL) & 0x8000, 0);
  list->Kill();
}

TEST_F(SortableListBoxTest, DragReportsEveryStepAndEndsOnRelease) {
  struct tCase {
    const char* name;
    std::vector<int32_t> path;  // positions the mouse passes after pressing on item 1
    std::vector<std::pair<int32_t, int32_t>> asked;
  };
  const std::vector<tCase> cases = {
      {"passing every item", {2, 3, 4}, {{1, 2}, {2, 3}, {3, 4}}},
      {"jumping there", {4}, {{1, 4}}},
      {"staying on the item", {1, 1}, {}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    tSortableListBox* list = MakeList(5);
    owner_->asked.clear();
    owner_->redirectTo = tMirroringOwner::kKeep;
    HWND handle = list->GetHandle();
    SendMessageA(handle, WM_LBUTTONDOWN, MK_LBUTTON, ItemPoint(list, 1));
    EXPECT_EQ(list->GetState(), tSortableListBox::kDragging);
    EXPECT_EQ(list->GetSelection(), 1);
    // A second press during the drag is ignored.
    SendMessageA(handle, WM_LBUTTONDOWN, MK_LBUTTON, ItemPoint(list, 3));
    EXPECT_EQ(list->GetSelection(), 1);
    for (int32_t position : c.path) SendMessageA(handle, WM_MOUSEMOVE, MK_LBUTTON, ItemPoint(list, position));
    SendMessageA(handle, WM_LBUTTONUP, 0, ItemPoint(list, c.path.back()));
    EXPECT_EQ(list->GetState(), tSortableListBox::kIdle);
    EXPECT_EQ(owner_->asked, c.asked);
    EXPECT_EQ(list->GetItemText(c.path.back()).Str(), std::string("Item 1"));
    EXPECT_EQ(list->GetSelection(), c.path.back());
    EXPECT_EQ(owner_->items, texts_of(list));
    // A move of the mouse after the release moves nothing.
    SendMessageA(handle, WM_MOUSEMOVE, MK_LBUTTON, ItemPoint(list, 5));
    EXPECT_EQ(owner_->asked.size(), c.asked.size());
    list->Kill();
  }
}

TEST_F(SortableListBoxTest, ReleasesItsTargetAtCleanUp) {
  tSortableListBox* list = MakeList(2);
  const int32_t held = owner_->RefCount();
  list->Kill();
  pump_gui();
  EXPECT_EQ(owner_->RefCount(), held - 1);
}

}  // namespace

}  // namespace sortable_list_box_test
