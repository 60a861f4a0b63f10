// Layout features the program's documentation reports rely on: subreports linked to the record
// that places them, fields that grow with long values and split over pages, page numbers and the
// job's title and date, group headers repeated on continued pages, subreports hidden when empty,
// clip rectangles, value formats and pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <tuple>

#include "reports/engine/page_model.h"
#include "reports/engine/report_layout.h"
#include "tests/reports/report_tables_fixture.h"

namespace report_documentation_layout_test {

namespace {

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

const tPageItem* FindText(const tReportPage& page, const std::string& text) {
  for (const tPageItem& item : page.Items) {
    if (item.Kind == tPageItemKind::Text && item.Text == text) return &item;
  }
  return nullptr;
}

class DocumentationLayoutTest : public report_test::tReportTablesTest {
 protected:
  tReportLayoutOptions Options() const {
    tReportLayoutOptions options;
    options.DefinitionFolder = Folder;
    options.PrintDate = "2026-12-20";
    return options;
  }
  tReportPages Layout(const std::string& text, tReportLayoutOptions options) {
    tReportPages pages;
    std::string error;
    EXPECT_TRUE(LayoutReport(Parse(text), options, pages, error)) << error;
    return pages;
  }
  tReportPages Layout(const std::string& text) { return Layout(text, Options()); }
  std::string LayoutError(const std::string& text) {
    tReportPages pages;
    std::string error;
    EXPECT_FALSE(LayoutReport(Parse(text), Options(), pages, error));
    EXPECT_TRUE(pages.empty());
    return error;
  }

