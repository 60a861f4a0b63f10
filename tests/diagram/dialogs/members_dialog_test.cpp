// "Diagram Elements" offscreen: its window and labels, the move buttons on the caller's lists, a
// reorder in the movable list followed by OK, and Cancel after moves.

#include "diagram/dialogs/members_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/collect.h"
#include "foundation/num_list.h"
#include "gui/button.h"
#include "gui/list_box.h"
#include "gui/sortable_list_box.h"
#include "tests/diagram/dialogs/dialog_window_support.h"

namespace members_dialog_test {

namespace {

using namespace dialog_test;

enum { kAdd = 0, kRemove = 1, kAddAll = 2, kRemoveAll = 3 };

std::vector<std::string> texts(tStringList* list) {
  std::vector<std::string> all;
  for (int32_t n = 1; n <= list->Count(); ++n) all.emplace_back(list->At(n)->Str());
  return all;
}
std::vector<tNumList::tValue> values(tNumList* list) {
  std::vector<tNumList::tValue> all;
  for (int32_t index = 0; index < list->Count(); ++index) all.push_back(list->Get(index));
  return all;
}

class MembersDialogTest : public DialogWindowTest {
 protected:
  void SetUp() override {
    DialogWindowTest::SetUp();
    for (const char* name : {"ARTICLE", "Sales (D)", "STOCK (V)"}) availableNames->Add(tStr(name));
    for (const tNumList::tValue value : {101, 0x50001, 0x60002}) availableKeys->Push(value);
    for (const tNumList::tValue value : {10, 30, 50}) availableOrder->Push(value);
    for (const char* name : {"ORDERS", "CUSTOMER"}) selectedNames->Add(tStr(name));
    for (const tNumList::tValue value : {104, 102}) selectedKeys->Push(value);
    for (const tNumList::tValue value : {40, 20}) selectedOrder->Push(value);
  }
  void TearDown() override {
    if (dialog) dialog->Kill();
    dialog.Reset(nullptr);
    DialogWindowTest::TearDown();
  }
  tMembersDialog& Open() {
    dialog.Reset(new tMembersDialog(nullptr, tStr("Diagram Elements"), tStr("Elements"), selectedNames.Get(),
                                    availableNames.Get(), selectedKeys.Get(), availableKeys.Get(),
                                    selectedOrder.Get(), availableOrder.Get()));
    dialog->Show();
    pump();
    return *dialog;
  }
  static std::vector<std::string> Items(tListBox* list) {
    std::vector<std::string> items;
    for (int32_t position = 1; position <= list->GetCount(); ++position)
      items.emplace_back(list->GetItemText(position).Str());
    return items;
  }
  std::vector<bool> States() {
    std::vector<bool> states;
    for (int32_t index = 0; index < 4; ++index) states.push_back(enabled(dialog->GetMoveButton(index)));
    return states;
  }

