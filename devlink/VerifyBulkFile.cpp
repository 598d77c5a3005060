/*
 * Checks the image of a bulk file in memory and gathers what is wrong with it as findings, without
 * stopping at the first one. VerifyBulkImage reads the two lists into item summaries, then hands
 * each fixed-size record to CheckRecord, which counts good blocks into those same summaries. Only
 * after the last record can the counts be compared with the lists, so findings come in the order
 * records, system blocks, songs, styles. VerifyBulkFile adds the reading from disk.
 */
#include "VerifyBulkFile.h"

#include <algorithm>
#include <cstdio>

#include "BlockChecksum.h"
#include "BulkFileLayout.h"
#include "DataBlock.h"
#include "DeviceNumbers.h"
#include "ListEntry.h"
#include "MessageTexts.h"
#include "PlatformFile.h"
#include "ShownNumber.h"

namespace {

std::string Hex(uint8_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", value);
  return text;
}

std::vector<CBulkItemSummary> ListSummaries(const uint8_t* list, int count) {
  std::vector<CBulkItemSummary> items(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const ListEntry entry = ListEntry::At(list, i);
    // The file's own block count starts at 0; CheckRecord raises it as blocks turn up.
    items[static_cast<size_t>(i)] = {i, entry.Name(), entry.Size(), 0};
  }
  return items;
}

// A whole message, but none of the device's data: a reply to another program's request or
// another maker's message that reached the input during a save. Sent back, it would reach the
// device as something it never sent.
void NotADataBlock(const uint8_t* bytes, size_t length, CBulkFileVerdict& verdict, std::vector<std::string>& problems) {
  ++verdict.otherRecords;
  std::string head;
  // Shows at most four bytes, with the "0x" of Hex cut off, as in "F0 43 10 4C".
  for (size_t i = 0; i < std::min<size_t>(length, 4); ++i) head += (i ? " " : "") + Hex(bytes[i]).substr(2);
  problems.push_back(Format(kMessageFindingNotADataBlock, {{"bytes", length}, {"head", head}}));
}

// The message of one record: framing, and for bulk dumps header, byte count and checksum.
// Returns the findings; counts song, style and system blocks into the verdict.
void CheckRecord(const uint8_t* bytes, size_t length, bool truncated, CBulkFileVerdict& verdict,
                 std::vector<std::string>& problems) {
  // A cut record is still examined below, because a 158-byte block can be whole inside a 208-byte
  // record that lost its tail.
  if (truncated) {
    problems.push_back(Format(kMessageFindingFileEndsInRecord, {{"read", length}, {"size", kBulkRecordSize}}));
  }
  if (length == 0) return;
  if (bytes[0] != 0xF0) {
    problems.push_back(Format(kMessageFindingNoF0, {{"byte", Hex(bytes[0])}}));
    return;
  }
  // The first status byte after F0 must be the F7 that ends the message; what follows it is
  // left over from earlier messages.
  size_t end = 1;
  while (end < length && bytes[end] < 0x80) ++end;
  if (end == length) {
    problems.push_back(Tr(kMessageFindingNoF7));
    return;
  }
  if (bytes[end] != 0xF7) {
    problems.push_back(Format(kMessageFindingBrokenOff, {{"byte", Hex(bytes[end])}, {"at", end}}));
    return;
  }
  // The length test comes first so that a very short message is never read past its end.
  const bool bulkDump = length >= 4 && bytes[1] == kMakerId && bytes[2] == 0x00 && bytes[3] == kModelId;
  if (!bulkDump) {
    NotADataBlock(bytes, end + 1, verdict, problems);
    return;
  }
  // Even a block with no data has its F7 at index 10, after the nine header bytes and the
  // checksum. Passing this test makes the fixed reads of bytes 4 to 7 valid.
  if (length < 11 || end < 10) {
    problems.push_back(Tr(kMessageFindingShortHeader));
    return;
  }
  // Two 7-bit halves: 01 13 gives 1 * 128 + 19 = 147, which puts the F7 at index 157 and makes the
  // message 158 bytes long.
  const size_t count = static_cast<size_t>(bytes[4]) * 128 + bytes[5];
  const size_t expectedEnd = count + 10;
  if (end != expectedEnd) {
    problems.push_back(
        Format(kMessageFindingByteCount, {{"count", count}, {"length", count + 11}, {"held", end + 1}}));
    return;
  }
  // Covers the count, the address and the packed data: bytes 4 to 155 when count is 147, with the
  // checksum itself at 156. A mismatch is reported without returning, so the block still counts
  // towards its item and does not also show up there as missing.
  const uint8_t checksum = BlockChecksum(bytes, 4, count + 8);
  if (bytes[count + 9] != checksum) {
    problems.push_back(Format(kMessageFindingChecksum, {{"found", Hex(bytes[count + 9])}, {"expected", Hex(checksum)}}));
  }
  const uint8_t high = bytes[6];
  const uint8_t middle = bytes[7];
  if (high == kAddressSong || high == kAddressPattern) {
    // A song or style block of another size is not counted, so its item can get a second finding
    // later for a block count that falls short.
    if (count != kPackedDataSize) {
      problems.push_back(Format(kMessageFindingBlockByteCount, {{"count", count}, {"expected", kPackedDataSize}}));
      return;
    }
    auto& items = high == kAddressSong ? verdict.songs : verdict.styles;
    // The address byte is below 0x80 here, but there are only 20 songs and 64 styles: song address
    // 20 is already out of range and must not index the vector.
    if (middle >= items.size()) {
      problems.push_back(Format(high == kAddressSong ? kMessageFindingNoSuchSong : kMessageFindingNoSuchStyle,
                                {{"number", ShownNumber(middle)}}));
      return;
    }
    ++items[middle].fileBlocks;
  } else if (high == kAddressSystem && count == kDataBlockSize - 11) {
    ++verdict.systemBlocks;
    // An address of 3 or more has no slot in the array, so it counts only in the total.
    if (middle < kSystemBlockCount) ++verdict.systemBlockCopies[middle];
  } else {
    // Bulk dumps with another address land here, and so do system blocks that do not carry 147
    // packed bytes.
    NotADataBlock(bytes, end + 1, verdict, problems);
  }
}

std::string ItemLabel(const char* label, int index) {
  char text[16];
  std::snprintf(text, sizeof text, "%s%02d", label, ShownNumber(index));
  return text;
}

}  // namespace

