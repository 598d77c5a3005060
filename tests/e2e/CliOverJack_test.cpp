// lumodesk-cli over the system's MIDI path: the real port library talks through RtMidi to a
// lumo8-sim --system-port process on a private JACK server (dummy driver), as a user on a
// PipeWire or JACK desktop would reach a LUMO8.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "BulkFileBytes.h"
#include "BulkFileLayout.h"
#include "ChildProcess.h"
#include "DataBlock.h"
#include "JackServer.h"
#include "Lumo8Memory.h"
#include "SimulatorSandbox.h"

namespace {

namespace fs = std::filesystem;

const std::string kBin = LUMO_BIN_DIR;
const std::string kFixtures = std::string(LUMO_FIXTURES_DIR) + "/app/";
// The process id keeps the simulator's JACK client names apart from those of tests beside us.
const std::string kPortName = "LUMO8 Jack " + std::to_string(getpid());
// Ports are named from the program's side: what the simulator sends out of its ":out" port is what
// lumodesk-cli takes as --in, and the simulator's "in:in" port is the program's --out.
// StartSimulator holds both strings against the simulator's ready line, so a change in how the
// ports are named fails there first.
const std::string kInPort = kPortName + ":out";
const std::string kOutPort = kPortName + " in:in";

// A bulk file of `blocks` song blocks, 20 for each song in turn, with its lists.
std::string WriteMemoryOfSongBlocks(const std::string& path, int blocks) {
  // Item numbers count from zero, and integer division and remainder place each block: block 257
  // becomes block 17 of song 12. A call with 300 blocks fills songs 0 to 14.
  sim::CLumo8Memory memory;
  sim::CBlockData data{};
  for (int block = 0; block < blocks; ++block) {
    // The mask keeps the fill byte within the seven bits a MIDI data byte may carry. The pattern
    // therefore repeats every 128 blocks: block 257 is filled with 1, as block 1 is.
    data.fill(static_cast<uint8_t>(block & 0x7F));
    memory.AppendBlock({sim::EItemKind::Song, block / 20},
                       sim::MakeBlock(0x01, static_cast<uint8_t>(block / 20), static_cast<uint8_t>(block % 20), data));
  }
  const std::vector<uint8_t> bytes = memory.SaveBulkFile();
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the caller hands the path to another process.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  return path;
}

// Gives each test its own sandbox and JACK server. A test starts the simulator with the memory and
// faults it needs, runs the program against it through Cli, and then judges the exit code, both
// output streams and, where it matters, the memory the simulator leaves when stopped.
class CliOverJack : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sandbox.Create("lumo-jack"));
    ASSERT_TRUE(jack.Start()) << jack.Failure();
    // The server has to be running first: its name goes into the sandbox so that the processes
    // started later reach this server and not one of the user's session.
    sandbox.UseJackServer(jack.Name());
  }
  // The simulator goes before the server it is a client of. Only after both have ended can the
  // shared memory be checked for leftovers under this server's name. Tests that stop the server
  // themselves still come through here, so Stop is then called a second time.
  void TearDown() override {
    sandbox.StopSimulator();
    jack.Stop();
    EXPECT_EQ(SharedMemoryFiles(jack.Name()), std::vector<std::string>{});
  }

  void StartSimulator(const std::string& memory = {}, std::vector<std::string> faults = {}) {
    std::vector<std::string> args{"--system-port"};
    // Every fault gets its own option, so {"silent"} yields --system-port --fault silent.
    for (const std::string& fault : faults) args.insert(args.end(), {"--fault", fault});
    ASSERT_TRUE(sandbox.StartSimulatorSavingMemory(kPortName, memory, args));
    ASSERT_EQ(sandbox.SimulatorReadyLine(),
              "listening MIDI IN Port \"" + kInPort + "\", MIDI OUT Port \"" + kOutPort + "\"");
  }
  std::vector<uint8_t> StopSimulatorAndReadMemory() { return sandbox.StopSimulatorAndReadMemory(); }

  CProcessResult Cli(std::vector<std::string> args, bool withPorts = true) {
    // The port options go in front of the command: {"status"} becomes --in, its port, --out, its
    // port, status. Pass false for commands that need no device, such as ports and blk2smf.
    if (withPorts) args.insert(args.begin(), {"--in", kInPort, "--out", kOutPort});
    return RunProcess(kBin + "/lumodesk-cli", args, sandbox.ProgramEnvironment());
  }
  std::string Path(const std::string& name) const { return sandbox.Path(name); }

  CSimulatorSandbox sandbox;
  CJackServer jack;
};

