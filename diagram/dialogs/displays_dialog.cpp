/*
 * Lists the displays of the active window's diagram and carries out each button's action at once,
 * so closing the dialog undoes nothing. The constructor takes the document from the main view, the
 * agent from the document and the names from the agent's views description; the handlers then
 * change that description and the list box together. List positions start at 1, and 0 means no
 * selection. Switching, or deleting the current display, also sets the result to kDisplayChanged
 * and ends the dialog.
 */
#include "diagram/dialogs/displays_dialog.h"

#include "diagram/document/erd.h"
#include "dictionary/core/sub_model.h"
#include "dictionary/notices/erd_agent.h"
#include "foundation/collect.h"
#include "foundation/file.h"
#include "gui/dialog_controls.h"
#include "gui/group_box.h"
#include "gui/list_box.h"
#include "gui/main_view.h"

namespace {

// Indexes into buttons_, in the order of the texts and handlers arrays in the constructor.
enum tButtonIndex { kNew = 0, kSwitch = 1, kRename = 2, kCopy = 3, kDelete = 4 };

constexpr const char* kNamePrompt = "New Display Name";

}  // namespace

// Delete needs a second display to remain: with one selected out of one, switchTo and rename are
// true but remove is false.
tDisplaysButtons displays_dialog_buttons(bool selected, int32_t count) {
  tDisplaysButtons states;
  states.switchTo = selected;
  states.rename = selected;
  states.remove = selected && count > 1;
  return states;
}

tDisplaysDialog::tDisplaysDialog(tWindow* owner) : tDialog(tRect{0, 0, 227, 128}, owner) {
  SetText("Displays Management");
  tDialogControls make(this);
  group_ = new tGroupBox(make.Area(7, 7, 150, 95), this);
  group_->SetText("Displays");
  list_ = new tListBox(make.Area(14, 19, 136, 78), this, true);
  list_->SetHandlers(this, make_handler(&tDisplaysDialog::OnSelection),
                     make_handler(&tDisplaysDialog::OnSwitchTo), 0);
  const char* texts[] = {"New...", "Switch To...", "Rename...", "Copy...", "Delete"};
  const tHandler handlers[] = {
      make_handler(&tDisplaysDialog::OnNew), make_handler(&tDisplaysDialog::OnSwitchTo),
      make_handler(&tDisplaysDialog::OnRename), make_handler(&tDisplaysDialog::OnCopy),
      make_handler(&tDisplaysDialog::OnDelete)};
  for (int32_t index = 0; index < 5; ++index)
    buttons_[index] = make.Push(164, 12 + 18 * index, 56, 14, tStr(texts[index]), handlers[index]);
  close_ = make.Push(112, 107, 50, 14, tStr("&Close"), make_handler(&tDisplaysDialog::OnCloseButton));
  close_->SetDefault(true);
  make.Help(170, 107, 50, 14);

  document_ = main_view() != nullptr ? main_view()->GetActiveErd() : nullptr;
  // The agent is taken only from a document, so a non-null agent_ implies a non-null document_.
  // The handlers rely on this when they use document_ after checking just the views description.
  if (document_ != nullptr) {
    document_->AddRef();
    agent_ = document_->GetAgent();
    diagramName_ = document_->GetName();
  }
  if (agent_ != nullptr) agent_->AddRef();
  tViewsDescr* views = agent_ != nullptr ? agent_->GetViewsDescr() : nullptr;
  if (views != nullptr) {
    // The tRef holds the returned name list and lets go of it at the end of this block.
    tRef<tStringList> names(views->GetDisplayNames(views->FindSubmodel(diagramName_)));
    list_->AddStrings(names.Get());
  }
  // The first line is a fallback; the display now in use replaces it when its name is found in the
  // list.
  if (list_->GetCount() > 0) list_->SetSelection(1);
  if (document_ != nullptr) {
    const int32_t current = list_->FindString(document_->GetDisplayName(), 0, false);
    if (current > 0) list_->SetSelection(current);
  }
  SetText(format_string("Displays of Diagram '%s'", diagramName_.Str()));
  SetHelpTopic(kHelpTopic);
  SyncButtons();
  list_->SetFocus();
  if (owner != nullptr) CenterInParent();
}

// Gives back the two counts taken in the constructor. The handlers test for null, so after this
// they leave the diagram alone.
void tDisplaysDialog::Cleanup() {
  if (document_ != nullptr) document_->Release();
  document_ = nullptr;
  if (agent_ != nullptr) agent_->Release();
  agent_ = nullptr;
  tDialog::Cleanup();
}

void tDisplaysDialog::SyncButtons() {
  const tDisplaysButtons states = displays_dialog_buttons(list_->GetSelection() > 0, list_->GetCount());
  buttons_[kSwitch]->Enable(states.switchTo);
  buttons_[kRename]->Enable(states.rename);
  buttons_[kDelete]->Enable(states.remove);
}

