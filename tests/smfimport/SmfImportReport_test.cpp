// What the encoder leaves out of a MIDI file, counted without changing what it encodes.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "PlatformFile.h"
#include "SmfEncoder.h"
#include "SmfImportReport.h"
#include "SmfTestData.h"

namespace {

// The type picks the meta event, 0x03 for a name and 0x01 for plain text. The single length byte
// limits the text to 127 bytes.
Bytes Text(uint8_t type, const std::string& text) {
  Bytes bytes(3 + text.size());
  bytes[0] = 0xFF;
  bytes[1] = type;
  bytes[2] = static_cast<uint8_t>(text.size());
  for (size_t i = 0; i < text.size(); ++i) bytes[3 + i] = static_cast<uint8_t>(text[i]);
  return bytes;
}

// A format 1 file with one loss of each kind (two of some), at 480 ticks a quarter.
Bytes FileWithEveryLoss() {
  // Tracks 2 to 16 stay without events; they only push the last two past the seventeenth chunk,
  // counting the first one.
  std::vector<std::vector<SmfEventAt>> tracks(19);
  // The tempos break two different limits: 0x0249F0 is 150000 microseconds, or 4000 tenths, which
  // fits the tempo track but not the song's tempo; 0x007530 is 30000, or 20000 tenths, more than
  // the 16383 that 14 bits hold. A 3/4 bar lasts 1440 ticks, so the 2/4 at tick 100 comes too
  // early.
  tracks[0] = {
      {0, {0xFF, 0x51, 0x03, 0x02, 0x49, 0xF0}},  // 400 beats a minute: above the song's 300
      {0, {0xFF, 0x58, 0x04, 0x03, 0x02, 0x18, 0x08}},  // 3/4
      {0, Text(0x03, "LONGSONGNAME")},
      {0, Text(0x01, "a text event")},
      {0, {0x90, 0x3C, 0x40}},  // channel events of the first track
      {100, {0xFF, 0x58, 0x04, 0x02, 0x02, 0x18, 0x08}},  // less than a bar after the 3/4
      {120, {0x80, 0x3C, 0x40}},
      {960, {0xFF, 0x51, 0x03, 0x00, 0x75, 0x30}},  // 2000 beats a minute: beyond 14 bits of tenths
  };
  tracks[1] = {
      {0, Text(0x03, "Piano")},  // meta events outside the first track are not used
      {0, {0x90, 0x40, 0x64}},   // never ended
      {10, {0x91, 0x3E, 0x64}},
      {20, {0x81, 0x3E, 0x00}},
  };
  for (int t = 17; t < 19; ++t) tracks[static_cast<size_t>(t)] = {{0, {0x90, 0x30, 0x50}}, {240, {0x80, 0x30, 0x00}}};
  return MakeSmf(1, 480, tracks);
}

// Flattens a song to one string, so that two songs compare in one step. Track bytes go in through
// iterators, which keeps their zeros; the name ends at its first zero.
std::string Encoded(const CSongData& song) {
  std::string all = std::to_string(song.tempo) + "/" + std::to_string(song.numerator) + "/" + song.name.data();
  for (int track = 0; track < 20; ++track) {
    const Bytes bytes = TrackBytes(song, track);
    all += "|" + std::string(bytes.begin(), bytes.end());
  }
  return all;
}

}  // namespace

TEST(SmfImportReport, CountsEveryKindOfLoss) {
  CTempFile file("losses.mid", FileWithEveryLoss());
  CSongData song;
  CSmfImportReport report;
  ASSERT_EQ(EncodeSmfFile(file.Path(), song, &report), ConversionResult::Done);
  // Lines are ordered by kind of loss, not by position. An event's offset is that of its delta
  // time: the 14 bytes of MThd and 8 of the track header put the first tempo at 22, its 7 bytes
  // put the 3/4 at 29, and 8 more put the name at 37. A lost track is given by its chunk: the
  // second chunk ends at 130, fifteen empty ones of 12 bytes follow, and the next begins at 310.
  EXPECT_EQ(report.Lines(), (std::vector<std::string>{
                                "1 note-on without a note-off at offset 114",
                                "2 events of kinds the device does not store at offsets 53, 105",
                                "2 channel events of the first track at offsets 69, 81",
                                "2 tracks beyond the seventeenth at offsets 310, 331",
                                "4 events of tracks beyond the seventeenth at offsets 318, 322, 339, 343",
                                "2 tempo values clamped at offsets 22, 85",
                                "1 time signature dropped at offset 73",
                                "the name \"LONGSONGNAME\" cut to 8 characters at offset 37",
                            }));
  EXPECT_FALSE(report.Lossless());
}

