// The job API of the report engine over definition files in a scratch folder: handles and error
// texts, table locations, formulas, sections, subreports, margins, and start into a recording
// page sink.

#include "reports/engine/report_jobs.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "gui/text/res_str.h"
#include "reports/engine/selection_formula.h"
#include "tests/reports/recording_page_sink.h"
#include "tests/reports/report_tables_fixture.h"
#include "tests/support/test_paths.h"

namespace report_jobs_test {

namespace {

using report_test::tReportTablesTest;

constexpr const char* kMainReport = R"(table ITEMS items.dbf
table DOMS DDDEFDOM.DBF /old/place
page A4 portrait
margins 1000 1100 1200 1300
formula selection {ITEMS.QTY} <> 0

section 1000 ReportHeader height=600
text 0 0 9000 400 "Items" bold
subreport Domains domains.rpt

section 4000 Details height=300
field 200 0 4000 280 ITEMS.NAME

section 8000 ReportFooter height=400
subreport Totals totals.rpt
subreport Notes domains.rpt
)";

constexpr const char* kSubreport = R"(table DOMS dddefdom.dbf /sub/old
section 4000 Details height=300
field 0 0 4000 280 DOMS.NAME
)";

class ReportJobsTest : public tReportTablesTest {
 protected:
  void SetUp() override {
    tReportTablesTest::SetUp();
    WriteFile("main.rpt", kMainReport);
    WriteFile("domains.rpt", kSubreport);
    WriteFile("totals.rpt", kSubreport);
    engine.OpenEngine();
    engine.SetPageSink(&sink);
    // One empty page per start; the real layout is exercised on its own below.
    engine.SetLayoutFunction([this](const tReportDefinition& definition, const std::string& folder,
                                    tReportPages& pages, std::string&) {
      laidOut.push_back(definition);
      layoutFolder = folder;
      pages.assign(1, tReportPage{});
      return true;
    });
  }

  tReportJob OpenMain() {
    const tReportJob job = engine.OpenJob(Path("main.rpt"));
    EXPECT_NE(job, 0) << engine.ErrorText(0);
    return job;
  }

  std::string Location(tReportJob job, int index) {
    std::string location;
    EXPECT_TRUE(engine.GetTableLocation(job, index, location)) << engine.ErrorText(job);
    return location;
  }

  tPrintJobEngine engine;
  tRecordingPageSink sink;
  std::vector<tReportDefinition> laidOut;
  std::string layoutFolder;
};

TEST_F(ReportJobsTest, HandlesAreNonZeroDistinctAndNotReusedAtOnce) {
  std::set<tReportJob> seen;
  for (int i = 0; i < 5; ++i) {
    const tReportJob job = OpenMain();
    ASSERT_NE(job, 0);
    EXPECT_TRUE(seen.insert(job).second);
    if (i % 2 == 0) {
      EXPECT_TRUE(engine.CloseJob(job));
    }
  }
  // A closed handle is not given to the next job, so a late call on it cannot reach a new job.
  const tReportJob next = OpenMain();
  EXPECT_EQ(seen.count(next), 0u);
  EXPECT_TRUE(engine.CloseJob(next));
  EXPECT_FALSE(engine.CloseJob(next));
  EXPECT_FALSE(engine.IsJob(next));
}

TEST_F(ReportJobsTest, AllSixteenBitHandlesCanBeInUseAndZeroIsNeverOne) {
  WriteFile("tiny.rpt", "section 4000 Details height=100\n");
  std::vector<bool> used(0x10000, false);
  for (int i = 0; i < 0xFFFF; ++i) {
    const tReportJob job = engine.OpenJob(Path("tiny.rpt"));
    ASSERT_NE(job, 0) << i << ": " << engine.ErrorText(0);
    ASSERT_FALSE(used[job]) << job;
    used[job] = true;
  }
  // Every handle is taken: the next open fails with a text, and a freed handle is found again.
  EXPECT_EQ(engine.OpenJob(Path("tiny.rpt")), 0);
  EXPECT_NE(engine.ErrorText(0), "");
  ASSERT_TRUE(engine.CloseJob(1234));
  EXPECT_EQ(engine.OpenJob(Path("tiny.rpt")), 1234);
}

