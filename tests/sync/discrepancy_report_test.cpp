// The synchronisation dialog's discrepancy report: the tables written into the model's working
// folder and the installed definition opened over them in a preview, landscape; the pages as a
// PDF list every difference (rendered beside the test executable for a person to look at); a
// second report closes the first preview; a missing definition and tables that cannot be written
// each end in one message with no preview and the model's tables open.

#include "sync/dialog/discrepancy_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "gui/printer.h"
#include "gui/text/message_box.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dict_table.h"
#include "platform/os/path.h"
#include "reports/crystal_report.h"
#include "reports/render/report_output.h"
#include "tests/reports/recording_page_sink.h"
#include "tests/reports/report_pages_fixture.h"
#include "tests/support/command_output.h"
#include "tests/support/recording_main_view.h"
#include "tests/support/test_paths.h"
#include "tests/sync/discrepancy_fixture.h"

namespace discrepancy_report_test {

namespace {

namespace fs = std::filesystem;

// The main window's printer is the one the report prints on: here one that prints into a file.
class tPrinterMainView : public tRecordingMainView {
 public:
  using tRecordingMainView::tRecordingMainView;
  tPrinter* GetPrinter() override { return printer; }
  tPrinter* printer = nullptr;
};

std::string reports_folder() {
  return std::string(test_tables_folder()) + "/reports";
}

class DiscrepancyReportTest : public discrepancy_test::tDiscrepancyTest {
 protected:
  void SetUp() override {
    discrepancy_test::tDiscrepancyTest::SetUp();
    if (HasFatalFailure()) return;
    ensure_report_application();
    view =
        std::make_unique<tPrinterMainView>(std::string(tString(model->GetWorkFolder()).Str()) + "/dalvo.ini");
    report_engine().SetPageSink(&sink);
    ASSERT_TRUE(open_report_engine());
  }
  void TearDown() override {
    close_discrepancy_report(job);
    close_report_engine();
    report_engine().SetPageSink(nullptr);
    view.reset();
    discrepancy_test::tDiscrepancyTest::TearDown();
  }

  std::string WorkFolder() const { return native_path(tString(model->GetWorkFolder()).Str()); }

  bool TablesOpen() {
    tDataDict* dict = model->GetDataDict();
    return dict != nullptr && dict->GetTable(kDdEnt)->GetDescr() != nullptr &&
           dict->GetTable(kDdEnt)->GetDescr()->IsOpen();
  }

  std::string Boxes() const {
    std::string all;
    for (const std::string& box : view->boxes) all += box + "\n";
    return all;
  }

