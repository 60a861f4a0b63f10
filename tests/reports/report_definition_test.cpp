#include "reports/engine/report_definition.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "tests/support/test_paths.h"

namespace report_definition_test {

namespace {

std::string ReportsFolder() {
  return std::string(test_tables_folder()) + "/reports";
}

// A folder of its own under the system's temporary folder, removed afterwards.
class tReportDefinitionFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Folder = std::filesystem::temp_directory_path() /
             ("dalvo_report_definition_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
              "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(Folder);
  }
  void TearDown() override { std::filesystem::remove_all(Folder); }

  std::string Write(const std::string& name, const std::string& text) {
    const std::filesystem::path path = Folder / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  std::filesystem::path Folder;
};

TEST(ReportDefinitionTest, ReadsTheInstalledMarginsFile) {
  tReportDefinition definition;
  std::string error;
  ASSERT_TRUE(ReadReportDefinition(ReportsFolder() + "/margin.rpt", definition, error)) << error;
  EXPECT_EQ(definition.Margins, (tReportMargins{1134, 1134, 1134, 1134}));
  EXPECT_EQ(definition.Paper, tPaperSize::A4);
  EXPECT_EQ(definition.Orientation, tPaperOrientation::Portrait);
}

TEST(ReportDefinitionTest, ReadsTheInstalledGroupedTestReport) {
  tReportDefinition definition;
  std::string error;
  ASSERT_TRUE(ReadReportDefinition(ReportsFolder() + "/test_report.rpt", definition, error)) << error;
  ASSERT_EQ(definition.Tables.size(), 1u);
  EXPECT_EQ(definition.RecordSource(), "ITEMS");
  EXPECT_EQ(definition.Tables[0].FileName, "items.dbf");
  EXPECT_EQ(definition.Tables[0].Location, "");
  ASSERT_EQ(definition.Groups.size(), 1u);
  EXPECT_EQ(definition.Groups[0], (tReportFieldRef{"ITEMS", "GROUP"}));
  std::vector<std::uint16_t> codes;
  for (const tReportSection& section : definition.Sections) codes.push_back(section.Code);
  EXPECT_EQ(codes, (std::vector<std::uint16_t>{1000, 2000, 3001, 4000, 5001, 7000, 8000}));
  const tReportSection* details = definition.FindSection(tReportSectionCode::kDetails);
  ASSERT_NE(details, nullptr);
  ASSERT_EQ(details->Items.size(), 2u);
  EXPECT_EQ(details->Items[1].Field, (tReportFieldRef{"ITEMS", "QTY"}));
  EXPECT_EQ(details->Items[1].Align, tReportAlign::Right);
  EXPECT_EQ(definition.SelectionFormula(), "");
}

TEST(ReportDefinitionTest, ParsesEveryDirective) {
  const std::string text =
      "# a comment\r\n"
      "table ORDERS orders.dbf \"/data/my orders\"\r\n"
      "table CUST cust.dbf\n"
      "join ORDERS.CUSTNO CUST.CUSTNO\n"
      "group CUST.NAME\n"
      "page Letter landscape\n"
      "margins 10 20 30 40\n"
      "formula selection {ORDERS.QTY} <> 0 AND {CUST.NAME} = 'a b'  \n"
      "formula title any text # kept\n"
      "\n"
      "   section 4000 Details height=280 hidden\n"
      "field 0 0 3000 280 ORDERS.QTY font=\"Times New Roman\" size=12 bold align=center\n"
      "text 3000 0 6000 280 \"say \\\"hi\\\" \\\\ now\"\n"
      "line 0 280 6000 0 pen=30\n"
      "box 0 0 6000 280\n"
      "subreport Lines lines.rpt\n";
  tReportDefinition definition;
  std::string error;
  ASSERT_TRUE(ParseReportDefinition(text, definition, error)) << error;
  ASSERT_EQ(definition.Tables.size(), 2u);
  EXPECT_EQ(definition.Tables[0].Location, "/data/my orders");
  EXPECT_EQ(definition.FindTable("cust"), &definition.Tables[1]);
  ASSERT_EQ(definition.Joins.size(), 1u);
  EXPECT_EQ(definition.Joins[0].Left, (tReportFieldRef{"ORDERS", "CUSTNO"}));
  EXPECT_EQ(definition.Joins[0].Right, (tReportFieldRef{"CUST", "CUSTNO"}));
  EXPECT_EQ(definition.Paper, tPaperSize::Letter);
  EXPECT_EQ(definition.Orientation, tPaperOrientation::Landscape);
  EXPECT_EQ(definition.Margins, (tReportMargins{10, 20, 30, 40}));
  EXPECT_EQ(definition.SelectionFormula(), "{ORDERS.QTY} <> 0 AND {CUST.NAME} = 'a b'");
  ASSERT_EQ(definition.Formulas.size(), 2u);
  EXPECT_EQ(definition.Formulas[1].Text, "any text # kept");
  ASSERT_EQ(definition.Sections.size(), 1u);
  const tReportSection& section = definition.Sections[0];
  EXPECT_EQ(section.HeightTwips, 280);
  EXPECT_FALSE(section.Visible);
  ASSERT_EQ(section.Items.size(), 4u);
  EXPECT_EQ(section.Items[0].FontName, "Times New Roman");
  EXPECT_EQ(section.Items[0].FontPoints, 12);
  EXPECT_TRUE(section.Items[0].Bold);
  EXPECT_EQ(section.Items[0].Align, tReportAlign::Center);
  EXPECT_EQ(section.Items[1].Text, "say \"hi\" \\ now");
  EXPECT_EQ(section.Items[2].Kind, tReportItemKind::Line);
  EXPECT_EQ(section.Items[2].Bottom, 0);  // a line may run upwards
  EXPECT_EQ(section.Items[2].PenTwips, 30);
  EXPECT_EQ(section.Items[3].Kind, tReportItemKind::Box);
  ASSERT_EQ(section.Subreports.size(), 1u);
  EXPECT_EQ(section.Subreports[0].File, "lines.rpt");
}

TEST(ReportDefinitionTest, RefusesDamagedDefinitionsNamingTheLine) {
  struct tCase {
    std::string Text;
    const char* Error;  // the start of the error text
  };
  const std::string head = "table T t.dbf\nsection 4000 Details\n";  // lines 1 and 2
  const std::vector<tCase> cases = {
      {"tabel T t.dbf", "line 1: unknown directive 'tabel'"},
      {"\"table\" T t.dbf", "line 1: directive expected"},
      {"table T", "line 1: 'table' takes 2 to 3 values"},
      {"table T t.dbf\ntable t u.dbf", "line 2: table 't' given twice"},
      {"table T-1 t.dbf", "line 1: table name expected"},
      {"table T t.dbf " + std::string(256, 'x'), "line 1: location longer than 255"},
      {"table T \"t.dbf", "line 1: quoted text not closed"},
      {"table T \"t\\n\"", "line 1: unknown escape"},
      {head + "join T.A U.B", "line 3: unknown table 'U'"},
      {head + "join T.A T.B", "line 3: a join needs two different tables"},
      {head + "group T", "line 3: field expected as TABLE.FIELD"},
      {head + "group T.A.B", "line 3: field expected as TABLE.FIELD"},
      {"section 0 Nothing", "line 1: section code expected"},
      {"section 65536 Big", "line 1: section code expected"},
      {"section -1 Minus", "line 1: section code expected"},
      {head + "section 4000 Again", "line 3: section 4000 given twice"},
      {"section 4000 Details height=x", "line 1: height expected"},
      {"section 4000 Details tall", "line 1: unknown section option"},
      {"text 0 0 10 10 \"outside\"", "line 1: 'text' outside a section"},
      {head + "field 0 0 10 10", "line 3: 'field' takes 5 values"},
      {head + "field 0 0 10 10 U.A", "line 3: unknown table 'U'"},
      {head + "box 10 0 5 10", "line 3: right and bottom must not be less"},
      {head + "box 0 0 40000 10", "line 3: position expected in twips"},
      {head + "box 0 0 1e3 10", "line 3: position expected in twips"},
      {head + "box 0 0 10 10 bold", "line 3: unknown option 'bold'"},
      {head + "text 0 0 10 10 x pen=3", "line 3: unknown option 'pen=3'"},
      {head + "text 0 0 10 10 x size=0", "line 3: font size expected"},
      {head + "text 0 0 10 10 x align=middle", "line 3: align expected"},
      {head + "line 0 0 10 10 pen=0", "line 3: pen width expected"},
      {head + "subreport S", "line 3: 'subreport' takes 2 values"},
      {head + "subreport S s.rpt\nsubreport s t.rpt", "line 4: subreport 's' given twice"},
      {"page A5 portrait", "line 1: paper expected"},
      {"page A4 sideways", "line 1: orientation expected"},
      {"page A4 portrait\npage A4 portrait", "line 2: 'page' given twice"},
      {"margins 1 2 3", "line 1: 'margins' takes 4 values"},
      {"margins 1 2 3 -4", "line 1: margin expected"},
      {"margins 1 2 3 4\nmargins 1 2 3 4", "line 2: 'margins' given twice"},
      {"formula", "line 1: formula name expected"},
      {"formula selection {T.A} =", "line 1: selection formula: position"},
      {head + "formula selection {T.A} = 1 OR {U.A} = 2", "line 3: selection formula: unknown table 'U'"},
      {"formula f x\nformula F y", "line 2: formula 'F' given twice"},
      {"# ok\n\ttable T t.dbf\x01", "line 2: control character"},
      {"\n\n" + std::string(tReportDefinitionLimits::kMaxLineChars + 1, ' '), "line 3: line longer than"},
  };
  for (const tCase& c : cases) {
    tReportDefinition definition;
    definition.Paper = tPaperSize::Letter;  // a refused read leaves the target untouched
    std::string error;
    EXPECT_FALSE(ParseReportDefinition(c.Text, definition, error)) << c.Text;
    EXPECT_EQ(error.rfind(c.Error, 0), 0u) << c.Text << " gave: " << error;
    EXPECT_EQ(definition.Paper, tPaperSize::Letter) << c.Text;
  }
}

// The directives of the documentation reports: linked subreports with quoted names, special and
// picture items, growing and logical fields, repeated group headers, hiding an empty subreport.
TEST(ReportDefinitionTest, ParsesTheDocumentationDirectives) {
  const std::string text =
      "table ENT ent.dbf\n"
      "table DOM dom.dbf\n"
      "when_empty hide\n"
      "section 3001 GroupHeader1 height=300 repeat\n"
      "section 4000 Details height=280\n"
      "field 0 0 3000 280 ENT.NOTES grow size=9\n"
      "field 3000 0 4000 280 ENT.NULLS true=\"Not null\" false=\n"
      "special 0 0 1000 280 pages align=right bold\n"
      "special 1000 0 2000 280 date\n"
      "picture 0 0 1440 720 \"pictures/logo 1.png\"\n"
      "subreport \"Full entities.rpt\" fields.rpt link=FLD.ENT=ENT.NAME link=FLD.DOM=DOM.NAME\n"
      "subreport Plain plain.rpt\n";
  tReportDefinition definition;
  std::string error;
  ASSERT_TRUE(ParseReportDefinition(text, definition, error)) << error;
  EXPECT_TRUE(definition.HideWhenEmpty);
  ASSERT_EQ(definition.Sections.size(), 2u);
  EXPECT_TRUE(definition.Sections[0].Repeat);
  EXPECT_FALSE(definition.Sections[1].Repeat);
  const std::vector<tReportItem>& items = definition.Sections[1].Items;
  ASSERT_EQ(items.size(), 5u);
  EXPECT_TRUE(items[0].Grow);
  EXPECT_EQ(items[0].FontPoints, 9);
  EXPECT_FALSE(items[1].Grow);
  EXPECT_EQ(items[1].TrueText, "Not null");
  EXPECT_EQ(items[1].FalseText, "");
  EXPECT_EQ(items[2].Kind, tReportItemKind::Special);
  EXPECT_EQ(items[2].Special, tReportSpecial::Pages);
  EXPECT_EQ(items[2].Align, tReportAlign::Right);
  EXPECT_TRUE(items[2].Bold);
  EXPECT_EQ(items[3].Special, tReportSpecial::Date);
  EXPECT_EQ(items[4].Kind, tReportItemKind::Picture);
  EXPECT_EQ(items[4].Text, "pictures/logo 1.png");
  const std::vector<tReportSubreport>& subreports = definition.Sections[1].Subreports;
  ASSERT_EQ(subreports.size(), 2u);
  EXPECT_EQ(subreports[0].Name, "Full entities.rpt");
  ASSERT_EQ(subreports[0].Links.size(), 2u);
  EXPECT_EQ(subreports[0].Links[0].Sub, (tReportFieldRef{"FLD", "ENT"}));
  EXPECT_EQ(subreports[0].Links[0].Main, (tReportFieldRef{"ENT", "NAME"}));
  EXPECT_EQ(subreports[0].Links[1].Main, (tReportFieldRef{"DOM", "NAME"}));
  EXPECT_TRUE(subreports[1].Links.empty());
}

TEST(ReportDefinitionTest, RefusesDamagedDocumentationDirectives) {
  struct tCase {
    std::string Text;
    const char* Error;  // the start of the error text
  };
  const std::string head = "table T t.dbf\nsection 4000 Details\n";  // lines 1 and 2
  std::string manyLinks = head + "subreport S s.rpt";
  for (std::size_t i = 0; i <= tReportDefinitionLimits::kMaxLinks; ++i) manyLinks += " link=S.A=T.A";
  const std::vector<tCase> cases = {
      {head + "subreport \"\" s.rpt", "line 3: subreport name expected"},
      {head + "subreport \" padded\" s.rpt", "line 3: subreport name expected"},
      {head + "subreport \"" + std::string(65, 'n') + "\" s.rpt", "line 3: subreport name expected"},
      {head + "subreport \"tab\there\" s.rpt", "line 3: subreport name expected"},
      {head + "subreport a.b s.rpt", "line 3: subreport name expected"},
      {head + "subreport \"A b\" s.rpt\nsubreport \"a B\" t.rpt", "line 4: subreport 'a B' given twice"},
      {head + "subreport S s.rpt link=S.A", "line 3: link expected as SUB.FIELD=MAIN.FIELD"},
      {head + "subreport S s.rpt link=S.A=U.B", "line 3: link: unknown table 'U'"},
      {head + "subreport S s.rpt link=SA=T.B", "line 3: link: field expected as TABLE.FIELD"},
      {head + "subreport S s.rpt link=S.A=T.B=T.C", "line 3: link: field expected as TABLE.FIELD"},
      {head + "subreport S s.rpt lnk=S.A=T.B", "line 3: unknown subreport option 'lnk=S.A=T.B'"},
      {manyLinks, "line 3: too many links of one subreport"},
      {head + "special 0 0 10 10", "line 3: 'special' takes 5 values"},
      {head + "special 0 0 10 10 pagenumber", "line 3: special expected as page, pages, title or date"},
      {head + "special 0 0 10 10 page grow", "line 3: unknown option 'grow'"},
      {head + "special 0 0 10 10 page pen=3", "line 3: unknown option 'pen=3'"},
      {head + "picture 0 0 10 10", "line 3: 'picture' takes 5 values"},
      {head + "picture 0 0 10 10 \"\"", "line 3: picture file missing"},
      {head + "picture 0 0 10 10 " + std::string(256, 'p'), "line 3: picture file missing or too long"},
      {head + "picture 0 0 10 10 logo.png bold", "line 3: unknown option 'bold'"},
      {head + "picture 10 0 5 10 logo.png", "line 3: right and bottom must not be less"},
      {head + "text 0 0 10 10 x grow", "line 3: unknown option 'grow'"},
      {head + "text 0 0 10 10 x true=Y", "line 3: unknown option 'true=Y'"},
      {head + "field 0 0 10 10 T.A false=" + std::string(65, 'f'), "line 3: text of a logical value longer"},
      {"when_empty", "line 1: 'when_empty' takes 1 values"},
      {"when_empty show", "line 1: 'when_empty' expected as when_empty hide"},
      {"when_empty hide\nwhen_empty hide", "line 2: 'when_empty' given twice"},
      {"section 3001 G height=10 repeat hidden if=T.A extra", "line 1: 'section' takes 2 to 6 values"},
      {"section 3001 G if=", "line 1: if expected as TABLE.FIELD"},
      {"section 3001 G if=T.A", "line 1: if: unknown table 'T'"},
      {head + "field 0 0 10 10 T.A if=T.A|U.B", "line 3: if: unknown table 'U'"},
      {head + "field 0 0 10 10 T.A if=T.A|", "line 3: if: field expected as TABLE.FIELD"},
      {head + "field 0 0 10 10 T.A values=1|One|2", "line 3: values expected as code|word|code|word"},
      {head + "field 0 0 10 10 T.A values=", "line 3: values expected as code|word|code|word"},
      {head + "field 0 0 10 10 T.A values=1|" + std::string(65, 'w'), "line 3: a word of values longer"},
      {head + "text 0 0 10 10 x values=1|One", "line 3: unknown option 'values=1|One'"},
      {head + "picture 0 0 10 10 logo.png if=T.A", "line 3: unknown option 'if=T.A'"},
      {"section 3001 G repeats", "line 1: unknown section option 'repeats'"},
  };
  for (const tCase& c : cases) {
    tReportDefinition definition;
    definition.Paper = tPaperSize::Letter;  // a refused read leaves the target untouched
    std::string error;
    EXPECT_FALSE(ParseReportDefinition(c.Text, definition, error)) << c.Text;
    EXPECT_EQ(error.rfind(c.Error, 0), 0u) << c.Text << " gave: " << error;
    EXPECT_EQ(definition.Paper, tPaperSize::Letter) << c.Text;
  }
}

TEST(ReportDefinitionTest, RefusesMoreEntriesThanTheLimits) {
  struct tCase {
    const char* Name;
    std::function<std::string(std::size_t)> Line;  // the i-th repeated line
    std::size_t Limit;
    const char* Error;
  };
  const std::string head = "table T t.dbf\nsection 1 S\n";
  const std::vector<tCase> cases = {
      {"tables", [](std::size_t i) { return "table T" + std::to_string(i) + " t.dbf"; },
       tReportDefinitionLimits::kMaxTables - 1, "too many tables"},
      {"groups", [](std::size_t) { return "group T.A"; }, tReportDefinitionLimits::kMaxGroups,
       "too many groups"},
      {"sections", [](std::size_t i) { return "section " + std::to_string(i + 2) + " S"; },
       tReportDefinitionLimits::kMaxSections - 1, "too many sections"},
      {"items", [](std::size_t) { return "box 0 0 1 1"; }, tReportDefinitionLimits::kMaxItems,
       "too many items"},
      {"formulas", [](std::size_t i) { return "formula f" + std::to_string(i) + " x"; },
       tReportDefinitionLimits::kMaxFormulas, "too many formulas"},
      {"subreports", [](std::size_t i) { return "subreport s" + std::to_string(i) + " s.rpt"; },
       tReportDefinitionLimits::kMaxSubreports, "too many subreports"},
  };
  for (const tCase& c : cases) {
    std::string text = head;
    for (std::size_t i = 0; i < c.Limit; ++i) text += c.Line(i) + "\n";
    tReportDefinition definition;
    std::string error;
    EXPECT_TRUE(ParseReportDefinition(text, definition, error)) << c.Name << ": " << error;
    text += c.Line(c.Limit) + "\n";
    EXPECT_FALSE(ParseReportDefinition(text, definition, error)) << c.Name;
    EXPECT_NE(error.find(c.Error), std::string::npos) << c.Name << " gave: " << error;
  }
}

// Damaged copies of a real definition: every cut, and bytes overwritten at random places. Each
// must be either read or refused with a line-numbered error; none may crash or hang.
TEST(ReportDefinitionTest, SurvivesGarbage) {
  std::ifstream file(ReportsFolder() + "/test_report.rpt", std::ios::binary);
  const std::string original((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(original.empty());
  auto check = [](const std::string& text) {
    tReportDefinition definition;
    std::string error;
    if (!ParseReportDefinition(text, definition, error)) {
      EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
    }
  };
  for (std::size_t cut = 0; cut <= original.size(); ++cut) check(original.substr(0, cut));
  std::mt19937 random(83);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 500; ++round) {
    std::string damaged = original;
    for (int i = 0; i < 4; ++i) damaged[random() % damaged.size()] = static_cast<char>(byte(random));
    check(damaged);
  }
  const std::string garbage[] = {
      std::string("\0\0\0\0", 4),
      "\xef\xbb\xbf",
      "\"\"\"",
      "table",
      "section",
      "field",
      "=====",
      "{}{}{}",
      std::string(5000, '"'),
      "\r\r\r\r",
      "#\n#\n#\x7f",
  };
  for (const std::string& text : garbage) check(text);
}

TEST_F(tReportDefinitionFileTest, RefusesFilesThatCannotBeRead) {
  struct tCase {
    const char* Name;
    std::function<std::string()> Path;
    const char* ErrorPart;
  };
  const std::vector<tCase> cases = {
      {"missing", [&] { return (Folder / "none.rpt").string(); }, "none.rpt: cannot be opened"},
      {"too large",
       [&] { return Write("big.rpt", std::string(tReportDefinitionLimits::kMaxFileBytes + 1, '#')); },
       "big.rpt: larger than"},
      {"damaged", [&] { return Write("bad.rpt", "page A4 portrait\nmargins 1 2\n"); }, "bad.rpt: line 2:"},
  };
  for (const tCase& c : cases) {
    tReportDefinition definition;
    std::string error;
    EXPECT_FALSE(ReadReportDefinition(c.Path(), definition, error)) << c.Name;
    EXPECT_NE(error.find(c.ErrorPart), std::string::npos) << c.Name << " gave: " << error;
  }
  // Exactly at the size limit is still read.
  tReportDefinition definition;
  std::string error;
  EXPECT_TRUE(ReadReportDefinition(
      Write("full.rpt", std::string(tReportDefinitionLimits::kMaxFileBytes, '\n')), definition, error))
      << error;
}

}  // namespace

}  // namespace report_definition_test
