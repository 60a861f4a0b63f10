// tOdbcRow: reading one row's columns.

#include "odbc/odbc_row.h"

#include <cmath>
#include <cstdlib>

#include "odbc/odbc_catalog_names.h"
#include "odbc/odbc_obj.h"
#include "platform/text/text_case.h"

tOdbcRow::tOdbcRow(SQLHSTMT statement)
    : statement_(statement), buffer_(static_cast<std::size_t>(kReadPart)) {}

tOdbcRow::tOdbcRow(const tOdbcKeptRow* kept) : statement_(nullptr), kept_(kept) {}

tOdbcKeptRow tOdbcRow::Keep() {
  tOdbcKeptRow kept;
  SQLSMALLINT count = 0;
  if (!odbc_succeeded(SQLNumResultCols(statement_, &count))) return kept;
  for (int32_t column = 1; column <= count; ++column) {
    std::string value;
    bool isNull = false;
    if (!Read(column, value, isNull) || isNull)
      kept.columns.emplace_back();
    else
      kept.columns.emplace_back(std::move(value));
  }
  return kept;
}

bool tOdbcRow::Read(int32_t column, std::string& value, bool& isNull) {
  value.clear();
  isNull = false;
  if (statement_ == nullptr) {
    if (kept_ == nullptr || column < 1 || static_cast<std::size_t>(column) > kept_->columns.size())
      return false;
    const std::optional<std::string>& kept = kept_->columns[static_cast<std::size_t>(column) - 1];
    isNull = !kept.has_value();
    if (kept) value = *kept;
    return true;
  }
  bool delivered = false;
  for (;;) {
    SQLLEN length = 0;
    const SQLRETURN code = SQLGetData(statement_, static_cast<SQLUSMALLINT>(column), SQL_C_CHAR,
                                      buffer_.data(), kReadPart, &length);
    if (!odbc_succeeded(code)) break;  // SQL_NO_DATA after the last part too
    delivered = true;
    if (length == SQL_NULL_DATA) {
      isNull = value.empty();
      break;
    }
    // A part that did not fit fills the buffer less its terminating NUL.
    const bool more = code == SQL_SUCCESS_WITH_INFO && (length == SQL_NO_TOTAL || length >= kReadPart);
    value.append(buffer_.data(),
                 more ? static_cast<std::size_t>(kReadPart - 1) : static_cast<std::size_t>(length));
    if (!more) break;
  }
  return delivered;
}

std::string tOdbcRow::Raw(int32_t column) {
  std::string value;
  bool isNull = false;
  Read(column, value, isNull);
  return value;
}

std::string tOdbcRow::Text(int32_t column) {
  return trim_blanks(Raw(column));
}

std::string tOdbcRow::Name(int32_t column) {
  std::string name = Raw(column);
  const std::size_t end = name.find_last_not_of(' ');
  name.erase(end == std::string::npos ? 0 : end + 1);
  return name;
}

bool tOdbcRow::Number(int32_t column, long& value) {
  if (statement_ == nullptr) {
    // The text of a number column as the driver converts it: digits, perhaps a fraction (cut).
    std::string text;
    bool isNull = false;
    if (!Read(column, text, isNull) || isNull) return false;
    const std::string number = trim_blanks(text);
    char* end = nullptr;
    const double parsed = std::strtod(number.c_str(), &end);
    if (number.empty() || end != number.c_str() + number.size() || !std::isfinite(parsed)) return false;
    value = static_cast<long>(static_cast<SQLINTEGER>(std::trunc(parsed)));
    return true;
  }
  SQLINTEGER number = 0;
  SQLLEN length = 0;
  const SQLRETURN code =
      SQLGetData(statement_, static_cast<SQLUSMALLINT>(column), SQL_C_SLONG, &number, 0, &length);
  if (!odbc_succeeded(code) || length == SQL_NULL_DATA) return false;
  value = number;
  return true;
}

long tOdbcRow::NumberOr(int32_t column, long fallback) {
  long value = fallback;
  Number(column, value);
  return value;
}

void tOdbcRow::Size(int32_t precisionColumn, long& length, long& precision) {
  precision = 0;
  if (Number(precisionColumn, precision)) {
    length = precision;
  } else {
    precision = 0;
    length = NumberOr(precisionColumn + 1, 0);
  }
}

std::string tOdbcRow::Default(int32_t boundColumn) {
  const std::string bound = Text(boundColumn);
  const std::string expression = catalog_default(Raw(boundColumn + 1));
  if (!expression.empty()) return expression;
  return bound.empty() ? bound : "^" + bound;
}

tOdbcRows::~tOdbcRows() {
  if (statement_ != nullptr) SQLFreeStmt(statement_, SQL_DROP);
}

void tOdbcRows::Reset(SQLHSTMT statement) {
  if (statement_ != nullptr && statement_ != statement) SQLFreeStmt(statement_, SQL_DROP);
  statement_ = statement;
  kept_ = nullptr;
  next_ = 0;
  row_ = tOdbcRow(statement);
}

void tOdbcRows::Reset(const tOdbcKeptRows* kept) {
  if (statement_ != nullptr) SQLFreeStmt(statement_, SQL_DROP);
  statement_ = nullptr;
  kept_ = kept;
  next_ = 0;
  row_ = tOdbcRow(static_cast<const tOdbcKeptRow*>(nullptr));
}

bool tOdbcRows::Next() {
  if (statement_ != nullptr) return odbc_succeeded(SQLFetch(statement_));
  if (kept_ == nullptr || next_ >= kept_->size()) return false;
  row_.SetKept(&(*kept_)[next_++]);
  return true;
}

tOdbcKeptRows tOdbcRows::KeepAll() {
  tOdbcKeptRows rows;
  if (statement_ != nullptr) {
    while (odbc_succeeded(SQLFetch(statement_))) rows.push_back(row_.Keep());
    SQLFreeStmt(statement_, SQL_DROP);
    statement_ = nullptr;
  } else if (kept_ != nullptr) {
    rows.assign(kept_->begin() + static_cast<std::ptrdiff_t>(next_), kept_->end());
    next_ = kept_->size();
  }
  return rows;
}

std::string upper_text(const std::string& text) {
  return text_upper(text);
}
