#include "model/dict_table.h"

#include "foundation/code_base.h"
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
  tRef<tTableDescr> source(new tTableDescr(path_, true, true));
  if (!source->IsOpen()) {
    last_error().Take();
    if (!source->Open(false)) {
      last_error().Take();
      return false;
    }
  }
  const bool dataOnly = has_data_only_marker(tFileName(path_).GetPath());
  const bool copied = source->CopyFiles(workFolder, dataOnly);
  if (copied) {
    path_ = join(workFolder, Name());
    inWorkFolder = true;
  }
  last_error().Take();
  return copied;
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
