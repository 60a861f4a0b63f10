// The model compare dialog offscreen over a comparison of two models built the program's way: the
// rows ordered by kind and name with their status and action, the action buttons a selection may
// take, an action given to several rows at once, the detail rows of a modified object and their
// effective actions, an attribute ignored alone or with the other attributes of its member, the two
// values and what "Compare..." hands on, Check Again and the report over the new comparison,
// Update running the merge into its window and comparing again, the archive form, a grab with the
// action column in its colours; and the merge command's run over the selection and the dialog.

#include "compare/dialog/model_compare_dialog.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "compare/compare_object.h"
#include "compare/dialog/compare_select_dialog.h"
#include "compare/dialog/model_compare_run.h"
#include "compare/model_compare.h"
#include "graphics/resource_manager.h"
#include "gui/brush.h"
#include "gui/button.h"
#include "gui/edit.h"
#include "gui/group_box.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "platform/win32/gdi.h"
#include "platform/win32/test_seam.h"
#include "sync/dialog/action_colors.h"
#include "sync/sync_tree.h"
#include "tests/compare/compare_fixture.h"
#include "tests/model/model_test_support.h"
#include "tests/odbc/dialog/reverse_dialog_fixture.h"
#include "tests/support/recording_main_view.h"
#include "tests/support/test_paths.h"
#include "views/sql_text_layout.h"

namespace model_compare_dialog_test {

namespace {

using reverse_dialog_test::click;
using reverse_dialog_test::enabled;
using reverse_dialog_test::lines_of;
using reverse_dialog_test::pump;
using reverse_dialog_test::selected_lines;
using Lines = std::vector<std::string>;

std::string Text(tWindow* window) {
  return window != nullptr ? std::string(window->GetText().Str()) : std::string("<none>");
}

// The main view with the user's action colours, each of its own: adding green, deleting red,
// modifying blue, ignoring olive; the selected ones grey.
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
  static constexpr COLORREF kDelete = RGB(220, 0, 0);
  static constexpr COLORREF kModify = RGB(0, 0, 230);
  static constexpr COLORREF kIgnored = RGB(150, 150, 0);
  static constexpr COLORREF kGrey = RGB(128, 128, 128);
  tRef<tResourceManager> styles;
};

class ModelCompareDialogTest : public compare_test::tCompareFixture {
 protected:
  void PrepareData() override {
    // The system's own captions of a field's NULL codes, which the value fields show.
    model_test::append_row(dataFolder + "/ddl", {{"DBMS", "MYSQL 5"},
                                                 {"OBJECT", "DDFLD"},
                                                 {"TYPE", "META_VALUES"},
                                                 {"PROPERTY", "NULL"},
                                                 {"ACTION", "0"},
                                                 {"CODE", "F|Not Null|T|Null|"}});
  }
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    tCompareFixture::SetUp();
    if (HasFatalFailure()) return;
    if (!tGUI::Get().IsStarted()) tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    tGUI::Get().SetResourceLibrary(test_resource_library());
    view = std::make_unique<tStyledMainView>(temp / "DALVO.INI");
    saved = tModelCompareDialog::Windows();
    tModelCompareDialog::Windows() = {};
    // The report as the dialog asks for it: what it held written and how many objects it saw.
    tModelCompareDialog::Windows().report = [this](tModelCompare& built, bool& written, tReportJob&) {
      reports.push_back({written, built.Results()->Count()});
      written = true;
      return true;
    };
    tModelCompareDialog::Windows().compareValues =
        [this](tModelCompareDialog&, const tDiscrepancyTexts& texts) { asked.push_back(texts); };
  }
  void TearDown() override {
    Close();
    compare.Reset(nullptr);
    tModelCompareDialog::Windows() = saved;
    view.reset();
    tCompareFixture::TearDown();
  }

  // The shop against a branch that differs in every way a row can: entities on one side only,
  // a field on one side only, a field with two differing attributes, a view's statement, a
  // procedure's code, a domain carried into a field.
  void MakeShopAndBranch() {
    compare_test::tShopSchema shop;
    shop.withOrders = false;
    shop.extraEntities = 2;
    compare_test::tShopSchema branch;
    branch.nameLength = 60;
    branch.nameNullable = true;
    branch.withNote = false;
    branch.viewSql = "select id from customer";
    branch.procedureCode = "BEGIN NULL; END";
    branch.moneyLength = 14;
    MakeModels(shop, branch);
  }

