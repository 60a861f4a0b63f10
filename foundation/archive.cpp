#include "foundation/archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <string>
#include <vector>

#include "foundation/file_name.h"
#include "platform/os/durable_file.h"
#include "platform/os/file_ops.h"
#include "platform/os/file_search.h"
#include "platform/os/path.h"

namespace {

// An archive opened read-only for one operation.
class tOpenArchive {
 public:
  explicit tOpenArchive(const tStr& name) {
    std::string path = resolve_path(name.Str());
    int error = ZIP_ER_OK;
    archive_ = path.empty() ? nullptr : zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    error_ = archive_ ? ZIP_ER_OK : (error != ZIP_ER_OK ? error : ZIP_ER_NOENT);
  }
  tOpenArchive(const tOpenArchive&) = delete;
  tOpenArchive& operator=(const tOpenArchive&) = delete;
  ~tOpenArchive() {
    if (archive_) zip_discard(archive_);  // read-only: nothing to write back
  }

  zip_t* Get() const { return archive_; }
  int32_t Error() const { return error_; }
  zip_int64_t Count() const { return zip_get_num_entries(archive_, 0); }
  // The member's name in UTF-8; null when the library cannot give one.
  const char* Name(zip_int64_t index) const {
    return zip_get_name(archive_, static_cast<zip_uint64_t>(index), 0);
  }

 private:
  zip_t* archive_ = nullptr;
  int32_t error_ = ZIP_ER_OK;
};

// A member unpacked into a temporary file of the target folder, moved under its name at the end.
struct tUnpacked {
  std::string name;
  std::string tempPath;
};

void remove_files(const std::vector<tUnpacked>& files, bool moved) {
  for (const tUnpacked& file : files) unlink((moved ? file.name : file.tempPath).c_str());
}

// A new file of the folder that no one else has made: created exclusively, never through a link.
int create_temp_file(const std::string& folder, zip_int64_t index, std::string& path) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    path = folder + "/.unpack-" + std::to_string(getpid()) + "-" + std::to_string(index) + "-" +
           std::to_string(attempt);
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The result of a write that failed with errno: a full file system (or quota) is said as such.
int32_t write_failure() {
  return errno == ENOSPC || errno == EDQUOT ? tZipper::kDiskFull : tZipper::kWriteFailed;
}

// Copies one member into an open file, never more than its declared size; the library's code,
// kWriteFailed, kDiskFull, kTooLarge, kCancelled or 0. written counts the bytes of the whole unpack.
int32_t copy_member(zip_t* archive, zip_int64_t index, uint64_t declared, int fd, uint64_t& written,
                    uint64_t total, const std::function<bool(uint64_t, uint64_t)>& step) {
  zip_file_t* member = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
  if (!member) return zip_error_code_zip(zip_get_error(archive));
  constexpr uint64_t kStepBytes = uint64_t{4} << 20;
  int32_t result = tZipper::kOk;
  uint64_t copied = 0, sinceStep = 0;
  char buffer[65536];
  for (;;) {
    zip_int64_t got = zip_fread(member, buffer, sizeof buffer);
    if (got < 0) {  // also a checksum that does not match at the end
      result = zip_error_code_zip(zip_file_get_error(member));
      if (result == ZIP_ER_OK) result = ZIP_ER_READ;
      break;
    }
    if (got == 0) break;
    copied += static_cast<uint64_t>(got);
    if (copied > declared) {  // a member that lies about its size is not unpacked past it
      result = tZipper::kTooLarge;
      break;
    }
    for (zip_int64_t done = 0; done < got;) {
      ssize_t count = write(fd, buffer + done, static_cast<std::size_t>(got - done));
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) {
        if (count == 0) errno = ENOSPC;
        result = write_failure();
        break;
      }
      done += count;
    }
    if (result != tZipper::kOk) break;
    written += static_cast<uint64_t>(got);
    sinceStep += static_cast<uint64_t>(got);
    if (sinceStep >= kStepBytes && step) {
      sinceStep = 0;
      if (!step(written, total)) {
        result = tZipper::kCancelled;
        break;
      }
    }
  }
  zip_fclose(member);
  return result;
}

// Names compared without regard to case, as the file layer finds them.
struct tNameLess {
  bool operator()(const std::string& a, const std::string& b) const { return compare_names_nocase(a, b) < 0; }
};

// The bytes the file system of the folder still gives an unprivileged writer; the largest
// number when it cannot be asked (the writes then say when it is full).
uint64_t free_bytes(const std::string& folder) {
  struct statvfs info {};
  if (statvfs(folder.c_str(), &info) != 0) return UINT64_MAX;
  return static_cast<uint64_t>(info.f_bavail) * static_cast<uint64_t>(info.f_frsize);
}

