#pragma once
// Whole-table locks between processes.

#include <cstdint>

// An advisory write lock over a whole data file, held with an open-file-description lock
// (F_OFD_SETLK), so it excludes every other open of the file: another process, or another open
// in this one. Taken without blocking: a try that finds the lock held fails at once.
// Owned by the table; the descriptor belongs to the table's data file. Invariant: Held() says
// whether this description holds the lock.
class tXbTableLock {
 public:
  // Tries attempts times (-1: until granted), pausing retryMilliseconds between tries.
  // 0 when held, kXbLocked when another holder kept it, kXbErrLock when the system refused.
  int32_t Acquire(int fd, int32_t attempts, int32_t retryMilliseconds);
  // 0, or kXbErrUnlock.
  int32_t Release(int fd);
  bool Held() const { return held_; }
  // Forgets the lock without a system call (its descriptor was closed).
  void Forget() { held_ = false; }

 private:
  bool held_ = false;
};
