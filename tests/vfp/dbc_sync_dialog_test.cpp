// The container discrepancy dialog and its rules: what a PDISCREP row shows and which action it
// stands for over its status and four flags, the choice over several rows and what a choice
// writes; then the dialog offscreen over the tables a check left in a VFP model's work folder (the
// rows in tag order without the objects that are the same, nothing dropped by default, the action
// buttons of a selection, an action given to several rows at once and stored, the attributes of
// the focused row with their values on one line, the ways the dialog ends) and a grab with every
// action in its colour.

#include "vfp/dialog/dbc_sync_dialog.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "agents/outside_run_dialogs.h"
#include "foundation/record_descr.h"
#include "foundation/table_descr.h"
#include "graphics/resource_manager.h"
#include "gui/brush.h"
#include "gui/button.h"
#include "gui/edit.h"
#include "gui/group_box.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "gui/text/res_module.h"
#include "model/data_model.h"
#include "platform/win32/test_seam.h"
#include "sync/dialog/action_colors.h"
#include "sync/discrepancy/discrepancy_tables.h"
#include "tests/codegen/template_fixture.h"
#include "tests/odbc/dialog/reverse_dialog_fixture.h"
#include "tests/support/recording_main_view.h"
#include "tests/support/test_paths.h"
#include "vfp/dbc_discrepancy_rows.h"
#include "vfp/dialog/dbc_sync_list_box.h"

namespace dbc_sync_dialog_test {

namespace {

using reverse_dialog_test::click;
using reverse_dialog_test::enabled;
using reverse_dialog_test::lines_of;
using reverse_dialog_test::pump;
using Lines = std::vector<std::string>;
using A = tDbcAction;
using S = tDbcStatus;

std::string text(const tStr& value) {
  return value.Str();
}

// ---------------------------------------------------------------------------------------------
// The rules without windows

// A row of the builder's check as the rules see it.
tDbcDiscrepancyRow make_row(S status, bool act, bool reverse, bool noSync, bool noImport,
                            const char* kind = "Table", const char* name = "ORDERS") {
  tDbcDiscrepancyRow row;
  row.dbcName = "SALES";
  row.objectName = name;
  row.objectType = kind;
  row.status = dbc_status_text(status);
  row.act = act;
  row.reverse = reverse;
  row.noSync = noSync;
  row.noImport = noImport;
  return row;
}

// The rules read the catalog's texts.
class DbcDiscrepancyRowsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(tResModule::Get().SetLibrary(test_resource_library())); }
};

// The actions allowed for a selection, as "CDAI" with a "-" for each one not allowed.
std::string allowed(const tDbcActionChoice& choice) {
  std::string letters;
  letters += choice.create ? 'C' : '-';
  letters += choice.drop ? 'D' : '-';
  letters += choice.alter ? 'A' : '-';
  letters += choice.import ? 'I' : '-';
  return letters;
}

