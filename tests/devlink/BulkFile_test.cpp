/*
 * Tests the code that reads bulk files: the check whether a file belongs to the device, the
 * loading of its two list areas, and the reader that steps through the records behind them. The
 * helpers build files by joining list areas and 208-byte records, and the tests write them to a
 * temporary folder. Errors are reported through a front end that records its messages, so the
 * wording is checked along with the result of 1 or 0. The check looks at the content of the
 * records, while loading the lists also works with a record that has just the head of a block.
 */
#include <gtest/gtest.h>

#include <vector>

#include "BulkFileLayout.h"
#include "BulkRecordReader.h"
#include "CheckBulkFile.h"
#include "DataBlock.h"
#include "ReadBulkFileLists.h"
#include "RecordingFrontEnd.h"
#include "TempFolder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The two lists get different patterns, so an area read from the wrong offset shows. The 16 bytes
// behind each list, from 320 and from 1360, stay zero for the tests to set.
Bytes ListAreas() {
  Bytes file(kBulkRecordsOffset, 0);
  for (size_t i = 0; i < 320; ++i) file[i] = static_cast<uint8_t>(i & 0x7F);
  for (size_t i = 0; i < 1024; ++i) file[336 + i] = static_cast<uint8_t>((i * 5) & 0x7F);
  return file;
}

// A whole record that starts with the given bytes and is filled up with a value that is neither F0
// nor F7, so the filler can't pass for the start or end of a message. The head must fit into the
// record. A braced list of bytes selects this overload, a finished message the one below.
Bytes Record(std::initializer_list<uint8_t> head, uint8_t fill = 0x11) {
  Bytes record(kBulkRecordSize, fill);
  std::copy(head.begin(), head.end(), record.begin());
  return record;
}

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::initializer_list<uint8_t> kSongBlockHead{0xF0, 0x43, 0x00, 0x5F, 0x01, 0x13, 0x01, 0x00, 0x7F};

// A complete block as the device would send it, closing F7 included. The arguments land in bytes 6
// and 7 of the message: high tells the kind (0x01 song, 0x02 pattern, 0x03 system) and middle, for
// songs and patterns, the number counted from 0.
Bytes DataBlock(uint8_t high, uint8_t middle) {
  const uint8_t data[128] = {0x42};
  const CDataBlock block = BuildDataBlock(high, middle, 0x00, data, sizeof data);
  return Bytes(block.begin(), block.end());
}

Bytes Record(const Bytes& message) {
  Bytes record(kBulkRecordSize, 0x00);
  std::copy(message.begin(), message.end(), record.begin());
  return record;
}

// Takes its bytes by value, so a case can spoil one byte without touching the original. The
// position must lie inside the bytes.
Bytes WithByte(Bytes bytes, size_t at, uint8_t value) {
  bytes[at] = value;
  return bytes;
}

struct CheckCase {
  const char* what;
  Bytes file;
  int result;
  const char* message;  // nullptr: none
};

}  // namespace

