#pragma once
// A bulk file is a raw image of what the receive buffers held during a save: the song list area,
// the pattern list area, then one 208-byte record per message of the all-data dump. It has no
// magic number, version or record count.

#include <array>
#include <cstddef>
#include <cstdint>

constexpr size_t kBulkSongListOffset = 0;
constexpr size_t kBulkSongListAreaSize = 336;      // 320 list bytes, 16 zero bytes
constexpr size_t kBulkPatternListOffset = 336;
constexpr size_t kBulkPatternListAreaSize = 1040;  // 1024 list bytes, 16 zero bytes
constexpr size_t kBulkRecordsOffset = 1376;        // 0x560
constexpr size_t kBulkRecordSize = 208;
// A backup of the device's whole memory (1000 blocks, its lists and system data) takes well under
// a quarter of this; anything larger is not a backup and is refused before it is read.
constexpr int64_t kMaxBulkFileBytes = int64_t{1} << 20;

using CSongListArea = std::array<uint8_t, kBulkSongListAreaSize>;
using CPatternListArea = std::array<uint8_t, kBulkPatternListAreaSize>;
using CBulkRecord = std::array<uint8_t, kBulkRecordSize>;
