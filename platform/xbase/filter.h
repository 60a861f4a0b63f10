#pragma once
// Record filters: movements that visit only the records a callback keeps.

#include <cstdint>
#include <string_view>

class tXbTable;

// The callback's answer for the table's current record: kXbFilterKeep (30), kXbFilterSkip (40),
// or kXbEof (3) / kXbBof (4) to end the movement as at the end or the beginning of the file.
// The callback may read the current record (fields, deleted flag, tag keys) but must not move it.
using tXbFilterCallback = int32_t (*)(void* data);

// One filter block. The caller owns it and binds it to a table with SetUp; several blocks may be
// bound to one table, and each operation works with the block it is given. A block must not
// outlive its table's open state; SetUp again (or a null table) rebinds it.
struct tXbFilter {
  tXbTable* table = nullptr;
  tXbFilterCallback callback = nullptr;
  void* data = nullptr;

  // Binds the block to table with its callback and data.
  void SetUp(tXbTable* boundTable, tXbFilterCallback filterCallback, void* callbackData) {
    table = boundTable;
    callback = filterCallback;
    data = callbackData;
  }

  // As the table's Top, Bottom, Skip, SeekText and SeekNumber, stepping in the current order over
  // the records the callback skips. Top and Bottom answer 0, or kXbEof when no record is kept;
  // Skip 0, kXbEof or kXbBof; seeks 0 (the record kept has a key beginning with the text), kXbAfter
  // or kXbEof. A callback answer of 3 or 4 ends the movement with that answer.
  int32_t Top();
  int32_t Bottom();
  int32_t Skip(int32_t count);
  int32_t SeekText(std::string_view key);
  int32_t SeekNumber(double key);
  // Positions on the record whatever the callback would answer for it: the table's Go.
  int32_t Go(int32_t recordNumber);
  // The callback's answer for the current record (kXbFilterKeep without a callback).
  int32_t Test();
};
