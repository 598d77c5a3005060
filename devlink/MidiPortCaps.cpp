/*
 * Answers questions about MIDI ports by passing them to the system-level device list and turning
 * its results into the link's own port codes.
 */
#include "MidiPortCaps.h"

#include "MidiDeviceList.h"
#include "MidiPortLibrary.h"
#include "MidiResult.h"

namespace {

// caps is written only on success, so a failed query leaves the caller's name as it was.
int32_t FromMidiResult(int32_t result, const MidiDeviceCaps& found, CMidiPortCaps& caps) {
  if (result != kMidiOk) return kPortFailed;
  caps.productName = found.productName;
  return kPortOk;
}

}  // namespace

int32_t CountMidiInPorts() { return static_cast<int32_t>(MidiInGetNumDevs()); }
int32_t CountMidiOutPorts() { return static_cast<int32_t>(MidiOutGetNumDevs()); }

int32_t GetMidiInCaps(CMidiPortCaps& caps, int32_t device) {
  // Negative numbers must stop here: the cast below would turn kNoDevice, -1, into 4294967295.
  if (device < 0) return kPortFailed;
  MidiDeviceCaps found;
  return FromMidiResult(MidiInGetDevCaps(static_cast<uint32_t>(device), found), found, caps);
}

int32_t GetMidiOutCaps(CMidiPortCaps& caps, int32_t device) {
  if (device < 0) return kPortFailed;
  MidiDeviceCaps found;
  return FromMidiResult(MidiOutGetDevCaps(static_cast<uint32_t>(device), found), found, caps);
}

std::string MidiInPortIdentity(int32_t device) {
  // The same guard, with an empty string as the answer.
  return device < 0 ? std::string() : MidiPortIdentity(MidiPortKind::kInput, static_cast<uint32_t>(device));
}

std::string MidiOutPortIdentity(int32_t device) {
  return device < 0 ? std::string() : MidiPortIdentity(MidiPortKind::kOutput, static_cast<uint32_t>(device));
}
