#include <gtest/gtest.h>

#include <string>

#include "SmfFile.h"
#include "SmfImage.h"

namespace {

using smftest::Describe;

struct MalformedCase {
  const char* file;
  std::string events;  // what the reader keeps, as Describe prints it
  bool complete;
  int32_t indexedEvents;  // over the SysEx/meta index and all 16 channel indexes
};

int32_t IndexedEvents(const CSmfFile& file) {
  int32_t count = file.GetSysIndex()->GetCount();
  for (int channel = 0; channel < 16; ++channel) count += file.GetChannelIndex(channel)->GetCount();
  return count;
}

class MalformedFile : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedFile, LoadsWhatCanBeReadAndIndexesOnlyCompleteFiles) {
  const MalformedCase& c = GetParam();
  CSmfFile file;
  ASSERT_EQ(file.Load(std::string(LUMO_FIXTURES_DIR) + "/smf/malformed/" + c.file), 1);
  EXPECT_EQ(Describe(file), c.events);
  EXPECT_EQ(file.IsCompletelyParsed(), c.complete);
  EXPECT_EQ(IndexedEvents(file), c.indexedEvents);
}

INSTANTIATE_TEST_SUITE_P(
    Reader, MalformedFile,
    ::testing::Values(
        // The cut note-off is dropped, the whole note-on before it kept.
        MalformedCase{"truncated-chunk.mid", "0 0 90 3C 64\n", false, 0},
        // The first track is whole; the second keeps its events; nothing is indexed.
        MalformedCase{"length-past-end.mid", "0 0 FF 51 03 07 A1 20\n0 0 FF 2F 00\n1 0 C0 05\n1 16 B0 07 64\n",
                      false, 0},
        // A delta time may take at most 4 bytes.
        MalformedCase{"endless-varlen.mid", "0 0 90 3C 64\n", false, 0},
        MalformedCase{"running-status-without-status.mid", "", false, 0},
        // Nothing is added: the track holds what the file holds, and it is indexed (channel 1).
        MalformedCase{"no-end-of-track.mid", "0 0 91 3C 64\n0 480 81 3C 00\n", true, 2}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) {
      std::string name;
      for (const char* c = info.param.file; *c != '.'; ++c) name += *c == '-' ? '_' : *c;
      return name;
    });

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
