/*
 * Builds, fills, writes and decodes single MIDI events. Both Make functions take a record from
 * slab storage and fill it as Set does, and delete hands the record back to the block it was cut
 * from. The status byte decides which union member is live: below 0xF0 the bytes sit in the
 * record, from 0xF0 up block_ owns a heap copy. So whatever changes status_ must first let
 * ReleaseBlock act on the old value.
 */
#include "SmfEvent.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "SmfEventSlabs.h"
#include "SmfOutput.h"
#include "VarLen.h"

CSmfEvent* CSmfEvent::Make(int16_t track, int32_t time, int32_t delta, const uint8_t* bytes,
                           int32_t length) {
  auto* event = new (std::nothrow) CSmfEvent;
  if (!event) return nullptr;
  if (!event->Set(track, time, delta, bytes, length)) {
    delete event;
    return nullptr;
  }
  return event;
}

namespace {

// The live counts in the blocks are plain integers, so each thread cuts from its own slabs instead
// of taking a lock. When the thread ends, its current block is sealed and goes once its last event
// is released.
CSmfEventSlabs& ThreadSlabs() {
  thread_local CSmfEventSlabs slabs;
  return slabs;
}

}  // namespace

void* CSmfEvent::operator new(std::size_t size) {
  void* room = ThreadSlabs().Allocate(size);
  if (!room) throw std::bad_alloc();
  return room;
}

void* CSmfEvent::operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return ThreadSlabs().Allocate(size);
}

void CSmfEvent::operator delete(void* event) noexcept {
  // The class is final, so every record has this one size, and the address alone leads back to its
  // block, whichever slabs object cut it.
  if (event) CSmfEventSlabs::Release(event, sizeof(CSmfEvent));
}

CSmfEvent* CSmfEvent::Make(CSmfEventSlabs& slabs, int16_t track, int32_t time, int32_t delta,
                           const uint8_t* bytes, int32_t length) {
  static_assert(sizeof(CSmfEvent) <= CSmfEventSlabs::kMaxObjectBytes);
  void* room = slabs.Allocate(sizeof(CSmfEvent));
  if (!room) return nullptr;
  // The class's own operator new overloads hide the placement form, so the global one must be
  // named.
  auto* event = ::new (room) CSmfEvent;
  if (bytes && length >= 1 && length <= kInlineBytes && bytes[0] < 0xF0) {
    // What Set does for a channel message, on a record known to be fresh: the reader's case.
    std::memcpy(event->inline_, bytes, static_cast<size_t>(length));
    event->track_ = track;
    event->time_ = time;
    event->delta_ = delta;
    event->length_ = length;
    event->status_ = bytes[0];
    return event;
  }
  if (!event->Set(track, time, delta, bytes, length)) {
    delete event;
    return nullptr;
  }
  return event;
}

void CSmfEvent::ReleaseBlock() {
  if (status_ >= 0xF0) {
    std::free(block_);
    block_ = nullptr;
  }
}

void CSmfEvent::Destroy() {
  ReleaseBlock();
  status_ = 0;
  length_ = 0;
  std::memset(inline_, 0, sizeof inline_);
}

int CSmfEvent::Set(int16_t track, int32_t time, int32_t delta, const uint8_t* bytes,
                   int32_t length) {
  // Runs while status_ still tells whether block_ holds an allocation; clearing status_ first
  // would leak it. If a check below fails, the event is left with status 0 and length 0, which
  // Write refuses.
  ReleaseBlock();
  status_ = 0;
  length_ = 0;
  if (!bytes || length < 1) return 0;
  const uint8_t status = bytes[0];
  if (status < 0xF0) {
    if (length > kInlineBytes) return 0;
    std::memset(inline_, 0, sizeof inline_);
    std::memcpy(inline_, bytes, static_cast<size_t>(length));
  } else {
    auto* block = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(length), 1));
    if (!block) return 0;
    std::memcpy(block, bytes, static_cast<size_t>(length));
    block_ = block;
  }
  track_ = track;
  time_ = time;
  delta_ = delta;
  length_ = length;
  paired_ = 0;
  status_ = status;
  return 1;
}

int CSmfEvent::WriteDelta(CSmfOutput& output) const {
  if (!HasWritableDelta()) return 0;
  uint8_t encoded[kMaxVarLenBytes];
  const int size = EncodeVarLen(static_cast<uint32_t>(delta_), encoded);
  return output.Write(encoded, static_cast<size_t>(size));
}

int CSmfEvent::Write(CSmfOutput& output) const {
  if (length_ <= 0 || !HasWritableDelta()) return 0;
  if (status_ < 0xF0) {
    // One write for the common short message.
    uint8_t message[kMaxVarLenBytes + kInlineBytes];
    const int size = EncodeVarLen(static_cast<uint32_t>(delta_), message);
    std::memcpy(message + size, inline_, static_cast<size_t>(length_));
    return output.Write(message, static_cast<size_t>(size + length_));
  }
  if (!WriteDelta(output)) return 0;
  return output.Write(block_, static_cast<size_t>(length_));
}

bool CSmfEvent::Matches(int kind, int value) const {
  if (GetKind() != static_cast<uint8_t>(kind)) return false;
  if (value == -1) return true;
  switch (GetKind()) {
    case 0xB0:
      return GetData1() == value;
    case 0xFF:
      return GetMetaType() == value;
    default:
      return true;
  }
}

int SmfTimeSignatureOf(const uint8_t* bytes, int32_t length, int32_t& numerator, uint32_t& denominator) {
  if (length < 5 || bytes[0] != 0xFF || bytes[1] != 0x58) return 0;
  numerator = bytes[3];
  // FF 58 04 06 03 18 08 gives 6 and 1 << 3 = 8, thus 6/8. The mask keeps the shift below 32, past
  // which it would be undefined.
  denominator = 1u << (bytes[4] & 0x1F);
  return 1;
}

int32_t SmfTempoOf(const uint8_t* bytes, int32_t length) {
  if (length < 6 || bytes[0] != 0xFF || bytes[1] != 0x51) return 0;
  const uint32_t microseconds = (uint32_t{bytes[3]} << 16) | (uint32_t{bytes[4]} << 8) | bytes[5];
  if (microseconds == 0) return 0;
  // A minute has 60,000,000 microseconds, times ten for tenths: 07 A1 20 is 500000 per beat and
  // gives 1200, or 120.0 beats per minute. The division rounds down.
  return static_cast<int32_t>(600000000u / microseconds);
}

int CSmfEvent::GetTimeSignature(int32_t& numerator, uint32_t& denominator) const {
  if (status_ != 0xFF) return 0;
  return SmfTimeSignatureOf(block_, length_, numerator, denominator);
}

int32_t CSmfEvent::GetTempo() const {
  if (status_ != 0xFF) return 0;
  return SmfTempoOf(block_, length_);
}

int32_t CSmfEvent::CopyData(uint8_t* destination, int32_t maximum) const {
  const int32_t count = std::clamp(maximum, 0, length_);
  if (count > 0) std::memcpy(destination, GetBytes(), static_cast<size_t>(count));
  return count;
}
