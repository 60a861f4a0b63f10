#pragma once
// The table access that every step of the dictionary upgrade shares: a program-wide table of the
// working folder opened by its fixed file name, its records walked in the order of its selected
// tag, and fields read and written by name. A field that a record lacks reads as "" (or 0) and is
// not written. Failures of the table layer (a table that cannot be opened, an append or a write
// refused) go to the run's log as failures, so the run can end with a non-zero code.

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/class_x.h"
#include "foundation/record_descr.h"
#include "foundation/table_descr.h"
#include "programs/dictupgrade/upgrade_log.h"

class tUpgradeTable {
 public:
  // Opens the table with its production index; IsOpen() tells whether that worked (a failure is
  // logged). Records marked deleted stay hidden.
  tUpgradeTable(const std::string& fileName, tUpgradeLog& log);
  tUpgradeTable(const tUpgradeTable&) = delete;
  tUpgradeTable& operator=(const tUpgradeTable&) = delete;
  ~tUpgradeTable();

  bool IsOpen() const { return open_; }
  const std::string& Name() const { return name_; }
  tTableDescr* Descr() { return table_.Get(); }
  bool HasField(const char* field);

  // Calls visit for each record in the order of the selected tag until it answers false.
  void Walk(const std::function<bool(tRecordDescr& row)>& visit);
  // A record of the table by number (null when it cannot be had).
  tRef<tRecordDescr> Row(int32_t record);
  // Appends a blank record; null (logged) when the table refuses it.
  tRef<tRecordDescr> Append();
  bool SelectTag(const char* tag);
  // Exact seeks on the selected tag: the record, or -1 when the key is not there.
  int32_t SeekText(const std::string& key);
  int32_t SeekNumber(double key);
  // Removes the records marked deleted and rebuilds the tags (logged on failure).
  bool Pack();
  bool Reindex();
  // The highest value of a numeric field over the records (0 when there is none).
  int32_t HighestNumber(const char* field);
  // True when some record holds this value in a numeric field.
  bool HoldsNumber(const char* field, int32_t value);

  tUpgradeLog& Log() { return log_; }

 private:
  std::string name_;
  tUpgradeLog& log_;
  tRef<tTableDescr> table_;
  bool open_ = false;
};

// Field access by name on one record.
std::string field_text(tRecordDescr& row, const char* field);     // as stored, "" when missing
std::string field_trimmed(tRecordDescr& row, const char* field);  // without blanks and tabs around
int32_t field_number(tRecordDescr& row, const char* field);       // 0 when empty or missing
char field_first_char(tRecordDescr& row, const char* field);      // ' ' when empty or missing
// Writes a text or number into the named field when the record has it; false (logged) when the
// record refuses the value. A missing field is no failure.
bool put_text(tUpgradeTable& table, tRecordDescr& row, const char* field, const std::string& text);
bool put_number(tUpgradeTable& table, tRecordDescr& row, const char* field, int32_t value);
// Copies every field of from that to has too, as text (fields only from has are dropped).
bool copy_shared_fields(tUpgradeTable& target, tRecordDescr& from, tRecordDescr& to);

// Text helpers of the steps.
std::string trimmed(const std::string& text);  // without blanks and tabs around
std::string upper(const std::string& text);    // as the program upper-cases
bool file_exists(const std::string& name);     // a file of the working folder, found in any case
