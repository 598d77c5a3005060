#include "AppState.h"

int32_t EntrySize(const uint8_t* table, int32_t index) {
  const uint8_t* entry = table + index * kListEntrySize;
  return (entry[8] & 0x7F) * 128 + (entry[9] & 0x7F);
}

std::string EntryName(const uint8_t* table, int32_t index) {
  const uint8_t* entry = table + index * kListEntrySize;
  std::string name;
  for (int i = 0; i < 8 && entry[i] != 0; ++i) name.push_back(static_cast<char>(entry[i]));
  return name;
}

int32_t EntryCount(EntryKind kind) { return kind == EntryKind::Songs ? kSongCount : kPatternCount; }

int32_t TableSizeSum(const uint8_t* table, int32_t count) {
  int32_t sum = 0;
  for (int32_t i = 0; i < count; ++i) sum += EntrySize(table, i);
  return sum;
}

int32_t ComputeFreeMemory(const CAppState& state) {
  int32_t used = TableSizeSum(state.DeviceSongList.data(), kSongCount) +
                 TableSizeSum(state.DevicePatternList.data(), kPatternCount);
  int32_t free = kDeviceMemoryBlocks - used;
  return free < 0 ? 0 : free;
}

const uint8_t* DeviceTable(const CAppState& state, EntryKind kind) {
  return kind == EntryKind::Songs ? state.DeviceSongList.data() : state.DevicePatternList.data();
}

const uint8_t* FileTable(const CAppState& state, EntryKind kind) {
  return kind == EntryKind::Songs ? state.FileSongList.data() : state.FilePatternList.data();
}
