// The device link over the real port library and a lumo8-sim process, on the real clock.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ChildProcess.h"
#include "DataBlock.h"
#include "Lumo8Link.h"
#include "MessageTexts.h"
#include "ListEntry.h"
#include "Lumo8Memory.h"
#include "MidiPortCaps.h"
#include "MidiPortLibrary.h"
#include "PlatformFile.h"
#include "ReadBulkFileLists.h"
#include "RecordingFrontEnd.h"
#include "SaveBulkFile.h"
#include "SendBulkFile.h"
#include "SimulatorSandbox.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Song 4 (entry 3) of 3 blocks and user style 6 (entry 5) of 2 blocks: small, so the wire is quick.
sim::CLumo8Memory SmallMemory() {
  sim::CLumo8Memory memory;
  sim::CBlockData data{};
  for (uint8_t part = 0; part < 3; ++part) {
    // Each block gets its own fill byte, 0x10 to 0x12 for the song and 0x30 to 0x31 for the style,
    // so a swapped or repeated block shows in a comparison.
    data.fill(static_cast<uint8_t>(0x10 + part));
    // The song's blocks are numbered 0, 1 and 0x7F: the last one does not carry its running number
    // 2. The style's two are plainly 0 and 1.
    memory.AppendBlock({sim::EItemKind::Song, 3}, sim::MakeBlock(0x01, 3, part == 2 ? 0x7F : part, data));
  }
  for (uint8_t part = 0; part < 2; ++part) {
    data.fill(static_cast<uint8_t>(0x30 + part));
    memory.AppendBlock({sim::EItemKind::Style, 5}, sim::MakeBlock(0x02, 5, part, data));
  }
  return memory;
}

Bytes Contents(const std::string& path) {
  Bytes bytes;
  ReadWholeFile(path, bytes);
  return bytes;
}

void WriteFile(const std::string& path, const Bytes& bytes) {
  // Binary mode keeps the bytes untranslated, and the stream closes on return, so a simulator
  // started next reads the whole file.
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The link runs inside the test process and talks to a simulator in another process. A test calls
// StartDevice, connects, works, leaves bulk mode and then calls StopDevice, because the device's
// memory and counters can be read only after that.
class DeviceLinkEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sandbox_.Create("lumo-e2e"));
    // The port library is loaded into this process, so the sandbox's settings must be in this
    // process's own environment, and before the loading.
    sandbox_.ExportEnvironment();
    ASSERT_EQ(link_.LoadPortLibrary(), 1) << PortLibraryPath();
  }
  void TearDown() override {
    link_.UnloadPortLibrary();
    link_.SetPorts(-1, -1);
  }

  std::string Path(const std::string& name) const { return sandbox_.Path(name); }

  // Starts a simulator named "LUMO8" with memory (none: empty) and the given faults, and chooses
  // its ports by name. It writes its memory and counters to device.blk and stats.json at Stop.
  void StartDevice(const sim::CLumo8Memory* memory, const std::vector<std::string>& faults = {}) {
    std::vector<std::string> args = {"--save-memory", Path("device.blk"), "--stats", Path("stats.json")};
    if (memory) {
      WriteFile(Path("start.blk"), memory->SaveBulkFile());
      args.insert(args.end(), {"--memory", Path("start.blk")});
    }
    for (const std::string& fault : faults) args.insert(args.end(), {"--fault", fault});
    ASSERT_TRUE(sandbox_.StartSimulator("LUMO8", args));
    // The ports are looked up anew after each start, since the simulator has to be running to
    // offer them and their numbers need not stay the same.
    link_.SetPorts(FindPort(&GetMidiInCaps, CountMidiInPorts()), FindPort(&GetMidiOutCaps, CountMidiOutPorts()));
    // FindPort gives -1 when no port has the name; checking here keeps that apart from a failure
    // to connect.
    ASSERT_NE(link_.Ports().inDevice, -1);
    ASSERT_NE(link_.Ports().outDevice, -1);
  }

  // Stops the simulator; its memory as it saved it.
  sim::CLumo8Memory StopDevice() {
    // The simulator writes device.blk as it stops, so the file is read after this line. The checks
    // are EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    EXPECT_EQ(sandbox_.StopSimulator(), 0);
    sim::CLumo8Memory memory;
    sim::CMemoryLoadReport report;
    EXPECT_TRUE(memory.LoadBulkFile(Contents(Path("device.blk")), report));
    return memory;
  }

  // The simulator's counters say nothing went wrong on the wire.
  void ExpectCleanWire() {
    // Call this after StopDevice, which makes the simulator write stats.json.
    const Bytes json = Contents(Path("stats.json"));
    const std::string stats(json.begin(), json.end());
    for (const char* counter : {"checksum_errors", "overruns", "memory_full_drops", "unexpected_messages"}) {
      // The search text includes the space after the colon and the comma after the zero, so it
      // depends on how the simulator lays out its JSON: a counter moved to the end of its object,
      // without a comma, would fail here.
      EXPECT_NE(stats.find("\"" + std::string(counter) + "\": 0,"), std::string::npos) << counter << " in " << stats;
    }
  }

  // Serves inputs and outputs alike through the function passed in. A device whose capabilities
  // cannot be read (a result other than 0) is passed over, and the first exact name match wins.
  static int32_t FindPort(int32_t (*caps)(CMidiPortCaps&, int32_t), int32_t count) {
    for (int32_t device = 0; device < count; ++device) {
      CMidiPortCaps found;
      if (caps(found, device) == 0 && found.productName == "LUMO8") return device;
    }
    return -1;
  }

  CSimulatorSandbox sandbox_;
  CRecordingFrontEnd user_;
  // Built from user_, so it must stay declared after it: members are constructed in the order of
  // declaration and destroyed in reverse.
  CLumo8Link link_{user_};
};