  tModelCompareDialog& Open(bool archive = false) {
    Close();
    compare_test::tCompareRun run;
    run.archive = archive;
    compare = Build(run);
    dialog.Reset(new tModelCompareDialog(nullptr, compare.Get()));
    dialog->Show();
    pump();
    return *dialog.Get();
  }
  void Close() {
    if (dialog && !dialog->IsDead()) dialog->Kill();
    dialog.Reset(nullptr);
  }

  Lines Rows() { return lines_of(dialog->GetObjectList()); }
  Lines Details() { return lines_of(dialog->GetDetailList()); }
  // The object row of that kind and name (1-based), 0 when none.
  int32_t Row(const std::string& kind, const std::string& name) {
    const Lines rows = Rows();
    for (size_t row = 0; row < rows.size(); ++row)
      if (rows[row].rfind(kind + "\t" + name + "\t", 0) == 0) return static_cast<int32_t>(row) + 1;
    ADD_FAILURE() << "no row " << kind << " " << name;
    return 0;
  }
  tModelCompareObject* ObjectAt(int32_t row) {
    const int32_t position = dialog->RowObjects().at(static_cast<size_t>(row - 1));
    return compare->Results()->At(position);
  }
  void ClickReport() { reverse_dialog_test::click_button(*dialog, "Discrepancy Report..."); }
  // The attribute box clicked as the user clicks it, to the state given.
  void ClickIgnore(bool on) {
    tCheckBox* box = dialog->GetIgnoreBox();
    box->SetCheck(!on);
    click(box);
    EXPECT_EQ(box->GetCheck(), on) << "the click sets the box; rows " << ::testing::PrintToString(Details());
  }
  // The rows selected as the user's clicks select them, the first one focused.
  void Select(const std::vector<int32_t>& rows) {
    tMultiListBox* list = dialog->GetObjectList();
    list->SelectAll(false);
    for (int32_t row : rows) list->SetItemSelected(row, true);
    if (!rows.empty()) list->SetCaretIndex(rows.front());
    reverse_dialog_test::choose_line(list, rows.empty() ? 1 : rows.front(), !rows.empty());
  }
  void SelectDetails(const std::vector<int32_t>& rows) {
    tMultiListBox* list = dialog->GetDetailList();
    list->SelectAll(false);
    for (int32_t row : rows) list->SetItemSelected(row, true);
    if (!rows.empty()) list->SetCaretIndex(rows.front());
    reverse_dialog_test::choose_line(list, rows.empty() ? 1 : rows.front(), !rows.empty());
  }
  int32_t DetailRow(const std::string& start) {
    const Lines rows = Details();
    for (size_t row = 0; row < rows.size(); ++row)
      if (rows[row].rfind(start, 0) == 0) return static_cast<int32_t>(row) + 1;
    ADD_FAILURE() << "no detail row " << start << " in " << ::testing::PrintToString(rows);
    return 0;
  }
  // Which action buttons are enabled and which one is checked, as "+" / "-" per button and the
  // checked one's index (-1 none).
  std::string Buttons() {
    std::string state;
    int32_t checked = -1;
    for (int32_t button = 0; button < tModelCompareDialog::kActionButtonCount; ++button) {
      tRadioButton* radio = dialog->GetActionButton(button);
      state += radio == nullptr ? 'x' : enabled(radio) ? '+' : '-';
      if (radio != nullptr && radio->GetCheck()) checked = button;
    }
    return state + " " + std::to_string(checked);
  }

  struct tReport {
    bool written;
    int32_t objects;
  };
  std::unique_ptr<tStyledMainView> view;
  tModelCompareDialog::tWindows saved;
  std::vector<tReport> reports;
  std::vector<tDiscrepancyTexts> asked;
  tRef<tModelCompare> compare;
  tRef<tModelCompareDialog> dialog;
};

