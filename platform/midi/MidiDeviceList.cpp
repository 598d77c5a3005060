#include "MidiDeviceList.h"

#include <mutex>
#include <optional>
#include <vector>

#include "MidiBackend.h"
#include "MidiBackends.h"
#include "MidiResult.h"

namespace {

struct ListedPort {
  IMidiBackend* backend;
  std::string name;
};
using PortList = std::vector<ListedPort>;

PortList ReadList(MidiPortKind kind) {
  PortList list;
  for (IMidiBackend* backend : MidiBackends()) {
    for (std::string& name : kind == MidiPortKind::kInput ? backend->InputPortNames() : backend->OutputPortNames())
      list.push_back({backend, std::move(name)});
  }
  return list;
}

// The list each kind's last count read. Reading the list once per number instead let a port that
// appeared or went between the count and the names shift the others out of reach: a running
// simulator then was not found by its name.
class CListedPorts {
 public:
  uint32_t Count(MidiPortKind kind) {
    PortList fresh = ReadList(kind);
    std::lock_guard lock(mutex_);
    Slot(kind) = std::move(fresh);
    return static_cast<uint32_t>(Slot(kind)->size());
  }

  std::optional<ListedPort> At(MidiPortKind kind, uint32_t device) {
    std::unique_lock lock(mutex_);
    if (!Slot(kind)) {
      lock.unlock();
      PortList fresh = ReadList(kind);
      lock.lock();
      if (!Slot(kind)) Slot(kind) = std::move(fresh);
    }
    if (device >= Slot(kind)->size()) return std::nullopt;
    return (*Slot(kind))[device];
  }

 private:
  std::optional<PortList>& Slot(MidiPortKind kind) { return kind == MidiPortKind::kInput ? input_ : output_; }
  std::mutex mutex_;
  std::optional<PortList> input_;
  std::optional<PortList> output_;
};

CListedPorts& Listed() {
  static CListedPorts listed;
  return listed;
}

int32_t DeviceCaps(MidiPortKind kind, uint32_t device, MidiDeviceCaps& caps) {
  std::optional<ListedPort> port = Listed().At(kind, device);
  if (!port) return kMidiBadDeviceId;
  caps.productName = port->name;
  return kMidiOk;
}

}  // namespace

uint32_t MidiInGetNumDevs() { return Listed().Count(MidiPortKind::kInput); }
uint32_t MidiOutGetNumDevs() { return Listed().Count(MidiPortKind::kOutput); }

int32_t MidiInGetDevCaps(uint32_t device, MidiDeviceCaps& caps) {
  return DeviceCaps(MidiPortKind::kInput, device, caps);
}

int32_t MidiOutGetDevCaps(uint32_t device, MidiDeviceCaps& caps) {
  return DeviceCaps(MidiPortKind::kOutput, device, caps);
}

int32_t ResolveMidiDevice(MidiPortKind kind, uint32_t device, IMidiBackend*& backend, std::string& name) {
  // Opening reads afresh: the program that chose the number counted in a list of its own.
  PortList list = ReadList(kind);
  if (device >= list.size()) return kMidiBadDeviceId;
  backend = list[device].backend;
  name = list[device].name;
  return kMidiOk;
}

std::string MidiPortIdentity(MidiPortKind kind, uint32_t device) {
  IMidiBackend* backend = nullptr;
  std::string name;
  if (ResolveMidiDevice(kind, device, backend, name) != kMidiOk) return {};
  return std::string(backend->Name()) + ":" + backend->PortIdentity(name);
}
