#pragma once
// The model compare dialog's discrepancy report: the result list of its comparison written into
// the discrepancy tables (compare layout) of the current model's working folder, and the compare
// report (the archive report when the compared side is an archive of the model) opened over them
// in a preview window, by the procedure the synchronisation dialog's report runs too.
//
// Owner: the dialog keeps the tables-written mark (clear when the dialog opens; cleared whenever an
// object's or an attribute's action changes and whenever the comparison is built again) and the
// job of its preview window, which it closes with close_discrepancy_report when it goes.

#include "foundation/string.h"
#include "reports/engine/report_jobs.h"
#include "sync/discrepancy/discrepancy_tables.h"

class tModelCompare;

// The rows of the comparison's result list, in that list's order (not the dialog's sorted one),
// under the current model's name: each object with its own differing properties; an entity also
// with its fields, indexes, alternate keys, relationships, constraints and triggers, a view with
// its view fields, a user type with its elements (a member by each of its properties, one without
// any by one row of its own). A row's action is its own when that is Ignore, else its object's.
tDiscrepancyRows compare_discrepancy_rows(const tModelCompare& compare);

// The report's step: writes the comparison's tables into `folder` unless `tablesWritten` says they
// are on disk already, and sets it when they were written whole. A failure is shown to the user in
// one warning naming the table, and the mark stays clear. True when the tables on disk hold the
// comparison's differences.
bool write_compare_discrepancy_tables(const tModelCompare& compare, bool& tablesWritten, const tStr& folder);

// The name of the comparison's report: kArchiveReportName for an archive, else kCompareReportName.
tTmpStr compare_report_name(const tModelCompare& compare);

// The dialog's "Discrepancy Report...": the whole procedure of print_discrepancy_report over the
// comparison's tables (see there). `reportFolder` empty: the program's reports folder.
bool print_compare_discrepancy_report(const tModelCompare& compare, bool& tablesWritten, tReportJob& job,
                                      const tStr& reportFolder = "");
