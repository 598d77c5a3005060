// The device link's operations against the simulated LUMO8, in process on a fake clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "BackupImages.h"
#include "BulkMessages.h"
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

// The result of the read is not looked at, since callers compare the bytes themselves with what
// they expect.
std::vector<uint8_t> Contents(const std::string& path) {
  std::vector<uint8_t> bytes;
  ReadWholeFile(path, bytes);
  return bytes;
}

// The iterator gives names in no fixed order and does not enter subfolders, so callers check only
// the count or a folder with a single file.
std::vector<std::string> FolderContents(const CTempFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// Pads the simulator's 320 bytes with 16 zeros to the 336 that CSongListArea holds, so that the
// two can be compared whole.
Bytes ListArea(const std::array<uint8_t, 320>& list) {
  Bytes area(list.begin(), list.end());
  area.resize(336, 0x00);
  return area;
}

// Saves the device's memory through the program and returns the file's bytes.
std::vector<uint8_t> SaveThroughTheLink(CSimulatedDevice& device, const std::string& path) {
  // The rig lives only for this call, so the device is out of bulk mode and free for another rig
  // when the bytes are returned.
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

// Guards against a transfer that ends with the right memory although the device saw damaged,
// overrunning or unexpected messages on the way.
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
  // Connecting itself switches the device to bulk mode, which is why the tests pair ConnectDevice
  // with LeaveBulkMode.
  EXPECT_TRUE(device.model.InBulkMode());
  ASSERT_EQ(rig.link.RequestSongList(songs), 1);
  ASSERT_EQ(rig.link.RequestPatternList(patterns), 1);
  EXPECT_EQ(Bytes(songs.begin(), songs.end()), ListArea(device.model.Memory().SongList()));
  const auto styles = device.model.Memory().StyleList();
  // Compares only as many bytes as the simulator's style list has, so anything that follows in
  // `patterns` is not checked here.
  EXPECT_TRUE(std::equal(styles.begin(), styles.end(), patterns.begin()));
  EXPECT_EQ(ListEntry::At(songs.data(), 3).Size(), 14);
  EXPECT_EQ(ListEntry::At(patterns.data(), 5).Size(), 2);

  // Slots count from 0, so this is song 4, the one song that the backup holds. The list read
  // afterwards must therefore be all zeros.
  rig.link.ClearSong(3);
  ASSERT_EQ(rig.link.RequestSongList(songs), 1);
  EXPECT_EQ(songs, CSongListArea{});
  // Goes through all 64 slots although only style 6 is filled, so clearing an empty slot is shown
  // to be harmless too.
  for (int pattern = 0; pattern < 64; ++pattern) rig.link.ClearUserStyle(pattern);
  ASSERT_EQ(rig.link.RequestPatternList(patterns), 1);
  EXPECT_EQ(patterns, CPatternListArea{});

  EXPECT_EQ(rig.link.LeaveBulkMode(), 1);
  EXPECT_FALSE(device.model.InBulkMode());
  EXPECT_TRUE(user.messages.empty());
  EXPECT_EQ(device.model.Memory().UsedBlocks(), 0);
  ExpectCleanTransfer(device);
}

// The expected bytes come from the simulator and not from the link's own writer, so an error in
// the writer cannot hide on both sides.
TEST(LinkWithSimulator, SavedBackupIsTheDevicesOwnImageOfItsMemory) {
  CSimulatedDevice device;
  device.model.Memory() = BackupMemory();
  CTempFolder folder;
  EXPECT_EQ(SaveThroughTheLink(device, folder / "BACKUP.BLK"), device.model.Memory().SaveBulkFile());
}

TEST(LinkWithSimulator, BackupSentBackWholeRestoresAnEmptyDevice) {
  CSimulatedDevice original;
  original.model.Memory() = BackupMemory();
  CTempFolder folder;
  const std::string path = folder / "BACKUP.BLK";
  SaveThroughTheLink(original, path);

  // A second device with nothing in it, so whatever it holds at the end must have come from the
  // file.
  CSimulatedDevice empty;
  CLinkRig rig(&empty);
  ASSERT_EQ(rig.link.ConnectDevice(), 1);
  ASSERT_EQ(rig.link.SendBulkFile(path), 1);
  ASSERT_EQ(rig.link.LeaveBulkMode(), 1);
  EXPECT_EQ(empty.model.Memory().SaveBulkFile(), original.model.Memory().SaveBulkFile());
  ExpectCleanTransfer(empty);
}

TEST(LinkWithSimulator, FullMemorySentBackWholeKeepsPaceWithTheWire) {
  sim::CLumo8Memory full;
  sim::CBlockData data{};
  for (int block = 0; block < sim::CLumo8Memory::kCapacityBlocks; ++block) {
    // Keeps the fill within seven bits, since a byte of 0x80 or more is a status byte inside a
    // MIDI message. Block 130, for example, would be filled with 2.
    data.fill(static_cast<uint8_t>(block & 0x7F));
    // Deals the blocks out over the 20 songs in turn, so block 25 goes to index 5. The assertion
    // makes sure that the memory really fills to its capacity.
    ASSERT_TRUE(full.AppendBlock({sim::EItemKind::Song, block % 20},
                                 sim::MakeBlock(0x01, static_cast<uint8_t>(block % 20), 0x00, data)));
  }
  CTempFolder folder;
  const std::vector<uint8_t> file = full.SaveBulkFile();
  const std::string path = folder.Write("FULL.BLK", file);

  CSimulatedDevice empty;
  CLinkRig rig(&empty);
  CLinkFrontEnd& user = rig.frontEnd;
  ASSERT_EQ(rig.link.ConnectDevice(), 1);
  ASSERT_EQ(rig.link.SendBulkFile(path), 1);
  EXPECT_EQ(rig.link.LeaveBulkMode(), 1);
  EXPECT_TRUE(user.messages.empty());
  EXPECT_EQ(empty.model.Memory().SaveBulkFile(), file);
  // A sender that outran the device would show up here as overruns, even if the memory came out
  // right.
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
  // The file opens with the song list in 336 bytes and the pattern list in the next 1040, which
  // ends at 1376. SendBulkItem takes both lists from the caller, along with the path.
  std::copy(file.begin(), file.begin() + 336, fileSongs.begin());
  std::copy(file.begin() + 336, file.begin() + 1376, filePatterns.begin());

  CSimulatedDevice target;
  CLinkRig rig(&target);
  ASSERT_EQ(rig.link.ConnectDevice(), 1);
  ASSERT_EQ(rig.link.SendBulkItem(path, EItemKind::Song, 3, 7, fileSongs, filePatterns), 1);
  ASSERT_EQ(rig.link.SendBulkItem(path, EItemKind::Style, 5, 60, fileSongs, filePatterns), 1);
  ASSERT_EQ(rig.link.LeaveBulkMode(), 1);

  // A block carries the number of its slot, so the original blocks must be readdressed before they
  // can equal those in the new place.
  const auto moved = [](const std::vector<sim::CBlock>& blocks, uint8_t to) {
    std::vector<sim::CBlock> out = blocks;
    for (auto& block : out) ReaddressBlock(block.data(), to);
    return out;
  };
  EXPECT_EQ(target.model.Memory().Blocks({sim::EItemKind::Song, 7}),
            moved(original.model.Memory().Blocks({sim::EItemKind::Song, 3}), 7));
  EXPECT_EQ(target.model.Memory().Blocks({sim::EItemKind::Style, 60}),
            moved(original.model.Memory().Blocks({sim::EItemKind::Style, 5}), 60));
  // The song's 14 blocks and the style's 2 make 16, so nothing landed in a slot besides the two
  // asked for.
  EXPECT_EQ(target.model.Memory().UsedBlocks(), 16);
  ExpectCleanTransfer(target);
}

class ConvertWithSimulator : public ::testing::TestWithParam<int> {};

// Converts the same song in two ways, straight from the device and from the saved backup, and
// expects identical MIDI files for both values of the header parameter.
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
  // Comes first because it fills `songs`, which the conversion below is given, and leaves the
  // backup that the expected bytes are built from.
  ASSERT_EQ(rig.link.SaveBulkFile(folder / "BACKUP.BLK", songs, patterns), 1);
  ASSERT_EQ(rig.link.ReceiveAndConvertSong(folder / "SONG4.MID", 3, songs, kqHeader), 1);
  EXPECT_EQ(rig.link.LeaveBulkMode(), 1);
  EXPECT_TRUE(user.messages.empty());

  CSongData fromBackup;
  CBulkRecordReader reader;
  ASSERT_EQ(reader.Open(folder / "BACKUP.BLK"), 1);
  // Zero and negative results both end the loop, so a read error shows up as a song that lacks
  // blocks and not as an endless loop.
  while (reader.Next() > 0) {
    // The records of style 6 and the system blocks are passed over; of each record of song 4 the
    // first 208 bytes are added, in file order.
    if (IsSongBlockRecord(reader.Record(), 3)) fromBackup.AddBlock(reader.Record().data(), 208);
  }
  std::vector<uint8_t> expected;
  ASSERT_EQ(ConvertSongToSmf(fromBackup, kqHeader, expected), ConversionResult::Done);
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
  // Taken after the list request, so the difference below counts nothing but the blocks of the
  // song itself.
  const uint64_t blocksBefore = device.model.Stats().blocksOut;
  // The folder `missing` is not created, so opening the output fails. The 14 blocks counted next
  // show that the song was still received in full.
  EXPECT_EQ(rig.link.ReceiveAndConvertSong(folder / "missing/SONG4.MID", 3, songs, 0), 0);
  EXPECT_EQ(device.model.Stats().blocksOut - blocksBefore, 14u);
  EXPECT_EQ(user.messages, std::vector<std::string>{kMessageCannotOpenFile});
}

