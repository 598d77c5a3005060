#include "MidiResult.h"

#include <cstdio>

namespace {

const char* Describe(int32_t result) {
  switch (result) {
    case kMidiOk: return "The operation completed successfully.";
    case kMidiError: return "The MIDI port reported an error.";
    case kMidiBadDeviceId: return "There is no MIDI device with this number.";
    case kMidiNotEnabled: return "No MIDI service is available on this computer.";
    case kMidiAllocated: return "The MIDI device is already in use.";
    case kMidiInvalidHandle: return "The MIDI device is not open.";
    case kMidiNoMemory: return "There is not enough memory for the MIDI operation.";
    case kMidiInvalidParam: return "A parameter of the MIDI operation is invalid.";
    case kMidiUnprepared: return "The MIDI buffer was not prepared.";
    case kMidiStillPlaying: return "MIDI buffers are still in use.";
    case kMidiNotReady: return "The MIDI device is busy.";
    default: return "Unknown MIDI error.";
  }
}

}  // namespace

int32_t MidiErrorText(int32_t result, char* text, uint32_t size) {
  if (text == nullptr || size == 0) return kMidiInvalidParam;
  std::snprintf(text, size, "%s", Describe(result));
  return kMidiOk;
}
