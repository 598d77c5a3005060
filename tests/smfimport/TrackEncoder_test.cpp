/*
 * Checks the byte stream that a track's events become. Encoded runs EncodeTrack on an event list
 * and returns what track 3 then holds, while Framed adds the start F0 00 and the end F2, so the
 * case tables give only the bytes between. Events carry absolute ticks; the stream holds waits
 * from one written event to the next, counted in bars for meters. A note is written with its
 * length, taken from a note-off that is then marked as used in the list itself, so a list should
 * be encoded only once. The pairing is also compared with a plain search on random lists.
 */
#include "TrackEncoder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "NotePartners.h"
#include "SmfTestData.h"

using ::testing::ElementsAreArray;

namespace {

// The stream EncodeTrack writes for `events` into an empty track 3.
Bytes Encoded(CEventList& events, const CSongData& start = CSongData()) {
  // Works on a copy, so the caller's song stays as it was. The events are not copied, and marks
  // set while encoding remain in the caller's list.
  CSongData song = start;
  EXPECT_EQ(EncodeTrack(events.List(), song, 3), 1);
  return TrackBytes(song, 3);
}

Bytes Framed(Bytes body) {
  body.insert(body.begin(), {0xF0, 0x00});
  body.push_back(0xF2);
  return body;
}

}  // namespace

// Up to 31 ticks fit into one byte, 0x80 plus the count. Up to 4095 take two: 384 is 3 x 128 + 0,
// hence A3 00. Longer waits repeat the largest code first, so 4127 becomes 4095 + 32. A wait of
// zero or less writes nothing.
TEST(WriteWait, UsesShortLongAndRepeatedWaitCodes) {
  struct Case {
    int32_t ticks;
    Bytes codes;
  };
  const Case cases[] = {
      {0, {}},
      {1, {0x81}},
      {31, {0x9F}},
      {32, {0xA0, 0x20}},
      {384, {0xA3, 0x00}},
      {4095, {0xBF, 0x7F}},
      {4096, {0xBF, 0x7F, 0x81}},
      {4127, {0xBF, 0x7F, 0xA0, 0x20}},
      {8190, {0xBF, 0x7F, 0xBF, 0x7F}},
      {-5, {}},
  };
  for (const Case& c : cases) {
    CSongData song;
    // Starting at tick 100 shows that the difference counts and not the end tick.
    ASSERT_EQ(WriteWait(song, 5, 100, 100 + c.ticks), 1);
    EXPECT_THAT(TrackBytes(song, 5), ElementsAreArray(c.codes)) << c.ticks << " ticks";
  }
}

// Start and end codes appear as soon as the list has any event. Note-offs add nothing of their
// own, not even a wait for their time.
TEST(EncodeTrack, AnEmptyListLeavesTheTrackEmptyAndOnlyNoteOffsGiveStartAndEnd) {
  CEventList none;
  EXPECT_TRUE(Encoded(none).empty());
  CEventList offs;
  offs.Add(10, {0x80, 60, 0}).Add(20, {0x90, 61, 0});
  EXPECT_THAT(Encoded(offs), ElementsAreArray({0xF0, 0x00, 0xF2}));
}

// The new stream, with its own start and end codes, goes behind the bytes already there.
TEST(EncodeTrack, AppendsToWhatTheTrackHolds) {
  CSongData song;
  const uint8_t before[2] = {0x11, 0x22};
  song.AddTrackData(3, before, 2);
  CEventList events;
  events.Add(0, {0xD0, 0x40});
  ASSERT_EQ(EncodeTrack(events.List(), song, 3), 1);
  EXPECT_THAT(TrackBytes(song, 3), ElementsAreArray({0x11, 0x22, 0xF0, 0x00, 0xFD, 0x40, 0xF2}));
}

// Gates up to 15 sit in the low half of the C0 code. Up to 2047 the D0 code holds the upper four
// bits and one more byte the lower seven: 2047 is 15 x 128 + 127, so DF 7F. From 2048 on, E0 takes
// two more bytes, 18 bits in all.
TEST(EncodeTrack, NoteGatesPickTheShortMediumOrLongCode) {
  struct Case {
    int32_t gate;
    Bytes note;
  };
  const Case cases[] = {
      {0, {0xC0, 60, 100}},
      {15, {0xCF, 60, 100}},
      {16, {0xD0, 0x10, 60, 100}},
      {2047, {0xDF, 0x7F, 60, 100}},
      {2048, {0xE0, 0x10, 0x00, 60, 100}},
      {262143, {0xEF, 0x7F, 0x7F, 60, 100}},
      {262144 + 5, {0xE0, 0x00, 0x05, 60, 100}},  // only the low 18 bits survive
  };
  for (const Case& c : cases) {
    CEventList events;
    events.Add(0, {0x90, 60, 100}).Add(c.gate, {0x80, 60, 0});
    EXPECT_THAT(Encoded(events), ElementsAreArray(Framed(c.note))) << "gate " << c.gate;
  }
}

