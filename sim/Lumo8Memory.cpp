/*
 * Keeps the device's contents as raw blocks, one list for each song and style plus the system
 * blocks, and derives name lists, dumps and bulk files from them. Songs and styles share one
 * capacity: used_ must equal the number of their stored blocks, so changes to the lists go through
 * Clear, ClearItem and AppendBlock. System blocks are replaced in place and do not count. ListName
 * works names out from the blocks or the style number, unless LoadBulkFile supplied one.
 */
#include "Lumo8Memory.h"

#include <algorithm>
#include <string>
#include <utility>

namespace sim {

namespace {

constexpr std::uint8_t kHeaderTrackCode = 0x7F;
constexpr std::size_t kHeaderNameOffset = 0x0A;
constexpr int kHeaderSlices = 6;

CBlock FactorySystemBlock(int index) {
  CBlockData data{};
  data[0] = static_cast<std::uint8_t>(index);  // something to tell the three apart
  return MakeBlock(kAddressSystem, static_cast<std::uint8_t>(index), 0x00, data);
}

}  // namespace

CLumo8Memory::CLumo8Memory() { Clear(); }

bool CLumo8Memory::IsValid(CItemId item) {
  const int count = item.kind == EItemKind::Song ? kSongs : kStyles;
  return item.index >= 0 && item.index < count;
}

// Expects an item that IsValid accepts, because the index is used as it stands.
const std::vector<CBlock>& CLumo8Memory::Blocks(CItemId item) const {
  return item.kind == EItemKind::Song ? songs_[static_cast<std::size_t>(item.index)]
                                      : styles_[static_cast<std::size_t>(item.index)];
}

std::vector<CBlock>& CLumo8Memory::MutableBlocks(CItemId item) {
  // Reuses the const lookup; casting const away is allowed because this method runs only on a
  // non-const object.
  return const_cast<std::vector<CBlock>&>(std::as_const(*this).Blocks(item));
}

std::optional<CLumo8Memory::CName>& CLumo8Memory::LoadedName(CItemId item) {
  return item.kind == EItemKind::Song ? songNames_[static_cast<std::size_t>(item.index)]
                                      : styleNames_[static_cast<std::size_t>(item.index)];
}

void CLumo8Memory::Clear() {
  for (auto& song : songs_) song.clear();
  for (auto& style : styles_) style.clear();
  songNames_.fill(std::nullopt);
  styleNames_.fill(std::nullopt);
  // System blocks return to their factory content instead of vanishing, so a dump has them even
  // when no song or style is stored.
  for (int i = 0; i < kSystemBlocks; ++i) system_[static_cast<std::size_t>(i)] = FactorySystemBlock(i);
  used_ = 0;
}

void CLumo8Memory::ClearItem(CItemId item) {
  auto& blocks = MutableBlocks(item);
  // Must come before the clear, while the list still knows its size.
  used_ -= static_cast<int>(blocks.size());
  blocks.clear();
  LoadedName(item).reset();
}

bool CLumo8Memory::AppendBlock(CItemId item, const CBlock& block) {
  // A refused block changes nothing, not even the item's loaded name.
  if (used_ >= kCapacityBlocks) return false;
  MutableBlocks(item).push_back(block);
  // A loaded name belongs to the blocks it came with; after another block the name is worked out
  // afresh.
  LoadedName(item).reset();
  ++used_;
  return true;
}

void CLumo8Memory::SetSystemBlock(int index, const CBlock& block) {
  system_[static_cast<std::size_t>(index)] = block;
}

std::array<std::uint8_t, 8> CLumo8Memory::ListName(CItemId item) const {
  std::array<std::uint8_t, 8> name{};
  const auto& blocks = Blocks(item);
  if (blocks.empty()) return name;
  const auto& loaded = item.kind == EItemKind::Song ? songNames_[static_cast<std::size_t>(item.index)]
                                                    : styleNames_[static_cast<std::size_t>(item.index)];
  if (loaded) return *loaded;
  if (item.kind == EItemKind::Style) {
    const int number = item.index + 1;  // people count styles from 1
    // Six characters and two digits fill the 8 bytes exactly: index 4 gives "Style 05".
    const std::string text = "Style " + std::string(1, static_cast<char>('0' + number / 10)) +
                             static_cast<char>('0' + number % 10);
    std::copy(text.begin(), text.end(), name.begin());
    return name;
  }
  // Header blocks fill slices 0-5 in turn and a seventh starts over at slice 0, so the name is
  // in the latest block that landed on slice 0.
  int headerBlocks = 0;
  for (const CBlock& block : blocks) {
    if (block[8] != kHeaderTrackCode) continue;
    if (headerBlocks++ % kHeaderSlices != 0) continue;
    const CBlockData data = BlockData(block);
    // Wiped first, so that a short name in a later header does not keep the tail of a longer one
    // before it.
    name.fill(0);
    for (std::size_t i = 0; i < name.size(); ++i) {
      const std::uint8_t c = data[kHeaderNameOffset + i];
      if (c == 0) break;
      name[i] = c < 0x80 ? c : '#';  // list bytes travel as 7-bit bytes
    }
  }
  return name;
}

std::array<std::uint8_t, 16> CLumo8Memory::ListEntry(CItemId item) const {
  std::array<std::uint8_t, 16> entry{};
  const auto name = ListName(item);
  std::copy(name.begin(), name.end(), entry.begin());
  const auto size = Blocks(item).size();
  // The block count is split into two 7-bit halves, high one first: 300 becomes 2 and 44, as 2 x
  // 128 + 44.
  entry[8] = static_cast<std::uint8_t>((size >> 7) & 0x7F);
  entry[9] = static_cast<std::uint8_t>(size & 0x7F);
  return entry;
}

std::array<std::uint8_t, CLumo8Memory::kSongListBytes> CLumo8Memory::SongList() const {
  std::array<std::uint8_t, kSongListBytes> list{};
  for (int i = 0; i < kSongs; ++i) {
    const auto entry = ListEntry({EItemKind::Song, i});
    // An empty item keeps its slot of zeros, so the position in the list gives the index.
    std::copy(entry.begin(), entry.end(), list.begin() + 16 * i);
  }
  return list;
}

std::array<std::uint8_t, CLumo8Memory::kStyleListBytes> CLumo8Memory::StyleList() const {
  std::array<std::uint8_t, kStyleListBytes> list{};
  for (int i = 0; i < kStyles; ++i) {
    const auto entry = ListEntry({EItemKind::Style, i});
    std::copy(entry.begin(), entry.end(), list.begin() + 16 * i);
  }
  return list;
}

std::vector<CBlock> CLumo8Memory::AllDataDump() const {
  std::vector<CBlock> dump;
  dump.reserve(static_cast<std::size_t>(used_ + kSystemBlocks));
  for (const auto& song : songs_) dump.insert(dump.end(), song.begin(), song.end());
  for (const auto& style : styles_) dump.insert(dump.end(), style.begin(), style.end());
  dump.insert(dump.end(), system_.begin(), system_.end());
  return dump;
}

// Replaces the whole memory with the file's contents. Each record adds to exactly one counter of
// the report, and the result is true even when records were refused.
bool CLumo8Memory::LoadBulkFile(std::span<const std::uint8_t> file, CMemoryLoadReport& report) {
  report = {};
  // A file with nothing after its header is turned down before Clear, so the memory keeps what it
  // had.
  if (file.size() <= kBulkFileHeaderBytes) return false;
  Clear();
  for (std::size_t at = kBulkFileHeaderBytes; at < file.size(); at += kBulkRecordBytes) {
    // The last record may be cut short; it still loads if the block at its start is complete.
    const auto record = file.subspan(at, std::min(kBulkRecordBytes, file.size() - at));
    const bool block = record.size() >= kBlockBytes && IsDataBlock(record.first(kBlockBytes));
    if (!block) {
      ++report.recordsSkipped;
      continue;
    }
    CBlock b;
    std::copy_n(record.begin(), kBlockBytes, b.begin());
    // Provisional: any address other than a song's is taken for a style here, and storable sorts
    // out the rest.
    const CItemId item{b[6] == kAddressSong ? EItemKind::Song : EItemKind::Style, b[7]};
    const bool storable = ((b[6] == kAddressSong || b[6] == kAddressStyle) && IsValid(item)) ||
                          (b[6] == kAddressSystem && b[7] < kSystemBlocks);
    if (!storable) {
      ++report.recordsSkipped;
    } else if (!HasValidChecksum(b)) {
      ++report.checksumErrors;
    } else if (b[6] == kAddressSystem) {
      SetSystemBlock(b[7], b);
      ++report.blocksStored;
    } else if (AppendBlock(item, b)) {
      ++report.blocksStored;
    } else {
      ++report.memoryFullDrops;
    }
  }
  // The names the file's lists gave its items, which the device keeps as they came; a style's
  // name is not in its blocks at all. List bytes travel as 7-bit bytes.
  for (int kind = 0; kind < 2; ++kind) {
    // This has to follow the loop over the records, because AppendBlock resets the name of the
    // item it adds to.
    const bool songs = kind == 0;
    // The style list starts at byte 336, so the name of style index 2 is read from 336 + 32 = 368.
    const std::size_t listOffset = songs ? 0 : 336;
    for (int i = 0; i < (songs ? kSongs : kStyles); ++i) {
      const CItemId item{songs ? EItemKind::Song : EItemKind::Style, i};
      if (Blocks(item).empty()) continue;
      CName name{};
      for (std::size_t k = 0; k < name.size(); ++k) name[k] = file[listOffset + 16 * static_cast<std::size_t>(i) + k] & 0x7F;
      LoadedName(item) = name;
    }
  }
  return true;
}

std::vector<std::uint8_t> CLumo8Memory::SaveBulkFile() const {
  std::vector<std::uint8_t> file;
  const auto songs = SongList();
  const auto styles = StyleList();
  file.insert(file.end(), songs.begin(), songs.end());
  // Pads with zeros so that the style list starts where LoadBulkFile looks for it.
  file.resize(336, 0);
  file.insert(file.end(), styles.begin(), styles.end());
  file.resize(kBulkFileHeaderBytes, 0);
  // A record is the receive buffer after the message landed in it: bytes past the message keep
  // what the longest earlier message left there.
  std::array<std::uint8_t, kBulkRecordBytes> record{};
  // Blocks all have the same length here, so the rest of every record stays zero. The order is
  // that of AllDataDump: songs, styles, system.
  for (const CBlock& block : AllDataDump()) {
    std::copy(block.begin(), block.end(), record.begin());
    file.insert(file.end(), record.begin(), record.end());
  }
  return file;
}

}  // namespace sim
