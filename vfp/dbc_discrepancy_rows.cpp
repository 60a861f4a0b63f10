/*
 * Turns a PDISCREP record into a row, works out from the row's status text and four flags which
 * action it stands for, and stores a changed choice back in the record. The action is derived anew
 * on each call and is not kept in the row. ACT and REVERSE alone carry the choice; whether an
 * acting row creates, alters or drops follows from its status. dbc_choose_action and
 * dbc_default_action change the row in memory only, so write_dbc_discrepancy_action has to follow
 * when they return true.
 */
#include "vfp/dbc_discrepancy_rows.h"

#include <string>

#include "foundation/descriptor.h"
#include "gui/text/res_str.h"
#include "resources/res_ids.h"

namespace {

// The builder writes this kind for a table, not the program's caption.
constexpr const char* kTableKind = "Table";

constexpr uint32_t kNotInDb = 34300;
constexpr uint32_t kDiffersInDb = 34301;
constexpr uint32_t kNotInModel = 34302;
constexpr uint32_t kSameInDb = 34303;
constexpr uint32_t kRemove = 41345;  // "Remove"

tString catalog(uint32_t id) {
  return tString(tResStr(tResID(id)));
}

// A field's text without its blanks at either end; false when the record has no such field.
bool read_field(tDescriptor* record, const char* name, tString& value) {
  // A position of zero or less counts as a missing field. On failure value keeps what it held
  // before.
  const int32_t field = record->FindText(tStr(name));
  tString text;
  if (field <= 0 || !record->GetField(text, field)) return false;
  value = tString(text.Trim());
  return true;
}

// A logical field: true only for 'T'.
bool read_flag(tDescriptor* record, const char* name, bool& value) {
  tString text;
  if (!read_field(record, name, text)) return false;
  // The emptiness test must come first, since a blank field trims to no characters. Only the first
  // character counts, and a lower-case 't' reads as false.
  value = !text.IsEmpty() && text.Str()[0] == 'T';
  return true;
}

bool write_flag(tDescriptor* record, const char* name, bool value) {
  const int32_t field = record->FindText(tStr(name));
  return field > 0 && record->PutField(tStr(value ? "T" : "F"), field);
}

// An import applies to an object the container holds.
bool importable_status(tDbcStatus status) {
  return status == tDbcStatus::kDiffersInDb || status == tDbcStatus::kNotInModel;
}

// The action that follows the status alone.
tDbcAction status_action(tDbcStatus status) {
  switch (status) {
    case tDbcStatus::kDiffersInDb:
      return tDbcAction::kAlter;
    case tDbcStatus::kNotInDb:
      return tDbcAction::kCreate;
    case tDbcStatus::kNotInModel:
      return tDbcAction::kDrop;
    default:
      return tDbcAction::kNone;
  }
}

}  // namespace

tDbcStatus tDbcDiscrepancyRow::Status() const {
  return dbc_status_of(status);
}

bool tDbcDiscrepancyRow::IsTable() const {
  return objectType == tStr(kTableKind);
}

tTmpStr dbc_status_text(tDbcStatus status) {
  switch (status) {
    case tDbcStatus::kNotInDb:
      return tResStr(tResID(kNotInDb));
    case tDbcStatus::kDiffersInDb:
      return tResStr(tResID(kDiffersInDb));
    case tDbcStatus::kNotInModel:
      return tResStr(tResID(kNotInModel));
    case tDbcStatus::kSameInDb:
      return tResStr(tResID(kSameInDb));
    default:
      return tTmpStr("");
  }
}

// Goes through the catalog texts instead of a code, so a status written with other wording than
// the current catalog's gives kOther, and an acting row with it then has no action.
tDbcStatus dbc_status_of(const tStr& text) {
  for (tDbcStatus status :
       {tDbcStatus::kNotInDb, tDbcStatus::kDiffersInDb, tDbcStatus::kNotInModel, tDbcStatus::kSameInDb})
    if (tString(dbc_status_text(status)) == text) return status;
  return tDbcStatus::kOther;
}

tTmpStr dbc_action_text(tDbcAction action, bool table) {
  switch (action) {
    case tDbcAction::kCreate:
      return tResStr(IDS_SYNC_ACTION_CREATE);
    case tDbcAction::kDrop:
      return table ? tResStr(tResID(kRemove)) : tResStr(IDS_SYNC_ACTION_DROP);
    case tDbcAction::kAlter:
      return tResStr(IDS_SYNC_ACTION_ALTER);
    case tDbcAction::kImport:
      return tResStr(IDS_SYNC_ACTION_IMPORT);
    case tDbcAction::kIgnore:
      return tResStr(IDS_SYNC_ACTION_IGNORE);
    default:
      return tTmpStr("");
  }
}

tDbcAction dbc_action_of_text(const tStr& text) {
  if (text.IsEmpty()) return tDbcAction::kNone;
  // "Remove" needs its own test because the loop below asks for the captions with table false,
  // where kDrop gives the other caption.
  if (catalog(kRemove) == text) return tDbcAction::kDrop;
  for (tDbcAction action :
       {tDbcAction::kCreate, tDbcAction::kDrop, tDbcAction::kAlter, tDbcAction::kImport, tDbcAction::kIgnore})
    if (tString(dbc_action_text(action, false)) == text) return action;
  return tDbcAction::kNone;
}

