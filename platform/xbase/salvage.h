#pragma once
// What can be told and kept of a table whose files the engine refuses to open: the kind of
// damage, and the salvage that keeps every record still on disk.
//
// The salvage trusts the field descriptors (they are what gives the records a meaning) and
// nothing of the fixed header that other bytes can tell: the record length is the fields' sum,
// the header length ends at the descriptors' terminator, and the record count is the number of
// whole records the file holds, as an outside reader walking to the end finds them. A record
// whose flag byte is neither blank nor "*" is marked deleted (no reader takes it); a record cut
// short at the file's end is dropped. When the memo file is missing or its header is damaged,
// an empty one takes its place and every memo reference is cleared; a reference the memo file
// cannot give is cleared alone. A table whose descriptors are damaged is not salvaged.

#include <cstdint>
#include <string>

enum class tXbDamage : int32_t {
  kNone,         // the files open
  kTruncated,    // the data file is shorter than its header says
  kHeader,       // the fixed header contradicts itself or the descriptors
  kMemoMissing,  // the table has memo fields and no memo file
  kMemoDamaged,  // the memo file's header, or a memo a record points at, cannot be read
  kDescriptors,  // the field descriptors are unreadable: nothing can be salvaged
  kMissing,      // no data file
};

// The damage of the table's files (dataPath names the .DBF).
tXbDamage xb_diagnose_table(const std::string& dataPath);

// Mends the files in place as described above: 0, or a negative engine code when the table
// cannot be salvaged (kXbErrData for unreadable descriptors) or a write failed. kept receives
// the records the table holds afterwards, dropped those that were cut short.
int32_t xb_salvage_table(const std::string& dataPath, int32_t& kept, int32_t& dropped);
