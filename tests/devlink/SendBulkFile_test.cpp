#include "SendBulkFile.h"

#include <gtest/gtest.h>

#include "BulkMessages.h"
#include "DataBlock.h"
#include "LinkMessages.h"
#include "LinkTestRig.h"
#include "PlatformFile.h"
#include "TempFolder.h"

namespace {

using namespace linktest;

Bytes Block(uint8_t high, uint8_t middle, uint8_t low, uint8_t fill) {
  const Bytes data(128, fill);
  const CDataBlock block = BuildDataBlock(high, middle, low, data.data(), data.size());
  return Bytes(block.begin(), block.end());
}

// A 208-byte record: the message, then what the buffer held behind it.
Bytes Record(const Bytes& message, uint8_t tail) {
  Bytes record(208, tail);
  std::copy(message.begin(), message.end(), record.begin());
  return record;
}

// List areas with song 3 of 2 blocks and pattern 9 of 1 block, then the records.
std::string WriteBulkFile(const CTempFolder& folder, const std::vector<Bytes>& records) {
  Bytes file(1376, 0x00);
  file[3 * 16 + 9] = 2;
  file[336 + 9 * 16 + 9] = 1;
  for (const Bytes& r : records) file.insert(file.end(), r.begin(), r.end());
  return folder.Write("SONGS.BLK", file);
}

void LoadLists(const std::string& path, CSongListArea& songs, CPatternListArea& patterns) {
  std::vector<uint8_t> bytes;
  ASSERT_EQ(ReadWholeFile(path, bytes), 1);
  std::copy(bytes.begin(), bytes.begin() + 336, songs.begin());
  std::copy(bytes.begin() + 336, bytes.begin() + 1376, patterns.begin());
}

class SendingBulkFiles : public ::testing::Test {
 protected:
  std::vector<uint32_t> SendTimes() const {
    std::vector<uint32_t> times;
    for (const auto& s : rig.ports.sent) times.push_back(s.atMs);
    return times;
  }
  CScriptedDevice device;
  CLinkRig rig{&device};
  CLinkFrontEnd user;
  CTempFolder folder;
};

TEST_F(SendingBulkFiles, WholeFileGoesOutRecordByRecordAfterThePreamble) {
  const Bytes first = Block(0x01, 0x03, 0x00, 0x11);
  const Bytes noEnd(208, 0x21);  // no F7 anywhere: goes out whole
  const Bytes third = Block(0x02, 0x09, 0x00, 0x22);
  Bytes file(1376, 0x00);
  for (const Bytes& record : {Record(first, 0x55), noEnd, Record(third, 0x00)}) {
    file.insert(file.end(), record.begin(), record.end());
  }
  file.insert(file.end(), 100, 0x33);  // a short last record
  const std::string path = folder.Write("ALL.BLK", file);
  rig.OpenPorts();

  ASSERT_EQ(SendBulkFile(user, path), 1);
  // Each record up to its F7; the short one ends on the F7 the record before left behind it.
  Bytes last(100, 0x33);
  last.insert(last.end(), third.begin() + 100, third.end());
  EXPECT_EQ(rig.SentBytes(), (std::vector<Bytes>{Bytes(kSendAllPreamble.begin(), kSendAllPreamble.end()), first,
                                                 noEnd, third, last}));
  EXPECT_EQ(SendTimes(), (std::vector<uint32_t>{0, 200, 260, 320, 380}));
  EXPECT_EQ(rig.clock.now, 380u + 60 + 400);
  const int32_t size = static_cast<int32_t>(file.size());
  EXPECT_EQ(user.ranges, (std::vector<std::pair<int32_t, int32_t>>{{0, size}}));
  EXPECT_EQ(user.positions, (std::vector<int32_t>{1376, 1584, 1792, 2000, 2100, size}));
  EXPECT_TRUE(user.messages.empty());
}

TEST_F(SendingBulkFiles, FileThatCannotBeOpenedIsToldAndNothingIsSent) {
  rig.OpenPorts();
  CSongListArea songs{};
  CPatternListArea patterns{};
  EXPECT_EQ(SendBulkFile(user, folder / "NONE.BLK"), 0);
  EXPECT_EQ(SendBulkItem(user, folder / "NONE.BLK", BulkItemKind::Song, 0, 0, songs, patterns), 0);
  EXPECT_EQ(user.messages, (std::vector<std::string>{kMessageCannotOpenFile, kMessageCannotOpenFile}));
  EXPECT_TRUE(rig.ports.sent.empty());
}

TEST_F(SendingBulkFiles, OneSongGoesOutReaddressedToItsNewPlace) {
  Bytes wrongCount = Record(Block(0x01, 0x03, 0x01, 0x55), 0x00);
  wrongCount[5] = 0x12;
  const std::string path = WriteBulkFile(folder, {
      Record(Block(0x01, 0x03, 0x00, 0x11), 0x00),
      Record(Block(0x01, 0x04, 0x00, 0x44), 0x00),  // another song
      Record(Block(0x01, 0x03, 0x7F, 0x12), 0x66),
      Record(Block(0x02, 0x03, 0x00, 0x13), 0x00),  // pattern 3, not song 3
      wrongCount,
  });
  CSongListArea songs;
  CPatternListArea patterns;
  LoadLists(path, songs, patterns);
  rig.OpenPorts();

  ASSERT_EQ(SendBulkItem(user, path, BulkItemKind::Song, 3, 7, songs, patterns), 1);
  // The same blocks built for song 7 from the start; the records' tails stay behind.
  EXPECT_EQ(rig.SentBytes(), (std::vector<Bytes>{Block(0x01, 0x07, 0x00, 0x11), Block(0x01, 0x07, 0x7F, 0x12)}));
  EXPECT_EQ(SendTimes(), (std::vector<uint32_t>{0, 60}));
  EXPECT_EQ(rig.clock.now, 60u + 60 + 400);
  EXPECT_EQ(user.ranges, (std::vector<std::pair<int32_t, int32_t>>{{0, 2}}));
  EXPECT_EQ(user.positions, (std::vector<int32_t>{0, 1, 2}));
}

TEST_F(SendingBulkFiles, OnePatternGoesOutReaddressed) {
  const std::string path = WriteBulkFile(folder, {Record(Block(0x01, 0x09, 0x00, 0x11), 0x00),
                                                  Record(Block(0x02, 0x09, 0x05, 0x22), 0x00)});
  CSongListArea songs;
  CPatternListArea patterns;
  LoadLists(path, songs, patterns);
  rig.OpenPorts();
  ASSERT_EQ(SendBulkItem(user, path, BulkItemKind::Pattern, 9, 63, songs, patterns), 1);
  EXPECT_EQ(rig.SentBytes(), (std::vector<Bytes>{Block(0x02, 0x3F, 0x05, 0x22)}));
  EXPECT_EQ(user.ranges, (std::vector<std::pair<int32_t, int32_t>>{{0, 1}}));
}

TEST_F(SendingBulkFiles, SongWithoutBlocksSendsNothingAndShowsItsListedSize) {
  const std::string path = WriteBulkFile(folder, {Record(Block(0x01, 0x04, 0x00, 0x44), 0x00)});
  CSongListArea songs;
  CPatternListArea patterns;
  LoadLists(path, songs, patterns);
  rig.OpenPorts();
  EXPECT_EQ(SendBulkItem(user, path, BulkItemKind::Song, 3, 0, songs, patterns), 1);
  EXPECT_TRUE(rig.ports.sent.empty());
  EXPECT_EQ(user.ranges, (std::vector<std::pair<int32_t, int32_t>>{{0, 2}}));
  EXPECT_EQ(user.positions, (std::vector<int32_t>{2}));
  EXPECT_EQ(rig.clock.now, 400u);
}

}  // namespace
