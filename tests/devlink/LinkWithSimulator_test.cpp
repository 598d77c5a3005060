// The device link's operations against the simulated LUMO8, in process on a fake clock.

#include <gtest/gtest.h>

#include <filesystem>

#include "BackupImages.h"
#include "BulkRecordReader.h"
#include "ConvertSongToSmf.h"
#include "DataBlock.h"
#include "Lumo8Link.h"
#include "MessageTexts.h"
#include "ListEntry.h"
#include "PlatformFile.h"
#include "SaveBulkFile.h"
#include "SendBulkFile.h"
#include "SimulatedDevice.h"
#include "SongData.h"
#include "TempFolder.h"

namespace {

using namespace linktest;
using sim::EItemKind;

// A failed read isn't reported here, so it has to show in the caller's comparison of the bytes.
std::vector<uint8_t> Contents(const std::string& path) {
  std::vector<uint8_t> bytes;
  ReadWholeFile(path, bytes);
  return bytes;
}

// Directory iteration has no fixed order, so compare the number of names or sort them first.
std::vector<std::string> FolderContents(const CTempFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

Bytes ListArea(const std::array<uint8_t, 320>& list) {
  Bytes area(list.begin(), list.end());
  // The device lists 20 songs of 16 bytes, 320 in all, while the link's area has 336 and ends in
  // zeros.
  area.resize(336, 0x00);
  return area;
}

// Saves the device's memory through the program and returns the file's bytes.
std::vector<uint8_t> SaveThroughTheLink(CSimulatedDevice& device, const std::string& path) {
  // Link and clock live for this call alone; afterwards the device still holds its memory but has
  // left bulk mode.
  CLinkRig rig(&device);
  CLinkFrontEnd& user = rig.frontEnd;
  CSongListArea songs;
  CPatternListArea patterns;
  EXPECT_EQ(rig.link.ConnectDevice(), 1);
  EXPECT_EQ(rig.link.SaveBulkFile(path, songs, patterns), 1);
  EXPECT_EQ(rig.link.LeaveBulkMode(), 1);
  EXPECT_TRUE(user.messages.empty());
  return Contents(path);
}

// Call it after LeaveBulkMode, so that the simulator's error counters cover the whole session.
// They catch faults that a correct final memory could hide, such as a message sent at the wrong
// moment.
void ExpectCleanTransfer(const CSimulatedDevice& device) {
  EXPECT_EQ(device.model.Stats().checksumErrors, 0u);
  EXPECT_EQ(device.model.Stats().overruns, 0u);
  EXPECT_EQ(device.model.Stats().unexpectedMessages, 0u);
}

TEST(LinkWithSimulator, ListsShowTheMemoryAndClearsEmptyIt) {
  CSimulatedDevice device;
  device.model.Memory() = BackupMemory();
  CLinkRig rig(&device);
  CLinkFrontEnd& user = rig.frontEnd;
  CSongListArea songs;
  CPatternListArea patterns;

  ASSERT_EQ(rig.link.ConnectDevice(), 1);
  EXPECT_TRUE(device.model.InBulkMode());
  ASSERT_EQ(rig.link.RequestSongList(songs), 1);
  ASSERT_EQ(rig.link.RequestPatternList(patterns), 1);
  EXPECT_EQ(Bytes(songs.begin(), songs.end()), ListArea(device.model.Memory().SongList()));
  const auto styles = device.model.Memory().StyleList();
  EXPECT_TRUE(std::equal(styles.begin(), styles.end(), patterns.begin()));
  EXPECT_EQ(ListEntry::At(songs.data(), 3).Size(), 14);
  EXPECT_EQ(ListEntry::At(patterns.data(), 5).Size(), 2);

  rig.link.ClearSong(3);
  ASSERT_EQ(rig.link.RequestSongList(songs), 1);
  // Song 3 was the only one in the backup, so clearing it must leave an all-zero list.
  EXPECT_EQ(songs, CSongListArea{});
  // All 64 places are cleared though just place 5 is filled, which also shows that clearing an
  // empty place causes no error.
  for (int pattern = 0; pattern < 64; ++pattern) rig.link.ClearUserStyle(pattern);
  ASSERT_EQ(rig.link.RequestPatternList(patterns), 1);
  EXPECT_EQ(patterns, CPatternListArea{});

  EXPECT_EQ(rig.link.LeaveBulkMode(), 1);
  EXPECT_FALSE(device.model.InBulkMode());
  EXPECT_TRUE(user.messages.empty());
  EXPECT_EQ(device.model.Memory().UsedBlocks(), 0);
  ExpectCleanTransfer(device);
}

TEST(LinkWithSimulator, SavedBackupIsTheDevicesOwnImageOfItsMemory) {
  CSimulatedDevice device;
  device.model.Memory() = BackupMemory();
  CTempFolder folder;
  // Two separate writers, the link and the simulator's memory, have to agree on every byte of the
  // file.
  EXPECT_EQ(SaveThroughTheLink(device, folder / "BACKUP.BLK"), device.model.Memory().SaveBulkFile());
}

TEST(LinkWithSimulator, BackupSentBackWholeRestoresAnEmptyDevice) {
  CSimulatedDevice original;
  original.model.Memory() = BackupMemory();
  CTempFolder folder;
  const std::string path = folder / "BACKUP.BLK";
  SaveThroughTheLink(original, path);

  CSimulatedDevice empty;
  CLinkRig rig(&empty);
  ASSERT_EQ(rig.link.ConnectDevice(), 1);
  // The file on disk is the only thing carried from one device to the other, so equal images at
  // the end prove saving and sending together.
  ASSERT_EQ(rig.link.SendBulkFile(path), 1);
  ASSERT_EQ(rig.link.LeaveBulkMode(), 1);
  EXPECT_EQ(empty.model.Memory().SaveBulkFile(), original.model.Memory().SaveBulkFile());
  ExpectCleanTransfer(empty);
}

TEST(LinkWithSimulator, FullMemorySentBackWholeKeepsPaceWithTheWire) {
  sim::CLumo8Memory full;
  sim::CBlockData data{};
  // Blocks go to the 20 songs in turn, so block 23 lands in song 3. The mask keeps data bytes
  // within 7 bits: a block 130 would be filled with 2.
  for (int block = 0; block < sim::CLumo8Memory::kCapacityBlocks; ++block) {
    data.fill(static_cast<uint8_t>(block & 0x7F));
    ASSERT_TRUE(full.AppendBlock({EItemKind::Song, block % 20},
                                 sim::MakeBlock(0x01, static_cast<uint8_t>(block % 20), 0x00, data)));
  }
  CTempFolder folder;
  const std::vector<uint8_t> file = full.SaveBulkFile();
  const std::string path = folder.Write("FULL.BLK", file);

  CSimulatedDevice empty;
  CLinkRig rig(&empty);
  CLinkFrontEnd& user = rig.frontEnd;
  ASSERT_EQ(rig.link.ConnectDevice(), 1);
  // A full memory gives the longest transfer, where pauses that are slightly too short could add
  // up to an overrun.
  ASSERT_EQ(rig.link.SendBulkFile(path), 1);
  EXPECT_EQ(rig.link.LeaveBulkMode(), 1);
  EXPECT_TRUE(user.messages.empty());
  EXPECT_EQ(empty.model.Memory().SaveBulkFile(), file);
  ExpectCleanTransfer(empty);
}

TEST(LinkWithSimulator, OneSongAndOnePatternGoToOtherPlaces) {
  CSimulatedDevice original;
  original.model.Memory() = BackupMemory();
  CTempFolder folder;
  const std::string path = folder / "BACKUP.BLK";
  const std::vector<uint8_t> file = SaveThroughTheLink(original, path);
  CSongListArea fileSongs;
  CPatternListArea filePatterns;
  // A bulk file opens with the 336-byte song list, then the 1040-byte pattern list up to 1376.
  // SendBulkItem is given the file's lists, not those of the target, which is empty.
  std::copy(file.begin(), file.begin() + 336, fileSongs.begin());
  std::copy(file.begin() + 336, file.begin() + 1376, filePatterns.begin());

  CSimulatedDevice target;
  CLinkRig rig(&target);
  ASSERT_EQ(rig.link.ConnectDevice(), 1);
  ASSERT_EQ(rig.link.SendBulkItem(path, BulkItemKind::Song, 3, 7, fileSongs, filePatterns), 1);
  ASSERT_EQ(rig.link.SendBulkItem(path, BulkItemKind::Pattern, 5, 60, fileSongs, filePatterns), 1);
  ASSERT_EQ(rig.link.LeaveBulkMode(), 1);

  // Blocks carry the number of their song or style, so the original ones have to be readdressed
  // before they can equal what the target stored.
  const auto moved = [](const std::vector<sim::CBlock>& blocks, uint8_t to) {
    std::vector<sim::CBlock> out = blocks;
    for (auto& block : out) ReaddressBlock(block.data(), to);
    return out;
  };
  EXPECT_EQ(target.model.Memory().Blocks({EItemKind::Song, 7}),
            moved(original.model.Memory().Blocks({EItemKind::Song, 3}), 7));
  EXPECT_EQ(target.model.Memory().Blocks({EItemKind::Style, 60}),
            moved(original.model.Memory().Blocks({EItemKind::Style, 5}), 60));
  // Fourteen song blocks plus two pattern blocks: nothing else was stored along with them.
  EXPECT_EQ(target.model.Memory().UsedBlocks(), 16);
  ExpectCleanTransfer(target);
}

class ConvertWithSimulator : public ::testing::TestWithParam<int> {};

TEST_P(ConvertWithSimulator, WritesWhatTheOfflineConversionOfTheBackupWrites) {
  const int kqHeader = GetParam();
  CSimulatedDevice device;
  device.model.Memory() = BackupMemory();
  CLinkRig rig(&device);
  CLinkFrontEnd& user = rig.frontEnd;
  CTempFolder folder;
  CSongListArea songs;
  CPatternListArea patterns;
  ASSERT_EQ(rig.link.ConnectDevice(), 1);
  // Saving also fills songs, from which ReceiveAndConvertSong takes the block count, so the list
  // need not be requested separately.
  ASSERT_EQ(rig.link.SaveBulkFile(folder / "BACKUP.BLK", songs, patterns), 1);
  ASSERT_EQ(rig.link.ReceiveAndConvertSong(folder / "SONG4.MID", 3, songs, kqHeader), 1);
  EXPECT_EQ(rig.link.LeaveBulkMode(), 1);
  EXPECT_TRUE(user.messages.empty());

  CSongData fromBackup;
  CBulkRecordReader reader;
  ASSERT_EQ(reader.Open(folder / "BACKUP.BLK"), 1);
  // The offline path picks song 3's records out of the saved file and converts them. The two
  // results are compared with each other, so a conversion error common to both stays unseen here.
  while (reader.Next() > 0) {
    if (IsSongBlockRecord(reader.Record(), 3)) fromBackup.AddBlock(reader.Record().data(), 208);
  }
  std::vector<uint8_t> expected;
  ASSERT_EQ(ConvertSongToSmf(fromBackup, kqHeader, expected), 1);
  EXPECT_EQ(Contents(folder / "SONG4.MID"), expected);
  // The receive notice runs from 0 to the song's 14 blocks.
  EXPECT_EQ(user.ranges.back(), (std::pair<int32_t, int32_t>{0, 14}));
  EXPECT_EQ(user.positions.back(), 14);
}

INSTANTIATE_TEST_SUITE_P(VoiceHeader, ConvertWithSimulator, ::testing::Values(0, 1));

TEST(LinkWithSimulator, ConvertIntoAFolderThatCannotBeWrittenIsToldAfterTheSongCame) {
  CSimulatedDevice device;
  device.model.Memory() = BackupMemory();
  CLinkRig rig(&device);
  CLinkFrontEnd& user = rig.frontEnd;
  CTempFolder folder;
  CSongListArea songs;
  ASSERT_EQ(rig.link.ConnectDevice(), 1);
  ASSERT_EQ(rig.link.RequestSongList(songs), 1);
  const uint64_t blocksBefore = device.model.Stats().blocksOut;
  // The folder is not created, so opening the file fails, but only after the transfer: the count
  // of 14 shows that the whole song was received first.
  EXPECT_EQ(rig.link.ReceiveAndConvertSong(folder / "missing/SONG4.MID", 3, songs, 0), 0);
  EXPECT_EQ(device.model.Stats().blocksOut - blocksBefore, 14u);
  EXPECT_EQ(user.messages, std::vector<std::string>{kMessageCannotOpenFile});
}

struct FaultCase {
  const char* name;
  const char* fault;
  const char* connectMessage;  // null: connecting works
};

class DeviceFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(DeviceFaults, ConnectingTellsWhatIsWrong) {
  CSimulatedDevice device(CSimulatedDevice::WithFault(GetParam().fault));
  CLinkRig rig(&device);
  CLinkFrontEnd& user = rig.frontEnd;
  const int connected = rig.link.ConnectDevice();
  if (!GetParam().connectMessage) {
    EXPECT_EQ(connected, 1);
    EXPECT_TRUE(user.messages.empty());
  } else {
    EXPECT_EQ(connected, 0);
    EXPECT_EQ(user.messages, std::vector<std::string>{GetParam().connectMessage});
  }
}

// Stray chatter must not disturb the handshake, and broken-off dumps start to matter only when
// data is fetched, so both cases connect.
INSTANTIATE_TEST_SUITE_P(
    Faults, DeviceFaults,
    ::testing::Values(FaultCase{"Silent", "silent", kMessageNoIdentityReply},
                      FaultCase{"NoBulkMode", "no-bulk-mode", kMessageModeRefusesTransfer},
                      FaultCase{"Chatter", "chatter", nullptr},
                      FaultCase{"BrokenOffDumps", "drop-after:5", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

class BrokenOffDump : public ::testing::TestWithParam<const char*> {};

TEST_P(BrokenOffDump, FailsTheTransferAndKeepsTheEarlierFile) {
  CSimulatedDevice device(CSimulatedDevice::WithFault(GetParam()));
  device.model.Memory() = BackupMemory();
  CLinkRig rig(&device);
  CLinkFrontEnd& user = rig.frontEnd;
  CTempFolder folder;
  // Recognisable old contents show whether a failed transfer has overwritten or truncated the
  // target file.
  const std::vector<uint8_t> previous = {'o', 'l', 'd'};
  folder.Write("BACKUP.BLK", previous);
  folder.Write("SONG4.MID", previous);
  CSongListArea songs;
  CPatternListArea patterns;

  ASSERT_EQ(rig.link.ConnectDevice(), 1);
  EXPECT_EQ(rig.link.SaveBulkFile(folder / "BACKUP.BLK", songs, patterns), 0);
  // The second transfer runs in the same session as the failed one, so it also has to cope with
  // what is left of the first dump.
  EXPECT_EQ(rig.link.ReceiveAndConvertSong(folder / "SONG4.MID", 3, songs, 0), 0);
  EXPECT_EQ(rig.link.LeaveBulkMode(), 1);
  EXPECT_EQ(user.messages, (std::vector<std::string>{kMessageBulkNotReceived, kMessageBulkNotReceived}));
  EXPECT_EQ(Contents(folder / "BACKUP.BLK"), previous);
  EXPECT_EQ(Contents(folder / "SONG4.MID"), previous);
  // Two names, the files written above, mean that no partly written file stayed behind.
  EXPECT_EQ(FolderContents(folder).size(), 2u);
}

// Test names may not contain the dash or colon of the fault strings, hence the mapping by first
// letter. Another fault needs its own name here, since test names must be unique.
INSTANTIATE_TEST_SUITE_P(Faults, BrokenOffDump, ::testing::Values("drop-after:5", "endless-dump"),
                         [](const auto& info) { return std::string(info.param[0] == 'd' ? "DropAfter" : "Endless"); });

}  // namespace