  // ENT: three entities; FLD: their fields in mixed record order, none for "Empty".
  void MakeEntities() {
    MakeTable("ent.dbf", {{"NAME", 'C', 20}}, {{"Customer"}, {"Empty"}, {"Order"}});
    MakeTable(
        "fld.dbf", {{"ENT", 'C', 20}, {"NAME", 'C', 20}},
        {{"Order", "ORDER_NO"}, {"Customer", "CUST_NO"}, {"Order", "ORDER_DATE"}, {"Customer", "CUST_NAME"}});
    WriteFile("fields.rpt",
              "table FLD fld.dbf\n"
              "section 1000 Heading height=200\n"
              "text 0 0 2000 200 \"Fields:\"\n"
              "section 4000 Details height=200\n"
              "field 200 0 3000 200 FLD.NAME\n");
  }
};

constexpr const char* kEntitiesReport =
    "table ENT ent.dbf\n"
    "section 4000 Details height=240\n"
    "field 0 0 3000 240 ENT.NAME bold\n"
    "subreport \"Entity fields.rpt\" fields.rpt link=FLD.ENT=ENT.NAME\n";

TEST_F(DocumentationLayoutTest, LinkedSubreportShowsOnlyTheFieldsOfItsEntity) {
  MakeEntities();
  EXPECT_EQ(AllTexts(Layout(kEntitiesReport)),
            (std::vector<std::string>{"Customer", "Fields:", "CUST_NO", "CUST_NAME", "Empty",
                                      "Fields:", "Order", "Fields:", "ORDER_NO", "ORDER_DATE"}));

  // The job's own selection of the subreport (found by its name in any case) applies on top.
  tReportLayoutOptions options = Options();
  tReportDefinition changed = Parse(
      "table FLD fld.dbf\nformula selection {FLD.NAME} <> 'CUST_NAME'\nsection 4000 Details height=200\n"
      "field 200 0 3000 200 FLD.NAME\n");
  options.Subreports["ENTITY FIELDS.RPT"] = changed;
  EXPECT_EQ(AllTexts(Layout(kEntitiesReport, options)),
            (std::vector<std::string>{"Customer", "CUST_NO", "Empty", "Order", "ORDER_NO", "ORDER_DATE"}));

  // Without a link every entity shows every field.
  std::string unlinked = kEntitiesReport;
  unlinked.erase(unlinked.find(" link="));
  unlinked += "\n";
  EXPECT_EQ(CountOf(AllTexts(Layout(unlinked)), "CUST_NO"), 3);
}

// A subreport of a subreport linked on two fields: each field of each entity shows its own notes.
TEST_F(DocumentationLayoutTest, NestedSubreportLinksOnSeveralFields) {
  MakeEntities();
  MakeTable("note.dbf", {{"ENT", 'C', 20}, {"FLD", 'C', 20}, {"TEXT", 'C', 30}},
            {{"Order", "CUST_NO", "wrong entity"},
             {"Customer", "CUST_NO", "number note"},
             {"Order", "ORDER_NO", "order note"},
             {"Customer", "CUST_NO", "second number note"}});
  WriteFile("fields.rpt",
            "table FLD fld.dbf\n"
            "section 4000 Details height=200\n"
            "field 200 0 3000 200 FLD.NAME\n"
            "subreport Notes notes.rpt link=NOTE.ENT=FLD.ENT link=NOTE.FLD=FLD.NAME\n");
  WriteFile("notes.rpt",
            "table NOTE note.dbf\nsection 4000 Details height=200\nfield 400 0 3000 200 NOTE.TEXT\n");
  EXPECT_EQ(AllTexts(Layout(kEntitiesReport)),
            (std::vector<std::string>{"Customer", "CUST_NO", "number note", "second number note", "CUST_NAME",
                                      "Empty", "Order", "ORDER_NO", "order note", "ORDER_DATE"}));
}

TEST_F(DocumentationLayoutTest, EmptySubreportTakesNoSpaceWhenItSaysSo) {
  MakeEntities();
  WriteFile("fields.rpt",
            "table FLD fld.dbf\n"
            "when_empty hide\n"
            "section 1000 Heading height=200\n"
            "text 0 0 2000 200 \"Fields:\"\n"
            "section 4000 Details height=200\n"
            "field 200 0 3000 200 FLD.NAME\n");
  const tReportPages pages = Layout(kEntitiesReport);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(AllTexts(pages), (std::vector<std::string>{"Customer", "Fields:", "CUST_NO", "CUST_NAME", "Empty",
                                                       "Order", "Fields:", "ORDER_NO", "ORDER_DATE"}));
  const tPageItem* empty = FindText(pages[0], "Empty");
  const tPageItem* order = FindText(pages[0], "Order");
  ASSERT_NE(empty, nullptr);
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(order->Top, empty->Top + 240) << "nothing between an entity without fields and the next";
}

TEST_F(DocumentationLayoutTest, LinksNamingUnknownFieldsStopTheLayout) {
  MakeEntities();
  struct tCase {
    const char* Link;
    const char* Expected;  // part of the error text
  };
  const std::vector<tCase> cases = {
      {"link=FLD.NOPE=ENT.NAME", "unknown field FLD.NOPE"},
      {"link=FLD.ENT=ENT.NOPE", "unknown field ENT.NOPE"},
      {"link=OTHER.ENT=ENT.NAME", "unknown field OTHER.ENT"},
  };
  for (const tCase& c : cases) {
    std::string text = kEntitiesReport;
    text.replace(text.find("link=FLD.ENT=ENT.NAME"), 21, c.Link);
    const std::string error = LayoutError(text);
    EXPECT_NE(error.find(c.Expected), std::string::npos) << c.Link << " gave: " << error;
    EXPECT_NE(error.find("Entity fields.rpt"), std::string::npos) << error;
  }
}

// A report over a table with a memo: the page holds 2358 twips (nine lines of 10 points) between its
// page header and footer.
constexpr const char* kNotesReport =
    "table NOTE note.dbf\n"
    "margins 1000 1000 6000 8000\n"
    "section 2000 PageHeader height=240\n"
    "text 0 0 4000 240 \"Notes\" bold\n"
    "section 4000 Details height=300\n"
    "field 0 0 1500 240 NOTE.NAME\n"
    "field 1500 0 6000 240 NOTE.TEXT grow\n"
    "line 0 280 6000 280\n"
    "section 7000 PageFooter height=240\n"
    "special 0 0 4000 240 page align=right\n";

TEST_F(DocumentationLayoutTest, GrowingMemoWrapsAndTheSectionGrows) {
  const std::string memo =
      "The customer pays within thirty days of the invoice date.\nSecond paragraph kept on its own line.";
  MakeTable("note.dbf", {{"NAME", 'C', 10}, {"TEXT", 'M', 10}},
            {{"Short", "One line"}, {"Long", memo}, {"After", ""}});
  const tReportPages pages = Layout(kNotesReport);
  ASSERT_EQ(pages.size(), 1u);
  std::vector<const tPageItem*> lines;
  for (const tPageItem& item : pages[0].Items) {
    if (item.Kind == tPageItemKind::Text && item.Left == 1000 + 1500) lines.push_back(&item);
  }
  ASSERT_GE(lines.size(), 5u);  // "One line", at least three wrapped lines of the memo, ""
  EXPECT_EQ(lines[0]->Text, "One line");
  std::string rejoined;
  const std::int32_t width = 6000 - 1500;
  std::size_t memoLines = 0;
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    const tPageItem& line = *lines[i];
    EXPECT_LE(TextWidthTwips(line.Text, "Arial", 10), width) << line.Text;
    EXPECT_EQ(line.Bottom - line.Top, LineHeightTwips(10));
    if (i > 1) {
      EXPECT_EQ(line.Top, lines[i - 1]->Bottom) << "lines follow each other";
    }
    rejoined += (rejoined.empty() ? "" : " ") + line.Text;
    ++memoLines;
  }
  EXPECT_GE(memoLines, 3u);
  EXPECT_EQ(lines[lines.size() - 2]->Text, "Second paragraph kept on its own line.");
  std::string flat = memo;
  std::replace(flat.begin(), flat.end(), '\n', ' ');
  EXPECT_EQ(rejoined, flat) << "every word printed once, in order";

