#pragma once
// tOdbcRow: the columns of a statement's current row, read one at a time with SQLGetData into a
// buffer of its own (so no two readers ever share one), texts whole however long they are; or
// the columns of a row kept from an earlier read (tOdbcKeptRow), read the same way.
// tOdbcRows: the rows a catalog reader walks, fetched from a statement or kept.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "odbc/odbc_api.h"
#include "platform/text/blanks.h"

// A row kept as the driver gave it: every column as text, none for NULL.
struct tOdbcKeptRow {
  std::vector<std::optional<std::string>> columns;
};
using tOdbcKeptRows = std::vector<tOdbcKeptRow>;

class tOdbcRow {
 public:
  // Each SQLGetData call fills at most this many bytes of a text.
  static constexpr SQLLEN kReadPart = 8096;

  explicit tOdbcRow(SQLHSTMT statement);
  // The columns of a kept row (a column past its last is one the driver did not deliver).
  explicit tOdbcRow(const tOdbcKeptRow* kept);
  // The current row whole, every column as text.
  tOdbcKeptRow Keep();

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

  void SetKept(const tOdbcKeptRow* kept) { kept_ = kept; }

 private:
  SQLHSTMT statement_;
  const tOdbcKeptRow* kept_ = nullptr;
  std::vector<char> buffer_;
};

// The rows of a statement (dropped at the end) or rows kept from an earlier read, one current
// at a time. Empty: no rows.
class tOdbcRows {
 public:
  tOdbcRows() : row_(static_cast<SQLHSTMT>(nullptr)) {}
  ~tOdbcRows();
  tOdbcRows(const tOdbcRows&) = delete;
  tOdbcRows& operator=(const tOdbcRows&) = delete;

  // The rows of the statement, which the rows drop at their end.
  void Reset(SQLHSTMT statement);
  // Kept rows, which must stay where they are while they are walked.
  void Reset(const tOdbcKeptRows* kept);
  // No rows (the statement dropped).
  void Close() { Reset(static_cast<const tOdbcKeptRows*>(nullptr)); }

  // The next row becomes current; false after the last.
  bool Next();
  tOdbcRow& Row() { return row_; }
  // The statement the rows come from; null for kept rows.
  SQLHSTMT Statement() const { return statement_; }
  // Every (remaining) row kept, the statement dropped.
  tOdbcKeptRows KeepAll();

 private:
  SQLHSTMT statement_ = nullptr;
  const tOdbcKeptRows* kept_ = nullptr;
  std::size_t next_ = 0;
  tOdbcRow row_;
};

std::string upper_text(const std::string& text);
