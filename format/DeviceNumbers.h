#pragma once
// The LUMO8's numbers, named once: what its messages start with, how big its blocks are and how
// many songs, styles and blocks it holds. Every layer that writes or checks one of these bytes or
// sizes takes it from here.

#include <cstddef>
#include <cstdint>

// Every exclusive message to or from the device: F0, maker, device number/kind, model, ...
constexpr uint8_t kMakerId = 0x43;
constexpr uint8_t kModelId = 0x5F;

// A data block on the wire: F0 43 00 5F 01 13 AH AM AL, 147 packed bytes, checksum, F7.
constexpr size_t kDataBlockSize = 158;
constexpr size_t kDataBlockPackedOffset = 9;
constexpr size_t kDataBlockChecksumOffset = 156;
// The 128 data bytes one block carries, and the 147 seven-bit bytes they travel as.
constexpr size_t kBlockDataSize = 128;
constexpr size_t kPackedDataSize = 147;

// The device's memory in blocks; a size in blocks is also tenths of a percent of it.
constexpr int32_t kDeviceMemoryBlocks = 1000;
constexpr int kSongCount = 20;
constexpr int kPatternCount = 64;  // the user styles
constexpr int kSystemBlockCount = 3;  // the device's own settings, at the end of every all-data dump

// One 16-byte record per song or style in the device's lists.
constexpr size_t kListEntrySize = 16;
constexpr size_t kSongListSize = kSongCount * kListEntrySize;        // 320
constexpr size_t kPatternListSize = kPatternCount * kListEntrySize;  // 1024

// The settings every song carries after its tracks.
constexpr size_t kSongHeaderSize = 654;
