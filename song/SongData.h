#pragma once
// A device song on the computer: the 654-byte song header and twenty track streams. Filled from
// received bulk blocks, built by the SMF encoder and cut into blocks again to be sent.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "DeviceNumbers.h"

constexpr int kSongTrackCount = 20;
constexpr int kSequenceTrackCount = 16;  // tracks 0-15: MIDI channels 1-16
constexpr int kTempoTrack = 18;
constexpr int kMeterTrack = 19;
// Track times stop growing here, far beyond any real song, so that a damaged stream cannot run
// the tick count past what a MIDI file's delta times can carry.
constexpr int64_t kLatestTrackTime = 0x0F000000;

using CSongHeader = std::array<uint8_t, kSongHeaderSize>;

class CSongData {
 public:
  CSongData() = default;
  CSongData(const CSongData&) = default;
  CSongData& operator=(const CSongData&) = default;

  // Stores one received bulk block (the whole message, up to 208 bytes): byte 7 is the song,
  // byte 8 the destination, bytes 9-155 the packed data. Unknown destinations are ignored;
  // missing bytes of a short message count as zero. 0 when memory runs out (the block is not
  // stored), else 1.
  int AddBlock(const uint8_t* message, size_t length);

  // Appends bytes to a track stream, growing it in steps of 2048 bytes. 0 when it cannot grow
  // (memory ran out) or when the track number is out of range.
  int AddTrackData(int track, const uint8_t* bytes, int32_t count);

  const uint8_t* TrackData(int track) const;  // nullptr for an empty track
  int32_t TrackLength(int track) const;
  // Forgets the track's stream.
  void ClearTrack(int track);

  int16_t SongNumber() const { return songNumber_; }
  int16_t HeaderSlice() const { return headerSlice_; }
  CSongHeader& Header() { return header_; }
  const CSongHeader& Header() const { return header_; }

  // Filled by the SMF encoder only; 0 (or a first name byte of 0) means not set.
  int16_t tempo = 0;        // tenths of a beat per minute
  int16_t numerator = 0;    // time signature at tick 0
  int16_t denominator = 0;  // a power of two
  std::array<char, 9> name{};  // space-padded, 0-terminated

  // What the SMF encoder sets. ClearTracks(-1) empties all 20 streams and unsets tempo, time
  // signature and name; any other number empties that one stream.
  void ClearTracks(int track);
  bool IsTrackEmpty(int track) const { return TrackLength(track) == 0; }
  // Kept as a 16-bit number, then held to 250-3000 (25.0 to 300.0 beats per minute).
  void SetTempo(int32_t value);
  void SetTimeSignature(int numerator, int denominator);
  // The first 8 bytes of text, space-padded; bytes outside 0x20-0x7F become '#'.
  void SetName(std::string_view text);

 private:
  int16_t songNumber_ = 0;
  CSongHeader header_{};
  int16_t headerSlice_ = 0;
  std::array<std::vector<uint8_t>, kSongTrackCount> tracks_;
};

// Track number for a data block's address low byte: 0x00-0x13 are tracks 0-19, 0x19-0x1C tracks
// 16-19 again; -1 for the song header (0x7F) and for every code that stores nothing.
int TrackForAddressLow(uint8_t addressLow);
