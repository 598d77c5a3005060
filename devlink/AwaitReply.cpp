#include "AwaitReply.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "BulkMessages.h"
#include "DeviceNumbers.h"
#include "Lumo8Link.h"
#include "ReceiveRing.h"

namespace {

enum class StripSpan { None, Message, Capacity };
enum class OnMismatch { RestartWait, KeepWaiting, Fail };

struct CReplyRule {
  int32_t capacity;
  StripSpan strip;
  const uint8_t* expected;  // null: any message matches
  int32_t expectedLength;
  OnMismatch onMismatch;
  bool limitedInAll;
  // Exclusive messages of other makers or models (another program on a shared cable) are passed
  // over before matching; only the device's own messages can match or fail the wait. (They never
  // restart a wait either.)
  bool passOverOtherSenders;
};

bool IsRealtime(uint8_t b) { return b == 0xF8 || b == 0xFE; }

// An exclusive message that is not the LUMO8's: F0 followed by anything but its maker and, after
// the device number, its model. Realtime bytes inside do not count.
bool IsFromAnotherSender(const uint8_t* bytes, int32_t length) {
  std::array<uint8_t, 4> head{};
  size_t seen = 0;
  for (int32_t i = 0; i < length && seen < head.size(); ++i) {
    if (!IsRealtime(bytes[i])) head[seen++] = bytes[i];
  }
  if (seen == 0 || head[0] != 0xF0) return false;
  return seen < head.size() || head[1] != kMakerId || head[3] != kModelId;
}

// 0xFF in an expected head matches any byte (only the identity reply's version bytes use it).
bool HeadMatches(const uint8_t* buffer, int32_t ownLength, const uint8_t* expected, int32_t length) {
  // Bytes left behind by an earlier, longer message must not complete a match.
  if (ownLength < length) return false;
  for (int32_t i = 0; i < length; ++i) {
    if (expected[i] != 0xFF && buffer[i] != expected[i]) return false;
  }
  return true;
}

CReplyRule RuleFor(ReplyKind kind) {
  switch (kind) {
    case ReplyKind::Identity:
      return {16, StripSpan::Message, kIdentityReplyPattern.data(),
              static_cast<int32_t>(kIdentityReplyPattern.size()), OnMismatch::RestartWait, true, false};
    case ReplyKind::ModeAcknowledgement:
      // Taking another program's message here would leave the device's answer for the next wait.
      return {16, StripSpan::None, nullptr, 0, OnMismatch::KeepWaiting, false, true};
    case ReplyKind::ModeConfirmationOn:
      return {16, StripSpan::Message, kBulkModeOn.data(), static_cast<int32_t>(kBulkModeOn.size()),
              OnMismatch::RestartWait, true, false};
    case ReplyKind::ModeConfirmationOff:
      return {16, StripSpan::Message, kBulkModeOff.data(), static_cast<int32_t>(kBulkModeOff.size()),
              OnMismatch::RestartWait, true, false};
    case ReplyKind::SongList:
      return {336, StripSpan::Capacity, kSongListReplyHead.data(),
              static_cast<int32_t>(kSongListReplyHead.size()), OnMismatch::Fail, false, true};
    case ReplyKind::PatternList:
      return {1040, StripSpan::None, kPatternListReplyHead.data(),
              static_cast<int32_t>(kPatternListReplyHead.size()), OnMismatch::Fail, false, true};
    case ReplyKind::DataBlock:
      break;
  }
  return {208, StripSpan::Capacity, nullptr, 0, OnMismatch::KeepWaiting, false, false};
}

int32_t CountRealtimeBytes(const uint8_t* bytes, int32_t length) {
  return static_cast<int32_t>(std::count_if(bytes, bytes + length,
                                            IsRealtime));
}

}  // namespace

int32_t ReplyCapacity(ReplyKind kind) { return RuleFor(kind).capacity; }

AwaitResult CLumo8Link::AwaitReply(uint8_t* buffer, int32_t capacity, const CAwaitOptions& options,
                                   int32_t* messageLength) {
  const CReplyRule rule = RuleFor(options.kind);
  if (options.zeroFill) std::memset(buffer, 0, static_cast<size_t>(capacity));
  const uint32_t start = MillisecondClock();
  uint32_t t0 = start;
  for (;;) {
    const uint32_t now = MillisecondClock();
    if (now - t0 > kReplySilenceMs) return AwaitResult::TimedOut;
    if (rule.limitedInAll && now - start > kRestartingWaitLimitMs) return AwaitResult::TimedOut;

    const int32_t taken = ReceiveMessage(buffer, capacity);
    if (taken == 0) {
      PollPause();
      continue;
    }
    const bool otherSender = IsFromAnotherSender(buffer, taken);
    if (rule.passOverOtherSenders && otherSender) {
      // The reply must land on the same buffer as if nothing had come before it.
      if (options.zeroFill) std::memset(buffer, 0, static_cast<size_t>(capacity));
      continue;
    }
    const int32_t ownLength =
        rule.strip == StripSpan::None ? taken : taken - CountRealtimeBytes(buffer, taken);
    if (messageLength) *messageLength = ownLength;
    if (rule.strip == StripSpan::Message) StripRealtimeBytes(buffer, taken);
    if (rule.strip == StripSpan::Capacity) StripRealtimeBytes(buffer, capacity);

    if (!rule.expected || HeadMatches(buffer, ownLength, rule.expected, rule.expectedLength)) {
      return AwaitResult::Matched;
    }
    switch (rule.onMismatch) {
      case OnMismatch::RestartWait:
        // Only the device's own messages say it is there: another program's would keep a wait
        // for an absent device going for the whole limit.
        if (!otherSender) t0 = MillisecondClock();
        break;
      case OnMismatch::KeepWaiting:
        break;
      case OnMismatch::Fail:
        return AwaitResult::Failed;
    }
  }
}
