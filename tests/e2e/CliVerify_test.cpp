// --verify of the send commands against a lumo8-sim process, healthy and with a block that its
// memory keeps wrong.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChildProcess.h"
#include "SimulatorSandbox.h"

namespace {

const std::string kBin = LUMO_BIN_DIR;
const std::string kFixtures = std::string(LUMO_FIXTURES_DIR) + "/app/";
const std::string kPortName = "LUMO8 Sim";

// A test may run several simulators one after the other in the same sandbox, so files it saved
// stay there for the next one. It stops each simulator before starting another, since they share
// the port name that Cli asks for.
class CliVerify : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(sandbox.Create("lumo-vfy")); }
  void StartSimulator(const std::vector<std::string>& extra = {}) {
    ASSERT_TRUE(sandbox.StartSimulator(kPortName, extra));
  }
  CProcessResult Cli(std::vector<std::string> args) {
    // The port option goes in front of the command word: {"save", file} becomes --port "LUMO8 Sim"
    // save file.
    args.insert(args.begin(), {"--port", kPortName});
    return RunProcess(kBin + "/lumodesk-cli", args, sandbox.ProgramEnvironment());
  }

  CSimulatorSandbox sandbox;
};

}  // namespace

TEST_F(CliVerify, SendSmfReadsTheSongBackAndFindsTheBlockTheDeviceKeptWrong) {
  StartSimulator();
  CProcessResult run = Cli({"send-smf", kFixtures + "smf1002.mid", "4", "--verify"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "Transmission complete.\nverified\n");
  sandbox.StopSimulator();

  StartSimulator({"--fault", "corrupt-block:3"});
  run = Cli({"send-smf", kFixtures + "smf1002.mid", "4", "--verify"});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  // The send itself still succeeds, so the first line is the same as in the healthy run; only the
  // comparison turns the exit code to 1.
  EXPECT_EQ(run.out, "Transmission complete.\nverify: the LUMO8 holds other data than the file: block 3 differs\n");
}

TEST_F(CliVerify, OneSongOfABulkFileIsReadBackFromItsNewSlot) {
  StartSimulator();
  CProcessResult run = Cli({"send", kFixtures + "smf1002-song4.blk", "--song", "4", "--to", "7", "--verify"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "Transmission complete.\nverified\n");
  sandbox.StopSimulator();

  StartSimulator({"--fault", "corrupt-block:2"});
  run = Cli({"send", kFixtures + "smf1002-song4.blk", "--song", "4", "--to", "7", "--verify"});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_EQ(run.out, "Transmission complete.\nverify: the LUMO8 holds other data than the file: block 2 differs\n");
}

TEST_F(CliVerify, AWholeFileIsComparedWithTheMemorySavedAfterwards) {
  StartSimulator({"--memory", kFixtures + "song1004.blk"});
  const std::string backup = sandbox.Path("backup.BLK");
  CProcessResult run = Cli({"save", backup});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  sandbox.StopSimulator();

  // This simulator gets no --memory, so what is compared afterwards has to come from the send and
  // not from the memory that was saved.
  StartSimulator();
  run = Cli({"--yes", "send", backup, "--verify"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "Transmission complete.\nverified\n");
  sandbox.StopSimulator();

  StartSimulator({"--fault", "corrupt-block:1"});
  run = Cli({"--yes", "send", backup, "--verify"});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  // A whole file is reported item by item, not by a single block number. The fault alters data but
  // loses no block, hence 37 blocks on both sides, and 1 changed plus 4 same are the five items.
  EXPECT_EQ(run.out,
            "Transmission complete.\nverify: the LUMO8 holds other data than the file:\n"
            "changed  song01             37 blocks ->            37 blocks (from block 1)\n"
            "0 added, 0 removed, 1 changed, 4 same\n");
}
