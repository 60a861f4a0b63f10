// tCopyBatch and tCopyValueReader: the values of the row copy between the two statements.

#include "odbc/data/copy_batch.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <utility>

#include "odbc/odbc_obj.h"

// The utc and bit marks come from the target's own type, not from param.sqlType, which may be
// rewritten to text here. binary keeps its default, false, for every type.
tCopyParam copy_param_for(SQLSMALLINT targetType, SQLULEN size, SQLSMALLINT scale) {
  tCopyParam param;
  param.sqlType = targetType;
  param.precision = size;
  param.scale = scale;
  if (targetType == SQL_TYPE_TIME || targetType == SQL_TIME) {
    param.sqlType = SQL_VARCHAR;
    // With 0 here, Bind passes the widest value of the rows it binds as the column size.
    param.precision = 0;  // the value's own length
    param.scale = 0;
  }
  param.utc = targetType == SQL_TYPE_TIMESTAMP || targetType == SQL_TIMESTAMP;
  param.bit = targetType == SQL_BIT;
  return param;
}

namespace {

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and back.
int64_t days_from_civil(int64_t year, int64_t month, int64_t day) {
  // Years are counted from March, so a leap day is the last day of its year. 1970-01-01 becomes
  // year 1969, era 4, year of era 369, day of year 306 and day of era 135080; 4 * 146097 + 135080
  // - 719468 gives 0.
  year -= month <= 2 ? 1 : 0;
  // Division truncates toward zero, so a negative year is moved down first: January of year 0
  // counts as year -1 and must fall into era -1, not 0.
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

// The inverse of days_from_civil, with the same eras of 146097 days and years that start in March.
void civil_from_days(int64_t days, int64_t& year, int64_t& month, int64_t& day) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;
  // The corrections take out the leap days before dividing by 365. For the last day of an era,
  // 146096 - 100 + 4 - 1 = 145999 gives year 399; without the last term it would give 400.
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t shifted = (5 * dayOfYear + 2) / 153;
  day = dayOfYear - (153 * shifted + 2) / 5 + 1;
  month = shifted + (shifted < 10 ? 3 : -9);
  year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
}

// The digits of text[at, at + count) as a number; false when one is not a digit.
bool digits_at(const std::string& text, std::size_t at, std::size_t count, int64_t& number) {
  // Callers pass positions that may lie past the end, so this check is what turns a text cut short
  // into a plain false.
  if (at + count > text.size()) return false;
  number = 0;
  for (std::size_t index = at; index < at + count; ++index) {
    if (text[index] < '0' || text[index] > '9') return false;
    number = number * 10 + (text[index] - '0');
  }
  return true;
}

}  // namespace

// The text is assigned only in the last step, so every false return leaves it as it came.
// "2040-01-01 00:30+02" has offset 7200 and becomes "2039-12-31 22:30:00": the day, month and year
// may change, and missing seconds are written as 00.
bool timestamp_in_utc(std::string& text) {
  // YYYY-MM-DD, a blank or T, HH:MM[:SS[.fraction]], then Z or +HH[[:]MM[[:]SS]] / -...
  int64_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (text.size() < 16 || !digits_at(text, 0, 4, year) || text[4] != '-' || !digits_at(text, 5, 2, month) ||
      text[7] != '-' || !digits_at(text, 8, 2, day) || (text[10] != ' ' && text[10] != 'T') ||
      !digits_at(text, 11, 2, hour) || text[13] != ':' || !digits_at(text, 14, 2, minute))
    return false;
  std::size_t at = 16;
  if (at < text.size() && text[at] == ':') {
    if (!digits_at(text, at + 1, 2, second)) return false;
    at += 3;
  }
  std::string fraction;
  if (at < text.size() && text[at] == '.') {
    // The fraction is carried over as text, point included, so no digit is lost or rounded.
    // Offsets are whole seconds and cannot change it.
    const std::size_t end = text.find_first_not_of("0123456789", at + 1);
    fraction = text.substr(at, (end == std::string::npos ? text.size() : end) - at);
    at += fraction.size();
  }
  if (at >= text.size()) return false;  // no zone
  int64_t offset = 0;                   // seconds east of UTC
  if (text[at] == 'Z' && at + 1 == text.size()) {
    offset = 0;
  } else if (text[at] == '+' || text[at] == '-') {
    const int64_t sign = text[at] == '-' ? -1 : 1;
    int64_t parts[3] = {0, 0, 0};
    std::size_t position = at + 1;
    // Takes "+02", "+0230", "+02:30" and "+02:30:15" alike; whatever follows the third part leaves
    // position short of the end and is refused below.
    for (int part = 0; part < 3 && position < text.size(); ++part) {
      if (part > 0 && text[position] == ':') ++position;
      if (!digits_at(text, position, 2, parts[part])) return false;
      position += 2;
    }
    if (position != text.size() || parts[0] > 15 || parts[1] > 59 || parts[2] > 59) return false;
    offset = sign * (parts[0] * 3600 + parts[1] * 60 + parts[2]);
  } else {
    return false;
  }
  // Second 60 is let through for leap seconds and rolls over in the sum: 23:59:60Z becomes
  // 00:00:00 of the next day.
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) return false;
  // Local time is ahead of UTC by the offset, so it is subtracted; "-05:30" is -19800 and adds
  // five and a half hours.
  int64_t total = days_from_civil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - offset;
  // Rounds down for times before 1970, so rest stays within 0 to 86399: a total of -1 gives day -1
  // and rest 86399, which is 23:59:59.
  int64_t days = total >= 0 ? total / 86400 : (total - 86399) / 86400;
  int64_t rest = total - days * 86400;
  civil_from_days(days, year, month, day);
  // The shift can leave the four-digit years: "0001-01-01 00:00+01" falls into year 0 and is
  // refused.
  if (year < 1 || year > 9999) return false;
  char written[32];
  std::snprintf(written, sizeof written, "%04d-%02d-%02d %02d:%02d:%02d", static_cast<int>(year),
                static_cast<int>(month), static_cast<int>(day), static_cast<int>(rest / 3600),
                static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60));
  text = std::string(written) + fraction;
  return true;
}

