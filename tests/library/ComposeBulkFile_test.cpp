// A memory composed from library items is the file the device saves of that memory.

#include <gtest/gtest.h>

#include "BackupImages.h"
#include "ComposeBulkFile.h"
#include "DataBlock.h"
#include "DiffBulkFiles.h"
#include "LibraryCandidates.h"

namespace {

// Slots are paired with the candidates by position: the first goes to the first item found in the
// bulk file. The list needs at least as many slots as there are candidates, since the index is not
// checked. The blocks are moved out because the candidates are not used again.
std::vector<CComposedItem> ItemsOf(const std::vector<uint8_t>& bulk, const std::vector<int>& slots) {
  std::vector<CComposedItem> items;
  size_t i = 0;
  for (CLibraryCandidate& candidate : BulkFileCandidates(bulk, {})) {
    items.push_back({candidate.kind, slots[i++], candidate.name, std::move(candidate.blocks)});
  }
  return items;
}

TEST(ComposeBulkFile, GivesTheDevicesOwnSaveOfTheSameMemoryByteForByte) {
  const std::vector<uint8_t> backup = BackupImage();
  CBulkFileContents contents;
  ASSERT_TRUE(ReadBulkFileContents(backup, contents));
  // Slots 3 and 5 are where the backup already holds its song and its style, so nothing moves.
  EXPECT_EQ(ComposeBulkFile(ItemsOf(backup, {3, 5}), contents.systemBlocks), backup);
}

TEST(ComposeBulkFile, PutsItemsIntoOtherSlotsAsTheDeviceWouldListThem) {
  const std::vector<uint8_t> backup = BackupImage();
  CBulkFileContents contents;
  ASSERT_TRUE(ReadBulkFileContents(backup, contents));
  // What the device saves after being sent the song into song 12 and the style into style 33.
  const sim::CLumo8Memory source = BackupMemory();
  sim::CLumo8Memory expected;
  // Slots count from 0 here, so 11 is song 12 and 32 is style 33.
  for (auto [kind, from, to] : {std::tuple{sim::EItemKind::Song, 3, 11}, std::tuple{sim::EItemKind::Style, 5, 32}}) {
    // Taken by value, because readdressing edits the block in place and the source memory must
    // stay as it is.
    for (auto block : source.Blocks({kind, from})) {
      ReaddressBlock(block.data(), static_cast<uint8_t>(to));
      ASSERT_TRUE(expected.AppendBlock({kind, to}, block));
    }
  }
  for (int i = 0; i < 3; ++i) expected.SetSystemBlock(i, source.SystemBlock(i));
  EXPECT_EQ(ComposeBulkFile(ItemsOf(backup, {11, 32}), contents.systemBlocks), expected.SaveBulkFile());
}

TEST(ComposeBulkFile, CountsTheBlocksOfEveryItem) {
  // Both items may use slot 0, since songs and styles are numbered separately.
  EXPECT_EQ(ComposedBlocks(ItemsOf(BackupImage(), {0, 0})), 16);
}

TEST(StyleListName, IsTheDevicesNameForTheSlot) {
  EXPECT_EQ(StyleListName(0), "Style 01");
  EXPECT_EQ(StyleListName(32), "Style 33");
  EXPECT_EQ(StyleListName(63), "Style 64");
}

}  // namespace
