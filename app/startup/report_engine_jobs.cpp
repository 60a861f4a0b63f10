#include "app/startup/report_engine_jobs.h"

#include "reports/crystal_report.h"
#include "reports/engine/report_jobs.h"

int32_t report_job_open(const char* reportFile) {
  if (!open_report_engine()) return 0;
  return report_engine().OpenJob(reportFile);
}

bool report_job_margins(int32_t job, int16_t (&margins)[4]) {
  return report_engine().GetMargins(static_cast<tReportJob>(job), margins);
}

void report_job_close(int32_t job) {
  report_engine().CloseJob(static_cast<tReportJob>(job));
}

void report_jobs_close_engine() {
  close_report_engine();
}