// The rows ordered by kind, then name without regard to case, whatever order the comparison
// found them in; each with its status and the action text of its status and action.
TEST_F(ModelCompareDialogTest, RowsAreOrderedByKindThenNameWithTheirStatusAndAction) {
  MakeShopAndBranch();
  // Made last, listed by the comparison after E2, but sorted before CUSTOMER.
  AddEntity(compare_test::kFirstExtraEntity + 10, "address");
  Open();
  EXPECT_EQ(Rows(),
            (Lines{"Domain\tD_MONEY\tModified\tModify Compared", "Entity\taddress\tAdded\tAdd to Compared",
                   "Entity\tCUSTOMER\tModified\tModify Compared", "Entity\tE1\tAdded\tAdd to Compared",
                   "Entity\tE2\tAdded\tAdd to Compared", "Entity\tORDERS\tDeleted\tIgnore",
                   "Procedure\tP_CLOSE_ORDERS\tModified\tModify Compared",
                   "View\tV_CUSTOMERS\tModified\tModify Compared"}));
  for (int32_t row = 1; row <= static_cast<int32_t>(Rows().size()); ++row) {
    const tModelCompareObject* object = ObjectAt(row);
    EXPECT_EQ(
        Rows()[static_cast<size_t>(row - 1)].substr(0, object->kind.Length() + 1 + object->name.Length()),
        std::string(object->kind.Str()) + "\t" + object->name.Str())
        << "row " << row << " maps to its own object";
  }
  EXPECT_EQ(selected_lines(dialog->GetObjectList()), Lines{Rows()[0]}) << "the first row is selected";
  EXPECT_EQ(Details(), Lines{"Domain\tD_MONEY::Length\tModified\tModify Compared"})
      << "and its details shown";
  // An object on one side only has no detail rows.
  for (const char* name : {"E1", "ORDERS"}) {
    Select({Row("Entity", name)});
    EXPECT_TRUE(Details().empty()) << name;
  }
  EXPECT_EQ(std::string(dialog->GetText().Str()), "Synchronize Model 'Branch' with Current Model");
}

// Which actions a selection may take and which one shows as chosen.
TEST_F(ModelCompareDialogTest, TheActionButtonsFollowTheSelectedObjects) {
  MakeShopAndBranch();
  Open();
  struct tCase {
    const char* what;
    std::vector<std::pair<std::string, int32_t>>
        rows;  // entity or other object name, action set first (-1 none)
    // Per button, Add to Current, Add to Compared, Delete from Current, Delete from Compared,
    // Modify Current, Modify Compared, Ignore: enabled or not; then the checked one.
    const char* buttons;
  };
  const std::vector<tCase> cases = {
      {"a modified object with its default", {{"D_MONEY", -1}}, "----+++ 5"},
      {"an added one", {{"E1", -1}}, "-++---+ 1"},
      {"a deleted one, ignored by default", {{"ORDERS", -1}}, "+--+--+ 6"},
      {"a deleted one taken into the current model", {{"ORDERS", kCompareApplyToCurrent}}, "+--+--+ 0"},
      {"two added ones alike", {{"E1", -1}, {"E2", -1}}, "-++---+ 1"},
      {"added and deleted, both action 0: only Ignore, none checked",
       {{"E1", kCompareApplyToCurrent}, {"ORDERS", kCompareApplyToCurrent}},
       "------+ -1"},
      {"added and deleted, both ignored", {{"E1", kCompareIgnore}, {"ORDERS", kCompareIgnore}}, "------+ 6"},
      {"two modified ones with other actions: both Modify buttons, none checked",
       {{"D_MONEY", kCompareApplyToCurrent}, {"CUSTOMER", kCompareApplyToCompared}},
       "----+++ -1"},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    Open();
    std::vector<int32_t> rows;
    for (const auto& [name, action] : test.rows) {
      const int32_t row = Row(name == "D_MONEY"          ? "Domain"
                              : name == "P_CLOSE_ORDERS" ? "Procedure"
                                                         : "Entity",
                              name);
      if (action >= 0) ObjectAt(row)->action = action;
      rows.push_back(row);
    }
    Select(rows);
    EXPECT_EQ(Buttons(), test.buttons);
  }
}

