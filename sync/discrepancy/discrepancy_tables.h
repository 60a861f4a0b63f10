#pragma once
// The discrepancy tables: the exchange format in which a comparison leaves its differences on
// disk for the discrepancy report and for outside tools. Two xBase tables in the folder given,
// PDISCREP (one row per compared object, numbered from 1) and CDISCREP (one row per member or
// differing attribute, pointing to its object's number), with their production indexes (CDISCREP
// also with its memo file). The file names are always upper case: PDISCREP.DBF, PDISCREP.CDX,
// CDISCREP.DBF, CDISCREP.CDX, CDISCREP.FPT.
//
// Two layouts: the synchronisation layout (written from a synchronisation tree and the actions
// chosen for it) and the smaller compare layout of the model comparison, whose action column is a
// text. Both are written from the same row lists, so the files, names and tags stay one definition.
//
// Owner: the caller's rows are read only; the tables are closed again before a write returns.

#include <cstdint>
#include <vector>

#include "foundation/string.h"

class tSyncSession;

enum class tDiscrepancyLayout { kSynchronisation, kCompare };

// A CDISCREP row: one member of an object, or one differing attribute of the object or a member.
struct tDiscrepancyMemberRow {
  tString name;
  tString kind;      // the kind caption; "Entity" is written as "Table"
  tString status;    // the status text
  tString property;  // the attribute's title; empty on a row for a whole member
  tString modelValue;
  tString otherValue;  // the database's value, or the compared model's
  tString action;      // compare layout only: the action text
};

// A PDISCREP row with the CDISCREP rows that point to it.
struct tDiscrepancyObjectRow {
  tString name;
  tString kind;
  tString status;
  int32_t action = 0;  // synchronisation layout: the tSyncAction code
  tString actionText;  // compare layout
  std::vector<tDiscrepancyMemberRow> members;
};

struct tDiscrepancyRows {
  tDiscrepancyLayout layout = tDiscrepancyLayout::kSynchronisation;
  tString modelName;
  std::vector<tDiscrepancyObjectRow> objects;
};

// The rows of the session's tree with the action chosen for each top-level node, under the name of
// the session's model: every top-level node with its own differing attributes; a node with members
// (a table, a user type) also with them (a member in "Differs in DB" by each of its differing
// attributes, any other by one row of its own).
tDiscrepancyRows sync_discrepancy_rows(tSyncSession& session);

// The compare layout's texts: a result's status (0 "Added", 1 "Deleted", 2 "Modified", else
// empty) and the action text of an action (0 to the current model, 1 to the compared model, 2
// ignore) for a status; "Ignore" for action 0 or 1 with another status, empty for another action.
tTmpStr discrepancy_status_text(int32_t status);
tTmpStr discrepancy_action_text(int32_t action, int32_t status);
// The action a compare row shows: its own when that is Ignore (2), else its object's.
int32_t compare_row_action(int32_t ownAction, int32_t objectAction);

// Deletes the five files in `folder` (a file that is missing or cannot be deleted is passed over),
// creates both tables in the rows' layout and fills them. False when a table cannot be created or a
// row cannot be appended or written; `failedFile` then names the table file and the tables are
// removed again, so that no reader takes a part of the list for the whole. The table layer's error
// record is clear afterwards either way.
bool write_discrepancy_tables(const tStr& folder, const tDiscrepancyRows& rows, tString& failedFile);

// The report's step: writes the session's tables into `folder` unless the session's tablesWritten
// mark says they are on disk already, and sets the mark when they were written whole. A failure
// is shown to the user in one warning naming the table, and the mark stays clear. True when the
// tables on disk hold the session's differences.
bool write_sync_discrepancy_tables(tSyncSession& session, const tStr& folder);
