#pragma once
// The discrepancy report of a comparison dialog: the dialog's differences written into the
// discrepancy tables of the open model's working folder, and the report definition of the
// program's reports folder that reads them opened in a preview window. The synchronisation dialog
// and the model compare dialog run the same procedure; they differ in the report's name and in how
// their tables are written, which the request carries.
//
// Owner: the dialog keeps the job of its preview window (0 when none) and hands it in; a new
// report closes the dialog's earlier one first, and the dialog closes its job with
// close_discrepancy_report when it goes.

#include <functional>

#include "foundation/string.h"
#include "reports/engine/report_jobs.h"

class tDataModel;
class tSyncSession;

// The reports' names: the synchronisation dialog's; the compare dialog's for two models and for a
// model and its archive.
inline constexpr const char* kDiscrepancyReportName = "DISCREPANCY REPORT";
inline constexpr const char* kCompareReportName = "COMPARE REPORT";
inline constexpr const char* kArchiveReportName = "ARCHIVE REPORT";

struct tDiscrepancyReportRequest {
  tDataModel* model = nullptr;  // the open model (in the compare dialog, the current model)
  tString reportName;           // the definition "<name>.rpt"
  // Writes the dialog's tables into the folder (ending in a separator), or leaves them when they
  // are on disk already. False when they could not be written: the writer has said so, and no
  // report is started.
  std::function<bool(const tStr& folder)> writeTables;
  // The folder of the report definitions; empty: the program folder's "reports/".
  tString reportFolder;
};

// The whole procedure. True when a preview window shows the report; `job` is then its job, and 0
// after any failure (each one shown to the user: by the table writer, the report engine, or the
// engine's error text in a warning). The model's tables are closed only while the engine reads the
// working folder, and are open again afterwards in every case.
bool print_discrepancy_report(const tDiscrepancyReportRequest& request, tReportJob& job);

// The synchronisation dialog's "Discrepancy Report": the session's tables (written once while its
// tablesWritten mark holds) under kDiscrepancyReportName.
bool print_sync_discrepancy_report(tSyncSession& session, tReportJob& job, const tStr& reportFolder = "");

// Closes the job's preview window and the job; `job` becomes 0.
void close_discrepancy_report(tReportJob& job);
