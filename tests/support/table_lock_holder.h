#pragma once
// A second copy of the program holding a table's write lock: a child process that opens the
// table's data file and takes the whole-file lock the table layer takes (an open-file-description
// write lock), keeps it until told to end (or until the test ends), and so makes every lock try
// of this process fail as a lock held by another copy does.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

class tTableLockHolder {
 public:
  // Starts the child; Holding() says whether it has the lock.
  explicit tTableLockHolder(const std::string& dataFile) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    if (::pipe(done_) != 0) {
      ::close(ready[0]);
      ::close(ready[1]);
      return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      // Only system calls here: the parent may run threads whose locks a fork copies.
      ::close(ready[0]);
      ::close(done_[1]);
      char answer = 'n';
      const int fd = ::open(dataFile.c_str(), O_RDWR);
      struct flock request {};
      request.l_type = F_WRLCK;
      request.l_whence = SEEK_SET;
      if (fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &request) == 0) answer = 'y';
      (void)!::write(ready[1], &answer, 1);
      (void)!::read(done_[0], &answer, 1);  // until the parent lets go or ends
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(done_[0]);
    done_[0] = -1;
    char answer = 0;
    holding_ = pid_ > 0 && ::read(ready[0], &answer, 1) == 1 && answer == 'y';
    ::close(ready[0]);
  }
  ~tTableLockHolder() { Release(); }
  tTableLockHolder(const tTableLockHolder&) = delete;
  tTableLockHolder& operator=(const tTableLockHolder&) = delete;

  bool Holding() const { return holding_; }

  // Ends the child; its lock ends with it.
  void Release() {
    if (done_[1] >= 0) {
      ::close(done_[1]);
      done_[1] = -1;
    }
    if (pid_ > 0) {
      int status = 0;
      if (::waitpid(pid_, &status, 0) != pid_) ::kill(pid_, SIGKILL);
      pid_ = -1;
    }
    holding_ = false;
  }

 private:
  pid_t pid_ = -1;
  int done_[2] = {-1, -1};
  bool holding_ = false;
};