// Pairing goes by key alone and in list order. Waits run from the start of the last written note,
// so the controller at 40 comes 38 ticks after the note at 2; the unwritten note at 4 does not
// move the position.
TEST(EncodeTrack, NoteOnsTakeTheNextFreeNoteOffOfTheirKeyOnAnyChannel) {
  CEventList events;
  events.Add(0, {0x90, 60, 100})    // takes the note-off at 10
      .Add(2, {0x91, 60, 90})       // same key, other channel: takes the one at 20
      .Add(4, {0x90, 62, 80})       // never ends: not written
      .Add(10, {0x83, 60, 64})      // a note-off on another channel still counts
      .Add(20, {0x90, 60, 0})       // velocity 0 ends a note too
      .Add(40, {0xB0, 7, 100});
  EXPECT_THAT(Encoded(events), ElementsAreArray(Framed({0xCA, 60, 100,        //
                                                         0x82, 0xD0, 0x12, 60, 90,  // gate 18
                                                         0xA0, 0x26, 0xFB, 7, 100})));  // 38 after
  // Both kinds of note-off are marked in the caller's list once a note has taken them.
  EXPECT_EQ(events.At(3).GetPairedMark(), 1);
  EXPECT_EQ(events.At(4).GetPairedMark(), 1);
}

TEST(EncodeTrack, ANoteOffTakenEarlierIsNotGivenAgain) {
  CEventList events;
  events.Add(0, {0x90, 60, 100}).Add(5, {0x80, 60, 0});
  // With its only note-off already marked, the note has no end and is left out, so only the start
  // and end codes remain.
  events.At(1).SetPairedMark(1);
  EXPECT_THAT(Encoded(events), ElementsAreArray({0xF0, 0x00, 0xF2}));
}

// The pairing reference, searched the slow way for every note-on.
std::vector<int32_t> SlowPartners(CEventList& events, int32_t count) {
  // -1 stands for a note-on without a partner and for every event that is not a note-on.
  std::vector<int32_t> partner(static_cast<size_t>(count), -1);
  // Used note-offs are kept here and not in the events, so the search leaves the list unchanged.
  std::vector<bool> taken(static_cast<size_t>(count), false);
  for (int32_t i = 0; i < count; ++i) {
    const CSmfEvent& on = events.At(static_cast<size_t>(i));
    if (on.GetKind() != 0x90 || on.GetData2() == 0) continue;
    for (int32_t j = i + 1; j < count; ++j) {
      const CSmfEvent& off = events.At(static_cast<size_t>(j));
      const bool ends = off.GetKind() == 0x80 || (off.GetKind() == 0x90 && off.GetData2() == 0);
      if (ends && !taken[j] && off.GetPairedMark() == 0 && off.GetData1() == on.GetData1()) {
        partner[i] = j;
        taken[j] = true;
        break;
      }
    }
  }
  return partner;
}

// The fixed seed gives the same lists on each run, so a failing round can be repeated. Four keys
// and three channels keep many notes competing for the same note-offs.
TEST(FindNotePartners, AgreesWithTheFirstFreeNoteOffSearchOnRandomLists) {
  std::mt19937 random(20261218);
  for (int round = 0; round < 2000; ++round) {
    CEventList events;
    const int32_t count = 1 + static_cast<int32_t>(random() % 60);
    for (int32_t i = 0; i < count; ++i) {
      const uint8_t key = static_cast<uint8_t>(60 + random() % 4);
      const uint8_t channel = static_cast<uint8_t>(random() % 3);
      switch (random() % 4) {
        // Two of the four values give note-ons, so about half the events start a note and the rest
        // end one in either form.
        case 0:
        case 1: events.Add(i, {static_cast<uint8_t>(0x90 | channel), key, 100}); break;
        case 2: events.Add(i, {static_cast<uint8_t>(0x80 | channel), key, 0}); break;
        default: events.Add(i, {static_cast<uint8_t>(0x90 | channel), key, 0}); break;
      }
      // The mark can also fall on a note-on, where the reference search ignores it.
      if (random() % 10 == 0) events.At(static_cast<size_t>(i)).SetPairedMark(1);
    }
    ASSERT_EQ(FindNotePartners(events.List()), SlowPartners(events, count)) << "round " << round;
  }
}

