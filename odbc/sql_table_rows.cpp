// The live table descriptor's row changes: INSERT, UPDATE and DELETE of one row found by its
// primary key, and reading a row back. Every value is a bound parameter; names are quoted.

#include <string>
#include <utility>
#include <vector>

#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "odbc/odbc_obj.h"
#include "odbc/odbc_row.h"
#include "odbc/sql_table_descr.h"
#include "resources/res_ids.h"

namespace {

// A value bound as text with the type of its column; a text longer than the column's reported
// precision (or than a VARCHAR parameter carries) goes as a long text, whole.
void widen_for(const std::string& value, SQLSMALLINT& type, SQLULEN& precision) {
  if (value.size() > precision) precision = value.size();
  if (value.size() > 8000 && (type == SQL_VARCHAR || type == SQL_CHAR)) type = SQL_LONGVARCHAR;
  if (value.size() > 4000 && (type == SQL_WVARCHAR || type == SQL_WCHAR)) type = SQL_WLONGVARCHAR;
  if (precision == 0) precision = 1;
}

}  // namespace

// Whether every key column is among the result's columns, so that a row can be told by its key.
bool tSqlTableDescr::HasUsableKey() const {
  if (KeyColumns.empty()) return false;
  for (const tSqlBindColumn& key : KeyColumns)
    if (key.Number <= 0) return false;
  return true;
}

// The key values of a row, one per key column in key order: the given value where `values`
// gives one for that column, else the row's current value, empty when the result lacks it.

void tSqlTableDescr::GatherKey(const tSqlRowValues* values, int32_t row, tStringList& keys) {
  for (const tSqlBindColumn& key : KeyColumns) {
    std::string value;
    const int32_t column = FindColumn(key.Name);
    if (column > 0) {
      const tSqlCellValue* given = values != nullptr && static_cast<std::size_t>(column) <= values->size()
                                       ? &(*values)[column - 1]
                                       : nullptr;
      if (given != nullptr && given->Kind == tSqlCellValue::tKind::kText) {
        value = given->Text;
      } else {
        bool isNull = false;
        GetValue(row, column, value, isNull);
      }
    }
    keys.Add(value.c_str());
  }
}

bool tSqlTableDescr::BindKey(SQLHSTMT statement, int32_t firstNumber, const tStringList& keys) {
  for (std::size_t index = 0; index < KeyColumns.size(); ++index) {
    const tSqlBindColumn& key = KeyColumns[index];
    // The list's reading cursor moves; its texts stay as they are.
    const tStringX* given = const_cast<tStringList&>(keys).At(static_cast<int32_t>(index) + 1);
    const std::string value = given != nullptr ? std::string(given->Str()) : std::string();
    SQLSMALLINT type = key.SqlType;
    SQLULEN precision = key.Precision;
    widen_for(value, type, precision);
    if (Odbc->BindParameter(statement, firstNumber + static_cast<int32_t>(index), value.c_str(), type,
                            precision, key.Scale, false) == SQL_ERROR)
      return false;
  }
  return true;
}

// Prepares and runs a change on a statement of its own: `texts` are the values with the result
// column whose type they take, bound from 1, then the key values. `affected` is the number of
// rows the statement changed (-1 when the driver does not tell).
bool tSqlTableDescr::ExecChange(const tString& text,
                                const std::vector<std::pair<std::string, int32_t>>& texts,
                                const tStringList* keys, int64_t& affected) {
  affected = -1;
  SQLHSTMT statement = nullptr;
  if (SQLAllocStmt(hDbc, &statement) == SQL_ERROR) {
    Odbc->CollectErrors(ConnectionName, nullptr, hDbc);
    return false;
  }
  bool done = Odbc->Prepare(statement, text, true) != SQL_ERROR;
  int32_t number = 1;
  for (const auto& [value, column] : texts) {
    if (!done) break;
    SQLSMALLINT type = SQL_VARCHAR;
    SQLULEN precision = 0;
    SQLSMALLINT scale = 0;
    DescribeColumn(column, type, precision, scale);
    widen_for(value, type, precision);
    done =
        Odbc->BindParameter(statement, number++, value.c_str(), type, precision, scale, false) != SQL_ERROR;
  }
  if (done && keys != nullptr) done = BindKey(statement, number, *keys);
  if (done) {
    SQLRETURN code;
    do {
      code = SQLExecute(statement);
    } while (code == SQL_STILL_EXECUTING);
    LastReturnCode = code;
    done = code != SQL_ERROR;
    SQLLEN rows = -1;
    if (done && odbc_succeeded(SQLRowCount(statement, &rows))) affected = rows;
  }
  if (!done) CollectErrors(statement);
  SQLFreeStmt(statement, SQL_DROP);
  Odbc->ClearParameters();
  return done;
}

