// tOdbcObj: catalog batches on servers of the MYSQL family, whose readers of one table take
// their rows from one read of the connection's whole database per kind.

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "odbc/odbc_catalog_batch.h"
#include "odbc/odbc_catalog_names.h"
#include "odbc/odbc_host.h"
#include "odbc/odbc_row.h"

namespace {

int index_of(tShowRows kind) {
  return static_cast<int>(kind);
}

// The schema-wide read that fills a kind, named by the first kind it fills.
tShowRows read_of(tShowRows kind) {
  switch (kind) {
    case tShowRows::kColumnTypes:
    case tShowRows::kColumnDetails:
      return tShowRows::kColumnTypes;
    case tShowRows::kKeyColumns:
    case tShowRows::kIndexes:
      return tShowRows::kKeyColumns;
    case tShowRows::kPrimaryKey:
    case tShowRows::kForeignKeys:
      return tShowRows::kPrimaryKey;
    default:
      return kind;
  }
}

// The columns of a kind's rows that its reader takes (1-based), where the schema-wide rows must
// agree with the reader's own statement; none listed: every column.
const std::vector<int>& compared_columns(tShowRows kind) {
  static const std::vector<int> every;
  static const std::vector<int> types = {1, 2, 3, 4, 6};  // Field, Type, Null, Key, Extra
  // Non_unique, Key_name, Seq_in_index, Column_name, Collation, Sub_part, Index_type
  static const std::vector<int> indexes = {2, 3, 4, 5, 6, 8, 11};
  if (kind == tShowRows::kColumnTypes) return types;
  if (kind == tShowRows::kIndexes) return indexes;
  return every;
}

bool same_rows(const tOdbcKeptRows& one, const tOdbcKeptRows& other, tShowRows kind) {
  if (one.size() != other.size()) return false;
  const std::vector<int>& columns = compared_columns(kind);
  for (std::size_t row = 0; row < one.size(); ++row) {
    if (columns.empty()) {
      if (one[row].columns != other[row].columns) return false;
      continue;
    }
    for (const int column : columns) {
      const auto value = [column](const tOdbcKeptRow& kept) {
        const std::size_t at = static_cast<std::size_t>(column) - 1;
        return at < kept.columns.size() ? kept.columns[at] : std::optional<std::string>();
      };
      if (value(one[row]) != value(other[row])) return false;
    }
  }
  return true;
}

// A name column of a kept row as the readers take names: less trailing blanks.
std::string kept_name(const tOdbcKeptRow& row, std::size_t column) {
  if (column >= row.columns.size() || !row.columns[column]) return {};
  std::string name = *row.columns[column];
  const std::size_t end = name.find_last_not_of(' ');
  name.erase(end == std::string::npos ? 0 : end + 1);
  return name;
}

tOdbcKeptRow columns_of(const tOdbcKeptRow& row, std::initializer_list<std::size_t> columns) {
  tOdbcKeptRow picked;
  for (const std::size_t column : columns)
    picked.columns.push_back(column < row.columns.size() ? row.columns[column]
                                                         : std::optional<std::string>());
  return picked;
}

bool is_primary(const tOdbcKeptRow& row, std::size_t column) {
  return upper_text(kept_name(row, column)) == "PRIMARY";
}

// Every table's columns: what SHOW COLUMNS gives (Field, Type, Null, Key, Default, Extra) and the
// details the column reader asks of information_schema, in the columns' order.
constexpr const char* kSchemaColumns =
    "SELECT c.COLUMN_NAME, c.COLUMN_TYPE, c.IS_NULLABLE, c.COLUMN_KEY, c.COLUMN_DEFAULT, c.EXTRA, VERSION(),"
    " c.CHARACTER_SET_NAME, c.COLLATION_NAME, c.COLUMN_COMMENT, c.TABLE_NAME"
    " FROM information_schema.COLUMNS c WHERE c.TABLE_SCHEMA = DATABASE()"
    " ORDER BY c.TABLE_NAME, c.ORDINAL_POSITION";

// Every table's index columns in the columns of SHOW INDEX, in the order the server reads them
// (by table, each table's indexes in its own order): no ORDER BY, which could not say that.
constexpr const char* kSchemaIndexes =
    "SELECT s.TABLE_NAME, s.NON_UNIQUE, s.INDEX_NAME, s.SEQ_IN_INDEX, s.COLUMN_NAME, s.COLLATION, NULL,"
    " s.SUB_PART, s.PACKED, s.NULLABLE, s.INDEX_TYPE"
    " FROM information_schema.STATISTICS s WHERE s.TABLE_SCHEMA = DATABASE()";

// The columns of every table's primary key and foreign keys in key order; the keys' rules come
// from a read of their own (joined, the two catalog views make the server read every table of
// the database once for each row).
constexpr const char* kSchemaKeyColumns =
    "SELECT k.CONSTRAINT_NAME, k.COLUMN_NAME, k.REFERENCED_TABLE_NAME, k.REFERENCED_COLUMN_NAME, k.TABLE_NAME"
    " FROM information_schema.KEY_COLUMN_USAGE k WHERE k.TABLE_SCHEMA = DATABASE()"
    " AND (k.REFERENCED_TABLE_NAME IS NOT NULL OR k.CONSTRAINT_NAME = 'PRIMARY')"
    " ORDER BY k.TABLE_NAME, k.CONSTRAINT_NAME, k.ORDINAL_POSITION";
constexpr const char* kSchemaKeyRules =
    "SELECT r.TABLE_NAME, r.CONSTRAINT_NAME, r.UPDATE_RULE, r.DELETE_RULE"
    " FROM information_schema.REFERENTIAL_CONSTRAINTS r WHERE r.CONSTRAINT_SCHEMA = DATABASE()";

bool word_at(const std::string& upper, std::size_t at, const char* word) {
  const std::string text(word);
  if (upper.compare(at, text.size(), text) != 0) return false;
  const std::size_t end = at + text.size();
  return end >= upper.size() || !(std::isalnum(static_cast<unsigned char>(upper[end])) || upper[end] == '_');
}

bool name_character(char character) {
  return std::isalnum(static_cast<unsigned char>(character)) || character == '_' || character == '$' ||
         character == '.' || character == '`' || character == '"';
}

}  // namespace

