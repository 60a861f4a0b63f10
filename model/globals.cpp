#include "model/globals.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "dictionary/notices/meta_dict_tables.h"
#include "dictionary/notices/open_models.h"
#include "foundation/file.h"
#include "foundation/file_name.h"
#include "foundation/file_search.h"
#include "foundation/table_descr.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "model/model_commit.h"
#include "model/model_repair.h"
#include "model/model_snapshot.h"
#include "platform/os/durable_file.h"
#include "platform/os/file_lock.h"
#include "platform/os/file_ops.h"
#include "platform/os/path.h"
#include "platform/text/text_case.h"
#include "platform/text/utf8.h"
#include "resources/res_ids.h"

namespace {

tGlobals* publishedGlobals = nullptr;

// Next code point of a UTF-8 text at pos (a stray byte counts as itself).
char32_t next_code_point(const tStr& text, std::size_t& pos) {
  const std::string_view view(text.Str());
  char32_t codePoint = 0;
  const std::size_t used = utf8_decode(view, pos, codePoint);
  if (used == 0) {
    codePoint = static_cast<unsigned char>(view[pos]);
    pos += 1;
  } else {
    pos += used;
  }
  return codePoint;
}

namespace fs = std::filesystem;

std::string native_without_slash(const tStr& folder) {
  std::string path = resolve_path(folder.Str());
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The model folder a work folder's owner file names; "" when it has none.
std::string owner_of(const std::string& workFolder) {
  std::ifstream input(workFolder + "/" + tGlobals::kWorkFolderOwnerName, std::ios::binary);
  std::string owner;
  std::getline(input, owner);
  return owner;
}

bool is_own_file_of_work_folder(const std::string& name) {
  return name == tGlobals::kWorkFolderLockName || name == tGlobals::kWorkFolderOwnerName;
}

// The first free rescue name of a work folder, its native path; "" when none of ten is free.
std::string free_rescue_name(const std::string& workFolder) {
  for (int attempt = 1; attempt <= 9; ++attempt) {
    std::string name = workFolder + tGlobals::kRescueSuffix;
    if (attempt > 1) name += std::to_string(attempt);
    std::error_code error;
    if (!fs::exists(fs::symlink_status(name, error))) return name;
  }
  return std::string();
}

constexpr uint32_t kRescueNotWhole = 38698;  // "The kept working copy %s cannot be restored ... not whole."

// The first table of the folder that does not read end to end (its name), or "".
std::string first_broken_table(const std::string& folder) {
  std::error_code error;
  std::vector<std::string> tables;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const fs::path name = entry.path().filename();
    if (entry.is_regular_file(error) && tString(name.extension().string().c_str()).Upper() == tStr(".DBF"))
      tables.push_back(name.stem().string());
  }
  std::sort(tables.begin(), tables.end());
  for (const std::string& table : tables) {
    tRef<tTableDescr> descr(new tTableDescr(tString((folder + "/" + table).c_str()), true, true));
    const bool whole = descr->IsOpen() && descr->VerifyFiles();
    descr->Close();
    last_error().Take();
    if (!whole) return table;
  }
  return std::string();
}

}  // namespace

tGlobals* program_globals() {
  return publishedGlobals;
}
void set_program_globals(tGlobals* globals) {
  publishedGlobals = globals;
}

tGlobals::tGlobals(const tStr& dataFolder, const tStr& tempFolder)
    : dataFolder_(dataFolder), tempFolder_(tempFolder) {
  if (!dataFolder_.IsEmpty()) dataFolder_.AddBackslash();
}

tGlobals::~tGlobals() {
  ReleaseAgents();
}

void tGlobals::ReleaseAgents() {
  // The models-list agent goes first: its models still use the meta dictionary.
  if (modelsListAgent_ != nullptr) modelsListAgent_->Release();
  modelsListAgent_ = nullptr;
  if (metaDictAgent_ != nullptr) metaDictAgent_->Release();
  metaDictAgent_ = nullptr;
}

void tGlobals::SetAgents(tMetaDictTables* metaDictAgent, tOpenModels* modelsListAgent) {
  if (metaDictAgent != nullptr) metaDictAgent->AddRef();
  if (modelsListAgent != nullptr) modelsListAgent->AddRef();
  ReleaseAgents();
  metaDictAgent_ = metaDictAgent;
  modelsListAgent_ = modelsListAgent;
}

