// Blocks lost on the way, as a busy MIDI service loses them, and sends into a slot that holds
// data: lumodesk-cli against a lumo8-sim process told to lose one block, through PortLink.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "SimulatorSandbox.h"

namespace {

namespace fs = std::filesystem;

const std::string kCli = std::string(LUMO_BIN_DIR) + "/lumodesk-cli";
// Song 1 holds 37 blocks, then come 4 one-block items and the three system blocks: 44 in a dump.
const std::string kMemory = std::string(LUMO_FIXTURES_DIR) + "/app/song1004.blk";
const std::string kPortName = "LUMO8 Sim";

std::vector<uint8_t> Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The blocks of a bulk file, without its lists: a device that took a style by a send names it
// itself, where one loaded from a file keeps the file's name.
std::vector<uint8_t> Records(const std::vector<uint8_t>& file) {
  return file.size() > 1376 ? std::vector<uint8_t>(file.begin() + 1376, file.end()) : std::vector<uint8_t>{};
}

class CliLostBlocks : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sandbox.Create("lumo-lost"));
    backup = sandbox.Path("BACKUP.BLK");
    // The device's own backup of the fixture, saved by a device that loses nothing.
    ASSERT_TRUE(sandbox.StartSimulator(kPortName, {"--memory", kMemory}));
    const CProcessResult saved = Cli({"save", backup, "--no-library"});
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    ASSERT_EQ(sandbox.StopSimulator(), 0);
  }
  CProcessResult Cli(std::vector<std::string> args) {
    args.insert(args.begin(), {"--port", kPortName});
    return RunProcess(kCli, args, sandbox.ProgramEnvironment());
  }
  // A device holding `memory` (none: empty) that loses as `fault` says and saves its memory.
  void StartDevice(const std::string& memory, const std::string& fault) {
    std::vector<std::string> args;
    if (!fault.empty()) args = {"--fault", fault};
    ASSERT_TRUE(sandbox.StartSimulatorSavingMemory(kPortName, memory, args));
  }

  CSimulatorSandbox sandbox;
  std::string backup;
};

TEST_F(CliLostBlocks, ASaveThatLostABlockAsksAgainAndWritesTheWholeBackup) {
  // Block 2 is one of song 1's, block 43 the second system block.
  for (const char* fault : {"lose-sent:2", "lose-sent:43"}) {
    SCOPED_TRACE(fault);
    StartDevice(backup, fault);
    const std::string saved = sandbox.Path("SAVED.BLK");
    fs::remove(saved);
    const CProcessResult run = Cli({"save", saved, "--no-library"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "The LUMO bulk file has been created. The whole backup came on try 2 of 3.\n");
    EXPECT_EQ(run.err,
              "lumodesk-cli: A block of the backup was lost or damaged on the way; asking the LUMO8 for its data "
              "again (try 2 of 3).\n");
    EXPECT_EQ(Contents(saved), sandbox.StopSimulatorAndReadMemory());
    EXPECT_EQ(Contents(saved), Contents(backup));
  }
}

TEST_F(CliLostBlocks, ABackupShortOfASystemBlockIsReportedByVerify) {
  std::vector<uint8_t> file = Contents(backup);
  const size_t secondSystemBlock = 1376 + 42 * 208;
  ASSERT_GE(file.size(), secondSystemBlock + 208);
  file.erase(file.begin() + static_cast<long>(secondSystemBlock), file.begin() + static_cast<long>(secondSystemBlock + 208));
  const std::string cut = sandbox.Path("CUT.BLK");
  std::ofstream(cut, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), static_cast<long>(file.size()));
  const CProcessResult run = RunProcess(kCli, {"verify", cut}, {});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("offset 1376: system blocks 1, 3 of the LUMO8's 3 are in the file; a backup holds each of "
                         "them once\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("43 records, 2 system blocks: 1 findings"), std::string::npos) << run.out;
}

TEST_F(CliLostBlocks, ASendThatLostABlockSendsThatSongAgainAndTheDeviceEndsEqual) {
  StartDevice("", "lose-received:5");
  const CProcessResult run = Cli({"--yes", "send", backup});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "Transmission complete. Song 1 was sent again: a block had been lost on the way.\n");
  EXPECT_EQ(run.err, "lumodesk-cli: Song 1 of the LUMO8 holds 36 of its 37 blocks; sending it again.\n");
  EXPECT_EQ(Records(sandbox.StopSimulatorAndReadMemory()), Records(Contents(backup)));

  // Without the confirmation the loss goes by unnoticed: that is what --no-confirm gives up.
  StartDevice("", "lose-received:5");
  const CProcessResult unconfirmed = Cli({"--yes", "send", backup, "--no-confirm"});
  EXPECT_EQ(unconfirmed.exitCode, 0) << unconfirmed.err;
  EXPECT_EQ(unconfirmed.out, "Transmission complete.\n");
  EXPECT_NE(Records(sandbox.StopSimulatorAndReadMemory()), Records(Contents(backup)));
}

TEST_F(CliLostBlocks, AVerifyWhoseReadBackLostABlockReadsAgainAndFindsTheIntactDevice) {
  // The first dump the device sends is the read-back's.
  StartDevice("", "lose-sent:3");
  CProcessResult run = Cli({"--yes", "send", backup, "--verify"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "Transmission complete.\nverified\n");
  EXPECT_NE(run.err.find("asking the LUMO8 for its data again (try 2 of 3)"), std::string::npos) << run.err;
  sandbox.StopSimulator();

  StartDevice("", "lose-sent:3");
  run = Cli({"send", backup, "--song", "1", "--to", "3", "--verify"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "Transmission complete.\nverified\n");
  EXPECT_EQ(run.err,
            "lumodesk-cli: A block of the song read back was lost or damaged on the way; asking the LUMO8 for it "
            "again (try 2 of 3).\n");
  sandbox.StopSimulator();

  // A read-back that keeps coming short says so, apart from a device that holds other data.
  StartDevice("", "drop-after:10");
  run = Cli({"send", backup, "--song", "1", "--to", "3", "--verify"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "Transmission complete.\nverify: could not read the LUMO8 back, so the send is not verified\n");
  EXPECT_NE(run.err.find("lumodesk-cli: The bulk file cannot be properly received.\n"), std::string::npos) << run.err;
}

TEST_F(CliLostBlocks, OneSongIntoASlotThatHoldsDataIsSentOnlyWhenConfirmed) {
  struct {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    const char* err;
    bool sent;
  } cases[] = {
      {"IntoAnEmptySlot", {"send", "BACKUP", "--song", "1", "--to", "3"}, 0, "", true},
      {"IntoAFullSlotWithoutATerminal", {"send", "BACKUP", "--song", "1", "--to", "1"}, 1,
       "lumodesk-cli: Not confirmed; nothing was changed. Add --yes to confirm.\n", false},
      {"IntoAFullSlotWithYes", {"--yes", "send", "BACKUP", "--song", "1", "--to", "1"}, 0, "", true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (std::string& arg : c.args) {
      if (arg == "BACKUP") arg = backup;
    }
    StartDevice(backup, "");
    const CProcessResult run = Cli(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, c.sent ? "Transmission complete.\n" : "");
    const std::vector<uint8_t> memory = sandbox.StopSimulatorAndReadMemory();
    if (!c.sent) {
      EXPECT_EQ(memory, Contents(backup));
    }
  }
}

}  // namespace
