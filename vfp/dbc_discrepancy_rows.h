#pragma once
// The rows of the container discrepancy list without windows: what the builder's check left in
// one PDISCREP record (its status, kind and four flags), the text a row shows, the action the row
// stands for, which actions a selection of rows allows, and what a chosen action writes back into
// ACT and REVERSE, where the builder's update run reads it.
//
// The statuses are the catalog's texts, compared exactly; the flags are logical fields, true only
// for 'T' (a blank or unknown flag reads as false, so that the list, the action buttons and the
// write agree on such a row).

#include <cstdint>
#include <vector>

#include "foundation/string.h"

class tDescriptor;

// What the builder found for an object.
enum class tDbcStatus { kOther, kNotInDb, kDiffersInDb, kNotInModel, kSameInDb };

// The action of a row; kNone for a row whose status is none of the four and whose flags do not
// decide it.
enum class tDbcAction { kNone, kCreate, kDrop, kAlter, kImport, kIgnore };

// One PDISCREP record as the dialog reads it (texts trimmed).
struct tDbcDiscrepancyRow {
  int32_t id = 0;
  tString dbcName;
  tString objectName;
  tString objectType;  // "Table" (exactly) for a table
  tString status;      // D_TYPE
  bool act = false;
  bool reverse = false;
  bool noImport = false;
  bool noSync = false;

  tDbcStatus Status() const;
  bool IsTable() const;
};

// The catalog text of a status, and the status of a text (kOther when it is none of the four).
tTmpStr dbc_status_text(tDbcStatus status);
tDbcStatus dbc_status_of(const tStr& text);

// The action's text in the list: "Drop" is "Remove" for a table; kNone is empty.
tTmpStr dbc_action_text(tDbcAction action, bool table);
// The action of a list text ("Create", "Remove", "Drop", "Alter", "Import", "Ignore"); kNone for
// any other.
tDbcAction dbc_action_of_text(const tStr& text);

// The action the list shows for the row.
tDbcAction dbc_listed_action(const tDbcDiscrepancyRow& row);
// The list row's text: kind, container.name, status and the listed action, separated by tabs.
tString dbc_row_text(const tDbcDiscrepancyRow& row);
// The action whose button a selected row checks (NO_SYNC and NO_IMPORT taken into account).
tDbcAction dbc_checked_action(const tDbcDiscrepancyRow& row);

// What a selection of rows offers: the actions allowed for every selected row, whether a table is
// among them (the Drop button is then captioned "Remove") and their common action (kNone when
// they differ or nothing is selected).
struct tDbcActionChoice {
  bool create = true;
  bool drop = true;
  bool alter = true;
  bool import = true;
  bool table = false;
  tDbcAction common = tDbcAction::kNone;
  bool mixed = false;
};
tDbcActionChoice dbc_action_choice(const std::vector<tDbcDiscrepancyRow>& selected);

// Chooses the action for the row: ACT is true unless Ignore, REVERSE true for Import only. True
// when ACT or REVERSE changed (the record is then to be written).
bool dbc_choose_action(tDbcDiscrepancyRow& row, tDbcAction action);

// The row's starting action before the user has chosen: an object that exists only in the
// database is never dropped by default (it holds the database's data), so a row "Not in Model"
// that would drop is set to Ignore. True when ACT changed.
bool dbc_default_action(tDbcDiscrepancyRow& row);

// Reading and writing a PDISCREP record (a tRecordDescr of the table); false when a field is
// missing or cannot be written.
bool read_dbc_discrepancy_row(tDescriptor* record, tDbcDiscrepancyRow& row);
bool write_dbc_discrepancy_action(tDescriptor* record, const tDbcDiscrepancyRow& row);
