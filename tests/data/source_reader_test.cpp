// The table-source reader: what it accepts, and the line it names for what it refuses.

#include "data/builder/source_reader.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace source_reader_test {

namespace {

const char* const kSmallSource = R"(# a comment
table SAMPLE
file sample_tab

layout
field NAME   C 10
field COUNT  N 5
field PRICE  N 8 2
field ACTIVE L 1
field BORN   D 8
field NOTES  M 10
tag SAMPLENM
  key UPPER(NAME)
  filter ACTIVE
  unique
  descending
tag SAMPLECN
  key STR(COUNT,5)
default ACTIVE T

rows
columns NAME COUNT PRICE
| alpha |  1 | 1.50 |
| " b " |    |      |
  NOTES <<END
first line
  second line
END
row
  NAME = gamma
  BORN = 20240229
  ACTIVE = F
)";

TEST(SourceReader, ReadsLayoutAndRowsOfBothForms) {
  tTableSource source;
  tSourceError error;
  ASSERT_TRUE(read_table_source(kSmallSource, "sample.tbl", source, error)) << error.Text();

  EXPECT_EQ(source.table, "SAMPLE");
  EXPECT_EQ(source.file, "sample_tab");
  ASSERT_EQ(source.fields.size(), 6u);
  EXPECT_EQ(source.fields[2].name, "PRICE");
  EXPECT_EQ(source.fields[2].type, 'N');
  EXPECT_EQ(source.fields[2].length, 8);
  EXPECT_EQ(source.fields[2].decimals, 2);
  EXPECT_EQ(source.fields[2].line, 8);

  ASSERT_EQ(source.tags.size(), 2u);
  EXPECT_EQ(source.tags[0].expression, "UPPER(NAME)");
  EXPECT_EQ(source.tags[0].filter, "ACTIVE");
  EXPECT_TRUE(source.tags[0].unique);
  EXPECT_TRUE(source.tags[0].descending);
  EXPECT_FALSE(source.tags[1].unique);
  EXPECT_TRUE(source.tags[1].filter.empty());

  ASSERT_NE(source.FindDefault("ACTIVE"), nullptr);
  EXPECT_EQ(source.FindDefault("ACTIVE")->text, "T");

  ASSERT_EQ(source.rows.size(), 3u);
  EXPECT_EQ(source.rows[0].Find("NAME")->text, "alpha");
  EXPECT_EQ(source.rows[0].Find("PRICE")->text, "1.50");
  // Quotes keep blanks; empty cells give no value; a multi-line text joins its lines with CR LF.
  EXPECT_EQ(source.rows[1].Find("NAME")->text, " b ");
  EXPECT_EQ(source.rows[1].Find("COUNT"), nullptr);
  EXPECT_EQ(source.rows[1].Find("NOTES")->text, "first line\r\n  second line");
  EXPECT_EQ(source.rows[2].line, 29);
  EXPECT_EQ(source.rows[2].Find("BORN")->text, "20240229");
}

TEST(SourceReader, LayoutFromTheMetaDictionary) {
  tTableSource source;
  tSourceError error;
  ASSERT_TRUE(read_table_source("table DOMAINS\nlayout of DDDOM\nrows\nrow\n  ANYTHING = 1\n", "d.tbl",
                                source, error))
      << error.Text();
  EXPECT_EQ(source.layoutOf, "DDDOM");
  EXPECT_TRUE(source.fields.empty());
  ASSERT_EQ(source.rows.size(), 1u);

  // The values are checked once the layout is known.
  const std::vector<tSourceField> layout = {{"OTHER", 'C', 5, 0, 0}};
  EXPECT_FALSE(check_source_rows(source, layout, error));
  EXPECT_EQ(error.Text(), "d.tbl:5: table DOMAINS has no field ANYTHING");
}

TEST(SourceReader, ReadsCrLfSources) {
  tTableSource source;
  tSourceError error;
  ASSERT_TRUE(read_table_source("table T\r\nfield A C 10\r\nrow\r\n  A <<X\r\nab\r\ncd\r\nX\r\n", "t.tbl",
                                source, error))
      << error.Text();
  EXPECT_EQ(source.rows.at(0).Find("A")->text, "ab\r\ncd");
}

