/*
 * Runs the program's list command on bulk files built byte by byte and compares the exit code and
 * the texts it prints. A helper supplies a zeroed image with one block of the device in it; a test
 * then overwrites 16-byte entries, songs from offset 0 and patterns from 336, writes the image to
 * a temporary folder and passes its path to the command. Other tests pass a missing file, one that
 * is too short or one of another format, and expect an error. Every test has its own folder, so
 * the order of the tests doesn't matter.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "BulkFileLayout.h"
#include "CliRunner.h"
#include "DataBlock.h"
#include "TempFolder.h"

namespace {

// Empty list areas and one of the device's system blocks: the least a bulk file holds.
std::vector<uint8_t> ListAreasAndOneBlock() {
  // Room for one whole record follows the list areas, since a file ending at kBulkRecordsOffset is
  // refused. The zeroes make every entry an empty name of size 0 and fill what the block leaves of
  // its record.
  std::vector<uint8_t> file(kBulkRecordsOffset + kBulkRecordSize, 0);
  const uint8_t data[128] = {};
  const CDataBlock block = BuildDataBlock(0x03, 0x00, 0x00, data, sizeof data);
  std::copy(block.begin(), block.end(), file.begin() + kBulkRecordsOffset);
  return file;
}

}  // namespace

// Sizes are tenths of a percent: 125 + 300 + 7 + 200 = 632 used, which leaves 36.8% free. The
// first and last entry of both areas are filled, so a list read from a shifted offset or cut short
// shows up.
TEST(ListCommand, PrintsEverySongAndPatternLineThenTheFreeMemory) {
  std::vector<uint8_t> file = ListAreasAndOneBlock();
  auto entry = [&file](size_t offset, const char* name, int size) {
    std::memcpy(file.data() + offset, name, std::strlen(name));
    // The size is stored as two base-128 digits, the high one first: 300 becomes 2 and 44, and 2 *
    // 128 + 44 gives 300 again.
    file[offset + 8] = static_cast<uint8_t>(size / 128);
    file[offset + 9] = static_cast<uint8_t>(size % 128);
  };
  entry(0 * 16, "BALLAD", 125);
  entry(19 * 16, "LASTSONG", 300);
  // The twenty song entries end at 320, so sixteen bytes lie between them and the first pattern.
  entry(336 + 0 * 16, "BOSSA", 7);
  entry(336 + 63 * 16, "P64", 200);

  std::string expected = "song01    BALLAD   12.5%\n";
  // Empty entries keep their line and number; names are right-aligned, so the blanks here include
  // the whole name column.
  for (int k = 2; k <= 19; ++k) expected += "song" + std::string(k < 10 ? "0" : "") + std::to_string(k) + "              0.0%\n";
  expected += "song20  LASTSONG   30.0%\nptrn01     BOSSA    0.7%\n";
  for (int k = 2; k <= 63; ++k) expected += "ptrn" + std::string(k < 10 ? "0" : "") + std::to_string(k) + "              0.0%\n";
  expected += "ptrn64       P64   20.0%\nLUMO8 Free Memory 36.8%\n";

  CTempFolder folder;
  const CCliRun run = RunCli({"list", folder.Write("lists.blk", file)}, folder.Path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, expected);
  EXPECT_EQ(run.err, "");
}

// A name may hold any byte; escape sequences would act on the user's terminal.
TEST(ListCommand, PrintsControlBytesOfNamesAsQuestionMarks) {
  std::vector<uint8_t> file = ListAreasAndOneBlock();
  // All eight bytes are used, so no zero ends the name. 0x1B and 0x9B can each start a terminal
  // sequence; the printable "[2J" after the first one stays as it is.
  const uint8_t name[8] = {'X', 0x1B, '[', '2', 'J', 0x9B, 0x07, 'Y'};
  std::memcpy(file.data(), name, sizeof name);
  CTempFolder folder;
  const CCliRun run = RunCli({"list", folder.Write("names.blk", file)}, folder.Path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "song01  X?[2J??Y    0.0%");
}

TEST(ListCommand, RefusesFilesThatHoldNoLists) {
  CTempFolder folder;
  CCliRun run = RunCli({"list", folder / "missing.blk"}, folder.Path());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "lumodesk-cli: Can't open the file.\nlumodesk-cli: " + folder / "missing.blk" +
                         ": No such file or directory\n");
  // The list areas are complete here but no record follows them, which is enough for a refusal.
  run = RunCli({"list", folder.Write("short.blk", std::vector<uint8_t>(kBulkRecordsOffset, 0))}, folder.Path());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "lumodesk-cli: An error found in the bulk file.\n");
  EXPECT_EQ(run.out, "");
  // A missing argument is a usage error with exit code 2, unlike the 1 for a file that can't be
  // used.
  EXPECT_EQ(RunCli({"list"}, folder.Path()).exitCode, 2);
}

TEST(ListCommand, GivesScriptsTheSameListsAsJson) {
  std::vector<uint8_t> file = ListAreasAndOneBlock();
  // The quote has to come out escaped, or the JSON string would end after the A.
  std::memcpy(file.data() + 16, "A\"B", 3);
  file[16 + 9] = 125;
  // A 1 in the high byte counts 128, printed as 12.8; with the 12.5 of song 2 that leaves 74.7
  // free.
  file[336 + 63 * 16 + 8] = 1;  // 128 blocks
  CTempFolder folder;
  const CCliRun run = RunCli({"list", "--json", folder.Write("lists.blk", file)}, folder.Path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::string expected = "{\"freeMemory\":74.7,\"songs\":[";
  for (int k = 1; k <= 20; ++k) {
    expected += std::string(k > 1 ? "," : "") + "{\"number\":" + std::to_string(k) + ",\"name\":" +
                (k == 2 ? "\"A\\\"B\",\"size\":12.5}" : "\"\",\"size\":0.0}");
  }
  expected += "],\"styles\":[";
  for (int k = 1; k <= 64; ++k) {
    expected += std::string(k > 1 ? "," : "") + "{\"number\":" + std::to_string(k) + ",\"name\":\"\",\"size\":" +
                (k == 64 ? "12.8}" : "0.0}");
  }
  expected += "]}\n";
  EXPECT_EQ(run.out, expected);
}

// Any file has bytes where the lists would be; printed, they would look like songs.
TEST(ListCommand, SaysSoOfAFileThatIsNoBulkFileAndPrintsNothing) {
  // The track length 0x0FA0 is 4000, the 1000 four-byte events added below, so the lengths in the
  // file are consistent.
  std::vector<uint8_t> midi = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k', 0, 0, 0x0F, 0xA0};
  for (int i = 0; i < 1000; ++i) midi.insert(midi.end(), {0x00, 0x90, 0x3C, 0x40});
  std::vector<uint8_t> otherMaker(kBulkRecordsOffset, 0);
  for (int i = 0; i < 3; ++i) otherMaker.insert(otherMaker.end(), {0xF0, 0x41, 0x10, 0x42, 0x12, 0xF7});
  // Padded to the length of three full records, so that the contents and not the file size must
  // give it away.
  otherMaker.resize(kBulkRecordsOffset + 3 * kBulkRecordSize, 0);
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {{"song.mid", midi}, {"notes.txt", std::vector<uint8_t>(5000, 'x')}, {"other.blk", otherMaker}};
  CTempFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.Write(c.name, c.bytes);
    const CCliRun run = RunCli({"list", path}, folder.Path());
    EXPECT_EQ(run.exitCode, 1);
    // A MIDI file is named as one, with the commands that take it.
    EXPECT_EQ(run.err, std::string(c.name) == "song.mid"
                           ? "lumodesk-cli: " + path + " is a Standard MIDI File, not a bulk file: send-smf sends it into "
                                                       "a song of the LUMO8, smf2blk makes a bulk file of it and library "
                                                       "add takes it into the library.\n"
                           : "lumodesk-cli: An error found in the bulk file.\n");
    EXPECT_EQ(run.out, "");
  }
}