TEST_F(DbcDiscrepancyRowsTest, ARowShowsItsActionChecksItsButtonAllowsActionsAndStartsSafely) {
  struct tCase {
    const char* label;
    S status;
    bool act, reverse, noSync, noImport;
    const char* kind;
    const char* listed;  // the list's action text
    A checked;           // the button the selected row checks
    const char* allows;  // the actions offered for the row alone
    const char* start;   // the listed action once the dialog has set the starting actions
  };
  const tCase cases[] = {
      {"created", S::kNotInDb, true, false, false, false, "Table", "Create", A::kCreate, "C---", "Create"},
      {"altered", S::kDiffersInDb, true, false, false, false, "Table", "Alter", A::kAlter, "--AI", "Alter"},
      {"a table missing in the model", S::kNotInModel, true, false, false, false, "Table", "Remove", A::kDrop,
       "-D-I", "Ignore"},
      {"a view missing in the model", S::kNotInModel, true, false, false, false, "View", "Drop", A::kDrop,
       "-D-I", "Ignore"},
      {"imported when it differs", S::kDiffersInDb, true, true, false, false, "Table", "Import", A::kImport,
       "--AI", "Import"},
      {"imported when missing in the model", S::kNotInModel, true, true, false, false, "View", "Import",
       A::kImport, "-D-I", "Import"},
      {"import flag on an object missing in the database", S::kNotInDb, true, true, false, false, "Table",
       "Create", A::kCreate, "C---", "Create"},
      {"import flag where import is not offered", S::kDiffersInDb, true, true, false, true, "Table", "Import",
       A::kAlter, "--A-", "Import"},
      {"import flag, not offered, missing in the model", S::kNotInModel, true, true, false, true, "Table",
       "Import", A::kDrop, "-D--", "Ignore"},
      {"ignored", S::kDiffersInDb, false, false, false, false, "Table", "Ignore", A::kIgnore, "--AI",
       "Ignore"},
      {"ignored with the import flag", S::kNotInModel, false, true, false, false, "View", "Ignore",
       A::kIgnore, "-D-I", "Ignore"},
      {"no sync: the status action listed", S::kNotInDb, true, false, true, false, "Table", "Create",
       A::kIgnore, "----", "Create"},
      {"no sync on a differing object", S::kDiffersInDb, true, false, true, false, "Table", "Alter",
       A::kIgnore, "---I", "Alter"},
      {"no sync, missing in the model", S::kNotInModel, true, false, true, false, "Table", "Remove",
       A::kIgnore, "---I", "Ignore"},
      {"no sync but imported", S::kDiffersInDb, true, true, true, false, "Table", "Import", A::kImport,
       "---I", "Import"},
      {"the same in the database", S::kSameInDb, true, false, false, false, "Table", "", A::kNone, "----",
       ""},
      {"an unknown status", S::kOther, true, false, false, false, "Table", "", A::kNone, "---I", ""},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.label);
    tDbcDiscrepancyRow row =
        make_row(test.status, test.act, test.reverse, test.noSync, test.noImport, test.kind);
    if (test.status == S::kOther) row.status = "Unknown";
    EXPECT_EQ(text(dbc_action_text(dbc_listed_action(row), row.IsTable())), test.listed);
    EXPECT_EQ(text(dbc_row_text(row)),
              std::string(test.kind) + "\tSALES.ORDERS\t" + text(row.status) + "\t" + test.listed);
    EXPECT_EQ(dbc_checked_action(row), test.checked);
    const tDbcActionChoice choice = dbc_action_choice({row});
    EXPECT_EQ(allowed(choice), test.allows);
    EXPECT_EQ(choice.table, std::string(test.kind) == "Table");
    EXPECT_EQ(choice.common, test.checked);
    EXPECT_FALSE(choice.mixed);
    const bool defaulted = dbc_default_action(row);
    EXPECT_EQ(text(dbc_action_text(dbc_listed_action(row), row.IsTable())), test.start);
    EXPECT_EQ(defaulted, std::string(test.listed) != test.start) << "written only when the action changes";
  }
}

TEST_F(DbcDiscrepancyRowsTest, SeveralRowsOfferWhatEveryOneAllowsAndTheirCommonAction) {
  const tDbcDiscrepancyRow created = make_row(S::kNotInDb, true, false, false, false, "View");
  const tDbcDiscrepancyRow altered = make_row(S::kDiffersInDb, true, false, false, false, "View");
  const tDbcDiscrepancyRow alsoAltered = make_row(S::kDiffersInDb, true, false, false, false, "View", "V2");
  const tDbcDiscrepancyRow dropped = make_row(S::kNotInModel, true, false, false, false, "View");
  const tDbcDiscrepancyRow table = make_row(S::kNotInModel, true, false, false, false, "Table");
  const tDbcDiscrepancyRow ignored = make_row(S::kDiffersInDb, false, false, false, false, "View");
  struct tCase {
    const char* label;
    std::vector<tDbcDiscrepancyRow> rows;
    const char* allows;
    A common;
    bool mixed;
    bool table;
  };
  const tCase cases[] = {
      {"nothing selected", {}, "CDAI", A::kNone, false, false},
      {"two of one action", {altered, alsoAltered}, "--AI", A::kAlter, false, false},
      {"two actions", {created, altered}, "----", A::kNone, true, false},
      {"an ignored row among altered ones", {altered, ignored, alsoAltered}, "--AI", A::kNone, true, false},
      {"a table among the rows", {dropped, table}, "-D-I", A::kDrop, false, true},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.label);
    const tDbcActionChoice choice = dbc_action_choice(test.rows);
    EXPECT_EQ(allowed(choice), test.allows);
    EXPECT_EQ(choice.common, test.common);
    EXPECT_EQ(choice.mixed, test.mixed);
    EXPECT_EQ(choice.table, test.table);
  }
}

