#include "model/data_model_list.h"

#include <map>
#include <string>

#include "foundation/file_name.h"
#include "foundation/structure_descr.h"
#include "foundation/table_descr.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "model/globals.h"
#include "model/meta_report.h"
#include "platform/os/file_lock.h"
#include "platform/os/path.h"
#include "resources/res_ids.h"

namespace {

constexpr const char* kCatalogTag = "CATALOG";

tTmpStr normalized_name(const tStr& name) {
  return tString(tString(name).Trim()).Upper();
}

// The lock files the lists of this program hold, by absolute native path, with their count.
std::map<std::string, int32_t>& locks_held_here() {
  static std::map<std::string, int32_t> held;
  return held;
}

std::string lock_key(const tStr& lockName) {
  return absolute_path(lockName.Str());
}

void forget_lock(const tFile& file) {
  auto& held = locks_held_here();
  const auto found = held.find(lock_key(file.Name()));
  if (found != held.end() && --found->second <= 0) held.erase(found);
}

}  // namespace

tDataModelList::tDataModelList()
    : tDataModelList(program_globals() != nullptr ? tStr(program_globals()->DataFolder()) : tStr()) {}

tDataModelList::tDataModelList(const tStr& dataFolder) : dataFolder_(dataFolder) {
  if (!dataFolder_.IsEmpty()) dataFolder_.AddBackslash();
  OpenCatalog();
}

tDataModelList::~tDataModelList() {
  if (catalog_ != nullptr) catalog_->Release();
  catalog_ = nullptr;
  lockedNames_.ReleaseAll();
  for (int32_t position = 1; position <= semaphoreFiles_.Count(); ++position) {
    if (const tFile* file = semaphoreFiles_.At(position)) forget_lock(*file);
  }
  semaphoreFiles_.ReleaseAll();  // closes the files: every lock ends here
}

bool tDataModelList::SelectCatalogTag() {
  return catalog_->IsOpen() && catalog_->SelectTag(kCatalogTag);
}

bool tDataModelList::OpenCatalog() {
  if (catalog_ == nullptr) {
    catalog_ = new tTableDescr(dataFolder_.Concat("CATALOG"), true, true);
    catalog_->AddRef();
    if (SelectCatalogTag()) return true;
    // A missing or damaged tag: rebuild the production index from its definition.
    last_error().Take();
    meta_report_damaged_index(*catalog_, "CATALOG");
    catalog_->Close();
    if (!catalog_->Open(false)) {
      last_error().Take();
      return false;
    }
    tRef<tIndexesDescr> tags(new tIndexesDescr);
    tags->AddTag(kCatalogTag, "UPPER(NAME)", "", false, false);
    const bool built = catalog_->CreateIndex(tags.Get(), "");
    catalog_->Close();
    catalog_->Open(true);
    if (!built || !SelectCatalogTag()) last_error().Take();
  }
  return catalog_->IsOpen();
}

int32_t tDataModelList::FindModel(const tStr& name) {
  if (catalog_ == nullptr || !catalog_->IsOpen()) return -1;
  const int32_t nameField = catalog_->FieldNumber("NAME");
  if (nameField < 1) return -1;
  const tString wanted = normalized_name(name);
  for (int32_t record = catalog_->First(); record > 0; record = catalog_->Skip(record, 1)) {
    tRef<tDescriptor> row(catalog_->GetItem(record));
    tString value;
    if (row && row->GetField(value, nameField) && normalized_name(value) == wanted) return record;
  }
  return -1;
}

tTmpStr tDataModelList::GetModelFolder(const tStr& name) {
  const int32_t record = FindModel(name);
  if (record > 0) {
    tRef<tDescriptor> row(catalog_->GetItem(record));
    tString folder;
    if (row && row->GetField(folder, catalog_->FieldNumber("DIRECTORY"))) {
      const tString trimmed = folder.Trim();
      if (!trimmed.IsEmpty()) return trimmed;
    }
  }
  return dataFolder_.Concat(name);
}

bool tDataModelList::MakeModelFolder(const tStr& name, const tStr& folder) {
  const tFileName path = folder.IsEmpty() ? tString(GetModelFolder(name)) : tString(folder);
  tFileName::CreateDirTree(path);
  return path.DirExists();
}

bool tDataModelList::AddModel(const tStr& name, const tStr& folder) {
  // The name becomes a folder name below the data folder.
  if (!is_valid_model_name(name)) {
    show_warning_box(tResStr(IDS_MODEL_NAME_NOT_VALID));
    return false;
  }
  // A second entry whose name differs only in case would share the first one's folder (every
  // lookup finds the first), and creating its model would replace the first model's tables.
  if (IsKnown(name)) {
    tString message;
    format_res_string(message, IDS_MODEL_EXISTS, tString(tString(name).Trim()).Str());
    show_warning_box(message);
    return false;
  }
  if (!MakeModelFolder(name, folder)) {
    tString message;
    const tString tried = folder.IsEmpty() ? tString(GetModelFolder(name)) : tString(folder);
    format_res_string(message, IDS_CANNOT_CREATE_DIR, tried.Str());
    show_warning_box(message);
    return false;
  }
  if (catalog_ == nullptr || !catalog_->IsOpen()) return false;
  const int32_t record = catalog_->Append();
  if (record < 1) return false;
  {
    tRef<tDescriptor> row(catalog_->GetItem(record));
    if (!row) return false;
    row->PutField(name, catalog_->FieldNumber("NAME"));
    // One form in the catalog, whatever mix of separators the caller built the folder with
    // (a data folder ending in "/" joined with "\" and the name): the native one.
    row->PutField(tString(native_path(folder.Str()).c_str()), catalog_->FieldNumber("DIRECTORY"));
  }
  catalog_->Close();
  catalog_->Open(true);
  SelectCatalogTag();
  last_error().Take();
  Lock(name);
  return true;
}

bool tDataModelList::RemoveModel(const tStr& name) {
  const int32_t record = FindModel(name);
  bool removed = false;
  if (record > 0) removed = catalog_->DeleteAt(record) && catalog_->Flush();
  last_error().Take();
  return removed;
}

bool tDataModelList::Lock(const tStr& name) {
  if (lockedNames_.Find(name) > 0) return true;
  if (!is_valid_model_name(name)) return false;
  const tString lockName = tString(GetModelFolder(name)).WithBackslash().Concat(tGlobals::kModelLockName);
  tRef<tFile> file(new tFile(lockName));
  // Made writable by every user: a lock file only its creator could write would leave the next
  // user of a shared folder to a lock of its own kind (tFileLock).
  if (!tFileName(lockName).FileExists() && !create_lock_file(lockName.Str())) return false;
  if (!file->Open(tFile::kRead)) return false;  // held by another copy of the program or user
  semaphoreFiles_.Add(file.Get());
  lockedNames_.Add(name);
  ++locks_held_here()[lock_key(lockName)];
  return true;
}

bool tDataModelList::IsFolderLockedHere(const tStr& modelFolder) {
  return locks_held_here().count(
             lock_key(tString(modelFolder).WithBackslash().Concat(tGlobals::kModelLockName))) > 0;
}

bool tDataModelList::Unlock(const tStr& name) {
  const int32_t position = lockedNames_.Find(name);
  if (position < 1) return false;
  tFile* file = semaphoreFiles_.At(position);
  const bool closed = file != nullptr && file->Close();
  if (closed) {
    forget_lock(*file);
    semaphoreFiles_.RemoveAt(position);
    lockedNames_.RemoveAt(position);
  }
  return closed;
}
