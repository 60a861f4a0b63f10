/*
 * Takes and drops a whole-file write lock through fcntl; held_ records the outcome, so a repeated
 * Acquire or Release returns without a system call.
 */
#include "platform/xbase/lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/xbase/error_code.h"

namespace {

int lock_call(int fd, short type) {
  struct flock request {};
  request.l_type = type;
  request.l_whence = SEEK_SET;
  request.l_start = 0;
  request.l_len = 0;  // the whole file, however long it grows
  // Open-file-description locks require a zero l_pid; otherwise fcntl fails with EINVAL.
  request.l_pid = 0;
  int result;
  do {
    result = ::fcntl(fd, F_OFD_SETLK, &request);
  } while (result != 0 && errno == EINTR);
  return result;
}

}  // namespace

int32_t tXbTableLock::Acquire(int fd, int32_t attempts, int32_t retryMilliseconds) {
  if (held_) {
    return kXbOk;
  }
  if (fd < 0) {
    return kXbErrLock;
  }
  for (int32_t attempt = 1;; ++attempt) {
    if (lock_call(fd, F_WRLCK) == 0) {
      held_ = true;
      return kXbOk;
    }
    // These two codes mean another holder has the lock; waiting cures no other error.
    if (errno != EAGAIN && errno != EACCES) {
      return kXbErrLock;
    }
    // Negative attempts never pass this test, so the loop runs until granted; 0 counts as one try.
    if (attempts >= 0 && attempt >= std::max<int32_t>(attempts, 1)) {
      return kXbLocked;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(std::max<int32_t>(retryMilliseconds, 1)));
  }
}

int32_t tXbTableLock::Release(int fd) {
  if (!held_) {
    return kXbOk;
  }
  held_ = false;
  if (fd < 0 || lock_call(fd, F_UNLCK) != 0) {
    return kXbErrUnlock;
  }
  return kXbOk;
}
