// The command roads over the real device link, with the simulated LUMO8 on the far end of a fake
// port library, all on a fake clock.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "AppDoubles.h"
#include "BulkFileBytes.h"
#include "BulkItemSendDlg.h"
#include "ControlPanelDlg.h"
#include "ConvertSelectDlg.h"
#include "DataBlock.h"
#include "DeviceLink.h"
#include "LinkTestRig.h"
#include "Lumo8Device.h"
#include "MainCommands.h"
#include "SmfSendDlg.h"
#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;
// Ends in a slash, so a fixture's file name is simply appended.
const std::string kFixtures = std::string(LUMO_FIXTURES_DIR) + "/app/";

// Joins the simulated device to the link rig: bytes sent by the application go to Receive, and
// AdvanceTo moves the device's clock on and returns what it has to say. The device is public so
// that tests can fill and inspect its memory without going over the link.
class CSimulatedCable : public linktest::IFakeDevice {
 public:
  void Receive(const linktest::Bytes& bytes, uint32_t nowMs) override { device.Receive(bytes, nowMs); }
  linktest::Bytes AdvanceTo(uint32_t nowMs) override { return device.AdvanceTo(nowMs); }
  sim::CLumo8Device device;
};

// Wires the whole chain from the menu commands down to the simulated device. A test scripts the
// front end's answers, runs one command to its end, then compares the log and the device's memory.
class RoadsOnTheSimulatedDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.Made());
    ASSERT_EQ(rig.Attach(link.Link()), 1);
    // Both names come with index 0, so the commands have a chosen port on each side. A test that
    // wants none resets the selection.
    state.PortSelection = {"LUMO8", 0, "LUMO8", 0};
  }
  void TearDown() override { link.Link().UnloadPortLibrary(); }

  // Puts a file straight into the device's memory, so the device's transfer counters stay at 0. A
  // failed assertion here ends only this helper, not the calling test.
  void LoadMemory(const std::string& path) {
    sim::CMemoryLoadReport report;
    ASSERT_TRUE(cable.device.Memory().LoadBulkFile(Bytes(path), report));
  }
  std::string Path(const std::string& name) const { return folder.Path(name); }
  // Songs are counted from 0 here and from 1 in the lists: SongBlocks(6) is the song shown as
  // "song07".
  const std::vector<sim::CBlock>& SongBlocks(int song) {
    return cable.device.Memory().Blocks({sim::EItemKind::Song, song});
  }

  // The order of these members matters: each is built from ones above it, and they are destroyed
  // in reverse, so the link goes before the state, front end and rig it works with.
  CSimulatedCable cable;
  linktest::CLinkRig rig{&cable};
  CTempFolder folder{"lumo-roads"};
  CAppState state;
  Log log;
  CScriptedFrontEnd frontEnd{log};
  CDeviceLink link{state, frontEnd};
  CFakePortList ports;
  CMainCommands commands{state, link, frontEnd, ports};
};

TEST_F(RoadsOnTheSimulatedDevice, LumoControlListsTheDeviceAndClearsASong) {
  LoadMemory(kFixtures + "song1004.blk");
  std::string firstLine;
  int32_t freeBefore = 0;
  // Runs while the command has the panel open. The values are copied out because the panel is gone
  // once OnLumoControl returns.
  frontEnd.controlPanel = [&](CControlPanelDlg& panel) {
    firstLine = panel.List().Lines()[0];
    freeBefore = panel.FreeMemory();
    panel.ClearOne();
  };
  commands.OnLumoControl();
  EXPECT_EQ(log, (Log{"dialog:control panel", "question:Clear song 1 from the LUMO8? yes"}));
  EXPECT_EQ(firstLine, "song01              3.7%");
  // The song takes 37 blocks and an empty memory has 996 free: 996 - 37 = 959, and 37 / 996 gives
  // the 3.7% in the list.
  EXPECT_EQ(freeBefore, 959);
  EXPECT_TRUE(SongBlocks(0).empty());
  EXPECT_EQ(ComputeFreeMemory(state), 996);
  EXPECT_FALSE(cable.device.InBulkMode());
  // The command closes both ports when it is done, so neither may be left open.
  EXPECT_FALSE(rig.ports.inOpen || rig.ports.outOpen);
}

