#pragma once
// The few calls of the report engine the main frame's link makes, as plain functions, so that the
// margins dialog's adapter needs none of the engine's headers.

#include <cstdint>

// Opens the engine when it is not open yet, then the job; 0 when either fails.
int32_t report_job_open(const char* reportFile);
// Left, right, top, bottom in twips; false for no such job.
bool report_job_margins(int32_t job, int16_t (&margins)[4]);
void report_job_close(int32_t job);
void report_jobs_close_engine();
