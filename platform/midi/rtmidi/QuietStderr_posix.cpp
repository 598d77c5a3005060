// The POSIX side: stderr itself goes to /dev/null while the section lasts.
#include "QuietStderr.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

namespace {

std::recursive_mutex& QuietMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

}  // namespace

CQuietStderr::CQuietStderr() : lock_(QuietMutex()) {
  savedCerr_ = std::cerr.rdbuf(&cerrText_);
  // Flushed before the descriptor changes, so text buffered earlier still reaches the real stderr.
  std::fflush(stderr);
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null < 0) return;
  saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  // If dup2 fails, saved_ goes back to -1 and the destructor leaves the descriptor alone.
  if (saved_ >= 0 && dup2(null, STDERR_FILENO) < 0) {
    close(saved_);
    saved_ = -1;
  }
  close(null);
}

CQuietStderr::~CQuietStderr() {
  std::cerr.rdbuf(savedCerr_);
  if (saved_ < 0) return;
  // Flushed while stderr still points at /dev/null, so leftovers vanish too.
  std::fflush(stderr);
  dup2(saved_, STDERR_FILENO);
  close(saved_);
}
