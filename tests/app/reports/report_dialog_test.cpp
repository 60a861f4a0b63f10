// The reports dialog: the named reports of the data folder listed, new names upper-cased and
// checked, copies, deletion with its question, the saving rule (a changed report is written when
// the selection moves and when the dialog closes, never with an empty list), Print and Preview
// without an engine, and the previews that outlive the dialog: each closed once, by its window or
// by its model. Names are typed through the modal-run seam, questions answered by the recording
// main view, pages go to a recording sink.

#include "app/reports/report_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/reports/model_report.h"
#include "gui/button.h"
#include "gui/edit.h"
#include "gui/edit_dialog.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "model/data_model.h"
#include "platform/win32/win32.h"
#include "reports/crystal_report.h"
#include "tests/app/dialogs/model_dialog_fixture.h"
#include "tests/codegen/template_fixture.h"
#include "tests/reports/recording_page_sink.h"
#include "tests/support/recording_main_view.h"
#include "tests/support/test_paths.h"

namespace report_dialog_test {

namespace {

using model_dialogs_test::lines_of;
using model_dialogs_test::select_line;
using template_test::tFieldRow;
namespace fs = std::filesystem;

constexpr const char* kInvalidName = "Invalid Name";

// A definition of one section over no table, enough for a job with a preview window.
constexpr const char* kSmallReport = "section 4000 Details height=300\n";

tModalScripts::tScript type_name(std::string text) {
  return [text](tDialog& dialog) {
    auto& edit = static_cast<tEditDialog&>(dialog);
    edit.GetEdit()->SetText(text.c_str());
    edit.GetOkButton()->Click();
  };
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ReportDialogTest : public template_test::tTemplateTest {
 protected:
  void SetUp() override {
    tTemplateTest::SetUp();
    if (HasFatalFailure()) return;
    AddEntity(100, "CUSTOMER");
    AddField(100, 1, tFieldRow{400, "CUST_ID", "INTEGER", 0, 0, true, false});
    AddEntity(101, "ORDERS");
    AddField(101, 1, tFieldRow{401, "ORDER_ID", "INTEGER", 0, 0, true, false});
    // The program folder with the installed report definitions, the test's own.
    const char* home = std::getenv("DALVO_HOME");
    previousHome = home != nullptr ? home : "";
    const fs::path program = fs::path(dataFolder).parent_path() / "home";
    std::error_code copied;
    fs::create_directories(program / "reports", copied);
    fs::copy(fs::path(test_tables_folder()) / "reports", program / "reports",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, copied);
    setenv("DALVO_HOME", program.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (!tGUI::Get().IsStarted()) tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    tGUI::Get().SetResourceLibrary(test_resource_library());
    view = std::make_unique<tRecordingMainView>(temp / "dalvo.INI");
    report_engine().SetPageSink(&sink);
    report_engine().SetLayoutFunction(
        [](const tReportDefinition&, const std::string&, tReportPages& pages, std::string&) {
          pages.assign(1, tReportPage{});
          return true;
        });
    ASSERT_TRUE(open_report_engine());
  }
  void TearDown() override {
    if (dialog) dialog->Kill();
    dialog.Reset(nullptr);
    close_report_engine();
    report_engine().SetVersionSource(nullptr);
    report_engine().SetPageSink(nullptr);
    report_engine().SetLayoutFunction(nullptr);
    model_dialogs_test::pump();
    view.reset();
    if (previousHome.empty())
      unsetenv("DALVO_HOME");
    else
      setenv("DALVO_HOME", previousHome.c_str(), 1);
    tTemplateTest::TearDown();
  }

  tCrystalReportDialog& Open() {
    if (dialog) dialog->Kill();
    dialog.Reset(new tCrystalReportDialog(nullptr, model.Get()));
    return *dialog;
  }
  // Ends the dialog's run as Close does: the destructor saves what changed.
  void CloseDialog() {
    dialog->Kill();
    dialog.Reset(nullptr);
  }
  fs::path Crp(const std::string& name) const { return fs::path(dataFolder) / (name + ".CRP"); }
  std::vector<std::string> CrpFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dataFolder))
      if (entry.path().extension() == ".CRP") names.push_back(entry.path().filename().string());
    return names;
  }
  // Makes the named reports as a user would: New in one dialog run, closed.
  void MakeReports(const std::vector<std::string>& names) {
    Open();
    tModalScripts scripts;
    for (const std::string& name : names) scripts.Add(type_name(name));
    for (size_t made = 0; made < names.size(); ++made) dialog->OnNew(nullptr, 0);
    CloseDialog();
    view->boxes.clear();
  }
  int32_t Row(const std::string& name) {
    const std::vector<std::string> lines = lines_of(dialog->GetList());
    for (size_t row = 0; row < lines.size(); ++row)
      if (lines[row] == name) return static_cast<int32_t>(row) + 1;
    return 0;
  }
  tString TitleIn(const std::string& name) {
    tRef<tCrystalModelReport> stored(new tCrystalModelReport(model.Get()));
    stored->SetReportFile(tString(Crp(name).string().c_str()));
    stored->Load();
    return stored->GetTitle();
  }