  // The line below the memo and the next record move down by the extra lines.
  const std::int32_t extra = static_cast<std::int32_t>(memoLines) * LineHeightTwips(10) - 240;
  const tPageItem* longName = FindText(pages[0], "Long");
  const tPageItem* after = FindText(pages[0], "After");
  ASSERT_NE(longName, nullptr);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->Top, longName->Top + 300 + extra);
  bool lineMoved = false;
  for (const tPageItem& item : pages[0].Items) {
    if (item.Kind == tPageItemKind::Line && item.Top == longName->Top + 280 + extra) lineMoved = true;
  }
  EXPECT_TRUE(lineMoved);
}

TEST_F(DocumentationLayoutTest, MemoTallerThanAPageSplitsBetweenItsLinesOverTwoPages) {
  std::string memo;
  for (int i = 1; i <= 15; ++i) memo += "Line " + std::to_string(i) + (i < 15 ? "\n" : "");
  MakeTable("note.dbf", {{"NAME", 'C', 10}, {"TEXT", 'M', 10}}, {{"First", "Short"}, {"Long", memo}});
  const tReportPages pages = Layout(kNotesReport);
  ASSERT_EQ(pages.size(), 2u);
  const std::string dump = DumpPages(pages);
  const std::filesystem::path golden = GoldenPath("grown_memo_report.txt");
  const std::string expected = ReadText(golden);
  if (dump != expected) {
    std::ofstream(std::filesystem::path(GRAB_FOLDER) / "grown_memo_report.actual.txt", std::ios::binary)
        << dump;
  }
  EXPECT_EQ(dump, expected) << "golden " << golden << "; the actual dump is in " << GRAB_FOLDER;
  // No text crosses the page footer, and every memo line is printed once.
  for (const tReportPage& page : pages) {
    for (const tPageItem& item : page.Items) {
      if (item.Kind == tPageItemKind::Text && item.Text != "1" && item.Text != "2") {
        EXPECT_LE(item.Bottom, page.HeightTwips - 8000 - 240) << item.Text;
      }
    }
  }
  const std::vector<std::string> texts = AllTexts(pages);
  for (int i = 1; i <= 15; ++i) EXPECT_EQ(CountOf(texts, "Line " + std::to_string(i)), 1) << i;
}

TEST_F(DocumentationLayoutTest, SingleLineTallerThanThePageIsRefused) {
  MakeTable("note.dbf", {{"NAME", 'C', 10}, {"TEXT", 'M', 10}}, {{"Long", "a b"}});
  const std::string error = LayoutError(
      "table NOTE note.dbf\nmargins 1000 1000 6000 8000\nsection 4000 Details height=300\n"
      "field 0 0 1500 240 NOTE.TEXT grow size=200\n");
  EXPECT_NE(error.find("has a line that does not fit"), std::string::npos) << error;
}

