#include "SystemPortList.h"

#include "MidiDeviceList.h"

int32_t CSystemPortList::InCount() const { return static_cast<int32_t>(MidiInGetNumDevs()); }
int32_t CSystemPortList::OutCount() const { return static_cast<int32_t>(MidiOutGetNumDevs()); }

std::optional<std::string> CSystemPortList::InName(int32_t device) const {
  MidiDeviceCaps caps;
  if (device < 0 || MidiInGetDevCaps(static_cast<uint32_t>(device), caps) != 0) return std::nullopt;
  return caps.productName;
}

std::optional<std::string> CSystemPortList::OutName(int32_t device) const {
  MidiDeviceCaps caps;
  if (device < 0 || MidiOutGetDevCaps(static_cast<uint32_t>(device), caps) != 0) return std::nullopt;
  return caps.productName;
}
