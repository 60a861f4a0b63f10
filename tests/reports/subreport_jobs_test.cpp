// Subreports changed through subreport jobs of their own (tables moved, sections hidden) reach the
// main job's layout, while a subreport left alone is still laid out from its file.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "reports/engine/report_jobs.h"
#include "tests/reports/recording_page_sink.h"
#include "tests/reports/report_tables_fixture.h"

namespace subreport_jobs_test {

namespace {

using report_test::tReportTablesTest;

constexpr const char* kMain = R"(table ITEMS items.dbf
section 4000 Details height=300
field 0 0 4000 280 ITEMS.NAME

section 8000 ReportFooter height=300
text 0 0 4000 280 "Footer"
subreport Changed groups.rpt
subreport Plain groups.rpt
)";

constexpr const char* kGroups = R"(table GROUPS groups.dbf
section 1000 ReportHeader height=300
text 0 0 4000 280 "Group list"

section 4000 Details height=300
field 0 0 4000 280 GROUPS.TITLE
)";

class SubreportJobsTest : public tReportTablesTest {
 protected:
  void SetUp() override {
    tReportTablesTest::SetUp();
    WriteFile("main.rpt", kMain);
    WriteFile("groups.rpt", kGroups);
    MakeTable("items.dbf", {{"NAME", 'C', 20}}, {{"Item one"}});
    // The same table in two folders, with other rows.
    MakeTable("groups.dbf", {{"TITLE", 'C', 30}}, {{"Here row"}});
    std::filesystem::create_directories(Path("other"));
    MakeTable("groups.dbf", {{"TITLE", 'C', 30}}, {{"There row"}}, Path("other"));
    engine.OpenEngine();
    engine.SetPageSink(&sink);
    job = engine.OpenJob(Path("main.rpt"));
    ASSERT_NE(job, 0) << engine.ErrorText(0);
    ASSERT_TRUE(engine.OutputToPreview(job, ""));
  }

  std::string Start() {
    EXPECT_TRUE(engine.Start(job)) << engine.ErrorText(job);
    return DumpPages(sink.previewPages);
  }

  static int Count(const std::string& text, const std::string& what) {
    int count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
  }

  tPrintJobEngine engine;
  tRecordingPageSink sink;
  tReportJob job = 0;
};

TEST_F(SubreportJobsTest, UnchangedSubreportsReadTheirOwnFile) {
  const std::string pages = Start();
  EXPECT_EQ(Count(pages, "Here row"), 2) << pages;
  EXPECT_EQ(Count(pages, "Group list"), 2) << pages;
  EXPECT_EQ(Count(pages, "There row"), 0) << pages;
}

TEST_F(SubreportJobsTest, MovedTableAndHiddenSectionOfASubreportJobReachTheLayout) {
  const tReportJob sub = engine.OpenSubreport(job, "Changed");
  ASSERT_NE(sub, 0) << engine.ErrorText(job);
  ASSERT_TRUE(engine.SetTableLocation(sub, 0, Path("other") + "/groups.dbf")) << engine.ErrorText(sub);
  ASSERT_TRUE(engine.SetSectionVisible(sub, 1000, false)) << engine.ErrorText(sub);
  ASSERT_TRUE(engine.CloseSubreport(sub));

  // The changed subreport shows the other folder's rows without its header; the one that shares
  // its file but was not changed is laid out from the file as before.
  const std::string pages = Start();
  EXPECT_EQ(Count(pages, "There row"), 1) << pages;
  EXPECT_EQ(Count(pages, "Here row"), 1) << pages;
  EXPECT_EQ(Count(pages, "Group list"), 1) << pages;
  EXPECT_EQ(Count(pages, "Item one"), 1) << pages;
}

TEST_F(SubreportJobsTest, ASubreportJobStillOpenCountsWithItsChangesAsTheyAreNow) {
  const tReportJob sub = engine.OpenSubreport(job, "Changed");
  ASSERT_NE(sub, 0) << engine.ErrorText(job);
  ASSERT_TRUE(engine.SetTableLocation(sub, 0, Path("other") + "/groups.dbf")) << engine.ErrorText(sub);
  std::string pages = Start();
  EXPECT_EQ(Count(pages, "There row"), 1) << pages;
  EXPECT_EQ(Count(pages, "Group list"), 2) << pages;

  // A later change of the same open job is seen by the next start.
  ASSERT_TRUE(engine.SetSectionVisible(sub, 1000, false)) << engine.ErrorText(sub);
  pages = Start();
  EXPECT_EQ(Count(pages, "Group list"), 1) << pages;
  EXPECT_EQ(Count(pages, "There row"), 1) << pages;

  // Closing it keeps what it changed.
  ASSERT_TRUE(engine.CloseSubreport(sub));
  pages = Start();
  EXPECT_EQ(Count(pages, "Group list"), 1) << pages;
  EXPECT_EQ(Count(pages, "There row"), 1) << pages;
}

}  // namespace

}  // namespace subreport_jobs_test
