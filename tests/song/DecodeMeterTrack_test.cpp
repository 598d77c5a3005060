/*
 * Checks that DecodeMeterTrack turns a track of measure counts and meter bytes into meter events,
 * each at the tick where the bars counted before it end.
 */
#include "DecodeMeterTrack.h"

#include <gtest/gtest.h>

#include "SongTestSupport.h"

TEST(DecodeMeterTrack, PlacesEachMeterChangeWhereTheMeasuresBeforeItEnd) {
  // A count entry holds its high bits in the low half of the first byte: C1 00 is 1 * 128 + 0
  // bars. A 7/16 bar lasts 7 * 120 = 840 ticks, so the next meter stands at 128 * 840 = 107520.
  // Until a meter byte arrives, bars count as 4/4, and F2 ends the reading.
  const struct {
    const char* what;
    Bytes stream;
    std::vector<std::string> events;
  } cases[] = {
      {"4/4, two bars, 3/4", {0xF7, 0x1C, 0xC0, 0x02, 0xF7, 0x14},
       {"0: FF 58 04 04 02 18 08", "3840: FF 58 04 03 02 18 08"}},
      {"a bar of the 4/4 it starts with", {0xC0, 0x01, 0xF7, 0x14, 0xC0, 0x01, 0xF2, 0xF7, 0x1C},
       {"1920: FF 58 04 03 02 18 08"}},
      {"6/8 bars", {0xF7, 0x2A, 0xC0, 0x03, 0xF7, 0x1C}, {"0: FF 58 04 06 03 18 08", "4320: FF 58 04 04 02 18 08"}},
      {"7/16 bars, a long count", {0xF7, 0x31, 0xC1, 0x00, 0xF7, 0x7C},
       {"0: FF 58 04 07 04 18 08", "107520: FF 58 04 10 02 18 08"}},
      {"unknown denominator codes are quarters", {0xF7, 0x0F, 0xC0, 0x01, 0xF7, 0x1C},
       {"0: FF 58 04 02 02 18 08", "960: FF 58 04 04 02 18 08"}},
      {"track start and other bytes take two bytes, counting no bars",
       {0xF0, 0x00, 0x12, 0xF7, 0x85, 0x00, 0xBF, 0x01, 0xD0, 0x01, 0xF7, 0x14},
       {"0: FF 58 04 03 02 18 08"}},
      {"an entry cut off by the end", {0xF7, 0x14, 0xF7}, {"0: FF 58 04 03 02 18 08"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    COwnedList output;
    ASSERT_EQ(DecodeMeterTrack(c.stream.data(), static_cast<int32_t>(c.stream.size()), output.list), 1);
    EXPECT_EQ(EventTexts(output.list), c.events);
  }
}

TEST(DecodeMeterTrack, TimeStopsAtTheLatestTickAFileCanCarry) {
  Bytes stream{0xF7, 0x7C};  // 16/4: the longest bar
  // A 16/4 bar has 7680 ticks, so the forty entries ask for 628838400 ticks. The time stays at the
  // limit, and the meter after it is still written there.
  for (int i = 0; i < 40; ++i) stream.insert(stream.end(), {0xCF, 0x7F});  // 2047 bars each
  stream.insert(stream.end(), {0xF7, 0x14});
  COwnedList output;
  ASSERT_EQ(DecodeMeterTrack(stream.data(), static_cast<int32_t>(stream.size()), output.list), 1);
  EXPECT_EQ(EventTexts(output.list),
            (std::vector<std::string>{"0: FF 58 04 10 02 18 08", std::to_string(kLatestTrackTime) + ": FF 58 04 03 02 18 08"}));
}
