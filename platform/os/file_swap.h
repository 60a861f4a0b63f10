#pragma once
// The all-or-nothing replacement of several files at once: the one way the program swaps a set
// of files (a model's tables at a commit, a table's data and memo files at a pack, a table's
// files at a restructure).
//
// The steps:
//   1. The caller stages every new file completely (in the target's folder or a sub-folder).
//   2. swap_files flushes the staged files and writes a journal naming each step, durably; from
//      the moment the journal has its name the swap counts as made.
//   3. Each staged file is renamed over its target (one atomic step per file), targets that the
//      new set has no file for are removed, leftovers named in the journal are removed.
//   4. The journal is removed.
// A crash before step 2 leaves the old files as they were (staged leftovers at most); a crash
// after it leaves a journal that the next opener completes with recover_file_swap. Completing is
// safe to repeat: a step whose staged file is gone has been done.
//
// The journal lies in a folder that holds every path it names: paths are stored relative to it,
// without "..", so a journal cannot reach outside its folder. Paths are native.

#include <cstdint>
#include <string>
#include <vector>

// One step of a swap.
struct tFileSwapStep {
  enum tKind : char { kReplace = 'R', kRemove = 'D', kCleanUp = 'C' };
  tKind kind;
  std::string from;  // kReplace: the staged file; kCleanUp: a leftover file or folder to remove
  std::string to;    // kReplace, kRemove: the target
};

// The planned steps, in the order they are taken (replacements and removals first, clean-ups
// last, whatever order they were added in).
class tFileSwapPlan {
 public:
  void Replace(std::string staged, std::string target);
  void Remove(std::string target);
  void CleanUp(std::string leftover);
  const std::vector<tFileSwapStep>& Steps() const { return steps_; }
  bool Empty() const { return steps_.empty(); }

 private:
  std::vector<tFileSwapStep> steps_;
};

// Points a test can stop a swap at: the hook gets the point and a running number (the caller's
// for kFileSwapStaged, 0 once the journal is written, the step's number after each step).
enum tFileSwapPoint : int32_t { kFileSwapStaged = 1, kFileSwapJournalWritten = 2, kFileSwapStepDone = 3 };
using tFileSwapFaultHook = void (*)(int32_t point, int32_t number);
void set_file_swap_fault_hook(tFileSwapFaultHook hook);
void file_swap_fault_point(int32_t point, int32_t number);

// The result of a swap.
enum class tFileSwapResult {
  kDone,        // the new files are in place, the journal is gone
  kNotStarted,  // the journal could not be written: the old files are as they were
  kPending,     // the journal is written but a step failed: the next recover_file_swap completes it
};

// Writes the journal (every staged file flushed first) and takes its steps.
tFileSwapResult swap_files(const std::string& journal, const tFileSwapPlan& plan);
// Writes the journal only; the swap counts as made once this returns true.
bool write_file_swap_journal(const std::string& journal, const tFileSwapPlan& plan);
// Takes the steps of a complete journal and removes it; false when it is unreadable or a step fails.
bool apply_file_swap_journal(const std::string& journal);

// What recover_file_swap found and did.
enum class tFileSwapRecovery { kNone, kCompleted, kFailed };
// Completes the swap of a journal left by a crash. kFailed: the journal is damaged or a step
// failed; the files must not be used as they are (the journal stays for a later attempt).
tFileSwapRecovery recover_file_swap(const std::string& journal);
bool file_swap_pending(const std::string& journal);
