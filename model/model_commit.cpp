#include "model/model_commit.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "foundation/file_name.h"
#include "platform/os/durable_file.h"
#include "platform/os/path.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kJournalHeader = "DALVO-SAVE 1";
constexpr const char* kJournalEnd = "END";

tCommitFaultHook faultHook = nullptr;

fs::path native_folder(const tStr& folder) {
  return fs::path(resolve_path(folder.Str()));
}

// Flushes a file or folder to disk; false when it cannot be opened or synced.
bool sync_path(const fs::path& path, bool folder) {
  return folder ? sync_folder(path.string()) : sync_file(path.string());
}

// The file names a complete journal lists; false when there is none or it is incomplete.
bool read_journal(const fs::path& journal, std::vector<std::string>& names) {
  std::ifstream in(journal);
  if (!in) return false;
  std::string line;
  if (!std::getline(in, line) || line != kJournalHeader) return false;
  while (std::getline(in, line)) {
    if (line == kJournalEnd) return true;
    if (line.empty() || !is_safe_file_name(line)) return false;
    names.push_back(line);
  }
  return false;
}

// Removes entries of the folder whose name equals the name only without regard to case, so the
// case-insensitive lookup of the file layer cannot find an old copy beside the new one.
void remove_case_twins(const fs::path& folder, const std::string& name) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string other = entry.path().filename().string();
    if (other != name && same_name_nocase(other, name)) fs::remove(entry.path(), error);
  }
}

}  // namespace

void set_commit_fault_hook(tCommitFaultHook hook) {
  faultHook = hook;
}

void commit_fault_point(int32_t point, int32_t number) {
  if (faultHook != nullptr) faultHook(point, number);
}

tTmpStr begin_commit_staging(const tStr& modelFolder) {
  const fs::path staging = native_folder(modelFolder) / kCommitStagingFolder;
  std::error_code error;
  fs::remove_all(staging, error);
  if (error || !fs::create_directory(staging, error) || error) return tTmpStr();
  return tTmpStr(staging.string().c_str());
}

bool write_commit_journal(const tStr& modelFolder) {
  const fs::path folder = native_folder(modelFolder);
  const fs::path staging = folder / kCommitStagingFolder;
  const fs::path temporary = folder / (std::string(kCommitJournalName) + ".TMP");
  std::error_code error;
  {
    std::ofstream out(temporary, std::ios::trunc);
    if (!out) return false;
    out << kJournalHeader << '\n';
    for (const fs::directory_entry& entry : fs::directory_iterator(staging, error)) {
      if (!entry.is_regular_file(error)) continue;
      out << entry.path().filename().string() << '\n';
      // The staged copies must be on disk before the journal makes them the model.
      if (!sync_path(entry.path(), false)) return false;
    }
    out << kJournalEnd << '\n';
    out.flush();
    if (!out || error) return false;
  }
  if (!sync_path(temporary, false) || !sync_path(staging, true)) return false;
  if (::rename(temporary.c_str(), (folder / kCommitJournalName).c_str()) != 0) return false;
  return sync_path(folder, true);
}

bool apply_commit_journal(const tStr& modelFolder) {
  const fs::path folder = native_folder(modelFolder);
  const fs::path staging = folder / kCommitStagingFolder;
  const fs::path journal = folder / kCommitJournalName;
  std::vector<std::string> names;
  if (!read_journal(journal, names)) return false;
  std::error_code error;
  int32_t number = 0;
  for (const std::string& name : names) {
    const fs::path staged = staging / name;
    if (fs::exists(staged, error)) {
      remove_case_twins(folder, name);
      // rename replaces the old file in one step.
      if (::rename(staged.c_str(), (folder / name).c_str()) != 0) return false;
    }
    commit_fault_point(kCommitFileSwapped, ++number);
  }
  if (!sync_path(folder, true)) return false;
  fs::remove_all(staging, error);
  if (error) return false;
  fs::remove(journal, error);
  if (error) return false;
  sync_path(folder, true);
  return true;
}

void abandon_commit_staging(const tStr& modelFolder) {
  const fs::path folder = native_folder(modelFolder);
  std::error_code error;
  fs::remove_all(folder / kCommitStagingFolder, error);
  fs::remove(folder / (std::string(kCommitJournalName) + ".TMP"), error);
}

bool folder_holds_model(const tStr& modelFolder) {
  return tFileName(tString(modelFolder).WithBackslash().Concat("DDGLB.DBF")).FileExists();
}

bool has_pending_commit(const tStr& modelFolder) {
  const fs::path folder = native_folder(modelFolder);
  std::error_code error;
  return fs::exists(folder / kCommitJournalName, error) || fs::exists(folder / kCommitStagingFolder, error);
}

tCommitRecovery recover_commit(const tStr& modelFolder) {
  if (!has_pending_commit(modelFolder)) return tCommitRecovery::kNone;
  const fs::path journal = native_folder(modelFolder) / kCommitJournalName;
  std::error_code error;
  if (fs::exists(journal, error)) {
    std::vector<std::string> names;
    if (!read_journal(journal, names)) {
      // A journal gets its name only once complete; an unreadable one cannot be trusted either way.
      return tCommitRecovery::kFailed;
    }
    return apply_commit_journal(modelFolder) ? tCommitRecovery::kCompleted : tCommitRecovery::kFailed;
  }
  abandon_commit_staging(modelFolder);
  return has_pending_commit(modelFolder) ? tCommitRecovery::kFailed : tCommitRecovery::kRolledBack;
}
