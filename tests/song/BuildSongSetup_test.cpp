/*
 * Checks the events that open a converted song (tempo, meter, name and, on request, the voice
 * header) and the number of ticks the song has to move to make room for them. A test shapes a
 * header with NamedHeader and hands it to StartEvents, which fills the tempo and meter lists, runs
 * BuildSongSetup and returns the output as text together with the shift. The two lists are input:
 * their own events do not appear in the texts, so an expected list holds just what the set-up
 * adds.
 */
#include "BuildSongSetup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "SongTestSupport.h"

namespace {

using Texts = std::vector<std::string>;

CSongHeader NamedHeader(const char* name) {
  CSongHeader header = DefaultHeader();
  // At most eight characters are copied and no closing zero, so a shorter name ends at the zeros
  // the default header already has there.
  std::memcpy(header.data() + 0x0A, name, std::min<size_t>(std::strlen(name), 8));
  // The upper five bits hold the beats less one and the lower three a code for the note value:
  // 0x2A is 5 and 2, which gives 6/8.
  header[0x19] = 0x2A;  // 6/8
  return header;
}

struct CSetup {
  Texts events;
  // Starts at a value no test expects, so a shift that BuildSongSetup fails to write is noticed.
  int32_t shift = -1;
};

CSetup StartEvents(const CSongHeader& header, int addHeader, const Bytes& tempoTimes = {}, const Bytes& meterTimes = {},
             const CSongData& song = CSongData()) {
  COwnedList tempo, meter, output;
  const uint8_t tempoEvent[] = {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20};
  const uint8_t meterEvent[] = {0xFF, 0x58, 0x04, 0x03, 0x02, 0x18, 0x08};
  for (uint8_t time : tempoTimes) AddEventAt(tempoEvent, 6, time, tempo.list);
  for (uint8_t time : meterTimes) AddEventAt(meterEvent, 7, time, meter.list);
  CSetup setup;
  EXPECT_EQ(BuildSongSetup(header, tempo.list, meter.list, output.list, addHeader, setup.shift, song), 1);
  setup.events = EventTexts(output.list);
  return setup;
}

const char* const kHeaderTempo = "0: FF 51 03 07 A1 20";
const char* const kSixEight = "0: FF 58 04 06 03 18 08";
const char* const kName = "0: FF 03 05 42 41 4C 4C 41";

}  // namespace

TEST(BuildSongSetup, WithoutTheVoiceHeaderGivesTempoMeterAndNameUnlessTheTracksStartWithTheirOwn) {
  const struct {
    const char* what;
    Bytes tempoTimes, meterTimes;
    Texts events;
  } cases[] = {
      {"empty tracks", {}, {}, {kHeaderTempo, kSixEight, kName}},
      {"tempo track starting at 0", {0, 10}, {}, {kSixEight, kName}},
      {"meter track starting at 0", {}, {0}, {kHeaderTempo, kName}},
      {"both tracks starting later", {5}, {9}, {kHeaderTempo, kSixEight, kName}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const CSetup setup = StartEvents(NamedHeader("BALLA"), 0, c.tempoTimes, c.meterTimes);
    EXPECT_EQ(setup.events, c.events);
    EXPECT_EQ(setup.shift, 0);
  }
}

TEST(BuildSongSetup, TheNameStopsAtItsFirstZeroOrAfterEightCharactersAndAnEmptyNameGivesNoEvent) {
  EXPECT_EQ(StartEvents(NamedHeader(""), 0).events, (Texts{kHeaderTempo, kSixEight}));
  EXPECT_EQ(StartEvents(NamedHeader("ABCDEFGH"), 0).events.back(), "0: FF 03 08 41 42 43 44 45 46 47 48");
}

TEST(BuildSongSetup, AHeaderTempoOfZeroIsTheSlowestTempo) {
  CSongHeader header = NamedHeader("");
  // Zero cannot serve as a divisor; the result is FF FF FF, the largest value the three bytes of a
  // tempo event can hold.
  header[0] = header[1] = 0;
  EXPECT_EQ(StartEvents(header, 0).events.front(), "0: FF 51 03 FF FF FF");
}

TEST(BuildSongSetup, TheVoiceHeaderOfADefaultSongTakesOneBarAndTheSongMeterFollowsIt) {
  // With no track data the voice header is just the two resets, and its length is rounded up to
  // one 4/4 bar, 4 * 480 = 1920. The header runs in 4/4, so the song's 6/8 has to wait until that
  // tick.
  const CSetup setup = StartEvents(NamedHeader("BALLA"), 1);
  EXPECT_EQ(setup.events, (Texts{kHeaderTempo, "0: FF 58 04 04 02 18 08", kName, "0: F0 05 7E 7F 09 01 F7",
                                 "480: F0 08 43 10 4C 00 00 7E 00 F7", "1920: FF 58 04 06 03 18 08"}));
  EXPECT_EQ(setup.shift, 1920);
  // The tracks' own meter at tick 0 moves with the song; the header's stays out.
  EXPECT_EQ(StartEvents(NamedHeader("BALLA"), 1, {0}, {0}).events.back(), "480: F0 08 43 10 4C 00 00 7E 00 F7");
}

TEST(BuildSongSetup, ASetUpEndingInsideTheSecondBarEndsWithAPartialMeasure) {
  // Sixteen parts, part 10 with every drum note setting changed and part 1 in drum setup 2 with
  // eight notes changed: the set-up ends at tick 1987, so the song starts at 2400, a 1/4 bar
  // after the bar line at 1920.
  CSongHeader header = NamedHeader("");
  header[0x50] = 3;
  for (size_t k = 0; k < 16; ++k) {
    // Each row of 32 bytes is one setting: sixteen slots of drum setup 1, then sixteen of setup 2.
    for (size_t base = 0x124; base < 0x224; base += 32) header[base + k] = base == 0x144 ? 1 : 0;
    header[0x124 + k] = 65;
    if (k < 8) {
      for (size_t base = 0x124; base < 0x1E4 + 32; base += 32) header[base + 16 + k] = 1;
    }
  }
  CSongData song;
  // A delta of one tick makes no event, but it is enough for the track to count as holding data,
  // so its part is sent.
  const uint8_t entry[] = {0x81};
  for (int track = 0; track < 16; ++track) song.AddTrackData(track, entry, 1);

  const CSetup setup = StartEvents(header, 1, {}, {}, song);
  EXPECT_EQ(setup.shift, 2400);
  const Texts& events = setup.events;
  const auto partial = std::find(events.begin(), events.end(), "1920: FF 58 04 01 02 18 08");
  ASSERT_NE(partial, events.end());
  // It stands just before the first set-up event at or after 1920.
  ASSERT_NE(partial, events.begin());
  // std::stoi reads the tick at the start of the text and stops at the colon.
  EXPECT_LT(std::stoi(*(partial - 1)), 1920);
  EXPECT_GE(std::stoi(*(partial + 1)), 1920);
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(std::stoi(events[events.size() - 2]), 1987);
  EXPECT_EQ(events.back(), "2400: FF 58 04 06 03 18 08");
}
