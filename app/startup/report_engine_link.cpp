#include "app/startup/report_engine_link.h"

#include <cstdint>

#include "diagram/dialogs/margins_dialog.h"
#include "gui/main_view.h"
#include "reports/crystal_report.h"
#include "reports/engine/report_jobs.h"

namespace {

// The margins dialog's questions answered by the program's report engine: the job opens the
// report file (the engine is opened first when no report command has opened it yet), it prints on
// the main window's printer, and its margins are the file's.
class tProgramMarginsEngine : public tReportEngine {
 public:
  int32_t OpenJob(const tStr& reportFile) override {
    if (!open_report_engine()) return 0;
    return report_engine().OpenJob(reportFile.Str());
  }
  void SelectPrinter(int32_t job) override {
    tMainView* view = main_view();
    if (view == nullptr) return;
    // The report class's printer choice (device, port, output file, device mode) without its
    // report file: SelectPrinter uses only the job.
    tCrystalReport report(tStr(""));
    report.SelectPrinter(static_cast<tReportJob>(job), view->GetPrinter(), 0);
  }
  bool GetPageMargins(int32_t job, int16_t (&margins)[4]) override {
    return report_engine().GetMargins(static_cast<tReportJob>(job), margins);
  }
  void CloseJob(int32_t job) override { report_engine().CloseJob(static_cast<tReportJob>(job)); }
};

tProgramMarginsEngine program_engine;

}  // namespace

void install_margins_report_engine() {
  set_margins_report_engine(&program_engine);
}

void close_program_report_engine() {
  set_margins_report_engine(nullptr);
  close_report_engine();
}