uint64_t file_size(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? static_cast<uint64_t>(info.st_size) : 0;
}

}  // namespace

namespace {

// Writes the files of the folder into a new archive at staged, each member compressed as asked;
// total gets the files' bytes. 0 or the failure's code; staged is left for the caller.
int32_t write_archive(const std::string& staged, const std::string& folder,
                      const std::vector<std::string>& fileNames, zip_int32_t compression, uint64_t& total) {
  total = 0;
  int error = ZIP_ER_OK;
  zip_t* archive = zip_open(staged.c_str(), ZIP_TRUNCATE, &error);
  if (!archive) return error != ZIP_ER_OK ? error : tZipper::kWriteFailed;
  for (const std::string& name : fileNames) {
    const std::string path = folder + "/" + name;
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || access(path.c_str(), R_OK) != 0) {
      zip_discard(archive);
      return tZipper::kReadFailed;
    }
    zip_source_t* source = zip_source_file(archive, path.c_str(), 0, -1);
    const zip_int64_t member = source ? zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (member < 0) {
      if (source) zip_source_free(source);
      zip_discard(archive);
      return tZipper::kReadFailed;
    }
    const auto index = static_cast<zip_uint64_t>(member);
    zip_set_file_compression(archive, index, compression, 0);
    zip_file_set_mtime(archive, index, info.st_mtime, 0);
    total += static_cast<uint64_t>(info.st_size);
  }
  if (zip_close(archive) != 0) {
    const int32_t result = zip_error_code_zip(zip_get_error(archive));
    zip_discard(archive);
    return result != ZIP_ER_OK ? result : tZipper::kWriteFailed;
  }
  return tZipper::kOk;
}

}  // namespace

int32_t tZipper::Pack(const tStr& sourceFolder, const std::vector<std::string>& fileNames) {
  std::set<std::string, tNameLess> seen;
  for (const std::string& name : fileNames) {
    if (!is_safe_file_name(name)) return lastResult_ = kUnsafeMember;
    if (!seen.insert(name).second) return lastResult_ = kDuplicateMember;
  }
  // an archive that its own unpack would refuse is not made
  if (static_cast<int64_t>(fileNames.size()) > kMaxMembers) return lastResult_ = kTooManyMembers;
  std::string folder = tFileName(sourceFolder).FullPath().Str();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const std::string target = resolve_path(archiveName_.Str());
  if (target.empty()) return lastResult_ = kWriteFailed;
  std::string staged;
  if (!create_unique_file(folder_of(target), staged)) return lastResult_ = kWriteFailed;
  uint64_t total = 0;
  int32_t result = write_archive(staged, folder, fileNames, ZIP_CM_DEFLATE, total);
  // Files that deflate beyond the unpack's expansion bound (tables of blank records) are
  // stored as they are, so that the archive can always be unpacked again.
  if (result == kOk && total > std::max(file_size(staged) * kMaxExpansion, kMinUnpackedBudget))
    result = write_archive(staged, folder, fileNames, ZIP_CM_STORE, total);
  if (result != kOk) {
    unlink(staged.c_str());
    return lastResult_ = result;
  }
  if (!replace_file_durably(staged, target)) return lastResult_ = kWriteFailed;
  return lastResult_ = kOk;
}

bool tZipper::Contains(const tStr& memberName) {
  tOpenArchive archive(archiveName_);
  lastResult_ = archive.Error();
  if (!archive.Get()) return false;
  zip_int64_t count = archive.Count();
  for (zip_int64_t index = 0; index < count; ++index) {
    const char* name = archive.Name(index);
    if (name && same_name_nocase(name, memberName.Str())) return true;
  }
  return false;
}

int32_t tZipper::Extract(const tStr& targetFolder, int32_t firstOption, int32_t secondOption,
                         int32_t thirdOption, const tStr& selection, int32_t fourthOption) {
  (void)firstOption;
  (void)secondOption;
  (void)thirdOption;
  (void)fourthOption;
  tUnpackOptions options;
  options.selection = selection.Str();
  return Unpack(targetFolder, options);
}

