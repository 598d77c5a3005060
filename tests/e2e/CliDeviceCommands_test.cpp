// lumodesk-cli's device commands as a user runs them: a process talking through PortLink to a
// lumo8-sim process over its socket port.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BulkFileBytes.h"
#include "BulkFileLayout.h"
#include "ChildProcess.h"
#include "DataBlock.h"
#include "Lumo8App.h"
#include "PlatformFile.h"
#include "SettingsFile.h"
#include "SimulatorSandbox.h"
#include "SystemPortList.h"

namespace {

namespace fs = std::filesystem;

const std::string kBin = LUMO_BIN_DIR;
const std::string kFixtures = std::string(LUMO_FIXTURES_DIR) + "/app/";
// The simulator opens its port under this name and Cli passes the same name to --port, so both
// sides have to use this one constant.
const std::string kPortName = "LUMO8 Sim";
// The complete standard error of a command that finds no usable port, so comparing with it also
// shows that nothing else was printed.
const std::string kNoDevice = "lumodesk-cli: Can't find the MIDI device. Confirm the MIDI device settings.\n";

// The same blocks moved to another item: only the address and its checksum differ.
std::vector<std::vector<uint8_t>> Readdressed(std::vector<std::vector<uint8_t>> blocks, uint8_t item) {
  // The blocks were passed by value, so the caller's list keeps its old address. The item counts
  // from 0: 4 stands for song 5.
  for (auto& block : blocks) ReaddressBlock(block.data(), item);
  return blocks;
}

// Gives each test its own sandbox, in which the simulator, the command line and the test's files
// meet. The usual course is to start the simulator, run commands, then stop it and compare the
// memory it leaves. After a stop the same test may start it again with another memory.
class CliDeviceCommands : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no test runs without its folder.
  void SetUp() override { ASSERT_TRUE(sandbox.Create("lumo-e2e")); }

  // Starts the simulator, with this memory when given.
  void StartSimulator(const std::string& memory = {}) {
    // An ASSERT in a helper returns from the helper only; the failure is recorded, but the calling
    // test goes on.
    ASSERT_TRUE(sandbox.StartSimulatorSavingMemory(kPortName, memory));
  }
  // The result is what the device holds after all commands so far. It ends the simulator, so a
  // test that needs the device again has to call StartSimulator first.
  std::vector<uint8_t> StopSimulatorAndReadMemory() { return sandbox.StopSimulatorAndReadMemory(); }

