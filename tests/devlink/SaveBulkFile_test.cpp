/*
 * Checks the full backup of a device: both lists are requested, then the dump, and the result is
 * one file of list areas followed by 208-byte records. CBackupDevice scripts the answers, a link
 * rig carries them on its own clock, and the tests compare the file, the requests sent and what
 * the user was told. A save succeeds when each song and pattern has exactly the blocks its list
 * entry counts and the three system blocks are there. On failure the folder must look as it did
 * before, with an earlier backup intact and no partial file.
 */
#include "Lumo8Link.h"
#include "SaveBulkFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "BulkMessages.h"
#include "DataBlock.h"
#include "FileSizeLimit.h"
#include "MessageTexts.h"
#include "LinkTestRig.h"
#include "PlatformFile.h"
#include "TempFolder.h"

namespace {

using namespace linktest;

const Bytes kSongListRequest = {0xF0, 0x43, 0x20, 0x5F, 0x05, 0x00, 0x00, 0xF7};
// The 64 pattern entries are asked for in two halves of 32, told apart by the byte before F7.
const Bytes kPatternHalf0 = {0xF0, 0x43, 0x20, 0x5F, 0x05, 0x01, 0x00, 0xF7};
const Bytes kPatternHalf1 = {0xF0, 0x43, 0x20, 0x5F, 0x05, 0x01, 0x01, 0xF7};
const Bytes kDumpRequest = {0xF0, 0x43, 0x20, 0x5F, 0x04, 0x00, 0x00, 0xF7};

// List bytes with the given entry sizes (in blocks); names are "SONGnn" / "PTRNnn".
Bytes ListBytes(int entries, const std::map<int, int>& sizes, const char* label) {
  // Entries not named in sizes stay all zero, which means a count of no blocks.
  Bytes list(static_cast<size_t>(entries) * 16, 0x00);
  for (const auto& [index, size] : sizes) {
    uint8_t* entry = list.data() + index * 16;
    // The name is written before the size because a name of eight characters would put its closing
    // zero into byte 8, the high part of the count.
    std::snprintf(reinterpret_cast<char*>(entry), 9, "%s%02d", label, index);
    // The count is split into two 7-bit parts: 20 blocks give 0 and 20, and 300 would give 2 and
    // 44.
    entry[8] = static_cast<uint8_t>(size / 128);
    entry[9] = static_cast<uint8_t>(size % 128);
  }
  return list;
}

// Frames list data as the device sends it: the head with its address, the data, one zero byte and
// F7. For the 320-byte song list that makes 9 + 320 + 2 = 331 bytes.
Bytes Reply(Bytes head, const Bytes& data) {
  head.insert(head.end(), data.begin(), data.end());
  head.push_back(0x00);
  head.push_back(0xF7);
  return head;
}

// Builds a valid 158-byte block message. The high byte selects the kind (1 song, 2 pattern, 3
// system), the middle one the slot counted from 0, and the low one the part within it.
Bytes Block(uint8_t high, uint8_t middle, uint8_t low, uint8_t fill) {
  const Bytes data(128, fill);
  const CDataBlock block = BuildDataBlock(high, middle, low, data.data(), data.size());
  return Bytes(block.begin(), block.end());
}

// Lays a message over the previous record, or over zeros if there is none, so bytes behind a
// shorter message carry over from before. The message must not be longer than 208 bytes, as the
// copy does not check.
Bytes Record(const Bytes& message, const Bytes& previous) {
  Bytes record = previous.empty() ? Bytes(208, 0x00) : previous;
  std::copy(message.begin(), message.end(), record.begin());
  return record;
}

// The device's three system blocks, which end every all-data dump.
std::vector<Bytes> WithSystemBlocks(std::vector<Bytes> dump, int count = 3) {
  // The blocks differ in slot and fill, 0x14 to 0x16; a count of 2 leaves out the last one.
  for (int i = 0; i < count; ++i) dump.push_back(Block(0x03, static_cast<uint8_t>(i), 0x00, static_cast<uint8_t>(0x14 + i)));
  return dump;
}

// A device holding the given lists that dumps the given messages 51 ms apart.
class CBackupDevice {
 public:
  // Scripts one reply for the song list, one for each pattern half and the dump. The script refers
  // to the two lists, so they are declared, and thereby built, before it.
  CBackupDevice(const std::map<int, int>& songSizes, const std::map<int, int>& patternSizes,
                std::vector<Bytes> dump)
      : songList(ListBytes(20, songSizes, "SONG")), patternList(ListBytes(64, patternSizes, "PTRN")) {
    // The bytes 02 40 are the data length in 7-bit parts: 2 * 128 + 64 = 320, which is 20 entries
    // of 16 bytes. The pattern halves carry 04 00 for 512.
    script.On(kSongListRequest, {Reply({0xF0, 0x43, 0x00, 0x5F, 0x02, 0x40, 0x05, 0x00, 0x00}, songList)});
    script.On(kPatternHalf0, {Reply({0xF0, 0x43, 0x00, 0x5F, 0x04, 0x00, 0x05, 0x01, 0x00},
                                    Bytes(patternList.begin(), patternList.begin() + 512))});
    script.On(kPatternHalf1, {Reply({0xF0, 0x43, 0x00, 0x5F, 0x04, 0x00, 0x05, 0x01, 0x01},
                                    Bytes(patternList.begin() + 512, patternList.end()))});
    // An empty dump leaves the request unanswered, which is how a silent device is played.
    if (!dump.empty()) script.On(kDumpRequest, std::move(dump), 20, 51);
  }
  // Gives the list part of the expected file. Each area is 16 bytes longer than its list and zero
  // there: songs take 320 of 336 bytes, patterns 1024 of the 1040 up to offset 1376.
  Bytes ListAreas() const {
    Bytes areas = songList;
    areas.resize(336, 0x00);
    areas.insert(areas.end(), patternList.begin(), patternList.end());
    areas.resize(1376, 0x00);
    return areas;
  }

