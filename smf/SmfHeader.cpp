#include "SmfHeader.h"

#include "SmfOutput.h"

int CSmfHeader::Read(CSmfReadPosition& position) {
  if (!CSmfChunk::Read(position) || id_ != kHeaderChunkId) return 0;
  if (!position.Has(6)) return 0;
  format_ = position.TakeBigEndian16();
  trackCount_ = position.TakeBigEndian16();
  division_ = static_cast<int16_t>(position.TakeBigEndian16());
  lengthReadAsSix_ = false;
  // A length field larger than the header really is, with the first track chunk right after the
  // six bytes we know: writers that got the field wrong, not a header of future fields.
  if (length_ > 6 && position.Has(4) && CSmfReadPosition{position.at, position.end}.TakeBigEndian32() == kTrackChunkId) {
    lengthReadAsSix_ = true;
    return 1;
  }
  // Longer headers are allowed for future fields; we do not know them.
  if (length_ > 6) {
    const size_t extra = length_ - 6;
    if (!position.Has(extra)) return 0;
    position.at += extra;
  }
  return 1;
}

int CSmfHeader::Write(CSmfOutput& output) {
  // Otherwise a header read with length 10 would announce four bytes that are not written.
  length_ = 6;  // we write exactly the fields we know
  if (!CSmfChunk::Write(output)) return 0;
  const auto division = static_cast<uint16_t>(division_);
  const uint8_t bytes[6] = {static_cast<uint8_t>(format_ >> 8),     static_cast<uint8_t>(format_),
                            static_cast<uint8_t>(trackCount_ >> 8), static_cast<uint8_t>(trackCount_),
                            static_cast<uint8_t>(division >> 8),    static_cast<uint8_t>(division)};
  return output.Write(bytes, sizeof bytes);
}
