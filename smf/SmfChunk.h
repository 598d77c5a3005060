#pragma once
// The 8-byte header every chunk of a MIDI file starts with: four ASCII characters and the
// number of data bytes that follow, both big-endian.

#include <cstdint>

#include "SmfReadPosition.h"

class CSmfOutput;

constexpr uint32_t ChunkId(const char (&name)[5]) {
  return (uint32_t{static_cast<uint8_t>(name[0])} << 24) | (uint32_t{static_cast<uint8_t>(name[1])} << 16) |
         (uint32_t{static_cast<uint8_t>(name[2])} << 8) | uint32_t{static_cast<uint8_t>(name[3])};
}
constexpr uint32_t kHeaderChunkId = ChunkId("MThd");
constexpr uint32_t kTrackChunkId = ChunkId("MTrk");
constexpr uint32_t kChunkHeaderSize = 8;

class CSmfChunk {
 public:
  CSmfChunk(uint32_t id, uint32_t length) : id_(id), length_(length) {}
  virtual ~CSmfChunk() = default;
  CSmfChunk(const CSmfChunk&) = delete;
  CSmfChunk& operator=(const CSmfChunk&) = delete;

  virtual void Destroy() {}
  // Reads id and length and advances by 8; 0 when fewer than 8 bytes are left.
  virtual int Read(CSmfReadPosition& position);
  virtual int Write(CSmfOutput& output);

  uint32_t GetId() const { return id_; }
  uint32_t GetLength() const { return length_; }
  void SetLength(uint32_t length) { length_ = length; }

 protected:
  uint32_t id_;
  uint32_t length_;
};
