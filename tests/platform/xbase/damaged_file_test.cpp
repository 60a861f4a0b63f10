// Damaged and hostile data and memo files: the "damaged data file" code, never a crash.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "tests/platform/xbase/table_test_support.h"

namespace xbtable_test {
namespace {

// Reads every record and every memo of a table; the first failure, or 0.
int32_t read_everything(tXbTable* table) {
  for (int32_t record = 1; record <= table->RecordCount(); ++record) {
    const int32_t moved = table->Go(record);
    if (moved != kXbOk) {
      return moved;
    }
    for (int32_t field = 1; field <= table->FieldCount(); ++field) {
      table->FieldByNumber(field)->MemoText();
    }
  }
  return table->Context().ErrorCode();
}

class tDamagedFileTest : public tTableTest {
 protected:
  void SetUp() override {
    tXbTable* table = Make({{"Ann", 1}, {"Bob", 2}}, {});
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->Go(1), kXbOk);
    ASSERT_EQ(table->FieldByName("NOTES")->AssignText("a memo"), kXbOk);
    ASSERT_EQ(context.CloseTable(table), kXbOk);
    data = read_file(folder / "PEOPLE.DBF");
    memo = read_file(folder / "PEOPLE.FPT");
    ASSERT_GT(data.size(), 200u);
  }

  static void Put16(std::string& bytes, std::size_t at, uint16_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
  }
  static void Put32(std::string& bytes, std::size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
      bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
  }

  std::string data;
  std::string memo;
};

TEST_F(tDamagedFileTest, DamagedDataFilesAreRefused) {
  // Header: 32 bytes; five descriptors at 32..191; terminator at 192; records from 193.
  struct tCase {
    const char* label;
    std::string (*damage)(std::string);
  };
  const std::vector<tCase> cases = {
      {"empty file", [](std::string) { return std::string(); }},
      {"shorter than a header", [](std::string d) { return d.substr(0, 20); }},
      {"unknown version",
       [](std::string d) {
         d[0] = 0x7F;
         return d;
       }},
      {"header length past the file",
       [](std::string d) {
         Put16(d, 8, 0xFFF0);
         return d;
       }},
      {"header length below one descriptor",
       [](std::string d) {
         Put16(d, 8, 20);
         return d;
       }},
      {"header cuts a descriptor",
       [](std::string d) {
         Put16(d, 8, 100);
         return d;
       }},
      {"no terminator",
       [](std::string d) {
         d[192] = 'X';
         return d;
       }},
      {"record length mismatch",
       [](std::string d) {
         Put16(d, 10, 40);
         return d;
       }},
      {"field of width 0",
       [](std::string d) {
         d[32 + 16] = 0;
         return d;
       }},
      {"field without a name",
       [](std::string d) {
         std::memset(&d[32], 0, 11);
         return d;
       }},
      {"count past the records",
       [](std::string d) {
         Put32(d, 4, 3);
         return d;
       }},
      {"count far past the records",
       [](std::string d) {
         Put32(d, 4, 0xFFFFFFFF);
         return d;
       }},
      {"truncated records", [](std::string d) { return d.substr(0, d.size() - 10); }},
  };
  for (const tCase& testCase : cases) {
    write_file(folder / "PEOPLE.DBF", testCase.damage(data));
    context.ClearError();
    EXPECT_EQ(context.OpenTable(folder / "PEOPLE"), nullptr) << testCase.label;
    EXPECT_EQ(context.ErrorCode(), kXbErrData) << testCase.label;
  }
}

TEST_F(tDamagedFileTest, DamagedMemosAreRefusedAtRead) {
  struct tCase {
    const char* label;
    std::string (*damageData)(std::string);
    std::string (*damageMemo)(std::string);
    int32_t openError;  // 0: opens, the read of the memo fails with kXbErrData
  };
  // The first record's NOTES reference is at 193 + 26.
  const std::vector<tCase> cases = {
      {"block past the end",
       [](std::string d) {
         std::memcpy(&d[193 + 26], "    999999", 10);
         return d;
       },
       [](std::string m) { return m; }, 0},
      {"block number not a number",
       [](std::string d) {
         std::memcpy(&d[193 + 26], "      12x4", 10);
         return d;
       },
       [](std::string m) { return m; }, 0},
      {"block inside the header",
       [](std::string d) {
         std::memcpy(&d[193 + 26], "         1", 10);
         return d;
       },
       [](std::string m) { return m; }, 0},
      {"memo length past the end", [](std::string d) { return d; },
       [](std::string m) {
         m[512 + 4] = 0x7F;
         return m;
       },
       0},
      {"memo file truncated in the memo", [](std::string d) { return d; },
       [](std::string m) { return m.substr(0, 512 + 10); }, 0},
      {"block size 0", [](std::string d) { return d; },
       [](std::string m) {
         m[6] = 0;
         m[7] = 0;
         return m;
       },
       kXbErrData},
      {"memo file too short for a header", [](std::string d) { return d; },
       [](std::string) { return std::string("abc"); }, kXbErrData},
  };
  for (const tCase& testCase : cases) {
    write_file(folder / "PEOPLE.DBF", testCase.damageData(data));
    write_file(folder / "PEOPLE.FPT", testCase.damageMemo(memo));
    context.ClearError();
    tXbTable* table = context.OpenTable(folder / "PEOPLE");
    if (testCase.openError != 0) {
      EXPECT_EQ(table, nullptr) << testCase.label;
      EXPECT_EQ(context.ErrorCode(), testCase.openError) << testCase.label;
      continue;
    }
    ASSERT_NE(table, nullptr) << testCase.label;
    EXPECT_EQ(read_everything(table), kXbErrData) << testCase.label;
    // A damaged memo is not written over by the next change of the record.
    context.ClearError();
    ASSERT_EQ(table->Go(2), kXbOk);
    EXPECT_EQ(table->FieldByName("NOTES")->AssignText("new"), kXbOk) << testCase.label;
    EXPECT_EQ(table->Flush(), kXbOk) << testCase.label;
    EXPECT_EQ(table->FieldByName("NOTES")->MemoText(), "new") << testCase.label;
    context.CloseTable(table);
  }
}

// Files other tools write: a header with room after the terminator, 4-byte memo references.
TEST_F(tDamagedFileTest, OtherLayoutsAreRead) {
  std::string wide = data;
  // Move the records 263 bytes on (a header that keeps room after the descriptors).
  wide.insert(193, std::string(263, '\0'));
  Put16(wide, 8, static_cast<uint16_t>(193 + 263));
  write_file(folder / "PEOPLE.DBF", wide);
  tXbTable* table = context.OpenTable(folder / "PEOPLE");
  ASSERT_NE(table, nullptr) << context.ErrorCode();
  EXPECT_EQ(read_everything(table), 0);
  ASSERT_EQ(table->Go(1), kXbOk);
  EXPECT_EQ(table->FieldByName("NOTES")->MemoText(), "a memo");
  ASSERT_EQ(table->FieldByName("NAME")->AssignText("Changed"), kXbOk);
  ASSERT_EQ(context.CloseTable(table), kXbOk);
  table = context.OpenTable(folder / "PEOPLE");
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->Go(1), kXbOk);
  EXPECT_EQ(Name(table), "Changed");
  EXPECT_EQ(table->FieldByName("NOTES")->MemoText(), "a memo");
}

