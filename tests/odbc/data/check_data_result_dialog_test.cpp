// "Integrity Check Results" offscreen: the run's problems listed one line each, sorted by the
// line, in four columns, two equal lines both shown, the layout and a grab; "Show Titles"
// switching the entity and object columns (CHK_TITLE written) with the selected problem kept
// though its line moves; "Edit Data..." (and a double click) enabled only with a selected line
// and handing the problem to the model agent's data window; "Describe..." showing the description
// in a read-only text window at the remembered place; "Report..." and the report question opening
// the report with the dialog as owner; "Refresh" running the check again; a template error
// keeping the list and its selection; the list a new window shows at once; the results.

#include "odbc/data/dialog/check_data_result_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gui/button.h"
#include "gui/gui.h"
#include "gui/header_list.h"
#include "gui/list_box.h"
#include "gui/text_window.h"
#include "model/script_services.h"
#include "platform/win32/common_controls.h"
#include "tests/odbc/data/check_data_fixture.h"
#include "tests/odbc/dialog/reverse_dialog_fixture.h"

namespace check_data_result_dialog_test {

namespace {

using check_data_test::tProblem;
using reverse_dialog_test::click;
using reverse_dialog_test::enabled;
using reverse_dialog_test::lines_of;
using reverse_dialog_test::pump;
using Lines = std::vector<std::string>;

constexpr const char* kNothingFound =
    "No Data Integrity Errors were found for the specified entities and constraints.";
constexpr const char* kViewReport =
    "The Check Data Integrity Report contains Warnings and/or Errors.\r\nView the Report ?";

// The model's file editor: the files it was asked to open, and by which owner.
class tEditorHost : public tScriptHost {
 public:
  tEditorHost() { previous_ = set_script_host(this); }
  ~tEditorHost() override { set_script_host(previous_); }
  tTmpStr GetIniKeys(const tStr&) override { return tTmpStr(""); }
  tTmpStr ReadIniString(const tStr&, const tStr&, const tStr& defaultValue) override {
    return tTmpStr(defaultValue);
  }
  void ShowTextWindow(const tStr&, const tStr&, bool, bool, void*) override {}
  int32_t AskWithButtons(const tStr&, const tStr&, const tStr&) override { return 0; }
  bool EditInFileWindow(tDataModel*, const tStr& fileName, void* owner, bool readOnly, void*) override {
    edited.push_back(native_path(fileName.Str()));
    owners.push_back(owner);
    readOnlies.push_back(readOnly);
    return true;
  }
  void OpenInEditor(const tStr& fileName) override { edited.push_back(native_path(fileName.Str())); }
  std::vector<std::string> edited;
  std::vector<void*> owners;
  std::vector<bool> readOnlies;

 private:
  tScriptHost* previous_ = nullptr;
};

class CheckDataResultDialogTest : public check_data_test::tCheckDialogTest<tCheckDataResultDialog> {
 protected:
  void SetUp() override {
    tCheckDialogTest::SetUp();
    if (HasFatalFailure()) return;
    editor = std::make_unique<tEditorHost>();
  }
  // The dialog goes before the editor host it may still call.
  void TearDown() override {
    Close();
    editor.reset();
    tCheckDialogTest::TearDown();
  }
  // The dialog opened and its check run over the problems.
  tCheckDataResultDialog& Checked(const std::vector<tProblem>& problems) {
    Plant(problems);
    tCheckDataResultDialog& shown = Open();
    EXPECT_EQ(shown.RunCheck(), !problems.empty());
    pump();
    return shown;
  }
  static Lines Shown(tCheckDataResultDialog& shown) { return lines_of(shown.GetList()); }
  // The problem numbers of the lines, top to bottom.
  static std::vector<int32_t> Numbers(tCheckDataResultDialog& shown) {
    std::vector<int32_t> numbers;
    for (int32_t line = 1; line <= shown.GetList()->GetCount(); ++line)
      numbers.push_back(shown.ProblemAt(line));
    return numbers;
  }
  // Selects a line as the user's click does.
  static void SelectLine(tCheckDataResultDialog& shown, int32_t line) {
    tListBox* list = shown.GetList();
    list->SetSelection(line);
    SendMessageA(shown.GetHandle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list->GetHandle()), LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list->GetHandle()));
    pump();
  }

  // Two problems of one constraint whose order by name is the reverse of their order by title.
  static std::vector<tProblem> Crossed() {
    tProblem first = Problem("Nulls", "AAA", "NAME", "1");
    first.entityTitle = "Zebras";
    tProblem second = Problem("Nulls", "BBB", "CODE", "4");
    second.entityTitle = "Cats";
    tProblem key = Problem("Primary Key", "CUSTOMER", "ID", "2");
    key.entityTitle = "Customers";
    key.objectTitle = "Key";
    return {key, first, second};
  }

