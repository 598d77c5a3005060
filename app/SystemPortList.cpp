/*
 * Answers each port query straight from the MIDI port functions and keeps no list, so counts and
 * names are those of the moment of the call.
 */
#include "SystemPortList.h"

#include "MidiPortCaps.h"

int32_t CSystemPortList::InCount() const { return CountMidiInPorts(); }
int32_t CSystemPortList::OutCount() const { return CountMidiOutPorts(); }

std::optional<std::string> CSystemPortList::InName(int32_t device) const {
  CMidiPortCaps caps;
  // Nonzero means the query failed.
  if (GetMidiInCaps(caps, device) != 0) return std::nullopt;
  return caps.productName;
}

std::optional<std::string> CSystemPortList::OutName(int32_t device) const {
  CMidiPortCaps caps;
  if (GetMidiOutCaps(caps, device) != 0) return std::nullopt;
  return caps.productName;
}
