#pragma once
// Catches RtMidi's errors. With an error callback installed RtMidi no longer throws or prints:
// it calls the callback and returns as if the call had worked. The latch keeps the first real
// error (warnings are not failures) so the caller can turn it into a result after each call.

#include <RtMidi.h>

#include <atomic>
#include <string>

class CRtMidiErrorLatch {
 public:
  // Installs the latch as port's error callback.
  void Watch(RtMidi& port);
  bool Failed() const { return failed_.load(); }
  void Clear() { failed_ = false; }

 private:
  static void OnError(RtMidiError::Type type, const std::string& text, void* user);
  std::atomic<bool> failed_{false};
};
