#include "DiffBulkFiles.h"

#include <algorithm>

#include "BulkFileLayout.h"
#include "DataBlock.h"
#include "DeviceNumbers.h"
#include "ListEntry.h"

namespace {

// A record's message up to and with its F7; the bytes after it are left over from earlier ones.
CBlockBytes MessageOf(const uint8_t* record, size_t length) {
  size_t end = 1;
  while (end < length && record[end] != 0xF7) ++end;
  return CBlockBytes(record, record + std::min(length, end + 1));
}

void ReadList(const uint8_t* list, int count, std::vector<CBulkFileContents::CItem>& items) {
  items.assign(static_cast<size_t>(count), {});
  for (int i = 0; i < count; ++i) {
    const ListEntry entry = ListEntry::At(list, i);
    items[static_cast<size_t>(i)].name = entry.Name();
    items[static_cast<size_t>(i)].listBlocks = entry.Size();
  }
}

void DiffItems(const std::vector<CBulkFileContents::CItem>& a, const std::vector<CBulkFileContents::CItem>& b,
               EItemKind kind, std::vector<CBulkItemDiff>& out) {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i].Empty() && b[i].Empty()) continue;
    CBulkItemDiff item;
    item.kind = kind;
    item.index = static_cast<int>(i);
    item.nameA = a[i].name;
    item.nameB = b[i].name;
    item.blocksA = a[i].listBlocks;
    item.blocksB = b[i].listBlocks;
    item.firstDifferentBlock = FirstDifferentBlock(a[i].blocks, b[i].blocks);
    if (a[i].Empty()) {
      item.change = EBulkChange::Added;
    } else if (b[i].Empty()) {
      item.change = EBulkChange::Removed;
    } else if (item.firstDifferentBlock >= 0 || item.nameA != item.nameB || item.blocksA != item.blocksB) {
      item.change = EBulkChange::Changed;
    }
    out.push_back(std::move(item));
  }
}

// The device keeps the last block sent to an address (bytes 7 and 8 of a system block); empty
// when none of `blocks` has the address of `block`.
CBlockBytes LastAtAddressOf(const std::vector<CBlockBytes>& blocks, const CBlockBytes& block) {
  auto sameAddress = [&block](const CBlockBytes& other) {
    return other.size() > 8 && block.size() > 8 && other[7] == block[7] && other[8] == block[8];
  };
  const auto found = std::find_if(blocks.rbegin(), blocks.rend(), sameAddress);
  return found == blocks.rend() ? CBlockBytes{} : *found;
}

}  // namespace

bool ReadBulkFileContents(std::span<const uint8_t> file, CBulkFileContents& contents) {
  if (file.size() <= kBulkRecordsOffset) return false;
  ReadList(file.data() + kBulkSongListOffset, kSongCount, contents.songs);
  ReadList(file.data() + kBulkPatternListOffset, kPatternCount, contents.styles);
  contents.systemBlocks.clear();
  contents.otherRecords = 0;
  for (size_t offset = kBulkRecordsOffset; offset < file.size(); offset += kBulkRecordSize) {
    const size_t length = std::min(kBulkRecordSize, file.size() - offset);
    const uint8_t* record = file.data() + offset;
    if (length < 8 || record[0] != 0xF0 || record[1] != kMakerId || record[2] != 0x00 || record[3] != kModelId) {
      ++contents.otherRecords;
      continue;
    }
    const uint8_t high = record[6];
    const uint8_t middle = record[7];
    if (high == kAddressSong && middle < kSongCount) {
      contents.songs[middle].blocks.push_back(MessageOf(record, length));
    } else if (high == kAddressPattern && middle < kPatternCount) {
      contents.styles[middle].blocks.push_back(MessageOf(record, length));
    } else if (high == kAddressSystem) {
      contents.systemBlocks.push_back(MessageOf(record, length));
    } else {
      ++contents.otherRecords;
    }
  }
  return true;
}

int FirstDifferentBlock(const std::vector<CBlockBytes>& a, const std::vector<CBlockBytes>& b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    if (a[i] != b[i]) return static_cast<int>(i);
  }
  return a.size() == b.size() ? -1 : static_cast<int>(common);
}

bool CBulkFileDiff::Same() const {
  return systemBlocksSame &&
         std::all_of(items.begin(), items.end(), [](const CBulkItemDiff& item) { return item.change == EBulkChange::Same; });
}

CBulkFileDiff DiffBulkContents(const CBulkFileContents& a, const CBulkFileContents& b) {
  CBulkFileDiff diff;
  DiffItems(a.songs, b.songs, EItemKind::Song, diff.items);
  DiffItems(a.styles, b.styles, EItemKind::Style, diff.items);
  diff.systemBlocksSame = a.systemBlocks == b.systemBlocks;
  diff.otherRecordsA = a.otherRecords;
  diff.otherRecordsB = b.otherRecords;
  return diff;
}

CBulkFileDiff DiffSentAgainstReadBack(const CBulkFileContents& sent, const CBulkFileContents& readBack) {
  CBulkFileDiff diff = DiffBulkContents(sent, readBack);
  // A list name is the device's own label (a style's is not in its blocks at all), so it cannot
  // be sent; the blocks and sizes say whether everything arrived.
  for (CBulkItemDiff& item : diff.items) {
    if (item.change == EBulkChange::Changed && item.firstDifferentBlock < 0 && item.blocksA == item.blocksB) {
      item.change = EBulkChange::Same;
    }
  }
  // A file made from a MIDI file holds no system blocks, and the device keeps its own; only the
  // ones the file carried were sent, so only those must have arrived.
  diff.systemBlocksSame = std::all_of(sent.systemBlocks.begin(), sent.systemBlocks.end(), [&](const CBlockBytes& block) {
    return LastAtAddressOf(readBack.systemBlocks, block) == LastAtAddressOf(sent.systemBlocks, block);
  });
  return diff;
}
