#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "SmfFile.h"
#include "SmfEventSlabs.h"
#include "SmfImage.h"

namespace {

using namespace smftest;

struct MalformedCase {
  const char* file;
  std::string events;  // what the reader keeps, as Describe prints it
  int32_t indexedEvents;  // over the SysEx/meta index and all 16 channel indexes
  std::string flaws;      // what the reader stepped over, as DescribeFlaws prints it
};

int32_t IndexedEvents(const CSmfFile& file) {
  int32_t count = file.GetSysIndex()->GetCount();
  for (int channel = 0; channel < 16; ++channel) count += file.GetChannelIndex(channel)->GetCount();
  return count;
}

// "<kind> at <offset>, ..." for each kind that occurred, one per line.
std::string DescribeFlaws(const CSmfReadFlaws& flaws) {
  const char* names[] = {"stray byte",       "bad data byte",    "long number",          "cut short",
                         "unreadable",       "cut by status",    "resync",               "track missing",
                         "damaged note-off", "running after meta", "running after sysex", "header length"};
  static_assert(std::size(names) == CSmfReadFlaws::kKinds);
  std::string text;
  for (size_t kind = 0; kind < CSmfReadFlaws::kKinds; ++kind) {
    const auto k = static_cast<ESmfReadFlaw>(kind);
    if (flaws.Count(k) == 0) continue;
    text += std::string(names[kind]) + " at";
    for (uint64_t offset : flaws.Offsets(k)) text += " " + std::to_string(offset);
    text += "\n";
  }
  return text;
}

class MalformedFile : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedFile, KeepsAndIndexesWhatCanBeReadAndSaysWhatWasSteppedOver) {
  const MalformedCase& c = GetParam();
  CSmfFile file;
  ASSERT_EQ(file.Load(std::string(LUMO_FIXTURES_DIR) + "/smf/malformed/" + c.file), 1);
  EXPECT_EQ(Describe(file), c.events);
  EXPECT_EQ(IndexedEvents(file), c.indexedEvents);
  EXPECT_EQ(DescribeFlaws(file.GetReadFlaws()), c.flaws);
  EXPECT_EQ(file.IsCompletelyParsed(), c.flaws.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Reader, MalformedFile,
    ::testing::Values(
        // The cut note-off is dropped, the whole note-on before it kept.
        MalformedCase{"truncated-chunk.mid", "0 0 90 3C 64\n", 1, "cut short at 26\n"},
        // The first track is whole; the second keeps its two events and ends where the file does.
        MalformedCase{"length-past-end.mid", "0 0 FF 51 03 07 A1 20\n0 0 FF 2F 00\n1 0 C0 05\n1 16 B0 07 64\n", 3,
                      "cut short at 48\n"},
        // The format 1 case of the same: everything before the cut event stays.
        MalformedCase{"last-track-cut-short.mid",
                      "0 0 FF 51 03 07 A1 20\n0 0 FF 2F 00\n1 0 C0 05\n1 0 90 3C 64\n1 96 80 3C 00\n", 4,
                      "cut short at 52\n"},
        // A delta time that never ends: the rest of the track cannot be delimited.
        MalformedCase{"endless-varlen.mid", "0 0 90 3C 64\n", 1, "unreadable at 26\n"},
        // One that ends after 5 bytes: that event is skipped, the track goes on in time.
        MalformedCase{"five-byte-varlen.mid", "0 0 90 3C 64\n0 96 80 3C 00\n0 96 FF 2F 00\n", 2,
                      "long number at 26\n"},
        // Data with no status first: skipped up to the End of Track, the next event that reads.
        MalformedCase{"running-status-without-status.mid", "0 0 FF 2F 00\n", 0, "resync at 22\n"},
        // A clock byte recorded as an event and an active sensing byte inside a note-off.
        MalformedCase{"stray-real-time.mid", "0 0 90 3C 64\n0 96 80 3C 00\n0 96 FF 2F 00\n", 2,
                      "stray byte at 23 31\n"},
        // A note-on of velocity 0xCC is skipped whole; the events after it stay.
        MalformedCase{"high-data-byte.mid", "0 0 90 3C 64\n0 96 80 3C 00\n0 96 80 40 00\n0 96 FF 2F 00\n", 3,
                      "bad data byte at 26\n"},
        // Nothing is added: the track holds what the file holds, and it is indexed (channel 1).
        MalformedCase{"no-end-of-track.mid", "0 0 91 3C 64\n0 480 81 3C 00\n", 2, ""}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) {
      std::string name;
      for (const char* c = info.param.file; *c != '.'; ++c) name += *c == '-' ? '_' : *c;
      return name;
    });

TEST(SmfFile, ReadsAFileOfManyEmptyTracksIntoSharedBlocks) {
  // 20,000 tracks of one End of Track each: before, every track took a block of its own.
  Bytes image = Header(1, 20000, 480);
  for (int t = 0; t < 20000; ++t) {
    const Bytes track = Track({0x00, 0xFF, 0x2F, 0x00});
    image.insert(image.end(), track.begin(), track.end());
  }
  const int64_t before = CSmfEventSlabs::BlocksInUse();
  CSmfFile file;
  ASSERT_EQ(file.LoadFromMemory(image.data(), image.size()), 1);
  EXPECT_TRUE(file.IsCompletelyParsed());
  EXPECT_EQ(file.GetTrackCount(), 20000);
  // 20,000 events of a few dozen bytes each fit a handful of 64 KiB blocks.
  EXPECT_LE(CSmfEventSlabs::BlocksInUse() - before, 20);
}

TEST(SmfFile, LoadFailsOnlyWhenThereIsNothingToRead) {
  CSmfFile file;
  EXPECT_EQ(file.Load(std::string(LUMO_FIXTURES_DIR) + "/smf/malformed/no-such-file.mid"), 0);
  EXPECT_EQ(file.Load(std::string(LUMO_FIXTURES_DIR) + "/smf/malformed"), 0);  // a folder
  EXPECT_EQ(file.LoadFromMemory(nullptr, 0), 0);
  // A file that is not a MIDI file at all still loads, as an empty one.
  EXPECT_EQ(file.Load(std::string(LUMO_FIXTURES_DIR) + "/smf/malformed/README.md"), 1);
  EXPECT_EQ(file.GetTrackCount(), 0);
  EXPECT_FALSE(file.IsCompletelyParsed());
}

}  // namespace
