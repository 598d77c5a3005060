#include "ItemCheck.h"

#include <cstdio>

#include "BlockChecksum.h"
#include "DataBlock.h"
#include "ItemKind.h"
#include "MessageTexts.h"

namespace {

std::string Hex(uint8_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", value);
  return text;
}

// What is wrong with one block, empty when nothing.
std::string BlockDamage(EItemKind kind, const uint8_t* block, size_t size) {
  if (size < kDataBlockSize) {
    return kMessageItemBlockEndsAfter + std::to_string(size) + kMessageFindingOf + std::to_string(kDataBlockSize) +
           kMessageFindingBytes;
  }
  if (size > kDataBlockSize) {
    return kMessageItemBlockHolds + std::to_string(size) + kMessageFindingBytes + kMessageFindingInsteadOf +
           std::to_string(kDataBlockSize);
  }
  const uint8_t address = kind == EItemKind::Song ? kAddressSong : kAddressPattern;
  const uint8_t head[] = {0xF0, kMakerId, 0x00, kModelId, 0x01, 0x13, address};
  for (size_t i = 0; i < sizeof head; ++i) {
    if (block[i] != head[i]) return kMessageItemBlockNotOfKind + std::string(ItemKindWord(kind));
  }
  // One pass over the bytes for the usual sound block; where a high bit is looked for only then.
  uint8_t high = 0;
  for (size_t i = 1; i + 1 < kDataBlockSize; ++i) high |= block[i];
  for (size_t i = 1; (high & 0x80) && i + 1 < kDataBlockSize; ++i) {
    if (block[i] >= 0x80) {
      return kMessageFindingBrokenOff + Hex(block[i]) + kMessageFindingAtByte + std::to_string(i) +
             kMessageFindingBeforeF7;
    }
  }
  if (block[kDataBlockSize - 1] != 0xF7) return kMessageFindingNoF7;
  const uint8_t checksum = BlockChecksum(block, 4, kDataBlockChecksumOffset - 1);
  if (block[kDataBlockChecksumOffset] != checksum) {
    return kMessageFindingChecksum + Hex(block[kDataBlockChecksumOffset]) + kMessageFindingBytesGive + Hex(checksum);
  }
  return {};
}

}  // namespace

std::string ItemDamage(EItemKind kind, const CItemBlocks& blocks) {
  if (blocks.empty()) return kMessageItemHoldsNoBlocks;
  for (size_t i = 0; i < blocks.size(); ++i) {
    std::string damage = BlockDamage(kind, blocks[i].data(), blocks[i].size());
    if (!damage.empty()) {
      return kMessageItemBlock + std::to_string(i + 1) + kMessageFindingOf + std::to_string(blocks.size()) + ": " +
             damage;
    }
  }
  return {};
}

std::string PackedItemDamage(EItemKind kind, const uint8_t* packed, size_t size) {
  // Looked at where they are: a list of thousands of items takes no copy of any.
  size_t count = 0;
  for (size_t at = 0; at < size; at += 1 + packed[at]) {
    if (packed[at] == 0 || at + 1 + packed[at] > size) return kMessageItemHoldsNoWholeBlocks;
    ++count;
  }
  if (count == 0) return kMessageItemHoldsNoBlocks;
  size_t number = 0;
  for (size_t at = 0; at < size; at += 1 + packed[at]) {
    ++number;
    std::string damage = BlockDamage(kind, packed + at + 1, packed[at]);
    if (!damage.empty()) {
      return kMessageItemBlock + std::to_string(number) + kMessageFindingOf + std::to_string(count) + ": " + damage;
    }
  }
  return {};
}
