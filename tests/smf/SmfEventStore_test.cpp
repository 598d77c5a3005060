/*
 * Checks that the event store reads a MIDI file just as the file model does, with the same events,
 * times, bytes, file offsets and flaws. ExpectBothStoresRead loads one image into both, the model
 * first, because the store's tracks are compared from a hook while it is still loading. Both sides
 * are turned into text, so a failure shows which events differ. The images are either built by
 * hand for particular layouts or taken from installed files, which are then also damaged at random
 * with a fixed seed.
 */
#include "SmfEventStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "PlatformFile.h"
#include "SmfFile.h"
#include "SmfImage.h"

namespace {

using namespace smftest;

// One event as both stores can say it: track, time, bytes and where it starts in the file.
std::string Describe(int32_t track, int32_t time, const uint8_t* bytes, int32_t length, int64_t offset) {
  return std::to_string(track) + " " + std::to_string(time) + " " + Hex(bytes, length) + " @" + std::to_string(offset) + "\n";
}

std::string DescribeModel(const CSmfFile& file, int32_t track) {
  std::string text;
  const CSmfTrack& events = *file.GetTrack(track);
  for (int32_t i = 0; i < events.GetCount(); ++i) {
    // The model's events do not carry their place in the file, so the offset is asked of the file
    // by track and index; the store's events bring it along.
    const CSmfEvent& event = *events.GetAt(i);
    text += Describe(track, event.GetTime(), event.GetBytes(), event.GetLength(), file.FileOffsetOfEventAt(track, i));
  }
  return text;
}

std::string DescribeStored(const CSmfEventStore& store, int32_t track) {
  std::string text;
  for (int32_t i = 0; i < store.GetEventCount(track); ++i) {
    const CSmfEventView event = store.GetEvent(track, i);
    text += Describe(track, event.GetTime(), event.GetBytes(), event.GetLength(), event.FileOffset());
  }
  return text;
}

// Reads `image` into both stores and compares them track by track, the store forgetting each
// track but the first once compared, as an import does: what the store reads and where it says
// each event was must not depend on what it forgot.
void ExpectBothStoresRead(const Bytes& image, const std::string& what) {
  SCOPED_TRACE(what);
  CSmfFile model;
  // Offsets are kept on request, and both sides are asked before loading since the places are
  // known while the bytes are being read.
  model.KeepFileOffsets(true);
  ASSERT_EQ(model.LoadFromMemory(image.data(), image.size()), 1);
  CSmfEventStore store;
  store.KeepFileOffsets(true);
  int32_t compared = 0;
  store.SetTrackHook([&](int32_t track) {
    // A failed assertion here leaves just the hook, not the test. The track then goes uncounted,
    // so the comparison of totals after the load fails too.
    ASSERT_LT(track, model.GetTrackCount());
    EXPECT_EQ(DescribeStored(store, track), DescribeModel(model, track)) << "track " << track;
    EXPECT_EQ(store.FileOffsetOfTrack(track), model.FileOffsetOfTrack(track));
    for (int channel = 0; channel < 16; ++channel)
      EXPECT_EQ(store.UsesChannel(track, channel), model.GetTrack(track)->UsesChannel(channel)) << channel;
    ++compared;
    // Comes last in the hook, since the comparisons above still read this track from the store.
    if (track > 0) store.ForgetLastTrack();
  });
  ASSERT_EQ(store.LoadFromMemory(image.data(), image.size()), 1);
  // Without this count, a store that never called its hook would pass with nothing compared.
  EXPECT_EQ(compared, model.GetTrackCount());
  EXPECT_EQ(store.GetTrackCount(), model.GetTrackCount());
  EXPECT_EQ(store.IsCompletelyParsed(), model.IsCompletelyParsed());
  EXPECT_EQ(store.GetFormat(), model.GetFormat());
  EXPECT_EQ(store.GetHeader().GetDivision(), model.GetHeader().GetDivision());
  for (size_t kind = 0; kind < CSmfReadFlaws::kKinds; ++kind) {
    const auto flaw = static_cast<ESmfReadFlaw>(kind);
    EXPECT_EQ(store.GetReadFlaws().Count(flaw), model.GetReadFlaws().Count(flaw)) << kind;
    EXPECT_EQ(store.GetReadFlaws().Offsets(flaw), model.GetReadFlaws().Offsets(flaw)) << kind;
  }
  // The first track stays, as the import's conductor list needs it to.
  if (model.GetTrackCount() > 0) {
    // Read again after the load, when later tracks have been read and forgotten, to show that this
    // did not disturb the first one.
    EXPECT_EQ(DescribeStored(store, 0), DescribeModel(model, 0));
  }
}

// A track whose events are `far` bytes apart: steps between offsets that do not fit a byte.
Bytes FarApartEvents(int count, size_t far) {
  Bytes events;
  for (int i = 0; i < count; ++i) {
    events.insert(events.end(), {0x00, 0xF0});
    // The length is written as a two-byte variable-length number, which holds up to 16383. For 300
    // the bytes are 0x82 and 0x2C: 2 * 128 + 44.
    events.push_back(static_cast<uint8_t>(0x80 | (far >> 7)));
    events.push_back(static_cast<uint8_t>(far & 0x7F));
    events.insert(events.end(), far, 0x11);
    // With far at 300 the note-on starts 304 bytes after the System Exclusive event, while the
    // next two steps are 4 and 3 bytes, so large and small steps alternate. The second note relies
    // on running status.
    events.insert(events.end(), {0x00, 0x90, 0x3C, 0x40, 0x00, 0x3C, 0x00});
  }
  events.insert(events.end(), {0x00, 0xFF, 0x2F, 0x00});
  return events;
}

}  // namespace