  // Puts the port option in front of the command: {"status"} becomes --port "LUMO8 Sim" status.
  // With withPort false the program has only its stored settings and the options in args, which
  // the tests of detect, setup and missing ports rely on.
  CProcessResult Cli(std::vector<std::string> args, bool withPort = true) {
    if (withPort) args.insert(args.begin(), {"--port", kPortName});
    return RunProcess(kBin + "/lumodesk-cli", args, sandbox.ProgramEnvironment());
  }
  std::string Path(const std::string& name) const { return sandbox.Path(name); }
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    // The stream is a temporary that closes at the end of this statement, so the bytes are on file
    // before another process is given the path.
    std::ofstream(Path(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return Path(name);
  }

  CSimulatorSandbox sandbox;
};

TEST_F(CliDeviceCommands, StatusShowsFreeMemorySongsAndStylesOfTheLoadedMemory) {
  StartSimulator(kFixtures + "song1004.blk");
  CProcessResult status = Cli({"status"});
  ASSERT_EQ(status.exitCode, 0) << status.err;
  EXPECT_EQ(status.err, "");
  std::vector<std::string> lines;
  // Collects only lines that end in a line break; a last line without one would be missing and
  // fail the count below.
  for (size_t at = 0, next; (next = status.out.find('\n', at)) != std::string::npos; at = next + 1)
    lines.push_back(status.out.substr(at, next - at));
  // One headline, 20 songs and 64 styles. Songs therefore take indexes 1 to 20, and the first
  // style follows at 21.
  ASSERT_EQ(lines.size(), 1u + 20u + 64u) << status.out;
  EXPECT_EQ(lines[0], "LUMO8 Free Memory 95.9%");
  // Song 1 of this fixture has 37 blocks, and 37 of the device's 1000 are 3.7%.
  EXPECT_EQ(lines[1], "song01              3.7%");
  EXPECT_EQ(lines[20], "song20              0.0%");
  EXPECT_EQ(lines[21].substr(0, 6), "ptrn01");

  CProcessResult json = Cli({"--json", "status"});
  ASSERT_EQ(json.exitCode, 0) << json.err;
  // rfind with position 0 matches only at the very start, so this checks how the output begins
  // without fixing the rest.
  EXPECT_EQ(json.out.rfind("{\"freeMemory\":95.9,\"songs\":[{\"number\":1,", 0), 0u) << json.out;
}

// The original is read after the save, from the simulator the backup came from. The second
// simulator starts empty, so whatever it holds at the end can only have come from the backup file.
TEST_F(CliDeviceCommands, SaveThenSendBackToAnEmptySimulatorRestoresTheSameMemory) {
  StartSimulator(kFixtures + "song1004.blk");
  CProcessResult save = Cli({"save", Path("backup")});  // the chooser's default extension
  ASSERT_EQ(save.exitCode, 0) << save.err;
  EXPECT_EQ(save.out, "The LUMO bulk file has been created.\nThe backup was written to " + Path("backup.BLK") + ".\n");
  const std::vector<uint8_t> original = StopSimulatorAndReadMemory();
  // Stops here if the simulator left nothing, since two empty memories would also compare equal.
  ASSERT_FALSE(original.empty());

  StartSimulator();
  CProcessResult send = Cli({"--yes", "send", Path("backup.BLK")});
  ASSERT_EQ(send.exitCode, 0) << send.err;
  EXPECT_EQ(send.out, "Transmission complete.\n");
  EXPECT_EQ(StopSimulatorAndReadMemory(), WithSentStyleNames(original));
}

// The file is checked between the two saves: the refused one must leave the old eight bytes
// untouched, not truncate the file before asking.
TEST_F(CliDeviceCommands, AnExistingFileIsReplacedOnlyWhenConfirmed) {
  StartSimulator(kFixtures + "song1004.blk");
  std::ofstream(Path("keep.BLK")) << "precious";
  CProcessResult save = Cli({"save", Path("keep.BLK")});
  EXPECT_EQ(save.exitCode, 1);
  EXPECT_EQ(save.err, "lumodesk-cli: Not confirmed; nothing was changed. Add --yes to confirm.\n");
  EXPECT_EQ(Bytes(Path("keep.BLK")), (std::vector<uint8_t>{'p', 'r', 'e', 'c', 'i', 'o', 'u', 's'}));
  CProcessResult replace = Cli({"--yes", "save", Path("keep.BLK")});
  EXPECT_EQ(replace.exitCode, 0) << replace.err;
  // More bytes than the lists alone take, so records were written and not just an empty frame.
  EXPECT_GT(Bytes(Path("keep.BLK")).size(), kBulkRecordsOffset);
}

TEST_F(CliDeviceCommands, SendingEverythingWantsAConfirmationAndChangesNothingWithout) {
  // A file the send takes (the fixture as the device saves it), so that the question is reached.
  StartSimulator(kFixtures + "song1004.blk");
  // Stopping the simulator yields the file to send; the next one starts empty, so a block found in
  // it later would prove that the send went ahead.
  const std::string saved = Write("saved.BLK", StopSimulatorAndReadMemory());
  StartSimulator();
  CProcessResult send = Cli({"send", saved});
  EXPECT_EQ(send.exitCode, 1);
  EXPECT_EQ(send.err, "lumodesk-cli: Not confirmed; nothing was changed. Add --yes to confirm.\n");
  // The saved file does hold song 1, so an empty slot shows that nothing of it was sent.
  EXPECT_TRUE(ItemBlocks(StopSimulatorAndReadMemory(), kAddressSong, 0).empty());
}

TEST_F(CliDeviceCommands, OneSongAndOneStyleGoIntoOtherSlots) {
  // The fixture's lists count more blocks for its styles than it holds; as the device saves it,
  // every list entry fits its blocks.
  StartSimulator(kFixtures + "song1004.blk");
  // This memory serves twice: as the file to send from and as the source of the expected blocks.
  const std::vector<uint8_t> file = StopSimulatorAndReadMemory();
  const std::string saved = Write("saved.BLK", file);
  StartSimulator();
  // The command line counts songs and styles from 1, ItemBlocks from 0: song 1 to 5 is checked as
  // item 0 to 4, and style 40 to 2 as item 39 to 1.
  CProcessResult song = Cli({"send", saved, "--song", "1", "--to", "5"});
  ASSERT_EQ(song.exitCode, 0) << song.err;
  EXPECT_EQ(song.out, "Transmission complete.\n");
  CProcessResult style = Cli({"send", saved, "--pattern", "40", "--to", "2"});
  ASSERT_EQ(style.exitCode, 0) << style.err;

  const std::vector<uint8_t> memory = StopSimulatorAndReadMemory();
  const auto songBlocks = ItemBlocks(file, kAddressSong, 0);
  ASSERT_EQ(songBlocks.size(), 37u);
  EXPECT_EQ(ItemBlocks(memory, kAddressSong, 4), Readdressed(songBlocks, 4));
  // The song must land in the chosen slot only, not in its own as well.
  EXPECT_TRUE(ItemBlocks(memory, kAddressSong, 0).empty());
  const auto styleBlocks = ItemBlocks(file, kAddressPattern, 39);
  // Without this, a style with no blocks would satisfy the comparison below with two empty lists.
  ASSERT_FALSE(styleBlocks.empty());
  EXPECT_EQ(ItemBlocks(memory, kAddressPattern, 1), Readdressed(styleBlocks, 1));
}

// The song is converted once from the device and once from the file the device was loaded with.
// Comparing both with the stored MIDI file as well catches an error that the two ways share.
TEST_F(CliDeviceCommands, ConvertGivesTheSameFileAsTheOfflineConversion) {
  StartSimulator(kFixtures + "song1004.blk");
  CProcessResult convert = Cli({"convert", "1", Path("device.mid")});
  ASSERT_EQ(convert.exitCode, 0) << convert.err;
  EXPECT_EQ(convert.out, "The Standard MIDI File has been created.\n");
  // The offline conversion needs no device, so it runs without the port option.
  CProcessResult offline = Cli({"blk2smf", kFixtures + "song1004.blk", "1", Path("offline.mid")}, false);
  ASSERT_EQ(offline.exitCode, 0) << offline.err;
  EXPECT_EQ(Bytes(Path("device.mid")), Bytes(Path("offline.mid")));
  EXPECT_EQ(Bytes(Path("device.mid")), Bytes(kFixtures + "song1004.mid"));
}

TEST_F(CliDeviceCommands, SendSmfLeavesExactlyTheBlocksOfTheOfflineConversion) {
  StartSimulator();
  CProcessResult send = Cli({"send-smf", kFixtures + "smf1002.mid", "4"});
  ASSERT_EQ(send.exitCode, 0) << send.err;
  EXPECT_EQ(send.out, "Transmission complete.\n");
  // Song 4 is item 3. The expected blocks come from a stored conversion, not from running the
  // converter again.
  const auto expected = ItemBlocks(Bytes(kFixtures + "smf1002-song4.blk"), kAddressSong, 3);
  // Makes sure the fixture was read and really holds the song, so the comparison cannot pass on
  // two empty lists.
  ASSERT_EQ(expected.size(), 14u);
  EXPECT_EQ(ItemBlocks(StopSimulatorAndReadMemory(), kAddressSong, 3), expected);
}

// A memory whose user style 1 takes 990 of the 1000 blocks.
std::string WriteNearlyFullMemory(const std::string& path) {
  // The lists stay all zero, so the 10 free blocks that a refusal case expects follow from the 990
  // records alone.
  std::vector<uint8_t> bytes(kBulkRecordsOffset, 0);
  const uint8_t data[128] = {1, 2, 3};
  for (int i = 0; i < 990; ++i) {
    // Every block is the same, with item 0 and part 0; the tests need them only to take up memory.
    CDataBlock block = BuildDataBlock(kAddressPattern, 0, 0, data, sizeof data);
    bytes.insert(bytes.end(), block.begin(), block.end());
    // Fills the rest of the record with zeros, as the next block has to begin on a record
    // boundary.
    bytes.resize(bytes.size() + kBulkRecordSize - kDataBlockSize, 0);
  }
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  return path;
}

// One command that must be refused, with the memory it meets. The arguments use placeholders
// because the cases are built before a test's sandbox, and so its folder, exists.
struct RefusalCase {
  const char* name;
  // Chooses between the memory with 10 free blocks and an empty one.
  bool nearlyFull;
  std::vector<std::string> args;  // FIXTURES/ and TMP/ stand for the folders
  // Leaves out the leading program name and the last line break, which the test adds; a message of
  // two lines carries the second line's program name itself.
  const char* message;
};

// Shows the case's name in GoogleTest's output in place of the raw bytes of the struct.
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

// Adds WithParamInterface rather than deriving from TestWithParam, because CliDeviceCommands
// already brings the ::testing::Test base and a second one would be ambiguous.
class CliRefusals : public CliDeviceCommands, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(CliRefusals, EndWithTheDialogsMessageAndExitCodeOne) {
  if (GetParam().nearlyFull)
    StartSimulator(WriteNearlyFullMemory(Path("full.blk")));
  else
    StartSimulator();
  // Written for every case, though only the one that sends notes.mid reads it.
  std::ofstream(Path("notes.mid")) << "not a MIDI file\n";
  std::vector<std::string> args;
  // A copy, since the placeholder is replaced in it while the parameter itself is const.
  for (std::string arg : GetParam().args) {
    // 9 is the length of "FIXTURES/" and 4 below that of "TMP/", so "TMP/x.mid" becomes the path
    // of x.mid in the sandbox.
    if (arg.rfind("FIXTURES/", 0) == 0) arg = kFixtures + arg.substr(9);
    if (arg.rfind("TMP/", 0) == 0) arg = Path(arg.substr(4));
    args.push_back(arg);
  }
  CProcessResult result = Cli(args);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, std::string("lumodesk-cli: ") + GetParam().message + "\n");
  // A refused command must not print a success message, or a part of one, before it fails.
  EXPECT_EQ(result.out, "");
}

