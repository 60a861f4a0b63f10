/*
 * Lets the user turn entities and views of the model into entries of a Delphi module and writes
 * each change into the model as it is made. The constructor fills the drop-down of modules and the
 * list of available items; choosing a module refills the selected list from the model. Adding and
 * removing go through the free functions of the component rules, and the lists follow their
 * results. Positions in the controls count from 1 and the parallel id lists from 0, hence the
 * steps of one throughout. Handlers finish with EnableButtons, because the button states depend on
 * both lists.
 */
#include "delphi/dialog/select_components_dialog.h"

#include "delphi/component_rules.h"
#include "delphi/dialog/delphi_properties_dialog.h"
#include "dictionary/objects/delphi_descr.h"
#include "gui/app_view.h"
#include "gui/button.h"
#include "gui/combo_box.h"
#include "gui/dialog_controls.h"
#include "gui/list_box.h"
#include "model/data_model.h"

namespace {

tString trimmed(const tStr& text) {
  return tString(tString(text).Trim());
}

}  // namespace

tSelectComponentsDialog::tSelectComponentsDialog(tWindow* parent, tDelphiModulesDescr* modules,
                                                 tDataModel* model, int32_t moduleId)
    : tDialog(tRect{0, 0, 300, 176}, parent), model_(model), modules_(modules) {
  // Both references are counted here and given back in Cleanup, not in the destructor.
  if (model_ != nullptr) model_->AddRef();
  if (modules_ != nullptr) modules_->AddRef();
  tDialogControls make(this);
  make.Label(7, 9, 50, 8, tStr("Data Module"));
  moduleBox_ = new tComboBox(make.Area(60, 7, 150, 60), this, true);
  moduleBox_->dropDownCount = 3;
  moduleBox_->SetHandlers(this, make_handler(&tSelectComponentsDialog::OnModuleSelected), nullptr, 0);

  make.Label(7, 27, 110, 8, tStr("Available Tables/Queries"));
  available_ = new tListBox(make.Area(7, 37, 120, 110), this, false);
  available_->SetHandlers(this, make_handler(&tSelectComponentsDialog::EnableButtonsHandler),
                          make_handler(&tSelectComponentsDialog::OnAdd), 0);
  add_ = make.Push(134, 45, 30, 14, tStr(">"), make_handler(&tSelectComponentsDialog::OnAdd));
  remove_ = make.Push(134, 65, 30, 14, tStr("<"), make_handler(&tSelectComponentsDialog::OnRemove));
  addAll_ = make.Push(134, 90, 30, 14, tStr(">>"), make_handler(&tSelectComponentsDialog::OnAddAll));
  removeAll_ = make.Push(134, 110, 30, 14, tStr("<<"), make_handler(&tSelectComponentsDialog::OnRemoveAll));

  make.Label(172, 27, 110, 8, tStr("Selected Tables/Queries"));
  selected_ = new tListBox(make.Area(172, 37, 120, 110), this, false);
  selected_->SetHandlers(this, make_handler(&tSelectComponentsDialog::OnSelectedChanged),
                         make_handler(&tSelectComponentsDialog::OnRemove), 0);

  properties_ =
      make.Push(7, 155, 70, 14, tStr("Properties..."), make_handler(&tSelectComponentsDialog::OnProperties));
  tPushButton* close =
      make.Push(168, 155, 60, 14, tStr("&Close"), make_handler(&tSelectComponentsDialog::OnCloseButton));
  close->SetDefault(true);
  make.Help(232, 155, 60, 14);
  SetText(tStr("Select Tables and Queries"));

  // Modules in the descriptor's order; the sorted drop-down tells where each name landed.
  if (modules_ != nullptr)
    for (int32_t record = modules_->First(); record > 0; record = modules_->Skip(record, 1)) {
      tRef<tDelphiModuleDescr> module(static_cast<tDelphiModuleDescr*>(modules_->GetItem(record)));
      if (!module) continue;
      const int32_t position = moduleBox_->AddString(trimmed(module->GetName()));
      // The id goes in where the sorted drop-down put the name, so both stay parallel. If a name
      // lands at position 2, its id is inserted at index 1 and the later ids move down just as the
      // names did.
      moduleIds_.InsertAt(module->GetIdentifier(), position > 0 ? position - 1 : -1);
    }
  // A module id that is not in the list falls back to the first module; with no modules at all
  // nothing is selected and SelectedModuleId gives 0.
  const int32_t wanted = moduleIds_.IndexOf(moduleId);
  if (wanted >= 0)
    moduleBox_->SetSelection(wanted + 1);
  else if (moduleIds_.Count() > 0)
    moduleBox_->SetSelection(1);

  // Text, id and kind are appended together; AddItem later rebuilds the item from the two number
  // lists alone.
  for (const tDelphiAvailableItem& item : delphi_available_items(model_)) {
    available_->AddString(item.text);
    availableIds_.Push(item.id);
    availableKinds_.Push(item.kind);
  }
  if (available_->GetCount() > 0) available_->SetSelection(1);

  // Needs the drop-down's selection made above, since the entries shown are those of the selected
  // module.
  ModuleSelected();
  SetHelpTopic(kHelpTopic);
  if (parent != nullptr) CenterInParent();
  moduleBox_->SetFocus();
  // Comes last because it reads the counts and selections of lists that must be filled by then.
  EnableButtons();
}

