/*
 * Checks which events end up in the index of SysEx and meta events and in the 16 channel indexes,
 * and how they are counted and found. Images are built in memory, loaded through a shared helper
 * and compared as text. The channel indexes follow two different rules. In format 1 an index takes
 * a whole track by its position, while in format 0 it picks out the events of one channel.
 */
#include <gtest/gtest.h>

#include "SmfFile.h"
#include "SmfImage.h"

namespace {

using namespace smftest;

// Also requires a complete parse, so a mistake in a hand-written image shows up here and not as a
// puzzling index.
CSmfFile& Loaded(CSmfFile& file, const Bytes& image) {
  EXPECT_EQ(file.LoadFromMemory(image.data(), image.size()), 1);
  EXPECT_TRUE(file.IsCompletelyParsed());
  return file;
}

const Bytes kFirstTrack = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,        // tempo
                           0x00, 0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08,  // time signature
                           0x00, 0xF0, 0x02, 0x7E, 0xF7,                    // System Exclusive
                           0x00, 0xFF, 0x7F, 0x01, 0x00,                    // sequencer data (type 7F)
                           0x00, 0xB0, 0x07, 0x64,                          // a channel event, not indexed
                           0x00, 0xFF, 0x2F, 0x00};

TEST(SmfSysIndex, ListsSysExAndMetaEventsOfTheFirstTrackButEndOfTrack) {
  CSmfFile file;
  Loaded(file, Concat({Header(1, 2, 480), Track(kFirstTrack), Track({0x00, 0xFF, 0x01, 0x00, 0x00, 0xF0, 0x01, 0xF7})}));
  const CSmfSysIndex& index = *file.GetSysIndex();
  // The text and SysEx events of the second track are missing here, because this index is built
  // from the first track alone.
  EXPECT_EQ(Describe(index),
            "0 0 FF 51 03 07 A1 20\n0 0 FF 58 04 04 02 18 08\n0 0 F0 02 7E F7\n0 0 FF 7F 01 00\n");
  EXPECT_EQ(index.GetSysExCount(), 1);
  EXPECT_EQ(index.GetMetaCount(0x51), 1);
  EXPECT_EQ(index.GetMetaCount(0x2F), 0);
  // -1 adds up the meta types: 51, 58 and 7F make 3. Neither the SysEx event nor End of Track is
  // counted.
  EXPECT_EQ(index.GetMetaCount(-1), 3);
  // Meta types run from 0 to 127, so 128 is out of range and counts as 0.
  EXPECT_EQ(index.GetMetaCount(128), 0);
}

TEST(SmfChannelIndex, FormatOneIndexesTheWholeChunkAfterTheFirstPerChannel) {
  CSmfFile file;
  Loaded(file, Concat({Header(1, 4, 480), Track(kFirstTrack),
                       Track({0x00, 0x90, 0x3C, 0x64, 0x00, 0xFF, 0x2F, 0x00}),
                       Track({0x00, 0xC4, 0x05, 0x00, 0x2F}),  // running status
                       Track({0x00, 0x95, 0x40, 0x64, 0x00, 0xF0, 0x01, 0xF7, 0x10, 0xB2, 0x07, 0x50,
                              0x00, 0xB2, 0x0A, 0x40, 0x00, 0xB2, 0x07, 0x51})}));
  // Index 0 holds the second chunk. The controller event on channel 0 in the first chunk appears
  // in no channel index, and End of Track is left out.
  EXPECT_EQ(Describe(*file.GetChannelIndex(0)), "1 0 90 3C 64\n");
  // The data byte 2F is a program number under running status C4, not the End of Track type.
  EXPECT_EQ(Describe(*file.GetChannelIndex(1)), "2 0 C4 05\n2 0 C4 2F\n");
  const CSmfChannelIndex& third = *file.GetChannelIndex(2);
  // Index 2 takes the fourth chunk as it is, including a note-on whose status says channel 5 and
  // the SysEx event.
  EXPECT_EQ(Describe(third), "3 0 95 40 64\n3 0 F0 01 F7\n3 16 B2 07 50\n3 16 B2 0A 40\n3 16 B2 07 51\n");
  EXPECT_EQ(third.GetChannel(), 2);
  // Counts go by kind and not by the channel in the status: the note-on counted here is 0x95.
  EXPECT_EQ(third.GetNoteOnCount(), 1);
  EXPECT_EQ(third.GetControllerCount(7), 2);
  EXPECT_EQ(third.GetControllerCount(10), 1);
  for (int channel = 3; channel < 16; ++channel) EXPECT_EQ(file.GetChannelIndex(channel)->GetCount(), 0);

  // Positions count from 0, so 1 asks for the second match. For controller 7 that is the event
  // with value 0x51. With -1 it is the second controller event of any number, controller 10.
  EXPECT_EQ(third.FindNth(1, 0xB0, 7)->GetData2(), 0x51);
  EXPECT_EQ(third.FindNth(1, 0xB0, -1)->GetData1(), 0x0A);
  EXPECT_EQ(third.FindNth(2, 0xB0, 7), nullptr);
  EXPECT_EQ(third.FindNth(0, 0xF0, -1)->GetLength(), 3);
  // The first argument is the track the event came from, and the position counts from 0 within the
  // matches on it.
  EXPECT_EQ(third.FindNthOnTrack(3, 0, 0x90, -1)->GetData1(), 0x40);
  EXPECT_EQ(third.FindNthOnTrack(2, 0, 0x90, -1), nullptr);
}

