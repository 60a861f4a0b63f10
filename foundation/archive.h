#pragma once
// Model archives (zip files): tested for a member and unpacked into a folder. The one place
// where the program meets the archive library.

#include <cstdint>

#include "foundation/string.h"

// An archive named by its file. Every operation opens the archive afresh and closes it again,
// so nothing stays open between calls. Not a tClassX; lives where it is used.
// Invariants: the last result is that of the last operation (0 = success); members are
// written only under plain file names, never outside the target folder.
class tZipper {
 public:
  // Results besides the archive library's own codes (positive, for an archive that cannot be
  // opened or read).
  static constexpr int32_t kOk = 0;
  static constexpr int32_t kUnsafeMember = -1;  // a selected member is not a plain file name
  static constexpr int32_t kNoFolder = -2;      // the target folder cannot be made
  static constexpr int32_t kWriteFailed = -3;   // a member could not be written into the folder

  explicit tZipper(const tStr& archiveName) : archiveName_(archiveName) {}

  // True when a member's name equals memberName without regard to case. False when the archive
  // cannot be opened (the library's code is kept) or no member matches.
  bool Contains(const tStr& memberName);

  // Unpacks the members that match selection (a wildcard pattern, "*" and "?", without regard
  // to case; empty = every member) into targetFolder, made when missing. Every selected member
  // is written whole, or none is: a member whose name has a folder part, "..", a drive, an
  // absolute path or a control character refuses the whole archive before anything is written
  // (kUnsafeMember), and a member that fails to read or write removes every file this call
  // wrote. Existing files of the members' names are replaced, never written through (a link in
  // the folder stays pointing where it did). The files take the members' modification times.
  // The options are kept for callers of the older archive library and have no effect: 0 when
  // every selected member was written, else the failure's code (also kept as the last result).
  int32_t Extract(const tStr& targetFolder, int32_t firstOption, int32_t secondOption, int32_t thirdOption,
                  const tStr& selection, int32_t fourthOption);

  const tString& GetArchiveName() const { return archiveName_; }
  int32_t GetLastResult() const { return lastResult_; }

 private:
  tString archiveName_;
  int32_t lastResult_ = 0;
};