tSelectComponentsDialog::~tSelectComponentsDialog() = default;

// Nulling each pointer after its release keeps a second call from releasing twice. The base class
// cleans up after that.
void tSelectComponentsDialog::Cleanup() {
  if (modules_ != nullptr) modules_->Release();
  modules_ = nullptr;
  if (model_ != nullptr) model_->Release();
  model_ = nullptr;
  tDialog::Cleanup();
}

int32_t tSelectComponentsDialog::SelectedModuleId() {
  const int32_t position = moduleBox_->GetSelection();
  return position > 0 ? static_cast<int32_t>(moduleIds_.Get(position - 1)) : 0;
}

// Also null when the dialog has no model. A new object is made on each call, so the caller must
// hold and release it.
tDelphiTablesDescr* tSelectComponentsDialog::NewModuleEntriesDescr() {
  const int32_t moduleId = SelectedModuleId();
  return moduleId > 0 && model_ != nullptr ? new tDelphiTablesDescr(model_, moduleId) : nullptr;
}

// Rebuilds the list and its ids together in one pass; clearing just one of them would make
// OnRemove delete the wrong entry. The selection is lost, so callers set it again.
void tSelectComponentsDialog::FillSelected() {
  selected_->Clear();
  entryIds_.Clear();
  for (const tDelphiListItem& item : delphi_module_entries(model_, SelectedModuleId())) {
    selected_->AddString(item.text);
    entryIds_.Push(item.id);
  }
}

void tSelectComponentsDialog::ModuleSelected() {
  FillSelected();
  if (selected_->GetCount() > 0) selected_->SetSelection(1);
}

// Adds one entry to the model first and to the list only if an id above 0 came back. The available
// item stays on offer, so the same table can be added more than once; the name shown is the one
// add_delphi_entry hands back in entryName.
void tSelectComponentsDialog::AddItem(int32_t position) {
  if (SelectedModuleId() <= 0 || position < 1 || position > availableIds_.Count()) return;
  const tDelphiAvailableItem item{static_cast<int32_t>(availableIds_.Get(position - 1)),
                                  static_cast<int32_t>(availableKinds_.Get(position - 1)), tString()};
  tString entryName;
  const int32_t entryId = add_delphi_entry(model_, SelectedModuleId(), item, entryName);
  if (entryId <= 0) return;
  selected_->AddString(entryName);
  entryIds_.Push(entryId);
}

void tSelectComponentsDialog::EnableButtons() {
  const bool anySelected = selected_->GetCount() > 0;
  add_->Enable(available_->GetSelection() > 0);
  remove_->Enable(selected_->GetSelection() > 0);
  addAll_->Enable(available_->GetCount() > 0);
  removeAll_->Enable(anySelected);
  // Properties covers the whole module, so it needs entries but no selected one, unlike Remove.
  properties_->Enable(anySelected);
}

