#include "odbc/data/check_data_run.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>

#include "codegen/engine/statement_slots.h"
#include "codegen/engine/tcl_obj.h"
#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/notices/data_model_agent.h"
#include "foundation/num_list.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "odbc/odbc_obj.h"
#include "platform/os/file_ops.h"
#include "platform/os/path.h"

namespace {

constexpr uint32_t kNothingFound = 30760;      // "No Data Integrity Errors were found ..."
constexpr uint32_t kViewReport = 30762;        // "... contains Warnings and/or Errors. View the Report ?"
constexpr uint32_t kTemplateError = 33005;     // "An error has occurred when running Template ..."
constexpr uint32_t kFieldKind = 37300;         // "FIELD"
constexpr uint32_t kTableKind = 37301;         // "TABLE"
constexpr uint32_t kCheckFileName = 37713;     // "DATA_CHK.TXT"
constexpr uint32_t kTemplateName = 37714;      // "DATA_CHK.TCL"
constexpr uint32_t kReportFileName = 37715;    // "DATA_CHK.REP"
constexpr uint32_t kLayoutExtension = 37029;   // "CHK"
constexpr uint32_t kErrorsVariable = 37214;    // "errors"
constexpr uint32_t kWarningsVariable = 37215;  // "warnings"
constexpr uint32_t kNoWorkFolder = 39850;      // the model has no work folder: no check
constexpr uint32_t kStaleCheckFile = 39851;    // the check file of an earlier run cannot be deleted
// The separator of several statements in a problem's statement before and after.
constexpr const char* kStatementSeparator = "@";

tTmpStr in_folder(const tStr& folder, const tStr& name) {
  return tString(folder).Concat("\\").Concat(name);
}

// Which model's run wrote each check file in this program session (check file's native path to
// the model's folder and name).
std::map<std::string, std::string>& check_file_writers() {
  static std::map<std::string, std::string> writers;
  return writers;
}

std::string model_identity(tDataModel* model) {
  return native_path(model->GetFolder().Str()) + "\n" + model->GetName().Str();
}

bool file_exists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

double number_of(const tStr& text) {
  return std::strtod(text.Str(), nullptr);
}

}  // namespace

tCheckDataRun::tCheckDataRun(tDataModel* model, tCheckDataHost* host) : model_(model), host_(host) {}

tCheckDataRun::~tCheckDataRun() = default;

tTmpStr tCheckDataRun::CheckFile(tDataModel* model) {
  const tString folder = model != nullptr ? tString(model->GetWorkFolder()) : tString();
  return folder.IsEmpty() ? tTmpStr() : in_folder(folder, tResStr(kCheckFileName));
}

tTmpStr tCheckDataRun::ReportFile(tDataModel* model) {
  return in_folder(model->GetFolder(), tResStr(kReportFileName));
}

tTmpStr tCheckDataRun::TemplateFile() {
  return in_folder(tTclObj::SystemFolder(), tResStr(kTemplateName));
}

tTmpStr tCheckDataRun::LayoutFile(tDataModel* model, int32_t number) {
  tString name("_");
  name += std::to_string(number).c_str();
  name += ".";
  name += tResStr(kLayoutExtension);
  return in_folder(model->GetFolder(), name);
}

// Only names whose extension is exactly the layout extension go: a pattern match alone would
// also take names whose extension merely begins with it, and a user's own "notes.chk" is not the
// program's. Links are removed as links, never followed; folders stay.
void tCheckDataRun::DeleteLayoutFiles(tDataModel* model) {
  const std::string folder = resolve_path(model->GetFolder().Str());
  const std::string extension = std::string(".") + tResStr(kLayoutExtension).Str();
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  if (error) return;
  for (const std::filesystem::directory_entry& entry : entries) {
    std::error_code entryError;
    const std::filesystem::file_status status = entry.symlink_status(entryError);
    if (entryError || std::filesystem::is_directory(status)) continue;
    if (entry.path().extension().string() != extension) continue;
    delete_file(entry.path().string());
  }
}

tCheckDataItems tCheckDataRun::LastProblems(tDataModel* model) {
  const tString checkFile = CheckFile(model);
  if (checkFile.IsEmpty()) return {};
  const auto found = check_file_writers().find(native_path(checkFile.Str()));
  if (found == check_file_writers().end() || found->second != model_identity(model)) return {};
  return read_check_data_file(checkFile);
}

void tCheckDataRun::SetDatabaseNames() {
  tEntitiesDescr* entities = model_->GetEntitiesDescr();
  tEntityFieldsDescr* fields = model_->GetFieldsDescr();
  const double total = static_cast<double>((entities != nullptr ? entities->Count() : 0) +
                                           (fields != nullptr ? fields->Count() : 0));
  model_->SetDatabaseNamesOfKinds(
      odbc_object(),
      {{entities, "NAME", tResStr(kTableKind), nullptr}, {fields, "NAME", tResStr(kFieldKind), nullptr}},
      total);
}

