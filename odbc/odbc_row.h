#pragma once
// tOdbcRow: the columns of a statement's current row, read one at a time with SQLGetData into a
// buffer of its own (so no two readers ever share one), texts whole however long they are.

#include <cstdint>
#include <string>
#include <vector>

#include "odbc/odbc_api.h"
#include "platform/text/blanks.h"

class tOdbcRow {
 public:
  // Each SQLGetData call fills at most this many bytes of a text.
  static constexpr SQLLEN kReadPart = 8096;

  explicit tOdbcRow(SQLHSTMT statement);

  // The column as text, every part of a long value; false when the driver did not deliver it.
  // A NULL reads as empty with `isNull` set.
  bool Read(int32_t column, std::string& value, bool& isNull);
  // The column as it comes; empty for NULL or a column the driver refused.
  std::string Raw(int32_t column);
  // A value column without leading and trailing blanks and tabs.
  std::string Text(int32_t column);
  // A name column as the catalog gives it, less only the trailing blanks of a catalog that
  // pads its names to a fixed length (a leading blank is part of the name).
  std::string Name(int32_t column);
  // A number column; false for NULL or a column the driver refused (`value` then untouched).
  bool Number(int32_t column, long& value);
  long NumberOr(int32_t column, long fallback);
  // A catalog size: the precision column, when it holds a number, is both precision and
  // length; else the column after it is the length and the precision 0.
  void Size(int32_t precisionColumn, long& length, long& precision);
  // A default: a bound default object's name (with a leading "^") from its column, or the
  // expression of the column after it (as catalog_default writes it), which wins when both hold
  // a value.
  std::string Default(int32_t boundColumn);

 private:
  SQLHSTMT statement_;
  std::vector<char> buffer_;
};

std::string upper_text(const std::string& text);