std::string schema_wide_statement(const std::string& statement) {
  std::string upper = upper_text(statement);
  // An OR anywhere could give the table's rows a meaning of their own.
  for (std::size_t at = 0; (at = upper.find("OR", at)) != std::string::npos; ++at)
    if ((at == 0 || !name_character(upper[at - 1])) && word_at(upper, at, "OR")) return {};
  // The table's value: the second "%s" ("%%" is a percent sign).
  std::size_t value = std::string::npos;
  int seen = 0;
  for (std::size_t at = 0; at + 1 < statement.size(); ++at) {
    if (statement[at] != '%') continue;
    if (statement[at + 1] == '%') {
      ++at;
    } else if (statement[at + 1] == 's' && ++seen == 2) {
      value = at;
      break;
    }
  }
  if (value == std::string::npos || value == 0 || statement[value - 1] != '\'' ||
      value + 2 >= statement.size() || statement[value + 2] != '\'')
    return {};
  const auto blank = [&](std::size_t at) {
    return std::isspace(static_cast<unsigned char>(statement[at])) != 0;
  };
  // Back over " = " to the column's name, which must be a plain one after WHERE or AND.
  std::size_t at = value - 1;
  while (at > 0 && blank(at - 1)) --at;
  if (at == 0 || statement[at - 1] != '=') return {};
  --at;
  if (at > 0 && (statement[at - 1] == '<' || statement[at - 1] == '>' || statement[at - 1] == '!' ||
                 statement[at - 1] == ':'))
    return {};
  while (at > 0 && blank(at - 1)) --at;
  const std::size_t nameEnd = at;
  while (at > 0 && name_character(statement[at - 1])) --at;
  const std::size_t nameStart = at;
  if (nameStart == nameEnd) return {};
  while (at > 0 && blank(at - 1)) --at;
  const bool afterWhere = at >= 5 && word_at(upper, at - 5, "WHERE") && (at == 5 || blank(at - 6));
  const bool afterAnd = at >= 3 && word_at(upper, at - 3, "AND") && (at == 3 || blank(at - 4));
  if (!afterWhere && !afterAnd) return {};
  // After the value: the end, another condition, or the order.
  std::size_t after = value + 3;
  while (after < statement.size() && blank(after)) ++after;
  if (after < statement.size() && !word_at(upper, after, "AND") && !word_at(upper, after, "ORDER") &&
      !word_at(upper, after, "GROUP") && statement[after] != ';')
    return {};
  return statement.substr(0, nameStart) + "'%s' IS NOT NULL" + statement.substr(value + 3);
}

// ---------------------------------------------------------------------------------------------
// tShowSource