// An action clicked goes to every selected object; the rows keep their places and stay selected,
// and the next report writes its tables again.
TEST_F(ModelCompareDialogTest, AnActionClickedChangesEverySelectedRowAndKeepsThemSelected) {
  MakeShopAndBranch();
  Open();
  ClickReport();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_FALSE(reports[0].written) << "a new dialog has written no tables";
  const int32_t e1 = Row("Entity", "E1");
  const int32_t e2 = Row("Entity", "E2");
  Select({e2, e1});
  click(dialog->GetActionButton(tModelCompareDialog::kDeleteFromCurrent));
  EXPECT_EQ(ObjectAt(e1)->action, kCompareApplyToCurrent);
  EXPECT_EQ(ObjectAt(e2)->action, kCompareApplyToCurrent);
  EXPECT_EQ(Rows()[static_cast<size_t>(e1 - 1)], "Entity\tE1\tAdded\tDelete from Current");
  EXPECT_EQ(Rows()[static_cast<size_t>(e2 - 1)], "Entity\tE2\tAdded\tDelete from Current");
  EXPECT_EQ(Rows()[0], "Domain\tD_MONEY\tModified\tModify Compared") << "rows not selected keep theirs";
  EXPECT_EQ(selected_lines(dialog->GetObjectList()).size(), 2u);
  EXPECT_EQ(dialog->GetObjectList()->GetCaretIndex(), e2) << "the caret stays on its row";
  EXPECT_EQ(Buttons(), "-++---+ 2");
  click(dialog->GetActionButton(tModelCompareDialog::kIgnore));
  EXPECT_EQ(Rows()[static_cast<size_t>(e1 - 1)], "Entity\tE1\tAdded\tIgnore");
  EXPECT_EQ(ObjectAt(e2)->action, kCompareIgnore);
  ClickReport();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_FALSE(reports[1].written) << "a changed action writes the tables again";
  ClickReport();
  EXPECT_TRUE(reports.back().written) << "an unchanged one keeps them";
}

// The detail rows of a modified object: its own properties first, then its members by member
// list, each property of a member on a row of its own, a member without properties on one; an
// object that is added or deleted has none.
TEST_F(ModelCompareDialogTest, TheDetailRowsOfAModifiedObjectComeInTheirGroups) {
  compare_test::tShopSchema shop;
  compare_test::tShopSchema branch;
  branch.customerName = "CLIENT";
  branch.nameLength = 60;
  branch.nameNullable = true;
  branch.withNote = false;
  MakeModels(shop, branch);
  Open(true);
  Select({Row("Entity", "CUSTOMER")});
  const Lines details = Details();
  ASSERT_GE(details.size(), 5u) << ::testing::PrintToString(details);
  EXPECT_EQ(details[0], "Entity\tCUSTOMER::Name\tModified\tModify Current");
  EXPECT_EQ(details[1], "Entity\tCUSTOMER::Title\tModified\tModify Current");
  EXPECT_EQ(details[2], "Field\tNAME::Length\tModified\tModify Current");
  EXPECT_EQ(details[3], "Field\tNAME::Null\tModified\tModify Current");
  // Against an archive what only the current model has is ignored, on its own.
  EXPECT_EQ(details[4], "Field\tNOTE\tAdded\tIgnore");
  for (size_t row = 5; row < details.size(); ++row)
    EXPECT_EQ(details[row].rfind("Field", 0), std::string::npos)
        << "the fields come before the other members";
}

// Ignoring one attribute of a member with several asks whether to change them all; an ignored row
// stays ignored when its object's action changes, the others follow the object.
TEST_F(ModelCompareDialogTest, AnAttributeIgnoredAloneOrWithTheOthersOfItsMember) {
  MakeShopAndBranch();
  Open();
  Select({Row("Entity", "CUSTOMER")});
  const std::string question = "Change action on all the attributes of Field NAME";
  // No: only the row.
  SelectDetails({DetailRow("Field\tNAME::Length")});
  view->answers.push_back(7);
  ClickIgnore(true);
  EXPECT_EQ(view->boxes, Lines{question});
  EXPECT_EQ(Details(),
            (Lines{"Field\tNAME::Length\tModified\tIgnore", "Field\tNAME::Null\tModified\tModify Compared",
                   "Field\tNOTE\tAdded\tAdd to Compared"}));
  // The object's action changes: the ignored row keeps Ignore, the others take the new action.
  click(dialog->GetActionButton(tModelCompareDialog::kModifyCurrent));
  EXPECT_EQ(Details(),
            (Lines{"Field\tNAME::Length\tModified\tIgnore", "Field\tNAME::Null\tModified\tModify Current",
                   "Field\tNOTE\tAdded\tDelete from Current"}));
  // Yes: every attribute of the member.
  view->boxes.clear();
  SelectDetails({DetailRow("Field\tNAME::Null")});
  EXPECT_FALSE(dialog->GetIgnoreBox()->GetCheck());
  view->answers.push_back(6);
  ClickIgnore(true);
  EXPECT_EQ(view->boxes, Lines{question});
  EXPECT_EQ(Details(), (Lines{"Field\tNAME::Length\tModified\tIgnore", "Field\tNAME::Null\tModified\tIgnore",
                              "Field\tNOTE\tAdded\tDelete from Current"}));
  // Off again with Yes: both follow the object.
  SelectDetails({DetailRow("Field\tNAME::Length")});
  EXPECT_TRUE(dialog->GetIgnoreBox()->GetCheck());
  view->answers.push_back(6);
  ClickIgnore(false);
  EXPECT_EQ(Details(), (Lines{"Field\tNAME::Length\tModified\tModify Current",
                              "Field\tNAME::Null\tModified\tModify Current",
                              "Field\tNOTE\tAdded\tDelete from Current"}));
  // A member without properties, and two rows at once: no question.
  view->boxes.clear();
  SelectDetails({DetailRow("Field\tNOTE"), DetailRow("Field\tNAME::Null")});
  ClickIgnore(true);
  EXPECT_TRUE(view->boxes.empty()) << ::testing::PrintToString(view->boxes);
  EXPECT_EQ(Details(), (Lines{"Field\tNAME::Length\tModified\tModify Current",
                              "Field\tNAME::Null\tModified\tIgnore", "Field\tNOTE\tAdded\tIgnore"}));
  // An ignored object takes no attribute action.
  click(dialog->GetActionButton(tModelCompareDialog::kIgnore));
  EXPECT_FALSE(enabled(dialog->GetIgnoreBox()));
}

