// The record cache over the data file: records appended after a page was cached while it was the
// file's short last page must read and write through correctly.
#include <gtest/gtest.h>

#include "tests/platform/xbase/table_test_support.h"

namespace page_cache_test {

namespace {

using xbtable_test::tTableTest;

TEST_F(tTableTest, RecordsAppendedAfterTheLastPageWasCachedStayReadableAndWritable) {
  tXbTable* table = Make({{"First", 1}});
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->Flush(), kXbOk);
  ASSERT_EQ(table->Go(1), kXbOk);  // caches the one-record last page
  for (int32_t id = 2; id <= 40; ++id) {
    ASSERT_EQ(table->AppendBlank(), kXbOk);
    ASSERT_EQ(table->FieldByName("NAME")->AssignText("Row" + std::to_string(id)), kXbOk);
    ASSERT_EQ(table->FieldByName("ID")->AssignLong(id), kXbOk);
    ASSERT_EQ(table->Go(1), kXbOk);  // leaves the appended record, writing it
    ASSERT_EQ(table->Flush(), kXbOk);
  }
  for (int32_t id = 2; id <= 40; ++id) {
    ASSERT_EQ(table->Go(id), kXbOk);
    EXPECT_EQ(Name(table), "Row" + std::to_string(id));
    ASSERT_EQ(table->FieldByName("ID")->AssignLong(id * 10), kXbOk);
  }
  ASSERT_EQ(context.CloseTable(table), kXbOk);

  table = context.OpenTable(folder / "PEOPLE");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->RecordCount(), 40);
  for (int32_t id = 2; id <= 40; ++id) {
    ASSERT_EQ(table->Go(id), kXbOk);
    EXPECT_EQ(table->FieldByName("ID")->Long(), id * 10);
  }
}

}  // namespace

}  // namespace page_cache_test
