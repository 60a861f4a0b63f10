#pragma once
// The xBase side of the report export: a database object that holds the engine context and the
// folder table names are relative to, and cursors on its tables. Cursors that open one file share
// one engine table (counted in its tTableData); each keeps its own record and tag and puts them
// back on the shared table before it moves or reads. Records marked deleted are never visited.
// Failures are thrown as tFoxError with the numbers 8001 (a table that cannot be opened) and 8002
// (a cursor that is not open, a tag that does not exist).

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>

#include "platform/xbase/filter.h"

class tXbContext;
class tXbTable;

struct tFoxError : std::runtime_error {
  tFoxError(int32_t errorNumber, const std::string& description)
      : std::runtime_error(description), number(errorNumber) {}
  int32_t number;
  const char* source = "FoxDll";
};

// A field's value as the cursor reads it: a trimmed text, a whole number or a truth value.
using tFoxValue = std::variant<std::string, int32_t, bool>;
std::string fox_value_text(const tFoxValue& value);  // "True", "False", the number or the text

// One open engine table shared by the cursors of one file.
struct tTableData {
  std::string name;  // the upper-cased full file name
  tXbTable* table = nullptr;
  int32_t refCount = 0;
};

class tFoxTable;

class tFoxDatabase {
 public:
  tFoxDatabase();
  ~tFoxDatabase();
  tFoxDatabase(const tFoxDatabase&) = delete;
  tFoxDatabase& operator=(const tFoxDatabase&) = delete;

  // The folder, trimmed, with a separator added when it has none at its end.
  void SetPath(const std::string& path);
  const std::string& Path() const { return path_; }
  // A new cursor on the folder's table of that name.
  std::unique_ptr<tFoxTable> OpenTable(const std::string& name);
  void ClearError();
  int32_t ErrorCode() const;

  tXbContext& Context() { return *context_; }
  std::map<std::string, tTableData>& Tables() { return tables_; }

 private:
  std::unique_ptr<tXbContext> context_;
  std::string path_;
  std::map<std::string, tTableData> tables_;  // by upper-cased full file name
};

class tFoxTable {
 public:
  tFoxTable() = default;
  ~tFoxTable() { Close(); }
  tFoxTable(const tFoxTable&) = delete;
  tFoxTable& operator=(const tFoxTable&) = delete;

  // Opens the file (".DBF" added when its name lacks it) through the database's shared tables.
  void Open(tFoxDatabase& database, std::string name);
  void Close();
  bool IsOpen() const { return table_ != nullptr; }
  const std::string& FileName() const { return fileName_; }

  void MoveFirst();
  void MoveLast();
  void MoveNext();
  bool Eof();
  int64_t RecordCount();  // records of the file, marked deleted included
  int32_t RecordNumber() const { return record_; }
  void AddNew();
  void Delete();
  // Seeks the key on the cursor's tag: a number or a text. With compare "=" only the key itself
  // is a hit (a text key checked against the found record's key value), else the next greater
  // key is one too. NoMatch tells the outcome.
  void Seek(const std::string& compare, const std::variant<std::string, double>& key);
  bool NoMatch() const { return !found_; }

  // The cursor's tag ("" = record order); a name the table lacks throws 8002.
  void SetIndex(const std::string& name);
  std::string Index();
  // An xBase expression evaluated on the current record, as text.
  std::string ParseExpression(const std::string& expression);

  // The named field of the current record: "L" a truth value (true exactly for "T"), "N" and "F"
  // a whole number (halves to the even neighbour, empty 0), else the trimmed text. A field the
  // table lacks reads as "".
  tFoxValue Field(const std::string& name);
  // Writes a field: "L" takes a truth value as "T" or "F", "C" and "M" the text, others a number.
  void SetField(const std::string& name, const tFoxValue& value);

 private:
  tXbTable& Table();  // throws 8002 when not open
  void RestoreRecord();
  void RestoreIndex();
  void NoteRecord();

  tFoxDatabase* database_ = nullptr;
  tXbTable* table_ = nullptr;
  std::string fileName_;
  std::string tagName_;
  tXbFilter filter_;
  bool found_ = false;
  int32_t record_ = 0;
};
