#pragma once
// Model archives (zip files): packed from a folder's files, tested for a member and unpacked
// into a folder. The one place where the program meets the archive library.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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
  static constexpr int32_t kUnsafeMember = -1;     // a selected member is not a plain file name
  static constexpr int32_t kNoFolder = -2;         // the target folder cannot be made
  static constexpr int32_t kWriteFailed = -3;      // a member could not be written into the folder
  static constexpr int32_t kDuplicateMember = -4;  // two members share a name (case aside)
  static constexpr int32_t kReadFailed = -5;       // a file to pack cannot be read
  static constexpr int32_t kDiskFull = -6;         // the target's file system has no room for the members
  static constexpr int32_t kTooLarge = -7;         // the members unpack to far more than the archive's size
  static constexpr int32_t kTooManyMembers = -8;   // more members than a model folder holds
  static constexpr int32_t kCancelled = -9;        // the progress receiver asked to stop

  // Bounds of an unpack, checked on the members' declared sizes before anything is written and
  // on the bytes as they come: no archive makes more files than a model holds (its 90 table
  // files, the sub-model files and three files per diagram for a thousand diagrams), nor more
  // bytes than kMaxExpansion times its own size (a floor of kMinUnpackedBudget keeps small
  // archives of empty tables in), nor more than the target's free space.
  static constexpr int64_t kMaxMembers = 4096;
  static constexpr uint64_t kMaxExpansion = 200;
  static constexpr uint64_t kMinUnpackedBudget = uint64_t{64} << 20;

  // What an unpack takes beyond the target folder. keep, when set, is asked for each selected
  // member's name and leaves out those it refuses (they are neither checked for size nor
  // written); step, when set, hears the bytes written so far of the total, after each member
  // and every few megabytes, and stops the unpack (kCancelled, nothing left) when it answers
  // false.
  struct tUnpackOptions {
    std::string selection;  // a wildcard pattern ("*", "?"), without regard to case; empty = all
    std::function<bool(std::string_view name)> keep;
    std::function<bool(uint64_t done, uint64_t total)> step;
  };

  explicit tZipper(const tStr& archiveName) : archiveName_(archiveName) {}

  // True when a member's name equals memberName without regard to case. False when the archive
  // cannot be opened (the library's code is kept) or no member matches.
  bool Contains(const tStr& memberName);

  // Packs the named files of sourceFolder (plain file names only) into the archive, deflated,
  // under their bare names and with their modification times; files that would deflate beyond
  // the unpack's expansion bound are stored instead, so that every archive made here unpacks.
  // The archive is made under a temporary name beside it and then replaces the archive file
  // durably, so a failure leaves any earlier archive of that name as it was. kUnsafeMember for
  // a name with a folder part, kDuplicateMember for a name given twice, kTooManyMembers for more
  // names than an unpack takes, kReadFailed for a file that cannot be read.
  int32_t Pack(const tStr& sourceFolder, const std::vector<std::string>& fileNames);

  // Unpacks the members that match selection (a wildcard pattern, "*" and "?", without regard
  // to case; empty = every member) into targetFolder, made when missing. Every selected member
  // is written whole, or none is: a member whose name has a folder part, "..", a drive, an
  // absolute path or a control character refuses the whole archive before anything is written
  // (kUnsafeMember), and so do two members of one name (kDuplicateMember), and a member that fails to read or
  // write removes every file this call wrote. Existing files of the members' names are replaced, never
  // written through (a link in the folder stays pointing where it did). The files take the members'
  // modification times. The unpack is bounded as Unpack says. The options are kept for callers of the older
  // archive library and have no effect: 0 when every selected member was written, else the failure's code
  // (also kept as the last result).
  int32_t Extract(const tStr& targetFolder, int32_t firstOption, int32_t secondOption, int32_t thirdOption,
                  const tStr& selection, int32_t fourthOption);
  // Extract with the options above, bounded as the limits say: kTooManyMembers, kTooLarge or
  // kDiskFull before anything is written when the declared sizes break a bound; kDiskFull also
  // when the file system fills while writing, kTooLarge when a member yields more bytes than it
  // declared. Whatever the failure, no file of this call stays.
  int32_t Unpack(const tStr& targetFolder, const tUnpackOptions& options);

  const tString& GetArchiveName() const { return archiveName_; }
  int32_t GetLastResult() const { return lastResult_; }

 private:
  tString archiveName_;
  int32_t lastResult_ = 0;
};
