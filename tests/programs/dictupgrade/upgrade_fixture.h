#pragma once
// A program folder for the upgrade steps: a fresh temporary folder made the current one for the
// test, the engine context started, and small current and "old_" tables built in code with the
// fields the steps read (rows by field name, some marked deleted).

#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "foundation/code_base.h"
#include "foundation/record_descr.h"
#include "foundation/structure_descr.h"
#include "foundation/table_descr.h"
#include "programs/dictupgrade/upgrade_log.h"
#include "tests/support/temp_folder.h"

namespace dictupgrade_test {

struct tField {
  const char* name;
  char type;
  int32_t length;
  int32_t decimals;
};
struct tTag {
  const char* name;
  const char* expression;
};
using tRow = std::map<std::string, std::string>;
inline constexpr const char* kDeleted = "*deleted*";  // a row key that marks the row deleted

// The layouts of the tables the steps work on (the fields they read, a few more).
inline const std::vector<tField> kDdmFields = {
    {"D_NAME", 'C', 5, 0},     {"NUMBER", 'N', 5, 0},     {"CATEGORY", 'C', 1, 0}, {"NAME", 'C', 10, 0},
    {"TYPE", 'C', 1, 0},       {"LENGTH", 'N', 3, 0},     {"DEC", 'N', 3, 0},      {"TITLE", 'C', 100, 0},
    {"DESCRIPT", 'C', 200, 0}, {"DEF_VALUE", 'C', 72, 0}, {"VALUES", 'M', 10, 0},  {"INHERIT", 'C', 1, 0},
    {"READ_ONLY", 'L', 1, 0}};
inline const std::vector<tField> kDdmidxFields = {{"D_NAME", 'C', 5, 0},   {"NUMBER", 'N', 5, 0},
                                                  {"CATEGORY", 'C', 1, 0}, {"NAME", 'C', 8, 0},
                                                  {"TITLE", 'C', 100, 0},  {"INDEX_KEY", 'C', 100, 0}};
inline const std::vector<tField> kTemplateFields = {{"IDENTIFIER", 'N', 5, 0},
                                                    {"I_ELEMENT", 'N', 5, 0},
                                                    {"NAME", 'C', 80, 0},
                                                    {"TEMPLATE", 'M', 10, 0},
                                                    {"USER", 'N', 5, 0}};
inline const std::vector<tField> kTriggerElementFields = {
    {"IDENTIFIER", 'N', 5, 0}, {"DB", 'C', 30, 0}, {"DEF_TEM_ID", 'N', 5, 0}, {"CUR_TEM_ID", 'N', 5, 0}};
inline const std::vector<tField> kProcTemplateFields = {{"IDENTIFIER", 'N', 5, 0},
                                                        {"DBMS", 'C', 30, 0},
                                                        {"NAME", 'C', 80, 0},
                                                        {"CODE", 'M', 10, 0},
                                                        {"USER", 'N', 5, 0}};
inline const std::vector<tField> kKeywordFields = {
    {"DBMS", 'C', 30, 0}, {"KEYWORD", 'C', 30, 0}, {"ACTIVE", 'L', 1, 0}};
inline const std::vector<tField> kDdlFields = {
    {"DBMS", 'C', 30, 0},     {"OBJECT", 'C', 20, 0},    {"TYPE", 'C', 20, 0},
    {"PROPERTY", 'C', 20, 0}, {"TO_DBMS", 'C', 30, 0},   {"ACTION", 'N', 2, 0},
    {"X_ACTION", 'N', 2, 0},  {"USER_CODE", 'M', 10, 0}, {"USER", 'C', 1, 0}};

class tUpgradeFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.Path().empty());
    char buffer[4096];
    ASSERT_NE(::getcwd(buffer, sizeof buffer), nullptr);
    previous_ = buffer;
    ASSERT_EQ(::chdir(folder_.Path().c_str()), 0);
    ASSERT_TRUE(tCodeBase::Instance()->Init());
  }
  void TearDown() override { (void)::chdir(previous_.c_str()); }

 public:
  // Creates a table of the folder with the fields, tags and rows.
  static void MakeTable(const std::string& name, const std::vector<tField>& fields,
                        const std::vector<tTag>& tags, const std::vector<tRow>& rows) {
    tRef<tFieldsDescr> fieldList(new tFieldsDescr());
    for (const tField& field : fields)
      fieldList->AddField(field.name, field.type, field.length, field.decimals);
    tRef<tIndexesDescr> tagList(new tIndexesDescr());
    for (const tTag& tag : tags) tagList->AddTag(tag.name, tag.expression, "", false, false);
    tRef<tTableDescr> table(new tTableDescr(tStr(name.c_str()), fieldList.Get(), tagList.Get()));
    ASSERT_TRUE(table->IsOpen()) << name;
    for (const tRow& values : rows) {
      const int32_t record = table->Append();
      ASSERT_GT(record, 0);
      tRef<tRecordDescr> row(new tRecordDescr(table.Get(), record));
      for (const auto& [field, value] : values) {
        if (field == kDeleted) continue;
        ASSERT_TRUE(row->PutField(tStr(value.c_str()), table->FieldNumber(tStr(field.c_str())))) << field;
      }
      row->Flush();
      if (values.count(kDeleted)) {
        ASSERT_TRUE(table->DeleteAt(record));
      }
    }
    ASSERT_TRUE(table->Close());
  }

  // The rows of a table that are not marked deleted, in record order, each field trimmed.
  static std::vector<tRow> Rows(const std::string& name) {
    std::vector<tRow> rows;
    tRef<tTableDescr> table(new tTableDescr(tStr(name.c_str()), true, true));
    EXPECT_TRUE(table->IsOpen()) << name;
    if (!table->IsOpen()) return rows;
    table->HideDeleted(true);
    table->SelectTag("");
    for (int32_t record = table->First(); record > 0; record = table->Skip(record, 1)) {
      tRef<tRecordDescr> row(new tRecordDescr(table.Get(), record));
      tRow values;
      for (int32_t field = 1; field <= row->Count(); ++field) {
        tString text;
        row->GetField(text, field);
        std::string value = text.Str();
        const size_t first = value.find_first_not_of(' ');
        value = first == std::string::npos ? std::string()
                                           : value.substr(first, value.find_last_not_of(' ') - first + 1);
        values[row->ItemText(field).Str()] = value;
      }
      rows.push_back(values);
    }
    table->Close();
    return rows;
  }

  // One column of Rows.
  static std::vector<std::string> Column(const std::string& name, const std::string& field) {
    std::vector<std::string> values;
    for (const tRow& row : Rows(name)) values.push_back(row.at(field));
    return values;
  }

  tTempFolder folder_{"dictupgrade"};
  tUpgradeLog log_;
  static bool file_exists_here(const char* name) { return ::access(name, F_OK) == 0; }

 private:
  std::string previous_;
};

}  // namespace dictupgrade_test