TEST_F(DeviceLinkEndToEnd, ConnectsReadsBothListsAndLeaves) {
  const sim::CLumo8Memory memory = SmallMemory();
  StartDevice(&memory);
  CSongListArea songs;
  CPatternListArea patterns;
  ASSERT_EQ(link_.ConnectDevice(), 1);
  ASSERT_EQ(link_.RequestSongList(songs), 1);
  ASSERT_EQ(link_.RequestPatternList(patterns), 1);
  EXPECT_EQ(link_.LeaveBulkMode(), 1);
  EXPECT_TRUE(user_.messages.empty());
  const auto songList = memory.SongList();
  const auto styleList = memory.StyleList();
  EXPECT_TRUE(std::equal(songList.begin(), songList.end(), songs.begin()));
  EXPECT_TRUE(std::equal(styleList.begin(), styleList.end(), patterns.begin()));
  EXPECT_EQ(ListEntry::At(songs.data(), 3).Size(), 3);
  StopDevice();
  ExpectCleanWire();
}

TEST_F(DeviceLinkEndToEnd, ClearsOneSongAndEveryUserStyle) {
  const sim::CLumo8Memory memory = SmallMemory();
  StartDevice(&memory);
  CSongListArea songs;
  CPatternListArea patterns;
  ASSERT_EQ(link_.ConnectDevice(), 1);
  // Entries count from 0, so 3 is song 4. The clear calls are not checked themselves; the lists
  // requested after them show whether they worked.
  link_.ClearSong(3);
  ASSERT_EQ(link_.RequestSongList(songs), 1);
  // Only entry 5 holds a style, so the other 63 calls also show that clearing an empty place does
  // no harm.
  for (int pattern = 0; pattern < 64; ++pattern) link_.ClearUserStyle(pattern);
  ASSERT_EQ(link_.RequestPatternList(patterns), 1);
  EXPECT_EQ(link_.LeaveBulkMode(), 1);
  EXPECT_EQ(songs, CSongListArea{});
  EXPECT_EQ(patterns, CPatternListArea{});
  EXPECT_EQ(StopDevice().UsedBlocks(), 0);
}

