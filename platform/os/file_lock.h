#pragma once
// "Open without sharing" as an advisory lock: an exclusive open-file-description lock
// (F_OFD_SETLK) over the whole file, taken without waiting. A lock that cannot be had means the
// file is held by another open (another copy of the program, or another object of this one).

#include <string_view>

// One exclusive lock on one file, held through a descriptor of its own.
// Owner: the object that wants the file to itself. Invariant: fd_ >= 0 exactly while locked.
class tFileLock {
 public:
  enum class tResult { kLocked, kHeld, kFailed };

  tFileLock() = default;
  tFileLock(const tFileLock&) = delete;
  tFileLock& operator=(const tFileLock&) = delete;
  ~tFileLock() { Unlock(); }

  // Locks the existing file of a Windows-shaped path (created empty first when create is set).
  // kHeld when someone else holds it; kFailed, with errno set, when the file cannot be opened for
  // writing (a lock needs write access) or the system refuses.
  tResult Lock(std::string_view path, bool create = false);
  void Unlock();
  bool IsLocked() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// True when an open file description other than fd's holds an exclusive lock on fd's file.
bool lock_held_elsewhere(int fd);
// The same for a path; false when the file cannot be opened.
bool lock_held_elsewhere(std::string_view path);