// An UPDATE or DELETE that found no row: someone else changed or deleted it. The rows are read
// again so that the grid shows the table as it is now.
void tSqlTableDescr::RowNotFound(int32_t row) {
  (void)row;
  Odbc->LastError = tResStr(IDS_SQL_ROW_NOT_FOUND);
  const tString message = Odbc->LastError;
  Reopen(false);
  Odbc->LastError = message;
}

bool tSqlTableDescr::DeleteAt(int32_t row) {
  lastAffected_ = -1;
  if (Odbc == nullptr) return false;
  Odbc->LastError = "";
  if (row < 1 || row > RowCount) return false;
  const tSqlCursorData* appended = AppendedRow(row);
  if (appended != nullptr && !appended->Stored) {
    // A row the grid appended and nobody inserted is only in the cache.
    RemoveCachedRow(row);
    return true;
  }
  // Mended: a key column missing from the result was matched with an empty value.
  if (!HasUsableKey() || hStmt == nullptr) return false;
  tStringList keys;
  GatherKey(nullptr, row, keys);
  const tString text = tString("DELETE FROM ").Concat(QuotedTableName()).Concat(" WHERE ").Concat(KeyClause);
  int64_t affected = -1;
  if (!ExecChange(text, {}, &keys, affected)) return false;
  lastAffected_ = affected;
  if (affected == 0) {
    RowNotFound(row);
    return false;
  }
  if (affected > 1) {
    const tFormatArg args[] = {static_cast<long>(affected)};
    Odbc->LastError = res_format(tString(tResStr(IDS_SQL_ROWS_CHANGED)).Str(), args, 1, 256);
  }
  bool reset = false;
  if (Model != nullptr && !DbmsName.IsEmpty()) {
    tRef<tDbmsDescr> dbms(Model->GetDbmsesDescr() != nullptr ? Model->GetDbmsesDescr()->GetDbmsDescr(DbmsName)
                                                             : nullptr);
    reset = dbms && dbms->ResetsCursors();
  }
  if (KeysetMode || reset) {
    // Mended: the deleted row stayed in a keyset that does not report rows deleted by this
    // connection's own statements; the cursor is run again so that the count stays true.
    Reopen(false);
  } else {
    RemoveCachedRow(row);
  }
  return true;
}

