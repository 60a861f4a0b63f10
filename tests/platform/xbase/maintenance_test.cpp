// Pack, memo compression, restructure: results, and the old files kept when they fail.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/platform/xbase/table_test_support.h"

namespace xbtable_test {
namespace maintenance_test {
namespace {

class tMaintenanceTest : public tTableTest {
 protected:
  void SetUp() override {
    table = Make({{"Ann", 1}, {"Bob", 2}, {"Cid", 3}, {"Dan", 4}});
    ASSERT_NE(table, nullptr);
    for (int32_t record = 1; record <= 4; ++record) {
      ASSERT_EQ(table->Go(record), kXbOk);
      ASSERT_EQ(
          table->FieldByName("NOTES")->AssignText("note " + std::to_string(record) + std::string(100, '.')),
          kXbOk);
    }
    // Rewriting memos leaves their old blocks unused.
    ASSERT_EQ(table->Go(4), kXbOk);
    ASSERT_EQ(table->FieldByName("NOTES")->AssignText("final 4"), kXbOk);
    ASSERT_EQ(table->Flush(), kXbOk);
  }

  // Every file of the table, for comparing before and after a failure.
  std::vector<std::string> Files() {
    return {read_file(folder / "PEOPLE.DBF"), read_file(folder / "PEOPLE.FPT"),
            read_file(folder / "PEOPLE.CDX")};
  }

  tXbTable* table = nullptr;
};

// Behaviour 11: pack renumbers and the memo file is compacted.
TEST_F(tMaintenanceTest, PackRenumbersAndCompressMemoCompacts) {
  ASSERT_EQ(table->Go(2), kXbOk);
  ASSERT_EQ(table->MarkDeleted(), kXbOk);
  const std::size_t memoBefore = read_file(folder / "PEOPLE.FPT").size();
  tXbField* notes = table->FieldByName("NOTES");  // field handles outlive a pack
  ASSERT_EQ(table->Pack(), kXbOk);
  ASSERT_EQ(table->CompressMemo(), kXbOk);
  EXPECT_EQ(table->RecordCount(), 3);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Ann", "note 1" + std::string(100, '.')},
      {"Cid", "note 3" + std::string(100, '.')},
      {"Dan", "final 4"}};
  for (int32_t record = 1; record <= 3; ++record) {
    ASSERT_EQ(table->Go(record), kXbOk);
    EXPECT_EQ(Name(table), expected[static_cast<std::size_t>(record - 1)].first);
    EXPECT_EQ(notes->MemoText(), expected[static_cast<std::size_t>(record - 1)].second);
  }
  EXPECT_LT(read_file(folder / "PEOPLE.FPT").size(), memoBefore);
  // The tags were rebuilt for the new numbers.
  table->SelectTag(table->TagByName("NAME"));
  ASSERT_EQ(table->SeekText("DAN"), kXbOk);
  EXPECT_EQ(table->RecordNumber(), 3);
  EXPECT_EQ(table->SeekText("BOB"), kXbAfter);
  ASSERT_EQ(context.CloseTable(table), kXbOk);
  tXbTable* reopened = context.OpenTable(folder / "PEOPLE");
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->RecordCount(), 3);
  ASSERT_EQ(reopened->Go(3), kXbOk);
  EXPECT_EQ(reopened->FieldByName("NOTES")->MemoText(), "final 4");
  EXPECT_FALSE(xb_file_exists(folder / "PEOPLE.FPT.old~"));
}

TEST_F(tMaintenanceTest, FailedPackAndCompressLeaveTheFiles) {
  ASSERT_EQ(table->Go(2), kXbOk);
  ASSERT_EQ(table->MarkDeleted(), kXbOk);
  ASSERT_EQ(table->Flush(), kXbOk);
  const std::vector<std::string> before = Files();
  // A folder where the new file would go makes creating it fail.
  ASSERT_EQ(::mkdir((folder / "PEOPLE.DBF.pk~").c_str(), 0700), 0);
  ASSERT_EQ(::mkdir((folder / "PEOPLE.FPT.cm~").c_str(), 0700), 0);
  context.ClearError();
  EXPECT_LT(table->Pack(), 0);
  EXPECT_LT(context.ErrorCode(), 0);
  EXPECT_LT(table->CompressMemo(), 0);
  EXPECT_EQ(Files(), before);
  EXPECT_EQ(table->RecordCount(), 4);
  ASSERT_EQ(table->Go(3), kXbOk);
  EXPECT_EQ(table->FieldByName("NOTES")->MemoText(), "note 3" + std::string(100, '.'));
}

// Behaviour 14: restructure carries every field by name, converted by the new type.
TEST_F(tMaintenanceTest, RestructureCarriesFieldsByName) {
  ASSERT_EQ(table->Go(1), kXbOk);
  ASSERT_EQ(table->FieldByName("BORN")->AssignText("20010203"), kXbOk);
  ASSERT_EQ(table->Go(3), kXbOk);
  ASSERT_EQ(table->MarkDeleted(), kXbOk);
  ASSERT_EQ(table->Flush(), kXbOk);
  // NAME widens, ID turns into text, BORN into a number (a date is not carried into a number),
  // MEMBER goes, NICK is new, NOTES stays a memo.
  const std::vector<tXbFieldInfo> fields = {{"ID", 'C', 6, 0},
                                            {"NAME", 'C', 12, 0},
                                            {"BORN", 'N', 8, 0},
                                            {"NICK", 'C', 5, 0},
                                            {"NOTES", 'M', 10, 0}};
  ASSERT_EQ(table->Restructure(fields, {{"ID", "ID", "", 0, 0}}), kXbOk) << context.ErrorCode();
  ASSERT_EQ(table->FieldCount(), 5);
  EXPECT_EQ(table->RecordCount(), 3);  // the deleted record is dropped
  struct tExpected {
    std::string id;
    std::string name;
    std::string born;
    std::string notes;
  };
  const std::vector<tExpected> rows = {
      {"     1", "Ann         ", "        ", "note 1" + std::string(100, '.')},
      {"     2", "Bob         ", "        ", "note 2" + std::string(100, '.')},
      {"     4", "Dan         ", "        ", "final 4"}};
  for (int32_t record = 1; record <= 3; ++record) {
    const tExpected& row = rows[static_cast<std::size_t>(record - 1)];
    ASSERT_EQ(table->Go(record), kXbOk);
    EXPECT_EQ(table->FieldByName("ID")->Text(), row.id);
    EXPECT_EQ(table->FieldByName("NAME")->Text(), row.name);
    EXPECT_EQ(table->FieldByName("BORN")->Text(), row.born);
    EXPECT_EQ(table->FieldByName("NICK")->Text(), "     ");
    EXPECT_EQ(table->FieldByName("NOTES")->MemoText(), row.notes);
  }
  EXPECT_NE(table->TagByName("ID"), nullptr);
  EXPECT_EQ(table->TagByName("NAME"), nullptr);
  EXPECT_FALSE(std::filesystem::exists(folder / "tmp00"));
  ASSERT_EQ(context.CloseTable(table), kXbOk);
  tXbTable* reopened = context.OpenTable(folder / "PEOPLE");
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->FieldCount(), 5);
  EXPECT_EQ(reopened->RecordCount(), 3);
}

