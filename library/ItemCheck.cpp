/*
 * Checks a stored item block by block and puts the first fault into words; an empty text means
 * none was found. ItemDamage walks separate vectors and PackedItemDamage the library's
 * length-prefixed bytes, but both leave the judgement to BlockDamage and add the block's place in
 * the item.
 */
#include "ItemCheck.h"

#include <cstdio>

#include "BlockChecksum.h"
#include "DataBlock.h"
#include "MessageTexts.h"

namespace {

std::string Hex(uint8_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", value);
  return text;
}

// What is wrong with one block, empty when nothing.
std::string BlockDamage(ELibraryKind kind, const uint8_t* block, size_t size) {
  // Both size tests come first because everything below indexes up to kDataBlockSize - 1.
  if (size < kDataBlockSize) {
    return Format(kMessageItemBlockEndsAfter, {{"read", size}, {"size", kDataBlockSize}});
  }
  if (size > kDataBlockSize) {
    return Format(kMessageItemBlockHolds, {{"size", size}, {"expected", kDataBlockSize}});
  }
  const uint8_t address = kind == ELibraryKind::Song ? kAddressSong : kAddressPattern;
  // Covers bytes 0-6 only: the slot in byte 7 is not compared, so a block passes in whichever slot
  // it is addressed to.
  const uint8_t head[] = {0xF0, kMakerId, 0x00, kModelId, 0x01, 0x13, address};
  for (size_t i = 0; i < sizeof head; ++i) {
    if (block[i] != head[i]) return Format(kMessageItemBlockNotOfKind, {{"kind", LibraryKindName(kind)}});
  }
  // One pass over the bytes for the usual sound block; where a high bit is looked for only then.
  uint8_t high = 0;
  // The first and last bytes stay out, as F0 and F7 have the high bit themselves.
  for (size_t i = 1; i + 1 < kDataBlockSize; ++i) high |= block[i];
  for (size_t i = 1; (high & 0x80) && i + 1 < kDataBlockSize; ++i) {
    if (block[i] >= 0x80) {
      return Format(kMessageFindingBrokenOff, {{"byte", Hex(block[i])}, {"at", i}});
    }
  }
  if (block[kDataBlockSize - 1] != 0xF7) return Tr(kMessageFindingNoF7);
  const uint8_t checksum = BlockChecksum(block, 4, kDataBlockChecksumOffset - 1);
  if (block[kDataBlockChecksumOffset] != checksum) {
    return Format(kMessageFindingChecksum, {{"found", Hex(block[kDataBlockChecksumOffset])}, {"expected", Hex(checksum)}});
  }
  return {};
}

}  // namespace

std::string ItemDamage(ELibraryKind kind, const CItemBlocks& blocks) {
  if (blocks.empty()) return Tr(kMessageItemHoldsNoBlocks);
  for (size_t i = 0; i < blocks.size(); ++i) {
    std::string damage = BlockDamage(kind, blocks[i].data(), blocks[i].size());
    if (!damage.empty()) {
      return Format(kMessageItemBlock, {{"block", i + 1}, {"blocks", blocks.size()}, {"damage", damage}});
    }
  }
  return {};
}

std::string PackedItemDamage(ELibraryKind kind, const uint8_t* packed, size_t size) {
  // Looked at where they are: a list of thousands of items takes no copy of any.
  size_t count = 0;
  // The lengths are walked to the end first, which gives the total for the message and lets the
  // second loop read without bounds checks. Lengths 2 and 1 in 5 bytes step 0, 3, 5 and count 2;
  // with 4 bytes the second block fails, as 3 + 1 + 1 > 4.
  for (size_t at = 0; at < size; at += 1 + packed[at]) {
    if (packed[at] == 0 || at + 1 + packed[at] > size) return Tr(kMessageItemHoldsNoWholeBlocks);
    ++count;
  }
  if (count == 0) return Tr(kMessageItemHoldsNoBlocks);
  size_t number = 0;
  for (size_t at = 0; at < size; at += 1 + packed[at]) {
    ++number;
    std::string damage = BlockDamage(kind, packed + at + 1, packed[at]);
    if (!damage.empty()) {
      return Format(kMessageItemBlock, {{"block", number}, {"blocks", count}, {"damage", damage}});
    }
  }
  return {};
}