CBulkFileVerdict VerifyBulkImage(std::span<const uint8_t> file) {
  CBulkFileVerdict verdict;
  // A file of exactly 1376 bytes is turned down too, since it has lists but no record. The
  // summaries are still sized to 20 and 64 entries.
  if (file.size() <= kBulkRecordsOffset) {
    verdict.songs = std::vector<CBulkItemSummary>(kSongCount);
    verdict.styles = std::vector<CBulkItemSummary>(kPatternCount);
    verdict.findings.push_back(
        {0, 0, Format(kMessageFindingFileHolds, {{"bytes", file.size()}})});
    return verdict;
  }
  // The lists must be read before the records, because CheckRecord uses the size of these vectors
  // as its range check and adds to their entries.
  verdict.songs = ListSummaries(file.data() + kBulkSongListOffset, kSongCount);
  verdict.styles = ListSummaries(file.data() + kBulkPatternListOffset, kPatternCount);

  for (size_t offset = kBulkRecordsOffset; offset < file.size(); offset += kBulkRecordSize) {
    // The last record may be short: a file of 1684 bytes has a full record at 1376 and one of 100
    // bytes at 1584, which is passed on as truncated.
    const size_t length = std::min(kBulkRecordSize, file.size() - offset);
    ++verdict.records;
    std::vector<std::string> problems;
    CheckRecord(file.data() + offset, length, length < kBulkRecordSize, verdict, problems);
    for (std::string& problem : problems) {
      verdict.findings.push_back({verdict.records, static_cast<int64_t>(offset), std::move(problem)});
    }
  }

  auto checkItems = [&verdict](const std::vector<CBulkItemSummary>& items, const char* label, size_t listOffset) {
    for (const CBulkItemSummary& item : items) {
      // Too many blocks count as a mismatch just as too few do, so a duplicated block is reported
      // as well.
      if (item.Complete()) continue;
      // Points at the item's list entry, not at a record: the style with index 2 gives 336 + 2 *
      // 16 = 368.
      verdict.findings.push_back({0, static_cast<int64_t>(listOffset + static_cast<size_t>(item.index) * kListEntrySize),
                                  Format(kMessageFindingNamedListCounts, {{"item", ItemLabel(label, item.index)},
                                                                          {"name", item.name},
                                                                          {"listed", item.listBlocks},
                                                                          {"held", item.fileBlocks}})});
    }
  };
  // A backup holds the device's three system blocks once each; a file made from a MIDI file holds
  // none. Anything between is a backup that lost one on the way.
  const bool eachOnce = std::all_of(verdict.systemBlockCopies.begin(), verdict.systemBlockCopies.end(),
                                    [](int copies) { return copies == 1; });
  if (verdict.systemBlocks > 0 && !eachOnce) {
    std::string held;
    for (int i = 0; i < kSystemBlockCount; ++i) {
      if (verdict.systemBlockCopies[static_cast<size_t>(i)] == 0) continue;
      const int copies = verdict.systemBlockCopies[static_cast<size_t>(i)];
      if (!held.empty()) held += Tr(kTextListSeparator);
      held += copies > 1 ? Format(kMessageFindingSystemBlockTimes, {{"block", ShownNumber(i)}, {"times", copies}})
                         : std::to_string(ShownNumber(i));
    }
    // The text of blocks held is empty when the system blocks found all had addresses outside the
    // three known ones; the catalogue's own wording then stands in for it.
    verdict.findings.push_back({0, static_cast<int64_t>(kBulkRecordsOffset),
                                Format(kMessageFindingSystemBlocks,
                                       {{"blocks", held.empty() ? std::string(Tr(kMessageFindingNoSystemBlocks)) : held}})});
  }
  checkItems(verdict.songs, "song", kBulkSongListOffset);
  checkItems(verdict.styles, "ptrn", kBulkPatternListOffset);
  return verdict;
}

std::string CBulkFinding::Describe() const {
  // Record numbers start at 1, which leaves 0 free to mark findings about the lists or the whole
  // file.
  if (record > 0) {
    return Format(kMessageFindingInRecord, {{"record", record}, {"offset", offset}, {"finding", text}});
  }
  return Format(kMessageFindingAtOffset, {{"offset", offset}, {"finding", text}});
}

// The result tells only whether the file was read; a file full of findings still returns 1. When
// reading fails, verdict keeps what it held before.
int VerifyBulkFile(const std::string& fileName, CBulkFileVerdict& verdict, CFileError* error) {
  std::vector<uint8_t> contents;
  if (!ReadWholeFile(fileName, contents, error)) return 0;
  verdict = VerifyBulkImage(contents);
  return 1;
}
