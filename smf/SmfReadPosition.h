#pragma once
// A read position inside a file image that knows where the image ends, so no read can run past it.

#include <cstddef>
#include <cstdint>

struct CSmfReadPosition {
  const uint8_t* at = nullptr;
  const uint8_t* end = nullptr;
  const uint8_t* begin = nullptr;  // the image's first byte, for offsets in messages; may be null

  uint64_t Offset(const uint8_t* p) const { return begin ? static_cast<uint64_t>(p - begin) : 0; }

  size_t Remaining() const { return static_cast<size_t>(end - at); }
  bool Has(size_t count) const { return Remaining() >= count; }
  // Callers check Has() first.
  uint32_t TakeBigEndian32() {
    const uint32_t value = (uint32_t{at[0]} << 24) | (uint32_t{at[1]} << 16) |
                           (uint32_t{at[2]} << 8) | at[3];
    at += 4;
    return value;
  }
  uint16_t TakeBigEndian16() {
    const uint16_t value = static_cast<uint16_t>((at[0] << 8) | at[1]);
    at += 2;
    return value;
  }
};
