#pragma once
// MIDI devices by number, as the port library sees them: the system's ports first, then the
// simulator's socket ports. Counting reads the list afresh, so a simulator started after the
// program shows up at the next count; the names come from the list the last count read (or a
// fresh one when nothing was counted yet), so a count followed by a loop over the numbers sees
// one list even while other ports come and go. Opening a number reads the list afresh.

#include <cstdint>
#include <string>

class IMidiBackend;

struct MidiDeviceCaps {
  std::string productName;
};

uint32_t MidiInGetNumDevs();
uint32_t MidiOutGetNumDevs();
// kMidiOk with the product name, or kMidiBadDeviceId.
int32_t MidiInGetDevCaps(uint32_t device, MidiDeviceCaps& caps);
int32_t MidiOutGetDevCaps(uint32_t device, MidiDeviceCaps& caps);

enum class MidiPortKind { kInput, kOutput };

// What tells port `device` apart from every other port on this machine, for locking it: a
// simulator's socket by its path (two simulators of one name in two folders are two devices), a
// system port by its name. Empty when there is no such port.
std::string MidiPortIdentity(MidiPortKind kind, uint32_t device);

// Which backend serves a device number and the port's name there; kMidiBadDeviceId when none does.
int32_t ResolveMidiDevice(MidiPortKind kind, uint32_t device, IMidiBackend*& backend, std::string& name);