// Letter case does not matter. A value already converted to its byte is accepted again with the
// same result, and an empty text is refused.
bool bit_value(std::string& text) {
  std::string word;
  for (const char character : text)
    word += static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
  if (word == "1" || word == "t" || word == "true" || word == "y" || word == "yes" || word == "on" ||
      word == std::string(1, '\1')) {
    text = std::string(1, '\1');
    return true;
  }
  // The zero byte needs the counted constructor: as a plain literal it would end at once and
  // compare as an empty text.
  if (word == "0" || word == "f" || word == "false" || word == "n" || word == "no" || word == "off" ||
      word == std::string(1, '\0')) {
    text = std::string(1, '\0');
    return true;
  }
  return false;
}

bool tCopyValueReader::Read(SQLHSTMT statement, int32_t column, bool binary, std::string& value,
                            bool& isNull) {
  value.clear();
  isNull = false;
  const SQLSMALLINT type = binary ? SQL_C_BINARY : SQL_C_CHAR;
  // A text part that does not fit arrives less the NUL that ends it; bytes arrive whole.
  const SQLLEN part = binary ? kReadPart : kReadPart - 1;
  // Tells the end of a value read in parts from a column that gave nothing at all: SQL_NO_DATA on
  // the first call returns false.
  bool delivered = false;
  for (;;) {
    SQLLEN length = 0;
    const SQLRETURN code =
        SQLGetData(statement, static_cast<SQLUSMALLINT>(column), type, buffer_.data(), kReadPart, &length);
    if (code == SQL_NO_DATA) return delivered;  // after the last part
    if (!odbc_succeeded(code)) return false;
    delivered = true;
    if (length == SQL_NULL_DATA) {
      isNull = value.empty();
      return true;
    }
    // The length is what was left before this call. A text of 10000 characters reports 10000 and
    // gives 8095, then reports 1905 and ends the loop. SQL_SUCCESS_WITH_INFO with a length that
    // fits is only a warning, not a cut value.
    const bool more = code == SQL_SUCCESS_WITH_INFO && (length == SQL_NO_TOTAL || length > part);
    value.append(buffer_.data(), more ? static_cast<std::size_t>(part) : static_cast<std::size_t>(length));
    if (!more) return true;
  }
}

tCopyBatch::tCopyBatch(std::vector<tCopyParam> params)
    : params_(std::move(params)), columns_(params_.size()) {}

// An upper bound: widest covers all rows and is not lowered by DropRow, while Fill measures just
// the rows it binds. The minimum of 1 matches Fill's smallest element.
std::size_t tCopyBatch::ArrayBytes() const {
  std::size_t width = 0;
  for (const tColumn& column : columns_) width += std::max<std::size_t>(column.widest, 1);
  return width * static_cast<std::size_t>(rows_);
}

// Values "ab", "" and "cde" give data "abcde" and ends 2, 2, 5. An empty text and NULL look the
// same there; only nulls tells them apart.
void tCopyBatch::Add(int32_t column, const std::string& value, bool isNull) {
  tColumn& entry = columns_[static_cast<std::size_t>(column)];
  entry.data += value;
  entry.ends.push_back(entry.data.size());
  entry.nulls.push_back(isNull);
  entry.widest = std::max(entry.widest, value.size());
}

// rows_ counts closed rows only, so a column with more ends than that holds a value of the open
// row. Columns the row had not reached are skipped.
void tCopyBatch::DropRow() {
  const std::size_t rows = static_cast<std::size_t>(rows_);
  for (tColumn& column : columns_) {
    if (column.ends.size() <= rows) continue;
    column.ends.resize(rows);
    column.nulls.resize(rows);
    column.data.resize(rows == 0 ? 0 : column.ends.back());
  }
}

// Appends to what the receiver already holds, so several Binds can be retired into one. RowStatus
// is empty afterwards.
void tCopyBatch::RetireBuffers(tRetired& into) {
  for (tColumn& column : columns_) {
    into.values.push_back(std::move(column.bound));
    into.lengths.push_back(std::move(column.lengths));
    column.bound = std::string();
    column.lengths = std::vector<SQLLEN>();
  }
  into.status.push_back(std::move(status_));
  status_ = std::vector<SQLUSMALLINT>();
}

