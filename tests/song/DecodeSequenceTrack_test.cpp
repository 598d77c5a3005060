/*
 * Checks how DecodeSequenceTrack turns the packed bytes of one track into timed MIDI events, and
 * how ClassifyTrackByte tells the kind and length of each entry. Decode runs a byte stream for a
 * given channel and returns the events as texts. Delta entries move the time on, while a note
 * carries its own length and leaves the time where it is, so its note-off has to be sorted in
 * later. The remaining tests cover tempo limits, the tempo track, damaged streams and the latest
 * possible time.
 */
#include "DecodeSequenceTrack.h"

#include <gtest/gtest.h>

#include "ClassifyTrackByte.h"
#include "SongTestSupport.h"

namespace {

struct TrackCase {
  const char* what;
  Bytes stream;
  // Values 0 to 15 become the low half of the status byte; 18 selects the tempo track, which has
  // no channel.
  int channel;
  std::vector<std::string> events;
};

std::vector<std::string> Decode(const Bytes& stream, int channel) {
  COwnedList output;
  // The result has to be 1 for damaged streams as well: bad entries are left out, not reported.
  EXPECT_EQ(DecodeSequenceTrack(stream.data(), static_cast<int32_t>(stream.size()), output.list, channel), 1);
  return EventTexts(output.list);
}

}  // namespace

TEST(DecodeSequenceTrack, TurnsEachEntryIntoTheEventsItStandsFor) {
  // Lengths are built from seven-bit groups below the bits of the first byte. A3 00 is 3 * 128 =
  // 384 and 9F adds 31, which gives tick 415; the gate E1 01 02 is 16384 + 128 + 2 = 16514. In a
  // parameter entry the low byte of each pair comes first, but the high one is sent first, and
  // flag 0x20 adds the data MSB.
  const TrackCase cases[] = {
      {"short gate note after a short delta", {0x85, 0xC3, 0x3C, 0x64, 0xF2}, 0, {"5: 90 3C 64", "8: 80 3C 00"}},
      {"long delta and the longest short delta", {0xA3, 0x00, 0x9F, 0xC0, 0x3C, 0x64}, 1,
       {"415: 91 3C 64", "415: 81 3C 00"}},
      {"medium gate", {0xD1, 0x02, 0x3C, 0x64}, 2, {"0: 92 3C 64", "130: 82 3C 00"}},
      {"long gate", {0xE1, 0x01, 0x02, 0x3C, 0x64}, 3, {"0: 93 3C 64", "16514: 83 3C 00"}},
      {"registered parameter without data", {0xF3, 0x00, 0x00, 0x00, 0x00, 0x02}, 0, {"0: B0 65 00", "0: B0 64 00"}},
      {"registered parameter with data MSB", {0xF3, 0x20, 0x01, 0x02, 0x03, 0x04}, 0,
       {"0: B0 65 02", "0: B0 64 01", "0: B0 06 04"}},
      {"non-registered parameter with both data bytes", {0xF3, 0x61, 0x01, 0x02, 0x03, 0x04}, 4,
       {"0: B4 63 02", "0: B4 62 01", "0: B4 06 04", "0: B4 26 03"}},
      {"tempo 120.0", {0xF5, 0x30, 0x09}, 0, {"0: FF 51 03 07 A1 20"}},
      {"System Exclusive", {0xF6, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}, 0,
       {"0: F0 08 43 10 4C 00 00 7E 00 F7"}},
      {"program change with bank", {0xFC, 0x01, 0x05, 0x06, 0x07}, 9, {"0: B9 00 05", "0: B9 20 06", "0: C9 07"}},
      {"program change without bank", {0xFC, 0x00, 0x05, 0x06, 0x07}, 9, {"0: C9 07"}},
      {"key pressure, control, channel pressure, bend", {0xFA, 0x3C, 0x10, 0xFB, 0x07, 0x64, 0xFD, 0x22, 0xFE, 0x00, 0x40},
       15, {"0: AF 3C 10", "0: BF 07 64", "0: DF 22", "0: EF 00 40"}},
      {"entries that are stepped over",
       {0xF0, 0x00, 0xF1, 0xF4, 0x55, 0xF7, 0xF8, 0xF9, 0xFF, 0x81, 0xFB, 0x07, 0x64}, 0, {"1: B0 07 64"}},
      {"end of track stops reading", {0xFB, 0x07, 0x64, 0xF2, 0xFB, 0x07, 0x10}, 0, {"0: B0 07 64"}},
  };
  for (const TrackCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Decode(c.stream, c.channel), c.events);
  }
}

