// Damaged MIDI files, byte by byte: which notes the song must hold (read back through the
// song-to-MIDI conversion), and what the report says it left out and where.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "ConvertSongToSmf.h"
#include "NoteList.h"
#include "SmfEncoder.h"
#include "SmfImportReport.h"
#include "SmfTestData.h"

namespace {

// Writes the highest byte first, as MIDI chunk lengths are stored: 6 becomes 00 00 00 06.
void Append32(Bytes& bytes, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// A file at 480 ticks a quarter whose track chunks hold exactly the bytes given. The header's
// length field and track count are as given too, so damage there can be written.
Bytes RawSmf(int format, const std::vector<Bytes>& tracks, uint32_t headerLength = 6, int trackCount = -1) {
  Bytes file = {'M', 'T', 'h', 'd'};
  // Only the field varies. Six header bytes follow whatever it says, so a value of 22 claims 16
  // bytes more than there are and the first track chunk still starts at 14.
  Append32(file, headerLength);
  // A negative count stands for the number of tracks passed in. RawSmf(0, {}, 6, 1) announces one
  // track chunk and holds none.
  const auto count = static_cast<uint16_t>(trackCount < 0 ? tracks.size() : static_cast<size_t>(trackCount));
  file.insert(file.end(), {0, static_cast<uint8_t>(format), static_cast<uint8_t>(count >> 8),
                           static_cast<uint8_t>(count), 0x01, 0xE0});
  for (const Bytes& track : tracks) {
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    // This length is right for the bytes given, so damage in a track chunk lies in its events and
    // not in its length field.
    Append32(file, static_cast<uint32_t>(track.size()));
    file.insert(file.end(), track.begin(), track.end());
  }
  return file;
}

// The System Exclusive events of a file as "F0 43 10 F7", one per line.
std::string SysExOf(const CSmfFile& file) {
  std::string text;
  // Room for a space, two hex digits and the terminating zero.
  char digits[4];
  for (int32_t t = 0; t < file.GetTrackCount(); ++t) {
    const CSmfTrack& track = *file.GetTrack(t);
    for (int32_t i = 0; i < track.GetCount(); ++i) {
      const CSmfEvent& event = *track.GetAt(i);
      // F7 escape events are of another kind and do not appear in the text.
      if (event.GetKind() != 0xF0) continue;
      // The status, then the body after the length count.
      const uint8_t* bytes = event.GetBytes();
      // Byte 0 is the status and the count starts at 1. The loop stops on the last count byte, the
      // first without the top bit, and the next one steps past it: for F0 02 7E F7 the body starts
      // at 2 and prints as "F0 7E F7".
      int32_t at = 1;
      while (at < event.GetLength() && (bytes[at] & 0x80)) ++at;
      text += "F0";
      for (++at; at < event.GetLength(); ++at) {
        std::snprintf(digits, sizeof digits, " %02X", bytes[at]);
        text += digits;
      }
      text += "\n";
    }
  }
  return text;
}

struct DamagedCase {
  // Only the part before a colon goes into the test name, so that part must be unique.
  const char* name;
  Bytes file;
  // Must be listed in sorted order, because EndedNotes sorts its result and the vectors are
  // compared element by element.
  std::vector<Note> notes;          // device track, time, key, velocity
  // The exact texts in the order of Lines(). The test itself adds "nothing left out" at the end,
  // so that line can follow others about input that was odd but cost nothing.
  std::vector<std::string> report;  // Lines(), with "nothing left out" when lossless
  std::string sysEx = "";           // the song's System Exclusive events, read back
};

// Each track chunk in the table ends with it, so the reports speak only of the damage placed
// before it.
const Bytes kEnd = {0x00, 0xFF, 0x2F, 0x00};

// Joins the events of one track, so that a case can show each with its delta as a list of its own.
// Chunk header and length are left to RawSmf.
Bytes Events(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Offset 22 is 14 bytes of header chunk plus 8 of track chunk header. A stray real-time byte is
// reported at its own place: in 00 90 F8 the F8 is at 24. A skipped message is reported at its
// delta: the System Exclusive event after one of 9 bytes is at 31. In the format 0 case the first
// track's 20 bytes end at 42, so the second chunk's events start at 50 and the note-off follows at
// 54. A missing chunk is reported at the end of the file. The System Exclusive event without an F7
// gets one and is not reported.
std::vector<DamagedCase> Cases() {
  // Track bytes start at offset 22 in a one-track file.
  return {
      {"clock byte inserted into a note-on",
       RawSmf(0, {Events({{0x00, 0x90, 0xF8, 0x3C, 0x64}, {0x83, 0x60, 0x80, 0x3C, 0x00}, kEnd})}),
       {{0, 0, 0x3C, 0x64}},
       {"1 stray real-time byte skipped at offset 24"}},
      {"clock byte inserted before a status",
       RawSmf(0, {Events({{0x00, 0xF8, 0x90, 0x3C, 0x64}, {0x83, 0x60, 0x80, 0x3C, 0x00}, kEnd})}),
       {{0, 0, 0x3C, 0x64}},
       {"1 stray real-time byte skipped at offset 23"}},
      {"volume replaced by F8",
       RawSmf(0, {Events({{0x00, 0xB0, 0x07, 0xF8}, {0x00, 0x90, 0x3C, 0x64}, {0x83, 0x60, 0x80, 0x3C, 0x00}, kEnd})}),
       {{0, 0, 0x3C, 0x64}},
       {"1 channel message with a data byte of 0x80 or more skipped at offset 22"}},
      {"velocity replaced by FE: that note is dropped, its note-off ends nothing",
       RawSmf(0, {Events({{0x00, 0x90, 0x3C, 0xFE},
                          {0x83, 0x60, 0x80, 0x3C, 0x00},
                          {0x00, 0x90, 0x3E, 0x50},
                          {0x60, 0x80, 0x3E, 0x00},
                          kEnd})}),
       {{0, 480, 0x3E, 0x50}},
       {"1 channel message with a data byte of 0x80 or more skipped at offset 22"}},
      {"status in a data position cuts the first note-on short",
       RawSmf(0, {Events({{0x00, 0x90, 0x3C}, {0x90, 0x3E, 0x64}, {0x83, 0x60, 0x80, 0x3E, 0x00}, kEnd})}),
       {{0, 0, 0x3E, 0x64}},
       {"1 channel message cut short by a status byte skipped at offset 22"}},
      {"note-off with a damaged velocity still ends its note",
       RawSmf(0, {Events({{0x00, 0x90, 0x3C, 0x64}, {0x83, 0x60, 0x80, 0x3C, 0xE5}, kEnd})}),
       {{0, 0, 0x3C, 0x64}},
       {"1 note-off with a damaged velocity still ending its note at offset 26", "nothing left out"}},
      {"data with no status: the reader finds the events again",
       RawSmf(0, {Events({{0x00, 0x3C, 0x64}, {0x60, 0x3C, 0x00}, {0x00, 0x90, 0x3E, 0x50}, {0x60, 0x80, 0x3E, 0x00}, kEnd})}),
       {{0, 0, 0x3E, 0x50}},
       {"1 stretch of unreadable bytes skipped up to the next readable events at offset 22"}},
      {"System Exclusive bodies the song cannot carry",
       RawSmf(0, {Events({{0x00, 0xF0, 0x06, 0x43, 0x10, 0xF7, 0x4C, 0x00, 0xF7},  // an inner F7
                          {0x00, 0xF0, 0x05, 0x43, 0x90, 0x10, 0x20, 0xF7},        // a status byte inside
                          {0x00, 0xF0, 0x03, 0x43, 0x10, 0x20},                    // no F7 at all
                          {0x00, 0x90, 0x3C, 0x64},
                          {0x83, 0x60, 0x80, 0x3C, 0x00},
                          kEnd})}),
       {{0, 0, 0x3C, 0x64}},
       {"1 System Exclusive event cut at an F7 inside it at offset 22",
        "1 System Exclusive event with a byte of 0x80 or more inside it left out at offset 31"},
       "F0 43 10 F7\nF0 43 10 20 F7\n"},
      {"F7 escape event",
       RawSmf(0, {Events({{0x00, 0xF7, 0x02, 0xF8, 0xFA}, {0x00, 0x90, 0x3C, 0x64}, {0x83, 0x60, 0x80, 0x3C, 0x00}, kEnd})}),
       {{0, 0, 0x3C, 0x64}},
       {"1 F7 escape event left out at offset 22"}},
      {"format 0 with two track chunks: channel 0 is the first chunk's",
       RawSmf(0, {Events({{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}, {0x00, 0x90, 0x3C, 0x64}, {0x83, 0x60, 0x80, 0x3C, 0x00}, kEnd}),
                  Events({{0x00, 0x90, 0x3E, 0x50},
                          {0x83, 0x60, 0x80, 0x3E, 0x00},
                          {0x00, 0x91, 0x40, 0x50},
                          {0x60, 0x81, 0x40, 0x00},
                          kEnd})}),
       {{0, 0, 0x3C, 0x64}, {1, 480, 0x40, 0x50}},
       {"2 events of the later track chunks of a format 0 file left out at offsets 50, 54"}},
      {"running status continued after a meta event",
       RawSmf(0, {Events({{0x00, 0x90, 0x3C, 0x64}, {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}, {0x83, 0x60, 0x3C, 0x00}, kEnd})}),
       {{0, 0, 0x3C, 0x64}},
       {"1 event read with running status continued after a meta event at offset 33", "nothing left out"}},
      {"running status continued after a System Exclusive event",
       RawSmf(0, {Events({{0x00, 0x90, 0x3C, 0x64}, {0x00, 0xF0, 0x02, 0x7E, 0xF7}, {0x83, 0x60, 0x3C, 0x00}, kEnd})}),
       {{0, 0, 0x3C, 0x64}},
       {"1 event read with running status continued after a System Exclusive event at offset 31", "nothing left out"},
       "F0 7E F7\n"},
      {"header length 22 with the track at 14",
       RawSmf(0, {Events({{0x00, 0x90, 0x3C, 0x64}, {0x83, 0x60, 0x80, 0x3C, 0x00}, kEnd})}, 22),
       {{0, 0, 0x3C, 0x64}},
       {"1 header length field larger than the header read as 6 at offset 4", "nothing left out"}},
      {"no track chunk at all", RawSmf(0, {}, 6, 1), {}, {"1 track chunk the header announces not found in the file at offset 14"}},
      {"one of two announced track chunks missing",
       RawSmf(1, {Events({{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}, kEnd})}, 6, 2),
       {},
       {"1 track chunk the header announces not found in the file at offset 33"}},
  };
}

class DamagedFile : public ::testing::TestWithParam<DamagedCase> {};

// Follows the damaged bytes through the whole path: file to song with a report, then song back to
// MIDI, which CSmfFile reads. The report is checked before the way back, so a wrong report and a
// wrong song show up as separate failures.
TEST_P(DamagedFile, GivesTheSongTheFilesOwnNotesAndReportsEachLossByItsCause) {
  const DamagedCase& c = GetParam();
  CTempFile file("damaged.mid", c.file);
  CSongData song;
  CSmfImportReport report;
  // Damage is no failure of the encoder: Done is expected even where no track chunk exists, and
  // the losses appear only in the report.
  ASSERT_EQ(EncodeSmfFile(file.Path(), song, &report), ConversionResult::Done);
  std::vector<std::string> lines = report.Lines();
  // Lossless can hold although Lines() is not empty. A note-off with a damaged velocity has its
  // line, yet its note ends where it should.
  if (report.Lossless()) lines.push_back("nothing left out");
  EXPECT_EQ(lines, c.report);

  std::vector<uint8_t> smf;
  CSmfFile decoded;
  // If the song does not convert or gives no bytes, decoded stays unloaded and the comparisons
  // below still run. This leaves room for the cases that expect no notes.
  if (ConvertSongToSmf(song, 0, smf) == ConversionResult::Done && !smf.empty()) {
    ASSERT_EQ(decoded.LoadFromMemory(smf.data(), smf.size()), 1);
  }
  EXPECT_EQ(EndedNotes(decoded), c.notes);
  EXPECT_EQ(SysExOf(decoded), c.sysEx);
}

INSTANTIATE_TEST_SUITE_P(Shapes, DamagedFile, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<DamagedCase>& info) {
                           std::string name;
                           // Stops at the first colon, so "velocity replaced by FE: that note is
                           // dropped..." becomes velocity_replaced_by_FE. The cast keeps negative
                           // char values out of isalnum.
                           for (const char* c = info.param.name; *c && *c != ':'; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

}  // namespace
