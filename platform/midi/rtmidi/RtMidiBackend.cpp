/*
 * Offers the system's MIDI ports behind IMidiBackend, with the shown name as a port's only
 * identity. Each listing and each open reads the ports afresh, so nothing is remembered between
 * calls. An open looks the name up in that new list and hands the entry to the connection class,
 * which does the rest. One mutex is held throughout, so listings and opens run one after another.
 */
#include "RtMidiBackend.h"

#include <mutex>

#include "../MidiBackend.h"
#include "../MidiResult.h"
#include "RtMidiInputConnection.h"
#include "RtMidiOutputConnection.h"
#include "SystemMidiPorts.h"

namespace {

std::vector<std::string> ShownNames(const std::vector<CSystemMidiPort>& ports) {
  std::vector<std::string> names;
  for (const CSystemMidiPort& port : ports) names.push_back(port.shownName);
  return names;
}

// The first port with that shown name wins. With JACK beside ALSA, a JACK port "synth:in" is
// matched as "synth:in (JACK)", while found.rtmidiName keeps the bare "synth:in" needed for
// connecting.
bool FindPort(SystemPortDirection direction, const std::string& name, CSystemMidiPort& found) {
  for (const CSystemMidiPort& port : ListSystemMidiPorts(direction)) {
    if (port.shownName == name) {
      found = port;
      return true;
    }
  }
  return false;
}

class CRtMidiBackend : public IMidiBackend {
 public:
  const char* Name() const override { return "system"; }
  std::string PortIdentity(const std::string& name) override { return name; }

  std::vector<std::string> InputPortNames() override {
    std::lock_guard lock(mutex_);
    return ShownNames(ListSystemMidiPorts(SystemPortDirection::kInput));
  }

  std::vector<std::string> OutputPortNames() override {
    std::lock_guard lock(mutex_);
    return ShownNames(ListSystemMidiPorts(SystemPortDirection::kOutput));
  }

  int32_t OpenInput(const std::string& name, IMidiByteSink& sink,
                    std::unique_ptr<IMidiInputConnection>& connection) override {
    std::lock_guard lock(mutex_);
    CSystemMidiPort port;
    if (!FindPort(SystemPortDirection::kInput, name, port)) return kMidiBadDeviceId;
    return CRtMidiInputConnection::Open(port, sink, connection);
  }

  int32_t OpenOutput(const std::string& name, std::unique_ptr<IMidiOutputConnection>& connection) override {
    std::lock_guard lock(mutex_);
    CSystemMidiPort port;
    if (!FindPort(SystemPortDirection::kOutput, name, port)) return kMidiBadDeviceId;
    return CRtMidiOutputConnection::Open(port, connection);
  }

 private:
  std::mutex mutex_;
};

}  // namespace

IMidiBackend& RtMidiBackend() {
  static CRtMidiBackend backend;
  return backend;
}
