#pragma once
// tTemplateTableLock: the lock a dialog over the program-wide template tables holds for as long as
// it exists, so that copies of the program sharing the data folder never edit the same template
// table through the same dialog at once. The lock is an empty file in the data folder, held open
// without sharing (an exclusive advisory lock taken without waiting); a dialog that cannot get it
// works read-only and says nothing. The trigger elements dialog and the referential-integrity
// dialog of a relationship share one file; every other dialog has its own.

#include "foundation/string.h"
#include "platform/os/file_lock.h"

// Owner: the dialog, one member made in its constructor (after its controls, before its lists
// are filled) and destroyed with it. Invariant: IsWritable() is fixed at construction; a lock
// given up by another copy later does not make this one writable. The file is never deleted.
class tTemplateTableLock {
 public:
  // The lock files' names, one per dialog (the first shared with the referential-integrity
  // dialog of a relationship).
  static constexpr const char* kTriggerElements = "templsem";
  static constexpr const char* kTriggerTemplates = "trmplsem";
  static constexpr const char* kProcTemplates = "prtmpsem";
  static constexpr const char* kDdlElements = "ddlsem";

  // Takes the named lock in the data folder of program_globals() (no globals: the current
  // folder). The file is created empty when missing.
  explicit tTemplateTableLock(const char* lockName);
  // The same in a given folder ("" the current one).
  tTemplateTableLock(const tStr& folder, const char* lockName);
  tTemplateTableLock(const tTemplateTableLock&) = delete;
  tTemplateTableLock& operator=(const tTemplateTableLock&) = delete;
  // Lets go of the lock; the file stays.
  ~tTemplateTableLock() = default;

  // True when this dialog holds the lock and may write the tables.
  bool IsWritable() const { return lock_.IsLocked(); }
  // The lock file's full (Windows-shaped) name.
  const tString& GetPath() const { return path_; }

 private:
  tString path_;
  tFileLock lock_;
};

// The caption of a read-only dialog: the caption, a blank and the text "Read Only" in
// parentheses.
tTmpStr read_only_caption(const tStr& caption);
// The same text without the caption: " (Read Only)".
tTmpStr read_only_suffix();