// Bank controllers are held back until a program change. With both there, FC carries a 1, the MSB,
// the LSB and the program. With only one, it goes out as a plain FB controller just before the
// program, at the program's time, and FC carries zeros for the bank.
TEST(EncodeTrack, BankControllersGoWithTheNextProgramChangeOnly) {
  struct Case {
    const char* name;
    std::vector<SmfEventAt> events;
    Bytes body;
  };
  const std::vector<Case> cases = {
      {"both banks", {{0, {0xB0, 0, 1}}, {0, {0xB0, 32, 2}}, {0, {0xC0, 5}}}, {0xFC, 0x01, 0x01, 0x02, 0x05}},
      {"MSB only", {{0, {0xB0, 0, 1}}, {3, {0xC0, 5}}}, {0x83, 0xFB, 0x00, 0x01, 0xFC, 0x00, 0x00, 0x00, 0x05}},
      {"LSB only", {{0, {0xB0, 32, 9}}, {0, {0xC0, 5}}}, {0xFB, 0x20, 0x09, 0xFC, 0x00, 0x00, 0x00, 0x05}},
      {"no bank", {{0, {0xC0, 5}}}, {0xFC, 0x00, 0x00, 0x00, 0x05}},
      {"second program carries no bank",
       {{0, {0xB0, 0, 1}}, {0, {0xB0, 32, 2}}, {0, {0xC0, 5}}, {1, {0xC0, 6}}},
       {0xFC, 0x01, 0x01, 0x02, 0x05, 0x81, 0xFC, 0x00, 0x00, 0x00, 0x06}},
      {"bank without program is never written", {{0, {0xB0, 0, 1}}, {7, {0xB0, 32, 2}}}, {}},
  };
  for (const Case& c : cases) {
    CEventList events;
    for (const SmfEventAt& e : c.events) events.Add(e.time, e.bytes);
    EXPECT_THAT(Encoded(events), ElementsAreArray(Framed(c.body))) << c.name;
  }
}

// Parameter numbers write nothing until data entry comes, and the wait runs up to that moment. F3
// then holds 20 for an RPN or 21 for an NRPN, the LSB before the MSB, a zero and the value. An LSB
// of 127 writes the null form at once and clears the parameter, so a later data entry is an
// ordinary controller.
TEST(EncodeTrack, ParameterNumbersAndDataEntryBecomeOneParameterEvent) {
  struct Case {
    const char* name;
    std::vector<SmfEventAt> events;
    Bytes body;
  };
  const std::vector<Case> cases = {
      {"RPN", {{0, {0xB0, 101, 0}}, {1, {0xB0, 100, 0}}, {2, {0xB0, 6, 2}}},
       {0x82, 0xF3, 0x20, 0x00, 0x00, 0x00, 0x02}},
      {"null RPN", {{4, {0xB0, 100, 127}}}, {0x84, 0xF3, 0x00, 0x7F, 0x7F, 0x00, 0x00}},
      {"NRPN", {{0, {0xB0, 99, 1}}, {0, {0xB0, 98, 8}}, {0, {0xB0, 6, 64}}},
       {0xF3, 0x21, 0x08, 0x01, 0x00, 0x40}},
      {"null NRPN", {{0, {0xB0, 99, 1}}, {0, {0xB0, 98, 127}}}, {0xF3, 0x01, 0x7F, 0x7F, 0x00, 0x00}},
      {"data entry without a parameter", {{0, {0xB0, 6, 9}}}, {0xFB, 0x06, 0x09}},
      {"data entry after a null RPN", {{0, {0xB0, 100, 127}}, {0, {0xB0, 6, 9}}},
       {0xF3, 0x00, 0x7F, 0x7F, 0x00, 0x00, 0xFB, 0x06, 0x09}},
      {"second data entry addresses the same parameter",
       {{0, {0xB0, 101, 0}}, {0, {0xB0, 100, 2}}, {0, {0xB0, 6, 1}}, {0, {0xB0, 6, 3}}},
       {0xF3, 0x20, 0x02, 0x00, 0x00, 0x01, 0xF3, 0x20, 0x02, 0x00, 0x00, 0x03}},
  };
  for (const Case& c : cases) {
    CEventList events;
    for (const SmfEventAt& e : c.events) events.Add(e.time, e.bytes);
    EXPECT_THAT(Encoded(events), ElementsAreArray(Framed(c.body))) << c.name;
  }
}

