// verify and diff as owners run them on their backups.

#include <gtest/gtest.h>

#include "BackupImages.h"
#include "BulkFileLayout.h"
#include "CliRunner.h"
#include "TempFolder.h"

// The counts add up: 14 song blocks, 2 style blocks and 3 system blocks make the 19 records. Songs
// and styles without data get no line.
TEST(VerifyCommand, ASavedFileIsCleanWithOneLinePerSongAndStyle) {
  CTempFolder folder;
  const CCliRun run = RunCli({"verify", folder.Write("backup.blk", BackupImage())}, folder.Path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "song04              14 blocks  complete\n"
            "ptrn06  Style 06     2 blocks  complete\n"
            "19 records, 3 system blocks: clean\n");
  EXPECT_EQ(run.err, "");
}

TEST(VerifyCommand, EachFindingHasItsRecordAndOffsetAndTheExitCodeIsOne) {
  std::vector<uint8_t> file = BackupImage();
  // Records are counted from 1, so one record size past the start of the records is record 2. Its
  // F7 is the byte at 157, the last of the data block.
  file[kBulkRecordsOffset + kBulkRecordSize + 157] = 0x00;  // record 2 loses its F7
  CTempFolder folder;
  const std::string path = folder.Write("damaged.blk", file);
  CCliRun run = RunCli({"verify", path}, folder.Path());
  EXPECT_EQ(run.exitCode, 1);
  // One damaged byte gives two findings: the record itself, and the song's list entry, which still
  // counts 14 blocks while only 13 can be read. The offset 1584 is where record 2 begins, and 48
  // lies in the lists ahead of the records.
  EXPECT_EQ(run.out,
            "record 2 (offset 1584): no F7 ends the message within the record\n"
            "offset 48: song04 \"        \": the list counts 14 blocks, the file holds 13\n"
            "song04              13 of 14 blocks\n"
            "ptrn06  Style 06     2 blocks  complete\n"
            "19 records, 3 system blocks: 2 findings\n");

  run = RunCli({"verify", path, "--json"}, folder.Path());
  EXPECT_EQ(run.exitCode, 1);
  // A finding that belongs to a list and not to a record has record 0, which no real record uses
  // as they count from 1. The damaged record is not counted under otherRecords.
  EXPECT_EQ(run.out,
            "{\"clean\":false,\"records\":19,\"systemBlocks\":3,\"otherRecords\":0,\"findings\":["
            "{\"record\":2,\"offset\":1584,\"text\":\"no F7 ends the message within the record\"},"
            "{\"record\":0,\"offset\":48,\"text\":\"song04 \\\"        \\\": the list counts 14 blocks, the file holds 13\"}],"
            "\"songs\":[{\"number\":4,\"name\":\"        \",\"listBlocks\":14,\"fileBlocks\":13,\"complete\":false}],"
            "\"styles\":[{\"number\":6,\"name\":\"Style 06\",\"listBlocks\":2,\"fileBlocks\":2,\"complete\":true}]}\n");

  run = RunCli({"verify", folder / "missing.blk"}, folder.Path());
  EXPECT_EQ(run.exitCode, 1);
  // A file that can't be opened is reported on the error stream, first as a general message and
  // then with the path and the system's reason.
  EXPECT_EQ(run.err, "lumodesk-cli: Can't open the file.\nlumodesk-cli: " + folder / "missing.blk" +
                         ": No such file or directory\n");
}

TEST(DiffCommand, SameDataEndsWithExitCodeZero) {
  CTempFolder folder;
  // Both files are written from the same image under different names, so only their content can
  // decide the result.
  const CCliRun run =
      RunCli({"diff", folder.Write("a.blk", BackupImage()), folder.Write("b.blk", BackupImage())}, folder.Path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "same     song04             14 blocks\n"
            "same     ptrn06  Style 06    2 blocks\n"
            "same data\n");
}

