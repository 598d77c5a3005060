/*
 * Reads 16-byte list records, formats them for display and adds up their sizes to find the free
 * memory.
 */
#include "ListEntry.h"

#include <cstdio>
#include <cstring>

ListEntry ListEntry::At(const uint8_t* list, int index) {
  ListEntry entry;
  // Index is used as given, so the list must hold at least (index + 1) * 16 bytes.
  std::memcpy(entry.bytes.data(), list + static_cast<size_t>(index) * kListEntrySize, kListEntrySize);
  return entry;
}

std::string ListEntry::Name() const {
  size_t length = 0;
  while (length < 8 && bytes[length] != 0) ++length;
  return std::string(reinterpret_cast<const char*>(bytes.data()), length);
}

std::string FormatListLine(const char* label, int number, const ListEntry& entry) {
  char line[64];
  std::snprintf(line, sizeof line, "%s%02d  %8s  %6s", label, number, entry.Name().c_str(),
                FormatSizePercent(entry.Size()).c_str());
  return line;
}

std::string FormatSizePercent(int32_t blocks) {
  // The device's memory is 1000 blocks, so a block is a tenth of a percent.
  static_assert(kDeviceMemoryBlocks == 1000);
  char text[24];
  // Integer division avoids rounding: 125 blocks split into 12 and 5, giving "12.5%".
  std::snprintf(text, sizeof text, "%d.%d%%", static_cast<int>(blocks / 10), static_cast<int>(blocks % 10));
  return text;
}

int32_t FreeBlocksLeftBy(const uint8_t* songList320, const uint8_t* patternList1024) {
  int32_t used = 0;
  for (int i = 0; i < kSongCount; ++i) used += ListEntry::At(songList320, i).Size();
  for (int i = 0; i < kPatternCount; ++i) used += ListEntry::At(patternList1024, i).Size();
  const int32_t free = kDeviceMemoryBlocks - used;
  // Lists that add up to 1010 blocks would leave -10, which is returned as 0.
  return free < 0 ? 0 : free;
}
