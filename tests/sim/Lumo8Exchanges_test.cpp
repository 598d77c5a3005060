// The device's answers to every message the program sends, on a fake clock.

#include <gtest/gtest.h>

#include "DeviceCable.h"

namespace {

const Bytes kIdentityRequest = Msg({0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7});
const Bytes kIdentityReply = Msg({0xF0, 0x7E, 0x7F, 0x06, 0x02, 0x43, 0x00, 0x41, 0x02, 0x55, 0x01, 0x00, 0x00, 0x00, 0xF7});
// The same bytes serve in both directions: sent, they switch bulk mode; received, they are the
// acknowledgement or the answer to kBulkQuery. On and off differ only in the last data byte.
const Bytes kBulkOn = Msg({0xF0, 0x43, 0x10, 0x5F, 0x00, 0x00, 0x00, 0x01, 0xF7});
const Bytes kBulkOff = Msg({0xF0, 0x43, 0x10, 0x5F, 0x00, 0x00, 0x00, 0x00, 0xF7});
// The third byte tells the kind of message: 0x10 sets or clears, 0x20 asks for a dump, 0x30 asks
// for a setting, and the device's data comes with 0x00. Its low four bits are the device number, 0
// here.
const Bytes kBulkQuery = Msg({0xF0, 0x43, 0x30, 0x5F, 0x00, 0x00, 0x00, 0xF7});
const Bytes kSongListRequest = Msg({0xF0, 0x43, 0x20, 0x5F, 0x05, 0x00, 0x00, 0xF7});
const Bytes kAllDataRequest = Msg({0xF0, 0x43, 0x20, 0x5F, 0x04, 0x00, 0x00, 0xF7});
// The sixth byte chooses what is emptied: 0x00 one song, 0x01 one style, 0x02 everything.
const Bytes kPreamble = Msg({0xF0, 0x43, 0x10, 0x5F, 0x08, 0x02, 0x00, 0x00, 0xF7});

// Half 0 covers styles 0 to 31 and half 1 styles 32 to 63. Songs and styles in these helpers count
// from 0.
Bytes PatternListRequest(int half) { return Msg({0xF0, 0x43, 0x20, 0x5F, 0x05, 0x01, half, 0xF7}); }
Bytes SongDumpRequest(int song) { return Msg({0xF0, 0x43, 0x20, 0x5F, 0x01, song, 0x00, 0xF7}); }
Bytes ClearSong(int song) { return Msg({0xF0, 0x43, 0x10, 0x5F, 0x08, 0x00, 0x00, song, 0xF7}); }
Bytes ClearStyle(int style) { return Msg({0xF0, 0x43, 0x10, 0x5F, 0x08, 0x01, 0x00, style, 0xF7}); }

Bytes StyleBlock(int style, std::uint8_t fill) {
  sim::CBlockData data{};
  data.fill(fill);
  const auto block = sim::MakeBlock(sim::kAddressStyle, static_cast<std::uint8_t>(style), 0x00, data);
  return Bytes(block.begin(), block.end());
}

// Track 0x7F marks a song's header block, which holds the name from offset 0x0A. The zero-filled
// data pads a short name.
Bytes HeaderBlock(int song, const std::string& name) {
  sim::CBlockData data{};
  std::copy(name.begin(), name.end(), data.begin() + 0x0A);
  const auto block = sim::MakeBlock(sim::kAddressSong, static_cast<std::uint8_t>(song), 0x7F, data);
  return Bytes(block.begin(), block.end());
}

// Sends blocks the way the program does: one every 60 ms.
void SendPaced(CDeviceCable& cable, const std::vector<Bytes>& blocks) {
  // A block of 158 bytes takes about 51 ms at MIDI's 31250 baud, so 60 ms leaves room for each one
  // before the next. The final wait lets the last block settle before memory is looked at.
  for (const Bytes& block : blocks) {
    cable.Send(block);
    cable.Wait(60);
  }
  cable.Wait(400);
}

// A list entry is 16 bytes: eight of name, then the block count as two 7-bit halves, high one
// first. Bytes 0x01 0x02 give 1 * 128 + 2 = 130.
int ListSize(const Bytes& list, int entry) { return (list[16 * entry + 8] & 0x7F) * 128 + (list[16 * entry + 9] & 0x7F); }

Bytes Loaded(const std::string& fixture) { return ReadFixture(fixture); }

}  // namespace

