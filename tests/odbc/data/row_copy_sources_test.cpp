// The row copy from each kind of source into MariaDB: 10,000 rows holding NULLs, empty texts,
// trailing blanks, a long text, every byte value and non-ASCII text arrive as the source holds
// them, read back through connections of the test's own.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/odbc/data/copy_fixture.h"

namespace row_copy_sources_test {

namespace {

using copy_test::tCopyDataTest;
using copy_test::tSource;

constexpr long kRows = 10000;

class RowCopySourcesTest : public tCopyDataTest, public ::testing::WithParamInterface<tSource> {};

TEST_P(RowCopySourcesTest, EveryValueArrivesWhole) {
  const tItems items = CopiedItems();
  const std::string database = std::string("copy_to_") + copy_test::source_label(GetParam());
  if (!MakeTarget(database)) GTEST_SKIP() << skipReason;
  if (!ConnectSource(GetParam(), "copy_from")) GTEST_SKIP() << "source server not installed";
  FillItems("ITEMS", kRows);
  ASSERT_FALSE(HasFailure());
  // The fixture's own rows are what the source holds (a NOT NULL default plays no part there).
  ASSERT_EQ(copy_test::first_difference(ExpectedItems(kRows, true), SourceItems("ITEMS")), "");

  ASSERT_TRUE(Copy({items.entity})) << Log();

  EXPECT_EQ(copy_test::first_difference(ExpectedItems(kRows), TargetItems(database)), "");
  const std::string log = Log();
  EXPECT_NE(log.find("10000 rows have been copied to table ITEMS"), std::string::npos) << log;
  // A NULL quantity went in as the column's default, and the log says so.
  EXPECT_NE(
      log.find("1111 NULL values of column QTY of table ITEMS were replaced by the column's default \"0\""),
      std::string::npos)
      << log;
  EXPECT_EQ(log.find("Error"), std::string::npos) << log;
  EXPECT_FALSE(errorsFound);
  // The template's statements around the rows left the session's checks as they were.
  EXPECT_EQ(MariaRows("SELECT @@FOREIGN_KEY_CHECKS, @@AUTOCOMMIT"), std::vector<std::string>{"1|1"});
  // The field records tell the templates which fields were copied.
  EXPECT_EQ(std::string(field_text(FieldRecord(items.title).Get(), "COPY_FROM").Str()), "T");
}

INSTANTIATE_TEST_SUITE_P(Sources, RowCopySourcesTest,
                         ::testing::Values(tSource::kSqlite, tSource::kPostgres, tSource::kMaria),
                         [](const ::testing::TestParamInfo<tSource>& param) {
                           return std::string(copy_test::source_label(param.param));
                         });

// Rows go in batches whatever their sizes: one row per batch, a batch cut by its bytes, and
// single rows where arrays are off give the same target.
TEST_F(tCopyDataTest, BatchShapesGiveTheSameRows) {
  struct tCase {
    const char* label;
    tRowCopyLimits limits;
  };
  const std::vector<tCase> cases = {
      {"one row a batch", {1, 8u << 20, true}},
      {"bytes cut the batches", {1000, 4096, true}},
      {"no arrays", {64, 8u << 20, false}},
  };
  const tItems items = CopiedItems();
  if (!MakeTarget("copy_batches")) GTEST_SKIP() << skipReason;
  if (!ConnectSource(tSource::kSqlite, "copy_batches")) GTEST_SKIP() << "SQLite ODBC driver not installed";
  FillItems("ITEMS", 300);
  for (const tCase& entry : cases) {
    SCOPED_TRACE(entry.label);
    ASSERT_TRUE(MariaRun("DELETE FROM ITEMS"));
    ASSERT_TRUE(Copy({items.entity}, entry.limits)) << Log();
    EXPECT_EQ(copy_test::first_difference(ExpectedItems(300), TargetItems("copy_batches")), "");
  }
}

}  // namespace

}  // namespace row_copy_sources_test
