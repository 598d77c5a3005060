#pragma once
// What the simulated LUMO8 holds: 20 songs and 64 user styles sharing 1000 blocks of 128 bytes,
// plus three system blocks. A song or style is simply the list of data blocks it was sent, in
// order, kept byte for byte as they arrived; its list size is its block count.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "SimBytes.h"

namespace sim {

enum class EItemKind { Song, Style };

// Songs are numbered 0-19 and styles 0-63 here, as on the wire (people count from 1).
struct CItemId {
  EItemKind kind = EItemKind::Song;
  int index = 0;
  bool operator==(const CItemId&) const = default;
};

// What loading a bulk file found besides the blocks it stored.
struct CMemoryLoadReport {
  int blocksStored = 0;
  int recordsSkipped = 0;   // records that are not song, style or system blocks
  int checksumErrors = 0;   // blocks refused for a wrong checksum
  int memoryFullDrops = 0;  // blocks beyond the 1000
};

class CLumo8Memory {
 public:
  static constexpr int kSongs = 20;
  static constexpr int kStyles = 64;
  static constexpr int kCapacityBlocks = 1000;
  static constexpr int kSystemBlocks = 3;
  static constexpr std::size_t kSongListBytes = 320;
  static constexpr std::size_t kStyleListBytes = 1024;
  static constexpr std::size_t kBulkFileHeaderBytes = 1376;  // both list areas
  static constexpr std::size_t kBulkRecordBytes = 208;

  CLumo8Memory();

  static bool IsValid(CItemId item);
  const std::vector<CBlock>& Blocks(CItemId item) const;
  const CBlock& SystemBlock(int index) const { return system_[static_cast<std::size_t>(index)]; }

  int UsedBlocks() const { return used_; }
  int FreeBlocks() const { return kCapacityBlocks - used_; }

  // Songs and styles emptied, system blocks back to their factory state.
  void Clear();
  void ClearItem(CItemId item);
  // Appends one block to the item; false (and nothing stored) when the 1000 blocks are in use.
  bool AppendBlock(CItemId item, const CBlock& block);
  void SetSystemBlock(int index, const CBlock& block);

  // The 8 name bytes of a list entry: a song's from the latest first slice of its header blocks
  // (address low 7F), a style's made up by the device ("Style 01"); zeros when the item is empty.
  // An item loaded from a bulk file keeps the name the file's list gave it until it changes.
  std::array<std::uint8_t, 8> ListName(CItemId item) const;
  std::array<std::uint8_t, kSongListBytes> SongList() const;
  std::array<std::uint8_t, kStyleListBytes> StyleList() const;

  // Every song's blocks, then every style's, then the three system blocks.
  std::vector<CBlock> AllDataDump() const;

  // The bulk file layout: both list areas, then one 208-byte record per all-data dump block.
  // Loading replaces everything; records other than song, style and system blocks are skipped.
  // False (memory unchanged) when the bytes are too short to be a bulk file.
  bool LoadBulkFile(std::span<const std::uint8_t> file, CMemoryLoadReport& report);
  std::vector<std::uint8_t> SaveBulkFile() const;

 private:
  using CName = std::array<std::uint8_t, 8>;
  std::vector<CBlock>& MutableBlocks(CItemId item);
  std::optional<CName>& LoadedName(CItemId item);
  std::array<std::uint8_t, 16> ListEntry(CItemId item) const;

  std::array<std::vector<CBlock>, kSongs> songs_;
  std::array<std::vector<CBlock>, kStyles> styles_;
  std::array<CBlock, kSystemBlocks> system_;
  std::array<std::optional<CName>, kSongs> songNames_;
  std::array<std::optional<CName>, kStyles> styleNames_;
  int used_ = 0;
};

}  // namespace sim
