// tOdbcRow: reading one row's columns.

#include "odbc/odbc_row.h"

#include "odbc/odbc_catalog_names.h"
#include "odbc/odbc_obj.h"
#include "platform/text/text_case.h"

tOdbcRow::tOdbcRow(SQLHSTMT statement)
    : statement_(statement), buffer_(static_cast<std::size_t>(kReadPart)) {}

bool tOdbcRow::Read(int32_t column, std::string& value, bool& isNull) {
  value.clear();
  isNull = false;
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

std::string upper_text(const std::string& text) {
  return text_upper(text);
}
