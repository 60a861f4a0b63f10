#include "delphi/dialog/delphi_components_dialog.h"

#include <initializer_list>

#include "delphi/component_rules.h"
#include "delphi/dialog/delphi_lookups_dialog.h"
#include "delphi/dialog/delphi_master_dataset_dialog.h"
#include "delphi/dialog/delphi_properties_dialog.h"
#include "delphi/dialog/delphi_select_fields_dialog.h"
#include "delphi/dialog/select_components_dialog.h"
#include "dictionary/objects/delphi_descr.h"
#include "dictionary/objects/object_table.h"
#include "gui/button.h"
#include "gui/combo_box.h"
#include "gui/dialog_controls.h"
#include "gui/list_box.h"
#include "gui/sortable_list_box.h"
#include "model/data_model.h"

namespace {

tString trimmed(const tStr& text) {
  return tString(tString(text).Trim());
}

}  // namespace

tDelphiComponentsDialog::tDelphiComponentsDialog(tWindow* parent, tDelphiModulesDescr* modules,
                                                 tDataModel* model, int32_t moduleId)
    : tDialog(tRect{0, 0, 363, 170}, parent), model_(model), modules_(modules) {
  if (model_ != nullptr) model_->AddRef();
  if (modules_ != nullptr) modules_->AddRef();
  tDialogControls make(this);
  make.Label(7, 9, 50, 8, tStr("Data Module"));
  moduleBox_ = new tComboBox(make.Area(60, 7, 150, 60), this, true);
  moduleBox_->dropDownCount = 3;
  moduleBox_->SetHandlers(this, make_handler(&tDelphiComponentsDialog::OnModuleSelected), nullptr, 0);

  make.Group(7, 24, 204, 122, tStr("Tables and Queries"));
  entries_ = new tListBox(make.Area(14, 36, 100, 104), this, false);
  entries_->SetHandlers(this, make_handler(&tDelphiComponentsDialog::OnEntrySelected), nullptr, 0);
  selectEntries_ =
      make.Push(121, 36, 83, 14, tStr("Select"), make_handler(&tDelphiComponentsDialog::OnSelectEntries));
  properties_ =
      make.Push(121, 53, 83, 14, tStr("Properties..."), make_handler(&tDelphiComponentsDialog::OnProperties));
  table_ = make.Radio(121, 72, 38, 10, tStr("Table"), make_handler(&tDelphiComponentsDialog::OnKind), 0);
  query_ = make.Radio(162, 72, 40, 10, tStr("Query"), make_handler(&tDelphiComponentsDialog::OnKind), 1);
  dataSource_ =
      make.Check(121, 85, 83, 10, tStr("Data Source"), make_handler(&tDelphiComponentsDialog::OnDataSource));
  updateSql_ =
      make.Check(121, 97, 83, 10, tStr("Update SQL"), make_handler(&tDelphiComponentsDialog::OnUpdateSql));
  master_ = make.Check(121, 109, 83, 10, tStr("Master Data Set"),
                       make_handler(&tDelphiComponentsDialog::OnMasterCheck));
  masterButton_ = make.Push(121, 124, 83, 14, tStr("Master Data Set..."),
                            make_handler(&tDelphiComponentsDialog::OnMasterDataSet));
  make.EndGroup();

  make.Group(218, 24, 138, 122, tStr("Fields"));
  fields_ = new tSortableListBox(make.Area(225, 36, 72, 104), this, false);
  fields_->SetCompareHandler(this, make_move_handler(&tDelphiComponentsDialog::OnFieldMoved));
  selectFields_ =
      make.Push(303, 36, 46, 14, tStr("Select"), make_handler(&tDelphiComponentsDialog::OnSelectFields));
  lookup_ = make.Push(303, 53, 46, 14, tStr("Lookup..."), make_handler(&tDelphiComponentsDialog::OnLookup));
  all_ = make.Check(303, 72, 46, 10, tStr("All"), make_handler(&tDelphiComponentsDialog::OnAll));
  make.EndGroup();

  tPushButton* close =
      make.Push(232, 151, 60, 14, tStr("&Close"), make_handler(&tDelphiComponentsDialog::OnCloseButton));
  close->SetDefault(true);
  make.Help(296, 151, 60, 14);
  SetText(tStr("Components"));

  // Entries that take all fields gain the fields added to their entity or view since.
  add_missing_fields_to_all_entries(model_);

  if (modules_ != nullptr)
    for (int32_t record = modules_->First(); record > 0; record = modules_->Skip(record, 1)) {
      tRef<tDelphiModuleDescr> module(static_cast<tDelphiModuleDescr*>(modules_->GetItem(record)));
      if (!module) continue;
      const int32_t position = moduleBox_->AddString(trimmed(module->GetName()));
      moduleIds_.InsertAt(module->GetIdentifier(), position > 0 ? position - 1 : -1);
    }
  const int32_t wanted = moduleIds_.IndexOf(moduleId);
  if (wanted >= 0)
    moduleBox_->SetSelection(wanted + 1);
  else if (moduleIds_.Count() > 0)
    moduleBox_->SetSelection(1);

  ModuleSelected(true);
  SetHelpTopic(kHelpTopic);
  if (parent != nullptr) CenterInParent();
  moduleBox_->SetFocus();
}

