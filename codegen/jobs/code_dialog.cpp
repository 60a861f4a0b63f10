/*
 * Runs the dialog that lists a model's script jobs and lets the user create, delete, edit and run
 * them. List lines count from 1 while recordNumbers_ holds the matching table records from index
 * 0, so the two must change together. The edit lines show one job's file names, and currentLine_
 * remembers which job that is, because the list already points at the new job when a selection
 * change is reported. Edits reach the job record through SaveJobFiles, called on a change of
 * selection, before a new job is added, before a run and on leaving.
 */
#include "codegen/jobs/code_dialog.h"

#include <string>

#include "codegen/engine/tcl_obj.h"
#include "codegen/jobs/code_properties_dialog.h"
#include "codegen/jobs/run/job_run.h"
#include "codegen/jobs/run_script_dialog.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/notices/data_model_agent.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/script_descr.h"
#include "foundation/file_name.h"
#include "foundation/num_list.h"
#include "foundation/table_descr.h"
#include "gui/button.h"
#include "gui/edit.h"
#include "gui/edit_dialog.h"
#include "gui/file_dialog.h"
#include "gui/group_box.h"
#include "gui/handler.h"
#include "gui/list_box.h"
#include "gui/main_view.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "gui/wait_cursor.h"
#include "model/data_model.h"
#include "odbc/odbc_obj.h"
#include "platform/os/path.h"
#include "views/update_views_sql.h"

namespace {

constexpr uint32_t kBrowse = 30270;                 // "Browse"
constexpr uint32_t kAskDeleteJob = 30309;           // "Delete Job ?"
constexpr uint32_t kNewJobCaption = 31753;          // "New Template Script"
constexpr uint32_t kScriptFilter = 31757;           // "Script Files|*.%s|All Files|*.*|"
constexpr uint32_t kTemplateFilter = 31758;         // "Templates Files|*.tcl|All Files|*.*|"
constexpr uint32_t kEmptyJobName = 32105;           // "Job Name cannot be empty"
constexpr uint32_t kDuplicateJobName = 32108;       // "Job named '%s' already exists in the Model"
constexpr uint32_t kAskUpdateViews = 32210;         // "Update Views SQL Statements ?"
constexpr uint32_t kGeneratedOk = 32427;            // "Script Successfully Generated !"
constexpr uint32_t kGeneratedWithWarnings = 32428;  // "Script Generated with Warnings !"
constexpr uint32_t kGeneratedButtons = 32361;       // "&View|&Submit|Cancel|"
constexpr int32_t kNameWidth = 30;                  // the name prompt, in characters
constexpr int32_t kFileNameLimit = 80;
constexpr const char* kScriptExtensionKey = "script_file_extention";

tString trimmed(const tStr& text) {
  return tString(tString(text).Trim());
}

// The text without blanks and tabs anywhere.
tString without_blanks(const tStr& text) {
  std::string kept;
  for (const char* at = text.Str(); *at != '\0'; ++at)
    if (*at != ' ' && *at != '\t') kept += *at;
  return tString(kept.c_str());
}

// Gives an empty text when the edit line is missing or has no window handle, so callers need no
// check of their own.
tString edit_text(tEditLine* edit) {
  return edit != nullptr && edit->GetHandle() != nullptr ? tString(edit->GetText()) : tString();
}

bool has_views(tDataModel* model) {
  tTableDescr* views = model->GetLogViewsDescr();
  return views != nullptr && views->Count() > 0;
}

}  // namespace

