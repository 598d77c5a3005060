#pragma once
// The ports of the system's MIDI services, as RtMidi names them. ALSA sequencer ports come first,
// then JACK's; when both services run, JACK's names carry " (JACK)" so the two stay apart (on a
// PipeWire desktop the same interface shows up in both). Our own ports are left out: they come
// and go as the link opens its ports and would move the numbers of the others meanwhile.

#include <RtMidi.h>

#include <string>
#include <vector>

struct CSystemMidiPort {
  RtMidi::Api api = RtMidi::UNSPECIFIED;
  std::string rtmidiName;  // as RtMidi's getPortName gives it
  std::string shownName;   // as the port lists show it
};

enum class SystemPortDirection { kInput, kOutput };

// Our client name on every service; ports whose name holds it are ours.
inline constexpr const char kOurMidiClientName[] = "LUMO DATA DESK";
// The client name to open with: on JACK with our process id and a count after it. libjack sets
// up a new client through a socket named after the client alone, so clients of equal names opened
// at once by processes on different servers (tests side by side, a user's server beside a private
// one) take each other's place; and a name of its own gives each port of ours a known full name.
std::string OurMidiClientName(RtMidi::Api api);
inline constexpr const char kJackTag[] = " (JACK)";

std::vector<CSystemMidiPort> ListSystemMidiPorts(SystemPortDirection direction);
// RtMidi's number for a port of a client made just now, or false when it is no longer there (not
// used on JACK, whose ports are connected by name).
bool FindRtMidiPortNumber(RtMidi& client, const std::string& rtmidiName, unsigned& number);
