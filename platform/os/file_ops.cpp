/*
 * Gives callers with Windows habits their file operations on top of POSIX calls. A path is first
 * turned into a native one by resolve_path, and trailing slashes are cut where the last name
 * itself matters. The operations that return false leave the cause in errno, which
 * win32_error_from_errno turns into a Windows error code, so clean-up steps take care not to
 * overwrite it. Copies, and moves between file systems, go through a temporary file beside the
 * target, so the target name never shows a half-written file.
 */
#include "platform/os/file_ops.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/os/path.h"

namespace {

// Closes its descriptor on every way out of a function and keeps errno, so the cause of a failure
// survives the clean-up. It cannot be copied, since two owners would close the same number twice.
struct tFd {
  int fd = -1;
  explicit tFd(int value) : fd(value) {}
  tFd(const tFd&) = delete;
  tFd& operator=(const tFd&) = delete;
  ~tFd() {
    if (fd >= 0) {
      const int saved = errno;
      close(fd);
      errno = saved;
    }
  }
};

// A write may take fewer bytes than offered: if 40000 of 65536 go out, the loop offers the
// remaining 25536. An interrupted call is repeated.
bool write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t done = write(fd, data, size);
    if (done < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += done;
    size -= static_cast<std::size_t>(done);
  }
  return true;
}

