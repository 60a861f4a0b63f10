// The join type dialog offscreen: its lines, the kind buttons, the descriptions, and the logical
// view's join editing through the installed editor writing JOINS_TYPE after OK only.

#include "gui/text_window.h"
#include "model/script_services.h"
#include "tests/views/view_model_fixture.h"
#include "views/dialogs/join_type_dialog.h"

namespace view_dialog_join_type_test {

namespace {

using namespace view_dialog_test;

class JoinTypeDialogTest : public tViewDialogTest {
 protected:
  void SetUp() override {
    tViewDialogTest::SetUp();
    if (HasFatalFailure()) return;
    previousEngine = set_template_engine(&Engine());
    ASSERT_TRUE(Engine().RunInitScript(model.Get()));
    previousEditor = install_join_type_editor();
  }
  void TearDown() override {
    set_join_type_editor(previousEditor);
    set_template_engine(previousEngine);
    tViewDialogTest::TearDown();
  }
  tJoinTypeDialog& Open(std::vector<int32_t>& kinds) {
    dialog.Reset(new tJoinTypeDialog(nullptr, model.Get(), pairs, kinds, tStr("Joins used in View 'V'")));
    dialog->Show();
    pump();
    return *dialog.Get();
  }
  void TearDownDialog() {
    if (dialog) dialog->Kill();
    dialog.Reset(nullptr);
  }
  // A column of the view taken through the path to the customers, as the column dialog stores it.
  void TakeCustomerName() {
    tLogView* built = Build(viewId);
    tEntItem* customers = built->GetEntities()->FindEntity(kCustomer);
    ASSERT_NE(customers, nullptr);
    built->LoadFields(customers);
    tPathItem* item = customers->pathItems.FindByPathId(toCustomer->identifier);
    ASSERT_NE(item, nullptr);
    item->columns.AddColumn(customers->fields.FindField(kCname), 0, false);
    built->SaveColumns(kViewSelectList);
  }

