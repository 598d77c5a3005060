// Each fault the device can be told to show.

#include <gtest/gtest.h>

#include <algorithm>

#include "DeviceCable.h"

namespace {

// Sets one fault at a time on the simulated device and checks what goes wrong and what must keep
// working. WithFault turns a fault's command-line name into options, Fill puts known songs
// straight into the device's memory, and the cable sends requests on a fake clock and cuts the
// answers into messages. Most tests enter bulk mode first, since without it a song list request
// gets no answer. Block contents are derived from their index, so a missing, changed or misplaced
// block shows up in a comparison.
const Bytes kIdentityRequest = Msg({0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7});
const Bytes kBulkOn = Msg({0xF0, 0x43, 0x10, 0x5F, 0x00, 0x00, 0x00, 0x01, 0xF7});
// On and off differ only in the byte before F7. The device answers a switch or a query with a
// message of this same form, so these constants also serve as expected replies.
const Bytes kBulkOff = Msg({0xF0, 0x43, 0x10, 0x5F, 0x00, 0x00, 0x00, 0x00, 0xF7});
const Bytes kBulkQuery = Msg({0xF0, 0x43, 0x30, 0x5F, 0x00, 0x00, 0x00, 0xF7});
// In the requests with 20 as third byte, the fifth selects what is sent: 05 the song list, 04 all
// data, and 01 one song, whose number follows.
const Bytes kSongListRequest = Msg({0xF0, 0x43, 0x20, 0x5F, 0x05, 0x00, 0x00, 0xF7});
const Bytes kAllDataRequest = Msg({0xF0, 0x43, 0x20, 0x5F, 0x04, 0x00, 0x00, 0xF7});

// A name the parser refuses fails the test here, so a misspelt fault cannot pass as a device
// without faults.
sim::CLumo8Options WithFault(const std::string& fault) {
  sim::CLumo8Options options;
  std::string error;
  EXPECT_TRUE(options.faults.Add(fault, error)) << error;
  return options;
}

// A device holding songs 0 and 1 with 5 and 4 blocks.
void Fill(CDeviceCable& cable) {
  auto& memory = cable.device.Memory();
  for (int i = 0; i < 9; ++i) {
    // Track and fill both run on from 0 to 8 across the two songs, so song 1 holds tracks 5 to 8
    // and no two blocks are alike.
    const Bytes b = SongBlock(i < 5 ? 0 : 1, i, static_cast<std::uint8_t>(i));
    sim::CBlock block;
    std::copy(b.begin(), b.end(), block.begin());
    memory.AppendBlock({sim::EItemKind::Song, i < 5 ? 0 : 1}, block);
  }
}

}  // namespace

