// tModelAgent: ownership of the model, model open and create, the browser windows, the progress
// window and the integrity findings; the notices whose reactions come later.

#include "agents/model_agent.h"

#include <algorithm>

#include "agents/model/browser_windows.h"
#include "agents/model/meta_dict_agent.h"
#include "agents/prompt_dialog.h"
#include "gui/app_view.h"
#include "gui/main_view.h"
#include "gui/text/message_lines.h"
#include "gui/text/progress.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/globals.h"
#include "resources/res_ids.h"

namespace {

constexpr uint32_t kProgressHeading = 32401;  // "\r\n  %s\r\n=============================="

// The slot is emptied before the reference goes, so code that runs during Release and reads the
// slot finds null instead of an object on its way out.
void release(tClassX*& object) {
  tClassX* held = object;
  object = nullptr;
  if (held != nullptr) held->Release();
}

void rebuild_column_cache() {
  tGlobals* globals = program_globals();
  if (tMetaDictAgent* meta = meta_dict_agent_of(globals)) meta->BuildColumnCache();
}

void set_heading(const tStr& text) {
  if (tMainView* view = main_view()) view->SetMessageHeading(text);
}

}  // namespace

// model_ is initialised ahead of the other members, so tDataModel's constructor receives an agent
// whose queues and diagram collection do not exist yet and must not use them.
tModelAgent::tModelAgent() : model_(new tDataModel(this)) {
  model_->AddRef();
}

// The model goes last: undo steps, browser windows and diagrams are let go while model_ still
// points to it.
tModelAgent::~tModelAgent() {
  ForgetEntityUndos();
  CloseIndexPrompt();
  EndProgress();
  for (tClassX*& browser : browsers_) release(browser);
  release(tabBrowser_);
  release(dictionaryBrowser_);
  release(modelDefaults_);
  diagrams_.ReleaseAll();
  tDataModel* model = model_;
  // Cleared first, so a call back during the release sees no model; GetModelName and
  // GetDisplayFilePath then answer an empty text.
  model_ = nullptr;
  if (model != nullptr) model->Release();
}

void tModelAgent::Cleanup() {
  CloseBrowsers();
  subModels_.Reset(nullptr);  // the list holds this agent: the cycle ends here
  tErdAgent::Cleanup();
}

tTmpStr tModelAgent::GetModelName() {
  return model_ != nullptr ? tTmpStr(model_->GetName()) : tTmpStr("");
}

bool tModelAgent::OpenModel(const tStr& name, const tStr& folder, int32_t mode, bool forceLayoutCheck,
                            bool commitAndRecord) {
  rebuild_column_cache();
  return model_->Open(name, folder, mode, forceLayoutCheck, commitAndRecord);
}

bool tModelAgent::CreateModel(const tStr& name, const tStr& folder, bool numberedKeys, const tStr& dbms) {
  rebuild_column_cache();
  return model_->Create(name, folder, numberedKeys, dbms);
}

bool tModelAgent::CommitModel() {
  return model_->Commit();
}

int32_t tModelAgent::QueryModel(int32_t value) {
  return model_->QueryModel(value);
}

void tModelAgent::SetFieldMatchPrompt(int32_t value) {
  model_->fieldMatchingAllowed = value != 0;
}

void tModelAgent::CloseBrowsers() {
  tBrowserWindows* windows = browser_windows();
  if (windows == nullptr) return;
  // A window that closes clears its slot through the callback: each is held for its request.
  for (tClassX* browser : browsers_) {
    if (browser == nullptr) continue;
    tRef<tClassX> held(browser);
    windows->SendClose(browser);
  }
  for (tClassX* window : {tabBrowser_, dictionaryBrowser_, modelDefaults_}) {
    if (window == nullptr) continue;
    tRef<tClassX> held(window);
    windows->SendClose(window);
  }
  CloseDataWindow();
}

// Stops at the first refusal, and values stored by earlier windows stay stored. Without installed
// browser windows there is nothing to store, which counts as success.
bool tModelAgent::StoreBrowserEdits() {
  tBrowserWindows* windows = browser_windows();
  if (windows == nullptr) return true;
  for (tClassX* browser : browsers_) {
    if (browser == nullptr) continue;
    tRef<tClassX> held(browser);
    if (!windows->StoreEdit(browser)) return false;
  }
  for (tClassX* window : {tabBrowser_, dictionaryBrowser_, modelDefaults_}) {
    if (window == nullptr) continue;
    tRef<tClassX> held(window);
    if (!windows->StoreEdit(window)) return false;
  }
  return true;
}

void tModelAgent::OnBrowserClosed(tClassX* window, tClassX** reference) {
  // The tab must be read before the release below, which can empty the slot this test compares
  // with and drop the last reference to the window.
  if (window != nullptr && window == tabBrowser_) {
    tBrowserWindows* windows = browser_windows();
    lastTab_ = windows != nullptr ? windows->GetSelectedTab(window) : 0;
  }
  if (reference != nullptr) release(*reference);
}

