// Every MIDI file of two packaged games: each must encode, and either fit the device as blocks that
// decode back to the same notes, or be refused for its size. And damaged files must do no harm.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
    ASSERT_EQ(EncodeSmfFile(path, song), 1);
    const int32_t size = CountSongBlocks(song);
    ASSERT_GT(size, 0);
    // Oversized songs are counted and skipped here, since the rest of the loop builds and decodes
    // the blocks. The total is checked at the end, so a growth in encoded size cannot quietly turn
    // more files into skipped ones.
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
    ASSERT_EQ(ConvertSongToSmf(received, 0, smf), 1);

    CSmfFile original, decoded;
    ASSERT_EQ(original.Load(path), 1);
    ASSERT_EQ(decoded.LoadFromMemory(smf.data(), smf.size()), 1);
    const std::vector<Note> notes = EndedNotes(original);
    ASSERT_FALSE(notes.empty());
    // Compared inside EXPECT_TRUE so that a mismatch prints the note count rather than two long
    // lists of tuples.
    EXPECT_TRUE(EndedNotes(decoded) == notes) << notes.size() << " notes expected";
  }
  // Four of the game's tunes are longer than the device's memory.
  EXPECT_EQ(tooLarge, 4);
}

TEST(DamagedMidiFiles, EncodeWithoutHarmIntoSongsThatStillCutIntoBlocks) {
  Bytes original;
  ASSERT_EQ(ReadWholeFile(std::string(LUMO_FIXTURES_DIR) + "/smfimport/smf1001.mid", original), 1);
  // A fixed seed makes the damage the same on each run, so a round number in a failure message can
  // be reproduced.
  std::mt19937 random(4);
  int encoded = 0;
  for (int round = 0; round < 300; ++round) {
    Bytes damaged = original;
    if (round % 3 == 0) damaged.resize(random() % damaged.size());  // cut short
    // One to eight bytes are overwritten. A cut can leave zero bytes, and the check for empty then
    // keeps the modulo from dividing by zero.
    for (int flips = 1 + static_cast<int>(random() % 8); flips > 0 && !damaged.empty(); --flips)
      damaged[random() % damaged.size()] = static_cast<uint8_t>(random());
    CTempFile file("damaged.mid", damaged);
    CSongData song;
    if (!EncodeSmfFile(file.Path(), song)) {
      // A refused file must leave a song that needs no blocks, not a half-encoded one.
      EXPECT_EQ(CountSongBlocks(song), 0) << "round " << round;
      continue;
    }
    ++encoded;
    EXPECT_EQ(static_cast<int32_t>(BuildSongSendBlocks(song, 0).size()), CountSongBlocks(song)) << "round " << round;
  }
  // Guards the test itself: if most damaged files were refused, the block comparison above would
  // hardly run.
  EXPECT_GT(encoded, 200);
}
