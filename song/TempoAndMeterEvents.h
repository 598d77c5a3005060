#pragma once
// The tempo and time signature meta events made from the song's own codes.

#include <array>
#include <cstdint>

// FF 51 03 with 600000000 / tenthsBpm microseconds a quarter. Tempos too slow for three bytes
// (35 and below, and 0) give the slowest tempo the event can hold, FF FF FF.
std::array<uint8_t, 6> TempoEventBytes(uint32_t tenthsBpm);

// A meter code: bits 3-6 numerator - 1, bits 0-2 the denominator (1 sixteenth, 2 eighth, any
// other value a quarter).
struct CMeter {
  int32_t numerator = 4;
  int32_t denominator = 4;
};
CMeter MeterFromCode(uint8_t code);

// FF 58 04 nn dd 18 08.
std::array<uint8_t, 7> MeterEventBytes(const CMeter& meter);
