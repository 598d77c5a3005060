// A backup onto a full disk fails and leaves nothing behind. The limit on file sizes holds for
// every file the program writes, libjack's shared metadata files in /dev/shm among them: should
// the limited program be the one to create them, it leaves them broken for every JACK client on
// the machine. So this test takes its turn with the JACK server tests (a server deletes those
// files) and lets an unlimited run create them first.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChildProcess.h"
#include "SimulatorSandbox.h"

namespace {

const std::string kCli = std::string(LUMO_BIN_DIR) + "/lumodesk-cli";
const std::string kPortName = "LUMO8 Sim";
const std::string kMemory = std::string(LUMO_FIXTURES_DIR) + "/app/song1004.blk";

TEST(CliFullDisk, AWriteOverTheFileSizeLimitFailsLikeAFullDisk) {
  CSimulatorSandbox sandbox;
  ASSERT_TRUE(sandbox.Create("lumo-full"));
  ASSERT_TRUE(sandbox.StartSimulator(kPortName, {"--memory", kMemory}));
  ASSERT_EQ(RunProcess(kCli, {"ports"}, sandbox.ProgramEnvironment()).exitCode, 0);
  const std::vector<std::string> before = sandbox.FilesWritten();
  // 2 KiB: the list areas fit, the dump's records do not.
  CProcessResult run = RunProcess(
      "/bin/sh", {"-c", "ulimit -f 2 && exec \"$0\" --port \"$1\" save \"$2\"", kCli, kPortName, sandbox.Path("BIG.BLK")},
      sandbox.ProgramEnvironment());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "lumodesk-cli: Couldn't create the bulk file.\nlumodesk-cli: " + sandbox.Path("BIG.BLK") +
                         ": File too large\n");
  EXPECT_EQ(sandbox.FilesWritten(), before);
}

}  // namespace
