// lumodesk-cli against lumo8-sim with the mistakes people make: every refused command leaves the
// device's memory and every file as they were, and the numbers people type mean what they say.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BulkFileBytes.h"
#include "ChildProcess.h"
#include "SimulatorSandbox.h"

namespace {

const std::string kFixtures = std::string(LUMO_FIXTURES_DIR) + "/";
const std::string kMemory = kFixtures + "app/song1004.blk";
const std::string kPortName = "LUMO8 Sim";

class CliMistakes : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(sandbox.Create("lumo-mistakes")); }
  // The memory as the simulator holds and saves it, loaded from kMemory: the state every test
  // starts from and compares with.
  std::vector<uint8_t> StartFromSavedMemory() {
    if (!sandbox.StartSimulatorSavingMemory(kPortName, kMemory)) return {};
    const std::vector<uint8_t> memory = sandbox.StopSimulatorAndReadMemory();
    std::ofstream(Path("start.blk"), std::ios::binary)
        .write(reinterpret_cast<const char*>(memory.data()), static_cast<std::streamsize>(memory.size()));
    if (!sandbox.StartSimulatorSavingMemory(kPortName, Path("start.blk"))) return {};
    return memory;
  }
  CProcessResult Cli(std::vector<std::string> args) {
    args.insert(args.begin(), {"--port", kPortName});
    return RunProcess(std::string(LUMO_BIN_DIR) + "/lumodesk-cli", args, sandbox.ProgramEnvironment());
  }
  std::string Path(const std::string& name) const { return sandbox.Path(name); }

  CSimulatorSandbox sandbox;
};

TEST_F(CliMistakes, RefusedCommandsLeaveTheDeviceAndEveryFileAsTheyWere) {
  ASSERT_EQ(Cli({"library", "add", kFixtures + "app/smf1002-song4.blk"}).exitCode, 0);
  const std::vector<uint8_t> before = StartFromSavedMemory();
  ASSERT_FALSE(before.empty());
  const std::vector<std::string> filesBefore = sandbox.FilesWritten();
  const std::string backup = kFixtures + "app/song1004.blk";
  const std::string midi = kFixtures + "app/smf1002.mid";
  const struct {
    std::vector<std::string> args;
    int exitCode;
  } mistakes[] = {
      {{"clear", "song", "0x9"}, 2},
      {{"clear", "song", "4294967305"}, 2},
      {{"clear", "style", "065"}, 2},
      {{"--yes", "send", backup, "--song", "2", "--to", "0"}, 2},
      {{"--yes", "send", backup, "--song", "2", "--to", "21"}, 2},
      {{"--yes", "send", backup, "--pattern", "12", "--to", "65"}, 2},
      {{"--yes", "send", backup, "--song", "4294967298"}, 2},
      {{"--yes", "send", midi}, 1},
      {{"--yes", "library", "send", "1", "--to", "0"}, 2},
      {{"--yes", "library", "send", "1", "--to", "21"}, 2},
      {{"--yes", "library", "send", "4294967297", "--to", "1"}, 1},  // there is no such item
      {{"send-smf", midi, "021"}, 2},
      {{"convert", "4294967298", Path("out.mid")}, 2},
      {{"save", Path("no/such/folder/x.BLK")}, 1},
  };
  for (const auto& mistake : mistakes) {
    SCOPED_TRACE(mistake.args[1] + " " + mistake.args.back());
    const CProcessResult run = Cli(mistake.args);
    EXPECT_EQ(run.exitCode, mistake.exitCode) << run.err;
    EXPECT_EQ(sandbox.FilesWritten(), filesBefore);
  }
  const CProcessResult save = Cli({"save", Path("no/such/folder/x.BLK")});
  EXPECT_EQ(save.err, "lumodesk-cli: Can't open the file.\nlumodesk-cli: " + Path("no/such/folder/x.BLK") +
                          ": No such file or directory\n");
  EXPECT_EQ(sandbox.StopSimulatorAndReadMemory(), before);
}

TEST_F(CliMistakes, ZeroPaddedNumbersReachTheSlotTheyNameAndSaveNamesTheFileItWrote) {
  const std::vector<uint8_t> before = StartFromSavedMemory();
  ASSERT_FALSE(ItemBlocks(before, 0x01, 8).empty());
  ASSERT_TRUE(ItemBlocks(before, 0x01, 10).empty());
  ASSERT_FALSE(ItemBlocks(before, 0x01, 18).empty());
  // 011 is song 11, which is empty, not song 9 as an octal reading would have it; 019 is song 19.
  const CProcessResult empty = Cli({"clear", "song", "011"});
  EXPECT_EQ(empty.exitCode, 1);
  EXPECT_EQ(empty.err, "lumodesk-cli: No data to be cleared.\n");
  const CProcessResult clear = Cli({"clear", "song", "019"});
  ASSERT_EQ(clear.exitCode, 0) << clear.err;
  EXPECT_EQ(clear.out, "Song 19 has been cleared.\n");

  // A folder's name gets the extension a file chooser would give it; the output says so.
  const std::string folder = Path("backups");
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  const CProcessResult save = Cli({"save", folder, "--no-library"});
  ASSERT_EQ(save.exitCode, 0) << save.err;
  EXPECT_EQ(save.out, "The LUMO bulk file has been created.\nThe backup was written to " + folder + ".BLK.\n");

  const std::vector<uint8_t> memory = sandbox.StopSimulatorAndReadMemory();
  EXPECT_EQ(Bytes(folder + ".BLK"), memory);
  EXPECT_TRUE(ItemBlocks(memory, 0x01, 18).empty());
  for (uint8_t song = 0; song < 20; ++song) {
    if (song != 18) {
      EXPECT_EQ(ItemBlocks(memory, 0x01, song), ItemBlocks(before, 0x01, song)) << int(song);
    }
  }
}

}  // namespace