TEST(Lumo8Exchanges, IdentityRequestIsAnsweredInAnyMode) {
  CDeviceCable cable;
  EXPECT_EQ(cable.Exchange(kIdentityRequest), std::vector<Bytes>{kIdentityReply});
  // Answering the identity request must not switch the mode.
  EXPECT_FALSE(cable.device.InBulkMode());
}

TEST(Lumo8Exchanges, ConnectionHandshakeAndLeavingBulkMode) {
  CDeviceCable cable;
  EXPECT_EQ(cable.Exchange(kIdentityRequest), std::vector<Bytes>{kIdentityReply});
  EXPECT_EQ(cable.Exchange(kBulkOn), std::vector<Bytes>{kBulkOn});  // the acknowledgement
  EXPECT_EQ(cable.Exchange(kBulkQuery), std::vector<Bytes>{kBulkOn});
  EXPECT_TRUE(cable.device.InBulkMode());

  EXPECT_EQ(cable.Exchange(kBulkOff), std::vector<Bytes>{kBulkOff});
  EXPECT_EQ(cable.Exchange(kBulkQuery), std::vector<Bytes>{kBulkOff});
  EXPECT_FALSE(cable.device.InBulkMode());
  EXPECT_EQ(cable.device.Stats().unexpectedMessages, 0u);
}

TEST(Lumo8Exchanges, SongListNamesEachSongFromItsHeaderAndCountsItsBlocks) {
  CDeviceCable cable;
  cable.EnterBulkMode();
  // Song 2 gets three blocks, its header included; song 5 gets one and no header, so it is counted
  // but has no name.
  SendPaced(cable, {SongBlock(2, 0, 0x11), SongBlock(2, 1, 0x22), HeaderBlock(2, "BALLAD"), SongBlock(5, 3, 0x33)});

  const auto replies = cable.Exchange(kSongListRequest);
  ASSERT_EQ(replies.size(), 1u);
  const Bytes& reply = replies[0];
  // 9 bytes of head, 20 entries of 16 bytes, the checksum and F7 make 331. The head's 0x02 0x40 is
  // the data size in 7-bit halves: 2 * 128 + 64 = 320.
  ASSERT_EQ(reply.size(), 331u);
  EXPECT_EQ(Bytes(reply.begin(), reply.begin() + 9), Msg({0xF0, 0x43, 0x00, 0x5F, 0x02, 0x40, 0x05, 0x00, 0x00}));
  // The sum runs from the size bytes through the data: 2 + 3 address bytes + 320 = 325, and the
  // result stands just before F7.
  EXPECT_EQ(sim::Checksum7(std::span(reply).subspan(4, 325)), reply[329]);
  const Bytes list(reply.begin() + 9, reply.begin() + 329);
  // Song 2's entry starts at 2 * 16 = 32. The explicit length 8 keeps the padding zeros, at which
  // a plain literal would end.
  EXPECT_EQ(std::string(list.begin() + 32, list.begin() + 40), std::string("BALLAD\0\0", 8));
  EXPECT_EQ(ListSize(list, 2), 3);
  EXPECT_EQ(std::string(list.begin() + 80, list.begin() + 88), std::string(8, '\0'));  // no header
  EXPECT_EQ(ListSize(list, 5), 1);
  for (int song : {0, 1, 3, 4, 6, 19}) EXPECT_EQ(ListSize(list, song), 0) << song;
}