tTmpStr tGlobals::MakeWorkFolder(tFileLock* holder, const tStr& modelFolder) {
  tString base = tempFolder_.IsEmpty() ? dataFolder_ : tempFolder_;
  base.AddBackslash();
  for (int32_t number = 1; number <= kMaxWorkFolders; ++number) {
    const tString folder = format_string("%s~DVTMP%02d", base.Str(), number);
    // A folder of that name that holds a model (its lock file, or a commit of its own) is not a
    // leftover work folder: it is passed over and kept whole.
    if (HoldsModel(folder)) continue;
    if (!IsFolderInUse(folder)) {
      // The working copy of a program that ended without saving it is kept for its model's next
      // open; one that holds nothing unsaved is cleared.
      const std::string native = native_without_slash(folder);
      const std::string owner = owner_of(native);
      // A run that rewrote the model and never ended is undone first: its half is no one's work.
      tModelSnapshot::RestoreInterrupted(folder);
      if (!owner.empty() && HoldsUnsavedWork(folder, tString(owner.c_str()))) {
        const std::string rescue = free_rescue_name(native);
        if (rescue.empty() || ::rename(native.c_str(), rescue.c_str()) != 0) continue;
      } else {
        remove_dir_tree(folder);
      }
      tModelSnapshot::DiscardFor(folder);
    }
    if (!tFileName::CreateDirTree(folder)) continue;
    if (holder != nullptr) {
      const tString lockName = tString(folder).WithBackslash().Concat(kWorkFolderLockName);
      if (holder->Lock(lockName.Str(), true) != tFileLock::tResult::kLocked) continue;
    }
    if (!modelFolder.IsEmpty()) {
      const std::string ownerPath = native_without_slash(folder) + "/" + kWorkFolderOwnerName;
      if (!write_file_durably(ownerPath, native_without_slash(modelFolder) + "\n")) {
        if (holder != nullptr) holder->Unlock();
        remove_dir_tree(folder);
        continue;
      }
    }
    return folder;
  }
  return tTmpStr();
}

bool tGlobals::HoldsUnsavedWork(const tStr& workFolder, const tStr& modelFolder) {
  const std::string work = native_without_slash(workFolder);
  const std::string model = native_without_slash(modelFolder);
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(work, error)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file(error) || is_own_file_of_work_folder(name)) continue;
    struct stat copy {};
    struct stat saved {};
    if (::stat(entry.path().c_str(), &copy) != 0) continue;
    if (::stat(resolve_path(model + "/" + name).c_str(), &saved) != 0) return true;
    if (copy.st_size != saved.st_size || copy.st_mtim.tv_sec != saved.st_mtim.tv_sec ||
        copy.st_mtim.tv_nsec != saved.st_mtim.tv_nsec)
      return true;
  }
  return false;
}

std::vector<tString> tGlobals::FindRescuedWork(const tStr& modelFolder) {
  std::vector<tString> found;
  tString base = tempFolder_.IsEmpty() ? dataFolder_ : tempFolder_;
  if (base.IsEmpty()) return found;
  const std::string model = native_without_slash(modelFolder);
  const std::string prefix = std::string(kReservedFolderPrefix) + "TMP";
  std::error_code error;
  std::vector<std::string> candidates;
  std::vector<fs::path> folders;
  for (const fs::directory_entry& entry : fs::directory_iterator(native_without_slash(base), error)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_directory(error) && tString(name.c_str()).Upper().Find(tStr(prefix.c_str())) == 0)
      folders.push_back(entry.path());
  }
  for (const fs::path& folder : folders) {
    const fs::directory_entry entry(folder, error);
    const std::string name = entry.path().filename().string();
    if (owner_of(entry.path().string()) != model) continue;
    if (name.find(kRescueSuffix) != std::string::npos) {
      candidates.push_back(entry.path().string());
      continue;
    }
    tModelSnapshot::RestoreInterrupted(tString(entry.path().string().c_str()));
    // The work folder of a program killed without a word, which nobody uses any more: kept the
    // way the crash handler keeps one, when it holds unsaved work.
    const tString work(entry.path().string().c_str());
    if (IsFolderInUse(work) || !HoldsUnsavedWork(work, modelFolder)) continue;
    const std::string rescue = free_rescue_name(entry.path().string());
    if (!rescue.empty() && ::rename(entry.path().c_str(), rescue.c_str()) == 0) candidates.push_back(rescue);
  }
  std::sort(candidates.begin(), candidates.end());
  for (const std::string& rescue : candidates) {
    // The crash path keeps an unfinished run's snapshot beside the rescued folder.
    tModelSnapshot::RestoreInterrupted(tString(rescue.c_str()));
    tModelSnapshot::DiscardFor(tString(rescue.c_str()));
    if (HoldsUnsavedWork(tString(rescue.c_str()), modelFolder))
      found.push_back(tString(rescue.c_str()));
    else
      remove_dir_tree(tString(rescue.c_str()));
  }
  return found;
}

