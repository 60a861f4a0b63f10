#pragma once
// The all-or-nothing swap of a model folder's table files, on the program's one multi-file swap
// (platform/os/file_swap.h): the new files are staged in a sub-folder, a journal naming them is
// written, and the staged files are renamed over the old ones. The next open of the model
// completes a swap whose journal exists and drops a staging folder whose journal was never
// written, so the folder never holds a mix of old and new tables.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/string.h"
#include "platform/os/file_swap.h"

// Names inside the model folder.
inline constexpr const char* kCommitStagingFolder = "~DVSAVE.NEW";
inline constexpr const char* kCommitJournalName = "~DVSAVE.JNL";

// Points of a commit a test can stop the program at (the hook is called with the point and a
// running number: the table index while staging, the file number while swapping).
// These are the swap's own points, so one hook sees a commit and every other swap alike.
enum tCommitPoint : int32_t {
  kCommitStaged = kFileSwapStaged,
  kCommitJournalWritten = kFileSwapJournalWritten,
  kCommitFileSwapped = kFileSwapStepDone
};
using tCommitFaultHook = tFileSwapFaultHook;
void set_commit_fault_hook(tCommitFaultHook hook);
void commit_fault_point(int32_t point, int32_t number);

// What recover_commit found and did.
enum class tCommitRecovery { kNone, kRolledBack, kCompleted, kFailed };

// An empty staging folder in the model folder (a leftover one removed first); "" on failure.
// Only to be called by the holder of the model's lock.
tTmpStr begin_commit_staging(const tStr& modelFolder);
// Writes the journal naming every file of the staging folder (flushed to disk before it gets its
// name): from then on the commit counts as made. False when it cannot be written.
bool write_commit_journal(const tStr& modelFolder);
// Moves the journal's files from the staging folder into the model folder, then removes the
// staging folder and the journal. Safe to repeat after a crash half way.
bool apply_commit_journal(const tStr& modelFolder);
// Drops the staging folder of a commit that never wrote its journal.
void abandon_commit_staging(const tStr& modelFolder);
// True when the folder holds a model's tables (its settings table).
bool folder_holds_model(const tStr& modelFolder);
// True when the folder holds a staging folder or a journal of an unfinished commit.
bool has_pending_commit(const tStr& modelFolder);
// Completes or rolls back an unfinished commit of the folder, after removing the staging files
// that killed writes and copies left in it (durable_file.h).
tCommitRecovery recover_commit(const tStr& modelFolder);