struct tMalformedCase {
  const char* what;
  std::string text;
  int32_t line;
  const char* message;  // the start of the expected message
};

class SourceReaderMalformed : public ::testing::TestWithParam<tMalformedCase> {};

TEST_P(SourceReaderMalformed, NamesFileAndLine) {
  const tMalformedCase& test = GetParam();
  tTableSource source;
  tSourceError error;
  EXPECT_FALSE(read_table_source(test.text, "bad.tbl", source, error)) << test.what;
  EXPECT_EQ(error.path, "bad.tbl");
  EXPECT_EQ(error.line, test.line) << test.what << ": " << error.Text();
  EXPECT_EQ(error.message.rfind(test.message, 0), 0u) << test.what << ": " << error.Text();
}

const std::string kHead = "table T\nfield NAME C 4\nfield N N 5 2\nfield F L 1\nfield D D 8\n";  // lines 1-5

INSTANTIATE_TEST_SUITE_P(
    Cases, SourceReaderMalformed,
    ::testing::Values(
        tMalformedCase{"no table statement", "field A C 1\n", 1, "the source must begin"},
        tMalformedCase{"empty source", "# nothing\n", 0, "no \"table NAME\""},
        tMalformedCase{"two tables", "table A\ntable B\n", 2, "a source holds one table"},
        tMalformedCase{"lower-case table", "table ddm\n", 1, "table name must be"},
        tMalformedCase{"unknown statement", kHead + "colour red\n", 6, "unknown statement \"colour\""},
        tMalformedCase{"field name too long", "table T\nfield ELEVENCHARS C 1\n", 2, "field name must be"},
        tMalformedCase{"field type", "table T\nfield A X 1\n", 2, "unknown field type"},
        tMalformedCase{"C too wide", "table T\nfield A C 255\n", 2, "a C field has a width"},
        tMalformedCase{"decimals too many", "table T\nfield A N 4 3\n", 2, "a numeric field"},
        tMalformedCase{"memo width", "table T\nfield A M 4\n", 2, "an M field has width 10"},
        tMalformedCase{"width missing", "table T\nfield A C\n", 2, "expected \"field NAME"},
        tMalformedCase{"field twice", "table T\nfield A C 1\nfield A N 2\n", 3, "field A declared twice"},
        tMalformedCase{"no fields", "table T\n", 0, "table T has no fields"},
        tMalformedCase{"tag name too long", kHead + "tag NINECHARS\n  key NAME\n", 6, "tag name must be"},
        tMalformedCase{"tag without key", kHead + "tag TNAME\ntag TOTHER\n  key NAME\n", 7,
                       "tag TNAME has no key"},
        tMalformedCase{"tag without key at the end", kHead + "tag TNAME\n", 0, "tag TNAME has no key"},
        tMalformedCase{"key without tag", kHead + "key NAME\n", 6, "\"key\" belongs to a tag"},
        tMalformedCase{"two keys", kHead + "tag A\n  key NAME\n  key D\n", 8, "tag A has two keys"},
        tMalformedCase{"key too long", kHead + "tag A\n  key " + std::string(101, 'X') + "\n", 7,
                       "key expression longer than 100"},
        tMalformedCase{"tag twice", kHead + "tag A\n  key NAME\ntag A\n", 8, "tag A declared twice"},
        tMalformedCase{"layout after rows", kHead + "row\nfield E C 1\n", 7,
                       "layout statements must come before"},
        tMalformedCase{"fields with layout of", "table T\nlayout of DDDOM\nfield A C 1\n", 3,
                       "a layout from the meta dictionary takes no fields"},
        tMalformedCase{"value outside a row", kHead + "NAME = x\n", 6, "a value must follow"},
        tMalformedCase{"value twice", kHead + "row\nNAME = a\nNAME = b\n", 8, "field NAME given twice"},
        tMalformedCase{"grid row without columns", kHead + "| a |\n", 6, "a row line needs a \"columns\""},
        tMalformedCase{"grid cell count", kHead + "columns NAME N\n| a |\n", 7,
                       "row has 1 cells, columns name 2"},
        tMalformedCase{"grid row open at the end", kHead + "columns NAME\n| a\n", 7, "a row line ends with"},
        tMalformedCase{"multi-line text not closed", kHead + "row\nNAME <<END\nabc\n", 7,
                       "multi-line text not closed"},
        tMalformedCase{"multi-line without word", kHead + "row\nNAME <<\n", 7, "a multi-line text opens"},
        tMalformedCase{"unknown field", kHead + "row\nOTHER = 1\n", 7, "table T has no field OTHER"},
        tMalformedCase{"text too wide", kHead + "row\nNAME = abcde\n", 7, "NAME: text of 5 bytes is wider"},
        tMalformedCase{"not a number", kHead + "row\nN = 1x\n", 7, "N: not a number"},
        tMalformedCase{"number too wide", kHead + "row\nN = 123.5\n", 7, "N: number does not fit"},
        tMalformedCase{"too many decimals", kHead + "row\nN = 1.255\n", 7, "N: more decimals"},
        tMalformedCase{"logical", kHead + "row\nF = yes\n", 7, "F: a logical value"},
        tMalformedCase{"date", kHead + "row\nD = 20241301\n", 7, "D: a date is YYYYMMDD"},
        tMalformedCase{"default of unknown field", kHead + "default X 1\n", 6, "default for unknown field X"},
        tMalformedCase{"default too wide", kHead + "default NAME abcdef\n", 6, "default of NAME"}),
    [](const ::testing::TestParamInfo<tMalformedCase>& param) {
      std::string name = param.param.what;
      for (char& character : name) {
        if (std::isalnum(static_cast<unsigned char>(character)) == 0) character = '_';
      }
      return name;
    });

