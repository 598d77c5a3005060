// Save, send back, convert and send a MIDI file, round after round, against a simulated LUMO8
// that sends active sensing and noise, through the real port library and socket. Each round is
// one simulator run: it starts from the memory the round before left and writes its memory and
// counters when it ends, so every round is checked for lost data, bad checksums and overruns.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "BulkRecordReader.h"
#include "ConvertSongToSmf.h"
#include "DeviceConnection.h"
#include "DeviceLinkPorts.h"
#include "ListEntry.h"
#include "MidiPortCaps.h"
#include "MidiPortLibrary.h"
#include "MillisecondClock.h"
#include "PlatformFile.h"
#include "ReceiveAndConvertSong.h"
#include "RecordingFrontEnd.h"
#include "SaveBulkFile.h"
#include "SendBulkFile.h"
#include "SimulatorSandbox.h"
#include "SmfEncoder.h"
#include "SongBlocks.h"
#include "SongData.h"

namespace {

const std::string kPortName = "LUMO8 Soak";
constexpr int kSong = 3;  // the fixture's song, and where the MIDI file goes back to

using Bytes = std::vector<uint8_t>;

Bytes Contents(const std::string& path) {
  Bytes bytes;
  ReadWholeFile(path, bytes);
  return bytes;
}

int Rounds() {
  const char* rounds = std::getenv("LUMO_SOAK_ROUNDS");
  return rounds && std::atoi(rounds) > 0 ? std::atoi(rounds) : 10;
}

std::map<std::string, uint64_t> ReadStats(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  const std::string json = text.str();
  std::map<std::string, uint64_t> stats;
  const std::regex field("\"([a-z_]+)\"\\s*:\\s*([0-9]+)");
  for (auto it = std::sregex_iterator(json.begin(), json.end(), field); it != std::sregex_iterator(); ++it) {
    stats[(*it)[1]] = std::stoull((*it)[2]);
  }
  return stats;
}

int32_t PortNamed(bool input) {
  const int32_t count = input ? CountMidiInPorts() : CountMidiOutPorts();
  for (int32_t device = 0; device < count; ++device) {
    CMidiPortCaps caps;
    const int32_t result = input ? GetMidiInCaps(caps, device) : GetMidiOutCaps(caps, device);
    if (result == 0 && caps.productName == kPortName) return device;
  }
  return kNoDevice;
}

Bytes OfflineConversion(const std::string& bulkFile, int song) {
  CBulkRecordReader reader;
  if (!reader.Open(bulkFile)) return {};
  CSongData image;
  while (reader.Next() > 0) {
    if (IsSongBlockRecord(reader.Record(), song)) image.AddBlock(reader.Record().data(), reader.Record().size());
  }
  Bytes smf;
  ConvertSongToSmf(image, 0, smf);
  return smf;
}

// The MIDI file send: the encoded song's blocks, 60 ms apart, as the program sends them.
void SendSmfSong(const CSongData& song, int target) {
  for (const CDataBlock& block : BuildSongSendBlocks(song, target)) {
    SendSysEx(block.data(), static_cast<int32_t>(block.size()), DeviceLinkPorts().outDevice);
    DelayMs(60);
  }
  DelayMs(400);
}

class Soak : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sandbox.Create("lumo-soak"));
    sandbox.ExportEnvironment();
    ASSERT_EQ(LoadPortLibraryFrom(std::string(LUMO_BIN_DIR) + "/libPortLink.so"), 1);
  }
  void TearDown() override {
    UnloadPortLibrary();
    SetDeviceLinkPorts(kNoDevice, kNoDevice);
  }
  CSimulatorSandbox sandbox;
};

TEST_F(Soak, TenRoundsOfEveryTransferAgainstANoisyDeviceLoseNothing) {
  const std::string midiFile = std::string(LUMO_FIXTURES_DIR) + "/smfimport/smf1002.mid";
  CSongData encoded;
  ASSERT_EQ(EncodeSmfFile(midiFile, encoded), 1);
  const int32_t encodedBlocks = CountSongBlocks(encoded);

  std::string memory = std::string(LUMO_FIXTURES_DIR) + "/sim/smf1002-song4.blk";
  Bytes firstBackup;
  Bytes firstSmf;
  Bytes firstMemory;
  for (int round = 1; round <= Rounds(); ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::string tag = std::to_string(round);
    const std::string backup = sandbox.Path("BACKUP" + tag + ".BLK");
    const std::string song = sandbox.Path("SONG" + tag + ".MID");
    const std::string deviceMemory = sandbox.Path("memory" + tag + ".blk");
    const std::string stats = sandbox.Path("stats" + tag + ".json");

    // Its complaints, sanitizer reports among them, belong in this test's log.
    ASSERT_TRUE(sandbox.StartSimulator(kPortName,
                                       {"--active-sensing", "--fault", "noise", "--memory", memory, "--save-memory",
                                        deviceMemory, "--stats", stats},
                                       ErrorOutput::Shown));
    SetDeviceLinkPorts(PortNamed(true), PortNamed(false));
    ASSERT_NE(DeviceLinkPorts().inDevice, kNoDevice);
    ASSERT_NE(DeviceLinkPorts().outDevice, kNoDevice);

    CRecordingFrontEnd user;
    CSongListArea songs{};
    CPatternListArea patterns{};
    ASSERT_EQ(ConnectDevice(user), 1);
    ASSERT_EQ(SaveBulkFile(user, backup, songs, patterns), 1);
    ASSERT_EQ(SendBulkFile(user, backup), 1);
    ASSERT_EQ(ReceiveAndConvertSong(user, song, kSong, songs, 0), 1);
    SendSmfSong(encoded, kSong);
    ASSERT_EQ(RequestSongList(user, songs), 1);
    EXPECT_EQ(ListEntry::At(songs.data(), kSong).Size(), encodedBlocks);
    EXPECT_EQ(LeaveBulkMode(user), 1);
    EXPECT_EQ(user.messages, std::vector<std::string>{});
    // SIGTERM makes it write its memory and counters.
    ASSERT_EQ(sandbox.StopSimulator(), 0);

    // The song that came over the cable is the one in the backup.
    EXPECT_EQ(Contents(song), OfflineConversion(backup, kSong));
    if (round == 1) {
      firstBackup = Contents(backup);
      firstSmf = Contents(song);
      firstMemory = Contents(deviceMemory);
      ASSERT_GT(firstBackup.size(), kBulkRecordsOffset);
    }
    // Every round finds and leaves what the first one did.
    EXPECT_EQ(Contents(backup), firstBackup);
    EXPECT_EQ(Contents(song), firstSmf);
    EXPECT_EQ(Contents(deviceMemory), firstMemory);
    // The MIDI file gave back the very song the backup restored, so the device ends as it began.
    EXPECT_EQ(Contents(deviceMemory), Contents(backup));
    const std::map<std::string, uint64_t> counters = ReadStats(stats);
    ASSERT_EQ(counters.count("checksum_errors"), 1u);
    EXPECT_EQ(counters.at("checksum_errors"), 0u);
    EXPECT_EQ(counters.at("overruns"), 0u);
    EXPECT_EQ(counters.at("memory_full_drops"), 0u);
    EXPECT_EQ(counters.at("unexpected_messages"), 0u);
    EXPECT_GT(counters.at("blocks_in"), 0u);
    memory = deviceMemory;
  }
}

}  // namespace
