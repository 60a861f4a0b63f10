/*
 * Answers requests for dialogs, messages and recent models by passing them to the frame or to free
 * dialog functions, and keeps no results itself.
 */
#include "app/startup/frame_model_list_shell.h"

#include "app/dialogs/install_model_dialogs.h"
#include "app/startup/crash_filter.h"
#include "app/startup/dalvo_view.h"
#include "diagram/dialogs/views_dialog.h"
#include "gui/main_view.h"
#include "gui/text_window.h"

bool tFrameModelListShell::ChooseModel(int32_t mode, tString& chosen) {
  return run_model_open_dialog(mode, chosen);
}

bool tFrameModelListShell::AskSaveAs(tString& name, tString& folder) {
  return run_save_model_as_dialog(name, folder);
}

void tFrameModelListShell::ShowModelDiagrams(tErdAgent* agent) {
  // Without an agent there are no diagrams to list, so no dialog opens.
  if (agent != nullptr) show_model_diagrams_dialog(agent);
}

void tFrameModelListShell::ShowFindings(const tStr& caption, const tStr& text) {
  tRef<tTextWindow> window(
      new tTextWindow(&frame_, caption, frame_.Settings().messages_window, true, true, false, true));
  // The text goes in first, because ExecuteModal returns only when the user has finished with the
  // window.
  window->AppendText(text);
  window->ExecuteModal(false);
  window->Kill();
}

void tFrameModelListShell::ShowMessages() {
  frame_.ShowMessages();
}

bool tFrameModelListShell::HasNewMessages() {
  return frame_.HasNewMessages();
}

void tFrameModelListShell::AddRecentModel(const tStr& name) {
  frame_.AddRecentModel(name);
}

void tFrameModelListShell::RemoveRecentModel(const tStr& name) {
  frame_.RemoveRecentModel(name);
}

void tFrameModelListShell::OpenModelsChanged(tDataModelListAgent& list) {
  note_open_work_folders(list);
}

tTmpStr tFrameModelListShell::ReadProgramSetting(const tStr& key) {
  tMainView* view = main_view();
  // Without a main view the answer is an empty string, the same as the default given for a missing
  // key, so callers cannot tell the two apart.
  return tTmpStr(view != nullptr ? view->ReadIniString(key, tString()) : tString());
}