// A set makes the comparison independent of the order in which the directory is read. It holds
// names only, so a changed content has to be checked separately.
std::set<std::string> FileNames(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

TEST_F(CliOverJack, PortsListsTheSimulatorsJackPortsAsItSaidAndNoneOfOurOwn) {
  StartSimulator();
  CProcessResult ports = Cli({"ports"}, false);
  ASSERT_EQ(ports.exitCode, 0) << ports.err;
  // The whole output is compared, so a port of the program's own in either list would fail the
  // test.
  EXPECT_EQ(ports.out, "MIDI IN Port\n   0  " + kInPort + "\nMIDI OUT Port\n   0  " + kOutPort + "\n");
  EXPECT_EQ(ports.err, "");
}

TEST_F(CliOverJack, StatusConnectsAndReadsBothLists) {
  StartSimulator(kFixtures + "song1004.blk");
  CProcessResult status = Cli({"status"});
  ASSERT_EQ(status.exitCode, 0) << status.err;
  EXPECT_EQ(status.err, "");
  // A search from the end limited to position 0 matches only at the start, so this asks whether
  // the output begins with these two lines.
  EXPECT_EQ(status.out.rfind("LUMO8 Free Memory 95.9%\nsong01              3.7%\n", 0), 0u) << status.out;
  EXPECT_NE(status.out.find("\nptrn01"), std::string::npos) << status.out;
}

TEST_F(CliOverJack, SaveHoldsTheSimulatorsMemoryAndSendsBackWholeToAnEmptyOne) {
  StartSimulator(kFixtures + "song1004.blk");
  CProcessResult save = Cli({"save", Path("backup.BLK")});
  ASSERT_EQ(save.exitCode, 0) << save.err;
  EXPECT_EQ(save.out, "The LUMO bulk file has been created.\n");
  // Stopping the simulator is what yields its memory, and it also frees the port name for the
  // empty simulator started next.
  const std::vector<uint8_t> original = StopSimulatorAndReadMemory();
  ASSERT_FALSE(original.empty());
  EXPECT_EQ(Bytes(Path("backup.BLK")), original);

  StartSimulator();
  CProcessResult send = Cli({"--yes", "send", Path("backup.BLK")});
  ASSERT_EQ(send.exitCode, 0) << send.err;
  EXPECT_EQ(send.out, "Transmission complete.\n");
  // The memory is compared with the original as changed by WithSentStyleNames, not with the saved
  // bytes as they stand.
  EXPECT_EQ(StopSimulatorAndReadMemory(), WithSentStyleNames(original));
}

TEST_F(CliOverJack, OneSongGoesIntoAnotherSlot) {
  StartSimulator();
  CProcessResult song = Cli({"send", kFixtures + "song1004.blk", "--song", "1", "--to", "5"});
  ASSERT_EQ(song.exitCode, 0) << song.err;
  EXPECT_EQ(song.out, "Transmission complete.\n");
  const std::vector<uint8_t> memory = StopSimulatorAndReadMemory();
  // The command line counts songs from 1 and the blocks from 0: --song 1 is item 0 here, and --to
  // 5 is item 4.
  auto expected = ItemBlocks(Bytes(kFixtures + "song1004.blk"), kAddressSong, 0);
  // The fixed count keeps the comparison below from passing on two empty lists.
  ASSERT_EQ(expected.size(), 37u);
  for (auto& block : expected) ReaddressBlock(block.data(), 4);
  EXPECT_EQ(ItemBlocks(memory, kAddressSong, 4), expected);
  EXPECT_TRUE(ItemBlocks(memory, kAddressSong, 0).empty());
}

TEST_F(CliOverJack, ConvertGivesTheSameFileAsTheOfflineConversion) {
  StartSimulator(kFixtures + "song1004.blk");
  CProcessResult convert = Cli({"convert", "1", Path("device.mid")});
  ASSERT_EQ(convert.exitCode, 0) << convert.err;
  EXPECT_EQ(convert.out, "The Standard MIDI File has been created.\n");
  CProcessResult offline = Cli({"blk2smf", kFixtures + "song1004.blk", "1", Path("offline.mid")}, false);
  ASSERT_EQ(offline.exitCode, 0) << offline.err;
  // One file was made from the song read over the ports, the other straight from the fixture the
  // simulator was loaded with, so any byte altered on the way shows up here.
  EXPECT_EQ(Bytes(Path("device.mid")), Bytes(Path("offline.mid")));
}

TEST_F(CliOverJack, SendSmfLeavesTheBlocksOfTheOfflineConversion) {
  StartSimulator();
  CProcessResult send = Cli({"send-smf", kFixtures + "smf1002.mid", "4"});
  ASSERT_EQ(send.exitCode, 0) << send.err;
  EXPECT_EQ(send.out, "Transmission complete.\n");
  const auto expected = ItemBlocks(Bytes(kFixtures + "smf1002-song4.blk"), kAddressSong, 3);
  ASSERT_EQ(expected.size(), 14u);
  EXPECT_EQ(ItemBlocks(StopSimulatorAndReadMemory(), kAddressSong, 3), expected);
}

TEST_F(CliOverJack, ASilentDeviceIsReportedAsAFailedTransfer) {
  StartSimulator({}, {"silent"});
  CProcessResult status = Cli({"status"});
  EXPECT_EQ(status.exitCode, 1);
  EXPECT_EQ(status.err,
            "lumodesk-cli: Data transfer failed. Confirm LUMO8 connections(HOST SELECT switch, etc.).\n");
  EXPECT_EQ(status.out, "");
}

TEST_F(CliOverJack, ADumpThatBreaksOffLeavesNoFileAndTheOldOneAsItWas) {
  StartSimulator(kFixtures + "song1004.blk", {"drop-after:5"});
  std::ofstream(Path("keep.BLK")) << "precious";
  // Every try breaks off alike.
  const std::string failed =
      "lumodesk-cli: A block of the backup was lost or damaged on the way; asking the LUMO8 for its data "
      "again (try 2 of 3).\n"
      "lumodesk-cli: A block of the backup was lost or damaged on the way; asking the LUMO8 for its data "
      "again (try 3 of 3).\n"
      "lumodesk-cli: The bulk file cannot be properly received.\n";
  CProcessResult fresh = Cli({"save", Path("new.BLK")});
  EXPECT_EQ(fresh.exitCode, 1);
  // Both retry notices must appear in full, which proves that three tries were made before the
  // program gave up.
  EXPECT_EQ(fresh.err, failed);
  CProcessResult replace = Cli({"--yes", "save", Path("keep.BLK")});
  EXPECT_EQ(replace.exitCode, 1);
  EXPECT_EQ(replace.err, failed);
  EXPECT_FALSE(fs::exists(Path("new.BLK")));
  EXPECT_EQ(Bytes(Path("keep.BLK")), (std::vector<uint8_t>{'p', 'r', 'e', 'c', 'i', 'o', 'u', 's'}));
}

TEST_F(CliOverJack, TheServerStoppingDuringASaveEndsItWithinTheWaitsAndKeepsTheOldFile) {
  // 300 blocks: about 16 s on the wire, so the save is well under way when the server goes.
  StartSimulator(WriteMemoryOfSongBlocks(Path("large.blk"), 300));
  std::ofstream(Path("keep.BLK")) << "precious";
  // Taken once the input files exist and the simulator runs, so a partial or temporary file left
  // by the save would stand out in the later listing.
  const std::set<std::string> filesBefore = FileNames(sandbox.Folder());

  CProcessResult save;
  // The thread alone writes to save until it is joined; the results may be read only after that.
  std::thread run([&] { save = Cli({"--yes", "save", Path("keep.BLK")}); });
  std::this_thread::sleep_for(std::chrono::seconds(5));
  // The clock is read before the server is stopped, so the measured time includes the stopping
  // itself.
  const auto stopped = std::chrono::steady_clock::now();
  jack.Stop();
  run.join();
  const double afterStopS = std::chrono::duration<double>(std::chrono::steady_clock::now() - stopped).count();

  EXPECT_EQ(save.exitCode, 1);
  EXPECT_EQ(save.out, "");
  // The save may ask for the dump again before it gives up; it never says it was created.
  const std::string closing =
      "lumodesk-cli: The bulk file cannot be properly received.\n"
      "lumodesk-cli: LUMO8 may not be properly connected. Bulk mode error.\n";
  // Without this check a shorter text would make the subtraction below wrap around, and substr
  // would throw instead of reporting a plain failure.
  ASSERT_GE(save.err.size(), closing.size());
  EXPECT_EQ(save.err.substr(save.err.size() - closing.size()), closing) << save.err;
  EXPECT_EQ(save.err.find("created"), std::string::npos) << save.err;
  // Each wait ends after 3000 ms of silence: the dump's, a second try's, leaving bulk mode's.
  EXPECT_LT(afterStopS, 15.0);
  EXPECT_EQ(Bytes(Path("keep.BLK")), (std::vector<uint8_t>{'p', 'r', 'e', 'c', 'i', 'o', 'u', 's'}));
  // The port locks' folder may appear (the sandbox is the runtime folder); nothing else may.
  std::set<std::string> filesAfter = FileNames(sandbox.Folder());
  // Erasing a name that is absent does nothing, so the comparison holds whether or not the folder
  // was made.
  filesAfter.erase("lumodesk-locks");
  EXPECT_EQ(filesAfter, filesBefore);
}

TEST_F(CliOverJack, TheServerStoppingDuringASendIsReportedAndNeverAsComplete) {
  StartSimulator();
  const std::string file = WriteMemoryOfSongBlocks(Path("large.blk"), 300);
  CProcessResult send;
  std::thread run([&] { send = Cli({"--yes", "send", file}); });
  std::this_thread::sleep_for(std::chrono::seconds(4));
  const auto stopped = std::chrono::steady_clock::now();
  jack.Stop();
  run.join();
  const double afterStopS = std::chrono::duration<double>(std::chrono::steady_clock::now() - stopped).count();

  EXPECT_EQ(send.exitCode, 1);
  EXPECT_EQ(send.out, "");
  // Unlike the save above, the whole error text is compared, so a send may print no retry notice
  // before these two lines.
  EXPECT_EQ(send.err,
            "lumodesk-cli: Data transfer failed. Confirm LUMO8 connections(HOST SELECT switch, etc.).\n"
            "lumodesk-cli: LUMO8 may not be properly connected. Bulk mode error.\n");
  EXPECT_LT(afterStopS, 10.0);
}

}  // namespace