TEST_F(DeviceLinkEndToEnd, SavedBackupEqualsTheDevicesOwnImageAndRestoresAnEmptyDevice) {
  const sim::CLumo8Memory memory = SmallMemory();
  StartDevice(&memory);
  CSongListArea songs;
  CPatternListArea patterns;
  ASSERT_EQ(link_.ConnectDevice(), 1);
  ASSERT_EQ(link_.SaveBulkFile(Path("BACKUP.BLK"), songs, patterns), 1);
  EXPECT_EQ(link_.LeaveBulkMode(), 1);
  StopDevice();
  // Read before the second device starts, because that one saves its memory over the same
  // device.blk.
  const Bytes backup = Contents(Path("BACKUP.BLK"));
  EXPECT_EQ(backup, Contents(Path("device.blk")));
  // The 5 is the song's three blocks and the style's two; in all 1376 + 208 * 8 = 3040 bytes.
  EXPECT_EQ(backup.size(), 1376u + 208u * (5 + 3));

  // An empty device, so an equal image at the end can only come from the file sent.
  StartDevice(nullptr);
  ASSERT_EQ(link_.ConnectDevice(), 1);
  ASSERT_EQ(link_.SendBulkFile(Path("BACKUP.BLK")), 1);
  EXPECT_EQ(link_.LeaveBulkMode(), 1);
  EXPECT_EQ(StopDevice().SaveBulkFile(), backup);
  ExpectCleanWire();
  EXPECT_TRUE(user_.messages.empty());
}

TEST_F(DeviceLinkEndToEnd, OneSongAndOnePatternGoToOtherPlaces) {
  const sim::CLumo8Memory source = SmallMemory();
  WriteFile(Path("SOURCE.BLK"), source.SaveBulkFile());
  CSongListArea fileSongs;
  CPatternListArea filePatterns;
  // SendBulkItem takes the file's lists as arguments, so they are read from the file first.
  ASSERT_EQ(ReadBulkFileLists(user_, Path("SOURCE.BLK"), fileSongs, filePatterns), 1);

  StartDevice(nullptr);
  ASSERT_EQ(link_.ConnectDevice(), 1);
  ASSERT_EQ(link_.SendBulkItem(Path("SOURCE.BLK"), EItemKind::Song, 3, 7, fileSongs, filePatterns), 1);
  ASSERT_EQ(link_.SendBulkItem(Path("SOURCE.BLK"), EItemKind::Style, 5, 60, fileSongs, filePatterns), 1);
  EXPECT_EQ(link_.LeaveBulkMode(), 1);
  const sim::CLumo8Memory target = StopDevice();
  ExpectCleanWire();

  // Takes the blocks by value and readdresses that copy, so the source memory stays as it was for
  // the next comparison.
  const auto moved = [](std::vector<sim::CBlock> blocks, uint8_t to) {
    for (auto& block : blocks) ReaddressBlock(block.data(), to);
    return blocks;
  };
  EXPECT_EQ(target.Blocks({sim::EItemKind::Song, 7}), moved(source.Blocks({sim::EItemKind::Song, 3}), 7));
  EXPECT_EQ(target.Blocks({sim::EItemKind::Style, 60}), moved(source.Blocks({sim::EItemKind::Style, 5}), 60));
  // Three song blocks and two style blocks: nothing else was written beside the two items.
  EXPECT_EQ(target.UsedBlocks(), 5);
}

TEST_F(DeviceLinkEndToEnd, ConvertedSongEqualsTheOfflineConversionOfTheBackup) {
  const sim::CLumo8Memory memory = SmallMemory();
  StartDevice(&memory);
  CSongListArea songs;
  CPatternListArea patterns;
  ASSERT_EQ(link_.ConnectDevice(), 1);
  ASSERT_EQ(link_.SaveBulkFile(Path("BACKUP.BLK"), songs, patterns), 1);
  ASSERT_EQ(link_.ReceiveAndConvertSong(Path("SONG4.MID"), 3, songs, 1), 1);
  EXPECT_EQ(link_.LeaveBulkMode(), 1);
  StopDevice();
  // The command line counts songs from 1, so its 4 is the entry 3 received above. The settings
  // path points into the sandbox, which keeps the settings of whoever runs the test out of the
  // result.
  const CProcessResult offline = RunProcess(std::string(LUMO_BIN_DIR) + "/lumodesk-cli",
                                            {"blk2smf", Path("BACKUP.BLK"), "4", Path("OFFLINE.MID"), "--kq-header"},
                                            {{"LUMODESK_SETTINGS", Path("lumodesk.ini")}});
  ASSERT_EQ(offline.exitCode, 0) << offline.err;
  const Bytes converted = Contents(Path("SONG4.MID"));
  // Two empty results would compare equal, so this has to be checked as well.
  EXPECT_FALSE(converted.empty());
  EXPECT_EQ(converted, Contents(Path("OFFLINE.MID")));
}

