// The live table descriptor: queries, counting and reading rows. Row changes are in
// sql_table_rows.cpp.

#include "odbc/sql_table_descr.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <new>

#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/relation_support.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/table_name.h"
#include "odbc/odbc_host.h"
#include "odbc/odbc_items.h"
#include "odbc/odbc_obj.h"
#include "odbc/odbc_row.h"
#include "resources/res_ids.h"

// The rows of a forward-only cursor: a window of the rows read last, contiguous and ending just
// before the row the next fetch gives.
struct tSqlTableDescr::tForward {
  std::deque<std::unique_ptr<tSqlCursorData>> window;
  int32_t firstRow = 1;  // row number of window.front()
  int32_t nextRow = 1;   // row number the next SQLFetch gives
  bool ended = false;    // the cursor gave its last row
  bool stopped = false;  // the user stopped the last step forward before it reached its row

  void Reset() {
    window.clear();
    firstRow = nextRow = 1;
    ended = false;
  }
  tSqlCursorData* Find(int32_t row) {
    if (row < firstRow || row >= firstRow + static_cast<int32_t>(window.size())) return nullptr;
    return window[static_cast<std::size_t>(row - firstRow)].get();
  }
};

namespace {

bool fetch_ok(SQLRETURN code) {
  return code == SQL_SUCCESS || code == SQL_SUCCESS_WITH_INFO;
}

// Fixed-length character columns come padded with blanks; no other type loses any.
bool is_fixed_char(SQLSMALLINT type) {
  return type == SQL_CHAR || type == SQL_WCHAR;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction

tSqlTableDescr::tSqlTableDescr(tDataModel* model, tOdbcObj* odbc, const tStr& connectionName,
                               const tStr& statement, const tStr& tableName, const tStr& dbmsName,
                               const tStr& keyEntityName, bool waitOnRelease, bool noKeyset)
    : Model(model),
      Odbc(odbc),
      ConnectionName(connectionName),
      TableName(tableName),
      KeyEntityName(keyEntityName),
      DbmsName(dbmsName),
      WaitOnRelease(waitOnRelease),
      NoKeyset(noKeyset),
      forward_(std::make_unique<tForward>()) {
  if (Model != nullptr) Model->AddRef();
  if (Odbc != nullptr) Odbc->AddRef();
  if (Odbc == nullptr) return;
  hDbc = Odbc->GetConnection(ConnectionName);
  Odbc->LastError = "";
  if (hDbc == nullptr) return;
  if (NoKeyset || !SupportsKeysetCursor()) KeysetMode = false;
  if (!statement.IsEmpty()) Requery(statement, tableName, keyEntityName);
}

tSqlTableDescr::~tSqlTableDescr() {
  DropStatement();
  tOdbcHost* host = WaitOnRelease ? odbc_host() : nullptr;
  if (host != nullptr) host->BeginWaitCursor();
  RowCache.clear();
  forward_.reset();
  if (host != nullptr) host->EndWaitCursor();
  if (Odbc != nullptr) Odbc->Release();
  if (Model != nullptr) Model->Release();
}

bool tSqlTableDescr::SupportsKeysetCursor() {
  SQLUINTEGER directions = 0;
  SQLSMALLINT length = 0;
  if (!fetch_ok(SQLGetInfo(hDbc, SQL_FETCH_DIRECTION, &directions, sizeof directions, &length)) ||
      (directions & SQL_FD_FETCH_ABSOLUTE) == 0)
    return false;
  SQLUINTEGER options = 0;
  if (fetch_ok(SQLGetInfo(hDbc, SQL_SCROLL_OPTIONS, &options, sizeof options, &length)) &&
      (options & SQL_SO_KEYSET_DRIVEN) != 0)
    return true;
  SQLUINTEGER keyset = 0;
  return fetch_ok(SQLGetInfo(hDbc, SQL_KEYSET_CURSOR_ATTRIBUTES1, &keyset, sizeof keyset, &length)) &&
         (keyset & SQL_CA1_ABSOLUTE) != 0;
}

SQLHSTMT tSqlTableDescr::AllocStatement() {
  SQLHSTMT statement = nullptr;
  LastReturnCode = SQLAllocStmt(hDbc, &statement);
  if (LastReturnCode == SQL_ERROR) return nullptr;
  if (KeysetMode) LastReturnCode = SQLSetStmtOption(statement, SQL_CURSOR_TYPE, SQL_CURSOR_KEYSET_DRIVEN);
  return statement;
}

void tSqlTableDescr::DropStatement() {
  if (hStmt != nullptr) SQLFreeStmt(hStmt, SQL_DROP);
  hStmt = nullptr;
  CurrentRow = -1;
  if (forward_) forward_->Reset();
}

void tSqlTableDescr::CollectErrors(SQLHSTMT statement) {
  Odbc->CollectErrors(ConnectionName, statement, hDbc);
}

tString tSqlTableDescr::StatementBody(const tStr& statement) {
  // Only what ends the statement goes: blanks and terminating semicolons at its very end. The
  // PostgreSQL driver's server cursor reads a terminated statement wrongly, and neither an ORDER BY
  // nor a derived table can follow a terminator.
  std::string text(statement.Str());
  while (!text.empty() && (text.back() == ';' || std::isspace(static_cast<unsigned char>(text.back()))))
    text.pop_back();
  return tString(text.c_str());
}

tString tSqlTableDescr::RunText(const tStr& statement, const tStr& orderBy) const {
  tString text = StatementBody(statement);
  // On a line of its own: a statement may end in a line comment.
  if (!orderBy.IsEmpty()) text = text.Concat("\nORDER BY ").Concat(orderBy);
  return text;
}

void tSqlTableDescr::BindKeptParameters(SQLHSTMT statement) {
  SQLFreeStmt(statement, SQL_RESET_PARAMS);
  for (const tSqlBindColumn& parameter : Parameters)
    Odbc->BindParameter(statement, parameter.Number, parameter.Value, parameter.SqlType, parameter.Precision,
                        parameter.Scale, false);
}

// Runs the text on the statement, with the kept parameters when there are any (bound afresh:
// the ODBC object's parameter buffers last only until the next prepare).
SQLRETURN tSqlTableDescr::ExecuteRun(SQLHSTMT statement, const tString& text, bool prepared) {
  if (Parameters.empty() && !prepared) return Odbc->ExecDirect(text, statement);
  if (!prepared) {
    const SQLRETURN code = Odbc->Prepare(statement, text, true);
    if (code == SQL_ERROR) return code;
  }
  BindKeptParameters(statement);
  SQLRETURN code;
  do {
    code = SQLExecute(statement);
  } while (code == SQL_STILL_EXECUTING);
  return code;
}

// ---------------------------------------------------------------------------------------------
// Queries

bool tSqlTableDescr::Requery(const tStr& statement, const tStr& tableName, const tStr& keyEntityName,
                             const tStr& orderBy) {
  if (Odbc == nullptr) return false;
  Odbc->LastError = "";
  if (hDbc == nullptr) return false;
  SQLHSTMT statementHandle = AllocStatement();
  if (statementHandle == nullptr) return false;
  const SQLRETURN code = Odbc->ExecDirect(RunText(statement, orderBy), statementHandle);
  if (code == SQL_ERROR) {
    CollectErrors(statementHandle);
    SQLFreeStmt(statementHandle, SQL_DROP);
    return false;
  }
  TakeStatement(statementHandle, statement, orderBy, tableName, keyEntityName);
  prepared_ = false;
  LoadRows();
  return true;
}

void tSqlTableDescr::TakeStatement(SQLHSTMT handle, const tStr& statement, const tStr& orderBy,
                                   const tStr& tableName, const tStr& keyEntityName) {
  // Another table works its key columns out again at the next load.
  if (!(tString(tableName) == TableName)) {
    TableName = tableName;
    KeyEntityName = keyEntityName;
    KeysStale = true;
  }
  DropStatement();
  hStmt = handle;
  Statement = statement;
  OrderBy = orderBy;
  Parameters.clear();
}

bool tSqlTableDescr::RequeryWithParameters(const tStr& statement, const tStr& orderBy) {
  if (Odbc == nullptr) return false;
  Odbc->LastError = "";
  if (hDbc == nullptr) return false;
  const bool current = statement.IsEmpty();
  const tString base = current ? Statement : tString(statement);
  const tString order = current ? OrderBy : tString(orderBy);
  SQLHSTMT statementHandle = AllocStatement();
  if (statementHandle == nullptr) return false;
  const SQLRETURN code = ExecuteRun(statementHandle, RunText(base, order), false);
  if (code == SQL_ERROR) {
    CollectErrors(statementHandle);
    SQLFreeStmt(statementHandle, SQL_DROP);
    return false;
  }
  DropStatement();
  hStmt = statementHandle;
  Statement = base;
  OrderBy = order;
  prepared_ = false;
  LoadRows();
  return true;
}

bool tSqlTableDescr::PrepareQuery(const tStr& statement, const tStr& tableName, const tStr& keyEntityName,
                                  const tStr& orderBy) {
  if (Odbc == nullptr) return false;
  Odbc->LastError = "";
  if (hDbc == nullptr) return false;
  SQLHSTMT statementHandle = AllocStatement();
  if (statementHandle == nullptr) return false;
  if (Odbc->Prepare(statementHandle, RunText(statement, orderBy), true) == SQL_ERROR) {
    CollectErrors(statementHandle);
    SQLFreeStmt(statementHandle, SQL_DROP);
    return false;
  }
  TakeStatement(statementHandle, statement, orderBy, tableName, keyEntityName);
  prepared_ = true;
  RowCache.clear();
  RowCount = LoadedRows = 0;
  return true;
}

SQLRETURN tSqlTableDescr::BindQueryParameter(int32_t number, const tStr& value, SQLSMALLINT sqlType,
                                             SQLULEN precision, SQLSMALLINT scale, bool flag) {
  tSqlBindColumn parameter;
  parameter.Number = number;
  parameter.Value = value;
  parameter.SqlType = sqlType;
  parameter.Precision = precision;
  parameter.Scale = scale;
  parameter.Flag = flag;
  auto same = std::find_if(Parameters.begin(), Parameters.end(),
                           [number](const tSqlBindColumn& kept) { return kept.Number == number; });
  if (same != Parameters.end())
    *same = parameter;
  else
    Parameters.push_back(parameter);
  if (hStmt == nullptr) return SQL_ERROR;
  return Odbc->BindParameter(hStmt, number, value, sqlType, precision, scale, false);
}

bool tSqlTableDescr::ExecutePrepared() {
  if (Odbc == nullptr || hStmt == nullptr) return false;
  Odbc->LastError = "";
  SQLFreeStmt(hStmt, SQL_CLOSE);
  LastReturnCode = ExecuteRun(hStmt, RunText(Statement, OrderBy), true);
  if (LastReturnCode == SQL_ERROR) {
    CollectErrors(hStmt);
    return false;
  }
  prepared_ = true;
  LoadRows();
  return true;
}

// ---------------------------------------------------------------------------------------------
// Columns

int32_t tSqlTableDescr::GetColumnCount() {
  return hStmt == nullptr ? 0 : BoundColumnCount;
}

tTmpStr tSqlTableDescr::GetColumnName(int32_t column) {
  if (column < 1 || column > static_cast<int32_t>(columnNames_.size())) return tTmpStr("");
  return tTmpStr(columnNames_[static_cast<std::size_t>(column) - 1].c_str());
}

int32_t tSqlTableDescr::FindColumn(const tStr& name) {
  const std::string wanted(name.Str());
  for (std::size_t at = 0; at < columnNames_.size(); ++at)
    if (columnNames_[at] == wanted) return static_cast<int32_t>(at) + 1;
  const std::string upper = upper_text(wanted);
  for (std::size_t at = 0; at < columnNames_.size(); ++at)
    if (upper_text(columnNames_[at]) == upper) return static_cast<int32_t>(at) + 1;
  return -1;
}

bool tSqlTableDescr::DescribeColumn(int32_t column, SQLSMALLINT& sqlType, SQLULEN& precision,
                                    SQLSMALLINT& scale) {
  if (hStmt == nullptr || column < 1 || column > BoundColumnCount) return false;
  return Odbc->DescribeColumn(hStmt, column, sqlType, precision, scale);
}

bool tSqlTableDescr::IsColumnReadOnly(int32_t column) {
  if (hStmt == nullptr || column < 1 || column > BoundColumnCount) return false;
  return Odbc->IsColumnReadOnly(hStmt, column);
}

std::string tSqlTableDescr::QuoteChar() {
  if (!quoteKnown_ && hDbc != nullptr) {
    char answer[8] = {};
    SQLSMALLINT length = 0;
    if (fetch_ok(SQLGetInfo(hDbc, SQL_IDENTIFIER_QUOTE_CHAR, answer, sizeof answer, &length)))
      quote_ = answer;
    if (quote_ == " ") quote_.clear();  // the driver quotes no names
    quoteKnown_ = true;
  }
  return quote_;
}

tTmpStr tSqlTableDescr::QuoteName(const tStr& name) {
  // The names come from the driver's own catalog, so they are quoted whatever they hold: a
  // mixed-case name stays the name the catalog gave.
  tString quoted;
  if (!tOdbcObj::QuoteSqlName(QuoteChar().c_str(), name, quoted, true)) return tTmpStr(tString(name));
  return tTmpStr(quoted);
}

tTmpStr tSqlTableDescr::QuotedTableName() {
  const tOwnerAndTable parts =
      split_table_name(TableName, Odbc != nullptr && Odbc->HasOwners(ConnectionName));
  tString text = QuoteName(parts.table.c_str());
  if (parts.owner != "%" && !parts.owner.empty())
    text = tString(QuoteName(parts.owner.c_str())).Concat(".").Concat(text);
  return tTmpStr(text.Str());
}

tTmpStr tSqlTableDescr::ColumnList() {
  tString list;
  for (std::size_t at = 0; at < columnNames_.size(); ++at) {
    if (at > 0) list += ",";
    list += QuoteName(columnNames_[at].c_str());
  }
  return tTmpStr(list.Str());
}

const tSqlBindColumn* tSqlTableDescr::KeyColumn(int32_t index) const {
  if (index < 1 || index > static_cast<int32_t>(KeyColumns.size())) return nullptr;
  return &KeyColumns[static_cast<std::size_t>(index) - 1];
}

tTmpStr tSqlTableDescr::CountStatement(const tStr& statement) {
  if (tString(tSubStr(statement).Trim()).IsEmpty()) return tTmpStr("");
  return tTmpStr(tString("SELECT COUNT(*) FROM (").Concat(StatementBody(statement)).Concat("\n) t").Str());
}

// ---------------------------------------------------------------------------------------------
// Loading

void tSqlTableDescr::ReadColumns() {
  columnNames_.clear();
  columnTypes_.clear();
  BoundColumnCount = hStmt == nullptr ? 0 : Odbc->GetColumnCount(hStmt);
  for (int32_t column = 1; column <= BoundColumnCount; ++column) {
    columnNames_.emplace_back(tString(Odbc->GetColumnName(hStmt, column)).Str());
    SQLSMALLINT type = SQL_VARCHAR;
    SQLULEN precision = 0;
    SQLSMALLINT scale = 0;
    Odbc->DescribeColumn(hStmt, column, type, precision, scale);
    columnTypes_.push_back(type);
  }
}

void tSqlTableDescr::LoadRows() {
  RowCount = 0;
  LoadedRows = 0;
  CurrentRow = -1;
  RowCache.clear();
  forward_->Reset();
  ReadColumns();
  if (KeysStale) {
    FindKeyColumns();
    KeysStale = false;
  } else {
    // Mended: the key columns' places were those of the statement the keys were found with;
    // another column list of the same table moves them.
    for (tSqlBindColumn& key : KeyColumns) {
      key.Number = FindColumn(key.Name);
      if (key.Number > 0) DescribeColumn(key.Number, key.SqlType, key.Precision, key.Scale);
    }
  }
  RowCount = CountRows();
  LoadedRows = RowCount;
}

bool tSqlTableDescr::AskStop(int32_t done, int32_t total, bool& opened) {
  // total 0: the number of rows is what is being found out.
  if (done % kProgressStep != 0) return false;
  if (!opened) {
    if (tOdbcHost* host = odbc_host()) {
      host->EndWaitCursor();
      host->ClearStop();
    }
    if (progress_ != nullptr) progress_->Open(tResStr(IDS_SQL_LOADING_DATA));
    opened = true;
  }
  const tFormatArg args[] = {static_cast<uint32_t>(done), static_cast<uint32_t>(total)};
  const tString format = tResStr(total > 0 ? IDS_SQL_LOADING_ROW : IDS_SQL_COUNTING_ROW);
  if (progress_ != nullptr) progress_->Update(res_format(format.Str(), args, total > 0 ? 2 : 1, 256));
  bool stop = progress_ != nullptr && progress_->StopRequested();
  tOdbcHost* host = odbc_host();
  if (host != nullptr && host->CheckBreak(nullptr)) stop = true;
  if (!stop) return false;
  return host == nullptr || host->AskYesNo(tResStr(IDS_SQL_STOP_LOADING), true);
}

int32_t tSqlTableDescr::CountByWalking() {
  SQLHSTMT walk = AllocStatement();
  if (walk == nullptr) return 0;
  int32_t count = 0;
  bool opened = false;
  if (ExecuteRun(walk, RunText(Statement, tStr("")), false) != SQL_ERROR) {
    for (;;) {
      const SQLRETURN code = SQLFetch(walk);
      if (!fetch_ok(code)) break;
      ++count;
      if (count > kProgressThreshold && AskStop(count, 0, opened)) break;
    }
  }
  if (opened && progress_ != nullptr) progress_->Close();
  SQLFreeStmt(walk, SQL_DROP);
  return count;
}

int32_t tSqlTableDescr::CountRows() {
  if (hStmt == nullptr) return 0;
  // The count of the base statement as a derived table: the statement itself is never cut. It
  // comes first even where the cursor could tell, since the server counts without moving the
  // cursor to the end and back.
  SQLHSTMT count = nullptr;
  if (SQLAllocStmt(hDbc, &count) != SQL_ERROR) {
    SQLINTEGER value = 0;
    SQLLEN indicator = 0;
    const bool counted = fetch_ok(ExecuteRun(count, CountStatement(Statement), false)) &&
                         fetch_ok(SQLFetch(count)) &&
                         fetch_ok(SQLGetData(count, 1, SQL_C_LONG, &value, sizeof value, &indicator)) &&
                         indicator != SQL_NULL_DATA;
    SQLFreeStmt(count, SQL_DROP);
    if (counted) return value;
  }
  if (KeysetMode) {
    SQLULEN fetched = 0;
    SQLUSMALLINT status = 0;
    const SQLRETURN code = SQLExtendedFetch(hStmt, SQL_FETCH_LAST, 0, &fetched, &status);
    CurrentRow = -1;
    if (code == SQL_NO_DATA) return 0;
    SQLULEN number = 0;
    if (fetch_ok(code) && fetch_ok(SQLGetStmtOption(hStmt, SQL_ROW_NUMBER, &number)) && number > 0)
      return static_cast<int32_t>(number);
  }
  // Mended: a count that could not be had used to become the row count as it stood; walking
  // the rows on a cursor of its own always gives the true number.
  return CountByWalking();
}

// ---------------------------------------------------------------------------------------------
// Descriptor protocol

int32_t tSqlTableDescr::Skip(int32_t position, int32_t delta) {
  return GoToRow(position + delta, 1);
}

int32_t tSqlTableDescr::SkipBack(int32_t position, int32_t delta) {
  return GoToRow(position - delta, -1);
}

int32_t tSqlTableDescr::First() {
  if (hStmt == nullptr || RowCount <= 0) return -1;
  return GoToRow(1, 1);
}

int32_t tSqlTableDescr::Last() {
  if (hStmt == nullptr || RowCount <= 0) return -1;
  return GoToRow(RowCount, -1);
}

int32_t tSqlTableDescr::PosFromRatio(float fraction) {
  if (fraction < 0 || fraction > 1) return -1;
  const auto position = static_cast<int32_t>(fraction * static_cast<float>(RowCount));
  return position == 0 ? 1 : position;
}

float tSqlTableDescr::RatioFromPos(int32_t position) {
  if (position <= 0 || RowCount <= 1) return 0;
  return static_cast<float>(position - 1) / static_cast<float>(RowCount - 1);
}

int32_t tSqlTableDescr::Append() {
  if (!AddCachedRow(nullptr, true, -1)) return -1;
  return RowCount;
}

tDescriptor* tSqlTableDescr::GetItem(int32_t row) {
  if (row == -1) return nullptr;
  return new tSqlRowDescr(this, row);
}

// ---------------------------------------------------------------------------------------------
// Rows

int32_t tSqlTableDescr::RowsInMemory() const {
  return static_cast<int32_t>(forward_->window.size() + RowCache.size()) +
         (KeysetMode && CurrentRow > 0 ? 1 : 0);
}

bool tSqlTableDescr::ReadRow(SQLHSTMT statement, tSqlCursorData& row) {
  ++rowsRead_;
  row.Values.clear();
  row.ColumnCount = BoundColumnCount;
  tOdbcRow reader(statement);
  for (int32_t column = 1; column <= BoundColumnCount; ++column) {
    std::string value;
    bool isNull = false;
    bool read = false;
    try {
      read = reader.Read(column, value, isNull);
    } catch (const std::bad_alloc&) {
      // A value too large for memory: the row is incomplete, which the caller is told.
      row.Values.resize(static_cast<std::size_t>(BoundColumnCount), std::nullopt);
      return false;
    }
    if (!read) isNull = true;
    if (isNull) {
      row.Values.emplace_back(std::nullopt);
      continue;
    }
    // Mended: blanks were cut from every value; only a fixed-length CHAR column is padded.
    if (is_fixed_char(columnTypes_[static_cast<std::size_t>(column) - 1])) {
      const std::size_t end = value.find_last_not_of(' ');
      value.erase(end == std::string::npos ? 0 : end + 1);
    }
    row.Values.emplace_back(std::move(value));
  }
  return true;
}

bool tSqlTableDescr::FetchAbsolute(int32_t row, SQLUSMALLINT& status) {
  SQLULEN fetched = 0;
  status = 0;
  LastReturnCode = SQLExtendedFetch(hStmt, SQL_FETCH_ABSOLUTE, row, &fetched, &status);
  if (LastReturnCode == SQL_SUCCESS) return true;
  return Odbc->IsTruncated(LastReturnCode, ConnectionName, hStmt, hDbc);
}

int32_t tSqlTableDescr::GoToRow(int32_t row, int32_t direction) {
  CurrentRow = -1;
  if (row < 1 || row > RowCount) return -1;
  if (row > LoadedRows) return CurrentRow = row;
  if (hStmt == nullptr) return -1;
  if (!KeysetMode) {
    if (ForwardRow(row) != nullptr) return CurrentRow = row;
    // A step the user stopped ends on the last row it read.
    const int32_t reached = forward_->nextRow - 1;
    return forward_->stopped && forward_->Find(reached) != nullptr ? CurrentRow = reached : -1;
  }
  bool fetched = false;
  SQLUSMALLINT status = 0;
  for (;;) {
    if (row < 1 || row > LoadedRows) break;
    fetched = FetchAbsolute(row, status);
    if (!fetched || status != SQL_ROW_DELETED) break;
    row += direction;
    fetched = false;
  }
  if (!fetched) return -1;
  ReadRow(hStmt, current_);
  return CurrentRow = row;
}

bool tSqlTableDescr::RowExists(int32_t row) {
  if (row < 1) return false;
  if (row > LoadedRows) return row <= RowCount;
  if (hStmt == nullptr) return false;
  if (!KeysetMode) return ForwardRow(row) != nullptr;
  SQLUSMALLINT status = 0;
  const bool fetched = FetchAbsolute(row, status);
  CurrentRow = -1;
  return fetched && status != SQL_ROW_DELETED;
}

const tSqlCursorData* tSqlTableDescr::CursorRow(int32_t row) {
  if (KeysetMode) {
    if (CurrentRow != row && GoToRow(row, 1) != row) return nullptr;
    return &current_;
  }
  return ForwardRow(row);
}

bool tSqlTableDescr::RestartForward() {
  forward_->Reset();
  SQLFreeStmt(hStmt, SQL_CLOSE);
  LastReturnCode = ExecuteRun(hStmt, RunText(Statement, OrderBy), prepared_);
  if (LastReturnCode == SQL_ERROR) {
    CollectErrors(hStmt);
    forward_->ended = true;
    return false;
  }
  return true;
}

const tSqlCursorData* tSqlTableDescr::ForwardRow(int32_t row) {
  tForward& cursor = *forward_;
  cursor.stopped = false;
  if (tSqlCursorData* found = cursor.Find(row)) return found;
  if (row < cursor.firstRow) {
    if (!RestartForward()) return nullptr;
  }
  // Rows far before the one asked for are stepped over unread; the window ends at the row, and
  // after a restart reaches back half its size so that stepping back stays within it.
  const int32_t keepFrom = std::max(1, row - kWindowRows / 2);
  const int32_t steps = row - cursor.nextRow + 1;
  bool opened = false;
  int32_t done = 0;
  while (cursor.nextRow <= row && !cursor.ended) {
    const SQLRETURN code = SQLFetch(hStmt);
    if (!fetch_ok(code)) {
      cursor.ended = true;
      break;
    }
    if (cursor.nextRow >= keepFrom) {
      if (cursor.window.empty()) cursor.firstRow = cursor.nextRow;
      auto data = std::make_unique<tSqlCursorData>();
      ReadRow(hStmt, *data);
      cursor.window.push_back(std::move(data));
      if (static_cast<int32_t>(cursor.window.size()) > kWindowRows) {
        cursor.window.pop_front();
        ++cursor.firstRow;
      }
    } else {
      cursor.window.clear();
    }
    ++cursor.nextRow;
    ++done;
    if (steps > kProgressThreshold && AskStop(done, steps, opened)) {
      cursor.stopped = true;
      break;
    }
  }
  if (opened && progress_ != nullptr) progress_->Close();
  if (cursor.stopped && cursor.window.empty() && cursor.nextRow > 1) {
    // Stopped while stepping over rows: the row the cursor stands on is where the user is.
    auto data = std::make_unique<tSqlCursorData>();
    ReadRow(hStmt, *data);
    cursor.window.push_back(std::move(data));
    cursor.firstRow = cursor.nextRow - 1;
  }
  if (cursor.window.empty()) cursor.firstRow = cursor.nextRow;
  if (cursor.ended && cursor.nextRow - 1 < LoadedRows) {
    // The table lost rows since it was counted.
    const int32_t lost = LoadedRows - (cursor.nextRow - 1);
    LoadedRows -= lost;
    RowCount -= lost;
  }
  return cursor.Find(row);
}

tSqlCursorData* tSqlTableDescr::WindowRow(int32_t row) {
  return forward_->Find(row);
}

tSqlCursorData* tSqlTableDescr::AppendedRow(int32_t row) {
  const int32_t index = row - LoadedRows;
  if (index < 1 || index > static_cast<int32_t>(RowCache.size())) return nullptr;
  return RowCache[static_cast<std::size_t>(index) - 1].get();
}

bool tSqlTableDescr::GetValue(int32_t row, int32_t column, std::string& value, bool& isNull) {
  value.clear();
  isNull = true;
  if (column < 1 || column > BoundColumnCount || row < 1 || row > RowCount) return false;
  const tSqlCursorData* data = row > LoadedRows ? AppendedRow(row) : CursorRow(row);
  if (data == nullptr || static_cast<std::size_t>(column) > data->Values.size()) return false;
  const std::optional<std::string>& cell = data->Values[static_cast<std::size_t>(column) - 1];
  isNull = !cell.has_value();
  if (cell) value = *cell;
  return true;
}

bool tSqlTableDescr::AddCachedRow(SQLHSTMT statement, bool empty, int32_t position) {
  auto data = std::make_unique<tSqlCursorData>();
  data->ColumnCount = BoundColumnCount;
  if (empty)
    data->Values.assign(static_cast<std::size_t>(BoundColumnCount), std::nullopt);
  else
    ReadRow(statement, *data);
  const auto size = static_cast<int32_t>(RowCache.size());
  if (position == -1 || position > size + 1) {
    RowCache.push_back(std::move(data));
    ++RowCount;
    return true;
  }
  const int32_t at = position < 2 ? 0 : position - 1;
  RowCache.insert(RowCache.begin() + at, std::move(data));
  ++RowCount;
  return true;
}

void tSqlTableDescr::RemoveCachedRow(int32_t row) {
  if (row > LoadedRows) {
    const int32_t index = row - LoadedRows;
    if (index < 1 || index > static_cast<int32_t>(RowCache.size())) return;
    RowCache.erase(RowCache.begin() + (index - 1));
    --RowCount;
    return;
  }
  if (KeysetMode || row < 1) return;
  // A row of the forward cursor that is gone from the table: the cursor's later rows move up.
  tForward& cursor = *forward_;
  if (cursor.Find(row) == nullptr) return;
  cursor.window.erase(cursor.window.begin() + (row - cursor.firstRow));
  --cursor.nextRow;
  --LoadedRows;
  --RowCount;
}

// ---------------------------------------------------------------------------------------------
// Key columns

void tSqlTableDescr::FindKeyColumns() {
  KeyClause = "";
  // Which key columns the model's entity marks as counters.
  tRef<tEntityFieldsDescr> fields;
  if (Model != nullptr) {
    tEntitiesDescr* entities = Model->GetEntitiesDescr();
    const tString entityName = KeyEntityName.IsEmpty() ? TableName : KeyEntityName;
    const int32_t record = entities != nullptr ? entities->FindName(entityName) : -1;
    if (record > 0) {
      tRef<tDescriptor> entity(entities->GetItem(record));
      if (entity)
        fields =
            tRef<tEntityFieldsDescr>(Model->NewEntityFieldsDescr(field_long(entity.Get(), "IDENTIFIER")));
    }
  }
  tString user = Odbc->GetConnectParam(ConnectionName, "UID");
  tString catalogName = Odbc->FindCatalogTableName(ConnectionName, DbmsName, TableName, user);
  if (catalogName.IsEmpty() && !user.IsEmpty())
    catalogName = Odbc->FindCatalogTableName(ConnectionName, DbmsName, TableName, "");
  if (catalogName.IsEmpty()) return;
  KeyColumns.clear();
  tRef<tOdbcPK> key(Odbc->GetPrimaryKey(catalogName, ConnectionName, DbmsName, ""));
  if (!key) return;
  for (int32_t index = 1; index <= key->Columns.Count(); ++index) {
    tString name(key->Columns.At(index)->Str());
    // The result column's own spelling: a catalog that upper-cases names still finds the column.
    const int32_t resultColumn = FindColumn(name);
    if (resultColumn > 0) name = GetColumnName(resultColumn);
    if (std::string(name.Str()).find('.') != std::string::npos) {
      KeyColumns.clear();
      KeyClause = "";
      return;
    }
    if (!KeyClause.IsEmpty()) KeyClause += " AND ";
    KeyClause += QuoteName(name);
    KeyClause += " = ?";
    tSqlBindColumn column;
    column.Name = name;
    column.Number = FindColumn(name);
    if (column.Number > 0) DescribeColumn(column.Number, column.SqlType, column.Precision, column.Scale);
    if (fields) {
      const int32_t fieldRecord = fields->FindName(name);
      if (fieldRecord > 0) {
        tRef<tDescriptor> field(fields->GetItem(fieldRecord));
        auto* fieldDescr = dynamic_cast<tFieldDescr*>(field.Get());
        column.Flag = fieldDescr != nullptr && fieldDescr->IsCounter();
      }
    }
    KeyColumns.push_back(column);
  }
}

// ---------------------------------------------------------------------------------------------
// tSqlRowDescr

tSqlRowDescr::tSqlRowDescr(tSqlTableDescr* table, int32_t row) : table_(table), row_(row) {
  if (table_ != nullptr) table_->AddRef();
}

tSqlRowDescr::~tSqlRowDescr() {
  if (table_ != nullptr) table_->Release();
}

int32_t tSqlRowDescr::Count() {
  return table_ == nullptr ? 0 : table_->GetColumnCount();
}

tTmpStr tSqlRowDescr::ItemText(int32_t column) {
  return table_ == nullptr ? tTmpStr("") : table_->GetColumnName(column);
}

int32_t tSqlRowDescr::FindText(const tStr& name) {
  return table_ == nullptr ? -1 : table_->FindColumn(name);
}

bool tSqlRowDescr::GetField(tString& out, int32_t column) {
  if (table_ == nullptr) return false;
  std::string value;
  bool isNull = false;
  if (!table_->GetValue(row_, column, value, isNull)) return false;
  out = value.c_str();
  return true;
}

bool tSqlRowDescr::IsNull(int32_t column) {
  std::string value;
  bool isNull = true;
  return table_ == nullptr || !table_->GetValue(row_, column, value, isNull) || isNull;
}

tTmpStr tSqlRowDescr::FieldType(int32_t) {
  return tTmpStr("C");
}
