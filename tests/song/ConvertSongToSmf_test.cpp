/*
 * Tests the conversion of a song image to a format 0 MIDI file, with and without the added voice
 * header. Songs come from the blocks of bulk file fixtures or from short inline track streams, go
 * through ConvertSongToSmf, and are then compared as raw bytes or as event texts read back with
 * CSmfFile. The inline streams are small enough to work out each tick by hand. Random streams have
 * no expected output, so for them only the structure and the time order of the result are checked.
 */
#include "ConvertSongToSmf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "BulkRecordReader.h"
#include "SmfFile.h"
#include "SongTestSupport.h"

namespace {

using Texts = std::vector<std::string>;

// Uses EXPECT_ and not ASSERT_, because a failing ASSERT_ returns without a value and so does not
// compile in a function that returns one.
Bytes ReadFixture(const std::string& name) {
  Bytes bytes;
  EXPECT_EQ(ReadWholeFile(std::string(LUMO_FIXTURES_DIR) + "/song/" + name, bytes), 1) << name;
  return bytes;
}

// Song `song` (0-19) of a bulk file, its blocks taken in file order as the command line does.
CSongData SongFromBulkFile(const std::string& path, int song) {
  CSongData image;
  CBulkRecordReader reader;
  EXPECT_EQ(reader.Open(path), 1);
  // The order of the blocks matters: those of one track are appended as they arrive, and header
  // blocks share one address and fill the next slice each time.
  while (reader.Next() > 0) {
    if (IsSongBlockRecord(reader.Record(), song)) image.AddBlock(reader.Record().data(), reader.Record().size());
  }
  return image;
}

Bytes Convert(const CSongData& song, int addHeader) {
  Bytes smf;
  EXPECT_EQ(ConvertSongToSmf(song, addHeader, smf), ConversionResult::Done);
  return smf;
}

// The events of the single track, read back by the file reader.
Texts TrackEvents(const Bytes& smf) {
  CSmfFile file;
  EXPECT_EQ(file.Parse(smf.data(), smf.size()), 1);
  EXPECT_EQ(file.GetTrackCount(), 1);
  const CSmfTrack* track = file.GetTrack(0);
  // The texts are copies, so they outlive the parsed file. A missing track or event list gives an
  // empty result, which fails the caller's comparison.
  return track && track->GetEvents() ? EventTexts(*track->GetEvents()) : Texts{};
}

// Puts the streams into their tracks directly, past the block decoding that bulk files need. Track
// numbers must be 0 to 19, since AddTrackData refuses others.
CSongData SongWith(const CSongHeader& header, std::initializer_list<std::pair<int, Bytes>> tracks) {
  CSongData song;
  song.Header() = header;
  for (const auto& [track, stream] : tracks) song.AddTrackData(track, stream.data(), static_cast<int32_t>(stream.size()));
  return song;
}

class CFailingOutput : public CSmfOutput {
 public:
  // Returns 0 at the first write, which the converter must pass on as WriteFailed.
  int Write(const void*, size_t) override { return 0; }
};

}  // namespace

TEST(ConvertSongToSmf, BulkFileSongsComeOutByteForByteWithAndWithoutTheVoiceHeader) {
  for (const char* name : {"song1001", "song1002", "song1003", "song1004", "song1005"}) {
    SCOPED_TRACE(name);
    const CSongData song = SongFromBulkFile(std::string(LUMO_FIXTURES_DIR) + "/song/" + name + ".blk", 0);
    EXPECT_EQ(Convert(song, 0), ReadFixture(std::string(name) + ".mid"));
    EXPECT_EQ(Convert(song, 1), ReadFixture(std::string(name) + "-kq.mid"));
  }
}

TEST(ConvertSongToSmf, AnEmptySongIsAValidFileOfItsStartEventsAndEndOfTrack) {
  // The track length 0x13 is 19 bytes: 7 for the tempo, 8 for the meter and 4 for the end of
  // track. The tempo 07 A1 20 is 500000 microseconds per quarter note, the 120 beats per minute
  // that the header holds as 1200 tenths.
  const Bytes expected{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0,  // format 0, 1 track, 480
                       'M', 'T', 'r', 'k', 0, 0, 0, 0x13,
                       0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,
                       0x00, 0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08,
                       0x00, 0xFF, 0x2F, 0x00};
  EXPECT_EQ(Convert(SongWith(DefaultHeader(), {}), 0), expected);
}

TEST(ConvertSongToSmf, EventsOfOneTickStandTempoFirstThenMeterStartEventsAndTracksInOrder) {
  CSongHeader header = DefaultHeader();
  std::memcpy(header.data() + 0x0A, "AB", 2);
  // Tracks 0, 1 and 18 all reach tick 5 through 0x85, and track 1 is given before track 0 so that
  // the output order cannot come from the order of adding.
  const CSongData song = SongWith(header, {{1, {0x85, 0xFB, 0x07, 0x11}},
                                           {0, {0xF0, 0x00, 0x85, 0xFB, 0x07, 0x22, 0xC0, 0x3C, 0x64}},
                                           {18, {0x85, 0xF5, 0x30, 0x09}},
                                           {19, {0xF7, 0x14}}});
  // The 3/4 of track 19 at tick 0 takes the place of the header's 4/4, so only one meter event
  // stands there. The note C0 has length 0, and its note-off still follows its note-on.
  EXPECT_EQ(TrackEvents(Convert(song, 0)),
            (Texts{"0: FF 58 04 03 02 18 08", "0: FF 51 03 07 A1 20", "0: FF 03 02 41 42", "5: FF 51 03 07 A1 20",
                   "5: B0 07 22", "5: 90 3C 64", "5: 80 3C 00", "5: B1 07 11", "5: FF 2F 00"}));
}

