/*
 * Builds complete MIDI meta events, type and length bytes included, from the song's tempo in
 * tenths and its one-byte meter codes.
 */
#include "TempoAndMeterEvents.h"

std::array<uint8_t, 6> TempoEventBytes(uint32_t tenthsBpm) {
  constexpr uint32_t kSlowest = 0xFFFFFF;
  // Zero is caught before the division. 1200 tenths give 500000 microseconds, stored high byte
  // first as 07 A1 20.
  const uint32_t micros = tenthsBpm == 0 ? kSlowest : 600000000u / tenthsBpm;
  const uint32_t value = micros > kSlowest ? kSlowest : micros;
  return {0xFF, 0x51, 0x03, static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
          static_cast<uint8_t>(value)};
}

CMeter MeterFromCode(uint8_t code) {
  CMeter meter;
  meter.numerator = ((code >> 3) & 0x0F) + 1;
  switch (code & 0x07) {
    case 1: meter.denominator = 16; break;
    case 2: meter.denominator = 8; break;
    default: meter.denominator = 4; break;
  }
  return meter;
}

std::array<uint8_t, 7> MeterEventBytes(const CMeter& meter) {
  // The event holds the denominator as a power of two, so a quarter is 2.
  const uint8_t power = meter.denominator == 16 ? 4 : meter.denominator == 8 ? 3 : 2;
  return {0xFF, 0x58, 0x04, static_cast<uint8_t>(meter.numerator), power, 0x18, 0x08};
}
