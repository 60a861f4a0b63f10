// "Check Data Integrity" offscreen: its groups, boxes and buttons where the layout puts them,
// every text fitting, a grab; each option box loaded from and written to the model's settings at
// the click (kept when the dialog is closed); the entity choice with All, List and the chooser
// "..." (sorted names, the list's entities preselected or every one in All mode, Select All,
// UnSelect All and Invert running the chooser again, Cancel changing nothing, OK taking the
// chosen entities in table order and an empty choice giving -1, never every entity); and the
// results: 2 for "Check...", 1 for "&Close", 0 for a window closed otherwise.

#include "odbc/data/dialog/check_data_dialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/button.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "gui/select_dialog.h"
#include "tests/odbc/data/check_data_fixture.h"
#include "tests/odbc/dialog/reverse_dialog_fixture.h"

namespace check_data_dialog_test {

namespace {

using reverse_dialog_test::click;
using reverse_dialog_test::lines_of;
using reverse_dialog_test::pump;
using reverse_dialog_test::selected_lines;
using Lines = std::vector<std::string>;

class CheckDataDialogTest : public check_data_test::tCheckDialogTest<tCheckDataDialog> {
 protected:
  void SetUp() override {
    tCheckDialogTest::SetUp();
    if (HasFatalFailure()) return;
    // A third entity whose name sorts first: the chooser's order is not the table's.
    address = AddEntity(503, "ADDRESS");
  }
  // The dialog's control of that text.
  static HWND Child(tDialog& dialog, const std::string& text) {
    for (HWND child = GetWindow(dialog.GetHandle(), GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT))
      if (reverse_dialog_test::layout_detail::text_of(child) == text) return child;
    return nullptr;
  }
  std::string Setting(const char* field) { return tString(tString(model->GetSetting(field)).Trim()).Str(); }

  // A chooser script: the lines shown and those selected when it opened are kept; then the lines
  // chosen (by text) are set and the button pressed.
  struct tChooserRun {
    Lines shown, selected;
  };
  tModalScripts::tScript Chooser(tChooserRun& seen, int32_t button, const Lines& choose = {},
                                 bool setChoice = false) {
    return [&seen, button, choose, setChoice](tDialog& shown) {
      auto* chooser = dynamic_cast<tSelectDialog*>(&shown);
      ASSERT_NE(chooser, nullptr);
      tListBox* list = chooser->GetListBox();
      seen.shown = lines_of(list);
      seen.selected = selected_lines(list);
      if (setChoice)
        for (int32_t line = 1; line <= list->GetCount(); ++line)
          list->SetItemSelected(
              line, std::find(choose.begin(), choose.end(), list->GetItemText(line).Str()) != choose.end());
      click(chooser->GetButton(button));
    };
  }

