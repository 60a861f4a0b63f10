#pragma once
// The report database: an SQLite 3 file whose tables stand for the dictionary tables, their
// columns named as the xBase fields and declared TEXT or INTEGER. Reached the way the export
// reaches a report database: open, the columns of a table, create an index, append a row. SQLite
// would take any value into any column, so the store refuses what a typed report database would:
// an INTEGER column takes only a whole number ("True" and "False" are 1 and 0); a refused value
// leaves the column empty (NULL).

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;

class tJetStore {
 public:
  struct tColumn {
    std::string name;
    bool integer = false;
  };

  tJetStore() = default;
  ~tJetStore();
  tJetStore(const tJetStore&) = delete;
  tJetStore& operator=(const tJetStore&) = delete;

  // Opens an existing database file (never creates one). False with the reason in Error().
  bool Open(const std::string& path);
  // The columns of a table in their order; false when the table does not exist.
  bool Columns(const std::string& table, std::vector<tColumn>& columns);
  // An index of the table on the columns; SQLite's index names are per database, so the index is
  // named "<table>_<name>".
  bool CreateIndex(const std::string& table, const std::string& name,
                   const std::vector<std::string>& columns);
  bool Begin();
  bool Commit();
  void Rollback();
  // Appends one row, a text for each column; refused gets the positions of the values refused.
  bool AppendRow(const std::string& table, const std::vector<tColumn>& columns,
                 const std::vector<std::string>& values, std::vector<size_t>& refused);

  const std::string& Error() const { return error_; }

  // The value an INTEGER column takes for a text; false when it refuses the text.
  static bool IntegerValue(const std::string& text, int64_t& value);

 private:
  bool Execute(const std::string& sql);
  bool Fail(const std::string& what);

  sqlite3* db_ = nullptr;
  std::string error_;
};

// An SQL identifier in double quotes, inner quotes doubled.
std::string quoted_identifier(const std::string& name);
