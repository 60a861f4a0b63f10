// The table builder: sources written to a scratch folder, built, then read back with the engine.

#include "data/builder/table_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/xbase/context.h"
#include "platform/xbase/field.h"
#include "platform/xbase/table.h"
#include "tests/support/temp_folder.h"

namespace table_builder_test {

namespace {

class TableBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(folder_.Path().empty()); }

  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = folder_ / name;
    write_file(path, text);
    return path;
  }
  std::string Out() const { return folder_ / "out"; }

  tTempFolder folder_{"dalvo-instdata"};
};

// A meta dictionary of one table DEMO: three fields (one "L" row left out, one "T" row made C)
// and two tags.
const char* const kDdm = R"(table DDM
field D_NAME   C 5
field NUMBER   N 5
field CATEGORY C 1
field NAME     C 10
field TYPE     C 1
field LENGTH   N 3
field DEC      N 3
rows
columns D_NAME NUMBER CATEGORY NAME TYPE LENGTH DEC
| DEMO | 3 | M | NOTE  | T | 20 | 0 |
| DEMO | 1 | I | ID    | N |  5 | 0 |
| DEMO | 2 | L | SHOWN | C | 10 | 0 |
| DEMO | 4 | M | TEXT  | O | 10 | 0 |
| OTHER | 1 | M | X    | C |  1 | 0 |
)";
const char* const kDdmidx = R"(table DDMIDX
field D_NAME    C 5
field NUMBER    N 5
field NAME      C 8
field INDEX_KEY C 100
rows
columns D_NAME NUMBER NAME INDEX_KEY
| DEMO | 2 | DEMONOTE | UPPER(NOTE) |
| DEMO | 1 | DEMOID   | ID |
)";

TEST_F(TableBuilderTest, BuildsRowsDefaultsMemosAndTags) {
  const std::string source = Write("sample.tbl", R"(table SAMPLE
field NAME  C 10
field COUNT N 5
field FLAG  L 1
field NOTES M 10
tag SAMPLENM
  key UPPER(NAME)
default FLAG T
rows
columns NAME COUNT
| beta  | 2 |
| alpha | 1 |
  FLAG = F
  NOTES <<END
line one
line two
END
)");
  tSourceError error;
  ASSERT_TRUE(build_all_tables({source}, Out(), error)) << error.Text();

  tXbContext context;
  tXbTable* table = context.OpenTable(Out() + "/sample.dbf");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->RecordCount(), 2);
  ASSERT_EQ(table->Go(1), kXbOk);
  EXPECT_EQ(table->FieldByName("NAME")->Text(), "beta      ");
  EXPECT_EQ(table->FieldByName("FLAG")->Character(), 'T');  // the default
  EXPECT_EQ(table->FieldByName("NOTES")->MemoText(), "");
  ASSERT_EQ(table->Go(2), kXbOk);
  EXPECT_EQ(table->FieldByName("COUNT")->Long(), 1);
  EXPECT_EQ(table->FieldByName("FLAG")->Character(), 'F');
  EXPECT_EQ(table->FieldByName("NOTES")->MemoText(), "line one\r\nline two");

  // The production index holds the tag, in key order.
  tXbTag* tag = table->TagByName("SAMPLENM");
  ASSERT_NE(tag, nullptr);
  table->SelectTag(tag);
  ASSERT_EQ(table->SeekText("ALPHA"), kXbOk);
  EXPECT_EQ(table->RecordNumber(), 2);
  EXPECT_EQ(context.CloseTable(table), kXbOk);
}

// Rows of one table may come from several sources: the one that lays it out, then each "rows of"
// source in the order given, with the layout's defaults.
TEST_F(TableBuilderTest, AddsTheRowsOfOtherSources) {
  const std::string more =
      Write("more.tbl", "rows of SAMPLE\ncolumns NAME\n| gamma |\nrow\n  NAME = delta\n");
  const std::string source = Write("sample.tbl",
                                   "table SAMPLE\nfield NAME C 10\nfield FLAG L 1\ndefault FLAG T\nrows\n"
                                   "columns NAME\n| beta |\n");
  tSourceError error;
  ASSERT_TRUE(build_all_tables({more, source}, Out(), error)) << error.Text();
  tXbContext context;
  tXbTable* table = context.OpenTable(Out() + "/sample.dbf");
  ASSERT_NE(table, nullptr);
  std::vector<std::string> names;
  for (int32_t record = 1; record <= table->RecordCount(); ++record) {
    ASSERT_EQ(table->Go(record), kXbOk);
    names.push_back(table->FieldByName("NAME")->Text().substr(0, 5));
    EXPECT_EQ(table->FieldByName("FLAG")->Character(), 'T') << record;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"beta ", "gamma", "delta"}));
  EXPECT_EQ(context.CloseTable(table), kXbOk);
}

TEST_F(TableBuilderTest, RebuildingReplacesOlderFiles) {
  const std::string source = Write("t.tbl", "table T\nfield A C 2\nrows\nrow\n  A = x\nrow\n  A = y\n");
  tSourceError error;
  ASSERT_TRUE(build_all_tables({source}, Out(), error)) << error.Text();
  Write("t.tbl", "table T\nfield A C 2\nrows\nrow\n  A = z\n");
  ASSERT_TRUE(build_all_tables({source}, Out(), error)) << error.Text();

  tXbContext context;
  tXbTable* table = context.OpenTable(Out() + "/t.dbf");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->RecordCount(), 1);
  context.CloseTable(table);
}

