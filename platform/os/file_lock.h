#pragma once
// "Open without sharing" as an advisory lock: an exclusive open-file-description lock
// (F_OFD_SETLK) over the whole file, taken without waiting. A lock that cannot be had means the
// file is held by another open (another copy of the program, another user, or another object of
// this one). A file this process may only read is held through a shared lock that is taken only
// when no other open holds any lock on it, so such a file excludes as strictly as any other.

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

  // Locks the existing file of a Windows-shaped path (created empty first when create is set,
  // as create_lock_file makes it). kHeld when someone else holds it; kFailed, with errno set, when
  // the file cannot be opened even for reading or the system refuses.
  tResult Lock(std::string_view path, bool create = false);
  void Unlock();
  bool IsLocked() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Makes the empty lock file of a Windows-shaped path when it is missing, readable and writable by
// every user (whatever the umask), so that every user of a shared folder can take it. True when
// the file exists afterwards.
bool create_lock_file(std::string_view path);

// True when an open file description other than fd's holds a lock on fd's file (the exclusive
// one, or the shared one of an opener that could not write).
bool lock_held_elsewhere(int fd);
// The same for a path; false when the file cannot be opened.
bool lock_held_elsewhere(std::string_view path);
