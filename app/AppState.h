#pragma once
// The state the whole program shares while it runs: the chosen ports, the song and pattern lists
// last received from the device or read from a bulk file, and the KQ header choice.

#include <cstdint>
#include <string>

#include "BulkFileLayout.h"
#include "ItemKind.h"
#include "ListEntry.h"

// A song table holds 20 list records and a pattern table 64, each followed by 16 further bytes:
// the same sizes as the list areas of a bulk file.
using SongTable = CSongListArea;        // 336 bytes
using PatternTable = CPatternListArea;  // 1040 bytes

struct CPortSelection {
  std::string inName;
  int32_t inIndex = -1;
  std::string outName;
  int32_t outIndex = -1;
};

struct CAppState {
  SongTable DeviceSongList{};
  PatternTable DevicePatternList{};
  SongTable FileSongList{};
  PatternTable FilePatternList{};
  CPortSelection PortSelection;
  int32_t AddKqHeader = 0;
};

// Size of entry `index` (0-based) in blocks, which are also tenths of a percent of the memory.
int32_t EntrySize(const uint8_t* table, int32_t index);
// The entry's name: its first 8 bytes up to the first zero byte.
std::string EntryName(const uint8_t* table, int32_t index);
int32_t EntryCount(EItemKind kind);
int32_t TableSizeSum(const uint8_t* table, int32_t count);

// The device's free memory in tenths of a percent from the two device tables as they are now.
int32_t ComputeFreeMemory(const CAppState& state);

// The tables of one kind, for dialogs that switch between songs and patterns.
const uint8_t* DeviceTable(const CAppState& state, EItemKind kind);
const uint8_t* FileTable(const CAppState& state, EItemKind kind);
