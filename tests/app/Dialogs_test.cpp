// The dialogs' decisions: size checks, refusals and what they send.
#include <gtest/gtest.h>

#include "AppDoubles.h"
#include "BulkItemSendDlg.h"
#include "BulkListDlg.h"
#include "ControlPanelDlg.h"
#include "ConvertSelectDlg.h"
#include "DialogTexts.h"
#include "SmfSendDlg.h"

namespace {

// GoogleTest builds a new fixture for each test, so the log and the tables start empty. Members
// are constructed in the order they are declared: state and log have to stay above frontEnd and
// device, which keep references to them.
class DialogTest : public ::testing::Test {
 protected:
  CAppState state;
  Log log;
  CScriptedFrontEnd frontEnd{log};
  CFakeDevice device{state, log};
};

using ControlPanel = DialogTest;

// No entry is selected here, so the panel works on entry 0, which is empty although entry 1 holds
// data. The emptiness check comes before the question: the refusal is the whole log, with no
// question and no clear call.
TEST_F(ControlPanel, ClearingAnEmptyEntrySaysSoAndSendsNothing) {
  SetEntry(state.DeviceSongList.data(), 1, "KEEP", 30);
  CControlPanelDlg panel(state, device, frontEnd);
  panel.ClearOne();
  EXPECT_EQ(log, (Log{"message:No data to be cleared. [!?]"}));
}

// Indexes count from 0 and the user's numbers from 1, so entry 1 is "song 2" in the question and
// "clear song 1" in the device call. The question comes before the wait cursor, and the cursor
// goes back to the arrow only after the list has been refreshed.
TEST_F(ControlPanel, ClearingOneSongRefreshesTheSongList) {
  SetEntry(state.DeviceSongList.data(), 1, "GONE", 30);
  // The fake starts out holding the same song. With its table left empty, the refreshed line would
  // look cleared whatever the panel had done.
  device.deviceSongs = state.DeviceSongList;
  frontEnd.logCursors = true;
  CControlPanelDlg panel(state, device, frontEnd);
  panel.SelectEntry(1);
  panel.ClearOne();
  EXPECT_EQ(log, (Log{"question:Clear song 2 (GONE) from the LUMO8? yes", "cursor:wait", "clear song 1", "song list",
                      "cursor:arrow"}));
  EXPECT_EQ(panel.List().Lines()[1], "song02              0.0%");
  // The refresh rebuilds the lines, but the cleared entry stays selected. With the 30 blocks gone
  // both device tables are empty, so free memory is back to the full 1000.
  EXPECT_EQ(panel.SelectedIndex(), 1);
  EXPECT_EQ(panel.FreeMemory(), 1000);
}

// Only style 40 holds data, yet each of the 64 slots gets its own clear call. One list request at
// the end is enough, and it is for patterns, the kind in view, not for songs.
TEST_F(ControlPanel, ClearAllStylesClearsEverySlotThenAsksForOneList) {
  SetEntry(state.DevicePatternList.data(), 40, "STYLE", 10);
  CControlPanelDlg panel(state, device, frontEnd);
  panel.SwitchMode();
  panel.ClearAll();
  Log expected{"question:Clear all 64 user styles from the LUMO8? yes"};
  for (int i = 0; i < 64; ++i) expected.push_back("clear style " + std::to_string(i));
  expected.push_back("pattern list");
  EXPECT_EQ(log, expected);
}

// "No" (also Escape and the close box) keeps everything: nothing reaches the device.
TEST_F(ControlPanel, AnsweringNoToTheClearQuestionClearsNothing) {
  // One row per kind and per button, so the four wordings of the question are each checked
  // together with the refusal.
  struct Case {
    EItemKind mode;
    bool all;
    const char* question;
  } cases[] = {
      {EItemKind::Song, false, "question:Clear song 8 (5432Gone) from the LUMO8? no"},
      {EItemKind::Song, true, "question:Clear all 20 songs from the LUMO8? no"},
      {EItemKind::Style, false, "question:Clear user style 8 (GROOVE) from the LUMO8? no"},
      {EItemKind::Style, true, "question:Clear all 64 user styles from the LUMO8? no"},
  };
  SetEntry(state.DeviceSongList.data(), 7, "5432Gone", 30);
  SetEntry(state.DevicePatternList.data(), 7, "GROOVE", 10);
  frontEnd.clearYes = false;
  for (const Case& c : cases) {
    // The log is shared by all four rows, so each row has to start from an empty one.
    log.clear();
    // A new panel for each row starts in song mode, so a single SwitchMode is enough to reach the
    // styles. Entry 7 is number 8 in the question.
    CControlPanelDlg panel(state, device, frontEnd);
    if (c.mode == EItemKind::Style) panel.SwitchMode();
    panel.SelectEntry(7);
    c.all ? panel.ClearAll() : panel.ClearOne();
    EXPECT_EQ(log, (Log{c.question})) << c.question;
  }
}

// ClearAll looks only at the kind in view: the panel shows the styles, so the 10 blocks in the
// song table don't count and no question is asked.
TEST_F(ControlPanel, ClearAllOfAnEmptyKindSaysSoEvenWhenTheOtherKindHoldsData) {
  SetEntry(state.DeviceSongList.data(), 0, "SONG", 10);
  CControlPanelDlg panel(state, device, frontEnd);
  panel.SwitchMode();
  panel.ClearAll();
  EXPECT_EQ(log, (Log{"message:No data to be cleared. [!?]"}));
}

// The mode button names the kind it leads to, not the one in view: it reads SONG while the styles
// are shown. The two clear labels name the kind in view.
TEST_F(ControlPanel, SwitchingModesRelabelsAndSelectsTheFirstEntry) {
  SetEntry(state.DevicePatternList.data(), 0, "STYLE1", 10);
  CControlPanelDlg panel(state, device, frontEnd);
  panel.SelectEntry(7);
  panel.SwitchMode();
  EXPECT_EQ(panel.Mode(), EItemKind::Style);
  EXPECT_EQ(panel.SelectedIndex(), 0);
  EXPECT_EQ(panel.SelectedName(), "STYLE1");
  EXPECT_EQ(panel.List().Count(), 64);
  EXPECT_EQ(std::string(panel.ModeButtonLabel()) + "|" + panel.ClearOneLabel() + "|" + panel.ClearAllLabel(),
            "SONG|USER STYLE CLEAR|ALL USER STYLE CLEAR");
  // Entry 9 exists in both lists, yet the switch back selects 0. This panel never carries an index
  // over, unlike CBulkListDlg.
  panel.SelectEntry(9);
  panel.SwitchMode();
  EXPECT_EQ(panel.SelectedIndex(), 0);
  EXPECT_EQ(std::string(panel.ModeButtonLabel()) + "|" + panel.ClearOneLabel() + "|" + panel.ClearAllLabel(),
            "USER STYLE|SONG CLEAR|ALL SONG CLEAR");
}

// The clear is confirmed, but the list request after it fails. The panel then has nothing newer to
// show and keeps the line it had, 30 blocks of 1000 as 3.0%.
TEST_F(ControlPanel, AFailedRefreshKeepsTheOldLines) {
  SetEntry(state.DeviceSongList.data(), 0, "OLD", 30);
  device.songList = 0;
  CControlPanelDlg panel(state, device, frontEnd);
  panel.ClearOne();
  EXPECT_EQ(panel.List().Lines()[0], "song01       OLD    3.0%");
}

// The argument is in blocks of a memory of 1000, so one block is a tenth of a percent: 125 gives
// 12.5%. Whole values keep their decimal.
TEST(FreeMemoryText, ShowsOneDecimal) {
  EXPECT_EQ(FreeMemoryText(1000), "LUMO8 Free Memory 100.0%");
  EXPECT_EQ(FreeMemoryText(0), "LUMO8 Free Memory 0.0%");
  EXPECT_EQ(FreeMemoryText(125), "LUMO8 Free Memory 12.5%");
}

using BulkItemSend = DialogTest;

TEST_F(BulkItemSend, SizeCheckCountsTheDestinationAsFree) {
  // 5.0 % free, destination slot 20.0 %: a source of up to 25.0 % fits.
  struct Case {
    // The blocks of the source song. The rows stand on the edges: nothing at all, one block too
    // many, and an exact fit.
    int32_t source;
    Log expected;
  } cases[] = {
      {0, {"message:No data to be sent. [!?]"}},
      {251, {"message:Data size is too large. [!?]"}},
      {250,
       {"replace:Song 3 of the LUMO8 holds \"DEST\" (200 blocks), which this send replaces. yes",
        "ready:send [Song 3 (DEST) on the LUMO8 will be replaced.] start", "send song 4 of /b.BLK to 2",
        "done:send complete", "song list"}},
  };
  for (const Case& c : cases) {
    log.clear();
    // The fake device refers to this same object, so it is reset in place. A send that went
    // through in an earlier row may have changed its tables.
    state = CAppState{};
    SetEntry(state.DeviceSongList.data(), 2, "DEST", 200);
    // 200 and 750 blocks leave 1000 - 950 = 50 free. The 200 of the destination come back on
    // replacing, so the limit is 250: 251 is refused and 250 goes out.
    SetEntry(state.DevicePatternList.data(), 0, "FILL", 750);
    SetEntry(state.FileSongList.data(), 4, "SRC", c.source);
    device.fileSongs = state.FileSongList;
    device.deviceSongs = state.DeviceSongList;
    CSongSendDlg dialog("/b.BLK", state, device, frontEnd);
    dialog.SelectSource(4);
    dialog.SelectDestination(2);
    // Both refusals come before any question, even though the destination holds data. Only the row
    // that fits is asked to confirm the replacement, then to get ready.
    dialog.Send();
    EXPECT_EQ(log, c.expected) << c.source;
  }
}

TEST_F(BulkItemSend, AfterASendTheDestinationListAndFreeMemoryFollowTheDevice) {
  SetEntry(state.FilePatternList.data(), 0, "GROOVE", 40);
  device.filePatterns = state.FilePatternList;
  CPatternSendDlg dialog("/b.BLK", state, device, frontEnd);
  dialog.SelectDestination(10);
  EXPECT_TRUE(dialog.Send());
  EXPECT_EQ(log, (Log{"ready:send start", "send pattern 0 of /b.BLK to 10", "done:send complete", "pattern list"}));
  EXPECT_EQ(dialog.DestinationList().Lines()[10], "ptrn11    GROOVE    4.0%");
  EXPECT_EQ(dialog.DestinationIndex(), 10);
  EXPECT_EQ(dialog.FreeMemory(), 960);
}

// The list is requested after a failure too, because a send that broke off may already have
// changed the slot. Only the completion notice depends on success.
TEST_F(BulkItemSend, AFailedSendShowsNoNoticeButStillAsksForTheList) {
  SetEntry(state.FileSongList.data(), 0, "SRC", 10);
  device.sendItem = 0;
  CSongSendDlg dialog("/b.BLK", state, device, frontEnd);
  EXPECT_FALSE(dialog.Send());
  EXPECT_EQ(log, (Log{"ready:send start", "send song 0 of /b.BLK to 0 fails", "song list"}));
}

// An empty slot loses nothing, so its question is the plain one.
TEST_F(BulkItemSend, TheReadyQuestionNamesTheStyleASendReplaces) {
  // Two sends from one dialog, both cancelled at the ready question. Slot 5 holds data, so it is
  // asked about first and named in the ready text; slot 6 is empty and gets neither.
  SetEntry(state.FilePatternList.data(), 0, "NEW", 10);
  SetEntry(state.DevicePatternList.data(), 5, "OLDSTYLE", 20);
  frontEnd.ready = false;
  CPatternSendDlg dialog("/b.BLK", state, device, frontEnd);
  dialog.SelectDestination(5);
  EXPECT_FALSE(dialog.Send());
  dialog.SelectDestination(6);
  EXPECT_FALSE(dialog.Send());
  EXPECT_EQ(log, (Log{"replace:User style 6 of the LUMO8 holds \"OLDSTYLE\" (20 blocks), which this send replaces. yes",
                      "ready:send [User style 6 (OLDSTYLE) on the LUMO8 will be replaced.] cancel",
                      "ready:send cancel"}));
}


// The slot's old contents go with the first block, so a slot that holds data is asked about
// (after the size checks, which need no answer); an empty one is not.
TEST_F(BulkItemSend, ASlotThatHoldsDataIsReplacedOnlyWhenTheUserSaysSo) {
  SetEntry(state.FileSongList.data(), 0, "SRC", 10);
  SetEntry(state.DeviceSongList.data(), 7, "BALLAD", 87);
  device.deviceSongs = state.DeviceSongList;
  // A no to the replacement ends the send before the ready question, so the log stops after one
  // entry.
  frontEnd.replace = false;
  CSongSendDlg dialog("/b.BLK", state, device, frontEnd);
  dialog.SelectDestination(7);
  EXPECT_FALSE(dialog.Send());
  EXPECT_EQ(log, (Log{"replace:Song 8 of the LUMO8 holds \"BALLAD\" (87 blocks), which this send replaces. no"}));
  log.clear();
  // The answer is still no, but slot 6 is empty and the question is not asked, so this send goes
  // through.
  dialog.SelectDestination(6);
  EXPECT_TRUE(dialog.Send());
  EXPECT_EQ(log, (Log{"ready:send start", "send song 0 of /b.BLK to 6", "done:send complete", "song list"}));
}

// Unlike a failed send, a cancelled one asks for no list: nothing went out, so the lines shown
// still hold.
TEST_F(BulkItemSend, CancelInTheReadyQuestionSendsNothing) {
  SetEntry(state.FileSongList.data(), 0, "SRC", 10);
  frontEnd.ready = false;
  CSongSendDlg dialog("/b.BLK", state, device, frontEnd);
  EXPECT_FALSE(dialog.Send());
  EXPECT_EQ(log, (Log{"ready:send cancel"}));
}

// The piano roll's failures belong to the dialog that asked, not to whichever front end the
// process last installed.
TEST_F(BulkItemSend, APreviewOfAFileThatIsGoneTellsTheDialogsFrontEnd) {
  // The folder doesn't exist, so opening the file fails. The dialog can be built with such a path;
  // the failure shows only when the notes are read.
  CSongSendDlg dialog("/nowhere/b.BLK", state, device, frontEnd);
  CSongNotes notes;
  EXPECT_FALSE(dialog.SourceSongNotes(notes));
  EXPECT_EQ(log, (Log{"message:Can't open the file."}));
}

// There are 20 songs and 64 patterns. Going to the patterns keeps any song index, since each one
// exists there too. Going back keeps 19, the last song, but 20 has no song and falls back to 0.
TEST(BulkListDlg, SwitchingBackToSongsKeepsTheIndexOnlyWhereASongHasIt) {
  CAppState state;
  SetEntry(state.FileSongList.data(), 19, "SONG20", 10);
  CBulkListDlg viewer(state);
  EXPECT_EQ(viewer.List().Count(), 20);
  viewer.SwitchMode();
  viewer.SelectEntry(19);
  viewer.SwitchMode();
  EXPECT_EQ(viewer.SelectedIndex(), 19);
  EXPECT_EQ(viewer.SelectedName(), "SONG20");
  viewer.SwitchMode();
  EXPECT_EQ(viewer.SelectedIndex(), 19);  // carried over into the patterns
  viewer.SelectEntry(20);
  viewer.SwitchMode();
  EXPECT_EQ(viewer.SelectedIndex(), 0);
  // The list model has its own selection, which has to agree with the index the dialog reports.
  EXPECT_EQ(viewer.List().GetCurSel(), 0);
}

// Convert only judges the selection: the dialog has no device to convert with, and true tells the
// caller that the chosen song holds data.
TEST_F(DialogTest, ConvertSelectionRefusesAnEmptySongAndAcceptsOneWithData) {
  SetEntry(state.DeviceSongList.data(), 0, "FIRST", 5);
  CConvertSelectDlg dialog(state, frontEnd);
  EXPECT_EQ(dialog.SelectedName(), "FIRST");
  EXPECT_TRUE(dialog.Convert());
  dialog.SelectEntry(1);
  EXPECT_FALSE(dialog.Convert());
  EXPECT_EQ(log, (Log{"message:No data to be converted. [Error]"}));
}

// Turns on the block and progress entries, so the log shows how messages, pauses and progress
// steps interleave. Building a CSmfSendDlg encodes the file and may log that, which is why these
// tests clear the log after construction.
class SmfSend : public DialogTest {
 protected:
  void SetUp() override {
    frontEnd.logProgress = true;
    device.logBlocks = true;
  }
};

// Each block is sent, followed by a pause of 60 ms, and only then counted in the progress. After
// the last one the position is set to the end again and a longer pause of 400 ms follows. The
// notice closes before the completion shows, and the song list is requested last.
TEST_F(SmfSend, SendsEveryBlockPacedAndMovesTheProgressThroughEachStep) {
  device.smfBlocks["/m/ten.mid"] = 10;
  device.deviceSongs = state.DeviceSongList;
  CSmfSendDlg dialog("/m/ten.mid", state, device, frontEnd);
  EXPECT_EQ(dialog.FileSizeText(), "File Size 1.0%");
  EXPECT_EQ(dialog.FileName(), "ten.mid");
  dialog.SelectSong(3);
  log.clear();
  EXPECT_TRUE(dialog.SendSmfSong());
  Log expected{"ready:smf start", "notice:sending", "range 0-10", "pos 0"};
  for (int i = 1; i <= 10; ++i) {
    expected.insert(expected.end(), {"block", "wait 60", "pos " + std::to_string(i)});
  }
  expected.insert(expected.end(), {"pos 10", "wait 400", "notice closed", "done:smf sent", "song list"});
  EXPECT_EQ(log, expected);
  ASSERT_EQ(device.sent.size(), 10u);
  // The fake's blocks are {song, number}. The first is {3, 0} and the last {3, 9}, so all ten went
  // out in order for the selected slot.
  EXPECT_EQ(device.sent.front(), (std::vector<uint8_t>{3, 0}));
  EXPECT_EQ(device.sent.back(), (std::vector<uint8_t>{3, 9}));
  EXPECT_EQ(dialog.SelectedSong(), 3);
}

TEST_F(SmfSend, ABlockThePortRefusesEndsTheSendWithTheTransferMessageAndNoCompletion) {
  device.smfBlocks["/m/ten.mid"] = 10;
  // Counted from 0: messages 0, 1 and 2 go out and the fourth is refused. The refused block gets
  // no pause and no progress step, and the error message appears while the sending notice is still
  // open.
  device.refuseFromMessage = 3;
  CSmfSendDlg dialog("/m/ten.mid", state, device, frontEnd);
  log.clear();
  EXPECT_FALSE(dialog.SendSmfSong());
  Log expected{"ready:smf start", "notice:sending", "range 0-10", "pos 0"};
  for (int i = 1; i <= 3; ++i) expected.insert(expected.end(), {"block", "wait 60", "pos " + std::to_string(i)});
  expected.insert(expected.end(), {"block refused", "message:Data transfer failed. Confirm LUMO8 connections(HOST SELECT switch, etc.).", "notice closed"});
  EXPECT_EQ(log, expected);
  EXPECT_EQ(device.sent.size(), 3u);
}

// Stopped half way the slot would hold the start of the song, which the device plays as a song.
TEST_F(SmfSend, AStoppedSendClearsTheSlotItWasWritingOnceABlockHadGone) {
  device.smfBlocks["/m/ten.mid"] = 10;
  // Stopping after 0 means before the first block, when the slot is still untouched; after 4, the
  // slot holds part of the song.
  for (int stopAfter : {0, 4}) {
    SCOPED_TRACE(stopAfter);
    device.stopAfterMessages = stopAfter;
    // StopSignal compares the number of messages in sent with the limit, so each round has to
    // count from zero.
    device.sent.clear();
    CSmfSendDlg dialog("/m/ten.mid", state, device, frontEnd);
    dialog.SelectSong(4);
    log.clear();
    EXPECT_FALSE(dialog.SendSmfSong());
    Log expected{"ready:smf start", "notice:sending", "range 0-10", "pos 0"};
    for (int i = 1; i <= stopAfter; ++i) expected.insert(expected.end(), {"block", "wait 60", "pos " + std::to_string(i)});
    if (stopAfter > 0) {
      // The notice closes first, then the slot is cleared, then the user is told. Index 4 is the
      // device's slot and song 5 the user's number for it.
      expected.insert(expected.end(), {"notice closed", "clear song 4",
                                       "message:Stopped: song 5 of the LUMO8 was cleared, since it held only part of "
                                       "the MIDI file."});
    } else {
      expected.push_back("notice closed");
    }
    EXPECT_EQ(log, expected);
  }
}

TEST_F(SmfSend, SizeCheckCountsTheSelectedSlotAsFree) {
  // 2.0 % free and the slot holds 5.0 %: 70 blocks fit, 71 do not.
  SetEntry(state.DeviceSongList.data(), 0, "OLD", 50);
  // 50 and 930 blocks leave 20 free, and the selected slot gives back its 50, which makes the
  // limit of 70.
  SetEntry(state.DevicePatternList.data(), 0, "FULL", 930);
  device.smfBlocks = {{"/70.mid", 70}, {"/71.mid", 71}};
  // Cancelling at the ready question keeps the device out of this test: being asked at all shows
  // that the size check passed.
  frontEnd.ready = false;
  {
    CSmfSendDlg fits("/70.mid", state, device, frontEnd);
    log.clear();
    fits.SendSmfSong();
    EXPECT_EQ(log, (Log{"ready:smf [Song 1 (OLD) on the LUMO8 will be replaced.] cancel"}));
  }
  CSmfSendDlg tooBig("/71.mid", state, device, frontEnd);
  log.clear();
  EXPECT_FALSE(tooBig.SendSmfSong());
  EXPECT_EQ(log, (Log{"message:File size is too large. [!?]"}));
  EXPECT_TRUE(device.sent.empty());
}

// The fake has no blocks listed for this path and encodes it as 0 blocks. The dialog still opens
// and shows the size; only the send refuses.
TEST_F(SmfSend, AFileWithNothingToSendShowsZeroAndRefuses) {
  CSmfSendDlg dialog("/empty.mid", state, device, frontEnd);
  EXPECT_EQ(dialog.FileSizeText(), "File Size 0.0%");
  log.clear();
  EXPECT_FALSE(dialog.SendSmfSong());
  EXPECT_EQ(log, (Log{"message:No data to be sent. [!?]"}));
}

// The new file takes the place of the old blocks and is not added to them: 3 messages go out,
// neither 10 nor 13.
TEST_F(SmfSend, ASecondFileReplacesTheFirst) {
  device.smfBlocks = {{"/a.mid", 10}, {"/b.mid", 3}};
  frontEnd.files[FilePurpose::SmfToSend] = "/b.mid";
  CSmfSendDlg dialog("/a.mid", state, device, frontEnd);
  dialog.FileSelect();
  EXPECT_EQ(dialog.FileSizeText(), "File Size 0.3%");
  device.logBlocks = false;
  frontEnd.logProgress = false;
  dialog.SendSmfSong();
  EXPECT_EQ(device.sent.size(), 3u);
}

TEST_F(SmfSend, LumoControlRefreshesTheSongListAndSelectsSongOne) {
  frontEnd.logProgress = false;
  // NEW is only in the fake's table, not in the state, so the line can appear only through a list
  // request.
  SetEntry(device.deviceSongs.data(), 4, "NEW", 20);
  CSmfSendDlg dialog("/a.mid", state, device, frontEnd);
  dialog.SelectSong(6);
  log.clear();
  // The song list is requested before the panel opens and again after it closes, since the panel
  // can clear songs. The selection goes from 6 back to the first song.
  dialog.LumoControl();
  EXPECT_EQ(log, (Log{"song list", "dialog:control panel", "song list"}));
  EXPECT_EQ(dialog.SelectedSong(), 0);
  EXPECT_EQ(dialog.List().Lines()[4], "song05       NEW    2.0%");
}

}  // namespace