TEST_F(DbcDiscrepancyRowsTest, AChosenActionWritesActAndReverseOnlyWhenTheyChange) {
  struct tCase {
    bool act, reverse;
    A chosen;
    bool act2, reverse2, written;
  };
  const tCase cases[] = {
      {true, false, A::kCreate, true, false, false},   {false, false, A::kCreate, true, false, true},
      {true, true, A::kAlter, true, false, true},      {true, false, A::kDrop, true, false, false},
      {true, false, A::kImport, true, true, true},     {false, true, A::kImport, true, true, true},
      {true, true, A::kImport, true, true, false},     {true, true, A::kIgnore, false, false, true},
      {false, false, A::kIgnore, false, false, false},
  };
  for (const tCase& test : cases) {
    tDbcDiscrepancyRow row = make_row(S::kDiffersInDb, test.act, test.reverse, false, false);
    SCOPED_TRACE(std::to_string(test.act) + std::to_string(test.reverse) + " " +
                 text(dbc_action_text(test.chosen, false)));
    EXPECT_EQ(dbc_choose_action(row, test.chosen), test.written);
    EXPECT_EQ(row.act, test.act2);
    EXPECT_EQ(row.reverse, test.reverse2);
  }
}

TEST_F(DbcDiscrepancyRowsTest, StatusesAndActionsAreTheCatalogTextsComparedExactly) {
  EXPECT_EQ(dbc_status_of(tStr("Not in DB")), S::kNotInDb);
  EXPECT_EQ(dbc_status_of(tStr("Differs in DB")), S::kDiffersInDb);
  EXPECT_EQ(dbc_status_of(tStr("Not in Model")), S::kNotInModel);
  EXPECT_EQ(dbc_status_of(tStr("Same in DB")), S::kSameInDb);
  EXPECT_EQ(dbc_status_of(tStr("not in db")), S::kOther);
  EXPECT_EQ(dbc_action_of_text(tStr("Remove")), A::kDrop);
  EXPECT_EQ(dbc_action_of_text(tStr("Drop")), A::kDrop);
  EXPECT_EQ(dbc_action_of_text(tStr("Import")), A::kImport);
  EXPECT_EQ(dbc_action_of_text(tStr("import")), A::kNone);
  EXPECT_EQ(dbc_action_of_text(tStr("")), A::kNone);
  // A kind is a table only when written "Table".
  EXPECT_FALSE(make_row(S::kNotInModel, true, false, false, false, "TABLE").IsTable());
}

// ---------------------------------------------------------------------------------------------
// The dialog

// The main view with the user's action colours, each of its own.
class tStyledMainView : public tRecordingMainView {
 public:
  explicit tStyledMainView(const std::string& settingsFile) : tRecordingMainView(settingsFile) {
    styles.Reset(new tResourceManager(84));
    const std::pair<int32_t, COLORREF> colours[] = {{kAddActionStyle, kAdd},
                                                    {kDeleteActionStyle, kDelete},
                                                    {kModifyActionStyle, kModify},
                                                    {kIgnoreActionStyle, kIgnored},
                                                    {kSelectedAddActionStyle, kGrey},
                                                    {kSelectedDeleteActionStyle, kGrey},
                                                    {kSelectedModifyActionStyle, kGrey},
                                                    {kSelectedIgnoreActionStyle, kGrey}};
    for (const auto& [entry, colour] : colours)
      styles->SetResource(entry, new tBrush(colour, tBrush::kSolid), false, false);
  }
  tResourceManager* GetStyles() const override { return styles.Get(); }

  static constexpr COLORREF kAdd = RGB(0, 160, 0);
  static constexpr COLORREF kDelete = RGB(0, 200, 220);
  static constexpr COLORREF kModify = RGB(0, 0, 230);
  static constexpr COLORREF kIgnored = RGB(150, 150, 0);
  static constexpr COLORREF kGrey = RGB(128, 128, 128);
  static constexpr COLORREF kImport = RGB(128, 0, 0);
  tRef<tResourceManager> styles;
};

// An object of the builder's check with its flags and the rows of its attributes.
struct tCheckRow {
  const char* dbc;
  const char* kind;
  std::string name;
  S status;
  const char* flags;  // ACT, REVERSE, NO_SYNC, NO_IMPORT as 'T' or 'F'
  std::vector<tDiscrepancyMemberRow> attributes;
};

tDiscrepancyMemberRow attribute(const char* kind, const char* name, const char* property, S status,
                                const char* modelValue = "", const char* databaseValue = "") {
  tDiscrepancyMemberRow row;
  row.kind = kind;
  row.name = name;
  row.property = property;
  row.status = dbc_status_text(status);
  row.modelValue = modelValue;
  row.otherValue = databaseValue;
  return row;
}

const std::string kLongName = "ORDER_LINES_OF_ALL_BRANCHES_SINCE_THE_FIRST_YEAR";

