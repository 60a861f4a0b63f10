#pragma once
// tSqlTableDescr: the rows of one table or view of a live ODBC connection on the descriptor
// protocol, so that the record grid pages through database rows as it pages through dictionary
// tables; tSqlRowDescr: one of those rows, whose items are the result columns.
//
// The descriptor owns its SELECT statement (a base text and, apart from it, an ORDER BY text that
// is only ever appended, never searched for), counts the rows with SELECT COUNT(*) FROM (<base>)
// (walking a cursor of its own when the server refuses that) and reads rows only when they are
// asked for: through a scrollable cursor by absolute position where the driver offers one, else
// forward as the grid moves, keeping a bounded window of rows in memory so that a table of any
// size costs the same. Rows appended by the grid live in a cache of their own after the rows of
// the cursor until the next query.
//
// Row changes (insert, update, delete, reading a row back) go straight to the database, the row
// being found by its primary-key columns; every value is a bound parameter, and every name is
// quoted with the driver's identifier quote.
//
// Owner: the browser client that made it (a counted object; row descriptors hold a reference).
// Invariants: rows run 1..Count(); rows 1..LoadedRowCount() come from the cursor, later rows from
// the cache of appended rows; a value is a text or NULL, never both; a failed query leaves the
// previous statement and rows in place. Failures leave the driver's diagnostics in the ODBC
// object's LastError; the descriptor shows no message of its own.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/class_x.h"
#include "foundation/collect.h"
#include "foundation/descriptor.h"
#include "foundation/string.h"
#include "odbc/odbc_api.h"

class tDataModel;
class tOdbcObj;
class tSqlTableDescr;

// The progress window of a long read (counting by walking, a long step forward): the GUI shows a
// prompt window with a Stop button; tests answer it. Calls come in the order Open, Update…, Close.
class tSqlLoadProgress {
 public:
  virtual ~tSqlLoadProgress() = default;
  virtual void Open(const tStr& title) = 0;
  virtual void Update(const tStr& message) = 0;
  // Whether the user pressed Stop (or Escape) since the last call.
  virtual bool StopRequested() = 0;
  virtual void Close() = 0;
};

// One row of values as the database gave it, one entry per result column in column order.
struct tSqlCursorData : public tClassX {
  std::vector<std::optional<std::string>> Values;  // nullopt: NULL
  int32_t ColumnCount = 0;
  bool Stored = false;  // an appended row that has been inserted into the table
};

// One key column or one query parameter.
class tSqlBindColumn : public tClassX {
 public:
  tString Name;         // key column: the column name as the catalog gives it
  int32_t Number = -1;  // key column: result column (-1 when not in the result); parameter: its number
  SQLSMALLINT SqlType = SQL_VARCHAR;
  SQLULEN Precision = 0;
  SQLSMALLINT Scale = 0;
  bool Flag = false;  // key column: a counter field of the model; parameter: the caller's flag
  tString Value;      // query parameter: its value
};

// One entry per result column given to InsertRow and UpdateRow: not given (an insert leaves the
// column to its default, an update leaves it alone), NULL, or a text (an empty text is a value
// of its own, never NULL).
struct tSqlCellValue {
  enum class tKind { kNotGiven, kNull, kText };
  tKind Kind = tKind::kNotGiven;
  std::string Text;

  static tSqlCellValue NotGiven() { return {}; }
  static tSqlCellValue Null() { return {tKind::kNull, {}}; }
  static tSqlCellValue Of(std::string text) { return {tKind::kText, std::move(text)}; }
  bool Given() const { return Kind != tKind::kNotGiven; }
};
using tSqlRowValues = std::vector<tSqlCellValue>;

class tSqlRowDescr : public tLinearDescr {
 public:
  static constexpr int32_t kClassId = 200020042;

  tSqlRowDescr(tSqlTableDescr* table, int32_t row);  // holds a reference on the table
  ~tSqlRowDescr() override;

  int32_t ClassId() const override { return kClassId; }
  int32_t Count() override;                   // the table's column count
  tTmpStr ItemText(int32_t column) override;  // the column name as the driver reports it
  int32_t FindText(const tStr& name) override;
  tDescriptor* GetItem(int32_t) override { return nullptr; }
  // The value as text (NULL reads as empty: IsNull tells them apart); false for a column
  // outside 1..Count() or a row that cannot be read.
  bool GetField(tString& out, int32_t column) override;
  bool GetFieldLong(int32_t&, int32_t) override { return true; }
  bool PutField(const tStr&, int32_t) override { return true; }
  bool PutFieldLong(int32_t, int32_t) override { return true; }
  tTmpStr FieldType(int32_t column);  // "C" for every column: values are texts
  bool IsNull(int32_t column);

  int32_t Row() const { return row_; }
  tSqlTableDescr* Table() const { return table_; }

 private:
  tSqlTableDescr* table_;
  int32_t row_;
};

