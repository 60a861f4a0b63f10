// The main frame's link to the report engine: the margins dialog's job is opened on the engine the
// frame installs and prints on the main window's printer (its device and its output file), or on
// the definition's own printer when the window has none.

#include "app/startup/report_engine_link.h"

#include <gtest/gtest.h>

#include <string>

#include "diagram/dialogs/margins_dialog.h"
#include "gui/printer.h"
#include "gui/text/res_module.h"
#include "reports/engine/report_jobs.h"
#include "tests/reports/recording_page_sink.h"
#include "tests/support/recording_main_view.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_paths.h"

namespace report_engine_link_test {

namespace {

class tPrinterMainView : public tRecordingMainView {
 public:
  explicit tPrinterMainView(const std::string& settingsFile) : tRecordingMainView(settingsFile) {}
  tPrinter* GetPrinter() override { return printer; }
  tPrinter* printer = nullptr;
};

class ReportEngineLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tResModule::Get().SetLibrary(test_resource_library());
    report_engine().SetPageSink(&sink);
    report_engine().SetLayoutFunction(
        [](const tReportDefinition&, const std::string&, tReportPages& pages, std::string&) {
          pages.assign(1, tReportPage{});
          return true;
        });
    install_margins_report_engine();
  }
  void TearDown() override {
    close_program_report_engine();
    report_engine().SetPageSink(nullptr);
    report_engine().SetLayoutFunction(nullptr);
  }
  // The printer the margins job's print would go to after the dialog's printer choice.
  tReportPrinterChoice PrinterOfTheMarginsJob() {
    tReportEngine& engine = margins_report_engine();
    const int32_t job =
        engine.OpenJob(tStr((std::string(test_tables_folder()) + "/reports/margin.rpt").c_str()));
    EXPECT_NE(job, 0) << report_engine().ErrorText(0);
    engine.SelectPrinter(job);
    int16_t margins[4] = {};
    EXPECT_TRUE(engine.GetPageMargins(job, margins));
    EXPECT_EQ(margins[0], 1134);
    const auto handle = static_cast<tReportJob>(job);
    EXPECT_TRUE(report_engine().OutputToPrinter(handle));
    EXPECT_TRUE(report_engine().Start(handle)) << report_engine().ErrorText(handle);
    engine.CloseJob(job);
    EXPECT_FALSE(report_engine().IsJob(handle));
    return sink.printRequest.Printer;
  }
  tTempFolder folder{"dalvo-report-link"};
  tRecordingPageSink sink;
  tPrinterMainView view{folder.Path() + "/dalvo.ini"};
};

TEST_F(ReportEngineLinkTest, TheMarginsJobPrintsOnTheMainWindowsPrinter) {
  tRef<tPrinter> printer(new tPrinter);
  printer->SetOutputFile("/tmp/dalvo-margins-job.pdf");
  view.printer = printer.Get();
  const tReportPrinterChoice chosen = PrinterOfTheMarginsJob();
  EXPECT_EQ(chosen.Device, printer->GetDeviceName().Str());
  EXPECT_EQ(chosen.Port, printer->GetPort().Str());
  EXPECT_EQ(chosen.OutputFile, "/tmp/dalvo-margins-job.pdf");
  EXPECT_EQ(chosen.Orientation, 0);
}

TEST_F(ReportEngineLinkTest, WithoutAMainWindowPrinterTheJobKeepsTheDefinitionsOwn) {
  sink.printRequest.Printer.Device = "left over";
  const tReportPrinterChoice chosen = PrinterOfTheMarginsJob();
  EXPECT_EQ(chosen.Device, "");
  EXPECT_EQ(chosen.OutputFile, "");
}

}  // namespace

}  // namespace report_engine_link_test
