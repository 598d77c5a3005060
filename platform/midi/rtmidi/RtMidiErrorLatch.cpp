/*
 * Turns RtMidi's error callback into a flag: the two warning types are passed over, any other
 * error sets failed_.
 */
#include "RtMidiErrorLatch.h"

void CRtMidiErrorLatch::Watch(RtMidi& port) { port.setErrorCallback(&CRtMidiErrorLatch::OnError, this); }

void CRtMidiErrorLatch::OnError(RtMidiError::Type type, const std::string&, void* user) {
  if (type == RtMidiError::WARNING || type == RtMidiError::DEBUG_WARNING) return;
  static_cast<CRtMidiErrorLatch*>(user)->failed_ = true;
}
