#include "SystemMidiPorts.h"

#ifdef _WIN32
#include <windows.h>
#include <mmsystem.h>
#endif
#include <unistd.h>

#include <atomic>
#include <memory>

#if defined(LUMO_WITH_JACK)
#include <jack/jack.h>
#endif

#include "RtMidiErrorLatch.h"
#include "SystemMidiServices.h"

namespace {

template <typename Client>
std::vector<std::string> RtMidiNames(RtMidi::Api api) {
  std::vector<std::string> names;
  // The constructor runs before the latch is installed and can still throw, while later errors set
  // the latch. Both ways empty the list, so a service gives all its names or none.
  try {
    Client client(api, OurMidiClientName(api));
    CRtMidiErrorLatch latch;
    latch.Watch(client);
    const unsigned count = client.getPortCount();
    for (unsigned i = 0; i < count && !latch.Failed(); ++i) names.push_back(client.getPortName(i));
    if (latch.Failed()) names.clear();
  } catch (const RtMidiError&) {
    names.clear();
  }
  return names;
}

// The JACK ports RtMidi would list, read at once by a client of ours: RtMidi asks the server
// again for every name, and a list that shrank meanwhile has it read past the end.
std::vector<std::string> JackNames(SystemPortDirection direction) {
  std::vector<std::string> names;
#if defined(LUMO_WITH_JACK)
  _jack_client* client = OpenJackClient("list");
  if (client == nullptr) return names;
  // An input of ours listens to the server's outputs, and the other way round.
  const unsigned long flags = direction == SystemPortDirection::kInput ? JackPortIsOutput : JackPortIsInput;
  if (const char** ports = jack_get_ports(client, nullptr, JACK_DEFAULT_MIDI_TYPE, flags)) {
    for (const char** port = ports; *port != nullptr; ++port) names.emplace_back(*port);
    jack_free(ports);
  }
  CloseJackClient(client);
#else
  (void)direction;
#endif
  return names;
}

// WinMM with no device of a kind has RtMidi's constructor print a warning: it is not asked then.
bool HasDevices([[maybe_unused]] RtMidi::Api api, [[maybe_unused]] SystemPortDirection direction) {
#ifdef _WIN32
  if (api == RtMidi::WINDOWS_MM)
    return (direction == SystemPortDirection::kInput ? midiInGetNumDevs() : midiOutGetNumDevs()) > 0;
#endif
  return true;
}

}  // namespace

std::string OurMidiClientName(RtMidi::Api api) {
  if (api != RtMidi::UNIX_JACK) return kOurMidiClientName;
  static std::atomic<unsigned> opened{0};
  return std::string(kOurMidiClientName) + " " + std::to_string(getpid()) + " " + std::to_string(++opened);
}

std::vector<CSystemMidiPort> ListSystemMidiPorts(SystemPortDirection direction) {
  std::vector<CSystemMidiPort> ports;
  const std::vector<RtMidi::Api> apis = AvailableMidiApis();
  const bool tagJack = apis.size() > 1;
  for (RtMidi::Api api : apis) {
    if (!HasDevices(api, direction)) continue;
    std::vector<std::string> names;
    if (api == RtMidi::UNIX_JACK)
      names = JackNames(direction);
    else
      names = direction == SystemPortDirection::kInput ? RtMidiNames<RtMidiIn>(api) : RtMidiNames<RtMidiOut>(api);
    for (const std::string& name : names) {
      if (name.find(kOurMidiClientName) != std::string::npos || name.empty()) continue;
      std::string shown = name;
      if (api == RtMidi::UNIX_JACK && tagJack) shown += kJackTag;
      ports.push_back({api, name, shown});
    }
  }
  return ports;
}

bool FindRtMidiPortNumber(RtMidi& client, const std::string& rtmidiName, unsigned& number) {
  const unsigned count = client.getPortCount();
  for (unsigned i = 0; i < count; ++i) {
    if (client.getPortName(i) == rtmidiName) {
      number = i;
      return true;
    }
  }
  return false;
}