void tSelectComponentsDialog::BeginWait() {
  // Without an application view there is no wait cursor to show, and the work goes on without it.
  // Each call is to be matched by EndWait.
  if (tAppView* frame = app_view()) frame->BeginWaitCursor(-1);
}

void tSelectComponentsDialog::EndWait() {
  if (tAppView* frame = app_view()) frame->EndWaitCursor(false);
}

bool tSelectComponentsDialog::OnModuleSelected(tClassX*, int32_t) {
  ModuleSelected();
  EnableButtons();
  return true;
}

bool tSelectComponentsDialog::EnableButtonsHandler(tClassX*, int32_t) {
  EnableButtons();
  return true;
}

bool tSelectComponentsDialog::OnAdd(tClassX*, int32_t) {
  const int32_t position = available_->GetSelection();
  if (position <= 0) return true;
  AddItem(position);
  // Moves on to the next item so that repeated clicks add one after another: of 5 items, adding 2
  // selects 3, and adding 5 stays on 5.
  available_->SetSelection(position < available_->GetCount() ? position + 1 : available_->GetCount());
  if (selected_->GetCount() > 0) selected_->SetSelection(selected_->GetCount());
  EnableButtons();
  return true;
}

bool tSelectComponentsDialog::OnAddAll(tClassX*, int32_t) {
  BeginWait();
  // The count can be taken once, as AddItem does not shrink the available list.
  const int32_t count = available_->GetCount();
  for (int32_t position = 1; position <= count; ++position) AddItem(position);
  EndWait();
  if (selected_->GetCount() > 0) selected_->SetSelection(selected_->GetCount());
  EnableButtons();
  return true;
}

bool tSelectComponentsDialog::OnRemove(tClassX*, int32_t) {
  const int32_t position = selected_->GetSelection();
  if (position <= 0) return true;
  // The row and its id go only after the model has dropped the entry; on failure both lists stay
  // as they are. Row 3 belongs to index 2 of entryIds_.
  if (remove_delphi_entry(model_, static_cast<int32_t>(entryIds_.Get(position - 1)))) {
    selected_->DeleteItem(position);
    entryIds_.RemoveAt(position - 1);
    // Passes the old position and the count after the deletion, so this must follow DeleteItem.
    selected_->SetSelection(selection_after_removal(position, selected_->GetCount()));
  }
  EnableButtons();
  return true;
}

bool tSelectComponentsDialog::OnRemoveAll(tClassX*, int32_t) {
  BeginWait();
  // Removes by module rather than row by row, so the list and its ids are simply emptied
  // afterwards.
  remove_delphi_module_entries(model_, SelectedModuleId());
  EndWait();
  selected_->Clear();
  entryIds_.Clear();
  EnableButtons();
  return true;
}

bool tSelectComponentsDialog::OnSelectedChanged(tClassX*, int32_t) {
  EnableButtons();
  return true;
}

bool tSelectComponentsDialog::OnProperties(tClassX*, int32_t) {
  tRef<tDelphiTablesDescr> entries(NewModuleEntriesDescr());
  if (!entries) return true;
  // Remembered before the dialog runs, because FillSelected clears the list and its selection with
  // it.
  const int32_t position = selected_->GetSelection();
  if (run_delphi_properties_dialog(this, model_, entries.Get())) {
    FillSelected();
    // The entries may be fewer than before, so the old position is restored only if it still
    // exists.
    if (position > 0 && position <= selected_->GetCount()) selected_->SetSelection(position);
  }
  EnableButtons();
  return true;
}

bool tSelectComponentsDialog::OnCloseButton(tClassX*, int32_t) {
  Accept();
  return true;
}

void run_select_components_dialog(tWindow* parent, tDelphiModulesDescr* modules, tDataModel* model,
                                  int32_t moduleId) {
  if (model == nullptr) return;
  // The reference keeps the dialog object alive after Execute, so that it can still be asked
  // whether it is dead before being killed.
  tRef<tSelectComponentsDialog> dialog(new tSelectComponentsDialog(parent, modules, model, moduleId));
  dialog->Execute(false);
  if (!dialog->IsDead()) dialog->Kill();
}
