// The "Reverse Engineering" options dialog offscreen over a throwaway PostgreSQL cluster with
// three owners (schemas "DALVO", "beta" and "gamma") and 2,000 tables: the owners offered and the
// one preselected by the connection's user in another case, the sorted table lines with the
// in-model stars (owner prefixes ignored), "<ALL>", the same owner chosen again, the filter with
// the choice it hides, "Select 'In Model'", the object boxes by the system and the choice, what OK
// stores (REV_SAVE, MATCH_KEYS), the getters, the grab, every text fitting its control; and the
// installed answerer filling the selection step from it.

#include "odbc/dialog/sql_import_dialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "agents/reverse_dialogs_install.h"
#include "agents/reverse_selection_seam.h"
#include "foundation/collect.h"
#include "gui/combo_box.h"
#include "gui/edit.h"
#include "tests/odbc/dialog/reverse_dialog_fixture.h"

namespace sql_import_dialog_test {

namespace {

using namespace reverse_dialog_test;
using Lines = std::vector<std::string>;

// The owners and their table counts: "orders" and "customer" in each, then t_0001 ... to fill.
struct tOwner {
  const char* name;
  int tables;
};
constexpr tOwner kOwners[] = {{"DALVO", 1000}, {"beta", 600}, {"gamma", 400}};

std::string owner_script(const tOwner& owner) {
  const std::string quoted = std::string("\"") + owner.name + "\"";
  return "DROP SCHEMA IF EXISTS " + quoted + " CASCADE; CREATE SCHEMA " + quoted + ";\n" + "CREATE TABLE " +
         quoted + ".orders (id INT PRIMARY KEY); CREATE TABLE " + quoted +
         ".customer (id INT PRIMARY KEY);\n"
         "DO $$ BEGIN FOR i IN 1.." +
         std::to_string(owner.tables - 2) + " LOOP EXECUTE format('CREATE TABLE " + quoted +
         ".t_%s (c1 INT)', lpad(i::text, 4, '0')); END LOOP; END $$";
}

class SqlImportDialogTest : public tReverseDialogTest {
 protected:
  // SYBASE: domains, defaults and rules, no table spaces, user types or sequences.
  void SetUp() override {
    SetUpDialogs("SYBASE");
    if (HasFatalFailure()) return;
    const odbc_servers::tServer& pg = Servers().Postgres();
    if (!pg.Ready()) return;
    ASSERT_TRUE(ConnectTo(pg, pg.dsn)) << odbc->LastError.Str();
    static bool made = false;  // the cluster lives as long as the executable
    if (!made) {
      for (const tOwner& owner : kOwners) Exec(pg.dsn, owner_script(owner), "");
      made = true;
    }
    model->PutSetting("CONNECT", pg.dsn.c_str());
    Entity("ORDERS");
  }
  void TearDown() override {
    if (dialog) dialog->Kill();
    dialog.Reset(nullptr);
    tReverseDialogTest::TearDown();
  }
  tSqlImportDialog& Open() {
    if (dialog) dialog->Kill();
    dialog.Reset(new tSqlImportDialog(nullptr, model.Get(), tStr(Servers().Postgres().dsn.c_str())));
    dialog->Show();
    pump();
    return *dialog.Get();
  }
  // Chooses the owner as the user does: the list tells the dialog of the change.
  void ChooseOwner(const std::string& owner) {
    tComboBox* owners = dialog->GetOwnerList();
    const int32_t position = owners->FindString(tStr(owner.c_str()), 0, false);
    ASSERT_GT(position, 0) << owner;
    owners->SetSelection(position);
    SendMessageA(dialog->GetHandle(), WM_COMMAND,
                 MAKEWPARAM(GetDlgCtrlID(owners->GetHandle()), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(owners->GetHandle()));
    pump();
  }
  // The boxes in REV_SAVE order as enabled/checked letters.
  std::string Boxes() {
    std::string enabledText;
    std::string checkedText;
    for (int kind = 0; kind < kReverseKindCount; ++kind) {
      tCheckBox* box = dialog->GetKindBox(static_cast<tReverseKind>(kind));
      enabledText += enabled(box) ? '1' : '0';
      checkedText += box->GetCheck() ? '1' : '0';
    }
    return enabledText + " " + checkedText;
  }
  tTableChoiceList& Choice() { return *dialog->GetChoiceList(); }

  tRef<tSqlImportDialog> dialog;
};

#define REQUIRE_POSTGRES() ODBC_REQUIRE_SERVER(Servers().Postgres())

TEST_F(SqlImportDialogTest, OwnersTablesAndStarsOfTheConnectedSource) {
  REQUIRE_POSTGRES();
  tSqlImportDialog& shown = Open();
  EXPECT_EQ(std::string(shown.GetText().Str()), "Reverse Engineering");
  EXPECT_EQ(shown.GetHelpContext(), 860);
  const Lines owners = lines_of(shown.GetOwnerList());
  ASSERT_GE(owners.size(), 4u);
  EXPECT_EQ(owners[0], "<ALL>");
  EXPECT_TRUE(std::is_sorted(owners.begin() + 1, owners.end())) << "plain text order";
  for (const tOwner& owner : kOwners)
    EXPECT_NE(std::find(owners.begin(), owners.end(), owner.name), owners.end()) << owner.name;
  // The connection's user "dalvo" finds the owner "DALVO".
  EXPECT_EQ(std::string(shown.GetOwnerList()->GetItemText(shown.GetOwnerList()->GetSelection()).Str()),
            "DALVO");
  EXPECT_EQ(std::string(shown.GetLoadedOwner().Str()), "DALVO");

  const Lines lines = lines_of(Choice().GetList());
  ASSERT_EQ(lines.size(), 1000u);
  EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
  EXPECT_EQ(lines[0], "DALVO.customer\t");
  EXPECT_EQ(lines[1], "DALVO.orders\t*") << "in the model by its name without the owner";
  EXPECT_EQ(lines[2], "DALVO.t_0001\t");
  ASSERT_EQ(Choice().Rows().Count(), 1000);
  EXPECT_EQ(Choice().Rows().Row(1).mark, tTableChoiceRows::kMarkInModel);
  EXPECT_EQ(Choice().Rows().Row(0).mark, 0);
  // A model without REV_SAVE: every box clear; SYBASE lacks the last three kinds.
  EXPECT_EQ(Boxes(), "101111000 000000000");
  // Never stored: Match Keys starts on Never.
  EXPECT_TRUE(shown.GetMatchKeysButton(tMatchKeys::kNever)->GetCheck());
  grab(&shown, "reverse_engineering");
}

TEST_F(SqlImportDialogTest, AllOwnersTheSameOwnerAgainAndSelectInModel) {
  REQUIRE_POSTGRES();
  Open();
  ChooseOwner("<ALL>");
  EXPECT_EQ(std::string(dialog->GetLoadedOwner().Str()), "%");
  const Lines lines = lines_of(Choice().GetList());
  EXPECT_GE(lines.size(), 2000u);
  for (const char* line : {"DALVO.orders\t*", "beta.orders\t*", "gamma.orders\t*", "gamma.t_0398\t"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
  click(Choice().GetSelectInModelButton());
  EXPECT_EQ(selected_lines(Choice().GetList()),
            (Lines{"DALVO.orders\t*", "beta.orders\t*", "gamma.orders\t*"}));
  // The same entry again keeps the list and its choice.
  ChooseOwner("<ALL>");
  EXPECT_EQ(selected_lines(Choice().GetList()).size(), 3u);
  // Another owner reloads: its tables, nothing chosen.
  ChooseOwner("gamma");
  EXPECT_EQ(std::string(dialog->GetLoadedOwner().Str()), "gamma");
  EXPECT_EQ(Choice().GetList()->GetCount(), 400);
  EXPECT_FALSE(Choice().AnyChosen());
  tStringList names;
  tNumList marks(false);
  tString owner;
  dialog->GetTables(names, marks, owner);
  EXPECT_EQ(names.Count(), 0);
  EXPECT_EQ(std::string(owner.Str()), "gamma");
}

TEST_F(SqlImportDialogTest, TheFilterNarrowsTheListAndKeepsWhatItHides) {
  REQUIRE_POSTGRES();
  Open();
  ChooseOwner("<ALL>");
  tTableChoiceList& choice = Choice();
  choice.GetFilter()->SetText(tStr("orders"));
  pump();
  EXPECT_EQ(lines_of(choice.GetList()), (Lines{"DALVO.orders\t*", "beta.orders\t*", "gamma.orders\t*"}));
  choose_line(choice.GetList(), 2, true);
  choice.GetFilter()->SetText(tStr("gamma.t_01*"));
  pump();
  EXPECT_EQ(choice.GetList()->GetCount(), 100) << "t_0100 to t_0199";
  click(choice.GetSelectAllButton());
  EXPECT_EQ(std::string(choice.GetStatus()->GetText().Str()), "101 chosen\n(1 hidden)");
  grab(dialog.Get(), "reverse_engineering_filtered");
  choice.GetFilter()->SetText(tStr(""));
  pump();
  const Lines chosen = selected_lines(choice.GetList());
  ASSERT_EQ(chosen.size(), 101u);
  EXPECT_EQ(chosen[0], "beta.orders\t*");
  EXPECT_EQ(chosen[1], "gamma.t_0100\t");
  tStringList names;
  tNumList marks(false);
  tString owner;
  dialog->GetTables(names, marks, owner);
  ASSERT_EQ(names.Count(), 101);
  EXPECT_EQ(std::string(names.At(1)->Str()), "beta.orders") << "the names come back without tab and star";
  EXPECT_EQ(marks.Get(0), 2);
  EXPECT_EQ(marks.Get(1), 0);
  EXPECT_EQ(std::string(owner.Str()), "%");
}

TEST_F(SqlImportDialogTest, BoxesFollowTheTablesAndOkStoresTheUsersOwnChoices) {
  REQUIRE_POSTGRES();
  // Sequences remembered although SYBASE has none; Match Keys "F".
  model->PutSetting("REV_SAVE", "1|0|0|0|0|0|0|0|1|");
  model->PutSetting("MATCH_KEYS", "F");
  tSqlImportDialog& shown = Open();
  EXPECT_EQ(Boxes(), "101111000 100000000") << "Sequences disabled and clear whatever REV_SAVE holds";
  EXPECT_TRUE(shown.GetMatchKeysButton(tMatchKeys::kNoForeignKeys)->GetCheck());
  // Domains ticked with no table chosen fixes Defaults and Rules as ticked.
  click(shown.GetKindBox(kKindDomains));
  EXPECT_EQ(Boxes(), "101100000 100111000");
  click(shown.GetKindBox(kKindDomains));
  EXPECT_EQ(Boxes(), "101111000 100000000");
  // One table chosen: Domains, Defaults and Rules ticked and fixed, Triggers free.
  choose_line(Choice().GetList(), 1, true);
  EXPECT_EQ(Boxes(), "111000000 100111000");
  click(shown.GetKindBox(kKindTriggers));
  EXPECT_EQ(Boxes(), "111000000 110111000");
  bool views, triggers, procedures, domains, rules, defaults, spaces, types, sequences;
  shown.GetObjectKinds(views, triggers, procedures, domains, rules, defaults, spaces, types, sequences);
  EXPECT_TRUE(views && triggers && domains && rules && defaults);
  EXPECT_FALSE(procedures || spaces || types || sequences);
  // Dropping the table gives the user's own choices back.
  choose_line(Choice().GetList(), 1, false);
  EXPECT_EQ(Boxes(), "101111000 100000000");
  click(shown.GetMatchKeysButton(tMatchKeys::kAlways));
  click(shown.GetKindBox(kKindRules));
  SendMessageA(find_default_push_button(shown.GetHandle()), BM_CLICK, 0, 0);  // "&OK"
  pump();
  // REV_SAVE from the choices the user made (Views, Triggers, Rules and the stored Sequences),
  // never from the boxes the dialog ticked itself.
  EXPECT_EQ(std::string(tString(model->GetSetting("REV_SAVE")).Str()), "1|1|0|0|1|0|0|0|1|");
  EXPECT_EQ(std::string(tString(model->GetSetting("MATCH_KEYS")).Str()), "A");
  EXPECT_EQ(shown.GetResult(), 1);
}

// The layout as drawn, with no source needed: as opened, and with thousands of lines chosen
// and most of them hidden, where the status takes its two lines.
TEST_F(SqlImportDialogTest, EveryTextFitsItsControlAndNoControlLiesOnAnother) {
  tSqlImportDialog& shown = Open();
  EXPECT_EQ(layout_problems(shown), Lines{}) << "as opened";
  Lines names;
  for (int index = 0; index < 2000; ++index) names.push_back("OWNER.T_" + std::to_string(1000 + index));
  Choice().SetLines(names, {}, true);
  click(Choice().GetSelectAllButton());
  Choice().SetPattern(tStr("OWNER.T_10*"));
  pump();
  EXPECT_EQ(std::string(Choice().GetStatus()->GetText().Str()), "2000 chosen\n(1900 hidden)");
  EXPECT_EQ(layout_problems(shown), Lines{}) << "with the choice partly hidden";
}

// The GUI's answerer of the selection step runs the options dialog over the source: the user
// chooses two tables and ticks Views and Triggers. The chosen tables, their marks, the owner and
// the kinds as shown (Domains, Rules and Defaults ticked by the dialog for the tables) come back
// whatever the result; only OK answers nonzero and stores the user's own kinds.
TEST_F(SqlImportDialogTest, TheInstalledAnswererFillsTheSelectionFromTheOptionsDialog) {
  REQUIRE_POSTGRES();
  install_reverse_dialogs();
  struct tCase {
    const char* button;
    int32_t result;
    const char* revSave;  // afterwards; the model starts without
  };
  for (const tCase& one : {tCase{"Cancel", 0, ""}, tCase{"OK", 1, "1|1|0|0|0|0|0|0|0|"}}) {
    SCOPED_TRACE(one.button);
    model->PutSetting("REV_SAVE", "");
    tReverseSelection selection;
    selection.optionsDialog = true;
    selection.model = model.Get();
    selection.source = Servers().Postgres().dsn;
    std::string caption;
    tModalScripts scripts({[&](tDialog& running) {
      caption = running.GetText().Str();
      auto& options = dynamic_cast<tSqlImportDialog&>(running);
      tListBox* list = options.GetChoiceList()->GetList();
      choose_line(list, 1, true);  // DALVO.customer
      choose_line(list, 2, true);  // DALVO.orders, in the model
      click(options.GetKindBox(kKindViews));
      click(options.GetKindBox(kKindTriggers));
      if (std::string(one.button) == "OK")
        SendMessageA(find_default_push_button(running.GetHandle()), BM_CLICK, 0, 0);
      else
        click_button(running, one.button);
      pump();
    }});
    EXPECT_EQ(run_reverse_selection(selection), one.result);
    EXPECT_EQ(caption, "Reverse Engineering");
    EXPECT_EQ(selection.chosen, (Lines{"DALVO.customer", "DALVO.orders"}));
    EXPECT_EQ(selection.kinds, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(selection.owner, "DALVO");
    const tReverseOptions& kinds = selection.options;
    EXPECT_TRUE(kinds.views && kinds.triggers) << "the user's own";
    EXPECT_TRUE(kinds.domains && kinds.rules && kinds.defaults) << "ticked for the chosen tables";
    EXPECT_FALSE(kinds.procedures || kinds.tableSpaces || kinds.objectTypes || kinds.sequences);
    EXPECT_EQ(std::string(tString(tString(model->GetSetting("REV_SAVE")).Trim()).Str()), one.revSave);
  }
  set_reverse_selection_answerer(nullptr);
}

}  // namespace

}  // namespace sql_import_dialog_test