  std::unique_ptr<tPrinterMainView> view;
  tRecordingPageSink sink;
  tReportJob job = 0;
};

TEST_F(DiscrepancyReportTest, ThePreviewListsEveryDifferenceOfTheComparison) {
  MakeComparison();
  tRef<tPrinter> printer(new tPrinter);
  const std::string printed = std::string(GRAB_FOLDER) + "/discrepancy_report_printed.pdf";
  printer->SetOutputFile(tStr(printed.c_str()));
  view->printer = printer.Get();
  ASSERT_TRUE(print_sync_discrepancy_report(*session, job, tStr(reports_folder().c_str()))) << Boxes();
  EXPECT_NE(job, 0);
  // The preview's Print goes to the main window's printer.
  EXPECT_EQ(sink.previewRequest.Printer.OutputFile, printed);
  EXPECT_TRUE(view->boxes.empty()) << Boxes();
  EXPECT_TRUE(session->tablesWritten);
  EXPECT_TRUE(fs::exists(WorkFolder() + "/PDISCREP.DBF"));
  EXPECT_TRUE(TablesOpen());
  ASSERT_FALSE(sink.previewPages.empty());
  EXPECT_EQ(sink.previewRequest.Orientation, tPaperOrientation::Landscape);
  // The job reads the working folder's tables, also in its subreport.
  const tReportDefinition* definition = report_engine().Definition(job);
  ASSERT_NE(definition, nullptr);
  ASSERT_EQ(definition->Tables.size(), 1u);
  EXPECT_EQ(definition->Tables[0].FileName, "PDISCREP.DBF");
  EXPECT_EQ(fs::path(native_path(definition->Tables[0].Location)), fs::path(WorkFolder()))
      << definition->Tables[0].Location;

  const std::string pdf = std::string(GRAB_FOLDER) + "/discrepancy_report.pdf";
  ASSERT_EQ(PrintReportToFile(
                sink.previewPages,
                {sink.previewRequest.Paper, sink.previewRequest.Orientation, "Discrepancy Report"}, pdf),
            "");
  output_of("pdftoppm -r 60 -png '" + pdf + "' '" + std::string(GRAB_FOLDER) + "/discrepancy_report'");
  const std::string text = output_of("pdftotext -layout '" + pdf + "' -");
  // Every object with its kind, status and action code, every member and attribute with both values.
  const std::vector<std::string> words = {model->GetName().Str(),
                                          "ORDERS",
                                          "CUSTOMER",
                                          "AUDIT_LOG",
                                          "V_OPEN_ORDERS",
                                          "D_MONEY",
                                          "T_ADDRESS",
                                          "Table",
                                          "View",
                                          "Domain",
                                          "User Type",
                                          "Differs in DB",
                                          "Not in DB",
                                          "Not in Model",
                                          "Same in DB",
                                          "ORDERS_DATE",
                                          "ORDERS_NOTE",
                                          "LEGACY_CODE",
                                          "PK_ORDERS",
                                          "STREET",
                                          "Udt Attribu",
                                          "Type",
                                          "Length",
                                          "Null",
                                          "Key",
                                          "SQL",
                                          "DATETIME",
                                          "ORDERS_ID,ORDERS_DATE",
                                          "ORDERS_OPEN = 1",
                                          "ORDERS_OPEN <> 0",
                                          "COLUMN_30"};
  for (const std::string& word : words) EXPECT_NE(text.find(word), std::string::npos) << word << "\n" << text;
  // The object lines: name, kind, status, action code.
  for (const char* line :
       {R"(ORDERS +Table +Differs in DB +2)", R"(AUDIT_LOG +Table +Not in Model +4)",
        R"(V_OPEN_ORDERS +View +Differs in DB +3)", R"(T_ADDRESS +User Type +Differs in DB +1)"})
    EXPECT_TRUE(std::regex_search(text, std::regex(line))) << line << "\n" << text;
  // Three attribute rows of the differing field, each with both values.
  EXPECT_TRUE(std::regex_search(text, std::regex(R"(ORDERS_DATE +Field +Differs in DB +Length +8 +19)")))
      << text;
  EXPECT_TRUE(std::regex_search(text, std::regex(R"(ORDERS_DATE +Field +Differs in DB +Null +F +T)")))
      << text;
  EXPECT_EQ(text.find("IX_BARE"), std::string::npos) << "a differing member without attributes shows nothing";
}

// A second report closes the first preview before the second opens, and prints the tables already
// on disk while the session's actions are unchanged.
TEST_F(DiscrepancyReportTest, AskingTwiceClosesTheFirstPreview) {
  MakeComparison();
  ASSERT_TRUE(print_sync_discrepancy_report(*session, job, tStr(reports_folder().c_str()))) << Boxes();
  const tReportJob first = job;
  const auto written = fs::last_write_time(WorkFolder() + "/PDISCREP.DBF");
  sink.calls.clear();
  ASSERT_TRUE(print_sync_discrepancy_report(*session, job, tStr(reports_folder().c_str()))) << Boxes();
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"ClosePreview", "ShowPreview", "RaisePreview"}));
  EXPECT_FALSE(report_engine().IsJob(first) && first != job);
  EXPECT_EQ(sink.windows.size(), 1u);
  EXPECT_EQ(fs::last_write_time(WorkFolder() + "/PDISCREP.DBF"), written);
}

// Failures end the procedure with one message each: a definition that is not there (the engine's
// text), tables that cannot be written (the writer's warning, and no job opened at all).
TEST_F(DiscrepancyReportTest, AFailureShowsOneMessageOpensNoPreviewAndLeavesTheModelsTablesOpen) {
  MakeComparison();
  {
    SCOPED_TRACE("the definition is missing");
    tScriptedMessageBoxes scripted;
    EXPECT_FALSE(print_sync_discrepancy_report(*session, job, tStr(WorkFolder().c_str())));
    EXPECT_EQ(job, 0);
    EXPECT_EQ(view->boxes.size(), 1u) << Boxes();
    EXPECT_TRUE(scripted.Shown().empty());
    EXPECT_TRUE(sink.calls.empty());
    EXPECT_TRUE(TablesOpen());
  }
  {
    SCOPED_TRACE("the tables cannot be written");
    view->boxes.clear();
    session->tablesWritten = false;
    fs::remove(WorkFolder() + "/CDISCREP.DBF");
    fs::create_directory(WorkFolder() + "/CDISCREP.DBF");
    tScriptedMessageBoxes scripted;
    EXPECT_FALSE(print_sync_discrepancy_report(*session, job, tStr(reports_folder().c_str())));
    EXPECT_EQ(job, 0);
    EXPECT_EQ(scripted.Shown().size(), 1u);
    EXPECT_TRUE(view->boxes.empty()) << Boxes();
    EXPECT_FALSE(session->tablesWritten);
    EXPECT_TRUE(sink.calls.empty());
    EXPECT_TRUE(TablesOpen());
    fs::remove(WorkFolder() + "/CDISCREP.DBF");
  }
}

}  // namespace

}  // namespace discrepancy_report_test
