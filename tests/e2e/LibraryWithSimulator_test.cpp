// The library with the device: a built memory sent back whole, one item sent into a slot, and the
// backups that save makes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BulkFileBytes.h"
#include "ChildProcess.h"
#include "DataBlock.h"
#include "DiffBulkFiles.h"
#include "LibraryBackups.h"
#include "PlatformFile.h"
#include "SimulatorSandbox.h"

namespace {

const std::string kFixtures = std::string(LUMO_FIXTURES_DIR) + "/app/";
const std::string kPortName = "LUMO8 Sim";

void WriteWholeFileForDiff(const std::string& path, const std::vector<uint8_t>& bytes) {
  CPlatformFile file;
  // The steps are chained, so a failed one skips the rest, and the result of Close counts too.
  ASSERT_TRUE(file.CreateForWriting(path) && file.Write(bytes.data(), bytes.size()) && file.Close());
}

// The calls of Cli in one test share the sandbox's environment and with it one library, so an item
// added by one call can be listed, built from or sent by a later one. Library commands that need
// no device run without a simulator, though --port is still passed.
class LibraryWithSimulator : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(sandbox.Create("lumo-lib")); }
  CProcessResult Cli(std::vector<std::string> args) {
    args.insert(args.begin(), {"--port", kPortName});
    return RunProcess(std::string(LUMO_BIN_DIR) + "/lumodesk-cli", args, sandbox.ProgramEnvironment());
  }
  std::string Path(const std::string& name) const { return sandbox.Path(name); }

  CSimulatorSandbox sandbox;
};

TEST_F(LibraryWithSimulator, ABuildSentToTheDeviceGivesThatMemory) {
  // A backup saved from the device (which adds it to the library) and a MIDI file's song.
  ASSERT_TRUE(sandbox.StartSimulatorSavingMemory(kPortName, kFixtures + "song1004.blk"));
  const std::string backup = Path("backup.blk");
  ASSERT_EQ(Cli({"save", backup}).exitCode, 0);
  // The backup is on disk by now; the simulator started later gets no memory, so it holds only
  // what the send brings.
  sandbox.StopSimulator();
  ASSERT_EQ(Cli({"library", "add", kFixtures + "smf1002-song4.blk"}).exitCode, 0);
  CProcessResult list = Cli({"library", "list"});
  // The save has already put the backup's five items into the library as 1 to 5, so the song added
  // from the file becomes number 6.
  ASSERT_NE(list.out.find("     6  song   (none)      14 blocks"), std::string::npos) << list.out;

  // The backup's five items in other slots, the MIDI file's song beside them.
  const std::string built = Path("built.blk");
  // Each pair reads slot=item: 5=6 puts library item 6, the added song, into song 5. Slots 20 and
  // 64 are the last ones for songs and for styles.
  CProcessResult build = Cli({"library", "build", built, "--song", "2=1", "--song", "5=6", "--song", "20=3",
                              "--style", "1=4", "--style", "64=5", "--system-from", backup});
  ASSERT_EQ(build.exitCode, 0) << build.err;
  ASSERT_EQ(Cli({"verify", built}).exitCode, 0);

  ASSERT_TRUE(sandbox.StartSimulatorSavingMemory(kPortName));
  CProcessResult send = Cli({"--yes", "send", built});
  ASSERT_EQ(send.exitCode, 0) << send.err;
  const std::vector<uint8_t> memory = sandbox.StopSimulatorAndReadMemory();
  EXPECT_EQ(memory, Bytes(built));
  // The diff command compares files, so the memory read back is written to one.
  WriteWholeFileForDiff(Path("memory.blk"), memory);
  CProcessResult diff = Cli({"diff", built, Path("memory.blk")});
  EXPECT_EQ(diff.exitCode, 0) << diff.out;
  CBulkFileContents a, b;
  ASSERT_TRUE(ReadBulkFileContents(memory, a));
  ASSERT_TRUE(ReadBulkFileContents(Bytes(built), b));
  EXPECT_TRUE(DiffBulkContents(a, b).Same());
}