TEST_F(DocumentationLayoutTest, SpecialsShowPageNumbersTitleAndDate) {
  MakeItems(40);  // 120 records of 300 twips, 49 to a page: three pages
  const std::string text =
      "table ITEMS items.dbf\n"
      "section 2000 PageHeader height=300\n"
      "special 0 0 4000 280 title bold\n"
      "special 4000 0 8000 280 date align=right\n"
      "section 4000 Details height=300\n"
      "field 0 0 4000 280 ITEMS.NAME\n"
      "section 7000 PageFooter height=300\n"
      "text 0 0 1000 280 \"Page\"\n"
      "special 1000 0 2000 280 page\n"
      "text 2000 0 3000 280 \"of\"\n"
      "special 3000 0 4000 280 pages\n";
  tReportLayoutOptions options = Options();
  options.Title = "Order model";
  const tReportPages pages = Layout(text, options);
  ASSERT_EQ(pages.size(), 3u);
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const std::vector<std::string> texts = Texts(pages[p]);
    ASSERT_GE(texts.size(), 6u);
    EXPECT_EQ(texts[0], "Order model");
    EXPECT_EQ(texts[1], "2026-12-20");
    EXPECT_EQ((std::vector<std::string>(texts.end() - 4, texts.end())),
              (std::vector<std::string>{"Page", std::to_string(p + 1), "of", "3"}));
  }

  // No title set: empty; no print date: today as yyyy-mm-dd.
  options.Title.clear();
  options.PrintDate.clear();
  const tReportPages today = Layout(text, options);
  ASSERT_FALSE(today.empty());
  const std::vector<std::string> texts = Texts(today[0]);
  EXPECT_EQ(texts[0], "");
  EXPECT_TRUE(std::regex_match(texts[1], std::regex("20[0-9]{2}-[01][0-9]-[0-3][0-9]"))) << texts[1];
}

TEST_F(DocumentationLayoutTest, RepeatedGroupHeaderOpensEachPageItsGroupContinuesOn) {
  MakeItems(20, {"A", "B"});  // 20 records per group, 16 bands to a page
  const std::string text =
      "table ITEMS items.dbf\n"
      "group ITEMS.GROUP\n"
      "margins 720 720 720 11000\n"
      "section 2000 PageHeader height=300\n"
      "text 0 0 4000 280 \"Items\"\n"
      "section 3001 GroupHeader1 height=300 repeat\n"
      "field 0 0 4000 280 ITEMS.GROUP bold\n"
      "section 4000 Details height=300\n"
      "field 200 0 4000 280 ITEMS.NAME\n";
  const tReportPages pages = Layout(text);
  ASSERT_GE(pages.size(), 3u);
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const std::vector<std::string> texts = Texts(pages[p]);
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[0], "Items");
    // Every page starts with the header of the group its first record belongs to.
    const std::string& first = texts[2];
    ASSERT_EQ(first.rfind("Item ", 0), 0u) << first;
    EXPECT_EQ(texts[1], first.substr(5, 1)) << "page " << p + 1;
  }
  const std::vector<std::string> all = AllTexts(pages);
  EXPECT_EQ(CountOf(all, "A") + CountOf(all, "B"), static_cast<int>(pages.size()) + 1)
      << "once per page, and once more where group B starts inside a page";

  // Without `repeat` the header prints once per group.
  std::string once = text;
  once.erase(once.find(" repeat"), 7);
  const std::vector<std::string> plain = AllTexts(Layout(once));
  EXPECT_EQ(CountOf(plain, "A"), 1);
  EXPECT_EQ(CountOf(plain, "B"), 1);
}

TEST_F(DocumentationLayoutTest, EveryTextRunCarriesItsClipRectangle) {
  MakeTable("note.dbf", {{"NAME", 'C', 60}, {"TEXT", 'M', 10}},
            {{"A_VERY_LONG_FIELD_NAME_THAT_NEVER_FITS_ITS_COLUMN", "word word word word word word word"}});
  const tReportPages pages = Layout(
      "table NOTE note.dbf\n"
      "section 4000 Details height=240\n"
      "field 0 0 600 240 NOTE.NAME\n"
      "field 600 0 1400 240 NOTE.TEXT grow\n"
      "text 1400 0 1600 240 \"fixed text wider than its box\"\n");
  ASSERT_EQ(pages.size(), 1u);
  int runs = 0;
  for (const tPageItem& item : pages[0].Items) {
    if (item.Kind != tPageItemKind::Text) continue;
    ++runs;
    EXPECT_LT(item.ClipLeft, item.ClipRight) << item.Text;
    EXPECT_LT(item.ClipTop, item.ClipBottom) << item.Text;
    EXPECT_EQ(item.ClipLeft, item.Left) << item.Text;
    EXPECT_EQ(item.ClipRight, item.Right) << item.Text;
    EXPECT_EQ(item.ClipTop, item.Top) << item.Text;
    EXPECT_EQ(item.ClipBottom, item.Bottom) << item.Text;
  }
  EXPECT_GE(runs, 4);  // the name, two or more wrapped lines, the fixed text
  const tPageItem* name = FindText(pages[0], "A_VERY_LONG_FIELD_NAME_THAT_NEVER_FITS_ITS_COLUMN");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->ClipRight, 720 + 600) << "a value wider than its rectangle is cut at its right edge";
  EXPECT_GT(TextWidthTwips(name->Text, "Arial", 10), 600);
  // A word wider than a grown field's rectangle is broken inside; no line is wider than the field.
  MakeTable("word.dbf", {{"TEXT", 'M', 10}}, {{"Supercalifragilisticexpialidocious"}});
  const tReportPages broken =
      Layout("table W word.dbf\nsection 4000 Details height=240\nfield 0 0 700 240 W.TEXT grow\n");
  ASSERT_EQ(broken.size(), 1u);
  std::string joined;
  for (const std::string& text : Texts(broken[0])) {
    EXPECT_LE(TextWidthTwips(text, "Arial", 10), 700) << text;
    joined += text;
  }
  EXPECT_EQ(joined, "Supercalifragilisticexpialidocious");
}

