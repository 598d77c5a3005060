// Save, send back, convert and send a MIDI file, round after round, against a simulated LUMO8
// that sends active sensing and noise, through the real port library and socket. Each round is
// one simulator run: it starts from the memory the round before left and writes its memory and
// counters when it ends, so every round is checked for lost data, bad checksums and overruns.
// Each round also starts two command-line programs on the device at once (one must be refused),
// and a Ctrl+C (a real SIGINT) hits one of its transfers at a random block: the transfer must stop
// cleanly, leave no file behind, and the same transfer run again at once must succeed.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "BulkRecordReader.h"
#include "ChildProcess.h"
#include "ConvertSongToSmf.h"
#include "Lumo8Link.h"
#include "ListEntry.h"
#include "MessageTexts.h"
#include "MidiPortCaps.h"
#include "MidiPortLibrary.h"
#include "PlatformFile.h"
#include "RecordingFrontEnd.h"
#include "SaveBulkFile.h"
#include "SendBulkFile.h"
#include "SimulatorSandbox.h"
#include "SmfEncoder.h"
#include "SongBlocks.h"
#include "SongData.h"
#include "StopSignals.h"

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
    if (IsSongBlockRecord(reader.Record(), song) && !image.AddBlock(reader.Record().data(), reader.Record().size()))
      return {};
  }
  Bytes smf;
  if (ConvertSongToSmf(image, 0, smf) != ConversionResult::Done) return {};
  return smf;
}

// The MIDI file send: the encoded song's blocks, 60 ms apart, as the program sends them.
void SendSmfSong(CLumo8Link& link, const CSongData& song, int target) {
  for (const CDataBlock& block : BuildSongSendBlocks(song, target)) {
    link.SendSysEx(block.data(), static_cast<int32_t>(block.size()), link.Ports().outDevice);
    link.DelayMs(60);
  }
  link.DelayMs(400);
}

const std::string kCli = std::string(LUMO_BIN_DIR) + "/lumodesk-cli";
const std::string kInUse =
    "lumodesk-cli: The MIDI port \"" + kPortName + "\" is in use by another program. Quit any applications using the "
    "device.\n";

// Progress notices that raise SIGINT at one step of the next transfer, where a user's Ctrl+C
// would land.
class CInterruptingFrontEnd : public CRecordingFrontEnd {
 public:
  int stopAtStep = -1;  // the SetPos call (from 1) of the next progress notice; -1: none

  std::unique_ptr<CNotice> ShowNotice(NoticeKind kind) override {
    const bool progress = kind == NoticeKind::SendProgress || kind == NoticeKind::ReceiveProgress;
    return std::make_unique<CInterruptingNotice>(progress ? std::exchange(stopAtStep, -1) : -1);
  }

 private:
  class CInterruptingNotice : public CNotice {
   public:
    explicit CInterruptingNotice(int stopAt) : stopAt_(stopAt) {}
    void SetRange(int32_t, int32_t) override {}
    void SetPos(int32_t) override {
      if (++steps_ == stopAt_) raise(SIGINT);
    }

   private:
    int stopAt_;
    int steps_ = 0;
  };
};

uint32_t Seed() {
  const char* seed = std::getenv("LUMO_SOAK_SEED");
  return seed && *seed ? static_cast<uint32_t>(std::strtoul(seed, nullptr, 10)) : std::random_device{}();
}

std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class Soak : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sandbox.Create("lumo-soak"));
    sandbox.ExportEnvironment();
    ASSERT_EQ(link.LoadPortLibraryFrom(std::string(LUMO_BIN_DIR) + "/libPortLink.so"), 1);
  }
  void TearDown() override {
    link.UnloadPortLibrary();
    link.SetPorts(kNoDevice, kNoDevice);
  }
  CSimulatorSandbox sandbox;
  CRecordingFrontEnd idle;
  CLumo8Link link{idle};
};

