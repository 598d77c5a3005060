#include "MidiResult.h"

#include <cstdio>

#include "MessageTexts.h"

namespace {

const char* Describe(int32_t result) {
  switch (result) {
    case kMidiOk: return kMessageMidiOk;
    case kMidiError: return kMessageMidiError;
    case kMidiBadDeviceId: return kMessageMidiBadDeviceId;
    case kMidiNotEnabled: return kMessageMidiNotEnabled;
    case kMidiAllocated: return kMessageMidiAllocated;
    case kMidiInvalidHandle: return kMessageMidiInvalidHandle;
    case kMidiNoMemory: return kMessageMidiNoMemory;
    case kMidiInvalidParam: return kMessageMidiInvalidParam;
    case kMidiUnprepared: return kMessageMidiUnprepared;
    case kMidiStillPlaying: return kMessageMidiStillPlaying;
    case kMidiNotReady: return kMessageMidiNotReady;
    case kMidiInputLost: return kMessageMidiInputLost;
    default: return kMessageMidiUnknown;
  }
}

}  // namespace

int32_t MidiErrorText(int32_t result, char* text, uint32_t size) {
  if (text == nullptr || size == 0) return kMidiInvalidParam;
  std::snprintf(text, size, "%s", Describe(result));
  return kMidiOk;
}