// The value panel shows the focused property's two values; "Compare..." hands them on, a view's
// statements laid out and compared as statements.
TEST_F(ModelCompareDialogTest, TheFocusedPropertysValuesAndWhatCompareHandsOn) {
  MakeShopAndBranch();
  Open();
  Select({Row("Entity", "CUSTOMER")});
  SelectDetails({DetailRow("Field\tNAME::Length")});
  EXPECT_EQ(Text(dialog->GetValueGroup()), "Value of NAME::Length");
  EXPECT_EQ(Text(dialog->GetCurrentValue()), "40");
  EXPECT_EQ(Text(dialog->GetComparedValue()), "60");
  EXPECT_TRUE(enabled(dialog->GetCompareButton()));
  SelectDetails({DetailRow("Field\tNAME::Null")});
  EXPECT_EQ(Text(dialog->GetCurrentValue()), "Not Null");
  EXPECT_EQ(Text(dialog->GetComparedValue()), "Null");
  // A member row with no property: no values.
  SelectDetails({DetailRow("Field\tNOTE")});
  EXPECT_EQ(Text(dialog->GetValueGroup()), "Values");
  EXPECT_EQ(Text(dialog->GetCurrentValue()), "");
  EXPECT_FALSE(enabled(dialog->GetCompareButton()));
  EXPECT_FALSE(enabled(dialog->GetValueGroup()));

  struct tCase {
    const char* kind;
    const char* name;
    const char* row;
    std::string first;
    std::string second;
    bool sql;
  };
  const std::vector<tCase> cases = {
      {"View", "V_CUSTOMERS", "View\tV_CUSTOMERS::SQL",
       // The line break of the stored statement is a blank before the formatter lays it out.
       tString(format_sql_text(tString("SELECT ID, NAME FROM CUSTOMER"), false)).Str(),
       tString(format_sql_text(tString("select id from customer"), false)).Str(), true},
      {"Procedure", "P_CLOSE_ORDERS", "Procedure\tP_CLOSE_ORDERS::Code", "BEGIN END", "BEGIN NULL; END",
       false},
      // Codes shown by their captions.
      {"Entity", "CUSTOMER", "Field\tNAME::Null", "Not Null", "Null", false},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.row);
    asked.clear();
    Select({Row(test.kind, test.name)});
    SelectDetails({DetailRow(test.row)});
    reverse_dialog_test::click_button(*dialog, "Compare...");
    ASSERT_EQ(asked.size(), 1u);
    const tDiscrepancyTexts& texts = asked[0];
    EXPECT_EQ(std::string(texts.firstText.Str()), test.first);
    EXPECT_EQ(std::string(texts.secondText.Str()), test.second);
    EXPECT_EQ(texts.caseSensitive, !test.sql);
    EXPECT_EQ(texts.ignoreBlanks, test.sql);
    EXPECT_EQ(std::string(texts.firstCaption.Str()), "Value In Current Model");
    EXPECT_EQ(std::string(texts.secondCaption.Str()), "Value In Compared Model");
  }
  // A member's row names its object as the parent.
  EXPECT_EQ(std::string(asked[0].kind.Str()), "Field");
  EXPECT_EQ(std::string(asked[0].name.Str()), "NAME");
  EXPECT_EQ(std::string(asked[0].parentName.Str()), "CUSTOMER");
}

