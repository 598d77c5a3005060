/*
 * Loads hand-built MIDI file images with CSmfFile::LoadFromMemory and compares the tracks that
 * come out with expected text, times, deltas and lengths. A table of small images fixes how
 * irregular input is read, and SmfEventSize, which finds where one event ends, is tested directly.
 * Two tests draw their data from generators with fixed seeds, so a failing round can be repeated:
 * one damages a valid image, the other compares LoadFromMemory with Parse followed by
 * ConvertDivision. The load is expected to return 1 even for damaged or foreign bytes, so
 * IsCompletelyParsed is what tells whether the image was read in full.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <random>
#include <string>

#include "BuildSmfTrack.h"
#include "SmfEventSize.h"
#include "SmfFile.h"
#include "SmfImage.h"

namespace {

using namespace smftest;

// Delta 0 and the End of Track meta event, whose count is 0. A track without it can still count as
// completely parsed, as several cases below expect.
const Bytes kEnd = {0x00, 0xFF, 0x2F, 0x00};

struct ReadCase {
  const char* what;
  Bytes image;
  // One line per event: track index, absolute time in decimal, then the bytes in hex, so "1 4 C0
  // 05" is a program change at time 4 in track 1.
  std::string events;  // as Describe prints them
  // False once bytes inside a track had to be skipped or the image is no MIDI file. Unknown
  // chunks, a longer header or a track length field that is too short leave it true.
  bool complete;
};

class ReadsFileImages : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadsFileImages, IntoTracksOfAbsoluteTimesAt480TicksPerQuarter) {
  const ReadCase& c = GetParam();
  CSmfFile file;
  ASSERT_EQ(file.LoadFromMemory(c.image.data(), c.image.size()), 1);
  EXPECT_EQ(Describe(file), c.events);
  EXPECT_EQ(file.IsCompletelyParsed(), c.complete);
}

// Some of the times worked out: delta 5F is 95, times 480/96 gives 475. Division E728 has the high
// byte -25 and the low byte 40, so 87 68 (7 * 128 + 104 = 1000 ticks) is one second, or 960 ticks
// at 120 beats per minute. Where 90 stands in the velocity place, it is dropped with its message,
// so the 10 after it is the next delta and 3E 40 a note under the kept status, at 16. The overlong
// count spends five bytes on the value 2, and both text bytes go with it.
INSTANTIATE_TEST_SUITE_P(
    Reader, ReadsFileImages,
    ::testing::Values(
        ReadCase{"format 0 at 96 ticks: times times five",
                 Concat({Header(0, 1, 96), Track({0x00, 0x90, 0x3C, 0x64, 0x5F, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00})}),
                 "0 0 90 3C 64\n0 475 80 3C 00\n0 475 FF 2F 00\n", true},
        ReadCase{"format 1 at 120 ticks: tick 1 lands on 4",
                 Concat({Header(1, 2, 120), Track(kEnd), Track({0x01, 0xC0, 0x05, 0x00, 0xFF, 0x2F, 0x00})}),
                 "0 0 FF 2F 00\n1 4 C0 05\n1 4 FF 2F 00\n", true},
        ReadCase{"running status gives full events with their status",
                 Concat({Header(0, 1, 480), Track({0x00, 0x90, 0x3C, 0x64, 0x00, 0x3E, 0x64, 0x00, 0xFF, 0x2F, 0x00})}),
                 "0 0 90 3C 64\n0 0 90 3E 64\n0 0 FF 2F 00\n", true},
        ReadCase{"running status carries across a meta event",
                 Concat({Header(0, 1, 480), Track({0x00, 0xD1, 0x20, 0x00, 0xFF, 0x01, 0x01, 'x', 0x10, 0x30, 0x00, 0xFF, 0x2F, 0x00})}),
                 "0 0 D1 20\n0 0 FF 01 01 78\n0 16 D1 30\n0 16 FF 2F 00\n", true},
        // The standard says System Exclusive cancels it; many writers go on using it.
        ReadCase{"running status goes on after System Exclusive",
                 Concat({Header(0, 1, 480), Track({0x00, 0x90, 0x3C, 0x64, 0x00, 0xF0, 0x02, 0x7E, 0xF7, 0x00, 0x3E, 0x64})}),
                 "0 0 90 3C 64\n0 0 F0 02 7E F7\n0 0 90 3E 64\n", true},
        ReadCase{"an F7 escape takes a counted length like System Exclusive",
                 Concat({Header(0, 1, 480), Track({0x00, 0xF7, 0x03, 0xF0, 0x7E, 0xF7, 0x00, 0xFF, 0x2F, 0x00})}),
                 "0 0 F7 03 F0 7E F7\n0 0 FF 2F 00\n", true},
        ReadCase{"status bytes F1 to F6 are skipped up to the next readable events",
                 Concat({Header(0, 1, 480), Track({0x00, 0xC0, 0x01, 0x00, 0xF4, 0x00, 0xFF, 0x2F, 0x00})}),
                 "0 0 C0 01\n0 0 FF 2F 00\n", false},
        ReadCase{"a real-time byte among the events is stepped over",
                 Concat({Header(0, 1, 480), Track({0x00, 0xC0, 0x01, 0x00, 0xF8, 0x00, 0xFF, 0x2F, 0x00})}),
                 "0 0 C0 01\n0 0 FF 2F 00\n", false},
        ReadCase{"a real-time byte inside a channel message is left out of it",
                 Concat({Header(0, 1, 480), Track({0x00, 0x90, 0xFE, 0x3C, 0xF8, 0x64, 0x00, 0xFF, 0x2F, 0x00})}),
                 "0 0 90 3C 64\n0 0 FF 2F 00\n", false},
        ReadCase{"a channel message with a data byte of bit 7 set is skipped, running status kept",
                 Concat({Header(0, 1, 480), Track({0x00, 0x90, 0x3C, 0x90, 0x10, 0x3E, 0x40, 0x00, 0xFF, 0x2F, 0x00})}),
                 "0 16 90 3E 40\n0 16 FF 2F 00\n", false},
        ReadCase{"an overlong count skips its meta event whole",
                 Concat({Header(0, 1, 480), Track({0x00, 0xFF, 0x01, 0x80, 0x80, 0x80, 0x80, 0x02, 'a', 'b', 0x00,
                                                   0xC0, 0x01})}),
                 "0 0 C0 01\n", false},
        ReadCase{"a zero-length track chunk holds no events",
                 Concat({Header(1, 2, 480), Chunk("MTrk", {}), Track({0x00, 0xC3, 0x07, 0x00, 0xFF, 0x2F, 0x00})}),
                 "1 0 C3 07\n1 0 FF 2F 00\n", true},
        ReadCase{"a length field shorter than the events: the next chunk starts after the event that reached it",
                 Concat({Header(1, 2, 480), Chunk("MTrk", {0x00, 0x90, 0x3C, 0x64}, 2),
                         Track({0x00, 0xC1, 0x09})}),
                 "0 0 90 3C 64\n1 0 C1 09\n", true},
        ReadCase{"chunks of unknown kinds and longer headers are skipped",
                 Concat({Chunk("MThd", {0, 0, 0, 1, 0x01, 0xE0, 0xAA, 0xBB}), Chunk("XFIH", {1, 2, 3}),
                         Track({0x00, 0xB0, 0x07, 0x64})}),
                 "0 0 B0 07 64\n", true},
        ReadCase{"SMPTE timing is taken at 120 beats per minute: 25 frames of 40 ticks",
                 Concat({Header(0, 1, 0xE728), Track({0x87, 0x68, 0xC0, 0x01})}),  // 1000 ticks = 1 s
                 "0 960 C0 01\n", true},
        ReadCase{"SMPTE 29 means 29.97 frames a second: 80 ticks a frame",
                 Concat({Header(0, 1, 0xE350), Track({0x92, 0x5E, 0xC0, 0x01})}),  // 2398 ticks, just over 1 s
                 "0 960 C0 01\n", true},
        ReadCase{"division 0 keeps the times as they are",
                 Concat({Header(0, 1, 0), Track({0x87, 0x68, 0xC0, 0x01})}), "0 1000 C0 01\n", true},
        ReadCase{"not a MIDI file", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 4, 'R', 'M', 'I', 'D', 0, 0}, "", false}),
    [](const ::testing::TestParamInfo<ReadCase>& info) {
      // Test names may hold only letters, digits and underscores and must differ within the suite,
      // so two cases may not differ in punctuation alone.
      std::string name;
      // The cast is needed because isalnum is undefined for negative values, which a plain char
      // can have.
      for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

// Division 0 gives no scale, so the header still says 0 after loading. 0xE728 is SMPTE timing,
// which does convert, and the header then says 480.
TEST(SmfReader, KeepsUnconvertibleDivisionsInTheHeader) {
  for (uint16_t division : {0x0000, 0xE728}) {
    const Bytes image = Concat({Header(0, 1, division), Track(kEnd)});
    CSmfFile file;
    ASSERT_EQ(file.LoadFromMemory(image.data(), image.size()), 1);
    EXPECT_EQ(file.GetHeader().GetDivision(), division == 0 ? 0 : 480) << division;
  }
}

TEST(SmfReader, RecomputesDeltasAndLengthsFromTheConvertedEvents) {
  // Running status on disk: the stored events carry their status, so the length grows.
  const Bytes image = Concat({Header(0, 1, 240), Track({0x00, 0x90, 0x3C, 0x64, 0x78, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00})});
  CSmfFile file;
  ASSERT_EQ(file.LoadFromMemory(image.data(), image.size()), 1);
  const CSmfTrack& track = *file.GetTrack(0);
  // 78 is 120 ticks at 240 a quarter, which doubles to 240 at 480.
  EXPECT_EQ(track.GetAt(1)->GetTime(), 240);
  EXPECT_EQ(track.GetAt(1)->GetDelta(), 240);
  EXPECT_EQ(track.GetAt(2)->GetDelta(), 0);
  // The second event took 3 bytes on disk, 78 3C 00. It gains its status byte, and a delta of 240
  // is above 127 and needs two bytes, so it now counts 5.
  EXPECT_EQ(track.GetLength(), 4u + 5u + 4u);  // 00 90 3C 64, 83 60 90 3C 00, 00 FF 2F 00
  EXPECT_EQ(track.GetChannelMask(), 1u);
}

TEST(SmfReader, ReadsBackWhatTheWriterWrote) {
  CSmfFile written;
  // Nothing here deletes the list or its events: the list goes into BuildSmfTrack, and the track
  // made from it into AddTrack.
  CPtrBlock* list = new CPtrBlock;
  const Bytes events[] = {{0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20},
                          {0xF0, 0x05, 0x43, 0x10, 0x4C, 0x00, 0xF7},
                          {0x99, 0x24, 0x7F},
                          {0xE1, 0x00, 0x40},
                          {0x89, 0x24, 0x00}};
  int32_t time = 0;
  for (const Bytes& bytes : events) {
    list->Append(CSmfEvent::Make(0, time, 0, bytes.data(), static_cast<int32_t>(bytes.size())));
    // 200000 lies above 16383, the most two bytes of a variable-length number hold, so the delta
    // takes three.
    time += 200000;  // long deltas
  }
  ASSERT_EQ(written.AddTrack(BuildSmfTrack(0, list)), 1);
  Bytes image;
  ASSERT_EQ(written.WriteToMemory(image), 1);

  CSmfFile read;
  ASSERT_EQ(read.LoadFromMemory(image.data(), image.size()), 1);
  EXPECT_TRUE(read.IsCompletelyParsed());
  EXPECT_EQ(Describe(read), Describe(written));
  Bytes again;
  // Whole images are compared, so the header, the chunk lengths and the coding of the deltas must
  // come out the same too, not just the events Describe prints.
  ASSERT_EQ(read.WriteToMemory(again), 1);
  EXPECT_EQ(again, image);
}

// A channel message leaves its status in running, a meta event leaves running alone, and System
// Exclusive clears it to 0. The table above still expects running status to go on after System
// Exclusive, so a caller that wants this must keep the status itself.
TEST(SmfEventSize, DelimitsEventsAndRejectsWhatCannotBeDelimited) {
  const struct {
    // One event from its status or first data byte on, with no delta in front.
    Bytes bytes;
    uint8_t runningBefore;
    // The value returned, 0 when no event can be delimited. With running status it counts the data
    // bytes alone, so 3C 64 gives 2.
    int32_t size;
    int runningUsed;
    uint8_t runningAfter;
  } cases[] = {
      {{0x92, 0x3C, 0x64}, 0, 3, 0, 0x92},
      {{0x3C, 0x64}, 0x92, 2, 1, 0x92},
      {{0xC5, 0x01}, 0x92, 2, 0, 0xC5},
      {{0x01}, 0xD5, 1, 1, 0xD5},
      {{0xF0, 0x03, 0x01, 0x02, 0xF7}, 0x92, 5, 0, 0},
      {{0xFF, 0x03, 0x81, 0x00}, 0x92, 0, 0, 0x92},  // count 128 runs past the bytes
      {{0xFF, 0x2F, 0x00}, 0x92, 3, 0, 0x92},
      {{0x3C, 0x64}, 0, 0, 1, 0},                     // no running status
      {{0x92, 0x3C}, 0, 0, 0, 0},                     // truncated
      {{0xF4}, 0x92, 0, 0, 0x92},
      {{0xF0, 0x80, 0x80, 0x80, 0x80, 0x00}, 0, 0, 0, 0},  // count never ends within 4 bytes
  };
  for (const auto& c : cases) {
    uint8_t running = c.runningBefore;
    // Neither 0 nor 1, so a call that leaves used unset fails the check below.
    int used = -1;
    EXPECT_EQ(SmfEventSize(c.bytes.data(), c.bytes.size(), running, used), c.size) << Hex(c.bytes.data(), static_cast<int32_t>(c.bytes.size()));
    // With size 0 neither output is compared, so the last two values of such a row have no effect.
    if (c.size) {
      EXPECT_EQ(used, c.runningUsed);
      EXPECT_EQ(running, c.runningAfter);
    }
  }
}

// Every prefix and a run of mutations of a valid file must load without reading outside the
// image (run under the address sanitizer to see it) and without hanging.
TEST(SmfReader, SurvivesTruncatedAndDamagedImages) {
  // Holds a meta event, System Exclusive, running status, a two-byte delta (81 00) and a second
  // track, so that damage can reach each of these.
  const Bytes valid = Concat({Header(1, 2, 96),
                              Track({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xF0, 0x02, 0x7E, 0xF7,
                                     0x00, 0xFF, 0x2F, 0x00}),
                              Track({0x00, 0x90, 0x3C, 0x64, 0x60, 0x3C, 0x00, 0x81, 0x00, 0xB0, 0x07, 0x64,
                                     0x00, 0xFF, 0x2F, 0x00})});
  // Even a cut exactly between two chunks must count as incomplete, since the header announces two
  // tracks.
  for (size_t size = 1; size < valid.size(); ++size) {
    const Bytes prefix(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(size));
    CSmfFile file;
    EXPECT_EQ(file.LoadFromMemory(prefix.data(), prefix.size()), 1);
    EXPECT_FALSE(file.IsCompletelyParsed()) << size;
  }
  std::mt19937 random(12345);
  for (int round = 0; round < 2000; ++round) {
    Bytes damaged = valid;
    // Two hits can fall on one byte or write the value already there, so the image may still be
    // valid and only the load's result is checked.
    for (int hits = 0; hits < 3; ++hits) damaged[random() % damaged.size()] = static_cast<uint8_t>(random());
    CSmfFile file;
    EXPECT_EQ(file.LoadFromMemory(damaged.data(), damaged.size()), 1);
  }
}

// Times, deltas and lengths: everything the conversion while reading must get as converting
// afterwards does.
std::string DescribeTiming(const CSmfFile& file) {
  std::string text = std::to_string(file.GetHeader().GetDivision()) + "\n";
  for (int32_t t = 0; t < file.GetTrackCount(); ++t) {
    const CSmfTrack& track = *file.GetTrack(t);
    // Each event prints as time/delta. The track of the test above with division 240 would give
    // "track 13: 0/0 240/240 240/0".
    text += "track " + std::to_string(track.GetLength()) + ":";
    for (int32_t i = 0; i < track.GetCount(); ++i) {
      text += " " + std::to_string(track.GetAt(i)->GetTime()) + "/" + std::to_string(track.GetAt(i)->GetDelta());
    }
    text += "\n";
  }
  return text;
}

TEST(SmfReader, ConvertsWhileReadingExactlyAsConvertingAfterParsing) {
  std::mt19937 random(480);
  // 480 leaves times unchanged, 7 does not divide 480 and so brings rounding into play, and 0x7FFF
  // shrinks times. The last four have the top bit set and are SMPTE divisions.
  const uint16_t divisions[] = {96, 120, 384, 480, 960, 7, 0x7FFF, 0xE728, 0xE350, 0xE850, 0xFF01};
  for (int round = 0; round < 300; ++round) {
    const uint16_t division = divisions[random() % std::size(divisions)];
    Bytes events;
    const int count = static_cast<int>(random() % 40);
    // Deltas add up along the track: at 96 ticks one huge delta scales to about 1.34 billion, and
    // a second passes the largest int32_t.
    for (int e = 0; e < count; ++e) {
      // Mostly short deltas, some huge ones that clamp at the latest time once scaled.
      const uint32_t delta = random() % 8 == 0 ? 0x0FFFFFFF - random() % 1000 : random() % 300;
      Bytes varLen;
      for (uint32_t rest = delta;; rest >>= 7) {
        // The lowest seven bits come first and each later group goes in front, so only the final
        // byte lacks the top bit: 240 gives 70, then 81 70.
        varLen.insert(varLen.begin(), static_cast<uint8_t>((rest & 0x7F) | (varLen.empty() ? 0 : 0x80)));
        // Tested after the insertion, so that delta 0 still yields one byte.
        if (rest < 0x80) break;
      }
      events.insert(events.end(), varLen.begin(), varLen.end());
      events.insert(events.end(), {0x90, static_cast<uint8_t>(random() % 128), 0x40});
    }
    const bool truncated = random() % 5 == 0;
    Bytes image = Concat({Header(1, 2, division), Track(events), Track({0x05, 0xC1, 0x02, 0x00, 0xFF, 0x2F, 0x00})});
    // Takes 1 to 4 bytes off the second track. Four remove exactly its End of Track event with the
    // delta; fewer leave a piece of it.
    if (truncated) image.resize(image.size() - 1 - random() % 4);

    CSmfFile loaded;
    ASSERT_EQ(loaded.LoadFromMemory(image.data(), image.size()), 1);
    CSmfFile parsed;
    const int complete = parsed.Parse(image.data(), image.size());
    // GetDivision is signed, so 0xE728 comes back as -6360, hence the cast. The check must precede
    // ConvertDivision, which changes the header.
    EXPECT_EQ(parsed.GetHeader().GetDivision(), static_cast<int16_t>(division));  // Parse alone converts nothing
    EXPECT_EQ(loaded.IsCompletelyParsed(), complete == 1);
    parsed.ConvertDivision(480);
    ASSERT_EQ(DescribeTiming(loaded), DescribeTiming(parsed)) << "round " << round << " division " << division;
  }
}

}  // namespace
