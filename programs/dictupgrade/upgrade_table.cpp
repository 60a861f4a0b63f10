/*
 * Wraps one engine table so that the steps can walk, seek, append and write fields by name while
 * failures are gathered in the run's log. The constructor settles open_ once, and the table
 * methods here test it before they touch table_, so a table that did not open behaves like an
 * empty one: walks visit nothing and seeks answer -1. The free functions further down look fields
 * up by name on a single row.
 */
#include "programs/dictupgrade/upgrade_table.h"

#include "platform/os/file_ops.h"
#include "platform/text/text_case.h"

tUpgradeTable::tUpgradeTable(const std::string& fileName, tUpgradeLog& log) : name_(fileName), log_(log) {
  // An error left by earlier work is taken off first, so the number logged below belongs to this
  // open.
  last_error().Take();
  table_.Reset(new tTableDescr(tStr(fileName.c_str()), true, true));
  open_ = table_->IsOpen();
  if (!open_) {
    log_.Fail("cannot open " + name_ + " (error " + std::to_string(last_error().Take()) + ")");
    return;
  }
  table_->HideDeleted(true);
}

// Closing can still fail the run, and it writes to the log held by reference, so the log has to
// outlive the table.
tUpgradeTable::~tUpgradeTable() {
  if (open_ && !table_->Close()) log_.Fail("cannot close " + name_);
}

bool tUpgradeTable::HasField(const char* field) {
  return open_ && table_->FieldNumber(tStr(field)) >= 0;
}

void tUpgradeTable::Walk(const std::function<bool(tRecordDescr& row)>& visit) {
  if (!open_) return;
  // The next record is looked up only after visit returns, so the lookup comes after whatever
  // visit wrote. A record number of 0 or less ends the walk.
  for (int32_t record = table_->First(); record > 0; record = table_->Skip(record, 1)) {
    tRef<tRecordDescr> row(new tRecordDescr(table_.Get(), record));
    if (!visit(*row)) return;
  }
}

tRef<tRecordDescr> tUpgradeTable::Row(int32_t record) {
  if (!open_ || record <= 0) return tRef<tRecordDescr>();
  return tRef<tRecordDescr>(new tRecordDescr(table_.Get(), record));
}

tRef<tRecordDescr> tUpgradeTable::Append() {
  if (!open_) return tRef<tRecordDescr>();
  const int32_t record = table_->Append();
  if (record <= 0) {
    log_.Fail("cannot append a record to " + name_ + " (error " + std::to_string(last_error().Take()) + ")");
    return tRef<tRecordDescr>();
  }
  return Row(record);
}

bool tUpgradeTable::SelectTag(const char* tag) {
  if (!open_) return false;
  if (table_->SelectTag(tStr(tag))) return true;
  log_.Fail(name_ + " has no tag " + tag);
  return false;
}

int32_t tUpgradeTable::SeekText(const std::string& key) {
  if (!open_) return -1;
  bool found = false;
  // The match is reported apart from the record number, so the number alone does not prove that
  // the key is there.
  const int32_t record = table_->SeekTextEx(tStr(key.c_str()), found);
  return found ? record : -1;
}

int32_t tUpgradeTable::SeekNumber(double key) {
  if (!open_) return -1;
  bool found = false;
  const int32_t record = table_->SeekNumberEx(key, found);
  return found ? record : -1;
}

bool tUpgradeTable::Pack() {
  if (!open_) return false;
  if (table_->Pack()) return true;
  log_.Fail("cannot pack " + name_ + " (error " + std::to_string(last_error().Take()) + ")");
  return false;
}

bool tUpgradeTable::Reindex() {
  if (!open_) return false;
  if (table_->Reindex()) return true;
  log_.Fail("cannot rebuild the index of " + name_);
  return false;
}

// The search starts at 0, so values 7, 12 and 3 give 12, while -5 and -2 give 0.
int32_t tUpgradeTable::HighestNumber(const char* field) {
  int32_t highest = 0;
  Walk([&](tRecordDescr& row) {
    const int32_t value = field_number(row, field);
    if (value > highest) highest = value;
    return true;
  });
  return highest;
}

bool tUpgradeTable::HoldsNumber(const char* field, int32_t value) {
  bool held = false;
  Walk([&](tRecordDescr& row) {
    // The walk stops at the first match, so the last value assigned is the answer; a missing field
    // counts as 0.
    held = field_number(row, field) == value;
    return !held;
  });
  return held;
}

std::string field_text(tRecordDescr& row, const char* field) {
  const int32_t number = row.FindText(tStr(field));
  if (number < 0) return std::string();
  tString text;
  if (!row.GetField(text, number)) return std::string();
  return text.Str();
}

std::string field_trimmed(tRecordDescr& row, const char* field) {
  return trimmed(field_text(row, field));
}

int32_t field_number(tRecordDescr& row, const char* field) {
  const int32_t number = row.FindText(tStr(field));
  int32_t value = 0;
  if (number < 0 || !row.GetFieldLong(value, number)) return 0;
  return value;
}

char field_first_char(tRecordDescr& row, const char* field) {
  const std::string text = field_text(row, field);
  return text.empty() ? ' ' : text.front();
}

// Each value is flushed on its own, so a refusal leaves the fields written before it in place.
bool put_text(tUpgradeTable& table, tRecordDescr& row, const char* field, const std::string& text) {
  const int32_t number = row.FindText(tStr(field));
  if (number < 0) return true;
  if (row.PutField(tStr(text.c_str()), number) && row.Flush()) return true;
  table.Log().Fail(table.Name() + ": cannot write \"" + text + "\" into " + field);
  return false;
}

bool put_number(tUpgradeTable& table, tRecordDescr& row, const char* field, int32_t value) {
  const int32_t number = row.FindText(tStr(field));
  if (number < 0) return true;
  if (row.PutFieldLong(value, number) && row.Flush()) return true;
  table.Log().Fail(table.Name() + ": cannot write " + std::to_string(value) + " into " + field);
  return false;
}

bool copy_shared_fields(tUpgradeTable& target, tRecordDescr& from, tRecordDescr& to) {
  bool copied = true;
  for (int32_t field = 1; field <= from.Count(); ++field) {
    const tTmpStr name = from.ItemText(field);
    if (to.FindText(name) < 0) continue;
    tString text;
    if (!from.GetField(text, field)) continue;
    // put_text stands before the && so that the remaining fields are still written after one was
    // refused.
    copied = put_text(target, to, name.Str(), text.Str()) && copied;
  }
  return copied;
}

std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  const size_t last = text.find_last_not_of(" \t");
  // For two blanks, AB and one more blank, first is 2 and last is 3, so two characters are kept.
  return text.substr(first, last - first + 1);
}

std::string upper(const std::string& text) {
  return text_upper(text);
}

bool file_exists(const std::string& name) {
  return is_regular_file(name);
}
