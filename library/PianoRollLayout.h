#pragma once
// Where everything of a song's piano roll goes, in pixels of a picture `width` x `height`: the
// painting only draws what this says, so this is what the tests look at. A picture drawn at a
// device pixel ratio above 1 uses the same layout, in device-independent pixels.
//
//   +--------------------------------------------------------------+
//   | title: name, tempo, length                                   |
//   +------+--------------------------------------------+----------+
//   |      | bar numbers                                | legend:  |
//   | keys | notes over time, bar lines                 | parts    |
//   |      |                                            |          |
//   |drums | hits of the drum parts (when there are)    |          |
//   |      | time ruler (minutes:seconds)               |          |
//   +------+--------------------------------------------+----------+

#include <cstdint>
#include <string>
#include <vector>

#include "SongNotes.h"

struct CRollBox {
  int x = 0, y = 0, width = 0, height = 0;
  bool Contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
  bool Inside(const CRollBox& outer) const {
    return x >= outer.x && y >= outer.y && x + width <= outer.x + outer.width && y + height <= outer.y + outer.height;
  }
};

struct CRollNoteBox {
  CRollBox box;
  int part = 0;
};

struct CRollBarLine {
  int x = 0;
  int bar = 1;            // counts from 1
  bool numbered = false;  // its number is shown above it, and the line is drawn brighter
};

struct CRollKeyRow {
  CRollBox box;
  int key = 0;
  bool black = false;  // a black key's row is drawn darker
};

// A text drawn inside its box (the painting clips it there).
struct CRollLabel {
  CRollBox box;
  std::string text;
};

struct CRollTimeMark {
  int x = 0;
  int seconds = 0;
  CRollLabel label;  // "1:30"; no text where the next mark is too close for one
};

struct CRollLegendEntry {
  CRollBox swatch;  // filled in the part's colour
  CRollLabel label;  // "Part 1  Program 25", "Part 10  Drums"
  int part = 0;
};

struct CPianoRollLayout {
  int width = 0, height = 0;
  CRollBox title;
  std::string titleText;  // "BALLAD  120.0 bpm  4 bars  0:08"
  CRollBox roll;          // the time area: the key rows and the drum lane below them
  CRollBox keys;          // the key rows' part of the roll
  CRollBox drumLane;      // the drum parts' part of the roll; no height when no part plays drums
  CRollBox barRuler;      // above the roll
  CRollBox timeRuler;     // below the roll
  int lowKey = 0, highKey = 0;  // the rows, bottom to top
  std::vector<CRollKeyRow> keyRows;
  std::vector<CRollLabel> keyLabels;  // "C4" beside the row of every C, inside the key rows' height
  CRollLabel drumLabel;
  // In each meter every bar while they stand apart, else every 2nd, 4th, 8th... bar, counted
  // from bar 1; the numbers likewise, on some of those lines.
  std::vector<CRollBarLine> barLines;
  std::vector<CRollLabel> barNumbers;
  std::vector<CRollTimeMark> timeMarks;
  std::vector<CRollNoteBox> notes;  // the pitched parts' notes, on the key rows
  std::vector<CRollNoteBox> hits;   // the drum parts' notes, in the drum lane
  std::vector<CRollLegendEntry> legend;
};

inline constexpr int kRollTitleHeight = 28;
inline constexpr int kRollBarRulerHeight = 14;
inline constexpr int kRollTimeRulerHeight = 16;
inline constexpr int kRollKeyColumn = 36;
inline constexpr int kRollLegendColumn = 150;
inline constexpr int kRollMargin = 8;
inline constexpr int kRollLeastKeys = 12;
inline constexpr int kRollLeastBarSpacing = 6;     // pixels between two bar lines
inline constexpr int kRollLeastNumberSpacing = 32;  // pixels between two bar numbers
inline constexpr int kRollLeastTimeSpacing = 48;    // pixels between two time marks
inline constexpr int kRollHitWidth = 2;

CPianoRollLayout LayoutPianoRoll(const CSongNotes& song, int width, int height);

// 0xRRGGBB of a part (0-15); sixteen colours that stand apart on the roll's background.
uint32_t PartColour(int part);
