#include "model/model_snapshot.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "foundation/collect.h"
#include "foundation/table_descr.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dict_table.h"
#include "platform/os/file_ops.h"
#include "platform/os/path.h"

namespace fs = std::filesystem;

namespace {

std::string trimmed_folder(const tStr& folder) {
  std::string text = native_path(folder.Str());
  while (text.size() > 1 && (text.back() == '/' || text.back() == '\\')) text.pop_back();
  return text;
}

// A file of a table: data, memo or index.
bool is_table_file(const fs::path& name) {
  const tString extension = tString(name.extension().string().c_str()).Upper();
  return extension == tStr(".DBF") || extension == tStr(".FPT") || extension == tStr(".CDX");
}

}  // namespace

tTmpStr tModelSnapshot::FolderFor(const tStr& workFolder) {
  return tTmpStr(tString((trimmed_folder(workFolder) + kModelSnapshotSuffix).c_str()));
}

bool tModelSnapshot::Take() {
  taken_ = false;
  tDataDict* dict = model_ != nullptr ? model_->GetDataDict() : nullptr;
  if (dict == nullptr) return false;
  folder_ = FolderFor(model_->GetWorkFolder());
  std::error_code error;
  const fs::path target(folder_.Str());
  fs::remove_all(target, error);
  if (!fs::create_directories(target, error)) return false;
  for (int32_t index = 0; index < kDictTableCount; ++index) {
    tDictTable* table = dict->GetTable(index);
    if (table == nullptr) continue;
    tTableDescr* descr = table->GetDescr();
    if (descr == nullptr) continue;
    const tString tag = descr->TagName();
    descr->Flush();
    // The copy leaves the table closed; it is reopened on its tag as the merge found it.
    const bool copied = descr->CopyFiles(tString(target.string().c_str()), false);
    if (descr->Open(true) && !tag.IsEmpty()) descr->SelectTag(tag);
    if (!copied) return false;
  }
  // The marker is written last: a snapshot without it is either settled or incomplete, and
  // neither is put back at the next start.
  std::ofstream marker(target / kModelSnapshotRunning, std::ios::trunc);
  if (!marker.good()) return false;
  marker.close();
  taken_ = true;
  return true;
}

void tModelSnapshot::Settle() {
  if (folder_.IsEmpty()) return;
  std::error_code error;
  fs::remove(fs::path(folder_.Str()) / kModelSnapshotRunning, error);
}

void tModelSnapshot::DiscardFor(const tStr& workFolder) {
  if (tString(workFolder).IsEmpty()) return;
  std::error_code error;
  fs::remove_all(fs::path(FolderFor(workFolder).Str()), error);
}

bool tModelSnapshot::RestoreInterrupted(const tStr& workFolder) {
  if (tString(workFolder).IsEmpty()) return false;
  const fs::path source(FolderFor(workFolder).Str());
  const fs::path work(trimmed_folder(workFolder));
  std::error_code error;
  if (!fs::exists(source / kModelSnapshotRunning, error) || !fs::is_directory(work, error)) return false;
  // The snapshot holds every file of the model's tables as they were before the run.
  std::vector<fs::path> saved;
  for (const fs::directory_entry& entry : fs::directory_iterator(source, error)) {
    if (entry.path().filename() != kModelSnapshotRunning) saved.push_back(entry.path().filename());
  }
  if (error) return false;
  for (const fs::path& name : saved) {
    // Times are kept too: a table the run never changed reads as unchanged again.
    if (!copy_file((source / name).string(), (work / name).string(), false)) return false;
  }
  fs::remove_all(source, error);
  return true;
}

