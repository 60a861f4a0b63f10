#pragma once
// tCopyBatch: the rows of one batch of the row copy, read whole from the source statement and
// bound as parameters of the target's prepared INSERT, as arrays of many rows or one row at a
// time. tCopyValueReader reads one value of the current row whole through repeated SQLGetData
// calls into one shared buffer: texts as characters, binary data as bytes.
//
// Owner: the row copy of one table makes one of each. Invariant: every row of a batch has a
// value (or NULL) for every column; the bound buffers stay where they are until the next Bind,
// Clear or the batch's end, so an execution after Bind reads valid memory.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "odbc/odbc_api.h"

class tCopyValueReader {
 public:
  // Each SQLGetData call fills at most this many bytes.
  static constexpr SQLLEN kReadPart = 8096;

  tCopyValueReader() : buffer_(static_cast<std::size_t>(kReadPart)) {}
  // The column of the current row whole; `isNull` set for NULL (value empty). False when the
  // driver refused the column (the value is then what was read before the refusal).
  bool Read(SQLHSTMT statement, int32_t column, bool binary, std::string& value, bool& isNull);

 private:
  std::vector<char> buffer_;
};

// How one parameter is bound: the C type that its values are given in and the target column's
// SQL type, size and scale. `utc`: the target keeps no zone, so a value with one goes in as the
// same instant in UTC. `bit`: the value goes as one byte 0 or 1 (bit_value).
struct tCopyParam {
  bool binary = false;
  SQLSMALLINT sqlType = SQL_VARCHAR;
  SQLULEN precision = 0;
  SQLSMALLINT scale = 0;
  bool utc = false;
  bool bit = false;
};

// The parameter that gives the target column (as its SELECT describes it) exactly the source's
// value: a time goes as text, which the server reads with its fraction of a second (the ODBC
// time type has none, and a driver refuses a fraction it cannot keep); timestamps take a value
// with a zone as UTC; a bit goes as a bit (MariaDB's driver fails on arrays of texts for bits).
tCopyParam copy_param_for(SQLSMALLINT targetType, SQLULEN size, SQLSMALLINT scale);

// A date and time written with a zone ("2040-06-30 23:59:59.25+02", "...T...Z", "-05:30") as the
// same instant in UTC, without the zone ("2040-06-30 21:59:59.25"); false, the text unchanged,
// when it holds no zone or is not such a text.
bool timestamp_in_utc(std::string& text);

// A truth value as a source writes it ("1", "0", "t", "false", "yes", the byte 1 ...) as the one
// byte of a bit; false, the text unchanged, for any other text.
bool bit_value(std::string& text);

class tCopyBatch {
 public:
  explicit tCopyBatch(std::vector<tCopyParam> params);

  int32_t Columns() const { return static_cast<int32_t>(params_.size()); }
  int32_t Rows() const { return rows_; }
  // The bytes a bind of every row as arrays needs: rows times the widest value of each column.
  std::size_t ArrayBytes() const;
  const tCopyParam& Param(int32_t column) const { return params_[static_cast<std::size_t>(column)]; }

  // Appends a value (column by column, 0-based) to the row being built; EndRow closes it.
  void Add(int32_t column, const std::string& value, bool isNull);
  void EndRow() { ++rows_; }
  // Takes back the values added to the row being built.
  void DropRow();
  void Clear();

  // Binds rows [first, first + count) on the statement as parameter arrays (count 1: one row,
  // no array attributes set). SQL_ERROR when the driver refused a binding.
  SQLRETURN Bind(SQLHSTMT statement, int32_t first, int32_t count);
  // The status of each row of the last array execution (SQL_PARAM_SUCCESS ...), and how many
  // rows the driver processed.
  const std::vector<SQLUSMALLINT>& RowStatus() const { return status_; }
  SQLULEN Processed() const { return processed_; }

  // The buffers of the last Bind, handed over whole (the batch binds into new ones from now on).
  struct tRetired {
    std::vector<std::string> values;
    std::vector<std::vector<SQLLEN>> lengths;
    std::vector<std::vector<SQLUSMALLINT>> status;
  };
  void RetireBuffers(tRetired& into);

  // Whether the driver takes arrays of `count` parameter rows on the statement; sets the array
  // attributes (and leaves them set when it does).
  static bool SetArraySize(SQLHSTMT statement, SQLULEN count, SQLUSMALLINT* status, SQLULEN* processed);

 private:
  struct tColumn {
    std::string data;               // the values of the batch one after another
    std::vector<std::size_t> ends;  // where each row's value ends in data
    std::vector<bool> nulls;
    std::size_t widest = 0;
    std::string bound;            // the array buffer of the last Bind
    std::vector<SQLLEN> lengths;  // the length of each bound value, SQL_NULL_DATA for NULL
  };
  // Fills the column's array buffer with rows [first, first + count); the width of an element.
  std::size_t Fill(tColumn& column, std::size_t first, std::size_t count);

  std::vector<tCopyParam> params_;
  std::vector<tColumn> columns_;
  int32_t rows_ = 0;
  std::vector<SQLUSMALLINT> status_;
  SQLULEN processed_ = 0;
  SQLULEN arraySize_ = 1;  // the statement's array size as the last Bind left it
};
