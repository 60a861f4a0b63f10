#include "model/dict_table.h"

#include "foundation/code_base.h"
#include "foundation/file.h"
#include "foundation/file_name.h"
#include "foundation/structure_descr.h"
#include "foundation/table_descr.h"
#include "gui/text/res_str.h"
#include "resources/res_ids.h"

namespace {

// Sets the engine's lock-attempt count for a scope.
class tLockAttempts {
 public:
  explicit tLockAttempts(int32_t attempts) {
    tCodeBase::Instance()->Init();
    context_ = tCodeBase::Instance()->Context();
    if (context_ != nullptr) {
      saved_ = context_->lockAttempts;
      context_->lockAttempts = attempts;
    }
  }
  ~tLockAttempts() {
    if (context_ != nullptr) context_->lockAttempts = saved_;
  }
  tLockAttempts(const tLockAttempts&) = delete;
  tLockAttempts& operator=(const tLockAttempts&) = delete;

 private:
  tXbContext* context_ = nullptr;
  int32_t saved_ = 1;
};

tTmpStr join(const tStr& folder, const tStr& name) {
  return tString(folder).WithBackslash().Concat(name);
}

}  // namespace

bool has_data_only_marker(const tStr& folder) {
  // The marker is written "SEMSAVE." (a name without extension); take it with or without its dot.
  tString marker = tResStr(IDS_SEMSAVE_MARKER);
  if (marker.IsEmpty()) marker = "SEMSAVE.";
  if (tFileName(join(folder, marker)).FileExists()) return true;
  if (marker.Length() > 1 && marker.Str()[marker.Length() - 1] == '.') {
    return tFileName(join(folder, tString(marker.Left(marker.Length() - 1)))).FileExists();
  }
  return false;
}

tDictTable::tDictTable(const tStr& folder, const tStr& name) : path_(join(folder, name)) {}

tDictTable::tDictTable(const tStr& folder, const tStr& name, tFieldsDescr* fields, tIndexesDescr* tags)
    : inWorkFolder(true), modified(true), path_(join(folder, name)) {
  tLockAttempts oneAttempt(1);
  descr_ = new tTableDescr(path_, fields, tags);
  descr_->AddRef();
}

tDictTable::~tDictTable() {
  CloseDescr();
}

tTmpStr tDictTable::Name() const {
  return tFileName(path_).GetName();
}

tTableDescr* tDictTable::GetDescr() {
  if (descr_ == nullptr) {
    descr_ = new tTableDescr(path_, true, true);
    descr_->AddRef();
  }
  return descr_;
}

void tDictTable::CloseDescr() {
  if (descr_ != nullptr) descr_->Release();
  descr_ = nullptr;
}

bool tDictTable::CopyToWorkFolder(const tStr& workFolder) {
  CloseDescr();
  // The model folder's files are only read here. The table is opened without its index (the
  // engine rebuilds an index whose keys disagree with the records where it lies) and read whole
  // first: a model opened without rows it lost would be saved over the folder's own files at the
  // next commit.
  tRef<tTableDescr> source(new tTableDescr(path_, false, false));
  tStringList names;
  const bool whole = source->Open(false) && source->VerifyFiles() && source->GetFileNames(names, true);
  const bool closed = source->Close();
  last_error().Take();
  if (!whole || !closed) return false;
  // The production index goes along as it is; the layout check rebuilds one it cannot read.
  tFileName indexFile(source->DbfName());
  indexFile.SetExt("CDX", true);
  if (!has_data_only_marker(tFileName(path_).GetPath()) && indexFile.FileExists())
    names.Add(tString(indexFile));
  tStringIter files(&names);
  while (tStringX* name = files.Next()) {
    tFile file(*name);
    if (!file.CopyTo(join(workFolder, tFileName(tString(*name)).GetFileName()))) return false;
  }
  path_ = join(workFolder, Name());
  inWorkFolder = true;
  return true;
}

bool tDictTable::CopyBack(const tStr& folder) {
  tTableDescr* descr = GetDescr();
  if (!descr->CopyFiles(folder, false)) {
    modified = true;
    return false;
  }
  modified = false;
  return descr->Open(true);
}
