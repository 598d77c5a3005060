#include "BulkExchanges.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "AwaitReply.h"
#include "BulkMessages.h"
#include "DeviceNumbers.h"
#include "MidiPortLibrary.h"
#include "MillisecondClock.h"
#include "ReceiveRing.h"
#include "StopRequest.h"

namespace {

template <size_t N>
void Send(const std::array<uint8_t, N>& message, int32_t outDevice) {
  SendSysEx(message.data(), static_cast<int32_t>(N), outDevice);
}

AwaitResult Await(uint8_t* buffer, ReplyKind kind) {
  return AwaitReply(buffer, ReplyCapacity(kind), CAwaitOptions{kind, true});
}

// The wire moves a byte in 320 us; a record is at most 208 bytes.
constexpr uint32_t kRecordWireUs = 208 * 320;
constexpr uint32_t kDumpMarginMs = 2000;

// Waits for the next data message of a dump. Messages that are not data (another program's SysEx
// on a shared cable) are handed on like any other but restart no wait: only the device's own data
// says the dump is still running.
AwaitResult AwaitDumpMessage(uint8_t* buffer208, int32_t& length, uint32_t silenceFrom, uint32_t deadline,
                             const DumpMessageHandler& onMessage, DumpResult& ended) {
  const int32_t capacity = ReplyCapacity(ReplyKind::DataBlock);
  for (;;) {
    const uint32_t now = MillisecondClock();
    if (now - silenceFrom > kReplySilenceMs) return AwaitResult::TimedOut;
    if (static_cast<int32_t>(now - deadline) > 0) {
      ended = DumpResult::TooLong;
      return AwaitResult::Failed;
    }
    if (CurrentStopRequest().StopSignal() != 0) {
      ended = DumpResult::Interrupted;
      return AwaitResult::Failed;
    }
    const int32_t taken = ReceiveMessage(buffer208, capacity);
    if (taken == 0) {
      PollPause();
      continue;
    }
    length = taken - static_cast<int32_t>(std::count_if(buffer208, buffer208 + taken,
                                                        [](uint8_t b) { return b == 0xF8 || b == 0xFE; }));
    StripRealtimeBytes(buffer208, capacity);
    if (IsDumpData(buffer208, length)) return AwaitResult::Matched;
    if (!onMessage(length)) {
      ended = DumpResult::Stopped;
      return AwaitResult::Failed;
    }
  }
}

DumpResult ReceiveDump(int32_t expectedBlocks, uint8_t* buffer208, const DumpMessageHandler& onMessage) {
  const uint32_t start = MillisecondClock();
  const uint32_t deadline = start + DumpTimeLimitMs(expectedBlocks);
  DumpResult ended = DumpResult::Complete;
  int32_t length = 0;
  switch (AwaitDumpMessage(buffer208, length, start, deadline, onMessage, ended)) {
    case AwaitResult::TimedOut:
      return DumpResult::NoAnswer;
    case AwaitResult::Failed:
      return ended;
    case AwaitResult::Matched:
      break;
  }
  for (;;) {
    if (!onMessage(length)) return DumpResult::Stopped;
    switch (AwaitDumpMessage(buffer208, length, MillisecondClock(), deadline, onMessage, ended)) {
      case AwaitResult::TimedOut:
        return DumpResult::Complete;
      case AwaitResult::Failed:
        return ended;
      case AwaitResult::Matched:
        break;
    }
  }
}

}  // namespace

HandshakeResult RunConnectionHandshake(int32_t outDevice) {
  std::array<uint8_t, 16> reply{};
  DelayMs(kBeforeRequestMs);
  Send(kIdentityRequest, outDevice);
  if (Await(reply.data(), ReplyKind::Identity) != AwaitResult::Matched) {
    return HandshakeResult::NoIdentityReply;
  }

  Send(kBulkModeOn, outDevice);
  DelayMs(kAfterModeSwitchMs);
  Await(reply.data(), ReplyKind::ModeAcknowledgement);  // whatever it says, the query decides

  DelayMs(kBeforeRequestMs);
  Send(kBulkModeQuery, outDevice);
  if (Await(reply.data(), ReplyKind::ModeConfirmationOn) != AwaitResult::Matched) {
    return HandshakeResult::BulkModeNotConfirmed;
  }
  return HandshakeResult::Connected;
}

