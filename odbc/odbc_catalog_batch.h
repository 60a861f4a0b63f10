#pragma once
// Reading the catalog of many tables at once. While a catalog batch is open on a connection, the
// readers of one table's columns, primary key, indexes and foreign keys take their rows, where
// they would call the driver's catalog function (no GET template and no option list of the
// kind), from reads that cover every table of an owner:
// - columns: one SQLColumns call per owner with the table pattern "%";
// - primary keys, indexes and foreign keys: SQLPrimaryKeys, SQLStatistics and SQLForeignKeys
//   take no table pattern (the PostgreSQL, MariaDB and SQLite drivers refuse a null table name
//   and answer "%" as a name, with no rows). On the PostgreSQL driver one catalog query per owner
//   and kind gives the rows its catalog functions give for each table, column for column; on any
//   other driver each table's answer is read once and kept for the readers that ask again (the
//   column and foreign-key readers both read the table's primary key);
// - foreign keys on other drivers: one SQLForeignKeys call per owner with the table pattern "%"
//   for the keys the tables hold, which gives those that refer to them too; a driver that
//   refuses it, or answers no row (it took "%" as a name), has its keys read table by table.
// A table the owner-wide reads do not name is read by itself. An owner-wide read that fails, or
// whose rows for a table differ from the driver's own answer (checked on the first tables read),
// is given up and the tables are read one at a time as without a batch. An owner is read whole
// only when the batch is to read at least kWholeOwnerFrom of its tables.
//
// On a server of the MYSQL family the readers of one table (SHOW statements, information_schema
// queries, the TRIGGER and CONSTRAINT GET templates) take their rows from one read per kind of
// the connection's whole database: the columns, the indexes (with the primary key's columns),
// the key columns with the foreign keys' rules, and the GET templates with their table condition
// made to hold for every table; only when the batch is to read at least one table in
// kWholeDatabaseShare of the database. Each kind's rows are compared with the reader's own
// statement for the first tables as above; a kind whose rows differ, or whose read fails, is read
// table by table. A table the column read does not name is read by itself.
//
// Owner: whoever reads the tables opens the batch (tOdbcCatalogBatch on the stack) and ends it
// when done; closing the connection ends it too. The batch keeps every answer until it ends: it
// is for reading a catalog that does not change meanwhile.

#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "foundation/collect.h"
#include "foundation/string.h"
#include "odbc/odbc_obj.h"
#include "odbc/odbc_row.h"

// The kinds of one table's rows that the readers of the MYSQL family take, each in the layout of
// the reader's own statement for the table: SHOW COLUMNS, the columns' information_schema
// details, the primary key's columns as the column reader finds them, SHOW INDEX, the primary
// key's columns in key order, the foreign keys' columns with their rules, and the rows of the
// TRIGGER and CONSTRAINT GET templates.
enum class tShowRows : int {
  kColumnTypes,
  kColumnDetails,
  kKeyColumns,
  kIndexes,
  kPrimaryKey,
  kForeignKeys,
  kTriggers,
  kChecks
};
constexpr int kShowRowKinds = 8;

class tOdbcCatalogBatch {
 public:
  // Opens a batch on the named connection for reading the tables (names as the table reader
  // gives them).
  tOdbcCatalogBatch(tOdbcObj* odbc, const tStr& name, const tStringList& tables);
  ~tOdbcCatalogBatch();
  tOdbcCatalogBatch(const tOdbcCatalogBatch&) = delete;
  // How many reads the owner-wide rows have answered so far.
  int32_t OwnerWideAnswers() const;
  tOdbcCatalogBatch& operator=(const tOdbcCatalogBatch&) = delete;

 private:
  tRef<tOdbcObj> odbc_;
};

struct tOdbcObj::tCatalogBatch {
  static constexpr int kWholeOwnerFrom = 8;
  // A database of the MYSQL family is read whole only when the batch is to read at least one
  // table in this many of it.
  static constexpr int kWholeDatabaseShare = 10;
  // Owner-wide rows are compared with the driver's own answer for this many tables at most, and
  // until one table with rows has matched.
  static constexpr int kChecks = 3;

  struct tKind {
    bool tried = false;  // the owner-wide read was tried
    bool whole = false;  // it holds the rows of every table it names
    bool checked = false;
    int checks = 0;
    std::map<std::string, tOdbcKeptRows> rows;    // the owner-wide rows by table name
    std::map<std::string, tOdbcKeptRows> single;  // tables read by themselves
  };
  struct tOwner {
    int chosen = 0;  // tables of the owner the batch is to read
    std::array<tKind, kTableRowKinds> kinds;
  };

  // The rows of every table of the database for a reader of the MYSQL family, by table name.
  struct tShowKind {
    bool checked = false;
    bool givenUp = false;
    int checks = 0;
    std::map<std::string, tOdbcKeptRows> rows;
    // The reader's own rows of the table whose check gave the kind up.
    std::map<std::string, tOdbcKeptRows> own;
  };
  // A schema-wide read, which fills one or two kinds.
  struct tShowRead {
    bool tried = false;
    bool whole = false;
  };
  int chosenTables = 0;
  // Whether the database is read whole: 0 not decided yet, 1 yes, 2 no (a few tables of many are
  // read faster by themselves).
  int showWhole = 0;
  std::array<tShowKind, kShowRowKinds> show;
  std::array<tShowRead, kShowRowKinds> showReads;  // by the first kind each fills
  std::set<std::string> showTables;                // the tables the column read names

  std::string connection;  // the connection's name
  SQLHDBC handle = nullptr;
  int postgres = 0;  // 0 not asked yet, 1 the PostgreSQL driver on a server it reads that way, 2 other
  std::string user;  // the connection's user (upper-cased)
  int32_t wideAnswers = 0;
  std::map<std::string, tOwner> owners;
  // PostgreSQL's numeric columns without a precision, by owner: "table" and "column" joined by
  // a line feed.
  std::map<std::string, std::set<std::string>> unsizedNumerics;
};

// One table's rows for a reader of the MYSQL family: an open catalog batch's rows, or those of
// the reader's own statement, which ends the way SHOW statements end.
class tOdbcObj::tShowSource {
 public:
  tShowSource(tOdbcObj& odbc, const tStr& name) : odbc_(odbc), name_(name) {}
  ~tShowSource() { Close(); }
  tShowSource(const tShowSource&) = delete;
  tShowSource& operator=(const tShowSource&) = delete;
  // False when the table's own statement failed (its diagnostics collected).
  bool Open(tShowRows kind, const std::string& table, const std::function<SQLHSTMT()>& own);
  bool Next();
  tOdbcRow& Row() { return row_; }
  // The statement the rows come from; null for a batch's rows.
  SQLHSTMT Statement() const { return statement_; }
  void Close();

 private:
  tOdbcObj& odbc_;
  tString name_;
  SQLHSTMT statement_ = nullptr;
  const tOdbcKeptRows* kept_ = nullptr;
  std::size_t next_ = 0;
  tOdbcRow row_{static_cast<SQLHSTMT>(nullptr)};
};

// A GET template of one table's rows (its arguments owner, table, ...) as a statement for every
// table: the comparison of a column with the table's value ("X = '%s'", the second value) made
// one that always holds ("'%s' IS NOT NULL"), the other values where they were. Empty when the
// table's value is compared in no such plain way.
std::string schema_wide_statement(const std::string& statement);
