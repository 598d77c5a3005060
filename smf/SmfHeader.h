#pragma once
// The "MThd" chunk: format, number of track chunks and division.

#include <cstdint>

#include "SmfChunk.h"

constexpr int16_t kStandardDivision = 480;

class CSmfHeader : public CSmfChunk {
 public:
  CSmfHeader() : CSmfChunk(kHeaderChunkId, 6) {}

  // 0 when the chunk is not "MThd" or its 6 data bytes are missing. Data bytes past the first
  // 6 that the length announces are skipped.
  int Read(CSmfReadPosition& position) override;
  int Write(CSmfOutput& output) override;
  // Whether the last Read took a length field above 6 as 6, because a track chunk starts right
  // after the six bytes.
  bool LengthReadAsSix() const { return lengthReadAsSix_; }

  uint16_t GetFormat() const { return format_; }
  uint16_t GetTrackCount() const { return trackCount_; }
  // Ticks per quarter note; negative values are SMPTE timing (-frames per second, ticks per frame).
  int16_t GetDivision() const { return division_; }
  void SetFormat(uint16_t format) { format_ = format; }
  void SetTrackCount(uint16_t count) { trackCount_ = count; }
  void SetDivision(int16_t division) { division_ = division; }
  // Back to format 0, 1 track, 480 ticks per quarter note.
  void Reset() {
    length_ = 6;
    format_ = 0;
    trackCount_ = 1;
    division_ = kStandardDivision;
    lengthReadAsSix_ = false;
  }

 private:
  uint16_t format_ = 0;
  uint16_t trackCount_ = 1;
  int16_t division_ = kStandardDivision;
  bool lengthReadAsSix_ = false;
};
