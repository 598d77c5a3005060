/*
 * Converts a chunk header between its two numbers and its eight big-endian bytes.
 */
#include "SmfChunk.h"

#include "SmfOutput.h"

int CSmfChunk::Read(CSmfReadPosition& position) {
  // Checking for all eight bytes first leaves id, length and position untouched on failure.
  if (!position.Has(kChunkHeaderSize)) return 0;
  id_ = position.TakeBigEndian32();
  length_ = position.TakeBigEndian32();
  return 1;
}

int CSmfChunk::Write(CSmfOutput& output) {
  // Shifting makes the byte order independent of the machine: length 6 becomes 00 00 00 06.
  const uint8_t bytes[kChunkHeaderSize] = {
      static_cast<uint8_t>(id_ >> 24),     static_cast<uint8_t>(id_ >> 16),
      static_cast<uint8_t>(id_ >> 8),      static_cast<uint8_t>(id_),
      static_cast<uint8_t>(length_ >> 24), static_cast<uint8_t>(length_ >> 16),
      static_cast<uint8_t>(length_ >> 8),  static_cast<uint8_t>(length_)};
  return output.Write(bytes, sizeof bytes);
}
