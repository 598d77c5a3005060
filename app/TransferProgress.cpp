/*
 * Turns progress counts into a remaining time and file offsets into record counts.
 */
#include "TransferProgress.h"

#include "BulkFileLayout.h"
#include "TransferEstimate.h"

std::string TransferTimeLeft(NoticeKind kind, int32_t done, int32_t total) {
  const ETransferDirection direction =
      kind == NoticeKind::SendProgress ? ETransferDirection::Send : ETransferDirection::Receive;
  return FormatTimeLeft(TransferMsLeft(direction, done, total));
}

int32_t BulkRecordsUpTo(int32_t fileOffset) {
  const int32_t past = fileOffset - static_cast<int32_t>(kBulkRecordsOffset);
  const int32_t size = static_cast<int32_t>(kBulkRecordSize);
  // Rounds up: 1 byte past the records' start gives 1, a full record still 1, one byte more gives
  // 2.
  return past <= 0 ? 0 : (past + size - 1) / size;
}
