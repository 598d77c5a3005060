#pragma once
// Makes every file write of this process fail past a size, as on a full disk, while it lives.
// Windows has no such limit: there it does nothing, and the tests that use it are among those
// scripts/test-windows leaves out.

#ifdef _WIN32
using rlim_t = unsigned long long;
class CFileSizeLimit {
 public:
  explicit CFileSizeLimit(rlim_t) {}
};
#else
#include <signal.h>
#include <sys/resource.h>

class CFileSizeLimit {
 public:
  explicit CFileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of killing us
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~CFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previousHandler_);
  }
  CFileSizeLimit(const CFileSizeLimit&) = delete;
  CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  sighandler_t previousHandler_;
};
#endif
