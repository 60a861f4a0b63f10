#pragma once
// Fixtures for the table tests: a temporary folder, a context, and a small table built in code.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/xbase/context.h"
#include "platform/xbase/filter.h"
#include "platform/xbase/table.h"
#include "tests/support/temp_folder.h"

namespace xbtable_test {

// PEOPLE: NAME C(10), ID N(6), BORN D, MEMBER L, NOTES M; tags NAME (UPPER(NAME)) and ID (ID).
inline std::vector<tXbFieldInfo> people_fields() {
  return {{"NAME", 'C', 10, 0},
          {"ID", 'N', 6, 0},
          {"BORN", 'D', 8, 0},
          {"MEMBER", 'L', 1, 0},
          {"NOTES", 'M', 10, 0}};
}

inline std::vector<tXbTagInfo> people_tags() {
  return {{"NAME", "UPPER(NAME)", "", 0, 0}, {"ID", "ID", "", 0, 0}};
}

// Fixture: a context and a scratch folder; Make creates PEOPLE with the given rows (name, id).
class tTableTest : public ::testing::Test {
 protected:
  struct tRow {
    std::string name;
    int32_t id;
  };

  tXbTable* Make(const std::vector<tRow>& rows, const std::vector<tXbTagInfo>& tags = people_tags(),
                 const std::string& name = "PEOPLE") {
    tXbTable* table = context.CreateTable(folder / name, people_fields(), tags);
    EXPECT_NE(table, nullptr) << "error " << context.ErrorCode();
    if (table == nullptr) {
      return nullptr;
    }
    for (const tRow& row : rows) {
      EXPECT_EQ(table->StartAppend(), kXbOk);
      EXPECT_EQ(table->FieldByName("NAME")->AssignText(row.name), kXbOk);
      EXPECT_EQ(table->FieldByName("ID")->AssignLong(row.id), kXbOk);
      EXPECT_EQ(table->Append(), kXbOk);
    }
    return table;
  }

  // The trimmed NAME of the current record.
  static std::string Name(tXbTable* table) {
    std::string text = table->FieldByName("NAME")->Text();
    while (!text.empty() && text.back() == ' ') {
      text.pop_back();
    }
    return text;
  }

  // The files on disk read by a context of their own, as the next process reads them: every
  // record in each tag, each found by its ID key and its NAME key (keys and names are unique in
  // the scripts).
  static void ExpectWholeOnDisk(const std::string& path, int32_t records) {
    tXbContext other;
    tXbTable* read = other.OpenTable(path);
    ASSERT_NE(read, nullptr) << other.ErrorCode();
    ASSERT_EQ(read->RecordCount(), records);
    tXbTag* name = read->TagByName("NAME");
    tXbTag* id = read->TagByName("ID");
    ASSERT_NE(name, nullptr);
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(name->KeyCount(), static_cast<uint32_t>(records));
    EXPECT_EQ(id->KeyCount(), static_cast<uint32_t>(records));
    for (int32_t record = 1; record <= records; ++record) {
      ASSERT_EQ(read->Go(record), kXbOk);
      const double key = read->FieldByName("ID")->Double();
      std::string text = Name(read);
      for (char& letter : text) letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
      read->SelectTag(id);
      EXPECT_EQ(read->SeekNumber(key), kXbOk) << record;
      EXPECT_EQ(read->RecordNumber(), record);
      read->SelectTag(name);
      EXPECT_EQ(read->SeekText(text), kXbOk) << record << " " << text;
      EXPECT_EQ(read->RecordNumber(), record) << text;
      read->SelectTag(nullptr);
    }
  }

  // Names in the current order from the top, through the filter when one is given.
  static std::vector<std::string> Walk(tXbTable* table, tXbFilter* filter = nullptr) {
    std::vector<std::string> names;
    int32_t moved = filter ? filter->Top() : table->Top();
    while (moved == kXbOk) {
      names.push_back(Name(table));
      moved = filter ? filter->Skip(1) : table->Skip(1);
    }
    return names;
  }

  tTempFolder folder;
  tXbContext context;
};

}  // namespace xbtable_test
