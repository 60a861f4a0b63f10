#pragma once
// A copy of one model's working tables taken before an operation that rewrites the model (a
// merge), so that a stopped or failed run can put the model back exactly as it was. The copy
// lives in a folder beside the model's work folder (its name with kModelSnapshotSuffix); it is
// replaced at the next such run and dropped when the model is saved or closed. While the run
// goes on the folder holds a marker: a program that ends in the middle of it leaves the marker,
// and the next start puts the snapshot back before the work folder is kept for a rescue, so that
// a half-done run is never offered as the user's work. Headless.
//
// Owner: the operation holds one per changed model for as long as the run may be undone; the
// model is borrowed and must stay open while the snapshot is used.

#include "foundation/string.h"

class tDataModel;

inline constexpr const char* kModelSnapshotSuffix = ".merge";
// The marker of a run that has not ended, inside the snapshot folder.
inline constexpr const char* kModelSnapshotRunning = "~RUNNING";

class tModelSnapshot {
 public:
  explicit tModelSnapshot(tDataModel* model) : model_(model) {}
  tModelSnapshot(const tModelSnapshot&) = delete;
  tModelSnapshot& operator=(const tModelSnapshot&) = delete;

  // Writes every working table of the model to its files and copies them into the snapshot
  // folder (emptied first), marked as a run that has not ended. False when any table could not
  // be written or copied: the run must then not start, since it could not be undone.
  bool Take();
  // The run ended (finished, stopped or put back): the marker goes; the copy stays until the
  // model's next save or run (no command puts it back: it is there for a rescue by hand).
  void Settle();
  // Copies the snapshot's files back over the work folder's and reopens the tables; the model's
  // caches are emptied so that nothing read before is used again. False when a file could not be
  // put back (the snapshot is kept then, for the user to recover by hand).
  bool Restore();
  // Removes the snapshot folder.
  void Discard();
  // Every working table flushed and read end to end; false at the first that cannot be written
  // or is damaged.
  bool CheckTables() const;

  bool IsTaken() const { return taken_; }
  const tString& Folder() const { return folder_; }
  // The snapshot folder of a work folder.
  static tTmpStr FolderFor(const tStr& workFolder);
  // Drops the snapshot of a work folder, if there is one (the model was saved or closed).
  static void DiscardFor(const tStr& workFolder);
  // For a work folder left by a program that ended in the middle of a run: puts the snapshot's
  // files back over the folder's and drops the snapshot. True when it did; false when there was
  // no unfinished run or a file could not be put back (the snapshot is kept then).
  static bool RestoreInterrupted(const tStr& workFolder);

  // The same for the folder of a closed model, which a repair works on in place: every file of
  // its tables (data, memo and index files) copied into FolderFor(folder), marked as a run that
  // has not ended. False when a file could not be copied (the copy is removed then).
  static bool TakeOfFolder(const tStr& modelFolder);
  // Puts the copied files back over the folder's, removes the table files the run made, and
  // drops the copy; with onlyUnfinished, only when the marker says the run never ended. True
  // when it did; false when there was nothing to put back or a file could not be put back (the
  // copy is kept then).
  static bool RestoreFolder(const tStr& modelFolder, bool onlyUnfinished);
  // The run on the folder ended: the marker goes, the copy stays until it is put back or dropped
  // (DiscardFor).
  static void SettleFolder(const tStr& modelFolder);

 private:
  tDataModel* model_ = nullptr;
  tString folder_;
  bool taken_ = false;
};
