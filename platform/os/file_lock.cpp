#include "platform/os/file_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/os/path.h"

namespace {

struct flock whole_file(short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;  // to the end, however far the file grows
  lock.l_pid = 0;  // required by OFD locks
  return lock;
}

}  // namespace

tFileLock::tResult tFileLock::Lock(std::string_view path, bool create) {
  Unlock();
  std::string resolved = resolve_path(path);
  int flags = O_RDWR | O_CLOEXEC | O_NOCTTY;
  if (create) flags |= O_CREAT;
  int fd = open(resolved.c_str(), flags, 0666);
  if (fd < 0) return tResult::kFailed;
  struct flock lock = whole_file(F_WRLCK);
  if (fcntl(fd, F_OFD_SETLK, &lock) != 0) {
    const int error = errno;
    close(fd);
    errno = error;
    return (error == EAGAIN || error == EACCES) ? tResult::kHeld : tResult::kFailed;
  }
  fd_ = fd;
  return tResult::kLocked;
}

void tFileLock::Unlock() {
  if (fd_ < 0) return;
  const int saved = errno;
  close(fd_);  // the lock ends with its open file description
  errno = saved;
  fd_ = -1;
}

bool lock_held_elsewhere(int fd) {
  // A read lock conflicts with any write lock of another description; the test needs no access.
  struct flock lock = whole_file(F_RDLCK);
  if (fcntl(fd, F_OFD_GETLK, &lock) != 0) return false;
  return lock.l_type == F_WRLCK;
}

bool lock_held_elsewhere(std::string_view path) {
  std::string resolved = resolve_path(path);
  int fd = open(resolved.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  const bool held = lock_held_elsewhere(fd);
  close(fd);
  return held;
}