TEST(Lumo8Exchanges, PatternListComesInTwoHalvesOf32Entries) {
  CDeviceCable cable;
  cable.EnterBulkMode();
  // Style 40 is sent twice and must count as two blocks: within one transfer, blocks for the same
  // item add up.
  SendPaced(cable, {StyleBlock(1, 0x01), StyleBlock(40, 0x02), StyleBlock(40, 0x03)});

  for (int half : {0, 1}) {
    SCOPED_TRACE(half);
    const auto replies = cable.Exchange(PatternListRequest(half));
    ASSERT_EQ(replies.size(), 1u);
    const Bytes& reply = replies[0];
    // 9 + 32 * 16 + 2 = 523; the size bytes 0x04 0x00 stand for 512.
    ASSERT_EQ(reply.size(), 523u);
    EXPECT_EQ(Bytes(reply.begin(), reply.begin() + 9), Msg({0xF0, 0x43, 0x00, 0x5F, 0x04, 0x00, 0x05, 0x01, half}));
    EXPECT_EQ(sim::Checksum7(std::span(reply).subspan(4, 517)), reply[521]);
    const Bytes list(reply.begin() + 9, reply.begin() + 521);
    // Each half numbers its entries from 0, so style 40 is entry 8 of the second half. The names
    // count from 1, hence Style 41.
    const int style = half == 0 ? 1 : 40 - 32;
    EXPECT_EQ(std::string(list.begin() + 16 * style, list.begin() + 16 * style + 8), half == 0 ? "Style 02" : "Style 41");
    EXPECT_EQ(ListSize(list, style), half == 0 ? 1 : 2);
  }
}

TEST(Lumo8Exchanges, SongDumpSendsTheSongsBlocksAsTheyWereStored) {
  CDeviceCable cable;
  sim::CMemoryLoadReport report;
  // Fills the memory directly, without the cable, so the dump can be compared with exactly what is
  // stored.
  ASSERT_TRUE(cable.device.Memory().LoadBulkFile(Loaded("song1001.blk"), report));
  cable.EnterBulkMode();

  // Exchange stops after this much silence; 3000 ms instead of the usual 200 keeps a gap between
  // blocks from ending the dump early.
  const auto blocks = cable.Exchange(SongDumpRequest(0), 3000);
  const auto& stored = cable.device.Memory().Blocks({sim::EItemKind::Song, 0});
  ASSERT_EQ(blocks.size(), 57u);
  ASSERT_EQ(stored.size(), 57u);
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    EXPECT_EQ(blocks[i], Bytes(stored[i].begin(), stored[i].end())) << i;
  }
  EXPECT_TRUE(cable.Exchange(SongDumpRequest(7)).empty());  // an empty song sends nothing
}

TEST(Lumo8Exchanges, AllDataDumpSendsSongsThenStylesThenThreeSystemBlocks) {
  CDeviceCable cable;
  cable.EnterBulkMode();
  // Sent out of order on purpose: the dump must be sorted by kind and number, whatever the order
  // of arrival.
  SendPaced(cable, {StyleBlock(3, 0x44), SongBlock(9, 0, 0x55), SongBlock(1, 0, 0x66), SongBlock(1, 1, 0x67)});

  const auto dump = cable.Exchange(kAllDataRequest, 3000);
  ASSERT_EQ(dump.size(), 4u + 3u);
  // Bytes 6 and 7 of a block: the kind (1 song, 2 style, 3 system) and the number within it.
  const std::vector<std::pair<int, int>> addresses = {{1, 1}, {1, 1}, {1, 9}, {2, 3}, {3, 0}, {3, 1}, {3, 2}};
  for (std::size_t i = 0; i < dump.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(dump[i].size(), 158u);
    EXPECT_EQ(std::make_pair(int{dump[i][6]}, int{dump[i][7]}), addresses[i]);
    // This range takes in the checksum byte itself, so an intact block sums to 0; in the list
    // tests it is left out and compared instead.
    EXPECT_EQ(sim::Checksum7(std::span(dump[i]).subspan(4, 153)), 0);
  }
  EXPECT_EQ(dump[0], SongBlock(1, 0, 0x66));
  EXPECT_EQ(dump[1], SongBlock(1, 1, 0x67));
  EXPECT_EQ(cable.device.Stats().blocksOut, 7u);
}