  int32_t address = 0;
};

TEST_F(CheckDataDialogTest, TheLayoutAndAGrab) {
  tCheckDataDialog& shown = Open();
  EXPECT_EQ(std::string(shown.GetText().Str()), "Check Data Integrity");
  EXPECT_EQ(shown.GetHelpContext(), tCheckDataDialog::kHelpTopic);
  EXPECT_EQ(tCheckDataDialog::kHelpTopic, 997);
  EXPECT_EQ(shown.ClassId(), 200070048);
  // The boxes, group by group, and what they are called on the screen.
  const Lines texts = {"Primary Keys",     "Alternate Keys",       "Unique Indexes", "Nulls",
                       "Enumerated Types", "Constraints && Rules", "Foreign Keys",   "Mandatory Children",
                       "Unique Child",     "Detailed Report"};
  const Lines groups = {"Entity Integrity",     "Entity Integrity",
                        "Entity Integrity",     "Domain Integrity",
                        "Domain Integrity",     "Domain Integrity",
                        "Relational Integrity", "Relational Integrity",
                        "Relational Integrity", ""};
  for (int32_t option = 0; option < tCheckDataDialog::kOptionCount; ++option) {
    tCheckBox* box = shown.GetOptionBox(option);
    EXPECT_EQ(std::string(box->GetText().Str()), texts[static_cast<size_t>(option)]);
    const RECT boxArea = reverse_dialog_test::layout_detail::area_in(shown.GetHandle(), box->GetHandle());
    const std::string& group = groups[static_cast<size_t>(option)];
    if (group.empty()) continue;
    const HWND groupBox = Child(shown, group);
    ASSERT_NE(groupBox, nullptr) << group;
    EXPECT_TRUE(reverse_dialog_test::layout_detail::inside(
        boxArea, reverse_dialog_test::layout_detail::area_in(shown.GetHandle(), groupBox)))
        << texts[static_cast<size_t>(option)] << " is not in " << group;
  }
  EXPECT_TRUE(shown.GetCheckButton()->IsDefault());
  EXPECT_EQ(std::string(shown.GetCheckButton()->GetText().Str()), "Check...");
  EXPECT_EQ(std::string(shown.GetCloseButton()->GetText().Str()), "&Close");
  EXPECT_EQ(std::string(shown.GetHelpButton()->GetText().Str()), "&Help");
  EXPECT_EQ(std::string(shown.GetChooseButton()->GetText().Str()), "...");
  // The dialog's size in dialog units, and the three groups side by side above the entities.
  const tRect client = shown.GetLocalArea();
  const tRect units = shown.DialogUnitsToArea(0, 0, 295, 107);
  EXPECT_EQ(client.width, units.width);
  EXPECT_EQ(client.height, units.height);
  const std::vector<std::string> problems = reverse_dialog_test::layout_problems(shown);
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
  reverse_dialog_test::grab(&shown, "check_data_dialog");
}

// Each box shows its settings field ("T" ticked) and writes it at the click, "T" or "F"; the
// values stay when the dialog then closes with "&Close".
TEST_F(CheckDataDialogTest, EachOptionIsStoredTheMomentItIsClicked) {
  for (int32_t option = 0; option < tCheckDataDialog::kOptionCount; ++option)
    model->PutSetting(tCheckDataDialog::kOptions[option].field, option % 2 == 0 ? "T" : "F");
  tCheckDataDialog& shown = Open();
  for (int32_t option = 0; option < tCheckDataDialog::kOptionCount; ++option) {
    const char* field = tCheckDataDialog::kOptions[option].field;
    EXPECT_EQ(shown.GetOptionBox(option)->GetCheck(), option % 2 == 0) << field;
    click(shown.GetOptionBox(option));
    EXPECT_EQ(Setting(field), option % 2 == 0 ? "F" : "T") << field;
    click(shown.GetOptionBox(option));
    EXPECT_EQ(Setting(field), option % 2 == 0 ? "T" : "F") << field;
    click(shown.GetOptionBox(option));
  }
  tModalScripts scripts({[](tDialog& run) { click(static_cast<tCheckDataDialog&>(run).GetCloseButton()); }});
  EXPECT_EQ(shown.Execute(false), 1);
  for (int32_t option = 0; option < tCheckDataDialog::kOptionCount; ++option)
    EXPECT_EQ(Setting(tCheckDataDialog::kOptions[option].field), option % 2 == 0 ? "F" : "T")
        << tCheckDataDialog::kOptions[option].field;
  // Opened again, the dialog shows what is stored.
  tCheckDataDialog& again = Open();
  for (int32_t option = 0; option < tCheckDataDialog::kOptionCount; ++option)
    EXPECT_EQ(again.GetOptionBox(option)->GetCheck(), option % 2 != 0);
}

// All and List, and what "..." shows and takes.
TEST_F(CheckDataDialogTest, TheEntityChoiceNeverTurnsAnEmptyListIntoEveryEntity) {
  const int32_t customerId = 501, ordersId = 502, addressId = 503;
  const Lines sorted = {"ADDRESS", "CUSTOMER", "ORDERS"};
  tCheckDataDialog& shown = Open();
  EXPECT_TRUE(shown.GetAllButton()->GetCheck());
  EXPECT_FALSE(reverse_dialog_test::enabled(shown.GetChooseButton()));

  // "..." in All mode offers every entity selected.
  tChooserRun seen;
  {
    tModalScripts scripts({Chooser(seen, 2)});  // Cancel
    shown.OnChoose(nullptr, 0);
  }
  EXPECT_EQ(seen.shown, sorted);
  EXPECT_EQ(seen.selected, sorted);
  EXPECT_TRUE(model->CheckDataEntities.empty()) << "Cancel changed the choice";

  // List with nothing chosen yet holds -1: no entity.
  click(shown.GetListButton());
  EXPECT_EQ(model->CheckDataEntities, std::vector<int32_t>{tCheckDataDialog::kNoEntity});
  EXPECT_TRUE(shown.GetListButton()->GetCheck());
  EXPECT_TRUE(reverse_dialog_test::enabled(shown.GetChooseButton()));

  struct tStep {
    const char* name;
    std::vector<int32_t> before;
    int32_t button;  // 1 OK, 2 Cancel
    Lines chosen;
    Lines preselected;
    std::vector<int32_t> after;
  };
  const std::vector<tStep> steps = {
      {"-1 preselects none; OK with none keeps -1", {-1}, 1, {}, {}, {-1}},
      {"two chosen: table order, not the chooser's",
       {-1},
       1,
       {"ORDERS", "ADDRESS"},
       {},
       {ordersId, addressId}},
      {"the list preselected; Cancel keeps it",
       {ordersId, addressId},
       2,
       {"CUSTOMER"},
       {"ADDRESS", "ORDERS"},
       {ordersId, addressId}},
      {"every one chosen is a list of every one",
       {ordersId},
       1,
       sorted,
       {"ORDERS"},
       {customerId, ordersId, addressId}},
      {"a list emptied by the user is -1", {customerId, addressId}, 1, {}, {"ADDRESS", "CUSTOMER"}, {-1}},
  };
  for (const tStep& step : steps) {
    model->CheckDataEntities = step.before;
    tChooserRun run;
    {
      tModalScripts scripts({Chooser(run, step.button, step.chosen, true)});
      click(shown.GetChooseButton());
      EXPECT_EQ(scripts.Runs().size(), 1u) << step.name;
    }
    EXPECT_EQ(run.shown, sorted) << step.name;
    EXPECT_EQ(run.selected, step.preselected) << step.name;
    EXPECT_EQ(model->CheckDataEntities, step.after) << step.name;
    EXPECT_TRUE(shown.GetListButton()->GetCheck()) << step.name;
    EXPECT_FALSE(shown.GetAllButton()->GetCheck()) << step.name;
  }

  // All forgets the list.
  click(shown.GetAllButton());
  EXPECT_TRUE(model->CheckDataEntities.empty());
  EXPECT_FALSE(reverse_dialog_test::enabled(shown.GetChooseButton()));
  click(shown.GetListButton());
  EXPECT_EQ(model->CheckDataEntities, std::vector<int32_t>{-1});
}

// The chooser's buttons: its caption and buttons, and Select All, UnSelect All and Invert each
// changing the selection and running the chooser again.
TEST_F(CheckDataDialogTest, SelectAllUnselectAllAndInvertRunTheChooserAgain) {
  model->CheckDataEntities = {502};
  tCheckDataDialog& shown = Open();
  EXPECT_TRUE(shown.GetListButton()->GetCheck());
  tChooserRun first, second, third, fourth;
  Lines buttons;
  std::string title = "?";
  tModalScripts scripts({[&](tDialog& run) {
                           auto& chooser = static_cast<tSelectDialog&>(run);
                           title = chooser.GetText().Str();
                           for (int32_t number = 1; number <= 5; ++number)
                             buttons.emplace_back(chooser.GetButton(number)->GetText().Str());
                           reverse_dialog_test::grab(&chooser, "check_data_entities");
                           Chooser(first, 3)(run);
                         },
                         Chooser(second, 4), Chooser(third, 5),
                         Chooser(fourth, 1, {"CUSTOMER", "ORDERS"}, true)});
  click(shown.GetChooseButton());
  EXPECT_EQ(scripts.Runs().size(), 4u);
  EXPECT_EQ(title, "");
  EXPECT_EQ(buttons, (Lines{"&OK", "&Cancel", "&Select All", "&UnSelect All", "&Invert"}));
  EXPECT_EQ(first.selected, Lines{"ORDERS"});
  EXPECT_EQ(second.selected, (Lines{"ADDRESS", "CUSTOMER", "ORDERS"}));
  EXPECT_TRUE(third.selected.empty());
  EXPECT_EQ(fourth.selected, (Lines{"ADDRESS", "CUSTOMER", "ORDERS"}));
  EXPECT_EQ(model->CheckDataEntities, (std::vector<int32_t>{501, 502}));
}

TEST_F(CheckDataDialogTest, OnlyCheckStartsACheck) {
  struct tCase {
    const char* name;
    std::function<void(tCheckDataDialog&)> end;
    int32_t result;
  };
  const std::vector<tCase> cases = {
      {"Check...", [](tCheckDataDialog& run) { click(run.GetCheckButton()); }, tCheckDataDialog::kCheck},
      {"Return",
       [](tCheckDataDialog& run) {
         SendMessageA(run.GetHandle(), WM_KEYDOWN, VK_RETURN, 0);
         pump();
       },
       tCheckDataDialog::kCheck},
      {"&Close", [](tCheckDataDialog& run) { click(run.GetCloseButton()); }, 1},
      {"the window closed",
       [](tCheckDataDialog& run) {
         SendMessageA(run.GetHandle(), WM_CLOSE, 0, 0);
         pump();
       },
       0},
  };
  for (const tCase& one : cases) {
    tCheckDataDialog& shown = Open();
    tModalScripts scripts({[&one](tDialog& run) { one.end(static_cast<tCheckDataDialog&>(run)); }});
    EXPECT_EQ(shown.Execute(false), one.result) << one.name;
  }
}

}  // namespace

}  // namespace check_data_dialog_test