// The file has no magic number: it is a bulk file of this device when it holds one of the
// device's data blocks, and not when its first bulk dump is addressed to another model.
TEST(CheckBulkFile, AcceptsOnlyFilesThatHoldADataBlockOfTheDevice) {
  // More than 8000 bytes, well past the list areas, so the file is refused for what it holds and
  // not for its length.
  const Bytes midiFile = [] {
    Bytes midi = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 1, 0xE0, 'M', 'T', 'r', 'k', 0, 0, 0x10, 0x00};
    for (int i = 0; i < 1000; ++i) midi.insert(midi.end(), {0x60, 0x90, 0x3C, 0x40, 0x60, 0x80, 0x3C, 0x00});
    return midi;
  }();
  // The cases sit on the limits. Song 21 has number 20 and is refused, while pattern 64 has 0x3F
  // and passes. Byte 6 of the first bulk dump may be up to 0x0F; from 0x10 on the file is for
  // another model and gets its own message, even if a good block follows. Messages of other kinds
  // ahead of a good block don't matter. A block whose F7 at byte 157 is missing doesn't count.
  const CheckCase cases[] = {
      {"list areas only", ListAreas(), 0, "An error found in the bulk file."},
      {"shorter than the lists", Bytes(100, 0), 0, "An error found in the bulk file."},
      {"one data block", ListAreas() + Record(DataBlock(0x01, 0x00)), 1, nullptr},
      {"one system block", ListAreas() + Record(DataBlock(0x03, 0x01)), 1, nullptr},
      {"a MIDI file", midiFile, 0, "An error found in the bulk file."},
      {"a text file", Bytes(4000, 'x'), 0, "An error found in the bulk file."},
      {"another maker's messages", ListAreas() + Record({0x90, 0x3C, 0x40}) + Record({0xF0, 0x41, 0x10, 0x42, 0xF7}),
       0, "An error found in the bulk file."},
      {"only a list reply", ListAreas() + Record({0xF0, 0x43, 0x00, 0x5F, 0x02, 0x40, 0x05, 0x00, 0x00}), 0,
       "An error found in the bulk file."},
      {"a block of song 21", ListAreas() + Record(DataBlock(0x01, 20)), 0, "An error found in the bulk file."},
      {"a block without its F7", ListAreas() + WithByte(Record(DataBlock(0x01, 0x00)), 157, 0x00), 0,
       "An error found in the bulk file."},
      {"first bulk AH 0x0F", ListAreas() + Record({0xF0, 0x43, 0x00, 0x5F, 0x01, 0x13, 0x0F}) +
                                  Record(DataBlock(0x01, 0x00)), 1, nullptr},
      {"first bulk AH 0x10", ListAreas() + Record(DataBlock(0x10, 0x00)), 0, "This bulk file is not for LUMO8."},
      {"first bulk AH 0x2F before good ones",
       ListAreas() + Record({0xF0, 0x43, 0x00, 0x5F, 0x01, 0x13, 0x2F}) + Record(DataBlock(0x01, 0x00)), 0,
       "This bulk file is not for LUMO8."},
      {"other messages before a good block",
       ListAreas() + Record({0xF0, 0x43, 0x10, 0x5F, 0x00, 0x00, 0x00, 0x01, 0xF7}) + Record(DataBlock(0x02, 0x3F)), 1,
       nullptr},
      {"a short record after the lists", ListAreas() + Bytes{0xF0, 0x43, 0x00, 0x5F, 0x01, 0x13, 0x01}, 0,
       "An error found in the bulk file."},
  };
  CTempFolder folder;
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new front end for each case, so the comparison below sees the messages of that file alone.
    CRecordingFrontEnd frontEnd;
    const std::string path = folder.Write("check.blk", c.file);
    EXPECT_EQ(CheckBulkFile(frontEnd, path), c.result);
    if (c.message) {
      EXPECT_EQ(frontEnd.messages, std::vector<std::string>{c.message});
    } else {
      EXPECT_TRUE(frontEnd.messages.empty());
    }
  }
}

TEST(CheckBulkFile, SaysWhenTheFileCannotBeOpened) {
  CTempFolder folder;
  CRecordingFrontEnd frontEnd;
  EXPECT_EQ(CheckBulkFile(frontEnd, folder / "missing.blk"), 0);
  // A folder in place of a file. On some systems it can be opened and fails just when read, yet
  // the user must get the same message.
  EXPECT_EQ(CheckBulkFile(frontEnd, folder.Path()), 0);
  EXPECT_EQ(frontEnd.messages, (std::vector<std::string>{"Can't open the file.", "Can't open the file."}));
}

