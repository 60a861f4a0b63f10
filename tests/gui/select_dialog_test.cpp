// The select dialogs: one text (Cancel, OK, double click, sorted back to the caller's index),
// several (Select All, UnSelect All and Invert never close), a reorderable list (untouched and
// moved orders) and the dialog's geometry.

#include "gui/select_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/button.h"
#include "gui/list_box.h"
#include "platform/win32/controls.h"
#include "platform/win32/message.h"
#include "tests/gui/controls_support.h"

namespace select_dialog_test {

namespace {

class SelectDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { ensure_gui_started(); }
  static void Press(tDialog& dialog, int32_t button) {
    static_cast<tSelectDialog&>(dialog).GetButton(button)->Click();
  }
  static void DoubleClick(tDialog& dialog, int32_t position) {
    auto& select = static_cast<tSelectDialog&>(dialog);
    select.GetListBox()->SetSelection(position);
    select.GetListBox()->DoubleClicked();
  }
};

TEST_F(SelectDialogTest, SelectFromTextsAsTable) {
  const char* const texts[] = {"Oracle", "DB2", "Access", "DB2", nullptr};
  struct tCase {
    const char* name;
    bool sorted;
    int32_t initial;
    std::function<void(tDialog&)> act;
    int32_t answer;
  };
  const std::vector<tCase> cases = {
      {"Cancel", false, 2, [](tDialog& d) { Press(d, 2); }, 0},
      {"OK on the initial", false, 2, [](tDialog& d) { Press(d, 1); }, 2},
      {"closed", false, 2, [](tDialog& d) { d.SendClose(); }, 0},
      {"double click", false, 0, [](tDialog& d) { DoubleClick(d, 3); }, 3},
      {"sorted: back to the array index", true, 0, [](tDialog& d) { DoubleClick(d, 1); }, 3},
      {"sorted: the first equal text", true, 0, [](tDialog& d) { DoubleClick(d, 3); }, 2},
      {"sorted initial", true, 1, [](tDialog& d) { Press(d, 1); }, 1},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    tModalScripts scripts({c.act});
    EXPECT_EQ(select_from_texts(nullptr, 5, 20, "DBMS", texts, c.initial, c.sorted, true), c.answer);
  }
}

TEST_F(SelectDialogTest, SelectionChangeRunsTheDialogAgain) {
  const char* const texts[] = {"Oracle", "DB2", nullptr};
  tModalScripts scripts({[](tDialog& d) {
                           auto& select = static_cast<tSelectDialog&>(d);
                           select.GetListBox()->SetSelection(2);
                           select.GetListBox()->SelectionChanged();  // as the user's click tells it
                         },
                         [](tDialog& d) { Press(d, 1); }});
  EXPECT_EQ(select_from_texts(nullptr, 5, 20, "DBMS", texts, 0, false, true), 2);
  EXPECT_EQ(scripts.Runs().size(), 2u);
}

TEST_F(SelectDialogTest, MultiSelectButtonsNeverClose) {
  tRef<tStringList> texts(new tStringList());
  for (const char* text : {"a", "b", "c", "d"}) texts->Add(text);
  std::vector<std::vector<bool>> seen;
  auto record = [&](tDialog& d) {
    std::vector<bool> state;
    auto& select = static_cast<tSelectDialog&>(d);
    for (int32_t p = 1; p <= select.GetItemCount(); ++p) state.push_back(select.IsSelected(p));
    seen.push_back(state);
  };
  tModalScripts scripts({[&](tDialog& d) {
                           record(d);
                           static_cast<tSelectDialog&>(d).SetSelected(2, true);
                           Press(d, 3);  // Select All
                         },
                         [&](tDialog& d) {
                           record(d);
                           Press(d, 4);  // UnSelect All
                         },
                         [&](tDialog& d) {
                           record(d);
                           static_cast<tSelectDialog&>(d).SetSelected(1, true);
                           Press(d, 5);  // Invert
                         },
                         [&](tDialog& d) {
                           record(d);
                           Press(d, 1);
                         }});
  tNumList chosen(false);
  EXPECT_TRUE(select_several(nullptr, 6, 20, "Fields", texts.Get(), chosen, 1));
  EXPECT_EQ(seen, (std::vector<std::vector<bool>>{{false, false, false, false},
                                                  {true, true, true, true},
                                                  {false, false, false, false},
                                                  {false, true, true, true}}));
  ASSERT_EQ(chosen.Count(), 3);
  EXPECT_EQ(chosen.Get(0), 2);
  EXPECT_EQ(chosen.Get(2), 4);
  // Cancel hands nothing back.
  tModalScripts cancel({[](tDialog& d) { Press(d, 2); }});
  EXPECT_EQ(run_multi_select_dialog(nullptr, 6, 20, "Fields", texts.Get(), 1, false), nullptr);
}

// The loop callers run over a dialog of their own making: what ends it and what it answers.
TEST_F(SelectDialogTest, SelectionButtonsLoopAnswersTheEndingResult) {
  tRef<tStringList> texts(new tStringList());
  for (const char* text : {"a", "b", "c"}) texts->Add(text);
  const auto changed = [](tDialog& d) {
    auto& select = static_cast<tSelectDialog&>(d);
    select.SetSelected(2, true);
    select.GetListBox()->SelectionChanged();
  };
  struct tCase {
    const char* name;
    std::vector<std::function<void(tDialog&)>> acts;
    int32_t answer;
    std::vector<bool> selected;
  };
  const std::vector<tCase> cases = {
      {"OK", {[](tDialog& d) { Press(d, 1); }}, 1, {false, false, false}},
      {"Cancel", {[](tDialog& d) { Press(d, 2); }}, 2, {false, false, false}},
      {"closed", {[](tDialog& d) { d.SendClose(); }}, 0, {false, false, false}},
      {"a selection change runs it again",
       {changed, [](tDialog& d) { Press(d, 1); }},
       1,
       {false, true, false}},
      {"Invert then Cancel",
       {[](tDialog& d) { Press(d, 5); }, [](tDialog& d) { Press(d, 2); }},
       2,
       {true, true, true}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    tRef<tSelectDialog> dialog(new tSelectDialog(nullptr, 5, 20, "Entities", tSelectDialog::kMultiple, false,
                                                 "&OK|&Cancel|&Select All|&UnSelect All|&Invert|", 1));
    dialog->AddTexts(texts.Get());
    tModalScripts scripts(c.acts);
    EXPECT_EQ(run_with_selection_buttons(dialog.Get()), c.answer);
    EXPECT_EQ(scripts.Runs().size(), c.acts.size());
    std::vector<bool> state;
    for (int32_t p = 1; p <= dialog->GetItemCount(); ++p) state.push_back(dialog->IsSelected(p));
    EXPECT_EQ(state, c.selected);
    if (!dialog->IsDead()) dialog->Kill();
  }
  // A dialog already gone is never run again.
  tRef<tSelectDialog> dead(new tSelectDialog(nullptr, 5, 20, "Entities", tSelectDialog::kMultiple, false,
                                             "&OK|&Cancel|&Select All|&UnSelect All|&Invert|", 1));
  dead->Kill();
  tModalScripts none({[](tDialog& d) { Press(d, 1); }});
  EXPECT_EQ(run_with_selection_buttons(dead.Get()), 0);
  EXPECT_TRUE(none.Runs().empty());
}

TEST_F(SelectDialogTest, SortableListOrders) {
  tRef<tStringList> texts(new tStringList());
  for (const char* text : {"a", "b", "c", "d"}) texts->Add(text);
  auto order_of = [](const tNumList& list) {
    std::vector<int64_t> values;
    for (int32_t i = 0; i < list.Count(); ++i) values.push_back(list.Get(i));
    return values;
  };
  tNumList order(false);
  {
    tModalScripts scripts({[](tDialog& d) { Press(d, 1); }});
    EXPECT_EQ(select_from_sortable_list(nullptr, 6, 20, "Order", texts.Get(), order, 2), 2);
    EXPECT_EQ(order_of(order), (std::vector<int64_t>{1, 2, 3, 4}));
  }
  {
    tModalScripts scripts({[](tDialog& d) {
      auto& select = static_cast<tSelectDialog&>(d);
      select.MoveItem(4, 1);
      select.MoveItem(3, 4);
      Press(d, 1);
    }});
    EXPECT_EQ(select_from_sortable_list(nullptr, 6, 20, "Order", texts.Get(), order, 1), 4);
    EXPECT_EQ(order_of(order), (std::vector<int64_t>{4, 1, 3, 2}));
  }
  {
    tModalScripts scripts({[](tDialog& d) {
      static_cast<tSelectDialog&>(d).MoveItem(1, 2);
      Press(d, 2);
    }});
    EXPECT_EQ(select_from_sortable_list(nullptr, 6, 20, "Order", texts.Get(), order, 1), 0);
    EXPECT_EQ(order_of(order), (std::vector<int64_t>{4, 1, 3, 2}));  // left as it was
  }
}

TEST_F(SelectDialogTest, GeometryOfListAndButtonColumn) {
  tRef<tSelectDialog> dialog(
      new tSelectDialog(nullptr, 2, 20, "Pick", tSelectDialog::kSingle, false, "OK@Cancel@", 1));
  tRef<tStringList> texts(new tStringList());
  texts->Add("one");
  dialog->AddTexts(texts.Get());
  const tRect list = dialog->GetListArea();
  EXPECT_NEAR(list.height, dialog->DialogUnitsToArea(0, 0, 10, 32).height, 1);  // raised to the column
  EXPECT_NEAR(dialog->GetLocalArea().height, dialog->DialogUnitsToArea(0, 0, 10, 32 + 14).height, 1);
  EXPECT_EQ(dialog->GetLocalArea().width, dialog->DialogUnitsToArea(0, 0, 84 + 50 + 21, 10).width);
  const tRect ok = dialog->GetButton(1)->GetAreaInParent();
  const tRect cancel = dialog->GetButton(2)->GetAreaInParent();
  EXPECT_EQ(ok.x, dialog->DialogUnitsToArea(84 + 14, 7, 50, 14).x);
  EXPECT_NEAR(cancel.y - ok.y, dialog->DialogUnitsToPixelsY(18), 1);
  EXPECT_TRUE(dialog->GetButton(1)->IsDefault());
  dialog->Show();
  pump_gui();
  const QImage image = grab_window(dialog->GetHandle(), "select_dialog");
  ASSERT_FALSE(image.isNull());
  dialog->Kill();
}

}  // namespace

}  // namespace select_dialog_test
