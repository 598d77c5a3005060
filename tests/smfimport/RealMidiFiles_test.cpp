// Every MIDI file of two packaged games: each must encode, and either fit the device as blocks that
// decode back to the same notes, or be refused for its size. And damaged files must do no harm.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "BlockChecksum.h"
#include "ConvertSongToSmf.h"
#include "ListEntry.h"
#include "NoteList.h"
#include "PlatformFile.h"
#include "SmfTestData.h"
#include "SmfEncoder.h"
#include "SmfFile.h"
#include "SongBlocks.h"
#include "SongData.h"

namespace {

// With the error code, a folder that does not exist yields an empty loop instead of an exception,
// and the caller's count check reports it. Extensions are compared in lower case, so ".MID" is
// found too. Sorting gives a fixed order, which directory iteration does not promise.
std::vector<std::string> PackagedMidiFiles() {
  std::vector<std::string> files;
  for (const char* folder : {"/usr/share/games/openttd/baseset/openmsx", "/usr/share/planetblupi/music"}) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      std::string extension = entry.path().extension().string();
      for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (extension == ".mid") files.push_back(entry.path().string());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

TEST(PackagedMidiFiles, EncodeIntoBlocksThatGiveBackTheirNotesOrAreTooLarge) {
  const std::vector<std::string> files = PackagedMidiFiles();
  // scripts/setup installs openttd-openmsx (31 files) and planetblupi-music-midi (10).
  ASSERT_EQ(files.size(), 41u) << "are the MIDI file packages installed?";
  int tooLarge = 0;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    CSongData song;
    ASSERT_EQ(EncodeSmfFile(path, song), ConversionResult::Done);
    const int32_t size = CountSongBlocks(song);
    ASSERT_GT(size, 0);
    if (size > kDeviceMemoryBlocks) {
      ++tooLarge;
      continue;
    }

    const std::vector<CDataBlock> blocks = BuildSongSendBlocks(song, 0);
    ASSERT_EQ(static_cast<int32_t>(blocks.size()), size);
    CSongData received;
    for (const CDataBlock& block : blocks) {
      ASSERT_EQ(block[156], BlockChecksum(block.data(), 4, 155));
      received.AddBlock(block.data(), block.size());
    }
    std::vector<uint8_t> smf;
    ASSERT_EQ(ConvertSongToSmf(received, 0, smf), ConversionResult::Done);

    CSmfFile original, decoded;
    ASSERT_EQ(original.Load(path), 1);
    ASSERT_EQ(decoded.LoadFromMemory(smf.data(), smf.size()), 1);
    const std::vector<Note> notes = EndedNotes(original);
    ASSERT_FALSE(notes.empty());
    EXPECT_TRUE(EndedNotes(decoded) == notes) << notes.size() << " notes expected";
  }
  // Four of the game's tunes are longer than the device's memory.
  EXPECT_EQ(tooLarge, 4);
}

TEST(DamagedMidiFiles, EncodeWithoutHarmIntoSongsThatStillCutIntoBlocks) {
  Bytes original;
  ASSERT_EQ(ReadWholeFile(std::string(LUMO_FIXTURES_DIR) + "/smfimport/smf1001.mid", original), 1);
  std::mt19937 random(4);
  int encoded = 0;
  for (int round = 0; round < 300; ++round) {
    Bytes damaged = original;
    if (round % 3 == 0) damaged.resize(random() % damaged.size());  // cut short
    for (int flips = 1 + static_cast<int>(random() % 8); flips > 0 && !damaged.empty(); --flips)
      damaged[random() % damaged.size()] = static_cast<uint8_t>(random());
    CTempFile file("damaged.mid", damaged);
    CSongData song;
    if (EncodeSmfFile(file.Path(), song) != ConversionResult::Done) {
      EXPECT_EQ(CountSongBlocks(song), 0) << "round " << round;
      continue;
    }
    ++encoded;
    EXPECT_EQ(static_cast<int32_t>(BuildSongSendBlocks(song, 0).size()), CountSongBlocks(song)) << "round " << round;
  }
  EXPECT_GT(encoded, 200);
}

namespace {

// The offsets of the data bytes of the channel messages of a clean file, and of the chunk length
// field each lies under.
struct DataByte {
  size_t offset;
  size_t chunkLength;
};

std::vector<DataByte> ChannelDataBytes(const Bytes& file) {
  std::vector<DataByte> found;
  size_t at = 8 + ((size_t{file[4]} << 24) | (size_t{file[5]} << 16) | (size_t{file[6]} << 8) | file[7]);
  while (at + 8 <= file.size()) {
    const size_t lengthAt = at + 4;
    const size_t length = (size_t{file[at + 4]} << 24) | (size_t{file[at + 5]} << 16) | (size_t{file[at + 6]} << 8) | file[at + 7];
    size_t p = at + 8;
    const size_t end = std::min(file.size(), p + length);
    uint8_t running = 0;
    while (p < end) {
      while (p < end && (file[p] & 0x80)) ++p;  // the delta
      if (++p >= end) break;
      uint8_t status = file[p];
      if (status >= 0x80) ++p;
      else status = running;
      if (status == 0xFF || status == 0xF0 || status == 0xF7) {
        if (status == 0xFF) ++p;
        uint32_t count = 0;
        while (p < end && (file[p] & 0x80)) count = (count << 7) | (file[p++] & 0x7F);
        if (p < end) count = (count << 7) | file[p++];
        p += count;
        continue;
      }
      running = status;
      const int data = (status & 0xE0) == 0xC0 ? 1 : 2;
      for (int i = 0; i < data && p < end; ++i) found.push_back({p++, lengthAt});
    }
    at = at + 8 + length;
  }
  return found;
}

std::vector<Note> SongNotes(const std::string& path, CSmfImportReport* report = nullptr) {
  CSongData song;
  EXPECT_EQ(EncodeSmfFile(path, song, report), ConversionResult::Done);
  std::vector<uint8_t> smf;
  CSmfFile decoded;
  if (ConvertSongToSmf(song, 0, smf) == ConversionResult::Done) decoded.LoadFromMemory(smf.data(), smf.size());
  return EndedNotes(decoded);
}

}  // namespace

TEST(DamagedMidiFiles, AClockByteSlippedInCostsNothingAndADamagedValueNoMoreThanItsNote) {
  std::mt19937 random(24);
  int replacements = 0, costlier = 0, phantom = 0;
  for (const char* name : {"tttheme2.mid", "city_blues_redfarn.mid", "harp_harmony.mid", "chuggachugga.mid",
                           "busy_schedule.mid", "moo_redfarn.mid", "relax_song.mid", "wood_whistles.mid"}) {
    Bytes original;
    ASSERT_EQ(ReadWholeFile(std::string("/usr/share/games/openttd/baseset/openmsx/") + name, original), 1) << name;
    CTempFile clean("clean.mid", original);
    const std::vector<Note> notes = SongNotes(clean.Path());
    const std::vector<DataByte> data = ChannelDataBytes(original);
    ASSERT_GT(data.size(), 1000u) << name;
    for (int round = 0; round < 150; ++round) {
      const DataByte target = data[random() % data.size()];
      const bool insert = round % 2 == 1;
      Bytes damaged = original;
      const auto byte = static_cast<uint8_t>(insert ? 0xF8 : 0x80 + random() % 0x80);
      if (insert) {
        // A clock byte recorded into a message: the chunk grows by one.
        damaged.insert(damaged.begin() + static_cast<std::ptrdiff_t>(target.offset), byte);
        uint32_t length = 0;
        for (int i = 0; i < 4; ++i) length = (length << 8) | damaged[target.chunkLength + i];
        ++length;
        for (int i = 0; i < 4; ++i) damaged[target.chunkLength + i] = static_cast<uint8_t>(length >> (24 - 8 * i));
      } else {
        damaged[target.offset] = byte;  // a value replaced
      }
      CTempFile file("damaged.mid", damaged);
      const std::vector<Note> got = SongNotes(file.Path());
      SCOPED_TRACE(std::string(name) + " at " + std::to_string(target.offset) + (insert ? " inserted " : " replaced by ") +
                   std::to_string(byte));
      if (insert) {
        EXPECT_EQ(got, notes);
        continue;
      }
      ++replacements;
      // A note in the song is a note of the file; a key or velocity replaced by a value that
      // reads as a status of a channel the track already runs under can still mislead.
      if (!std::includes(notes.begin(), notes.end(), got.begin(), got.end())) ++phantom;
      // The message of the damaged value, and a note it ended, at most.
      if (got.size() + 1 < notes.size()) ++costlier;
    }
  }
  EXPECT_LE(phantom, replacements / 100) << phantom << " of " << replacements;
  EXPECT_LE(costlier, replacements / 100) << costlier << " of " << replacements;
}