TEST_F(TableBuilderTest, MetaLayoutFollowsNumberAndCategory) {
  tTableSource ddm;
  tTableSource ddmidx;
  tSourceError error;
  ASSERT_TRUE(read_table_source(kDdm, "ddm.tbl", ddm, error)) << error.Text();
  ASSERT_TRUE(read_table_source(kDdmidx, "ddmidx.tbl", ddmidx, error)) << error.Text();
  std::vector<tSourceField> fields;
  std::vector<tSourceTag> tags;
  ASSERT_TRUE(meta_layout_of(ddm, ddmidx, "DEMO", fields, tags, error)) << error.Text();

  ASSERT_EQ(fields.size(), 3u);
  EXPECT_EQ(fields[0].name, "ID");
  EXPECT_EQ(fields[0].type, 'N');
  EXPECT_EQ(fields[1].name, "NOTE");
  EXPECT_EQ(fields[1].type, 'C');
  EXPECT_EQ(fields[1].length, 20);
  EXPECT_EQ(fields[2].name, "TEXT");
  EXPECT_EQ(fields[2].type, 'M');
  ASSERT_EQ(tags.size(), 2u);
  EXPECT_EQ(tags[0].name, "DEMOID");
  EXPECT_EQ(tags[1].expression, "UPPER(NOTE)");
  EXPECT_FALSE(tags[1].unique);

  EXPECT_FALSE(meta_layout_of(ddm, ddmidx, "NONE", fields, tags, error));
  EXPECT_EQ(error.message, "the meta dictionary describes no field of NONE");
}

TEST_F(TableBuilderTest, BuildsATableWhoseLayoutComesFromTheMetaDictionary) {
  const std::vector<std::string> sources = {
      Write("demo.tbl", "table DEMO\nlayout of DEMO\nrows\nrow\n  ID = 7\n  NOTE = seven\n  TEXT = memo\n"),
      Write("ddm.tbl", kDdm), Write("ddmidx.tbl", kDdmidx)};
  tSourceError error;
  ASSERT_TRUE(build_all_tables(sources, Out(), error)) << error.Text();

  tXbContext context;
  tXbTable* table = context.OpenTable(Out() + "/demo.dbf");
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->FieldCount(), 3);
  EXPECT_EQ(table->FieldNumber("SHOWN"), 0);
  table->SelectTag(table->TagByName("DEMOID"));
  ASSERT_EQ(table->SeekNumber(7), kXbOk);
  EXPECT_EQ(table->FieldByName("TEXT")->MemoText(), "memo");
  context.CloseTable(table);
}

struct tBuildFailure {
  const char* what;
  std::vector<std::pair<std::string, std::string>> files;  // name, text; the first is named in the error
  int32_t line;
  const char* message;
};

TEST_F(TableBuilderTest, FailuresNameTheSourceAndLine) {
  const std::vector<tBuildFailure> cases = {
      {"key that does not compile",
       {{"a.tbl", "table A\nfield X C 2\ntag AX\n  key UPPER(Y)\n"}},
       3,
       "key of tag AX does not compile"},
      {"filter that does not compile",
       {{"a.tbl", "table A\nfield X C 2\ntag AX\n  key X\n  filter X +\n"}},
       3,
       "filter of tag AX does not compile"},
      {"layout of without meta sources",
       {{"a.tbl", "table A\nlayout of DEMO\n"}},
       0,
       "takes its layout from the meta dictionary"},
      {"value unknown to the meta layout",
       {{"a.tbl", "table A\nlayout of DEMO\nrows\nrow\n  NOPE = 1\n"},
        {"ddm.tbl", kDdm},
        {"ddmidx.tbl", kDdmidx}},
       5,
       "table A has no field NOPE"},
      {"two sources of one file",
       {{"b.tbl", "table A\nfield X C 1\n"}, {"a.tbl", "table A\nfield X C 1\n"}},
       0,
       "builds the same file as"},
      {"malformed line", {{"a.tbl", "table A\nfield X C 1\nrows\n| a |\n"}}, 4, "a row line needs"},
      {"added rows too wide for the layout",
       {{"more.tbl", "rows of A\nrow\n  X = ab\n"}, {"a.tbl", "table A\nfield X C 1\n"}},
       3,
       "X: text of 2 bytes is wider"},
      {"added rows of a table no source lays out",
       {{"more.tbl", "rows of B\nrow\n  X = a\n"}, {"a.tbl", "table A\nfield X C 1\n"}},
       0,
       "no source lays out table B"},
      {"layout in a source of added rows", {{"more.tbl", "rows of A\nfield Y C 1\n"}}, 2, "a source of"},
  };
  for (const tBuildFailure& test : cases) {
    std::vector<std::string> paths;
    for (const auto& [name, text] : test.files) paths.push_back(Write(name, text));
    std::string named = paths.front();
    if (std::string(test.what) == "two sources of one file") named = paths.back();
    tSourceError error;
    EXPECT_FALSE(build_all_tables(paths, Out(), error)) << test.what;
    EXPECT_EQ(error.path, named) << test.what;
    EXPECT_EQ(error.line, test.line) << test.what << ": " << error.Text();
    EXPECT_EQ(error.message.rfind(test.message, 0), 0u) << test.what << ": " << error.Text();
  }
}

}  // namespace

}  // namespace table_builder_test
