#include "odbc/data/dialog/check_data_result_dialog.h"

#include "codegen/engine/tcl_obj.h"
#include "dictionary/notices/agent_of.h"
#include "dictionary/notices/erd_agent.h"
#include "gui/button.h"
#include "gui/dialog_controls.h"
#include "gui/group_box.h"
#include "gui/gui.h"
#include "gui/header_list.h"
#include "gui/list_box.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "gui/text_window.h"
#include "model/data_model.h"
#include "platform/win32/controls.h"
#include "platform/win32/win32.h"

namespace {

constexpr uint32_t kDescriptionCaption = 30761;  // "Description"
constexpr const char* kTitlesSetting = "CHK_TITLE";
constexpr const char* kTextWindowPlacement = "text_window";

// The list's columns: title and width in average characters.
struct tColumn {
  const char* title;
  int32_t width;
};
constexpr tColumn kColumns[] = {{"Constraint", 17}, {"Entity", 22}, {"Object", 26}, {"Count", 20}};

}  // namespace

tCheckDataResultDialog::tCheckDataResultDialog(tWindow* parent, tDataModel* model)
    : tDialog(tRect{9, 84, 308, 134}, parent),
      model_(model),
      run_(std::make_unique<tCheckDataRun>(model, this)) {
  model_->AddRef();
  SetText(tStr("Integrity Check Results"));
  SetHelpTopic(kHelpTopic);
  using D = tCheckDataResultDialog;

  list_ = new tListBox(tRect{0, 0, 10, 10}, this, true);
  list_->AddRef();
  header_ = new tHeaderList(DialogUnitsToArea(7, 7, 294, 79), this, list_, nullptr);
  for (const tColumn& column : kColumns) header_->AddColumn(tStr(column.title), column.width);
  header_->SyncColumns(false);
  header_->Show();
  list_->SetHandlers(this, make_handler(&D::OnSelect), make_handler(&D::OnEditData), 0);

  tDialogControls controls(this);
  controls.Group(7, 93, 118, 32, tStr("Integrity Problem"));
  describe_ = controls.Push(12, 106, 50, 14, tStr("Describe..."), make_handler(&D::OnDescribe));
  editData_ = controls.Push(70, 106, 50, 14, tStr("Edit Data..."), make_handler(&D::OnEditData));
  controls.EndGroup();
  checkAgain_ = controls.Push(132, 93, 61, 14, tStr("Check Again..."), make_handler(&D::OnCheckAgain));
  report_ = controls.Push(197, 93, 50, 14, tStr("Report..."), make_handler(&D::OnReport));
  refresh_ = controls.Push(251, 93, 50, 14, tStr("Refresh"), make_handler(&D::OnRefresh));
  showTitles_ = controls.Check(132, 115, 61, 10, tStr("Show Titles"), make_handler(&D::OnShowTitles));
  close_ = controls.Push(197, 113, 50, 14, tStr("&Close"), make_handler(&D::OnCloseButton));
  close_->SetDefault(true);
  help_ = controls.Help(251, 113, 50, 14);

  const tString titles = model_->GetSetting(kTitlesSetting);
  titles_ = !titles.IsEmpty() && titles.Str()[0] == 'T';
  showTitles_->SetCheck(titles_);
  problems_ = tCheckDataRun::LastProblems(model_);
  FillList();
  if (parent != nullptr) CenterInParent();
  list_->SetFocus();
}

tCheckDataResultDialog::~tCheckDataResultDialog() {
  run_.reset();
  if (model_ != nullptr) model_->Release();
}

void tCheckDataResultDialog::Cleanup() {
  if (list_ != nullptr) {
    list_->SetHandlers(nullptr, nullptr, nullptr, 0);
    list_->Release();
  }
  list_ = nullptr;
  tDialog::Cleanup();
}

void tCheckDataResultDialog::FillList() {
  if (list_ == nullptr) return;
  list_->Clear();
  const HWND handle = list_->GetHandle();
  for (size_t index = 0; index < problems_.size(); ++index) {
    const tCheckDataItem& problem = problems_[index];
    tString line(problem.constraint);
    line += "\t";
    line += titles_ ? problem.entityTitle : problem.entityName;
    line += "\t";
    line += titles_ ? problem.objectTitle : problem.objectName;
    line += "\t";
    line += problem.count;
    const int32_t position = list_->AddString(line);
    if (position > 0)
      SendMessageA(handle, LB_SETITEMDATA, static_cast<WPARAM>(position - 1), static_cast<LPARAM>(index + 1));
  }
  if (list_->GetCount() > 0) list_->SetSelection(1);
  UpdateButtons();
}

void tCheckDataResultDialog::UpdateButtons() {
  editData_->Enable(list_ != nullptr && list_->GetSelection() > 0);
}

