// The report class over the program's engine: the engine's version check, jobs opened, previewed,
// printed and closed with their warnings, tables moved by name, sections, printer, margins and the
// preview's close callback. Pages go to a recording sink; boxes to a recording main view.

#include "reports/crystal_report.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/printer.h"
#include "gui/text/res_module.h"
#include "reports/render/report_preview.h"
#include "tests/reports/recording_page_sink.h"
#include "tests/reports/report_pages_fixture.h"
#include "tests/reports/report_tables_fixture.h"
#include "tests/support/command_output.h"
#include "tests/support/recording_main_view.h"
#include "tests/support/test_paths.h"

namespace crystal_report_test {

namespace {

using report_test::tReportTablesTest;

// Tables named for the matching rules: DDDEFDOM in several cases and extensions, and others.
constexpr const char* kTablesReport = R"(table A DDDEFDOM.DBF /old/one
table B dddefdom.dbf /old/two
table C DdDefDom.cdx
table D ddm.dbf /old/four
table E dddefdomx.dbf /old/five
section 1000 ReportHeader height=300
subreport Domains sub.rpt
section 4000 Details height=300
section 8000 ReportFooter height=300
subreport Again sub.rpt
)";

constexpr const char* kSubreport = R"(table S dddefdom.dbf /sub/old
table T other.dbf /sub/old
section 4000 Details height=300
)";

class CrystalReportTest : public tReportTablesTest {
 protected:
  void SetUp() override {
    tReportTablesTest::SetUp();
    tResModule::Get().SetLibrary(test_resource_library());
    WriteFile("tables.rpt", kTablesReport);
    WriteFile("sub.rpt", kSubreport);
    engine().SetPageSink(&sink);
    engine().SetLayoutFunction(
        [](const tReportDefinition&, const std::string&, tReportPages& pages, std::string&) {
          pages.assign(2, tReportPage{});
          return true;
        });
    ASSERT_TRUE(open_report_engine());
  }
  void TearDown() override {
    close_report_engine();
    engine().SetVersionSource(nullptr);
    engine().SetPageSink(nullptr);
    engine().SetLayoutFunction(nullptr);
    tReportTablesTest::TearDown();
  }

  static tPrintJobEngine& engine() { return report_engine(); }

  std::vector<std::string> Locations(tReportJob job) {
    std::vector<std::string> out;
    for (int i = 0; i < engine().TableCount(job); ++i) {
      std::string location;
      EXPECT_TRUE(engine().GetTableLocation(job, i, location));
      out.push_back(location);
    }
    return out;
  }

  tRecordingMainView view{Path("dalvo.ini")};
  tRecordingPageSink sink;
};

TEST_F(CrystalReportTest, AWrongEngineVersionIsReportedAndNothingOpens) {
  close_report_engine();
  struct tCase {
    std::int16_t word;
    int major;
    bool opens;
  };
  for (const tCase& c : std::vector<tCase>{{0x0700, 7, false}, {-0x0900, -9, false}, {0x0801, 8, true}}) {
    SCOPED_TRACE(c.word);
    view.boxes.clear();
    engine().SetVersionSource([&c] { return c.word; });
    EXPECT_EQ(report_engine_version(), c.major);
    EXPECT_EQ(open_report_engine(), c.opens);
    EXPECT_EQ(engine().IsOpen(), c.opens);
    if (c.opens) {
      EXPECT_TRUE(view.boxes.empty());
    } else {
      ASSERT_EQ(view.boxes.size(), 1u);
      EXPECT_NE(view.boxes[0].find("Version 8 (" + std::to_string(c.major) + ")"), std::string::npos)
          << view.boxes[0];
      tCrystalReport report(Path("tables.rpt").c_str());
      EXPECT_EQ(report.OpenJob(false), 0);
    }
  }
  // Once open, the version is not asked again.
  view.boxes.clear();
  engine().SetVersionSource([] { return std::int16_t{0x0700}; });
  EXPECT_TRUE(open_report_engine());
  EXPECT_TRUE(view.boxes.empty());
}