// ACT is tested before REVERSE, so a row with ACT off is Ignore whatever REVERSE says. REVERSE on
// a "Not in DB" row has nothing to import and falls through to Create. NO_SYNC and NO_IMPORT are
// not looked at here, unlike in dbc_checked_action.
tDbcAction dbc_listed_action(const tDbcDiscrepancyRow& row) {
  if (!row.act) return tDbcAction::kIgnore;
  const tDbcStatus status = row.Status();
  if (row.reverse && importable_status(status)) return tDbcAction::kImport;
  return status_action(status);
}

tString dbc_row_text(const tDbcDiscrepancyRow& row) {
  std::string text = row.objectType.Str();
  text += '\t';
  text += row.dbcName.Str();
  text += '.';
  text += row.objectName.Str();
  text += '\t';
  text += row.status.Str();
  text += '\t';
  text += tString(dbc_action_text(dbc_listed_action(row), row.IsTable())).Str();
  return tString(text.c_str());
}

// Import is decided before NO_SYNC, so a row with both REVERSE and NO_SYNC set can still be an
// import. With NO_IMPORT set as well it ends as Ignore.
tDbcAction dbc_checked_action(const tDbcDiscrepancyRow& row) {
  if (!row.act) return tDbcAction::kIgnore;
  const tDbcStatus status = row.Status();
  if (row.reverse && !row.noImport && importable_status(status)) return tDbcAction::kImport;
  if (row.noSync) return tDbcAction::kIgnore;
  return status_action(status);
}

// Each permission starts true and is narrowed row by row, so one unsuitable row switches an action
// off for the whole selection. An empty selection leaves all four permissions true and common at
// kNone.
tDbcActionChoice dbc_action_choice(const std::vector<tDbcDiscrepancyRow>& selected) {
  tDbcActionChoice choice;
  bool first = true;
  for (const tDbcDiscrepancyRow& row : selected) {
    const tDbcStatus status = row.Status();
    choice.create = choice.create && !row.noSync && status == tDbcStatus::kNotInDb;
    choice.drop = choice.drop && !row.noSync && status == tDbcStatus::kNotInModel;
    choice.alter = choice.alter && !row.noSync && status == tDbcStatus::kDiffersInDb;
    choice.import =
        choice.import && !row.noImport && status != tDbcStatus::kNotInDb && status != tDbcStatus::kSameInDb;
    choice.table = choice.table || row.IsTable();
    const tDbcAction action = dbc_checked_action(row);
    // The first row sets the action the others are compared with. Rows giving Alter, Alter, Ignore
    // set mixed at the third, and common is reset to kNone after the loop.
    if (first)
      choice.common = action;
    else if (action != choice.common)
      choice.mixed = true;
    first = false;
  }
  if (choice.mixed) choice.common = tDbcAction::kNone;
  return choice;
}

// Create, Drop and Alter all store the same pair, ACT true and REVERSE false. Choosing Drop on a
// row that stood at Import therefore only clears REVERSE.
bool dbc_choose_action(tDbcDiscrepancyRow& row, tDbcAction action) {
  const bool act = action != tDbcAction::kIgnore;
  const bool reverse = action == tDbcAction::kImport;
  if (row.act == act && row.reverse == reverse) return false;
  row.act = act;
  row.reverse = reverse;
  return true;
}

bool dbc_default_action(tDbcDiscrepancyRow& row) {
  if (!row.act || row.Status() != tDbcStatus::kNotInModel) return false;
  // An import that is allowed keeps its flags. With NO_IMPORT set, REVERSE does not protect the
  // row, and both flags are cleared below.
  if (row.reverse && !row.noImport) return false;
  row.act = false;
  row.reverse = false;
  return true;
}

// The row is reset first and the reads stop at the first failing field, so after a false return
// the row is only partly filled and the remaining members hold their defaults.
bool read_dbc_discrepancy_row(tDescriptor* record, tDbcDiscrepancyRow& row) {
  row = tDbcDiscrepancyRow();
  if (record == nullptr) return false;
  tString id;
  const bool read = read_field(record, "ID", id) && read_field(record, "DBC_NAME", row.dbcName) &&
                    read_field(record, "O_NAME", row.objectName) &&
                    read_field(record, "O_TYPE", row.objectType) &&
                    read_field(record, "D_TYPE", row.status) && read_flag(record, "ACT", row.act) &&
                    read_flag(record, "REVERSE", row.reverse) &&
                    read_flag(record, "NO_IMPORT", row.noImport) && read_flag(record, "NO_SYNC", row.noSync);
  row.id = tSubStr(id).ToLong();
  return read;
}

// The record is flushed only after both flags were put. If REVERSE fails, ACT has already been
// changed in the record but Flush is not called.
bool write_dbc_discrepancy_action(tDescriptor* record, const tDbcDiscrepancyRow& row) {
  return record != nullptr && write_flag(record, "ACT", row.act) &&
         write_flag(record, "REVERSE", row.reverse) && record->Flush();
}
