/*
 * Lists the parent sources of one entry with their fields and turns the user's ticks into lookup
 * fields. The constructor fills the source list, and ShowFields fills the field list from the
 * selected source, recording the field ids in fieldIds_ in the same order. FieldToggled relies on
 * that order to tell tLookupFields which field changed, and OkClicked has the collected choices
 * applied. List positions count from 1 but sources and ids from 0, so positions drop by one on
 * their way to the logic.
 */
#include "delphi/dialog/delphi_lookups_dialog.h"

#include <vector>

#include "gui/app_view.h"
#include "gui/button.h"
#include "gui/dialog_controls.h"
#include "gui/edit.h"
#include "gui/list_box.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "resources/res_ids.h"

namespace {

constexpr uint32_t kIdsLookupFor = 30463;  // "Lookup For %s"

}  // namespace

tDelphiLookupsDialog::tDelphiLookupsDialog(tWindow* parent, tDataModel* model, int32_t entryId)
    : tDialog(tRect{0, 0, 263, 154}, parent), model_(model), logic_(new tLookupFields(model, entryId)) {
  if (model_ != nullptr) model_->AddRef();
  tDialogControls make(this);
  make.Label(7, 6, 120, 8, tStr("Accessible Tables/Queries"));
  sources_ = new tListBox(make.Area(7, 16, 120, 90), this, false);
  sources_->SetHandlers(this, make_handler(&tDelphiLookupsDialog::OnSourceSelected), nullptr, 0);
  make.Label(136, 6, 120, 8, tStr("Fields"));
  fields_ = new tMultiListBox(make.Area(136, 16, 120, 90), this, false);
  fields_->SetHandlers(this, make_handler(&tDelphiLookupsDialog::FieldToggled), nullptr, 0);
  make.Label(7, 112, 50, 8, tStr("Lookup Key"));
  key_ = new tEditLine(make.Area(60, 110, 196, 12), this);
  make.OkCancelHelp(47, 133, 50, 58, make_handler(&tDelphiLookupsDialog::OkClicked));

  tString caption;
  format_res_string(caption, kIdsLookupFor, logic_->EntryName().Str());
  SetText(caption);
  for (const tLookupSource& source : logic_->Sources()) sources_->AddString(source.name);
  // Must come before ShowFields below, which reads the selection and returns with nothing shown
  // when there is none.
  if (sources_->GetCount() > 0) sources_->SetSelection(1);
  SetHelpTopic(kHelpTopic);
  ShowFields();
  if (parent != nullptr) CenterInParent();
  key_->SetReadOnly(true);
  sources_->SetFocus();
}

tDelphiLookupsDialog::~tDelphiLookupsDialog() {
  // The logic works on the model, so it is destroyed before the dialog gives up its reference.
  logic_.reset();
  if (model_ != nullptr) model_->Release();
}

void tDelphiLookupsDialog::ShowFields() {
  const int32_t position = sources_->GetSelection();
  if (position <= 0) return;
  fields_->Clear();
  fieldIds_.Clear();
  const std::vector<tLookupFieldItem> items = logic_->FieldsOf(position - 1);
  for (const tLookupFieldItem& item : items) {
    const int32_t added = fields_->AddString(item.text);
    // Pushed in step with AddString, so the field at list position 3 has its id at index 2.
    fieldIds_.Push(item.id);
    if (item.selected && added > 0) fields_->SetItemSelected(added, true);
  }
  ShowLookupKey(logic_->Sources()[static_cast<size_t>(position - 1)].chain);
}

void tDelphiLookupsDialog::ShowLookupKey(int32_t chain) {
  key_->SetText(logic_->LookupKey(chain));
}

bool tDelphiLookupsDialog::OnSourceSelected(tClassX*, int32_t) {
  ShowFields();
  return true;
}

bool tDelphiLookupsDialog::FieldToggled(tClassX*, int32_t) {
  const int32_t source = sources_->GetSelection();
  if (source <= 0) return true;
  // The toggled item is the one with the focus rectangle.
  const int32_t item = fields_->GetCaretIndex();
  // A caret position of 0 or past the ids names no field. With 4 ids, positions 1 to 4 pass and
  // become indexes 0 to 3.
  if (item <= 0 || item > fieldIds_.Count()) return true;
  logic_->Toggle(source - 1, static_cast<int32_t>(fieldIds_.Get(item - 1)), fields_->IsSelected(item));
  return true;
}

bool tDelphiLookupsDialog::OkClicked(tClassX*, int32_t) {
  tAppView* frame = app_view();
  if (frame != nullptr) frame->BeginWaitCursor(-1);
  // Stored before Accept, because the caller reads Changed() as soon as Execute returns.
  changed_ = logic_->Apply();
  Accept();
  if (frame != nullptr) frame->EndWaitCursor(false);
  return true;
}

bool run_delphi_lookups_dialog(tWindow* parent, tDataModel* model, int32_t entryId, bool& changed) {
  changed = false;
  if (model == nullptr || entryId <= 0) return false;
  tRef<tDelphiLookupsDialog> dialog(new tDelphiLookupsDialog(parent, model, entryId));
  const bool ok = dialog->Execute(false) != 0;
  // Stays false after a cancel, and is read before Kill.
  changed = ok && dialog->Changed();
  dialog->Kill();
  return ok;
}

bool run_delphi_lookups_dialog(tWindow* parent, tDataModel* model, int32_t entryId) {
  bool changed = false;
  // The && completes the run before changed is read, so the value tested is the one the run set.
  return run_delphi_lookups_dialog(parent, model, entryId, changed) && changed;
}
