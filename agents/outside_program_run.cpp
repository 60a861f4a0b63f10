// The hand-over of a model's working folder to an outside program.
//
// Order of a run, each step only after the one before succeeded:
//   1. every value checked and the program found (a refusal changes nothing);
//   2. identifier counters written, cached descriptors released, the 30 tables closed;
//   3. the tables' files copied into the working folder's "~DVSAVED" folder (when that fails the
//      program is not started and the tables are reopened as they were);
//   4. the program started with its argument vector and waited for;
//   5. after a failed start or an exit code other than 0 the failure is reported, and after a
//      failed run the user may take the copies back;
//   6. the tables reopened with their flags, the counters read again, the copies removed.
// The program's exit code is looked at because a builder that stopped half-way leaves tables the
// model must not take over unasked.

#include "agents/outside_program_run.h"

#include <utility>

#include "foundation/file.h"
#include "foundation/file_name.h"
#include "foundation/process.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/db_error.h"
#include "model/dict_table.h"
#include "model/globals.h"
#include "platform/os/path.h"
#include "platform/os/process.h"
#include "platform/win32/base/library_file.h"
#include "resources/res_ids.h"

namespace {

constexpr const char* kSavedFolder = "~DVSAVED";
// The files a dictionary table may have; a table has its data file always, the others when its
// layout asks for them.
constexpr const char* kTableExtensions[] = {".DBF", ".FPT", ".CDX"};

// The argument as the Windows rules of split_command_line read it back unchanged.
std::string quote_argument(const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
  std::string quoted = "\"";
  size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes count only before a quote: doubled there, and one more escapes the quote.
    quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    quoted += c;
    backslashes = 0;
  }
  quoted.append(backslashes * 2, '\\');
  quoted += '"';
  return quoted;
}

std::string program_base_name(std::string_view program) {
  const std::string_view suffix = ".exe";
  if (program.size() > suffix.size() &&
      same_name_nocase(program.substr(program.size() - suffix.size()), suffix))
    program.remove_suffix(suffix.size());
  return std::string(program);
}

void warn(const tString& text) {
  if (tMainView* view = main_view()) view->ShowWarning(text);
}

bool ask(const tString& text) {
  tMainView* view = main_view();
  return view != nullptr && view->AskYesNo(text, 1);
}

bool file_exists(const tString& path) {
  return tFileName(path).FileExists();
}

}  // namespace

std::string tOutsideCommand::CommandLine() const {
  std::string line = program;
  for (const std::string& argument : arguments) line += " " + quote_argument(argument);
  return line;
}

bool is_safe_switch_value(std::string_view value) {
  if (value.find('"') != std::string_view::npos || value.find(" /") != std::string_view::npos) return false;
  for (const char c : value) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  }
  return true;
}

std::string locate_outside_program(std::string_view program) {
  const std::string name = program_base_name(program);
  if (!is_safe_file_name(name)) return {};
  for (const std::string& folder : {program_folder(), program_folder_path()}) {
    if (folder.empty()) continue;
    std::string found = find_program(folder + "/" + name);
    if (!found.empty()) return found;
  }
  return {};
}

tTmpStr outside_program_folder() {
  if (tGlobals* globals = program_globals()) return tTmpStr(globals->DataFolder());
  return tTmpStr(program_folder_path().c_str());
}

tOutsideProgramRun::tOutsideProgramRun(tDataModel* model, tOutsideCommand command)
    : model_(model), command_(std::move(command)) {}

bool tOutsideProgramRun::Prepare() {
  if (prepared_) return true;
  const std::string name = program_base_name(command_.program);
  for (const std::string& value : command_.values) {
    if (is_safe_switch_value(value)) continue;
    tString text;
    warn(format_res_string(text, IDS_OUTSIDE_VALUE_REFUSED, name.c_str(), value.c_str()));
    return false;
  }
  programFile_ = locate_outside_program(command_.program);
  if (programFile_.empty()) {
    tString text;
    warn(format_res_string(text, IDS_OUTSIDE_PROGRAM_MISSING, name.c_str(), program_folder().c_str(),
                           program_folder_path().c_str()));
    return false;
  }
  prepared_ = true;
  return true;
}

