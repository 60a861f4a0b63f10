/*
 * Lists the named diagrams of a model and passes the user's commands on to its agent. The
 * constructor builds the controls, takes counted references to agent and views list, fills the
 * list and sets the buttons. The handlers work on the selected name: Open, New and Copy accept the
 * dialog and then show a window, while Rename and Delete keep it open and update the list. Since
 * the list is changed by hand after those two, SyncButtons has to follow each such change.
 */
#include "diagram/dialogs/views_dialog.h"

#include "diagram/document/erd.h"
#include "diagram/document/erd_window_maker.h"
#include "dictionary/core/sub_model.h"
#include "dictionary/notices/erd_agent.h"
#include "gui/dialog_controls.h"
#include "gui/group_box.h"
#include "gui/list_box.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "gui/view.h"
#include "model/db_error.h"
#include "resources/res_ids.h"

namespace {

// These values index buttons_, so they must match the order of texts and handlers in the
// constructor.
enum tButtonIndex { kNew = 0, kOpen = 1, kRename = 2, kCopy = 3, kDelete = 4 };

void warn(const tStr& text) {
  if (main_view() != nullptr) main_view()->ShowWarning(text);
}

// Null when there is no main view or when the active agent is not a tErdAgent.
tErdAgent* active_agent() {
  return main_view() != nullptr ? dynamic_cast<tErdAgent*>(main_view()->GetActiveAgent()) : nullptr;
}

}  // namespace

// With one diagram, selected in a model that is no clone, everything but remove is on; with two,
// remove is on as well. A clone with a selection gets open alone.
tViewsButtons views_dialog_buttons(bool selected, bool clone, int32_t count) {
  tViewsButtons states;
  states.open = selected;
  states.create = !clone;
  states.rename = selected && !clone;
  states.copy = selected && !clone;
  states.remove = selected && !clone && count >= 2;
  return states;
}

// The controls come first because Fill and SyncButtons use the list and the buttons. Without any
// agent the dialog still comes up, with an empty list and its general caption.
tViewsDialog::tViewsDialog(tWindow* owner, tErdAgent* agent) : tDialog(tRect{0, 0, 166, 145}, owner) {
  SetText("Model Diagrams");
  tDialogControls make(this);
  group_ = new tGroupBox(make.Area(7, 7, 152, 112), this);
  group_->SetText("Diagrams");
  list_ = new tListBox(make.Area(14, 19, 90, 94), this, true);
  list_->SetHandlers(this, make_handler(&tViewsDialog::OnSelection), make_handler(&tViewsDialog::OnOpen), 0);
  const char* texts[] = {"New...", "Open", "Rename...", "Copy...", "Delete"};
  const tHandler handlers[] = {make_handler(&tViewsDialog::OnNew), make_handler(&tViewsDialog::OnOpen),
                               make_handler(&tViewsDialog::OnRename), make_handler(&tViewsDialog::OnCopy),
                               make_handler(&tViewsDialog::OnDelete)};
  for (int32_t index = 0; index < 5; ++index)
    buttons_[index] = make.Push(111, 19 + 19 * index, 42, 14, tStr(texts[index]), handlers[index]);
  close_ = make.Push(28, 124, 50, 14, tStr("&Close"), make_handler(&tViewsDialog::OnCloseButton));
  help_ = make.Help(88, 124, 50, 14);
  // One default button per dialog in this toolkit: "&Close"; a double click in the list opens.
  close_->SetDefault(true);

  agent_ = agent != nullptr ? agent : active_agent();
  if (agent_ != nullptr) {
    agent_->AddRef();
    tString caption(agent_->GetModelName());
    caption += " Diagrams";
    SetText(caption);
    // An error left from earlier work is cleared before the views list is fetched.
    clear_db_error();
    views_ = agent_->GetViewsDescr();
    if (views_ != nullptr) views_->AddRef();
  }
  Fill();
  list_->SetFocus();
  // List positions start at 1, and 0 or less means no selection. Selecting before SyncButtons lets
  // the buttons start out matching the first diagram.
  if (list_->GetCount() > 0) list_->SetSelection(1);
  SyncButtons();
  SetHelpTopic(kHelpTopic);
  if (owner != nullptr) CenterInParent();
}

void tViewsDialog::Cleanup() {
  if (views_ != nullptr) views_->Release();
  views_ = nullptr;
  if (agent_ != nullptr) agent_->Release();
  agent_ = nullptr;
  tDialog::Cleanup();
}

void tViewsDialog::Fill() {
  if (views_ == nullptr) return;
  // A sub-model without a name cannot be opened or chosen: the last one found is dropped.
  int32_t unnamed = 0;
  for (int32_t position = views_->First(); position > 0; position = views_->Skip(position, 1)) {
    const tString name(views_->GetName(position));
    if (name.IsEmpty())
      unnamed = position;
    else
      list_->AddString(name);
  }
  // Deleted after the walk, so that no position shifts while Skip is still stepping through the
  // list.
  if (unnamed > 0) views_->DeleteAt(unnamed);
}

