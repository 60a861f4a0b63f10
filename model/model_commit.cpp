#include "model/model_commit.h"

#include <filesystem>
#include <system_error>

#include "foundation/file_name.h"
#include "platform/os/durable_file.h"
#include "platform/os/file_swap.h"
#include "platform/os/path.h"

namespace {

namespace fs = std::filesystem;

fs::path native_folder(const tStr& folder) {
  return fs::path(resolve_path(folder.Str()));
}

std::string journal_path(const tStr& modelFolder) {
  return (native_folder(modelFolder) / kCommitJournalName).string();
}

}  // namespace

void set_commit_fault_hook(tCommitFaultHook hook) {
  set_file_swap_fault_hook(hook);
}

void commit_fault_point(int32_t point, int32_t number) {
  file_swap_fault_point(point, number);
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
  tFileSwapPlan plan;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(staging, error)) {
    if (!entry.is_regular_file(error)) continue;
    plan.Replace(entry.path().string(), (folder / entry.path().filename()).string());
  }
  if (error) return false;
  plan.CleanUp(staging.string());
  return write_file_swap_journal(journal_path(modelFolder), plan);
}

bool apply_commit_journal(const tStr& modelFolder) {
  if (!apply_file_swap_journal(journal_path(modelFolder))) return false;
  // A journal names its clean-ups; the staging folder goes in any case once the swap is made.
  abandon_commit_staging(modelFolder);
  return true;
}

void abandon_commit_staging(const tStr& modelFolder) {
  std::error_code error;
  fs::remove_all(native_folder(modelFolder) / kCommitStagingFolder, error);
}

bool folder_holds_model(const tStr& modelFolder) {
  return tFileName(tString(modelFolder).WithBackslash().Concat("DDGLB.DBF")).FileExists();
}

bool has_pending_commit(const tStr& modelFolder) {
  std::error_code error;
  return file_swap_pending(journal_path(modelFolder)) ||
         fs::exists(native_folder(modelFolder) / kCommitStagingFolder, error);
}

tCommitRecovery recover_commit(const tStr& modelFolder) {
  // Staging files of writes and copies that a killed program left (the journal's own among
  // them) are dropped first: none of them ever became a file of the model.
  remove_staging_leftovers(native_folder(modelFolder).string());
  if (!has_pending_commit(modelFolder)) return tCommitRecovery::kNone;
  switch (recover_file_swap(journal_path(modelFolder))) {
    case tFileSwapRecovery::kCompleted:
      abandon_commit_staging(modelFolder);
      return tCommitRecovery::kCompleted;
    case tFileSwapRecovery::kFailed:
      // A journal gets its name only once complete; an unreadable one cannot be trusted either way.
      return tCommitRecovery::kFailed;
    case tFileSwapRecovery::kNone:
      break;
  }
  // Staged copies without a journal never became the model.
  abandon_commit_staging(modelFolder);
  return has_pending_commit(modelFolder) ? tCommitRecovery::kFailed : tCommitRecovery::kRolledBack;
}
