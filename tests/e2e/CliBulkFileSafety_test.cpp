// lumodesk-cli against a lumo8-sim process through PortLink: files that are no bulk file of the
// device, or damaged ones, never reach it; a backup holds only the device's data; what a send
// left on the device is compared with what the file holds.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "BulkFileBytes.h"
#include "BulkFileLayout.h"
#include "ChildProcess.h"
#include "Lumo8Memory.h"
#include "MessageTexts.h"
#include "SimBytes.h"
#include "SimulatorSandbox.h"

namespace {

using Image = std::vector<uint8_t>;

const std::string kBin = LUMO_BIN_DIR;
const std::string kFixtures = std::string(LUMO_FIXTURES_DIR) + "/app/";
const std::string kPortName = "LUMO8 Sim";
const std::string kBulkFileError = "lumodesk-cli: An error found in the bulk file.\n";

class CliBulkFileSafety : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(sandbox.Create("lumo-safe")); }
  void StartSimulator(const std::string& memory = {}) {
    ASSERT_TRUE(sandbox.StartSimulatorSavingMemory(kPortName, memory));
  }
  CProcessResult Cli(std::vector<std::string> args) {
    args.insert(args.begin(), {"--port", kPortName});
    return RunProcess(kBin + "/lumodesk-cli", args, sandbox.ProgramEnvironment());
  }
  std::string Write(const std::string& name, const Image& bytes) const {
    std::ofstream(sandbox.Path(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return sandbox.Path(name);
  }

  CSimulatorSandbox sandbox;
};

// The device's memory for these tests: one song of 14 blocks from a MIDI file, one style of two
// blocks and the system blocks, named as its lists name them.
Image DeviceImage() {
  sim::CLumo8Memory memory;
  sim::CMemoryLoadReport report;
  EXPECT_TRUE(memory.LoadBulkFile(Bytes(kFixtures + "smf1002-song4.blk"), report));
  sim::CBlockData data{};
  for (uint8_t part = 0; part < 2; ++part) {
    data.fill(static_cast<uint8_t>(0x30 + part));
    EXPECT_TRUE(memory.AppendBlock({sim::EItemKind::Style, 0}, sim::MakeBlock(0x02, 0, part, data)));
  }
  return memory.SaveBulkFile();
}

Image Record(std::initializer_list<uint8_t> message) {
  Image record(kBulkRecordSize, 0x00);
  std::copy(message.begin(), message.end(), record.begin());
  return record;
}

struct FileCase {
  const char* what;
  std::function<Image()> file;
};

Image MidiFile() { return Bytes(kFixtures + "smf1002.mid"); }

// Of a bulk file of the device: the lists say song 4 has 14 blocks and style 1 two.
Image WithoutRecord(int record) {
  Image file = DeviceImage();
  const auto at = file.begin() + static_cast<std::ptrdiff_t>(kBulkRecordsOffset + kBulkRecordSize * (record - 1));
  file.erase(at, at + kBulkRecordSize);
  return file;
}

}  // namespace

// Whole, one song or one style: a file that is no bulk file of the device is refused before the
// send-all preamble could erase the device or a block could land in it.
TEST_F(CliBulkFileSafety, FilesThatAreNoBulkFileOfTheDeviceAreRefusedByEverySend) {
  const FileCase files[] = {
      {"a MIDI file", MidiFile},
      {"a text file", [] { return Image(5000, 'x'); }},
      {"another maker's bulk file",
       [] {
         Image file(kBulkRecordsOffset, 0x00);
         file[9] = 3;  // a song of 3 blocks in its lists
         for (int i = 0; i < 3; ++i) {
           const Image record = Record({0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7});
           file.insert(file.end(), record.begin(), record.end());
         }
         return file;
       }},
  };
  const std::string memory = Write("memory.BLK", DeviceImage());
  StartSimulator(memory);
  for (const FileCase& file : files) {
    const std::string path = Write("refused.BLK", file.file());
    for (const std::vector<std::string>& send : std::vector<std::vector<std::string>>{
             {"--yes", "send", path}, {"send", path, "--song", "1", "--to", "4"}, {"send", path, "--pattern", "1"}}) {
      SCOPED_TRACE(std::string(file.what) + ": " + send[1] + " " + send.back());
      const CProcessResult run = Cli(send);
      EXPECT_EQ(run.exitCode, 1);
      // A MIDI file is named as one, with the commands that take it.
      EXPECT_EQ(run.err, std::string(file.what) == "a MIDI file" ? "lumodesk-cli: " + Format(kMessageIsAMidiFile, {{"file", path}}) + "\n" : kBulkFileError);
      EXPECT_EQ(run.out, "");
    }
  }
  EXPECT_EQ(sandbox.StopSimulatorAndReadMemory(), Bytes(memory));
}

