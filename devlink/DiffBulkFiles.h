#pragma once
// Compares what two bulk files hold: each song and user style by its name, list size and data
// blocks (the messages only, not the leftovers after their F7), and the device's system blocks.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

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
};

// False when the bytes are too short to be a bulk file.
bool ReadBulkFileContents(std::span<const uint8_t> file, CBulkFileContents& contents);

enum class EBulkChange { Same, Added, Removed, Changed };

struct CBulkItemDiff {
  bool style = false;
  int index = 0;  // 0-19 songs, 0-63 styles
  EBulkChange change = EBulkChange::Same;
  std::string nameA, nameB;
  int32_t blocksA = 0, blocksB = 0;
  int firstDifferentBlock = -1;  // counts from 0; -1 when the blocks are the same
};

struct CBulkFileDiff {
  std::vector<CBulkItemDiff> items;  // songs then styles, empty in both left out
  bool systemBlocksSame = true;
  bool Same() const;
};

CBulkFileDiff DiffBulkContents(const CBulkFileContents& a, const CBulkFileContents& b);

// The first block (counting from 0) where two block lists part, -1 when they are equal.
int FirstDifferentBlock(const std::vector<CBlockBytes>& a, const std::vector<CBlockBytes>& b);