  std::unique_ptr<tEditorHost> editor;
};

TEST_F(CheckDataResultDialogTest, TheProblemsAreListedSortedInFourColumns) {
  tProblem orphan = Problem("Foreign Key", "ORDERS", "R_CUST", "1");
  tCheckDataResultDialog& shown = Checked({Problem("Primary Key", "CUSTOMER", "ID", "2"), orphan,
                                           Problem("Nulls", "CUSTOMER", "NAME", "3"), orphan,
                                           Problem("Alternate Key", "CUSTOMER", "AK_EMAIL", "12")});
  EXPECT_EQ(Shown(shown), (Lines{"Alternate Key\tCUSTOMER\tAK_EMAIL\t12", "Foreign Key\tORDERS\tR_CUST\t1",
                                 "Foreign Key\tORDERS\tR_CUST\t1", "Nulls\tCUSTOMER\tNAME\t3",
                                 "Primary Key\tCUSTOMER\tID\t2"}));
  const std::vector<int32_t> numbers = Numbers(shown);
  EXPECT_EQ(numbers[0], 5);
  EXPECT_EQ(std::set<int32_t>(numbers.begin() + 1, numbers.begin() + 3), (std::set<int32_t>{2, 4}));
  EXPECT_EQ(numbers[3], 3);
  EXPECT_EQ(numbers[4], 1);
  EXPECT_EQ(shown.GetList()->GetSelection(), 1);
  EXPECT_TRUE(enabled(shown.GetEditDataButton()));

  EXPECT_EQ(std::string(shown.GetText().Str()), "Integrity Check Results");
  EXPECT_EQ(shown.GetHelpContext(), 2160);
  EXPECT_EQ(shown.ClassId(), 200070085);
  EXPECT_TRUE(shown.GetCloseButton()->IsDefault());
  const Lines buttons = {
      shown.GetDescribeButton()->GetText().Str(),   shown.GetEditDataButton()->GetText().Str(),
      shown.GetCheckAgainButton()->GetText().Str(), shown.GetReportButton()->GetText().Str(),
      shown.GetRefreshButton()->GetText().Str(),    shown.GetShowTitlesBox()->GetText().Str(),
      shown.GetCloseButton()->GetText().Str(),      shown.GetHelpButton()->GetText().Str()};
  EXPECT_EQ(buttons, (Lines{"Describe...", "Edit Data...", "Check Again...", "Report...", "Refresh",
                            "Show Titles", "&Close", "&Help"}));
  // The header's columns, each title in full.
  const HWND header = shown.GetHeaderList()->GetHeader()->GetHandle();
  ASSERT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 4);
  Lines titles;
  for (int column = 0; column < 4; ++column) {
    char title[64] = {};
    HDITEMA item{};
    item.mask = HDI_TEXT;
    item.pszText = title;
    item.cchTextMax = sizeof title;
    SendMessageA(header, HDM_GETITEMA, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
    titles.emplace_back(title);
  }
  EXPECT_EQ(titles, (Lines{"Constraint", "Entity", "Object", "Count"}));
  const tRect client = shown.GetLocalArea();
  const tRect units = shown.DialogUnitsToArea(0, 0, 308, 134);
  EXPECT_EQ(client.width, units.width);
  EXPECT_EQ(client.height, units.height);
  const std::vector<std::string> problems = reverse_dialog_test::layout_problems(shown);
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
  reverse_dialog_test::grab(&shown, "check_data_results");

  // Nothing found: an empty list, Edit Data greyed.
  Plant({});
  EXPECT_FALSE(shown.RunCheck());
  EXPECT_EQ(view->boxes.back(), kNothingFound);
  EXPECT_EQ(shown.GetList()->GetCount(), 0);
  EXPECT_FALSE(enabled(shown.GetEditDataButton()));
}