TEST_F(Soak, TenRoundsOfEveryTransferAgainstANoisyDeviceLoseNothingAlsoWhenStoppedOrCrowded) {
  const std::string midiFile = std::string(LUMO_FIXTURES_DIR) + "/smfimport/smf1002.mid";
  CSongData encoded;
  ASSERT_EQ(EncodeSmfFile(midiFile, encoded), ConversionResult::Done);
  const int32_t encodedBlocks = CountSongBlocks(encoded);

  std::string memory = std::string(LUMO_FIXTURES_DIR) + "/sim/smf1002-song4.blk";
  const Bytes fixture = Contents(memory);
  ASSERT_GT(fixture.size(), kBulkRecordsOffset);
  const int records = static_cast<int>((fixture.size() - kBulkRecordsOffset) / kBulkRecordSize);
  const int songBlocks = ListEntry::At(fixture.data(), kSong).Size();
  ASSERT_GT(songBlocks, 0);
  CStopSignals& stop = CStopSignals::Install();
  link.SetStopRequest(stop);
  const uint32_t seed = Seed();
  SCOPED_TRACE("LUMO_SOAK_SEED=" + std::to_string(seed));
  std::mt19937 random(seed);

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
    const std::string cliBackup = sandbox.Path("CLI" + tag + ".BLK");
    const std::string refusedBackup = sandbox.Path("REFUSED" + tag + ".BLK");
    // Which transfer is stopped (save, send back, convert) and after how many of its blocks.
    const int interrupted = std::uniform_int_distribution<int>(0, 2)(random);
    const int stopAtStep = std::uniform_int_distribution<int>(1, interrupted == 2 ? songBlocks : records)(random);
    SCOPED_TRACE("SIGINT in transfer " + std::to_string(interrupted) + " at step " + std::to_string(stopAtStep));

    // Its complaints, sanitizer reports among them, belong in this test's log.
    ASSERT_TRUE(sandbox.StartSimulator(kPortName,
                                       {"--active-sensing", "--fault", "noise", "--memory", memory, "--save-memory",
                                        deviceMemory, "--stats", stats},
                                       ErrorOutput::Shown));
    link.SetPorts(PortNamed(true), PortNamed(false));
    ASSERT_NE(link.Ports().inDevice, kNoDevice);
    ASSERT_NE(link.Ports().outDevice, kNoDevice);

    // Two programs started together on one device: one saves, the other is refused at once and
    // writes nothing.
    {
      CSignalledProcess first, second;
      ASSERT_TRUE(first.Start(kCli, {"--port", kPortName, "save", cliBackup}, sandbox.ProgramEnvironment()));
      ASSERT_TRUE(second.Start(kCli, {"--port", kPortName, "save", refusedBackup}, sandbox.ProgramEnvironment()));
      const CProcessResult a = first.Wait();
      const CProcessResult b = second.Wait();
      const CProcessResult& saved = a.exitCode == 0 ? a : b;
      const CProcessResult& refused = a.exitCode == 0 ? b : a;
      EXPECT_EQ(saved.exitCode, 0) << saved.err;
      EXPECT_EQ(refused.exitCode, 1);
      EXPECT_EQ(refused.err, kInUse);
      const bool firstSaved = &saved == &a;
      ASSERT_FALSE(std::filesystem::exists(firstSaved ? refusedBackup : cliBackup));
      if (!firstSaved) std::filesystem::rename(refusedBackup, cliBackup);
    }
    std::vector<std::string> expectedFiles = FilesIn(sandbox.Folder());

    CInterruptingFrontEnd user;
    link.SetFrontEnd(user);
    CSongListArea songs{};
    CPatternListArea patterns{};
    // The transfer as the program runs it; the chosen one is first stopped by SIGINT at its
    // block, cleaned up after as the command does, and then runs again at once.
    const auto transfer = [&](int which, const std::function<int()>& run) {
      if (which == interrupted) {
        user.stopAtStep = stopAtStep;
        EXPECT_EQ(run(), 0);
        EXPECT_EQ(stop.StopSignal(), SIGINT);
        EXPECT_EQ(link.LeaveBulkMode(), 1);
        EXPECT_EQ(FilesIn(sandbox.Folder()), expectedFiles) << "a stopped transfer leaves no file";
        stop.Clear();
        EXPECT_EQ(link.ConnectDevice(), 1);
      }
      EXPECT_EQ(run(), 1);
    };
    ASSERT_EQ(link.ConnectDevice(), 1);
    transfer(0, [&] { return link.SaveBulkFile(backup, songs, patterns); });
    expectedFiles.push_back("BACKUP" + tag + ".BLK");
    std::sort(expectedFiles.begin(), expectedFiles.end());
    transfer(1, [&] { return link.SendBulkFile(backup); });
    transfer(2, [&] { return link.ReceiveAndConvertSong(song, kSong, songs, 0); });
    SendSmfSong(link, encoded, kSong);
    ASSERT_EQ(link.RequestSongList(songs), 1);
    EXPECT_EQ(ListEntry::At(songs.data(), kSong).Size(), encodedBlocks);
    EXPECT_EQ(link.LeaveBulkMode(), 1);
    // A whole-file send stopped after its first record says the device holds part of the file;
    // the send that follows restores it.
    const bool sendStoppedInTheFile = interrupted == 1 && stopAtStep > 1;
    EXPECT_EQ(user.messages, sendStoppedInTheFile ? std::vector<std::string>{kMessageStoppedPartOfFile}
                                                  : std::vector<std::string>{});
    link.SetFrontEnd(idle);
    // SIGTERM makes it write its memory and counters.
    ASSERT_EQ(sandbox.StopSimulator(), 0);

    // The program that was not refused saved what the device held too.
    EXPECT_EQ(Contents(cliBackup), Contents(backup));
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
