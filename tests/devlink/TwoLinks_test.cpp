// Two links in one process, each with its own port library, clock and simulated LUMO8: what one
// of them sends or receives never reaches the other.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include "BulkMessages.h"
#include "ListEntry.h"
#include "Lumo8Link.h"
#include "PlatformFile.h"
#include "SimulatedDevice.h"
#include "TempFolder.h"

namespace {

using namespace linktest;

// Songs `first` and `first + 1` of three blocks each, filled with bytes that name the device.
void FillMemory(sim::CLumo8Memory& memory, uint8_t first, uint8_t fill) {
  sim::CBlockData data{};
  for (uint8_t song = first; song < first + 2; ++song) {
    for (uint8_t part = 0; part < 3; ++part) {
      data.fill(static_cast<uint8_t>(fill + part));
      ASSERT_TRUE(memory.AppendBlock({sim::EItemKind::Song, song}, sim::MakeBlock(0x01, song, part == 2 ? 0x7F : part, data)));
    }
  }
}

bool Sent(const CLinkRig& rig, const Bytes& message) {
  const std::vector<Bytes> sent = rig.SentBytes();
  return std::find(sent.begin(), sent.end(), message) != sent.end();
}

bool SentAnyBeginning(const CLinkRig& rig, const Bytes& head) {
  for (const Bytes& message : rig.SentBytes())
    if (message.size() >= head.size() && std::equal(head.begin(), head.end(), message.begin())) return true;
  return false;
}

std::vector<uint8_t> Contents(const std::string& path) {
  std::vector<uint8_t> bytes;
  ReadWholeFile(path, bytes);
  return bytes;
}

// One thread saves the first device's memory while the other lists the second device and sends
// it a song from a backup; both run their transfers through at the same time, each on its own
// clock, with both inputs open at once.
TEST(TwoLinks, SaveOnOneWhileListingAndSendingOnTheOtherKeepsEachDevicesMessagesApart) {
  CTempFolder folder;
  CSimulatedDevice first;
  CSimulatedDevice second;
  FillMemory(first.model.Memory(), 0, 0x10);
  FillMemory(second.model.Memory(), 10, 0x50);
  const std::vector<uint8_t> firstMemory = first.model.Memory().SaveBulkFile();
  const std::vector<uint8_t> secondMemory = second.model.Memory().SaveBulkFile();
  ASSERT_NE(firstMemory, secondMemory);
  // The song the second device is sent: song 1 of the first device's memory, as a backup file.
  const std::string songSource = folder.Write("SOURCE.BLK", firstMemory);
  CSongListArea sourceSongs;
  CPatternListArea sourcePatterns;
  std::copy_n(firstMemory.begin(), sourceSongs.size(), sourceSongs.begin());
  std::copy_n(firstMemory.begin() + 336, sourcePatterns.size(), sourcePatterns.begin());

  auto saving = std::make_unique<CLinkRig>(&first, 0);
  auto listing = std::make_unique<CLinkRig>(&second, 1);
  ASSERT_EQ(saving->bound, 1);
  ASSERT_EQ(listing->bound, 1);

  const std::string backup = folder / "FIRST.BLK";
  CSongListArea savedSongs;
  CPatternListArea savedPatterns;
  int saved = 0;
  CSongListArea listedSongs;
  CPatternListArea listedPatterns;
  int listedAndSent = 0;
  {
    std::thread save([&] {
      CLumo8Link& link = saving->link;
      saved = link.ConnectDevice() && link.SaveBulkFile(backup, savedSongs, savedPatterns) && link.LeaveBulkMode();
    });
    std::thread listAndSend([&] {
      CLumo8Link& link = listing->link;
      listedAndSent = link.ConnectDevice() && link.RequestSongList(listedSongs) &&
                      link.RequestPatternList(listedPatterns) &&
                      link.SendBulkItem(songSource, EItemKind::Song, 1, 19, sourceSongs, sourcePatterns) &&
                      link.RequestSongList(listedSongs) && link.LeaveBulkMode();
    });
    save.join();
    listAndSend.join();
  }

  EXPECT_EQ(saved, 1);
  EXPECT_EQ(listedAndSent, 1);
  EXPECT_TRUE(saving->frontEnd.messages.empty());
  EXPECT_TRUE(listing->frontEnd.messages.empty());
  // The backup holds the first device's memory and nothing of the second's.
  EXPECT_EQ(Contents(backup), firstMemory);
  // The second device's lists came from it alone: its own songs 11 and 12, then song 20 as well.
  EXPECT_EQ(ListEntry::At(listedSongs.data(), 10).Size(), 3);
  EXPECT_EQ(ListEntry::At(listedSongs.data(), 0).Size(), 0);
  EXPECT_EQ(ListEntry::At(listedSongs.data(), 19).Size(), 3);
  // Each device got only the requests of its own link.
  const Bytes allDataRequest(kAllDataDumpRequest.begin(), kAllDataDumpRequest.end());
  EXPECT_TRUE(Sent(*saving, allDataRequest));
  EXPECT_FALSE(Sent(*listing, allDataRequest));
  const Bytes dataBlockOfSong20 = {0xF0, 0x43, 0x00, 0x5F, 0x01, 0x13, 0x01, 19};
  EXPECT_FALSE(SentAnyBeginning(*saving, {0xF0, 0x43, 0x00, 0x5F}));  // no data block at all
  EXPECT_TRUE(SentAnyBeginning(*listing, dataBlockOfSong20));
  // The first device is as it was; the second holds its own songs and the one sent into song 20.
  EXPECT_EQ(first.model.Memory().SaveBulkFile(), firstMemory);
  EXPECT_EQ(second.model.Memory().Blocks({sim::EItemKind::Song, 10}).size(), 3u);
  EXPECT_EQ(second.model.Memory().Blocks({sim::EItemKind::Song, 19}).size(), 3u);
  EXPECT_TRUE(second.model.Memory().Blocks({sim::EItemKind::Song, 0}).empty());
  EXPECT_FALSE(first.model.InBulkMode());
  EXPECT_FALSE(second.model.InBulkMode());
}

TEST(TwoLinks, EachOpenInputFeedsOnlyTheRingOfTheLinkThatOpenedIt) {
  CLinkRig one(nullptr, 0);
  CLinkRig two(nullptr, 1);
  ASSERT_EQ(one.link.OpenMidiIn(0), kPortOk);
  ASSERT_EQ(two.link.OpenMidiIn(0), kPortOk);
  ASSERT_NE(one.ports.callback, nullptr);
  ASSERT_NE(two.ports.callback, nullptr);
  EXPECT_NE(one.ports.callback, two.ports.callback);
  const Bytes toOne = {0xF0, 0x01, 0xF7};
  const Bytes toTwo = {0xF0, 0x02, 0x02, 0xF7};
  one.ports.callback(toOne.data(), static_cast<int32_t>(toOne.size()));
  two.ports.callback(toTwo.data(), static_cast<int32_t>(toTwo.size()));
  uint8_t buffer[8] = {};
  ASSERT_EQ(one.link.ReceiveMessage(buffer, 8), 3);
  EXPECT_EQ(Bytes(buffer, buffer + 3), toOne);
  EXPECT_EQ(one.link.ReceiveMessage(buffer, 8), 0);
  ASSERT_EQ(two.link.ReceiveMessage(buffer, 8), 4);
  EXPECT_EQ(Bytes(buffer, buffer + 4), toTwo);
}

// The port library's callback carries nothing to tell links apart, so only so many inputs can be
// open in one process; one more is refused like a port in use, and a closed one makes room.
TEST(TwoLinks, AnInputBeyondTheLastFreeCallbackIsRefusedUntilAnotherCloses) {
  CLinkRig rig;
  std::vector<std::unique_ptr<CLumo8Link>> others;
  CLinkFrontEnd frontEnd;
  for (int i = 0; i < 4; ++i) {
    others.push_back(std::make_unique<CLumo8Link>(frontEnd, rig.clock));
    ASSERT_EQ(rig.Attach(*others.back()), 1);
  }
  ASSERT_EQ(rig.link.OpenMidiIn(0), kPortOk);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(others[static_cast<size_t>(i)]->OpenMidiIn(0), kPortOk);
  rig.ports.calls.clear();
  EXPECT_EQ(others[3]->OpenMidiIn(0), kPortFailed);
  EXPECT_TRUE(rig.ports.calls.empty()) << "the library was not asked to open it";

  EXPECT_EQ(others[1]->CloseMidiIn(), kPortOk);
  EXPECT_EQ(others[3]->OpenMidiIn(0), kPortOk);
  others.clear();  // a link that goes gives its callback back as well
  CLumo8Link late(frontEnd, rig.clock);
  ASSERT_EQ(rig.Attach(late), 1);
  EXPECT_EQ(late.OpenMidiIn(0), kPortOk);
  late.UnloadPortLibrary();
}

}  // namespace