// Check Again builds the comparison again with the same choices; the next report is written from
// the new result.
TEST_F(ModelCompareDialogTest, CheckAgainShowsTheNewComparisonAndTheReportFollowsIt) {
  MakeShopAndBranch();
  Open();
  ClickReport();
  Select({Row("Entity", "E1")});
  click(dialog->GetActionButton(tModelCompareDialog::kIgnore));
  // The current model changes behind the dialog.
  AddEntity(compare_test::kFirstExtraEntity + 9, "E9");
  reverse_dialog_test::click_button(*dialog, "Check Again");
  EXPECT_EQ(Rows().size(), 7u) << "no entity chosen anew: the same entities are compared";
  EXPECT_EQ(Rows()[Row("Entity", "E1") - 1], "Entity\tE1\tAdded\tAdd to Compared") << "actions start anew";
  EXPECT_EQ(selected_lines(dialog->GetObjectList()), Lines{Rows()[0]});
  ClickReport();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_FALSE(reports[1].written) << "the tables of the earlier comparison are not reused";
}

// The merge window as a test answers it: every line kept, no stop.
class tRecordedMergeWindow : public tMergeWindowHost {
 public:
  void Write(const tStr& line, bool red) override {
    lines.push_back((red ? "red: " : "") + std::string(line.Str()));
  }
  void WriteClosing(const tStr& line) override { lines.push_back("blue: " + std::string(line.Str())); }
  bool CheckBreak() override { return false; }
  bool AskYesNo(const tStr&) override { return false; }
  void SetMergeRunning(bool running) override { runs.push_back(running); }
  Lines lines;
  std::vector<bool> runs;
};

// Update runs the merge of the chosen actions into the installed window and shows the comparison
// again: what was merged differs no more, what was ignored is still ignored. Without a window
// nothing changes.
TEST_F(ModelCompareDialogTest, UpdateRunsTheMergeIntoItsWindowAndComparesAgain) {
  MakeShopAndBranch();
  for (const bool installed : {false, true}) {
    SCOPED_TRACE(installed ? "a window" : "no window");
    tRecordedMergeWindow window;
    int32_t windows = 0;
    if (installed)
      tModelCompareDialog::Windows().mergeWindow = [&](tModelCompare&) -> tMergeWindowHost* {
        ++windows;
        return &window;
      };
    Open();
    view->boxes.clear();
    Select({});
    dialog->GetObjectList()->SelectAll(true);
    click(dialog->GetActionButton(tModelCompareDialog::kIgnore));
    Select({Row("Domain", "D_MONEY"), Row("Procedure", "P_CLOSE_ORDERS")});
    click(dialog->GetActionButton(tModelCompareDialog::kModifyCompared));
    reverse_dialog_test::click_button(*dialog, "Update");
    EXPECT_TRUE(view->boxes.empty()) << ::testing::PrintToString(view->boxes);
    if (installed) {
      EXPECT_EQ(windows, 1);
      EXPECT_EQ(window.runs, (std::vector<bool>{true, false}));
      ASSERT_FALSE(window.lines.empty());
      EXPECT_EQ(window.lines.back(), "blue: -- Merge Completed");
      for (const std::string& line : window.lines)
        EXPECT_EQ(line.rfind("red: ", 0), std::string::npos) << line;
      EXPECT_TRUE(compare->IsChanged());
      for (const std::string& row : Rows()) {
        EXPECT_EQ(row.rfind("Domain\tD_MONEY\t", 0), std::string::npos) << "merged, compared again: " << row;
        EXPECT_EQ(row.rfind("Procedure\tP_CLOSE_ORDERS\t", 0), std::string::npos) << row;
      }
      // What the user set aside was not merged and stays set aside in the new comparison.
      EXPECT_EQ(Rows()[Row("Entity", "E1") - 1], "Entity\tE1\tAdded\tIgnore") << "the choice stays";
      ShowWindow(dialog->GetHandle(), SW_SHOW);
      const std::string png = std::string(GRAB_FOLDER) + "/compare_after_update.png";
      EXPECT_TRUE(win32_grab_window(dialog->GetHandle(), png.c_str())) << png;
    } else {
      EXPECT_EQ(Rows()[Row("Entity", "E1") - 1], "Entity\tE1\tAdded\tIgnore") << "nothing changed";
      EXPECT_EQ(Rows()[Row("Procedure", "P_CLOSE_ORDERS") - 1],
                "Procedure\tP_CLOSE_ORDERS\tModified\tModify Compared");
      EXPECT_FALSE(compare->IsChanged());
    }
  }
}

