#include "app/startup/report_engine_link.h"

#include <cstdint>
#include <string>

#include "app/startup/report_engine_jobs.h"
#include "diagram/dialogs/margins_dialog.h"

namespace {

// The margins dialog's questions answered by the program's report engine: the job opens the
// report file, its printer stays the definition's own and its margins are the file's.
class tProgramMarginsEngine : public tReportEngine {
 public:
  int32_t OpenJob(const tStr& reportFile) override { return report_job_open(reportFile.Str()); }
  void SelectPrinter(int32_t) override {}
  bool GetPageMargins(int32_t job, int16_t (&margins)[4]) override {
    return report_job_margins(job, margins);
  }
  void CloseJob(int32_t job) override { report_job_close(job); }
};

tProgramMarginsEngine program_engine;

}  // namespace

void install_margins_report_engine() {
  set_margins_report_engine(&program_engine);
}

void close_program_report_engine() {
  set_margins_report_engine(nullptr);
  report_jobs_close_engine();
}
