// Where a song's notes, bar lines and legend go in its picture.

#include <gtest/gtest.h>

#include <cmath>

#include "DiffBulkFiles.h"
#include "PianoRollLayout.h"
#include "RecordingFrontEnd.h"
#include "SongNotes.h"
#include "TinySong.h"

namespace {

CSongNotes TinySongNotes() {
  CTempFolder folder;
  CBulkFileContents contents;
  EXPECT_TRUE(ReadBulkFileContents(TinySongBulkFile(folder), contents));
  CSongNotes notes;
  EXPECT_EQ(DecodeSongNotes(contents.songs[0].blocks, notes), ConversionResult::Done);
  return notes;
}

TEST(DecodeSongNotes, GivesTheTinySongsNotesPartsAndFigures) {
  const CSongNotes song = TinySongNotes();
  EXPECT_EQ(song.name, "TINY    ");
  ASSERT_EQ(song.notes.size(), 2u);
  EXPECT_EQ(song.notes[0].part, 0);
  EXPECT_EQ(song.notes[0].key, 60);
  EXPECT_EQ(song.notes[0].velocity, 100);
  EXPECT_EQ(song.notes[0].start, 0);
  EXPECT_EQ(song.notes[0].end, 960);
  EXPECT_EQ(song.notes[1].part, 1);
  EXPECT_EQ(song.notes[1].key, 67);
  EXPECT_EQ(song.notes[1].start, 960);
  EXPECT_EQ(song.notes[1].end, 1920);
  ASSERT_EQ(song.parts.size(), 2u);
  EXPECT_EQ(song.parts[0].program, 0);
  EXPECT_EQ(song.parts[1].program, 0x18);
  EXPECT_EQ(song.lengthTicks, 1920);
  EXPECT_EQ(song.figures.notes, 2);
  EXPECT_EQ(song.figures.bars, 1);
  EXPECT_DOUBLE_EQ(song.figures.seconds, 2.0);
}

TEST(LayoutPianoRoll, PlacesTheTinySongsNotesOnTheirRowsAndTimes) {
  const CPianoRollLayout layout = LayoutPianoRoll(TinySongNotes(), 960, 540);
  // The roll is 766 x 504 pixels from (36, 28); keys 60-67 widened to an octave: 58-69, 42 pixels each.
  EXPECT_EQ(layout.roll.x, 36);
  EXPECT_EQ(layout.roll.y, 28);
  EXPECT_EQ(layout.roll.width, 766);
  EXPECT_EQ(layout.roll.height, 504);
  EXPECT_EQ(layout.lowKey, 58);
  EXPECT_EQ(layout.highKey, 69);
  ASSERT_EQ(layout.keyRows.size(), 12u);
  ASSERT_EQ(layout.notes.size(), 2u);
  EXPECT_EQ(layout.notes[0].part, 0);
  EXPECT_EQ(layout.notes[0].box.x, 36);
  EXPECT_EQ(layout.notes[0].box.width, 383);
  EXPECT_EQ(layout.notes[0].box.y, 28 + 9 * 42);
  EXPECT_EQ(layout.notes[0].box.height, 42);
  EXPECT_EQ(layout.notes[1].part, 1);
  EXPECT_EQ(layout.notes[1].box.x, 36 + 383);
  EXPECT_EQ(layout.notes[1].box.width, 383);
  EXPECT_EQ(layout.notes[1].box.y, 28 + 2 * 42);
  ASSERT_EQ(layout.barLines.size(), 1u);
  EXPECT_EQ(layout.barLines[0].x, 36);
  ASSERT_EQ(layout.legend.size(), 2u);
  EXPECT_EQ(layout.legend[0].text, "Part 1  Program 1");
  EXPECT_EQ(layout.legend[1].text, "Part 2  Program 25");
  EXPECT_EQ(layout.titleText, "TINY  120.0 bpm  1 bars  0:02");
}

TEST(LayoutPianoRoll, DrawsABarLineAtEveryBarOfEachMeterWhileTheyStandApart) {
  CSongNotes song;
  song.meters = {{0, 4, 4}, {3840, 3, 4}};
  song.tempos = {{0, 1200}};
  song.lengthTicks = 3840 + 3 * 1440;
  const CPianoRollLayout layout = LayoutPianoRoll(song, 960, 540);
  ASSERT_EQ(layout.barLines.size(), 5u);
  const int ticks[] = {0, 1920, 3840, 5280, 6720};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(layout.barLines[static_cast<size_t>(i)].bar, i + 1);
    EXPECT_EQ(layout.barLines[static_cast<size_t>(i)].x, 36 + static_cast<int>(std::lround(ticks[i] * 766.0 / song.lengthTicks)));
  }
  // A thousand bars on 766 pixels: never two lines closer than the least spacing.
  song.meters = {{0, 4, 4}};
  song.lengthTicks = 1920 * 1000;
  const CPianoRollLayout dense = LayoutPianoRoll(song, 960, 540);
  for (size_t i = 1; i < dense.barLines.size(); ++i)
    EXPECT_GE(dense.barLines[i].x - dense.barLines[i - 1].x, kRollLeastBarSpacing);
}

TEST(LayoutPianoRoll, FitsTheKeyRangeOfAWideSongAndStaysInsideTheHighestKeys) {
  CSongNotes song;
  song.lengthTicks = 1920;
  song.notes = {{0, 120, 100, 0, 960}, {0, 127, 100, 960, 1920}};
  const CPianoRollLayout top = LayoutPianoRoll(song, 960, 540);
  EXPECT_EQ(top.highKey, 127);
  EXPECT_EQ(top.lowKey, 116);
  song.notes = {{0, 20, 100, 0, 960}, {3, 100, 100, 960, 1920}};
  const CPianoRollLayout wide = LayoutPianoRoll(song, 960, 540);
  EXPECT_EQ(wide.lowKey, 20);
  EXPECT_EQ(wide.highKey, 100);
  for (const CRollNoteBox& note : wide.notes) {
    EXPECT_GE(note.box.y, wide.roll.y);
    EXPECT_LE(note.box.y + note.box.height, wide.roll.y + wide.roll.height);
  }
}

}  // namespace
