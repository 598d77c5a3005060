#pragma once
// The one receive loop of every exchange: take messages from the ring until one matches, the
// device has been silent for 3000 ms, or the reply's rule says a wrong message ends the wait.
// The list and mode acknowledgement waits pass over other makers' exclusive messages, and no
// wait restarts on one.

#include <cstdint>

enum class ReplyKind {
  Identity,             // Identity Reply, any version bytes
  ModeAcknowledgement,  // whatever follows a bulk mode switch
  ModeConfirmationOn,   // Bulk Mode On as the answer to the query
  ModeConfirmationOff,  // Bulk Mode Off as the answer to the query
  SongList,             // Song List Reply
  PatternList,          // Pattern List Reply, either half
  DataBlock,            // any message of a dump
};

enum class AwaitResult { Matched, TimedOut, Failed };

struct CAwaitOptions {
  ReplyKind kind = ReplyKind::DataBlock;
  // Dumps keep the buffer between messages: a record's tail is the previous record's.
  bool zeroFill = true;
};

// Silence after which a wait ends.
inline constexpr uint32_t kReplySilenceMs = 3000;
// The identity and bulk mode waits restart on every other message of the device; this bounds
// them in all.
inline constexpr uint32_t kRestartingWaitLimitMs = 30000;

// The buffer size a reply of this kind is received into.
int32_t ReplyCapacity(ReplyKind kind);

// buffer must hold capacity bytes. messageLength (optional) receives the length of the last
// message taken, after realtime bytes were removed from it.
AwaitResult AwaitReply(uint8_t* buffer, int32_t capacity, const CAwaitOptions& options,
                       int32_t* messageLength = nullptr);
