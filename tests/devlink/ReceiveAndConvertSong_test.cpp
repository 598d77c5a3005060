
/*
 * Checks that one song fetched from a scripted device ends up as a complete MIDI file or leaves
 * what was on disk untouched. The tests open the ports of a link rig, pass a song list area whose
 * entry for song 2 gives the expected block count, and call ReceiveAndConvertSong. Time is read
 * from the rig's clock, so pauses and timeouts are compared to the millisecond.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ConvertSongToSmf.h"
#include "DataBlock.h"
#include "FileSizeLimit.h"
#include "MessageTexts.h"
#include "LinkTestRig.h"
#include "PlatformFile.h"
#include "SongData.h"
#include "TempFolder.h"

namespace {

using namespace linktest;

const Bytes kSongDumpRequest2 = {0xF0, 0x43, 0x20, 0x5F, 0x01, 0x02, 0x00, 0xF7};

// Block k of song 2: track 0 data, then the header slices from block 6 on.
Bytes SongBlock(int k) {
  Bytes data(128, static_cast<uint8_t>(k));
  const uint8_t low = k < 6 ? 0x00 : 0x7F;
  const CDataBlock block = BuildDataBlock(0x01, 0x02, low, data.data(), data.size());
  return Bytes(block.begin(), block.end());
}

struct ConvertCase {
  const char* name;
  int blocksSent;
  int result;
};

class ConvertOfTwelveBlockSong : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(ConvertOfTwelveBlockSong, NeedsEveryBlockTheListPromised) {
  std::vector<Bytes> dump;
  CSongData expectedImage;
  for (int k = 0; k < GetParam().blocksSent; ++k) {
    dump.push_back(SongBlock(k));
    Bytes record = dump.back();
    // A block message is 158 bytes long, so 50 zero bytes fill it up to the 208-byte record the
    // song image is built from.
    record.resize(208, 0x00);
    expectedImage.AddBlock(record.data(), record.size());
  }
  CScriptedDevice device;
  // With no blocks to send nothing is scripted, and the request meets silence.
  if (!dump.empty()) device.On(kSongDumpRequest2, dump, 10, 51);
  CLinkRig rig(&device);
  rig.OpenPorts();
  CLinkFrontEnd& user = rig.frontEnd;
  CTempFolder folder;
  // The earlier file shows both outcomes: a failure must leave these three bytes, a success must
  // replace them.
  const std::string path = folder.Write("SONG.MID", {'o', 'l', 'd'});
  CSongListArea songs{};
  // Byte 9 of a 16-byte list entry is the low part of its block count, so offset 41 makes song 2
  // twelve blocks long.
  songs[2 * 16 + 9] = 12;

  EXPECT_EQ(rig.link.ReceiveAndConvertSong(path, 2, songs, 0), GetParam().result);
  // One request goes out in each case: a song that came short is not asked for again.
  EXPECT_EQ(rig.SentBytes(), std::vector<Bytes>{kSongDumpRequest2});
  EXPECT_EQ(rig.ports.sent.front().atMs, 128u);
  std::vector<uint8_t> written;
  ASSERT_EQ(ReadWholeFile(path, written), 1);
  if (GetParam().result == 1) {
    std::vector<uint8_t> expected;
    ASSERT_EQ(ConvertSongToSmf(expectedImage, 0, expected), ConversionResult::Done);
    EXPECT_EQ(written, expected);
    EXPECT_TRUE(user.messages.empty());
  } else {
    EXPECT_EQ(written, (std::vector<uint8_t>{'o', 'l', 'd'}));
    EXPECT_EQ(user.messages, std::vector<std::string>{kMessageBulkNotReceived});
  }
  EXPECT_EQ(user.events.back(), "cursor arrow");
}

INSTANTIATE_TEST_SUITE_P(Cases, ConvertOfTwelveBlockSong,
                         ::testing::Values(ConvertCase{"NothingArrives", 0, 0},
                                           ConvertCase{"OneBlockShort", 11, 0},
                                           ConvertCase{"AllTwelve", 12, 1},
                                           ConvertCase{"OneMoreThanListed", 13, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ConvertOfASong, WriteThatFailsPartWayLeavesTheEarlierFileAndNoOther) {
  std::vector<Bytes> dump;
  for (int k = 0; k < 12; ++k) dump.push_back(SongBlock(k));
  CScriptedDevice device;
  device.On(kSongDumpRequest2, dump, 10, 51);
  CLinkRig rig(&device);
  rig.OpenPorts();
  CLinkFrontEnd& user = rig.frontEnd;
  CTempFolder folder;
  const std::string path = folder.Write("SONG.MID", {'o', 'l', 'd'});
  CSongListArea songs{};
  songs[2 * 16 + 9] = 12;
  {
    CFileSizeLimit full(40);
    EXPECT_EQ(rig.link.ReceiveAndConvertSong(path, 2, songs, 1), 0);
  }
  // A full disk is said, with the file and the system's reason.
  EXPECT_EQ(user.messages, std::vector<std::string>{kMessageCannotWriteFile});
  EXPECT_EQ(user.details, std::vector<std::string>{path + ": File too large"});
  std::vector<uint8_t> kept;
  ASSERT_EQ(ReadWholeFile(path, kept), 1);
  EXPECT_EQ(kept, (std::vector<uint8_t>{'o', 'l', 'd'}));
  // A single file left means that no partly written one stayed beside the old one.
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path())) ++files;
  EXPECT_EQ(files, 1u);
}

TEST(ConvertOfASong, DeviceThatSaysNothingIsGivenUpThreeSecondsAfterTheRequest) {
  CScriptedDevice device;
  CLinkRig rig(&device);
  rig.OpenPorts();
  CTempFolder folder;
  // The list counts no blocks here, yet silence is still a failure and not an empty song.
  CSongListArea songs{};
  EXPECT_EQ(rig.link.ReceiveAndConvertSong(folder / "SONG.MID", 2, songs, 0), 0);
  // The request leaves at 128 ms and the wait ends 3001 ms later, at 3129 ms.
  EXPECT_EQ(rig.clock.now, 128u + 3001u);
  EXPECT_FALSE(FileExists(folder / "SONG.MID"));
}

}  // namespace
