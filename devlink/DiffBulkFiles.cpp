/*
 * Turns a bulk file into block lists per item and compares two such results. ReadBulkFileContents
 * takes names and sizes from the two list areas, then walks the fixed-size records and sorts their
 * messages by address into songs, styles or system blocks. DiffBulkContents pairs items by index,
 * so a song moved to an empty slot shows up as one removed and one added.
 */
#include "DiffBulkFiles.h"

#include <algorithm>

#include "BulkFileLayout.h"
#include "DataBlock.h"
#include "ListEntry.h"

namespace {

// A record's message up to and with its F7; the bytes after it are left over from earlier ones.
CBlockBytes MessageOf(const uint8_t* record, size_t length) {
  // Starts past the first byte. An F7 at index 5 gives 6 bytes; with no F7 the whole record is
  // kept, because the end is capped at length.
  size_t end = 1;
  while (end < length && record[end] != 0xF7) ++end;
  return CBlockBytes(record, record + std::min(length, end + 1));
}

void ReadList(const uint8_t* list, int count, std::vector<CBulkFileContents::CItem>& items) {
  // Replaces whatever the caller's struct held, blocks included, so it can be filled again.
  items.assign(static_cast<size_t>(count), {});
  for (int i = 0; i < count; ++i) {
    const ListEntry entry = ListEntry::At(list, i);
    items[static_cast<size_t>(i)].name = entry.Name();
    items[static_cast<size_t>(i)].listBlocks = entry.Size();
  }
}

void DiffItems(const std::vector<CBulkFileContents::CItem>& a, const std::vector<CBulkFileContents::CItem>& b,
               bool style, std::vector<CBulkItemDiff>& out) {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i].Empty() && b[i].Empty()) continue;
    CBulkItemDiff item;
    item.style = style;
    item.index = static_cast<int>(i);
    item.nameA = a[i].name;
    item.nameB = b[i].name;
    item.blocksA = a[i].listBlocks;
    item.blocksB = b[i].listBlocks;
    item.firstDifferentBlock = FirstDifferentBlock(a[i].blocks, b[i].blocks);
    // Emptiness is tested before the contents, since an item present on one side only would
    // otherwise count as changed.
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

}  // namespace

bool ReadBulkFileContents(std::span<const uint8_t> file, CBulkFileContents& contents) {
  if (file.size() <= kBulkRecordsOffset) return false;
  ReadList(file.data() + kBulkSongListOffset, kSongCount, contents.songs);
  ReadList(file.data() + kBulkPatternListOffset, kPatternCount, contents.styles);
  contents.systemBlocks.clear();
  for (size_t offset = kBulkRecordsOffset; offset < file.size(); offset += kBulkRecordSize) {
    // The last record may be shorter than the rest.
    const size_t length = std::min(kBulkRecordSize, file.size() - offset);
    const uint8_t* record = file.data() + offset;
    // Eight bytes are the minimum because the address is read from bytes 6 and 7. A record that
    // doesn't fit is skipped and doesn't fail the read.
    if (length < 8 || record[0] != 0xF0 || record[1] != 0x43 || record[2] != 0x00 || record[3] != 0x5F) continue;
    const uint8_t high = record[6];
    const uint8_t middle = record[7];
    // The range check keeps the address byte from indexing past the item list.
    if (high == kAddressSong && middle < kSongCount) {
      contents.songs[middle].blocks.push_back(MessageOf(record, length));
    } else if (high == kAddressPattern && middle < kPatternCount) {
      contents.styles[middle].blocks.push_back(MessageOf(record, length));
    } else if (high == 0x03) {
      contents.systemBlocks.push_back(MessageOf(record, length));
    }
  }
  return true;
}

int FirstDifferentBlock(const std::vector<CBlockBytes>& a, const std::vector<CBlockBytes>& b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    if (a[i] != b[i]) return static_cast<int>(i);
  }
  // When one list is the start of the other, they part at the shorter length: 3 blocks against 5
  // gives 3.
  return a.size() == b.size() ? -1 : static_cast<int>(common);
}

bool CBulkFileDiff::Same() const {
  return systemBlocksSame &&
         std::all_of(items.begin(), items.end(), [](const CBulkItemDiff& item) { return item.change == EBulkChange::Same; });
}

CBulkFileDiff DiffBulkContents(const CBulkFileContents& a, const CBulkFileContents& b) {
  CBulkFileDiff diff;
  DiffItems(a.songs, b.songs, false, diff.items);
  DiffItems(a.styles, b.styles, true, diff.items);
  diff.systemBlocksSame = a.systemBlocks == b.systemBlocks;
  return diff;
}
