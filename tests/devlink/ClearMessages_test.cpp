/*
 * Compares the nine-byte clear messages byte by byte.
 */
#include "ClearMessages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "CMessageBuffer.h"

using ::testing::ElementsAreArray;

namespace {

std::vector<uint8_t> Bytes(const CMessageBuffer& buffer) {
  return {buffer.Data(), buffer.Data() + buffer.Length()};
}

}  // namespace

TEST(ClearMessages, CarryTheSongOrUserStyleNumber) {
  EXPECT_THAT(Bytes(MakeClearSongMessage(19)),
              ElementsAreArray({0xF0, 0x43, 0x10, 0x5F, 0x08, 0x00, 0x00, 0x13, 0xF7}));
  // The sixth byte picks song (0x00) or user style (0x01), and the eighth is the number, so 63
  // goes out as 0x3F.
  EXPECT_THAT(Bytes(MakeClearUserStyleMessage(63)),
              ElementsAreArray({0xF0, 0x43, 0x10, 0x5F, 0x08, 0x01, 0x00, 0x3F, 0xF7}));
}
