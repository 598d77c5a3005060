/*
 * Runs the timed conversations with the device over a CLumo8Link: connecting, leaving bulk mode,
 * fetching the lists, clearing and receiving dumps. Short exchanges send a request and wait for
 * one reply through the link's AwaitReply. Dumps have their own loop, which hands messages to the
 * caller's handler until silence, a deadline, a stop or a refusal ends it. List and dump results
 * are then checked against the link's record of lost input, which overrides an apparent success.
 * The pauses before and between messages are part of each exchange and must stay in order.
 */
#include "BulkExchanges.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "AwaitReply.h"
#include "BulkMessages.h"
#include "DeviceNumbers.h"
#include "Lumo8Link.h"
#include "ReceiveRing.h"

namespace {

template <size_t N>
void Send(CLumo8Link& link, const std::array<uint8_t, N>& message) {
  link.SendSysEx(message.data(), static_cast<int32_t>(N), link.Ports().outDevice);
}

// The buffer must hold ReplyCapacity(kind) bytes, because that many are cleared and offered to the
// receiver: 16 for the identity and mode replies, 336 for the song list, 1040 for the pattern
// list.
AwaitResult Await(CLumo8Link& link, uint8_t* buffer, ReplyKind kind) {
  return link.AwaitReply(buffer, ReplyCapacity(kind), CAwaitOptions{kind, true});
}

// The wire moves a byte in 320 us; a record is at most 208 bytes.
constexpr uint32_t kRecordWireUs = 208 * 320;
constexpr uint32_t kDumpMarginMs = 2000;

// Waits for the next data message of a dump. Messages that are not data (another program's SysEx
// on a shared cable) are handed on like any other but restart no wait: only the device's own data
// says the dump is still running.
AwaitResult AwaitDumpMessage(CLumo8Link& link, uint8_t* buffer208, int32_t& length, uint32_t silenceFrom,
                             uint32_t deadline, const DumpMessageHandler& onMessage, DumpResult& ended) {
  const int32_t capacity = ReplyCapacity(ReplyKind::DataBlock);
  for (;;) {
    const uint32_t now = link.MillisecondClock();
    // Unsigned subtraction stays right when the millisecond clock wraps: from 0xFFFFFF00 to
    // 0x00000100 is 512 ms.
    if (now - silenceFrom > kReplySilenceMs) return AwaitResult::TimedOut;
    // The signed difference lets the deadline itself lie past the clock's wrap. It works only
    // while the limit is below half the clock's range, which DumpTimeLimitMs ensures with its cap.
    if (static_cast<int32_t>(now - deadline) > 0) {
      ended = DumpResult::TooLong;
      return AwaitResult::Failed;
    }
    if (link.StopSignal() != 0) {
      ended = DumpResult::Interrupted;
      return AwaitResult::Failed;
    }
    const int32_t taken = link.ReceiveMessage(buffer208, capacity);
    if (taken == 0) {
      link.PollPause();
      continue;
    }
    // Has to be counted before the strip, which removes these bytes: 208 received with 2 realtime
    // bytes is a message of 206.
    length = taken - static_cast<int32_t>(std::count_if(buffer208, buffer208 + taken,
                                                        [](uint8_t b) { return b == 0xF8 || b == 0xFE; }));
    StripRealtimeBytes(buffer208, capacity);
    // Data is returned without calling the handler, since ReceiveDumpMessages does that. Only
    // other messages are handed on below, so each message reaches the handler once.
    if (IsDumpData(buffer208, length)) return AwaitResult::Matched;
    if (!onMessage(length)) {
      ended = DumpResult::Stopped;
      return AwaitResult::Failed;
    }
  }
}

// A timeout means two things here: before any data it is NoAnswer, after data it is the normal end
// of the dump. The deadline is fixed once at the start and covers both phases.
DumpResult ReceiveDumpMessages(CLumo8Link& link, int32_t expectedBlocks, uint8_t* buffer208,
                               const DumpMessageHandler& onMessage) {
  const uint32_t start = link.MillisecondClock();
  const uint32_t deadline = start + DumpTimeLimitMs(expectedBlocks);
  DumpResult ended = DumpResult::Complete;
  int32_t length = 0;
  switch (AwaitDumpMessage(link, buffer208, length, start, deadline, onMessage, ended)) {
    case AwaitResult::TimedOut:
      return DumpResult::NoAnswer;
    case AwaitResult::Failed:
      return ended;
    case AwaitResult::Matched:
      break;
  }
  for (;;) {
    if (!onMessage(length)) return DumpResult::Stopped;
    // Silence is timed from a fresh clock reading after the handler returns, so slow handling is
    // not mistaken for silence. It still uses up the overall deadline.
    switch (AwaitDumpMessage(link, buffer208, length, link.MillisecondClock(), deadline, onMessage, ended)) {
      case AwaitResult::TimedOut:
        return DumpResult::Complete;
      case AwaitResult::Failed:
        return ended;
      case AwaitResult::Matched:
        break;
    }
  }
}

// However the dump ended, data the input lost on the way makes it one that cannot be trusted.
DumpResult ReceiveDump(CLumo8Link& link, int32_t expectedBlocks, uint8_t* buffer208,
                       const DumpMessageHandler& onMessage) {
  const DumpResult ended = ReceiveDumpMessages(link, expectedBlocks, buffer208, onMessage);
  // Lost input replaces every other ending, even Stopped or NoAnswer. After an interruption the
  // loss is not asked for at all.
  if (ended != DumpResult::Interrupted && link.TakeInputLoss()) return DumpResult::InputLost;
  return ended;
}

}  // namespace