// The check of two containers: three tables and two views of SALES (one the same in both),
// three tables and a view of STOCK; in the order the builder writes them, not the tag's.
std::vector<tCheckRow> the_check() {
  return {
      {"SALES",
       "Table",
       "ORDERS",
       S::kDiffersInDb,
       "TFFF",
       {attribute("Table", "ORDERS", "COMMENT", S::kDiffersInDb, "  Orders\r\nof the shop ", "Orders"),
        attribute("Field", "NOTE", "LEN", S::kDiffersInDb, "10", "20"),
        attribute("Index", "XNOTE", "", S::kNotInDb), attribute("Field", "OLD_CODE", "", S::kNotInModel)}},
      {"SALES", "Table", "CUSTOMER", S::kNotInDb, "TFFF", {}},
      {"SALES", "Table", "LEGACY", S::kNotInModel, "TFFF", {}},
      {"SALES", "View", "V_OLD", S::kNotInModel, "TFFF", {}},
      {"SALES", "View", "V_OPEN", S::kNotInModel, "TTFF", {}},
      {"SALES", "Procedure", "P_SAME", S::kSameInDb, "TFFF", {}},
      {"STOCK", "Table", "ITEMS", S::kDiffersInDb, "TFTF", {}},
      {"STOCK", "Table", "PARTS", S::kNotInDb, "TTFF", {}},
      {"STOCK", "Table", kLongName, S::kDiffersInDb, "TTFF", {}},
      {"STOCK", "View", "V_ITEMS", S::kDiffersInDb, "FFFF", {}},
  };
}

// The rows of the_check as the list shows them at first, in the tag's order.
const Lines kFirstRows = {
    "Table\tSALES.CUSTOMER\tNot in DB\tCreate",
    "Table\tSALES.LEGACY\tNot in Model\tIgnore",
    "Table\tSALES.ORDERS\tDiffers in DB\tAlter",
    "View\tSALES.V_OLD\tNot in Model\tIgnore",
    "View\tSALES.V_OPEN\tNot in Model\tImport",
    "Table\tSTOCK.ITEMS\tDiffers in DB\tAlter",
    "Table\tSTOCK." + kLongName + "\tDiffers in DB\tImport",
    "Table\tSTOCK.PARTS\tNot in DB\tCreate",
    "View\tSTOCK.V_ITEMS\tDiffers in DB\tIgnore",
};

