#pragma once
// The codes of the device's track streams. Waits and notes carry a value in their low bits, so
// each is a range named by its first code; from F0 on every code is an opcode of its own. Entry
// lengths are told by ClassifyTrackByte.

#include <cstdint>

namespace SongOp {

// Masks of the values the codes carry.
constexpr uint8_t kDataBits = 0x7F;   // every byte after an opcode, and each 7-bit piece of a value
constexpr uint8_t kDeltaBits = 0x1F;  // ticks of a short wait, high bits of a long one
constexpr uint8_t kGateBits = 0x0F;   // the gate's highest bits in a note code

// Sequence tracks (0-15 and the tempo track).
constexpr uint8_t kShortDelta = 0x80;      // 80-9F: 1-31 ticks
constexpr uint8_t kLongDelta = 0xA0;       // A0-BF tt: (low bits * 128 + tt) ticks, up to kLongestDelta
constexpr uint8_t kShortGateNote = 0xC0;   // C0-CF key velocity: a gate of 0-15 ticks
constexpr uint8_t kMediumGateNote = 0xD0;  // D0-DF gg key velocity
constexpr uint8_t kLongGateNote = 0xE0;    // E0-EF gg gg key velocity
constexpr uint8_t kTrackStart = 0xF0;      // F0 00; also where the notes end
constexpr uint8_t kEndOfTrack = 0xF2;
constexpr uint8_t kParameter = 0xF3;       // F3 flags number-lsb number-msb value-lsb value-msb
constexpr uint8_t kIgnoredPair = 0xF4;     // F4 xx, stepped over
constexpr uint8_t kTempo = 0xF5;           // F5 low high: tenths of a beat per minute in 14 bits
constexpr uint8_t kSysExStart = 0xF6;      // F6 body F7
constexpr uint8_t kSysExEnd = 0xF7;
constexpr uint8_t kKeyPressure = 0xFA;     // FA key pressure
constexpr uint8_t kControlChange = 0xFB;   // FB controller value
constexpr uint8_t kProgramChange = 0xFC;   // FC bank-flag bank-msb bank-lsb program
constexpr uint8_t kChannelPressure = 0xFD; // FD pressure
constexpr uint8_t kPitchBend = 0xFE;       // FE lsb msb

constexpr int32_t kLongestShortDelta = kDeltaBits;
constexpr int32_t kLongestDelta = kDeltaBits * 128 + kDataBits;
constexpr int32_t kLongestShortGate = kGateBits;
constexpr int32_t kLongestMediumGate = kGateBits * 128 + kDataBits;
constexpr int32_t kHighestTempo = kDataBits * 128 + kDataBits;

// A program change entry's bank flag: written as 1; any value but 0 makes its bank bytes count.
constexpr uint8_t kProgramHasBank = 0x01;

// The flags byte of a parameter entry.
constexpr uint8_t kParameterKindBits = 0x1F;  // 0: registered, else non-registered
constexpr uint8_t kParameterNonRegistered = 0x01;
constexpr uint8_t kParameterHasValueMsb = 0x20;
constexpr uint8_t kParameterHasValueLsb = 0x40;

// The meter track (kMeterTrack): two bytes an entry, up to the kEndOfTrack that ends it.
constexpr uint8_t kMeterWait = 0xC0;    // C0-CF bb: (low bits * 128 + bb) bars of the meter in force
constexpr uint8_t kMeterChange = 0xF7;  // F7 meter code
constexpr uint8_t kMeterWaitBits = 0x0F;  // the bar count's high bits in a meter wait

// The opcode a code stands for: the first code of its range for waits and notes, the code itself
// from F0 on and for data bytes.
constexpr uint8_t OpcodeOf(uint8_t code) {
  if (code < kShortDelta || code >= kTrackStart) return code;
  if (code < kLongDelta) return kShortDelta;
  if (code < kShortGateNote) return kLongDelta;
  return static_cast<uint8_t>(code & ~kGateBits);
}

}  // namespace SongOp
