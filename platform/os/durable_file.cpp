#include "platform/os/durable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/os/file_ops.h"

namespace {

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

bool write_file_durably(const std::string& path, std::string_view bytes) {
  std::string pattern = path + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return false;
  struct stat status {};
  const mode_t umaskBits = ::umask(0);
  ::umask(umaskBits);
  const mode_t mode = ::stat(path.c_str(), &status) == 0 ? (status.st_mode & 07777) : (0644 & ~umaskBits);
  bool ok = ::fchmod(fd, mode) == 0 && write_all(fd, bytes) && ::fsync(fd) == 0;
  int error = errno;
  ok = ::close(fd) == 0 && ok;
  if (ok && ::rename(name.data(), path.c_str()) != 0) ok = false;
  if (!ok) {
    error = errno ? errno : error;
    ::unlink(name.data());
    errno = error;
    return false;
  }
  // The rename is on disk only once the folder is; a failure here leaves the new content in
  // place, which is what the caller asked for.
  sync_folder(folder_of(path));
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
  std::string pattern = folder_of(path) + "/.copy.XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return false;
  ::close(fd);
  const std::string staged(name.data());
  if (!copy_file(from, staged, false)) {
    const int error = errno;
    ::unlink(staged.c_str());
    errno = error;
    return false;
  }
  return replace_file_durably(staged, path);
}
