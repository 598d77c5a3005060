/*
 * Writes small Standard MIDI Files built in memory to disk, encodes them into a CSongData and
 * compares its fields and exact track bytes. Tempo, Meter and Name build single meta events,
 * Encode wraps them into a file and reduces the result to 1 or 0. Tempos and meters end up in
 * tracks of their own, apart from the note tracks. The last two tests encode over a song that
 * already holds data, because bad input must leave nothing of it behind.
 */
#include "SmfEncoder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "SmfTestData.h"

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// The value goes high byte first: 500000 becomes 07 A1 20.
Bytes Tempo(uint32_t microseconds) {
  return {0xFF, 0x51, 0x03, static_cast<uint8_t>(microseconds >> 16), static_cast<uint8_t>(microseconds >> 8),
          static_cast<uint8_t>(microseconds)};
}
// The denominator is a power of two: Meter(3, 2) is 3/4.
Bytes Meter(int numerator, int power) {
  return {0xFF, 0x58, 0x04, static_cast<uint8_t>(numerator), static_cast<uint8_t>(power), 24, 8};
}
// One byte holds the length, so the text must stay under 128 bytes; zero bytes inside it count
// too.
Bytes Name(const std::string& text) {
  Bytes meta(3 + text.size());
  meta[0] = 0xFF;
  meta[1] = 0x03;
  meta[2] = static_cast<uint8_t>(text.size());
  std::copy(text.begin(), text.end(), meta.begin() + 3);
  return meta;
}

// Encodes a file made of the given track chunks into `song`.
int Encode(CSongData& song, int format, const std::vector<std::vector<SmfEventAt>>& tracks, int division = 480) {
  CTempFile file("song.mid", MakeSmf(format, division, tracks));
  return EncodeSmfFile(file.Path(), song) == ConversionResult::Done ? 1 : 0;
}

bool AllTracksEmpty(const CSongData& song) {
  for (int track = 0; track < kSongTrackCount; ++track)
    if (!song.IsTrackEmpty(track)) return false;
  return true;
}

}  // namespace

TEST(EncodeSmfFile, TempoAtTickZeroSetsTheSongTempoWithinTheDevicesRange) {
  struct Case {
    uint32_t microseconds;
    int16_t songTempo;
    Bytes track;
  };
  // Tempos are in tenths of a beat a minute: 60000000 / 500000 is 120.0, so 1200. After 0xF5 the
  // track holds that number in 7-bit halves, low half first: 0x30 + 0x09 x 128 = 1200. Only the
  // song's own tempo is limited to 250..3000; 600.0 stays 6000 in the track.
  const Case cases[] = {
      {500000, 1200, {0xF0, 0x00, 0xF5, 0x30, 0x09, 0xF2}},
      {6000000, 250, {0xF0, 0x00, 0xF5, 0x64, 0x00, 0xF2}},  // 10.0: the track keeps it
      {100000, 3000, {0xF0, 0x00, 0xF5, 0x70, 0x2E, 0xF2}},   // 600.0
  };
  for (const Case& c : cases) {
    CSongData song;
    ASSERT_EQ(Encode(song, 0, {{{0, Tempo(c.microseconds)}}}), 1);
    EXPECT_EQ(song.tempo, c.songTempo) << c.microseconds;
    EXPECT_THAT(TrackBytes(song, kTempoTrack), ElementsAreArray(c.track)) << c.microseconds;
  }
}

TEST(EncodeSmfFile, TheLastTempoAtTickZeroDecidesAndLaterOnesOnlyGoIntoTheTrack) {
  CSongData song;
  ASSERT_EQ(Encode(song, 0, {{{0, Tempo(600000)}, {0, Tempo(500000)}, {960, Tempo(400000)}}}), 1);
  EXPECT_EQ(song.tempo, 1200);
  // Both tempos of tick 0 stay in the track, 1000 and then 1200; 0xA7 0x40 is the wait of 960
  // ticks, 7 x 128 + 64.
  EXPECT_THAT(TrackBytes(song, kTempoTrack),
              ElementsAreArray({0xF0, 0x00, 0xF5, 0x68, 0x07, 0xF5, 0x30, 0x09, 0xA7, 0x40, 0xF5, 0x5C, 0x0B, 0xF2}));
}

TEST(EncodeSmfFile, AFourFourAtTickZeroIsTheDefaultAndLeavesTheMeterTrackEmpty) {
  CSongData song;
  ASSERT_EQ(Encode(song, 0, {{{0, Meter(4, 2)}}}), 1);
  EXPECT_TRUE(song.IsTrackEmpty(kMeterTrack));
  EXPECT_EQ(song.numerator, 4);
  EXPECT_EQ(song.denominator, 4);

  // This reuses the song, so the old meter must be replaced. 11520 ticks are eight 3/4 bars of
  // 1440, which puts the change on a bar line.
  ASSERT_EQ(Encode(song, 0, {{{0, Meter(3, 2)}, {11520, Meter(4, 2)}}}), 1);
  EXPECT_THAT(TrackBytes(song, kMeterTrack), ElementsAreArray({0xF0, 0x00, 0xF7, 0x14, 0xC0, 0x08, 0xF7, 0x1C, 0xF2}));
  EXPECT_EQ(song.numerator, 3);
  EXPECT_EQ(song.denominator, 4);
}