TEST(DecodeSequenceTrack, NoteOffsStandAfterEverythingElseOfTheirTickInTheOrderTheyWereMade) {
  // A note whose gate ends where the same key starts again: the new note-on comes first.
  EXPECT_EQ(Decode({0xC5, 0x3C, 0x64, 0x85, 0xC5, 0x3C, 0x50}, 0),
            (std::vector<std::string>{"0: 90 3C 64", "5: 90 3C 50", "5: 80 3C 00", "10: 80 3C 00"}));
  // Longer notes first: their offs are sorted by time, equal times in production order.
  EXPECT_EQ(Decode({0xC9, 0x3C, 0x64, 0xC2, 0x3E, 0x64, 0xC9, 0x40, 0x64, 0x82, 0xFB, 0x40, 0x7F}, 0),
            (std::vector<std::string>{"0: 90 3C 64", "0: 90 3E 64", "0: 90 40 64", "2: B0 40 7F",
                                      "2: 80 3E 00", "9: 80 3C 00", "9: 80 40 00"}));
}

TEST(DecodeSequenceTrack, TempoTooSlowForThreeBytesIsTheSlowestTempoAndZeroDoesNotDivide) {
  // The low seven bits come first and the value counts tenths of a beat per minute: 30 09 is 48 +
  // 9 * 128 = 1200, or 120.0. The event carries 600000000 divided by it. For 35 that is 17142857,
  // more than the 16777215 three bytes can hold, so the largest value is used.
  const struct {
    Bytes stream;
    const char* event;
  } cases[] = {
      {{0xF5, 0x00, 0x00}, "0: FF 51 03 FF FF FF"},
      {{0xF5, 0x23, 0x00}, "0: FF 51 03 FF FF FF"},  // 35
      {{0xF5, 0x24, 0x00}, "0: FF 51 03 FE 50 2A"},  // 36: 16666666 still fits
      {{0xF5, 0x7F, 0x7F}, "0: FF 51 03 00 8F 0F"},  // 16383: 36623
  };
  for (const auto& c : cases) EXPECT_EQ(Decode(c.stream, 18), std::vector<std::string>{c.event});
}

TEST(DecodeSequenceTrack, TheTempoTrackKeepsTempoAndSysExButDropsChannelMessages) {
  // Dropped messages are still stepped over by their full length, and the deltas between them
  // count: 3 + 1 puts the System Exclusive at 4, and one more tick the second tempo at 5.
  EXPECT_EQ(Decode({0xF5, 0x30, 0x09, 0x83, 0xC3, 0x3C, 0x64, 0xFB, 0x07, 0x64, 0xF3, 0x00, 0, 0, 0, 0,
                    0xFC, 0x01, 0x00, 0x00, 0x05, 0xFA, 0x3C, 0x10, 0xFD, 0x22, 0xFE, 0x00, 0x40, 0x81,
                    0xF6, 0x7E, 0xF7, 0x81, 0xF5, 0x60, 0x12},
                   18),
            (std::vector<std::string>{"0: FF 51 03 07 A1 20", "4: F0 02 7E F7", "5: FF 51 03 03 D0 90"}));
}

TEST(DecodeSequenceTrack, NeverReadsPastTheStreamAndStepsOverStrayDataBytes) {
  // An entry that runs past the end is dropped whole, and the events before it stay. The program
  // change in the last case survives because its two bad bytes are the bank, which its flag of 0
  // leaves unused.
  const TrackCase cases[] = {
      {"a note cut off by the end", {0xFB, 0x07, 0x64, 0xC3, 0x3C}, 0, {"0: B0 07 64"}},
      {"a long delta cut off", {0xFB, 0x07, 0x64, 0xA1}, 0, {"0: B0 07 64"}},
      {"System Exclusive without its end", {0xFB, 0x07, 0x64, 0xF6, 0x43, 0x10, 0x4C}, 0, {"0: B0 07 64"}},
      {"stray data bytes", {0x3C, 0x85, 0x12, 0x7F, 0xC0, 0x3C, 0x64}, 0, {"5: 90 3C 64", "5: 80 3C 00"}},
      {"empty stream", {}, 0, {}},
      {"entries whose MIDI data bytes are not 7-bit are dropped",
       {0xC3, 0xBC, 0x64, 0xFB, 0x07, 0xE4, 0xF6, 0x43, 0x90, 0xF7, 0xFC, 0x00, 0x85, 0x86, 0x07, 0x81, 0xFB, 0x07, 0x64},
       0, {"0: C0 07", "1: B0 07 64"}},
  };
  for (const TrackCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Decode(c.stream, c.channel), c.events);
  }
}

