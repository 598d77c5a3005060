// MIDI files with the bulk files worked out for them independently of this program: every block
// must come out byte for byte.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>

#include "BulkFileLayout.h"
#include "Pack7.h"
#include "PlatformFile.h"
#include "SmfEncoder.h"
#include "SmfTestData.h"
#include "SongBulkFile.h"

namespace {

std::string Hex(const uint8_t* bytes, size_t count) {
  std::string out;
  // Room for two digits, the space and the closing zero.
  char text[4];
  for (size_t i = 0; i < count; ++i) {
    std::snprintf(text, sizeof text, "%02X ", bytes[i]);
    out += text;
  }
  return out;
}

// Names the first differing record by its address and shows both unpacked payloads.
std::string FirstDifference(const Bytes& actual, const Bytes& expected) {
  // Both files must reach at least to kBulkRecordsOffset: the list areas are compared over that
  // length, and the subtraction below is unsigned.
  std::ostringstream out;
  if (!std::equal(actual.begin(), actual.begin() + kBulkRecordsOffset, expected.begin()))
    return "the list areas differ";
  // Counting by the shorter file keeps the loop from reading past its end.
  const size_t records = (std::min(actual.size(), expected.size()) - kBulkRecordsOffset) / kBulkRecordSize;
  for (size_t r = 0; r < records; ++r) {
    const uint8_t* a = actual.data() + kBulkRecordsOffset + r * kBulkRecordSize;
    const uint8_t* e = expected.data() + kBulkRecordsOffset + r * kBulkRecordSize;
    if (std::equal(a, a + kBulkRecordSize, e)) continue;
    uint8_t dataA[kBlockDataSize], dataE[kBlockDataSize];
    // A record has its three address bytes at 6 and its packed data from 9 on.
    Unpack7(a + 9, dataA);
    Unpack7(e + 9, dataE);
    out << "record " << r << ": address " << Hex(a + 6, 3) << "expected " << Hex(e + 6, 3) << "\n  got      "
        << Hex(dataA, kBlockDataSize) << "\n  expected " << Hex(dataE, kBlockDataSize);
    return out.str();
  }
  // Reached when all records present in both files match, so what differs lies past the shorter
  // one's last whole record.
  return "records agree; the counts differ";
}

}  // namespace

TEST(SmfVectors, EncodeIntoTheExpectedBulkFileBlockByBlock) {
  for (const char* name : {"smf1001", "smf1002", "smf1003", "smf1004", "smf1005"}) {
    const std::string base = std::string(LUMO_FIXTURES_DIR) + "/smfimport/" + name;
    Bytes expected;
    ASSERT_EQ(ReadWholeFile(base + "-song4.blk", expected), 1) << name;

    CSongData song;
    ASSERT_EQ(EncodeSmfFile(base + ".mid", song), ConversionResult::Done) << name;
    // Songs count from 0 here, so 3 is the song 4 in the fixture's name.
    const Bytes actual = BuildSongBulkFile(song, 3);
    EXPECT_EQ(actual.size(), expected.size()) << name;
    // The streamed text is evaluated only on failure, so FirstDifference runs just for files that
    // differ.
    EXPECT_TRUE(actual == expected) << name << ": " << FirstDifference(actual, expected);
  }
}
