#include "model/data_model_list.h"

#include "foundation/file_name.h"
#include "foundation/structure_descr.h"
#include "foundation/table_descr.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "model/globals.h"
#include "resources/res_ids.h"

namespace {

constexpr const char* kCatalogTag = "CATALOG";

tTmpStr normalized_name(const tStr& name) {
  return tString(tString(name).Trim()).Upper();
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
    row->PutField(folder, catalog_->FieldNumber("DIRECTORY"));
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
  const tString lockName = tString(GetModelFolder(name)).WithBackslash().Concat("semaphor");
  tRef<tFile> file(new tFile(lockName));
  if (!tFileName(lockName).FileExists()) {
    if (!file->Create()) return false;
    file->Close();
  }
  if (!file->Open(tFile::kRead)) return false;  // held by another copy of the program
  semaphoreFiles_.Add(file.Get());
  lockedNames_.Add(name);
  return true;
}

bool tDataModelList::Unlock(const tStr& name) {
  const int32_t position = lockedNames_.Find(name);
  if (position < 1) return false;
  tFile* file = semaphoreFiles_.At(position);
  const bool closed = file != nullptr && file->Close();
  if (closed) {
    semaphoreFiles_.RemoveAt(position);
    lockedNames_.RemoveAt(position);
  }
  return closed;
}