  std::vector<tString> pairs{tString("ORDERS|CUSTOMER|"), tString("ORDERS|ITEM|")};
  tRef<tJoinTypeDialog> dialog;
  tTemplateEngine* previousEngine = nullptr;
  tJoinTypeEditor* previousEditor = nullptr;
};

TEST_F(JoinTypeDialogTest, KindButtonsChangeTheSelectedLineOnly) {
  std::vector<int32_t> kinds{kJoinInner, kJoinLeft};
  tJoinTypeDialog& shown = Open(kinds);
  tListBox* list = shown.GetJoinList();
  EXPECT_EQ(list_lines(list),
            (std::vector<std::string>{"ORDERS -> CUSTOMER\tInner", "ORDERS -> ITEM\tLeft"}));
  EXPECT_EQ(list->GetSelection(), 1);
  EXPECT_TRUE(shown.GetKindButton(kJoinInner)->GetCheck());
  EXPECT_FALSE(shown.GetKindButton(kJoinLeft)->GetCheck());

  struct tStep {
    int32_t line;
    int32_t kind;
    std::vector<int32_t> kinds;
    std::string text;
  };
  const std::vector<tStep> steps = {
      {1, kJoinRight, {kJoinRight, kJoinLeft}, "ORDERS -> CUSTOMER\tRight"},
      {2, kJoinLeft, {kJoinRight, kJoinLeft}, "ORDERS -> ITEM\tLeft"},  // the kind it has: nothing changes
      {2, kJoinInner, {kJoinRight, kJoinInner}, "ORDERS -> ITEM\tInner"},
  };
  for (const tStep& step : steps) {
    select_line(list, step.line);
    click(shown.GetKindButton(step.kind));
    EXPECT_EQ(kinds, step.kinds) << step.text;
    EXPECT_EQ(list->GetItemText(step.line).Str(), step.text);
    EXPECT_EQ(list->GetSelection(), step.line) << step.text;
    EXPECT_EQ(list->GetCount(), 2);
    for (int32_t kind : {kJoinLeft, kJoinInner, kJoinRight})
      EXPECT_EQ(shown.GetKindButton(kind)->GetCheck(), kind == step.kind) << step.text << " " << kind;
  }

  // Without a selection nothing in the group takes input, and no kind shows.
  select_line(list, 0);
  for (int32_t kind : {kJoinLeft, kJoinInner, kJoinRight}) {
    EXPECT_FALSE(enabled(shown.GetKindButton(kind)));
    EXPECT_FALSE(shown.GetKindButton(kind)->GetCheck());
  }
  EXPECT_FALSE(enabled(shown.GetDescribeButton()));
  TearDownDialog();
}

TEST_F(JoinTypeDialogTest, DescriptionsNameTheKeptSideFirst) {
  struct tCase {
    int32_t kind;
    std::string text;
  };
  const std::vector<tCase> cases = {
      {kJoinInner, "Only include Rows where the Joined Fields from 'ORDERS'\r\nand 'CUSTOMER' are equal"},
      {kJoinLeft,
       "Include ALL records from 'ORDERS'\r\nand only those records from 'CUSTOMER'\r\nwhere the Join Fields "
       "are "
       "equal"},
      {kJoinRight,
       "Include ALL records from 'CUSTOMER'\r\nand only those records from 'ORDERS'\r\nwhere the Join Fields "
       "are "
       "equal"},
  };
  for (const tCase& one : cases) {
    std::vector<int32_t> kinds{one.kind, kJoinInner};
    tJoinTypeDialog& shown = Open(kinds);
    EXPECT_EQ(shown.Description(0).Str(), one.text);
    std::string seen;
    tTextWindowScripts windows({[&](tTextWindow& window) {
      seen = window.GetText().Str();
      window.SendClose();
    }});
    click(shown.GetDescribeButton());
    ASSERT_EQ(windows.Runs().size(), 1u) << one.kind;
    EXPECT_EQ(windows.Runs()[0].caption, "Join Description");
    // The rich edit keeps its line ends as CR.
    std::string expected = one.text;
    for (size_t at = expected.find("\r\n"); at != std::string::npos; at = expected.find("\r\n", at))
      expected.erase(at + 1, 1);
    std::string got = seen;
    for (size_t at = got.find("\r\n"); at != std::string::npos; at = got.find("\r\n", at))
      got.erase(at + 1, 1);
    EXPECT_EQ(got, expected) << one.kind;
    TearDownDialog();
  }
}

// The view's join editing: the dialog opens on the view's joins; OK stores the chosen kinds,
// Cancel stores nothing.
TEST_F(JoinTypeDialogTest, EditingTheViewsJoinsStoresOnlyAcceptedKinds) {
  TakeCustomerName();
  struct tCase {
    bool accept;
    std::string stored;
  };
  const std::vector<tCase> cases = {{false, ""}, {true, "ORDERS|" + pathAlias + "|1|"}};
  for (const tCase& one : cases) {
    std::vector<std::string> lines;
    tModalScripts scripts({[&](tDialog& running) {
      auto& joins = static_cast<tJoinTypeDialog&>(running);
      lines = list_lines(joins.GetJoinList());
      click(joins.GetKindButton(kJoinLeft));
      if (one.accept)
        click(joins.GetOkButton());
      else
        running.SendClose();
    }});
    tLogView* built = Build(viewId);
    EXPECT_EQ(built->BuildSqlStatement(kViewSqlShowJoins).Str(), std::string());
    ASSERT_EQ(scripts.Runs().size(), 1u);
    EXPECT_EQ(scripts.Runs()[0].caption, "Joins used in View 'V_ORDERS'");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, lines[0].find('\t')), "ORDERS -> " + std::string(pathAlias));
    EXPECT_EQ(ViewField(viewId, "JOINS_TYPE"), one.stored);
  }
}

TEST_F(JoinTypeDialogTest, AViewWithoutJoinsSaysSo) {
  tScriptedMessageBoxes answers;
  tModalScripts scripts;
  Build(viewId)->BuildSqlStatement(kViewSqlShowJoins);
  EXPECT_TRUE(scripts.Runs().empty());
  ASSERT_EQ(answers.Shown().size(), 1u);
  EXPECT_EQ(answers.Shown()[0].text,
            "The View does not contain Joins.\nYou might have used only 'no-path' when selecting columns.");
}

TEST_F(JoinTypeDialogTest, GrabShowsTheJoinsAndTheKinds) {
  std::vector<int32_t> kinds{kJoinInner, kJoinRight};
  tJoinTypeDialog& shown = Open(kinds);
  EXPECT_EQ(window_text(&shown), "Joins used in View 'V'");
  Grab(&shown, "join_type_dialog",
       {{7, 7, 251, 10} /* column titles */,
        {7, 18, 120, 20} /* the lines */,
        {272, 18, 27, 36} /* kinds */,
        {283, 57, 50, 14} /* Describe */,
        {183, 85, 50, 14} /* OK */});
  TearDownDialog();
}

}  // namespace

}  // namespace view_dialog_join_type_test
