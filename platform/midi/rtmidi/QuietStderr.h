#pragma once
// Sends what libjack and the Berkeley DB under it write straight to stderr (not through libjack's
// error function) to /dev/null while a JACK client opens or closes: a broken metadata database
// otherwise prints its errors into our output. What RtMidi writes to std::cerr meanwhile (its
// constructor's report of a JACK server it cannot reach, made before a callback can be set) is
// kept for the caller instead. One section at a time in the process; other threads' stderr output
// in that moment is lost too, which the few milliseconds make acceptable.

#include <mutex>
#include <sstream>
#include <streambuf>
#include <string>

class CQuietStderr {
 public:
  CQuietStderr();
  ~CQuietStderr();
  CQuietStderr(const CQuietStderr&) = delete;
  CQuietStderr& operator=(const CQuietStderr&) = delete;

  // What went to std::cerr so far.
  std::string CerrText() const { return cerrText_.str(); }

 private:
  std::unique_lock<std::recursive_mutex> lock_;
  int saved_ = -1;
  std::stringbuf cerrText_;
  std::streambuf* savedCerr_ = nullptr;
};
