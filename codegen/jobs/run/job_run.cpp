#include "codegen/jobs/run/job_run.h"

#include <string>

#include "codegen/engine/statement_slots.h"
#include "codegen/engine/tcl_obj.h"
#include "codegen/engine/template_error.h"
#include "dictionary/core/relation_support.h"
#include "foundation/file.h"
#include "foundation/file_name.h"
#include "foundation/table_descr.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "platform/os/path.h"
#include "resources/res_ids.h"

namespace {

constexpr uint32_t kFolderMissing = 33001;     // "Directory of Script File: %s\nof Job: %s\ndoes not exist."
constexpr uint32_t kBlockKept = 39410;         // the marked block could not be replaced
constexpr uint32_t kOutputNotWritten = 39411;  // the output file could not be written
constexpr uint32_t kNoOutputFile = 39412;      // a job of mode "R" or "A" without an output file

tString trimmed(const tStr& text) {
  return tString(tString(text).Trim());
}

void warn(uint32_t text, const tStr& first, const tStr& second) {
  tString message;
  show_warning_box(format_res_string(message, text, first.Str(), second.Str()));
}

// The end of every run that got as far as the engine: the job is no longer current and the
// statements the template opened are dropped, whichever way the run ends.
class tJobScope {
 public:
  tJobScope(tDataModel* model, int32_t job) : model_(model) { model_->CurrentJob = job; }
  ~tJobScope() {
    model_->CurrentJob = 0;
    free_statement_slots();
  }
  tJobScope(const tJobScope&) = delete;
  tJobScope& operator=(const tJobScope&) = delete;

 private:
  tDataModel* model_;
};

// Puts the generated text of a job of mode "R", "A" or "O" into its output file. The output file is
// never lost: an existing one is changed only by a successful replacement of its block (which
// keeps the old content as ".bak") or append; otherwise it stays as it was, the user is told and
// the generated text stays in the temporary file.
tJobRunStatus store_output(char mode, const tString& tempFile, const tString& outputFile, tTclObj& engine) {
  const bool outputExists = tFileName(outputFile).FileExists();
  bool stored = false;
  if (mode == 'R' && outputExists) {
    tFile output(outputFile);
    stored = output.ReplaceMarkedBlock(tempFile, engine.GetBeginMarker(), engine.GetEndMarker(), false);
    if (!stored) {
      last_error().Take();
      warn(kBlockKept, outputFile, tempFile);
      return tJobRunStatus::kOutputKept;
    }
  } else if (mode != 'A') {
    tFile temp(tempFile);
    stored = temp.CopyTo(outputFile);
  } else {
    tFile temp(tempFile);
    stored = temp.AppendTo(outputFile);
  }
  if (stored) return tJobRunStatus::kWritten;
  last_error().Take();
  warn(kOutputNotWritten, outputFile, tempFile);
  return tJobRunStatus::kOutputKept;
}

}  // namespace

tTmpStr job_file_path(tDataModel* model, const tStr& name) {
  const std::string path = native_path(trimmed(name).Str());
  if (path.empty()) return tTmpStr("");
  if (path.front() == '/') return tTmpStr(resolve_path(path).c_str());
  std::string folder = model != nullptr ? native_path(tString(model->GetFolder()).Str()) : std::string();
  if (folder.empty()) return tTmpStr(absolute_path(path).c_str());
  if (folder.back() != '/') folder += '/';
  return tTmpStr(resolve_path(folder + path).c_str());
}

tTmpStr job_temp_file(tDataModel* model) {
  const std::string folder =
      model != nullptr ? native_path(tString(model->GetWorkFolder()).Str()) : std::string();
  if (folder.empty()) return tTmpStr("");
  return tTmpStr(resolve_path(folder + "/" + tResStr(IDS_TCL_TEMP_FILE).Str()).c_str());
}

bool job_writes_through_temp(char mode, const tStr& outputFile, const tStr& tempFile) {
  if (mode == 'R' || mode == 'A') return true;
  return !tString(outputFile).IsEmpty() && !tString(tempFile).IsEmpty();
}

tJobRunResult run_script_job(tDataModel* model, int32_t jobRecord, const tStr& templateFile,
                             tTclObj& engine) {
  tJobRunResult result;
  tTableDescr* jobs = model != nullptr ? model->GetScriptsDescr() : nullptr;
  if (jobs == nullptr || jobRecord <= 0 || jobRecord > jobs->Count()) return result;
  tRef<tDescriptor> job(jobs->GetItem(jobRecord));
  const int32_t jobId = field_long(job.Get(), "IDENTIFIER");
  last_error().Take();
  if (jobId <= 0) return result;

  const char mode = field_letter(job.Get(), "MODE");
  const tString script = field_text(job.Get(), "SCRIPT");
  const tString title = field_text(job.Get(), "TITLE");
  result.outputFile = job_file_path(model, script);
  // Mended: a job of mode "O" wrote straight into its output file, whose opening for every
  // piece of text appends, so an overwrite added to the old file. It now generates into the
  // temporary file like the other modes, which then replaces the output file whole: a run that
  // fails leaves the old file as it was.
  // Any other letter overwrites, as "O" does.
  result.tempFile = job_temp_file(model);
  const bool throughTemp = job_writes_through_temp(mode, result.outputFile, result.tempFile);
  if (!throughTemp) result.tempFile = "";

  const tString folder = trimmed(tFileName(result.outputFile).GetPath());
  if (!folder.IsEmpty() && !tFileName(folder).DirExists()) {
    warn(kFolderMissing, script, title);
    result.status = tJobRunStatus::kFolderMissing;
    return result;
  }
  // A block to replace or a file to append to must be named: the text would have nowhere to go.
  if ((mode == 'R' || mode == 'A') && (result.outputFile.IsEmpty() || result.tempFile.IsEmpty())) {
    tString message;
    show_warning_box(format_res_string(message, kNoOutputFile, title.Str()));
    result.status = tJobRunStatus::kNoOutputFile;
    return result;
  }

  tJobScope scope(model, jobId);
  tRef<tTclObj> hold(&engine);
  // A job is a whole generation: the system scripts are read afresh, so a changed one counts.
  engine.ForgetSystemScripts();
  if (!engine.LoadSystemScripts()) {
    result.status = tJobRunStatus::kSystemScriptsFailed;
    return result;
  }
  if (throughTemp) tFile(result.tempFile).Delete();
  last_error().Take();
  model->CurrentOutputFile = throughTemp ? result.tempFile : result.outputFile;

  // Mended: a failing start script used to be passed over, so the template ran without what the
  // start script prepares; it now stops the job with the report of the script's file and line.
  if (!engine.RunInitScript(model)) {
    const tString initScript = tTclObj::SystemFolder().Concat("\\").Concat(tResStr(IDS_INIT_SCRIPT));
    report_template_error(engine, native_path(initScript.Str()).c_str());
    engine.RunClearScript(model);
    result.status = tJobRunStatus::kInitFailed;
    return result;
  }
  const tString templatePath = job_file_path(model, templateFile);
  if (!engine.EvalFile(templatePath, model)) {
    report_template_error(engine, templatePath.IsEmpty() ? trimmed(templateFile) : templatePath);
    engine.RunClearScript(model);
    result.status = tJobRunStatus::kTemplateFailed;
    return result;
  }
  engine.RunClearScript(model);

  result.status = tJobRunStatus::kWritten;
  if (throughTemp && tFileName(result.tempFile).FileExists())
    result.status = store_output(mode, result.tempFile, result.outputFile, engine);
  return result;
}
