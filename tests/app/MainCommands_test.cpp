/*
 * Runs whole commands against a scripted front end and a fake device, and compares the one log
 * both write with the expected steps in order. For each road the fixture sets the defaults, the
 * case's setUp changes answers or results, and then the command runs. Roads that use the device
 * connect first. After that, a cancelled question or a failed file step still disconnects, while a
 * failed request for a device list ends the road at once.
 */
#include "MainCommands.h"

#include <gtest/gtest.h>

#include "AppDoubles.h"
#include "BulkItemSendDlg.h"
#include "ControlPanelDlg.h"
#include "ConvertSelectDlg.h"
#include "PortSetupDlg.h"
#include "SmfSendDlg.h"

namespace {

// The port list is empty until a test fills it. Each case gets its own fixture, so a result one
// road sets to fail doesn't reach the next.
class MainCommandsTest : public ::testing::Test {
 protected:
  CAppState state;
  Log log;
  CScriptedFrontEnd frontEnd{log};
  CFakeDevice device{state, log};
  CFakePortList ports;
  CMainCommands commands{state, device, frontEnd, ports};
};

// The ports stand at different places in the two lists, in at 1 and out at 0, so swapped indexes
// would show. The log holds the dialog alone: choosing ports opens no connection.
TEST_F(MainCommandsTest, DeviceSetupTakesTheFourResultsOnOkAndSendsNothing) {
  ports.ins = {"Port A", "LUMO8"};
  ports.outs = {"LUMO8"};
  frontEnd.portSetup = [](CPortSetupDlg& dialog) {
    dialog.SelectIn(1);
    dialog.SelectOut(0);
    // The script presses OK itself, which settles the dialog's results, and then returns true so
    // that the command takes them over.
    dialog.Ok();
    return true;
  };
  commands.OnDeviceSetup();
  EXPECT_EQ(log, (Log{"dialog:port setup"}));
  EXPECT_EQ(state.PortSelection.inIndex, 1);
  EXPECT_EQ(state.PortSelection.inName, "LUMO8");
  EXPECT_EQ(state.PortSelection.outIndex, 0);
  EXPECT_EQ(state.PortSelection.outName, "LUMO8");
}

TEST_F(MainCommandsTest, DeviceSetupCancelledKeepsTheSelectionEvenAfterLinesWerePicked) {
  ports.ins = {"Port A", "LUMO8"};
  // An input is set and no output is, which is written as an empty name with index -1.
  state.PortSelection = {"LUMO8", 1, "", -1};
  frontEnd.portSetup = [](CPortSetupDlg& dialog) {
    // Picks another line and then cancels. The pick has to stay inside the dialog, since only an
    // accepted dialog changes the state.
    dialog.SelectIn(0);
    return false;
  };
  commands.OnDeviceSetup();
  EXPECT_EQ(state.PortSelection.inName, "LUMO8");
  EXPECT_EQ(state.PortSelection.inIndex, 1);
}

// One way through a command: what to change before it starts and the whole log it has to leave.
// The name becomes part of the test's name, so GoogleTest needs it to be unique within its suite
// and made of letters, digits and underscores.
struct RoadCase {
  const char* name;
  std::function<void(CFakeDevice&, CScriptedFrontEnd&)> setUp;
  Log expected;
};

// Adds the parameter to the common fixture, so every case gets its own state, log and doubles.
class LumoControlRoad : public MainCommandsTest, public ::testing::WithParamInterface<RoadCase> {};

TEST_P(LumoControlRoad, FollowsItsSteps) {
  // The changes have to be in place before the command runs, because a command goes through its
  // whole road in one call.
  GetParam().setUp(device, frontEnd);
  commands.OnLumoControl();
  EXPECT_EQ(log, GetParam().expected);
}

// The panel opens only when both device lists have arrived, songs first. Each failing case ends
// with the entry of the call that failed, which shows that nothing follows it: no dialog and no
// disconnect.
INSTANTIATE_TEST_SUITE_P(
    Roads, LumoControlRoad,
    ::testing::Values(
        RoadCase{"connected", [](CFakeDevice&, CScriptedFrontEnd&) {},
                 {"connect", "song list", "pattern list", "dialog:control panel", "disconnect"}},
        RoadCase{"connectFails", [](CFakeDevice& d, CScriptedFrontEnd&) { d.connect = 0; }, {"connect fails"}},
        RoadCase{"songListFailsEndsWithoutDisconnecting", [](CFakeDevice& d, CScriptedFrontEnd&) { d.songList = 0; },
                 {"connect", "song list fails"}},
        RoadCase{"patternListFailsEndsWithoutDisconnecting",
                 [](CFakeDevice& d, CScriptedFrontEnd&) { d.patternList = 0; },
                 {"connect", "song list", "pattern list fails"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The same fixture under its own name, so the saving cases form a suite of their own.
class SaveLumoDataRoad : public MainCommandsTest, public ::testing::WithParamInterface<RoadCase> {};

TEST_P(SaveLumoDataRoad, FollowsItsSteps) {
  GetParam().setUp(device, frontEnd);
  commands.OnSaveLumoData();
  EXPECT_EQ(log, GetParam().expected);
}

// The completion notice comes after the disconnect here, not before it as on the sending roads.
// That order lets the notice depend on both results: it is withheld when the save fails and also
// when leaving bulk mode is not confirmed.
INSTANTIATE_TEST_SUITE_P(
    Roads, SaveLumoDataRoad,
    ::testing::Values(
        RoadCase{"saved",
                 [](CFakeDevice&, CScriptedFrontEnd& f) { f.files[FilePurpose::BulkFileToSave] = "/x/A.BLK"; },
                 {"connect", "file:save bulk /x/A.BLK", "ready:receive start", "save /x/A.BLK", "disconnect",
                  "done:bulk saved /x/A.BLK"}},
        RoadCase{"chooserCancelledStillDisconnectsWithoutNotice", [](CFakeDevice&, CScriptedFrontEnd&) {},
                 {"connect", "file:save bulk cancel", "disconnect"}},
        RoadCase{"readyCancelled",
                 [](CFakeDevice&, CScriptedFrontEnd& f) {
                   // A file has to be chosen for the road to reach the ready question, which is
                   // then cancelled. No save call follows.
                   f.files[FilePurpose::BulkFileToSave] = "/x/A.BLK";
                   f.ready = false;
                 },
                 {"connect", "file:save bulk /x/A.BLK", "ready:receive cancel", "disconnect"}},
        RoadCase{"saveFailsShowsNoNotice",
                 [](CFakeDevice& d, CScriptedFrontEnd& f) {
                   // The disconnect after the failed save still succeeds, so the missing notice
                   // comes from the save alone.
                   f.files[FilePurpose::BulkFileToSave] = "/x/A.BLK";
                   d.save = 0;
                 },
                 {"connect", "file:save bulk /x/A.BLK", "ready:receive start", "save /x/A.BLK fails", "disconnect"}},
        RoadCase{"unconfirmedDisconnectShowsNoNotice",
                 [](CFakeDevice& d, CScriptedFrontEnd& f) {
                   // The reverse case: the file was saved, but the device did not confirm leaving
                   // bulk mode, and that alone holds back the notice.
                   f.files[FilePurpose::BulkFileToSave] = "/x/A.BLK";
                   d.leave = 0;
                 },
                 {"connect", "file:save bulk /x/A.BLK", "ready:receive start", "save /x/A.BLK", "disconnect fails"}}),
    [](const auto& info) { return std::string(info.param.name); });

class SendLumoDataRoad : public MainCommandsTest, public ::testing::WithParamInterface<RoadCase> {};

TEST_P(SendLumoDataRoad, FollowsItsSteps) {
  // Set before setUp runs, so that a case can still take the file away, as noFileChosen does.
  frontEnd.files[FilePurpose::BulkFileToSend] = "/x/B.BLK";
  GetParam().setUp(device, frontEnd);
  commands.OnSendLumoData();
  EXPECT_EQ(log, GetParam().expected);
}

// The file is checked and its lists are read before the user chooses what to send. All data then
// passes a second check, the replace warning and the ready question. One song or one pattern needs
// both device lists first and leaves the other questions to its own dialog.
INSTANTIATE_TEST_SUITE_P(
    Roads, SendLumoDataRoad,
    ::testing::Values(
        RoadCase{"allData",
                 [](CFakeDevice&, CScriptedFrontEnd& f) {
                   f.sendChoice = SendChoice::AllData;
                   // The front end answers the warning with "return" unless told otherwise, so
                   // each case that goes further has to set this.
                   f.replaceWarning = true;
                 },
                 {"connect", "file:open bulk /x/B.BLK", "check /x/B.BLK", "read lists /x/B.BLK", "dialog:send choice",
                  "send check /x/B.BLK", "dialog:replace warning go on", "ready:send start", "send file /x/B.BLK",
                  "done:send complete", "disconnect"}},
        RoadCase{"allDataReturnFromWarning",
                 [](CFakeDevice&, CScriptedFrontEnd& f) { f.sendChoice = SendChoice::AllData; },
                 {"connect", "file:open bulk /x/B.BLK", "check /x/B.BLK", "read lists /x/B.BLK", "dialog:send choice",
                  "send check /x/B.BLK", "dialog:replace warning return", "disconnect"}},
        RoadCase{"allDataReadyCancelled",
                 [](CFakeDevice&, CScriptedFrontEnd& f) {
                   f.sendChoice = SendChoice::AllData;
                   f.replaceWarning = true;
                   // The warning is accepted and the ready question is not. They are separate
                   // gates, and either one keeps the file from being sent.
                   f.ready = false;
                 },
                 {"connect", "file:open bulk /x/B.BLK", "check /x/B.BLK", "read lists /x/B.BLK", "dialog:send choice",
                  "send check /x/B.BLK", "dialog:replace warning go on", "ready:send cancel", "disconnect"}},
        RoadCase{"allDataSendFails",
                 [](CFakeDevice& d, CScriptedFrontEnd& f) {
                   f.sendChoice = SendChoice::AllData;
                   f.replaceWarning = true;
                   // A failed send shows no completion notice but still disconnects.
                   d.sendFile = 0;
                 },
                 {"connect", "file:open bulk /x/B.BLK", "check /x/B.BLK", "read lists /x/B.BLK", "dialog:send choice",
                  "send check /x/B.BLK", "dialog:replace warning go on", "ready:send start",
                  "send file /x/B.BLK fails", "disconnect"}},
        RoadCase{"noFileChosen", [](CFakeDevice&, CScriptedFrontEnd& f) { f.files.clear(); },
                 {"connect", "file:open bulk cancel", "disconnect"}},
        RoadCase{"checkFailsDisconnects", [](CFakeDevice& d, CScriptedFrontEnd&) { d.check = 0; },
                 {"connect", "file:open bulk /x/B.BLK", "check /x/B.BLK fails", "disconnect"}},
        RoadCase{"listsFailDisconnects", [](CFakeDevice& d, CScriptedFrontEnd&) { d.readLists = 0; },
                 {"connect", "file:open bulk /x/B.BLK", "check /x/B.BLK", "read lists /x/B.BLK fails", "disconnect"}},
        RoadCase{"choiceCancelled", [](CFakeDevice&, CScriptedFrontEnd&) {},
                 {"connect", "file:open bulk /x/B.BLK", "check /x/B.BLK", "read lists /x/B.BLK", "dialog:send choice",
                  "disconnect"}},
        RoadCase{"oneSong", [](CFakeDevice&, CScriptedFrontEnd& f) { f.sendChoice = SendChoice::OneSong; },
                 {"connect", "file:open bulk /x/B.BLK", "check /x/B.BLK", "read lists /x/B.BLK", "dialog:send choice",
                  "song list", "pattern list", "dialog:song send", "disconnect"}},
        RoadCase{"oneSongWithoutSongListEndsWithoutDisconnecting",
                 [](CFakeDevice& d, CScriptedFrontEnd& f) {
                   f.sendChoice = SendChoice::OneSong;
                   // The song list is the first of the two requests, so its failure also keeps the
                   // pattern list from being requested.
                   d.songList = 0;
                 },
                 {"connect", "file:open bulk /x/B.BLK", "check /x/B.BLK", "read lists /x/B.BLK", "dialog:send choice",
                  "song list fails"}},
        RoadCase{"onePattern", [](CFakeDevice&, CScriptedFrontEnd& f) { f.sendChoice = SendChoice::OnePattern; },
                 {"connect", "file:open bulk /x/B.BLK", "check /x/B.BLK", "read lists /x/B.BLK", "dialog:send choice",
                  "song list", "pattern list", "dialog:pattern send", "disconnect"}},
        RoadCase{"onePatternWithoutPatternListEndsWithoutDisconnecting",
                 [](CFakeDevice& d, CScriptedFrontEnd& f) {
                   f.sendChoice = SendChoice::OnePattern;
                   // Here the song list has already arrived when the pattern list fails; the send
                   // dialog still doesn't open with only one of them.
                   d.patternList = 0;
                 },
                 {"connect", "file:open bulk /x/B.BLK", "check /x/B.BLK", "read lists /x/B.BLK", "dialog:send choice",
                  "song list", "pattern list fails"}},
        RoadCase{"oneSongWithoutPatternListEndsWithoutDisconnecting",
                 [](CFakeDevice& d, CScriptedFrontEnd& f) {
                   f.sendChoice = SendChoice::OneSong;
                   // Sending a song needs the pattern list as well, because the patterns take up
                   // part of the same memory.
                   d.patternList = 0;
                 },
                 {"connect", "file:open bulk /x/B.BLK", "check /x/B.BLK", "read lists /x/B.BLK", "dialog:send choice",
                  "song list", "pattern list fails"}},
        RoadCase{"connectFails", [](CFakeDevice& d, CScriptedFrontEnd&) { d.connect = 0; }, {"connect fails"}}),
    [](const auto& info) { return std::string(info.param.name); });

class ConvertToSmfRoad : public MainCommandsTest, public ::testing::WithParamInterface<RoadCase> {
 protected:
  void SetUp() override {
    // The song goes into the fake's table and not into the state, so the dialog can find it only
    // after the command has requested the song list.
    SetEntry(device.deviceSongs.data(), 2, "BALLAD", 12);
    frontEnd.files[FilePurpose::SmfToWrite] = "/x/C.MID";
    // Stands in for a user who picks the third song and presses Convert. The result is passed on,
    // so the road continues only when the chosen song holds data.
    frontEnd.convertSelect = [](CConvertSelectDlg& dialog) {
      dialog.SelectEntry(2);
      return dialog.Convert();
    };
  }
};

TEST_P(ConvertToSmfRoad, FollowsItsSteps) {
  GetParam().setUp(device, frontEnd);
  commands.OnConvertToSmf();
  EXPECT_EQ(log, GetParam().expected);
}

// The header question comes before the file chooser, and the ready question last, just before the
// device is read. Cancelling any of them disconnects without converting. The log counts songs from
// 0, so BALLAD is song 2.
INSTANTIATE_TEST_SUITE_P(
    Roads, ConvertToSmfRoad,
    ::testing::Values(
        RoadCase{"withHeader", [](CFakeDevice&, CScriptedFrontEnd&) {},
                 {"connect", "song list", "dialog:convert select", "dialog:kq header", "file:save smf /x/C.MID",
                  "ready:receive start", "convert song 2 to /x/C.MID with kq", "done:smf created /x/C.MID",
                  "disconnect"}},
        RoadCase{"withoutHeader", [](CFakeDevice&, CScriptedFrontEnd& f) { f.kqHeader = KqHeaderChoice::DontAdd; },
                 {"connect", "song list", "dialog:convert select", "dialog:kq header", "file:save smf /x/C.MID",
                  "ready:receive start", "convert song 2 to /x/C.MID without kq",
                  "done:smf created /x/C.MID", "disconnect"}},
        RoadCase{"exitInSelectionOnlyDisconnects",
                 [](CFakeDevice&, CScriptedFrontEnd& f) { f.convertSelect = nullptr; },
                 {"connect", "song list", "dialog:convert select", "disconnect"}},
        RoadCase{"emptySongRefusedThenExit",
                 [](CFakeDevice&, CScriptedFrontEnd& f) {
                   // Song 0 is empty, so Convert shows its message and returns false. Passing that
                   // on ends the dialog, as if the user had left after the refusal.
                   f.convertSelect = [](CConvertSelectDlg& dialog) {
                     dialog.SelectEntry(0);
                     return dialog.Convert();
                   };
                 },
                 {"connect", "song list", "dialog:convert select", "message:No data to be converted. [Error]",
                  "disconnect"}},
        // Escape in the header question is a way out, not a vote for the header.
        RoadCase{"headerQuestionCancelledEndsTheRoad", [](CFakeDevice&, CScriptedFrontEnd& f) { f.kqHeader = std::nullopt; },
                 {"connect", "song list", "dialog:convert select", "dialog:kq header cancel", "disconnect"}},
        RoadCase{"noFileChosen", [](CFakeDevice&, CScriptedFrontEnd& f) { f.files.clear(); },
                 {"connect", "song list", "dialog:convert select", "dialog:kq header", "file:save smf cancel",
                  "disconnect"}},
        RoadCase{"readyCancelled", [](CFakeDevice&, CScriptedFrontEnd& f) { f.ready = false; },
                 {"connect", "song list", "dialog:convert select", "dialog:kq header", "file:save smf /x/C.MID",
                  "ready:receive cancel", "disconnect"}},
        RoadCase{"conversionFails", [](CFakeDevice& d, CScriptedFrontEnd&) { d.convert = 0; },
                 {"connect", "song list", "dialog:convert select", "dialog:kq header", "file:save smf /x/C.MID",
                  "ready:receive start", "convert song 2 to /x/C.MID with kq fails", "disconnect"}},
        RoadCase{"songListFailsEndsWithoutDisconnecting", [](CFakeDevice& d, CScriptedFrontEnd&) { d.songList = 0; },
                 {"connect", "song list fails"}}),
    [](const auto& info) { return std::string(info.param.name); });

class SendSmfRoad : public MainCommandsTest, public ::testing::WithParamInterface<RoadCase> {};

TEST_P(SendSmfRoad, FollowsItsSteps) {
  // Comes before setUp for the same reason as on the sending road: noFileChosen clears the files
  // afterwards.
  frontEnd.files[FilePurpose::SmfToSend] = "/x/D.MID";
  GetParam().setUp(device, frontEnd);
  commands.OnSendSmf();
  EXPECT_EQ(log, GetParam().expected);
}

// The file is chosen once the connection stands, but it is encoded only after both device lists
// have arrived. A list that fails therefore leaves no encode entry, and the dialog doesn't open.
INSTANTIATE_TEST_SUITE_P(
    Roads, SendSmfRoad,
    ::testing::Values(
        RoadCase{"dialogShown", [](CFakeDevice&, CScriptedFrontEnd&) {},
                 {"connect", "file:open smf /x/D.MID", "song list", "pattern list", "encode /x/D.MID",
                  "dialog:smf send", "disconnect"}},
        RoadCase{"noFileChosenDisconnects", [](CFakeDevice&, CScriptedFrontEnd& f) { f.files.clear(); },
                 {"connect", "file:open smf cancel", "disconnect"}},
        RoadCase{"songListFailsEndsWithoutDisconnecting", [](CFakeDevice& d, CScriptedFrontEnd&) { d.songList = 0; },
                 {"connect", "file:open smf /x/D.MID", "song list fails"}},
        RoadCase{"patternListFailsEndsWithoutDisconnecting",
                 [](CFakeDevice& d, CScriptedFrontEnd&) { d.patternList = 0; },
                 {"connect", "file:open smf /x/D.MID", "song list", "pattern list fails"}},
        RoadCase{"connectFails", [](CFakeDevice& d, CScriptedFrontEnd&) { d.connect = 0; }, {"connect fails"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
