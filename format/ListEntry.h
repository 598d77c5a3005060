#pragma once
// The 16-byte record of one song or pattern in the device's lists: name in bytes 0-7 (no
// terminator), size in blocks of 128 bytes in bytes 8-9 (7 bits each).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "DeviceNumbers.h"

struct ListEntry {
  std::array<uint8_t, kListEntrySize> bytes{};

  // Entry `index` of a list of records laid end to end.
  static ListEntry At(const uint8_t* list, int index);
  // The name up to its first zero byte, at most 8 characters.
  std::string Name() const;
  int32_t Size() const { return (bytes[8] & 0x7F) * 128 + (bytes[9] & 0x7F); }
};

// One line of the song or pattern list as the program shows it, e.g. "song03    BALLAD   12.5%".
// label is "song" or "ptrn"; number counts from 1.
std::string FormatListLine(const char* label, int number, const ListEntry& entry);

// A size in blocks as those lines show it: tenths of a percent of the device's memory, "12.5%".
std::string FormatSizePercent(int32_t blocks);

// Blocks the 20 songs and 64 patterns leave free of the device's 1000, never below 0.
int32_t FreeBlocksLeftBy(const uint8_t* songList320, const uint8_t* patternList1024);
