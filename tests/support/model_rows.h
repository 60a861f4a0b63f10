#pragma once
// Raw rows of a model made on the installed tables, written and read past the descriptors under
// test: short names of the model's table positions, row makers and readers by field name, and a
// fixture that gives them over the open model with the DBMS and base-type caches emptied around
// each test.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/objects/base_domain_descr.h"
#include "foundation/record_descr.h"
#include "foundation/table_descr.h"
#include "model/data_dict.h"
#include "model/dbms_descr.h"
#include "model/dict_table.h"
#include "tests/support/installed_model.h"

namespace model_rows {

using tValues = std::vector<std::pair<const char*, std::string>>;

// The model's table positions as the tests name them.
inline constexpr int32_t kEnt = kDdEnt;
inline constexpr int32_t kFld = kDdFld;
inline constexpr int32_t kRel = kDdRel;
inline constexpr int32_t kSub = kDdSub;
inline constexpr int32_t kIdx = kDdIdx;
inline constexpr int32_t kIbr = kDdIbr;
inline constexpr int32_t kVew = kDdVew;
inline constexpr int32_t kVel = kDdVel;
inline constexpr int32_t kFk = kDdFk;
inline constexpr int32_t kDom = kDdDom;
inline constexpr int32_t kChk = kDdChk;
inline constexpr int32_t kTrg = kDdTrg;
inline constexpr int32_t kPrc = kDdPrc;
inline constexpr int32_t kAk = kDdAk;
inline constexpr int32_t kCnt = kDdCnt;
inline constexpr int32_t kPtq = kDdPtq;
inline constexpr int32_t kPfl = kDdPfl;
inline constexpr int32_t kDbc = kDdDbc;
inline constexpr int32_t kOtp = kDdOtp;
inline constexpr int32_t kOtl = kDdOtl;
inline constexpr int32_t kSeq = kDdSeq;

// A field as the fields grid adds one: appended to the entity, given its base type as domain,
// named, and made part of the key when asked.
inline void add_typed_field(tDataModel* in, int32_t entity, const char* name, int32_t baseType, bool key) {
  tRef<tEntityFieldsDescr> fields(in->NewEntityFieldsDescr(entity));
  const int32_t record = fields->Append();
  ASSERT_GT(record, 0) << name;
  tRef<tFieldDescr> row(static_cast<tFieldDescr*>(fields->GetItem(record)));
  row->PutFieldLong(baseType, row->Column("I_DOMAIN"));
  row->ApplyDomain(baseType);
  EXPECT_TRUE(row->PutField(name, row->Column("NAME")));
  row->Flush();
  if (key) {
    row->PutField("T", row->Column("P_KEY"));
    row->Flush();
  }
}

// Appends a row with the values by field name and flushes it; its record number.
inline int32_t add_row(tTableDescr* table, const tValues& values) {
  const int32_t record = table->Append();
  tRef<tDescriptor> row(new tRecordDescr(table, record));
  for (const auto& [name, value] : values) {
    EXPECT_TRUE(row->PutField(value.c_str(), table->FieldNumber(name))) << name << " = " << value;
  }
  row->Flush();
  return record;
}

// The trimmed texts of a field over the table's rows in record order (deleted rows hidden).
inline std::vector<std::string> column_texts(tTableDescr* table, const char* field) {
  tRef<tTableDescr> rows(new tTableDescr(table));
  rows->SelectTag("");
  std::vector<std::string> values;
  const int32_t number = rows->FieldNumber(field);
  for (int32_t record = rows->First(); record > 0; record = rows->Skip(record, 1)) {
    tRef<tDescriptor> row(new tRecordDescr(rows.Get(), record));
    tString value;
    row->GetField(value, number);
    values.emplace_back(tString(value.Trim()).Str());
  }
  return values;
}

// The number of the table's rows (deleted rows hidden).
inline int32_t row_count(tTableDescr* table) {
  tRef<tTableDescr> rows(new tTableDescr(table));
  rows->SelectTag("");
  int32_t count = 0;
  for (int32_t record = rows->First(); record > 0; record = rows->Skip(record, 1)) ++count;
  return count;
}

class tModelRowsTest : public installed_model::tInstalledModelEnvironment {
 protected:
  void SetUp() override {
    tInstalledModelEnvironment::SetUp();
    if (HasFatalFailure()) return;
    tDbmsesDescr::ReleaseProgramData();
    tBaseDomainsDescr::ReleaseProgramData();
  }
  void TearDown() override {
    tDbmsesDescr::ReleaseProgramData();
    tBaseDomainsDescr::ReleaseProgramData();
    tInstalledModelEnvironment::TearDown();
  }

  tTableDescr* Table(int32_t index) { return model->GetDataDict()->GetTable(index)->GetDescr(); }

  int32_t AddRow(int32_t index, const tValues& values) { return add_row(Table(index), values); }
  std::string RowText(int32_t index, int32_t record, const char* field) {
    tRef<tDescriptor> row(new tRecordDescr(Table(index), record));
    tString value;
    row->GetField(value, Table(index)->FieldNumber(field));
    return tString(value.Trim()).Str();
  }
  void PutRow(int32_t index, int32_t record, const char* field, const std::string& value) {
    tRef<tDescriptor> row(new tRecordDescr(Table(index), record));
    ASSERT_TRUE(row->PutField(value.c_str(), Table(index)->FieldNumber(field))) << field;
    row->Flush();
  }
  std::vector<std::string> Column(int32_t index, const char* field) {
    return column_texts(Table(index), field);
  }
  int32_t RowCount(int32_t index) { return row_count(Table(index)); }
};

}  // namespace model_rows