class tSqlTableDescr : public tDescriptor {
 public:
  static constexpr int32_t kClassId = 200020041;
  // Rows kept in memory from a forward-only cursor at most.
  static constexpr int32_t kWindowRows = 4000;
  // A read longer than this many rows shows the progress window, updated every kProgressStep rows.
  static constexpr int32_t kProgressThreshold = 5000;
  static constexpr int32_t kProgressStep = 200;

  // The statement may be empty (the callers query with Requery or PrepareQuery afterwards).
  // `noKeyset`: never use a scrollable cursor, read forward only.
  tSqlTableDescr(tDataModel* model, tOdbcObj* odbc, const tStr& connectionName, const tStr& statement,
                 const tStr& tableName, const tStr& dbmsName, const tStr& keyEntityName, bool waitOnRelease,
                 bool noKeyset);
  ~tSqlTableDescr() override;
  tSqlTableDescr(const tSqlTableDescr&) = delete;
  tSqlTableDescr& operator=(const tSqlTableDescr&) = delete;

  // ---- Queries. The statement is a base SELECT; `orderBy` (without the words ORDER BY) is
  // appended to it for the rows and left out of the count. A new table name works the key
  // columns out again at the next load.
  bool Requery(const tStr& statement, const tStr& tableName, const tStr& keyEntityName,
               const tStr& orderBy = tStr(""));
  // Runs the given statement (the current one when empty) with the kept parameters bound again.
  bool RequeryWithParameters(const tStr& statement, const tStr& orderBy = tStr(""));
  // Prepares without running and forgets the kept parameters; bind, then ExecutePrepared.
  bool PrepareQuery(const tStr& statement, const tStr& tableName, const tStr& keyEntityName,
                    const tStr& orderBy = tStr(""));
  // Keeps the parameter and binds it to the current statement, always as a non-null text.
  SQLRETURN BindQueryParameter(int32_t number, const tStr& value, SQLSMALLINT sqlType, SQLULEN precision,
                               SQLSMALLINT scale, bool flag);
  bool ExecutePrepared();

  // ---- Columns of the current statement
  int32_t GetColumnCount();
  tTmpStr GetColumnName(int32_t column);  // verbatim, as the driver reports it
  int32_t FindColumn(const tStr& name);   // exact name first, then upper-cased; -1 when none
  bool DescribeColumn(int32_t column, SQLSMALLINT& sqlType, SQLULEN& precision, SQLSMALLINT& scale);
  // Whether the driver reports the column as one that cannot be written (an expression, say);
  // false when it does not know.
  bool IsColumnReadOnly(int32_t column);
  // The names of the result columns joined by "," (each quoted, ready for a statement).
  tTmpStr ColumnList();

  // ---- Descriptor protocol
  int32_t ClassId() const override { return kClassId; }
  int32_t Count() override { return RowCount; }
  int32_t Skip(int32_t position, int32_t delta) override;
  int32_t SkipBack(int32_t position, int32_t delta) override;
  int32_t First() override;
  int32_t Last() override;
  int32_t PosFromRatio(float fraction) override;
  float RatioFromPos(int32_t position) override;
  bool DeleteAt(int32_t row) override;
  int32_t Append() override;  // an empty row after the last, cached until InsertRow writes it
  tTmpStr ItemText(int32_t) override { return tTmpStr(""); }
  int32_t FindText(const tStr&) override { return -1; }
  bool Flush() override { return true; }
  tDescriptor* GetItem(int32_t row) override;  // a new tSqlRowDescr, null for -1
  virtual int32_t LoadedRowCount() { return LoadedRows; }

  // ---- Rows
  // The row reached from `row` stepping over rows deleted meanwhile in the direction (+1 or -1);
  // -1 when none.
  int32_t GoToRow(int32_t row, int32_t direction);
  bool RowExists(int32_t row);
  // The value of a row's column; false when the row cannot be read. NULL gives an empty text.
  bool GetValue(int32_t row, int32_t column, std::string& value, bool& isNull);
  bool AddCachedRow(SQLHSTMT statement, bool empty, int32_t position);
  void RemoveCachedRow(int32_t row);

  // ---- Row changes. `values` has one entry per result column.
  bool InsertRow(const tSqlRowValues& values, int32_t row, bool& keyNotShown, bool& reopened);
  bool UpdateRow(const tSqlRowValues& values, int32_t row, bool& reopened);
  // Reads the row again by its key values (one per key column, in key order) into its place.
  bool RefreshRow(int32_t row, const tStringList& keyValues);
  // Closes and re-runs the current statement, counts again; `emptyCache` drops appended rows.
  void Reopen(bool emptyCache);
  // After UpdateRow or DeleteAt: the rows the statement changed (-1 when not known), and whether
  // it changed none (the row was changed or deleted by someone else; it has been read again).
  int64_t LastAffectedRows() const { return lastAffected_; }
  bool LastRowNotFound() const { return lastAffected_ == 0; }

