#include "MidiDeviceList.h"

#include <array>
#include <filesystem>
#include <vector>

#include "MidiBackend.h"
#include "MidiResult.h"
#include "rtmidi/RtMidiBackend.h"
#include "socket/SocketBackend.h"

namespace {

// System ports come first so that their numbers do not move when a simulator starts or stops.
std::array<IMidiBackend*, 2> Backends() { return {&RtMidiBackend(), &SocketBackend()}; }

std::vector<std::string> Names(IMidiBackend& backend, MidiPortKind kind) {
  return kind == MidiPortKind::kInput ? backend.InputPortNames() : backend.OutputPortNames();
}

uint32_t CountDevices(MidiPortKind kind) {
  size_t count = 0;
  for (IMidiBackend* backend : Backends()) count += Names(*backend, kind).size();
  return static_cast<uint32_t>(count);
}

int32_t DeviceCaps(MidiPortKind kind, uint32_t device, MidiDeviceCaps& caps) {
  size_t remaining = device;
  for (IMidiBackend* backend : Backends()) {
    std::vector<std::string> names = Names(*backend, kind);
    if (remaining < names.size()) {
      caps.productName = names[remaining];
      return kMidiOk;
    }
    remaining -= names.size();
  }
  return kMidiBadDeviceId;
}

}  // namespace

uint32_t MidiInGetNumDevs() { return CountDevices(MidiPortKind::kInput); }
uint32_t MidiOutGetNumDevs() { return CountDevices(MidiPortKind::kOutput); }

int32_t MidiInGetDevCaps(uint32_t device, MidiDeviceCaps& caps) {
  return DeviceCaps(MidiPortKind::kInput, device, caps);
}

int32_t MidiOutGetDevCaps(uint32_t device, MidiDeviceCaps& caps) {
  return DeviceCaps(MidiPortKind::kOutput, device, caps);
}

int32_t ResolveMidiDevice(MidiPortKind kind, uint32_t device, IMidiBackend*& backend, size_t& index) {
  size_t remaining = device;
  for (IMidiBackend* candidate : Backends()) {
    size_t count = Names(*candidate, kind).size();
    if (remaining < count) {
      backend = candidate;
      index = remaining;
      return kMidiOk;
    }
    remaining -= count;
  }
  return kMidiBadDeviceId;
}

std::string MidiPortIdentity(MidiPortKind kind, uint32_t device) {
  IMidiBackend* backend = nullptr;
  size_t index = 0;
  if (ResolveMidiDevice(kind, device, backend, index) != kMidiOk) return {};
  const std::vector<std::string> names = Names(*backend, kind);
  if (index >= names.size()) return {};
  if (backend != &SocketBackend()) return "system:" + names[index];
  std::error_code error;
  std::filesystem::path folder = std::filesystem::weakly_canonical(MidiSocketFolder(), error);
  if (error) folder = MidiSocketFolder();
  return "socket:" + (folder / (names[index] + ".sock")).string();
}
