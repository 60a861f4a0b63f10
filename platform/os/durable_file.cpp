#include "platform/os/durable_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/os/path.h"

namespace {

constexpr std::string_view kWriteInfix = ".~dvnew.";
constexpr std::string_view kCopyPrefix = ".~dvcopy.";
constexpr std::string_view kOldCopyPrefix = ".copy.";
constexpr std::string_view kOwnSeries = "~DV";
constexpr size_t kRandomPart = 6;  // mkstemp's letters and digits
constexpr int kStagingAttempts = 8;

bool sync_descriptor_of(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  const int error = errno;
  ::close(fd);
  errno = error;
  return synced;
}

bool write_all(int fd, std::string_view bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (count < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    written += static_cast<size_t>(count);
  }
  return true;
}

// The whole-file write lock that marks a staging file as being written; taken without waiting.
bool lock_whole(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// A new staging file of the pattern (ending in XXXXXX), locked; its descriptor, -1 on failure.
// A clean-up that took the fresh file for a leftover holds its lock or has unlinked it: the
// name is then given up and another one made.
int make_staging(const std::string& pattern, std::string& name) {
  for (int attempt = 0; attempt < kStagingAttempts; ++attempt) {
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat status {};
    // A file system without these locks leaves the file unheld: it is written all the same, and
    // no clean-up can take it away, since a clean-up removes only what it could lock.
    const bool held = lock_whole(fd) || (errno != EAGAIN && errno != EACCES);
    if (held && ::fstat(fd, &status) == 0 && status.st_nlink > 0) {
      name.assign(buffer.data());
      return fd;
    }
    ::close(fd);
    ::unlink(buffer.data());
  }
  errno = EAGAIN;
  return -1;
}

bool is_random_part(std::string_view text) {
  if (text.size() != kRandomPart) return false;
  for (const char c : text) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum) return false;
  }
  return true;
}

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Removes one leftover when no writer holds it: its lock is taken first and kept while the name
// goes, so a writer never loses a file it is writing.
bool remove_unheld(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat status {};
  const bool removed =
      ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && lock_whole(fd) && ::unlink(path.c_str()) == 0;
  ::close(fd);
  return removed;
}

template <typename tMatch>
size_t remove_matching(const std::string& folder, tMatch matches) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return 0;
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir)) {
    if (matches(std::string_view(entry->d_name))) names.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  size_t removed = 0;
  for (const std::string& name : names) {
    if (remove_unheld((folder.empty() ? std::string(".") : folder) + "/" + name)) ++removed;
  }
  return removed;
}

std::string base_of(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a write of path replaces: path itself, or for a symbolic link the file it names
// (followed to the end, whether that file exists yet or not).
std::string write_target(const std::string& path) {
  std::string current = path;
  for (int depth = 0; depth < 40; ++depth) {
    struct stat status {};
    if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return current;
    std::vector<char> buffer(PATH_MAX + 1, '\0');
    const ssize_t length = ::readlink(current.c_str(), buffer.data(), PATH_MAX);
    if (length <= 0) return current;
    std::string next(buffer.data(), static_cast<size_t>(length));
    if (next.front() != '/') next = folder_of(current) + "/" + next;
    current = next;
  }
  return current;
}

}  // namespace

bool sync_file(const std::string& path) {
  return sync_descriptor_of(path, O_RDONLY);
}

bool sync_folder(const std::string& folder) {
  return sync_descriptor_of(folder.empty() ? std::string(".") : folder, O_RDONLY | O_DIRECTORY);
}

