#pragma once
// The run of one script job (a DDCOD row): its template evaluated by the template engine with
// the job as the model's current job, and the generated text written by the job's write mode:
// "R" replaces the marked block of the output file, "A" appends to it, any other letter lets the
// template write the output file itself. Headless: the warnings go through the message-box seam;
// the messages window, the wait cursor and what is shown after the run are the caller's.
//
// Modes "R" and "A" write through a temporary file of this process (in the model's work folder,
// which only this process uses), never through a file shared by every copy of the program. File
// names of a job are resolved against the model folder; the process's current folder is not
// consulted.

#include <cstdint>

#include "foundation/string.h"

class tDataModel;
class tTclObj;

// What became of one run.
enum class tJobRunStatus {
  kNoJob,                // the record is not a job of the model; nothing ran
  kFolderMissing,        // the output file's folder does not exist (warning shown); nothing ran
  kNoOutputFile,         // mode "R" or "A" without an output file (warning shown); nothing ran
  kSystemScriptsFailed,  // a system script failed (the engine showed it)
  kInitFailed,           // the start script failed (warning naming it, with line and message)
  kTemplateFailed,       // the template failed (warning with template, line and message)
  kWritten,              // the output file holds the generated text as the mode says
  kOutputKept,           // modes "R" and "A": the output file could not be changed (its block not
                         // replaced, or it could not be written); it is kept as it was (warning
                         // shown) and the new text stays in the temporary file
};

struct tJobRunResult {
  tJobRunStatus status = tJobRunStatus::kNoJob;
  tString outputFile;  // the job's output file, native and resolved against the model folder
  tString tempFile;    // the temporary file of modes "R" and "A" (native), empty for others
  bool Succeeded() const { return status == tJobRunStatus::kWritten || status == tJobRunStatus::kOutputKept; }
};

// Runs the job of DDCOD record jobRecord over templateFile (the file the user named, which may
// not be stored in the job yet; resolved against the model folder) with the engine, which the
// caller holds. The system scripts are loaded afresh first. The model's CurrentJob is the job's
// identifier during the run and 0 after it; CurrentOutputFile keeps the file the template wrote.
// The template statement slots are freed at the end.
tJobRunResult run_script_job(tDataModel* model, int32_t jobRecord, const tStr& templateFile, tTclObj& engine);

// A file name of a job (its template or its output file) as the file system takes it: native,
// resolved against the model folder when it is relative; empty for a blank name.
tTmpStr job_file_path(tDataModel* model, const tStr& name);

// The temporary file of this process's job runs for the model (native); empty when the model has
// no work folder.
tTmpStr job_temp_file(tDataModel* model);

// Whether a job of the mode writes into the temporary file first: one that replaces its marked
// block or appends always, one that overwrites when it names its output file and the model has
// a work folder (the temporary file then replaces the output file whole once the run succeeded).
bool job_writes_through_temp(char mode, const tStr& outputFile, const tStr& tempFile);
