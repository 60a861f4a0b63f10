// Layout of report definitions over xBase tables: grouping, joins, selection, paging, hidden
// sections, margins, subreports and the errors that stop a layout.

#include "reports/engine/report_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "reports/engine/page_model.h"
#include "tests/reports/report_tables_fixture.h"

namespace report_layout_test {

namespace {

using report_test::kGroupedReport;

// The golden files beside this source. A relative __FILE__ is relative to the build's top folder.
std::filesystem::path GoldenPath(const std::string& name) {
  std::filesystem::path source(__FILE__);
  if (source.is_relative()) source = std::filesystem::path(GRAB_FOLDER) / ".." / ".." / source;
  return source.parent_path() / "data" / name;
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The texts of every text run, page by page.
std::vector<std::string> Texts(const tReportPage& page) {
  std::vector<std::string> texts;
  for (const tPageItem& item : page.Items) {
    if (item.Kind == tPageItemKind::Text) texts.push_back(item.Text);
  }
  return texts;
}

std::vector<std::string> AllTexts(const tReportPages& pages) {
  std::vector<std::string> texts;
  for (const tReportPage& page : pages) {
    for (std::string& text : Texts(page)) texts.push_back(std::move(text));
  }
  return texts;
}

int CountOf(const std::vector<std::string>& texts, const std::string& text) {
  return static_cast<int>(std::count(texts.begin(), texts.end(), text));
}

const tPageItem* FindText(const tReportPages& pages, const std::string& text,
                          std::size_t* pageIndex = nullptr) {
  for (std::size_t p = 0; p < pages.size(); ++p) {
    for (const tPageItem& item : pages[p].Items) {
      if (item.Kind == tPageItemKind::Text && item.Text == text) {
        if (pageIndex != nullptr) *pageIndex = p;
        return &item;
      }
    }
  }
  return nullptr;
}

class ReportLayoutTest : public report_test::tReportTablesTest {
 protected:
  tReportPages Layout(const tReportDefinition& definition) {
    tReportPages pages;
    std::string error;
    tReportLayoutOptions options;
    options.DefinitionFolder = Folder;
    EXPECT_TRUE(LayoutReport(definition, options, pages, error)) << error;
    return pages;
  }
  std::string LayoutError(const tReportDefinition& definition) {
    tReportPages pages;
    std::string error;
    tReportLayoutOptions options;
    options.DefinitionFolder = Folder;
    EXPECT_FALSE(LayoutReport(definition, options, pages, error));
    EXPECT_TRUE(pages.empty());
    return error;
  }
};

TEST_F(ReportLayoutTest, GroupedReportOverTwoPagesMatchesTheGoldenDump) {
  MakeItems(40);
  const tReportPages pages = Layout(Parse(kGroupedReport));
  ASSERT_EQ(pages.size(), 2u);
  const std::string dump = DumpPages(pages);
  const std::filesystem::path golden = GoldenPath("grouped_report.txt");
  const std::string expected = ReadText(golden);
  if (dump != expected) {
    std::ofstream(std::filesystem::path(GRAB_FOLDER) / "grouped_report.actual.txt", std::ios::binary) << dump;
  }
  EXPECT_EQ(dump, expected) << "golden " << golden << "; the actual dump is in " << GRAB_FOLDER;
}

TEST_F(ReportLayoutTest, GroupsGatherTheirRecordsWithHeadersAndFootersInOrder) {
  MakeItems(40);
  const tReportPages pages = Layout(Parse(kGroupedReport));
  const std::vector<std::string> texts = AllTexts(pages);
  // Each group's title once (from the joined table), its 40 records after it, before the next.
  for (const std::string group : {"A", "B", "C"}) {
    EXPECT_EQ(CountOf(texts, "Group " + group), 1) << group;
    const auto title = std::find(texts.begin(), texts.end(), "Group " + group);
    const auto first = std::find(texts.begin(), texts.end(), "Item " + group + "1");
    const auto last = std::find(texts.begin(), texts.end(), "Item " + group + "40");
    EXPECT_LT(title, first);
    EXPECT_LT(first, last);
  }
  EXPECT_LT(std::find(texts.begin(), texts.end(), "Item A40"),
            std::find(texts.begin(), texts.end(), "Group B"));
  // The page header opens every page, the report header follows it on the first page only; the
  // report footer is last; the page footer on every page.
  EXPECT_EQ(Texts(pages.front()).front(), "Name");
  EXPECT_EQ(Texts(pages.back()).front(), "Name");
  EXPECT_EQ(Texts(pages.front())[2], "Items by group");
  EXPECT_EQ(CountOf(texts, "Items by group"), 1);
  EXPECT_EQ(CountOf(texts, "Name"), 2);
  EXPECT_EQ(CountOf(texts, "Item list"), 2);
  EXPECT_EQ(CountOf(Texts(pages.back()), "End of list"), 1);
  // Numbers without their padding.
  EXPECT_EQ(CountOf(texts, "400"), 3);
}

TEST_F(ReportLayoutTest, PageHeaderShowsThePagesFirstRecordAndPageFooterItsLast) {
  MakeItems(40);
  std::string text = kGroupedReport;
  text.replace(text.find("line 0 330 9000 330 pen=15"), 26,
               "line 0 330 9000 330 pen=15\nfield 6000 0 9000 300 ITEMS.NAME");
  text.replace(text.find("\"Item list\" size=8 align=center"), 31,
               "\"Item list\" size=8 align=center\nfield 6000 0 9000 280 ITEMS.NAME");
  const tReportPages pages = Layout(Parse(text));
  ASSERT_EQ(pages.size(), 2u);
  struct tCase {
    std::size_t Page;
    std::int32_t Top;  // of the field
    const char* Text;
  };
  const std::vector<tCase> cases = {
      {0, 720, "Item A1"},  // above the report header
      {0, 16838 - 720 - 300, "Item B26"},
      {1, 720, "Item B27"},
      {1, 16838 - 720 - 300, "Item C40"},
  };
  for (const tCase& c : cases) {
    std::string shown = "<none>";
    for (const tPageItem& item : pages[c.Page].Items) {
      if (item.Left == 720 + 6000 && item.Top == c.Top) shown = item.Text;
    }
    EXPECT_EQ(shown, c.Text) << "page " << c.Page + 1 << " at " << c.Top;
  }
}

TEST_F(ReportLayoutTest, ItemsStayInsideThePrintableAreaForEveryMargin) {
  MakeItems(40);
  struct tCase {
    tReportMargins Margins;
    tPaperOrientation Orientation;
    std::size_t Pages;
  };
  const std::vector<tCase> cases = {
      {{720, 720, 720, 720}, tPaperOrientation::Portrait, 2},
      {{1440, 2880, 720, 720}, tPaperOrientation::Portrait, 2},
      {{720, 720, 4000, 4000}, tPaperOrientation::Portrait, 4},
      {{720, 720, 720, 720}, tPaperOrientation::Landscape, 3},
  };
  for (const tCase& c : cases) {
    tReportDefinition definition = Parse(kGroupedReport);
    definition.Margins = c.Margins;
    definition.Orientation = c.Orientation;
    const tReportPages pages = Layout(definition);
    EXPECT_EQ(pages.size(), c.Pages) << c.Margins.Left << " " << c.Margins.Top;
    for (const tReportPage& page : pages) {
      EXPECT_EQ(page.Margins, c.Margins);
      EXPECT_EQ(page.WidthTwips > page.HeightTwips, c.Orientation == tPaperOrientation::Landscape);
      for (const tPageItem& item : page.Items) {
        EXPECT_GE(item.Left, c.Margins.Left);
        EXPECT_GE(item.Top, c.Margins.Top);
        EXPECT_LE(item.Bottom, page.HeightTwips - c.Margins.Bottom) << item.Text;
      }
    }
    // The first item sits at the top-left corner of the printable area.
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pages[0].Items[0].Left, c.Margins.Left);
    EXPECT_EQ(pages[0].Items[0].Top, c.Margins.Top);
    // The page footer sits at the bottom of the printable area.
    const tPageItem* footer = FindText(pages, "Item list");
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->Top, pages[0].HeightTwips - c.Margins.Bottom - 300);
  }
}

TEST_F(ReportLayoutTest, HiddenSectionsAreLeftOutAndTakeNoRoom) {
  MakeItems(2);
  struct tCase {
    std::uint16_t Code;
    const char* GoneText;
  };
  const std::vector<tCase> cases = {
      {tReportSectionCode::kReportHeader, "Items by group"},
      {tReportSectionCode::kPageHeader, "Name"},
      {tReportSectionCode::kGroupHeader + 1, "Group A"},
      {tReportSectionCode::kDetails, "Item A1"},
      {tReportSectionCode::kPageFooter, "Item list"},
      {tReportSectionCode::kReportFooter, "End of list"},
  };
  const tReportPages shown = Layout(Parse(kGroupedReport));
  const tPageItem* shownEnd = FindText(shown, "End of list");
  ASSERT_NE(shownEnd, nullptr);
  for (const tCase& c : cases) {
    tReportDefinition definition = Parse(kGroupedReport);
    tReportSection* section = definition.FindSection(c.Code);
    ASSERT_NE(section, nullptr);
    section->Visible = false;
    const tReportPages pages = Layout(definition);
    const std::vector<std::string> texts = AllTexts(pages);
    EXPECT_EQ(CountOf(texts, c.GoneText), 0) << c.Code;
    const tPageItem* end = FindText(pages, "End of list");
    if (end != nullptr && c.Code != tReportSectionCode::kPageFooter) {
      EXPECT_LT(end->Top, shownEnd->Top) << c.Code << ": the sections after it moved up";
    }
  }
  // Hidden in the file, the same.
  std::string text = kGroupedReport;
  text.replace(text.find("GroupHeader1 height=360"), 23, "GroupHeader1 height=360 hidden");
  EXPECT_EQ(CountOf(AllTexts(Layout(Parse(text))), "Group A"), 0);
}

TEST_F(ReportLayoutTest, SelectionFormulaKeepsTheSelectedRecords) {
  MakeItems(3);
  struct tCase {
    const char* Formula;
    std::vector<std::string> Titles;
    int Records;
  };
  const std::vector<tCase> cases = {
      {"{ITEMS.GROUP} <> 'B'", {"Group A", "Group C"}, 6},
      {"{ITEMS.QTY} = 20 OR {GROUPS.TITLE} = 'Group C'", {"Group A", "Group B", "Group C"}, 5},
      {"{ITEMS.GROUP} = 'Z'", {}, 0},
  };
  for (const tCase& c : cases) {
    const tReportPages pages =
        Layout(Parse(std::string(kGroupedReport) + "formula selection " + c.Formula + "\n"));
    const std::vector<std::string> texts = AllTexts(pages);
    std::vector<std::string> titles;
    int records = 0;
    for (const std::string& t : texts) {
      if (t.starts_with("Group ")) titles.push_back(t);
      if (t.starts_with("Item ") && t != "Item list") ++records;
    }
    EXPECT_EQ(titles, c.Titles) << c.Formula;
    EXPECT_EQ(records, c.Records) << c.Formula;
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(CountOf(texts, "End of list"), 1) << "a report without records still has its header and footer";
  }
}

TEST_F(ReportLayoutTest, JoinsRepeatARecordPerMatchAndKeepRecordsWithoutOne) {
  MakeTable("items.dbf", {{"GROUP", 'C', 10}, {"NAME", 'C', 20}, {"QTY", 'N', 5}},
            {{"A", "First", "1"}, {"Q", "Lonely", "2"}});
  MakeTable("groups.dbf", {{"CODE", 'C', 10}, {"TITLE", 'C', 30}}, {{"A", "Alpha"}, {"A", "Again"}});
  const tReportPages pages = Layout(Parse(R"(table ITEMS items.dbf
table GROUPS groups.dbf
join ITEMS.GROUP GROUPS.CODE
section 4000 Details height=200
field 0 0 2000 180 ITEMS.NAME
field 2000 0 4000 180 GROUPS.TITLE
)"));
  EXPECT_EQ(AllTexts(pages), (std::vector<std::string>{"First", "Alpha", "First", "Again", "Lonely", ""}));
}

TEST_F(ReportLayoutTest, DeletedRecordsAreNotLaidOut) {
  MakeTable("items.dbf", {{"GROUP", 'C', 10}, {"NAME", 'C', 20}, {"QTY", 'N', 5}},
            {{"A", "Kept", "1"}, {"A", "Deleted", "2"}, {"A", "Also kept", "3"}});
  {
    tRef<tTableDescr> table(new tTableDescr(Path("items.dbf").c_str(), true, false));
    ASSERT_TRUE(table->IsOpen());
    ASSERT_TRUE(table->DeleteAt(table->Skip(table->First(), 1)));
    ASSERT_TRUE(table->Close());
  }
  const tReportPages pages = Layout(
      Parse("table ITEMS items.dbf\nsection 4000 Details height=200\nfield 0 0 2000 180 ITEMS.NAME\n"));
  EXPECT_EQ(AllTexts(pages), (std::vector<std::string>{"Kept", "Also kept"}));
}

TEST_F(ReportLayoutTest, SubreportIsLaidOutInPlaceFromItsOwnTables) {
  MakeItems(2);
  const std::string subFolder = Path("sub");
  std::filesystem::create_directories(subFolder);
  MakeTable("notes.dbf", {{"TEXT", 'C', 20}}, {{"Note one"}, {"Note two"}}, subFolder);
  WriteFile("sub/notes.rpt", R"(table NOTES notes.dbf
section 2000 PageHeader height=300
text 0 0 2000 280 "Never in a subreport"
section 4000 Details height=250
field 100 0 3000 240 NOTES.TEXT
)");
  std::string text = kGroupedReport;
  text.replace(text.find("section 8000 ReportFooter height=400"), 36,
               "section 8000 ReportFooter height=400\nsubreport Notes sub/notes.rpt");
  const tReportPages pages = Layout(Parse(text));
  std::vector<std::string> texts = AllTexts(pages);
  ASSERT_EQ(texts.back(), "Item list");  // the page footer is placed when its page is done
  texts.pop_back();
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ((std::vector<std::string>(texts.end() - 3, texts.end())),
            (std::vector<std::string>{"End of list", "Note one", "Note two"}));
  EXPECT_EQ(CountOf(texts, "Never in a subreport"), 0);
  const tPageItem* end = FindText(pages, "End of list");
  const tPageItem* note = FindText(pages, "Note one");
  ASSERT_NE(end, nullptr);
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->Top, end->Top - 40 + 400) << "right below its section";
  EXPECT_EQ(note->Left, 720 + 100);

  // In the report header, the subreport follows the report header's own items, below the page
  // header.
  std::string inHeader = kGroupedReport;
  inHeader.replace(inHeader.find("section 2000 PageHeader"), 23,
                   "subreport Notes sub/notes.rpt\nsection 2000 PageHeader");
  const std::vector<std::string> headTexts = AllTexts(Layout(Parse(inHeader)));
  ASSERT_GE(headTexts.size(), 5u);
  EXPECT_EQ((std::vector<std::string>(headTexts.begin(), headTexts.begin() + 5)),
            (std::vector<std::string>{"Name", "Quantity", "Items by group", "Note one", "Note two"}));
}

TEST_F(ReportLayoutTest, ErrorsStopTheLayoutWithATextThatNamesTheCause) {
  MakeItems(2);
  WriteFile("self.rpt", "table ITEMS items.dbf\nsection 4000 Details height=200\nsubreport Self self.rpt\n");
  struct tCase {
    std::string Text;
    std::string Expected;  // part of the error text
  };
  const std::vector<tCase> cases = {
      {"table ITEMS missing.dbf\nsection 4000 Details height=200\n", "cannot open"},
      {"table ITEMS ../items.dbf\nsection 4000 Details height=200\n", "not a plain file name"},
      {"table ITEMS items.dbf\nsection 4000 Details height=200\nfield 0 0 10 10 ITEMS.NOPE\n", "ITEMS.NOPE"},
      {"table ITEMS items.dbf\ngroup ITEMS.NOPE\n", "ITEMS.NOPE"},
      {"table ITEMS items.dbf\nsection 4000 Details height=20000\n", "taller"},
      {"table ITEMS items.dbf\nmargins 6000 6000 8000 8900\nsection 4000 Details height=200\n",
       "no printable area"},
      {"table ITEMS items.dbf\nsection 4000 Details height=200\nsubreport Gone gone.rpt\n", "Gone"},
      {"table ITEMS items.dbf\nsection 4000 Details height=200\nsubreport Self self.rpt\n",
       "contains itself"},
  };
  for (const tCase& c : cases) {
    tReportDefinition definition;
    std::string parseError;
    ASSERT_TRUE(ParseReportDefinition(c.Text, definition, parseError)) << c.Text << parseError;
    const std::string error = LayoutError(definition);
    EXPECT_NE(error.find(c.Expected), std::string::npos) << c.Text << " gave: " << error;
  }
  // A formula changed after reading (as the job API may) that does not parse.
  tReportDefinition definition = Parse("table ITEMS items.dbf\nsection 4000 Details height=200\n");
  definition.Formulas.push_back({"selection", "{ITEMS.NAME} = "});
  EXPECT_NE(LayoutError(definition).find("selection formula"), std::string::npos);
}

TEST(PageModelTest, DumpQuotesTextsSoEveryItemStaysOnOneLine) {
  tReportPage page;
  page.WidthTwips = 100;
  page.HeightTwips = 200;
  tPageItem text;
  text.Text = "say \"hi\"\\\nnext";
  page.Items.push_back(text);
  tPageItem picture;
  picture.Kind = tPageItemKind::Picture;
  picture.PicturePath = "logo.png";
  page.Items.push_back(picture);
  EXPECT_EQ(DumpPages({page}),
            "page 1 100x200 margins 720,720,720,720\n"
            "  text 0,0-0,0 \"Arial\" 10 regular left \"say \\\"hi\\\"\\\\\\x0anext\"\n"
            "  picture 0,0-0,0 \"logo.png\"\n");
}

TEST(PageModelTest, PaperSizesFollowTheOrientation) {
  struct tCase {
    tPaperSize Paper;
    tPaperOrientation Orientation;
    std::int32_t Width;
    std::int32_t Height;
  };
  const std::vector<tCase> cases = {
      {tPaperSize::A4, tPaperOrientation::Portrait, 11906, 16838},
      {tPaperSize::A4, tPaperOrientation::Landscape, 16838, 11906},
      {tPaperSize::Letter, tPaperOrientation::Portrait, 12240, 15840},
      {tPaperSize::Letter, tPaperOrientation::Landscape, 15840, 12240},
  };
  for (const tCase& c : cases) {
    std::int32_t width = 0;
    std::int32_t height = 0;
    PaperTwips(c.Paper, c.Orientation, width, height);
    EXPECT_EQ(width, c.Width);
    EXPECT_EQ(height, c.Height);
  }
}

}  // namespace

}  // namespace report_layout_test
