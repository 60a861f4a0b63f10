#include "app/reports/report_dialog.h"

#include <map>
#include <memory>
#include <utility>

#include "app/reports/model_report.h"
#include "app/reports/report_properties_dialog.h"
#include "codegen/engine/tcl_obj.h"
#include "diagram/dialogs/margins_dialog.h"
#include "dictionary/notices/erd_agent.h"
#include "foundation/file.h"
#include "foundation/file_name.h"
#include "foundation/file_search.h"
#include "gui/button.h"
#include "gui/dialog_controls.h"
#include "gui/edit_dialog.h"
#include "gui/list_box.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/globals.h"
#include "platform/os/path.h"
#include "reports/crystal_report.h"

namespace {

constexpr uint32_t kCannotLoadEngine = 31960;   // "Cannot Load Engine !!"
constexpr uint32_t kReportNameCaption = 31961;  // "Report name"
constexpr uint32_t kNameTaken = 31962;          // "A Report named %s already exist"
constexpr uint32_t kDeleteQuestion = 31963;     // "Delete Report %s ?"
constexpr uint32_t kInvalidName = 32215;        // "Invalid Name"
constexpr uint32_t kConfigExtension = 37028;    // "CRP"

void warn(const tStr& text) {
  if (tMainView* view = main_view()) view->ShowWarning(text);
}

// An open preview the reports dialog started. The registry owns the records; a record goes when
// its window closes (report_preview_closed) or when its model closes the job.
struct tPreviewRecord {
  tDataModel* model = nullptr;  // not counted: the model closes its jobs before it goes
  tReportJob job = 0;
};

std::map<tReportJob, std::unique_ptr<tPreviewRecord>>& open_previews() {
  static std::map<tReportJob, std::unique_ptr<tPreviewRecord>> previews;
  return previews;
}

// The closer the models call for the previews still open when they close.
void close_model_preview(int32_t job) {
  const auto number = static_cast<tReportJob>(job);
  open_previews().erase(number);
  close_print_job(number);
}

}  // namespace

bool report_preview_closed(int16_t event, int32_t, void* record) {
  if (event != kReportEventPreviewClosed || record == nullptr) return true;
  // The record is looked up by address before it is read: a job its model already closed has no
  // record any more.
  auto& previews = open_previews();
  for (auto found = previews.begin(); found != previews.end(); ++found) {
    if (found->second.get() != record) continue;
    const tReportJob job = found->first;
    tDataModel* model = found->second->model;
    previews.erase(found);
    if (model != nullptr) model->RemovePreviewJob(job);
    close_print_job(job);
    return true;
  }
  return true;
}

void register_report_preview(tDataModel& model, tCrystalReport& report, tReportJob job) {
  if (job == 0) return;
  tDataModel::SetPreviewJobCloser(close_model_preview);
  model.AddPreviewJob(job);
  auto record = std::make_unique<tPreviewRecord>();
  record->model = &model;
  record->job = job;
  tPreviewRecord* user = record.get();
  open_previews()[job] = std::move(record);
  report.SetCloseCallback(job, report_preview_closed, user);
}

int32_t open_report_preview_count() {
  return static_cast<int32_t>(open_previews().size());
}