bool tGlobals::OfferRescuedWork(const tStr& modelFolder, const tStr& modelName) {
  bool restored = true;
  for (const tString& rescue : FindRescuedWork(modelFolder)) {
    tString question;
    format_res_string(question, IDS_RESCUED_WORK_QUESTION, modelName.Str(), rescue.Str());
    // No is the default: a key pressed by habit must not put unsaved work over the saved model.
    const int32_t answer =
        show_message_box(nullptr, MB_YESNOCANCEL, 2, MB_ICONQUESTION, tStr("Dalvo"), "%s", question.Str());
    if (answer == IDYES) {
      std::string broken;
      if (!RestoreRescuedWork(rescue, modelFolder, &broken)) {
        tString message;
        if (broken.empty())
          format_res_string(message, IDS_RESCUED_WORK_NOT_RESTORED, rescue.Str(), modelName.Str());
        else
          format_res_string(message, kRescueNotWhole, rescue.Str(), modelName.Str(), broken.c_str());
        show_warning_box(message);
        restored = false;
      }
    } else if (answer == IDNO) {
      remove_dir_tree(rescue);
    }
  }
  return restored;
}

bool tGlobals::RestoreRescuedWork(const tStr& rescue, const tStr& modelFolder, std::string* brokenTable) {
  const std::string from = native_without_slash(rescue);
  const std::string model = native_without_slash(modelFolder);
  const tString staging = begin_commit_staging(tString(model.c_str()));
  if (staging.IsEmpty()) return false;
  std::error_code error;
  bool ok = true;
  for (const fs::directory_entry& entry : fs::directory_iterator(from, error)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file(error) || is_own_file_of_work_folder(name)) continue;
    // The model's own spelling of the name, when it has the file, is the one replaced.
    const std::string target = fs::path(resolve_path(model + "/" + name)).filename().string();
    if (!copy_file(entry.path().string(), std::string(staging.Str()) + "/" + target, false)) {
      ok = false;
      break;
    }
  }
  // Only a whole working copy goes in: every table reads end to end, and the identifier
  // counters, which the settings record receives only at a save, count every identifier the
  // working tables use (else the next save would hand out identifiers that exist).
  const std::string broken = ok && !error ? first_broken_table(staging.Str()) : std::string();
  if (!broken.empty()) {
    abandon_commit_staging(tString(model.c_str()));
    if (brokenTable != nullptr) *brokenTable = broken;
    return false;
  }
  if (error || !ok || !tModelRepair::RaiseCounters(staging) ||
      !write_commit_journal(tString(model.c_str()))) {
    abandon_commit_staging(tString(model.c_str()));
    return false;
  }
  // From here the restore counts as made; a swap cut short is completed by the next open.
  if (!apply_commit_journal(tString(model.c_str()))) return false;
  remove_dir_tree(tString(from.c_str()));
  return true;
}

bool tGlobals::HoldsModel(const tStr& folder) {
  const tString withSeparator = tString(folder).WithBackslash();
  for (const char* name : {kModelLockName, kCommitJournalName, kCommitStagingFolder}) {
    const tFileName path(withSeparator.Concat(name));
    if (path.FileExists() || path.DirExists()) return true;
  }
  // Every work folder holds its lock file from the moment it is made; tables without one are a
  // model's own.
  if (tFileName(withSeparator.Concat(kWorkFolderLockName)).FileExists()) return false;
  tWildCard search(withSeparator.Concat("*.*"), 0);
  for (tTmpStr name = search.First(); !name.IsEmpty(); name = search.Next()) {
    if (tFileName(name).GetExt().Upper() == tStr(".DBF")) return true;
  }
  return false;
}

