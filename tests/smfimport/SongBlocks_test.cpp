/*
 * Checks how a song's tracks are cut into blocks for the device and how those blocks fill a bulk
 * file. FillTrack puts counted bytes into a song, BuildSongSendBlocks packs them, and Unpacked and
 * Header undo the packing so that plain bytes can be compared. Tracks are padded to whole 128-byte
 * blocks and six header blocks close the song. The bulk file test uses the send blocks as its
 * reference, which holds both outputs to the same data.
 */
#include "SongBlocks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Pack7.h"
#include "SmfTestData.h"
#include "SongBulkFile.h"
#include "SongHeaderTemplate.h"

using ::testing::ElementsAreArray;

namespace {

void FillTrack(CSongData& song, int track, int32_t length, uint8_t first = 1) {
  Bytes bytes(static_cast<size_t>(length));
  // The bytes count up from first and wrap after 255, so a misplaced block shows in its values.
  for (int32_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>(first + i);
  song.AddTrackData(track, bytes.data(), length);
}

Bytes Unpacked(const CDataBlock& block) {
  Bytes data(kBlockDataSize);
  Unpack7(block.data() + kDataBlockPackedOffset, data.data());
  return data;
}

// Joins the last six payloads into the 768-byte header area. There must be at least six blocks, or
// the start index wraps below zero.
Bytes Header(const std::vector<CDataBlock>& blocks) {
  Bytes header;
  for (size_t i = blocks.size() - 6; i < blocks.size(); ++i) {
    const Bytes data = Unpacked(blocks[i]);
    header.insert(header.end(), data.begin(), data.end());
  }
  return header;
}

}  // namespace

// A song without data needs no blocks, not even a header. Otherwise 3 bytes take one block, 128
// still one and 129 two; with the header that makes 10.
TEST(CountSongBlocks, RoundsEachTrackUpAndAddsTheHeader) {
  CSongData song;
  EXPECT_EQ(CountSongBlocks(song), 0);
  FillTrack(song, 0, 3);
  FillTrack(song, 7, 128);
  FillTrack(song, 19, 129);
  EXPECT_EQ(CountSongBlocks(song), 1 + 1 + 2 + 6);
}

// The tracks are filled out of order to show that the output is sorted by track. The codes are not
// plain track numbers: tracks 16, 18 and 19 go out as 0x19, 0x1B and 0x1C, and the header blocks
// as 0x7F.
TEST(BuildSongSendBlocks, SendsTracksInOrderWithTheirCodesThenTheHeader) {
  CSongData song;
  FillTrack(song, 19, 2);
  FillTrack(song, 0, 129, 10);
  FillTrack(song, 16, 1);
  FillTrack(song, 18, 1);
  const std::vector<CDataBlock> blocks = BuildSongSendBlocks(song, 4);
  ASSERT_EQ(static_cast<int32_t>(blocks.size()), CountSongBlocks(song));

  std::vector<int> codes;
  for (const CDataBlock& block : blocks) {
    EXPECT_THAT(Bytes(block.begin(), block.begin() + 8), ElementsAreArray({0xF0, 0x43, 0x00, 0x5F, 0x01, 0x13, 0x01, 0x04}));
    codes.push_back(block[8]);
  }
  EXPECT_THAT(codes, ElementsAreArray({0x00, 0x00, 0x19, 0x1B, 0x1C, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F}));

  // The second block of track 0 holds its last byte and zeros.
  Bytes tail(kBlockDataSize, 0);
  tail[0] = static_cast<uint8_t>(10 + 128);
  EXPECT_THAT(Unpacked(blocks[1]), ElementsAreArray(tail));
  // The header ends after 654 bytes; the rest of the last block is zero.
  const Bytes header = Header(blocks);
  EXPECT_THAT(Bytes(header.begin(), header.begin() + kHeaderTemplateSize),
              ElementsAreArray(CSongHeaderTemplate::InitialBytes()));
  EXPECT_THAT(Bytes(header.begin() + kHeaderTemplateSize, header.end()), ElementsAreArray(Bytes(768 - 654, 0)));
}

TEST(BuildSongSendBlocks, HeaderCarriesTheSongsSettingsOrTheDefaults) {
  CSongData tuned;
  FillTrack(tuned, 0, 5);
  tuned.SetTempo(905);
  tuned.SetTimeSignature(6, 8);
  tuned.SetName("Hi");
  Bytes header = Header(BuildSongSendBlocks(tuned, 0));
  // The tempo is stored in tenths, high byte first: 905 is 3 x 256 + 137, or 03 89. The default 04
  // B0 below is 1200.
  EXPECT_THAT(Bytes(header.begin(), header.begin() + 2), ElementsAreArray({0x03, 0x89}));
  EXPECT_THAT(Bytes(header.begin() + 0x0A, header.begin() + 0x12), ElementsAreArray(Bytes{'H', 'i', ' ', ' ', ' ', ' ', ' ', ' '}));
  EXPECT_EQ(header[0x19], 0x2A);

  // Sent next, a song without settings gets the defaults, nothing of the song before.
  CSongData plain;
  FillTrack(plain, 0, 5);
  header = Header(BuildSongSendBlocks(plain, 0));
  EXPECT_THAT(Bytes(header.begin(), header.begin() + 2), ElementsAreArray({0x04, 0xB0}));
  EXPECT_THAT(Bytes(header.begin() + 0x0A, header.begin() + 0x12), ElementsAreArray(Bytes(8, ' ')));
  EXPECT_EQ(header[0x19], 0x1C);
}

TEST(BuildSongSendBlocks, AnEmptySongSendsNothing) {
  EXPECT_TRUE(BuildSongSendBlocks(CSongData(), 0).empty());
}

// 300 bytes fill three blocks, so with the header there are nine records after the lists. Index 6
// puts the 16-byte list entry at offset 96.
TEST(BuildSongBulkFile, ListsTheSongUnderItsNumberAndHoldsOneRecordPerBlock) {
  CSongData song;
  FillTrack(song, 2, 300);
  song.SetName("Tune");
  const std::vector<CDataBlock> blocks = BuildSongSendBlocks(song, 6);
  const Bytes file = BuildSongBulkFile(song, 6);
  ASSERT_EQ(file.size(), 1376 + 208 * blocks.size());

  Bytes lists(1376, 0);
  const Bytes entry = {'T', 'u', 'n', 'e', ' ', ' ', ' ', ' ', 0x00, 9};  // 3 + 6 blocks
  std::copy(entry.begin(), entry.end(), lists.begin() + 6 * 16);
  EXPECT_THAT(Bytes(file.begin(), file.begin() + 1376), ElementsAreArray(lists));
  for (size_t r = 0; r < blocks.size(); ++r) {
    Bytes record(blocks[r].begin(), blocks[r].end());
    // A record is the block as sent, filled up with zeros to 208 bytes.
    record.resize(208, 0);
    EXPECT_THAT(Bytes(file.begin() + 1376 + 208 * r, file.begin() + 1376 + 208 * (r + 1)), ElementsAreArray(record)) << r;
  }
}
