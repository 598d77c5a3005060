#include "BulkExchanges.h"

#include <array>
#include <cstring>

#include "AwaitReply.h"
#include "BulkMessages.h"
#include "MidiPortLibrary.h"
#include "MillisecondClock.h"
#include "ReceiveRing.h"

namespace {

template <size_t N>
void Send(const std::array<uint8_t, N>& message, int32_t outDevice) {
  SendSysEx(message.data(), static_cast<int32_t>(N), outDevice);
}

AwaitResult Await(uint8_t* buffer, ReplyKind kind) {
  return AwaitReply(buffer, ReplyCapacity(kind), CAwaitOptions{kind, true});
}

DumpResult ReceiveDump(uint8_t* buffer208, const DumpMessageHandler& onMessage) {
  const CAwaitOptions options{ReplyKind::DataBlock, false};
  const int32_t capacity = ReplyCapacity(ReplyKind::DataBlock);
  int32_t length = 0;
  if (AwaitReply(buffer208, capacity, options, &length) != AwaitResult::Matched) {
    return DumpResult::NoAnswer;
  }
  do {
    if (!onMessage(length)) return DumpResult::Stopped;
  } while (AwaitReply(buffer208, capacity, options, &length) == AwaitResult::Matched);
  return DumpResult::Complete;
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
  std::memcpy(list320, reply.data() + kListReplyDataOffset, 320);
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

DumpResult RunAllDataDump(int32_t outDevice, uint8_t* buffer208, const DumpMessageHandler& onMessage) {
  DelayMs(kBeforeDumpRequestMs);
  Send(kAllDataDumpRequest, outDevice);
  return ReceiveDump(buffer208, onMessage);
}

DumpResult RunSongDump(int32_t outDevice, int song, uint8_t* buffer208, const DumpMessageHandler& onMessage) {
  DelayMs(kBeforeDumpRequestMs);
  Send(MakeSongDumpRequest(song), outDevice);
  return ReceiveDump(buffer208, onMessage);
}
