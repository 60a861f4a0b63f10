#include "app/dialogs/add_to_catalog_dialog.h"

#include "app/dialogs/model_list_services.h"
#include "foundation/file_name.h"
#include "foundation/table_descr.h"
#include "gui/button.h"
#include "gui/edit.h"
#include "gui/text/res_str.h"
#include "model/data_model_list.h"
#include "model/globals.h"
#include "platform/os/path.h"

namespace {

constexpr uint32_t kFolderEmpty = 30114;     // "Directory name cannot be empty"
constexpr uint32_t kNoModelFiles = 30115;    // "Model files not found in Directory %s"
constexpr uint32_t kFolderAssigned = 30116;  // "Directory %s is already assigned to Model %s"
constexpr uint32_t kAddCaption = 30117;      // "Add Model To Catalog"
constexpr uint32_t kSaveAsCaption = 30118;   // "Save Model As"
constexpr uint16_t kAddHelpTopic = 1220;
constexpr uint16_t kSaveAsHelpTopic = 530;

}  // namespace

tAddToCatalogDialog::tAddToCatalogDialog(tWindow* parent, int32_t mode)
    : tModelDialog(parent, tRect{34, 81, 215, 70}, tResStr(mode == kSaveAs ? kSaveAsCaption : kAddCaption),
                   mode == kSaveAs ? kSaveAsHelpTopic : kAddHelpTopic),
      mode_(mode) {
  AddLabel("Model Name:", 7, 9, 48, 8);
  name_ = AddEditLine(55, 7, 153, 13, kNameLimit);
  name_->SetChangeHandler(this, make_handler(&tAddToCatalogDialog::OnNameChanged), 0);
  AddLabel("Model Folder:", 7, 31, 48, 8);
  folder_ = AddEditLine(55, 28, 138, 13);
  AddButton("...", 193, 28, 15, 13, make_handler(&tAddToCatalogDialog::OnBrowse));
  ok_ = AddButton("&OK", 7, 49, 50, 14, make_handler(&tAddToCatalogDialog::OnOk), true);
  AddButton("Cancel", 83, 49, 50, 14, make_handler(&tModelDialog::OnCancelButton));
  AddButton("&Help", 158, 49, 50, 14, make_handler(&tModelDialog::OnHelp));
  CenterInParent();
  name_->SetFocus();
  OnNameChanged(nullptr, 0);
}

tString tAddToCatalogDialog::GetModelName() {
  return name_->GetText();
}

tTmpStr tAddToCatalogDialog::GetModelFolder() {
  return model_folder_for(folder_->GetText(), GetModelName());
}

bool tAddToCatalogDialog::OnNameChanged(tClassX*, int32_t) {
  ok_->Enable(name_->GetTextLength() > 0);
  return true;
}

bool tAddToCatalogDialog::OnBrowse(tClassX*, int32_t) {
  browse_folder_into(this, folder_);
  return true;
}

bool tAddToCatalogDialog::IsFolderCatalogued(const tStr& folder) {
  tDataModelList* list = model_list_services().GetModelList();
  tTableDescr* catalog = list != nullptr ? list->Catalog() : nullptr;
  if (catalog == nullptr || !catalog->IsOpen()) return false;
  const int32_t nameField = catalog->FieldNumber("NAME");
  const int32_t folderField = catalog->FieldNumber("DIRECTORY");
  // Folders are compared by identity, not by their text: a relative path, a link or another
  // spelling of a catalogued folder is that folder.
  for (int32_t record = catalog->First(); record > 0; record = catalog->Skip(record, 1)) {
    tRef<tDescriptor> row(catalog->GetItem(record));
    tString name;
    tString catalogued;
    if (!row || !row->GetField(name, nameField)) continue;
    row->GetField(catalogued, folderField);
    name = name.Trim();
    catalogued = catalogued.Trim();
    if (catalogued.IsEmpty()) catalogued = list->DataFolder().Concat(name);
    if (is_same_folder(folder.Str(), catalogued.Str())) {
      warn_text(kFolderAssigned, native_path(folder.Str()).c_str(), name);
      return true;
    }
  }
  last_error().Take();
  return false;
}

bool tAddToCatalogDialog::OnOk(tClassX*, int32_t) {
  set_program_folder_current();
  const tString name = GetModelName();
  if (!check_new_model_name(name)) return true;
  const tString folder = GetModelFolder();
  if (mode_ == kSaveAs) {
    if (check_new_model_folder(folder)) Accept();
    return true;
  }
  if (folder.IsEmpty()) {
    warn_text(kFolderEmpty);
    return true;
  }
  if (!tFileName(tString(folder).WithBackslash().Concat("DDGLB.DBF")).FileExists()) {
    warn_text(kNoModelFiles, native_path(folder.Str()).c_str());
    return true;
  }
  if (IsFolderCatalogued(folder)) return true;
  // Mended: a failed registration used to end the dialog as accepted, so the model list
  // looked for a model that was never added; the dialog now stays open with the input.
  if (model_list_services().AddToCatalog(name, folder)) Accept();
  return true;
}
