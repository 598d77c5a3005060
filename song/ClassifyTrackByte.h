#pragma once
// The kinds of entries in a sequence-track stream (tracks 0-15 and the tempo track) and how many
// bytes each takes, told by its first byte. SongOpcodes.h names the codes.

#include <cstddef>
#include <cstdint>

enum class TrackByteKind : uint8_t {
  DataByte,        // below 0x80: no entry starts here
  ShortDelta,      // 80-9F
  LongDelta,       // A0-BF
  Note,            // C0-EF, with a short, medium or long gate
  TrackStart,      // F0 00
  Ignored,         // F1 F4 F7 F8 F9 FF
  EndOfTrack,      // F2
  Parameter,       // F3: registered or non-registered parameter
  Tempo,           // F5
  SystemExclusive, // F6 ... F7
  KeyPressure,     // FA
  ControlChange,   // FB
  ProgramChange,   // FC
  ChannelPressure, // FD
  PitchBend,       // FE
};

struct CTrackByteClass {
  TrackByteKind kind;
  // Bytes of the whole entry. For System Exclusive: 2 + the bytes before the first F7; when no
  // F7 follows within `available`, one more than `available`, so the entry never fits.
  size_t length;
};

// Classifies the entry at `bytes`, of which `available` (at least 1) remain in the stream.
CTrackByteClass ClassifyTrackByte(const uint8_t* bytes, size_t available);
