#pragma once
// Catches RtMidi's errors. With an error callback installed RtMidi no longer throws or prints:
// it calls the callback and returns as if the call had worked. The latch keeps the first real
// error so the caller can turn it into a result after each call. Warnings are failures only where
// asked: RtMidi's output warns, and goes on, when the service refused a message (ALSA) or there is
// no server (JACK); elsewhere a warning says little.

#include <RtMidi.h>

#include <atomic>
#include <string>

class CRtMidiErrorLatch {
 public:
  explicit CRtMidiErrorLatch(bool warningsFail = false) : warningsFail_(warningsFail) {}
  // Installs the latch as port's error callback.
  void Watch(RtMidi& port);
  bool Failed() const { return failed_.load(); }
  void Clear() { failed_ = false; }

 private:
  static void OnError(RtMidiError::Type type, const std::string& text, void* user);
  const bool warningsFail_;
  std::atomic<bool> failed_{false};
};