  tRef<tStringList> selectedNames{new tStringList}, availableNames{new tStringList};
  tRef<tNumList> selectedKeys{new tNumList(false)}, availableKeys{new tNumList(false)};
  tRef<tNumList> selectedOrder{new tNumList(false)}, availableOrder{new tNumList(false)};
  tRef<tMembersDialog> dialog;
};

TEST_F(MembersDialogTest, TheWindowShowsBothListsUnderTheirLabels) {
  tMembersDialog& shown = Open();
  const std::vector<std::string> captions = check_dialog_window(shown, 367, 156, "&OK", "members_dialog");
  EXPECT_EQ(text_of(shown.GetHandle()), "Diagram Elements");
  EXPECT_EQ(text_of(shown.GetAvailableLabel()->GetHandle()), "Available Elements");
  EXPECT_EQ(text_of(shown.GetSelectedLabel()->GetHandle()), "Selected  Elements");
  for (const char* text : {">", "<", ">>", "<<", "Options", "Hide added elements from the current diagram",
                           "Display removed elements in the current diagram", "Cancel", "&Help"})
    EXPECT_TRUE(has_text(captions, text)) << text;
  EXPECT_EQ(Items(shown.GetSelectedList()), (std::vector<std::string>{"ORDERS", "CUSTOMER"}));
  EXPECT_EQ(Items(shown.GetAvailableList()), (std::vector<std::string>{"ARTICLE", "Sales (D)", "STOCK (V)"}));
  EXPECT_TRUE(shown.GetHideBox()->GetCheck());
  EXPECT_TRUE(shown.GetDisplayBox()->GetCheck());
  EXPECT_EQ(States(), (std::vector<bool>{false, false, true, true}));  // nothing selected yet
}

TEST_F(MembersDialogTest, MovesFollowTheOrderKeysAndOkWritesTheNamesInListOrder) {
  Open();
  select_item(dialog.Get(), dialog->GetAvailableList(), 2);
  click(dialog->GetMoveButton(kAdd));                        // Sales (D)
  EXPECT_EQ(dialog->GetAvailableList()->GetSelection(), 2);  // STOCK followed into its place
  EXPECT_EQ(dialog->GetSelectedList()->GetSelection(), 3);
  select_item(dialog.Get(), dialog->GetSelectedList(), 1);
  click(dialog->GetMoveButton(kRemove));  // ORDERS, order key 40: between ARTICLE (10) and STOCK (50)
  EXPECT_EQ(Items(dialog->GetAvailableList()), (std::vector<std::string>{"ARTICLE", "ORDERS", "STOCK (V)"}));
  EXPECT_EQ(dialog->GetAvailableList()->GetSelection(), 2);
  // The user drags the last selected item to the top.
  dialog->GetSelectedList()->MoveItem(2, 1);
  pump();
  EXPECT_EQ(Items(dialog->GetSelectedList()), (std::vector<std::string>{"Sales (D)", "CUSTOMER"}));
  EXPECT_EQ(values(selectedKeys.Get()), (std::vector<tNumList::tValue>{0x50001, 102}));
  click(dialog->GetHideBox());
  click(dialog->GetOk());
  EXPECT_FALSE(dialog->GetHideAdded());
  EXPECT_TRUE(dialog->GetDisplayRemoved());
  EXPECT_EQ(texts(selectedNames.Get()), (std::vector<std::string>{"Sales (D)", "CUSTOMER"}));
  EXPECT_EQ(texts(availableNames.Get()), (std::vector<std::string>{"ARTICLE", "ORDERS", "STOCK (V)"}));
  EXPECT_EQ(values(availableKeys.Get()), (std::vector<tNumList::tValue>{101, 104, 0x60002}));
  EXPECT_EQ(values(selectedOrder.Get()), (std::vector<tNumList::tValue>{30, 20}));
}

TEST_F(MembersDialogTest, AllAcrossAndBackThenCancelKeepsTheNamesButNotTheNumbers) {
  Open();
  click(dialog->GetMoveButton(kAddAll));
  EXPECT_EQ(States(), (std::vector<bool>{false, true, false, true}));
  click(dialog->GetMoveButton(kRemoveAll));
  EXPECT_EQ(Items(dialog->GetAvailableList()),
            (std::vector<std::string>{"ARTICLE", "CUSTOMER", "Sales (D)", "ORDERS", "STOCK (V)"}));
  EXPECT_EQ(dialog->GetAvailableList()->GetSelection(), 5);
  EXPECT_EQ(States(), (std::vector<bool>{true, false, true, false}));
  dialog->SendClose();
  pump();
  EXPECT_EQ(texts(selectedNames.Get()), (std::vector<std::string>{"ORDERS", "CUSTOMER"}));
  EXPECT_EQ(selectedKeys->Count(), 0);
  EXPECT_EQ(values(availableOrder.Get()), (std::vector<tNumList::tValue>{10, 20, 30, 40, 50}));
}

TEST_F(MembersDialogTest, EmptyListsDisableEveryMove) {
  selectedNames->RemoveAll();
  availableNames->RemoveAll();
  selectedKeys->Clear();
  availableKeys->Clear();
  selectedOrder->Clear();
  availableOrder->Clear();
  Open();
  EXPECT_EQ(States(), (std::vector<bool>(4, false)));
}

}  // namespace

}  // namespace members_dialog_test
