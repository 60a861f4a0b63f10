/*
 * Connects the copy to the program's windows through two long-lived objects, one for the asks and
 * one for the row prompt, and three plain functions. The dialog function returns the constraint
 * choices and the two connection names; the copy function gathers the ODBC object, the engine and
 * the asks into one tCopyDataParts and hands them to CopyData. Questions, messages and stop
 * requests pass through one tMainWindowOdbcHost, while the row prompt polls the main window with
 * its own dialog. The main view is looked up anew at each use, and its absence is handled where it
 * is needed.
 */
#include "agents/data_copy_install.h"

#include <functional>
#include <utility>
#include <vector>

#include "agents/model_command_dialogs.h"
#include "agents/prompt_dialog.h"
#include "dictionary/notices/agent_of.h"
#include "dictionary/notices/erd_agent.h"
#include "gui/app_view.h"
#include "gui/main_view.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "gui/text_check_dialog.h"
#include "model/data_model.h"
#include "odbc/data/copy_session.h"
#include "odbc/data/data_copy.h"
#include "odbc/data/dialog/copy_data_dialog.h"
#include "odbc/data/row_copy.h"
#include "odbc/dialog/echo_text_window.h"
#include "odbc/dialog/main_window_odbc_host.h"
#include "odbc/dialog/odbc_connect_dialog.h"
#include "odbc/odbc_host.h"
#include "odbc/odbc_obj.h"
#include "platform/win32/win32.h"
#include "resources/res_ids.h"

namespace {

constexpr uint32_t kIdsConnectCaption = 32407;  // "Connect to ODBC Source"
// The prompt dialog's place over the main window, in dialog units, and its line length.
constexpr tRect kPromptArea{17, 19, 165, 59};
constexpr int32_t kPromptLineLength = 150;

// Built on first use, so it is ready whichever file's start-up code asks first. Returned by
// reference so that the setter can swap the stored function in place.
tConnectDialogRun& connect_dialog_run() {
  static tConnectDialogRun installed;
  return installed;
}

tRowCopyPromptShown& prompt_shown() {
  static tRowCopyPromptShown installed;
  return installed;
}

// The main view's object has precedence; odbc_object() stands in both when there is no main view
// and when the view has no object yet.
tOdbcObj* program_odbc() {
  tMainView* view = main_view();
  tOdbcObj* odbc = view != nullptr ? view->GetOdbcObj() : nullptr;
  return odbc != nullptr ? odbc : odbc_object();
}

class tGuiCopyAsk : public tCopyAsk {
 public:
  bool AskYesNo(const tStr& text, bool yesIsDefault) override { return host_.AskYesNo(text, yesIsDefault); }
  void Warning(const tStr& text) override { show_warning_box(text); }
  int32_t AskTextCheck(tOdbcEchoWindow* disable, const tStr& caption, const tStr& text, const tStr& checkText,
                       const tStr& buttons, bool& checked) override {
    return host_.AskTextCheck(disable, caption, text, checkText, buttons, checked);
  }
  tOdbcEchoWindow* OpenTextWindow(const tStr& caption) override {
    tOdbcEchoWindow* window = open_echo_text_window(caption);
    // The handler keeps this, which stays valid because the object is the static of gui_copy_ask.
    // The press goes to the same host_ that CheckBreak asks, so request and poll meet in one
    // place.
    window->AddToolButton(tResStr(IDS_TOOL_CANCEL), [this] { RequestStop(); });
    return window;
  }
  void CloseTextWindow(tOdbcEchoWindow* window) override { close_echo_text_window(window); }
  bool CheckBreak(tOdbcEchoWindow* window) override { return host_.CheckBreak(window); }
  void RequestStop() override { host_.RequestStop(); }
  void ClearStop() override { host_.ClearStop(); }
  void ClearMessages() override {
    if (tMainView* view = main_view()) view->ClearMessages();
  }
  void AddMessage(const tStr& text) override { host_.AddMessage(text); }
  void RedrawWindows() override {
    tMainView* view = main_view();
    if (view == nullptr) return;
    view->RedrawActiveChild();
    if (tAppView* frame = app_view(); frame != nullptr && frame->GetHandle() != nullptr) {
      // A null rectangle marks the whole client area, and UpdateWindow paints it at once instead
      // of leaving the paint message to wait for the queue.
      InvalidateRect(frame->GetHandle(), nullptr, TRUE);
      UpdateWindow(frame->GetHandle());
    }
  }
  void OpenLogFile(tDataModel* model, const tStr& fileName) override {
    if (model != nullptr) model->EditFile(fileName, app_view(), true, nullptr);
  }
  void StartSynchronize(tDataModel* model) override {
    tErdAgent* agent = erd_agent_of(model);
    tMainView* view = main_view();
    // Without a main view the diagram goes in as null; a model whose agent is not a tErdAgent
    // starts nothing.
    if (agent != nullptr) agent->SynchronizeWithDatabase(view != nullptr ? view->GetActiveErd() : nullptr);
  }

