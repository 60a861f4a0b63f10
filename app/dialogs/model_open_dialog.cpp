#include "app/dialogs/model_open_dialog.h"

#include "app/dialogs/add_to_catalog_dialog.h"
#include "app/dialogs/model_list_services.h"
#include "foundation/file_name.h"
#include "foundation/table_descr.h"
#include "gui/button.h"
#include "gui/edit.h"
#include "gui/group_box.h"
#include "gui/gui.h"
#include "gui/header_list.h"
#include "gui/list_box.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "gui/text_window.h"
#include "model/data_model.h"
#include "model/data_model_list.h"
#include "model/globals.h"
#include "platform/os/file_lock.h"
#include "platform/os/path.h"

namespace {

constexpr uint32_t kDeleteCaption = 32371;  // "&Delete"
constexpr uint32_t kOpenCaption = 32372;    // "&Open"
constexpr uint32_t kNoDescription = 30705;  // "Model '%s' does not have a description"
constexpr uint16_t kOpenHelpTopic = 310;
constexpr uint16_t kDeleteHelpTopic = 520;
constexpr const char* kNotesPlacement = "notes_window";
constexpr tRect kNotesDefaultArea{tTextWindow::kCentred, tTextWindow::kCentred, 420, 280};

// The first DDGLB record of a model folder, opened directly as a table.
class tFolderGlobals {
 public:
  explicit tFolderGlobals(const tStr& folder)
      : table_(new tTableDescr(tString(folder).WithBackslash().Concat("DDGLB"), true, false)) {
    const int32_t record = table_->IsOpen() ? table_->First() : 0;
    if (record > 0) row_.Reset(table_->GetItem(record));
    last_error().Take();
  }
  bool HasRecord() const { return row_.Get() != nullptr; }
  tString Read(const char* field) {
    tString value;
    if (row_) row_->GetField(value, table_->FieldNumber(field));
    last_error().Take();
    return value.Trim();
  }
  void Write(const char* field, const tStr& value) {
    if (!row_) return;
    row_->PutField(value, table_->FieldNumber(field));
    row_->Flush();
    table_->Flush();
    last_error().Take();
  }

 private:
  tRef<tTableDescr> table_;
  tRef<tDescriptor> row_;
};

}  // namespace

bool is_model_held_elsewhere(const tStr& modelFolder) {
  if (tDataModelList::IsFolderLockedHere(modelFolder)) return false;
  const tString lockName = tString(modelFolder).WithBackslash().Concat(tGlobals::kModelLockName);
  return lock_held_elsewhere(resolve_path(lockName.Str()));
}

tModelOpenDialog::tModelOpenDialog(tWindow* parent, int32_t mode)
    : tModelDialog(parent, tRect{115, 31, 274, 182},
                   mode == kDelete ? "Delete Data Model" : "Open Data Model",
                   mode == kDelete ? kDeleteHelpTopic : kOpenHelpTopic),
      mode_(mode) {
  list_ = new tListBox(tRect{0, 0, 10, 10}, this, true, true, false, true);
  list_->AddRef();
  header_ = new tHeaderList(Units(7, 7, 260, 87), this, list_, nullptr);
  header_->AddColumn("Model", 38);
  header_->AddColumn("Dbms", 16);
  header_->SyncColumns(false);
  header_->Show();
  list_->SetHandlers(this, make_handler(&tModelOpenDialog::OnSelect),
                     make_handler(&tModelOpenDialog::OnListDoubleClick), 0);

  tGroupBox* group = AddGroup("Model", 7, 101, 260, 53);
  AddLabel("Location:", 7, 14, 33, 8, group);
  location_ = AddEditLine(40, 11, 213, 13, 0, group);
  location_->SetReadOnly(true);
  description_ = AddButton("Description...", 40, 32, 66, 14, make_handler(&tModelOpenDialog::OnDescription),
                           false, group);
  add_ = AddButton("Add To Catalog...", 114, 32, 66, 14, make_handler(&tModelOpenDialog::OnAddToCatalog),
                   false, group);
  check_ = AddButton("Check Integrity...", 187, 32, 66, 14, make_handler(&tModelOpenDialog::OnCheckIntegrity),
                     false, group);

  choose_ = AddButton(tResStr(mode == kDelete ? kDeleteCaption : kOpenCaption), 109, 161, 50, 14,
                      make_handler(&tModelDialog::OnAcceptButton), true);
  AddButton("Cancel", 163, 161, 50, 14, make_handler(&tModelDialog::OnCancelButton));
  AddButton("&Help", 217, 161, 50, 14, make_handler(&tModelDialog::OnHelp));

  FillList();
  add_->Enable(mode_ != kDelete);
  UpdateButtons();
  CenterInParent();
}

void tModelOpenDialog::Cleanup() {
  if (list_ != nullptr) {
    list_->SetHandlers(nullptr, nullptr, nullptr, 0);
    list_->Release();
  }
  list_ = nullptr;
  tModelDialog::Cleanup();
}

