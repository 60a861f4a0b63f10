/*
 * Shows a report over tables written to the model's work folder. The order matters: the tables are
 * written while the model is still open, the engine is started, the previous preview is closed,
 * and only then are the model's own tables closed while the engine locates and reads the files.
 * The caller's job number outlives a call; a nonzero value stands for a preview still to be
 * closed.
 */
#include "sync/dialog/discrepancy_report.h"

#include <memory>
#include <string>

#include "dictionary/notices/agent_of.h"
#include "dictionary/notices/erd_agent.h"
#include "foundation/num_list.h"
#include "gui/app_view.h"
#include "gui/main_view.h"
#include "gui/wait_cursor.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "platform/os/path.h"
#include "reports/crystal_report.h"
#include "sync/discrepancy/discrepancy_tables.h"
#include "sync/sync_session.h"

namespace {

constexpr int16_t kLandscape = 2;

// The model made ready for the report engine: its browser windows closed, its cached descriptors
// released and its dictionary tables closed, each changed mark kept; the tables are reopened with
// their marks when this goes.
class tModelTablesClosed {
 public:
  explicit tModelTablesClosed(tDataModel* model) : model_(model) {
    if (model_ == nullptr) return;
    if (tErdAgent* agent = erd_agent_of(model_)) agent->CloseBrowsers();
    model_->ReleaseDescriptors();
    if (tDataDict* dict = model_->GetDataDict()) changed_.reset(dict->CloseTables());
  }
  ~tModelTablesClosed() {
    if (model_ == nullptr) return;
    if (tDataDict* dict = model_->GetDataDict()) dict->ReopenTables(changed_ ? *changed_ : tNumList());
  }
  tModelTablesClosed(const tModelTablesClosed&) = delete;
  tModelTablesClosed& operator=(const tModelTablesClosed&) = delete;

 private:
  tDataModel* model_;
  std::unique_ptr<tNumList> changed_;
};

std::string with_separator(std::string folder) {
  // An empty folder stays empty: a slash added to it would turn a relative path into one from the
  // root.
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder;
}

}  // namespace

bool print_discrepancy_report(const tDiscrepancyReportRequest& request, tReportJob& job) {
  tWaitCursor wait;
  if (request.model == nullptr) return false;
  const tString folder(tString(request.model->GetWorkFolder()).WithBackslash());
  // A request without a writer goes on with the tables as they lie on disk.
  if (request.writeTables && !request.writeTables(folder)) return false;
  if (!open_report_engine()) return false;
  // Sets job to 0, so the early return below need not clear it.
  close_discrepancy_report(job);

  // A program folder of C:/app gives C:/app/reports/DISCREPANCY REPORT.rpt for the synchronisation
  // dialog.
  const std::string reports = request.reportFolder.IsEmpty()
                                  ? with_separator(program_folder_path()) + "reports/"
                                  : with_separator(request.reportFolder.Str());
  tCrystalReport report(tStr((reports + request.reportName.Str() + ".rpt").c_str()));
  const tReportJob opened = report.OpenJob(true);
  if (opened == 0) return false;
  {
    // Lives just for this block, so the tables are reopened before the preview is raised, and also
    // when Preview returns 0.
    tModelTablesClosed closed(request.model);
    report.SetTableLocation(opened, folder, "");
    report.SetSubreportTableLocation(opened, folder, "");
    tMainView* view = main_view();
    report.SelectPrinter(opened, view != nullptr ? view->GetPrinter() : nullptr, kLandscape);
    job = report.Preview(opened, true);
  }
  if (job != 0 && report_engine().HasPreviewWindow(job)) report_engine().RaisePreviewWindow(job);
  return job != 0;
}

bool print_sync_discrepancy_report(tSyncSession& session, tReportJob& job, const tStr& reportFolder) {
  tDiscrepancyReportRequest request;
  request.model = session.params.model;
  request.reportName = kDiscrepancyReportName;
  // Capturing the session by reference holds because the writer runs inside the call below and the
  // request ends with this function.
  request.writeTables = [&session](const tStr& folder) {
    return write_sync_discrepancy_tables(session, folder);
  };
  request.reportFolder = reportFolder;
  return print_discrepancy_report(request, job);
}

void close_discrepancy_report(tReportJob& job) {
  if (job != 0) close_print_job(job);
  job = 0;
}