  std::unique_ptr<tRecordingMainView> view;
  tRecordingPageSink sink;
  tRef<tCrystalReportDialog> dialog;
  std::string previousHome;
};

// A new user's folder holds no named report: the dialog offers the whole model, every topic in
// detail, selected and ready to run; untouched it is not written, and it is offered again.
TEST_F(ReportDialogTest, AFolderWithoutReportsOffersTheModelReportReadyToRun) {
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    tCrystalReportDialog& shown = Open();
    EXPECT_EQ(lines_of(shown.GetList()), std::vector<std::string>{"MODEL REPORT"});
    EXPECT_EQ(shown.GetList()->GetSelection(), 1);
    tCrystalModelReport& offered = shown.ModelReport();
    for (int topic = 0; topic < tCrystalModelReport::kTopicCount; ++topic) {
      EXPECT_EQ(offered.Topic(topic).Include, 1) << topic;
      EXPECT_EQ(offered.Topic(topic).Detail, 1) << topic;
    }
    EXPECT_EQ(std::string(offered.GetTitle().Str()), std::string(model->GetName().Str()));
    EXPECT_FALSE(offered.IsChanged());
    if (run == 0) {
      const QImage grab = model_dialogs_test::grab_dialog(shown, "report_dialog_offered");
      EXPECT_FALSE(grab.isNull());
    }
    sink.printPages.clear();
    shown.OnPrint(nullptr, 0);
    EXPECT_FALSE(sink.printPages.empty()) << "printed at once";
    EXPECT_EQ(view->boxes, std::vector<std::string>{});
    CloseDialog();
    EXPECT_EQ(CrpFiles(), std::vector<std::string>{});
  }
  // Changed, it becomes the user's first report.
  Open().ModelReport().SetTitle(tStr("Bookshop"));
  CloseDialog();
  EXPECT_EQ(CrpFiles(), std::vector<std::string>{"MODEL REPORT.CRP"});
  EXPECT_EQ(std::string(TitleIn("MODEL REPORT").Str()), "Bookshop");
}

TEST_F(ReportDialogTest, NewNamesAreUpperCasedAndRefusedWhenInvalidOrTaken) {
  tCrystalReportDialog& shown = Open();
  EXPECT_EQ(lines_of(shown.GetList()), std::vector<std::string>{"MODEL REPORT"});
  // Each refused name is asked again; the last is accepted.
  struct tTyped {
    const char* text;
    const char* box;  // the warning it gives; null: accepted
  };
  const std::vector<tTyped> typed = {
      {"   ", kInvalidName}, {"", kInvalidName},        {"../up", kInvalidName}, {"a\\b", kInvalidName},
      {"x.y", kInvalidName}, {"tab\x01", kInvalidName}, {" orders ", nullptr},
  };
  tModalScripts scripts;
  std::vector<std::string> expectedBoxes;
  for (const tTyped& name : typed) {
    scripts.Add(type_name(name.text));
    if (name.box != nullptr) expectedBoxes.push_back(name.box);
  }
  shown.OnNew(nullptr, 0);
  EXPECT_EQ(view->boxes, expectedBoxes);
  EXPECT_EQ(scripts.ScriptsLeft(), 0u);
  EXPECT_EQ(lines_of(shown.GetList()), (std::vector<std::string>{"MODEL REPORT", "ORDERS"}));
  EXPECT_EQ(shown.GetList()->GetSelection(), 2);
  // Every topic, the model in detail; written only when the report is saved.
  tCrystalModelReport& made = shown.ModelReport();
  for (int topic = 0; topic < tCrystalModelReport::kTopicCount; ++topic)
    EXPECT_EQ(made.Topic(topic).Include, 1) << topic;
  EXPECT_EQ(made.Topic(tCrystalModelReport::kModel).Detail, 1);
  EXPECT_TRUE(made.IsChanged());
  EXPECT_FALSE(fs::exists(Crp("ORDERS")));

  // Taken: a name of the list in any case, and a file the list does not show.
  std::ofstream(Crp("INVOICES")) << "planted\n";
  view->boxes.clear();
  scripts.Add(type_name("Orders"));
  scripts.Add(type_name("invoices"));
  scripts.Add([](tDialog& editor) { static_cast<tEditDialog&>(editor).OnCancelButton(nullptr, 0); });
  shown.OnNew(nullptr, 0);
  EXPECT_EQ(view->boxes, (std::vector<std::string>{"A Report named ORDERS already exist",
                                                   "A Report named INVOICES already exist"}));
  EXPECT_EQ(lines_of(shown.GetList()), (std::vector<std::string>{"MODEL REPORT", "ORDERS"}));
  EXPECT_TRUE(shown.ReportFileExists(tStr("Invoices")));
  EXPECT_TRUE(shown.IsReportNameTaken(tStr("orders")));
  EXPECT_FALSE(shown.IsReportNameTaken(tStr("OTHER")));

  CloseDialog();
  EXPECT_TRUE(fs::exists(Crp("ORDERS")));
}

