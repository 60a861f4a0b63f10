#pragma once
// The problems a data-integrity check template hands back, and the reader of the file it writes
// them into. The file is a sequence of problems of thirteen fields; every field ends with the
// separator "~^", and the blanks, tabs, carriage returns and line feeds that follow a separator
// are skipped, so a problem may end with "~^" and a line break. Whatever text is left at the end
// of the file is the last field; a file that ends inside a problem gives that problem with its
// remaining fields empty.

#include <cstddef>
#include <cstdint>
#include <istream>
#include <vector>

#include "foundation/string.h"

// One problem, as the template wrote it (the thirteen fields in file order).
struct tCheckDataItem {
  tString entityName;        // 1: finds the entity whose rows the data window shows
  tString entityTitle;       // 2
  tString constraint;        // 3: the kind of problem
  tString objectName;        // 4
  tString objectTitle;       // 5
  tString count;             // 6: shown as written
  tString statement;         // 7: the query the data window opens on the entity
  tString caption;           // 8: the data window's caption
  tString description;       // 9
  tString markedColumns;     // 10: column names separated by ","
  int32_t relationship = 0;  // 11: the one relationship (entity as parent) offered; 0 every one
  tString statementBefore;   // 12: run before the data window opens ("" none)
  tString statementAfter;    // 13: run after the data window opened ("" none)
};

// The problems in file order; a problem's number is its 1-based position.
using tCheckDataItems = std::vector<tCheckDataItem>;

// The number of fields of one problem.
inline constexpr int32_t kCheckDataFields = 13;
// The size of the pieces the file is read in.
inline constexpr std::size_t kCheckDataChunk = 2048;

// Reads the problems from the stream, chunkSize bytes at a time (a field may span chunks).
tCheckDataItems read_check_data_items(std::istream& in, std::size_t chunkSize = kCheckDataChunk);

// Reads the problems from the file (the program's path form); a file that cannot be opened gives
// no problem.
tCheckDataItems read_check_data_file(const tStr& fileName);
