// The decisions of the diagram dialogs, without controls: button states, the display mode and
// relationship label coding, the grid result, the element list moves with their order keys, the
// margin filter and twips, Go To's diagram list, Paste's codes and Align's steps.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "diagram/dialogs/align_dialog.h"
#include "diagram/dialogs/display_settings_dialog.h"
#include "diagram/dialogs/displays_dialog.h"
#include "diagram/dialogs/goto_dialog.h"
#include "diagram/dialogs/margins_dialog.h"
#include "diagram/dialogs/members_dialog.h"
#include "diagram/dialogs/paste_dialog.h"
#include "diagram/dialogs/views_dialog.h"
#include "foundation/num_list.h"
#include "gui/dialog_controls.h"

namespace dialog_decisions_test {

namespace {

std::vector<tNumList::tValue> values(const tNumList& list) {
  std::vector<tNumList::tValue> out;
  for (int32_t index = 0; index < list.Count(); ++index) out.push_back(list.Get(index));
  return out;
}

TEST(DiagramDialogDecisions, ModelDiagramsButtons) {
  struct Case {
    bool selected;
    bool clone;
    int32_t count;
    tViewsButtons expected;  // open, create, rename, copy, remove
  };
  const Case cases[] = {
      {true, false, 3, {true, true, true, true, true}},
      {true, false, 2, {true, true, true, true, true}},
      {true, false, 1, {true, true, true, true, false}},  // the last diagram stays
      {false, false, 3, {false, true, false, false, false}},
      {true, true, 3, {true, false, false, false, false}},  // a clone only opens
      {false, true, 0, {false, false, false, false, false}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(views_dialog_buttons(c.selected, c.clone, c.count), c.expected)
        << c.selected << c.clone << c.count;
}

TEST(DiagramDialogDecisions, DisplaysButtonsAndTheSelectionAfterARemoval) {
  EXPECT_EQ(displays_dialog_buttons(true, 2), (tDisplaysButtons{true, true, true}));
  EXPECT_EQ(displays_dialog_buttons(true, 1), (tDisplaysButtons{true, true, false}));
  EXPECT_EQ(displays_dialog_buttons(false, 3), (tDisplaysButtons{false, false, false}));
  // removed position, items left: the follower takes the place, or the new last one.
  const int32_t cases[][3] = {{1, 2, 1}, {2, 2, 2}, {3, 2, 2}, {1, 0, 0}};
  for (const auto& c : cases) EXPECT_EQ(selection_after_removal(c[0], c[1]), c[2]) << c[0] << " " << c[1];
}

TEST(DiagramDialogDecisions, DisplayModeRadioFromTheFlagsWithoutTheOptionMask) {
  const int32_t cases[][2] = {{2, 0},         {6, 1},
                              {26, 2},        {10, 3},
                              {130, 4},       {2050, 5},
                              {90, 2},  // the default flags: all fields with the ancestors bit
                              {26 | 0x20, 2}, {10 | 0x40 | 0x100, 3},
                              {0, -1},        {18, -1}};
  for (const auto& c : cases) EXPECT_EQ(display_mode_radio(c[0]), c[1]) << c[0];
}

TEST(DiagramDialogDecisions, RelationshipLabelBothWays) {
  struct Case {
    int32_t value;
    tLabelChoice choice;
    int32_t stored;  // what OK gives back without a change
  };
  const Case cases[] = {
      {18, {true, true}, 18},  {20, {true, false}, 20}, {24, {false, false}, 24},
      {22, {true, false}, 20},  // the default value shows as a title-text label
      {0, {true, false}, 20},  {8, {false, false}, 24}, {30, {false, false}, 24},
  };
  for (const Case& c : cases) {
    const tLabelChoice choice = relation_label_choice(c.value);
    EXPECT_EQ(choice, c.choice) << c.value;
    EXPECT_EQ(relation_label_value(choice.labelled, !choice.integrity), c.stored) << c.value;
  }
}

TEST(DiagramDialogDecisions, GridResultKeepsThePageGridWhenDisplayIsUnchecked) {
  const tDisplayGrid user{true, 10, 10, true, false};
  const tDisplayGrid page{false, 10, 10, true, true};
  EXPECT_EQ(display_settings_grid(false, true, 20, 30, page), (tDisplayGrid{true, 20, 30, true, true}));
  EXPECT_EQ(display_settings_grid(true, false, 20, 30, page), (tDisplayGrid{false, 20, 30, true, false}));
  EXPECT_EQ(display_settings_grid(false, true, 5, 5, user), (tDisplayGrid{true, 5, 5, false, false}));
  EXPECT_EQ(display_settings_grid(true, true, 5, 5, user), (tDisplayGrid{true, 5, 5, true, false}));
}

// Five objects the caller offers in its order (order keys 10 .. 50), two selected already.
class MemberListsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const auto& [name, key, order] :
         std::vector<std::tuple<const char*, int, int>>{{"A", 101, 10}, {"C", 103, 30}, {"E", 105, 50}}) {
      lists.available.emplace_back(name);
      availableKeys.Push(key);
      availableOrder.Push(order);
    }
    for (const auto& [name, key, order] :
         std::vector<std::tuple<const char*, int, int>>{{"D", 104, 40}, {"B", 102, 20}}) {
      lists.selected.emplace_back(name);
      selectedKeys.Push(key);
      selectedOrder.Push(order);
    }
  }
  void ExpectInStep() {
    ASSERT_EQ(static_cast<int32_t>(lists.available.size()), availableKeys.Count());
    ASSERT_EQ(availableKeys.Count(), availableOrder.Count());
    ASSERT_EQ(static_cast<int32_t>(lists.selected.size()), selectedKeys.Count());
    ASSERT_EQ(selectedKeys.Count(), selectedOrder.Count());
    for (size_t index = 0; index < lists.available.size(); ++index)
      EXPECT_EQ(availableKeys.Get(static_cast<int32_t>(index)), 100 + (lists.available[index][0] - 'A' + 1));
    for (size_t index = 0; index < lists.selected.size(); ++index)
      EXPECT_EQ(selectedKeys.Get(static_cast<int32_t>(index)), 100 + (lists.selected[index][0] - 'A' + 1));
  }

