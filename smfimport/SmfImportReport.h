#pragma once
// What the encoder could not carry over from a MIDI file into the device's song, counted by kind.
// Filling it changes nothing in what is encoded.

#include <cstdint>
#include <string>
#include <vector>

#include "SmfReadFlaws.h"

struct CSmfImportReport {
  int32_t noteOnsWithoutNoteOff = 0;
  // Meta events other than tempo, time signature and name (and End of Track), anywhere in the
  // file, and other events the device's tracks have no code for.
  int32_t eventsNotStored = 0;
  // Channel events of the first track chunk when the file is not format 0.
  int32_t firstTrackChannelEvents = 0;
  // Track chunks after the seventeenth and their channel and System Exclusive events.
  int32_t tracksBeyondSeventeenth = 0;
  int32_t eventsOfTracksBeyondSeventeenth = 0;
  // The song's tempo kept within 25.0-300.0 beats per minute, or a tempo event beyond 14 bits.
  int32_t tempoValuesClamped = 0;
  int32_t timeSignaturesDropped = 0;
  // System Exclusive bodies the device's song data cannot carry: cut at an inner F7, or left out
  // for another byte of 0x80 or more.
  int32_t sysExCut = 0;
  int32_t sysExDropped = 0;
  // F7 escape events (raw bytes for the wire), which the device's tracks have no code for.
  int32_t escapeEventsLeftOut = 0;
  // Events of the track chunks after the first of a format 0 file that no list takes.
  int32_t formatZeroLaterTrackEvents = 0;
  bool nameCut = false;
  std::string fullName;  // the name as the file has it, when it was cut
  // What the reader stepped over in a damaged file, with where it was.
  CSmfReadFlaws readFlaws;

  bool Lossless() const {
    return !readFlaws.AnyLoss() && sysExCut == 0 && sysExDropped == 0 && escapeEventsLeftOut == 0 &&
           formatZeroLaterTrackEvents == 0 && noteOnsWithoutNoteOff == 0 && eventsNotStored == 0 && firstTrackChannelEvents == 0 &&
           tracksBeyondSeventeenth == 0 && eventsOfTracksBeyondSeventeenth == 0 && tempoValuesClamped == 0 &&
           timeSignaturesDropped == 0 && !nameCut;
  }
  // One line per kind that occurred, e.g. "3 note-ons without a note-off" or "1 stray real-time
  // byte skipped at offset 23": the losses, then the file's flaws that cost nothing (a lossless
  // report has only those).
  std::vector<std::string> Lines() const;
};