tTmpStr tModelOpenDialog::ModelNameOf(const tStr& line) {
  const tString text(line);
  const int32_t tab = text.FindChar('\t');
  if (tab <= 0) return tString(text.Trim());
  return tString(tString(text.Left(tab)).Trim());
}

tTmpStr tModelOpenDialog::GetSelectedModel() {
  const int32_t position = list_ != nullptr ? list_->GetSelection() : 0;
  return position > 0 ? ModelNameOf(list_->GetItemText(position)) : tTmpStr("");
}

void tModelOpenDialog::FillList() {
  list_->Clear();
  tModelListServices& services = model_list_services();
  tDataModelList* models = services.GetModelList();
  tTableDescr* catalog = models != nullptr ? models->Catalog() : nullptr;
  if (catalog != nullptr && catalog->IsOpen()) {
    const int32_t nameField = catalog->FieldNumber("NAME");
    const int32_t dbmsField = catalog->FieldNumber("DBMS");
    for (int32_t record = catalog->First(); record > 0; record = catalog->Skip(record, 1)) {
      tRef<tDescriptor> row(catalog->GetItem(record));
      if (!row) continue;
      tString name;
      tString dbms;
      row->GetField(name, nameField);
      row->GetField(dbms, dbmsField);
      name = name.Trim();
      dbms = dbms.Trim();
      if (dbms.IsEmpty()) {
        tFolderGlobals globals(services.GetModelFolder(name));
        if (globals.HasRecord()) {
          dbms = globals.Read("DBMS");
          row->PutField(dbms, dbmsField);
          row->Flush();
          catalog->Flush();
        }
      }
      list_->AddString(name.Concat("\t").Concat(dbms));
    }
    last_error().Take();
  }
  if (list_->GetCount() > 0) SelectLine(1);
}

void tModelOpenDialog::SelectLine(int32_t position) {
  list_->SetFocus();
  list_->SetSelection(position);
  OnSelect(nullptr, 0);
}

void tModelOpenDialog::UpdateButtons() {
  const bool selected = list_->GetSelection() > 0;
  choose_->Enable(selected);
  description_->Enable(selected);
  check_->Enable(selected);
}

bool tModelOpenDialog::OnSelect(tClassX*, int32_t) {
  const tString name = GetSelectedModel();
  const tString folder = name.IsEmpty() ? tString() : tString(model_list_services().GetModelFolder(name));
  location_->SetText(native_path(folder.Str()).c_str());
  UpdateButtons();
  return true;
}

bool tModelOpenDialog::OnListDoubleClick(tClassX*, int32_t) {
  if (choose_->IsEnabled()) Accept();
  return true;
}

bool tModelOpenDialog::OnDescription(tClassX*, int32_t) {
  const tString name = GetSelectedModel();
  if (name.IsEmpty()) return true;
  tModelListServices& services = model_list_services();
  const tString folder = services.GetModelFolder(name);
  // Mended: the description of a model open here is its settings record, which its next save
  // writes over the folder's table; the edit goes there so that the save keeps it. A model
  // another copy of the program holds is shown read-only.
  tDataModel* open = services.FindOpenModel(name);
  tFolderGlobals globals(folder);
  if (open == nullptr && !globals.HasRecord()) {
    last_error().Take();
    warn_text(kNoDescription, name);
    return true;
  }
  const tString notes =
      open != nullptr ? tString(tString(open->GetSetting("NOTES")).Trim()) : globals.Read("NOTES");
  const bool readOnly = open == nullptr && is_model_held_elsewhere(folder);
  const tString caption = format_string("Model %s Description", name.Str());
  tMainView* view = main_view();
  tRect area = view != nullptr ? view->GetPlacement(kNotesPlacement) : tRect{};
  if (area.width <= 0 || area.height <= 0) area = kNotesDefaultArea;
  tRef<tTextWindow> window(new tTextWindow(this, caption, area, false, readOnly, true, true));
  window->AppendText(notes);
  if (window->ExecuteModal(false) && !readOnly) {
    const tString text = window->GetText();
    if (open != nullptr)
      open->PutSetting("NOTES", text);
    else
      globals.Write("NOTES", text);
  }
  if (view != nullptr) view->SetPlacement(kNotesPlacement, window->GetOuterArea());
  window->Kill();
  return true;
}

bool tModelOpenDialog::OnAddToCatalog(tClassX*, int32_t) {
  tRef<tAddToCatalogDialog> dialog(new tAddToCatalogDialog(this, tAddToCatalogDialog::kAddToCatalog));
  const bool accepted = dialog->Execute(false) == 1;
  const tString added = dialog->GetModelName();
  dialog->Kill();
  if (!accepted) return true;
  FillList();
  for (int32_t position = 1; position <= list_->GetCount(); ++position) {
    if (tString(ModelNameOf(list_->GetItemText(position))) == added) {
      SelectLine(position);
      break;
    }
  }
  UpdateButtons();
  return true;
}

bool tModelOpenDialog::OnCheckIntegrity(tClassX*, int32_t) {
  const tString name = GetSelectedModel();
  if (!name.IsEmpty()) model_list_services().CheckModelIntegrity(name, true);
  return true;
}
