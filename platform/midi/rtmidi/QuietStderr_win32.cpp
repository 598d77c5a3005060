// On Windows no JACK library writes to the process's stderr; only RtMidi's std::cerr reports
// (WinMM's warnings) are kept for the caller.
#include "QuietStderr.h"

#include <iostream>

namespace {

std::recursive_mutex& QuietMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

}  // namespace

CQuietStderr::CQuietStderr() : lock_(QuietMutex()) { savedCerr_ = std::cerr.rdbuf(&cerrText_); }

CQuietStderr::~CQuietStderr() { std::cerr.rdbuf(savedCerr_); }
