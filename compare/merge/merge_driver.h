#pragma once
// The merge of the actions chosen in the comparison into the two compared models: the passes
// over the compared objects in their fixed order (additions and modifications, then deletions,
// then the deferred lists), each object handed to the routine of its kind, with the user's stop
// between objects. Before anything changes, both models' working tables are copied to a snapshot
// beside their work folders, so that a stop the user wants undone, or a failure, puts both models
// back as they were. After every run both models' tables are flushed and read back; a write that
// failed is a failure like any other. A finished merge cannot be undone: its snapshots are left
// until the next merge or the models' next save, for nothing but a rescue by hand. Every log line
// also goes to a file beside each changed model's folder.
//
// Owner: the compare dialog's Update makes a driver over its comparison and runs it once; the
// comparison, the window and the routines are borrowed and outlive the run. Headless: the window
// and the questions are reached through tMergeWindowHost, which the GUI implements.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "compare/merge/merge_lookup.h"
#include "foundation/string.h"
#include "model/model_snapshot.h"

class tModelCompare;
class tModelCompareObject;

// The merge window and the questions as the driver sees them.
class tMergeWindowHost : public tMergeLog {
 public:
  // The closing line (blue in the window).
  virtual void WriteClosing(const tStr& line) = 0;
  // The stop poll between objects: true when the user asked to stop (Escape, Cancel, or the
  // window's close box, which the GUI turns into a stop while a merge runs).
  virtual bool CheckBreak() = 0;
  // A yes/no question by its text; Yes is the default.
  virtual bool AskYesNo(const tStr& question) = 0;
  // Told true before the first change and false after the last: while true the window is kept
  // alive and the crash path offers no save of the two models.
  virtual void SetMergeRunning(bool running) = 0;
};

// The per-kind merges. A routine reports a refused change as a red line and returns; a failure
// that leaves a model in doubt (a table that could not be written ...) is thrown, and the driver
// reverts both models. An empty routine passes its objects over.
struct tMergeRoutines {
  using tRoutine = std::function<void(tModelCompareObject* object)>;
  tRoutine modelAttributes;
  tRoutine dbc;
  tRoutine tableSpace;  // "Storage" and "Table Space"
  tRoutine check;       // "Rule" and "Default"
  tRoutine sequence;
  tRoutine connection;
  tRoutine domain;
  tRoutine userType;
  tRoutine entity;
  tRoutine procedure;
  // The deferred lists' routines.
  tRoutine domainDeletion;
  tRoutine userTypeDeletion;
  tRoutine element;
  tRoutine keyChange;
  tRoutine relationship;
  tRoutine index;
  tRoutine view;
  // The compared model's pending indexes rebuilt (its agent's work).
  std::function<void()> updatePendingIndexes;
  // Once after every other change of the merge (the model's database system last).
  std::function<void()> finish;
};

enum class tMergeOutcome : int32_t {
  kCompleted,       // every pass ran
  kStopped,         // the user stopped and kept the changes made so far
  kReverted,        // the user stopped and had the changes undone
  kFailedReverted,  // a failure; both models were put back
  kFailed,          // a failure, and a model could not be put back (its snapshot is kept)
  kNotStarted,      // the snapshots could not be taken; nothing changed
};

class tMergeDriver {
 public:
  tMergeDriver(tModelCompare* compare, tMergeWindowHost* window, tMergeRoutines routines);
  ~tMergeDriver();
  tMergeDriver(const tMergeDriver&) = delete;
  tMergeDriver& operator=(const tMergeDriver&) = delete;

  // The routines may be set after construction, since they are built over Log().
  void SetRoutines(tMergeRoutines routines) { routines_ = std::move(routines); }
  tMergeOutcome Run();
  // Where the per-kind merges write: the window, the log files, and the run's error state.
  tMergeLog* Log() const;

  // Every line written in this run, in order (also in the log files).
  const std::vector<std::string>& Lines() const { return lines_; }
  bool HadErrors() const { return errors_; }
  tModelSnapshot* CurrentSnapshot() const { return currentSnapshot_.get(); }
  tModelSnapshot* ComparedSnapshot() const { return comparedSnapshot_.get(); }
  // The log file beside a model's folder ("<model folder>.merge.log").
  static tTmpStr LogFileFor(const tStr& modelFolder);

 private:
  class tLogTee;
  // False when the user confirmed a stop.
  bool CategoryPass(int32_t pass);
  void WorkOff(int32_t list, const tMergeRoutines::tRoutine& routine);
  void Dispatch(tModelCompareObject* object, bool deleting);
  bool Revert();
  // Both models' tables flushed and read end to end; a red line for each that fails.
  bool TablesWritten();
  void CheckIntegrity();
  void WriteLogFiles() const;

  tModelCompare* compare_ = nullptr;
  tMergeWindowHost* window_ = nullptr;
  tMergeRoutines routines_;
  std::unique_ptr<tLogTee> log_;
  std::unique_ptr<tModelSnapshot> currentSnapshot_;
  std::unique_ptr<tModelSnapshot> comparedSnapshot_;
  std::vector<std::string> lines_;
  bool errors_ = false;
};
