#include "ItemBlocks.h"

#include "DataBlock.h"
#include "MessageTexts.h"
#include "Sha256.h"

const char* LibraryKindName(ELibraryKind kind) { return kind == ELibraryKind::Song ? "song" : "style"; }

std::string LibraryItemShownName(const std::string& name) {
  return name.find_first_not_of(' ') == std::string::npos ? Tr(kShownNoName) : name;
}

void MoveBlockToSlot(std::vector<uint8_t>& message, uint8_t slot) {
  if (message.size() < 8) return;
  const uint8_t old = message[7];
  message[7] = slot;
  // The checksum is the negated sum of bytes 4-155 in its low 7 bits. Only a whole block has one:
  // in a shorter message byte 156 may be its F7. A high bit there is kept, so nothing is lost.
  if (message.size() >= kDataBlockSize) {
    uint8_t& sum = message[kDataBlockChecksumOffset];
    sum = static_cast<uint8_t>((sum & 0x80) | ((sum + old - slot) & 0x7F));
  }
}

std::vector<uint8_t> PackItemBlocks(const CItemBlocks& blocks) {
  std::vector<uint8_t> packed;
  size_t total = 0;
  for (const auto& block : blocks) total += 1 + block.size();
  packed.reserve(total);
  for (const auto& block : blocks) {
    packed.push_back(static_cast<uint8_t>(block.size()));
    packed.insert(packed.end(), block.begin(), block.end());
  }
  return packed;
}

bool UnpackItemBlocks(const uint8_t* bytes, size_t size, CItemBlocks& blocks) {
  blocks.clear();
  size_t at = 0;
  while (at < size) {
    const size_t length = bytes[at++];
    if (length == 0 || at + length > size) return false;
    blocks.emplace_back(bytes + at, bytes + at + length);
    at += length;
  }
  return true;
}

std::string ItemContentHash(const std::vector<uint8_t>& packedBlocks) {
  static constexpr char kHex[] = "0123456789abcdef";
  const auto digest = Sha256(packedBlocks.data(), packedBlocks.size());
  std::string text;
  text.reserve(64);
  for (uint8_t byte : digest) {
    text += kHex[byte >> 4];
    text += kHex[byte & 0x0F];
  }
  return text;
}