TEST_F(DocumentationLayoutTest, ValuesPrintInTheirFormats) {
  MakeTable("val.dbf",
            {{"DAY", 'D', 8}, {"FLAG", 'L', 1}, {"QTY", 'N', 8}, {"NAME", 'C', 20}, {"NOTES", 'M', 10}},
            {{"20261220", "T", "42", "Padded", "first line\nsecond line"}, {"", "F", "-3", "", ""}});
  const std::string text =
      "table V val.dbf\n"
      "section 4000 Details height=240\n"
      "field 0 0 1400 240 V.DAY\n"
      "field 1400 0 2000 240 V.FLAG\n"
      "field 2000 0 2600 240 V.FLAG true=\"Not null\" false=Null\n"
      "field 2600 0 3400 240 V.QTY align=right\n"
      "field 3400 0 5000 240 V.NAME\n"
      "field 5000 0 9000 240 V.NOTES\n";
  const tReportPages pages = Layout(text);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(Texts(pages[0]),
            (std::vector<std::string>{"2026-12-20", "Yes", "Not null", "42", "Padded",
                                      "first line second line", "", "No", "Null", "-3", "", ""}));
}

// A PNG header of 200 x 100 pixels and a JPEG one of 100 x 300: all the layout reads of them.
std::string PngHeader() {
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\xc8\0\0\0\x64\x08\x06\0\0\0", 29);
  return png + std::string(8, '\0');
}

std::string JpegHeader() {
  std::string jpeg("\xff\xd8\xff\xe0\0\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 20);
  jpeg += std::string("\xff\xc0\0\x11\x08\x01\x2c\0\x64\x03\x01\x22\0\x02\x11\x01\x03\x11\x01", 19);
  return jpeg + std::string("\xff\xd9", 2);
}

TEST_F(DocumentationLayoutTest, PicturesKeepTheirProportionsInTheirRectangle) {
  MakeItems(1);
  WriteFile("wide.png", PngHeader());
  WriteFile("tall.jpg", JpegHeader());
  WriteFile("plain.txt", "not a picture");
  struct tCase {
    const char* File;
    std::int32_t Left, Top, Right, Bottom;  // on the page (margins 720)
  };
  const std::vector<tCase> cases = {
      {"wide.png", 720, 720 + 360, 720 + 1440, 720 + 1080},
      {"tall.jpg", 720 + 480, 720, 720 + 960, 720 + 1440},
  };
  for (const tCase& c : cases) {
    const tReportPages pages =
        Layout(std::string("table ITEMS items.dbf\nsection 1000 Head height=1440\npicture 0 0 1440 1440 ") +
               c.File + "\n");
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].Items.size(), 1u);
    const tPageItem& picture = pages[0].Items[0];
    EXPECT_EQ(picture.Kind, tPageItemKind::Picture);
    EXPECT_EQ(picture.PicturePath, Path(c.File));
    EXPECT_EQ((std::vector<std::int32_t>{picture.Left, picture.Top, picture.Right, picture.Bottom}),
              (std::vector<std::int32_t>{c.Left, c.Top, c.Right, c.Bottom}))
        << c.File;
  }
  for (const char* bad : {"missing.png", "plain.txt"}) {
    const std::string error = LayoutError(
        std::string("table ITEMS items.dbf\nsection 1000 Head height=1440\npicture 0 0 1440 1440 ") + bad +
        "\n");
    EXPECT_NE(error.find(bad), std::string::npos) << error;
    EXPECT_NE(error.find("not a PNG or JPEG"), std::string::npos) << error;
  }
}

}  // namespace