TEST_F(RoadsOnTheSimulatedDevice, SaveThenSendAllRestoresTheMemoryOfAnEmptiedDevice) {
  LoadMemory(kFixtures + "song1004.blk");
  // The image is taken from the device before the save, so the restored memory is compared with
  // what was there and not with the file under test.
  const std::vector<uint8_t> original = cable.device.Memory().SaveBulkFile();
  frontEnd.files[FilePurpose::BulkFileToSave] = Path("backup.BLK");
  commands.OnSaveLumoData();
  // The second half sends this file back, so the test stops here if the save did not finish.
  ASSERT_EQ(log.back(), "done:bulk saved " + Path("backup.BLK"));

  // Emptied so that whatever is found afterwards can only have come over the link.
  cable.device.Memory().Clear();
  log.clear();
  frontEnd.files[FilePurpose::BulkFileToSend] = Path("backup.BLK");
  frontEnd.sendChoice = SendChoice::AllData;
  frontEnd.replaceWarning = true;
  commands.OnSendLumoData();
  EXPECT_EQ(log, (Log{"file:open bulk " + Path("backup.BLK"), "dialog:send choice", "dialog:replace warning go on",
                      "ready:send start", "done:send complete"}));
  // The restored image is compared with the original as adjusted by WithSentStyleNames, because
  // style names do not come back byte for byte.
  EXPECT_EQ(cable.device.Memory().SaveBulkFile(), WithSentStyleNames(original));
  EXPECT_EQ(cable.device.Stats().overruns, 0u);
}

// The window shows the message alone; the device keeps what it held.
TEST_F(RoadsOnTheSimulatedDevice, SendAllOfAWrongOrDamagedFileShowsTheMessageAndLeavesTheDeviceAlone) {
  // Holds another song than the files being sent, so even a partial transfer would change the
  // image compared at the end.
  LoadMemory(kFixtures + "smf1002-song4.blk");
  const std::vector<uint8_t> before = cable.device.Memory().SaveBulkFile();
  frontEnd.sendChoice = SendChoice::AllData;
  frontEnd.replaceWarning = true;

  // A MIDI file is no bulk file: refused before anything is asked.
  const std::string midi = kFixtures + "smf1002.mid";
  frontEnd.files[FilePurpose::BulkFileToSend] = midi;
  commands.OnSendLumoData();
  EXPECT_EQ(log, (Log{"file:open bulk " + midi, "message:An error found in the bulk file."}));

  // This one holds the device's blocks, but also records that are none and lists that count
  // blocks it does not hold: refused before the preamble would erase the device, and before the
  // user is asked to let it.
  const std::string damaged = kFixtures + "song1004.blk";
  log.clear();
  frontEnd.files[FilePurpose::BulkFileToSend] = damaged;
  commands.OnSendLumoData();
  EXPECT_EQ(log, (Log{"file:open bulk " + damaged, "dialog:send choice", "message:An error found in the bulk file."}));
  EXPECT_EQ(cable.device.Memory().SaveBulkFile(), before);
  // The memory was filled without the link, so a single block sent by either attempt would make
  // this count nonzero.
  EXPECT_EQ(cable.device.Stats().blocksIn, 0u);
  EXPECT_FALSE(cable.device.InBulkMode());
}

TEST_F(RoadsOnTheSimulatedDevice, OneSongOfABulkFileGoesIntoAnotherSlot) {
  // Sending all data from this same file is refused, but a single song can still be taken from it.
  frontEnd.files[FilePurpose::BulkFileToSend] = kFixtures + "song1004.blk";
  frontEnd.sendChoice = SendChoice::OneSong;
  frontEnd.songSend = [](CSongSendDlg& dialog) {
    dialog.SelectDestination(6);
    EXPECT_TRUE(dialog.Send());
    EXPECT_EQ(dialog.DestinationList().Lines()[6], "song07              3.7%");
  };
  commands.OnSendLumoData();
  EXPECT_EQ(SongBlocks(6).size(), 37u);
  EXPECT_TRUE(SongBlocks(0).empty());
}

TEST_F(RoadsOnTheSimulatedDevice, ConvertWritesTheSongAsAStandardMidiFile) {
  LoadMemory(kFixtures + "song1004.blk");
  // Converts whatever the dialog has selected on opening, which must be the one song in the
  // device.
  frontEnd.convertSelect = [](CConvertSelectDlg& dialog) { return dialog.Convert(); };
  frontEnd.kqHeader = KqHeaderChoice::DontAdd;
  frontEnd.files[FilePurpose::SmfToWrite] = Path("song.mid");
  commands.OnConvertToSmf();
  // The header question and the file name come before the device is asked for data, so the user
  // can still back out without a transfer.
  EXPECT_EQ(log, (Log{"dialog:convert select", "dialog:kq header", "file:save smf " + Path("song.mid"),
                      "ready:receive start", "done:smf created " + Path("song.mid")}));
  EXPECT_EQ(Bytes(Path("song.mid")), Bytes(kFixtures + "song1004.mid"));
}

