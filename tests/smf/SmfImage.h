/*
 * The chunk helpers nest: Track and Header wrap their bytes in Chunk, and Concat joins the results
 * into an image that can be loaded from memory. The Describe overloads turn a track, a file or an
 * index into the same line format, so tests can compare contents as plain text.
 */
#pragma once
// Builds MIDI file images byte by byte for the reader tests, and prints what a file holds.

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "SmfFile.h"

namespace smftest {

using Bytes = std::vector<uint8_t>;

// MIDI files store numbers with the high byte first, so the shift runs from 24 down to 0.
inline void Append32(Bytes& bytes, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// A negative lengthField writes the true size. Any other value is written as given, so a test can
// make the length disagree with the data.
inline Bytes Chunk(const char* id, const Bytes& data, int64_t lengthField = -1) {
  Bytes bytes(id, id + 4);
  Append32(bytes, lengthField < 0 ? static_cast<uint32_t>(data.size()) : static_cast<uint32_t>(lengthField));
  bytes.insert(bytes.end(), data.begin(), data.end());
  return bytes;
}

inline Bytes Header(uint16_t format, uint16_t tracks, uint16_t division) {
  return Chunk("MThd", {static_cast<uint8_t>(format >> 8), static_cast<uint8_t>(format),
                        static_cast<uint8_t>(tracks >> 8), static_cast<uint8_t>(tracks),
                        static_cast<uint8_t>(division >> 8), static_cast<uint8_t>(division)});
}

inline Bytes Track(const Bytes& events) { return Chunk("MTrk", events); }

inline Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

inline std::string Hex(const uint8_t* bytes, int32_t count) {
  std::string text;
  // Room for a space, two hex digits and the terminating null.
  char digits[4];
  for (int32_t i = 0; i < count; ++i) {
    std::snprintf(digits, sizeof digits, i ? " %02X" : "%02X", bytes[i]);
    text += digits;
  }
  return text;
}

// One line per event: "<track number> <time> <bytes>".
inline std::string Describe(const CSmfTrack& track) {
  std::string text;
  for (int32_t i = 0; i < track.GetCount(); ++i) {
    const CSmfEvent* event = track.GetAt(i);
    text += std::to_string(event->GetTrack()) + " " + std::to_string(event->GetTime()) + " " +
            Hex(event->GetBytes(), event->GetLength()) + "\n";
  }
  return text;
}

// Joins the tracks without a separator, because each line already begins with the event's own
// track number.
inline std::string Describe(const CSmfFile& file) {
  std::string text;
  for (int32_t t = 0; t < file.GetTrackCount(); ++t) text += Describe(*file.GetTrack(t));
  return text;
}

inline std::string Describe(const CSmfEventIndex& index) {
  std::string text;
  for (int32_t i = 0; i < index.GetCount(); ++i) {
    const CSmfEvent* event = index.GetAt(i);
    text += std::to_string(event->GetTrack()) + " " + std::to_string(event->GetTime()) + " " +
            Hex(event->GetBytes(), event->GetLength()) + "\n";
  }
  return text;
}

}  // namespace smftest