class DbcSyncDialogTest : public template_test::tTemplateTest {
 protected:
  const char* Dbms() const override { return "VFP"; }

  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    tTemplateTest::SetUp();
    if (HasFatalFailure()) return;
    if (!tGUI::Get().IsStarted()) tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    tGUI::Get().SetResourceLibrary(test_resource_library());
    view = std::make_unique<tStyledMainView>(temp / "DALVO.INI");
    folder = tString(tString(model->GetWorkFolder()).WithBackslash()).Str();
  }
  void TearDown() override {
    Close();
    view.reset();
    tTemplateTest::TearDown();
  }

  // The tables the builder's check leaves in the work folder: the exchange layout written whole,
  // then each object's container and flags as the builder sets them.
  void WriteCheck(const std::vector<tCheckRow>& rows) {
    tDiscrepancyRows tables;
    tables.layout = tDiscrepancyLayout::kSynchronisation;
    for (const tCheckRow& row : rows) {
      tDiscrepancyObjectRow object;
      object.name = row.name.c_str();
      object.kind = row.kind;
      object.status = dbc_status_text(row.status);
      object.members = row.attributes;
      tables.objects.push_back(object);
    }
    tString failed;
    ASSERT_TRUE(write_discrepancy_tables(tStr(folder.c_str()), tables, failed)) << failed.Str();
    tRef<tTableDescr> table(new tTableDescr(tStr((folder + "PDISCREP").c_str()), true, true));
    ASSERT_TRUE(table->IsOpen());
    const char* flags[] = {"ACT", "REVERSE", "NO_SYNC", "NO_IMPORT"};
    for (size_t index = 0; index < rows.size(); ++index) {
      tRef<tRecordDescr> record(new tRecordDescr(table.Get(), static_cast<int32_t>(index) + 1));
      ASSERT_TRUE(record->PutField(tStr(rows[index].dbc), table->FieldNumber("DBC_NAME")));
      for (int32_t flag = 0; flag < 4; ++flag) {
        const char value[] = {rows[index].flags[flag], '\0'};
        ASSERT_TRUE(record->PutField(tStr(value), table->FieldNumber(flags[flag])));
      }
      ASSERT_TRUE(record->Flush());
    }
    ASSERT_TRUE(table->Close());
  }

  // ACT and REVERSE of every PDISCREP record as stored, "TF" ..., in the order written.
  Lines StoredActions() {
    Lines actions;
    tRef<tTableDescr> table(new tTableDescr(tStr((folder + "PDISCREP").c_str()), true, true));
    EXPECT_TRUE(table->IsOpen());
    for (int32_t record = 1; record <= table->Count(); ++record) {
      tRef<tRecordDescr> row(new tRecordDescr(table.Get(), record));
      tString act, reverse;
      row->GetField(act, table->FieldNumber("ACT"));
      row->GetField(reverse, table->FieldNumber("REVERSE"));
      actions.push_back(std::string(act.Str()) + reverse.Str());
    }
    table->Close();
    return actions;
  }

  tDbcSyncDialog& Open() {
    Close();
    dialog.Reset(new tDbcSyncDialog(nullptr, model.Get(), nullptr, changed));
    dialog->Show();
    pump();
    return *dialog.Get();
  }
  void Close() {
    if (dialog && !dialog->IsDead()) dialog->Kill();
    dialog.Reset(nullptr);
    pump();
  }

  int32_t Row(const std::string& dbcAndName) {
    const Lines rows = lines_of(dialog->GetDiscrepancyList());
    for (size_t index = 0; index < rows.size(); ++index)
      if (rows[index].find("\t" + dbcAndName + "\t") != std::string::npos)
        return static_cast<int32_t>(index) + 1;
    ADD_FAILURE() << "no row " << dbcAndName;
    return 0;
  }
  // Selects exactly these rows, the focus on the first, as the user's clicks do.
  void Select(const std::vector<std::string>& names) {
    tDbcSyncListBox* list = dialog->GetDiscrepancyList();
    for (int32_t row = 1; row <= list->GetCount(); ++row) list->SetItemSelected(row, false);
    for (const std::string& name : names) list->SetItemSelected(Row(name), true);
    if (!names.empty()) list->SetCaretIndex(Row(names.front()));
    SendMessageA(GetParent(list->GetHandle()), WM_COMMAND,
                 MAKEWPARAM(GetDlgCtrlID(list->GetHandle()), LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list->GetHandle()));
    pump();
  }
  // The checked action button's text, "" when none.
  std::string Checked() {
    std::string checked;
    for (A action : {A::kCreate, A::kDrop, A::kAlter, A::kImport, A::kIgnore}) {
      tRadioButton* button = dialog->GetActionButton(action);
      if (button->GetCheck()) checked += (checked.empty() ? "" : "+") + std::string(button->GetText().Str());
    }
    return checked;
  }
  // The enabled action buttons as "CDAIG" with "-" for each disabled one.
  std::string Enabled() {
    const std::pair<A, char> buttons[] = {
        {A::kCreate, 'C'}, {A::kDrop, 'D'}, {A::kAlter, 'A'}, {A::kImport, 'I'}, {A::kIgnore, 'G'}};
    std::string letters;
    for (const auto& [action, mark] : buttons)
      letters += enabled(dialog->GetActionButton(action)) ? mark : '-';
    return letters;
  }
  std::string Action(const std::string& name) {
    const std::string row = lines_of(dialog->GetDiscrepancyList())[static_cast<size_t>(Row(name) - 1)];
    return row.substr(row.rfind('\t') + 1);
  }

  std::unique_ptr<tStyledMainView> view;
  std::string folder;
  tNumList changed{false};
  tRef<tDbcSyncDialog> dialog;
};

TEST_F(DbcSyncDialogTest, ListsTheDifferencesInTagOrderAndDropsNothingByDefault) {
  WriteCheck(the_check());
  if (HasFatalFailure()) return;
  Open();
  EXPECT_EQ(text(dialog->GetText()), "Synchronize Databases with Model");
  EXPECT_EQ(lines_of(dialog->GetDiscrepancyList()), kFirstRows) << "the same object is not listed";
  EXPECT_EQ(dialog->RowRecords(), (std::vector<int32_t>{2, 3, 1, 4, 5, 7, 9, 8, 10}));
  // The objects that exist only in a container start ignored, on disk too; the import stays.
  EXPECT_EQ(StoredActions(), (Lines{"TF", "TF", "FF", "FF", "TT", "TF", "TF", "TT", "TT", "FF"}));
  // The first row is selected and has the focus: its buttons and its (no) attributes.
  EXPECT_EQ(lines_of(dialog->GetAttributeList()), Lines{});
  EXPECT_EQ(Checked(), "Create");
  EXPECT_EQ(Enabled(), "C---G");
  EXPECT_EQ(dialog->GetDiscrepancyList()->GetFocusedSelection(), 1);
}

