#include "ReceiveRing.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint8_t kSysExStart = 0xF0;
constexpr uint8_t kSysExEnd = 0xF7;

bool IsRealtimeNoise(uint8_t byte) { return byte == 0xF8 || byte == 0xFE; }

int16_t NextSlot(int16_t index) {
  return static_cast<int16_t>((index + 1) % CReceiveRing::kSlotCount);
}

}  // namespace

void CReceiveRing::Reset() {
  assemblyLength_ = 0;
  state_ = AssemblerState::Outside;
  writeIndex_.store(0, std::memory_order_release);
  readIndex_.store(0, std::memory_order_release);
}

void CReceiveRing::Feed(const uint8_t* bytes, int32_t length) {
  if (!bytes) return;
  for (int32_t i = 0; i < length; ++i) FeedByte(bytes[i]);
}

void CReceiveRing::FeedByte(uint8_t byte) {
  if (IsRealtimeNoise(byte)) return;
  switch (state_) {
    case AssemblerState::Outside:
      AppendOutside(byte);
      // A lone F7 opens a message as F0 does; the device never sends one, but noise might.
      if (byte == kSysExStart || byte == kSysExEnd) state_ = AssemblerState::InMessage;
      break;
    case AssemblerState::InMessage:
      if (assemblyLength_ == kSlotBytes) {
        // Too long for a slot: no reply of the device is, so drop it whole.
        assemblyLength_ = 0;
        state_ = byte == kSysExEnd ? AssemblerState::Outside : AssemblerState::Discarding;
        return;
      }
      assembly_[assemblyLength_++] = byte;
      if (byte == kSysExEnd) FileAssembledMessage();
      break;
    case AssemblerState::Discarding:
      if (byte == kSysExEnd) state_ = AssemblerState::Outside;
      break;
  }
}

void CReceiveRing::AppendOutside(uint8_t byte) {
  // Stray channel bytes are kept in front of the next message; a flood of them must not push a
  // real reply out, so only the latest slot's worth is kept.
  if (assemblyLength_ == kSlotBytes) assemblyLength_ = 0;
  assembly_[assemblyLength_++] = byte;
}

void CReceiveRing::FileAssembledMessage() {
  state_ = AssemblerState::Outside;
  const int16_t write = writeIndex_.load(std::memory_order_relaxed);
  const int16_t next = NextSlot(write);
  if (next == readIndex_.load(std::memory_order_acquire)) {
    // 31 messages wait unread: filing this one would make the ring look empty.
    assemblyLength_ = 0;
    return;
  }
  std::memcpy(slots_[write].data(), assembly_.data(), static_cast<size_t>(assemblyLength_));
  slotLengths_[write] = static_cast<int16_t>(assemblyLength_);
  assemblyLength_ = 0;
  writeIndex_.store(next, std::memory_order_release);
}

int16_t CReceiveRing::Take(uint8_t* buffer, int32_t maxLength) {
  const int16_t read = readIndex_.load(std::memory_order_relaxed);
  if (read == writeIndex_.load(std::memory_order_acquire)) return 0;
  const int32_t n = std::clamp<int32_t>(slotLengths_[read], 0, std::max<int32_t>(maxLength, 0));
  if (n > 0) std::memcpy(buffer, slots_[read].data(), static_cast<size_t>(n));
  readIndex_.store(NextSlot(read), std::memory_order_release);
  return static_cast<int16_t>(n);
}

int CReceiveRing::Waiting() const {
  const int write = writeIndex_.load(std::memory_order_acquire);
  const int read = readIndex_.load(std::memory_order_acquire);
  return (write - read + kSlotCount) % kSlotCount;
}

int32_t RemoveRealtimeBytes(uint8_t* buffer, int32_t length) {
  if (!buffer || length <= 0) return 0;
  int32_t kept = 0;
  for (int32_t i = 0; i < length; ++i) {
    if (!IsRealtimeNoise(buffer[i])) buffer[kept++] = buffer[i];
  }
  return kept;
}

void StripRealtimeBytes(uint8_t* buffer, int32_t length) { RemoveRealtimeBytes(buffer, length); }