// The steps in the order they run:
//   connect (nothing else without a connection) → set the database names on the first run of an
//   SQL model → the interpreter with its system scripts → the layout files of the last results
//   deleted → the report file made the output file → the check file deleted, its path handed to
//   the template → start script, template → on success the check file read → clear script and
//   the template's statements released, whatever happened → the report question, or (after a
//   template that ran) the message that nothing was found.
bool tCheckDataRun::Run(tCheckDataItems& problems, bool* reloaded) {
  if (reloaded != nullptr) *reloaded = false;
  if (!host_->ConnectOdbc()) return false;
  host_->Repaint();
  if (firstRun_) {
    tGlobalsDescr* globals = model_->GetGlobalsDescr();
    if (globals != nullptr && globals->IsSqlModel()) {
      SetDatabaseNames();
      firstRun_ = false;
    }
  }
  tTclObj* engine = host_->GetTclObj();
  if (engine == nullptr || !engine->LoadSystemScripts()) return false;
  const tString checkFile = CheckFile(model_.Get());
  if (checkFile.IsEmpty()) {
    host_->ShowInfo(tResStr(kNoWorkFolder));
    return false;
  }
  // The check file is the template's answer to this run alone: one left by an earlier run must
  // be gone before the template starts, or its problems would pass for this run's.
  const std::string checkPath = resolve_path(checkFile.Str());
  check_file_writers().erase(native_path(checkFile.Str()));
  if (file_exists(checkPath) && (!delete_file(checkPath) || file_exists(checkPath))) {
    tString message;
    format_res_string(message, kStaleCheckFile, native_path(checkFile.Str()).c_str());
    host_->ShowInfo(message);
    return false;
  }
  DeleteLayoutFiles(model_.Get());
  const tString templateFile = TemplateFile();
  // In native form: the template's own file commands open it as it stands.
  model_->CurrentOutputFile = native_path(ReportFile(model_.Get()).Str()).c_str();

  const tString errorsName = tResStr(kErrorsVariable);
  const tString warningsName = tResStr(kWarningsVariable);
  // The counts start at 0 each run: the interpreter outlives the run, and a template that sets
  // neither must not raise the question with the last run's counts.
  engine->SetVar(errorsName, "0");
  engine->SetVar(warningsName, "0");
  const std::string checkName = native_path(checkFile.Str());
  engine->SetVar(kCheckFileVariable, checkName.c_str());
  bool ran = false;
  {
    // The problem file is the one file the template writes besides the report.
    const tTclObj::tWritableFile problemFile(*engine, checkName.c_str());
    ran = engine->RunInitScript(model_.Get()) && engine->EvalFile(templateFile, model_.Get());
  }
  if (ran) {
    check_file_writers()[native_path(checkFile.Str())] = model_identity(model_.Get());
    problems = read_check_data_file(checkFile);
    if (reloaded != nullptr) *reloaded = true;
  } else {
    tString message;
    const tString result = engine->GetResult();
    format_res_string(message, kTemplateError, native_path(templateFile.Str()).c_str(),
                      engine->GetErrorLine(), result.Str());
    host_->ShowInfo(message);
  }
  engine->RunClearScript(model_.Get());
  free_statement_slots();

  // A check whose connection was lost on the way checked nothing past the loss: one message,
  // and no list or "nothing found" that would pass for its result.
  if (tOdbcObj* odbc = odbc_object(); odbc != nullptr) {
    tGlobalsDescr* globals = model_->GetGlobalsDescr();
    const tString connection = globals != nullptr ? tString(globals->GetConnect()) : tString();
    if (odbc->ConnectionLost(connection)) {
      problems.clear();
      if (reloaded != nullptr) *reloaded = false;
      host_->ShowInfo(connection_lost_message(odbc, connection));
      return false;
    }
  }

  const bool listed = !problems.empty();
  if (listed) {
    const double counts = number_of(engine->GetVar(errorsName)) + number_of(engine->GetVar(warningsName));
    if (counts > 0 && host_->AskYesNo(tResStr(kViewReport))) host_->OpenReport(ReportFile(model_.Get()));
  } else if (ran) {
    // Mended: after a template error (already shown) nothing was checked, so "no errors were
    // found" would claim a check that did not happen.
    host_->ShowInfo(tResStr(kNothingFound));
  }
  return listed;
}

void tCheckDataRun::EditProblem(const tCheckDataItems& problems, int32_t number) {
  if (number < 1 || number > static_cast<int32_t>(problems.size())) return;
  const tCheckDataItem& problem = problems[static_cast<std::size_t>(number - 1)];
  tGlobalsDescr* globals = model_->GetGlobalsDescr();
  const tString connection = globals != nullptr ? tString(globals->GetConnect()) : tString();
  tOdbcObj* odbc = odbc_object();
  if (!odbc->IsConnected(connection) && !host_->ConnectOdbc()) return;
  host_->RedrawActive();
  host_->Repaint();
  const auto run_statements = [&](const tString& statements) {
    if (!statements.IsEmpty())
      odbc->Execute(statements, nullptr, connection, kStatementSeparator, false, true);
  };
  run_statements(problem.statementBefore);
  const tString layoutFile = LayoutFile(model_.Get(), number);
  tEntitiesDescr* entities = model_->GetEntitiesDescr();
  const int32_t record = entities != nullptr ? entities->FindName(problem.entityName) : -1;
  if (record <= 0) return;
  tRef<tDescriptor> item(entities->GetItem(record));
  auto* entity = dynamic_cast<tEntityDescr*>(item.Get());
  if (entity == nullptr) return;
  tNumList relations(false);
  if (problem.relationship != 0) relations.Push(problem.relationship);
  tString marked = problem.markedColumns;
  if (!marked.IsEmpty() && marked.Str()[marked.Length() - 1] != ',') marked += ",";
  host_->BrowseCheckData(problem.statement, entity, problem.caption,
                         problem.relationship != 0 ? &relations : nullptr, problem.description, marked,
                         layoutFile);
  run_statements(problem.statementAfter);
}