TEST_F(DbcSyncDialogTest, ASelectionChecksItsCommonActionAndOffersWhatEveryRowAllows) {
  WriteCheck(the_check());
  if (HasFatalFailure()) return;
  Open();
  struct tCase {
    std::vector<std::string> rows;
    const char* checked;
    const char* enabled;
    const char* dropCaption;
  };
  const tCase cases[] = {
      {{"SALES.ORDERS"}, "Alter", "--AIG", "Remove"},
      {{"SALES.V_OPEN"}, "Import", "-D-IG", "Drop"},
      {{"SALES.V_OLD"}, "Ignore", "-D-IG", "Drop"},
      {{"SALES.LEGACY"}, "Ignore", "-D-IG", "Remove"},
      {{"SALES.V_OLD", "SALES.LEGACY"}, "Ignore", "-D-IG", "Remove"},
      // Not to be synchronised: its status action is listed, Ignore is checked.
      {{"STOCK.ITEMS"}, "Ignore", "---IG", "Remove"},
      // Marked for import but missing in the container: a creation.
      {{"STOCK.PARTS"}, "Create", "C---G", "Remove"},
      {{"SALES.ORDERS", "STOCK.V_ITEMS"}, "", "--AIG", "Remove"},
      {{"SALES.CUSTOMER", "SALES.ORDERS"}, "", "----G", "Remove"},
      {{}, "", "CDAIG", "Drop"},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(::testing::PrintToString(test.rows));
    Select(test.rows);
    EXPECT_EQ(Checked(), test.checked);
    EXPECT_EQ(Enabled(), test.enabled);
    EXPECT_EQ(text(dialog->GetActionButton(A::kDrop)->GetText()), test.dropCaption);
  }
  EXPECT_EQ(Action("STOCK.ITEMS"), "Alter");
}

TEST_F(DbcSyncDialogTest, AnActionGoesToEverySelectedRowAndIntoTheTable) {
  WriteCheck(the_check());
  if (HasFatalFailure()) return;
  Open();
  // Two rows of different actions: Ignore sets both.
  Select({"SALES.ORDERS", "SALES.CUSTOMER"});
  EXPECT_EQ(Checked(), "");
  click(dialog->GetActionButton(A::kIgnore));
  EXPECT_EQ(Action("SALES.ORDERS"), "Ignore");
  EXPECT_EQ(Action("SALES.CUSTOMER"), "Ignore");
  EXPECT_EQ(Checked(), "Ignore");
  // The rows stay selected where they were, the focus on the row that had it.
  EXPECT_EQ(reverse_dialog_test::selected_lines(dialog->GetDiscrepancyList()).size(), 2u);
  EXPECT_EQ(dialog->GetDiscrepancyList()->GetCaretIndex(), Row("SALES.ORDERS"));
  EXPECT_EQ(lines_of(dialog->GetDiscrepancyList()).size(), kFirstRows.size());

  struct tStep {
    std::vector<std::string> rows;
    A action;
    const char* listed;
  };
  const tStep steps[] = {
      {{"SALES.ORDERS"}, A::kImport, "Import"},   {{"SALES.ORDERS"}, A::kAlter, "Alter"},
      {{"SALES.LEGACY"}, A::kDrop, "Remove"},     {{"SALES.V_OLD"}, A::kDrop, "Drop"},
      {{"SALES.CUSTOMER"}, A::kCreate, "Create"}, {{"STOCK.V_ITEMS"}, A::kImport, "Import"},
  };
  for (const tStep& step : steps) {
    SCOPED_TRACE(step.rows.front() + " " + step.listed);
    Select(step.rows);
    click(dialog->GetActionButton(step.action));
    EXPECT_EQ(Action(step.rows.front()), step.listed);
    Select(step.rows);
    EXPECT_EQ(Checked(), text(dialog->GetActionButton(step.action)->GetText()));
  }
  EXPECT_EQ(StoredActions(), (Lines{"TF", "TF", "TF", "TF", "TT", "TF", "TF", "TT", "TT", "TT"}));
  // Opened again, the dialog shows the stored actions, but every opening starts without a drop.
  Open();
  EXPECT_EQ(Action("SALES.ORDERS"), "Alter");
  EXPECT_EQ(Action("STOCK.V_ITEMS"), "Import");
  EXPECT_EQ(Action("SALES.LEGACY"), "Ignore");
}