tOutsideOutcome tOutsideProgramRun::Run(bool markAllChanged) {
  if (model_ == nullptr || model_->GetDataDict() == nullptr || !Prepare()) return tOutsideOutcome::kRefused;
  const std::string name = program_base_name(command_.program);

  model_->SaveIdCounters();
  model_->ReleaseDescriptors();
  {
    tRef<tNumList> flags(model_->GetDataDict()->CloseTables());
    closedFlags_.Clear();
    for (int32_t index = 0; index < kDictTableCount; ++index) closedFlags_.Push(flags->Get(index));
  }
  if (tMainView* view = main_view()) view->RedrawActiveChild();

  if (!CopyTablesAside()) {
    tString text;
    warn(format_res_string(text, IDS_OUTSIDE_COPY_FAILED, name.c_str()));
    TakeBack(false, false);
    return tOutsideOutcome::kNotStarted;
  }

  tRef<tProcess> process(new tProcess);
  process->SetProgramName(programFile_.c_str());
  process->SetCommandLine(command_.CommandLine().c_str());
  if (!process->Run(tProcess::kWaitExit, 0, true)) {
    tString text;
    warn(format_res_string(text, IDS_OUTSIDE_NOT_STARTED, name.c_str(), native_path(programFile_).c_str()));
    TakeBack(markAllChanged, false);
    return tOutsideOutcome::kNotStarted;
  }
  exitCode_ = process->GetExitCode();
  if (exitCode_ == 0) {
    TakeBack(markAllChanged, false);
    return tOutsideOutcome::kDone;
  }
  tString question;
  format_res_string(question, IDS_OUTSIDE_FAILED_RESTORE, name.c_str(), static_cast<int>(exitCode_));
  const bool restore = ask(question);
  TakeBack(markAllChanged, restore);
  return restore ? tOutsideOutcome::kRestored : tOutsideOutcome::kFailedKept;
}

tTmpStr tOutsideProgramRun::SavedFolder() const {
  return tString(model_->GetWorkFolder()).WithBackslash().Concat(kSavedFolder).Concat("\\");
}

bool tOutsideProgramRun::CopyTablesAside() {
  const tString saved = SavedFolder();
  remove_dir_tree(saved);
  if (!tFileName(saved).EnsureDir()) return false;
  tDataDict* dict = model_->GetDataDict();
  for (int32_t index = 0; index < kDictTableCount; ++index) {
    tDictTable* table = dict->GetTable(index);
    if (table == nullptr) continue;
    for (const char* extension : kTableExtensions) {
      const tString file = tString(table->Path()).Concat(extension);
      if (!file_exists(file)) continue;
      tFile source(file);
      if (!source.CopyTo(tString(saved).Concat(table->Name()).Concat(extension))) return false;
    }
  }
  return true;
}

bool tOutsideProgramRun::PutTablesBack() {
  const tString saved = SavedFolder();
  tDataDict* dict = model_->GetDataDict();
  bool complete = true;
  for (int32_t index = 0; index < kDictTableCount; ++index) {
    tDictTable* table = dict->GetTable(index);
    if (table == nullptr) continue;
    for (const char* extension : kTableExtensions) {
      const tString copy = tString(saved).Concat(table->Name()).Concat(extension);
      const tString file = tString(table->Path()).Concat(extension);
      if (file_exists(copy)) {
        tFile source(copy);
        if (!source.CopyTo(file)) complete = false;
      } else if (file_exists(file)) {
        // A file the program added to a table that had none (a memo or an index file).
        tFile added(file);
        if (!added.Delete()) complete = false;
      }
    }
  }
  return complete;
}

void tOutsideProgramRun::TakeBack(bool markAllChanged, bool restore) {
  if (restore && !PutTablesBack()) {
    tString text;
    warn(format_res_string(text, IDS_OUTSIDE_RESTORE_FAILED, program_base_name(command_.program).c_str()));
  }
  remove_dir_tree(SavedFolder());
  tNumList flags(false);
  for (int32_t index = 0; index < kDictTableCount; ++index)
    flags.Push(markAllChanged ? 1 : closedFlags_.Get(index));
  model_->GetDataDict()->ReopenTables(flags);
  model_->LoadIdCounters();
  clear_db_error();
}
