// An item's identity: its blocks with the slot taken out, hashed.

#include <gtest/gtest.h>

#include <cstring>

#include "BlockChecksum.h"
#include "DataBlock.h"
#include "ItemBlocks.h"
#include "Sha256.h"

namespace {

// Writes the high half of each byte first, so 0x0F becomes "0f".
std::string Hex(const std::array<uint8_t, 32>& digest) {
  static const char* kHex = "0123456789abcdef";
  std::string text;
  for (uint8_t b : digest) text += std::string{kHex[b >> 4], kHex[b & 15]};
  return text;
}

// The lengths reach different paths of the padding. SHA-256 works on 64-byte blocks and appends at
// least 9 bytes: the 56-byte text no longer fits in one block and needs a second, while 1000 bytes
// are 15 full blocks and 40 bytes more.
TEST(Sha256, GivesTheKnownDigests) {
  const struct {
    std::string input;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000, 'a'), "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Hex(Sha256(reinterpret_cast<const uint8_t*>(c.input.data()), c.input.size())), c.digest)
        << c.input.size() << " bytes";
  }
}

// A well-formed song block whose 128 data bytes all have the same value, so blocks differ by slot
// and fill alone.
std::vector<uint8_t> Block(uint8_t song, uint8_t fill) {
  uint8_t data[128];
  std::memset(data, fill, sizeof data);
  const CDataBlock block = BuildDataBlock(kAddressSong, song, 0x00, data, sizeof data);
  return std::vector<uint8_t>(block.begin(), block.end());
}

TEST(MoveBlockToSlot, KeepsARightChecksumRightAsReaddressingDoes) {
  // The nine pairs include moves to the same slot, which must change nothing.
  for (uint8_t from : {0, 3, 19}) {
    for (uint8_t to : {0, 7, 19}) {
      std::vector<uint8_t> moved = Block(from, 0x55);
      MoveBlockToSlot(moved, to);
      std::vector<uint8_t> readdressed = Block(from, 0x55);
      ReaddressBlock(readdressed.data(), to);
      EXPECT_EQ(moved, readdressed) << int(from) << " to " << int(to);
    }
  }
}

TEST(MoveBlockToSlot, KeepsAWrongChecksumWrongBySameAmount) {
  std::vector<uint8_t> block = Block(5, 0x11);
  // The mask keeps the sum within 7 bits, so a checksum of 0x7E wraps to 0x01.
  block[kDataBlockChecksumOffset] = static_cast<uint8_t>((block[kDataBlockChecksumOffset] + 3) & 0x7F);
  MoveBlockToSlot(block, 0);
  // The right value is worked out again after the move, for the new slot. The stored one must
  // still be 3 above it, so a damaged block stays recognisable as damaged wherever it goes.
  const uint8_t right = BlockChecksum(block.data(), 4, kDataBlockChecksumOffset - 1);
  EXPECT_EQ(block[kDataBlockChecksumOffset], (right + 3) & 0x7F);
}

TEST(MoveBlockToSlot, LeavesTheEndOfAShortMessageAndAnyHighBitAlone) {
  // A message cut to 157 bytes ends with its F7 where a block's checksum would be.
  std::vector<uint8_t> shortMessage = Block(9, 0x33);
  shortMessage.resize(157);
  shortMessage[156] = 0xF7;
  std::vector<uint8_t> moved = shortMessage;
  MoveBlockToSlot(moved, 0);
  EXPECT_EQ(moved[156], 0xF7);
  // Byte 7 holds the slot, and it changes even in a message too short to have a checksum.
  EXPECT_EQ(moved[7], 0);
  MoveBlockToSlot(moved, 9);
  EXPECT_EQ(moved, shortMessage);

  std::vector<uint8_t> high = Block(9, 0x44);
  // Checksum arithmetic uses the low 7 bits. Going to slot 2 and back must return the very same
  // byte, with the top bit still set.
  high[kDataBlockChecksumOffset] |= 0x80;
  moved = high;
  MoveBlockToSlot(moved, 2);
  MoveBlockToSlot(moved, 9);
  EXPECT_EQ(moved, high);
}

TEST(ItemContentHash, IsTheSameInEverySlotAndDiffersWithTheData) {
  auto hashIn = [](uint8_t slot, uint8_t fill) {
    CItemBlocks blocks{Block(slot, fill), Block(slot, 0x22)};
    // Without this step the slot byte and the checksum would go into the hash, and one song would
    // get a different hash in each slot.
    for (auto& block : blocks) MoveBlockToSlot(block, 0);
    return ItemContentHash(PackItemBlocks(blocks));
  };
  EXPECT_EQ(hashIn(2, 0x10), hashIn(17, 0x10));
  EXPECT_NE(hashIn(2, 0x10), hashIn(2, 0x11));
}

TEST(PackItemBlocks, UnpacksToTheSameBlocksAndRefusesCutOnes) {
  // The 5-byte message between two full blocks means that the packed form has to keep block
  // lengths; cutting it at a fixed size would not give these back.
  const CItemBlocks blocks{Block(1, 1), {0xF0, 0x43, 0x00, 0x5F, 0xF7}, Block(1, 2)};
  const std::vector<uint8_t> packed = PackItemBlocks(blocks);
  CItemBlocks back;
  ASSERT_TRUE(UnpackItemBlocks(packed.data(), packed.size(), back));
  EXPECT_EQ(back, blocks);
  // One missing byte at the end is enough for a refusal.
  EXPECT_FALSE(UnpackItemBlocks(packed.data(), packed.size() - 1, back));
}

}  // namespace
