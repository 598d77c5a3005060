/*
 * Turns result codes into text: Describe picks the message and MidiErrorText copies it into the
 * caller's buffer.
 */
#include "MidiResult.h"

#include <cstdio>

#include "MessageTexts.h"

namespace {

// A code outside the list gets the unknown text, so the result can always be printed.
const char* Describe(int32_t result) {
  switch (result) {
    case kMidiOk: return Tr(kMessageMidiOk);
    case kMidiError: return Tr(kMessageMidiError);
    case kMidiBadDeviceId: return Tr(kMessageMidiBadDeviceId);
    case kMidiNotEnabled: return Tr(kMessageMidiNotEnabled);
    case kMidiAllocated: return Tr(kMessageMidiAllocated);
    case kMidiInvalidHandle: return Tr(kMessageMidiInvalidHandle);
    case kMidiNoMemory: return Tr(kMessageMidiNoMemory);
    case kMidiInvalidParam: return Tr(kMessageMidiInvalidParam);
    case kMidiUnprepared: return Tr(kMessageMidiUnprepared);
    case kMidiStillPlaying: return Tr(kMessageMidiStillPlaying);
    case kMidiNotReady: return Tr(kMessageMidiNotReady);
    case kMidiInputLost: return Tr(kMessageMidiInputLost);
    default: return Tr(kMessageMidiUnknown);
  }
}

}  // namespace

int32_t MidiErrorText(int32_t result, char* text, uint32_t size) {
  if (text == nullptr || size == 0) return kMidiInvalidParam;
  // Text that does not fit is cut, still with kMidiOk: size 8 keeps at most 7 bytes and the
  // terminator. The "%s" keeps a percent sign in the text from being read as a format.
  std::snprintf(text, size, "%s", Describe(result));
  return kMidiOk;
}