// The channel is dropped from every message. The tempo 07 A1 20 is 500000 microseconds per
// quarter, 120.0 BPM, stored as 1200 = 9 x 128 + 48 with the low seven bits first: 30 09. For
// SysEx, F6 replaces F0 and its count bytes, however many there are.
TEST(EncodeTrack, ChannelMessagesTempoAndSysExHaveTheirOwnCodes) {
  CEventList events;
  events.Add(0, {0xA1, 60, 33})                          // key pressure
      .Add(0, {0xB2, 7, 100})                            // controller
      .Add(0, {0xD3, 0x40})                              // channel pressure
      .Add(0, {0xE4, 0x01, 0x40})                        // bend 0x2001
      .Add(0, {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20})      // 120.0
      .Add(0, {0xFF, 0x01, 0x02, 'h', 'i'})              // text: dropped
      .Add(0, {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7})
      .Add(0, {0xF0, 0x81, 0x00, 0x43, 0xF7})            // two count bytes
      .Add(0, {0xF0, 0x00});                              // nothing inside
  EXPECT_THAT(Encoded(events),
              ElementsAreArray(Framed({0xFA, 60, 33, 0xFB, 7, 100, 0xFD, 0x40, 0xFE, 0x01, 0x40,
                                       0xF5, 0x30, 0x09, 0xF6, 0x7E, 0x7F, 0x09, 0x01, 0xF7,
                                       0xF6, 0x43, 0xF7, 0xF6, 0xF7})));
}

// A bar is 1920 x numerator / denominator ticks, so 3/4 has 1440 and 5760 ticks make four bars.
// The count follows C0 in seven-bit halves: 300 is 2 x 128 + 44, or C2 2C. A meter at tick 0 needs
// no wait, and until the first one 4/4 applies.
TEST(EncodeTrack, MeterEventsWaitInBarsOfTheMeterInForce) {
  struct Case {
    const char* name;
    std::vector<SmfEventAt> events;
    Bytes body;
  };
  // The denominator is given as a power of two, as in a MIDI file: 2 means 4 and 3 means 8.
  auto meter = [](int numerator, int power) {
    return Bytes{0xFF, 0x58, 0x04, static_cast<uint8_t>(numerator), static_cast<uint8_t>(power), 24, 8};
  };
  // The byte after F7 matches (numerator - 1) x 8 + 16 / denominator: 3/4 gives 16 + 4 = 0x14 and
  // 6/8 gives 40 + 2 = 0x2A. A numerator of 0 gives -4, which is 7C in seven bits.
  const std::vector<Case> cases = {
      {"3/4 then 4/4 after four bars", {{0, meter(3, 2)}, {5760, meter(4, 2)}}, {0xF7, 0x14, 0xC0, 0x04, 0xF7, 0x1C}},
      {"6/8 and 7/16 codes", {{0, meter(6, 3)}, {1440, meter(7, 4)}}, {0xF7, 0x2A, 0xC0, 0x01, 0xF7, 0x31}},
      {"less than a bar away is dropped and moves the position",
       {{0, meter(4, 2)}, {1000, meter(3, 2)}, {2920, meter(2, 2)}},
       {0xF7, 0x1C, 0xC0, 0x01, 0xF7, 0x0C}},
      {"two at one time: the second is dropped", {{1920, meter(3, 2)}, {1920, meter(2, 2)}}, {0xC0, 0x01, 0xF7, 0x14}},
      {"many bars", {{0, meter(1, 2)}, {480 * 300, meter(2, 2)}}, {0xF7, 0x04, 0xC2, 0x2C, 0xF7, 0x0C}},
      {"a bar of 0 ticks measures nothing: later meters are dropped",
       {{0, meter(0, 2)}, {1920, meter(3, 2)}}, {0xF7, 0x7C}},
      {"a denominator above 1920 makes a bar of 0 ticks",
       {{0, meter(4, 11)}, {1920, meter(3, 2)}}, {0xF7, 0x18}},
      {"too short to hold a meter: dropped", {{0, {0xFF, 0x58, 0x01, 0x03}}}, {}},
  };
  for (const Case& c : cases) {
    CEventList events;
    for (const SmfEventAt& e : c.events) events.Add(e.time, e.bytes);
    EXPECT_THAT(Encoded(events), ElementsAreArray(Framed(c.body))) << c.name;
  }
}

// The song's 3/4 makes bars of 1440 ticks, so 11520 ticks are eight bars; measured in 4/4 they
// would be six.
TEST(EncodeTrack, TheMeterTrackStartsFromTheSongsTimeSignature) {
  CSongData song;
  song.SetTimeSignature(3, 4);
  CEventList events;
  events.Add(11520, {0xFF, 0x58, 0x04, 4, 2, 24, 8});
  EXPECT_THAT(Encoded(events, song), ElementsAreArray(Framed({0xC0, 0x08, 0xF7, 0x1C})));
}