// Reads selection, count and clone state afresh, so it must run after any of them may have
// changed.
void tViewsDialog::SyncButtons() {
  const bool clone = agent_ != nullptr && agent_->IsClone();
  const tViewsButtons states = views_dialog_buttons(list_->GetSelection() > 0, clone, list_->GetCount());
  buttons_[kOpen]->Enable(states.open);
  buttons_[kNew]->Enable(states.create);
  buttons_[kRename]->Enable(states.rename);
  buttons_[kCopy]->Enable(states.copy);
  buttons_[kDelete]->Enable(states.remove);
}

// Empty when nothing is selected, which OnOpen takes as nothing to do.
tString tViewsDialog::SelectedName() {
  const int32_t position = list_->GetSelection();
  return position > 0 ? list_->GetItemText(position) : tString();
}

// The name goes in as the prompt's starting text and comes back as the answer. A null agent gives
// false, so callers may use agent_ without a test once this is true.
bool tViewsDialog::AskName(const tStr& caption, tString& name) {
  name = SelectedName();
  return agent_ != nullptr && agent_->AskDiagramName(caption, name);
}

bool tViewsDialog::OnSelection(tClassX*, int32_t) {
  SyncButtons();
  return true;
}

// Serves both the Open button and the list's own open handler, hence the test for an empty name.
bool tViewsDialog::OnOpen(tClassX*, int32_t) {
  const tString name = SelectedName();
  if (name.IsEmpty()) return true;
  Accept();
  if (main_view() != nullptr) main_view()->OpenDiagramWindow(name, agent_, tStr(""));
  return true;
}

// A cancelled prompt leaves the dialog open. A failed creation warns and closes it through
// SendClose, not Accept; a new diagram accepts it and gets its window.
bool tViewsDialog::OnNew(tClassX*, int32_t) {
  tString name;
  if (!AskName(tResStr(IDS_NEW_DIAGRAM_NAME), name)) return true;
  tErd* diagram = agent_->NewDiagram(name);
  if (diagram == nullptr) {
    tString text;
    warn(format_res_string(text, IDS_CREATE_DIAGRAM_FAILED, name));
    SendClose();
    return true;
  }
  Accept();
  make_erd_window(diagram, nullptr);
  return true;
}

// Ends in the same three ways as OnNew; the source name is read first, as the warning and the copy
// both need it.
bool tViewsDialog::OnCopy(tClassX*, int32_t) {
  const tString source = SelectedName();
  tString name;
  if (!AskName(tStr("Copy Selected Diagram As"), name)) return true;
  tErd* copy = agent_->CopyDiagram(source, name);
  if (copy == nullptr) {
    tString text;
    warn(format_res_string(text, IDS_COPY_DIAGRAM_FAILED, source, name));
    SendClose();
    return true;
  }
  Accept();
  make_erd_window(copy, nullptr);
  return true;
}

bool tViewsDialog::OnRename(tClassX*, int32_t) {
  const int32_t position = list_->GetSelection();
  if (position <= 0) return true;
  const tString old = SelectedName();
  tString name;
  if (!AskName(tResStr(IDS_RENAME_DIAGRAM_AS), name)) return true;
  // Unlike a failed New or Copy, a failed rename leaves the dialog open and the list entry
  // unchanged.
  if (!agent_->ChangeDiagramName(old, name)) {
    tString text;
    warn(format_res_string(text, IDS_RENAME_DIAGRAM_FAILED, old, name));
    return true;
  }
  // The entry is removed and added again because the list is sorted and the new name may belong
  // elsewhere. Of three diagrams, the first renamed to sort last moves from position 1 to 3, and
  // AddString's answer keeps it selected.
  list_->DeleteItem(position);
  list_->SetSelection(list_->AddString(name));
  SyncButtons();
  return true;
}

bool tViewsDialog::OnDelete(tClassX*, int32_t) {
  const int32_t position = list_->GetSelection();
  // Repeats the button's rule that the last diagram stays, whichever way the handler is called.
  if (position <= 0 || list_->GetCount() < 2 || agent_ == nullptr) return true;
  const tString name = SelectedName();
  // A diagram the agent finds as open has to be closed by the user first.
  if (agent_->FindDiagram(name) != nullptr) {
    warn(format_string("Close Diagram '%s' before attempting to delete it !", name.Str()));
    return true;
  }
  tString question;
  format_res_string(question, IDS_DELETE_DIAGRAM_ASK, name);
  // Without a main view nobody can confirm, so nothing is deleted.
  if (main_view() == nullptr || !main_view()->AskOkCancel(question, 1)) return true;
  if (!agent_->DeleteDiagram(name)) {
    warn(format_string("Failed to delete Diagram '%s'", name.Str()));
    return true;
  }
  list_->DeleteItem(position);
  // The count is read after DeleteItem, so it is already the shortened one.
  list_->SetSelection(selection_after_removal(position, list_->GetCount()));
  SyncButtons();
  return true;
}

// There is nothing to undo here: renames and deletions took effect when they were made.
bool tViewsDialog::OnCloseButton(tClassX*, int32_t) {
  Accept();
  return true;
}

// A null agent is passed on as it is; the constructor replaces it with the active one.
int32_t show_model_diagrams_dialog(tErdAgent* agent) {
  tWindow* owner = main_view() != nullptr ? main_view()->AsView() : nullptr;
  tRef<tViewsDialog> dialog(new tViewsDialog(owner, agent));
  return dialog->Execute(true);
}
