#pragma once
// Small in-memory tables for the index tests: records with a few fields, and a record source.

#include <cstdio>
#include <string>
#include <vector>

#include "platform/xbase/expression.h"
#include "platform/xbase/index.h"
#include "tests/support/temp_folder.h"

namespace xbindex_test {

// NAME C(10), ID N(8), BORN D(8), GROUP C(3).
inline std::vector<tXbExprField> test_fields() {
  return {{"NAME", 'C', 10, 0}, {"ID", 'N', 8, 0}, {"BORN", 'D', 8, 0}, {"GROUP", 'C', 3, 0}};
}

// One record image: each field's stored bytes (already padded as a table stores them).
struct tTestRecord : tXbExprRecord {
  std::vector<std::string> fields;
  bool deleted = false;

  tTestRecord(std::string name, double id, std::string born = "        ", std::string group = "   ",
              bool isDeleted = false)
      : deleted(isDeleted) {
    name.resize(10, ' ');
    char number[32];
    std::snprintf(number, sizeof number, "%8.0f", id);
    group.resize(3, ' ');
    fields = {name, number, born, group};
  }
  std::string_view FieldBytes(int32_t fieldIndex) const override {
    return fields[static_cast<std::size_t>(fieldIndex)];
  }
  bool IsDeleted() const override { return deleted; }
};

// Records 1 .. n of a table.
class tTestSource : public tXbRecordSource {
 public:
  std::vector<tTestRecord> records;
  uint32_t failAt = 0;  // a read of this record number fails

  uint32_t RecordCount() override { return static_cast<uint32_t>(records.size()); }
  const tXbExprRecord* ReadRecord(uint32_t recordNumber, int32_t& error) override {
    if (recordNumber == failAt) {
      error = kXbErrRead;
      return nullptr;
    }
    return &records[recordNumber - 1];
  }
};

inline tXbTagInfo tag_info(std::string name, std::string expression, std::string filter = "",
                           int16_t unique = 0, int16_t descending = 0) {
  return tXbTagInfo{std::move(name), std::move(expression), std::move(filter), unique, descending};
}

// Record numbers of a tag in its order.
inline std::vector<uint32_t> tag_order(const tXbTag& tag) {
  std::vector<uint32_t> order;
  tXbTagCursor cursor(tag);
  for (int32_t result = cursor.First(); result == kXbOk; result = cursor.Next())
    order.push_back(cursor.RecordNumber());
  return order;
}

}  // namespace xbindex_test
