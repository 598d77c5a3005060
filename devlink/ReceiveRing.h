#pragma once
// The receive side of the device link: the port library's input thread feeds raw MIDI bytes in,
// the assembler cuts them into System Exclusive messages, and the commands take complete messages
// out. One producer (the input thread) and one consumer (the command's thread), no lock.

#include <array>
#include <atomic>
#include <cstdint>

class CReceiveRing {
 public:
  static constexpr int kSlotCount = 32;
  static constexpr int kSlotBytes = 600;

  CReceiveRing() = default;
  CReceiveRing(const CReceiveRing&) = delete;
  CReceiveRing& operator=(const CReceiveRing&) = delete;

  // Empties the ring and forgets a half-assembled message. Only while nothing feeds it.
  void Reset();

  // Producer side: runs on the input thread (1 to 1024 bytes a call); copies into fixed buffers,
  // never allocates or waits.
  void Feed(const uint8_t* bytes, int32_t length);

  // Consumer side: copies the oldest message, cut to maxLength, and consumes it. 0 when empty.
  int16_t Take(uint8_t* buffer, int32_t maxLength);

  // Completed messages waiting to be taken.
  int Waiting() const;

 private:
  enum class AssemblerState {
    Outside,     // no message open; stray bytes collect in front of the next one
    InMessage,   // after F0 (or a lone F7), until F7
    Discarding,  // the open message outgrew a slot; skip it up to its F7
  };

  void FeedByte(uint8_t byte);
  void AppendOutside(uint8_t byte);
  void FileAssembledMessage();

  std::array<uint8_t, kSlotBytes> assembly_{};
  int32_t assemblyLength_ = 0;
  AssemblerState state_ = AssemblerState::Outside;

  std::array<std::array<uint8_t, kSlotBytes>, kSlotCount> slots_{};
  std::array<int16_t, kSlotCount> slotLengths_{};
  std::atomic<int16_t> writeIndex_{0};
  std::atomic<int16_t> readIndex_{0};
};

// Removes every 0xF8 and 0xFE among the first length bytes, moving later bytes forward; the bytes
// behind the shortened message keep what they held.
void StripRealtimeBytes(uint8_t* buffer, int32_t length);
// The same, telling how many bytes remain.
int32_t RemoveRealtimeBytes(uint8_t* buffer, int32_t length);