TEST_F(CrystalReportTest, TheClassAndItsTitle) {
  tCrystalReport report(Path("tables.rpt").c_str());
  EXPECT_EQ(report.ClassId(), 200030061);
  EXPECT_STREQ(report.GetTitle().Str(), "");
  report.SetTitle("Model report");
  EXPECT_STREQ(report.GetTitle().Str(), "Model report");
  EXPECT_EQ(report.GetReportFile().Str(), Path("tables.rpt"));
}

TEST_F(CrystalReportTest, AJobThatCannotOpenShowsTheEnginesTextWhenAsked) {
  tCrystalReport missing(Path("missing.rpt").c_str());
  EXPECT_EQ(missing.OpenJob(false), 0);
  EXPECT_TRUE(view.boxes.empty());
  EXPECT_EQ(missing.OpenJob(true), 0);
  ASSERT_EQ(view.boxes.size(), 1u);
  EXPECT_NE(view.boxes[0].find("missing.rpt"), std::string::npos) << view.boxes[0];
  EXPECT_EQ(missing.GetErrorText(0).Str(), view.boxes[0]);

  tCrystalReport report(Path("tables.rpt").c_str());
  const tReportJob job = report.OpenJob(true);
  EXPECT_NE(job, 0);
  EXPECT_TRUE(report.CloseJob(job));
  EXPECT_FALSE(report.CloseJob(job));
}

TEST_F(CrystalReportTest, TablesMoveByDataFileNameKeepingFileAndExtension) {
  struct tCase {
    const char* table;
    std::vector<std::string> expected;
  };
  const std::string f = Folder;
  const std::vector<tCase> cases = {
      {"",
       {"/new/DDDEFDOM.DBF", "/new/dddefdom.dbf", "/new/DdDefDom.cdx", "/new/ddm.dbf", "/new/dddefdomx.dbf"}},
      {"DDDEFDOM",
       {"/new/DDDEFDOM.DBF", "/new/dddefdom.dbf", "/new/DdDefDom.cdx", "/old/four/ddm.dbf",
        "/old/five/dddefdomx.dbf"}},
      {"dddefdom",
       {"/new/DDDEFDOM.DBF", "/new/dddefdom.dbf", "/new/DdDefDom.cdx", "/old/four/ddm.dbf",
        "/old/five/dddefdomx.dbf"}},
      {"DDM",
       {"/old/one/DDDEFDOM.DBF", "/old/two/dddefdom.dbf", f + "/DdDefDom.cdx", "/new/ddm.dbf",
        "/old/five/dddefdomx.dbf"}},
      {"NOSUCH",
       {"/old/one/DDDEFDOM.DBF", "/old/two/dddefdom.dbf", f + "/DdDefDom.cdx", "/old/four/ddm.dbf",
        "/old/five/dddefdomx.dbf"}},
  };
  tCrystalReport report(Path("tables.rpt").c_str());
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.table);
    const tReportJob job = report.OpenJob(true);
    ASSERT_NE(job, 0);
    EXPECT_TRUE(report.SetTableLocation(job, "/new/", c.table));
    EXPECT_EQ(Locations(job), c.expected);
    report.CloseJob(job);
  }
  // A folder given without its closing separator gets one.
  const tReportJob job = report.OpenJob(true);
  EXPECT_TRUE(report.SetTableLocation(job, "/new", "DDM"));
  EXPECT_EQ(Locations(job)[3], "/new/ddm.dbf");
  EXPECT_TRUE(report.SetNthTableLocation(job, 4, "/nth/x.dbf"));
  EXPECT_EQ(Locations(job)[4], "/nth/x.dbf");
}

TEST_F(CrystalReportTest, ALocationOverTheLimitIsRefusedWithATextAndNotCut) {
  tCrystalReport report(Path("tables.rpt").c_str());
  const tReportJob job = report.OpenJob(true);
  // "/" + folder + "/ddm.dbf": 255 characters is the most a location holds.
  const std::string fits = "/" + std::string(255 - 9, 'x') + "/";
  const std::string over = "/" + std::string(256 - 9, 'x') + "/";
  EXPECT_TRUE(report.SetTableLocation(job, fits.c_str(), "DDM"));
  EXPECT_EQ(Locations(job)[3].size(), 255u);
  EXPECT_FALSE(report.SetTableLocation(job, over.c_str(), "DDM"));
  EXPECT_EQ(Locations(job)[3], fits + "ddm.dbf");
  EXPECT_NE(std::string(report.GetErrorText(job).Str()).find("255"), std::string::npos);
}

