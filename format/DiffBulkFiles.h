#pragma once
// Compares what two bulk files hold: each song and user style by its name, list size and data
// blocks (the messages only, not the leftovers after their F7), and the device's system blocks.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ItemKind.h"

using CBlockBytes = std::vector<uint8_t>;

// The songs', styles' and system blocks of one bulk file, in file order.
struct CBulkFileContents {
  struct CItem {
    std::string name;
    int32_t listBlocks = 0;
    std::vector<CBlockBytes> blocks;
    bool Empty() const { return listBlocks == 0 && blocks.empty(); }
  };
  std::vector<CItem> songs;   // 20
  std::vector<CItem> styles;  // 64
  std::vector<CBlockBytes> systemBlocks;
  // Records that are not data blocks of songs, styles or the system: nothing of the device's.
  int otherRecords = 0;
};

// False when the bytes are too short to be a bulk file.
bool ReadBulkFileContents(std::span<const uint8_t> file, CBulkFileContents& contents);

enum class EBulkChange { Same, Added, Removed, Changed };

struct CBulkItemDiff {
  EItemKind kind = EItemKind::Song;
  int index = 0;  // 0-19 songs, 0-63 styles
  EBulkChange change = EBulkChange::Same;
  std::string nameA, nameB;
  int32_t blocksA = 0, blocksB = 0;
  int firstDifferentBlock = -1;  // counts from 0; -1 when the blocks are the same
};

struct CBulkFileDiff {
  std::vector<CBulkItemDiff> items;  // songs then styles, empty in both left out
  bool systemBlocksSame = true;
  // Counted, not compared: they are no data of the device.
  int otherRecordsA = 0, otherRecordsB = 0;
  bool Same() const;
};

CBulkFileDiff DiffBulkContents(const CBulkFileContents& a, const CBulkFileContents& b);

// What a whole-file send left on the device, read back into `readBack`, against the file sent:
// every song and style by its blocks and size (the send replaced them all; names are the
// device's), and of the system blocks those the file holds.
CBulkFileDiff DiffSentAgainstReadBack(const CBulkFileContents& sent, const CBulkFileContents& readBack);

// The first block (counting from 0) where two block lists part, -1 when they are equal.
int FirstDifferentBlock(const std::vector<CBlockBytes>& a, const std::vector<CBlockBytes>& b);