// Identity comes first, so nothing is switched on a device that did not identify itself. One
// 16-byte buffer serves all three waits because each wait clears it first.
HandshakeResult RunConnectionHandshake(CLumo8Link& link) {
  std::array<uint8_t, 16> reply{};
  link.DelayMs(kBeforeRequestMs);
  Send(link, kIdentityRequest);
  if (Await(link, reply.data(), ReplyKind::Identity) != AwaitResult::Matched) {
    return HandshakeResult::NoIdentityReply;
  }

  Send(link, kBulkModeOn);
  link.DelayMs(kAfterModeSwitchMs);
  // Also takes the device's answer to the switch off the input before the query is sent. With no
  // answer this costs the full silence time, and the handshake goes on.
  Await(link, reply.data(), ReplyKind::ModeAcknowledgement);  // whatever it says, the query decides

  link.DelayMs(kBeforeRequestMs);
  Send(link, kBulkModeQuery);
  if (Await(link, reply.data(), ReplyKind::ModeConfirmationOn) != AwaitResult::Matched) {
    return HandshakeResult::BulkModeNotConfirmed;
  }
  return HandshakeResult::Connected;
}

// Has no separate wait for an acknowledgement: the confirmation wait passes over messages that
// don't match until Bulk Mode Off arrives or time runs out.
int RunLeaveBulkMode(CLumo8Link& link) {
  std::array<uint8_t, 16> reply{};
  link.DelayMs(kBeforeRequestMs);
  Send(link, kBulkModeOff);
  link.DelayMs(kAfterModeSwitchMs);
  link.DelayMs(kBeforeRequestMs);
  Send(link, kBulkModeQuery);
  return Await(link, reply.data(), ReplyKind::ModeConfirmationOff) == AwaitResult::Matched ? 1 : 0;
}

void RunLeaveAtExit(CLumo8Link& link) {
  link.DelayMs(kBeforeRequestMs);
  Send(link, kBulkModeOff);
}

// A list reply waited for, judged with what the input port says of its way here.
ListResult AwaitListReply(CLumo8Link& link, uint8_t* buffer, ReplyKind kind) {
  const bool came = Await(link, buffer, kind) == AwaitResult::Matched;
  // Asked even when a reply matched, because only its head was compared and bytes may be missing
  // further on.
  if (link.TakeInputLoss()) return ListResult::InputLost;
  return came ? ListResult::Received : ListResult::NotReceived;
}