std::string base_name(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "/a/b" gives "/a", "/a" gives "/" and "a" gives ".". A trailing slash would count as the last
// separator, so it has to be cut beforehand.
std::string folder_of(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The last character stays, so "/" remains the root. The cut matters for lstat, which follows a
// symbolic link when the path ends in a slash.
std::string without_trailing_slash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

bool copy_resolved(const std::string& from, const std::string& to, bool failIfExists) {
  tFd source(open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (source.fd < 0) return false;
  struct stat info;
  if (fstat(source.fd, &info) != 0) return false;
  if (S_ISDIR(info.st_mode)) {
    errno = EISDIR;
    return false;
  }
  struct stat targetInfo;
  if (stat(to.c_str(), &targetInfo) == 0) {
    // Spares a useless copy; the link call at the end is what decides if the name appears in the
    // meantime.
    if (failIfExists) {
      errno = EEXIST;
      return false;
    }
    if (S_ISDIR(targetInfo.st_mode)) {
      errno = EISDIR;
      return false;
    }
  }
  // The temporary file lies in the target's folder because rename and link work only within one
  // file system.
  std::string temp = folder_of(to) + "/." + base_name(to) + ".XXXXXX";
  std::vector<char> tempName(temp.begin(), temp.end());
  tempName.push_back('\0');
  tFd target(mkostemp(tempName.data(), O_CLOEXEC));
  if (target.fd < 0) return false;
  bool ok = true;
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    ssize_t got = read(source.fd, buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    if (got == 0) break;
    if (!write_all(target.fd, buffer.data(), static_cast<std::size_t>(got))) {
      ok = false;
      break;
    }
  }
  // The times are set after the last write, which would otherwise move the modification time to
  // now.
  const timespec times[2] = {info.st_atim, info.st_mtim};
  ok = ok && fchmod(target.fd, info.st_mode & 07777) == 0 && futimens(target.fd, times) == 0;
  // close can report a write error that was held back, so the copy is put in place only after it
  // succeeds.
  if (ok && close(target.fd) != 0) ok = false;
  target.fd = -1;
  if (ok) {
    // link fails on an existing name, rename replaces: each keeps the no-replace choice atomic
    ok = failIfExists ? link(tempName.data(), to.c_str()) == 0 : rename(tempName.data(), to.c_str()) == 0;
  }
  const int saved = errno;
  // After link this drops the second name of the new file; after a successful rename there is
  // nothing left to remove. errno is kept from the step that counted.
  unlink(tempName.data());
  errno = saved;
  return ok;
}

}  // namespace

// Several causes share one code, and an errno not listed becomes access denied. A folder where a
// file was expected (EISDIR) is also reported as access denied, as Windows does.
uint32_t win32_error_from_errno(int error) {
  switch (error) {
    case 0:
      return 0;
    case ENOENT:
      return kErrorFileNotFound;
    case ENOTDIR:
      return kErrorPathNotFound;
    case EMFILE:
    case ENFILE:
      return kErrorTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return kErrorAccessDenied;
    case EBADF:
      return kErrorInvalidHandle;
    case ENOMEM:
      return kErrorNotEnoughMemory;
    case EEXIST:
      return kErrorAlreadyExists;
    case ENOTEMPTY:
      return kErrorDirNotEmpty;
    case ENOSPC:
    case EDQUOT:
      return kErrorDiskFull;
    case ENAMETOOLONG:
      return kErrorFilenameTooLong;
    case EINVAL:
      return kErrorInvalidParameter;
    // The errno of a lock refused without waiting, which a Windows caller knows as a sharing
    // violation.
    case EWOULDBLOCK:
      return kErrorSharingViolation;
    case EIO:
      return kErrorWriteFault;
    default:
      return kErrorAccessDenied;
  }
}

// A writable file named ".profile" gets archive and hidden; a read-only folder "data" gets
// directory and read-only. The entries "." and ".." do not count as hidden.
uint32_t attributes_of(bool isDir, bool writable, std::string_view name) {
  uint32_t attributes = isDir ? kAttrDirectory : kAttrArchive;
  if (!writable) attributes |= kAttrReadOnly;
  if (!name.empty() && name.front() == '.' && name != "." && name != "..") attributes |= kAttrHidden;
  return attributes;
}

// Size, time and attributes are those of the file a link leads to, while isLink tells about the
// name itself. A link to nothing therefore fails, and status is left untouched on failure.
bool file_status(std::string_view path, tFileStatus& status) {
  std::string resolved = resolve_path(path);
  if (resolved.empty()) {
    errno = ENOENT;
    return false;
  }
  struct stat info;
  if (stat(resolved.c_str(), &info) != 0) return false;
  struct stat linkInfo;
  status.isLink =
      lstat(without_trailing_slash(resolved).c_str(), &linkInfo) == 0 && S_ISLNK(linkInfo.st_mode);
  status.isDir = S_ISDIR(info.st_mode);
  status.size = static_cast<uint64_t>(info.st_size);
  status.writeTime = info.st_mtim;
  status.attributes =
      attributes_of(status.isDir, (info.st_mode & S_IWUSR) != 0, base_name(without_trailing_slash(resolved)));
  return true;
}

bool path_exists(std::string_view path) {
  tFileStatus status;
  return file_status(path, status);
}

bool is_directory(std::string_view path) {
  tFileStatus status;
  return file_status(path, status) && status.isDir;
}

bool is_regular_file(std::string_view path) {
  tFileStatus status;
  // Anything that exists and is no folder counts, a device or a pipe included.
  return file_status(path, status) && !status.isDir;
}

bool set_read_only(std::string_view path, bool readOnly) {
  std::string resolved = resolve_path(path);
  struct stat info;
  if (stat(resolved.c_str(), &info) != 0) return false;
  mode_t mode = info.st_mode & 07777;
  // Setting takes the write bit from everyone, clearing gives it back to the owner alone: 0664
  // becomes 0444 and then 0644.
  mode = readOnly ? (mode & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
  return chmod(resolved.c_str(), mode) == 0;
}

bool copy_file(std::string_view from, std::string_view to, bool failIfExists) {
  return copy_resolved(resolve_path(from), without_trailing_slash(resolve_path(to)), failIfExists);
}

// Never replaces an existing target. It tries a rename first, then a hard link, and copies only
// when neither can do it; a symbolic link is moved itself, not the file it leads to.
bool move_file(std::string_view from, std::string_view to) {
  std::string source = without_trailing_slash(resolve_path(from));
  std::string target = without_trailing_slash(resolve_path(to));
  struct stat info;
  if (lstat(source.c_str(), &info) != 0) return false;
  if (source == target) {
    // The name found is the source itself: a change of its spelling (case) only, which Windows
    // allows; the same spelling is a target that exists.
    const std::string wanted = base_name(without_trailing_slash(native_path(to)));
    if (wanted.empty() || wanted == base_name(source)) {
      errno = EEXIST;
      return false;
    }
    target = folder_of(source) + "/" + wanted;
  }
  // A target that differs from the source only in case is the same name to a Windows caller.
  if (lstat(target.c_str(), &info) == 0) {
    errno = EEXIST;
    return false;
  }
  // The kernel checks and renames in one step, so a target created since the lstat above is not
  // overwritten.
  if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EINVAL || errno == ENOSYS) {
    // File systems without RENAME_NOREPLACE: a hard link refuses an existing name
    if (link(source.c_str(), target.c_str()) == 0) return unlink(source.c_str()) == 0;
    // A link across file systems, or one the file system does not support, goes on to the copy;
    // other causes end the move.
    if (errno != EXDEV && errno != EPERM) return false;
  } else if (errno != EXDEV) {
    return false;
  }
  // Only regular files are copied across file systems. errno is set again because lstat may have
  // changed it.
  if (lstat(source.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    errno = EXDEV;
    return false;
  }
  // The source goes only once the complete copy stands under the target name.
  return copy_resolved(source, target, true) && unlink(source.c_str()) == 0;
}

// unlink asks for write permission on the folder, not on the file, so the read-only rule has to be
// checked here. A symbolic link is removed itself, whatever its target's mode.
bool delete_file(std::string_view path) {
  std::string resolved = without_trailing_slash(resolve_path(path));
  struct stat info;
  if (lstat(resolved.c_str(), &info) != 0) return false;
  if (S_ISDIR(info.st_mode)) {
    errno = EISDIR;
    return false;
  }
  // Read-only files are not deleted, as on Windows.
  if (!S_ISLNK(info.st_mode) && (info.st_mode & S_IWUSR) == 0) {
    errno = EACCES;
    return false;
  }
  return unlink(resolved.c_str()) == 0;
}

// The empty file stays on disk, which keeps the name taken until the caller uses or deletes it. An
// empty folder means the current one.
bool create_unique_file(std::string_view folder, std::string& path) {
  std::string base = folder.empty() ? "." : without_trailing_slash(resolve_path(folder));
  std::string pattern = base + "/.dalvo-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return false;
  close(fd);
  path = name.data();
  return true;
}

bool make_directory(std::string_view path) {
  std::string resolved = without_trailing_slash(resolve_path(path));
  // The umask lowers this mode, and the parent folder must exist already.
  return mkdir(resolved.c_str(), 0777) == 0;
}

bool remove_directory(std::string_view path) {
  std::string resolved = without_trailing_slash(resolve_path(path));
  return rmdir(resolved.c_str()) == 0;
}

namespace {

// Removes what dirFd holds; true when everything went.
bool remove_contents(int dirFd, bool keepReadOnly) {
  // From here the stream owns dirFd and closedir closes it; only when fdopendir fails must it be
  // closed by hand.
  DIR* dir = fdopendir(dirFd);
  if (!dir) {
    close(dirFd);
    return false;
  }
  bool all = true;
  // The names are collected before anything is removed, since deleting while reading a folder can
  // make readdir skip entries.
  std::vector<std::string> names;
  while (dirent* entry = readdir(dir)) {
    std::string_view name(entry->d_name);
    if (name != "." && name != "..") names.emplace_back(name);
  }
  for (const std::string& name : names) {
    struct stat info;
    // Entries are reached through the open folder and links are not followed, so the removal stays
    // inside the tree even if a path above it is renamed.
    if (fstatat(dirfd(dir), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
      all = false;
      continue;
    }
    if (S_ISDIR(info.st_mode)) {
      int child = openat(dirfd(dir), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      // A subfolder is removed only after its contents went. A failure is noted and the remaining
      // entries are still tried.
      if (child < 0 || !remove_contents(child, keepReadOnly) ||
          unlinkat(dirfd(dir), name.c_str(), AT_REMOVEDIR) != 0)
        all = false;
    } else if ((keepReadOnly && !S_ISLNK(info.st_mode) && (info.st_mode & S_IWUSR) == 0) ||
               unlinkat(dirfd(dir), name.c_str(), 0) != 0) {
      all = false;
    }
  }
  closedir(dir);
  return all;
}

}  // namespace

bool remove_tree(std::string_view path, bool keepReadOnly) {
  std::string resolved = without_trailing_slash(resolve_path(path));
  struct stat info;
  if (lstat(resolved.c_str(), &info) != 0) return false;
  if (!S_ISDIR(info.st_mode)) {
    errno = ENOTDIR;
    return false;
  }
  int dirFd = open(resolved.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dirFd < 0) return false;
  // The result can be ignored: if anything is left, rmdir refuses the folder and sets errno.
  remove_contents(dirFd, keepReadOnly);
  return rmdir(resolved.c_str()) == 0;
}

bool set_current_directory(std::string_view path) {
  std::string resolved = resolve_path(path);
  if (resolved.empty()) {
    errno = ENOENT;
    return false;
  }
  // The current directory belongs to the whole process, so relative paths in every thread change
  // with it.
  return chdir(resolved.c_str()) == 0;
}

// The buffer doubles from 4096 bytes while the path does not fit; any other failure gives an empty
// string.
std::string current_directory() {
  std::vector<char> buffer(4096);
  while (!getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

bool dos_date_time(const timespec& time, uint16_t& dosDate, uint16_t& dosTime) {
  std::tm local{};
  time_t seconds = time.tv_sec;
  if (!localtime_r(&seconds, &local)) return false;
  const int year = local.tm_year + 1900;
  // The year has seven bits counted from 1980, so 1980 + 127 = 2107 is the last one that fits. The
  // outputs stay unset on failure.
  if (year < 1980 || year > 2107) return false;
  dosDate = static_cast<uint16_t>(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
  // Seconds are stored in steps of two. Local time 2024-03-15 13:45:31 gives the date 0x586F (44,
  // 3, 15) and the time 0x6DAF (13, 45, 15), which reads back as 30 seconds.
  dosTime = static_cast<uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
  return true;
}