// Against an archive only actions on the current model are offered.
TEST_F(ModelCompareDialogTest, AnArchiveOffersOnlyActionsOnTheCurrentModel) {
  MakeShopAndBranch();
  Open(true);
  EXPECT_EQ(std::string(dialog->GetText().Str()), "Synchronize Current Model with (archived) Model ");
  EXPECT_EQ(Text(dialog->GetComparedLabel()), "Archive");
  Select({Row("Entity", "E1")});
  EXPECT_EQ(Buttons(), "-x+x-x+ 6") << "an archive ignores what only the current model has";
  Select({Row("Entity", "ORDERS")});
  EXPECT_EQ(Buttons(), "+x-x-x+ 0");
  Select({Row("Domain", "D_MONEY")});
  SelectDetails({1});
  reverse_dialog_test::click_button(*dialog, "Compare...");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(std::string(asked[0].secondCaption.Str()), "Value In Archived Model");
}

// The object list drawn: each action in its colour, the selected row in the highlight colour.
TEST_F(ModelCompareDialogTest, AGrabShowsTheActionsInTheirColours) {
  MakeShopAndBranch();
  Open();
  const int32_t e1 = Row("Entity", "E1");
  const int32_t orders = Row("Entity", "ORDERS");
  Select({orders});
  click(dialog->GetActionButton(tModelCompareDialog::kAddToCurrent));
  Select({Row("Entity", "CUSTOMER")});
  SelectDetails({DetailRow("Field\tNAME::Length")});
  reverse_dialog_test::grab(dialog.Get(), "model_compare_dialog");
  EXPECT_TRUE(reverse_dialog_test::layout_problems(*dialog).empty())
      << ::testing::PrintToString(reverse_dialog_test::layout_problems(*dialog));

  // Each list alone: in a row's cells, the pixels near a colour.
  const auto grabbed = [](tListBox* list, const std::string& name) {
    const std::string png = std::string(GRAB_FOLDER) + "/" + name + ".png";
    EXPECT_TRUE(win32_grab_window(list->GetHandle(), png.c_str())) << png;
    return QImage(QString::fromStdString(png));
  };
  const auto count = [](tListBox* list, const QImage& image, int32_t row, bool actionColumn,
                        COLORREF colour) {
    const int32_t average = tGUI::Get().GetCharWidthUnit();
    const int32_t actionLeft =
        list->GetTabStops().Count() >= 3 ? 2 + static_cast<int32_t>(list->GetTabStops().Get(2)) * average : 0;
    const int32_t height = list->GetItemHeight();
    int pixels = 0;
    for (int y = (row - 1) * height; y < row * height && y < image.height(); ++y)
      for (int x = actionColumn ? actionLeft : 0; x < (actionColumn ? image.width() : actionLeft); ++x) {
        const QRgb pixel = image.pixel(x, y);
        const int distance = std::abs(qRed(pixel) - static_cast<int>(GetRValue(colour))) +
                             std::abs(qGreen(pixel) - static_cast<int>(GetGValue(colour))) +
                             std::abs(qBlue(pixel) - static_cast<int>(GetBValue(colour)));
        pixels += distance < 60 ? 1 : 0;
      }
    return pixels;
  };
  tCompObjectListBox* objects = dialog->GetObjectList();
  const QImage image = grabbed(objects, "model_compare_objects");
  ASSERT_FALSE(image.isNull());
  ASSERT_GE(objects->GetTabStops().Count(), 3);
  using V = tStyledMainView;
  struct tCase {
    int32_t row;
    COLORREF colour;
  };
  for (const tCase& test :
       {tCase{e1, V::kAdd}, tCase{orders, V::kAdd}, tCase{Row("Domain", "D_MONEY"), V::kModify}}) {
    SCOPED_TRACE(lines_of(objects)[static_cast<size_t>(test.row - 1)]);
    EXPECT_GT(count(objects, image, test.row, true, test.colour), 5) << "the action in its colour";
    EXPECT_EQ(count(objects, image, test.row, false, test.colour), 0) << "only the action column takes it";
  }
  // The selected row's action in the highlight text colour, not in its own.
  EXPECT_EQ(count(objects, image, Row("Entity", "CUSTOMER"), true, V::kModify), 0);
  // An ignored object, and the detail rows by their effective actions.
  Select({e1});
  click(dialog->GetActionButton(tModelCompareDialog::kIgnore));
  Select({Row("Entity", "CUSTOMER")});
  SelectDetails({DetailRow("Field\tNAME::Length")});
  const QImage again = grabbed(objects, "model_compare_objects");
  EXPECT_GT(count(objects, again, e1, true, V::kIgnored), 5);
  tCompDetailListBox* details = dialog->GetDetailList();
  const QImage detailImage = grabbed(details, "model_compare_details");
  ASSERT_FALSE(detailImage.isNull());
  EXPECT_GT(count(details, detailImage, DetailRow("Field\tNAME::Null"), true, V::kModify), 5);
  EXPECT_GT(count(details, detailImage, DetailRow("Field\tNOTE"), true, V::kAdd), 5);
  EXPECT_EQ(count(details, detailImage, DetailRow("Field\tNAME::Length"), true, V::kModify), 0) << "selected";
}

