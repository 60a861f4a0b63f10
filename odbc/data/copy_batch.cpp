// tCopyBatch and tCopyValueReader: the values of the row copy between the two statements.

#include "odbc/data/copy_batch.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "odbc/odbc_obj.h"

bool tCopyValueReader::Read(SQLHSTMT statement, int32_t column, bool binary, std::string& value,
                            bool& isNull) {
  value.clear();
  isNull = false;
  const SQLSMALLINT type = binary ? SQL_C_BINARY : SQL_C_CHAR;
  // A text part that does not fit arrives less the NUL that ends it; bytes arrive whole.
  const SQLLEN part = binary ? kReadPart : kReadPart - 1;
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
    const bool more = code == SQL_SUCCESS_WITH_INFO && (length == SQL_NO_TOTAL || length > part);
    value.append(buffer_.data(), more ? static_cast<std::size_t>(part) : static_cast<std::size_t>(length));
    if (!more) return true;
  }
}

tCopyBatch::tCopyBatch(std::vector<tCopyParam> params)
    : params_(std::move(params)), columns_(params_.size()) {}

std::size_t tCopyBatch::ArrayBytes() const {
  std::size_t width = 0;
  for (const tColumn& column : columns_) width += std::max<std::size_t>(column.widest, 1);
  return width * static_cast<std::size_t>(rows_);
}

void tCopyBatch::Add(int32_t column, const std::string& value, bool isNull) {
  tColumn& entry = columns_[static_cast<std::size_t>(column)];
  entry.data += value;
  entry.ends.push_back(entry.data.size());
  entry.nulls.push_back(isNull);
  entry.widest = std::max(entry.widest, value.size());
}

void tCopyBatch::DropRow() {
  const std::size_t rows = static_cast<std::size_t>(rows_);
  for (tColumn& column : columns_) {
    if (column.ends.size() <= rows) continue;
    column.ends.resize(rows);
    column.nulls.resize(rows);
    column.data.resize(rows == 0 ? 0 : column.ends.back());
  }
}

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
  SQLSetStmtAttr(statement, SQL_ATTR_PARAM_STATUS_PTR, status, 0);
  SQLSetStmtAttr(statement, SQL_ATTR_PARAMS_PROCESSED_PTR, processed, 0);
  return true;
}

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
  if (count > 1 || arraySize_ != 1) {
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
    const SQLRETURN code =
        SQLBindParameter(statement, static_cast<SQLUSMALLINT>(index + 1), SQL_PARAM_INPUT,
                         param.binary ? SQL_C_BINARY : SQL_C_CHAR, param.sqlType, size, param.scale,
                         column.bound.data(), static_cast<SQLLEN>(width), column.lengths.data());
    if (!odbc_succeeded(code)) return code;
  }
  return SQL_SUCCESS;
}