TEST_F(RoadsOnTheSimulatedDevice, SendSmfLeavesTheEncodedBlocksInTheChosenSong) {
  frontEnd.files[FilePurpose::SmfToSend] = kFixtures + "smf1002.mid";
  frontEnd.smfSend = [](CSmfSendDlg& dialog) {
    EXPECT_EQ(dialog.FileSizeText(), "File Size 1.4%");
    dialog.SelectSong(3);
    EXPECT_TRUE(dialog.SendSmfSong());
    // Cuts off the 18 characters that hold the name, leaving the six-character size column.
    EXPECT_EQ(dialog.List().Lines()[3].substr(18), "  1.4%");
  };
  commands.OnSendSmf();
  std::vector<std::vector<uint8_t>> expected;
  const std::vector<uint8_t> file = Bytes(kFixtures + "smf1002-song4.blk");
  // Takes the data block at the start of each bulk record and skips the rest of the record. The
  // bound keeps a cut-off last record from being read past the end of the file.
  for (size_t at = kBulkRecordsOffset; at + kDataBlockSize <= file.size(); at += kBulkRecordSize)
    expected.emplace_back(file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at + kDataBlockSize));
  std::vector<std::vector<uint8_t>> stored;
  for (const sim::CBlock& block : SongBlocks(3)) stored.emplace_back(block.begin(), block.end());
  EXPECT_EQ(stored, expected);
}

// The encoder tells no one; the link that owns the front end says why the file gave no song.
TEST_F(RoadsOnTheSimulatedDevice, SendSmfOfAFileTooLargeForAnySongSaysSoAndSendsNothing) {
  const std::string big = Path("big.mid");
  {
    std::ofstream file(big, std::ios::binary);
    // The explicit length 14 is needed because the header contains zero bytes, at which a plain C
    // string would end. It describes format 0, one track and 0x01E0 = 480 ticks per quarter note.
    file << std::string("MThd\0\0\0\6\0\0\0\1\1\xE0", 14);
    // Seeking to 16 MiB and writing one byte makes the file 16,777,217 bytes long, one over the
    // limit, without writing all that content. The enclosing scope closes the stream before the
    // command reads the file.
    file.seekp(16 * 1024 * 1024);
    file.put('\0');
  }
  frontEnd.files[FilePurpose::SmfToSend] = big;
  frontEnd.smfSend = [](CSmfSendDlg& dialog) { EXPECT_FALSE(dialog.SendSmfSong()); };
  commands.OnSendSmf();
  // The reason is shown once, when the file is opened. The dialog still appears, and its send then
  // reports that there is no data.
  EXPECT_EQ(log, (Log{"file:open smf " + big, "message:The file is larger than any song can be made from (16 MiB).",
                      "dialog:smf send", "message:No data to be sent. [!?]"}));
  EXPECT_TRUE(SongBlocks(0).empty());
}

TEST_F(RoadsOnTheSimulatedDevice, ADeviceThatNeverEntersBulkModeEndsTheRoadAtTheConnect) {
  sim::CLumo8Options options;
  options.faults.noBulkMode = true;
  // Replaced in place: the rig points to the cable, so it stays connected and talks to the new
  // device.
  cable.device = sim::CLumo8Device(options);
  commands.OnLumoControl();
  // The log holds no control panel dialog, so the road ended before the panel was opened.
  EXPECT_EQ(log, (Log{"message:Data transfer is not possible in the LUMO8's current mode. Press the [EXIT] button, "
                      "etc., and set the LUMO8 to a mode that allows data transfer."}));
}

TEST_F(RoadsOnTheSimulatedDevice, NoPortChosenIsReportedBeforeAnythingIsSent) {
  state.PortSelection = {};
  commands.OnSaveLumoData();
  EXPECT_EQ(log, (Log{"message:Can't find the MIDI device. Confirm the MIDI device settings."}));
  // Nothing may reach the port, not even the request to enter bulk mode.
  EXPECT_TRUE(rig.ports.sent.empty());
}

}  // namespace
