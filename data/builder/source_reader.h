#pragma once
// Reader of the table sources under data/ (*.tbl): one program-wide table per file, its layout
// and its rows, in the text format that data/README.md describes; a source of "rows of NAME"
// holds only more rows of a table that another source lays out.
//
// Reading never throws: a malformed line ends the read with a tSourceError naming the file and
// line. Values are checked against the layout (width, number, logical, date) as far as the
// source itself gives the layout; a source whose layout comes from the meta dictionary
// ("layout of NAME") is checked by check_source_rows once that layout is known.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One field of a layout: name (at most 10 characters), type letter, width, decimals.
struct tSourceField {
  std::string name;
  char type = 'C';  // C N F L D M
  int16_t length = 0;
  int16_t decimals = 0;
  int32_t line = 0;  // where the source declares it (0: not from a source line)
};

// One index tag of the production index.
struct tSourceTag {
  std::string name;  // at most 8 characters
  std::string expression;
  std::string filter;  // empty: every record
  bool unique = false;
  bool descending = false;
  int32_t line = 0;
};

// One value of a row, as written in the source (multi-line texts joined by CR LF).
struct tSourceValue {
  std::string field;  // upper case
  std::string text;
  int32_t line = 0;
};

// One row: the values it gives, in source order; fields it leaves out are blank (or the
// layout's default for that field).
struct tSourceRow {
  std::vector<tSourceValue> values;
  int32_t line = 0;

  // The value given for the field (upper-case name), or null.
  const tSourceValue* Find(std::string_view field) const;
};

// A table source as read. Owned by the caller; layoutOf is not empty when the fields and tags
// come from the meta dictionary rows of that table name instead of the source.
struct tTableSource {
  std::string path;   // as given to the reader, for messages
  std::string table;  // the table's name, upper case ("DDDBMS")
  std::string file;   // the file name to build, without extension (lower case of table by default)
  std::string layoutOf;
  bool rowsOnly = false;  // "rows of NAME": rows added to the table that another source lays out
  std::vector<tSourceField> fields;
  std::vector<tSourceTag> tags;
  std::vector<tSourceValue> defaults;  // values for rows that leave the field out
  std::vector<tSourceRow> rows;

  const tSourceField* FindField(std::string_view name) const;
  const tSourceValue* FindDefault(std::string_view name) const;
};

// A failure, with the place it was found.
struct tSourceError {
  std::string path;
  int32_t line = 0;  // 0: the file as a whole
  std::string message;

  // "path:line: message" (or "path: message" for line 0).
  std::string Text() const;
};

// Reads a source from its text; path names it in messages. False with error set on the first
// malformed line.
bool read_table_source(std::string_view text, std::string_view path, tTableSource& source,
                       tSourceError& error);
// Reads a source file.
bool read_table_source_file(const std::string& path, tTableSource& source, tSourceError& error);

// Checks every row value and every default against the fields: known field, width, number,
// logical, date. False with error set (the row's line) on the first failure.
bool check_source_rows(const tTableSource& source, const std::vector<tSourceField>& fields,
                       tSourceError& error);

// Checks one value against its field; false with a reason.
bool check_source_value(const tSourceField& field, std::string_view text, std::string& reason);