TEST_F(tTableTest, RestructureConvertsTextToLogicalAndNumbers) {
  const std::vector<tXbFieldInfo> fields = {{"FLAG", 'C', 5, 0}, {"AMOUNT", 'C', 8, 0}, {"WHEN", 'D', 8, 0}};
  tXbTable* table = context.CreateTable(folder / "CONV", fields, {});
  ASSERT_NE(table, nullptr);
  const std::vector<std::vector<std::string>> rows = {{"Yes", "12.5", "20200101"},
                                                      {"true", "abc", "20200102"},
                                                      {"No", "-3", "        "},
                                                      {"1", "", "20200103"}};
  for (const auto& row : rows) {
    ASSERT_EQ(table->StartAppend(), kXbOk);
    for (std::size_t index = 0; index < row.size(); ++index) {
      ASSERT_EQ(table->FieldByNumber(static_cast<int32_t>(index) + 1)->AssignText(row[index]), kXbOk);
    }
    ASSERT_EQ(table->Append(), kXbOk);
  }
  ASSERT_EQ(::mkdir((folder / "tmp00").c_str(), 0700), 0);  // taken: the next name is used
  const std::vector<tXbFieldInfo> changed = {{"FLAG", 'L', 1, 0}, {"AMOUNT", 'N', 8, 2}, {"WHEN", 'N', 8, 0}};
  ASSERT_EQ(table->Restructure(changed, {}), kXbOk);
  const std::vector<std::vector<std::string>> expected = {{"T", "   12.50", "        "},
                                                          {"T", "    0.00", "        "},
                                                          {"F", "   -3.00", "        "},
                                                          {"T", "    0.00", "        "}};
  for (int32_t record = 1; record <= 4; ++record) {
    ASSERT_EQ(table->Go(record), kXbOk);
    for (int32_t field = 1; field <= 3; ++field) {
      EXPECT_EQ(table->FieldByNumber(field)->Text(),
                expected[static_cast<std::size_t>(record - 1)][static_cast<std::size_t>(field - 1)])
          << record << "/" << field;
    }
  }
  EXPECT_TRUE(std::filesystem::exists(folder / "tmp00"));
  EXPECT_FALSE(std::filesystem::exists(folder / "tmp01"));
}

TEST_F(tMaintenanceTest, FailedRestructureLeavesTheTable) {
  const std::vector<std::string> before = Files();
  struct tCase {
    const char* label;
    std::vector<tXbFieldInfo> fields;
    std::vector<tXbTagInfo> tags;
  };
  const std::vector<tCase> cases = {
      {"a value that does not fit", {{"ID", 'N', 2, 1}}, {}},  // 1.0 needs three bytes
      {"a bad tag expression", {{"NAME", 'C', 10, 0}}, {{"T", "NOFIELD+", "", 0, 0}}},
      {"a bad field entry", {{"NAME", 'Q', 10, 0}}, {}},
  };
  for (const tCase& testCase : cases) {
    context.ClearError();
    EXPECT_LT(table->Restructure(testCase.fields, testCase.tags), 0) << testCase.label;
    EXPECT_LT(context.ErrorCode(), 0) << testCase.label;
    EXPECT_EQ(Files(), before) << testCase.label;
    EXPECT_EQ(table->FieldCount(), 5) << testCase.label;
    EXPECT_FALSE(std::filesystem::exists(folder / "tmp00")) << testCase.label;
  }
  ASSERT_EQ(table->Go(4), kXbOk);
  EXPECT_EQ(table->FieldByName("NOTES")->MemoText(), "final 4");
}

}  // namespace
}  // namespace maintenance_test
}  // namespace xbtable_test