TEST_F(ReportJobsTest, FailedOpensLeaveTheirTextAsJobZerosError) {
  struct tCase {
    const char* name;
    std::string file;
    const char* contents;  // null: no file
    const char* inText;
  };
  const std::vector<tCase> cases = {
      {"missing file", "none.rpt", nullptr, "none.rpt"},
      {"damaged file", "bad.rpt", "table ITEMS items.dbf\nsection 0 Nothing height=100\n", "line 2"},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.contents) WriteFile(c.file, c.contents);
    EXPECT_EQ(engine.OpenJob(Path(c.file)), 0);
    EXPECT_NE(engine.ErrorCode(0), 0);
    EXPECT_NE(engine.ErrorText(0).find(c.inText), std::string::npos) << engine.ErrorText(0);
  }
  // A later good open clears it; a closed engine opens nothing.
  const tReportJob job = OpenMain();
  EXPECT_EQ(engine.ErrorText(0), "");
  engine.CloseEngine();
  EXPECT_FALSE(engine.IsJob(job));
  EXPECT_EQ(engine.OpenJob(Path("main.rpt")), 0);
  EXPECT_NE(engine.ErrorText(0), "");
}

TEST_F(ReportJobsTest, CallsOnAnUnknownJobFailWithAText) {
  EXPECT_FALSE(engine.SetSelectionFormula(77, ""));
  EXPECT_FALSE(engine.Start(77));
  EXPECT_EQ(engine.TableCount(77), 0);
  EXPECT_NE(engine.ErrorText(77).find("77"), std::string::npos);
}

// The catalog's text `id` with its arguments filled in, as the user reads it.
template <class... tArgs>
std::string Catalog(std::uint32_t id, const tArgs&... args) {
  tString text;
  format_res_string(text, id, args...);
  return text.Str();
}

std::string FormulaError(const std::string& formula) {
  std::string error;
  EXPECT_FALSE(tSelectionFormula::Parse(formula, error));
  return error;
}

TEST_F(ReportJobsTest, FailingCallsGiveTheCatalogsTexts) {
  const tReportJob job = OpenMain();
  std::int16_t margins[4] = {};
  const std::string tooLong = "/" + std::string(300, 'x') + "/items.dbf";
  struct tCase {
    const char* name;
    std::function<bool()> call;  // fails
    tReportJob errorOf;          // the job whose error text tells why
    std::string expected;
  };
  const std::vector<tCase> cases = {
      {"an unknown job", [&] { return engine.SetMargins(77, 0, 0, 0, 0); }, 0, Catalog(39960, 77)},
      {"a table index past the end", [&] { return engine.SetTableLocation(job, 5, "/a/b.dbf"); }, job,
       Catalog(39963, 5)},
      {"a location too long", [&] { return engine.SetTableLocation(job, 0, tooLong); }, job,
       Catalog(39964, static_cast<int>(tooLong.size()), 255, tooLong.substr(0, 40).c_str())},
      {"a location without a file", [&] { return engine.SetTableLocation(job, 0, "/new/place/"); }, job,
       Catalog(39965, "/new/place/")},
      {"a selection formula that does not parse", [&] { return engine.SetSelectionFormula(job, "1 +"); }, job,
       Catalog(39966, FormulaError("1 +").c_str())},
      {"a second formula that does not parse", [&] { return engine.SetSecondFormula(job, "= ="); }, job,
       Catalog(39967, FormulaError("= =").c_str())},
      {"an unknown section", [&] { return engine.SetSectionVisible(job, 4321, false); }, job,
       Catalog(39968, 4321)},
      {"an unknown subreport handle",
       [&] {
         std::string name;
         return engine.GetSubreportName(job, 0x00090009, name);
       },
       job, Catalog(39969, 0x00090009)},
      {"an unknown subreport name", [&] { return engine.OpenSubreport(job, "Nowhere") != 0; }, job,
       Catalog(39970, "Nowhere")},
      {"a negative margin", [&] { return engine.SetMargins(job, -5, 0, 0, 0); }, job, Catalog(39971, -5)},
      {"a start without an output", [&] { return engine.Start(job); }, job, Catalog(39974)},
      {"margins of a closed job", [&] { return engine.GetMargins(88, margins); }, 0, Catalog(39960, 88)},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.expected.empty());
    EXPECT_FALSE(c.call());
    EXPECT_EQ(engine.ErrorText(c.errorOf), c.expected);
  }
  // Job 0's text of an unknown job is the catalog's too, read back.
  EXPECT_EQ(engine.ErrorText(99), Catalog(39960, 99));

  // Without a page sink there is neither a preview nor a printer.
  engine.SetPageSink(nullptr);
  EXPECT_FALSE(engine.OutputToPreview(job, ""));
  EXPECT_EQ(engine.ErrorText(job), Catalog(39972));
  EXPECT_FALSE(engine.OutputToPrinter(job));
  EXPECT_EQ(engine.ErrorText(job), Catalog(39973));

  // A closed engine opens no job.
  engine.CloseEngine();
  EXPECT_EQ(engine.OpenJob(Path("main.rpt")), 0);
  EXPECT_EQ(engine.ErrorText(0), Catalog(39961));
}