  Bytes songList;
  Bytes patternList;
  CScriptedDevice script;
};

// Sorted because the directory iterator promises no order. Comparing the whole listing also
// reveals a temporary file left behind.
std::vector<std::string> FolderContents(const CTempFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(SaveBulkFile, StoresBothListsAndEveryDataBlockOfTheDumpAsARecord) {
  const Bytes song0a = Block(0x01, 0x00, 0x00, 0x11);
  const Bytes song0b = Block(0x01, 0x00, 0x7F, 0x12);
  const Bytes pattern5 = Block(0x02, 0x05, 0x00, 0x13);
  const std::vector<Bytes> dump = WithSystemBlocks({song0a, song0b, pattern5});
  // The list sizes must agree with the dump: two blocks for song 0 and one for pattern 5. System
  // blocks are in no list.
  CBackupDevice device({{0, 2}}, {{5, 1}}, dump);
  CLinkRig rig(&device.script);
  rig.OpenPorts();
  CLinkFrontEnd& user = rig.frontEnd;
  CTempFolder folder;
  CSongListArea songList;
  CPatternListArea patternList;

  ASSERT_EQ(rig.link.SaveBulkFile(folder / "BACKUP.BLK", songList, patternList), 1);
  EXPECT_TRUE(user.messages.empty());

  Bytes expected = device.ListAreas();
  for (const Bytes& block : dump) {
    const Bytes record = Record(block, {});  // blocks are all 158 bytes: the tails stay zero
    expected.insert(expected.end(), record.begin(), record.end());
  }
  std::vector<uint8_t> written;
  ASSERT_EQ(ReadWholeFile(folder / "BACKUP.BLK", written), 1);
  // 1376 bytes of lists and six records make 2624.
  EXPECT_EQ(written.size(), 1376u + 6 * 208);
  EXPECT_EQ(written, expected);
  EXPECT_EQ(FolderContents(folder), std::vector<std::string>{"BACKUP.BLK"});

  // Just the device's own bytes are compared; the last 16 of each area are checked through the
  // file.
  EXPECT_EQ(Bytes(songList.begin(), songList.begin() + 320), device.songList);
  EXPECT_EQ(Bytes(patternList.begin(), patternList.begin() + 1024), device.patternList);
  // Range: the 3 used blocks plus 3; the position counts the blocks, then shows the end.
  EXPECT_EQ(user.ranges, (std::vector<std::pair<int32_t, int32_t>>{{0, 6}}));
  EXPECT_EQ(user.positions, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(user.notes.empty());
  EXPECT_EQ(user.events.back(), "cursor arrow");
}

// Other programs share the cable: the device answers their requests and other makers' devices
// talk. None of that is the device's data, and a send would hand it to the device later.
TEST(SaveBulkFile, KeepsMessagesThatAreNoDataBlocksOutOfTheBackup) {
  const Bytes song0 = Block(0x01, 0x00, 0x00, 0x11);
  const Bytes pattern5 = Block(0x02, 0x05, 0x00, 0x13);
  // A complete message of 48 bytes whose second byte is 21 where the device's messages have 43.
  Bytes otherMaker(48, 0x21);
  otherMaker.front() = 0xF0;
  otherMaker.back() = 0xF7;
  // It shares the device's 43 and 5F, but its third byte is 10 where a data block has 00.
  const Bytes bulkModeReply = {0xF0, 0x43, 0x10, 0x5F, 0x00, 0x00, 0x00, 0x01, 0xF7};
  // The song list another program asked for: longer than a record, it would leave its bytes
  // behind every block after it.
  const Bytes songListReply = Reply({0xF0, 0x43, 0x00, 0x5F, 0x02, 0x40, 0x05, 0x00, 0x00}, Bytes(320, 0x2A));
  Bytes songForNoSlot = Block(0x01, 0x20, 0x00, 0x15);  // song 33: the device has 20
  // Nine messages arrive and five become records. The four others must neither fail the save nor
  // count as blocks of song 0, which has just the one its list entry promises.
  CBackupDevice device({{0, 1}}, {{5, 1}},
                       WithSystemBlocks({otherMaker, song0, bulkModeReply, songListReply, songForNoSlot, pattern5}));
  CLinkRig rig(&device.script);
  rig.OpenPorts();
  CLinkFrontEnd& user = rig.frontEnd;
  CTempFolder folder;
  CSongListArea songList;
  CPatternListArea patternList;

  ASSERT_EQ(rig.link.SaveBulkFile(folder / "BACKUP.BLK", songList, patternList), 1);
  EXPECT_TRUE(user.messages.empty());
  Bytes expected = device.ListAreas();
  for (const Bytes& block : WithSystemBlocks({song0, pattern5})) {
    const Bytes record = Record(block, {});
    expected.insert(expected.end(), record.begin(), record.end());
  }
  std::vector<uint8_t> written;
  ASSERT_EQ(ReadWholeFile(folder / "BACKUP.BLK", written), 1);
  EXPECT_EQ(written, expected);
}

TEST(SaveBulkFile, ABlockSpoiltOnTheWayFailsTheSaveAndLeavesNoFile) {
  Bytes spoilt = Block(0x01, 0x00, 0x00, 0x11);
  // Flipping the lowest bit keeps the byte below 0x80, so the message stays well formed and only
  // its checksum tells of the damage.
  spoilt[20] ^= 0x01;  // the checksum no longer fits
  // Two blocks do arrive for the two listed, so the save has to fail on the damage and not on the
  // count.
  CBackupDevice device({{0, 2}}, {}, WithSystemBlocks({Block(0x01, 0x00, 0x00, 0x10), spoilt}));
  CLinkRig rig(&device.script);
  rig.OpenPorts();
  CLinkFrontEnd& user = rig.frontEnd;
  CTempFolder folder;
  CSongListArea songList;
  CPatternListArea patternList;

  EXPECT_EQ(rig.link.SaveBulkFile(folder / "BACKUP.BLK", songList, patternList), 0);
  EXPECT_EQ(user.messages, std::vector<std::string>{kMessageBulkNotReceived});
  EXPECT_TRUE(FolderContents(folder).empty());
}

TEST(SaveBulkFile, WaitsForTheDumpAsTheDeviceNeedsAndEndsAfterThreeSecondsOfSilence) {
  CBackupDevice device({{0, 1}}, {}, WithSystemBlocks({Block(0x01, 0x00, 0x00, 0x11)}));
  CLinkRig rig(&device.script);
  rig.OpenPorts();
  CTempFolder folder;
  CSongListArea songList;
  CPatternListArea patternList;
  ASSERT_EQ(rig.link.SaveBulkFile(folder / "B.BLK", songList, patternList), 1);
  // Three list requests come first: songs, then the two pattern halves. The dump request is the
  // fourth.
  ASSERT_EQ(rig.ports.sent.size(), 4u);
  EXPECT_EQ(rig.ports.sent[3].bytes, kDumpRequest);
  const uint32_t requestAt = rig.ports.sent[3].atMs;
  EXPECT_EQ(requestAt, rig.ports.sent[2].atMs + 5 + 128);
  // Blocks from 20 ms after the request, 51 ms apart, then 3001 ms of silence, then 400 ms before
  // the notice closes.
  EXPECT_EQ(rig.clock.now, requestAt + 20 + 3 * 51 + 3001 + 400);
}

// One way for a save to fail. With answerLists false the device stays mute from the start;
// dumpRequests is how often the dump must have been asked for by the end.
struct FailedSave {
  const char* name;
  std::map<int, int> songSizes;
  std::vector<Bytes> dump;
  bool answerLists;
  const char* message;
  long dumpRequests;
};

class SaveFails : public ::testing::TestWithParam<FailedSave> {};

TEST_P(SaveFails, TellsWhyAndLeavesTheEarlierBackupAsItWas) {
  const FailedSave& c = GetParam();
  CBackupDevice device(c.songSizes, {}, c.dump);
  CScriptedDevice mute;
  // Both devices are built in either case; the mute one has nothing scripted and so answers no
  // request.
  CLinkRig rig(c.answerLists ? &device.script : &mute);
  rig.OpenPorts();
  CLinkFrontEnd& user = rig.frontEnd;
  CTempFolder folder;
  const Bytes previous = {'o', 'l', 'd'};
  const std::string path = folder.Write("BACKUP.BLK", previous);
  CSongListArea songList;
  CPatternListArea patternList;

  EXPECT_EQ(rig.link.SaveBulkFile(path, songList, patternList), 0);
  EXPECT_EQ(user.messages, std::vector<std::string>{c.message});
  // A dump that came short is asked for again; the device's answer does not change here.
  const std::vector<Bytes> sent = rig.SentBytes();
  // The expected number is 0 if the lists never came, 1 if the dump met silence or never ended,
  // and 3 if it ended but was incomplete.
  EXPECT_EQ(std::count(sent.begin(), sent.end(), kDumpRequest), c.dumpRequests);
  std::vector<uint8_t> kept;
  ASSERT_EQ(ReadWholeFile(path, kept), 1);
  EXPECT_EQ(kept, previous);
  EXPECT_EQ(FolderContents(folder), std::vector<std::string>{"BACKUP.BLK"});
  EXPECT_EQ(user.events.back(), "cursor arrow");
}

// Longer than the most records a save takes, with every block valid, so the limit has to end it:
// the silence that normally closes a dump does not come in time.
std::vector<Bytes> EndlessDump() {
  return std::vector<Bytes>(kMostDumpRecords + 50, Block(0x01, 0x00, 0x00, 0x11));
}

// Counts must match exactly, so a song fails with two of three blocks and also with two where one
// is listed. The block cut short carries the address of song 0 but no data, and must not pass for
// its one block. In the cases that expect three requests the system blocks do arrive, except where
// one of them is what is missing.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveFails,
    ::testing::Values(
        FailedSave{"ListsNotAnswered", {}, {}, false, kMessageListNotReceived, 0},
        FailedSave{"DumpNotAnswered", {{0, 1}}, {}, true, kMessageBulkNotReceived, 1},
        FailedSave{"DumpBrokenOffBeforeASongWasWhole", {{0, 3}},
                   WithSystemBlocks({Block(0x01, 0x00, 0x00, 0x11), Block(0x01, 0x00, 0x01, 0x11)}), true,
                   kMessageBulkNotReceived, 3},
        FailedSave{"BlockCutShortDoesNotCountForItsSong", {{0, 1}},
                   WithSystemBlocks({Bytes{0xF0, 0x43, 0x00, 0x5F, 0x01, 0x13, 0x01, 0x00, 0x00, 0xF7}}), true,
                   kMessageBulkNotReceived, 3},
        FailedSave{"OneBlockMoreThanTheListCounts", {{0, 1}},
                   WithSystemBlocks({Block(0x01, 0x00, 0x00, 0x11), Block(0x01, 0x00, 0x01, 0x11)}), true,
                   kMessageBulkNotReceived, 3},
        FailedSave{"ASystemBlockMissingOnEveryTry", {{0, 1}}, WithSystemBlocks({Block(0x01, 0x00, 0x00, 0x11)}, 2),
                   true, kMessageBulkNotReceived, 3},
        FailedSave{"DumpThatNeverEnds", {{0, 1}}, EndlessDump(), true, kMessageBulkNotReceived, 1}),
    [](const auto& info) { return std::string(info.param.name); });

struct WriteFailureCase {
  const char* name;
  rlim_t limit;  // bytes a file may grow to
};

class SaveOnAFullDisk : public ::testing::TestWithParam<WriteFailureCase> {};

TEST_P(SaveOnAFullDisk, SaysItCouldNotCreateTheFileAndLeavesTheEarlierOne) {
  // Twenty song blocks and three system blocks make a file of 1376 + 23 * 208 = 6160 bytes, well
  // beyond both limits. The dump itself is complete, so writing is all that can fail.
  CBackupDevice device({{0, 20}}, {}, WithSystemBlocks(std::vector<Bytes>(20, Block(0x01, 0x00, 0x00, 0x11))));
  CLinkRig rig(&device.script);
  rig.OpenPorts();
  CLinkFrontEnd& user = rig.frontEnd;
  CTempFolder folder;
  const Bytes previous = {'o', 'l', 'd'};
  const std::string path = folder.Write("BACKUP.BLK", previous);
  CSongListArea songList;
  CPatternListArea patternList;
  {
    // The limit lives inside these braces only, around the save itself.
    CFileSizeLimit full(GetParam().limit);
    EXPECT_EQ(rig.link.SaveBulkFile(path, songList, patternList), 0);
  }
  EXPECT_EQ(user.messages, std::vector<std::string>{kMessageCannotCreateBulkFile});
  std::vector<uint8_t> kept;
  ASSERT_EQ(ReadWholeFile(path, kept), 1);
  EXPECT_EQ(kept, previous);
  EXPECT_EQ(FolderContents(folder), std::vector<std::string>{"BACKUP.BLK"});
}

// The file is written through a buffer, so the failure may show at any later write or at the end.
INSTANTIATE_TEST_SUITE_P(Limits, SaveOnAFullDisk,
                         ::testing::Values(WriteFailureCase{"LimitBeforeTheRecords", 1000},
                                           WriteFailureCase{"LimitAmongTheRecords", 3000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SaveBulkFile, FileThatCannotBeCreatedIsToldBeforeAnythingIsAsked) {
  CBackupDevice device({{0, 1}}, {}, {Block(0x01, 0x00, 0x00, 0x11)});
  CLinkRig rig(&device.script);
  rig.OpenPorts();
  CLinkFrontEnd& user = rig.frontEnd;
  CTempFolder folder;
  CSongListArea songList;
  CPatternListArea patternList;
  // The folder "missing" does not exist, so the file cannot be made. The empty list of sent
  // messages shows that this is found out before the first list request.
  EXPECT_EQ(rig.link.SaveBulkFile(folder / "missing/BACKUP.BLK", songList, patternList), 0);
  EXPECT_EQ(user.messages, std::vector<std::string>{kMessageCannotOpenFile});
  EXPECT_TRUE(rig.ports.sent.empty());
}

}  // namespace
