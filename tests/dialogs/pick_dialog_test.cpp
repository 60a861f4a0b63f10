// The two-list picker offscreen: its window and labels, the moves with the selections they leave
// and the numbers kept in step (a table of cases), the order of the selected items, Cancel after
// moves, the keyboard (type-ahead, Space, Enter, Escape) and the seam of the agents' pickers.
// "Select Dictionary Object" on a small model: its lists, the initial text, the chosen text and
// F3 of the picker window.

#include "dialogs/pick_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "agents/pick_dialog_seam.h"
#include "app/text_windows.h"
#include "dialogs/dictionary_dialog_runners.h"
#include "foundation/collect.h"
#include "foundation/num_list.h"
#include "gui/button.h"
#include "gui/edit_text.h"
#include "gui/key_stroke.h"
#include "gui/rich_edit.h"
#include "gui/sortable_list_box.h"
#include "tests/diagram/test_agent.h"
#include "tests/dialogs/picker_dialogs_fixture.h"

namespace pick_dialog_test {

namespace {

using namespace picker_test;

using tValues = std::vector<tNumList::tValue>;

// A key pressed, and a character typed, in a window as the keyboard sends them.
void press(HWND window, WPARAM key) {
  SendMessageA(window, WM_KEYDOWN, key, 1);
  pump();
}
void typed(HWND window, WPARAM character) {
  SendMessageA(window, WM_CHAR, character, 1);
  pump();
}

std::vector<std::string> texts(tStringList* list) {
  std::vector<std::string> all;
  for (int32_t n = 1; n <= list->Count(); ++n) all.emplace_back(list->At(n)->Str());
  return all;
}
tValues values(tNumList* list) {
  tValues all;
  for (int32_t index = 0; index < list->Count(); ++index) all.push_back(list->Get(index));
  return all;
}

// One side of the picker as the caller gives it and reads it back: names, numbers and keys.
struct tSide {
  std::vector<std::string> names;
  tValues numbers;
  tValues keys;
};

class PickDialogTest : public tPickerDialogsTest {
 protected:
  void TearDown() override {
    if (dialog) dialog->Kill();
    dialog.Reset(nullptr);
    tPickerDialogsTest::TearDown();
  }
  void Give(const tSide& selected, const tSide& available) {
    for (const std::string& name : selected.names) selectedNames->Add(tStr(name.c_str()));
    for (const std::string& name : available.names) availableNames->Add(tStr(name.c_str()));
    for (tNumList::tValue value : selected.numbers) selectedNumbers->Push(value);
    for (tNumList::tValue value : available.numbers) availableNumbers->Push(value);
    for (tNumList::tValue value : selected.keys) selectedKeys->Push(value);
    for (tNumList::tValue value : available.keys) availableKeys->Push(value);
  }
  tPickDialog* Make() {
    return new tPickDialog(nullptr, tStr("Browser Columns"), tStr("Columns"), selectedNames.Get(),
                           availableNames.Get(), selectedNumbers.Get(), availableNumbers.Get(),
                           selectedKeys.Get(), availableKeys.Get());
  }
  tPickDialog& Open() {
    dialog.Reset(Make());
    dialog->Show();
    pump();
    return *dialog;
  }
  // The move buttons' states: >, <, >>, <<.
  std::vector<bool> Buttons() {
    std::vector<bool> states;
    for (tPickDialog::tMove move :
         {tPickDialog::kAdd, tPickDialog::kRemove, tPickDialog::kAddAll, tPickDialog::kRemoveAll})
      states.push_back(enabled(dialog->GetMoveButton(move)));
    return states;
  }