TEST_F(CrystalReportTest, SubreportTablesMoveAndTheMainTablesStay) {
  tCrystalReport report(Path("tables.rpt").c_str());
  const tReportJob job = report.OpenJob(true);
  const std::vector<std::string> before = Locations(job);
  EXPECT_TRUE(report.SetSubreportTableLocation(job, "/moved/", "DDDefDom"));
  EXPECT_EQ(Locations(job), before);
  for (const char* name : {"Domains", "Again"}) {
    SCOPED_TRACE(name);
    const tReportJob sub = engine().OpenSubreport(job, name);
    ASSERT_NE(sub, 0);
    EXPECT_EQ(Locations(sub), (std::vector<std::string>{"/moved/dddefdom.dbf", "/sub/old/other.dbf"}));
    engine().CloseSubreport(sub);
  }
  // Too long for a subreport's table: refused, the text readable on the main job.
  const std::string over = "/" + std::string(250, 'y') + "/";
  EXPECT_FALSE(report.SetSubreportTableLocation(job, over.c_str(), ""));
  EXPECT_NE(std::string(report.GetErrorText(job).Str()).find("255"), std::string::npos);
}

TEST_F(CrystalReportTest, SectionsAreHiddenAndShownOneOrAll) {
  tCrystalReport report(Path("tables.rpt").c_str());
  const tReportJob job = report.OpenJob(true);
  const auto visible = [&] {
    std::vector<bool> out;
    for (const tReportSection& s : engine().Definition(job)->Sections) out.push_back(s.Visible);
    return out;
  };
  EXPECT_EQ(report.ShowAllSections(job, false), 3);
  EXPECT_EQ(visible(), (std::vector<bool>{false, false, false}));
  report.ShowSection(job, 4000, true);
  EXPECT_EQ(visible(), (std::vector<bool>{false, true, false}));
  report.ShowSection(job, 0, true);  // no section: nothing
  report.ShowSection(0, 1000, true);
  EXPECT_EQ(visible(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(report.ShowAllSections(job, true), 3);
  EXPECT_EQ(visible(), (std::vector<bool>{true, true, true}));
}

TEST_F(CrystalReportTest, SelectionFormulaAndMargins) {
  tCrystalReport report(Path("tables.rpt").c_str());
  const tReportJob job = report.OpenJob(true);
  EXPECT_STREQ(report.GetSelectionFormula(job).Str(), "");
  EXPECT_TRUE(report.SetSelectionFormula(job, "{A.CODE} = 'X'"));
  EXPECT_STREQ(report.GetSelectionFormula(job).Str(), "{A.CODE} = 'X'");
  EXPECT_FALSE(report.SetSelectionFormula(job, "{A.CODE} ="));
  EXPECT_STRNE(report.GetErrorText(job).Str(), "");
  EXPECT_STREQ(report.GetSelectionFormula(job).Str(), "{A.CODE} = 'X'");

  tCrystalReport margin((std::string(test_tables_folder()) + "/reports/margin.rpt").c_str());
  const tReportJob mjob = margin.OpenJob(true);
  ASSERT_NE(mjob, 0);
  margin.SetMargins(mjob, {-32768, 200, -32768, 400});
  std::int16_t values[4] = {};
  ASSERT_TRUE(engine().GetMargins(mjob, values));
  EXPECT_EQ(std::vector<std::int16_t>(values, values + 4), (std::vector<std::int16_t>{1134, 200, 1134, 400}));
}

TEST_F(CrystalReportTest, PrintStartsAndClosesTheJobInEveryCase) {
  tCrystalReport report(Path("tables.rpt").c_str());
  report.SetTitle("Printed");
  tReportJob job = report.OpenJob(true);
  EXPECT_TRUE(report.Print(job, true));
  EXPECT_FALSE(engine().IsJob(job));
  EXPECT_EQ(sink.printRequest.Title, "Printed");
  EXPECT_EQ(sink.printPages.size(), 2u);
  EXPECT_TRUE(view.boxes.empty());

  sink.failPrint = true;
  for (bool show : {false, true}) {
    job = report.OpenJob(true);
    EXPECT_FALSE(report.Print(job, show));
    EXPECT_FALSE(engine().IsJob(job));
  }
  EXPECT_EQ(view.boxes, (std::vector<std::string>{"printer jammed"}));

  // No printer output at all: the job is closed and the refusal shown.
  view.boxes.clear();
  engine().SetPageSink(nullptr);
  job = report.OpenJob(true);
  EXPECT_FALSE(report.Print(job, true));
  EXPECT_FALSE(engine().IsJob(job));
  ASSERT_EQ(view.boxes.size(), 1u);
  EXPECT_NE(view.boxes[0], "");
}

TEST_F(CrystalReportTest, PreviewReturnsTheOpenJobOrClosesItAndGivesZero) {
  tCrystalReport report(Path("tables.rpt").c_str());
  const tReportJob job = report.OpenJob(true);
  EXPECT_EQ(report.Preview(job, true), job);
  EXPECT_TRUE(engine().IsJob(job));
  EXPECT_EQ(sink.previewRequest.WindowControls, 0x07FF);
  EXPECT_EQ(sink.previewRequest.Title, "");
  EXPECT_TRUE(close_print_job(job));
  EXPECT_FALSE(engine().IsJob(job));
  EXPECT_EQ(sink.calls.back(), "ClosePreview");

  // A window already closed: only the job is closed.
  const tReportJob second = report.OpenJob(true);
  ASSERT_EQ(report.Preview(second, true), second);
  sink.CloseWindow(second);
  sink.calls.clear();
  EXPECT_TRUE(close_print_job(second));
  EXPECT_TRUE(sink.calls.empty());
  EXPECT_FALSE(engine().IsJob(second));

  sink.failPreview = true;
  const tReportJob failing = report.OpenJob(true);
  EXPECT_EQ(report.Preview(failing, true), 0);
  EXPECT_FALSE(engine().IsJob(failing));
  EXPECT_EQ(view.boxes, (std::vector<std::string>{"no window"}));
}

struct tClosedCount {
  int count = 0;
  static bool Closed(std::int16_t event, std::int32_t, void* user) {
    if (event == kReportEventPreviewClosed) ++static_cast<tClosedCount*>(user)->count;
    return true;
  }
};

TEST_F(CrystalReportTest, TheCloseCallbackHearsThePreviewCloseOnce) {
  tClosedCount closed;
  tCrystalReport report(Path("tables.rpt").c_str());
  const tReportJob job = report.OpenJob(true);
  report.SetCloseCallback(job, &tClosedCount::Closed, &closed);
  ASSERT_EQ(report.Preview(job, true), job);
  EXPECT_EQ(closed.count, 0);
  sink.CloseWindow(job);
  sink.CloseWindow(job);
  EXPECT_EQ(closed.count, 1);
  EXPECT_TRUE(close_print_job(job));
}

TEST_F(CrystalReportTest, SelectPrinterPassesTheOrientationOnlyWhenAskedAndThereIsADeviceMode) {
  tCrystalReport report(Path("tables.rpt").c_str());
  tReportJob job = report.OpenJob(true);
  report.SelectPrinter(job, nullptr, 2);  // no printer: nothing
  EXPECT_TRUE(report.Print(job, true));
  EXPECT_EQ(sink.printRequest.Printer.Device, "");
  EXPECT_EQ(sink.printRequest.Orientation, tPaperOrientation::Portrait);

  tRef<tPrinter> printer(new tPrinter);
  struct tCase {
    std::int16_t orientation;
    int passed;
    tPaperOrientation laidOut;
  };
  for (const tCase& c : std::vector<tCase>{{0, 0, tPaperOrientation::Portrait},
                                           {-1, 0, tPaperOrientation::Portrait},
                                           {2, 2, tPaperOrientation::Landscape},
                                           {1, 1, tPaperOrientation::Portrait}}) {
    SCOPED_TRACE(c.orientation);
    job = report.OpenJob(true);
    report.SelectPrinter(job, printer.Get(), c.orientation);
    EXPECT_TRUE(report.Print(job, true));
    EXPECT_EQ(sink.printRequest.Printer.Device, printer->GetDeviceName().Str());
    EXPECT_EQ(sink.printRequest.Printer.Orientation, c.passed);
    EXPECT_EQ(sink.printRequest.Orientation, c.laidOut);
  }
}

// The program's own windows: the engine's pages of the real layout over tables in the scratch
// folder, in an offscreen preview window that the job closes or that closes before the job.
TEST_F(CrystalReportTest, APreviewWindowOfTheRealLayoutClosesWithItsJob) {
  ensure_report_application();
  close_report_engine();
  engine().SetPageSink(nullptr);  // the program's windows
  engine().SetLayoutFunction(nullptr);
  ASSERT_TRUE(open_report_engine());
  ASSERT_NE(engine().PageSink(), nullptr);
  MakeItems(3);
  WriteFile("grouped.rpt", report_test::kGroupedReport);
  tCrystalReport report(Path("grouped.rpt").c_str());
  report.SetTitle("Grouped items");

  tClosedCount closed;
  const int before = OpenReportPreviewCount();
  tReportJob job = report.OpenJob(true);
  report.SetCloseCallback(job, &tClosedCount::Closed, &closed);
  ASSERT_EQ(report.Preview(job, true), job) << (view.boxes.empty() ? "" : view.boxes[0]);
  EXPECT_EQ(OpenReportPreviewCount(), before + 1);
  EXPECT_TRUE(engine().HasPreviewWindow(job));
  // The window goes first: the job hears it once, after the window is gone.
  engine().ClosePreviewWindow(job);
  spin_events();
  EXPECT_EQ(OpenReportPreviewCount(), before);
  EXPECT_EQ(closed.count, 1);
  EXPECT_TRUE(close_print_job(job));

  // The job goes first: the window closes with it and the late close reaches nobody.
  job = report.OpenJob(true);
  report.SetCloseCallback(job, &tClosedCount::Closed, &closed);
  ASSERT_EQ(report.Preview(job, true), job);
  EXPECT_TRUE(close_print_job(job));
  spin_events();
  EXPECT_EQ(OpenReportPreviewCount(), before);
  EXPECT_EQ(closed.count, 1);
  EXPECT_TRUE(view.boxes.empty());
}

// A printer with an output file: the job's pages of the real layout go into that file as vector
// PDF, on the paper of the report, instead of to a printer.
TEST_F(CrystalReportTest, APrinterWithAnOutputFilePrintsTheReportIntoThatPdf) {
  ensure_report_application();
  close_report_engine();
  engine().SetPageSink(nullptr);  // the program's windows and printers
  engine().SetLayoutFunction(nullptr);
  ASSERT_TRUE(open_report_engine());
  MakeItems(3);
  WriteFile("grouped.rpt", report_test::kGroupedReport);
  const std::string pdf = Path("printed.pdf");
  tRef<tPrinter> printer(new tPrinter);
  printer->SetOutputFile(pdf.c_str());
  tCrystalReport report(Path("grouped.rpt").c_str());
  report.SetTitle("Grouped items");
  const tReportJob job = report.OpenJob(true);
  ASSERT_NE(job, 0);
  report.SelectPrinter(job, printer.Get(), 0);
  ASSERT_TRUE(report.Print(job, true)) << (view.boxes.empty() ? "" : view.boxes[0]);
  EXPECT_FALSE(engine().IsJob(job));
  ASSERT_TRUE(std::filesystem::exists(pdf));
  if (std::system("pdftotext -v >/dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils is not installed";
  const std::string text = output_of("pdftotext '" + pdf + "' -");
  for (const char* shown : {"Items by group", "Group B", "Item A1", "Item C3"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in " << text;
  const std::string info = output_of("pdfinfo '" + pdf + "'");
  EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
  EXPECT_NE(info.find("Grouped items"), std::string::npos) << info;  // the report title
  EXPECT_TRUE(view.boxes.empty());
}

}  // namespace

}  // namespace crystal_report_test
