/*
 * Fills five edits from the model's settings record and the diagram document, and on OK writes
 * back what differs. One field index serves both sources: title, designer and company go through
 * the settings record, the diagram and display names through the views list, the agent and the
 * document. check_title_names judges the typed names before anything is written, so a refusal
 * leaves settings and diagram as they were. The dialog counts model and document from construction
 * until Cleanup.
 */
#include "diagram/dialogs/model_box_dialog.h"

#include <string>

#include "diagram/document/erd.h"
#include "diagram/elements/erd_model_box.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/sub_model.h"
#include "dictionary/notices/erd_agent.h"
#include "gui/dialog_controls.h"
#include "gui/edit.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "gui/view.h"
#include "model/data_model.h"
#include "resources/res_ids.h"

namespace {

// The settings fields behind the edits, by field.
const char* const kSettingFields[] = {"M_TITLE", nullptr, nullptr, "DESIGNER", "COMPANY"};

// An empty name is blank too, since the loop ends at once. Only spaces and tabs count as blank: "
// \t" is blank, " a" is not.
bool is_blank_name(const tStr& name) {
  for (const char* c = name.Str(); *c != '\0'; ++c)
    if (*c != ' ' && *c != '\t') return false;
  return true;
}

tGlobalsDescr* settings_of(tDataModel* model) {
  return model != nullptr ? model->GetGlobalsDescr() : nullptr;
}

// The stored value, which the record hands out without surrounding blanks.
tString stored_setting(tGlobalsDescr* settings, const char* field) {
  // A missing record, an unknown field and a failed read all give the empty string, so callers
  // need no checks of their own.
  tString value;
  if (settings == nullptr) return value;
  const int32_t handle = settings->FindText(field);
  // A negative handle never reaches GetField, and the reset drops whatever a failed read left in
  // value.
  if (handle < 0 || !settings->GetField(value, handle)) value = tString();
  return value;
}

}  // namespace

// Judges the diagram name first and stops at the first refusal, so with two bad names the user
// hears of the diagram only. A name that did not change is not tested at all, even when it is
// blank or the list is missing.
tTitleNamesCheck check_title_names(tViewsDescr* views, const tStr& diagramName, const tStr& displayName,
                                   const tStr& newDiagramName, const tStr& newDisplayName) {
  tTitleNamesCheck check;
  const bool diagramChanged = tString(newDiagramName) != tString(diagramName);
  const bool displayChanged = tString(newDisplayName) != tString(displayName);
  if (diagramChanged) {
    check.name = newDiagramName;
    if (is_blank_name(newDiagramName)) {
      check.refusal = IDS_INVALID_DIAGRAM_NAME;
      return check;
    }
    // Another diagram of the name (upper-cased, as the list compares); the diagram's own entry
    // found again is a change of case.
    const int32_t other = views != nullptr ? views->FindSubmodel(newDiagramName) : -1;
    // Renaming "Orders" at position 2 to "ORDERS" finds 2 both times and passes; typing the name
    // of the diagram at position 3 gives 3 against 2 and is refused. Without a list, -1 skips the
    // test.
    if (other > 0 && other != views->FindSubmodel(diagramName)) {
      check.refusal = IDS_DIAGRAM_EXISTS;
      return check;
    }
  }
  if (displayChanged) {
    check.name = newDisplayName;
    if (is_blank_name(newDisplayName)) {
      check.refusal = IDS_INVALID_DISPLAY_NAME;
      return check;
    }
    // The display is looked up under the old diagram name, because a new one is not in the list
    // yet.
    const int32_t other = views != nullptr ? views->FindDisplay(diagramName, newDisplayName) : 0;
    if (other > 0 && other != views->FindDisplay(diagramName, displayName)) {
      check.refusal = IDS_DISPLAY_EXISTS;
      return check;
    }
  }
  // The tests above left a typed name here; it has a meaning only together with a refusal.
  check.name = tString();
  return check;
}

