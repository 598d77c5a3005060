#pragma once
// Result codes of the MIDI services. 0 is success; the others say which call refused and why,
// and MidiErrorText turns them into a sentence.

#include <cstdint>

enum MidiResult : int32_t {
  kMidiOk = 0,
  kMidiError = 1,           // unspecified failure of the port's driver or connection
  kMidiBadDeviceId = 2,     // no device with that number
  kMidiNotEnabled = 3,      // no MIDI service on this machine
  kMidiAllocated = 4,       // the device is already in use
  kMidiInvalidHandle = 5,   // the device was not opened
  kMidiNoMemory = 7,
  kMidiInvalidParam = 11,
  kMidiUnprepared = 64,     // the header was not prepared
  kMidiStillPlaying = 65,   // buffers are still queued or being sent
  kMidiNotReady = 67,
  kMidiInputLost = 72,      // the input service lost received data (its buffer overran)
};

// Copies the description of a result code into text (at most size bytes, always terminated when
// size > 0). Returns kMidiOk, or kMidiInvalidParam when text is null or size is 0.
int32_t MidiErrorText(int32_t result, char* text, uint32_t size);