  tNumList selectedKeys{false}, availableKeys{false}, selectedOrder{false}, availableOrder{false};
  tMemberLists lists{selectedKeys, availableKeys, selectedOrder, availableOrder};
};

TEST_F(MemberListsTest, AnItemRemovedReturnsToItsOrderPlace) {
  // "<" on D (order 40) puts it between C and E; on B (20) between A and C.
  EXPECT_EQ(lists.Remove(1), 3);
  EXPECT_EQ(lists.available, (std::vector<std::string>{"A", "C", "D", "E"}));
  EXPECT_EQ(lists.Remove(1), 2);
  EXPECT_EQ(lists.available, (std::vector<std::string>{"A", "B", "C", "D", "E"}));
  EXPECT_TRUE(lists.selected.empty());
  EXPECT_EQ(values(availableOrder), (std::vector<tNumList::tValue>{10, 20, 30, 40, 50}));
  ExpectInStep();
}

TEST_F(MemberListsTest, AddAppendsAndSelectsTheFollower) {
  EXPECT_EQ(lists.Add(2), 2);  // C goes, E follows in its place
  EXPECT_EQ(lists.selected, (std::vector<std::string>{"D", "B", "C"}));
  EXPECT_EQ(lists.Add(2), 1);  // E was last: A is the new last one
  EXPECT_EQ(lists.Add(1), 0);
  EXPECT_EQ(lists.Add(1), 0);  // nothing left: no move
  EXPECT_EQ(lists.selected, (std::vector<std::string>{"D", "B", "C", "E", "A"}));
  ExpectInStep();
}

TEST_F(MemberListsTest, AllAcrossAndBackRestoresTheCallersOrder) {
  lists.AddAll();
  EXPECT_TRUE(lists.available.empty());
  EXPECT_EQ(lists.selected, (std::vector<std::string>{"D", "B", "A", "C", "E"}));
  lists.RemoveAll();
  EXPECT_EQ(lists.available, (std::vector<std::string>{"A", "B", "C", "D", "E"}));
  ExpectInStep();
}

TEST_F(MemberListsTest, AReorderMovesKeysAndOrderKeysWithTheText) {
  lists.Add(1);  // D B A
  lists.Move(3, 1);
  EXPECT_EQ(lists.selected, (std::vector<std::string>{"A", "D", "B"}));
  EXPECT_EQ(values(selectedOrder), (std::vector<tNumList::tValue>{10, 40, 20}));
  lists.Move(1, 3);
  lists.Move(2, 2);  // no move
  lists.Move(0, 2);  // out of range: nothing
  EXPECT_EQ(lists.selected, (std::vector<std::string>{"D", "B", "A"}));
  ExpectInStep();
}

TEST(DiagramDialogDecisions, MemberButtons) {
  EXPECT_EQ(member_buttons(false, false, 0, 0), (tMemberButtons{false, false, false, false}));
  EXPECT_EQ(member_buttons(true, false, 2, 0), (tMemberButtons{true, false, true, false}));
  EXPECT_EQ(member_buttons(false, true, 0, 1), (tMemberButtons{false, true, false, true}));
}

TEST(DiagramDialogDecisions, MarginFilter) {
  struct Case {
    const char* typed;
    const char* kept;
    int32_t caret;
  };
  const Case cases[] = {
      {"1.234", "1.23", 4},  // the caret after the 3
      {"a", "", 0},          // a letter into an empty edit
      {" 1.5", "1.5", -1},   // a blank typed first is trimmed, nothing dropped
      {"1.5\t", "1.5", -1},
      {"1..5", "1.5", 2},
      {"1.2.3", "1.23", 3},  // the dropped point counts: the 3
                             // stands one after it
      {".25", ".25", -1},
      {"x1", "1", 0},
      {"12a3", "123", 2},
      {"0.50", "0.50", -1},
  };
  for (const Case& c : cases) {
    const tMarginFilter filtered = filter_margin_text(tStr(c.typed));
    EXPECT_STREQ(filtered.text.Str(), c.kept) << c.typed;
    EXPECT_EQ(filtered.caret, c.caret) << c.typed;
  }
}

TEST(DiagramDialogDecisions, MarginTextsAndTwips) {
  EXPECT_STREQ(margin_text(720).Str(), "0.50");
  EXPECT_STREQ(margin_text(0).Str(), "0.00");
  EXPECT_STREQ(margin_text(1440 * 12).Str(), "12.00");
  EXPECT_STREQ(margin_text(32760).Str(), "22.75");
  struct Case {
    const char* text;
    bool fits;
    int16_t twips;
  };
  const Case cases[] = {{"0.5", true, 720},     {"1", true, 1440},    {"", true, 0},
                        {".", true, 0},         {"1.23", true, 1771},  // 1771.2 truncated
                        {"22.75", true, 32760}, {"22.76", false, 0},  {"99.99", false, 0}};
  for (const Case& c : cases) {
    int16_t twips = -1;
    EXPECT_EQ(margin_twips(tStr(c.text), twips), c.fits) << c.text;
    if (c.fits) {
      EXPECT_EQ(twips, c.twips) << c.text;
    }
  }
}

TEST(DiagramDialogDecisions, GotoDiagramListAndItsSelection) {
  const tGotoObject object{1, 0x10001, {"sales", "Main", "archive", "Sales"}};
  const std::vector<std::string> names = goto_diagram_names(object);
  EXPECT_EQ(names, (std::vector<std::string>{"archive", "Main", "sales", "Sales"}));
  EXPECT_EQ(goto_diagram_selection(names, tStr("Sales")), 4);  // exact comparison
  EXPECT_EQ(goto_diagram_selection(names, tStr("SALES")), 1);
  EXPECT_EQ(goto_diagram_selection({}, tStr("Main")), 0);
}

TEST(DiagramDialogDecisions, PasteCodes) {
  EXPECT_EQ(paste_mode(true, true, true), kPasteDictionaryOnly);
  EXPECT_EQ(paste_mode(false, true, false), kPasteAtCursor);
  EXPECT_EQ(paste_mode(false, false, true), kPasteAbsolute);
  EXPECT_EQ(paste_mode(false, false, false), kPasteBelowUsedArea);
  EXPECT_FALSE(paste_places_offered(1));
  EXPECT_TRUE(paste_places_offered(0));
}

TEST(DiagramDialogDecisions, AlignStepsInTheirOrder) {
  using Steps = std::vector<tAlignStep>;
  EXPECT_EQ(align_steps(0, 0), Steps{});
  EXPECT_EQ(align_steps(1, 2), (Steps{{false, 1}, {false, 3}}));
  EXPECT_EQ(align_steps(2, 1), (Steps{{false, 2}, {false, 0}}));
  EXPECT_EQ(align_steps(3, 3), (Steps{{true, 0}, {true, 1}}));
  EXPECT_EQ(align_steps(0, 3), (Steps{{true, 1}}));
}

}  // namespace

}  // namespace dialog_decisions_test