bool tSqlTableDescr::InsertRow(const tSqlRowValues& values, int32_t row, bool& keyNotShown, bool& reopened) {
  keyNotShown = false;
  reopened = false;
  lastAffected_ = -1;
  if (Odbc == nullptr) return false;
  Odbc->LastError = "";
  if (BoundColumnCount == 0 || hStmt == nullptr || row < 1 || row > RowCount) return false;
  tString columns;
  tString places;
  std::vector<std::pair<std::string, int32_t>> texts;
  for (int32_t column = 1; column <= BoundColumnCount && static_cast<std::size_t>(column) <= values.size();
       ++column) {
    const tSqlCellValue& value = values[static_cast<std::size_t>(column) - 1];
    if (!value.Given()) continue;
    if (!columns.IsEmpty()) {
      columns += " , ";
      places += " , ";
    }
    columns += QuoteName(GetColumnName(column));
    // Mended: an empty text and NULL were one; NULL is written as such, '' stays a value.
    if (value.Kind == tSqlCellValue::tKind::kNull) {
      places += "NULL";
    } else {
      places += "?";
      texts.emplace_back(value.Text, column);
    }
  }
  tString text = tString("INSERT INTO ").Concat(QuotedTableName());
  if (!columns.IsEmpty())
    text = text.Concat(" (").Concat(columns).Concat(") VALUES (").Concat(places).Concat(")");
  int64_t affected = -1;
  const bool inserted = ExecChange(text, texts, nullptr, affected);
  lastAffected_ = affected;
  if (KeysetMode) {
    reopened = true;
    const tString message = Odbc->LastError;
    Reopen(inserted);
    Odbc->LastError = message;
    return inserted;
  }
  if (!inserted) return false;
  if (tSqlCursorData* cached = AppendedRow(row)) {
    // Until the row is read back it shows what was written.
    cached->Stored = true;
    for (std::size_t column = 0; column < values.size() && column < cached->Values.size(); ++column) {
      if (values[column].Kind == tSqlCellValue::tKind::kText) cached->Values[column] = values[column].Text;
      if (values[column].Kind == tSqlCellValue::tKind::kNull) cached->Values[column] = std::nullopt;
    }
  }
  tStringList keys;
  GatherKey(&values, row, keys);
  for (std::size_t index = 0; index < KeyColumns.size(); ++index) {
    tStringX* key = keys.At(static_cast<int32_t>(index) + 1);
    if (key == nullptr || !key->IsEmpty() || !KeyColumns[index].Flag || Model == nullptr) continue;
    // A counter the database filled in: asked of it by the DBMS's statement, when it has one.
    const tString generated(
        tSubStr(Model->GetDdlCodeRun(DbmsName, "TABLE", tResStr(IDS_DDL_PH_DATA_GET_AUTO_VAL), "", ""))
            .Trim());
    if (generated.IsEmpty()) continue;
    SQLHSTMT statement = nullptr;
    if (SQLAllocStmt(hDbc, &statement) == SQL_ERROR) continue;
    if (Odbc->ExecDirect(generated, statement) == SQL_SUCCESS && SQLFetch(statement) == SQL_SUCCESS) {
      tOdbcRow reader(statement);
      std::string value;
      bool isNull = false;
      if (reader.Read(1, value, isNull) && !isNull) key->Assign(value.c_str());
    }
    SQLFreeStmt(statement, SQL_DROP);
  }
  if (!RefreshRow(row, keys)) keyNotShown = true;
  Odbc->LastError = "";
  return true;
}

bool tSqlTableDescr::UpdateRow(const tSqlRowValues& values, int32_t row, bool& reopened) {
  reopened = false;
  lastAffected_ = -1;
  if (Odbc == nullptr) return false;
  Odbc->LastError = "";
  // Mended: a key column missing from the result was matched with an empty value.
  if (!HasUsableKey() || hStmt == nullptr || row < 1 || row > RowCount) return false;
  // The key before the change finds the row.
  tStringList oldKeys;
  GatherKey(nullptr, row, oldKeys);
  tString assignments;
  std::vector<std::pair<std::string, int32_t>> texts;
  for (int32_t column = 1; column <= BoundColumnCount && static_cast<std::size_t>(column) <= values.size();
       ++column) {
    const tSqlCellValue& value = values[static_cast<std::size_t>(column) - 1];
    if (!value.Given()) continue;
    if (!assignments.IsEmpty()) assignments += " , ";
    assignments += QuoteName(GetColumnName(column));
    if (value.Kind == tSqlCellValue::tKind::kNull) {
      assignments += " = NULL ";
    } else {
      assignments += " = ? ";
      texts.emplace_back(value.Text, column);
    }
  }
  if (assignments.IsEmpty()) return true;  // nothing changed
  const tString text = tString("UPDATE ")
                           .Concat(QuotedTableName())
                           .Concat(" SET ")
                           .Concat(assignments)
                           .Concat(" WHERE ")
                           .Concat(KeyClause);
  int64_t affected = -1;
  const bool updated = ExecChange(text, texts, &oldKeys, affected);
  lastAffected_ = affected;
  if (!updated) return false;
  if (affected == 0) {
    RowNotFound(row);
    reopened = true;
    return false;
  }
  if (affected > 1) {
    const tFormatArg args[] = {static_cast<long>(affected)};
    Odbc->LastError = res_format(tString(tResStr(IDS_SQL_ROWS_CHANGED)).Str(), args, 1, 256);
  }
  const tString warning = Odbc->LastError;
  bool reset = false;
  if (Model != nullptr && !DbmsName.IsEmpty()) {
    tRef<tDbmsDescr> dbms(Model->GetDbmsesDescr() != nullptr ? Model->GetDbmsesDescr()->GetDbmsDescr(DbmsName)
                                                             : nullptr);
    reset = dbms && dbms->ResetsCursors();
  }
  if (KeysetMode && row <= LoadedRows) {
    SQLUSMALLINT status = 0;
    if (reset || !FetchAbsolute(row, status) || status == SQL_ROW_DELETED) {
      Reopen(true);
      reopened = true;
    } else {
      GoToRow(row, 1);
    }
  } else {
    tStringList newKeys;
    GatherKey(&values, row, newKeys);
    RefreshRow(row, newKeys);
  }
  Odbc->LastError = warning;
  return true;
}