TEST_F(LibraryWithSimulator, LibrarySendPutsExactlyTheItemsBlocksIntoTheSlot) {
  // The library starts empty in each sandbox, so this song is item 1, the number the send commands
  // below use.
  ASSERT_EQ(Cli({"library", "add", kFixtures + "smf1002-song4.blk"}).exitCode, 0);
  ASSERT_TRUE(sandbox.StartSimulatorSavingMemory(kPortName, kFixtures + "song1004.blk"));
  CProcessResult send = Cli({"library", "send", "1", "--to", "7"});
  ASSERT_EQ(send.exitCode, 0) << send.err;
  EXPECT_EQ(send.out, "Transmission complete.\n");
  const std::vector<uint8_t> memory = sandbox.StopSimulatorAndReadMemory();

  // The last argument counts from 0: song 4 of the file is 3 here, and the slot chosen with --to 7
  // is 6. The 0x01 selects songs, 0x02 styles.
  auto expected = ItemBlocks(Bytes(kFixtures + "smf1002-song4.blk"), 0x01, 3);
  // The blocks in the device carry their new slot in the address, so the expected ones are
  // readdressed before the comparison.
  for (auto& block : expected) ReaddressBlock(block.data(), 6);
  EXPECT_EQ(ItemBlocks(memory, 0x01, 6), expected);
  // The rest of the memory is what it was.
  const std::vector<uint8_t> before = Bytes(kFixtures + "song1004.blk");
  for (uint8_t song = 0; song < 20; ++song) {
    if (song != 6) {
      EXPECT_EQ(ItemBlocks(memory, 0x01, song), ItemBlocks(before, 0x01, song)) << int(song);
    }
  }
  for (uint8_t style = 0; style < 64; ++style)
    EXPECT_EQ(ItemBlocks(memory, 0x02, style), ItemBlocks(before, 0x02, style)) << int(style);

  // A song does not go into a style's number, and the device's free memory is checked as for a
  // song of a bulk file.
  CProcessResult tooFar = Cli({"library", "send", "1", "--to", "21"});
  // The simulator is already stopped, so the number is refused without a device. Wrong usage gives
  // 2, where a refused or failed transfer gives 1.
  EXPECT_EQ(tooFar.exitCode, 2);
  EXPECT_EQ(tooFar.err,
            "lumodesk-cli: --to: 21 is out of range; songs are numbered 1-20\n"
            "lumodesk-cli: see 'lumodesk-cli library send --help'\n");
}

TEST_F(LibraryWithSimulator, LibrarySendRefusesAnItemLargerThanTheFreeMemory) {
  ASSERT_EQ(Cli({"library", "add", kFixtures + "smf1002-song4.blk"}).exitCode, 0);
  // 990 of the 1000 blocks in use: the 14-block song does not fit into an empty slot.
  const std::string full = Path("full.blk");
  // 1000 - 990 leaves 10 free blocks, fewer than the song's 14.
  WriteWholeFileForDiff(full, MadeUpBackup(0, 990, 7));
  ASSERT_TRUE(sandbox.StartSimulatorSavingMemory(kPortName, full));
  CProcessResult send = Cli({"library", "send", "1", "--to", "2"});
  EXPECT_EQ(send.exitCode, 1);
  EXPECT_EQ(send.err, "lumodesk-cli: Data size is too large.\n");
  // The refusal comes before anything is changed: the memory is still the file it started with,
  // byte for byte.
  EXPECT_EQ(sandbox.StopSimulatorAndReadMemory(), Bytes(full));
}

TEST_F(LibraryWithSimulator, SaveAddsTheBackupToTheLibraryUnlessToldNot) {
  ASSERT_TRUE(sandbox.StartSimulatorSavingMemory(kPortName, kFixtures + "song1004.blk"));
  // Runs before the ordinary save, while the library is still empty; the other way round the empty
  // list below would prove nothing.
  CProcessResult skip = Cli({"save", Path("skip.blk"), "--no-library"});
  ASSERT_EQ(skip.exitCode, 0) << skip.err;
  CProcessResult empty = Cli({"library", "list"});
  EXPECT_EQ(empty.exitCode, 0) << empty.err;
  EXPECT_EQ(empty.out, "");

  CProcessResult save = Cli({"save", Path("keep.blk")});
  ASSERT_EQ(save.exitCode, 0) << save.err;
  EXPECT_EQ(save.out, "The LUMO bulk file has been created.\n");
  CProcessResult list = Cli({"--json", "library", "list"});
  EXPECT_NE(list.out.find("\"path\":\"" + Path("keep.blk") + "\",\"slot\":1,"), std::string::npos) << list.out;
  // Adding the same backup by hand finds all five items there, which shows that the save had added
  // each of them.
  CProcessResult add = Cli({"library", "add", Path("keep.blk")});
  EXPECT_NE(add.out.find("0 new, 5 already in the library"), std::string::npos) << add.out;
  sandbox.StopSimulator();
}

TEST_F(LibraryWithSimulator, ASaveWhoseLibraryAddFailsSaysTheBackupIsKeptAndWhere) {
  // Something else where the library should be: the save stands, the add cannot.
  WriteWholeFileForDiff(Path("library.sqlite"), std::vector<uint8_t>(4096, 'n'));
  ASSERT_TRUE(sandbox.StartSimulatorSavingMemory(kPortName, kFixtures + "song1004.blk"));
  CProcessResult save = Cli({"save", Path("keep.blk")});
  const std::vector<uint8_t> memory = sandbox.StopSimulatorAndReadMemory();
  // The exit code reports the failed add although the save succeeded, so the success text on
  // standard output and the errors on the other stream appear together.
  EXPECT_EQ(save.exitCode, 1);
  EXPECT_EQ(save.out, "The LUMO bulk file has been created.\n");
  EXPECT_EQ(save.err, "lumodesk-cli: The file " + Path("library.sqlite") +
                          " is not a LUMO DATA DESK library; it was left as it is.\n"
                          "lumodesk-cli: The backup " + Path("keep.blk") +
                          " is kept; its songs and styles were not added to the library.\n");
  EXPECT_EQ(Bytes(Path("keep.blk")), memory);
  // The foreign file must not be replaced by a new library.
  EXPECT_EQ(Bytes(Path("library.sqlite")), std::vector<uint8_t>(4096, 'n'));
}

}  // namespace
