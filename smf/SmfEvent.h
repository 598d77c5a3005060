#pragma once
// One event of a MIDI track: its absolute time and delta in ticks and its bytes as they follow
// the delta in a track chunk, always with the status byte (never relying on running status).

#include <cstddef>
#include <cstdint>
#include <new>

#include "VarLen.h"

class CSmfEventSlabs;
class CSmfOutput;

// What a meta event's bytes (status first) say, for every store of events: a tempo in tenths of
// beats per minute for FF 51 03 t1 t2 t3 (0 for other events or a zero tempo); a time signature
// for FF 58 04 nn dd cc bb, numerator nn and denominator 2^(dd AND 0x1F) (0 for other events,
// the outputs left alone).
int32_t SmfTempoOf(const uint8_t* bytes, int32_t length);
int SmfTimeSignatureOf(const uint8_t* bytes, int32_t length, int32_t& numerator, uint32_t& denominator);

class CSmfEvent final {
 public:
  static constexpr int32_t kInlineBytes = 4;

  CSmfEvent() = default;
  ~CSmfEvent() { ReleaseBlock(); }
  CSmfEvent(const CSmfEvent&) = delete;
  CSmfEvent& operator=(const CSmfEvent&) = delete;

  // A new event with Set applied, or null when memory runs out. Owners release it with delete.
  static CSmfEvent* Make(int16_t track, int32_t time, int32_t delta, const uint8_t* bytes,
                         int32_t length);
  // The same, with the record cut from `slabs` (a reader keeps one per track); it is still
  // released with delete.
  static CSmfEvent* Make(CSmfEventSlabs& slabs, int16_t track, int32_t time, int32_t delta,
                         const uint8_t* bytes, int32_t length);

  // Event records are cut from shared blocks (see CSmfEventSlabs) rather than allocated one by
  // one: files hold millions of them. An event must be deleted on the thread that made it.
  static void* operator new(std::size_t size);
  static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
  static void operator delete(void* event) noexcept;

  // Frees the separate data block of a System Exclusive or meta event.
  void Destroy();
  // Channel messages (status below 0xF0) are kept in the record and must be 1 to 4 bytes;
  // longer events get their own block. 0 when the bytes are unusable or memory runs out.
  int Set(int16_t track, int32_t time, int32_t delta, const uint8_t* bytes, int32_t length);

  // Both fail for a delta a file cannot hold (negative, or above 0x0FFFFFFF) rather than write
  // a wrong time.
  int WriteDelta(CSmfOutput& output) const;
  int Write(CSmfOutput& output) const;
  bool HasWritableDelta() const { return delta_ >= 0 && static_cast<uint32_t>(delta_) <= kMaxVarLenValue; }
  int GetDeltaSize() const { return VarLenSize(static_cast<uint32_t>(delta_)); }

  int16_t GetTrack() const { return track_; }
  int32_t GetTime() const { return time_; }
  int32_t GetDelta() const { return delta_; }
  uint8_t GetStatus() const { return status_; }
  uint8_t GetChannel() const { return status_ < 0xF0 ? static_cast<uint8_t>(status_ & 0x0F) : 0; }
  int32_t GetLength() const { return length_; }
  void SetTime(int32_t time) { time_ = time; }
  void SetDelta(int32_t delta) { delta_ = delta; }
  // 0 or 1: whether a note-off has already been paired with a note-on.
  int16_t GetPairedMark() const { return paired_; }
  void SetPairedMark(int16_t mark) { paired_ = mark ? 1 : 0; }

  // The event's bytes, status first (inline or from its block).
  const uint8_t* GetBytes() const { return status_ < 0xF0 ? inline_ : block_; }

  // status AND 0xF0 for channel events, the status itself from 0xF0 up.
  uint8_t GetKind() const { return status_ < 0xF0 ? static_cast<uint8_t>(status_ & 0xF0) : status_; }
  uint8_t GetData1() const { return ByteAt(1); }
  uint8_t GetData2() const { return ByteAt(2); }
  // The 14-bit value of a pitch bend.
  int32_t GetBend() const { return GetData1() | (GetData2() << 7); }
  // Second byte of a System Exclusive or meta event; 0 for channel events.
  uint8_t GetMetaType() const { return status_ >= 0xF0 ? ByteAt(1) : 0; }

  // Kind compared as a byte; value -1 matches any event of the kind, otherwise the controller
  // number of 0xB0 events and the meta type of 0xFF events must equal it.
  bool Matches(int kind, int value) const;
  // For FF 58 04 nn dd cc bb: numerator nn, denominator 2^(dd AND 0x1F). 0 for other events
  // (the outputs are left alone).
  int GetTimeSignature(int32_t& numerator, uint32_t& denominator) const;
  // Tenths of beats per minute for FF 51 03 t1 t2 t3; 0 for other events or a zero tempo.
  int32_t GetTempo() const;
  // Copies min(length, maximum) bytes and returns how many.
  int32_t CopyData(uint8_t* destination, int32_t maximum) const;

 private:
  void ReleaseBlock();
  uint8_t ByteAt(int32_t index) const { return index < length_ ? GetBytes()[index] : 0; }

  int32_t time_ = 0;
  int32_t delta_ = 0;
  int32_t length_ = 0;
  // 24 bytes in all: a file can hold millions of events.
  int16_t track_ = 0;
  uint8_t status_ = 0;
  uint8_t paired_ = 0;
  union {
    uint8_t inline_[kInlineBytes] = {};
    uint8_t* block_;
  };
};
