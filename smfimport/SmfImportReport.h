#pragma once
// What the encoder could not carry over from a MIDI file into the device's song, counted by kind.
// Filling it changes nothing in what is encoded.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "SmfReadFlaws.h"

// The kinds of loss the encoder counts, each one of the counts below.
enum class ESmfLoss : uint8_t {
  NoteOnWithoutNoteOff,
  NotStored,
  FirstTrackChannelEvent,
  TrackBeyondSeventeenth,
  EventOfTrackBeyondSeventeenth,
  TempoClamped,
  MeterDropped,
  SysExCut,
  SysExDropped,
  EscapeEvent,
  FormatZeroLaterTrackEvent,
};

struct CSmfImportReport {
  static constexpr size_t kLossKinds = 11;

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
  int64_t nameOffset = -1;  // where its event is in the file, when known
  // What the reader stepped over in a damaged file, with where it was.
  CSmfReadFlaws readFlaws;
  // The file offsets of the first losses of each kind, in file order, when the encoder could
  // find them (up to CSmfReadFlaws::kOffsetsKept).
  std::array<std::vector<uint64_t>, kLossKinds> lossOffsets{};
  // Gathered beyond the offsets shown: the encoder meets losses out of file order (tempo and
  // meter tracks first), and sorts what it keeps.
  static constexpr size_t kOffsetsGathered = 4 * CSmfReadFlaws::kOffsetsKept;

  int32_t& CountOf(ESmfLoss kind);
  int32_t CountOf(ESmfLoss kind) const { return const_cast<CSmfImportReport*>(this)->CountOf(kind); }
  // Counts one loss, at file offset `offset` when it is known (-1: it is not, or the loss has no
  // place of its own in the file).
  void Add(ESmfLoss kind, int64_t offset = -1);
  // Whether an offset for a loss of `kind` would still be kept: finding one can cost a search.
  bool WantsOffset(ESmfLoss kind) const { return lossOffsets[static_cast<size_t>(kind)].size() < kOffsetsGathered; }
  // Sorts the offsets gathered into file order and keeps the first of each kind.
  void PlaceLosses();
  // Counts one loss at a known file offset.
  void AddAt(ESmfLoss kind, uint64_t offset);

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
