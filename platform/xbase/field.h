#pragma once
// A field of an open table: its facts, and typed reads and assignments on the table's current
// record.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/xbase/dbf_file.h"

class tXbTable;

// One field of a table, reached by number or name. Owned by its table; valid while the table is
// open with the same structure (a restructure makes new fields).
// Reads give the current record's value; assignments change the record buffer, which the table
// writes before it moves, flushes or closes. A failing assignment leaves the buffer unchanged,
// returns a negative engine code and sets the context's error word.
class tXbField {
 public:
  tXbField(tXbTable& table, int32_t index, tXbFieldLayout layout)
      : table_(&table), index_(index), layout_(std::move(layout)) {}

  tXbTable& Table() const { return *table_; }
  int32_t Index() const { return index_; }  // 0-based
  const std::string& Name() const { return layout_.name; }
  char Type() const { return layout_.type; }
  int32_t Length() const { return layout_.length; }
  int32_t Decimals() const { return layout_.decimals; }
  int32_t Offset() const { return layout_.offset; }
  bool HasMemo() const { return layout_.type == 'M'; }

  // The whole stored bytes, blank-padded to the width (for a memo field: its block reference).
  std::string Text() const;
  // The same bytes in the record buffer, without a copy: valid until the table's current record
  // changes or is assigned to.
  std::string_view View() const { return Stored(); }
  // For a memo field its memo text, for any other field the whole stored bytes.
  std::string MemoText() const;
  // The first stored byte (of the memo text for a memo field); 0 when there is none.
  char Character() const;
  // The value as a number: N and F their number, D its Julian day (0 when blank), L 1 or 0,
  // C and M the number their text begins with.
  double Double() const;
  // As Double, truncated towards zero and clamped to the 32-bit range.
  int32_t Long() const;

  // Stores text. C: cut (never inside a UTF-8 character in a UTF-8 table) or blank-padded to
  // the width. N, F: a decimal number, right-aligned; a text that is not a number or does not fit
  // is refused. D: "YYYYMMDD" or blank. L: its first character. M: the memo text, of any length.
  int32_t AssignText(std::string_view text);
  // Stores a number formatted to the width and decimals (N, F); one that does not fit is refused
  // (kXbErrParameter), never stored as a wrong value. C: the number's text right-aligned; D: the
  // Julian day's date; L: 'T' for non-zero.
  int32_t AssignDouble(double value);
  int32_t AssignLong(int32_t value);
  // Stores one character as the field's first byte, the rest blank.
  int32_t AssignCharacter(char value);

 private:
  std::string_view Stored() const;
  int32_t Store(std::string_view bytes);
  int32_t Fail(int32_t code) const;

  tXbTable* table_;
  int32_t index_;
  tXbFieldLayout layout_;
};

// Formats value in width bytes with decimals; false when it does not fit or is not finite.
bool xb_format_number(double value, int32_t width, int32_t decimals, std::string& out);
