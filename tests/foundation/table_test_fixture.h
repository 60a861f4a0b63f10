#pragma once
// Fixtures for the table-layer tests: a scratch folder, a clean error state, and a small table
// PEOPLE built in code: NAME C(10), ID N(6), PARENT C(5), NOTES M; tags NAME (UPPER(NAME)),
// ID (ID) and PARENT (PARENT+NAME).

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "foundation/code_base.h"
#include "foundation/record_descr.h"
#include "foundation/structure_descr.h"
#include "foundation/table_descr.h"
#include "platform/text/code_page.h"
#include "platform/xbase/context.h"
#include "tests/support/temp_folder.h"

namespace table_test {

inline void clear_errors() {
  tCodeBase::Instance()->Init();
  tCodeBase::Instance()->Context()->ClearError();
  last_error().Take();
}

struct tPerson {
  std::string name;
  int32_t id;
  int32_t parent;  // written right-aligned in 5
  std::string notes;
};

class tTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.empty());
    set_oem_conversion(true);
    clear_errors();
  }
  void TearDown() override { clear_errors(); }

  std::string Path(const std::string& name) const { return folder_ + "/" + name; }

  // Turns a closed table's data file into one whose header declares the code page.
  static void DeclareCodePage(const std::string& dataFile, int codePage) {
    std::fstream file(dataFile, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(29);
    file.put(static_cast<char>(dbf_mark_of_code_page(codePage)));
  }

  static tFieldsDescr* PeopleFields() {
    auto* fields = new tFieldsDescr;
    fields->AddField("NAME", 'C', 10, 0);
    fields->AddField("ID", 'N', 6, 0);
    fields->AddField("PARENT", 'C', 5, 0);
    fields->AddField("NOTES", 'M', 10, 0);
    return fields;
  }
  static tIndexesDescr* PeopleTags() {
    auto* tags = new tIndexesDescr;
    tags->AddTag("NAME", "UPPER(NAME)", "", false, false);
    tags->AddTag("ID", "ID", "", false, false);
    tags->AddTag("PARENT", "PARENT+NAME", "", false, false);
    return tags;
  }

  // Creates PEOPLE with the rows, in order, and leaves it open.
  tRef<tTableDescr> MakePeople(const std::vector<tPerson>& rows, const std::string& name = "people") {
    tRef<tFieldsDescr> fields(PeopleFields());
    tRef<tIndexesDescr> tags(PeopleTags());
    tRef<tTableDescr> table(new tTableDescr(Path(name).c_str(), fields.Get(), tags.Get()));
    EXPECT_TRUE(table->IsOpen()) << last_error().Code();
    for (const tPerson& row : rows) AddPerson(*table.Get(), row);
    return table;
  }

  static int32_t AddPerson(tTableDescr& table, const tPerson& row) {
    const int32_t record = table.Append();
    EXPECT_GT(record, 0);
    tRef<tDescriptor> fields(table.GetItem(record));
    EXPECT_TRUE(fields->PutField(row.name.c_str(), 1));
    EXPECT_TRUE(fields->PutFieldLong(row.id, 2));
    EXPECT_TRUE(fields->PutField(tString(static_cast<long>(row.parent), 5), 3));
    if (!row.notes.empty()) {
      EXPECT_TRUE(fields->PutField(row.notes.c_str(), 4));
    }
    return record;
  }

  // The trimmed text of a field of a record.
  static std::string Text(tTableDescr& table, int32_t record, const char* field) {
    tRef<tDescriptor> fields(table.GetItem(record));
    tString text;
    if (!fields || !fields->GetField(text, fields->FindText(field))) return "<none>";
    return std::string(tString(text.Trim()).Str());
  }

  // NAME of every record from First by Skip 1.
  static std::vector<std::string> Walk(tTableDescr& table) {
    std::vector<std::string> names;
    for (int32_t record = table.First(); record != -1; record = table.Skip(record, 1)) {
      names.push_back(Text(table, record, "NAME"));
    }
    return names;
  }

  tTempFolder temp_{"dalvo-tables"};
  std::string folder_ = temp_.Path();
};

}  // namespace table_test
