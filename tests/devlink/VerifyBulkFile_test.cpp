/*
 * Each test builds the image of a bulk file, hands it to VerifyBulkImage and compares the
 * verdict's findings with an exact, ordered list. The undamaged image must give no findings and
 * the right block counts; every damage case then changes a fresh copy and states the complete list
 * of findings that follows. A finding about one record carries its number, counted from 1, and one
 * about the lists or the file as a whole carries record 0. The expected offsets and texts assume
 * the layout of BackupImage: records 1-14 are song 4, 15-16 style 6 and 17-19 the system blocks.
 */
#include <gtest/gtest.h>

#include <functional>

#include "BackupImages.h"
#include "BlockChecksum.h"
#include "BulkFileLayout.h"
#include "VerifyBulkFile.h"

namespace {

// Holds the parts of a finding that the tests compare; record is 0 when the finding belongs to no
// single record.
struct FindingLine {
  int record;
  int64_t offset;
  std::string text;
  // Lets EXPECT_EQ compare whole vectors, so a missing, extra or reordered finding fails as surely
  // as a wrong text.
  bool operator==(const FindingLine&) const = default;
};

// GoogleTest finds this through the argument's namespace, so it has to stay in the same namespace
// as FindingLine; a failed comparison then prints readable findings.
void PrintTo(const FindingLine& line, std::ostream* out) {
  *out << "{" << line.record << ", " << line.offset << ", \"" << line.text << "\"}";
}

// Keeps the order of the verdict, which makes that order part of what the tests expect.
std::vector<FindingLine> Lines(const CBulkFileVerdict& verdict) {
  std::vector<FindingLine> lines;
  for (const CBulkFinding& finding : verdict.findings) lines.push_back({finding.record, finding.offset, finding.text});
  return lines;
}

// Records count from 1: record 1 begins right behind the lists at 1376, and record 3 at 1376 + 2 *
// 208 = 1792.
constexpr int64_t RecordOffset(int record) { return kBulkRecordsOffset + kBulkRecordSize * (record - 1); }

}  // namespace

TEST(VerifyBulkFile, ASavedFileIsCleanAndSummedUpPerSongAndStyle) {
  const CBulkFileVerdict verdict = VerifyBulkImage(BackupImage());
  EXPECT_EQ(Lines(verdict), std::vector<FindingLine>{});
  // 14 song blocks, 2 style blocks and 3 system blocks, 19 records in all.
  EXPECT_EQ(verdict.records, 14 + 2 + 3);
  EXPECT_EQ(verdict.systemBlocks, 3);
  // The arrays count from 0, so index 3 is song 4 and styles[5] below is style 6.
  EXPECT_EQ(verdict.songs[3].listBlocks, 14);
  EXPECT_EQ(verdict.songs[3].fileBlocks, 14);
  EXPECT_EQ(verdict.styles[5].fileBlocks, 2);
  EXPECT_TRUE(verdict.styles[5].Complete());
}

struct DamageCase {
  const char* name;
  // Works on the image in place and may also change its length, by cutting, erasing or inserting
  // records.
  std::function<void(std::vector<uint8_t>&)> damage;
  std::vector<FindingLine> expected;
};

class DamagedFile : public ::testing::TestWithParam<DamageCase> {};

// Every case starts from its own new image, so no damage carries over into the next one.
TEST_P(DamagedFile, ShowsItsOwnFinding) {
  std::vector<uint8_t> file = BackupImage();
  GetParam().damage(file);
  const CBulkFileVerdict verdict = VerifyBulkImage(file);
  EXPECT_EQ(Lines(verdict), GetParam().expected);
  EXPECT_FALSE(verdict.Clean());
}

namespace {

// Record 2's first packed byte changed: its checksum no longer fits.
void FlipADataByte(std::vector<uint8_t>& file) { file[RecordOffset(2) + 20] ^= 0x01; }

// Computes the expected text from the same damaged image, so the test does not depend on checksum
// values written down by hand.
std::string ChecksumFindingOfFlippedByte() {
  std::vector<uint8_t> file = BackupImage();
  FlipADataByte(file);
  char text[80];
  // The flip touches byte 20 only, so byte 156 still holds the checksum of the unchanged data,
  // while BlockChecksum gives that of the changed data.
  std::snprintf(text, sizeof text, "checksum 0x%02X where the bytes give 0x%02X", file[RecordOffset(2) + 156],
                BlockChecksum(file.data() + RecordOffset(2), 4, 155));
  return text;
}

}  // namespace

