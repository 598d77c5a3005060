/*
 * Cuts a number into 7-bit groups, top group first: 200 becomes 0x81 0x48, and 0 becomes one 0x00.
 */
#include "VarLen.h"

int EncodeVarLen(uint32_t value, uint8_t* out) {
  value &= kMaxVarLenValue;
  const int count = VarLenSize(value);
  for (int i = 0; i < count; ++i) {
    const int shift = 7 * (count - 1 - i);
    const uint8_t group = static_cast<uint8_t>((value >> shift) & 0x7F);
    out[i] = i < count - 1 ? static_cast<uint8_t>(group | 0x80) : group;
  }
  return count;
}