// One row per fault: name ends the test's name, fault is the value for --fault, and message is the
// one text the user must see.
struct FaultCase {
  const char* name;
  const char* fault;
  const char* message;
};

class DeviceLinkFaults : public DeviceLinkEndToEnd, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(DeviceLinkFaults, ConnectingToAnUnwellDeviceTellsWhy) {
  StartDevice(nullptr, {GetParam().fault});
  EXPECT_EQ(link_.ConnectDevice(), 0);
  // Compares the whole list, so a second message after the right one fails too.
  EXPECT_EQ(user_.messages, std::vector<std::string>{GetParam().message});
}

// gtest allows no hyphens in test names, which is why a case has a name beside its fault:
// NoBulkMode for no-bulk-mode.
INSTANTIATE_TEST_SUITE_P(Faults, DeviceLinkFaults,
                         ::testing::Values(FaultCase{"Silent", "silent", kMessageNoIdentityReply},
                                           FaultCase{"NoBulkMode", "no-bulk-mode", kMessageModeRefusesTransfer}),
                         [](const auto& info) { return std::string(info.param.name); });

// Clock and sensing bytes inside the replies and channel messages before them: the library passes
// on only the System Exclusive bytes, and the ring drops the realtime ones.
TEST_F(DeviceLinkEndToEnd, NoisyDeviceStillConnectsAndListsItsMemory) {
  const sim::CLumo8Memory memory = SmallMemory();
  StartDevice(&memory, {"noise"});
  CSongListArea songs;
  CPatternListArea patterns;
  ASSERT_EQ(link_.ConnectDevice(), 1);
  EXPECT_EQ(link_.RequestSongList(songs), 1);
  EXPECT_EQ(link_.RequestPatternList(patterns), 1);
  EXPECT_EQ(link_.LeaveBulkMode(), 1);
  EXPECT_TRUE(user_.messages.empty());
  const auto songList = memory.SongList();
  EXPECT_TRUE(std::equal(songList.begin(), songList.end(), songs.begin()));
}

TEST_F(DeviceLinkEndToEnd, DumpThatBreaksOffLeavesNoFileAndTheEarlierOnesAsTheyWere) {
  const sim::CLumo8Memory memory = SmallMemory();
  // With this fault connecting and leaving still work; it is the dumps in between that fail.
  StartDevice(&memory, {"drop-after:2"});
  WriteFile(Path("OLD.BLK"), {'o', 'l', 'd'});
  WriteFile(Path("OLD.MID"), {'o', 'l', 'd'});
  CSongListArea songs;
  CPatternListArea patterns;
  ASSERT_EQ(link_.ConnectDevice(), 1);
  EXPECT_EQ(link_.SaveBulkFile(Path("NEW.BLK"), songs, patterns), 0);
  EXPECT_EQ(link_.SaveBulkFile(Path("OLD.BLK"), songs, patterns), 0);
  EXPECT_EQ(link_.ReceiveAndConvertSong(Path("OLD.MID"), 3, songs, 0), 0);
  EXPECT_EQ(link_.LeaveBulkMode(), 1);
  // One message for each of the three failed transfers, none for connecting or leaving.
  EXPECT_EQ(user_.messages, std::vector<std::string>(3, kMessageBulkNotReceived));
  EXPECT_FALSE(FileExists(Path("NEW.BLK")));
  EXPECT_EQ(Contents(Path("OLD.BLK")), (Bytes{'o', 'l', 'd'}));
  EXPECT_EQ(Contents(Path("OLD.MID")), (Bytes{'o', 'l', 'd'}));
  // Counts what lies directly in the folder, so a temporary file left by a broken transfer would
  // show. This must happen while the simulator runs: stopping it adds device.blk and stats.json.
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(sandbox_.Folder())) ++files;
  EXPECT_EQ(files, 3u + 1);  // the two old files, start.blk and the socket folder
}

}  // namespace