struct tValueCase {
  tSourceField field;
  const char* text;
  bool accepted;
};

TEST(SourceReader, ChecksValuesAgainstTheirField) {
  const std::vector<tValueCase> cases = {
      {{"A", 'C', 3, 0, 0}, "abc", true},
      {{"A", 'C', 3, 0, 0}, "abcd", false},
      {{"A", 'C', 2, 0, 0}, "\xc3\xa9", true},  // widths count bytes
      {{"A", 'N', 5, 0, 0}, "-9999", true},
      {{"A", 'N', 5, 0, 0}, "99999", true},
      {{"A", 'N', 5, 0, 0}, "100000", false},
      {{"A", 'N', 5, 0, 0}, "-", false},
      {{"A", 'N', 6, 2, 0}, "999.99", true},
      {{"A", 'N', 6, 2, 0}, "1000.5", false},
      {{"A", 'N', 6, 2, 0}, ".5", true},
      {{"A", 'N', 6, 2, 0}, "1.", true},
      {{"A", 'L', 1, 0, 0}, "T", true},
      {{"A", 'L', 1, 0, 0}, "f", true},
      {{"A", 'L', 1, 0, 0}, "X", false},
      {{"A", 'D', 8, 0, 0}, "19991231", true},
      {{"A", 'D', 8, 0, 0}, "1999123", false},
      {{"A", 'D', 8, 0, 0}, "19990032", false},
      {{"A", 'M', 10, 0, 0}, "any length of text, well over ten bytes", true},
      {{"A", 'N', 3, 0, 0}, "", true},  // blank is always allowed
  };
  for (const tValueCase& test : cases) {
    std::string reason;
    EXPECT_EQ(check_source_value(test.field, test.text, reason), test.accepted)
        << test.field.type << test.field.length << "." << test.field.decimals << " \"" << test.text << "\" "
        << reason;
  }
}

TEST(SourceReader, ReportsAMissingFile) {
  tTableSource source;
  tSourceError error;
  EXPECT_FALSE(read_table_source_file("/nonexistent/none.tbl", source, error));
  EXPECT_EQ(error.Text(), "/nonexistent/none.tbl: cannot be read");
}

}  // namespace

}  // namespace source_reader_test
