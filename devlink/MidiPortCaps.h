#pragma once
// What the program asks of the MIDI ports themselves (not of the port library): how many there
// are and their product names, to match the saved port names and to list the ports.

#include <cstdint>
#include <string>

struct CMidiPortCaps {
  std::string productName;
};

int32_t CountMidiInPorts();
int32_t CountMidiOutPorts();
// 0 with the port's product name, 5 when there is no such port.
int32_t GetMidiInCaps(CMidiPortCaps& caps, int32_t device);
int32_t GetMidiOutCaps(CMidiPortCaps& caps, int32_t device);

// What names the port machine-wide, for the lock that keeps a second program off it; empty when
// there is no such port.
std::string MidiInPortIdentity(int32_t device);
std::string MidiOutPortIdentity(int32_t device);
