#include "RtMidiHelpers.h"

RtMidi::Api RtMidiSystemApi() {
#if defined(__linux__)
  // Never JACK: without a running server its port calls crash.
  return RtMidi::LINUX_ALSA;
#elif defined(__APPLE__)
  return RtMidi::MACOSX_CORE;
#elif defined(_WIN32)
  return RtMidi::WINDOWS_MM;
#else
  return RtMidi::UNSPECIFIED;
#endif
}

void IgnoreRtMidiError(RtMidiError::Type, const std::string&, void*) {}
