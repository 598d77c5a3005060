// Loading and saving the device memory as a bulk file.

#include "Lumo8Memory.h"

#include <gtest/gtest.h>

#include "DeviceCable.h"

using sim::CLumo8Memory;
using sim::EItemKind;

TEST(Lumo8Memory, LoadingABulkFileStoresItsBlocksAndSkipsEverythingElse) {
  // The fixture holds song 1 (57 blocks) with blocks of other songs and styles, and some
  // channel messages, parameter changes and an identity reply between them.
  CLumo8Memory memory;
  sim::CMemoryLoadReport report;
  ASSERT_TRUE(memory.LoadBulkFile(ReadFixture("song1001.blk"), report));
  EXPECT_EQ(report.blocksStored, 66);
  EXPECT_EQ(report.recordsSkipped, 4);
  EXPECT_EQ(report.checksumErrors, 0);
  EXPECT_EQ(memory.UsedBlocks(), 66);
  EXPECT_EQ(memory.Blocks({EItemKind::Song, 0}).size(), 57u);
  EXPECT_EQ(memory.Blocks({EItemKind::Song, 10}).size(), 1u);
  EXPECT_EQ(memory.Blocks({EItemKind::Style, 43}).size(), 2u);

  const auto name = memory.ListName({EItemKind::Song, 0});
  EXPECT_EQ(std::string(name.begin(), name.end()), "aG3And9\"");
  const auto list = memory.SongList();
  EXPECT_EQ(list[8] * 128 + list[9], 57);
}

TEST(Lumo8Memory, ASavedFileHasBothListsAndOneRecordPerDumpBlock) {
  CLumo8Memory memory;
  sim::CMemoryLoadReport report;
  ASSERT_TRUE(memory.LoadBulkFile(ReadFixture("smf1002-song4.blk"), report));
  ASSERT_EQ(memory.Blocks({EItemKind::Song, 3}).size(), 14u);

  const Bytes file = memory.SaveBulkFile();
  ASSERT_EQ(file.size(), 1376u + 208u * (14 + 3));
  const auto songs = memory.SongList();
  const auto styles = memory.StyleList();
  EXPECT_TRUE(std::equal(songs.begin(), songs.end(), file.begin()));
  EXPECT_TRUE(std::equal(styles.begin(), styles.end(), file.begin() + 336));
  EXPECT_TRUE(std::all_of(file.begin() + 320, file.begin() + 336, [](std::uint8_t b) { return b == 0; }));
  EXPECT_TRUE(std::all_of(file.begin() + 1360, file.begin() + 1376, [](std::uint8_t b) { return b == 0; }));
  const auto dump = memory.AllDataDump();
  for (std::size_t i = 0; i < dump.size(); ++i) {
    const auto record = file.begin() + 1376 + static_cast<std::ptrdiff_t>(208 * i);
    EXPECT_TRUE(std::equal(dump[i].begin(), dump[i].end(), record)) << i;
    EXPECT_TRUE(std::all_of(record + 158, record + 208, [](std::uint8_t b) { return b == 0; })) << i;
  }
  EXPECT_EQ(file[1376 + 208 * 14 + 6], 0x03);  // the system blocks come last

  // What the program would save from this device loads back into the same memory.
  CLumo8Memory again;
  ASSERT_TRUE(again.LoadBulkFile(file, report));
  EXPECT_EQ(again.SaveBulkFile(), file);
  EXPECT_EQ(report.recordsSkipped, 0);
}

// A backup of a real device names its songs and styles as that device does; the simulator loaded
// with it lists the same names, so that saving it again gives the same file.
TEST(Lumo8Memory, AFileLoadedAndSavedAgainKeepsTheNamesOfItsListsStylesIncluded) {
  CLumo8Memory memory;
  sim::CMemoryLoadReport report;
  ASSERT_TRUE(memory.LoadBulkFile(ReadFixture("smf1002-song4.blk"), report));
  sim::CBlockData data{};
  ASSERT_TRUE(memory.AppendBlock({EItemKind::Style, 5}, sim::MakeBlock(0x02, 5, 0, data)));
  Bytes file = memory.SaveBulkFile();
  const std::string songName = "MY SONG!", styleName = "GROOVE 1";
  std::copy(songName.begin(), songName.end(), file.begin() + 3 * 16);
  std::copy(styleName.begin(), styleName.end(), file.begin() + 336 + 5 * 16);

  CLumo8Memory loaded;
  ASSERT_TRUE(loaded.LoadBulkFile(file, report));
  EXPECT_EQ(loaded.SaveBulkFile(), file);

  // Once an item changes, the device names it again from what it holds.
  const auto before = memory.ListName({EItemKind::Style, 5});
  loaded.AppendBlock({EItemKind::Style, 5}, sim::MakeBlock(0x02, 5, 1, data));
  EXPECT_EQ(loaded.ListName({EItemKind::Style, 5}), before);
  loaded.ClearItem({EItemKind::Song, 3});
  EXPECT_EQ(loaded.ListName({EItemKind::Song, 3}), (std::array<std::uint8_t, 8>{}));
}

TEST(Lumo8Memory, AFileOfOnlyTheListAreasIsRefusedAndChangesNothing) {
  CLumo8Memory memory;
  sim::CMemoryLoadReport report;
  ASSERT_TRUE(memory.LoadBulkFile(ReadFixture("smf1002-song4.blk"), report));
  EXPECT_FALSE(memory.LoadBulkFile(Bytes(1376, 0), report));
  EXPECT_EQ(memory.UsedBlocks(), 14);
  EXPECT_TRUE(memory.LoadBulkFile(Bytes(1376 + 208, 0), report));
  EXPECT_EQ(memory.UsedBlocks(), 0);
  EXPECT_EQ(report.recordsSkipped, 1);
}

TEST(Lumo8Memory, LoadingRefusesBadChecksumsAndStopsAtAThousandBlocks) {
  Bytes file(1376, 0);
  for (int i = 0; i < 1002; ++i) {
    Bytes block = SongBlock(i % 20, 0, static_cast<std::uint8_t>(i));
    if (i == 0) block[50] ^= 0x04;
    block.resize(208, 0);
    file.insert(file.end(), block.begin(), block.end());
  }
  CLumo8Memory memory;
  sim::CMemoryLoadReport report;
  ASSERT_TRUE(memory.LoadBulkFile(file, report));
  EXPECT_EQ(report.checksumErrors, 1);
  EXPECT_EQ(report.blocksStored, 1000);
  EXPECT_EQ(report.memoryFullDrops, 1);
  EXPECT_EQ(memory.FreeBlocks(), 0);
}

TEST(Lumo8Memory, ASongsNameComesFromTheLatestFirstHeaderSlice) {
  const auto header = [](const std::string& name) {
    sim::CBlockData data{};
    std::copy(name.begin(), name.end(), data.begin() + 0x0A);
    return sim::MakeBlock(0x01, 0x00, 0x7F, data);
  };
  CLumo8Memory memory;
  const sim::CItemId song{EItemKind::Song, 0};
  memory.AppendBlock(song, header("FIRST"));
  for (int i = 0; i < 5; ++i) memory.AppendBlock(song, header("SLICE"));
  const auto first = memory.ListName(song);
  EXPECT_EQ(std::string(first.begin(), first.end()), std::string("FIRST\0\0\0", 8));
  memory.AppendBlock(song, header("SEVENTH"));  // a seventh header block starts over at slice 0
  const auto seventh = memory.ListName(song);
  EXPECT_EQ(std::string(seventh.begin(), seventh.end()), std::string("SEVENTH\0", 8));
}