// Returns an empty string when nothing is selected, which OnCopy and OnSwitchTo test for.
tString tDisplaysDialog::SelectedName() {
  const int32_t position = list_->GetSelection();
  return position > 0 ? list_->GetItemText(position) : tString();
}

// Selects the position AddString reports rather than assuming the last line. SyncButtons must
// follow, because both the count and the selection may have changed.
void tDisplaysDialog::AddAndSelect(const tStr& name) {
  list_->SetSelection(list_->AddString(name));
  SyncButtons();
}

bool tDisplaysDialog::OnSelection(tClassX*, int32_t) {
  SyncButtons();
  return true;
}

// Does nothing if the name is not given. The display is added to the description first and to the
// list after it, so the two stay in step.
bool tDisplaysDialog::OnNew(tClassX*, int32_t) {
  tViewsDescr* views = agent_ != nullptr ? agent_->GetViewsDescr() : nullptr;
  tString name;
  if (views == nullptr || !agent_->AskDisplayName(tStr(kNamePrompt), diagramName_, name)) return true;
  views->AddDisplay(diagramName_, name);
  document_->SetModified(true);
  AddAndSelect(name);
  return true;
}

bool tDisplaysDialog::OnRename(tClassX*, int32_t) {
  const int32_t position = list_->GetSelection();
  tViewsDescr* views = agent_ != nullptr ? agent_->GetViewsDescr() : nullptr;
  if (position <= 0 || views == nullptr) return true;
  const tString old = SelectedName();
  // The name goes into the prompt holding the old one, and old is kept apart because RenameDisplay
  // needs both.
  tString name = old;
  if (!agent_->AskDisplayName(tStr(kNamePrompt), diagramName_, name)) return true;
  views->RenameDisplay(diagramName_, old, name);
  // The position was read before the prompt and still names the old line; the new name is then
  // added as a fresh line, which may land elsewhere.
  list_->DeleteItem(position);
  // The windows show the display's name in their titles: setting the name again renews them.
  document_->SetName(document_->GetName());
  AddAndSelect(name);
  return true;
}

bool tDisplaysDialog::OnCopy(tClassX*, int32_t) {
  tViewsDescr* views = agent_ != nullptr ? agent_->GetViewsDescr() : nullptr;
  const tString source = SelectedName();
  // The Copy button is never disabled by SyncButtons, so this test is what handles a click with
  // nothing selected.
  if (source.IsEmpty() || views == nullptr) return true;
  tString name = source;
  if (!agent_->AskDisplayName(tStr(kNamePrompt), diagramName_, name)) return true;
  const tString sourceId = views->GetDisplayId(diagramName_, source);
  // AddDisplay comes before the file copy because its returned id determines the target path.
  const tString copyId = views->AddDisplay(diagramName_, name);
  const int32_t position = list_->AddString(name);
  // The copy starts from the source's file as last written; a failed copy leaves it without it.
  tFile file(agent_->GetDisplayFilePath(sourceId));
  file.CopyTo(agent_->GetDisplayFilePath(copyId));
  list_->SetSelection(position);
  SyncButtons();
  return true;
}

// Serves both the button and the list's second handler. With nothing selected it still closes the
// dialog, but without the changed result.
bool tDisplaysDialog::OnSwitchTo(tClassX*, int32_t) {
  const tString name = SelectedName();
  if (!name.IsEmpty() && document_ != nullptr) {
    document_->SwitchDisplay(name, true);
    SetResult(kDisplayChanged);
  }
  Accept();
  return true;
}

bool tDisplaysDialog::OnDelete(tClassX*, int32_t) {
  const int32_t position = list_->GetSelection();
  tViewsDescr* views = agent_ != nullptr ? agent_->GetViewsDescr() : nullptr;
  // Repeats the Delete button's rule, so the last display stays even if the handler is called
  // directly.
  if (position <= 0 || list_->GetCount() < 2 || views == nullptr) return true;
  const tString name = SelectedName();
  // Decided before the removal, while the document's display name can still be compared with the
  // removed one.
  const bool current = name == tString(document_->GetDisplayName());
  views->RemoveDisplay(diagramName_, name);
  list_->DeleteItem(position);
  // The count is read after DeleteItem, so it is the number of lines left.
  list_->SetSelection(selection_after_removal(position, list_->GetCount()));
  document_->SetModified(true);
  if (!current) {
    SyncButtons();
    return true;
  }
  // The diagram was showing the removed display, so it moves to the first one and the dialog ends;
  // the result tells the runner to refresh.
  SetResult(kDisplayChanged);
  document_->SwitchToFirstDisplay(true);
  Accept();
  return true;
}

bool tDisplaysDialog::OnCloseButton(tClassX*, int32_t) {
  Accept();
  return true;
}
