#pragma once
// The message queue of one thread: other threads post, the owner takes messages without waiting.
// MIDI input devices report returned buffers and short messages here.

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

struct ThreadMessage {
  uint32_t id = 0;
  uintptr_t param1 = 0;
  uintptr_t param2 = 0;
};

// Message ids used by the MIDI services.
enum ThreadMessageId : uint32_t {
  kThreadCloseMessage = 0x10,       // asks the owning thread to end
  kMidiInOpenMessage = 0x3C1,
  kMidiInCloseMessage = 0x3C2,
  kMidiInDataMessage = 0x3C3,       // param1: the short message packed into a word
  kMidiInLongDataMessage = 0x3C4,   // param1: the MidiHeader* that came back
  kMidiInLostDataMessage = 0x3C6,   // received data was lost before it reached a buffer
  kMidiOutDoneMessage = 0x3C9,      // output completion: the long message's header is free again
};

class CThreadMessageQueue {
 public:
  void Post(const ThreadMessage& message);
  std::optional<ThreadMessage> Peek();  // takes the oldest message, never waits
  size_t Size() const;

 private:
  mutable std::mutex mutex_;
  std::deque<ThreadMessage> messages_;
};