// Blanks inside a name are kept: its file holds them, and the next run lists it again.
TEST_F(ReportDialogTest, NamesWithBlanksAreTakenAndListedAgain) {
  MakeReports({"Bookshop full", "  weekly  sales "});
  EXPECT_EQ(view->boxes, std::vector<std::string>{});
  EXPECT_TRUE(fs::exists(Crp("BOOKSHOP FULL")));
  EXPECT_TRUE(fs::exists(Crp("WEEKLY  SALES")));
  tCrystalReportDialog& shown = Open();
  std::vector<std::string> lines = lines_of(shown.GetList());
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (std::vector<std::string>{"BOOKSHOP FULL", "WEEKLY  SALES"}));
  EXPECT_TRUE(shown.IsReportNameTaken(tStr("bookshop full")));
  CloseDialog();
}

TEST_F(ReportDialogTest, CopyRefusesOnlyListedNamesAndWritesTheCopyOverAFileOfThatName) {
  MakeReports({"BASE"});
  ASSERT_TRUE(fs::exists(Crp("BASE")));
  tCrystalReportDialog& again = Open();
  ASSERT_EQ(lines_of(again.GetList()), std::vector<std::string>{"BASE"});
  again.ModelReport().SetTitle(tStr("Customers and orders"));  // changed: saved before the copy
  std::ofstream(Crp("ORDERS")) << "planted\n";                 // in the folder, not in the list
  tModalScripts scripts({type_name("base"), type_name("orders")});
  again.OnCopy(nullptr, 0);
  EXPECT_EQ(view->boxes, std::vector<std::string>{"A Report named BASE already exist"});
  EXPECT_EQ(lines_of(again.GetList()), (std::vector<std::string>{"BASE", "ORDERS"}));
  EXPECT_EQ(again.GetList()->GetSelection(), 2);
  // The copy is the current report, written at once with the original's keys.
  EXPECT_NE(std::string(again.ModelReport().GetConfigFile().Str()).find("ORDERS"), std::string::npos);
  EXPECT_EQ(read_file(Crp("ORDERS")), read_file(Crp("BASE")));
  EXPECT_EQ(std::string(TitleIn("ORDERS").Str()), "Customers and orders");
  CloseDialog();
}

TEST_F(ReportDialogTest, DeletingTheOnlyReportEmptiesTheListAndClosingThenWritesNothing) {
  MakeReports({"SOLO"});
  tCrystalReportDialog& shown = Open();
  ASSERT_EQ(lines_of(shown.GetList()), std::vector<std::string>{"SOLO"});
  view->answers = {7};  // No: nothing happens
  shown.OnDelete(nullptr, 0);
  EXPECT_EQ(view->boxes, std::vector<std::string>{"Delete Report SOLO ?"});
  EXPECT_TRUE(fs::exists(Crp("SOLO")));
  EXPECT_EQ(lines_of(shown.GetList()), std::vector<std::string>{"SOLO"});

  view->answers = {6};
  shown.OnDelete(nullptr, 0);
  EXPECT_FALSE(fs::exists(Crp("SOLO")));
  EXPECT_EQ(lines_of(shown.GetList()), std::vector<std::string>{});
  EXPECT_TRUE(shown.ModelReport().GetConfigFile().IsEmpty());
  // A change with an empty list is kept nowhere: neither a selection change nor the close writes.
  shown.ModelReport().IncludeAll();
  shown.LoadSelectedReport();
  shown.ModelReport().SetTitle(tStr("Lost"));
  view->boxes.clear();
  shown.OnDelete(nullptr, 0);  // no row: no question
  shown.OnEdit(nullptr, 0);
  shown.OnCopy(nullptr, 0);
  EXPECT_EQ(view->boxes, std::vector<std::string>{});
  CloseDialog();
  EXPECT_EQ(CrpFiles(), std::vector<std::string>{});
}