namespace {

// The report header area is 1000..1999 and the report footer area 8000..8999, each in code order
// whatever the file's order, hidden sections left out, with their subreports.
TEST_F(DocumentationLayoutTest, ReportHeaderAndFooterAreasPrintEverySectionInCodeOrder) {
  MakeEntities();
  const std::string text =
      "table ENT ent.dbf\n"
      "section 8001 Domains height=200\n"
      "text 0 0 2000 200 \"8001\"\n"
      "section 1002 Contents height=200\n"
      "text 0 0 2000 200 \"1002\"\n"
      "subreport Fields fields.rpt\n"
      "section 1000 Title height=200 hidden\n"
      "text 0 0 2000 200 \"1000\"\n"
      "section 1001 Settings height=200\n"
      "text 0 0 2000 200 \"1001\"\n"
      "section 2000 PageHeader height=200\n"
      "text 0 0 2000 200 \"header\"\n"
      "section 4000 Details height=200\n"
      "field 0 0 2000 200 ENT.NAME\n"
      "section 8000 ReportFooter height=200\n"
      "text 0 0 2000 200 \"8000\"\n"
      "section 8999 Last height=200\n"
      "text 0 0 2000 200 \"8999\"\n"
      "section 9000 Other height=200\n"
      "text 0 0 2000 200 \"9000\"\n";
  EXPECT_EQ(
      AllTexts(Layout(text)),
      (std::vector<std::string>{"header", "1001", "1002", "Fields:", "ORDER_NO", "CUST_NO", "ORDER_DATE",
                                "CUST_NAME", "Customer", "Empty", "Order", "8000", "8001", "8999"}));
}

// Definitions spell their files in any case; the folder's own spelling is found.
TEST_F(DocumentationLayoutTest, FilesAreFoundWhateverTheCaseTheDefinitionSpellsThemIn) {
  MakeTable("ddent.dbf", {{"NAME", 'C', 20}}, {{"Customer"}});
  MakeTable("DdFld.Dbf", {{"ENT", 'C', 20}, {"NAME", 'C', 20}}, {{"Customer", "CUST_NO"}});
  WriteFile("Fields.RPT",
            "table FLD DDFLD.DBF\nsection 4000 Details height=200\nfield 0 0 2000 200 FLD.NAME\n");
  EXPECT_EQ(
      AllTexts(Layout("table ENT DDENT.DBF\nsection 4000 Details height=200\nfield 0 0 2000 200 ENT.NAME\n"
                      "subreport F fields.rpt link=FLD.ENT=ENT.NAME\n")),
      (std::vector<std::string>{"Customer", "CUST_NO"}));
  const std::string error = LayoutError("table ENT nothere.dbf\nsection 4000 Details height=200\n");
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

}  // namespace

namespace {

// A subreport's own repeated group header opens each page its group continues on, below the page
// header of the placing report.
TEST_F(DocumentationLayoutTest, SubreportGroupHeaderRepeatsOnContinuedPages) {
  MakeTable("ent.dbf", {{"NAME", 'C', 20}}, {{"Customer"}});
  std::vector<std::vector<std::string>> indexes;
  for (int i = 1; i <= 30; ++i)
    indexes.push_back({"Customer", i <= 25 ? "BY_NAME" : "BY_NO", "PART" + std::to_string(i)});
  MakeTable("idx.dbf", {{"ENT", 'C', 20}, {"NAME", 'C', 20}, {"PART", 'C', 20}}, indexes);
  WriteFile("indexes.rpt",
            "table IDX idx.dbf\n"
            "group IDX.NAME\n"
            "section 3001 Index height=300 repeat\n"
            "field 0 0 3000 280 IDX.NAME bold\n"
            "section 4000 Part height=300\n"
            "field 200 0 3000 280 IDX.PART\n");
  const tReportPages pages = Layout(
      "table ENT ent.dbf\nmargins 720 720 720 11000\nsection 2000 PageHeader height=300\ntext 0 0 3000 280 "
      "\"Model\"\n"
      "section 4000 Entity height=300\nfield 0 0 3000 280 ENT.NAME\n"
      "subreport Indexes indexes.rpt link=IDX.ENT=ENT.NAME\n");
  ASSERT_EQ(pages.size(), 3u);  // 16 sections to a page
  for (std::size_t p = 1; p < pages.size(); ++p) {
    const std::vector<std::string> texts = Texts(pages[p]);
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[0], "Model");
    ASSERT_EQ(texts[2].rfind("PART", 0), 0u) << texts[2];
    // The header of the index the page's first part belongs to (parts 1..25 are BY_NAME's).
    EXPECT_EQ(texts[1], std::stoi(texts[2].substr(4)) <= 25 ? "BY_NAME" : "BY_NO") << "page " << p + 1;
  }
}

// Numeric link fields of different widths and decimals link by their value.
TEST_F(DocumentationLayoutTest, NumericLinksCompareByValue) {
  auto make = [this](const std::string& name,
                     const std::vector<std::tuple<const char*, char, int, int>>& columns,
                     const std::vector<std::vector<std::string>>& rows) {
    tRef<tFieldsDescr> fields(new tFieldsDescr);
    for (const auto& [column, type, length, decimals] : columns)
      fields->AddField(column, type, length, decimals);
    tRef<tIndexesDescr> tags(new tIndexesDescr);
    tRef<tTableDescr> table(new tTableDescr(Path(name).c_str(), fields.Get(), tags.Get()));
    ASSERT_TRUE(table->IsOpen());
    for (const auto& row : rows) {
      const int32_t record = table->Append();
      tRef<tDescriptor> values(table->GetItem(record));
      for (std::size_t i = 0; i < row.size(); ++i)
        ASSERT_TRUE(values->PutField(row[i].c_str(), static_cast<int32_t>(i + 1)));
    }
    ASSERT_TRUE(table->Flush());
    ASSERT_TRUE(table->Close());
  };
  make("ent.dbf", {{"ID", 'N', 5, 0}, {"NAME", 'C', 10, 0}}, {{"1", "One"}, {"2", "Two"}});
  make("fld.dbf", {{"ENT", 'N', 10, 2}, {"NAME", 'C', 10, 0}}, {{"2", "F_TWO"}, {"1", "F_ONE"}});
  WriteFile("fields.rpt", "table FLD fld.dbf\nsection 4000 D height=200\nfield 0 0 2000 200 FLD.NAME\n");
  EXPECT_EQ(AllTexts(Layout("table ENT ent.dbf\nsection 4000 D height=200\nfield 0 0 2000 200 ENT.NAME\n"
                            "subreport F fields.rpt link=FLD.ENT=ENT.ID\n")),
            (std::vector<std::string>{"One", "F_ONE", "Two", "F_TWO"}));
}

}  // namespace

