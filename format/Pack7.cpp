/*
 * Converts between 8-bit and 7-bit bytes by shifting bits across byte borders. The loops handle
 * 126 data bytes as 144 packed ones; the last 2 data bytes and 3 packed bytes follow, through
 * pointers the loops have advanced.
 */
#include "Pack7.h"

void Pack7(const uint8_t* d, uint8_t* p) {
  // 18 groups of 7 data bytes become 18 groups of 8 packed bytes.
  for (int g = 0; g < 18; ++g, d += 7, p += 8) {
    // For example, d[0] = 0x81 and d[1] = 0xFF give p[0] = 0x40 and p[1] = 0x7F.
    p[0] = static_cast<uint8_t>(d[0] >> 1);
    p[1] = static_cast<uint8_t>(((d[0] & 0x01) << 6) | (d[1] >> 2));
    p[2] = static_cast<uint8_t>(((d[1] & 0x03) << 5) | (d[2] >> 3));
    p[3] = static_cast<uint8_t>(((d[2] & 0x07) << 4) | (d[3] >> 4));
    p[4] = static_cast<uint8_t>(((d[3] & 0x0F) << 3) | (d[4] >> 5));
    p[5] = static_cast<uint8_t>(((d[4] & 0x1F) << 2) | (d[5] >> 6));
    p[6] = static_cast<uint8_t>(((d[5] & 0x3F) << 1) | (d[6] >> 7));
    p[7] = static_cast<uint8_t>(d[6] & 0x7F);
  }
  p[0] = static_cast<uint8_t>(d[0] >> 1);
  p[1] = static_cast<uint8_t>(((d[0] & 0x01) << 6) | (d[1] >> 2));
  p[2] = static_cast<uint8_t>((d[1] & 0x03) << 5);
}

void Unpack7(const uint8_t* p, uint8_t* d) {
  for (int g = 0; g < 18; ++g, d += 7, p += 8) {
    d[0] = static_cast<uint8_t>((p[0] << 1) | (p[1] >> 6));
    // The cast drops bit 6 of p[1], which already went into d[0]. Packed bytes must be below 0x80,
    // or their top bit spills into a neighbour.
    d[1] = static_cast<uint8_t>((p[1] << 2) | (p[2] >> 5));
    d[2] = static_cast<uint8_t>((p[2] << 3) | (p[3] >> 4));
    d[3] = static_cast<uint8_t>((p[3] << 4) | (p[4] >> 3));
    d[4] = static_cast<uint8_t>((p[4] << 5) | (p[5] >> 2));
    d[5] = static_cast<uint8_t>((p[5] << 6) | (p[6] >> 1));
    d[6] = static_cast<uint8_t>((p[6] << 7) | p[7]);
  }
  d[0] = static_cast<uint8_t>((p[0] << 1) | (p[1] >> 6));
  d[1] = static_cast<uint8_t>((p[1] << 2) | (p[2] >> 5));
}