tCrystalReportDialog::tCrystalReportDialog(tWindow* parent, tDataModel* model,
                                           std::function<void()> pageSetup)
    : tDialog(tRect{71, 14, 244, 159}, parent),
      model_(model),
      rowTopics_(false),
      pageSetup_(std::move(pageSetup)) {
  SetText("Reports");
  const auto bind = [](bool (tCrystalReportDialog::*handler)(tClassX*, int32_t)) {
    return make_handler(handler);
  };
  tDialogControls make(this);
  // The group boxes are frames only: the controls stay the dialog's, in its tab order, placed at
  // the group's origin plus their place in it.
  constexpr int32_t reportX = 7, reportY = 7, printX = 7, printY = 99;
  make.Group(reportX, reportY, 229, 85, tStr("Report"));
  make.EndGroup();
  make.Group(printX, printY, 229, 32, tStr("Print"));
  make.EndGroup();
  list_ = new tListBox(make.Area(reportX + 7, reportY + 11, 158, 67), this);
  list_->SetHandlers(this, bind(&tCrystalReportDialog::OnSelectionChanged), nullptr, 0);
  make.Push(reportX + 172, reportY + 11, 50, 14, tStr("New..."), bind(&tCrystalReportDialog::OnNew));
  make.Push(reportX + 172, reportY + 29, 50, 14, tStr("Edit..."), bind(&tCrystalReportDialog::OnEdit));
  make.Push(reportX + 172, reportY + 47, 50, 14, tStr("Copy..."), bind(&tCrystalReportDialog::OnCopy));
  make.Push(reportX + 172, reportY + 64, 50, 14, tStr("Delete"), bind(&tCrystalReportDialog::OnDelete));
  make.Push(printX + 7, printY + 11, 50, 14, tStr("Margins..."), bind(&tCrystalReportDialog::OnMargins));
  make.Push(printX + 64, printY + 11, 50, 14, tStr("Setup..."), bind(&tCrystalReportDialog::OnSetup));
  make.Push(printX + 118, printY + 11, 50, 14, tStr("Preview..."), bind(&tCrystalReportDialog::OnPreview))
      ->SetDefault(true);
  make.Push(printX + 172, printY + 11, 50, 14, tStr("Print..."), bind(&tCrystalReportDialog::OnPrint));
  make.Push(132, 138, 50, 14, tStr("&Close"), bind(&tCrystalReportDialog::OnClose));
  make.Help(186, 138, 50, 14);
  SetHelpTopic(kHelpTopic);

  if (model_) {
    if (auto* agent = dynamic_cast<tErdAgent*>(model_->GetAgent())) agent->CloseBrowsers();
  }
  engineOpen_ = open_report_engine() ? 1 : 0;
  report_.Reset(new tCrystalModelReport(model_.Get()));

  tWildCard files(ConfigFolder().Concat("*.").Concat(tResStr(tResID(kConfigExtension))), 0);
  for (tString found = files.First(); !found.IsEmpty(); found = files.Next())
    list_->AddString(tFileName(found).GetName());
  files.Close();

  if (list_->GetCount() > 0) {
    list_->SetSelection(1);
    LoadSelectedReport();
  } else {
    OfferModelReport();
  }
  if (parent != nullptr) CenterInParent();
  list_->SetFocus();
}

tCrystalReportDialog::~tCrystalReportDialog() {
  if (report_) SaveIfChanged();
}

void tCrystalReportDialog::OfferModelReport() {
  // A folder without any named report: the whole model, every part in detail, is there to run at
  // once. It is written as the user's first report once it is changed; untouched, it is offered
  // again the next time.
  report_->Reset();
  report_->SetReportFile(ConfigFolder().Concat(kFirstReportName));
  report_->IncludeAll();
  for (int topic = 0; topic < tCrystalModelReport::kTopicCount; ++topic) report_->Topic(topic).Detail = 1;
  if (model_) report_->SetTitle(model_->GetName());
  report_->SetChanged(false);
  AppendAndSelect(tStr(kFirstReportName));
}

tString tCrystalReportDialog::ConfigFolder() {
  tGlobals* globals = program_globals();
  if (globals != nullptr && !globals->DataFolder().IsEmpty()) return globals->DataFolder();
  return tString((program_folder_path() + "/").c_str());
}

void tCrystalReportDialog::SaveIfChanged() {
  // Only a report with a configuration file is written: never with an empty list.
  if (report_->IsChanged() && !report_->GetConfigFile().IsEmpty()) report_->Save();
}

void tCrystalReportDialog::LoadSelectedReport() {
  SaveIfChanged();
  report_->Reset();
  const int32_t row = list_->GetSelection();
  if (row > 0) {
    report_->SetReportFile(ConfigFolder().Concat(list_->GetItemText(row)));
    report_->Load();
  } else {
    report_->SetReportFile(tStr(""));
    report_->SetChanged(false);
  }
}

bool tCrystalReportDialog::OnSelectionChanged(tClassX*, int32_t) {
  LoadSelectedReport();
  return true;
}

bool tCrystalReportDialog::ReportFileExists(const tStr& name) {
  const tString wanted = tString(name).Upper();
  tWildCard files(ConfigFolder().Concat("*.").Concat(tResStr(tResID(kConfigExtension))), 0);
  bool exists = false;
  for (tString found = files.First(); !found.IsEmpty() && !exists; found = files.Next())
    exists = tString(tFileName(found).GetName()).Upper() == wanted;
  files.Close();
  return exists;
}

bool tCrystalReportDialog::ListHolds(const tStr& name) {
  const tString wanted = tString(name).Upper();
  for (int32_t row = 1; row <= list_->GetCount(); ++row)
    if (tString(list_->GetItemText(row)).Upper() == wanted) return true;
  return false;
}

bool tCrystalReportDialog::IsReportNameTaken(const tStr& name) {
  return ListHolds(name) || ReportFileExists(name);
}

bool tCrystalReportDialog::CheckReportName(tString& name) {
  name = tString(name.Trim()).Upper();
  // Mended: a name becomes the file "<NAME>.CRP" in the data folder, so one that cannot be a
  // single file name (a separator, "..", a control character) or holds a dot (its file would not
  // get the extension and never be listed) is refused like an empty one. Blanks inside a name are
  // a file name's own ("BOOKSHOP FULL.CRP"); those around it are dropped.
  const std::string text = name.Str();
  const bool valid = !text.empty() && text.find('.') == std::string::npos && is_safe_file_name(text);
  if (!valid) warn(tResStr(tResID(kInvalidName)));
  return valid;
}