TEST(DiffCommand, NamesWhatWasAddedRemovedAndChanged) {
  sim::CLumo8Memory newer = BackupMemory();
  sim::CBlockData data{};
  data.fill(0x44);
  // Block numbers count from 0 here, so this is the style's third block. The first two stay equal,
  // which is why the report says "from block 3".
  newer.AppendBlock({sim::EItemKind::Style, 5}, sim::MakeBlock(0x02, 5, 2, data));
  // Song 3 counted from 0 is the one reported as song04, now in the older file only.
  newer.ClearItem({sim::EItemKind::Song, 3});
  // The older backup has no blocks for this style, so it must be reported as added and not as
  // changed.
  newer.AppendBlock({sim::EItemKind::Style, 8}, sim::MakeBlock(0x02, 8, 0, data));
  CTempFolder folder;
  const std::string older = folder.Write("a.blk", BackupImage());
  const std::string newerPath = folder.Write("b.blk", newer.SaveBulkFile());

  CCliRun run = RunCli({"diff", older, newerPath}, folder.Path());
  // Exit code 1 means that differences were found, as with the findings of verify. The error text
  // is printed only to help when this expectation fails.
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_EQ(run.out,
            "removed  song04             14 blocks\n"
            "changed  ptrn06  Style 06    2 blocks -> Style 06    3 blocks (from block 3)\n"
            "added    ptrn09  Style 09    1 blocks\n"
            "1 added, 1 removed, 1 changed, 0 same\n");

  run = RunCli({"--json", "diff", older, newerPath}, folder.Path());
  // An added item has only the "b" side and a removed one only "a". Only a changed item has both,
  // along with firstDifferentBlock, which counts from 1 like the text output.
  EXPECT_EQ(run.out,
            "{\"same\":false,\"systemBlocksSame\":true,\"otherRecords\":{\"a\":0,\"b\":0},\"items\":["
            "{\"kind\":\"song\",\"number\":4,\"change\":\"removed\",\"a\":{\"name\":\"        \",\"blocks\":14}},"
            "{\"kind\":\"style\",\"number\":6,\"change\":\"changed\",\"a\":{\"name\":\"Style 06\",\"blocks\":2},"
            "\"b\":{\"name\":\"Style 06\",\"blocks\":3},\"firstDifferentBlock\":3},"
            "{\"kind\":\"style\",\"number\":9,\"change\":\"added\",\"b\":{\"name\":\"Style 09\",\"blocks\":1}}]}\n");

  // 100 bytes end before the first record would begin. The refusal has the same exit code 1 as a
  // difference, so the message naming the file is what tells them apart.
  run = RunCli({"diff", older, folder.Write("short.blk", std::vector<uint8_t>(100, 0))}, folder.Path());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "lumodesk-cli: " + folder / "short.blk" + ": An error found in the bulk file.\n");
}

namespace {

// A backup as an older save wrote it when a reply to another program's request (here the bulk
// mode answer) reached the input during the dump: one more record, none of the device's data.
std::vector<uint8_t> BackupWithAReplyOfAnotherProgram() {
  std::vector<uint8_t> file = BackupImage();
  // The reply is only 9 bytes long, so it is padded with zeros to a full record. Otherwise every
  // record after it would be read from the wrong offset.
  std::vector<uint8_t> record(kBulkRecordSize, 0x00);
  const uint8_t reply[] = {0xF0, 0x43, 0x10, 0x5F, 0x00, 0x00, 0x00, 0x01, 0xF7};
  std::copy(std::begin(reply), std::end(reply), record.begin());
  // Goes in after 14 records and so becomes record 15. With records of 208 bytes, the offset
  // verify reports is 1376 + 14 * 208 = 4288.
  file.insert(file.begin() + kBulkRecordsOffset + 14 * kBulkRecordSize, record.begin(), record.end());
  return file;
}

}  // namespace

TEST(VerifyCommand, NamesARecordThatIsNoDataBlockOfTheDevice) {
  CTempFolder folder;
  const std::string path = folder.Write("chatter.blk", BackupWithAReplyOfAnotherProgram());
  CCliRun run = RunCli({"verify", path}, folder.Path());
  EXPECT_EQ(run.exitCode, 1);
  // The foreign record is the one finding and raises the total from 19 to 20, while the song and
  // the style still count as complete because none of their blocks is lost.
  EXPECT_EQ(run.out,
            "record 15 (offset 4288): not a data block of a song, a user style or the system data (a message of 9 "
            "bytes beginning F0 43 10 5F)\n"
            "song04              14 blocks  complete\n"
            "ptrn06  Style 06     2 blocks  complete\n"
            "20 records, 3 system blocks: 1 findings\n");
  run = RunCli({"verify", path, "--json"}, folder.Path());
  // Searching backwards from position 0 can match only at the very start, so this checks how the
  // output begins and leaves the rest open.
  EXPECT_EQ(run.out.rfind("{\"clean\":false,\"records\":20,\"systemBlocks\":3,\"otherRecords\":1,", 0), 0u) << run.out;
}

TEST(DiffCommand, CountsRecordsThatAreNoDataBlocksWithoutTakingThemForData) {
  CTempFolder folder;
  const std::string older = folder.Write("a.blk", BackupWithAReplyOfAnotherProgram());
  const std::string newer = folder.Write("b.blk", BackupImage());
  CCliRun run = RunCli({"diff", older, newer}, folder.Path());
  // Verify gives exit code 1 for this file, but diff compares the device's data only. The extra
  // record is mentioned in the output and does not make the backups different.
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "same     song04             14 blocks\n"
            "same     ptrn06  Style 06    2 blocks\n"
            "records that are no data blocks: 1 in A, 0 in B\n"
            "same data\n");
  run = RunCli({"--json", "diff", older, newer}, folder.Path());
  // The counts are kept per side, so the reader can see that the extra record is in A although
  // "same" is true.
  EXPECT_EQ(run.out.rfind("{\"same\":true,\"systemBlocksSame\":true,\"otherRecords\":{\"a\":1,\"b\":0},", 0), 0u)
      << run.out;
}