  // ---- State
  bool HasStatement() const { return hStmt != nullptr; }
  bool IsKeysetMode() const { return KeysetMode; }
  const tString& GetStatement() const { return Statement; }
  const tString& GetOrderBy() const { return OrderBy; }
  const tString& GetTableName() const { return TableName; }
  const tString& GetKeyClause() const { return KeyClause; }
  int32_t KeyColumnCount() const { return static_cast<int32_t>(KeyColumns.size()); }
  // Whether rows can be changed: the table has key columns and the result holds every one.
  bool HasUsableKey() const;
  const tSqlBindColumn* KeyColumn(int32_t index) const;  // 1-based, null outside
  SQLRETURN GetLastReturnCode() const { return LastReturnCode; }
  // A name quoted with the connection's identifier quote (embedded quotes doubled).
  tTmpStr QuoteName(const tStr& name);
  // The table name as statements write it: quoted, in parts where the driver names owners.
  tTmpStr QuotedTableName();
  // The count statement of a base SELECT.
  static tTmpStr CountStatement(const tStr& statement);
  // The statement without the blanks and semicolons that end it: what runs, sorted or counted.
  static tString StatementBody(const tStr& statement);

  // Rows whose values were read from the database so far, and rows held in memory now.
  int64_t RowsRead() const { return rowsRead_; }
  int32_t RowsInMemory() const;

  // The progress window of long reads; null: none (the break is still polled).
  void SetProgress(tSqlLoadProgress* progress) { progress_ = progress; }

 private:
  friend class tSqlRowDescr;
  struct tForward;

  bool SupportsKeysetCursor();
  SQLHSTMT AllocStatement();
  void DropStatement();
  // A statement that ran or was prepared becomes the descriptor's own, its parameters forgotten.
  void TakeStatement(SQLHSTMT handle, const tStr& statement, const tStr& orderBy, const tStr& tableName,
                     const tStr& keyEntityName);
  tString RunText(const tStr& statement, const tStr& orderBy) const;
  void LoadRows();
  int32_t CountRows();
  int32_t CountByWalking();
  void FindKeyColumns();
  bool ReadRow(SQLHSTMT statement, tSqlCursorData& row);
  SQLRETURN ExecuteRun(SQLHSTMT statement, const tString& text, bool prepared);
  void BindKeptParameters(SQLHSTMT statement);
  void ReadColumns();
  bool AskStop(int32_t done, int32_t total, bool& opened);
  bool FetchAbsolute(int32_t row, SQLUSMALLINT& status);
  const tSqlCursorData* CursorRow(int32_t row);
  const tSqlCursorData* ForwardRow(int32_t row);
  bool RestartForward();
  tSqlCursorData* AppendedRow(int32_t row);
  tSqlCursorData* WindowRow(int32_t row);  // a row of the forward window, null outside it
  void GatherKey(const tSqlRowValues* values, int32_t row, tStringList& keys);
  bool BindKey(SQLHSTMT statement, int32_t firstNumber, const tStringList& keys);
  bool ExecChange(const tString& text, const std::vector<std::pair<std::string, int32_t>>& texts,
                  const tStringList* keys, int64_t& affected);
  void CollectErrors(SQLHSTMT statement);
  void RowNotFound(int32_t row);
  std::string QuoteChar();

  tDataModel* Model;
  tOdbcObj* Odbc;
  int32_t CurrentRow = -1;
  SQLHDBC hDbc = nullptr;
  tString ConnectionName;
  tString TableName;
  tString KeyEntityName;
  SQLRETURN LastReturnCode = SQL_SUCCESS;
  SQLHSTMT hStmt = nullptr;
  int32_t RowCount = 0;
  bool KeysetMode = true;
  bool KeysStale = true;
  std::vector<tSqlBindColumn> KeyColumns;
  std::vector<tSqlBindColumn> Parameters;
  tString KeyClause;
  tString DbmsName;
  tString Statement;
  tString OrderBy;
  int32_t LoadedRows = 0;
  int32_t BoundColumnCount = 0;
  bool WaitOnRelease = false;
  bool NoKeyset = false;
  // Rows appended by the grid, after the cursor's rows.
  std::vector<std::unique_ptr<tSqlCursorData>> RowCache;
  // Keyset mode: the row the cursor stands on, read whole.
  tSqlCursorData current_;
  std::unique_ptr<tForward> forward_;
  tSqlLoadProgress* progress_ = nullptr;
  int64_t lastAffected_ = -1;
  std::string quote_;
  bool quoteKnown_ = false;
  int64_t rowsRead_ = 0;
  bool prepared_ = false;  // the statement was prepared: it runs again with SQLExecute
  std::vector<std::string> columnNames_;
  std::vector<SQLSMALLINT> columnTypes_;
};