// Creates all controls before it fills the list, because ShowJobFiles and UpdateControls use the
// edit lines and buttons without a null check.
tCodedialog::tCodedialog(tWindow* parent, tDataModel* model, tDataModelAgent* agent)
    : tDialog(tRect{0, 0, 275, 178}, parent),
      model_(model),
      agent_(agent),
      recordNumbers_(new tNumList(false)) {
  SetText("Custom Scripts and Reports");
  SetHelpTopic(kHelpTopic);

  auto area = [&](int32_t x, int32_t y, int32_t width, int32_t height) {
    return DialogUnitsToArea(x, y, width, height);
  };
  auto button = [&](int32_t x, int32_t y, int32_t width, int32_t height, const tStr& text, tHandler handler) {
    auto* made = new tPushButton(area(x, y, width, height), this);
    made->SetText(text);
    made->SetHandler(this, handler, 0);
    return made;
  };
  // Controls inside a group box are placed relative to it; they are the dialog's own children.
  (new tGroupBox(area(7, 7, 205, 65), this))->SetText("Jobs");
  jobList_ = new tListBox(area(7 + 7, 7 + 11, 191, 47), this, false);
  jobList_->SetHandlers(this, make_handler(&tCodedialog::OnJobSelected), make_handler(&tCodedialog::RunJob),
                        0);
  newButton_ = button(219, 16, 50, 14, "New...", make_handler(&tCodedialog::OnNewJob));
  deleteButton_ = button(219, 35, 50, 14, "Delete", make_handler(&tCodedialog::OnDeleteJob));
  optionsButton_ = button(219, 55, 50, 14, "Options...", make_handler(&tCodedialog::OnOptions));

  // Builds one file row and stores its controls in the members passed by reference. With y = 79
  // the group box spans 79 to 111 and the edit line starts at 91.
  auto file_group = [&](int32_t y, const char* caption, tEditLine*& edit, tPushButton*& browse,
                        tPushButton*& editButton, tHandler onBrowse, tHandler onEdit) {
    (new tGroupBox(area(7, y, 205, 32), this))->SetText(caption);
    edit = new tEditLine(area(7 + 7, y + 12, 138, 13), this);
    edit->SetLimit(kFileNameLimit);
    // Each change of the text runs UpdateControls, so the row's Edit button follows whether a name
    // is present.
    edit->SetChangeHandler(this, make_handler(&tCodedialog::UpdateControls), 0);
    browse = button(7 + 146, y + 12, 15, 13, "...", onBrowse);
    editButton = button(7 + 168, y + 11, 30, 14, "Edit...", onEdit);
  };
  file_group(79, "Template File", templateEdit_, browseTemplateButton_, editTemplateButton_,
             make_handler(&tCodedialog::OnBrowseTemplate), make_handler(&tCodedialog::OnEditTemplate));
  file_group(118, "Output File", outputEdit_, browseOutputButton_, editOutputButton_,
             make_handler(&tCodedialog::OnBrowseOutput), make_handler(&tCodedialog::OnEditOutput));

  runButton_ = button(111, 157, 50, 14, "Run", make_handler(&tCodedialog::RunJob));
  runButton_->SetDefault(true);
  closeButton_ = button(165, 157, 50, 14, "&Close", make_handler(&tCodedialog::OnClose));
  button(219, 157, 50, 14, "&Help", make_handler(&tCodedialog::OnHelp));
  CenterInParent();

  if (tTableDescr* jobs = model_->GetScriptsDescr()) {
    for (int32_t record = jobs->First(); record > 0; record = jobs->Skip(record, 1)) {
      tRef<tDescriptor> job(jobs->GetItem(record));
      if (!job) continue;
      jobList_->AddString(field_text(job.Get(), "TITLE"));
      // Pushed together with the list line, so line n finds its record at index n - 1; a record
      // that yields no object gets neither.
      recordNumbers_->Push(record);
    }
    last_error().Take();
  }
  // 0 means that no job is shown; SaveJobFiles does nothing for it.
  currentLine_ = 0;
  if (jobList_->GetCount() > 0) {
    jobList_->SetSelection(1);
    currentLine_ = 1;
    jobList_->SetFocus();
  }
  ShowJobFiles();
  UpdateControls();
  // Lets the first RunJob of this dialog offer the update of the views.
  viewsAsked_ = false;

  // The owner the templates name objects with: the user of the model's connection.
  model_->CurrentOwner = odbc_object()->GetConnectParam(model_->GetSetting("CONNECT"), "UID");
}

tCodedialog::~tCodedialog() = default;

// Drops the reference to the agent before the base class cleans up the window.
void tCodedialog::Cleanup() {
  agent_.Reset(nullptr);
  tDialog::Cleanup();
}

// 0 stands for no selection, and also for a list box that has no window handle.
int32_t tCodedialog::SelectedLine() {
  return jobList_ != nullptr && jobList_->GetHandle() != nullptr ? jobList_->GetSelection() : 0;
}

int32_t tCodedialog::RecordOfLine(int32_t line) {
  if (line <= 0 || line > recordNumbers_->Count()) return 0;
  return static_cast<int32_t>(recordNumbers_->Get(line - 1));
}