tModelBoxDialog::tModelBoxDialog(tWindow* owner, tDataModel* model, tErd* document)
    : tDialog(tRect{0, 0, 172, 121}, owner), model_(model), document_(document) {
  if (model_ != nullptr) model_->AddRef();
  if (document_ != nullptr) document_->AddRef();
  SetText("Title Box");
  tDialogControls make(this);
  const char* labels[] = {"Model Title:", "Diagram:", "Display:", "Designer:", "Company:"};
  // The labels, kSettingFields and tField share this order, so a new field has to go into all
  // three at the same index. Rows are 18 units apart: field 2 has its edit at y = 45 and its label
  // at 47.
  for (int32_t field = 0; field < 5; ++field) {
    const int32_t y = 9 + 18 * field;
    make.Label(7, y + 2, 50, 8, tStr(labels[field]));
    edits_[field] = new tEditLine(make.Area(60, y, 105, 12), this);
  }
  make.OkCancelHelp(7, 100, 50, 54, make_handler(&tModelBoxDialog::OnOk));

  // Without a model the record is null and these edits start out empty.
  tGlobalsDescr* settings = settings_of(model_);
  for (int32_t field = 0; field < 5; ++field)
    if (kSettingFields[field] != nullptr)
      edits_[field]->SetText(stored_setting(settings, kSettingFields[field]));
  if (document_ != nullptr) {
    edits_[kDiagram]->SetText(document_->GetName());
    edits_[kDisplay]->SetText(document_->GetDisplayName());
  }
  SetHelpTopic(kHelpTopic);
  edits_[kTitle]->SetFocus();
  if (owner != nullptr) CenterInParent();
}

// Each pointer is cleared after its release, so a second call releases nothing twice.
void tModelBoxDialog::Cleanup() {
  if (document_ != nullptr) document_->Release();
  document_ = nullptr;
  if (model_ != nullptr) model_->Release();
  model_ = nullptr;
  tDialog::Cleanup();
}

// The dialog closes only through Accept at the end; the early returns leave it open with the typed
// texts in place.
bool tModelBoxDialog::OnOk(tClassX*, int32_t) {
  if (document_ == nullptr) return true;
  tErdAgent* agent = document_->GetAgent();
  tViewsDescr* views = agent != nullptr ? agent->GetViewsDescr() : nullptr;
  // The old names are kept because the renames below still address the diagram and its display by
  // them.
  const tString diagramName = document_->GetName();
  const tString displayName(document_->GetDisplayName());
  const tString newDiagram = edits_[kDiagram]->GetText();
  const tString newDisplay = edits_[kDisplay]->GetText();
  // Mended: a blank or taken name would leave a diagram nobody can open, or two displays of one
  // name; it is refused before anything is applied, and the dialog stays open.
  const tTitleNamesCheck check = check_title_names(views, diagramName, displayName, newDiagram, newDisplay);
  if (check.refusal != 0) {
    tString message;
    if (main_view() != nullptr)
      main_view()->ShowWarning(format_res_string(message, check.refusal, check.name));
    // The focus goes to the edit the refusal is about: both diagram refusals lead to kDiagram, the
    // display ones to kDisplay.
    edits_[check.refusal == IDS_INVALID_DIAGRAM_NAME || check.refusal == IDS_DIAGRAM_EXISTS ? kDiagram
                                                                                            : kDisplay]
        ->SetFocus();
    return true;
  }
  if (tGlobalsDescr* settings = settings_of(model_)) {
    for (int32_t field = 0; field < 5; ++field) {
      if (kSettingFields[field] == nullptr) continue;
      const tString typed = edits_[field]->GetText();
      const int32_t handle = settings->FindText(kSettingFields[field]);
      // Only a text that differs from the stored one is written, and a field the record does not
      // know is skipped.
      if (handle >= 0 && typed != stored_setting(settings, kSettingFields[field]))
        settings->PutField(typed, handle);
    }
  }
  const bool displayRenamed = newDisplay != displayName;
  // This has to come before ChangeDiagramName, since the display is found under the diagram's old
  // name.
  if (displayRenamed && views != nullptr) views->RenameDisplay(diagramName, displayName, newDisplay);
  if (newDiagram != diagramName) {
    if (agent != nullptr) agent->ChangeDiagramName(diagramName, newDiagram);
  } else if (displayRenamed) {
    // Reached when the display name alone changed; the diagram keeps the name passed here.
    document_->SetName(diagramName);
  }
  document_->RefreshModelBox();
  document_->Refresh(true);
  Accept();
  return true;
}

// Walks from the box to its document, the agent and the model. A box outside a diagram document
// answers false without a dialog, while a missing agent only means a null model and empty settings
// edits.
bool edit_title_box(tErdModelBox& box) {
  tErd* document = box.GetOwner() != nullptr ? box.GetOwner()->AsErd() : nullptr;
  if (document == nullptr) return false;
  tErdAgent* agent = document->GetAgent();
  tDataModel* model = agent != nullptr ? agent->GetModel() : nullptr;
  tWindow* owner = main_view() != nullptr ? main_view()->AsView() : nullptr;
  tRef<tModelBoxDialog> dialog(new tModelBoxDialog(owner, model, document));
  return dialog->Execute(true) != 0;
}