namespace {

// A report header area longer than a page (a title page and long contents lists), and one much
// shorter: every page, the first included, starts with the page header, which never lands in the
// middle of a page.
TEST_F(DocumentationLayoutTest, LongReportHeaderAreaContinuesBelowThePageHeader) {
  MakeItems(20);  // 60 items
  WriteFile("contents.rpt",
            "table ITEMS items.dbf\nsection 4000 Line height=300\nfield 0 0 4000 280 ITEMS.NAME\n");
  const tReportPages pages = Layout(
      "table ITEMS items.dbf\nmargins 720 720 720 9000\n"
      "section 1000 Title height=600\ntext 0 0 4000 560 \"Title\"\n"
      "section 1010 Contents height=10\nsubreport Contents contents.rpt\n"
      "section 2000 PageHeader height=300\ntext 0 0 4000 280 \"Header\"\n"
      "section 4000 Details height=300\nfield 0 0 4000 280 ITEMS.GROUP\n");
  ASSERT_GE(pages.size(), 3u);
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const std::vector<std::string> texts = Texts(pages[p]);
    EXPECT_EQ(CountOf(texts, "Header"), 1) << "page " << p + 1;
    EXPECT_EQ(texts.front(), "Header") << "page " << p + 1;
    const tPageItem* header = FindText(pages[p], "Header");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->Top, 720) << "page " << p + 1;
  }
  EXPECT_EQ(Texts(pages[0])[1], "Title");
  const std::vector<std::string> all = AllTexts(pages);
  EXPECT_EQ(CountOf(all, "Item A20"), 1);
  EXPECT_EQ(CountOf(all, "A"), 20);

  // A short header area: the page header still opens the page, the title below it.
  const tReportPages shortPages = Layout(
      "table ITEMS items.dbf\n"
      "section 1000 Title height=600\ntext 0 0 4000 560 \"Title\"\n"
      "section 2000 PageHeader height=300\ntext 0 0 4000 280 \"Header\"\n"
      "section 8000 End height=300\ntext 0 0 4000 280 \"End\"\n");
  ASSERT_EQ(shortPages.size(), 1u);
  const tPageItem* header = FindText(shortPages[0], "Header");
  const tPageItem* title = FindText(shortPages[0], "Title");
  ASSERT_NE(header, nullptr);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(header->Top, 720);
  EXPECT_EQ(title->Top, 720 + 300);
}

}  // namespace