int32_t tCheckDataResultDialog::ProblemAt(int32_t position) {
  if (list_ == nullptr || position <= 0 || position > list_->GetCount()) return 0;
  return static_cast<int32_t>(
      SendMessageA(list_->GetHandle(), LB_GETITEMDATA, static_cast<WPARAM>(position - 1), 0));
}

int32_t tCheckDataResultDialog::SelectedProblem() {
  return list_ != nullptr ? ProblemAt(list_->GetSelection()) : 0;
}

void tCheckDataResultDialog::SelectProblem(int32_t number) {
  for (int32_t position = 1; position <= list_->GetCount(); ++position)
    if (ProblemAt(position) == number) {
      list_->SetSelection(position);
      break;
    }
  UpdateButtons();
}

bool tCheckDataResultDialog::RunCheck() {
  bool reloaded = false;
  const bool listed = run_->Run(problems_, &reloaded);
  if (reloaded) FillList();
  return listed;
}

bool tCheckDataResultDialog::OnSelect(tClassX*, int32_t) {
  UpdateButtons();
  return true;
}

bool tCheckDataResultDialog::OnDescribe(tClassX*, int32_t) {
  const int32_t number = SelectedProblem();
  if (number <= 0) return true;
  tMainView* main = main_view();
  tRect area = main != nullptr ? main->GetPlacement(kTextWindowPlacement) : tRect{};
  if (area.width <= 0 || area.height <= 0) area = {tTextWindow::kCentred, tTextWindow::kCentred, 400, 250};
  tRef<tTextWindow> window(new tTextWindow(main != nullptr ? main->AsView() : nullptr,
                                           tResStr(kDescriptionCaption), area, false, true, true, true));
  window->AppendText(problems_[static_cast<size_t>(number - 1)].description);
  window->ExecuteModal(false);
  if (main != nullptr) main->SetPlacement(kTextWindowPlacement, window->GetOuterArea());
  window->Kill();
  return true;
}

bool tCheckDataResultDialog::OnEditData(tClassX*, int32_t) {
  const int32_t number = SelectedProblem();
  if (number > 0) run_->EditProblem(problems_, number);
  return true;
}

bool tCheckDataResultDialog::OnCheckAgain(tClassX*, int32_t) {
  SetResult(kCheckAgain);
  Accept();
  return true;
}

bool tCheckDataResultDialog::OnReport(tClassX*, int32_t) {
  OpenReport(tCheckDataRun::ReportFile(model_));
  return true;
}

bool tCheckDataResultDialog::OnRefresh(tClassX*, int32_t) {
  RunCheck();
  return true;
}

bool tCheckDataResultDialog::OnShowTitles(tClassX*, int32_t) {
  const bool titles = showTitles_->GetCheck();
  if (titles == titles_) return true;
  titles_ = titles;
  model_->PutSetting(kTitlesSetting, tStr(titles_ ? "T" : "F"));
  const int32_t number = SelectedProblem();
  FillList();
  if (number > 0) SelectProblem(number);
  return true;
}

bool tCheckDataResultDialog::OnCloseButton(tClassX*, int32_t) {
  SetResult(1);
  Accept();
  return true;
}

bool tCheckDataResultDialog::ConnectOdbc() {
  tErdAgent* agent = erd_agent_of(model_);
  return agent != nullptr && agent->ConnectOdbc(false, tStr(""));
}

void tCheckDataResultDialog::Repaint() {
  if (!IsDead()) Update();
}

void tCheckDataResultDialog::RedrawActive() {
  if (tMainView* main = main_view()) main->RedrawActiveChild();
}

tTclObj* tCheckDataResultDialog::GetTclObj() {
  tMainView* main = main_view();
  tTclObj* engine = main != nullptr ? main->GetTclObj() : nullptr;
  return engine != nullptr ? engine : program_tcl_obj();
}

void tCheckDataResultDialog::ShowInfo(const tStr& text) {
  if (tMainView* main = main_view()) main->ShowInfo(text);
}

bool tCheckDataResultDialog::AskYesNo(const tStr& text) {
  tMainView* main = main_view();
  return main != nullptr && main->AskYesNo(text, 1);
}

void tCheckDataResultDialog::OpenReport(const tStr& reportFile) {
  model_->EditFile(reportFile, static_cast<tWindow*>(this), false, nullptr);
}

void tCheckDataResultDialog::BrowseCheckData(const tStr& statement, tEntityDescr* entity, const tStr& caption,
                                             const tNumList* relations, const tStr& description,
                                             const tStr& markedColumns, const tStr& layoutFile) {
  if (tErdAgent* agent = erd_agent_of(model_))
    agent->BrowseCheckData(statement, entity, caption, relations, description, markedColumns, layoutFile);
}