TEST_F(ReportJobsTest, ThePrintersOutputFileReachesThePrintRequest) {
  const tReportJob job = OpenMain();
  ASSERT_TRUE(engine.OutputToPrinter(job));
  ASSERT_TRUE(engine.SelectPrinter(job, {"drv", "Office", "lp0", 0, "/tmp/where.pdf"}));
  ASSERT_TRUE(engine.Start(job)) << engine.ErrorText(job);
  EXPECT_EQ(sink.printRequest.Printer.OutputFile, "/tmp/where.pdf");
  EXPECT_EQ(sink.printRequest.Printer.Device, "Office");
}

TEST_F(ReportJobsTest, TableLocationsAreFullPathsAndLongOnesAreRefusedNotCut) {
  const tReportJob job = OpenMain();
  ASSERT_EQ(engine.TableCount(job), 2);
  EXPECT_EQ(Location(job, 0), Folder + "/items.dbf");  // no location: the report's folder
  EXPECT_EQ(Location(job, 1), "/old/place/DDDEFDOM.DBF");

  const std::string at255 = "/" + std::string(254 - 10, 'f') + "/items.dbf";
  ASSERT_EQ(at255.size(), 255u);
  EXPECT_TRUE(engine.SetTableLocation(job, 0, at255)) << engine.ErrorText(job);
  EXPECT_EQ(Location(job, 0), at255);
  EXPECT_EQ(engine.Definition(job)->Tables[0].FileName, "items.dbf");

  struct tCase {
    const char* name;
    std::string location;
  };
  const std::vector<tCase> refused = {
      {"256 characters", "/" + std::string(255 - 10, 'g') + "/items.dbf"},
      {"a folder without a file", "/new/place/"},
  };
  for (const tCase& c : refused) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(engine.SetTableLocation(job, 0, c.location));
    EXPECT_NE(engine.ErrorText(job), "");
    EXPECT_EQ(Location(job, 0), at255);  // unchanged
  }
  EXPECT_FALSE(engine.SetTableLocation(job, 2, "/a/b.dbf"));
}