tDelphiComponentsDialog::~tDelphiComponentsDialog() = default;

void tDelphiComponentsDialog::Cleanup() {
  if (modules_ != nullptr) modules_->Release();
  modules_ = nullptr;
  if (model_ != nullptr) model_->Release();
  model_ = nullptr;
  tDialog::Cleanup();
}

int32_t tDelphiComponentsDialog::SelectedModuleId() {
  const int32_t position = moduleBox_->GetSelection();
  return position > 0 ? static_cast<int32_t>(moduleIds_.Get(position - 1)) : 0;
}

int32_t tDelphiComponentsDialog::SelectedEntryId() {
  const int32_t position = entries_->GetSelection();
  return position > 0 ? static_cast<int32_t>(entryIds_.Get(position - 1)) : 0;
}

void tDelphiComponentsDialog::SelectEntryById(int32_t entryId) {
  const int32_t index = entryIds_.IndexOf(entryId);
  entries_->SetSelection(index >= 0 ? index + 1 : 0);
}

tDelphiTablesDescr* tDelphiComponentsDialog::NewModuleEntriesDescr() {
  const int32_t moduleId = SelectedModuleId();
  return moduleId > 0 && model_ != nullptr ? new tDelphiTablesDescr(model_, moduleId) : nullptr;
}

tDelphiTableDescr* tDelphiComponentsDialog::GetEntryById(int32_t entryId) {
  return delphi_entry_by_id(model_, entryId);
}

void tDelphiComponentsDialog::ModuleSelected(bool selectFirst) {
  entryIds_.Clear();
  entries_->Clear();
  const int32_t moduleId = SelectedModuleId();
  if (moduleId <= 0) {
    ShowEntry();
    return;
  }
  for (const tDelphiListItem& item : delphi_module_entries(model_, moduleId)) {
    entries_->AddString(item.text);
    entryIds_.Push(item.id);
  }
  if (selectFirst) {
    if (entries_->GetCount() > 0) entries_->SetSelection(1);
    EntrySelected();
  }
}

void tDelphiComponentsDialog::FillEntryNames() {
  // The id list keeps its order; only the names are read again.
  entries_->Clear();
  for (int32_t index = 0; index < entryIds_.Count(); ++index) {
    tRef<tDelphiTableDescr> entry(GetEntryById(static_cast<int32_t>(entryIds_.Get(index))));
    entries_->AddString(entry ? trimmed(entry->GetName()) : tString());
  }
}

void tDelphiComponentsDialog::WriteOrder() {
  if (orderChanged_ && shownEntryId_ > 0) apply_delphi_field_order(model_, shownEntryId_, fieldIds_);
}

void tDelphiComponentsDialog::EntrySelected() {
  WriteOrder();
  ShowEntry();
}

void tDelphiComponentsDialog::ShowEntry() {
  EnableEntryControls();
  fields_->Clear();
  fieldIds_.Clear();
  shownEntryId_ = 0;
  const int32_t entryId = SelectedEntryId();
  tRef<tDelphiTableDescr> entry(GetEntryById(entryId));
  if (!entry) return;
  shownEntryId_ = entryId;
  for (const tDelphiListItem& item : delphi_entry_field_items(model_, entryId)) {
    fields_->AddString(item.text);
    fieldIds_.Push(item.id);
  }
  const bool isQueryEntry = entry->GetType() == 1;
  table_->Enable(!isQueryEntry);
  query_->Enable(!isQueryEntry);
  const bool query = isQueryEntry || object_flag(entry.Get(), "QUERY");
  query_->SetCheck(query);
  table_->SetCheck(!query);
  dataSource_->SetCheck(object_flag(entry.Get(), "DATA_SOURC"));
  updateSql_->SetCheck(object_flag(entry.Get(), "UPDATE_SQL"));
  all_->SetCheck(entry->IsAllFields());
  const bool hasMaster = entry->GetMasterId() != 0;
  master_->SetCheck(hasMaster);
  master_->Enable(hasMaster);
}

void tDelphiComponentsDialog::EnableEntryControls() {
  const bool selected = SelectedEntryId() > 0;
  for (tWindow* control :
       std::initializer_list<tWindow*>{all_, table_, query_, dataSource_, updateSql_, masterButton_, master_,
                                       properties_, selectFields_, lookup_})
    control->Enable(selected);
  if (!selected)
    for (tCheckBox* box :
         {all_, static_cast<tCheckBox*>(table_), static_cast<tCheckBox*>(query_), dataSource_, updateSql_})
      box->SetCheck(false);
}

void tDelphiComponentsDialog::RefreshAfterRun(int32_t entryId, bool changed) {
  if (changed) {
    ModuleSelected(false);
    SelectEntryById(entryId);
  }
  // The run may have changed the entry's fields and their order: the list is read again, and
  // the order shown before the run (already written) is not written over it.
  ShowEntry();
}