TEST_F(DbcSyncDialogTest, TheFocusedRowShowsItsAttributesAndTheSelectedOnesValues) {
  WriteCheck(the_check());
  if (HasFatalFailure()) return;
  Open();
  Select({"SALES.ORDERS"});
  // The attribute tag's order: kind, upper-cased name, attribute.
  EXPECT_EQ(lines_of(dialog->GetAttributeList()),
            (Lines{"Field\tNOTE::LEN\tDiffers in DB", "Field\tOLD_CODE\tNot in Model",
                   "Index\tXNOTE\tNot in DB", "Table\tORDERS::COMMENT\tDiffers in DB"}));
  EXPECT_EQ(dialog->GetAttributeList()->GetSelection(), 1);
  EXPECT_EQ(text(dialog->GetValueGroup()->GetText()), "Value of NOTE::LEN");
  EXPECT_EQ(text(dialog->GetModelValue()->GetText()), "10");
  EXPECT_EQ(text(dialog->GetDatabaseValue()->GetText()), "20");
  EXPECT_TRUE(enabled(dialog->GetCompareButton()));

  struct tCase {
    int32_t row;
    const char* caption;
    const char* modelValue;
    const char* databaseValue;
    bool compare;
  };
  const tCase cases[] = {
      {2, "Values", "", "", false},
      {3, "Values", "", "", false},
      {4, "Value of ORDERS::COMMENT", "Orders of the shop", "Orders", true},
      {1, "Value of NOTE::LEN", "10", "20", true},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.caption);
    dialog->GetAttributeList()->SetSelection(test.row);
    dialog->AttributeSelected();
    EXPECT_EQ(text(dialog->GetValueGroup()->GetText()), test.caption);
    EXPECT_EQ(text(dialog->GetModelValue()->GetText()), test.modelValue);
    EXPECT_EQ(text(dialog->GetDatabaseValue()->GetText()), test.databaseValue);
    EXPECT_EQ(enabled(dialog->GetCompareButton()), test.compare);
    EXPECT_EQ(enabled(dialog->GetValueGroup()), test.compare);
  }
  // A row without attributes empties the list; a selection without the focused row keeps it.
  Select({"SALES.CUSTOMER"});
  EXPECT_EQ(lines_of(dialog->GetAttributeList()), Lines{});
  EXPECT_EQ(text(dialog->GetValueGroup()->GetText()), "Values");
  Select({"SALES.ORDERS"});
  tDbcSyncListBox* list = dialog->GetDiscrepancyList();
  list->SetItemSelected(Row("SALES.ORDERS"), false);
  list->SetItemSelected(Row("SALES.CUSTOMER"), true);
  list->SetCaretIndex(Row("SALES.ORDERS"));
  dialog->DiscrepancySelected();
  EXPECT_EQ(lines_of(dialog->GetAttributeList()).size(), 4u);
}

// A flag the builder left blank reads as false everywhere: the row is listed and checked as
// ignored, and choosing its status action stores it.
TEST_F(DbcSyncDialogTest, ABlankFlagIsFalseForTheListTheButtonsAndTheWrite) {
  WriteCheck({{"SALES", "Table", "CUSTOMER", S::kNotInDb, "    ", {}}});
  if (HasFatalFailure()) return;
  ASSERT_EQ(StoredActions(), Lines{"  "});
  Open();
  EXPECT_EQ(lines_of(dialog->GetDiscrepancyList()), Lines{"Table\tSALES.CUSTOMER\tNot in DB\tIgnore"});
  EXPECT_EQ(Checked(), "Ignore");
  EXPECT_EQ(Enabled(), "C---G");
  click(dialog->GetActionButton(A::kCreate));
  EXPECT_EQ(Action("SALES.CUSTOMER"), "Create");
  EXPECT_EQ(StoredActions(), Lines{"TF"});
}

TEST_F(DbcSyncDialogTest, WithoutTablesTheListIsEmptyAndOnlyIgnoreIsOffered) {
  Open();
  EXPECT_EQ(lines_of(dialog->GetDiscrepancyList()), Lines{});
  EXPECT_EQ(Enabled(), "----G");
  EXPECT_EQ(Checked(), "");
  click(dialog->GetActionButton(A::kIgnore));
  EXPECT_EQ(Checked(), "") << "nothing selected, nothing chosen";
}

TEST_F(DbcSyncDialogTest, TheRunTellsHowTheDialogEnded) {
  WriteCheck(the_check());
  if (HasFatalFailure()) return;
  struct tCase {
    const char* button;
    int32_t result;
  };
  for (const tCase& test :
       {tCase{"&Close", tDbcSyncDialogs::kClosed}, tCase{"Check Again", tDbcSyncDialogs::kCheckAgain}}) {
    SCOPED_TRACE(test.button);
    std::vector<std::string> captions;
    tModalScripts scripts({[&](tDialog& shown) {
      captions.push_back(shown.GetText().Str());
      reverse_dialog_test::click_button(shown, test.button);
    }});
    EXPECT_EQ(run_dbc_sync_dialog(model.Get(), nullptr, changed, nullptr), test.result);
    EXPECT_EQ(captions, Lines{"Synchronize Databases with Model"});
  }
  // The starting actions were stored all the same: a later update run drops nothing unasked.
  EXPECT_EQ(StoredActions()[2], "FF");
}

