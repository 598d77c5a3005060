/*
 * Tests the comparison of sent data with what the device holds afterwards. The memory check has
 * the device save into a temporary file and compares that with the sent file; the song check
 * compares blocks read back. The return value tells whether a comparison was possible and the
 * result object tells how it came out, so a failed transfer is not mistaken for a difference. The
 * fake device supplies the bytes, and the log shows which device steps ran.
 */
#include "ReadBackCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AppDoubles.h"
#include "BulkFileLayout.h"
#include "PlatformFile.h"
#include "TempFolder.h"

namespace {

std::vector<uint8_t> SavedBackup() {
  std::vector<uint8_t> bytes;
  // EXPECT and not ASSERT, because ASSERT can be used only in a function that returns void.
  EXPECT_EQ(ReadWholeFile(std::string(LUMO_FIXTURES_DIR) + "/sim/smf1002-song4.blk", bytes), 1);
  return bytes;
}

class ReadBackCheckTest : public ::testing::Test {
 protected:
  CAppState state;
  Log log;
  CFakeDevice device{state, log};
  CReadBackCheck check{device};
  CTempFolder folder;
};

// The temporary file the memory check had the device save into, from the log.
std::string SavedPath(const Log& log) {
  // For "save /t/a fails" the suffix is found at 9, and 9 - 5 gives the four characters of the
  // path. Without the suffix find returns npos, and npos - 5 is still so large that substr takes
  // the rest of the line.
  for (const std::string& line : log)
    if (line.rfind("save ", 0) == 0) return line.substr(5, line.find(" fails") - 5);
  return {};
}

TEST_F(ReadBackCheckTest, TheMemoryCheckFindsTheSameDataAndRemovesItsTemporaryFile) {
  const std::vector<uint8_t> backup = SavedBackup();
  const std::string sent = folder.Write("sent.BLK", backup);
  device.savedBytes = backup;
  CBulkFileDiff diff;
  ASSERT_TRUE(check.CheckMemory(sent, diff));
  EXPECT_TRUE(diff.Same());
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0], "connect");
  EXPECT_EQ(log[2], "disconnect");
  // Saved in a folder of its own that only this user may enter, and both are gone afterwards.
  EXPECT_EQ(device.savedFolderMode, 0700);
  const std::string savedFolder = SavedPath(log).substr(0, SavedPath(log).find_last_of('/'));
  EXPECT_NE(std::filesystem::path(savedFolder), std::filesystem::temp_directory_path());
  EXPECT_FALSE(FileExists(SavedPath(log)));
  EXPECT_FALSE(FileExists(savedFolder));
}

TEST_F(ReadBackCheckTest, TheMemoryCheckNamesWhatTheDeviceHoldsOtherwise) {
  std::vector<uint8_t> backup = SavedBackup();
  const std::string sent = folder.Write("sent.BLK", backup);
  // Flipping one bit changes the byte whatever its value was. The check still returns true, since
  // the comparison itself took place.
  backup[kBulkRecordsOffset + 20] ^= 0x01;  // a data byte of the first block
  device.savedBytes = backup;
  CBulkFileDiff diff;
  ASSERT_TRUE(check.CheckMemory(sent, diff));
  EXPECT_FALSE(diff.Same());
}

TEST_F(ReadBackCheckTest, AFailedSaveStillLeavesBulkModeAndGivesNoVerdict) {
  const std::string sent = folder.Write("sent.BLK", SavedBackup());
  device.save = 0;
  CBulkFileDiff diff;
  EXPECT_FALSE(check.CheckMemory(sent, diff));
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0], "connect");
  // The temporary name is not known beforehand, so the expected entry is built from the path found
  // in the log.
  EXPECT_EQ(log[1], "save " + SavedPath(log) + " fails");
  EXPECT_EQ(log[2], "disconnect");
}

TEST_F(ReadBackCheckTest, NothingIsSavedWhenTheDeviceDoesNotConnect) {
  const std::string sent = folder.Write("sent.BLK", SavedBackup());
  device.connect = 0;
  CBulkFileDiff diff;
  EXPECT_FALSE(check.CheckMemory(sent, diff));
  EXPECT_EQ(log, (Log{"connect fails"}));
}

TEST_F(ReadBackCheckTest, TheSongCheckComparesTheBlocksTheDeviceSendsBack) {
  const CBlockBytes a(158, 0x11), b(158, 0x22);
  struct Case {
    std::vector<CBlockBytes> sent, received;
    bool same;
    std::string verdict;
  };
  // Verdicts count blocks from one, so a difference at index 1 reads "block 2". Unequal counts are
  // reported as counts, without naming a block.
  const Case cases[] = {
      {{a, b}, {a, b}, true, "verified"},
      {{a, b}, {a, a}, false, "block 2 differs"},
      {{a, b}, {a}, false, "the device holds 1 blocks, 2 were sent"},
      {{}, {}, true, "verified"},  // an empty song answers with silence
  };
  for (const Case& c : cases) {
    log.clear();
    device.readBackBlocks = c.received;
    CSongReadBack result;
    ASSERT_TRUE(check.CheckSong(7, c.sent, result));
    EXPECT_EQ(result.same, c.same) << c.verdict;
    EXPECT_EQ(result.verdict, c.verdict);
    // The song check logs neither a connect nor a disconnect, unlike the memory check.
    EXPECT_EQ(log, (Log{"read back song 7"}));
  }
}

TEST_F(ReadBackCheckTest, TheSongCheckGivesNoVerdictWhenTheSongCannotBeReadBack) {
  device.readBack = 0;
  // These blocks match the sent ones, so only the failed read can be what withholds the verdict.
  device.readBackBlocks = {CBlockBytes(158, 0x11)};
  CSongReadBack result;
  EXPECT_FALSE(check.CheckSong(0, {CBlockBytes(158, 0x11)}, result));
  EXPECT_FALSE(result.same);
  EXPECT_TRUE(result.verdict.empty());
}

TEST_F(ReadBackCheckTest, TheSentMidiSongIsTheFileEncodedOnceMoreForItsSlot) {
  device.smfBlocks["in.mid"] = 3;
  // The fake encodes a block as slot and block number, which shows that slot 5 was passed on.
  EXPECT_EQ(check.SentSmfSong("in.mid", 5), (std::vector<CBlockBytes>{{5, 0}, {5, 1}, {5, 2}}));
}

}  // namespace