// The reply goes into a local buffer first, so list320 is left untouched unless the result is
// Received.
ListResult RunSongListExchange(CLumo8Link& link, uint8_t* list320) {
  std::array<uint8_t, 336> reply{};
  link.DelayMs(kBeforeRequestMs);
  Send(link, kSongListRequest);
  if (ListResult came = AwaitListReply(link, reply.data(), ReplyKind::SongList); came != ListResult::Received)
    return came;
  std::memcpy(list320, reply.data() + kListReplyDataOffset, kSongListSize);
  return ListResult::Received;
}

ListResult RunPatternListExchange(CLumo8Link& link, uint8_t* list1040) {
  std::array<uint8_t, 1040> reply{};
  link.DelayMs(kBeforePatternListMs);
  for (int half = 0; half < 2; ++half) {
    if (half == 1) link.DelayMs(kBetweenPatternHalvesMs);
    Send(link, MakePatternListRequest(half));
    if (ListResult came = AwaitListReply(link, reply.data(), ReplyKind::PatternList); came != ListResult::Received)
      return came;
    // Stored in the half that was asked for, whatever half the reply names.
    std::memcpy(list1040 + half * kPatternListHalfBytes, reply.data() + kListReplyDataOffset,
                kPatternListHalfBytes);
  }
  // The pattern list wait leaves realtime bytes in the reply, so they are removed here, across
  // both halves. This works on all 1040 bytes, so the caller's buffer must be that large although
  // the halves fill only 1024. A failed half returns before this step.
  StripRealtimeBytes(list1040, 1040);
  return ListResult::Received;
}

// The second pause keeps whatever is sent next at a distance, as no answer is awaited.
void RunClearExchange(CLumo8Link& link, const CMessageBuffer& message) {
  link.DelayMs(kBeforeRequestMs);
  link.SendSysEx(message.Data(), message.Length(), link.Ports().outDevice);
  link.DelayMs(kBeforeRequestMs);
}

// The length test comes first and keeps the indexes in range. The length must be the one without
// realtime bytes, or the closing F7 would be looked for in the wrong place.
bool IsDumpData(const uint8_t* message, int32_t length) {
  return length >= 11 && message[0] == 0xF0 && message[1] == kMakerId && message[2] == 0x00 && message[3] == kModelId &&
         message[length - 1] == 0xF7;
}

// For 100 blocks the wire time is 100 * 66560 us, or 6656 ms, and the limit 3000 + 6656 + 3000 +
// 1664 + 2000 = 16320 ms. A negative count is treated as 0 and gives 8000 ms. The sums are 64-bit
// because the microseconds would overflow 32 bits at about 64,500 blocks.
uint32_t DumpTimeLimitMs(int32_t expectedBlocks) {
  const uint64_t blocks = static_cast<uint64_t>(std::max<int32_t>(expectedBlocks, 0));
  const uint64_t wireMs = (blocks * kRecordWireUs + 999) / 1000;
  const uint64_t limit = kReplySilenceMs + wireMs + kReplySilenceMs + wireMs / 4 + kDumpMarginMs;
  return static_cast<uint32_t>(std::min<uint64_t>(limit, UINT32_MAX / 2));
}

DumpResult RunAllDataDump(CLumo8Link& link, int32_t expectedBlocks, uint8_t* buffer208,
                          const DumpMessageHandler& onMessage) {
  // Checked before the request goes out, so a stop that is already pending never starts the device
  // sending.
  if (link.StopSignal() != 0) return DumpResult::Interrupted;
  link.DelayMs(kBeforeDumpRequestMs);
  Send(link, kAllDataDumpRequest);
  return ReceiveDump(link, expectedBlocks, buffer208, onMessage);
}

// Differs from the full dump only in its request; the deadline, silence and loss rules are the
// same.
DumpResult RunSongDump(CLumo8Link& link, int song, int32_t expectedBlocks, uint8_t* buffer208,
                       const DumpMessageHandler& onMessage) {
  if (link.StopSignal() != 0) return DumpResult::Interrupted;
  link.DelayMs(kBeforeDumpRequestMs);
  Send(link, MakeSongDumpRequest(song));
  return ReceiveDump(link, expectedBlocks, buffer208, onMessage);
}