TEST(ConvertSongToSmf, TracksSixteenAndSeventeenChangeNothing) {
  const CSongData plain = SongWith(DefaultHeader(), {{0, {0xC3, 0x3C, 0x64}}});
  // Track 16 holds a valid note and track 17 a long run of event codes, so reading either would
  // add events or move the end of track.
  const CSongData withJunk =
      SongWith(DefaultHeader(), {{0, {0xC3, 0x3C, 0x64}}, {16, {0xC3, 0x3D, 0x64, 0xF5, 0, 0}}, {17, Bytes(300, 0xFB)}});
  EXPECT_EQ(Convert(withJunk, 0), Convert(plain, 0));
  EXPECT_EQ(Convert(withJunk, 1), Convert(plain, 1));
}

TEST(ConvertSongToSmf, TheVoiceHeaderMovesEverySongEventByItsLengthAndNothingElse) {
  // Track 3 waits 5 ticks and plays a note of length 3, giving 5 and 8. The meter change of track
  // 19 falls at 1920, four quarter notes of 480.
  const CSongData song = SongWith(DefaultHeader(), {{3, {0x85, 0xC3, 0x3C, 0x64}}, {18, {0x81, 0xF5, 0x30, 0x09}},
                                                    {19, {0xC0, 0x01, 0xF7, 0x14}}});
  const Texts plain = TrackEvents(Convert(song, 0));
  const Texts withHeader = TrackEvents(Convert(song, 1));
  EXPECT_EQ(plain, (Texts{"0: FF 51 03 07 A1 20", "0: FF 58 04 04 02 18 08", "1: FF 51 03 07 A1 20",
                          "5: 93 3C 64", "8: 83 3C 00", "1920: FF 58 04 03 02 18 08", "1920: FF 2F 00"}));
  // These six are the plain events without the opening tempo, each 1920 ticks later: 5 becomes
  // 1925 and 1920 becomes 3840. The tempo stays at tick 0, ahead of the voice header.
  const Texts songPart(withHeader.end() - 6, withHeader.end());
  EXPECT_EQ(songPart, (Texts{"1920: FF 58 04 04 02 18 08", "1921: FF 51 03 07 A1 20", "1925: 93 3C 64",
                             "1928: 83 3C 00", "3840: FF 58 04 03 02 18 08", "3840: FF 2F 00"}));
  EXPECT_EQ(withHeader[0], "0: FF 51 03 07 A1 20");
  EXPECT_EQ(withHeader[2], "0: F0 05 7E 7F 09 01 F7");  // no name event: the name is empty
}

TEST(ConvertSongToSmf, WritesTheSameBytesToAFileAndReportsAFailedWrite) {
  const CSongData song = SongWith(DefaultHeader(), {{0, {0xC3, 0x3C, 0x64}}});
  const CTempFolder folder;
  ASSERT_TRUE(folder.Made());
  const std::string path = folder.Path("convert-to-file.mid");
  {
    CPlatformFile file;
    ASSERT_EQ(file.CreateForWriting(path), 1);
    ASSERT_EQ(ConvertSongToSmf(song, 1, file), ConversionResult::Done);
  }
  Bytes written;
  ASSERT_EQ(ReadWholeFile(path, written), 1);
  EXPECT_EQ(written, Convert(song, 1));

  CFailingOutput failing;
  // A failed write is not taken for a lack of memory: its writer names the file and the reason.
  EXPECT_EQ(ConvertSongToSmf(song, 0, failing), ConversionResult::WriteFailed);
}

TEST(ConvertSongToSmf, DamagedTrackDataStillGivesAFileInTimeOrder) {
  // The fixed seed gives the same streams in every run, so a failing round can be repeated by its
  // number.
  std::mt19937 random(2024);
  for (int round = 0; round < 100; ++round) {
    SCOPED_TRACE(round);
    CSongData song;
    for (size_t i = 0; i < kSongHeaderSize; ++i) song.Header()[i] = static_cast<uint8_t>(random() & 0x7F);
    for (int track = 0; track < kSongTrackCount; ++track) {
      Bytes stream(random() % 300);
      // About three bytes in four have the top bit set, so event codes often turn up where data
      // bytes are due and events are cut short.
      for (auto& b : stream) b = static_cast<uint8_t>(random() % 4 == 0 ? random() & 0x7F : 0x80 | random());
      if (!stream.empty()) song.AddTrackData(track, stream.data(), static_cast<int32_t>(stream.size()));
    }
    for (int addHeader : {0, 1}) {
      const Bytes smf = Convert(song, addHeader);
      CSmfFile file;
      ASSERT_EQ(file.Parse(smf.data(), smf.size()), 1);
      ASSERT_EQ(file.GetTrackCount(), 1);
      const CSmfTrack& track = *file.GetTrack(0);
      // Must hold before the last event is fetched below, as an empty track would ask for index
      // -1.
      ASSERT_GT(track.GetCount(), 0);
      for (int32_t i = 1; i < track.GetCount(); ++i) ASSERT_LE(track.GetAt(i - 1)->GetTime(), track.GetAt(i)->GetTime());
      EXPECT_TRUE(track.GetAt(track.GetCount() - 1)->Matches(0xFF, 0x2F));
    }
  }
}