// Moves the selection and currentLine_ together but saves nothing: names still to be kept must go
// through SaveJobFiles first.
void tCodedialog::SelectLine(int32_t line) {
  jobList_->SetSelection(line);
  currentLine_ = line;
}

// Has the signature of a handler so that the edit lines can call it directly. Run is left enabled
// without a selection, since RunJob itself returns when there is no record.
bool tCodedialog::UpdateControls(tClassX*, int32_t) {
  const bool selected = SelectedLine() > 0;
  for (tWindow* control : {static_cast<tWindow*>(deleteButton_), static_cast<tWindow*>(optionsButton_),
                           static_cast<tWindow*>(templateEdit_), static_cast<tWindow*>(outputEdit_)})
    control->Enable(selected);
  // A name of blanks and tabs alone counts as empty here, so it leaves the button disabled.
  editTemplateButton_->Enable(selected && !without_blanks(edit_text(templateEdit_)).IsEmpty());
  editOutputButton_->Enable(selected && !without_blanks(edit_text(outputEdit_)).IsEmpty());
  return true;
}

// Without a selected record the edit lines keep their old text, which is why OnDeleteJob empties
// them itself after the last job is gone.
void tCodedialog::ShowJobFiles() {
  tTableDescr* jobs = model_->GetScriptsDescr();
  const int32_t record = RecordOfLine(SelectedLine());
  if (jobs == nullptr || record <= 0) return;
  tRef<tDescriptor> job(jobs->GetItem(record));
  templateEdit_->SetText(native_path(tString(field_text(job.Get(), "TEMPLATE")).Str()).c_str());
  outputEdit_->SetText(native_path(tString(field_text(job.Get(), "SCRIPT")).Str()).c_str());
  last_error().Take();
}

// Takes the line as an argument rather than reading the selection, because in OnJobSelected the
// edit lines still belong to the job that was selected before.
void tCodedialog::SaveJobFiles(int32_t line) {
  tTableDescr* jobs = model_->GetScriptsDescr();
  const int32_t record = RecordOfLine(line);
  if (jobs == nullptr || record <= 0) return;
  tRef<tDescriptor> job(jobs->GetItem(record));
  if (!job) return;
  const tString templateFile = edit_text(templateEdit_);
  const tString outputFile = edit_text(outputEdit_);
  bool changed = false;
  // A name is compared in the form the edit line shows it, so a name shown but not changed is
  // not written again.
  if (!(templateFile == tStr(native_path(tString(field_text(job.Get(), "TEMPLATE")).Str()).c_str())))
    changed = put_field_text(job.Get(), "TEMPLATE", templateFile) || changed;
  // The call stands left of the ||, so the output name is written even when the template name has
  // already set changed.
  if (!(outputFile == tStr(native_path(tString(field_text(job.Get(), "SCRIPT")).Str()).c_str())))
    changed = put_field_text(job.Get(), "SCRIPT", outputFile) || changed;
  // The record is flushed once for both names, and not at all when neither was written.
  if (changed) job->Flush();
  last_error().Take();
}

bool tCodedialog::OnJobSelected(tClassX*, int32_t) {
  SaveJobFiles(currentLine_);
  ShowJobFiles();
  UpdateControls();
  currentLine_ = SelectedLine();
  return true;
}

// Asks again after each warning, with the rejected name passed back into the prompt, and returns
// false as soon as the prompt is cancelled.
bool tCodedialog::AskNewName(tString& name) {
  auto* jobs = static_cast<tScriptsDescr*>(model_->GetScriptsDescr());
  for (;;) {
    if (!edit_text_dialog(this, 1, kNameWidth, tResStr(kNewJobCaption), name, false, kNameWidth, 0))
      return false;
    tString message;
    if (trimmed(name).IsEmpty()) {
      show_warning_box(tResStr(kEmptyJobName));
    } else if (jobs != nullptr && jobs->FindByTitle(name) > 0) {
      show_warning_box(format_res_string(message, kDuplicateJobName, name.Str()));
    } else {
      return true;
    }
  }
}

