/*
 * Tests how CSongData builds a song image out of bulk data blocks or raw track bytes. The block's
 * address selects a track or the header; track data is appended, while header data fills fixed
 * slices in turn. Most tests send recognisable 128-byte patterns through BuildDataBlock and
 * AddBlock, then compare the decoded bytes with the patterns.
 */
#include "SongData.h"

#include <gtest/gtest.h>

#include "DataBlock.h"
#include "SongTestSupport.h"

namespace {

// Values wrap at 256, and different seeds differ in every position, so a block that lands in the
// wrong place shows up.
Bytes Pattern(uint8_t seed) {
  Bytes data(128);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(seed + i * 7);
  return data;
}

void AddDataBlock(CSongData& song, uint8_t songNumber, uint8_t addressLow, const Bytes& data) {
  const CDataBlock block = BuildDataBlock(0x01, songNumber, addressLow, data.data(), data.size());
  song.AddBlock(block.data(), block.size());
}

// A null pointer means an empty track, so its length is not used then.
Bytes Track(const CSongData& song, int track) {
  const uint8_t* data = song.TrackData(track);
  return data ? Bytes(data, data + song.TrackLength(track)) : Bytes{};
}

}  // namespace

TEST(SongData, ANewImageIsEmpty) {
  const CSongData song;
  for (int track = 0; track < kSongTrackCount; ++track) {
    EXPECT_EQ(song.TrackLength(track), 0);
    EXPECT_EQ(song.TrackData(track), nullptr);
  }
  EXPECT_EQ(song.Header(), CSongHeader{});
}

TEST(SongData, BlocksGoToTheTrackTheirAddressLowByteNames) {
  // Tracks 16 to 19 have a second set of codes, nine higher: 0x19 - 9 = 16 up to 0x1C - 9 = 19.
  // The cases at -1 sit at the edges of both ranges.
  const struct {
    uint8_t addressLow;
    int track;  // -1: ignored
  } cases[] = {{0x00, 0},   {0x0F, 15},  {0x10, 16},  {0x12, 18},  {0x13, 19}, {0x14, -1},
               {0x18, -1},  {0x19, 16},  {0x1A, 17},  {0x1B, 18},  {0x1C, 19}, {0x1D, -1},
               {0x40, -1},  {0x7E, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.addressLow));
    CSongData song;
    AddDataBlock(song, 7, c.addressLow, Pattern(c.addressLow));
    // The song number is taken even from a block whose address is ignored.
    EXPECT_EQ(song.SongNumber(), 7);
    for (int track = 0; track < kSongTrackCount; ++track) {
      EXPECT_EQ(Track(song, track), track == c.track ? Pattern(c.addressLow) : Bytes{}) << track;
    }
    EXPECT_EQ(song.Header(), CSongHeader{});
  }
}

TEST(SongData, BlocksOfOneTrackAppendInArrivalOrder) {
  CSongData song;
  AddDataBlock(song, 0, 0x12, Pattern(1));
  AddDataBlock(song, 0, 0x1B, Pattern(2));  // the other code of track 18
  AddDataBlock(song, 0, 0x12, Pattern(3));
  Bytes expected = Pattern(1);
  for (uint8_t seed : {2, 3}) {
    const Bytes more = Pattern(seed);
    expected.insert(expected.end(), more.begin(), more.end());
  }
  EXPECT_EQ(Track(song, 18), expected);
}

TEST(SongData, HeaderBlocksFillSixSlicesAndTheSeventhStartsOverAtSliceZero) {
  CSongData song;
  for (uint8_t slice = 0; slice < 6; ++slice) AddDataBlock(song, 2, 0x7F, Pattern(slice * 16));
  CSongHeader expected{};
  // Byte 300 lies in slice 300 / 128 = 2 at offset 44, so it must equal Pattern(32)[44].
  for (size_t i = 0; i < kSongHeaderSize; ++i) expected[i] = Pattern(static_cast<uint8_t>(i / 128 * 16))[i % 128];
  EXPECT_EQ(song.Header(), expected);
  EXPECT_EQ(song.HeaderSlice(), 0);

  AddDataBlock(song, 2, 0x7F, Pattern(99));
  // Only the first 128 bytes change; the other five slices keep their earlier contents.
  for (size_t i = 0; i < 128; ++i) expected[i] = Pattern(99)[i];
  EXPECT_EQ(song.Header(), expected);
  EXPECT_EQ(song.HeaderSlice(), 1);
  for (int track = 0; track < kSongTrackCount; ++track) EXPECT_EQ(song.TrackLength(track), 0);
}

TEST(SongData, AShortMessageReadsAsZerosPastItsEnd) {
  CSongData song;
  // Song 3, track 5, then only two data bytes. Data is packed seven bits to a byte, so 7F 7F gives
  // fourteen set bits: FF, then FC with two zero bits from past the end.
  const uint8_t message[] = {0xF0, 0x43, 0x00, 0x5F, 0x01, 0x13, 0x01, 0x03, 0x05, 0x7F, 0x7F};
  song.AddBlock(message, sizeof message);
  Bytes expected(128, 0);
  expected[0] = 0xFF;
  expected[1] = 0xFC;
  EXPECT_EQ(song.SongNumber(), 3);
  EXPECT_EQ(Track(song, 5), expected);
}

TEST(SongData, TrackDataAppendsAndRefusesTracksThatDoNotExist) {
  CSongData song;
  const Bytes first(3000, 0x85), second{0xC3, 0x3C, 0x64, 0xF2};
  ASSERT_EQ(song.AddTrackData(4, first.data(), static_cast<int32_t>(first.size())), 1);
  ASSERT_EQ(song.AddTrackData(4, second.data(), static_cast<int32_t>(second.size())), 1);
  Bytes expected = first;
  expected.insert(expected.end(), second.begin(), second.end());
  EXPECT_EQ(Track(song, 4), expected);
  // Valid tracks are 0 to 19, so 20 and -1 are the nearest numbers outside.
  EXPECT_EQ(song.AddTrackData(20, second.data(), 4), 0);
  EXPECT_EQ(song.AddTrackData(-1, second.data(), 4), 0);
  song.ClearTrack(4);
  EXPECT_EQ(song.TrackLength(4), 0);
}
