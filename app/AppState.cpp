/*
 * Reads sizes, names and totals out of the raw list tables in CAppState, for the dialogs that show
 * or check them. Nothing is cached, so the results follow the tables as soon as a new list is
 * stored there.
 */
#include "AppState.h"

int32_t EntrySize(const uint8_t* table, int32_t index) { return ListEntry::At(table, index).Size(); }

std::string EntryName(const uint8_t* table, int32_t index) { return ListEntry::At(table, index).Name(); }

int32_t EntryCount(EItemKind kind) { return kind == EItemKind::Song ? kSongCount : kPatternCount; }

// `count` must fit the table's kind, at most 20 for songs and 64 for patterns; it is not checked
// here.
int32_t TableSizeSum(const uint8_t* table, int32_t count) {
  int32_t sum = 0;
  for (int32_t i = 0; i < count; ++i) sum += EntrySize(table, i);
  return sum;
}

int32_t ComputeFreeMemory(const CAppState& state) {
  return FreeBlocksLeftBy(state.DeviceSongList.data(), state.DevicePatternList.data());
}

const uint8_t* DeviceTable(const CAppState& state, EItemKind kind) {
  return kind == EItemKind::Song ? state.DeviceSongList.data() : state.DevicePatternList.data();
}

const uint8_t* FileTable(const CAppState& state, EItemKind kind) {
  return kind == EItemKind::Song ? state.FileSongList.data() : state.FilePatternList.data();
}