// ---------------------------------------------------------------------------------------------
// Progress window

void tModelAgent::StartProgress(const tStr& title) {
  // A run still showing is ended first. progressWait_ can record only one wait cursor level, so a
  // second begin without this would leave one level on for good.
  EndProgress();
  tString heading;
  format_res_string(heading, kProgressHeading, title);
  set_heading(heading);
  headingPending_ = true;
  progress().Start(title);
  progressShown_ = true;
  progressText_ = tString();
  // Outside 0 to 100, so the first step is always passed on, even one with an empty text at 0
  // percent.
  progressPercent_ = -1;
  if (tAppView* frame = app_view()) {
    frame->BeginWaitCursor(-1);
    progressWait_ = true;
  }
}

bool tModelAgent::StepProgress(const tStr& text, int32_t percent) {
  if (!progressShown_) return true;
  // Out-of-range values are pinned before the comparison: after a step at 100, one at 130 with the
  // same text changes nothing and is not passed to the window.
  const int32_t clamped = std::clamp(percent, 0, 100);
  if (clamped != progressPercent_ || !(progressText_ == text)) {
    progressText_ = tString(text);
    progressPercent_ = clamped;
    progress().Step(text, clamped);
  }
  // Once the heading is out, the next message of the operation follows a line with one blank.
  if (!headingPending_) {
    // A finding clears the flag, so the first step after it sets this blank heading once; further
    // steps leave it alone until another finding is written.
    set_heading(" ");
    headingPending_ = true;
  }
  return true;
}

void tModelAgent::EndProgress() {
  set_heading("");
  headingPending_ = false;
  if (!progressShown_) return;
  // Lowered before the calls below, so a nested EndProgress returns above and the cursor and
  // window are ended once.
  progressShown_ = false;
  if (progressWait_) {
    progressWait_ = false;
    if (tAppView* frame = app_view()) frame->EndWaitCursor(false);
  }
  progress().End();
}

void tModelAgent::ReportFinding(uint32_t messageNumber, const tStr& text1, const tStr& text2) {
  tString line;
  format_res_string(line, messageNumber, text1, text2);
  // The finding uses up the waiting heading; StepProgress reads this flag to set a new one before
  // the next message.
  headingPending_ = false;
  if (tMainView* view = main_view())
    view->AddMessageLine(line);
  else
    message_line(line);
}

void tModelAgent::ReportFinding3(uint32_t messageNumber, const tStr& text1, const tStr& text2,
                                 const tStr& text3) {
  tString line;
  format_res_string(line, messageNumber, text1, text2, text3);
  headingPending_ = false;
  if (tMainView* view = main_view())
    view->AddMessageLine(line);
  else
    message_line(line);
}

// ---------------------------------------------------------------------------------------------
// The prompt window of a long index rebuild

void tModelAgent::OpenIndexPrompt() {
  CloseIndexPrompt();
  tMainView* view = main_view();
  tWindow* frame = view != nullptr ? view->AsView() : nullptr;
  prompt_ = new tPromptDialog(tRect{17, 19, 165, 59}, frame, false, "");
  // The agent's own reference, given back by CloseIndexPrompt or by the failure branch below.
  prompt_->AddRef();
  if (prompt_->GetHandle() == nullptr) {
    // No window could be made (no dialog template): the rebuild goes on without its prompt.
    tPromptDialog* failed = prompt_;
    prompt_ = nullptr;
    failed->Release();
    return;
  }
  prompt_->SetText("DALVO");
  prompt_->Show();
}

void tModelAgent::ShowIndexPrompt(const tStr& text) {
  if (prompt_ != nullptr) prompt_->SetMessage(text, 150);
}

void tModelAgent::CloseIndexPrompt() {
  if (prompt_ == nullptr) return;
  tPromptDialog* prompt = prompt_;
  // Emptied before Kill, so ShowIndexPrompt or CloseIndexPrompt reached while the window closes
  // does nothing; the held reference keeps the object alive until Kill returns.
  prompt_ = nullptr;
  prompt->Kill();
  prompt->Release();
}

// ---------------------------------------------------------------------------------------------
// Diagram files

tTmpStr tModelAgent::GetDisplayFilePath(const tStr& displayId) {
  if (model_ == nullptr) return tTmpStr("");
  const tString folder = model_->GetWorkFolder();
  if (folder.IsEmpty()) return tTmpStr("");
  // Folder C:\WORK and id D1 give C:\WORK\D1.erd; nothing here checks that the file exists.
  return tString(folder).WithBackslash().Concat(displayId).Concat(".erd");
}

// ---------------------------------------------------------------------------------------------
// Operations whose work comes with the diagram documents, the tree panes and the displays
// command. Each answers its failure value until then.

void tModelAgent::FinishUpdate(bool keep) {
  // Runs for either value of keep, and before the browse ends, so the queued changes are applied
  // while browsedKey_ still names the browsed object.
  ApplyChanges();
  // A browser that closes ends the browse of its object.
  if (!keep) browsedKey_ = tObjKey();
}