bool tOdbcObj::tShowSource::Open(tShowRows kind, const std::string& table,
                                 const std::function<SQLHSTMT()>& own) {
  Close();
  bool failed = false;
  kept_ = odbc_.ShowBatchRows(name_, kind, table, own, failed, nullptr);
  if (kept_ != nullptr) return true;
  if (failed) return false;
  statement_ = own();
  row_ = tOdbcRow(statement_);
  return statement_ != nullptr;
}

bool tOdbcObj::tShowSource::Next() {
  if (statement_ != nullptr) return odbc_succeeded(SQLFetch(statement_));
  if (kept_ == nullptr || next_ >= kept_->size()) return false;
  row_ = tOdbcRow(&(*kept_)[next_++]);
  return true;
}

void tOdbcObj::tShowSource::Close() {
  if (statement_ != nullptr) odbc_.EndShow(name_, statement_);
  statement_ = nullptr;
  kept_ = nullptr;
  next_ = 0;
  row_ = tOdbcRow(static_cast<SQLHSTMT>(nullptr));
}

// ---------------------------------------------------------------------------------------------
// The schema-wide reads

bool tOdbcObj::ReadShowSchema(const tStr& name, tShowRows kind, const std::function<SQLHSTMT()>& wide) {
  tCatalogBatch& batch = *catalogBatch_;
  const tShowRows first = read_of(kind);
  tCatalogBatch::tShowRead& read = batch.showReads[index_of(first)];
  if (read.tried) return read.whole;
  read.tried = true;
  // Every row of a statement, each handed on as it comes; false when the statement failed.
  const auto each_row = [&](SQLHSTMT handle, const std::function<void(tOdbcKeptRow &&)>& take) {
    if (handle == nullptr) {
      LastError = "";  // the readers read table by table and say what fails there
      return false;
    }
    tOdbcRow row(handle);
    while (odbc_succeeded(SQLFetch(handle))) take(row.Keep());
    EndShow(name, handle);
    return true;
  };
  const auto rows_of = [&](tShowRows filled) -> std::map<std::string, tOdbcKeptRows>& {
    return batch.show[index_of(filled)].rows;
  };
  switch (first) {
    case tShowRows::kColumnTypes: {
      auto& types = rows_of(tShowRows::kColumnTypes);
      auto& details = rows_of(tShowRows::kColumnDetails);
      if (!each_row(RunBoundQuery(name, kSchemaColumns, {}), [&](tOdbcKeptRow&& row) {
            const std::string table = kept_name(row, 10);
            types[table].push_back(columns_of(row, {0, 1, 2, 3, 4, 5}));
            details[table].push_back(columns_of(row, {0, 4, 5, 6, 7, 8, 9}));
            batch.showTables.insert(table);
          }))
        return false;
      break;
    }
    case tShowRows::kKeyColumns: {
      auto& keys = rows_of(tShowRows::kKeyColumns);
      auto& indexes = rows_of(tShowRows::kIndexes);
      if (!each_row(RunBoundQuery(name, kSchemaIndexes, {}), [&](tOdbcKeptRow&& row) {
            const std::string table = kept_name(row, 0);
            if (is_primary(row, 2)) keys[table].push_back(columns_of(row, {4}));
            indexes[table].push_back(std::move(row));
          }))
        return false;
      break;
    }
    case tShowRows::kPrimaryKey: {
      // The rules by table and key name (the server compares key names without regard to case).
      std::map<std::string, std::pair<std::optional<std::string>, std::optional<std::string>>> rules;
      if (!each_row(RunBoundQuery(name, kSchemaKeyRules, {}), [&](tOdbcKeptRow&& row) {
            const std::string key = kept_name(row, 0) + '\n' + upper_text(kept_name(row, 1));
            if (row.columns.size() >= 4) rules.emplace(key, std::make_pair(row.columns[2], row.columns[3]));
          }))
        return false;
      auto& primary = rows_of(tShowRows::kPrimaryKey);
      auto& foreign = rows_of(tShowRows::kForeignKeys);
      if (!each_row(RunBoundQuery(name, kSchemaKeyColumns, {}), [&](tOdbcKeptRow&& row) {
            const std::string table = kept_name(row, 4);
            if (is_primary(row, 0)) primary[table].push_back(columns_of(row, {1}));
            if (row.columns.size() < 5 || !row.columns[2]) return;
            tOdbcKeptRow key = columns_of(row, {0, 1, 2, 3});
            const auto found = rules.find(table + '\n' + upper_text(kept_name(row, 0)));
            key.columns.push_back(found != rules.end() ? found->second.first : std::nullopt);
            key.columns.push_back(found != rules.end() ? found->second.second : std::nullopt);
            foreign[table].push_back(std::move(key));
          }))
        return false;
      break;
    }
    default: {
      // A GET template's rows, by the table its second column names.
      if (!wide) return false;
      auto& rows = rows_of(first);
      if (!each_row(wide(), [&](tOdbcKeptRow&& row) { rows[kept_name(row, 1)].push_back(std::move(row)); }))
        return false;
      break;
    }
  }
  read.whole = true;
  return true;
}