bool tGlobals::IsFolderInUse(const tStr& folder) {
  tWildCard search(tString(folder).WithBackslash().Concat("*.*"), 0);
  for (tTmpStr name = search.First(); !name.IsEmpty(); name = search.Next()) {
    if (tFileName(name).GetName().IsEmpty()) continue;
    tFile file(name);
    if (!file.Open(tFile::kRead)) return true;
    file.Close();
  }
  return false;
}

const char* const kSupportedDbms[] = {"JET",
                                      "ORACLE",
                                      "CLIPPER",
                                      "DBASE",
                                      "FOXPRO",
                                      "SQL SERVER",
                                      "SQL SERVER 7",
                                      "SQL SERVER 2000",
                                      "SQL SERVER 2005",
                                      "SQL ANYWHERE",
                                      "DBASE III",
                                      "INTERBASE",
                                      "INTERBASE 6 DIALECT 1",
                                      "INTERBASE 6 DIALECT 3",
                                      "INTERBASE (DIALECT 3)",
                                      "FIREBIRD",
                                      "FIREBIRD (DIALECT 3)",
                                      "INFORMIX",
                                      "DB2",
                                      "VFP",
                                      "SYBASE",
                                      "MYSQL",
                                      "MYSQL 5",
                                      "AS400",
                                      "MAXDB",
                                      nullptr};

bool is_supported_dbms(const tStr& name) {
  for (const char* const* entry = kSupportedDbms; *entry != nullptr; ++entry) {
    if (name == tStr(*entry)) return true;
  }
  return false;
}

bool is_valid_identifier(const tStr& name, bool blanksAllowed) {
  const tString text(name);
  if (text.Trim().IsEmpty()) return false;
  const std::size_t end = static_cast<std::size_t>(text.TrimRight().Length());
  std::size_t pos = 0;
  if (!is_char_alpha(next_code_point(text, pos))) return false;
  while (pos < end) {
    const char32_t codePoint = next_code_point(text, pos);
    if (is_char_alnum(codePoint) || codePoint == U'_' || (blanksAllowed && codePoint == U' ')) continue;
    return false;
  }
  return true;
}

bool has_none_of(const tStr& text, const tStr& characters) {
  const tString whole(text);
  const tSubStr trimmed = whole.Trim();
  if (trimmed.IsEmpty()) return false;
  const tString set(characters);
  for (int32_t pos = 0; pos < trimmed.Length(); ++pos) {
    if (set.FindChar(trimmed.Ptr()[pos]) >= 0) return false;
  }
  return true;
}

bool is_valid_model_name(const tStr& name) {
  const tString text(name);
  if (text.Trim().IsEmpty() || text.FindChar('.') >= 0) return false;
  // Names the program gives its own folders in the data folder (the work folders "~DVTMP01" ...)
  // are not model names: a model of that name would be taken for a leftover work folder.
  if (tString(tString(text.Trim()).Upper()).Find(tGlobals::kReservedFolderPrefix) == 0) return false;
  // The name becomes a folder name: no separators, drive colon or control characters.
  for (const char* cursor = text.Str(); *cursor != '\0'; ++cursor) {
    const unsigned char byte = static_cast<unsigned char>(*cursor);
    if (byte < 0x20 || byte == 0x7F || *cursor == '\\' || *cursor == '/' || *cursor == ':') return false;
  }
  return true;
}

bool is_folder_empty(const tStr& folder) {
  set_program_folder_current();
  tWildCard search(tString(folder).WithBackslash().Concat("*.*"), 0);
  return search.First().IsEmpty();
}

void set_program_folder_current() {
  tGlobals* globals = program_globals();
  if (globals == nullptr || globals->DataFolder().IsEmpty()) return;
  tString folder = globals->DataFolder();
  if (folder.Length() > 1) folder = tString(folder.Left(folder.Length() - 1));
  set_current_directory(folder.Str());
}
