#include "platform/os/file_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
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

bool create_lock_file(std::string_view path) {
  const std::string resolved = resolve_path(path);
  const int fd = open(resolved.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return errno == EEXIST;
  // Every user of a shared folder takes the same lock file for writing: the mode is set past the
  // creator's umask, which would leave it writable by its creator alone.
  const bool shared = fchmod(fd, 0666) == 0;
  close(fd);
  return shared;
}

tFileLock::tResult tFileLock::Lock(std::string_view path, bool create) {
  Unlock();
  std::string resolved = resolve_path(path);
  if (create) create_lock_file(resolved);
  int fd = open(resolved.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (fd >= 0) {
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
  if (errno != EACCES && errno != EPERM && errno != EROFS) return tResult::kFailed;
  // A file this process may read but not write (another user's lock file, a read-only one)
  // cannot carry the exclusive lock. It carries a shared one instead, which keeps every writer's
  // exclusive lock out, and is had only when no other description holds a lock of any kind:
  // two such openers that race both see the other and both refuse, never both win.
  fd = open(resolved.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return tResult::kFailed;
  struct flock shared = whole_file(F_RDLCK);
  if (fcntl(fd, F_OFD_SETLK, &shared) != 0) {
    const int error = errno;
    close(fd);
    errno = error;
    return (error == EAGAIN || error == EACCES) ? tResult::kHeld : tResult::kFailed;
  }
  if (lock_held_elsewhere(fd)) {
    close(fd);
    errno = EAGAIN;
    return tResult::kHeld;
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
  // The probe asks for the strongest lock, so any lock of another description conflicts with it:
  // the exclusive one of a writer and the shared one of an opener that could not write. The test
  // needs no access to the file.
  struct flock lock = whole_file(F_WRLCK);
  if (fcntl(fd, F_OFD_GETLK, &lock) != 0) return false;
  return lock.l_type != F_UNLCK;
}

bool lock_held_elsewhere(std::string_view path) {
  std::string resolved = resolve_path(path);
  int fd = open(resolved.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  const bool held = lock_held_elsewhere(fd);
  close(fd);
  return held;
}