TEST(SmfChannelIndex, FormatZeroIndexesOnlyTheChannelsInUse) {
  CSmfFile file;
  Loaded(file, Concat({Header(0, 1, 480),
                       Track({0x00, 0xF0, 0x01, 0xF7, 0x00, 0x90, 0x3C, 0x64, 0x00, 0x99, 0x24, 0x7F,
                              0x60, 0x80, 0x3C, 0x00, 0x00, 0xE0, 0x00, 0x40, 0x00, 0xFF, 0x2F, 0x00})}));
  const CSmfChannelIndex& first = *file.GetChannelIndex(0);
  EXPECT_EQ(Describe(first), "0 0 90 3C 64\n0 96 80 3C 00\n0 96 E0 00 40\n");  // no SysEx from track 0
  // One note-on, one note-off and one pitch bend.
  EXPECT_EQ(first.GetNoteOnCount() + first.GetNoteOffCount() + first.GetPitchBendCount(), 3);
  EXPECT_EQ(Describe(*file.GetChannelIndex(9)), "0 0 99 24 7F\n");
  for (int channel = 1; channel < 16; ++channel) {
    if (channel != 9) {
      EXPECT_EQ(file.GetChannelIndex(channel)->GetCount(), 0) << channel;
    }
  }
  // Channels run from 0 to 15, and 16 gives null.
  EXPECT_EQ(file.GetChannelIndex(16), nullptr);
}

// A channel takes its events from one track alone, the first that uses it. Channel 2 appears in
// tracks 1 and 2, so its index holds the events of track 1, and the program change C2 in track 2
// is left out.
TEST(SmfChannelIndex, FormatZeroBuildsEachChannelFromTheFirstTrackUsingIt) {
  CSmfFile file;
  Loaded(file, Concat({Header(0, 3, 480),
                       Track({0x00, 0x90, 0x3C, 0x64, 0x10, 0xB1, 0x07, 0x20, 0x00, 0xFF, 0x2F, 0x00}),
                       Track({0x00, 0xF0, 0x01, 0xF7, 0x00, 0x91, 0x40, 0x40, 0x05, 0xA2, 0x40, 0x10,
                              0x00, 0xB2, 0x0A, 0x30, 0x00, 0xFF, 0x2F, 0x00}),
                       Track({0x00, 0xC2, 0x05, 0x00, 0xF0, 0x02, 0x7E, 0xF7, 0x00, 0xD3, 0x22, 0x00, 0xFF, 0x2F, 0x00})}));
  const struct {
    int channel;
    int sourceTrack;  // -1: no track uses the channel
    const char* events;
  } cases[] = {
      {0, 0, "0 0 90 3C 64\n"},
      {1, 0, "0 16 B1 07 20\n"},                                 // not track 1's channel 1 events
      {2, 1, "1 0 F0 01 F7\n1 5 A2 40 10\n1 5 B2 0A 30\n"},     // with that track's SysEx
      {3, 2, "2 0 F0 02 7E F7\n2 0 D3 22\n"},
      {4, -1, ""},
  };
  for (const auto& c : cases) {
    const CSmfChannelIndex& index = *file.GetChannelIndex(c.channel);
    EXPECT_EQ(Describe(index), c.events) << c.channel;
    // An index for a channel that no track uses reports channel 0, so its number cannot tell it
    // from the real channel 0. Its count can.
    EXPECT_EQ(index.GetChannel(), c.sourceTrack < 0 ? 0 : c.channel);
    // The counts are those of building that channel alone.
    CSmfChannelIndex alone;
    // Building from a null track succeeds and leaves the index empty, which matches an unused
    // channel.
    ASSERT_EQ(alone.Build(c.channel, c.sourceTrack < 0 ? nullptr : file.GetTrack(c.sourceTrack), false), 1);
    EXPECT_EQ(Describe(alone), c.events) << c.channel;
    for (int controller = 0; controller < CSmfChannelIndex::kControllers; ++controller) {
      EXPECT_EQ(index.GetControllerCount(controller), alone.GetControllerCount(controller)) << c.channel;
    }
    EXPECT_EQ(index.GetNoteOnCount(), alone.GetNoteOnCount()) << c.channel;
    EXPECT_EQ(index.GetKeyPressureCount(), alone.GetKeyPressureCount()) << c.channel;
    EXPECT_EQ(index.GetProgramCount(), alone.GetProgramCount()) << c.channel;
    EXPECT_EQ(index.GetChannelPressureCount(), alone.GetChannelPressureCount()) << c.channel;
  }
}

TEST(SmfFile, DeletingAllEventsKeepsTheTracksAndEmptiesTheIndexes) {
  CSmfFile file;
  Loaded(file, Concat({Header(1, 2, 480), Track(kFirstTrack), Track({0x00, 0x90, 0x3C, 0x64})}));
  file.DeleteAllEvents();
  EXPECT_EQ(file.GetTrackCount(), 2);
  EXPECT_EQ(file.GetTrack(1)->GetCount(), 0);
  EXPECT_EQ(file.GetSysIndex()->GetCount(), 0);
  // The counters have to be reset together with the list, or they would describe events that are
  // gone.
  EXPECT_EQ(file.GetSysIndex()->GetMetaCount(-1), 0);
  EXPECT_EQ(file.GetChannelIndex(0)->GetCount(), 0);
}

}  // namespace