TEST_F(ReportDialogTest, DeleteSelectsTheFollowingRowOrTheNewLastAndLoadsIt) {
  MakeReports({"ALPHA", "BETA", "GAMMA"});
  tCrystalReportDialog& shown = Open();
  ASSERT_EQ(shown.GetList()->GetCount(), 3);
  const std::vector<std::string> before = lines_of(shown.GetList());
  // The middle row: the one after it follows; then the last row: the new last.
  select_line(shown.GetList(), 2);
  view->answers = {6};
  shown.OnDelete(nullptr, 0);
  EXPECT_EQ(lines_of(shown.GetList()), (std::vector<std::string>{before[0], before[2]}));
  EXPECT_EQ(shown.GetList()->GetSelection(), 2);
  EXPECT_NE(std::string(shown.ModelReport().GetConfigFile().Str()).find(before[2]), std::string::npos);
  view->answers = {6};
  shown.OnDelete(nullptr, 0);
  EXPECT_EQ(lines_of(shown.GetList()), std::vector<std::string>{before[0]});
  EXPECT_EQ(shown.GetList()->GetSelection(), 1);
  EXPECT_EQ(CrpFiles(), std::vector<std::string>{before[0] + ".CRP"});
}

TEST_F(ReportDialogTest, MovingTheSelectionSavesAChangedReportAndLoadsTheNextOne) {
  MakeReports({"FIRST", "SECOND"});
  tCrystalReportDialog& shown = Open();
  const int32_t first = Row("FIRST");
  const int32_t second = Row("SECOND");
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  select_line(shown.GetList(), first);
  shown.ModelReport().SetTitle(tStr("First, retitled"));
  ASSERT_TRUE(shown.ModelReport().IsChanged());
  select_line(shown.GetList(), second);
  EXPECT_EQ(std::string(TitleIn("FIRST").Str()), "First, retitled");
  EXPECT_NE(std::string(shown.ModelReport().GetConfigFile().Str()).find("SECOND"), std::string::npos);
  EXPECT_FALSE(shown.ModelReport().IsChanged());
  // An unchanged report is not rewritten when the selection moves on.
  const auto written = fs::last_write_time(Crp("SECOND"));
  fs::last_write_time(Crp("SECOND"), written - std::chrono::hours(1));
  select_line(shown.GetList(), first);
  EXPECT_EQ(fs::last_write_time(Crp("SECOND")), written - std::chrono::hours(1));
  // The change made last is written when the dialog closes.
  shown.ModelReport().SetTitle(tStr("First, at the close"));
  CloseDialog();
  EXPECT_EQ(std::string(TitleIn("FIRST").Str()), "First, at the close");
}

TEST_F(ReportDialogTest, PrintAndPreviewWithoutTheEngineWarnAndDoNothingElse) {
  close_report_engine();
  report_engine().SetVersionSource([] { return static_cast<std::int16_t>(0x0700); });
  MakeReports({"ANY"});
  tCrystalReportDialog& shown = Open();
  EXPECT_FALSE(shown.IsEngineOpen());
  view->boxes.clear();
  sink.calls.clear();
  shown.OnPrint(nullptr, 0);
  shown.OnPreview(nullptr, 0);
  EXPECT_EQ(view->boxes, (std::vector<std::string>{"Cannot Load Engine !!", "Cannot Load Engine !!"}));
  EXPECT_EQ(sink.calls, std::vector<std::string>{});
  EXPECT_TRUE(model->PreviewJobs().empty());
  // The other buttons work.
  tModalScripts scripts({type_name("more")});
  shown.OnNew(nullptr, 0);
  EXPECT_EQ(shown.GetList()->GetCount(), 2);
}

TEST_F(ReportDialogTest, PrintSendsTheSelectedReportToThePrinterAndOpensNoPreview) {
  MakeReports({"PAPER"});
  tCrystalReportDialog& shown = Open();
  sink.calls.clear();
  shown.OnPrint(nullptr, 0);
  EXPECT_EQ(sink.calls, std::vector<std::string>{"Print"}) << (view->boxes.empty() ? "" : view->boxes[0]);
  EXPECT_TRUE(model->PreviewJobs().empty());
  EXPECT_EQ(open_report_preview_count(), 0);
}