bool tSqlTableDescr::RefreshRow(int32_t row, const tStringList& keyValues) {
  if (Odbc == nullptr || hStmt == nullptr || KeyColumns.empty() || row < 1 || row > RowCount) return false;
  const tString text = tString("SELECT ")
                           .Concat(ColumnList())
                           .Concat(" FROM ")
                           .Concat(QuotedTableName())
                           .Concat(" WHERE ")
                           .Concat(KeyClause);
  SQLHSTMT statement = nullptr;
  if (SQLAllocStmt(hDbc, &statement) == SQL_ERROR) return false;
  bool stored = false;
  SQLRETURN code = Odbc->Prepare(statement, text, true);
  if (code != SQL_ERROR && BindKey(statement, 1, keyValues)) {
    do {
      code = SQLExecute(statement);
    } while (code == SQL_STILL_EXECUTING);
    if (code != SQL_ERROR) code = SQLFetch(statement);
    if (code == SQL_SUCCESS || code == SQL_SUCCESS_WITH_INFO) {
      auto data = std::make_unique<tSqlCursorData>();
      ReadRow(statement, *data);
      if (row > LoadedRows) {
        data->Stored = AppendedRow(row)->Stored;
        RowCache[static_cast<std::size_t>(row - LoadedRows) - 1] = std::move(data);
        stored = true;
      } else if (!KeysetMode) {
        if (tSqlCursorData* place = WindowRow(row)) {
          *place = *data;
          stored = true;
        }
      } else {
        stored = GoToRow(row, 1) == row;
      }
    }
  }
  if (!stored && code == SQL_ERROR) CollectErrors(statement);
  SQLFreeStmt(statement, SQL_DROP);
  Odbc->ClearParameters();
  return stored;
}

void tSqlTableDescr::Reopen(bool emptyCache) {
  if (hStmt == nullptr) return;
  CurrentRow = -1;
  if (KeysetMode) {
    SQLFreeStmt(hStmt, SQL_CLOSE);
    LastReturnCode = ExecuteRun(hStmt, RunText(Statement, OrderBy), prepared_);
    if (LastReturnCode == SQL_ERROR) CollectErrors(hStmt);
  } else {
    RestartForward();
  }
  // Inserted rows are among the cursor's rows now; only rows still being typed stay.
  if (emptyCache) RowCache.clear();
  std::erase_if(RowCache, [](const std::unique_ptr<tSqlCursorData>& cached) { return cached->Stored; });
  ReadColumns();
  LoadedRows = LastReturnCode == SQL_ERROR ? 0 : CountRows();
  RowCount = LoadedRows + static_cast<int32_t>(RowCache.size());
}