std::string folder_of(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool is_staging_name(std::string_view name) {
  if (name.size() <= kRandomPart) return false;
  const std::string_view random = name.substr(name.size() - kRandomPart);
  if (!is_random_part(random)) return false;
  const std::string_view head = name.substr(0, name.size() - kRandomPart);
  if (head == kCopyPrefix || head == kOldCopyPrefix) return true;
  if (head.size() > kWriteInfix.size() && head.substr(head.size() - kWriteInfix.size()) == kWriteInfix)
    return true;
  // An earlier build's write: "<name>.XXXXXX", kept for names of the program's own series only.
  return head.size() > kOwnSeries.size() + 1 && head.back() == '.' && starts_with(head, kOwnSeries);
}

size_t remove_staging_leftovers(const std::string& folder) {
  return remove_matching(folder, [](std::string_view name) { return is_staging_name(name); });
}

bool write_file_durably(const std::string& path, std::string_view bytes) {
  const std::string target = write_target(path);
  struct stat status {};
  const bool exists = ::stat(target.c_str(), &status) == 0;
  if (exists && S_ISREG(status.st_mode) &&
      ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(target.c_str(), W_OK) != 0)) {
    errno = EACCES;  // the user made it read-only: it is not replaced behind their back
    return false;
  }
  const std::string folder = folder_of(target);
  const std::string prefix = base_of(target) + std::string(kWriteInfix);
  remove_matching(folder, [&prefix](std::string_view name) {
    return starts_with(name, prefix) && is_random_part(name.substr(prefix.size()));
  });
  std::string name;
  const int fd = make_staging(target + std::string(kWriteInfix) + "XXXXXX", name);
  if (fd < 0) return false;
  const mode_t umaskBits = ::umask(0);
  ::umask(umaskBits);
  const mode_t mode = exists ? (status.st_mode & 07777) : (0644 & ~umaskBits);
  bool ok = ::fchmod(fd, mode) == 0 && write_all(fd, bytes) && ::fsync(fd) == 0;
  int error = errno;
  // The rename happens while the staging file is still held, so no clean-up can take it.
  if (ok && ::rename(name.c_str(), target.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) ::unlink(name.c_str());
  ::close(fd);
  if (!ok) {
    errno = error;
    return false;
  }
  // The rename is on disk only once the folder is; a failure here leaves the new content in
  // place, which is what the caller asked for.
  sync_folder(folder);
  return true;
}

bool replace_file_durably(const std::string& staged, const std::string& path) {
  if (!sync_file(staged) || ::rename(staged.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(staged.c_str());
    errno = error;
    return false;
  }
  sync_folder(folder_of(path));
  return true;
}

bool copy_file_durably(const std::string& from, const std::string& path) {
  const int source = ::open(resolve_path(from).c_str(), O_RDONLY | O_CLOEXEC);
  if (source < 0) return false;
  struct stat info {};
  if (::fstat(source, &info) != 0 || S_ISDIR(info.st_mode)) {
    const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
    ::close(source);
    errno = error;
    return false;
  }
  const std::string folder = folder_of(path);
  remove_matching(folder, [](std::string_view name) {
    return (starts_with(name, kCopyPrefix) && is_random_part(name.substr(kCopyPrefix.size()))) ||
           (starts_with(name, kOldCopyPrefix) && is_random_part(name.substr(kOldCopyPrefix.size())));
  });
  std::string staged;
  const int fd = make_staging(folder + "/" + std::string(kCopyPrefix) + "XXXXXX", staged);
  if (fd < 0) {
    const int error = errno;
    ::close(source);
    errno = error;
    return false;
  }
  // The copy is made through the held descriptor, so the staging file stays held until it is
  // renamed over the target.
  bool ok = true;
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    const ssize_t got = ::read(source, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    if (!write_all(fd, std::string_view(buffer.data(), static_cast<size_t>(got)))) {
      ok = false;
      break;
    }
  }
  const timespec times[2] = {info.st_atim, info.st_mtim};
  ok = ok && ::fchmod(fd, info.st_mode & 07777) == 0 && ::futimens(fd, times) == 0;
  int error = errno;
  ::close(source);
  if (ok) {
    ok = replace_file_durably(staged, path);
    error = errno;
  } else {
    ::unlink(staged.c_str());
  }
  ::close(fd);
  errno = error;
  return ok;
}