bool tCodedialog::OnNewJob(tClassX*, int32_t) {
  tTableDescr* jobs = model_->GetScriptsDescr();
  if (jobs == nullptr) return true;
  tString name;
  if (!AskNewName(name)) return true;
  // The shown job's names are saved now, because SelectLine below moves on without saving and
  // ShowJobFiles then replaces the text.
  SaveJobFiles(SelectedLine());
  const int32_t record = jobs->Append();
  tRef<tDescriptor> job(record > 0 ? jobs->GetItem(record) : nullptr);
  // Nothing has been added to the list yet, so a failed append leaves lines and record numbers in
  // step.
  if (!job) {
    last_error().Take();
    return true;
  }
  put_field_text(job.Get(), "TITLE", trimmed(name));
  job->Flush();
  last_error().Take();
  jobList_->AddString(trimmed(name));
  recordNumbers_->Push(record);
  SelectLine(jobList_->GetCount());
  UpdateControls();
  ShowJobFiles();
  return true;
}

bool tCodedialog::OnDeleteJob(tClassX*, int32_t) {
  tMainView* view = main_view();
  // No delete without the user's word: without a main view there is nobody to ask.
  if (view == nullptr) return true;
  // The ini setting confirm_line, true by default, decides whether the question is put; when it is
  // false the job is deleted without one.
  if (view->ReadIniBool("confirm_line", true) && !view->AskOkCancel(tResStr(kAskDeleteJob), 1)) return true;
  const int32_t line = SelectedLine();
  tTableDescr* jobs = model_->GetScriptsDescr();
  const int32_t record = RecordOfLine(line);
  if (jobs == nullptr || record <= 0) return true;
  // The record goes first: if the table refuses, the line and its record number both stay.
  if (!jobs->DeleteAt(record)) {
    last_error().Take();
    return true;
  }
  // The same job has index line - 1 here and number line in the list box; removing just one of
  // them would shift every later job onto a wrong record.
  recordNumbers_->RemoveAt(line - 1);
  jobList_->DeleteItem(line);
  const int32_t count = jobList_->GetCount();
  // The deleted job's names have nowhere to go any more.
  currentLine_ = 0;
  if (count > 0) SelectLine(line <= count ? line : count);
  if (count == 0) {
    templateEdit_->SetText("");
    outputEdit_->SetText("");
  }
  ShowJobFiles();
  UpdateControls();
  return true;
}

// A changed title replaces the list line in place. Line number and record stay the same, so
// recordNumbers_ needs no change; a blank new name leaves the list as it is.
bool tCodedialog::OnOptions(tClassX*, int32_t) {
  const int32_t line = SelectedLine();
  const int32_t record = RecordOfLine(line);
  if (record <= 0) return true;
  tString newName;
  if (!run_job_options_dialog(this, model_.Get(), record, newName) || trimmed(newName).IsEmpty()) return true;
  jobList_->DeleteItem(line);
  jobList_->AddString(trimmed(newName), line);
  jobList_->SetSelection(line);
  return true;
}

// chosenName is set only when a file was chosen, so on false the callers leave their edit line
// alone.
bool tCodedialog::BrowseFile(const tStr& currentName, tString& chosenName, const tStr& filter) {
  // A relative name starts in the model folder, as the run takes it.
  const tString current = job_file_path(model_.Get(), currentName);
  const tString folder = native_path(tString(tFileName(current).GetPath()).Str()).c_str();
  tRef<tFileDialog> browse(new tFileDialog(this, tResStr(kBrowse), folder));
  browse->SetFilter(filter, 1);
  browse->SetFileName(current);
  if (!browse->ChooseOpenFile()) return false;
  chosenName = native_path(tString(browse->GetFileName()).Str()).c_str();
  return true;
}

bool tCodedialog::OnBrowseTemplate(tClassX*, int32_t) {
  tString chosen;
  if (BrowseFile(edit_text(templateEdit_), chosen, tResStr(kTemplateFilter))) templateEdit_->SetText(chosen);
  return true;
}

bool tCodedialog::OnBrowseOutput(tClassX*, int32_t) {
  tMainView* view = main_view();
  tString extension = view != nullptr ? view->ReadIniString(kScriptExtensionKey, "PRG") : tString("PRG");
  // A blank setting falls back to PRG as well, which makes the first filter entry "Script
  // Files|*.PRG".
  if (trimmed(extension).IsEmpty()) extension = "PRG";
  tString filter;
  format_res_string(filter, kScriptFilter, trimmed(extension).Str());
  tString chosen;
  if (BrowseFile(edit_text(outputEdit_), chosen, filter)) outputEdit_->SetText(chosen);
  return true;
}