TEST(Lumo8Exchanges, ClearsEmptyOneSongOrStyleAndThePreambleEmptiesEverything) {
  CDeviceCable cable;
  cable.EnterBulkMode();
  SendPaced(cable, {SongBlock(0, 0, 1), SongBlock(4, 0, 2), StyleBlock(0, 3), StyleBlock(63, 4)});
  // A reference to the device's memory, so the checks after each clear see the current state.
  auto& memory = cable.device.Memory();
  ASSERT_EQ(memory.UsedBlocks(), 4);

  cable.Exchange(ClearSong(4));
  cable.Exchange(ClearStyle(63));
  EXPECT_EQ(memory.Blocks({sim::EItemKind::Song, 4}).size(), 0u);
  EXPECT_EQ(memory.Blocks({sim::EItemKind::Style, 63}).size(), 0u);
  EXPECT_EQ(memory.UsedBlocks(), 2);

  cable.Exchange(kPreamble);
  EXPECT_EQ(memory.UsedBlocks(), 0);
  EXPECT_EQ(cable.device.Stats().unexpectedMessages, 0u);
}

TEST(Lumo8Exchanges, ASecondSendOfASongReplacesWhatItHeld) {
  CDeviceCable cable;
  cable.EnterBulkMode();
  SendPaced(cable, {SongBlock(3, 0, 1), SongBlock(3, 1, 2), SongBlock(3, 2, 3)});
  cable.Exchange(kSongListRequest);  // the program asks for the list after every send
  // The list request above separates the two sends, so these blocks start song 3 afresh and it
  // ends with two blocks, not five.
  SendPaced(cable, {SongBlock(3, 0, 9), HeaderBlock(3, "NEW")});

  const auto& song = cable.device.Memory().Blocks({sim::EItemKind::Song, 3});
  ASSERT_EQ(song.size(), 2u);
  EXPECT_EQ(Bytes(song[0].begin(), song[0].end()), SongBlock(3, 0, 9));
}

TEST(Lumo8Exchanges, ABulkFileWithInterleavedSongsArrivesWhole) {
  // A replayed bulk file may mix blocks of several songs and carry other messages between them.
  CDeviceCable cable;
  cable.EnterBulkMode();
  cable.Exchange(kPreamble);
  // The repeated bulk-on message is legitimate and is not counted. Neither it nor the stray
  // messages may make a later block of song 0 or 6 replace the earlier ones.
  SendPaced(cable, {SongBlock(0, 0, 1), SongBlock(6, 0, 2), kBulkOn, SongBlock(0, 1, 3), kIdentityReply,
                    Msg({0x90, 0x3C, 0x40}), SongBlock(6, 1, 4), SongBlock(0, 2, 5)});

  const auto& memory = cable.device.Memory();
  EXPECT_EQ(memory.Blocks({sim::EItemKind::Song, 0}).size(), 3u);
  EXPECT_EQ(memory.Blocks({sim::EItemKind::Song, 6}).size(), 2u);
  EXPECT_EQ(cable.device.Stats().unexpectedMessages, 2u);  // the identity reply and the note
}

TEST(Lumo8Exchanges, BlocksWithAWrongChecksumAreRefusedAndCounted) {
  CDeviceCable cable;
  cable.EnterBulkMode();
  Bytes damaged = SongBlock(2, 0, 0x10);
  // Byte 40 lies in the packed data, which starts at byte 9. Flipping its lowest bit keeps it
  // below 0x80, so the message still arrives whole and only the checksum is wrong.
  damaged[40] ^= 0x01;
  SendPaced(cable, {damaged, SongBlock(2, 1, 0x11)});

  EXPECT_EQ(cable.device.Memory().Blocks({sim::EItemKind::Song, 2}).size(), 1u);
  EXPECT_EQ(cable.device.Stats().checksumErrors, 1u);
  // Refused blocks count as received too.
  EXPECT_EQ(cable.device.Stats().blocksIn, 2u);
}

TEST(Lumo8Exchanges, BlocksBeyondTheThousandAreDroppedAndCounted) {
  CDeviceCable cable;
  cable.EnterBulkMode();
  std::vector<Bytes> blocks;
  // Spread over 20 songs, 1000 blocks give each song 50, and the last three, for songs 0, 1 and 2,
  // find no room.
  for (int i = 0; i < 1003; ++i) blocks.push_back(SongBlock(i % 20, 0, static_cast<std::uint8_t>(i)));
  SendPaced(cable, blocks);

  EXPECT_EQ(cable.device.Memory().UsedBlocks(), 1000);
  EXPECT_EQ(cable.device.Stats().memoryFullDrops, 3u);
  // No overruns, so the three losses come from the full memory and not from sending too fast.
  EXPECT_EQ(cable.device.Stats().overruns, 0u);
  // Replacing a song gives its blocks back first.
  cable.Exchange(kSongListRequest);
  // Song 0 gives back its 50 blocks before the new ones are stored, so both fit and the drop count
  // stays at 3.
  SendPaced(cable, {SongBlock(0, 0, 1), SongBlock(0, 1, 2)});
  EXPECT_EQ(cable.device.Memory().Blocks({sim::EItemKind::Song, 0}).size(), 2u);
  EXPECT_EQ(cable.device.Stats().memoryFullDrops, 3u);
}

