/*
 * Compares pairs of backups built in memory and checks which songs, styles and system blocks are
 * told apart. A simulated memory is saved to a file image, read back into CBulkFileContents and
 * handed to DiffBulkContents, so the reader is exercised along with the comparison. Each test
 * starts from BackupMemory and alters one side, either through the simulator's own calls or by
 * touching the image's bytes. The resulting items are flattened into plain values, so that one
 * expectation covers their order, kind and first differing block.
 */
#include <gtest/gtest.h>

#include "BackupImages.h"
#include "BulkFileLayout.h"
#include "DiffBulkFiles.h"

namespace {


// EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
// function that returns one. After a failed read the test goes on with whatever `contents` holds.
CBulkFileContents Contents(const sim::CLumo8Memory& memory) {
  CBulkFileContents contents;
  EXPECT_TRUE(ReadBulkFileContents(memory.SaveBulkFile(), contents));
  return contents;
}

// The fields of a CBulkItemDiff that the tests compare as a whole; names and block counts are
// checked apart.
struct Change {
  bool style;
  int index;
  EBulkChange change;
  int firstDifferentBlock;
  bool operator==(const Change&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Change. Without it a failed comparison would print raw bytes.
void PrintTo(const Change& c, std::ostream* out) {
  *out << (c.style ? "style " : "song ") << c.index << " change " << static_cast<int>(c.change) << " from block "
       << c.firstDifferentBlock;
}

// Keeps the order of diff.items, so the expectations also pin that order: the song comes before
// the styles.
std::vector<Change> Changes(const CBulkFileDiff& diff) {
  std::vector<Change> changes;
  for (const CBulkItemDiff& item : diff.items) {
    changes.push_back({item.kind == EItemKind::Style, item.index, item.change, item.firstDifferentBlock});
  }
  return changes;
}

}  // namespace

TEST(DiffBulkFiles, TheSameBackupTwiceHoldsTheSameData) {
  const CBulkFileDiff diff = DiffBulkContents(Contents(BackupMemory()), Contents(BackupMemory()));
  EXPECT_TRUE(diff.Same());
  // Indexes count from 0, so 3 is song 4 and 5 is style 6. An item without a difference has -1 as
  // its first different block.
  EXPECT_EQ(Changes(diff), (std::vector<Change>{{false, 3, EBulkChange::Same, -1}, {true, 5, EBulkChange::Same, -1}}));
  EXPECT_EQ(diff.items[0].blocksA, 14);
  EXPECT_EQ(diff.items[1].nameB, "Style 06");
}

TEST(DiffBulkFiles, LeftoversAfterTheF7DoNotCount) {
  std::vector<uint8_t> image = BackupImage();
  // Reaches byte 170 of the third record. The exclusive or changes the byte whatever it held, so
  // the images surely differ.
  image[kBulkRecordsOffset + 2 * kBulkRecordSize + 170] ^= 0x55;  // a record's padding
  CBulkFileContents changed;
  ASSERT_TRUE(ReadBulkFileContents(image, changed));
  EXPECT_TRUE(DiffBulkContents(Contents(BackupMemory()), changed).Same());
}

TEST(DiffBulkFiles, TellsAddedRemovedAndChangedItems) {
  sim::CLumo8Memory newer = BackupMemory();
  // Style 6's second block carries other data; song 4 is gone; style 9 is new.
  const sim::CBlock first = newer.Blocks({sim::EItemKind::Style, 5})[0];
  // Block 0 was copied out beforehand and goes back unchanged, so the first difference falls on
  // block 1 and not on block 0.
  newer.ClearItem({sim::EItemKind::Style, 5});
  sim::CBlockData data{};
  data.fill(0x44);
  newer.AppendBlock({sim::EItemKind::Style, 5}, first);
  newer.AppendBlock({sim::EItemKind::Style, 5}, sim::MakeBlock(0x02, 5, 1, data));
  newer.ClearItem({sim::EItemKind::Song, 3});
  newer.AppendBlock({sim::EItemKind::Style, 8}, sim::MakeBlock(0x02, 8, 0, data));

  const CBulkFileDiff diff = DiffBulkContents(Contents(BackupMemory()), Contents(newer));
  EXPECT_FALSE(diff.Same());
  // The missing song and the new style differ from block 0 on, while the changed style differs
  // from block 1.
  EXPECT_EQ(Changes(diff), (std::vector<Change>{{false, 3, EBulkChange::Removed, 0},
                                                {true, 5, EBulkChange::Changed, 1},
                                                {true, 8, EBulkChange::Added, 0}}));
  EXPECT_EQ(diff.items[2].blocksB, 1);
  // Reversed, what was removed is added.
  EXPECT_EQ(DiffBulkContents(Contents(newer), Contents(BackupMemory())).items[0].change, EBulkChange::Added);
}

TEST(DiffBulkFiles, OtherSystemBlocksAreADifference) {
  sim::CLumo8Memory newer = BackupMemory();
  sim::CBlockData data{};
  data.fill(0x11);
  // Songs and styles stay equal here, so Same() can only turn false through the system blocks.
  newer.SetSystemBlock(1, sim::MakeBlock(0x03, 0, 1, data));
  const CBulkFileDiff diff = DiffBulkContents(Contents(BackupMemory()), Contents(newer));
  EXPECT_FALSE(diff.systemBlocksSame);
  EXPECT_FALSE(diff.Same());
}