TEST(ReadBulkFileLists, LoadsBothListAreasWithTheBytesAfterEachList) {
  CTempFolder folder;
  // This record has filler where a block's F7 would be, and the lists still load: reading them
  // doesn't depend on a valid block.
  Bytes file = ListAreas() + Record(kSongBlockHead);
  file[330] = 0x55;   // in the 16 bytes after the song list
  file[1370] = 0x66;  // in the 16 bytes after the pattern list
  CRecordingFrontEnd frontEnd;
  CSongListArea songs{};
  CPatternListArea patterns{};
  ASSERT_EQ(ReadBulkFileLists(frontEnd, folder.Write("lists.blk", file), songs, patterns), 1);
  EXPECT_TRUE(std::equal(songs.begin(), songs.end(), file.begin()));
  EXPECT_TRUE(std::equal(patterns.begin(), patterns.end(), file.begin() + 336));
  EXPECT_TRUE(frontEnd.messages.empty());
}

TEST(ReadBulkFileLists, RefusesMissingAndTooShortFilesAndLeavesTheListsAlone) {
  CTempFolder folder;
  CRecordingFrontEnd frontEnd;
  CSongListArea songs{};
  // A value that the file doesn't have at this place, so a refused read that had already copied
  // something would be noticed.
  songs.fill(0x33);
  CPatternListArea patterns{};
  EXPECT_EQ(ReadBulkFileLists(frontEnd, folder / "missing.blk", songs, patterns), 0);
  // List areas without a record behind them count as too short, although both lists are there in
  // full.
  EXPECT_EQ(ReadBulkFileLists(frontEnd, folder.Write("short.blk", ListAreas()), songs, patterns), 0);
  EXPECT_EQ(frontEnd.messages,
            (std::vector<std::string>{"Can't open the file.", "An error found in the bulk file."}));
  EXPECT_EQ(songs[0], 0x33);
}

// Next returns the number of bytes read, and 0 at the end. The reader doesn't clear its record in
// between: after the 48-byte rest, bytes 48 to 207 are still those of the first record. Code that
// uses Record after a short read must go by the count.
TEST(BulkRecordReader, AShortLastRecordKeepsTheBytesOfTheRecordBeforeIt) {
  Bytes first = Record(kSongBlockHead, 0);
  for (size_t i = 9; i < 208; ++i) first[i] = static_cast<uint8_t>(i & 0x7F);
  const Bytes second(48, 0x22);
  CTempFolder folder;
  CBulkRecordReader reader;
  ASSERT_EQ(reader.Open(folder.Write("short-last.blk", ListAreas() + first + second)), 1);

  ASSERT_EQ(reader.Next(), 208u);
  EXPECT_EQ(Bytes(reader.Record().begin(), reader.Record().end()), first);
  ASSERT_EQ(reader.Next(), 48u);
  Bytes expected = first;
  std::fill(expected.begin(), expected.begin() + 48, 0x22);
  EXPECT_EQ(Bytes(reader.Record().begin(), reader.Record().end()), expected);
  EXPECT_EQ(reader.Next(), 0u);
}

// One record is changed step by step, and the changes add up, so the order of the lines matters.
// Byte 6 decides between song and pattern, and byte 7 must equal the number asked for.
TEST(BulkRecordReader, RecognisesSongAndPatternBlocksByTheirFirstBytes) {
  CBulkRecord record{};
  const uint8_t song[] = {0xF0, 0x43, 0x00, 0x5F, 0x01, 0x13, 0x01, 0x04, 0x00};
  std::copy(std::begin(song), std::end(song), record.begin());
  EXPECT_TRUE(IsBulkDumpRecord(record));
  EXPECT_TRUE(IsSongBlockRecord(record, 4));
  EXPECT_FALSE(IsSongBlockRecord(record, 5));
  EXPECT_FALSE(IsPatternBlockRecord(record, 4));
  record[6] = 0x02;
  EXPECT_TRUE(IsPatternBlockRecord(record, 4));
  record[5] = 0x12;  // another count is not a data block
  EXPECT_FALSE(IsPatternBlockRecord(record, 4));
  record[2] = 0x10;
  EXPECT_FALSE(IsBulkDumpRecord(record));
}
