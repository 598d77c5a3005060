#pragma once
// What the one receive loop of every exchange (CLumo8Link::AwaitReply) waits for and how long.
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