TEST(ClassifyTrackByte, GivesEveryEntryItsLength) {
  // Most entries are given as their first byte alone, so the length returned can be larger than
  // the bytes passed in. The decoder needs that to see that an entry is cut off.
  const struct {
    Bytes entry;
    TrackByteKind kind;
    size_t length;
  } cases[] = {
      {{0x00}, TrackByteKind::DataByte, 1},        {{0x9F}, TrackByteKind::ShortDelta, 1},
      {{0xA0}, TrackByteKind::LongDelta, 2},       {{0xCF}, TrackByteKind::Note, 3},
      {{0xD0}, TrackByteKind::Note, 4},            {{0xEF}, TrackByteKind::Note, 5},
      {{0xF0}, TrackByteKind::TrackStart, 2},      {{0xF1}, TrackByteKind::Ignored, 1},
      {{0xF2}, TrackByteKind::EndOfTrack, 1},      {{0xF3}, TrackByteKind::Parameter, 6},
      {{0xF4}, TrackByteKind::Ignored, 2},         {{0xF5}, TrackByteKind::Tempo, 3},
      {{0xF7}, TrackByteKind::Ignored, 1},         {{0xF8}, TrackByteKind::Ignored, 1},
      {{0xF9}, TrackByteKind::Ignored, 1},         {{0xFA}, TrackByteKind::KeyPressure, 3},
      {{0xFB}, TrackByteKind::ControlChange, 3},   {{0xFC}, TrackByteKind::ProgramChange, 5},
      {{0xFD}, TrackByteKind::ChannelPressure, 2}, {{0xFE}, TrackByteKind::PitchBend, 3},
      {{0xFF}, TrackByteKind::Ignored, 1},
      // Both ends of every range.
      {{0x7F}, TrackByteKind::DataByte, 1},        {{0x80}, TrackByteKind::ShortDelta, 1},
      {{0xBF}, TrackByteKind::LongDelta, 2},       {{0xC0}, TrackByteKind::Note, 3},
      {{0xDF}, TrackByteKind::Note, 4},            {{0xE0}, TrackByteKind::Note, 5},
      {{0xF6, 0x43, 0x10, 0xF7, 0xF7}, TrackByteKind::SystemExclusive, 4},
      {{0xF6, 0xF7}, TrackByteKind::SystemExclusive, 2},
      {{0xF6, 0x43, 0x10}, TrackByteKind::SystemExclusive, 4},  // no end: longer than what is left
  };
  for (const auto& c : cases) {
    // The cast makes the trace print a number instead of a character.
    SCOPED_TRACE(static_cast<int>(c.entry[0]));
    const CTrackByteClass result = ClassifyTrackByte(c.entry.data(), c.entry.size());
    EXPECT_EQ(result.kind, c.kind);
    EXPECT_EQ(result.length, c.length);
  }
}

TEST(DecodeSequenceTrack, TimeStopsAtTheLatestTickAFileCanCarry) {
  Bytes stream;
  // 70000 deltas of 4095 ticks add up to 286650000, past the limit, where the time stays. The gate
  // is added afterwards without being cut, so the note-off stands three ticks beyond it.
  for (int i = 0; i < 70000; ++i) stream.insert(stream.end(), {0xBF, 0x7F});  // 4095 ticks each
  stream.insert(stream.end(), {0xC3, 0x3C, 0x64});
  const std::string at = std::to_string(kLatestTrackTime);
  EXPECT_EQ(Decode(stream, 0), (std::vector<std::string>{at + ": 90 3C 64", std::to_string(kLatestTrackTime + 3) + ": 80 3C 00"}));
}