// The titles mode starts from CHK_TITLE; each switch writes it and keeps the selected problem
// selected wherever its line moves.
TEST_F(CheckDataResultDialogTest, ShowTitlesKeepsTheSelectedProblem) {
  model->PutSetting("CHK_TITLE", "T");
  tCheckDataResultDialog& shown = Checked(Crossed());
  EXPECT_TRUE(shown.IsTitlesMode());
  EXPECT_TRUE(shown.GetShowTitlesBox()->GetCheck());
  EXPECT_EQ(Shown(shown), (Lines{"Nulls\tCats\tCODE Title\t4", "Nulls\tZebras\tNAME Title\t1",
                                 "Primary Key\tCustomers\tKey\t2"}));
  struct tStep {
    int32_t select;  // the line selected before the click (0: none)
    bool titles;
    Lines lines;
    int32_t selected;  // the line selected after it
  };
  const Lines names = {"Nulls\tAAA\tNAME\t1", "Nulls\tBBB\tCODE\t4", "Primary Key\tCUSTOMER\tID\t2"};
  const Lines titles = {"Nulls\tCats\tCODE Title\t4", "Nulls\tZebras\tNAME Title\t1",
                        "Primary Key\tCustomers\tKey\t2"};
  const std::vector<tStep> steps = {
      {2, false, names, 1},  // AAA: second by title, first by name
      {2, true, titles, 1},  // BBB
      {3, false, names, 3},  // the key stays last
      {1, true, titles, 2},
  };
  for (const tStep& step : steps) {
    SelectLine(shown, step.select);
    const int32_t problem = shown.ProblemAt(step.select);
    click(shown.GetShowTitlesBox());
    EXPECT_EQ(shown.IsTitlesMode(), step.titles);
    EXPECT_EQ(tString(model->GetSetting("CHK_TITLE")).Str()[0], step.titles ? 'T' : 'F');
    EXPECT_EQ(Shown(shown), step.lines);
    EXPECT_EQ(shown.GetList()->GetSelection(), step.selected);
    EXPECT_EQ(shown.ProblemAt(shown.GetList()->GetSelection()), problem);
  }
}

// "Edit Data..." and a double click hand the selected problem to the agent's data window;
// "Describe..." shows its description read-only at the remembered text-window place and keeps
// the place the window had; "Report..." opens the report with the dialog as owner.
TEST_F(CheckDataResultDialogTest, TheProblemsButtonsReachTheirWindows) {
  std::vector<tProblem> problems = Crossed();
  problems[0].statement = "SELECT * FROM CUSTOMER WHERE ID IN (1)";
  problems[0].caption = "Duplicate Keys";
  problems[0].description = "Key 1 is used twice.\r\nSecond line.";
  problems[0].marked = "ID";
  problems[0].relationship = "9";
  tCheckDataResultDialog& shown = Checked(problems);
  SelectLine(shown, 3);  // the key problem, number 1
  ASSERT_EQ(shown.ProblemAt(3), 1);

  click(shown.GetEditDataButton());
  ASSERT_EQ(checkAgent->browsed.size(), 1u);
  const check_data_test::tBrowse browse = checkAgent->browsed[0];
  EXPECT_EQ(browse.statement, "SELECT * FROM CUSTOMER WHERE ID IN (1)");
  EXPECT_EQ(browse.entity, "CUSTOMER");
  EXPECT_EQ(browse.caption, "Duplicate Keys");
  EXPECT_EQ(browse.relations, std::vector<int32_t>{9});
  EXPECT_EQ(browse.marked, "ID,");
  EXPECT_EQ(browse.description, "Key 1 is used twice.\r\nSecond line.");
  EXPECT_EQ(native_path(browse.layoutFile), ModelPath() + "/_1.CHK");
  EXPECT_EQ(checkAgent->connects, 2) << "the run's connection step, then Edit Data's (not connected)";

  SendMessageA(shown.GetHandle(), WM_COMMAND,
               MAKEWPARAM(GetDlgCtrlID(shown.GetList()->GetHandle()), LBN_DBLCLK),
               reinterpret_cast<LPARAM>(shown.GetList()->GetHandle()));
  pump();
  ASSERT_EQ(checkAgent->browsed.size(), 2u);
  EXPECT_EQ(checkAgent->browsed[1].statement, browse.statement);

  view->SetPlacement("text_window", tRect{40, 50, 420, 260});
  std::string caption, text;
  bool readOnly = false;
  tRect area;
  {
    tTextWindowScripts scripts({[&](tTextWindow& window) {
      caption = reverse_dialog_test::layout_detail::text_of(window.GetHandle());
      text = window.GetText().Str();
      readOnly = window.IsReadOnly();
      area = window.GetOuterArea();
      const std::string png = std::string(GRAB_FOLDER) + "/check_data_description.png";
      ASSERT_TRUE(win32_grab_window(window.GetHandle(), png.c_str())) << png;
      const QImage image(QString::fromStdString(png));
      ASSERT_FALSE(image.isNull()) << png;
      // The two lines of text below the tool strip.
      int dark = 0;
      for (int y = image.height() / 6; y < image.height() / 2; ++y)
        for (int x = 0; x < image.width() / 2; ++x) dark += qGray(image.pixel(x, y)) < 90 ? 1 : 0;
      EXPECT_GT(dark, 60) << png << ": no description drawn";
      MoveWindow(window.GetHandle(), 60, 70, 400, 240, TRUE);
      SendMessageA(window.GetHandle(), WM_CLOSE, 0, 0);
    }});
    click(shown.GetDescribeButton());
    EXPECT_EQ(scripts.Runs().size(), 1u);
  }
  EXPECT_EQ(caption, "Description");
  EXPECT_EQ(text, "Key 1 is used twice.\r\nSecond line.");
  EXPECT_TRUE(readOnly);
  EXPECT_EQ(area.x, 40);
  EXPECT_EQ(area.y, 50);
  const tRect kept = view->GetPlacement("text_window");
  EXPECT_EQ(kept.x, 60);
  EXPECT_EQ(kept.y, 70);

  click(shown.GetReportButton());
  EXPECT_EQ(editor->edited, Lines{ReportPath()});
  EXPECT_EQ(editor->owners, std::vector<void*>{static_cast<tWindow*>(&shown)});
  EXPECT_EQ(editor->readOnlies, std::vector<bool>{false});

  // Without a line nothing opens.
  shown.GetList()->SetSelection(0);
  shown.OnSelect(nullptr, 0);
  EXPECT_FALSE(enabled(shown.GetEditDataButton()));
  tTextWindowScripts none;
  shown.OnEditData(nullptr, 0);
  shown.OnDescribe(nullptr, 0);
  EXPECT_EQ(checkAgent->browsed.size(), 2u);
  EXPECT_TRUE(none.Runs().empty());
}