int RunLeaveBulkMode(int32_t outDevice) {
  std::array<uint8_t, 16> reply{};
  DelayMs(kBeforeRequestMs);
  Send(kBulkModeOff, outDevice);
  DelayMs(kAfterModeSwitchMs);
  DelayMs(kBeforeRequestMs);
  Send(kBulkModeQuery, outDevice);
  return Await(reply.data(), ReplyKind::ModeConfirmationOff) == AwaitResult::Matched ? 1 : 0;
}

void RunLeaveAtExit(int32_t outDevice) {
  DelayMs(kBeforeRequestMs);
  Send(kBulkModeOff, outDevice);
}

int RunSongListExchange(int32_t outDevice, uint8_t* list320) {
  std::array<uint8_t, 336> reply{};
  DelayMs(kBeforeRequestMs);
  Send(kSongListRequest, outDevice);
  if (Await(reply.data(), ReplyKind::SongList) != AwaitResult::Matched) return 0;
  std::memcpy(list320, reply.data() + kListReplyDataOffset, kSongListSize);
  return 1;
}

int RunPatternListExchange(int32_t outDevice, uint8_t* list1040) {
  std::array<uint8_t, 1040> reply{};
  DelayMs(kBeforePatternListMs);
  for (int half = 0; half < 2; ++half) {
    if (half == 1) DelayMs(kBetweenPatternHalvesMs);
    Send(MakePatternListRequest(half), outDevice);
    if (Await(reply.data(), ReplyKind::PatternList) != AwaitResult::Matched) return 0;
    // Stored in the half that was asked for, whatever half the reply names.
    std::memcpy(list1040 + half * kPatternListHalfBytes, reply.data() + kListReplyDataOffset,
                kPatternListHalfBytes);
  }
  StripRealtimeBytes(list1040, 1040);
  return 1;
}

void RunClearExchange(const CMessageBuffer& message, int32_t outDevice) {
  DelayMs(kBeforeRequestMs);
  SendSysEx(message.Data(), message.Length(), outDevice);
  DelayMs(kBeforeRequestMs);
}

bool IsDumpData(const uint8_t* message, int32_t length) {
  return length >= 11 && message[0] == 0xF0 && message[1] == kMakerId && message[2] == 0x00 && message[3] == kModelId &&
         message[length - 1] == 0xF7;
}

uint32_t DumpTimeLimitMs(int32_t expectedBlocks) {
  const uint64_t blocks = static_cast<uint64_t>(std::max<int32_t>(expectedBlocks, 0));
  const uint64_t wireMs = (blocks * kRecordWireUs + 999) / 1000;
  const uint64_t limit = kReplySilenceMs + wireMs + kReplySilenceMs + wireMs / 4 + kDumpMarginMs;
  return static_cast<uint32_t>(std::min<uint64_t>(limit, UINT32_MAX / 2));
}

DumpResult RunAllDataDump(int32_t outDevice, int32_t expectedBlocks, uint8_t* buffer208,
                          const DumpMessageHandler& onMessage) {
  if (CurrentStopRequest().StopSignal() != 0) return DumpResult::Interrupted;
  DelayMs(kBeforeDumpRequestMs);
  Send(kAllDataDumpRequest, outDevice);
  return ReceiveDump(expectedBlocks, buffer208, onMessage);
}

DumpResult RunSongDump(int32_t outDevice, int song, int32_t expectedBlocks, uint8_t* buffer208,
                       const DumpMessageHandler& onMessage) {
  if (CurrentStopRequest().StopSignal() != 0) return DumpResult::Interrupted;
  DelayMs(kBeforeDumpRequestMs);
  Send(MakeSongDumpRequest(song), outDevice);
  return ReceiveDump(expectedBlocks, buffer208, onMessage);
}
