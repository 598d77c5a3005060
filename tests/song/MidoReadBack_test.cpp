// An independent reader (python3-mido) reads files the decoder wrote.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "BulkRecordReader.h"
#include "ConvertSongToSmf.h"
#include "SmfFile.h"
#include "SongTestSupport.h"

namespace {

using Texts = std::vector<std::string>;

// Debian's python, which sees Debian's python3-mido.
const char* const kPython = "/usr/bin/python3";

// The shell's exit status is 0 only when the interpreter runs and the import succeeds; the output
// is discarded, so a missing module leaves no noise in the test log.
bool MidoAvailable() {
  return std::system((std::string(kPython) + " -c 'import mido' >/dev/null 2>&1").c_str()) == 0;
}

Texts MidoEvents(const Bytes& smf, const std::string& name) {
  const CTempFolder folder;
  EXPECT_TRUE(folder.Made());
  const std::string path = folder.Path(name);
  std::FILE* out = std::fopen(path.c_str(), "wb");
  EXPECT_NE(out, nullptr);
  if (!out) return {};
  std::fwrite(smf.data(), 1, smf.size(), out);
  // Closing flushes the buffered bytes, so the script started next finds the whole file.
  std::fclose(out);
  // The single quotes keep spaces in the path together, but the path itself must not hold a single
  // quote.
  const std::string command =
      std::string(kPython) + " " + LUMO_SOURCE_DIR + "/tests/song/mido_events.py '" + path + "'";
  std::FILE* pipe = popen(command.c_str(), "r");
  Texts lines;
  char line[512];
  while (pipe && std::fgets(line, sizeof line, pipe)) {
    // Cuts the newline off. A line has to fit in 511 characters to stay one entry.
    lines.emplace_back(line, std::strcspn(line, "\n"));
  }
  // pclose waits for the script, so the temporary folder is still there while it reads. A script
  // that fails, or a pipe that never opened, fails the test here.
  EXPECT_EQ(pipe ? pclose(pipe) : -1, 0) << command;
  return lines;
}

}  // namespace

TEST(MidoReadBack, ReadsADecodedSongAsTheEventsItWasMadeOf) {
  if (!MidoAvailable()) GTEST_SKIP() << "python3-mido is not installed (scripts/setup installs it)";
  CSongHeader header = DefaultHeader();
  std::memcpy(header.data() + 0x0A, "MIDO", 4);
  CSongData song;
  song.Header() = header;
  // FC gives the bank and program events at tick 0, and A1 00 waits 1 * 128 + 0 = 128 ticks. The
  // note D2 05 lasts 2 * 128 + 5 = 261, so it ends at 128 + 261 = 389. After 85 the bend and the
  // system exclusive stand at 133, and the end of track waits for the note-off.
  const Bytes track0{0xFC, 0x01, 0x05, 0x06, 0x07, 0xA1, 0x00, 0xD2, 0x05, 0x3C, 0x64, 0x85, 0xFE, 0x10, 0x40,
                     0xF6, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
  // A2 00 waits 2 * 128 = 256 ticks. The tempo is 0x12 * 128 + 0x60 = 2400 tenths, or 240 beats
  // per minute, which is 250000 microseconds (03 D0 90).
  const Bytes track18{0xA2, 0x00, 0xF5, 0x60, 0x12};
  song.AddTrackData(0, track0.data(), static_cast<int32_t>(track0.size()));
  song.AddTrackData(18, track18.data(), static_cast<int32_t>(track18.size()));
  Bytes smf;
  ASSERT_EQ(ConvertSongToSmf(song, 0, smf), ConversionResult::Done);
  EXPECT_EQ(MidoEvents(smf, "mido-small.mid"),
            (Texts{"format 0 tracks 1 division 480", "0: FF 51 03 07 A1 20", "0: FF 58 04 04 02 18 08",
                   "0: FF 03 04 4D 49 44 4F", "0: B0 00 05", "0: B0 20 06", "0: C0 07", "128: 90 3C 64",
                   "133: E0 10 40", "133: F0 08 43 10 4C 00 00 7E 00 F7", "256: FF 51 03 03 D0 90",
                   "389: 80 3C 00", "389: FF 2F 00"}));
}

TEST(MidoReadBack, ReadsAWholeSongWithItsVoiceHeaderAsTheProgramsOwnReaderDoes) {
  if (!MidoAvailable()) GTEST_SKIP() << "python3-mido is not installed (scripts/setup installs it)";
  CSongData song;
  CBulkRecordReader reader;
  ASSERT_EQ(reader.Open(std::string(LUMO_FIXTURES_DIR) + "/song/song1003.blk"), 1);
  while (reader.Next() > 0) {
    if (IsSongBlockRecord(reader.Record(), 0)) song.AddBlock(reader.Record().data(), reader.Record().size());
  }
  Bytes smf;
  ASSERT_EQ(ConvertSongToSmf(song, 1, smf), ConversionResult::Done);
  CSmfFile file;
  ASSERT_EQ(file.Parse(smf.data(), smf.size()), 1);
  ASSERT_EQ(file.GetTrackCount(), 1);
  // The script prints this line before the events, so the expected list has to start with it.
  Texts ours{"format 0 tracks 1 division 480"};
  const Texts events = EventTexts(*file.GetTrack(0)->GetEvents());
  ours.insert(ours.end(), events.begin(), events.end());
  // Makes sure that a long song is compared, since two nearly empty lists would agree as well.
  ASSERT_GT(events.size(), 1000u);
  EXPECT_EQ(MidoEvents(smf, "mido-song1003.mid"), ours);
}