// The template's counts ask through the main view (Yes the default); Yes opens the report with
// the dialog as owner. "Refresh" runs the check again; a failing template shows its error and
// leaves the list and its selection; a second window shows the last run's list at once.
TEST_F(CheckDataResultDialogTest, RefreshTheReportQuestionAndATemplateError) {
  SetGlobal("test_errors", "1");
  tCheckDataResultDialog& shown = Checked(Crossed());
  EXPECT_EQ(view->boxes, Lines{kViewReport});
  EXPECT_EQ(editor->edited, Lines{ReportPath()}) << "the default answer is Yes";

  Tcl_UnsetVar(Engine().Interp(), "test_errors", TCL_GLOBAL_ONLY);
  Plant({Problem("Unique Child", "CUSTOMER", "R_PROF", "2")});
  view->boxes.clear();
  click(shown.GetRefreshButton());
  EXPECT_EQ(Shown(shown), Lines{"Unique Child\tCUSTOMER\tR_PROF\t2"});
  EXPECT_TRUE(view->boxes.empty());

  Plant(Crossed());
  click(shown.GetRefreshButton());
  SelectLine(shown, 2);
  const Lines before = Shown(shown);
  {
    tRef<tCheckDataResultDialog> second(new tCheckDataResultDialog(nullptr, model.Get()));
    EXPECT_EQ(lines_of(second->GetList()), before) << "the last run's problems are not shown at once";
    second->Kill();
  }
  SetGlobal("test_fail", "no such table");
  click(shown.GetRefreshButton());
  ASSERT_EQ(view->boxes.size(), 1u);
  EXPECT_EQ(view->boxes[0].rfind("An error has occurred when running Template\n", 0), 0u) << view->boxes[0];
  EXPECT_NE(view->boxes[0].find("no such table. Continue?"), std::string::npos) << view->boxes[0];
  EXPECT_EQ(Shown(shown), before);
  EXPECT_EQ(shown.GetList()->GetSelection(), 2);
  SetGlobal("test_fail", "");
  // The failed run found nothing to show a later window: its problem file was gone before it ran.
  tCheckDataResultDialog& again = Open();
  EXPECT_TRUE(Shown(again).empty());
}

TEST_F(CheckDataResultDialogTest, CheckAgainAndCloseEndTheDialog) {
  tCheckDataResultDialog& shown = Checked(Crossed());
  struct tCase {
    const char* name;
    tPushButton* button;
    int32_t result;
  };
  const tCase cases[] = {{"Check Again...", shown.GetCheckAgainButton(), tCheckDataResultDialog::kCheckAgain},
                         {"&Close", shown.GetCloseButton(), 1}};
  for (const tCase& one : cases) {
    shown.SetResult(0);
    tModalScripts scripts({[&one](tDialog&) { click(one.button); }});
    EXPECT_EQ(shown.Execute(false), one.result) << one.name;
  }
}

}  // namespace

}  // namespace check_data_result_dialog_test