const tOdbcKeptRows* tOdbcObj::ShowBatchRows(const tStr& name, tShowRows kind, const std::string& table,
                                             const std::function<SQLHSTMT()>& own, bool& failed,
                                             const std::function<SQLHSTMT()>& wide) {
  failed = false;
  if (!catalogBatch_ || GetConnection(name) != catalogBatch_->handle ||
      !(tString(name) == tStr(catalogBatch_->connection.c_str())))
    return nullptr;
  tCatalogBatch& batch = *catalogBatch_;
  // A few tables are read by themselves.
  if (batch.chosenTables < tCatalogBatch::kWholeOwnerFrom) return nullptr;
  if (batch.showWhole == 0) {
    // The number of tables asks only for their names: the server opens none of them.
    long tables = -1;
    if (SQLHSTMT count = RunBoundQuery(
            name, "SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()", {})) {
      if (odbc_succeeded(SQLFetch(count))) tables = tOdbcRow(count).NumberOr(1, -1);
      EndShow(name, count);
    }
    LastError = "";
    batch.showWhole =
        tables >= 0 && static_cast<long>(batch.chosenTables) * tCatalogBatch::kWholeDatabaseShare >= tables
            ? 1
            : 2;
  }
  if (batch.showWhole != 1) return nullptr;
  tCatalogBatch::tShowKind& entry = batch.show[index_of(kind)];
  if (entry.givenUp) return nullptr;
  // Only the tables the column read names (a table made later, a name in another case).
  if (!ReadShowSchema(name, tShowRows::kColumnTypes, nullptr) || batch.showTables.count(table) == 0)
    return nullptr;
  if (!ReadShowSchema(name, kind, wide)) return nullptr;
  const tOdbcKeptRows& wideRows = entry.rows[table];
  if (entry.checked) {
    ++batch.wideAnswers;
    return &wideRows;
  }
  // Compared with the reader's own statement until it has matched on a table with rows.
  SQLHSTMT handle = own();
  if (handle == nullptr) {
    failed = true;
    return nullptr;
  }
  tOdbcKeptRows ownRows;
  tOdbcRow row(handle);
  while (odbc_succeeded(SQLFetch(handle))) ownRows.push_back(row.Keep());
  EndShow(name, handle);
  if (!same_rows(wideRows, ownRows, kind)) {
    // Given up: every table of the kind is read by itself from now on.
    entry.givenUp = true;
    entry.rows.clear();
    return &(entry.own[table] = std::move(ownRows));
  }
  entry.checked = !wideRows.empty() || ++entry.checks >= tCatalogBatch::kChecks;
  return &wideRows;
}

bool tOdbcObj::RunTableTemplateReader(const tStr& name, const tStr& dbms, uint32_t kindId,
                                      const tStr& userKey, const std::vector<tString>& arguments,
                                      tString& optionList, tShowRows kind, const tStr& tableName,
                                      tOdbcRows& rows) {
  set_select_params(odbc_active_model(), arguments);
  tString statement;
  const tString catalogDbms = CatalogDbms(name, dbms);
  FetchTemplates(catalogDbms, tResStr(kindId), userKey, statement, optionList);
  if (statement.IsEmpty()) return false;
  const auto own = [&]() { return RunGetStatement(name, statement, arguments); };
  // Option columns are read from the statement itself: a batch answers only without them.
  if (optionList.IsEmpty() && catalogBatch_ && is_mysql(catalogDbms)) {
    const std::string wideText = schema_wide_statement(statement.Str());
    const auto wide = [&]() -> SQLHSTMT {
      return RunGetStatement(name, tString(wideText.c_str()), arguments);
    };
    bool failed = false;
    if (const tOdbcKeptRows* kept = ShowBatchRows(name, kind, tableName.Str(), own, failed,
                                                  wideText.empty() ? std::function<SQLHSTMT()>() : wide)) {
      rows.Reset(kept);
      return true;
    }
    if (failed) return false;
  }
  SQLHSTMT handle = own();
  if (handle == nullptr) return false;
  rows.Reset(handle);
  return true;
}
