#pragma once
// A buffer handed to a MIDI device: the caller owns the data block, the device fills in (input)
// or reads (output) its bytes and sets the done flag when it gives the buffer back.

#include <cstdint>

enum MidiHeaderFlags : uint32_t {
  kMidiHeaderDone = 1,      // the device has given the buffer back
  kMidiHeaderPrepared = 2,
  kMidiHeaderInQueue = 4,   // queued with the device (input) or waiting to be sent (output)
};

struct MidiHeader {
  uint8_t* data = nullptr;
  uint32_t bufferLength = 0;
  uint32_t bytesRecorded = 0;  // input: bytes the device wrote into data
  uint32_t flags = 0;
  void* user = nullptr;        // free for the owner of the buffer
};

// What preparing and unpreparing a buffer does to its flags, the same for input and output
// devices. The caller holds the lock that guards its buffers' flags.
int32_t MarkHeaderPrepared(MidiHeader* header);
int32_t MarkHeaderUnprepared(MidiHeader* header);  // kMidiStillPlaying while in a queue