TEST(SmfEventStore, ReadsWhatTheFileModelReadsWithTheSameOffsetsAndFlaws) {
  const Bytes end = {0x00, 0xFF, 0x2F, 0x00};
  Bytes many;  // more events than one offset mark covers, under running status
  // The mask keeps the counting byte below 0x80, where it cannot be taken for a status byte.
  for (int i = 0; i < 300; ++i) many.insert(many.end(), {0x01, static_cast<uint8_t>(i & 0x7F), 0x40});
  const struct {
    const char* what;
    Bytes image;
  } cases[] = {
      {"format 1 at 96 ticks with meta, System Exclusive and escape events",
       Concat({Header(1, 3, 96),
               Track({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x03, 0x02, 'h', 'i', 0x00, 0xF0, 0x02, 0x43, 0xF7,
                      0x00, 0xFF, 0x2F, 0x00}),
               Track(Concat({{0x00, 0xC1, 0x05, 0x00, 0x91}, many, {0x10, 0xF7, 0x01, 0xFA, 0x00, 0xE1, 0x00, 0x40}, end})),
               Track({0x00, 0x92, 0x3C, 0x64, 0x30, 0x82, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00})})},
      {"format 0 in two chunks, SMPTE timing",
       Concat({Header(0, 2, 0xE728), Track({0x00, 0x90, 0x3C, 0x64, 0x60, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00}),
               Track({0x00, 0x95, 0x40, 0x64, 0x60, 0x40, 0x00, 0x00, 0xFF, 0x2F, 0x00})})},
      {"events too far apart for a step of one byte",
       Concat({Header(1, 2, 480), Track(end), Track(FarApartEvents(70, 300))})},
      {"damaged bytes, a stray clock byte and a track cut short",
       Concat({Header(1, 3, 480), Track({0x00, 0xFF, 0x2F, 0x00}),
               Track({0x00, 0xB0, 0x07, 0xF8, 0x00, 0x90, 0x3C, 0x64, 0x00, 0x90, 0xF8, 0x3E, 0x64, 0x10, 0x3C, 0x00,
                      0x00, 0x90, 0x3C, 0x90, 0x3E, 0x64, 0x00, 0xFF, 0x2F, 0x00}),
               Bytes{'M', 'T', 'r', 'k', 0, 0, 1, 0, 0x00, 0x93, 0x3C, 0x64, 0x00}})},
      {"no track chunk", Header(1, 2, 480)},
  };
  for (const auto& c : cases) ExpectBothStoresRead(c.image, c.what);
}

TEST(SmfEventStore, ReadsPackagedAndDamagedRealFilesAsTheFileModelDoes) {
  std::vector<std::string> paths;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/usr/share/games/openttd/baseset/openmsx", error))
    if (entry.path().extension() == ".mid") paths.push_back(entry.path().string());
  // A folder is listed in no fixed order. Sorting makes the same files come first and meet the
  // same random numbers in each run.
  std::sort(paths.begin(), paths.end());
  ASSERT_FALSE(paths.empty()) << "is openttd-openmsx installed?";
  paths.resize(std::min<size_t>(paths.size(), 6));
  // The fixed seed makes a failure repeatable; the variant number in the trace then names the same
  // damage again.
  std::mt19937 random(20261230);
  // Mostly status bytes, which break up events and running status, with 0x2F and 0x00 as values
  // that can pass for data, lengths or part of an End of Track.
  const uint8_t damage[] = {0xF8, 0xFE, 0x90, 0xB3, 0xF0, 0xF7, 0xFF, 0x80, 0x2F, 0x00};
  for (const std::string& path : paths) {
    CPlatformFile file;
    ASSERT_TRUE(file.OpenForReading(path));
    Bytes image(static_cast<size_t>(file.Size()));
    ASSERT_EQ(file.Read(image.data(), image.size()), image.size());
    ExpectBothStoresRead(image, path);
    for (int variant = 0; variant < 8; ++variant) {
      Bytes damaged = image;
      // The first 14 bytes are the header chunk (4 for its name, 4 for its length, 6 of data).
      // They are left alone so that the damage falls on the tracks.
      for (int flaw = 0; flaw < 4; ++flaw)
        damaged[14 + random() % (damaged.size() - 14)] = damage[random() % std::size(damage)];
      // Variants 3 and 7 are also cut short, at a random place that leaves at least the header.
      if (variant % 4 == 3) damaged.resize(14 + random() % (damaged.size() - 14));
      ExpectBothStoresRead(damaged, path + " damaged " + std::to_string(variant));
    }
  }
}