bool tModelSnapshot::Restore() {
  if (!taken_) return false;
  tDataDict* dict = model_->GetDataDict();
  if (dict == nullptr) return false;
  const fs::path work(trimmed_folder(model_->GetWorkFolder()));
  const fs::path source(folder_.Str());
  // Nothing read from the changed tables may outlive the restore.
  model_->Cleanup();
  bool ok = true;
  for (int32_t index = 0; index < kDictTableCount; ++index) {
    tDictTable* table = dict->GetTable(index);
    tTableDescr* descr = table != nullptr ? table->GetDescr() : nullptr;
    if (descr == nullptr) continue;
    tStringList names;
    const bool named = descr->GetFileNames(names, false);
    const tString tag = descr->TagName();
    descr->Close();
    if (named) {
      tStringIter files(&names);
      while (tStringX* file = files.Next()) {
        const fs::path name = fs::path(resolve_path(file->Str())).filename();
        std::error_code error;
        if (fs::exists(source / name, error)) {
          if (!copy_file((source / name).string(), (work / name).string(), false)) ok = false;
        } else {
          // A file the merge created (a new memo or index) is not part of the old state.
          fs::remove(work / name, error);
        }
        if (error) ok = false;
      }
    } else {
      ok = false;
    }
    if (!descr->Open(true)) {
      ok = false;
    } else if (!tag.IsEmpty()) {
      descr->SelectTag(tag);
    }
  }
  return ok;
}

void tModelSnapshot::Discard() {
  if (!folder_.IsEmpty()) {
    std::error_code error;
    fs::remove_all(fs::path(folder_.Str()), error);
  }
  taken_ = false;
}

bool tModelSnapshot::CheckTables() const {
  tDataDict* dict = model_ != nullptr ? model_->GetDataDict() : nullptr;
  if (dict == nullptr) return false;
  for (int32_t index = 0; index < kDictTableCount; ++index) {
    tDictTable* table = dict->GetTable(index);
    tTableDescr* descr = table != nullptr ? table->GetDescr() : nullptr;
    if (descr == nullptr) continue;
    // What the run wrote may still be buffered: the files are read as they will be kept.
    if (!descr->Flush() || !descr->VerifyFiles()) return false;
  }
  return true;
}

bool tModelSnapshot::TakeOfFolder(const tStr& modelFolder) {
  const fs::path model(trimmed_folder(modelFolder));
  const fs::path target(FolderFor(modelFolder).Str());
  std::error_code error;
  fs::remove_all(target, error);
  if (!fs::create_directories(target, error)) return false;
  bool ok = true;
  for (const fs::directory_entry& entry : fs::directory_iterator(model, error)) {
    if (!entry.is_regular_file(error) || !is_table_file(entry.path().filename())) continue;
    if (!copy_file(entry.path().string(), (target / entry.path().filename()).string(), false)) ok = false;
  }
  if (error) ok = false;
  if (ok) {
    std::ofstream marker(target / kModelSnapshotRunning, std::ios::trunc);
    ok = marker.good();
  }
  if (!ok) fs::remove_all(target, error);
  return ok;
}

bool tModelSnapshot::RestoreFolder(const tStr& modelFolder, bool onlyUnfinished) {
  const fs::path model(trimmed_folder(modelFolder));
  const fs::path source(FolderFor(modelFolder).Str());
  std::error_code error;
  if (!fs::is_directory(source, error) || !fs::is_directory(model, error)) return false;
  if (onlyUnfinished && !fs::exists(source / kModelSnapshotRunning, error)) return false;
  std::vector<fs::path> saved;
  for (const fs::directory_entry& entry : fs::directory_iterator(source, error))
    if (entry.path().filename() != kModelSnapshotRunning) saved.push_back(entry.path().filename());
  if (error) return false;
  // A table file the run made (an index built again, a memo file put in place of a lost one) is
  // not part of the old state.
  std::vector<fs::path> made;
  for (const fs::directory_entry& entry : fs::directory_iterator(model, error)) {
    const fs::path name = entry.path().filename();
    if (entry.is_regular_file(error) && is_table_file(name) &&
        std::find(saved.begin(), saved.end(), name) == saved.end())
      made.push_back(name);
  }
  for (const fs::path& name : saved)
    if (!copy_file((source / name).string(), (model / name).string(), false)) return false;
  for (const fs::path& name : made) fs::remove(model / name, error);
  fs::remove_all(source, error);
  return true;
}

void tModelSnapshot::SettleFolder(const tStr& modelFolder) {
  std::error_code error;
  fs::remove(fs::path(FolderFor(modelFolder).Str()) / kModelSnapshotRunning, error);
}
