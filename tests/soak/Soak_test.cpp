// Save, send back, convert and send a MIDI file, round after round, against a simulated LUMO8
// that sends active sensing and noise, through the real port library and socket. Each round is
// one simulator run: it starts from the memory the round before left and writes its memory and
// counters when it ends, so every round is checked for lost data, bad checksums and overruns.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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
#include "SmfEncoder.h"
#include "SongBlocks.h"
#include "SongData.h"
#include "TempFolder.h"

namespace {

const std::string kSimulator = std::string(LUMO_BIN_DIR) + "/lumo8-sim";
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

// One run of lumo8-sim; SIGTERM makes it write its memory and counters.
class CSimulatorRun {
 public:
  CSimulatorRun(const CTempFolder& folder, const std::string& memory, const std::string& saveMemory,
                const std::string& stats) {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      setenv("LUMO_MIDI_SOCKET_DIR", folder.Path().c_str(), 1);
      execl(kSimulator.c_str(), kSimulator.c_str(), "--name", kPortName.c_str(), "--active-sensing", "--fault",
            "noise", "--memory", memory.c_str(), "--save-memory", saveMemory.c_str(), "--stats", stats.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    listening_ = line.rfind("listening ", 0) == 0;
  }
  ~CSimulatorRun() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool Listening() const { return listening_; }
  // Exit code after SIGTERM.
  int Stop() {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  pid_t pid_ = -1;
  bool listening_ = false;
};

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
    setenv("LUMO_MIDI_SOCKET_DIR", folder.Path().c_str(), 1);
    ASSERT_EQ(LoadPortLibraryFrom(std::string(LUMO_BIN_DIR) + "/libPortLink.so"), 1);
  }
  void TearDown() override {
    UnloadPortLibrary();
    SetDeviceLinkPorts(kNoDevice, kNoDevice);
  }
  CTempFolder folder;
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
    const std::string backup = folder / ("BACKUP" + tag + ".BLK");
    const std::string song = folder / ("SONG" + tag + ".MID");
    const std::string deviceMemory = folder / ("memory" + tag + ".blk");
    const std::string stats = folder / ("stats" + tag + ".json");

    CSimulatorRun simulator(folder, memory, deviceMemory, stats);
    ASSERT_TRUE(simulator.Listening());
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
    ASSERT_EQ(simulator.Stop(), 0);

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
