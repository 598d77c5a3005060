/*
 * Checks the record count worked out from a position in a bulk file, and the text for the time a
 * transfer still needs.
 */
#include "TransferProgress.h"

#include <gtest/gtest.h>

#include "BulkFileLayout.h"

namespace {

TEST(TransferProgress, ABulkFileOffsetCountsTheRecordsBegunUpToIt) {
  const int32_t records = static_cast<int32_t>(kBulkRecordsOffset);
  const int32_t size = static_cast<int32_t>(kBulkRecordSize);
  struct Case {
    int32_t offset, records;
  };
  // A record counts once one byte of it lies before the offset. With records from 1376 on, 208
  // bytes each, 1584 still gives 1 and 1585 gives 2.
  const Case cases[] = {
      {0, 0}, {records - 1, 0}, {records, 0}, {records + 1, 1}, {records + size, 1}, {records + size + 1, 2},
      {records + 10 * size, 10},
  };
  for (const Case& c : cases) EXPECT_EQ(BulkRecordsUpTo(c.offset), c.records) << c.offset;
}

TEST(TransferProgress, TheTimeLeftFollowsTheDirectionOfTheNotice) {
  // A send waits after every block; a receive ends with the device's silence.
  EXPECT_EQ(TransferTimeLeft(NoticeKind::SendProgress, 0, 100), "7 s left");
  EXPECT_EQ(TransferTimeLeft(NoticeKind::ReceiveProgress, 0, 100), "9 s left");
  // Going past the total reads the same as reaching it.
  EXPECT_EQ(TransferTimeLeft(NoticeKind::SendProgress, 100, 100), TransferTimeLeft(NoticeKind::SendProgress, 120, 100));
}

}  // namespace