TEST(Lumo8Exchanges, OutsideBulkModeRequestsAndBlocksAreIgnoredAndCounted) {
  CDeviceCable cable;
  EXPECT_TRUE(cable.Exchange(kSongListRequest).empty());
  EXPECT_TRUE(cable.Exchange(kAllDataRequest).empty());
  cable.Exchange(SongBlock(0, 0, 1));
  cable.Exchange(ClearSong(0));
  EXPECT_EQ(cable.device.Memory().UsedBlocks(), 0);
  // One for each of the two requests, the block and the clear.
  EXPECT_EQ(cable.device.Stats().unexpectedMessages, 4u);
}

TEST(Lumo8Exchanges, MessagesItDoesNotKnowAreCountedAsUnexpected) {
  // Songs run from 0 to 19, so 20 is the first number out of range. The short block announces 1 *
  // 128 + 0x13 = 147 data bytes but ends at once.
  const std::vector<Bytes> cases = {
      Msg({0xF0, 0x41, 0x10, 0x42, 0x12, 0xF7}),                     // another maker
      Msg({0xF0, 0x43, 0x21, 0x5F, 0x05, 0x00, 0x00, 0xF7}),         // device number 1
      Msg({0xF0, 0x43, 0x20, 0x5F, 0x01, 20, 0x00, 0xF7}),           // song 21
      Msg({0xF0, 0x43, 0x10, 0x5F, 0x08, 0x00, 0x00, 20, 0xF7}),     // clear song 21
      Msg({0xF0, 0x43, 0x00, 0x5F, 0x01, 0x13, 0x01, 0x00, 0xF7}),   // a block cut short
      Msg({0xF0, 0x43, 0x20, 0x5F, 0x05, 0x90, 0x3C, 0x40}),          // SysEx broken by a note
      Msg({0xC0, 0x05}),                                              // program change
  };
  for (const Bytes& message : cases) {
    // A fresh device for each case, so a count cannot carry over from the case before.
    CDeviceCable cable;
    cable.EnterBulkMode();
    EXPECT_TRUE(cable.Exchange(message).empty());
    EXPECT_GE(cable.device.Stats().unexpectedMessages, 1u) << ::testing::PrintToString(message);
  }
}

TEST(Lumo8Exchanges, AfterGarbageTheNextRequestIsAnsweredAsUsual) {
  CDeviceCable cable;
  // 0x12, 0x34 and F7 belong to no message and are not counted. 0x3E 0x40 has no status byte of
  // its own: by running status it is a second note-on under 0x90.
  Bytes garbage = Msg({0x12, 0x34, 0xF7, 0x90, 0x3C, 0x40, 0x3E, 0x40, 0xF0, 0x43, 0x10});  // ends in an open SysEx
  Bytes overlong = Msg({0xF0, 0x43});
  // Fills up to 5000 bytes with valid data bytes, so only the length is wrong.
  overlong.resize(5000, 0x01);
  overlong.push_back(0xF7);
  cable.Send(garbage);
  cable.Send(overlong);
  cable.Send(garbage);
  // The request's F0 also ends the SysEx that the second garbage left open, and the request must
  // still be read from its first byte.
  EXPECT_EQ(cable.Exchange(kIdentityRequest), std::vector<Bytes>{kIdentityReply});
  // Two notes, the SysEx broken by the overlong one, the overlong one, the second garbage's note
  // pair and its broken SysEx.
  EXPECT_EQ(cable.device.Stats().unexpectedMessages, 2u + 1u + 1u + 2u + 1u);
}