namespace {

// Grown fields one below the other: the lower one moves down by the upper one's extra lines, and
// what is below both by the sum.
TEST_F(DocumentationLayoutTest, StackedGrowingFieldsPushEachOtherDown) {
  MakeTable("note.dbf", {{"A", 'M', 10}, {"B", 'M', 10}}, {{"a1\na2\na3", "b1\nb2"}});
  const tReportPages pages = Layout(
      "table NOTE note.dbf\nmargins 0 0 0 0\n"
      "section 4000 Details height=1000\n"
      "field 0 0 3000 240 NOTE.A grow\n"
      "field 0 300 3000 540 NOTE.B grow\n"
      "text 3000 0 6000 240 \"beside\"\n"
      "text 0 600 3000 840 \"below\"\n"
      "section 8000 End height=240\n"
      "text 0 0 3000 240 \"end\"\n");
  ASSERT_EQ(pages.size(), 1u);
  struct tCase {
    const char* Text;
    std::int32_t Top;
  };
  const std::vector<tCase> cases = {
      {"a1", 0},     {"a2", 240},          {"a3", 480},  // A grows by 480
      {"b1", 780},   {"b2", 780 + 240},                  // B moves by 480 and grows by 240
      {"beside", 0}, {"below", 600 + 720}, {"end", 1000 + 720},
  };
  for (const tCase& c : cases) {
    const tPageItem* item = FindText(pages[0], c.Text);
    ASSERT_NE(item, nullptr) << c.Text;
    EXPECT_EQ(item->Top, c.Top) << c.Text;
    EXPECT_EQ(item->ClipTop, item->Top) << c.Text;
  }
}

}  // namespace

namespace {

// Stored codes printed as words, and items and sections that print only for records where a field
// holds a value: a logical true, a number other than zero, a text or memo not blank. Each case is
// one record with what it must and must not print.
TEST_F(DocumentationLayoutTest, WordsForCodesAndItemsAndSectionsPrintedOnlyWhereAFieldHoldsAValue) {
  MakeTable("fld.dbf",
            {{"NAME", 'C', 10}, {"KIND", 'C', 2}, {"LEN", 'N', 5}, {"TAKES", 'L', 1}, {"NOTE", 'M', 10}},
            {{"ID", "1", "11", "F", ""}, {"TITLE", "2", "40", "T", "wide"}, {"DUE", "9", "0", "T", ""}});
  const tReportPages pages = Layout(
      "table FLD fld.dbf\nmargins 0 0 0 0\n"
      "section 4000 Details height=300\n"
      "field 0 0 2000 280 FLD.NAME\n"
      "field 2000 0 4000 280 FLD.KIND values=\"1|Non-identifying|2|Identifying|\"\n"
      "field 4000 0 5000 280 FLD.LEN if=FLD.TAKES\n"
      "text 5000 0 6000 280 \"noted\" if=FLD.NOTE|FLD.TAKES\n"
      "section 4001 Note height=300 if=FLD.NOTE\n"
      "field 0 0 4000 280 FLD.NOTE\n"
      "section 4002 Sized height=300 if=FLD.LEN\n"
      "text 0 0 4000 280 \"sized\"\n");
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(Texts(pages[0]),
            (std::vector<std::string>{"ID", "Non-identifying", "sized",                        //
                                      "TITLE", "Identifying", "40", "noted", "wide", "sized",  //
                                      "DUE", "9", "0", "noted"}));
  // A section left out takes no room: the next record's line follows right below.
  const tPageItem* title = FindText(pages[0], "TITLE");
  const tPageItem* due = FindText(pages[0], "DUE");
  ASSERT_NE(title, nullptr);
  ASSERT_NE(due, nullptr);
  EXPECT_EQ(title->Top, 600);
  EXPECT_EQ(due->Top, 600 + 900);
}

}  // namespace

}  // namespace report_documentation_layout_test
