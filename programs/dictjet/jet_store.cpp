/*
 * Wraps one SQLite connection and builds the SQL the export needs as text, with names quoted and
 * row values bound as parameters. Columns tells which columns are INTEGER, and AppendRow relies on
 * that list to choose how a text is bound. Failing calls return false and leave the reason in
 * error_, which holds only the latest one.
 */
#include "programs/dictjet/jet_store.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdlib>

#include "platform/text/text_case.h"

// Table and column names cannot be bound as parameters, so they go into the SQL text in this form:
// a"b becomes "a""b".
std::string quoted_identifier(const std::string& name) {
  std::string quoted = "\"";
  for (const char c : name) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// SQLite can hand back a connection even when opening fails, so the handle is closed whatever Open
// returned.
tJetStore::~tJetStore() {
  if (db_) sqlite3_close(db_);
}

// Returning false lets callers write "Execute(...) || Fail(...)". The text replaces the one
// Execute left and adds SQLite's message for the latest call on the connection.
bool tJetStore::Fail(const std::string& what) {
  error_ = what + (db_ ? std::string(": ") + sqlite3_errmsg(db_) : std::string());
  return false;
}

bool tJetStore::Open(const std::string& path) {
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    return Fail("Cannot open the report database " + path);
  }
  // A file that is not a database is found out at its first read.
  return Execute("SELECT count(*) FROM sqlite_master") || Fail("Not a report database: " + path);
}

bool tJetStore::Execute(const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return true;
  error_ = message ? message : "error";
  // The message is allocated by SQLite and must be released by it, after the copy into error_.
  sqlite3_free(message);
  return false;
}

bool tJetStore::Columns(const std::string& table, std::vector<tColumn>& columns) {
  columns.clear();
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_, ("PRAGMA table_info(" + quoted_identifier(table) + ")").c_str(), -1, &statement,
                         nullptr) != SQLITE_OK) {
    return Fail("Cannot read the columns of " + table);
  }
  while (sqlite3_step(statement) == SQLITE_ROW) {
    const char* name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
    const char* type = reinterpret_cast<const char*>(sqlite3_column_text(statement, 2));
    // The texts are valid only until the next step, so the name is copied here. Only a type
    // declared exactly INTEGER, in any case, counts; an INT column is filled as text.
    columns.push_back({name ? name : "", type && text_upper(type) == "INTEGER"});
  }
  sqlite3_finalize(statement);
  if (columns.empty()) {
    error_ = "The report database has no table " + table;
    return false;
  }
  return true;
}

bool tJetStore::CreateIndex(const std::string& table, const std::string& name,
                            const std::vector<std::string>& columns) {
  std::string list;
  for (const std::string& column : columns) list += (list.empty() ? "" : ", ") + quoted_identifier(column);
  // An index that already has this name counts as success, whatever its columns are.
  return Execute("CREATE INDEX IF NOT EXISTS " + quoted_identifier(table + "_" + name) + " ON " +
                 quoted_identifier(table) + " (" + list + ")") ||
         Fail("Cannot create the index " + name + " of " + table);
}

bool tJetStore::Begin() {
  return Execute("BEGIN") || Fail("Cannot begin a transaction");
}

bool tJetStore::Commit() {
  return Execute("COMMIT") || Fail("Cannot commit");
}

void tJetStore::Rollback() {
  Execute("ROLLBACK");
}

bool tJetStore::IntegerValue(const std::string& text, int64_t& value) {
  if (text == "True" || text == "False") {
    value = text == "True" ? 1 : 0;
    return true;
  }
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  // The whole text must be used up: "12" gives 12, while "12.5" stops at the point and is refused.
  // A number beyond 64 bits sets errno and is refused too.
  value = std::strtoll(text.c_str(), &end, 10);
  return errno == 0 && end && *end == '\0';
}

bool tJetStore::AppendRow(const std::string& table, const std::vector<tColumn>& columns,
                          const std::vector<std::string>& values, std::vector<size_t>& refused) {
  refused.clear();
  std::string names;
  std::string marks;
  for (const tColumn& column : columns) {
    names += (names.empty() ? "" : ", ") + quoted_identifier(column.name);
    marks += marks.empty() ? "?" : ", ?";
  }
  sqlite3_stmt* statement = nullptr;
  const std::string sql =
      "INSERT INTO " + quoted_identifier(table) + " (" + names + ") VALUES (" + marks + ")";
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    return Fail("Cannot add a row to " + table);
  }
  for (size_t index = 0; index < columns.size(); ++index) {
    const int place = static_cast<int>(index + 1);
    const std::string& text = index < values.size() ? values[index] : std::string();
    int64_t number = 0;
    if (!columns[index].integer) {
      // SQLITE_TRANSIENT makes SQLite take its own copy, needed because text ends with this pass
      // of the loop, before the row is stepped.
      sqlite3_bind_text(statement, place, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    } else if (IntegerValue(text, number)) {
      sqlite3_bind_int64(statement, place, number);
    } else {
      refused.push_back(index);
      sqlite3_bind_null(statement, place);
    }
  }
  const bool added = sqlite3_step(statement) == SQLITE_DONE;
  sqlite3_finalize(statement);
  return added || Fail("Cannot add a row to " + table);
}