// Findings about records come before those about the lists. A wrong checksum alone gives one
// finding, as the block still counts for its song; a record whose message is malformed also leaves
// its song or style one block short.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFile,
    ::testing::Values(
        DamageCase{"BadChecksum", FlipADataByte, {{2, RecordOffset(2), ChecksumFindingOfFlippedByte()}}},
        // Without its F7 the block does not count for its song, as in a save.
        DamageCase{"MissingF7", [](std::vector<uint8_t>& file) { file[RecordOffset(1) + 157] = 0x00; },
                   {{1, RecordOffset(1), "no F7 ends the message within the record"},
                    {0, 3 * 16, "song04 \"        \": the list counts 14 blocks, the file holds 13"}}},
        DamageCase{"TruncatedLastRecord", [](std::vector<uint8_t>& file) { file.resize(file.size() - 100); },
                   {{19, RecordOffset(19), "the file ends inside this record: 108 of 208 bytes"},
                    {19, RecordOffset(19), "no F7 ends the message within the record"},
                    {0, 1376, "system blocks 1, 2 of the LUMO8's 3 are in the file; a backup holds each of them once"}}},
        DamageCase{"SongMissingABlock",
                   [](std::vector<uint8_t>& file) {
                     // Removes exactly one record of 208 bytes, so the later ones stay aligned and
                     // intact. Only the song's count, 13 against the listed 14, can give the loss
                     // away.
                     file.erase(file.begin() + RecordOffset(5), file.begin() + RecordOffset(6));
                   },
                   {{0, 3 * 16, "song04 \"        \": the list counts 14 blocks, the file holds 13"}}},
        DamageCase{"ByteCountThatMissesTheF7", [](std::vector<uint8_t>& file) { file[RecordOffset(3) + 5] = 0x12; },
                   {{3, RecordOffset(3), "the byte count 146 gives a message of 157 bytes, the record holds 158 bytes"},
                    {0, 3 * 16, "song04 \"        \": the list counts 14 blocks, the file holds 13"}}},
        DamageCase{"RecordThatIsNoSystemExclusive", [](std::vector<uint8_t>& file) { file[RecordOffset(16)] = 0x90; },
                   {{16, RecordOffset(16), "the record does not begin with F0 but 0x90"},
                    {0, 336 + 5 * 16, "ptrn06 \"Style 06\": the list counts 2 blocks, the file holds 1"}}},
        // A reply to another program's request that reached the input during a save.
        DamageCase{"RecordThatIsNoDataBlock",
                   [](std::vector<uint8_t>& file) {
                     // The short message is padded with zeros to a full record, which keeps the
                     // file's length a whole number of records.
                     std::vector<uint8_t> record(kBulkRecordSize, 0x00);
                     const uint8_t reply[] = {0xF0, 0x43, 0x10, 0x5F, 0x00, 0x00, 0x00, 0x01, 0xF7};
                     std::copy(std::begin(reply), std::end(reply), record.begin());
                     // Goes behind the 19 existing records and so becomes record 20, with no other
                     // block moved or lost.
                     file.insert(file.end(), record.begin(), record.end());
                   },
                   {{20, RecordOffset(20),
                     "not a data block of a song, a user style or the system data (a message of 9 bytes beginning "
                     "F0 43 10 5F)"}}},
        DamageCase{"MessageOfAnotherMaker",
                   [](std::vector<uint8_t>& file) {
                     std::vector<uint8_t> record(kBulkRecordSize, 0x00);
                     const uint8_t chatter[] = {0xF0, 0x7D, 0x01, 0x02, 0x03, 0xF7};
                     std::copy(std::begin(chatter), std::end(chatter), record.begin());
                     // Inserted in front of the old record 3, which becomes record 4. The song
                     // still has its 14 blocks, so the foreign message is the only finding.
                     file.insert(file.begin() + RecordOffset(3), record.begin(), record.end());
                   },
                   {{3, RecordOffset(3),
                     "not a data block of a song, a user style or the system data (a message of 6 bytes beginning "
                     "F0 7D 01 02)"}}},
        DamageCase{"BulkDumpOfNoDataBlock",
                   [](std::vector<uint8_t>& file) {
                     uint8_t* block = file.data() + RecordOffset(17);  // a system block, moved to address 04
                     block[6] = 0x04;
                     // The changed address byte is covered by the checksum; without this update
                     // the record would also have a checksum that does not fit.
                     block[156] = BlockChecksum(block, 4, 155);
                   },
                   {{17, RecordOffset(17),
                     "not a data block of a song, a user style or the system data (a message of 158 bytes beginning "
                     "F0 43 00 5F)"},
                    {0, 1376, "system blocks 2, 3 of the LUMO8's 3 are in the file; a backup holds each of them once"}}},
        // Records 17-19 are the three system blocks: a save that lost one, or kept one twice.
        DamageCase{"SystemBlockMissing",
                   [](std::vector<uint8_t>& file) {
                     // Takes out the second of the three system blocks, hence the expected "1, 3".
                     file.erase(file.begin() + RecordOffset(18), file.begin() + RecordOffset(19));
                   },
                   {{0, 1376, "system blocks 1, 3 of the LUMO8's 3 are in the file; a backup holds each of them once"}}},
        DamageCase{"SystemBlockTwice",
                   [](std::vector<uint8_t>& file) {
                     file.insert(file.end(), file.begin() + RecordOffset(17), file.begin() + RecordOffset(18));
                   },
                   {{0, 1376,
                     "system blocks 1 (2 times), 2, 3 of the LUMO8's 3 are in the file; a backup holds each of them "
                     "once"}}},
        DamageCase{"OnlyTheLists", [](std::vector<uint8_t>& file) { file.resize(kBulkRecordsOffset); },
                   {{0, 0, "the file holds 1376 bytes, too few for the lists and one record"}}}),
    [](const auto& info) { return std::string(info.param.name); });
