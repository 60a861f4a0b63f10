#pragma once
// A full disk, as a test meets it: while the object lives, no file of this process can grow past
// the given size (writes beyond it fail with EFBIG instead of raising SIGXFSZ). Header-only.

#include <signal.h>
#include <sys/resource.h>

#include <cstdint>

class tFileSizeLimit {
 public:
  explicit tFileSizeLimit(uint64_t bytes) {
    previousHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limited = previous_;
    limited.rlim_cur = static_cast<rlim_t>(bytes);
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  tFileSizeLimit(const tFileSizeLimit&) = delete;
  tFileSizeLimit& operator=(const tFileSizeLimit&) = delete;
  ~tFileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    ::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit previous_{};
  sighandler_t previousHandler_ = SIG_DFL;
};