bool tCrystalReportDialog::AskName(const std::function<bool(const tString&)>& taken, tString& name) {
  for (;;) {
    tString typed = typedName_;
    if (!edit_text_dialog(this, 1, 30, tResStr(tResID(kReportNameCaption)), typed, false, kNameLimit, 0))
      return false;
    typedName_ = typed;
    tString candidate = typed;
    if (!CheckReportName(candidate)) continue;
    if (taken(candidate)) {
      tString message;
      warn(format_res_string(message, kNameTaken, candidate));
      continue;
    }
    name = candidate;
    return true;
  }
}

void tCrystalReportDialog::AppendAndSelect(const tStr& name) {
  const int32_t row = list_->AddString(name);
  list_->SetSelection(row > 0 ? row : list_->GetCount());
}

bool tCrystalReportDialog::OnNew(tClassX*, int32_t) {
  tString name;
  if (!AskName([this](const tString& candidate) { return IsReportNameTaken(candidate); }, name)) return true;
  SaveIfChanged();
  report_->Reset();
  report_->SetReportFile(ConfigFolder().Concat(name));
  report_->IncludeAll();
  report_->Topic(tCrystalModelReport::kModel).Detail = 1;
  report_->SetChanged(true);
  AppendAndSelect(name);
  return true;
}

bool tCrystalReportDialog::OnEdit(tClassX*, int32_t) {
  const int32_t row = list_->GetSelection();
  if (row <= 0) return true;
  tRef<tReportPropertiesDialolg> dialog(new tReportPropertiesDialolg(this, this));
  if (dialog->Execute(false) == 1 && !dialog->GetNewName().IsEmpty()) {
    const tString renamed = dialog->GetNewName();
    list_->DeleteItem(row);
    AppendAndSelect(renamed);
    LoadSelectedReport();
  }
  dialog->Kill();
  return true;
}

bool tCrystalReportDialog::OnCopy(tClassX*, int32_t) {
  if (list_->GetSelection() <= 0) return true;
  tString name;
  if (!AskName([this](const tString& candidate) { return ListHolds(candidate); }, name)) return true;
  SaveIfChanged();
  report_->Load();  // resets first
  report_->SetReportFile(ConfigFolder().Concat(name));
  report_->Save();
  AppendAndSelect(name);
  return true;
}

bool tCrystalReportDialog::OnDelete(tClassX*, int32_t) {
  const int32_t row = list_->GetSelection();
  if (row <= 0) return true;
  tString question;
  format_res_string(question, kDeleteQuestion, list_->GetItemText(row));
  tMainView* view = main_view();
  if (view == nullptr || !view->AskYesNo(question, 1)) return true;
  if (!report_->GetConfigFile().IsEmpty()) tFile(report_->GetConfigFile()).Delete();
  report_->Reset();
  report_->SetReportFile(tStr(""));
  report_->SetChanged(false);
  list_->DeleteItem(row);
  list_->SetSelection(selection_after_removal(row, list_->GetCount()));
  LoadSelectedReport();
  return true;
}

bool tCrystalReportDialog::OnMargins(tClassX*, int32_t) {
  tRef<tMarginsDialog> dialog(new tMarginsDialog(this, margins_report_engine()));
  dialog->Execute(true);
  return true;
}

bool tCrystalReportDialog::OnSetup(tClassX*, int32_t) {
  if (pageSetup_) pageSetup_();
  SetFocus();
  return true;
}

bool tCrystalReportDialog::OnClose(tClassX*, int32_t) {
  Accept();
  return true;
}

void tCrystalReportDialog::PrepareReportData() {
  if (!model_) return;
  tTclObj* tcl = program_tcl_obj();
  if (tcl == nullptr) return;
  prepare_report_data(*model_, *report_, prepared_, *tcl);
}

bool tCrystalReportDialog::OnPrint(tClassX*, int32_t) {
  if (engineOpen_ == 0) {
    warn(tResStr(tResID(kCannotLoadEngine)));
    return true;
  }
  PrepareReportData();
  report_->PrintReport();
  return true;
}

bool tCrystalReportDialog::OnPreview(tClassX*, int32_t) {
  if (engineOpen_ == 0) {
    warn(tResStr(tResID(kCannotLoadEngine)));
    return true;
  }
  PrepareReportData();
  const tReportJob job = report_->PreviewReport();
  if (job != 0 && model_) register_report_preview(*model_, *report_, job);
  return true;
}