TEST_F(ReportJobsTest, SelectionFormulaIsParsedWhenSetAndABadOneIsRefused) {
  const tReportJob job = OpenMain();
  std::string text;
  ASSERT_TRUE(engine.GetSelectionFormula(job, text));
  EXPECT_EQ(text, "{ITEMS.QTY} <> 0");

  EXPECT_TRUE(engine.SetSelectionFormula(job, "{ITEMS.NAME} = 'x' or {ITEMS.QTY} = 3"));
  ASSERT_TRUE(engine.GetSelectionFormula(job, text));
  EXPECT_EQ(text, "{ITEMS.NAME} = 'x' or {ITEMS.QTY} = 3");

  for (const char* bad : {"{ITEMS.NAME = 1", "1 +", "DROP TABLE items"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(engine.SetSelectionFormula(job, bad));
    EXPECT_NE(engine.ErrorText(job), "");
    ASSERT_TRUE(engine.GetSelectionFormula(job, text));
    EXPECT_EQ(text, "{ITEMS.NAME} = 'x' or {ITEMS.QTY} = 3");
  }
  EXPECT_TRUE(engine.SetSecondFormula(job, "{ITEMS.QTY} = 3"));
  EXPECT_FALSE(engine.SetSecondFormula(job, "= ="));
}

TEST_F(ReportJobsTest, SectionsByIndexAndCodeAreHiddenAndShown) {
  const tReportJob job = OpenMain();
  ASSERT_EQ(engine.SectionCount(job), 3);
  EXPECT_EQ(engine.SectionCode(job, 0), 1000);
  EXPECT_EQ(engine.SectionCode(job, 2), 8000);
  EXPECT_EQ(engine.SectionCode(job, 3), 0);
  EXPECT_EQ(engine.SectionCode(job, -1), 0);

  EXPECT_TRUE(engine.SetSectionVisible(job, 4000, false));
  EXPECT_FALSE(engine.Definition(job)->FindSection(4000)->Visible);
  EXPECT_TRUE(engine.Definition(job)->FindSection(1000)->Visible);
  EXPECT_FALSE(engine.SetSectionVisible(job, 4001, false));
  EXPECT_NE(engine.ErrorText(job), "");

  // The layout sees the hidden section.
  ASSERT_TRUE(engine.OutputToPreview(job, "t"));
  ASSERT_TRUE(engine.Start(job)) << engine.ErrorText(job);
  ASSERT_EQ(laidOut.size(), 1u);
  EXPECT_FALSE(laidOut[0].FindSection(4000)->Visible);
  EXPECT_EQ(layoutFolder, Folder);

  EXPECT_TRUE(engine.SetSectionVisible(job, 4000, true));
  EXPECT_TRUE(engine.Definition(job)->FindSection(4000)->Visible);
}

TEST_F(ReportJobsTest, SubreportsAreFoundPerSectionAndOpenedByName) {
  const tReportJob job = OpenMain();
  EXPECT_EQ(engine.SubreportCount(job, 1000), 1);
  EXPECT_EQ(engine.SubreportCount(job, 4000), 0);
  EXPECT_EQ(engine.SubreportCount(job, 8000), 2);
  EXPECT_EQ(engine.SubreportHandle(job, 8000, 2), 0);

  std::vector<std::string> names;
  for (std::uint16_t code : {1000, 8000}) {
    for (int i = 0; i < engine.SubreportCount(job, code); ++i) {
      const std::int32_t handle = engine.SubreportHandle(job, code, i);
      EXPECT_NE(handle, 0);
      std::string name;
      EXPECT_TRUE(engine.GetSubreportName(job, handle, name));
      names.push_back(name);
    }
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Domains", "Totals", "Notes"}));
  std::string name;
  EXPECT_FALSE(engine.GetSubreportName(job, 0, name));

  EXPECT_EQ(engine.OpenSubreport(job, "Missing"), 0);
  const tReportJob sub = engine.OpenSubreport(job, "Totals");
  ASSERT_NE(sub, 0) << engine.ErrorText(job);
  EXPECT_NE(sub, job);
  EXPECT_EQ(Location(sub, 0), "/sub/old/dddefdom.dbf");
  EXPECT_TRUE(engine.SetTableLocation(sub, 0, "/sub/new/dddefdom.dbf"));
  EXPECT_TRUE(engine.CloseSubreport(sub));
  EXPECT_FALSE(engine.IsJob(sub));

  // The change stays with the report: opened again, the subreport has it; the other subreport
  // on the same file does not.
  const tReportJob again = engine.OpenSubreport(job, "Totals");
  EXPECT_EQ(Location(again, 0), "/sub/new/dddefdom.dbf");
  const tReportJob other = engine.OpenSubreport(job, "Notes");
  EXPECT_EQ(Location(other, 0), "/sub/old/dddefdom.dbf");
  // Closing the report ends its subreport jobs.
  EXPECT_TRUE(engine.CloseJob(job));
  EXPECT_FALSE(engine.IsJob(again));
  EXPECT_FALSE(engine.IsJob(other));
}

TEST_F(ReportJobsTest, MarginsAreTheFilesUnlessSetAndMinusThirtyTwoThousandKeepsThem) {
  const tReportJob job = OpenMain();
  std::int16_t margins[4] = {};
  ASSERT_TRUE(engine.GetMargins(job, margins));
  EXPECT_EQ(std::vector<std::int16_t>(margins, margins + 4),
            (std::vector<std::int16_t>{1000, 1100, 1200, 1300}));

  ASSERT_TRUE(engine.SetMargins(job, 500, kKeepMargin, 0, 32767));
  ASSERT_TRUE(engine.GetMargins(job, margins));
  EXPECT_EQ(std::vector<std::int16_t>(margins, margins + 4),
            (std::vector<std::int16_t>{500, 1100, 0, 32767}));
  // Keeping goes back to the file's own margin, not to the last one set.
  ASSERT_TRUE(engine.SetMargins(job, kKeepMargin, kKeepMargin, kKeepMargin, kKeepMargin));
  ASSERT_TRUE(engine.GetMargins(job, margins));
  EXPECT_EQ(std::vector<std::int16_t>(margins, margins + 4),
            (std::vector<std::int16_t>{1000, 1100, 1200, 1300}));

  EXPECT_FALSE(engine.SetMargins(job, -1, 0, 0, 0));
  EXPECT_NE(engine.ErrorText(job), "");
}

TEST_F(ReportJobsTest, TheShippedMarginFileGivesItsMargins) {
  const tReportJob job = engine.OpenJob(std::string(test_tables_folder()) + "/reports/margin.rpt");
  ASSERT_NE(job, 0) << engine.ErrorText(0);
  std::int16_t margins[4] = {};
  ASSERT_TRUE(engine.GetMargins(job, margins));
  EXPECT_EQ(std::vector<std::int16_t>(margins, margins + 4),
            (std::vector<std::int16_t>{1134, 1134, 1134, 1134}));
}

TEST_F(ReportJobsTest, StartNeedsAnOutputAndHandsPagesToPreviewOrPrinter) {
  const tReportJob job = OpenMain();
  EXPECT_FALSE(engine.Start(job));
  EXPECT_NE(engine.ErrorText(job), "");

  ASSERT_TRUE(engine.OutputToPrinter(job));
  tReportPrinterChoice printer{"drv", "Office", "lp0", 2, ""};
  ASSERT_TRUE(engine.SelectPrinter(job, printer));
  ASSERT_TRUE(engine.SetReportTitle(job, "Title"));
  ASSERT_TRUE(engine.Start(job)) << engine.ErrorText(job);
  EXPECT_EQ(sink.printRequest.Printer.Device, "Office");
  EXPECT_EQ(sink.printRequest.Orientation, tPaperOrientation::Landscape);
  EXPECT_EQ(sink.printRequest.Title, "Title");
  EXPECT_EQ(sink.printPages.size(), 1u);
  // Orientation 2 reaches the layout too; the job's own definition keeps its set-up.
  EXPECT_EQ(laidOut.back().Orientation, tPaperOrientation::Landscape);
  EXPECT_EQ(engine.Definition(job)->Orientation, tPaperOrientation::Portrait);

  sink.failPrint = true;
  EXPECT_FALSE(engine.Start(job));
  EXPECT_EQ(engine.ErrorText(job), "printer jammed");

  ASSERT_TRUE(engine.OutputToPreview(job, "Preview title"));
  ASSERT_TRUE(engine.SetPreviewWindowControls(job, 0x07FF));
  ASSERT_TRUE(engine.Start(job));
  EXPECT_EQ(sink.previewRequest.Title, "Title");  // the report title wins when set
  EXPECT_EQ(sink.previewRequest.WindowControls, 0x07FF);
  EXPECT_TRUE(engine.HasPreviewWindow(job));
  engine.ClosePreviewWindow(job);
  EXPECT_FALSE(engine.HasPreviewWindow(job));
}

TEST_F(ReportJobsTest, LayoutErrorsAreTheJobsErrorText) {
  engine.SetLayoutFunction(
      [](const tReportDefinition&, const std::string&, tReportPages&, std::string& error) {
        error = "table items.dbf cannot be opened";
        return false;
      });
  const tReportJob job = OpenMain();
  ASSERT_TRUE(engine.OutputToPreview(job, ""));
  EXPECT_FALSE(engine.Start(job));
  EXPECT_EQ(engine.ErrorText(job), "table items.dbf cannot be opened");
  EXPECT_TRUE(sink.windows.empty());
}

struct tEvents {
  std::vector<std::pair<std::int16_t, void*>> seen;
  static bool Record(std::int16_t event, std::int32_t, void* user) {
    static_cast<tEvents*>(user)->seen.push_back({event, user});
    return true;
  }
};

TEST_F(ReportJobsTest, PreviewClosedReachesTheCallbackOnceAndNeverAClosedJob) {
  tEvents events;
  const tReportJob job = OpenMain();
  ASSERT_TRUE(engine.SetEventSwitches(job, true));
  ASSERT_TRUE(engine.SetEventCallback(job, &tEvents::Record, &events));
  ASSERT_TRUE(engine.OutputToPreview(job, ""));
  ASSERT_TRUE(engine.Start(job));
  sink.CloseWindow(job);
  sink.CloseWindow(job);
  ASSERT_EQ(events.seen.size(), 1u);
  EXPECT_EQ(events.seen[0].first, kReportEventPreviewClosed);
  EXPECT_EQ(events.seen[0].second, &events);

  // Switched off: no event.
  const tReportJob quiet = OpenMain();
  engine.SetEventCallback(quiet, &tEvents::Record, &events);
  engine.OutputToPreview(quiet, "");
  ASSERT_TRUE(engine.Start(quiet));
  sink.CloseWindow(quiet);
  EXPECT_EQ(events.seen.size(), 1u);

  // The job is closed while its window is still up: the late close reaches nobody.
  const tReportJob gone = OpenMain();
  engine.SetEventSwitches(gone, true);
  engine.SetEventCallback(gone, &tEvents::Record, &events);
  engine.OutputToPreview(gone, "");
  ASSERT_TRUE(engine.Start(gone));
  auto late = sink.windows[gone];
  EXPECT_TRUE(engine.CloseJob(gone));
  late();
  EXPECT_EQ(events.seen.size(), 1u);
}

TEST_F(ReportJobsTest, TheRealLayoutReadsTheTablesAtTheirLocations) {
  engine.SetLayoutFunction(nullptr);
  MakeItems(2);
  WriteFile("grouped.rpt", report_test::kGroupedReport);
  const tReportJob job = engine.OpenJob(Path("grouped.rpt"));
  ASSERT_NE(job, 0) << engine.ErrorText(0);
  ASSERT_TRUE(engine.OutputToPreview(job, ""));
  ASSERT_TRUE(engine.Start(job)) << engine.ErrorText(job);
  ASSERT_FALSE(sink.previewPages.empty());
  EXPECT_NE(DumpPages(sink.previewPages).find("Item A2"), std::string::npos);

  // Moved to a folder without the tables, the start fails with the layout's text.
  ASSERT_TRUE(engine.SetTableLocation(job, 0, "/nonexistent-folder/items.dbf"));
  EXPECT_FALSE(engine.Start(job));
  EXPECT_NE(engine.ErrorText(job), "");
}

// The special fields print the job's report title (the one set, else the preview window's) and
// today's date.
TEST_F(ReportJobsTest, SpecialFieldsPrintTheJobsTitleAndThePrintDate) {
  engine.SetLayoutFunction(nullptr);  // the real layout
  WriteFile("titled.rpt", R"(section 1000 ReportHeader height=600
special 0 0 6000 300 title
special 6000 0 9000 300 date
)");
  char today[16] = {};
  const std::time_t now = std::time(nullptr);
  std::strftime(today, sizeof today, "%Y-%m-%d", std::localtime(&now));
  struct tCase {
    const char* name;
    std::string reportTitle;  // SetReportTitle's; empty: not set
    std::string windowTitle;
    std::string shown;
  };
  const std::vector<tCase> cases = {
      {"the report title", "Order model", "Window", "Order model"},
      {"no report title: the window's", "", "Window", "Window"},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    const tReportJob job = engine.OpenJob(Path("titled.rpt"));
    ASSERT_NE(job, 0) << engine.ErrorText(0);
    ASSERT_TRUE(engine.OutputToPreview(job, c.windowTitle));
    if (!c.reportTitle.empty()) {
      ASSERT_TRUE(engine.SetReportTitle(job, c.reportTitle));
    }
    ASSERT_TRUE(engine.Start(job)) << engine.ErrorText(job);
    const std::string pages = DumpPages(sink.previewPages);
    EXPECT_NE(pages.find("\"" + c.shown + "\""), std::string::npos) << pages;
    EXPECT_NE(pages.find(today), std::string::npos) << pages;
    EXPECT_TRUE(engine.CloseJob(job));
  }
}

}  // namespace

}  // namespace report_jobs_test