TEST_F(ReportDialogTest, MarginsRunsTheMarginsDialogAndSetupTheFramesPageSetup) {
  int pageSetups = 0;
  dialog.Reset(new tCrystalReportDialog(nullptr, model.Get(), [&pageSetups] { ++pageSetups; }));
  tModalScripts scripts;
  dialog->OnMargins(nullptr, 0);
  ASSERT_EQ(scripts.Runs().size(), 1u);
  EXPECT_EQ(scripts.Runs()[0].caption, "Margins Setup");
  dialog->OnSetup(nullptr, 0);
  EXPECT_EQ(pageSetups, 1);
  EXPECT_EQ(scripts.Runs().size(), 1u);
}

// A preview outlives the dialog: its job is closed exactly once, by whichever comes first, the
// user closing its window or its model closing.
TEST_F(ReportDialogTest, APreviewIsClosedOnceByItsWindowOrByItsModel) {
  const std::string definition = (fs::path(dataFolder) / "small.rpt").string();
  std::ofstream(definition) << kSmallReport;
  tCrystalReport small(tStr(definition.c_str()));
  struct tCase {
    const char* name;
    bool windowFirst;
  };
  for (const tCase& test : {tCase{"window closed", true}, tCase{"model closed", false}}) {
    SCOPED_TRACE(test.name);
    tRef<tDataModel> owner(new tDataModel(nullptr));
    const int32_t before = open_report_preview_count();
    const tReportJob job = small.OpenJob(true);
    ASSERT_NE(job, 0);
    ASSERT_EQ(small.Preview(job, true), job);
    register_report_preview(*owner, small, job);
    EXPECT_EQ(owner->PreviewJobs(), std::vector<int32_t>{job});
    EXPECT_EQ(open_report_preview_count(), before + 1);
    if (test.windowFirst) {
      sink.CloseWindow(job);
      EXPECT_FALSE(report_engine().IsJob(job));
      EXPECT_TRUE(owner->PreviewJobs().empty());
      sink.CloseWindow(job);  // a second close reaches nothing
      owner.Reset(nullptr);
    } else {
      owner.Reset(nullptr);  // the model goes with the preview open
      EXPECT_FALSE(report_engine().IsJob(job));
      EXPECT_FALSE(sink.HasPreview(job));
    }
    EXPECT_EQ(open_report_preview_count(), before);
  }
  // A stale record (its model closed the job) is not read by a late close event.
  int32_t stale = 0;
  EXPECT_TRUE(report_preview_closed(kReportEventPreviewClosed, 0, &stale));
  EXPECT_TRUE(report_preview_closed(2, 0, nullptr));
}

TEST_F(ReportDialogTest, PreviewFromTheDialogIsRegisteredWithTheModelAndOutlivesTheDialog) {
  MakeReports({"PARTS"});
  tCrystalReportDialog& shown = Open();
  shown.OnPreview(nullptr, 0);
  ASSERT_EQ(model->PreviewJobs().size(), 1u) << (view->boxes.empty() ? "" : view->boxes[0]);
  const tReportJob job = static_cast<tReportJob>(model->PreviewJobs()[0]);
  EXPECT_TRUE(sink.HasPreview(job));
  CloseDialog();
  EXPECT_TRUE(report_engine().IsJob(job));  // stays open
  sink.CloseWindow(job);
  EXPECT_FALSE(report_engine().IsJob(job));
  EXPECT_TRUE(model->PreviewJobs().empty());
}

TEST_F(ReportDialogTest, TheDialogIsLaidOutAsDrawn) {
  MakeReports({"CUSTOMERS", "ORDERS"});
  tCrystalReportDialog& shown = Open();
  EXPECT_EQ(std::string(shown.GetText().Str()), "Reports");
  // 244 x 159 dialog units; the list at 7, 11 in the "Report" group at 7, 7.
  const tRect client = shown.GetArea();
  const tRect size = shown.DialogUnitsToArea(0, 0, 244, 159);
  EXPECT_NEAR(client.width, size.width, 2);
  EXPECT_NEAR(client.height, size.height, 2);
  const tRect list = shown.GetList()->GetAreaInParent();
  const tRect expected = shown.DialogUnitsToArea(14, 18, 158, 67);
  EXPECT_NEAR(list.x, expected.x, 1);
  EXPECT_NEAR(list.y, expected.y, 1);
  EXPECT_NEAR(list.width, expected.width, 1);
  EXPECT_EQ(model_dialogs_test::layout_problems(shown), std::vector<std::string>{});
  const QImage grab = model_dialogs_test::grab_dialog(shown, "report_dialog");
  ASSERT_FALSE(grab.isNull());
  EXPECT_GT(model_dialogs_test::drawn_share(grab), 0.02);
}

}  // namespace

}  // namespace report_dialog_test
