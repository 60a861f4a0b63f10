// What an index batch leaves on disk: the same files as flushing every change on its own, and,
// when the process ends inside the batch (its index files never written), files that the next
// open reads whole: every record in every tag, each found by its key, also when the batch only
// changed keys of records already there (the index then counts as many keys as the table has
// records, and only its behind mark tells it is stale).

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/xbase/file_io.h"
#include "tests/platform/xbase/table_test_support.h"

namespace xbtable_test {
namespace index_batch_files_test {
namespace {

// One change of the edit script, each followed by a flush as a descriptor's Flush does.
struct tEdit {
  enum tKind { kAppend, kRename, kRenumber, kDelete } kind;
  int32_t record;  // the record changed (not for kAppend)
  std::string name;
  int32_t id;
};

class tIndexBatchFilesTest : public tTableTest {
 protected:
  static void Apply(tXbTable* table, const tEdit& edit) {
    if (edit.kind == tEdit::kAppend) {
      ASSERT_EQ(table->StartAppend(), kXbOk);
      ASSERT_EQ(table->FieldByName("NAME")->AssignText(edit.name), kXbOk);
      ASSERT_EQ(table->FieldByName("ID")->AssignLong(edit.id), kXbOk);
      ASSERT_EQ(table->Append(), kXbOk);
    } else {
      ASSERT_EQ(table->Go(edit.record), kXbOk);
      if (edit.kind == tEdit::kRename) {
        ASSERT_EQ(table->FieldByName("NAME")->AssignText(edit.name), kXbOk);
      } else if (edit.kind == tEdit::kRenumber) {
        ASSERT_EQ(table->FieldByName("ID")->AssignLong(edit.id), kXbOk);
      } else {
        ASSERT_EQ(table->MarkDeleted(), kXbOk);
      }
    }
    ASSERT_EQ(table->Flush(), kXbOk);
  }

  std::string Bytes(const std::string& file) const {
    std::ifstream in(folder / file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
};

// Edit scripts over a table that starts with two rows (records 1 and 2).
struct tScript {
  const char* what;
  std::vector<tEdit> edits;
};

std::vector<tScript> scripts() {
  std::vector<tEdit> many;
  for (int32_t row = 1; row <= 60; ++row)
    many.push_back({tEdit::kAppend, 0, "ROW" + std::to_string(row), 100 + row});
  return {
      {"appends", many},
      // A key changed after its record's first flush, as an import fills a new record's fields.
      {"appends then their keys changed",
       {{tEdit::kAppend, 0, "carol", 3},
        {tEdit::kRename, 3, "Zoe", 0},
        {tEdit::kAppend, 0, "dave", 4},
        {tEdit::kRenumber, 4, "", 40},
        {tEdit::kRenumber, 1, "", 77}}},
      {"keys of old records changed and a record deleted",
       {{tEdit::kRename, 1, "aaron", 0}, {tEdit::kRenumber, 2, "", 5}, {tEdit::kDelete, 1, "", 0}}},
  };
}

TEST_F(tIndexBatchFilesTest, ABatchEndsWithTheFilesOfFlushingEveryChangeOnItsOwn) {
  for (const tScript& script : scripts()) {
    SCOPED_TRACE(script.what);
    const std::vector<tRow> start = {{"Miller", 30}, {"adams", 10}};
    tXbTable* serial = Make(start, people_tags(), "SERIAL");
    tXbTable* batched = Make(start, people_tags(), "BATCHED");
    ASSERT_NE(serial, nullptr);
    ASSERT_NE(batched, nullptr);
    ASSERT_EQ(serial->Flush(), kXbOk);
    ASSERT_EQ(batched->Flush(), kXbOk);
    for (const tEdit& edit : script.edits) Apply(serial, edit);
    context.BeginIndexBatch();
    for (const tEdit& edit : script.edits) Apply(batched, edit);
    EXPECT_EQ(context.EndIndexBatch(), kXbOk);
    EXPECT_FALSE(batched->IndexFileAt(0)->Dirty());
    EXPECT_FALSE(xb_file_exists(folder / "BATCHED.CDX.BEHIND")) << "the written index is not marked behind";
    for (const char* extension : {".DBF", ".CDX", ".FPT"})
      EXPECT_EQ(Bytes(std::string("BATCHED") + extension), Bytes(std::string("SERIAL") + extension))
          << extension;
    const int32_t records = batched->RecordCount();
    ASSERT_EQ(context.CloseTable(serial), kXbOk);
    ASSERT_EQ(context.CloseTable(batched), kXbOk);
    ExpectWholeOnDisk(folder / "BATCHED", records);
  }
}

// The process ends inside the batch: the data file has every flushed change, the index file on
// disk is the one from before the batch. The next open finds the index behind its table and
// rebuilds it, so no key is stale.
TEST_F(tIndexBatchFilesTest, AProcessEndedInsideABatchLeavesFilesTheNextOpenReadsWhole) {
  const std::vector<tScript> all = scripts();
  for (std::size_t index = 0; index < all.size(); ++index) {
    const tScript& script = all[index];
    SCOPED_TRACE(script.what);
    const std::string name = "CUT" + std::to_string(index);
    tXbTable* table = Make({{"Miller", 30}, {"adams", 10}}, people_tags(), name);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->Flush(), kXbOk);
    const std::string indexBefore = Bytes(name + ".CDX");
    context.BeginIndexBatch();
    for (const tEdit& edit : script.edits) Apply(table, edit);
    ASSERT_EQ(Bytes(name + ".CDX"), indexBefore) << "the batch wrote the index";
    EXPECT_TRUE(xb_file_exists(folder / (name + ".CDX.BEHIND")));
    // What the next process finds, the batch still open here.
    ExpectWholeOnDisk(folder / name, table->RecordCount());
    EXPECT_EQ(context.EndIndexBatch(), kXbOk);
    EXPECT_FALSE(xb_file_exists(folder / (name + ".CDX.BEHIND")));
    ASSERT_EQ(context.CloseTable(table), kXbOk);
    ExpectWholeOnDisk(folder / name,
                      static_cast<int32_t>(
                          2 + std::count_if(script.edits.begin(), script.edits.end(),
                                            [](const tEdit& edit) { return edit.kind == tEdit::kAppend; })));
  }
}

}  // namespace
}  // namespace index_batch_files_test
}  // namespace xbtable_test
