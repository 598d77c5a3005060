#pragma once
// A bulk file made from library items, laid out as the device saves its memory: both lists with
// each item's entry, then every song's blocks in slot order, every style's, and the system blocks.

#include <cstdint>
#include <string>
#include <vector>

#include "LibraryItem.h"

struct CComposedItem {
  EItemKind kind = EItemKind::Song;
  int slot = 0;  // 0-19 songs, 0-63 styles
  std::string name;  // the library's; the lists show the names the device gives (see below)
  CItemBlocks blocks;  // any slot; they are moved to `slot`
};

// Blocks the items take of the device's memory.
int32_t ComposedBlocks(const std::vector<CComposedItem>& items);

// The name the device lists a style under: it names its styles after their slot ("Style 06"),
// whatever they were called where they came from.
std::string StyleListName(int slot);

// The file's bytes. Every record is the device's message in a 208-byte record whose bytes after
// the message keep what the longest earlier message left there, as a save writes them.
std::vector<uint8_t> ComposeBulkFile(const std::vector<CComposedItem>& items, const CItemBlocks& systemBlocks);