TEST(SmfImportReport, CountingChangesNothingInTheSong) {
  CTempFile file("losses.mid", FileWithEveryLoss());
  CSongData plain, counted;
  CSmfImportReport report;
  ASSERT_EQ(EncodeSmfFile(file.Path(), plain), ConversionResult::Done);
  ASSERT_EQ(EncodeSmfFile(file.Path(), counted, &report), ConversionResult::Done);
  EXPECT_EQ(Encoded(counted), Encoded(plain));
  // Two empty songs would compare equal as well, so the shared result has to hold something.
  EXPECT_FALSE(TrackBytes(plain, 0).empty());  // the second chunk's notes
}

TEST(SmfImportReport, AFileTheSongHoldsWhollyLeavesNothingOut) {
  // Each value is within its limit: 0x07A120 is 120.0 beats a minute, the name has five characters
  // and the note is ended. The note-off's velocity of 0x40 does not count as a loss.
  CTempFile file("whole.mid", MakeSmf(0, 480, {{{0, {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}},
                                                 {0, Text(0x03, "SHORT")},
                                                 {0, {0x90, 0x3C, 0x40}},
                                                 {480, {0x80, 0x3C, 0x40}}}}));
  CSongData song;
  CSmfImportReport report;
  report.eventsNotStored = 5;  // whatever a caller held before is replaced
  ASSERT_EQ(EncodeSmfFile(file.Path(), song, &report), ConversionResult::Done);
  EXPECT_TRUE(report.Lossless());
  EXPECT_EQ(report.Lines(), std::vector<std::string>{});
}

TEST(SmfToBlkReport, PrintsTheCountsAndWritesTheSameBulkFile) {
  CTempFile midi("losses.mid", FileWithEveryLoss());
  CTempFile plain("plain.blk"), reported("reported.blk");
  const std::string cli = std::string(LUMO_BIN_DIR) + "/lumodesk-cli --quiet smf2blk '" + midi.Path() + "' 2 ";
  ASSERT_EQ(std::system((cli + "'" + plain.Path() + "' >/dev/null 2>&1").c_str()), 0);
  // Only stdout is read and stderr is thrown away, so the report has to appear on stdout.
  std::FILE* pipe = popen((cli + "'" + reported.Path() + "' --report 2>/dev/null").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[512];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
  // The pipe is read to its end first; closing it early could end the program by SIGPIPE and spoil
  // the exit status checked here.
  EXPECT_EQ(pclose(pipe), 0);
  EXPECT_EQ(out,
            "report: 1 note-on without a note-off at offset 114\n"
            "report: 2 events of kinds the device does not store at offsets 53, 105\n"
            "report: 2 channel events of the first track at offsets 69, 81\n"
            "report: 2 tracks beyond the seventeenth at offsets 310, 331\n"
            "report: 4 events of tracks beyond the seventeenth at offsets 318, 322, 339, 343\n"
            "report: 2 tempo values clamped at offsets 22, 85\n"
            "report: 1 time signature dropped at offset 73\n"
            "report: the name \"LONGSONGNAME\" cut to 8 characters at offset 37\n");
  Bytes a, b;
  // Both reads must succeed, or two buffers left empty would compare equal.
  ASSERT_EQ(ReadWholeFile(plain.Path(), a), 1);
  ASSERT_EQ(ReadWholeFile(reported.Path(), b), 1);
  EXPECT_EQ(a, b);
}