TEST(EncodeSmfFile, TheLastNameMetaNamesTheSong) {
  struct Case {
    std::vector<SmfEventAt> metas;
    std::string name;
  };
  // Names are cut or padded to eight characters, and a zero byte ends them. The explicit length 5
  // is needed, because a string made from the literal alone would stop at that zero.
  const std::vector<Case> cases = {
      {{{0, Name("Thirteen char")}}, "Thirteen"},
      {{{0, Name("abc")}}, "abc     "},
      {{{0, Name("a\tb")}}, "a#b     "},
      {{{0, Name("x\xE9y")}}, "x#y     "},
      {{{0, Name(std::string("ab\0cd", 5))}}, "ab      "},
      {{{0, Name("first")}, {100, Name("second")}}, "second  "},
      {{{0, {0xFF, 0x01, 0x04, 't', 'e', 'x', 't'}}}, ""},  // a text event names nothing
  };
  for (const Case& c : cases) {
    CSongData song;
    ASSERT_EQ(Encode(song, 0, {c.metas}), 1);
    EXPECT_EQ(std::string(song.name.data()), c.name);
  }
}

TEST(EncodeSmfFile, Format0ChannelsBecomeTracksAndConductorSysExLeadsTrackZero) {
  CSongData song;
  ASSERT_EQ(Encode(song, 0,
                   {{{0, {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7}},
                     {0, {0x90, 60, 100}},
                     {0, {0x92, 64, 90}},
                     {100, {0x80, 60, 0}},
                     {120, {0x82, 64, 0}}}}),
            1);
  // The SysEx loses its length byte and starts with 0xF6 instead of 0xF0. The note-off at tick 100
  // becomes the note's length, 0x64, ahead of key and velocity.
  EXPECT_THAT(TrackBytes(song, 0), ElementsAreArray({0xF0, 0x00, 0xF6, 0x7E, 0x7F, 0x09, 0x01, 0xF7, 0xD0,
                                                     0x64, 60, 100, 0xF2}));
  EXPECT_THAT(TrackBytes(song, 2), ElementsAreArray({0xF0, 0x00, 0xD0, 0x78, 64, 90, 0xF2}));
  for (int track : {1, 3, 15, 16, 17, kTempoTrack, kMeterTrack}) EXPECT_TRUE(song.IsTrackEmpty(track)) << track;
}

TEST(EncodeSmfFile, Format1ChunksAfterTheFirstBecomeTracksWhateverTheirChannel) {
  CSongData song;
  ASSERT_EQ(Encode(song, 1,
                   {{{0, Tempo(500000)}, {0, {0x90, 50, 1}}, {10, {0x80, 50, 0}}},  // conductor notes are not used
                    {{0, {0x95, 60, 100}}, {240, {0x85, 60, 0}}},
                    {},
                    {{0, {0xF0, 0x02, 0x41, 0xF7}}, {5, {0xC9, 3}}}},
                   240),  // division 240: every time doubles
            1);
  // Track 0 comes from the second chunk, although 0x95 names another channel. The length of 240
  // ticks doubles to 480, or 3 x 128 + 0x60.
  EXPECT_THAT(TrackBytes(song, 0), ElementsAreArray({0xF0, 0x00, 0xD3, 0x60, 60, 100, 0xF2}));
  EXPECT_TRUE(song.IsTrackEmpty(1));  // a chunk holding only End of Track
  EXPECT_THAT(TrackBytes(song, 2), ElementsAreArray({0xF0, 0x00, 0xF6, 0x41, 0xF7, 0x8A, 0xFC, 0, 0, 0, 3, 0xF2}));
  EXPECT_EQ(song.tempo, 1200);
}

TEST(EncodeSmfFile, AFileThatCannotBeReadEmptiesTheSongAndFails) {
  CSongData song;
  ASSERT_EQ(Encode(song, 0, {{{0, Tempo(500000)}, {0, Name("old")}, {0, {0x90, 60, 1}}, {9, {0x80, 60, 0}}}}), 1);
  // On a song that was empty from the start the checks below would prove nothing.
  ASSERT_FALSE(AllTracksEmpty(song));

  EXPECT_EQ(EncodeSmfFile("/nonexistent/folder/missing.mid", song), ConversionResult::FileUnreadable);
  EXPECT_TRUE(AllTracksEmpty(song));
  EXPECT_EQ(song.tempo, 0);
  EXPECT_EQ(song.numerator, 0);
  EXPECT_EQ(song.name[0], 0);

  CTempFile empty("empty.mid", {});
  EXPECT_EQ(EncodeSmfFile(empty.Path(), song), ConversionResult::FileUnreadable);
}

TEST(EncodeSmfFile, AFileThatIsNotAMidiFileGivesAnEmptySong) {
  CSongData song;
  ASSERT_EQ(Encode(song, 0, {{{0, Tempo(500000)}, {0, {0x90, 60, 1}}, {9, {0x80, 60, 0}}}}), 1);
  CTempFile text("notes.mid", {'h', 'e', 'l', 'l', 'o', '\n'});
  // Done also comes back for a file that is no MIDI file, so a caller cannot tell from the result
  // alone.
  EXPECT_EQ(EncodeSmfFile(text.Path(), song), ConversionResult::Done);
  EXPECT_TRUE(AllTracksEmpty(song));
  EXPECT_EQ(song.tempo, 0);
}
