/*
 * Checks how backups go back to the device, either a whole file behind the preamble or one song or
 * pattern moved to another slot. The tests build files from list areas and 208-byte records, send
 * them through a link rig, and compare the bytes sent, their times on the rig's clock and the
 * progress shown. Both ways examine the file before the first byte leaves, so a refusal must find
 * nothing sent and the clock still at 0. Sending one item also needs the lists, which LoadLists
 * takes from the same file.
 */
#include "SendBulkFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "BulkMessages.h"
#include "DataBlock.h"
#include "MessageTexts.h"
#include "LinkTestRig.h"
#include "PlatformFile.h"
#include "TempFolder.h"

namespace {

using namespace linktest;

// Makes a valid 158-byte message with a fitting checksum. The high byte is the kind (1 song, 2
// pattern, 3 system), the middle one the slot from 0, the low one the part.
Bytes Block(uint8_t high, uint8_t middle, uint8_t low, uint8_t fill) {
  const Bytes data(128, fill);
  const CDataBlock block = BuildDataBlock(high, middle, low, data.data(), data.size());
  return Bytes(block.begin(), block.end());
}

// A 208-byte record: the message, then what the buffer held behind it.
Bytes Record(const Bytes& message, uint8_t tail) {
  // A tail other than zero shows up in the sent bytes if a send goes past the F7.
  Bytes record(208, tail);
  std::copy(message.begin(), message.end(), record.begin());
  return record;
}

// List areas with song 3 of 2 blocks and pattern 9 of 1 block, then the records.
Bytes SongsFile(const std::vector<Bytes>& records) {
  Bytes file(1376, 0x00);
  // Only the low part of each block count is set, at offset 57 for song 3 and 489 for pattern 9.
  // The names stay empty, and messages count from 1, so song 3 is reported as song04.
  file[3 * 16 + 9] = 2;
  file[336 + 9 * 16 + 9] = 1;
  for (const Bytes& r : records) file.insert(file.end(), r.begin(), r.end());
  return file;
}

std::string WriteBulkFile(const CTempFolder& folder, const std::vector<Bytes>& records) {
  return folder.Write("SONGS.BLK", SongsFile(records));
}

// Cuts the file's first 1376 bytes into the song area of 336 and the pattern area of 1040. It
// returns void because ASSERT_EQ can only be used in such a function.
void LoadLists(const std::string& path, CSongListArea& songs, CPatternListArea& patterns) {
  std::vector<uint8_t> bytes;
  ASSERT_EQ(ReadWholeFile(path, bytes), 1);
  std::copy(bytes.begin(), bytes.begin() + 336, songs.begin());
  std::copy(bytes.begin() + 336, bytes.begin() + 1376, patterns.begin());
}

// What goes out, byte for byte and paced; the lists read afterwards to confirm a send are the
// simulator's part (LinkWithSimulator), which this scripted device does not answer.
class SendingBulkFiles : public ::testing::Test {
 protected:
  void SetUp() override { rig.link.SetConfirmSends(false); }
  std::vector<uint32_t> SendTimes() const {
    std::vector<uint32_t> times;
    for (const auto& s : rig.ports.sent) times.push_back(s.atMs);
    return times;
  }
  // The order of these members matters: the rig takes the device's address and user refers into
  // the rig, so each has to be built after the one before it.
  CScriptedDevice device;
  CLinkRig rig{&device};
  CLinkFrontEnd& user = rig.frontEnd;
  CTempFolder folder;
};

TEST_F(SendingBulkFiles, WholeFileGoesOutRecordByRecordAfterThePreamble) {
  const Bytes first = Block(0x01, 0x03, 0x00, 0x11);
  const Bytes second = Block(0x01, 0x03, 0x7F, 0x12);
  const Bytes third = Block(0x02, 0x09, 0x00, 0x22);
  // The device's three system blocks: a backup without all of them would not pass verify.
  std::vector<Bytes> system;
  for (uint8_t i = 0; i < 3; ++i) system.push_back(Block(0x03, i, 0x00, static_cast<uint8_t>(0x33 + i)));
  // The first record has 0x55 behind its F7, which must not appear among the bytes sent.
  const std::string path = WriteBulkFile(folder, {Record(first, 0x55), Record(second, 0x00), Record(third, 0x00),
                                                  Record(system[0], 0x00), Record(system[1], 0x00),
                                                  Record(system[2], 0x00)});
  rig.OpenPorts();

  ASSERT_EQ(rig.link.SendBulkFile(path), 1);
  // Each record up to its F7; what lies behind it stays behind.
  EXPECT_EQ(rig.SentBytes(), (std::vector<Bytes>{Bytes(kSendAllPreamble.begin(), kSendAllPreamble.end()), first,
                                                 second, third, system[0], system[1], system[2]}));
  // The preamble leaves at 0 and is given 200 ms; after that a record follows every 60 ms.
  EXPECT_EQ(SendTimes(), (std::vector<uint32_t>{0, 200, 260, 320, 380, 440, 500}));
  // The last record gets its 60 ms too, and another 400 ms pass before the call returns at 960 ms.
  EXPECT_EQ(rig.clock.now, 500u + 60 + 400);
  const int32_t size = 1376 + 6 * 208;
  EXPECT_EQ(user.ranges, (std::vector<std::pair<int32_t, int32_t>>{{0, size}}));
  // Progress is counted in file bytes. It starts behind the lists at 1376 and grows by 208 with
  // each record up to 2624, the file size, which is then set once more at the end.
  EXPECT_EQ(user.positions, (std::vector<int32_t>{1376, 1584, 1792, 2000, 2208, 2416, 2624, size}));
  EXPECT_TRUE(user.messages.empty());
}

struct RefusedFile {
  const char* what;
  // A function, so the file is put together when the test asks for it.
  std::function<Bytes()> file;
  const char* detail;  // the first finding as verify names it, or how it begins
};

// SendingBulkFiles is already a test fixture, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class WholeFileSend : public SendingBulkFiles, public ::testing::WithParamInterface<RefusedFile> {};

// The preamble erases the device: a file that would not restore it whole never gets that far.
TEST_P(WholeFileSend, RefusesAFileThatVerifyFindsFaultWithBeforeTheFirstByte) {
  const std::string path = folder.Write("REFUSED.BLK", GetParam().file());
  rig.OpenPorts();
  EXPECT_EQ(rig.link.SendBulkFile(path), 0);
  EXPECT_EQ(user.messages, std::vector<std::string>{"An error found in the bulk file."});
  // Exactly one detail is shown. Comparing only its beginning lets a case leave out what follows,
  // such as the checksum values.
  EXPECT_THAT(user.details, ::testing::ElementsAre(::testing::StartsWith(GetParam().detail)));
  EXPECT_TRUE(rig.ports.sent.empty());
  EXPECT_EQ(rig.clock.now, 0u);
}

// Lists and records agree here: two blocks for song 3 and one for pattern 9. The system blocks are
// not included, so this is a base for the cases to spoil and not a file that could be sent.
Bytes GoodSongsFile() {
  return SongsFile({Record(Block(0x01, 0x03, 0x00, 0x11), 0x00), Record(Block(0x01, 0x03, 0x7F, 0x12), 0x00),
                    Record(Block(0x02, 0x09, 0x00, 0x22), 0x00)});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WholeFileSend,
    ::testing::Values(
        RefusedFile{"MidiFile",
                    [] {
                      Bytes midi = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k', 0, 0, 0x07, 0xD0};
                      // 500 events of four bytes are the 2000 that the track header announces (07
                      // D0). With the 22 bytes before them the file has 2022, enough to reach
                      // offset 1376, where a first record is looked for.
                      for (int i = 0; i < 500; ++i) midi.insert(midi.end(), {0x00, 0x90, 0x3C, 0x40});
                      return midi;
                    },
                    "record 1 (offset 1376): the record does not begin with F0"},
        RefusedFile{"TextFile", [] { return Bytes(3000, 'a'); },
                    "record 1 (offset 1376): the record does not begin with F0 but 0x61"},
        RefusedFile{"ReplyToAnotherProgramAmongTheBlocks",
                    [] {
                      Bytes file = GoodSongsFile();
                      const Bytes reply = Record({0xF0, 0x43, 0x10, 0x5F, 0x00, 0x00, 0x00, 0x01, 0xF7}, 0x00);
                      // Inserted behind the first record, at offset 1584, the reply becomes record
                      // 2 and moves the others back by one.
                      file.insert(file.begin() + 1376 + 208, reply.begin(), reply.end());
                      return file;
                    },
                    "record 2 (offset 1584): not a data block of a song, a user style or the system data (a message "
                    "of 9 bytes beginning F0 43 10 5F)"},
        RefusedFile{"BlockWithAWrongChecksum",
                    [] {
                      Bytes file = GoodSongsFile();
                      // Byte 20 of the third record, the pattern block at 1792, lies in its data,
                      // so the address still reads correctly and the checksum is what fails.
                      file[1376 + 2 * 208 + 20] ^= 0x01;
                      return file;
                    },
                    "record 3 (offset 1792): checksum 0x"},
        RefusedFile{"SongShortOfItsListedBlocks",
                    [] {
                      Bytes file = GoodSongsFile();
                      // Takes out the first block of song 3. Its list entry at offset 48 still
                      // counts two.
                      file.erase(file.begin() + 1376, file.begin() + 1376 + 208);
                      return file;
                    },
                    "offset 48: song04 \"\": the list counts 2 blocks, the file holds 1"},
        RefusedFile{"FileCutShort",
                    [] {
                      Bytes file = GoodSongsFile();
                      // The file shrinks from 2000 to 1900 bytes, which leaves 108 of the third
                      // record that starts at 1792.
                      file.resize(file.size() - 100);
                      return file;
                    },
                    "record 3 (offset 1792): the file ends inside this record: 108 of 208 bytes"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(SendingBulkFiles, FileThatCannotBeOpenedIsToldAndNothingIsSent) {
  rig.OpenPorts();
  CSongListArea songs{};
  CPatternListArea patterns{};
  EXPECT_EQ(rig.link.SendBulkFile(folder / "NONE.BLK"), 0);
  EXPECT_EQ(rig.link.SendBulkItem(folder / "NONE.BLK", EItemKind::Song, 0, 0, songs, patterns), 0);
  // The message appears once for each of the two calls.
  EXPECT_EQ(user.messages, (std::vector<std::string>{kMessageCannotOpenFile, kMessageCannotOpenFile}));
  EXPECT_TRUE(rig.ports.sent.empty());
}

TEST_F(SendingBulkFiles, OneSongGoesOutReaddressedToItsNewPlace) {
  const std::string path = WriteBulkFile(folder, {
      Record(Block(0x01, 0x03, 0x00, 0x11), 0x00),
      Record(Block(0x01, 0x04, 0x00, 0x44), 0x00),  // another song
      Record(Block(0x01, 0x03, 0x7F, 0x12), 0x66),
      Record(Block(0x02, 0x03, 0x00, 0x13), 0x00),  // pattern 3, not song 3
      Record({0xF0, 0x7D, 0x01, 0x02, 0x03, 0xF7}, 0x00),  // nobody's data
  });
  CSongListArea songs;
  CPatternListArea patterns;
  LoadLists(path, songs, patterns);
  rig.OpenPorts();

  // Blocks are picked by kind and slot together, so two of the five records qualify. Moving them
  // from slot 3 to slot 7 changes the address and with it the checksum, while the part byte and
  // the data stay.
  ASSERT_EQ(rig.link.SendBulkItem(path, EItemKind::Song, 3, 7, songs, patterns), 1);
  // The same blocks built for song 7 from the start; the records' tails stay behind.
  EXPECT_EQ(rig.SentBytes(), (std::vector<Bytes>{Block(0x01, 0x07, 0x00, 0x11), Block(0x01, 0x07, 0x7F, 0x12)}));
  // One song goes out without the preamble and its 200 ms pause: the first block leaves at once,
  // the second 60 ms later.
  EXPECT_EQ(SendTimes(), (std::vector<uint32_t>{0, 60}));
  EXPECT_EQ(rig.clock.now, 60u + 60 + 400);
  EXPECT_EQ(user.ranges, (std::vector<std::pair<int32_t, int32_t>>{{0, 2}}));
  // Progress counts blocks here, not file bytes as for a whole file.
  EXPECT_EQ(user.positions, (std::vector<int32_t>{0, 1, 2}));
}

TEST_F(SendingBulkFiles, OnePatternGoesOutReaddressed) {
  const std::string path = WriteBulkFile(folder, {Record(Block(0x01, 0x09, 0x00, 0x11), 0x00),
                                                  Record(Block(0x02, 0x09, 0x05, 0x22), 0x00)});
  CSongListArea songs;
  CPatternListArea patterns;
  LoadLists(path, songs, patterns);
  rig.OpenPorts();
  // Slot 9 holds a song block as well, which must stay out. The pattern goes to slot 63, written
  // 3F in the address, and keeps its part byte 05.
  ASSERT_EQ(rig.link.SendBulkItem(path, EItemKind::Style, 9, 63, songs, patterns), 1);
  EXPECT_EQ(rig.SentBytes(), (std::vector<Bytes>{Block(0x02, 0x3F, 0x05, 0x22)}));
  EXPECT_EQ(user.ranges, (std::vector<std::pair<int32_t, int32_t>>{{0, 1}}));
}

TEST_F(SendingBulkFiles, SongThatIsEmptyInTheListsAndTheFileSendsNothing) {
  const std::string path = WriteBulkFile(folder, {Record(Block(0x01, 0x04, 0x00, 0x44), 0x00)});
  CSongListArea songs;
  CPatternListArea patterns;
  LoadLists(path, songs, patterns);
  rig.OpenPorts();
  // Nothing sent, nothing to confirm: not even the lists are asked for.
  rig.link.SetConfirmSends(true);
  // Song 0 has a count of zero and no record, so the two agree and the call succeeds with an empty
  // range.
  EXPECT_EQ(rig.link.SendBulkItem(path, EItemKind::Song, 0, 1, songs, patterns), 1);
  EXPECT_TRUE(rig.ports.sent.empty());
  EXPECT_EQ(user.ranges, (std::vector<std::pair<int32_t, int32_t>>{{0, 0}}));
  EXPECT_EQ(user.positions, (std::vector<int32_t>{0}));
}

// The detail is compared in full here, unlike in RefusedFile.
struct RefusedItem {
  const char* what;
  std::vector<Bytes> records;  // behind lists with song 3 of 2 blocks
  const char* detail;
};

class OneSongSend : public SendingBulkFiles, public ::testing::WithParamInterface<RefusedItem> {};

// Moved to another slot a block gets a new checksum, so a damaged one would reach the device as
// sound; a song short of blocks is not the song. Neither goes out in part.
TEST_P(OneSongSend, RefusesASongShortOfBlocksOrWithADamagedOneBeforeTheFirstByte) {
  const std::string path = WriteBulkFile(folder, GetParam().records);
  CSongListArea songs;
  CPatternListArea patterns;
  LoadLists(path, songs, patterns);
  rig.OpenPorts();
  EXPECT_EQ(rig.link.SendBulkItem(path, EItemKind::Song, 3, 7, songs, patterns), 0);
  EXPECT_EQ(user.messages, std::vector<std::string>{"An error found in the bulk file."});
  EXPECT_EQ(user.details, std::vector<std::string>{GetParam().detail});
  EXPECT_TRUE(rig.ports.sent.empty());
  EXPECT_EQ(rig.clock.now, 0u);
}

// Works on its own copy, so the shared song 3 records stay intact for the other cases.
Bytes WithByte(Bytes record, size_t at, uint8_t value) {
  record[at] = value;
  return record;
}

const Bytes kSong3First = Record(Block(0x01, 0x03, 0x00, 0x11), 0x00);
const Bytes kSong3Header = Record(Block(0x01, 0x03, 0x7F, 0x12), 0x00);

// A block is recognised by its head before it is checked. Changing byte 5, the low part of the
// byte count, makes it no block of the song, so the count comes out one short. A wrong data byte
// 20, or a missing F7 at byte 157, the last of the message, leaves the head readable, and the
// record is named as a damaged block.
INSTANTIATE_TEST_SUITE_P(
    Cases, OneSongSend,
    ::testing::Values(
        RefusedItem{"NoBlockAtAll", {Record(Block(0x01, 0x04, 0x00, 0x44), 0x00)},
                    "song04: the list counts 2 blocks, the file holds 0"},
        RefusedItem{"OneBlockOfTwo", {kSong3First}, "song04: the list counts 2 blocks, the file holds 1"},
        RefusedItem{"WrongChecksum", {kSong3First, WithByte(kSong3Header, 20, 0x00)},
                    "record 2 (offset 1584): a damaged block of song04"},
        // With another byte count it is no block of the song at all.
        RefusedItem{"WrongByteCount", {WithByte(kSong3First, 5, 0x12), kSong3Header},
                    "song04: the list counts 2 blocks, the file holds 1"},
        RefusedItem{"NoF7", {kSong3First, WithByte(kSong3Header, 157, 0x00)},
                    "record 2 (offset 1584): a damaged block of song04"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
