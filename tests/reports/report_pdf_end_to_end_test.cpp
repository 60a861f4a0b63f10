// Grouped reports from their definitions to paper: the layout over the fixture tables (directly,
// and through the report class's print), the pages printed to a PDF file, and the file read back by outside
// readers (pdfinfo, pdftotext) and rendered page by page with pdftoppm beside the executable, for a person to
// look at.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "gui/text/res_module.h"
#include "reports/crystal_report.h"
#include "reports/engine/report_layout.h"
#include "reports/render/report_output.h"
#include "tests/reports/recording_page_sink.h"
#include "tests/reports/report_pages_fixture.h"
#include "tests/reports/report_tables_fixture.h"
#include "tests/support/command_output.h"
#include "tests/support/recording_main_view.h"
#include "tests/support/test_paths.h"

namespace report_pdf_end_to_end_test {

namespace {

using report_test::kGroupedReport;

std::string quoted(const std::string& path) {
  return "'" + path + "'";
}

bool is_detail_row(const std::string& text) {
  return text.rfind("Item ", 0) == 0;
}

bool is_group_header(const std::string& text) {
  return text.rfind("Group ", 0) == 0;
}

// Reads `pdf` back and checks it against the pages it was made from: the page count and A4
// portrait on every page, each page's text holding the group headers ("Group ...") and detail rows
// ("Item ...") the layout put on it; renders every page beside the executable as
// `<name>-<page>.png`. Gives the group headers found.
std::set<std::string> ExpectPdfHoldsPages(const std::string& pdf, const tReportPages& pages,
                                          const std::string& name) {
  std::set<std::string> headers_found;
  const std::string info = output_of("pdfinfo -f 1 -l 9999 " + quoted(pdf));
  std::smatch match;
  EXPECT_TRUE(std::regex_search(info, match, std::regex(R"(Pages: +(\d+))"))) << info;
  if (match.empty()) return headers_found;
  EXPECT_EQ(std::stoul(match[1]), pages.size());
  const std::regex size_line(R"(Page +(\d+) size: +([0-9.]+) x ([0-9.]+) pts)");
  std::size_t sized = 0;
  for (std::sregex_iterator it(info.begin(), info.end(), size_line), end; it != end; ++it, ++sized) {
    SCOPED_TRACE((*it)[1].str());
    EXPECT_NEAR(std::stod((*it)[2]), 595.28, 0.5);
    EXPECT_NEAR(std::stod((*it)[3]), 841.89, 0.5);
  }
  EXPECT_EQ(sized, pages.size());

  for (std::size_t number = 1; number <= pages.size(); ++number) {
    SCOPED_TRACE("page " + std::to_string(number));
    const std::string text = output_of("pdftotext -f " + std::to_string(number) + " -l " +
                                       std::to_string(number) + " " + quoted(pdf) + " -");
    std::size_t details = 0;
    for (const tPageItem& item : pages[number - 1].Items) {
      if (item.Kind != tPageItemKind::Text) continue;
      if (is_group_header(item.Text)) {
        EXPECT_NE(text.find(item.Text), std::string::npos) << item.Text;
        headers_found.insert(item.Text);
      } else if (is_detail_row(item.Text)) {
        ++details;
        // "Item A1" must not be satisfied by "Item A12".
        EXPECT_TRUE(std::regex_search(text, std::regex(item.Text + "(?![0-9])"))) << item.Text;
      }
    }
    EXPECT_GT(details, 0u) << "every page of these reports carries detail rows";
  }

  const std::string stem = name + "-";
  for (const auto& entry : std::filesystem::directory_iterator(GRAB_FOLDER)) {
    if (entry.path().filename().string().rfind(stem, 0) == 0) std::filesystem::remove(entry.path());
  }
  output_of("pdftoppm -r 60 -png " + quoted(pdf) + " " + quoted(std::string(GRAB_FOLDER) + "/" + name));
  std::size_t rendered = 0;
  for (const auto& entry : std::filesystem::directory_iterator(GRAB_FOLDER)) {
    if (entry.path().filename().string().rfind(stem, 0) == 0 && entry.path().extension() == ".png" &&
        entry.file_size() > 0)
      ++rendered;
  }
  EXPECT_EQ(rendered, pages.size());
  return headers_found;
}

class tReportPdfEndToEndTest : public report_test::tReportTablesTest {
 protected:
  void SetUp() override {
    tReportTablesTest::SetUp();
    ensure_report_application();
  }
  void TearDown() override {
    close_report_engine();
    report_engine().SetPageSink(nullptr);
    tReportTablesTest::TearDown();
  }
  tRecordingPageSink sink;  // outlives the engine's use of it
};

TEST_F(tReportPdfEndToEndTest, AGroupedReportPrintedToFileHasTheLayoutsPagesAndTexts) {
  MakeItems(40);  // 120 detail rows in three groups: several pages
  const tReportDefinition definition = Parse(kGroupedReport);
  tReportLayoutOptions options;
  options.DefinitionFolder = Folder;
  tReportPages pages;
  std::string error;
  ASSERT_TRUE(LayoutReport(definition, options, pages, error)) << error;
  ASSERT_GE(pages.size(), 2u) << "the fixture should need more than one page";

  const std::string pdf = Path("grouped.pdf");
  ASSERT_EQ(PrintReportToFile(pages, {definition.Paper, definition.Orientation, "Items by group"}, pdf), "");
  EXPECT_EQ(ExpectPdfHoldsPages(pdf, pages, "report_end_to_end"),
            (std::set<std::string>{"Group A", "Group B", "Group C"}));
}

// The shipped test report through the report class: its table moved to the fixture's folder, the
// job printed with the real layout, and the pages the printer got printed to a file.
TEST_F(tReportPdfEndToEndTest, TheShippedTestReportPrintedThroughTheReportClass) {
  tResModule::Get().SetLibrary(test_resource_library());
  tRecordingMainView view{Path("dalvo.ini")};
  MakeItems(30);
  report_engine().SetPageSink(&sink);
  ASSERT_TRUE(open_report_engine());
  {
    tCrystalReport report((std::string(test_tables_folder()) + "/reports/test_report.rpt").c_str());
    report.SetTitle("Test report");
    const tReportJob job = report.OpenJob(true);
    ASSERT_NE(job, 0);
    EXPECT_TRUE(report.SetTableLocation(job, Folder.c_str(), "items"));
    EXPECT_TRUE(report.Print(job, true));
  }
  EXPECT_TRUE(view.boxes.empty());
  ASSERT_GE(sink.printPages.size(), 2u);
  EXPECT_EQ(sink.printRequest.Paper, tPaperSize::A4);

  const std::string pdf = Path("test_report.pdf");
  ASSERT_EQ(PrintReportToFile(
                sink.printPages,
                {sink.printRequest.Paper, sink.printRequest.Orientation, sink.printRequest.Title}, pdf),
            "");
  ExpectPdfHoldsPages(pdf, sink.printPages, "report_test_report");
}

}  // namespace

}  // namespace report_pdf_end_to_end_test
