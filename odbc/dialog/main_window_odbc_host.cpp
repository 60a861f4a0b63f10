#include "odbc/dialog/main_window_odbc_host.h"

#include "dictionary/notices/data_model_agent.h"
#include "gui/app_view.h"
#include "gui/main_view.h"
#include "gui/text_check_dialog.h"
#include "gui/window.h"

namespace {

// The questions' text is wrapped to this many characters a line.
constexpr int32_t kQuestionLineWidth = 60;

}  // namespace

tDataModel* tMainWindowOdbcHost::GetActiveModel() {
  tMainView* view = main_view();
  tDataModelAgent* agent = view != nullptr ? view->GetActiveAgent() : nullptr;
  return agent != nullptr ? agent->GetDataModel() : nullptr;
}

void* tMainWindowOdbcHost::GetMainWindowHandle() {
  tAppView* frame = app_view();
  return frame != nullptr ? frame->GetHandle() : nullptr;
}

void tMainWindowOdbcHost::BeginWaitCursor() {
  if (tAppView* frame = app_view()) frame->BeginWaitCursor(-1);
}

void tMainWindowOdbcHost::EndWaitCursor() {
  if (tAppView* frame = app_view()) frame->EndWaitCursor(false);
}

void tMainWindowOdbcHost::AddMessage(const tStr& text) {
  if (tMainView* view = main_view()) view->AddMessage(text);
}

void tMainWindowOdbcHost::ShowMessages() {
  if (tMainView* view = main_view()) view->ShowMessages();
}

bool tMainWindowOdbcHost::CheckBreak(tOdbcEchoWindow* window) {
  tMainView* view = main_view();
  return view != nullptr && view->CheckBreak(dynamic_cast<tWindow*>(window));
}

void tMainWindowOdbcHost::RequestStop() {
  if (tMainView* view = main_view()) view->RequestStop();
}

// The main window's break is read once, which clears it.
void tMainWindowOdbcHost::ClearStop() {
  if (tMainView* view = main_view()) view->CheckBreak(nullptr);
}

bool tMainWindowOdbcHost::AskYesNo(const tStr& text, bool yesIsDefault) {
  tMainView* view = main_view();
  return view != nullptr ? view->AskYesNo(text, yesIsDefault ? 1 : 2) : yesIsDefault;
}

// The window that asks is disabled while the question is open, so that its Cancel cannot be
// pressed under the question.
int32_t tMainWindowOdbcHost::AskTextCheck(tOdbcEchoWindow* owner, const tStr& caption, const tStr& text,
                                          const tStr& checkText, const tStr& buttons, bool& checked) {
  auto* window = dynamic_cast<tWindow*>(owner);
  if (window != nullptr) window->Enable(false);
  tRef<tTextCheckDialog> dialog(
      new tTextCheckDialog(app_view(), caption, text, checkText, buttons, 1, checked, kQuestionLineWidth));
  const int32_t answer = dialog->Execute(false);
  checked = dialog->IsChecked();
  if (!dialog->IsDead()) dialog->Kill();
  if (window != nullptr) window->Enable(true);
  return answer;
}

void install_main_window_odbc_host() {
  static tMainWindowOdbcHost host;
  set_odbc_host(&host);
}
