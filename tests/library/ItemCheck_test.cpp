// A stored song or style is sound only when every block is a whole data block of its kind.

#include <gtest/gtest.h>

#include <functional>

#include "DataBlock.h"
#include "ItemBlocks.h"
#include "ItemCheck.h"

namespace {

// Builds three blocks numbered 0 to 2 of the song in slot 0. The data runs on from i * 40, so the
// blocks differ, and the highest value, 2 * 40 + 127 = 207, still fits a byte.
CItemBlocks SoundSong() {
  CItemBlocks blocks;
  for (uint8_t i = 0; i < 3; ++i) {
    uint8_t data[128];
    for (size_t j = 0; j < sizeof data; ++j) data[j] = static_cast<uint8_t>(i * 40 + j);
    const CDataBlock block = BuildDataBlock(kAddressSong, 0, i, data, sizeof data);
    blocks.emplace_back(block.begin(), block.end());
  }
  return blocks;
}

// Each case damages a fresh sound song and names the start of the verdict; an empty text stands
// for a sound song. The damage functions count blocks from 0 and the verdicts from 1, so b[2] is
// reported as block 3 of 3.
TEST(ItemCheck, FindsTheFirstBadBlockAndSaysWhatIsWrongWithIt) {
  struct Case {
    const char* what;
    std::function<void(CItemBlocks&)> damage;
    EItemKind kind;
    std::string expected;
  } cases[] = {
      {"a sound song", [](CItemBlocks&) {}, EItemKind::Song, ""},
      {"the last block cut short", [](CItemBlocks& b) { b[2].resize(100); }, EItemKind::Song,
       "block 3 of 3: the block ends after 100 of 158 bytes"},
      {"a block longer than one", [](CItemBlocks& b) { b[0].push_back(0x00); }, EItemKind::Song,
       "block 1 of 3: the block holds 159 bytes instead of 158"},
      {"a wrong checksum", [](CItemBlocks& b) { b[1][40] ^= 0x01; }, EItemKind::Song,
       "block 2 of 3: checksum 0x" },
      {"broken off by a status byte", [](CItemBlocks& b) { b[1][60] = 0x90; }, EItemKind::Song,
       "block 2 of 3: the message is broken off by 0x90 at byte 60 before its F7"},
      {"no F7 at its end", [](CItemBlocks& b) { b[2][157] = 0x00; }, EItemKind::Song,
       "block 3 of 3: no F7 ends the message within the record"},
      {"a song's blocks taken for a style", [](CItemBlocks&) {}, EItemKind::Style,
       "block 1 of 3: not a data block of a style"},
      {"no blocks at all", [](CItemBlocks& b) { b.clear(); }, EItemKind::Song, "it holds no blocks"},
  };
  for (const Case& c : cases) {
    CItemBlocks blocks = SoundSong();
    c.damage(blocks);
    const std::string damage = ItemDamage(c.kind, blocks);
    // As the library stores them, the same verdict.
    const std::vector<uint8_t> packed = PackItemBlocks(blocks);
    EXPECT_EQ(PackedItemDamage(c.kind, packed.data(), packed.size()), damage) << c.what;
    // Any text begins with an empty one, so the prefix test below would accept every verdict for
    // the sound song.
    if (c.expected.empty()) {
      EXPECT_EQ(damage, "") << c.what;
    } else {
      // Matches at position 0 only. A prefix is enough because the checksum case leaves out the
      // values that follow 0x.
      EXPECT_EQ(damage.rfind(c.expected, 0), 0u) << c.what << ": " << damage;
    }
  }
}

TEST(ItemCheck, StoredBytesThatHoldNoWholeBlocksSaySo) {
  std::vector<uint8_t> packed = PackItemBlocks(SoundSong());
  // Here the packing itself is broken, unlike a short block packed with its true length, so the
  // verdict names no block.
  packed.pop_back();  // the last block's length promises one byte more
  EXPECT_EQ(PackedItemDamage(EItemKind::Song, packed.data(), packed.size()), "it holds no whole blocks");
}

}  // namespace