TEST(Lumo8Faults, FaultNamesAreReadAsOnTheCommandLine) {
  sim::CLumo8Faults faults;
  std::string error;
  for (const char* kind : {"silent", "no-bulk-mode", "drop-after:12", "noise", "chatter", "endless-dump"}) {
    EXPECT_TRUE(faults.Add(kind, error)) << kind;
  }
  EXPECT_TRUE(faults.silent && faults.noBulkMode && faults.noise && faults.chatter && faults.endlessDump);
  EXPECT_EQ(faults.dropAfterBlocks, 12);
  EXPECT_TRUE(faults.Add("corrupt-block:7", error));
  EXPECT_EQ(faults.corruptBlock, 7);
  EXPECT_TRUE(faults.Add("lose-sent:4", error));
  // The leading zero must not make the number octal, in which 09 would be invalid.
  EXPECT_TRUE(faults.Add("lose-received:09", error));
  EXPECT_EQ(faults.loseSent, 4);
  EXPECT_EQ(faults.loseReceived, 9);
  // Blocks are counted from 1 for corrupt-block, lose-sent and lose-received, so 0 is refused
  // there, as are missing, negative and partly numeric values.
  for (const char* bad : {"loud", "drop-after:", "drop-after:x", "drop-after:-1", "drop-after:3x", "",
                          "corrupt-block:0", "corrupt-block:", "lose-sent:0", "lose-sent:", "lose-received:-2",
                          "lose-received:1x", "lose-sent"}) {
    // Cleared each time so that a message left by the previous name cannot satisfy the check.
    error.clear();
    EXPECT_FALSE(faults.Add(bad, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

TEST(Lumo8Faults, CorruptBlockKeepsThatOneStoredBlockChangedWithAMatchingChecksum) {
  CDeviceCable cable(WithFault("corrupt-block:2"));
  cable.EnterBulkMode();
  for (int i = 0; i < 3; ++i) cable.Send(SongBlock(4, i, static_cast<std::uint8_t>(0x20 + i)));
  cable.Wait(500);
  const auto& stored = cable.device.Memory().Blocks({sim::EItemKind::Song, 4});
  ASSERT_EQ(stored.size(), 3u);
  const Bytes second(stored[1].begin(), stored[1].end());
  EXPECT_EQ(Bytes(stored[0].begin(), stored[0].end()), SongBlock(4, 0, 0x20));
  EXPECT_NE(second, SongBlock(4, 1, 0x21));
  EXPECT_TRUE(sim::HasValidChecksum(stored[1]));
  // The second block was filled with 0x21, so its first data byte is now 0x20. As the checksum
  // fits the changed data, only comparing the contents reveals the fault.
  EXPECT_EQ(sim::BlockData(stored[1])[0], 0x21 ^ 0x01);
  EXPECT_EQ(Bytes(stored[2].begin(), stored[2].end()), SongBlock(4, 2, 0x22));
  EXPECT_EQ(cable.device.Stats().checksumErrors, 0u);
}

TEST(Lumo8Faults, LoseSentLosesThatBlockOfTheFirstDumpOnly) {
  CDeviceCable cable(WithFault("lose-sent:2"));
  Fill(cable);
  cable.EnterBulkMode();
  // The lists are replies, not dumps: whole.
  EXPECT_EQ(cable.Exchange(kSongListRequest).size(), 1u);
  // Exchange returns only after 3000 ms without output, so shorter pauses do not cut the dump
  // short.
  const auto first = cable.Exchange(kAllDataRequest, 3000);
  // A whole dump is 12 messages, the nine filled blocks and three more, so 11 arrive. The second
  // entry is then track 2, as track 1 was lost.
  ASSERT_EQ(first.size(), 9u + 3u - 1u);
  EXPECT_EQ(first[0], SongBlock(0, 0, 0));
  EXPECT_EQ(first[1], SongBlock(0, 2, 2));
  EXPECT_EQ(cable.Exchange(kAllDataRequest, 3000).size(), 12u);
  EXPECT_EQ(cable.device.Stats().blocksLost, 1u);
}

TEST(Lumo8Faults, LoseReceivedDropsThatBlockOfTheFirstSendOnly) {
  CDeviceCable cable(WithFault("lose-received:2"));
  cable.EnterBulkMode();
  for (int i = 0; i < 3; ++i) cable.Send(SongBlock(4, i, static_cast<std::uint8_t>(0x20 + i)));
  cable.Wait(500);
  const auto& stored = cable.device.Memory().Blocks({sim::EItemKind::Song, 4});
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(Bytes(stored[1].begin(), stored[1].end()), SongBlock(4, 2, 0x22));
  // The next command ends the first send; the same song sent again arrives whole.
  EXPECT_EQ(cable.Exchange(kSongListRequest).size(), 1u);
  // Three blocks at the end show that the new send replaced the two stored ones; appending would
  // give five.
  for (int i = 0; i < 3; ++i) cable.Send(SongBlock(4, i, static_cast<std::uint8_t>(0x20 + i)));
  cable.Wait(500);
  EXPECT_EQ(cable.device.Memory().Blocks({sim::EItemKind::Song, 4}).size(), 3u);
  EXPECT_EQ(cable.device.Stats().blocksLost, 1u);
  // A lost block is not counted as received: 2 from the first send and 3 from the second.
  EXPECT_EQ(cable.device.Stats().blocksIn, 5u);
}

TEST(Lumo8Faults, SilentAnswersNothingButStillListens) {
  sim::CLumo8Options options = WithFault("silent");
  // Active sensing is switched on so that the silence covers unrequested bytes too. Exchange would
  // hide those, which is why raw is checked.
  options.activeSensing = true;
  CDeviceCable cable(options);
  EXPECT_TRUE(cable.Exchange(kIdentityRequest).empty());
  EXPECT_TRUE(cable.Exchange(kBulkOn).empty());
  EXPECT_TRUE(cable.Exchange(kSongListRequest).empty());
  cable.Wait(2000);
  EXPECT_TRUE(cable.raw.empty());
  EXPECT_EQ(cable.device.Stats().messagesIn, 3u);
}

TEST(Lumo8Faults, NoBulkModeAnswersTheIdentityButStaysOutOfBulkMode) {
  CDeviceCable cable(WithFault("no-bulk-mode"));
  EXPECT_EQ(cable.Exchange(kIdentityRequest).size(), 1u);
  EXPECT_EQ(cable.Exchange(kBulkOn), std::vector<Bytes>{kBulkOff});
  EXPECT_EQ(cable.Exchange(kBulkQuery), std::vector<Bytes>{kBulkOff});
  EXPECT_FALSE(cable.device.InBulkMode());
  EXPECT_TRUE(cable.Exchange(kSongListRequest).empty());
}

TEST(Lumo8Faults, DropAfterStopsEveryDumpAfterThatManyBlocks) {
  CDeviceCable cable(WithFault("drop-after:3"));
  Fill(cable);
  cable.EnterBulkMode();
  const auto dump = cable.Exchange(kAllDataRequest, 3000);
  ASSERT_EQ(dump.size(), 3u);
  EXPECT_EQ(dump[2], SongBlock(0, 2, 2));
  // Song 1 has four blocks and also stops at three, so the count starts again with each dump.
  EXPECT_EQ(cable.Exchange(Msg({0xF0, 0x43, 0x20, 0x5F, 0x01, 0x01, 0x00, 0xF7}), 3000).size(), 3u);
  EXPECT_EQ(cable.Exchange(kSongListRequest).size(), 1u);  // other replies are whole
}

TEST(Lumo8Faults, NoisePutsRealtimeBytesInsideAndAChannelMessageBeforeEachReply) {
  CDeviceCable clean;
  CDeviceCable noisy(WithFault("noise"));
  for (CDeviceCable* cable : {&clean, &noisy}) {
    Fill(*cable);
    cable->EnterBulkMode();
    cable->Exchange(kSongListRequest);
    cable->Exchange(kAllDataRequest, 3000);
  }
  // Take the noise out again and the same messages remain.
  EXPECT_EQ(CDeviceCable::SysExMessages(noisy.raw), CDeviceCable::SysExMessages(clean.raw));
  // The bulk mode acknowledgement, the song list, the nine filled blocks and the three others.
  EXPECT_EQ(CDeviceCable::SysExMessages(noisy.raw).size(), 1u + 1u + 9u + 3u);
  EXPECT_EQ(std::count(clean.raw.begin(), clean.raw.end(), 0xF8), 0);
  // After every 16th byte an F8, after every 64th an FE: 331 bytes of list, 12 blocks of 158.
  EXPECT_EQ(std::count(noisy.raw.begin(), noisy.raw.end(), 0xF8), 20 + 12 * 9);
  // Each message is counted on its own: 331 / 64 gives 5 for the list and 158 / 64 gives 2 for
  // each block. The 9-byte acknowledgement is too short for any.
  EXPECT_EQ(std::count(noisy.raw.begin(), noisy.raw.end(), 0xFE), 5 + 12 * 2);
  // The closing F0 makes the pattern match only where the channel message stands directly before a
  // SysEx message. There is one for each of the 14 messages.
  const Bytes channel = Msg({0xB0, 0x01, 0x40, 0xF0});
  std::size_t leads = 0;
  for (auto at = noisy.raw.begin(); (at = std::search(at, noisy.raw.end(), channel.begin(), channel.end())) != noisy.raw.end(); ++at) ++leads;
  EXPECT_EQ(leads, 14u);
}

TEST(Lumo8Faults, ChatterSendsAnUnrelatedSysExEverySecond) {
  CDeviceCable cable(WithFault("chatter"));
  const auto messages = CDeviceCable::SysExMessages(cable.Wait(3500));
  ASSERT_EQ(messages.size(), 3u);
  for (const Bytes& m : messages) EXPECT_EQ(m[1], 0x7D);
  // Between the blocks of a dump, never inside one.
  Fill(cable);
  cable.EnterBulkMode();
  // Send and a fixed Wait, because Exchange with 3000 ms of quiet would never return while chatter
  // comes every second.
  cable.Send(kAllDataRequest);
  const auto dump = CDeviceCable::SysExMessages(cable.Wait(2000));
  // A message starting inside a block would make SysExMessages drop that block, so 12 full-size
  // ones prove that none was split.
  EXPECT_EQ(std::count_if(dump.begin(), dump.end(), [](const Bytes& m) { return m.size() == 158; }), 12);
  EXPECT_GE(std::count_if(dump.begin(), dump.end(), [](const Bytes& m) { return m[1] == 0x7D; }), 1);
}

// Where a wait for an answer must step over it: in front of each one, whenever it is asked.
TEST(Lumo8Faults, ChatterComesInFrontOfEveryAnswer) {
  CDeviceCable cable(WithFault("chatter"));
  cable.EnterBulkMode();
  cable.Wait(1500);  // past the first chatter of the clock
  cable.Send(kBulkQuery);
  const auto answer = CDeviceCable::SysExMessages(cable.Wait(100));
  ASSERT_EQ(answer.size(), 2u);
  EXPECT_EQ(answer[0][1], 0x7D);
  EXPECT_EQ(answer[1], kBulkOn);
}

TEST(Lumo8Faults, EndlessDumpNeverEndsUntilBulkModeIsSwitchedOff) {
  CDeviceCable cable(WithFault("endless-dump"));
  Fill(cable);
  cable.EnterBulkMode();
  // Exchange would wait forever for quiet here, so the clock is moved by a fixed time instead.
  cable.Send(Msg({0xF0, 0x43, 0x20, 0x5F, 0x01, 0x00, 0x00, 0xF7}));  // song 0: 5 blocks
  const auto blocks = CDeviceCable::SysExMessages(cable.Wait(60'000));
  EXPECT_GT(blocks.size(), 1000u);
  // The five blocks repeat in order, so message 7 is track 2 again. ASSERT stops at the first
  // mismatch instead of reporting a thousand.
  for (std::size_t i = 0; i < blocks.size(); ++i) ASSERT_EQ(blocks[i], SongBlock(0, static_cast<int>(i % 5), static_cast<std::uint8_t>(i % 5))) << i;

  cable.Send(kBulkOff);
  cable.Wait(200);  // the block on the line finishes, then the acknowledgement
  const auto after = cable.Wait(5000);
  EXPECT_TRUE(after.empty());
  const auto all = CDeviceCable::SysExMessages(cable.raw);
  // The acknowledgement came out during the 200 ms wait, whose result is not kept, so it is looked
  // up in raw.
  EXPECT_EQ(all.back(), kBulkOff);
}
