// Index batches: inside one, flushes leave the changed index files in memory and the end of the
// batch writes each once; closing, unlocking or opening the table again writes them at once.
// Whatever the path, the index files on disk end whole and matching the records.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tests/platform/xbase/table_test_support.h"

namespace xbtable_test {
namespace index_batch_test {
namespace {

class tIndexBatchTest : public tTableTest {
 protected:
  void SetUp() override {
    table = Make({{"Miller", 30}, {"adams", 10}});
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->Flush(), kXbOk);
  }

  // The index file's inode: a new one each time the file is written (beside, then swapped in).
  ino_t IndexInode() const {
    struct stat info {};
    return ::stat((folder / "PEOPLE.CDX").c_str(), &info) == 0 ? info.st_ino : ino_t{0};
  }

  // Appends the row and flushes, as a descriptor's Flush after each new record does.
  void AppendAndFlush(const std::string& name, int32_t id) {
    ASSERT_EQ(table->StartAppend(), kXbOk);
    ASSERT_EQ(table->FieldByName("NAME")->AssignText(name), kXbOk);
    ASSERT_EQ(table->FieldByName("ID")->AssignLong(id), kXbOk);
    ASSERT_EQ(table->Append(), kXbOk);
    ASSERT_EQ(table->Flush(), kXbOk);
  }

  tXbTable* table = nullptr;
};

TEST_F(tIndexBatchTest, TheEndOfTheBatchWritesEachChangedIndexFileOnce) {
  const ino_t before = IndexInode();
  context.BeginIndexBatch();
  context.BeginIndexBatch();  // nested: the outer end writes
  for (int32_t row = 1; row <= 40; ++row) AppendAndFlush("ROW" + std::to_string(row), 100 + row);
  EXPECT_EQ(IndexInode(), before) << "written inside the batch";
  EXPECT_TRUE(table->IndexFileAt(0)->Dirty());
  // The table reads its own keys from memory meanwhile.
  table->SelectTag(table->TagByName("ID"));
  EXPECT_EQ(table->SeekNumber(120), kXbOk);
  EXPECT_EQ(context.EndIndexBatch(), kXbOk);
  EXPECT_EQ(IndexInode(), before) << "written by the inner end";
  EXPECT_EQ(context.EndIndexBatch(), kXbOk);
  const ino_t after = IndexInode();
  EXPECT_NE(after, before);
  EXPECT_FALSE(table->IndexFileAt(0)->Dirty());
  ExpectWholeOnDisk(folder / "PEOPLE", 42);
  // Outside a batch every flush writes again; an end without a beginning is refused.
  AppendAndFlush("LATER", 500);
  EXPECT_NE(IndexInode(), after);
  EXPECT_EQ(context.EndIndexBatch(), kXbErrParameter);
  context.ClearError();
}

TEST_F(tIndexBatchTest, ClosingUnlockingOrOpeningAgainInsideABatchWritesTheIndex) {
  enum class tAct { kClose, kUnlock, kOpenAgain };
  const struct {
    const char* what;
    tAct act;
  } cases[] = {{"closed", tAct::kClose}, {"unlocked", tAct::kUnlock}, {"opened again", tAct::kOpenAgain}};
  int32_t records = 2;
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    if (table == nullptr) table = context.OpenTable(folder / "PEOPLE");
    ASSERT_NE(table, nullptr);
    context.BeginIndexBatch();
    AppendAndFlush(std::string("ROW") + std::to_string(records), 200 + records);
    ++records;
    const ino_t inside = IndexInode();
    switch (test.act) {
      case tAct::kClose:
        ASSERT_EQ(context.CloseTable(table), kXbOk);
        table = nullptr;
        break;
      case tAct::kUnlock:
        ASSERT_EQ(table->Lock(), kXbOk);
        AppendAndFlush("LOCKED", 300);
        ++records;
        ASSERT_EQ(table->Unlock(), kXbOk);
        break;
      case tAct::kOpenAgain: {
        tXbTable* again = context.OpenTable(folder / "PEOPLE");
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->TagByName("ID")->KeyCount(), static_cast<uint32_t>(again->RecordCount()));
        ASSERT_EQ(context.CloseTable(again), kXbOk);
        break;
      }
    }
    EXPECT_NE(IndexInode(), inside);
    ExpectWholeOnDisk(folder / "PEOPLE", records);
    EXPECT_EQ(context.EndIndexBatch(), kXbOk);
  }
}

// A batch left early, after a write the table refused, still ends with the index whole.
TEST_F(tIndexBatchTest, ABatchLeftAfterARefusedWriteLosesNothing) {
  ASSERT_EQ(context.CloseTable(table), kXbOk);
  table =
      Make({{"Anders", 1}}, {{"NAME", "UPPER(NAME)", "", 0, 0}, {"ID", "ID", "", kXbUnique, 0}}, "UNIQUE");
  ASSERT_NE(table, nullptr);
  const auto work = [this]() -> int32_t {
    context.BeginIndexBatch();
    struct tEnd {
      tXbContext& context;
      ~tEnd() { context.EndIndexBatch(); }
    } end{context};
    for (int32_t id = 2; id <= 20; ++id) {
      if (table->StartAppend() != kXbOk) return -1;
      table->FieldByName("NAME")->AssignText("N" + std::to_string(id));
      table->FieldByName("ID")->AssignLong(id == 12 ? 5 : id);  // 12 repeats 5: refused
      const int32_t appended = table->Append();
      if (appended != kXbOk) return appended;
      if (table->Flush() != kXbOk) return -1;
    }
    return kXbOk;
  };
  EXPECT_EQ(work(), kXbUnique);
  EXPECT_FALSE(table->IndexFileAt(0)->Dirty());
  ExpectWholeOnDisk(folder / "UNIQUE", 11);  // Anders and 2 .. 11
}

}  // namespace
}  // namespace index_batch_test
}  // namespace xbtable_test