 private:
  tMainWindowOdbcHost host_;  // the questions, the break and the messages as every script run has them
};

// The row copy's prompt: one dialog at a time, counted while it is open. The main window's stop
// flag, which the Stop button sets, belongs to the main window; this object keeps no break state.
class tGuiRowCopyPrompt : public tRowCopyPrompt {
 public:
  void Open(const tStr& title) override {
    // Keeps to one dialog: a second Open would otherwise overwrite dialog_ and lose the count held
    // on the first.
    Close();
    tMainView* view = main_view();
    tWindow* frame = view != nullptr ? view->AsView() : nullptr;
    auto* dialog = new tPromptDialog(kPromptArea, frame, true, "");
    dialog->AddRef();
    if (dialog->GetHandle() == nullptr) {
      // No window could be made: the copy goes on without its prompt (the break is still polled).
      dialog->Release();
      return;
    }
    dialog->SetText(title);
    dialog->Show();
    UpdateWindow(dialog->GetHandle());
    // Set last, so a non-null dialog_ means that a window was made; after a failed Open, SetText
    // and Close do nothing.
    dialog_ = dialog;
  }
  void SetText(const tStr& text) override {
    if (dialog_ == nullptr) return;
    dialog_->SetMessage(text, kPromptLineLength);
    if (prompt_shown()) prompt_shown()(*dialog_);
  }
  bool CheckBreak() override {
    tMainView* view = main_view();
    // dialog_ can be null here. Without a main view the answer is no break, and the copy runs on.
    return view != nullptr && view->CheckBreak(dialog_);
  }
  void Close() override {
    if (dialog_ == nullptr) return;
    tPromptDialog* dialog = dialog_;
    // Cleared before the focus change and Kill, which can send window messages: a nested Close or
    // SetText then finds null and returns, so the dialog is not released twice.
    dialog_ = nullptr;
    tMainView* view = main_view();
    if (tWindow* frame = view != nullptr ? view->AsView() : nullptr;
        frame != nullptr && frame->GetHandle() != nullptr)
      frame->SetFocus();
    // The count taken in Open keeps the object alive through Kill; Release gives it back
    // afterwards.
    dialog->Kill();
    dialog->Release();
  }

 private:
  tPromptDialog* dialog_ = nullptr;  // counted while open
};

bool run_copy_data_dialog(tDataModel* model, tCopyDataChoice& choice) {
  if (model == nullptr) return false;
  tRef<tCopyDataDialog> dialog(new tCopyDataDialog(app_view(), model, program_odbc()));
  const int32_t result = dialog->Execute(false);
  // Read while the dialog still exists, and whichever button ended it, so choice may be changed
  // even when the result is false.
  dialog->GetConstraintChoices(choice.pk, choice.ak, choice.fk, choice.check);
  dialog->GetConnectionNames(choice.from, choice.to);
  if (!dialog->IsDead()) dialog->Kill();
  return result == 1;
}

bool run_connect_dialog(tDataModel* model, const tCopyConnectOffer& offer, tCopyConnectResult& result) {
  tMainView* view = main_view();
  tWindow* frame = view != nullptr ? view->AsView() : nullptr;
  tOdbcConnectDialog dialog(frame != nullptr ? frame->GetHandle() : nullptr, tStr(""),
                            tResStr(kIdsConnectCaption), model, false, false, tStr(""), offer.source,
                            offer.user, offer.password);
  const INT_PTR answer = connect_dialog_run() ? connect_dialog_run()(dialog) : dialog.Execute();
  // Leaves before TakeResults, so a cancelled dialog does not touch result. After IDOK, the answer
  // of TakeResults still decides.
  if (answer != IDOK) return false;
  tString dbms, systemDb;
  bool prompt = false;
  bool savePassword = false;  // not used here: the copy keeps the source's password itself
  return dialog.TakeResults(dbms, result.source, result.user, result.password, systemDb, prompt, savePassword,
                            offer.writeModel);
}

void copy_table_data(tDataModel* model, const tStr& from, const tStr& to, bool foreignKeys) {
  tCopyDataParts parts;
  parts.odbc = program_odbc();
  if (tMainView* view = main_view()) parts.engine = view->GetTclObj();
  // Asks for the installed object rather than gui_copy_ask(), so a replacement set later takes
  // effect here.
  parts.ask = copy_ask();
  CopyData(model, from, to, foreignKeys, parts);
}

}  // namespace

// After the swap run holds the former function, so passing the returned value back in restores it.
tConnectDialogRun set_copy_connect_dialog_run(tConnectDialogRun run) {
  std::swap(connect_dialog_run(), run);
  return run;
}

tRowCopyPromptShown set_row_copy_prompt_shown(tRowCopyPromptShown shown) {
  std::swap(prompt_shown(), shown);
  return shown;
}

tCopyAsk* gui_copy_ask() {
  static tGuiCopyAsk ask;
  return &ask;
}

tRowCopyPrompt* gui_row_copy_prompt() {
  static tGuiRowCopyPrompt prompt;
  return &prompt;
}

void install_data_copy() {
  set_copy_ask(gui_copy_ask());
  set_row_copy_prompt(gui_row_copy_prompt());
  model_command_dialogs().copyData = run_copy_data_dialog;
  model_command_dialogs().copyTableData = copy_table_data;
  set_copy_connect_step(run_connect_dialog);
}