// A whole-file send first erases the device: a backup that would not restore it whole is
// refused, and the command line says which record or list entry is wrong.
TEST_F(CliBulkFileSafety, AWholeFileSendRefusesADamagedBackupAndNamesTheFirstFinding) {
  struct DamagedCase {
    const char* what;
    Image file;
    const char* finding;  // how the second line of standard error begins
  };
  Image wrongChecksum = DeviceImage();
  wrongChecksum[kBulkRecordsOffset + 2 * kBulkRecordSize + 40] ^= 0x01;
  Image replyAmongTheBlocks = DeviceImage();
  const Image reply = Record({0xF0, 0x43, 0x10, 0x5F, 0x00, 0x00, 0x00, 0x01, 0xF7});
  replyAmongTheBlocks.insert(replyAmongTheBlocks.begin() + kBulkRecordsOffset + 5 * kBulkRecordSize, reply.begin(),
                             reply.end());
  const DamagedCase cases[] = {
      {"a block whose checksum does not fit", wrongChecksum, "lumodesk-cli: record 3 (offset 1792): checksum 0x"},
      {"a reply to another program's request", replyAmongTheBlocks,
       "lumodesk-cli: record 6 (offset 2416): not a data block of a song, a user style or the system data"},
      {"a song short of a block", WithoutRecord(2), "lumodesk-cli: offset 48: song04 "},
      {"a style short of a block", WithoutRecord(15), "lumodesk-cli: offset 336: ptrn01 "},
  };
  const std::string memory = Write("memory.BLK", DeviceImage());
  StartSimulator(memory);
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.what);
    const CProcessResult run = Cli({"--yes", "send", Write("damaged.BLK", c.file)});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, ::testing::StartsWith(kBulkFileError + c.finding));
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << run.err;
    EXPECT_EQ(run.out, "");
  }
  EXPECT_EQ(sandbox.StopSimulatorAndReadMemory(), Bytes(memory));
}

TEST_F(CliBulkFileSafety, OneSongShortOfItsListedBlocksIsNotSent) {
  StartSimulator();
  const CProcessResult run = Cli({"send", Write("short.BLK", WithoutRecord(7)), "--song", "4", "--to", "9"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, kBulkFileError + "lumodesk-cli: song04: the list counts 14 blocks, the file holds 13\n");
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(ItemBlocks(sandbox.StopSimulatorAndReadMemory(), kAddressSong, 8).empty());
}

// The device answers every program on the cable, and every program's input hears the answers.
// One asking for the song list while a save runs must not put the reply into the backup.
TEST_F(CliBulkFileSafety, ASaveKeepsTheReplyToAnotherProgramsRequestOutOfTheBackup) {
  const std::string memory = Write("memory.BLK", DeviceImage());
  StartSimulator(memory);
  const int other = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(other, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = sandbox.Path("sockets") + "/" + kPortName + ".sock";
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(connect(other, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << socketPath;

  const std::string backup = sandbox.Path("backup.BLK");
  CProcessResult save;
  std::thread saving([&] { save = Cli({"save", backup}); });
  // Once the first block of the dump goes by, the other program asks; the device answers after
  // the dump, while the save still waits for more of it.
  const Image blockHead = {0xF0, 0x43, 0x00, 0x5F, 0x01, 0x13};
  Image heard;
  bool asked = false;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!asked && std::chrono::steady_clock::now() < giveUp) {
    pollfd wait{other, POLLIN, 0};
    if (poll(&wait, 1, 100) <= 0) continue;
    uint8_t bytes[4096];
    const ssize_t n = read(other, bytes, sizeof bytes);
    if (n <= 0) break;
    heard.insert(heard.end(), bytes, bytes + n);
    if (std::search(heard.begin(), heard.end(), blockHead.begin(), blockHead.end()) != heard.end()) {
      const uint8_t songListRequest[] = {0xF0, 0x43, 0x20, 0x5F, 0x05, 0x00, 0x00, 0xF7};
      asked = write(other, songListRequest, sizeof songListRequest) == static_cast<ssize_t>(sizeof songListRequest);
    }
  }
  saving.join();
  close(other);
  ASSERT_TRUE(asked);

  EXPECT_EQ(save.exitCode, 0) << save.err;
  EXPECT_EQ(Bytes(backup), Bytes(memory));
  const CProcessResult verify = RunProcess(kBin + "/lumodesk-cli", {"verify", backup}, sandbox.ProgramEnvironment());
  EXPECT_EQ(verify.exitCode, 0) << verify.out;
}

// A file made from a MIDI file holds one song and no system blocks; the device keeps its own.
TEST_F(CliBulkFileSafety, AWholeSendOfAFileWithoutSystemBlocksVerifiesCleanWhenEverythingArrived) {
  StartSimulator();
  const CProcessResult run = Cli({"--yes", "send", kFixtures + "smf1002-song4.blk", "--verify"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "Transmission complete.\nverified\n");
}

// A backup of a real device names its songs and styles as that device does: loaded into the
// simulator and saved again by the program it is the same file.
TEST_F(CliBulkFileSafety, AFileLoadedIntoTheSimulatorIsSavedAgainAsItself) {
  Image file = DeviceImage();
  const std::string songName = "MY SONG!", styleName = "GROOVE 1";
  std::copy(songName.begin(), songName.end(), file.begin() + 3 * 16);
  std::copy(styleName.begin(), styleName.end(), file.begin() + kBulkPatternListOffset);
  const std::string memory = Write("memory.BLK", file);
  StartSimulator(memory);
  const CProcessResult save = Cli({"save", sandbox.Path("again.BLK")});
  ASSERT_EQ(save.exitCode, 0) << save.err;
  EXPECT_EQ(Bytes(sandbox.Path("again.BLK")), file);
  EXPECT_EQ(sandbox.StopSimulatorAndReadMemory(), file);
}