// The merge command's run: the selection first (cancelled: nothing compared, nothing said), then
// the dialog when the comparison found differences.
TEST_F(ModelCompareDialogTest, TheMergeRunAsksTheSelectionAndShowsTheDialogOnlyForDifferences) {
  // Agents that hand out the fixture's models.
  class tHoldingAgent : public model_test::tRecordingAgent {
   public:
    explicit tHoldingAgent(tDataModel* held) : model_test::tRecordingAgent("holder"), model_(held) {}
    tDataModel* GetDataModel() override { return model_; }

   private:
    tDataModel* model_;
  };
  struct tCase {
    const char* what;
    bool differ;
    bool cancel;
    bool ran;
    bool differences;
    size_t dialogs;
  };
  const std::vector<tCase> cases = {
      {"the same models", false, false, true, false, 0},
      {"cancelled", true, true, false, false, 0},
      {"differences", true, false, true, true, 1},
  };
  std::vector<std::ptrdiff_t> refreshes;
  compare_test::tShopSchema shop;
  MakeModels(shop, shop);
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    if (test.differ)
      OnCompared([&] {
        tRef<tDescriptor> procedure(
            other->GetProceduresDescr()->GetItem(other->GetProceduresDescr()->First()));
        ASSERT_TRUE(procedure);
        ASSERT_TRUE(put_field_text(procedure.Get(), "CODE", "BEGIN NULL; END"));
        procedure->Flush();
      });
    tRef<tHoldingAgent> self(new tHoldingAgent(model.Get()));
    tRef<tHoldingAgent> them(new tHoldingAgent(other.Get()));
    int32_t asks = 0;
    const tCompareSelectAnswerer previous =
        set_compare_select_answerer([&](tModelCompare&, tDataModel*, tErd*, tCompareSelection& selection) {
          ++asks;
          selection.entityIds = EntityIds(model.Get());
          selection.procedures = true;
          return !test.cancel;
        });
    std::string shownRow;
    tModalScripts scripts({[&shownRow](tDialog& run) {
      auto& shown = dynamic_cast<tModelCompareDialog&>(run);
      shownRow = lines_of(shown.GetObjectList()).at(0);
      reverse_dialog_test::click_button(shown, "&Close");
    }});
    view->calls.clear();
    bool differences = true;
    bool changed = true;
    EXPECT_EQ(run_model_compare(nullptr, self.Get(), them.Get(), nullptr, 0, differences, changed), test.ran);
    set_compare_select_answerer(previous);
    EXPECT_EQ(asks, 1);
    EXPECT_EQ(differences, test.differences);
    EXPECT_FALSE(changed);
    EXPECT_EQ(scripts.Runs().size(), test.dialogs);
    if (test.dialogs > 0) {
      EXPECT_EQ(shownRow, "Procedure\tP_CLOSE_ORDERS\tModified\tModify Compared");
    }
    refreshes.push_back(std::count(view->calls.begin(), view->calls.end(), "RefreshActiveChild"));
  }
  ASSERT_EQ(refreshes.size(), 3u);
  EXPECT_EQ(refreshes[2], refreshes[0] + 1) << "the active window is redrawn after the dialog";
}

}  // namespace

}  // namespace model_compare_dialog_test