// Fields wider than their type's usual width (a logical of 5, a date of 20, as files of other tools
// may have): assignments fill the whole width and never read past what they were given.
TEST_F(tDamagedFileTest, WideLogicalAndDateFieldsAreFilledWhole) {
  tXbTable* table = context.CreateTable(folder / "WIDE",
                                        {{"NAME", 'C', 4, 0}, {"FLAG", 'C', 5, 0}, {"DAY", 'C', 20, 0}}, {});
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->AppendBlank(), kXbOk);
  ASSERT_EQ(context.CloseTable(table), kXbOk);
  std::string bytes = read_file(folder / "WIDE.DBF");
  bytes[32 + 32 + 11] = 'L';
  bytes[32 + 64 + 11] = 'D';
  write_file(folder / "WIDE.DBF", bytes);
  table = context.OpenTable(folder / "WIDE");
  ASSERT_NE(table, nullptr) << context.ErrorCode();
  ASSERT_EQ(table->Go(1), kXbOk);
  tXbField* flag = table->FieldByName("FLAG");
  tXbField* day = table->FieldByName("DAY");
  ASSERT_EQ(flag->Type(), 'L');
  ASSERT_EQ(day->Length(), 20);
  ASSERT_EQ(flag->AssignDouble(1), kXbOk);
  EXPECT_EQ(flag->Text(), "T    ");
  ASSERT_EQ(flag->AssignText("F"), kXbOk);
  EXPECT_EQ(flag->Text(), "F    ");
  ASSERT_EQ(day->AssignText("20240229"), kXbOk);
  const double julian = day->Double();
  ASSERT_EQ(day->AssignDouble(julian + 1), kXbOk);
  EXPECT_EQ(day->Text(), "20240301" + std::string(12, ' '));
  EXPECT_EQ(day->AssignDouble(1e300), kXbErrParameter);
}

// Inputs the fuzz targets found, kept as regression cases: each must open or fail cleanly.
TEST(tFuzzRegressionTest, FoundInputsAreHandled) {
  const std::filesystem::path root = std::filesystem::path(XBASE_FUZZ_DIR);
  std::size_t cases = 0;
  for (const char* corpus : {"corpus_dbf", "corpus_fpt"}) {
    const std::filesystem::path folderPath = root / corpus;
    if (!std::filesystem::exists(folderPath)) {
      continue;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folderPath)) {
      tTempFolder scratch;
      tXbContext context;
      const std::string bytes = read_file(entry.path().string());
      if (std::string(corpus) == "corpus_dbf") {
        write_file(scratch / "T.DBF", bytes);
        // A memo file that takes every block reference the data file may hold.
        write_file(scratch / "T.FPT", std::string("\0\0\0\x10\0\0\0\x40", 8) + std::string(1016, 'm'));
      } else {
        // A small data file with one memo field, then the memo file under test.
        tXbTable* made = context.CreateTable(scratch / "T", {{"M", 'M', 10, 0}}, {});
        ASSERT_NE(made, nullptr);
        for (const char* reference : {"         8", "         9", "        20", "4294967295"}) {
          ASSERT_EQ(made->AppendBlank(), kXbOk);
          std::memcpy(made->RecordBuffer() + 1, reference, 10);
          made->SetRecordChanged();
        }
        ASSERT_EQ(context.CloseTable(made), kXbOk);
        write_file(scratch / "T.FPT", bytes);
      }
      if (tXbTable* table = context.OpenTable(scratch / "T")) {
        read_everything(table);
      }
      ++cases;
    }
  }
  EXPECT_GT(cases, 0u) << "no regression inputs under " << root;
}

}  // namespace
}  // namespace xbtable_test