// The array buffers, the row status and arraySize_ stay: arraySize_ mirrors the statement, whose
// attributes this does not touch.
void tCopyBatch::Clear() {
  for (tColumn& column : columns_) {
    column.data.clear();
    column.ends.clear();
    column.nulls.clear();
    column.widest = 0;
  }
  rows_ = 0;
}

bool tCopyBatch::SetArraySize(SQLHSTMT statement, SQLULEN count, SQLUSMALLINT* status, SQLULEN* processed) {
  // Binding by column matches Fill, which lays out a separate array for each column.
  if (!odbc_succeeded(SQLSetStmtAttr(statement, SQL_ATTR_PARAM_BIND_TYPE,
                                     reinterpret_cast<SQLPOINTER>(SQL_PARAM_BIND_BY_COLUMN), 0)))
    return false;
  if (!odbc_succeeded(
          SQLSetStmtAttr(statement, SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(count), 0)))
    return false;
  // A driver may take the call and keep a size of its own: only the size asked for will do.
  SQLULEN taken = 0;
  if (!odbc_succeeded(SQLGetStmtAttr(statement, SQL_ATTR_PARAMSET_SIZE, &taken, 0, nullptr)) ||
      taken != count)
    return false;
  // The driver writes through both pointers at execution, so they must stay valid until then.
  SQLSetStmtAttr(statement, SQL_ATTR_PARAM_STATUS_PTR, status, 0);
  SQLSetStmtAttr(statement, SQL_ATTR_PARAMS_PROCESSED_PTR, processed, 0);
  return true;
}

// With ends 2, 2, 5, rows 1 and 2 have lengths 0 and 3: width 3, a buffer of 6 bytes, the second
// value at byte 3. The assigns may move the buffers, so the addresses must be bound anew after
// each call.
std::size_t tCopyBatch::Fill(tColumn& column, std::size_t first, std::size_t count) {
  // The widest value of the rows bound gives the width of every element of the array.
  std::size_t width = 1;
  for (std::size_t row = 0; row < count; ++row) {
    const std::size_t at = first + row;
    const std::size_t begin = at == 0 ? 0 : column.ends[at - 1];
    width = std::max(width, column.ends[at] - begin);
  }
  column.bound.assign(width * count, '\0');
  column.lengths.assign(count, 0);
  for (std::size_t row = 0; row < count; ++row) {
    const std::size_t at = first + row;
    const std::size_t begin = at == 0 ? 0 : column.ends[at - 1];
    const std::size_t length = column.ends[at] - begin;
    if (column.nulls[at]) {
      column.lengths[row] = SQL_NULL_DATA;
      continue;
    }
    if (length > 0) std::memcpy(column.bound.data() + row * width, column.data.data() + begin, length);
    column.lengths[row] = static_cast<SQLLEN>(length);
  }
  return width;
}

SQLRETURN tCopyBatch::Bind(SQLHSTMT statement, int32_t first, int32_t count) {
  const std::size_t rows = static_cast<std::size_t>(count);
  // A single row on a statement already at size 1 sets no attributes, so a driver without arrays
  // can still be used. arraySize_ describes one statement, so the batch must keep to the same one.
  if (count > 1 || arraySize_ != 1) {
    // Rows the driver never reaches keep SQL_PARAM_UNUSED instead of a status from an earlier
    // execution.
    status_.assign(rows, SQL_PARAM_UNUSED);
    processed_ = 0;
    if (!SetArraySize(statement, rows, status_.data(), &processed_)) return SQL_ERROR;
    arraySize_ = rows;
    if (count == 1) {
      // Back to single rows: no status array is read any more.
      SQLSetStmtAttr(statement, SQL_ATTR_PARAM_STATUS_PTR, nullptr, 0);
      SQLSetStmtAttr(statement, SQL_ATTR_PARAMS_PROCESSED_PTR, nullptr, 0);
    }
  }
  for (std::size_t index = 0; index < columns_.size(); ++index) {
    tColumn& column = columns_[index];
    const tCopyParam& param = params_[index];
    const std::size_t width = Fill(column, static_cast<std::size_t>(first), rows);
    // A column size of 0 means nothing to some drivers: the widest value is a size that fits.
    const SQLULEN size = param.precision > 0 ? param.precision : static_cast<SQLULEN>(width);
    // The driver keeps these addresses and reads them at execution, finding row r at r * width.
    // Parameters count from 1.
    const SQLRETURN code = SQLBindParameter(statement, static_cast<SQLUSMALLINT>(index + 1), SQL_PARAM_INPUT,
                                            param.bit      ? SQL_C_BIT
                                            : param.binary ? SQL_C_BINARY
                                                           : SQL_C_CHAR,
                                            param.sqlType, size, param.scale, column.bound.data(),
                                            static_cast<SQLLEN>(width), column.lengths.data());
    if (!odbc_succeeded(code)) return code;
  }
  return SQL_SUCCESS;
}