// The list drawn: each action in its colour, a selected row in the highlight colours, a long name
// cut inside its column.
TEST_F(DbcSyncDialogTest, AGrabShowsEveryActionInItsColour) {
  WriteCheck(the_check());
  if (HasFatalFailure()) return;
  Open();
  Select({"SALES.LEGACY"});
  click(dialog->GetActionButton(A::kDrop));
  Select({"SALES.V_OLD"});
  click(dialog->GetActionButton(A::kDrop));
  Select({"SALES.ORDERS"});
  reverse_dialog_test::grab(dialog.Get(), "dbc_sync_dialog");
  EXPECT_TRUE(reverse_dialog_test::layout_problems(*dialog).empty())
      << ::testing::PrintToString(reverse_dialog_test::layout_problems(*dialog));

  tDbcSyncListBox* list = dialog->GetDiscrepancyList();
  const std::string png = std::string(GRAB_FOLDER) + "/dbc_sync_list.png";
  ASSERT_TRUE(win32_grab_window(list->GetHandle(), png.c_str())) << png;
  const QImage image(QString::fromStdString(png));
  ASSERT_FALSE(image.isNull());
  ASSERT_GE(list->GetTabStops().Count(), 3);
  const int32_t average = tGUI::Get().GetCharWidthUnit();
  const int32_t actionLeft = 2 + static_cast<int32_t>(list->GetTabStops().Get(2)) * average;
  const int32_t statusLeft = 2 + static_cast<int32_t>(list->GetTabStops().Get(1)) * average;
  // The pixels near the colour in a row, from..to.
  const auto count = [&](int32_t row, int32_t from, int32_t to, COLORREF colour) {
    const int32_t height = list->GetItemHeight();
    int pixels = 0;
    for (int y = (row - 1) * height; y < row * height && y < image.height(); ++y)
      for (int x = from; x < to && x < image.width(); ++x) {
        const QRgb pixel = image.pixel(x, y);
        const int distance = std::abs(qRed(pixel) - static_cast<int>(GetRValue(colour))) +
                             std::abs(qGreen(pixel) - static_cast<int>(GetGValue(colour))) +
                             std::abs(qBlue(pixel) - static_cast<int>(GetBValue(colour)));
        pixels += distance < 60 ? 1 : 0;
      }
    return pixels;
  };
  using V = tStyledMainView;
  struct tCase {
    const char* row;
    const char* action;
    COLORREF colour;
  };
  const tCase cases[] = {
      {"SALES.CUSTOMER", "Create", V::kAdd},  {"SALES.LEGACY", "Remove", V::kDelete},
      {"SALES.V_OLD", "Drop", V::kDelete},    {"STOCK.ITEMS", "Alter", V::kModify},
      {"SALES.V_OPEN", "Import", V::kImport}, {"STOCK.V_ITEMS", "Ignore", V::kIgnored},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.row);
    EXPECT_EQ(Action(test.row), test.action);
    EXPECT_GT(count(Row(test.row), actionLeft, image.width(), test.colour), 5) << "the action in its colour";
    EXPECT_EQ(count(Row(test.row), 0, actionLeft, test.colour), 0) << "only the action column takes it";
  }
  // The selected row: its action in the highlight text colour, not in its own.
  EXPECT_EQ(count(Row("SALES.ORDERS"), actionLeft, image.width(), V::kModify), 0);
  EXPECT_GT(count(Row("SALES.ORDERS"), 0, image.width(), GetSysColor(COLOR_HIGHLIGHT)), 100);
  // The import colour is fixed, whatever the settings say.
  EXPECT_EQ(dialog->GetActionColor(tStr("Import")), V::kImport);
  EXPECT_EQ(dialog->GetActionColor(tStr("Remove")), V::kDelete);
  // The long name is cut before the status column: no text drawn just left of it, where a name
  // of other rows' length ends far earlier and the long one would run on.
  const auto dark = [&](int32_t row, int32_t from, int32_t to) {
    const int32_t height = list->GetItemHeight();
    int pixels = 0;
    for (int y = (row - 1) * height; y < row * height && y < image.height(); ++y)
      for (int x = from; x < to && x < image.width(); ++x) pixels += qGray(image.pixel(x, y)) < 110 ? 1 : 0;
    return pixels;
  };
  const int32_t longRow = Row("STOCK." + kLongName);
  EXPECT_GT(dark(longRow, statusLeft - 6 * average, statusLeft - average), 5) << "the name fills its column";
  EXPECT_EQ(dark(longRow, statusLeft - average + 2, statusLeft - 1), 0) << "and stops before the next";
  EXPECT_GT(dark(longRow, statusLeft, actionLeft), 5) << "the status drawn after it";
}

}  // namespace

}  // namespace dbc_sync_dialog_test
