/*
 * Turns a count of blocks into the milliseconds a transfer still needs, and milliseconds into the
 * text shown for them.
 */
#include "TransferEstimate.h"

#include <cstdio>

#include "AwaitReply.h"
#include "BulkExchanges.h"
#include "DataBlock.h"
#include "MessageTexts.h"

namespace {

// Ten bits a byte on the wire.
constexpr int64_t kBlockWireMicroseconds = static_cast<int64_t>(kDataBlockSize) * 10 * 1000000 / 31250;

}  // namespace

int64_t TransferMsLeft(ETransferDirection direction, int32_t done, int32_t total) {
  const int64_t blocksLeft = total > done ? total - done : 0;
  if (direction == ETransferDirection::Send) return blocksLeft * kAfterBlockMs + kAfterLastBlockMs;
  // One block takes 50,560 microseconds, so 100 blocks left give 5056 ms plus the closing silence;
  // dividing after multiplying keeps each block's fraction.
  return blocksLeft * kBlockWireMicroseconds / 1000 + kReplySilenceMs;
}

std::string FormatTimeLeft(int64_t milliseconds) {
  // 1 ms shows as 1 s, and 59,001 ms rounds up to 60 s, which takes the minutes form.
  const int64_t seconds = milliseconds <= 0 ? 0 : (milliseconds + 999) / 1000;
  if (seconds < 60) return Format(kNoticeSecondsLeft, {{"seconds", seconds}});
  char twoDigits[8];
  std::snprintf(twoDigits, sizeof twoDigits, "%02lld", static_cast<long long>(seconds % 60));
  return Format(kNoticeMinutesLeft, {{"minutes", seconds / 60}, {"seconds", std::string_view(twoDigits)}});
}
