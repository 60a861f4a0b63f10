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
// Owner: whoever reads the tables opens the batch (tOdbcCatalogBatch on the stack) and ends it
// when done; closing the connection ends it too. The batch keeps every answer until it ends: it
// is for reading a catalog that does not change meanwhile.

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "foundation/collect.h"
#include "foundation/string.h"
#include "odbc/odbc_obj.h"
#include "odbc/odbc_row.h"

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