// The unpack, in the order it runs; nothing is written before step 4, and a failure from there
// on removes every file this call made:
//   1. open the archive; select the members by pattern and keep; refuse a member whose name is
//      not a plain file name, two members of one name (one set, case aside), more members than
//      kMaxMembers;
//   2. add the declared sizes; refuse a total above the expansion bound of the archive's size;
//   3. make the target folder; refuse a total the file system has no room for;
//   4. write each member under a temporary name of the folder, bounded by its declared size,
//      stepping the progress receiver;
//   5. rename the temporary files under the members' names.
int32_t tZipper::Unpack(const tStr& targetFolder, const tUnpackOptions& options) {
  tOpenArchive archive(archiveName_);
  lastResult_ = archive.Error();
  if (!archive.Get()) return lastResult_;

  // Mended: members are unpacked only under plain file names, so that no archive can place a
  // file outside the target folder; one such member refuses the whole archive. Two members of
  // one name would overwrite each other's file; such an archive is refused whole too.
  std::vector<zip_int64_t> selected;
  std::set<std::string, tNameLess> names;
  uint64_t total = 0;
  const zip_int64_t count = archive.Count();
  for (zip_int64_t index = 0; index < count; ++index) {
    const char* name = archive.Name(index);
    if (!name) return lastResult_ = ZIP_ER_INCONS;
    if (!options.selection.empty() && !wildcard_match(options.selection, name)) continue;
    if (!is_safe_file_name(name)) return lastResult_ = kUnsafeMember;
    if (options.keep && !options.keep(name)) continue;
    if (!names.insert(name).second) return lastResult_ = kDuplicateMember;
    if (static_cast<int64_t>(names.size()) > kMaxMembers) return lastResult_ = kTooManyMembers;
    zip_stat_t info;
    if (zip_stat_index(archive.Get(), static_cast<zip_uint64_t>(index), 0, &info) != 0 ||
        !(info.valid & ZIP_STAT_SIZE))
      return lastResult_ = ZIP_ER_INCONS;
    if (info.size > UINT64_MAX - total) return lastResult_ = kTooLarge;
    total += info.size;
    selected.push_back(index);
  }
  // Mended: an archive of a few megabytes could unpack into gigabytes; its declared sizes are
  // bounded by its own size before anything is written.
  const uint64_t packed = file_size(resolve_path(archiveName_.Str()));
  const uint64_t budget = packed > (UINT64_MAX / kMaxExpansion) ? UINT64_MAX : packed * kMaxExpansion;
  if (total > std::max(budget, kMinUnpackedBudget)) return lastResult_ = kTooLarge;

  std::string folder = tFileName(targetFolder).FullPath().Str();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (folder.empty()) return lastResult_ = kNoFolder;
  if (!selected.empty() && !is_directory(folder)) {
    std::string withSeparator = folder + "/";
    tFileName::CreateDirTree(withSeparator.c_str());
    if (!is_directory(folder)) return lastResult_ = kNoFolder;
  }
  // each file takes at least a block more than its bytes
  const uint64_t needed = total + static_cast<uint64_t>(selected.size()) * 4096;
  if (!selected.empty() && needed > free_bytes(folder)) return lastResult_ = kDiskFull;

  std::vector<tUnpacked> unpacked;
  unpacked.reserve(selected.size());
  uint64_t written = 0;
  for (zip_int64_t index : selected) {
    tUnpacked file;
    file.name = folder + "/" + archive.Name(index);
    int fd = create_temp_file(folder, index, file.tempPath);
    if (fd < 0) {
      const int32_t failure = write_failure();
      remove_files(unpacked, false);
      return lastResult_ = failure;
    }
    zip_stat_t info;
    const bool stated = zip_stat_index(archive.Get(), static_cast<zip_uint64_t>(index), 0, &info) == 0;
    int32_t result = stated ? copy_member(archive.Get(), index, info.size, fd, written, total, options.step)
                            : static_cast<int32_t>(ZIP_ER_INCONS);
    if (result == kOk && (info.valid & ZIP_STAT_MTIME)) {
      timespec times[2] = {{0, UTIME_OMIT}, {info.mtime, 0}};
      futimens(fd, times);
    }
    if (close(fd) != 0 && result == kOk) result = write_failure();
    unpacked.push_back(file);
    if (result == kOk && options.step && !options.step(written, total)) result = kCancelled;
    if (result != kOk) {
      remove_files(unpacked, false);
      return lastResult_ = result;
    }
  }
  for (std::size_t fileIdx = 0; fileIdx < unpacked.size(); ++fileIdx) {
    // rename replaces a link of the member's name, it does not write through it
    if (rename(unpacked[fileIdx].tempPath.c_str(), unpacked[fileIdx].name.c_str()) != 0) {
      remove_files(
          std::vector<tUnpacked>(unpacked.begin(), unpacked.begin() + static_cast<std::ptrdiff_t>(fileIdx)),
          true);
      remove_files(
          std::vector<tUnpacked>(unpacked.begin() + static_cast<std::ptrdiff_t>(fileIdx), unpacked.end()),
          false);
      return lastResult_ = kWriteFailed;
    }
  }
  return lastResult_ = kOk;
}
