#pragma once
// Variable-length quantities of MIDI files: 7 bits a byte, most significant group first, bit 7
// set on every byte but the last.

#include <cstddef>
#include <cstdint>

constexpr int kMaxVarLenBytes = 4;
constexpr uint32_t kMaxVarLenValue = 0x0FFFFFFF;

// Writes 1 to 4 bytes to `out` and returns how many. Bits above 27 are not encoded.
int EncodeVarLen(uint32_t value, uint8_t* out);

// The number of bytes `EncodeVarLen` writes for the value.
inline int VarLenSize(uint32_t value) {
  value &= kMaxVarLenValue;
  return value < (1u << 7) ? 1 : value < (1u << 14) ? 2 : value < (1u << 21) ? 3 : 4;
}

// Reads at most 4 bytes and never more than `available`. Returns the number of bytes read, or 0
// when the number does not end within those bytes (then `value` is 0).
inline int DecodeVarLen(const uint8_t* bytes, size_t available, uint32_t& value) {
  value = 0;
  const size_t limit = available < kMaxVarLenBytes ? available : kMaxVarLenBytes;
  for (size_t i = 0; i < limit; ++i) {
    value = (value << 7) | (bytes[i] & 0x7Fu);
    if ((bytes[i] & 0x80) == 0) return static_cast<int>(i + 1);
  }
  value = 0;
  return 0;
}