  tRef<tStringList> selectedNames{new tStringList}, availableNames{new tStringList};
  tRef<tNumList> selectedNumbers{new tNumList(false)}, availableNumbers{new tNumList(false)};
  tRef<tNumList> selectedKeys{new tNumList(false)}, availableKeys{new tNumList(false)};
  tRef<tPickDialog> dialog;
};

TEST_F(PickDialogTest, TheWindowShowsBothSidesUnderTheirLabelsWithTheFirstItemsSelected) {
  Give({{"ID"}, {11}, {1}}, {{"NAME", "CITY", "ZIP"}, {12, 13, 14}, {2, 3, 4}});
  tPickDialog& shown = Open();
  const std::vector<std::string> captions = check_dialog_window(shown, 283, 120, "&OK", "pick_dialog");
  check_labels_fit(shown);
  EXPECT_EQ(text_of(shown.GetHandle()), "Browser Columns");
  for (const char* text : {">", "<", ">>", "<<", "Cancel", "&Help"})
    EXPECT_TRUE(has_text(captions, text)) << text;
  EXPECT_EQ(text_of(shown.GetAvailableLabel()->GetHandle()), "Available Columns");
  EXPECT_EQ(text_of(shown.GetSelectedLabel()->GetHandle()), "Selected  Columns") << "two blanks";
  EXPECT_EQ(items_of(shown.GetAvailableList()), (std::vector<std::string>{"NAME", "CITY", "ZIP"}));
  EXPECT_EQ(items_of(shown.GetSelectedList()), (std::vector<std::string>{"ID"}));
  EXPECT_EQ(shown.GetAvailableList()->GetSelection(), 1);
  EXPECT_EQ(shown.GetSelectedList()->GetSelection(), 1);
  EXPECT_EQ(Buttons(), (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(GetFocus(), shown.GetAvailableList()->GetHandle());
}

// Each case: the sides given, the moves made (">" or "<" on a 1-based item, ">>", "<<"), the
// sides read back, the items then selected (0: none) and the buttons' states.
TEST_F(PickDialogTest, MovesKeepTheNumbersInStepAndLeaveTheirSelections) {
  struct tStep {
    char move;  // '>' '<' 'A' (">>") 'R' ("<<")
    int32_t item;
  };
  struct tCase {
    const char* name;
    tSide selected, available;
    std::vector<tStep> steps;
    tSide selectedAfter, availableAfter;
    int32_t availableSelection, selectedSelection;
    std::vector<bool> buttons;
  };
  const tSide none{};
  const std::vector<tCase> cases = {
      {"the middle of three leaves the former third selected",
       none,
       {{"A", "B", "C"}, {10, 20, 30}, {1, 2, 3}},
       {{'>', 2}},
       {{"B"}, {20}, {2}},
       {{"A", "C"}, {10, 30}, {1, 3}},
       2,
       1,
       {true, true, true, true}},
      {"the last one selects the new last",
       none,
       {{"A", "B", "C"}, {10, 20, 30}, {1, 2, 3}},
       {{'>', 3}},
       {{"C"}, {30}, {3}},
       {{"A", "B"}, {10, 20}, {1, 2}},
       2,
       1,
       {true, true, true, true}},
      {"without an available selection nothing moves",
       {{"X"}, {90}, {5}},
       {{"A"}, {10}, {1}},
       {{'>', 0}},
       {{"X"}, {90}, {5}},
       {{"A"}, {10}, {1}},
       0,
       1,
       {false, true, true, true}},
      {"an item comes back to its place by key",
       {{"E"}, {50}, {5}},
       {{"A", "D", "I"}, {10, 40, 90}, {1, 4, 9}},
       {{'<', 1}},
       none,
       {{"A", "D", "E", "I"}, {10, 40, 50, 90}, {1, 4, 5, 9}},
       3,
       0,
       {true, false, true, false}},
      {"equal keys: it comes back after the items with its key",
       {{"D2"}, {41}, {4}},
       {{"A", "D", "D1", "I"}, {10, 40, 42, 90}, {1, 4, 4, 9}},
       {{'<', 1}},
       none,
       {{"A", "D", "D1", "D2", "I"}, {10, 40, 42, 41, 90}, {1, 4, 4, 4, 9}},
       4,
       0,
       {true, false, true, false}},
      {"removing the first of two selects the one that followed",
       {{"B", "C"}, {20, 30}, {2, 3}},
       {{"A"}, {10}, {1}},
       {{'<', 1}},
       {{"C"}, {30}, {3}},
       {{"A", "B"}, {10, 20}, {1, 2}},
       2,
       1,
       {true, true, true, true}},
      {">> appends all in order and selects the last",
       {{"X"}, {90}, {9}},
       {{"A", "B"}, {10, 20}, {1, 2}},
       {{'A', 0}},
       {{"X", "A", "B"}, {90, 10, 20}, {9, 1, 2}},
       none,
       0,
       3,
       {false, true, false, true}},
      {">> on an empty Available list does nothing",
       {{"X"}, {90}, {9}},
       none,
       {{'A', 0}},
       {{"X"}, {90}, {9}},
       none,
       0,
       1,
       {false, true, false, true}},
      {"<< returns all by key and selects the last available",
       {{"C", "A"}, {30, 10}, {3, 1}},
       {{"B"}, {20}, {2}},
       {{'R', 0}},
       none,
       {{"A", "B", "C"}, {10, 20, 30}, {1, 2, 3}},
       3,
       0,
       {true, false, true, false}},
      {"out and back again",
       none,
       {{"A", "B", "C"}, {10, 20, 30}, {1, 2, 3}},
       {{'>', 1}, {'>', 2}, {'<', 1}},
       {{"C"}, {30}, {3}},
       {{"A", "B"}, {10, 20}, {1, 2}},
       1,
       1,
       {true, true, true, true}},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    if (dialog) dialog->Kill();
    dialog.Reset(nullptr);
    for (tStringList* list : {selectedNames.Get(), availableNames.Get()}) list->RemoveAll();
    for (tNumList* list :
         {selectedNumbers.Get(), availableNumbers.Get(), selectedKeys.Get(), availableKeys.Get()})
      list->Clear();
    Give(test.selected, test.available);
    Open();
    for (const tStep& step : test.steps) {
      if (step.move == '>') {
        select_item(dialog.Get(), dialog->GetAvailableList(), step.item);
        click(dialog->GetMoveButton(tPickDialog::kAdd));
      } else if (step.move == '<') {
        select_item(dialog.Get(), dialog->GetSelectedList(), step.item);
        click(dialog->GetMoveButton(tPickDialog::kRemove));
      } else {
        // The buttons of an empty side are disabled: the handler itself is what a click would run.
        (step.move == 'A') ? dialog->OnAddAll() : dialog->OnRemoveAll();
      }
    }
    EXPECT_EQ(items_of(dialog->GetSelectedList()), test.selectedAfter.names);
    EXPECT_EQ(items_of(dialog->GetAvailableList()), test.availableAfter.names);
    EXPECT_EQ(values(selectedNumbers.Get()), test.selectedAfter.numbers);
    EXPECT_EQ(values(availableNumbers.Get()), test.availableAfter.numbers);
    EXPECT_EQ(values(selectedKeys.Get()), test.selectedAfter.keys);
    EXPECT_EQ(values(availableKeys.Get()), test.availableAfter.keys);
    EXPECT_EQ(dialog->GetAvailableList()->GetSelection(), test.availableSelection);
    EXPECT_EQ(dialog->GetSelectedList()->GetSelection(), test.selectedSelection);
    EXPECT_EQ(Buttons(), test.buttons);
    dialog->OnOk();
    EXPECT_EQ(texts(selectedNames.Get()), test.selectedAfter.names) << "written back on OK";
    EXPECT_EQ(texts(availableNames.Get()), test.availableAfter.names);
  }
}

TEST_F(PickDialogTest, DraggingASelectedItemMovesItsNumbersWithIt) {
  Give({{"A", "B", "C"}, {10, 20, 30}, {1, 2, 3}}, {});
  Open();
  EXPECT_EQ(dialog->GetSelectedList()->MoveItem(3, 1), 1);
  EXPECT_EQ(items_of(dialog->GetSelectedList()), (std::vector<std::string>{"C", "A", "B"}));
  EXPECT_EQ(values(selectedNumbers.Get()), (tValues{30, 10, 20}));
  EXPECT_EQ(values(selectedKeys.Get()), (tValues{3, 1, 2}));
  // Ctrl+Down moves the selected item one place, its numbers with it.
  select_item(dialog.Get(), dialog->GetSelectedList(), 1);
  dialog->GetSelectedList()->OnKeyDown(tKeyStroke::FromCode(tSortableListBox::kMoveDownKey), nullptr);
  EXPECT_EQ(items_of(dialog->GetSelectedList()), (std::vector<std::string>{"A", "C", "B"}));
  EXPECT_EQ(values(selectedNumbers.Get()), (tValues{10, 30, 20}));
  dialog->OnOk();
  EXPECT_EQ(texts(selectedNames.Get()), (std::vector<std::string>{"A", "C", "B"}));
}

// Cancel, Escape and the close box end the run with 0, and the caller's lists show the moves.
TEST_F(PickDialogTest, EndingWithoutOkLeavesTheMovedStateWithResultZero) {
  struct tCase {
    const char* name;
    void (*end)(tPickDialog&);
  };
  const tCase cases[] = {
      {"Cancel", [](tPickDialog& shown) { click_button(shown, "Cancel"); }},
      {"Escape", [](tPickDialog& shown) { press(shown.GetAvailableList()->GetHandle(), VK_ESCAPE); }},
      {"close box", [](tPickDialog& shown) { shown.SendClose(); }},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    for (tStringList* list : {selectedNames.Get(), availableNames.Get()}) list->RemoveAll();
    for (tNumList* list :
         {selectedNumbers.Get(), availableNumbers.Get(), selectedKeys.Get(), availableKeys.Get()})
      list->Clear();
    Give({}, {{"A", "B"}, {10, 20}, {1, 2}});
    tRef<tPickDialog> run(Make());
    tModalScripts scripts({[&](tDialog& shown) {
      auto& picker = dynamic_cast<tPickDialog&>(shown);
      picker.OnAdd();
      test.end(picker);
    }});
    EXPECT_EQ(run->Execute(false), 0);
    run->Kill();
    EXPECT_EQ(texts(selectedNames.Get()), std::vector<std::string>{"A"});
    EXPECT_EQ(texts(availableNames.Get()), std::vector<std::string>{"B"});
    EXPECT_EQ(values(selectedNumbers.Get()), tValues{10});
  }
}

// Type-ahead finds an item by its first letters, Space moves it across, Enter is OK.
TEST_F(PickDialogTest, TheKeyboardFindsMovesAndAccepts) {
  Give({}, {{"AMOUNT", "CITY", "COUNTRY", "ZIP"}, {1, 2, 3, 4}, {1, 2, 3, 4}});
  tRef<tPickDialog> run(Make());
  std::vector<std::string> seen;
  tModalScripts scripts({[&](tDialog& shown) {
    auto& picker = dynamic_cast<tPickDialog&>(shown);
    HWND available = picker.GetAvailableList()->GetHandle();
    SetFocus(available);
    for (WPARAM key : {'c', 'o'}) typed(available, key);
    seen.push_back(selected_text(picker.GetAvailableList()));
    typed(available, ' ');
    seen.push_back(selected_text(picker.GetSelectedList()));
    // Space in the Selected list moves its item back.
    HWND selected = picker.GetSelectedList()->GetHandle();
    SetFocus(selected);
    typed(selected, ' ');
    seen.push_back(std::to_string(picker.GetSelectedList()->GetCount()));
    SetFocus(available);
    typed(available, 'z');
    typed(available, ' ');
    press(available, VK_RETURN);
  }});
  EXPECT_EQ(run->Execute(false), 1);
  run->Kill();
  EXPECT_EQ(seen, (std::vector<std::string>{"COUNTRY", "COUNTRY", "0"}));
  EXPECT_EQ(texts(selectedNames.Get()), std::vector<std::string>{"ZIP"});
  EXPECT_EQ(values(selectedNumbers.Get()), tValues{4});
}

// The agents' pickers reach it through their seam: whole entries move, the caller's help topic
// is the dialog's.
TEST_F(PickDialogTest, TheAgentsPickerSeamRunsIt) {
  const tPickAnswerer previous = set_pick_answerer(run_pick_dialog_window);
  tPickChoice choice;
  choice.caption = "New Objects";
  choice.itemWord = "Objects";
  choice.helpTopic = tPickDialog::kPlaceObjectsTopic;
  choice.available = {{"ORDERS", "ORDERS (V)"}, {5, 5}, {1, 12}, {0, 1}};
  uint16_t topic = 0;
  tModalScripts scripts({[&](tDialog& shown) {
    auto& picker = dynamic_cast<tPickDialog&>(shown);
    topic = picker.GetHelpContext();
    select_item(&picker, picker.GetAvailableList(), 2);
    picker.OnAdd();
    picker.OnOk();
  }});
  EXPECT_TRUE(run_pick_dialog(choice));
  set_pick_answerer(previous);
  ASSERT_EQ(scripts.Runs().size(), 1u);
  EXPECT_EQ(scripts.Runs()[0].caption, "New Objects");
  EXPECT_EQ(topic, tPickDialog::kPlaceObjectsTopic);
  EXPECT_EQ(choice.selected.labels, std::vector<std::string>{"ORDERS (V)"});
  EXPECT_EQ(choice.selected.kinds, std::vector<int32_t>{12});
  EXPECT_EQ(choice.available.kinds, std::vector<int32_t>{1});
}

// ---- Select Dictionary Object ----

class PickFieldDialogTest : public tPickerDialogsTest {
 protected:
  void SetUp() override {
    tPickerDialogsTest::SetUp();
    if (HasFatalFailure()) return;
    const int32_t orders = Entity("ORDERS");
    const int32_t customer = Entity("CUSTOMER");
    Entity("ARTICLE");
    for (const char* field : {"ORDER_NO", "amount", "CUST_NO"}) Field(orders, field);
    for (const char* field : {"NAME", "CUST_NO", "city"}) Field(customer, field);
    View(customer, "V_CUST", {"TOTAL", "CITY"});
    View(orders, "ALL_ORDERS", {"ORDER_NO"});
  }
  void TearDown() override {
    if (dialog) dialog->Kill();
    dialog.Reset(nullptr);
    tPickerDialogsTest::TearDown();
  }
  tPickFieldDialog& Open(const char* initial) {
    if (dialog) dialog->Kill();
    dialog.Reset(new tPickFieldDialog(nullptr, model.Get(), tStr(initial)));
    dialog->Show();
    pump();
    return *dialog;
  }
  tRef<tPickFieldDialog> dialog;
};

TEST_F(PickFieldDialogTest, TheWindowListsEntitiesByNameThenViewsAndTheColumnsOfTheSelectedOne) {
  tPickFieldDialog& shown = Open("");
  const std::vector<std::string> captions = check_dialog_window(shown, 283, 120, "&OK", "pick_field_dialog");
  check_labels_fit(shown);
  EXPECT_EQ(text_of(shown.GetHandle()), "Select Dictionary Object");
  for (const char* text : {"Entities and Views", "Columns", "Cancel", "&Help"})
    EXPECT_TRUE(has_text(captions, text)) << text;
  EXPECT_EQ(items_of(shown.GetObjectList()),
            (std::vector<std::string>{"ARTICLE", "CUSTOMER", "ORDERS", "ALL_ORDERS (V)", "V_CUST (V)"}));
  EXPECT_EQ(selected_text(shown.GetObjectList()), "ARTICLE");
  EXPECT_EQ(items_of(shown.GetColumnList()), std::vector<std::string>{"<No Column>"});
  select_item(&shown, shown.GetObjectList(), 3);
  EXPECT_EQ(items_of(shown.GetColumnList()),
            (std::vector<std::string>{"<No Column>", "amount", "CUST_NO", "ORDER_NO"}))
      << "sorted, letter case ignored";
  EXPECT_EQ(selected_text(shown.GetColumnList()), "<No Column>");
  select_item(&shown, shown.GetObjectList(), 5);
  EXPECT_EQ(items_of(shown.GetColumnList()), (std::vector<std::string>{"<No Column>", "CITY", "TOTAL"}));
}

TEST_F(PickFieldDialogTest, TheInitialTextSelectsTheObjectAndTheColumnByTheirFirstLetters) {
  struct tCase {
    const char* initial;
    const char* object;
    const char* column;
  };
  const tCase cases[] = {
      {"cu.ci", "CUSTOMER", "city"},         {"CUSTOMER", "CUSTOMER", "<No Column>"},
      {"Or.AM", "ORDERS", "amount"},         {"v_.t", "V_CUST (V)", "TOTAL"},
      {"zz.name", "ARTICLE", "<No Column>"},  // no such object: the first stays
      {"cu.zz", "CUSTOMER", "<No Column>"},   // no such column: the first stays
      {".ORDER", "ARTICLE", "<No Column>"},   // no object part
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.initial);
    tPickFieldDialog& shown = Open(test.initial);
    EXPECT_EQ(selected_text(shown.GetObjectList()), test.object);
    EXPECT_EQ(selected_text(shown.GetColumnList()), test.column);
  }
}

TEST_F(PickFieldDialogTest, OkGivesTheObjectAndColumnAsText) {
  struct tCase {
    const char* initial;
    const char* chosen;
  };
  const tCase cases[] = {
      {"V_CUST.TO", "V_CUST.TOTAL"},  // a view without its " (V)"
      {"V_CUST", "V_CUST"},           // "<No Column>": the name alone
      {"ORDERS.cust", "ORDERS.CUST_NO"},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.initial);
    tPickFieldDialog& shown = Open(test.initial);
    EXPECT_EQ(std::string(shown.GetChosenText().Str()), "") << "nothing before OK";
    click_default(shown);
    EXPECT_EQ(std::string(shown.GetChosenText().Str()), test.chosen);
  }
  // A double click on a column is OK; on an object it chooses the object without a column.
  tPickFieldDialog& columns = Open("ORDERS.AMOUNT");
  double_click_item(&columns, columns.GetColumnList(), 4);
  EXPECT_EQ(std::string(columns.GetChosenText().Str()), "ORDERS.ORDER_NO");
  tPickFieldDialog& objects = Open("ORDERS.AMOUNT");
  double_click_item(&objects, objects.GetObjectList(), 4);
  EXPECT_EQ(std::string(objects.GetChosenText().Str()), "ALL_ORDERS");
}

TEST_F(PickFieldDialogTest, AModelWithoutObjectsGivesAnEmptyText) {
  MakeModel("Empty", "MYSQL 5");
  tPickFieldDialog& shown = Open("ORD");
  EXPECT_EQ(shown.GetObjectList()->GetCount(), 0);
  EXPECT_EQ(shown.GetColumnList()->GetCount(), 0);
  click_default(shown);
  EXPECT_EQ(std::string(shown.GetChosenText().Str()), "");
}

// F3 in a picker window opens the dialog for the model of its agent with the word at the caret,
// and the chosen text completes the word.
TEST_F(PickFieldDialogTest, F3InAPickerWindowCompletesTheWordWithTheChosenName) {
  const tPickFieldDialogFactory previous = set_pick_field_dialog_factory(make_pick_field_dialog);
  tRef<tTestErdAgent> erdAgent(new tTestErdAgent("Shop"));
  erdAgent->model = model.Get();
  struct tCase {
    const char* text;
    const char* after;
  };
  const tCase cases[] = {
      {"SELECT CU", "SELECT CUSTOMER.city"},
      {"SELECT ORDERS.CU", "SELECT ORDERS.CUST_NO"},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.text);
    tRef<tPickerWindow> window(
        new tPickerWindow(nullptr, "Notes", tRect{40, 40, 400, 260}, erdAgent.Get(), false));
    window->AppendText(test.text);
    window->Show();
    window->GetEditText()->GetRichEdit()->SetCaret(static_cast<int32_t>(std::string(test.text).size()));
    std::string initialColumn;
    tModalScripts scripts({[&](tDialog& shown) {
      auto& picker = dynamic_cast<tPickFieldDialog&>(shown);
      initialColumn = selected_text(picker.GetColumnList());
      // Without a column part the user picks one.
      if (picker.GetColumnList()->GetSelection() == 1)
        select_item(&picker, picker.GetColumnList(), picker.GetColumnList()->FindString(tStr("city")));
      click_default(picker);
    }});
    EXPECT_TRUE(window->OnKeyDown(tKeyStroke::FromCode(tPickerWindow::kF3), nullptr));
    ASSERT_EQ(scripts.Runs().size(), 1u);
    EXPECT_EQ(scripts.Runs()[0].caption, "Select Dictionary Object");
    EXPECT_EQ(std::string(window->GetText().Str()), test.after);
    window->Kill();
  }
  EXPECT_EQ(make_pick_field_dialog(nullptr, nullptr, tStr("X")), nullptr)
      << "no agent: no model to pick from";
  set_pick_field_dialog_factory(previous);
}

}  // namespace

}  // namespace pick_dialog_test