// With 990 blocks taken, 10 are free: too few for the 14 blocks made of smf1002.mid and for the 37
// of song 1. Clearing all styles without --yes expects "No data to be cleared.", so an empty
// device is noticed before the confirmation is asked for.
INSTANTIATE_TEST_SUITE_P(
    Messages, CliRefusals,
    ::testing::Values(
        RefusalCase{"smfWithNothingToSend", false, {"send-smf", "TMP/notes.mid", "1"}, "No data to be sent."},
        RefusalCase{"emptySongOfABulkFile", false, {"send", "FIXTURES/song1004.blk", "--song", "4"}, "No data to be sent."},
        RefusalCase{"smfLargerThanTheFreeMemory", true, {"send-smf", "FIXTURES/smf1002.mid", "1"},
                    // The MIDI file is small: the song made of it is what does not fit.
                    "File size is too large.\nlumodesk-cli: the song needs 14 blocks; the LUMO8 holds 1000 blocks, 10 of "
                    "them free for song 1"},
        RefusalCase{"bulkSongLargerThanTheFreeMemory", false, {"send", "FIXTURES/song1004.blk", "--song", "2"},
                    "Data size is too large."},
        RefusalCase{"bulkSongLargerThanWhatTheStylesLeave", true, {"send", "FIXTURES/song1004.blk", "--song", "1"},
                    "Data size is too large."},
        RefusalCase{"clearingAnEmptySong", false, {"clear", "song", "5"}, "No data to be cleared."},
        RefusalCase{"clearingAllOfNoStyles", false, {"clear", "all-styles"}, "No data to be cleared."},
        RefusalCase{"convertingAnEmptySong", false, {"convert", "5", "TMP/x.mid"}, "No data to be converted."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CliDeviceCommands, EveryDeviceCommandWithoutAStoredPortSaysItCannotFindTheDevice) {
  // A simulator is running, so the failure can only come from the missing port choice, not from a
  // missing device.
  StartSimulator();
  const std::vector<std::vector<std::string>> commands = {
      {"status"},
      {"clear", "song", "1"},
      {"save", Path("a.blk")},
      {"send", kFixtures + "song1004.blk"},
      {"convert", "1", Path("a.mid")},
      {"send-smf", kFixtures + "smf1002.mid", "1"},
  };
  // The commands are given without --yes, so the whole-file send also shows that the port is
  // looked for before the confirmation.
  for (const auto& command : commands) {
    CProcessResult result = Cli(command, false);
    EXPECT_EQ(result.exitCode, 1) << command[0];
    EXPECT_EQ(result.err, kNoDevice) << command[0];
  }
  // The save has to fail before it creates its file, or an empty backup would be left behind.
  EXPECT_FALSE(fs::exists(Path("a.blk")));
}

// Clearing one song takes no --yes, unlike clearing all styles.
TEST_F(CliDeviceCommands, ClearingASongEmptiesItOnTheDevice) {
  StartSimulator(kFixtures + "song1004.blk");
  CProcessResult clear = Cli({"clear", "song", "1"});
  ASSERT_EQ(clear.exitCode, 0) << clear.err;
  EXPECT_EQ(clear.out, "Song 1 has been cleared.\n");
  EXPECT_TRUE(ItemBlocks(StopSimulatorAndReadMemory(), kAddressSong, 0).empty());
}

TEST_F(CliDeviceCommands, ClearingAllStylesNeedsAConfirmation) {
  StartSimulator(kFixtures + "song1004.blk");
  CProcessResult refused = Cli({"clear", "all-styles"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.err, "lumodesk-cli: Not confirmed; nothing was changed. Add --yes to confirm.\n");
  // The same simulator is still running, so the confirmed command meets the memory that the
  // refused one left.
  CProcessResult cleared = Cli({"--yes", "clear", "all-styles"});
  ASSERT_EQ(cleared.exitCode, 0) << cleared.err;
  EXPECT_EQ(cleared.out, "Every user style has been cleared.\n");
  const std::vector<uint8_t> memory = StopSimulatorAndReadMemory();
  // Style 40 is one that the fixture fills, so its empty slot shows that the clear took effect.
  EXPECT_TRUE(ItemBlocks(memory, kAddressPattern, 39).empty());
  // The song's 37 blocks must survive, which shows that only styles were cleared.
  EXPECT_EQ(ItemBlocks(memory, kAddressSong, 0).size(), 37u);
}

TEST_F(CliDeviceCommands, DetectFindsTheSimulatorAndStoresItOnlyWhenConfirmed) {
  StartSimulator();
  CProcessResult look = Cli({"detect"}, false);
  ASSERT_EQ(look.exitCode, 0) << look.err;
  EXPECT_EQ(look.out, "MIDI IN Port: " + kPortName + "\nMIDI OUT Port: " + kPortName + "\n");
  // Looking alone must not store anything: a command without port options still finds no device.
  EXPECT_EQ(Cli({"status"}, false).err, kNoDevice);

  CProcessResult stored = Cli({"--yes", "detect"}, false);
  ASSERT_EQ(stored.exitCode, 0) << stored.err;
  EXPECT_EQ(stored.out, "MIDI IN Port: " + kPortName + "\nMIDI OUT Port: " + kPortName +
                            "\nThe ports have been stored in " + Path("lumodesk.ini") + ".\n");
  // Runs without port options, so it can succeed only with the ports that detect has just stored.
  CProcessResult status = Cli({"status"}, false);
  EXPECT_EQ(status.exitCode, 0) << status.err;
}

TEST_F(CliDeviceCommands, PortOptionsOverrideTheStoredChoiceForOneRunOnly) {
  StartSimulator();
  ASSERT_EQ(Cli({"setup", "--port", kPortName}, false).exitCode, 0);
  // The settings as setup left them; the later comparisons show that neither a one-run option nor
  // a refused setup rewrites the file.
  const std::vector<uint8_t> stored = Bytes(Path("lumodesk.ini"));
  // The option wins even when it names a port that does not exist; there is no falling back to the
  // stored one.
  EXPECT_EQ(Cli({"status", "--port", "Elsewhere"}, false).err, kNoDevice);
  // One wrong direction is enough to fail, although the input port is right.
  EXPECT_EQ(Cli({"--in", kPortName, "--out", "Elsewhere", "status"}, false).err, kNoDevice);
  CProcessResult status = Cli({"status"}, false);
  EXPECT_EQ(status.exitCode, 0) << status.err;
  EXPECT_EQ(Bytes(Path("lumodesk.ini")), stored);

  // Unlike the options of a single run, setup checks the name against the existing ports and names
  // the one it cannot find.
  CProcessResult unknown = Cli({"setup", "--in", "Elsewhere"}, false);
  EXPECT_EQ(unknown.exitCode, 1);
  EXPECT_EQ(unknown.err, "lumodesk-cli: There is no MIDI IN port named \"Elsewhere\".\n");
  EXPECT_EQ(Bytes(Path("lumodesk.ini")), stored);
}

// No simulator is started here, so the search has nothing that could answer.
TEST_F(CliDeviceCommands, DetectWithoutADeviceSaysSo) {
  CProcessResult look = Cli({"detect"}, false);
  EXPECT_EQ(look.exitCode, 1);
  EXPECT_EQ(look.err, "lumodesk-cli: No LUMO8 answered on any MIDI port.\n");
}

// Checks both directions through one settings file. The command line writes it and CLumo8App reads
// it at StartUp; then ShutDown writes it and the command line, as a separate process, reads it.
TEST_F(CliDeviceCommands, SetupIsWhatTheProgramReadsAtItsNextStartAndTheReverse) {
  StartSimulator();
  CProcessResult setup = Cli({"setup", "--port", kPortName}, false);
  ASSERT_EQ(setup.exitCode, 0) << setup.err;
  EXPECT_EQ(setup.out, "MIDI IN Port: " + kPortName + "\nMIDI OUT Port: " + kPortName + "\n");

  // The desktop program's start-up, in this process, over the same settings and ports.
  sandbox.ExportEnvironment();
  // Stands in for the port library, with a load that reports success so that StartUp can get
  // through.
  class CNoLibrary : public IPortLibrary {
   public:
    int LoadPortLibrary() override { return 1; }
    void UnloadPortLibrary() override {}
  } library;
  CAppState state;
  CSettingsFile settings;
  CLumo8App app(state, library, settings);
  CSystemPortList ports;
  ASSERT_TRUE(app.StartUp(ports));
  EXPECT_EQ(state.PortSelection.inName, kPortName);
  EXPECT_EQ(state.PortSelection.outName, kPortName);
  // An index of 0 or more means that the stored name was matched to a port that exists now, not
  // merely copied.
  EXPECT_GE(state.PortSelection.inIndex, 0);

  // And what it stores at its end is what the command line uses next.
  state.PortSelection = {"", -1, "", -1};
  // A device that does nothing, because ShutDown needs one to talk to and this test is about the
  // settings only.
  class CNoDevice : public IDeviceOperations {
   public:
    int ConnectDevice() override { return 0; }
    int LeaveBulkMode() override { return 0; }
    void ExitBulkMode() override {}
    int RequestSongList(SongTable&) override { return 0; }
    int RequestPatternList(PatternTable&) override { return 0; }
    void ClearSong(int32_t) override {}
    void ClearUserStyle(int32_t) override {}
    int SaveBulkFile(const std::string&) override { return 0; }
    int CheckBulkFile(const std::string&) override { return 0; }
    int ReadBulkFileLists(const std::string&) override { return 0; }
    int SendBulkFile(const std::string&) override { return 0; }
    int CheckBulkFileForSend(const std::string&) override { return 0; }
    int SendBulkItem(const std::string&, EItemKind, int32_t, int32_t) override { return 0; }
    int ReceiveAndConvertSong(const std::string&, int32_t) override { return 0; }
    int ReadBackSong(int32_t, std::vector<std::vector<uint8_t>>&) override { return 0; }
    std::unique_ptr<IEncodedSong> EncodeSmfFile(const std::string&) override { return nullptr; }
    int SendSysEx(std::span<const uint8_t>) override { return 1; }
    void DelayMs(uint32_t) override {}
  } device;
  // Has to run before the next command, since the emptied selection reaches the settings file
  // here.
  ASSERT_EQ(app.ShutDown(device), 1);
  EXPECT_EQ(Cli({"status"}, false).err, kNoDevice);

  // A second start over the same state, now reading the empty selection that was just stored.
  CLumo8App again(state, library, settings);
  ASSERT_TRUE(again.StartUp(ports));
  // Set after StartUp, which loads the stored selection into the state and would replace names set
  // earlier.
  state.PortSelection.inName = state.PortSelection.outName = kPortName;
  ASSERT_EQ(again.ShutDown(device), 1);
  CProcessResult status = Cli({"status"}, false);
  EXPECT_EQ(status.exitCode, 0) << status.err;
  CProcessResult listed = Cli({"ports"}, false);
  // The listing has to carry the "*  " mark as well as the port's name, so the stored choice shows
  // in it.
  EXPECT_NE(listed.out.find("*  "), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find(kPortName), std::string::npos) << listed.out;
}

// A port's name comes from outside (a driver, another program's socket): the terminal must never
// receive its control characters. And a line break cannot be stored as a port name at all.
TEST_F(CliDeviceCommands, PortNamesArePrintedWithoutControlCharactersAndLineBreaksAreRefused) {
  // Holds terminal control sequences: ESC ] 0 ; up to BEL sets a window title, and ESC [2J clears
  // the screen.
  const std::string hostile = "\x1b]0;owned\x07LUMO8\x1b[2J";
  // Each control character becomes one question mark, three in all, and the printable rest of the
  // sequences stays.
  const std::string shown = "?]0;owned?LUMO8?[2J";
  // Called on the sandbox directly, as StartSimulator would use the ordinary port name.
  ASSERT_TRUE(sandbox.StartSimulatorSavingMemory(hostile, {}));
  CProcessResult listed = Cli({"ports"}, false);
  ASSERT_EQ(listed.exitCode, 0) << listed.err;
  EXPECT_EQ(listed.out.find('\x1b'), std::string::npos) << listed.out;
  EXPECT_EQ(listed.out.find('\x07'), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find(shown), std::string::npos) << listed.out;

  CProcessResult setup = Cli({"setup", "--port", hostile}, false);
  ASSERT_EQ(setup.exitCode, 0) << setup.err;
  EXPECT_EQ(setup.out, "MIDI IN Port: " + shown + "\nMIDI OUT Port: " + shown + "\n");
  // The name in an error message comes from the command line rather than the port list, and has to
  // be cleaned in the same way.
  CProcessResult unknown = Cli({"setup", "--in", hostile + "x"}, false);
  EXPECT_EQ(unknown.exitCode, 1);
  EXPECT_EQ(unknown.err, "lumodesk-cli: There is no MIDI IN port named \"" + shown + "x\".\n");
  // The name is stored as it is, so the port is found again.
  EXPECT_EQ(Cli({"status"}, false).exitCode, 0);

  // Taken after the successful setup, so the refusals below are compared with a file that already
  // holds a stored name.
  const std::vector<uint8_t> stored = Bytes(Path("lumodesk.ini"));
  // Tries both line break characters, one inside a name and one at its end. In a settings file of
  // lines, the first would let the rest of the name stand as a section heading of its own.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"setup", "--port", "LUMO8\n[MidiDevice]"},
        std::vector<std::string>{"setup", "--in", hostile, "--out", "LUMO8\r"}}) {
    CProcessResult refused = Cli(arguments, false);
    // Exit code 2 sets an argument that is not acceptable apart from the 1 given for a port that
    // was not found.
    EXPECT_EQ(refused.exitCode, 2) << arguments.back();
    EXPECT_NE(refused.err.find("a port name cannot hold a line break"), std::string::npos) << refused.err;
    EXPECT_EQ(refused.err.find('\x1b'), std::string::npos);
    // Checked after each refusal: in the second case the input name is valid, and it must not be
    // stored when the output name is refused.
    EXPECT_EQ(Bytes(Path("lumodesk.ini")), stored);
  }
}

}  // namespace
