/*
 * Pins the remaining-time arithmetic for block transfers in both directions and the text shown for
 * it.
 */
#include <gtest/gtest.h>

#include "TransferEstimate.h"

TEST(TransferEstimate, SendsCountTheirPacingAndTheLastWait) {
  EXPECT_EQ(TransferMsLeft(ETransferDirection::Send, 0, 100), 100 * 60 + 400);
  // One block left: 60 ms of pacing plus the closing 400 ms, 460 in all.
  EXPECT_EQ(TransferMsLeft(ETransferDirection::Send, 99, 100), 60 + 400);
  EXPECT_EQ(TransferMsLeft(ETransferDirection::Send, 100, 100), 400);
  EXPECT_EQ(TransferMsLeft(ETransferDirection::Send, 120, 100), 400);  // more blocks than announced
}

TEST(TransferEstimate, DumpsArriveAtTheWiresPaceThenEndInSilence) {
  // 158 bytes of 10 bits at 31250 baud: 50.56 ms a block.
  EXPECT_EQ(TransferMsLeft(ETransferDirection::Receive, 0, 1000), 50560 + 3000);
  EXPECT_EQ(TransferMsLeft(ETransferDirection::Receive, 1000, 1000), 3000);
}

// 59001 ms rounds up to 60 s, which switches to minutes with two-digit seconds; negative time
// shows as zero.
TEST(TransferEstimate, TimeLeftInWholeSecondsRoundedUp) {
  const struct {
    int64_t ms;
    const char* text;
  } cases[] = {{0, "0 s left"}, {1, "1 s left"}, {59000, "59 s left"}, {59001, "1 min 00 s left"},
               {65000, "1 min 05 s left"}, {-5, "0 s left"}};
  for (const auto& c : cases) EXPECT_EQ(FormatTimeLeft(c.ms), c.text) << c.ms;
}
