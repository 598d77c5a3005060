// Where a song's notes, bar lines and legend go in its picture.

#include <gtest/gtest.h>

#include <cmath>

#include "DataBlock.h"
#include "DiffBulkFiles.h"
#include "PianoRollLayout.h"
#include "Pack7.h"
#include "RecordingFrontEnd.h"
#include "SongBlocks.h"
#include "SongHeaderLayout.h"
#include "SongNotes.h"
#include "TinySong.h"

namespace {

// Goes the whole way from a bulk file through its song blocks to decoded notes. It uses EXPECT
// because ASSERT cannot be used in a function that returns a value, so after a failure the later
// steps still run.
CSongNotes TinySongNotes() {
  CTempFolder folder;
  CBulkFileContents contents;
  EXPECT_TRUE(ReadBulkFileContents(TinySongBulkFile(folder), contents));
  CSongNotes notes;
  EXPECT_TRUE(DecodeSongNotes(contents.songs[0].blocks, notes));
  return notes;
}

CItemBlocks ItemBlocks(const std::vector<CDataBlock>& blocks) {
  CItemBlocks items;
  for (const CDataBlock& block : blocks) items.emplace_back(block.begin(), block.end());
  return items;
}

// Sets the part mode of `part` (0-15) in the first header block: 0 normal, 2 and 3 drum setups.
void SetPartMode(CItemBlocks& blocks, int part, uint8_t mode) {
  for (auto& block : blocks) {
    if (block[8] != kSongHeaderTrackCode) continue;
    uint8_t data[kBlockDataSize];
    Unpack7(block.data() + kDataBlockPackedOffset, data);
    data[SongHeader::kPartMode + static_cast<size_t>(part)] = mode;
    const CDataBlock rebuilt = BuildDataBlock(block[6], block[7], block[8], data, sizeof data);
    block.assign(rebuilt.begin(), rebuilt.end());
    return;
  }
  ADD_FAILURE() << "no header block";
}

CSongNotes Song(std::vector<CRollNote> notes, std::vector<CRollPart> parts, int32_t lengthTicks) {
  CSongNotes song;
  song.notes = std::move(notes);
  song.parts = std::move(parts);
  song.meters = {{0, 4, 4}};
  song.tempos = {{0, 1200}};
  song.lengthTicks = lengthTicks;
  song.figures.seconds = lengthTicks / 960.0;
  return song;
}

bool Overlap(const CRollBox& a, const CRollBox& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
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
  // One 4/4 bar of 1920 ticks lasts 2 seconds at 120 beats a minute, which makes 480 ticks to a
  // beat.
  EXPECT_DOUBLE_EQ(song.figures.seconds, 2.0);
}

// Notes on parts 1, 4 and 10: part 10 is a drum setup in a new song's header, and the header
// can make any part one, or part 10 a normal part.
TEST(DecodeSongNotes, TakesTheDrumPartsFromTheSongsHeader) {
  CTempFolder folder;
  const std::string midi = folder.Write("drums.mid", MakeSmf(0, 480,
                                                             {{{0, {0x90, 60, 100}},
                                                               {0, {0x93, 64, 100}},
                                                               {0, {0x99, 36, 100}},
                                                               {480, {0x80, 60, 0}},
                                                               {480, {0x83, 64, 0}},
                                                               {480, {0x89, 36, 0}}}}));
  CSongData data;
  EncodeSmfFile(midi, data);
  CItemBlocks blocks = ItemBlocks(BuildSongSendBlocks(data, 0));
  auto drumParts = [&blocks] {
    CSongNotes notes;
    EXPECT_TRUE(DecodeSongNotes(blocks, notes));
    std::vector<int> parts;
    for (const CRollPart& part : notes.parts)
      if (part.drums) parts.push_back(part.part);
    EXPECT_EQ(notes.parts.size(), 3u);
    return parts;
  };
  EXPECT_EQ(drumParts(), std::vector<int>{9});
  SetPartMode(blocks, 3, 3);
  SetPartMode(blocks, 9, 0);
  EXPECT_EQ(drumParts(), std::vector<int>{3});
  SetPartMode(blocks, 0, 2);
  EXPECT_EQ(drumParts(), (std::vector<int>{0, 3}));
  // Without a header nothing says otherwise: part 10 plays the drums, as on a new song.
  std::erase_if(blocks, [](const std::vector<uint8_t>& block) { return block[8] == kSongHeaderTrackCode; });
  EXPECT_EQ(drumParts(), std::vector<int>{9});
}

TEST(LayoutPianoRoll, PlacesTheTinySongsNotesOnTheirRowsAndTimes) {
  const CPianoRollLayout layout = LayoutPianoRoll(TinySongNotes(), 960, 540);
  // The roll is 766 x 482 pixels from (36, 42), between the bar numbers and the time ruler; keys
  // 60-67 widened to an octave: 58-69, twelve rows of 40 or 41 pixels.
  EXPECT_EQ(layout.roll.x, 36);
  EXPECT_EQ(layout.roll.y, 42);
  EXPECT_EQ(layout.roll.width, 766);
  EXPECT_EQ(layout.roll.height, 482);
  EXPECT_EQ(layout.barRuler.y, 28);
  EXPECT_EQ(layout.timeRuler.y, 42 + 482);
  EXPECT_EQ(layout.timeRuler.y + layout.timeRuler.height, 540);
  EXPECT_EQ(layout.drumLane.height, 0);
  EXPECT_EQ(layout.lowKey, 58);
  EXPECT_EQ(layout.highKey, 69);
  ASSERT_EQ(layout.keyRows.size(), 12u);
  ASSERT_EQ(layout.notes.size(), 2u);
  EXPECT_EQ(layout.notes[0].part, 0);
  EXPECT_EQ(layout.notes[0].box.x, 36);
  EXPECT_EQ(layout.notes[0].box.width, 383);
  EXPECT_EQ(layout.notes[0].box.y, 404);
  EXPECT_EQ(layout.notes[0].box.height, 40);
  EXPECT_EQ(layout.notes[1].part, 1);
  EXPECT_EQ(layout.notes[1].box.x, 36 + 383);
  EXPECT_EQ(layout.notes[1].box.width, 383);
  EXPECT_EQ(layout.notes[1].box.y, 122);
  ASSERT_EQ(layout.barLines.size(), 1u);
  EXPECT_EQ(layout.barLines[0].x, 36);
  ASSERT_EQ(layout.barNumbers.size(), 1u);
  EXPECT_EQ(layout.barNumbers[0].text, "1");
  // Two seconds: a mark at each.
  ASSERT_EQ(layout.timeMarks.size(), 3u);
  EXPECT_EQ(layout.timeMarks[1].x, 36 + 383);
  EXPECT_EQ(layout.timeMarks[1].label.text, "0:01");
  EXPECT_EQ(layout.timeMarks[2].label.text, "") << "no room after the roll's end";
  ASSERT_EQ(layout.legend.size(), 2u);
  EXPECT_EQ(layout.legend[0].label.text, "Part 1  Program 1");
  EXPECT_EQ(layout.legend[1].label.text, "Part 2  Program 25");
  EXPECT_EQ(layout.titleText, "TINY  120.0 bpm  1 bars  0:02");
}

TEST(LayoutPianoRoll, DrawsABarLineAtEveryBarOfEachMeterWhileTheyStandApart) {
  CSongNotes song = Song({}, {}, 3840 + 3 * 1440);
  song.meters = {{0, 4, 4}, {3840, 3, 4}};
  const CPianoRollLayout layout = LayoutPianoRoll(song, 960, 540);
  ASSERT_EQ(layout.barLines.size(), 5u);
  ASSERT_EQ(layout.barNumbers.size(), 5u);
  const int ticks[] = {0, 1920, 3840, 5280, 6720};
  for (int i = 0; i < 5; ++i) {
    const CRollBarLine& line = layout.barLines[static_cast<size_t>(i)];
    EXPECT_EQ(line.bar, i + 1);
    EXPECT_TRUE(line.numbered);
    EXPECT_EQ(line.x, 36 + static_cast<int>(std::lround(ticks[i] * 766.0 / song.lengthTicks)));
    EXPECT_EQ(layout.barNumbers[static_cast<size_t>(i)].text, std::to_string(i + 1));
    EXPECT_EQ(layout.barNumbers[static_cast<size_t>(i)].box.x, line.x + 2);
  }
}

// 837 bars on 766 pixels: a line every 8th bar (7.3 pixels apart), a number every 64th (58
// pixels), both counted from bar 1, instead of a line at nearly every pixel.
TEST(LayoutPianoRoll, ThinsTheBarLinesOfALongSongToEveryPowerOfTwoBars) {
  const CSongNotes song = Song({}, {}, 1920 * 837);
  const CPianoRollLayout layout = LayoutPianoRoll(song, 960, 540);
  ASSERT_EQ(layout.barLines.size(), 105u);  // bars 1, 9, ... 833
  for (size_t i = 0; i < layout.barLines.size(); ++i) {
    const CRollBarLine& line = layout.barLines[i];
    EXPECT_EQ(line.bar, 1 + 8 * static_cast<int>(i));
    EXPECT_EQ(line.numbered, (line.bar - 1) % 64 == 0) << line.bar;
    if (i > 0) {
      EXPECT_GE(line.x - layout.barLines[i - 1].x, kRollLeastBarSpacing);
    }
  }
  // 1, 65, ... 769; bar 833 stands too near the roll's end for its number.
  ASSERT_EQ(layout.barNumbers.size(), 13u);
  for (size_t i = 0; i < layout.barNumbers.size(); ++i) {
    const CRollLabel& number = layout.barNumbers[i];
    EXPECT_EQ(number.text, std::to_string(1 + 64 * i));
    EXPECT_TRUE(number.box.Inside(layout.barRuler)) << number.text;
    if (i > 0) {
      EXPECT_FALSE(Overlap(number.box, layout.barNumbers[i - 1].box)) << number.text;
    }
  }
  // 837 bars at 120 bpm are 27:54: a mark every two minutes (55 pixels).
  ASSERT_EQ(layout.timeMarks.size(), 14u);
  EXPECT_EQ(layout.timeMarks[1].label.text, "2:00");
  for (const CRollTimeMark& mark : layout.timeMarks) {
    if (!mark.label.text.empty()) {
      EXPECT_TRUE(mark.label.box.Inside(layout.timeRuler)) << mark.label.text;
    }
  }
}

// A tempo change moves the time marks along the bars: two bars at 120 bpm (4 s), then two at
// 60 (8 s), a mark every two seconds; the one at 0:06 is half way into bar 3.
// Eight bars of 4/4, then 64 of 1/16 and 4/4 again, on 766 pixels: each meter keeps its own
// step, so the slow bars are not thinned for the fast ones.
TEST(LayoutPianoRoll, ThinsEachMetersBarsByItsOwnBarWidth) {
  CSongNotes song = Song({}, {}, 8 * 1920 + 64 * 120 + 8 * 1920);
  song.meters = {{0, 4, 4}, {8 * 1920, 1, 16}, {8 * 1920 + 64 * 120, 4, 4}};
  const CPianoRollLayout layout = LayoutPianoRoll(song, 960, 540);
  std::vector<int> bars;
  for (const CRollBarLine& line : layout.barLines) bars.push_back(line.bar);
  // 4/4 bars are 38 pixels wide, 1/16 ones 2.4: a line every 4th of those (9.6 pixels).
  std::vector<int> expected{1, 2, 3, 4, 5, 6, 7, 8, 9};
  for (int bar = 13; bar <= 69; bar += 4) expected.push_back(bar);
  for (int bar = 73; bar <= 80; ++bar) expected.push_back(bar);
  EXPECT_EQ(bars, expected);
  for (size_t i = 1; i < layout.barLines.size(); ++i) {
    EXPECT_GE(layout.barLines[i].x - layout.barLines[i - 1].x, kRollLeastBarSpacing) << layout.barLines[i].bar;
  }
}

TEST(LayoutPianoRoll, PutsTheTimeMarksWhereTheTempoChangesTakeTheSong) {
  CSongNotes song = Song({}, {}, 4 * 1920);
  song.tempos = {{0, 1200}, {3840, 600}};
  song.figures.seconds = 12;
  const CPianoRollLayout layout = LayoutPianoRoll(song, 960, 540);
  ASSERT_EQ(layout.timeMarks.size(), 7u);
  const auto xAt = [](double tick) { return 36 + static_cast<int>(std::lround(tick * 766 / (4 * 1920))); };
  EXPECT_EQ(layout.timeMarks[1].x, xAt(1920));
  EXPECT_EQ(layout.timeMarks[2].x, xAt(3840));
  EXPECT_EQ(layout.timeMarks[3].x, xAt(3840 + 960));
  EXPECT_EQ(layout.timeMarks[3].label.text, "0:06");
  EXPECT_EQ(layout.timeMarks[6].x, xAt(4 * 1920));
}

// Part 10 plays drums, part 1 a melody at C5: the drums are hits in a lane below the key rows,
// which span only the melody's keys.
TEST(LayoutPianoRoll, PutsTheDrumPartsHitsInALaneBelowTheKeys) {
  const CSongNotes song = Song({{0, 72, 100, 0, 1920},
                                {9, 36, 100, 0, 240},
                                {9, 42, 100, 480, 600},
                                {9, 36, 100, 960, 1200},
                                {9, 38, 100, 1440, 1500}},
                               {{0, 0, 1, false}, {9, 0, 4, true}}, 1920);
  const CPianoRollLayout layout = LayoutPianoRoll(song, 960, 540);
  EXPECT_EQ(layout.lowKey, 67);
  EXPECT_EQ(layout.highKey, 78);
  ASSERT_GT(layout.drumLane.height, 0);
  EXPECT_LT(layout.keys.y + layout.keys.height, layout.drumLane.y);
  EXPECT_EQ(layout.drumLane.y + layout.drumLane.height, layout.roll.y + layout.roll.height);
  ASSERT_EQ(layout.notes.size(), 1u);
  EXPECT_TRUE(layout.notes[0].box.Inside(layout.keys));
  ASSERT_EQ(layout.hits.size(), 4u);
  for (const CRollNoteBox& hit : layout.hits) {
    EXPECT_EQ(hit.part, 9);
    EXPECT_TRUE(hit.box.Inside(layout.drumLane));
    EXPECT_EQ(hit.box.width, kRollHitWidth);
  }
  // A row for each sound, the lowest at the bottom; both bass drums on one row.
  EXPECT_EQ(layout.hits[0].box.y, layout.hits[2].box.y);
  EXPECT_GT(layout.hits[0].box.y, layout.hits[3].box.y);
  EXPECT_GT(layout.hits[3].box.y, layout.hits[1].box.y);
  EXPECT_EQ(layout.hits[2].box.x, 36 + 383);
  EXPECT_EQ(layout.drumLabel.text, "Drums");
  EXPECT_TRUE(layout.drumLabel.box.Inside({0, layout.drumLane.y, kRollKeyColumn, layout.drumLane.height}));
  ASSERT_EQ(layout.legend.size(), 2u);
  EXPECT_EQ(layout.legend[1].label.text, "Part 10  Drums");

  // A song of drums only is all lane.
  const CSongNotes drums = Song({{9, 36, 100, 0, 240}}, {{9, 0, 1, true}}, 1920);
  const CPianoRollLayout lane = LayoutPianoRoll(drums, 960, 540);
  EXPECT_TRUE(lane.keyRows.empty());
  EXPECT_TRUE(lane.keyLabels.empty());
  EXPECT_EQ(lane.drumLane.y, lane.roll.y);
  EXPECT_EQ(lane.drumLane.height, lane.roll.height);
}

TEST(LayoutPianoRoll, FitsTheKeyRangeOfAWideSongAndStaysInsideTheHighestKeys) {
  CSongNotes song;
  song.lengthTicks = 1920;
  // Keys 120 to 127 are eight rows, but there is no key above 127. All four extra rows go below,
  // which makes the lowest key 116.
  song.notes = {{0, 120, 100, 0, 960}, {0, 127, 100, 960, 1920}};
  const CPianoRollLayout top = LayoutPianoRoll(song, 960, 540);
  EXPECT_EQ(top.highKey, 127);
  EXPECT_EQ(top.lowKey, 116);
  // 81 keys are more than an octave, so the range is not widened. 504 / 81 is not a whole number,
  // and the loop below checks that rounding pushes no box out of the roll.
  song.notes = {{0, 20, 100, 0, 960}, {3, 100, 100, 960, 1920}};
  const CPianoRollLayout wide = LayoutPianoRoll(song, 960, 540);
  EXPECT_EQ(wide.lowKey, 20);
  EXPECT_EQ(wide.highKey, 100);
  for (const CRollNoteBox& note : wide.notes) {
    EXPECT_GE(note.box.y, wide.roll.y);
    EXPECT_LE(note.box.y + note.box.height, wide.roll.y + wide.roll.height);
  }
}

// Every text has a box inside the picture and clear of the others, also where the top or bottom
// row is a C (its label would stick out of the key rows centred on it) and in the library
// window's smaller picture with all sixteen parts playing.
TEST(LayoutPianoRoll, KeepsEveryLabelInsideThePicture) {
  struct Case {
    int low, high, width, height;
  } cases[] = {{60, 72, 960, 540}, {48, 84, 720, 300}, {0, 127, 720, 300}, {36, 60, 400, 200}};
  for (const Case& c : cases) {
    CSongNotes song = Song({}, {}, 1920 * 40);
    for (int part = 0; part < 16; ++part) {
      song.notes.push_back({part, part % 2 ? c.low : c.high, 100, 1920 * part, 1920 * part + 960});
      song.parts.push_back({part, 10 * part, 1, false});
    }
    const CPianoRollLayout layout = LayoutPianoRoll(song, c.width, c.height);
    const CRollBox picture{0, 0, c.width, c.height};
    std::vector<const CRollLabel*> labels;
    for (const CRollLabel& label : layout.keyLabels) labels.push_back(&label);
    for (const CRollLabel& label : layout.barNumbers) labels.push_back(&label);
    for (const CRollTimeMark& mark : layout.timeMarks) labels.push_back(&mark.label);
    for (const CRollLegendEntry& entry : layout.legend) labels.push_back(&entry.label);
    const std::string where = std::to_string(c.low) + "-" + std::to_string(c.high) + " at " +
                              std::to_string(c.width) + "x" + std::to_string(c.height);
    EXPECT_TRUE(layout.title.Inside(picture)) << where;
    ASSERT_FALSE(layout.keyLabels.empty()) << where;
    EXPECT_EQ(layout.keyLabels.front().text, "C" + std::to_string(c.high / 12 - 1)) << where;
    for (const CRollLabel& label : layout.keyLabels)
      EXPECT_TRUE(label.box.y >= layout.keys.y && label.box.y + label.box.height <= layout.keys.y + layout.keys.height)
          << label.text << " of " << where;
    for (size_t i = 0; i < labels.size(); ++i) {
      if (labels[i]->text.empty()) continue;
      EXPECT_TRUE(labels[i]->box.Inside(picture)) << labels[i]->text << " of " << where;
      for (size_t j = 0; j < i; ++j) {
        if (!labels[j]->text.empty()) {
          EXPECT_FALSE(Overlap(labels[i]->box, labels[j]->box)) << labels[i]->text << ", " << labels[j]->text << " of " << where;
        }
      }
    }
    // The legend closes up to name every part where there is room for it.
    if (c.height >= 300) {
      EXPECT_EQ(layout.legend.size(), 16u) << where;
    }
  }
}

}  // namespace
