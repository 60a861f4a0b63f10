// Pack, memo compression and restructure killed in a child process at each step of their file
// swap: the next open finds the whole old table or the whole new one, memos read through the
// data file they belong to.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/os/file_swap.h"
#include "platform/xbase/file_io.h"
#include "tests/platform/xbase/table_test_support.h"
#include "tests/support/swap_kill.h"

namespace xbtable_test {
namespace swap_crash_test {
namespace {

namespace fs = std::filesystem;

std::string note_of(int32_t record) {
  return "note " + std::to_string(record) + std::string(200, '.');
}

struct tSwapOperation {
  const char* label;
  std::function<int32_t(tXbTable&)> run;
  int32_t steps;          // steps of its swap
  int32_t newRecords;     // records after it
  int32_t newFieldCount;  // fields after it
};

class tSwapCrashTest : public tTableTest {
 protected:
  // PEOPLE with four records, each with a memo, the second marked deleted, rewritten memos
  // leaving unused blocks behind; closed.
  void MakeTable() {
    tXbTable* table = Make({{"Ann", 1}, {"Bob", 2}, {"Cid", 3}, {"Dan", 4}});
    ASSERT_NE(table, nullptr);
    for (int32_t round = 0; round < 2; ++round) {
      for (int32_t record = 1; record <= 4; ++record) {
        ASSERT_EQ(table->Go(record), kXbOk);
        ASSERT_EQ(table->FieldByName("NOTES")->AssignText(note_of(record)), kXbOk);
      }
    }
    ASSERT_EQ(table->Go(2), kXbOk);
    ASSERT_EQ(table->MarkDeleted(), kXbOk);
    ASSERT_EQ(context.CloseTable(table), kXbOk);
  }
};

TEST_F(tSwapCrashTest, KilledSwapLeavesTheOldOrTheNewTable) {
  std::vector<tXbFieldInfo> wider = people_fields();
  wider.push_back({"EXTRA", 'C', 4, 0});
  const std::vector<tSwapOperation> operations = {
      {"pack", [](tXbTable& table) { return table.Pack(); }, 1, 3, 5},
      {"compress memo", [](tXbTable& table) { return table.CompressMemo(); }, 2, 4, 5},
      {"restructure", [wider](tXbTable& table) { return table.Restructure(wider, people_tags()); }, 3, 3, 6},
  };
  const std::string path = folder / "PEOPLE";
  for (const tSwapOperation& operation : operations) {
    for (const swap_kill::tKillPoint& point : swap_kill::kill_points(operation.steps)) {
      const std::string label = std::string(operation.label) + " killed at " + point.Label();
      MakeTable();
      ASSERT_TRUE(swap_kill::killed_in_child(point, [&] {
        tXbContext childContext;
        tXbTable* table = childContext.OpenTable(path);
        if (table != nullptr) operation.run(*table);
      })) << label;

      context.ClearError();
      tXbTable* table = context.OpenTable(path);
      ASSERT_NE(table, nullptr) << label << ": " << context.ErrorCode();
      const bool isNew =
          table->FieldCount() == operation.newFieldCount && table->RecordCount() == operation.newRecords;
      // Killed once the journal was written, the swap is completed by this open.
      EXPECT_EQ(isNew, point.newFiles || operation.newRecords == 4) << label;
      EXPECT_FALSE(file_swap_pending(xb_swap_journal_path(folder / "PEOPLE.DBF"))) << label;
      for (int32_t record = 1; record <= table->RecordCount(); ++record) {
        ASSERT_EQ(table->Go(record), kXbOk) << label;
        if (table->IsDeleted()) continue;
        const int32_t id = static_cast<int32_t>(table->FieldByName("ID")->Double());
        EXPECT_EQ(table->FieldByName("NOTES")->MemoText(), note_of(id)) << label << " record " << record;
      }
      table->SelectTag(table->TagByName("NAME"));
      ASSERT_EQ(table->SeekText("DAN"), kXbOk) << label;
      EXPECT_EQ(Name(table), "Dan") << label;
      ASSERT_EQ(context.CloseTable(table), kXbOk);
      for (const char* extension : {".DBF", ".FPT", ".CDX", ".DBF.jn~"})
        fs::remove(folder / ("PEOPLE" + std::string(extension)));
    }
  }
}

TEST_F(tSwapCrashTest, TableWithADamagedJournalIsNotOpened) {
  MakeTable();
  const std::string before = read_file(folder / "PEOPLE.FPT");
  struct tCase {
    const char* label;
    const char* journal;
  };
  const std::vector<tCase> cases = {
      {"cut", "DALVO-SWAP 1\nR\tPEOPLE.FPT.cm~\tPEOPLE.FPT\n"},
      {"leaves the folder", "DALVO-SWAP 1\nR\t../PEOPLE.FPT.cm~\tPEOPLE.FPT\nEND\n"},
      {"unknown step", "DALVO-SWAP 1\nX\tPEOPLE.FPT\nEND\n"},
  };
  for (const tCase& c : cases) {
    folder.Write("PEOPLE.DBF.jn~", c.journal);
    context.ClearError();
    EXPECT_EQ(context.OpenTable(folder / "PEOPLE"), nullptr) << c.label;
    EXPECT_EQ(context.ErrorCode(), kXbErrOpen) << c.label;
    EXPECT_EQ(read_file(folder / "PEOPLE.FPT"), before) << c.label;
  }
}

}  // namespace
}  // namespace swap_crash_test
}  // namespace xbtable_test
