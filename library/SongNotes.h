#pragma once
// A device song as the decoder plays it: every note of every part with its times, the parts'
// programs, the meter and tempo changes. What the library's figures and the piano roll are made of.

#include <cstdint>
#include <string>
#include <vector>

#include "LibraryItem.h"

struct CRollNote {
  int part = 0;  // 0-15, the MIDI channel
  int key = 0;   // 0-127
  int velocity = 0;
  int32_t start = 0;  // ticks at 480 a quarter note
  int32_t end = 0;    // after start; a note that never ends lasts to the song's end
};

struct CRollPart {
  int part = 0;      // 0-15
  int program = -1;  // 0-127, -1 when the part sets none
  int32_t notes = 0;
  bool drums = false;  // its keys are drum sounds, not pitches
};

struct CMeterChange {
  int32_t tick = 0;
  int numerator = 4;
  int denominator = 4;
};

struct CTempoChange {
  int32_t tick = 0;
  int32_t tenths = 1200;  // tenths of a beat per minute
};

struct CSongNotes {
  std::string name;
  std::vector<CRollNote> notes;      // by start time
  std::vector<CRollPart> parts;      // the parts that play notes, by part number
  std::vector<CMeterChange> meters;  // the first at tick 0
  std::vector<CTempoChange> tempos;  // the first at tick 0
  int32_t lengthTicks = 0;           // the time of the song's last event
  CSongFigures figures;
};

// Decodes the song's blocks as Convert to SMF does (without the voice data header). False when
// the decoder gave up (it has said why, through the current front end). A part plays drums when
// the song's header sets it to a drum setup; a song without a header plays them on part 10.
bool DecodeSongNotes(const CItemBlocks& blocks, CSongNotes& notes);

// The name the device lists a song under: the name field of the latest header block that opens a
// header (every sixth from the first), cut at its first zero; bytes of 0x80 and above become '#'.
std::string DeviceSongName(const CItemBlocks& blocks);
