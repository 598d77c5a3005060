#pragma once
// The 158-byte bulk block that carries 128 bytes of song or pattern data:
// F0 43 00 5F 01 13 AH AM AL, 147 packed bytes, checksum, F7.

#include <array>
#include <cstddef>
#include <cstdint>

#include "DeviceNumbers.h"

constexpr uint8_t kAddressSong = 0x01;
constexpr uint8_t kAddressPattern = 0x02;
constexpr uint8_t kAddressSystem = 0x03;  // the device's own settings, in an all-data dump
constexpr uint8_t kSongHeaderTrackCode = 0x7F;

using CDataBlock = std::array<uint8_t, kDataBlockSize>;

// Pads the count (at most 128) data bytes with zeros to 128, packs them and addresses the block.
CDataBlock BuildDataBlock(uint8_t addressHigh, uint8_t addressMiddle, uint8_t addressLow,
                          const uint8_t* data, size_t count);

// Moves a block to another song or pattern number: replaces byte 7 and its checksum. The block
// must hold at least 158 bytes.
void ReaddressBlock(uint8_t* block, uint8_t addressMiddle);