bool tDelphiComponentsDialog::OnModuleSelected(tClassX*, int32_t) {
  WriteOrder();
  ModuleSelected(true);
  return true;
}

bool tDelphiComponentsDialog::OnEntrySelected(tClassX*, int32_t) {
  EntrySelected();
  return true;
}

bool tDelphiComponentsDialog::OnSelectEntries(tClassX*, int32_t) {
  const int32_t moduleId = SelectedModuleId();
  if (moduleId <= 0) return true;
  WriteOrder();
  shownEntryId_ = 0;
  run_select_components_dialog(this, modules_, model_, moduleId);
  ModuleSelected(true);
  return true;
}

bool tDelphiComponentsDialog::OnProperties(tClassX*, int32_t) {
  tRef<tDelphiTablesDescr> entries(NewModuleEntriesDescr());
  if (!entries) return true;
  WriteOrder();
  const int32_t position = entries_->GetSelection();
  if (run_delphi_properties_dialog(this, model_, entries.Get())) {
    FillEntryNames();
    if (position > 0) entries_->SetSelection(position);
  }
  ShowEntry();
  return true;
}

bool tDelphiComponentsDialog::OnKind(tClassX*, int32_t value) {
  const int32_t entryId = SelectedEntryId();
  tString newName;
  if (entryId <= 0 || !switch_delphi_entry_kind(model_, entryId, value, newName)) return true;
  const int32_t position = entries_->GetSelection();
  entries_->DeleteItem(position);
  entries_->AddString(newName, position);
  entries_->SetSelection(position);
  return true;
}

bool tDelphiComponentsDialog::OnDataSource(tClassX*, int32_t) {
  if (const int32_t entryId = SelectedEntryId(); entryId > 0)
    put_delphi_entry_flag(model_, entryId, "DATA_SOURC", dataSource_->GetCheck());
  return true;
}

bool tDelphiComponentsDialog::OnUpdateSql(tClassX*, int32_t) {
  if (const int32_t entryId = SelectedEntryId(); entryId > 0)
    put_delphi_entry_flag(model_, entryId, "UPDATE_SQL", updateSql_->GetCheck());
  return true;
}

bool tDelphiComponentsDialog::OnMasterCheck(tClassX*, int32_t) {
  const int32_t entryId = SelectedEntryId();
  if (entryId <= 0 || master_->GetCheck()) return true;
  clear_delphi_master(model_, entryId);
  master_->Enable(false);
  return true;
}

bool tDelphiComponentsDialog::OnMasterDataSet(tClassX*, int32_t) {
  const int32_t entryId = SelectedEntryId();
  tRef<tDelphiTableDescr> entry(GetEntryById(entryId));
  if (!entry) return true;
  WriteOrder();
  bool created = false;
  if (entry->GetType() != 1) run_delphi_master_dataset_dialog(this, model_, entry.Get(), created);
  RefreshAfterRun(entryId, created);
  return true;
}

void tDelphiComponentsDialog::OnFieldMoved(tSortableListBox*, tListMove& move) {
  if (move.from == move.to || move.from < 1 || move.to < 1) return;
  const int32_t to = move.to > fieldIds_.Count() ? static_cast<int32_t>(fieldIds_.Count()) : move.to;
  move_list_id(fieldIds_, move.from, to);
  orderChanged_ = true;
}

bool tDelphiComponentsDialog::OnSelectFields(tClassX*, int32_t) {
  const int32_t moduleId = SelectedModuleId();
  if (moduleId <= 0) return true;
  const int32_t entryId = SelectedEntryId();
  WriteOrder();
  const bool changed = run_delphi_select_fields_dialog(this, model_, moduleId, entryId);
  RefreshAfterRun(entryId, changed);
  return true;
}

bool tDelphiComponentsDialog::OnLookup(tClassX*, int32_t) {
  const int32_t entryId = SelectedEntryId();
  if (entryId <= 0) return true;
  WriteOrder();
  const bool changed = run_delphi_lookups_dialog(this, model_, entryId);
  RefreshAfterRun(entryId, changed);
  return true;
}

bool tDelphiComponentsDialog::OnAll(tClassX*, int32_t) {
  const int32_t entryId = SelectedEntryId();
  if (entryId <= 0) return true;
  put_delphi_all_fields(model_, entryId, all_->GetCheck());
  EntrySelected();
  return true;
}

bool tDelphiComponentsDialog::OnCloseButton(tClassX*, int32_t) {
  WriteOrder();
  Accept();
  return true;
}

void run_delphi_components_dialog(tWindow* parent, tDelphiModulesDescr* modules, tDataModel* model,
                                  int32_t moduleId) {
  if (model == nullptr) return;
  tRef<tDelphiComponentsDialog> dialog(new tDelphiComponentsDialog(parent, modules, model, moduleId));
  dialog->Execute(false);
  if (!dialog->IsDead()) dialog->Kill();
}
