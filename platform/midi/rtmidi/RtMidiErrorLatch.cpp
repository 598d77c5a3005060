/*
 * Reduces RtMidi's error reports to one flag: debug warnings are dropped, and plain warnings count
 * only if warningsFail_ is set.
 */
#include "RtMidiErrorLatch.h"

void CRtMidiErrorLatch::Watch(RtMidi& port) { port.setErrorCallback(&CRtMidiErrorLatch::OnError, this); }

void CRtMidiErrorLatch::OnError(RtMidiError::Type type, const std::string&, void* user) {
  auto* latch = static_cast<CRtMidiErrorLatch*>(user);
  if (type == RtMidiError::DEBUG_WARNING) return;
  if (type == RtMidiError::WARNING && !latch->warningsFail_) return;
  latch->failed_ = true;
}
