#pragma once
// Where everything of a song's piano roll goes, in pixels of a picture `width` x `height`: the
// painting only draws what this says, so this is what the tests look at.
//
//   +--------------------------------------------------------------+
//   | title: name, tempo, length                                   |
//   +------+--------------------------------------------+----------+
//   | keys | notes over time, bar lines at every bar     | legend:  |
//   |      |                                            | parts    |
//   +------+--------------------------------------------+----------+

#include <cstdint>
#include <string>
#include <vector>

#include "SongNotes.h"

struct CRollBox {
  int x = 0, y = 0, width = 0, height = 0;
  bool Contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

struct CRollNoteBox {
  CRollBox box;
  int part = 0;
};

struct CRollBarLine {
  int x = 0;
  int bar = 1;  // counts from 1
};

struct CRollKeyRow {
  CRollBox box;
  int key = 0;
  bool black = false;  // a black key's row is drawn darker
};

struct CRollLegendEntry {
  CRollBox swatch;  // filled in the part's colour
  int textX = 0, textY = 0;  // the baseline's start
  int part = 0;
  std::string text;  // "Part 1  Program 25"
};

struct CPianoRollLayout {
  int width = 0, height = 0;
  CRollBox title;
  std::string titleText;  // "BALLAD  120.0 bpm  4 bars  0:08"
  CRollBox roll;          // the area the notes are drawn in
  int lowKey = 0, highKey = 0;  // the rows, bottom to top
  std::vector<CRollKeyRow> keyRows;
  std::vector<CRollBarLine> barLines;
  std::vector<CRollNoteBox> notes;
  std::vector<CRollLegendEntry> legend;
};

inline constexpr int kRollTitleHeight = 28;
inline constexpr int kRollKeyColumn = 36;
inline constexpr int kRollLegendColumn = 150;
inline constexpr int kRollMargin = 8;
inline constexpr int kRollLeastKeys = 12;
inline constexpr int kRollLeastBarSpacing = 4;  // pixels

CPianoRollLayout LayoutPianoRoll(const CSongNotes& song, int width, int height);

// 0xRRGGBB of a part (0-15); sixteen colours that stand apart on the roll's background.
uint32_t PartColour(int part);
