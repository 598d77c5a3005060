/*
 * Lays out one song as a complete file image in memory. The send blocks are built first, because
 * their number sets both the file size and the size stored in the list entry.
 */
#include "SongBulkFile.h"

#include <algorithm>

#include "BulkFileLayout.h"
#include "CMessageBuffer.h"
#include "ListEntry.h"
#include "SongBlocks.h"
#include "SongHeaderTemplate.h"

namespace {

constexpr size_t kHeaderNameOffset = 0x0A;
constexpr size_t kNameSize = 8;

}  // namespace

std::vector<uint8_t> BuildSongBulkFile(const CSongData& song, int songIndex) {
  const std::vector<CDataBlock> blocks = BuildSongSendBlocks(song, songIndex);
  const int32_t size = static_cast<int32_t>(blocks.size());
  std::vector<uint8_t> file(kBulkRecordsOffset + kBulkRecordSize * blocks.size(), 0);

  const CMessageBuffer header = PrepareSongHeader(song);
  uint8_t* entry = file.data() + kBulkSongListOffset + kListEntrySize * static_cast<size_t>(songIndex);
  std::copy_n(header.Data() + kHeaderNameOffset, kNameSize, entry);
  entry[8] = static_cast<uint8_t>((size >> 7) & 0x7F);
  // The size is stored as two 7-bit halves, high first: 300 blocks give 02 2C.
  entry[9] = static_cast<uint8_t>(size & 0x7F);

  uint8_t* record = file.data() + kBulkRecordsOffset;
  for (const CDataBlock& block : blocks) {
    std::copy(block.begin(), block.end(), record);
    // Advancing by the record size leaves the zeros after each block as padding.
    record += kBulkRecordSize;
  }
  return file;
}