// A fault given to the simulated device and what connecting must then report.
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
  // Chatter on the line and dumps that break off do not disturb the connection, so those rows
  // expect success and no message at all.
  if (!GetParam().connectMessage) {
    EXPECT_EQ(connected, 1);
    EXPECT_TRUE(user.messages.empty());
  } else {
    EXPECT_EQ(connected, 0);
    EXPECT_EQ(user.messages, std::vector<std::string>{GetParam().connectMessage});
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DeviceFaults,
    ::testing::Values(FaultCase{"Silent", "silent", kMessageNoIdentityReply},
                      FaultCase{"NoBulkMode", "no-bulk-mode", kMessageModeRefusesTransfer},
                      FaultCase{"Chatter", "chatter", nullptr},
                      FaultCase{"BrokenOffDumps", "drop-after:5", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

class BrokenOffDump : public ::testing::TestWithParam<const char*> {};

// Runs a save and a conversion against a dump that stops early or does not end. Each must fail
// with its own message and leave the file already at its path as it was.
TEST_P(BrokenOffDump, FailsTheTransferAndKeepsTheEarlierFile) {
  CSimulatedDevice device(CSimulatedDevice::WithFault(GetParam()));
  device.model.Memory() = BackupMemory();
  CLinkRig rig(&device);
  CLinkFrontEnd& user = rig.frontEnd;
  CTempFolder folder;
  const std::vector<uint8_t> previous = {'o', 'l', 'd'};
  folder.Write("BACKUP.BLK", previous);
  folder.Write("SONG4.MID", previous);
  CSongListArea songs;
  CPatternListArea patterns;

  ASSERT_EQ(rig.link.ConnectDevice(), 1);
  EXPECT_EQ(rig.link.SaveBulkFile(folder / "BACKUP.BLK", songs, patterns), 0);
  EXPECT_EQ(rig.link.ReceiveAndConvertSong(folder / "SONG4.MID", 3, songs, 0), 0);
  // The link has to be usable after two failed transfers, at least far enough to take the device
  // out of bulk mode.
  EXPECT_EQ(rig.link.LeaveBulkMode(), 1);
  EXPECT_EQ(user.messages, (std::vector<std::string>{kMessageBulkNotReceived, kMessageBulkNotReceived}));
  EXPECT_EQ(Contents(folder / "BACKUP.BLK"), previous);
  EXPECT_EQ(Contents(folder / "SONG4.MID"), previous);
  // Two files went in and two must remain, so a partly written temporary file left behind would
  // fail the test.
  EXPECT_EQ(FolderContents(folder).size(), 2u);
}

// The fault strings contain hyphens and a colon, which test names may not, so the first letter
// picks a name: `d` gives DropAfter, the other gives Endless. A third fault would need a name of
// its own.
INSTANTIATE_TEST_SUITE_P(Faults, BrokenOffDump, ::testing::Values("drop-after:5", "endless-dump"),
                         [](const auto& info) { return std::string(info.param[0] == 'd' ? "DropAfter" : "Endless"); });

// --- Blocks lost on the way ---------------------------------------------------------------------

struct LostBlockCase {
  const char* name;
  const char* fault;
};

// One block of the dump is lost, in turn from each kind of data, and the save must recover without
// a message to the user.
class SaveLosingABlock : public ::testing::TestWithParam<LostBlockCase> {};

// The dump of BackupMemory: song 4's 14 blocks, style 6's 2, then the 3 system blocks.
TEST_P(SaveLosingABlock, AsksForTheDumpAgainAndWritesTheWholeBackup) {
  CSimulatedDevice device(CSimulatedDevice::WithFault(GetParam().fault));
  device.model.Memory() = BackupMemory();
  CTempFolder folder;
  CLinkRig rig(&device);
  CLinkFrontEnd& user = rig.frontEnd;
  CSongListArea songs;
  CPatternListArea patterns;
  ASSERT_EQ(rig.link.ConnectDevice(), 1);
  EXPECT_EQ(rig.link.SaveBulkFile(folder / "BACKUP.BLK", songs, patterns), 1);
  EXPECT_EQ(rig.link.LeaveBulkMode(), 1);
  // Proves that the fault struck exactly once; otherwise the test could pass without a loss.
  EXPECT_EQ(device.model.Stats().blocksLost, 1u);
  EXPECT_TRUE(user.messages.empty());
  EXPECT_EQ(Contents(folder / "BACKUP.BLK"), device.model.Memory().SaveBulkFile());
  EXPECT_EQ(user.notes, (std::vector<std::string>{
                            "A block of the backup was lost or damaged on the way; asking the LUMO8 for its data "
                            "again (try 2 of 3).",
                            "remark The whole backup came on try 2 of 3."}));
  // The bar starts over for the second dump.
  EXPECT_EQ(std::count(user.positions.begin(), user.positions.end(), 0), 3);
}

// The number counts blocks sent from 1. Blocks 1 to 14 are the song, 15 and 16 the style, 17 to 19
// the system blocks, so 18, 2 and 16 each fall inside the kind that the row names.
INSTANTIATE_TEST_SUITE_P(Blocks, SaveLosingABlock,
                         ::testing::Values(LostBlockCase{"SystemBlock", "lose-sent:18"},
                                           LostBlockCase{"SongBlock", "lose-sent:2"},
                                           LostBlockCase{"StyleBlock", "lose-sent:16"}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Input that lost data -----------------------------------------------------------------------

// The wire brings a message in many deliveries: true after the one that ends a message `ends` says
// yes to.
std::function<bool(const Bytes&)> AfterMessage(std::function<bool(const Bytes& message)> ends) {
  // Shared because a std::function may be copied, and every copy has to go on collecting the same
  // message from one delivery to the next.
  auto message = std::make_shared<Bytes>();
  return [message, ends](const Bytes& delivered) {
    bool found = false;
    for (uint8_t byte : delivered) {
      // A start byte drops whatever was collected before it. With F0 43 in one delivery and F7 in
      // the next, the first call gives false and the second asks `ends` about all three bytes.
      if (byte == 0xF0) message->clear();
      message->push_back(byte);
      // The loop goes on after a match, so the start of a following message in the same delivery
      // is still collected.
      if (byte == 0xF7 && ends(*message)) found = true;
    }
    return found;
  };
}

// Tells a data block by its length alone, whatever kind of data it carries.
bool IsDataBlock(const Bytes& message) { return message.size() == kDataBlockSize; }

// The length is checked first, so the comparison does not run past the end of a message shorter
// than the head.
bool IsSongListReply(const Bytes& message) {
  return message.size() > kSongListReplyHead.size() &&
         std::equal(kSongListReplyHead.begin(), kSongListReplyHead.end(), message.begin());
}

// Every block arrives, yet the input said it lost data meanwhile: the dump cannot be trusted, so
// the save asks again, as for a block it knows is missing.
TEST(LinkWithSimulator, ASaveWhoseInputReportedLostDataAsksForTheDumpAgain) {
  CSimulatedDevice device;
  device.model.Memory() = BackupMemory();
  CTempFolder folder;
  CLinkRig rig(&device);
  // Makes the loss happen once, at the first data block. The second dump then arrives without a
  // report and the save can succeed.
  bool reported = false;
  rig.ports.inputLosesDataAfter = AfterMessage([&](const Bytes& message) {
    if (reported || !IsDataBlock(message)) return false;
    return reported = true;
  });
  CSongListArea songs;
  CPatternListArea patterns;
  ASSERT_EQ(rig.link.ConnectDevice(), 1);
  EXPECT_EQ(rig.link.SaveBulkFile(folder / "BACKUP.BLK", songs, patterns), 1);
  EXPECT_EQ(rig.link.LeaveBulkMode(), 1);
  EXPECT_TRUE(rig.frontEnd.messages.empty());
  EXPECT_EQ(Contents(folder / "BACKUP.BLK"), device.model.Memory().SaveBulkFile());
  EXPECT_EQ(rig.frontEnd.notes,
            (std::vector<std::string>{"The MIDI input lost received data (its buffer overran); asking the LUMO8 for its "
                                      "data again (try 2 of 3).",
                                      "remark The whole backup came on try 2 of 3."}));
}

// Picks the messages after which the input reports a loss, every time they come.
struct InputLossCase {
  const char* name;
  bool (*lossAfter)(const Bytes& message);
};

// Unlike the single loss above, the report returns with each new try, so asking again cannot help.
class InputThatKeepsLosingData : public ::testing::TestWithParam<InputLossCase> {};

// Each dump (or the song list's reply) comes with the input's report: the save fails saying so,
// with no file, the earlier backup kept.
TEST_P(InputThatKeepsLosingData, FailsTheSaveSayingSoAndKeepsTheEarlierFile) {
  CSimulatedDevice device;
  device.model.Memory() = BackupMemory();
  CTempFolder folder;
  const std::string path = folder.Write("BACKUP.BLK", {1, 2, 3});
  CLinkRig rig(&device);
  rig.ports.inputLosesDataAfter = AfterMessage(GetParam().lossAfter);
  CSongListArea songs;
  CPatternListArea patterns;
  ASSERT_EQ(rig.link.ConnectDevice(), 1);
  EXPECT_EQ(rig.link.SaveBulkFile(path, songs, patterns), 0);
  // One message in all, however many dumps were asked for before the save gave up.
  EXPECT_EQ(rig.frontEnd.messages, std::vector<std::string>{kMessageInputLost});
  EXPECT_EQ(Contents(path), (std::vector<uint8_t>{1, 2, 3}));
  // The earlier backup is the only file left, so the failed save leaves nothing of its own in the
  // folder.
  EXPECT_EQ(FolderContents(folder), std::vector<std::string>{"BACKUP.BLK"});
}

INSTANTIATE_TEST_SUITE_P(
    Reports, InputThatKeepsLosingData,
    ::testing::Values(InputLossCase{"InEveryDump", IsDataBlock}, InputLossCase{"InTheSongList", IsSongListReply}),
    [](const auto& info) { return std::string(info.param.name); });

// Song 4 of the backup sent into song 8 of `target`; `path` is the backup.
int SendSong4AsSong8(CLinkRig& rig, const std::string& path) {
  const std::vector<uint8_t> file = Contents(path);
  CSongListArea fileSongs;
  CPatternListArea filePatterns;
  std::copy(file.begin(), file.begin() + 336, fileSongs.begin());
  std::copy(file.begin() + 336, file.begin() + 1376, filePatterns.begin());
  return rig.link.SendBulkItem(path, EItemKind::Song, 3, 7, fileSongs, filePatterns);
}

// Takes the blocks by value, so the caller's own stay at their old address.
std::vector<sim::CBlock> MovedTo(std::vector<sim::CBlock> blocks, uint8_t to) {
  for (auto& block : blocks) ReaddressBlock(block.data(), to);
  return blocks;
}

// Remembers, for each transfer note, whether a notice was open to show it.
class CNoteWatchingFrontEnd : public CLinkFrontEnd {
 public:
  // Holds one flag for each call of ShowTransferNote, in the order of the calls.
  std::vector<bool> noteInOpenNotice;
  void ShowTransferNote(std::string_view note) override {
    // Counts events that open a notice; the closing event shares their prefix and is left out. Two
    // opened and one closed mean that a notice is showing.
    const auto opened = std::count_if(events.begin(), events.end(), [](const std::string& event) {
      return event.rfind("notice ", 0) == 0 && event != "notice closed";
    });
    noteInOpenNotice.push_back(opened > std::count(events.begin(), events.end(), "notice closed"));
    // Passes the note on, so that it still ends up in `notes` with the others.
    CLinkFrontEnd::ShowTransferNote(note);
  }
};

// The send goes on with its progress notice open until the device's lists confirm it, so the
// note about a second send shows where the user is looking.
TEST(LinkWithSimulator, ASendThatLostABlockSendsThatItemAgainAndEndsEqual) {
  CSimulatedDevice original;
  original.model.Memory() = BackupMemory();
  CTempFolder folder;
  const std::string path = folder.Write("BACKUP.BLK", original.model.Memory().SaveBulkFile());

  // The whole file: its 5th block, of song 4, never arrives.
  CSimulatedDevice whole(CSimulatedDevice::WithFault("lose-received:5"));
  {
    CLinkRig rig(&whole);
    CNoteWatchingFrontEnd user;
    // Takes the place of the rig's own front end, so messages and notes are looked up in `user`
    // and not in rig.frontEnd.
    rig.link.SetFrontEnd(user);
    ASSERT_EQ(rig.link.ConnectDevice(), 1);
    EXPECT_EQ(rig.link.SendBulkFile(path), 1);
    EXPECT_EQ(rig.link.LeaveBulkMode(), 1);
    EXPECT_TRUE(user.messages.empty());
    EXPECT_EQ(user.notes,
              (std::vector<std::string>{"Song 4 of the LUMO8 holds 13 of its 14 blocks; sending it again.",
                                        "remark Song 4 was sent again: a block had been lost on the way."}));
    // Two entries in `notes` but a single flag: the closing remark does not come through
    // ShowTransferNote.
    EXPECT_EQ(user.noteInOpenNotice, std::vector<bool>{true});
  }
  EXPECT_EQ(whole.model.Stats().blocksLost, 1u);
  EXPECT_EQ(whole.model.Memory().SaveBulkFile(), original.model.Memory().SaveBulkFile());
  ExpectCleanTransfer(whole);

  // One song into another slot: its first block never arrives.
  CSimulatedDevice one(CSimulatedDevice::WithFault("lose-received:1"));
  {
    CLinkRig rig(&one);
    CNoteWatchingFrontEnd user;
    rig.link.SetFrontEnd(user);
    ASSERT_EQ(rig.link.ConnectDevice(), 1);
    EXPECT_EQ(SendSong4AsSong8(rig, path), 1);
    EXPECT_EQ(rig.link.LeaveBulkMode(), 1);
    EXPECT_TRUE(user.messages.empty());
    EXPECT_EQ(user.notes.size(), 2u);
    EXPECT_EQ(user.noteInOpenNotice, std::vector<bool>{true});
    // Its bar starts over for the second send and ends full.
    const auto full = std::find(user.positions.begin(), user.positions.end(), 14);
    // Position 14 marks the end of the first send. Both assertions are needed before the next
    // position may be read.
    ASSERT_NE(full, user.positions.end());
    ASSERT_NE(full + 1, user.positions.end());
    EXPECT_EQ(*(full + 1), 0);
    EXPECT_EQ(user.positions.back(), 14);
  }
  EXPECT_EQ(one.model.Memory().Blocks({sim::EItemKind::Song, 7}),
            MovedTo(original.model.Memory().Blocks({sim::EItemKind::Song, 3}), 7));
  // The song counts once, so the second send replaced the 13 blocks that had arrived and did not
  // add to them.
  EXPECT_EQ(one.model.Memory().UsedBlocks(), 14);
}

TEST(LinkWithSimulator, ASongThatStillDiffersAfterItsSecondSendFailsTheSendNamingIt) {
  CSimulatedDevice original;
  original.model.Memory() = BackupMemory();
  CTempFolder folder;
  const std::string path = folder.Write("BACKUP.BLK", original.model.Memory().SaveBulkFile());
  // A device with room for only 9 more blocks keeps 9 of the song's 14 however often it comes.
  CSimulatedDevice full;
  sim::CBlockData data{};
  // Fills all but 9 blocks with song 1, so that a song of 14 cannot fit in however often it is
  // sent.
  for (int block = 0; block < sim::CLumo8Memory::kCapacityBlocks - 9; ++block) {
    ASSERT_TRUE(full.model.Memory().AppendBlock({sim::EItemKind::Song, 0}, sim::MakeBlock(0x01, 0, 0x00, data)));
  }
  CLinkRig rig(&full);
  ASSERT_EQ(rig.link.ConnectDevice(), 1);
  EXPECT_EQ(SendSong4AsSong8(rig, path), 0);
  EXPECT_EQ(rig.frontEnd.messages, std::vector<std::string>{"Song 8 of the LUMO8 holds 9 of its 14 blocks; send it "
                                                            "again or check the connection."});
  EXPECT_EQ(rig.frontEnd.notes,
            std::vector<std::string>{"Song 8 of the LUMO8 holds 9 of its 14 blocks; sending it again."});
  // Twice 14: both sends ran to their end, and the device counts blocks that it had no room to
  // keep. A third try would make it 42.
  EXPECT_EQ(full.model.Stats().blocksIn, 28u);

  // Without the confirmation the lists are not read and the send counts as done.
  rig.frontEnd.Clear();
  rig.link.SetConfirmSends(false);
  // The device has no more room than before, so the different result comes from leaving out the
  // confirmation.
  EXPECT_EQ(SendSong4AsSong8(rig, path), 1);
  EXPECT_TRUE(rig.frontEnd.messages.empty());
  EXPECT_EQ(rig.link.LeaveBulkMode(), 1);
}

// Asks to stop once the device has taken `afterBlocks` blocks.
class CStopAfterBlocks : public IStopRequest {
 public:
  CStopAfterBlocks(const CSimulatedDevice& device, uint64_t afterBlocks) : device_(device), after_(afterBlocks) {}
  // Goes on asking once the count is reached. With a limit of 0 it asks from the first call,
  // before any block has been sent.
  int StopSignal() override { return device_.model.Stats().blocksIn >= after_ ? 2 : 0; }

 private:
  // Only referred to, so the device has to outlive this object.
  const CSimulatedDevice& device_;
  uint64_t after_;
};

struct StoppedSendCase {
  const char* name;
  bool wholeFile;
  // Serves both as the point of the stop and as the exact number of blocks that the device may
  // have taken at the end.
  uint64_t afterBlocks;
  const char* message;  // null: none
};

class StoppedSend : public ::testing::TestWithParam<StoppedSendCase> {};

// Stops a send before its first block or part of the way through. An interrupted song must be
// cleared from its slot, while a slot not yet touched must keep what it had.
TEST_P(StoppedSend, LeavesNoHalfSongAndSaysWhatTheDeviceHolds) {
  const StoppedSendCase& c = GetParam();
  CSimulatedDevice original;
  original.model.Memory() = BackupMemory();
  CTempFolder folder;
  const std::string path = folder.Write("BACKUP.BLK", original.model.Memory().SaveBulkFile());
  // Song 8 holds song 4 of the backup already, so a cleared slot and a kept one tell apart.
  CSimulatedDevice target;
  target.model.Memory() = BackupMemory();
  for (const sim::CBlock& block : MovedTo(original.model.Memory().Blocks({sim::EItemKind::Song, 3}), 7))
    ASSERT_TRUE(target.model.Memory().AppendBlock({sim::EItemKind::Song, 7}, block));
  const auto before = target.model.Memory().Blocks({sim::EItemKind::Song, 7});

  CLinkRig rig(&target);
  CStopAfterBlocks stop(target, c.afterBlocks);
  ASSERT_EQ(rig.link.ConnectDevice(), 1);
  // Set after connecting, since the case with 0 blocks asks to stop at once and is meant to hit
  // the send, not the connection.
  rig.link.SetStopRequest(stop);
  EXPECT_EQ(c.wholeFile ? rig.link.SendBulkFile(path) : SendSong4AsSong8(rig, path), 0);
  EXPECT_EQ(rig.frontEnd.messages, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
  // After the request not one further block goes out, even though 5 is in the middle of a song of
  // 14.
  EXPECT_EQ(target.model.Stats().blocksIn, c.afterBlocks);
  if (!c.wholeFile) {
    const auto after = target.model.Memory().Blocks({sim::EItemKind::Song, 7});
    // Stopped after 5 blocks the slot must be empty; stopped after 0 it must not be, and the check
    // below adds that its blocks are the old ones.
    EXPECT_EQ(after.empty(), c.afterBlocks > 0);
    if (c.afterBlocks == 0) {
      EXPECT_EQ(after, before);
    }
  }
}

// In the first row song 8 is the target slot and song 4 the one in the file. The second row
// expects no message, as nothing on the device has changed.
INSTANTIATE_TEST_SUITE_P(
    Sends, StoppedSend,
    ::testing::Values(
        StoppedSendCase{"OneSongHalfWay", false, 5,
                        "Stopped: song 8 of the LUMO8 was cleared, since it held only part of song 4."},
        StoppedSendCase{"OneSongBeforeItsFirstBlock", false, 0, nullptr},
        StoppedSendCase{"WholeFileHalfWay", true, 5, kMessageStoppedPartOfFile}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