void tCodedialog::EditJobFile(const tStr& fileName, bool isTemplate) {
  tString name(fileName);
  // A name without any dot gets one at its end, so REPORT is opened as "REPORT.".
  if (std::string(name.Str()).find('.') == std::string::npos) name = without_blanks(name).Concat(".");
  model_->EditFile(job_file_path(model_.Get(), name), this, false, model_->GetSourceDoc(isTemplate));
}

bool tCodedialog::OnEditTemplate(tClassX*, int32_t) {
  EditJobFile(edit_text(templateEdit_), true);
  return true;
}

bool tCodedialog::OnEditOutput(tClassX*, int32_t) {
  EditJobFile(edit_text(outputEdit_), false);
  return true;
}

// Saves the names, runs the job and then offers to view or submit the output. It also serves as a
// handler of the job list, so it must cope with no line being selected.
bool tCodedialog::RunJob(tClassX*, int32_t) {
  const int32_t line = SelectedLine();
  const int32_t record = RecordOfLine(line);
  if (record <= 0) return true;
  SaveJobFiles(line);
  tMainView* view = main_view();
  if (!viewsAsked_) {
    // Set before the conditions are checked, so a first run that has no reason to ask also uses up
    // the question for this dialog.
    viewsAsked_ = true;
    tGlobalsDescr* globals = model_->GetGlobalsDescr();
    if (globals != nullptr && globals->IsVfp() && has_views(model_.Get()) && view != nullptr &&
        view->AskYesNo(tResStr(kAskUpdateViews), 1))
      update_views_sql(model_.Get());
  }

  tJobRunResult result;
  {
    // Lives in its own block, so the wait cursor ends before the messages and the closing question
    // are shown.
    tWaitCursor wait;
    tTclObj* engine = view != nullptr && view->GetTclObj() != nullptr ? view->GetTclObj() : program_tcl_obj();
    // Holds a reference to the engine for as long as the run uses it, whether it came from the
    // main view or from the program.
    tRef<tTclObj> hold(engine);
    // Clearing first lets HasNewMessages, asked after the run, speak for this run alone.
    if (view != nullptr) view->ClearMessages();
    result = run_script_job(model_.Get(), record, edit_text(templateEdit_), *engine);
  }
  // A run that stopped has shown why; one whose output file was kept has said where its text is.
  if (result.status != tJobRunStatus::kWritten) return true;
  const bool warnings = view != nullptr && view->HasNewMessages();
  if (warnings) view->ShowMessages();
  const int32_t answer =
      model_->ShowGeneratedScript(tResStr(warnings ? kGeneratedWithWarnings : kGeneratedOk),
                                  tResStr(kGeneratedButtons), result.outputFile);
  // Answers follow the order of the button texts: 1 is View, 2 is Submit, and anything else just
  // returns to the dialog.
  if (answer == 1) OnEditOutput();
  if (answer == 2) SubmitOutput();
  return true;
}

void tCodedialog::SubmitOutput() {
  submit_script_file(this, model_.Get(), job_file_path(model_.Get(), edit_text(outputEdit_)));
}

bool tCodedialog::OnClose(tClassX*, int32_t) {
  SaveJobFiles(SelectedLine());
  Accept();
  return true;
}

// Cancelling keeps the edited file names too, just as Close does; the save comes first, while the
// edit lines can still be read.
void tCodedialog::OnCancel() {
  SaveJobFiles(SelectedLine());
  tDialog::OnCancel();
}

bool tCodedialog::OnHelp(tClassX*, int32_t) {
  return HelpHandler(this, nullptr, 0);
}

// Returns 0 without a model. A null agent is replaced by the model's own, and the reference keeps
// the dialog object alive until Kill has run and the result is returned.
int32_t run_script_jobs_dialog(tWindow* parent, tDataModel* model, tDataModelAgent* agent) {
  if (model == nullptr) return 0;
  tRef<tCodedialog> dialog(new tCodedialog(parent, model, agent != nullptr ? agent : model->GetAgent()));
  const int32_t result = dialog->Execute(false);
  dialog->Kill();
  return result;
}
