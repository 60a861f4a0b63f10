#pragma once
// One running copy of the program per program folder: a lock on a file in the folder decides
// which copy is first, and a local socket named from the folder lets a later copy ask the first
// to come to the front. A killed copy leaves nothing that blocks: the system drops its lock, and
// the next first copy replaces its socket. Two program folders run side by side.

#include <string>

#include "platform/os/file_lock.h"

// Owner: the program's start, for the whole run. Invariant: listener_ >= 0 only while the lock
// is held.
class tSingleInstance {
 public:
  enum class tResult {
    kFirst,      // no other copy runs on the folder: this one holds the lock and listens
    kSignalled,  // another copy runs and was asked to come to the front
    kFailed,     // the lock file cannot be made (a folder that cannot be written)
  };

  // The file whose lock marks the running copy.
  static constexpr const char* kLockName = "dalvo.lock";

  tSingleInstance() = default;
  tSingleInstance(const tSingleInstance&) = delete;
  tSingleInstance& operator=(const tSingleInstance&) = delete;
  ~tSingleInstance();

  tResult Claim(const std::string& programFolder);
  // The first copy: true when at least one request to come to the front arrived since the last
  // call (never waits).
  bool TakeRaiseRequest();
  void Release();

  // The socket of a program folder: under $XDG_RUNTIME_DIR (else /tmp), named from the user and
  // a hash of the folder's real path, short enough for the system's socket path limit.
  static std::string SocketPath(const std::string& programFolder);

 private:
  tFileLock lock_;
  int listener_ = -1;
  std::string socketPath_;
};
