// --verify of the send commands against a lumo8-sim process, healthy and with a block that its
// memory keeps wrong.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace {

namespace fs = std::filesystem;

const std::string kBin = LUMO_BIN_DIR;
const std::string kFixtures = std::string(LUMO_FIXTURES_DIR) + "/app/";
const std::string kPortName = "LUMO8 Sim";

class CliVerify : public ::testing::Test {
 protected:
  void SetUp() override {
    // Short, because a socket's path must fit in 108 bytes.
    std::string pattern = (fs::temp_directory_path() / "lumo-vfy-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    fs::create_directories(folder / "sockets");
    environment = {{"LUMO_MIDI_SOCKET_DIR", (folder / "sockets").string()},
                   {"LUMODESK_SETTINGS", (folder / "lumodesk.ini").string()},
                   {"XDG_RUNTIME_DIR", folder.string()}};
  }
  void TearDown() override {
    simulator.Stop();
    fs::remove_all(folder);
  }
  void StartSimulator(const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args{"--name", kPortName};
    args.insert(args.end(), extra.begin(), extra.end());
    ASSERT_TRUE(simulator.Start(kBin + "/lumo8-sim", args, environment, "listening"));
  }
  CProcessResult Cli(std::vector<std::string> args) {
    args.insert(args.begin(), {"--port", kPortName});
    return RunProcess(kBin + "/lumodesk-cli", args, environment);
  }

  fs::path folder;
  Environment environment;
  CBackgroundProcess simulator;
};

}  // namespace

TEST_F(CliVerify, SendSmfReadsTheSongBackAndFindsTheBlockTheDeviceKeptWrong) {
  StartSimulator();
  CProcessResult run = Cli({"send-smf", kFixtures + "smf1002.mid", "4", "--verify"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "Transmission complete.\nverified\n");
  simulator.Stop();

  StartSimulator({"--fault", "corrupt-block:3"});
  run = Cli({"send-smf", kFixtures + "smf1002.mid", "4", "--verify"});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_EQ(run.out, "Transmission complete.\nverify: block 3 differs\n");
}

TEST_F(CliVerify, OneSongOfABulkFileIsReadBackFromItsNewSlot) {
  StartSimulator();
  CProcessResult run = Cli({"send", kFixtures + "smf1002-song4.blk", "--song", "4", "--to", "7", "--verify"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "Transmission complete.\nverified\n");
  simulator.Stop();

  StartSimulator({"--fault", "corrupt-block:2"});
  run = Cli({"send", kFixtures + "smf1002-song4.blk", "--song", "4", "--to", "7", "--verify"});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_EQ(run.out, "Transmission complete.\nverify: block 2 differs\n");
}

TEST_F(CliVerify, AWholeFileIsComparedWithTheMemorySavedAfterwards) {
  StartSimulator({"--memory", kFixtures + "song1004.blk"});
  const std::string backup = (folder / "backup.BLK").string();
  CProcessResult run = Cli({"save", backup});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  simulator.Stop();

  StartSimulator();
  run = Cli({"--yes", "send", backup, "--verify"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "Transmission complete.\nverified\n");
  simulator.Stop();

  StartSimulator({"--fault", "corrupt-block:1"});
  run = Cli({"--yes", "send", backup, "--verify"});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_EQ(run.out,
            "Transmission complete.\nverify: the device holds other data than the file:\n"
            "changed  song01             37 blocks ->            37 blocks (from block 1)\n"
            "0 added, 0 removed, 1 changed, 4 same\n");
}
