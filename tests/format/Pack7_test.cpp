/*
 * Packs 128 data bytes into 147 seven-bit bytes, unpacks them again, and checks the checksum that
 * closes such a block. The 1024 data bits leave five of the 1029 packed bits unused, and these
 * must be zero.
 */
#include "Pack7.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

#include "BlockChecksum.h"

TEST(Pack7, AllOnesPackIntoSevenBitBytesAndTwoBitsInTheLastByte) {
  std::array<uint8_t, 128> data;
  data.fill(0xFF);
  std::array<uint8_t, 147> packed{};
  Pack7(data.data(), packed.data());
  for (size_t i = 0; i < 146; ++i) ASSERT_EQ(packed[i], 0x7F) << i;
  // The first 146 bytes take 1022 bits. The remaining two go to the top of the seven-bit value,
  // giving 0x60.
  EXPECT_EQ(packed[146], 0x60);
}

TEST(Pack7, CountingBytesPackMostSignificantBitFirst) {
  std::array<uint8_t, 128> data;
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i);
  std::array<uint8_t, 147> packed{};
  Pack7(data.data(), packed.data());
  // The third value shows the order: the last two bits of byte 1 are 01, and five zero bits of
  // byte 2 follow, giving 0x20.
  const std::array<uint8_t, 8> start{0x00, 0x00, 0x20, 0x20, 0x18, 0x10, 0x0A, 0x06};
  EXPECT_TRUE(std::equal(start.begin(), start.end(), packed.begin()));
  // The tail holds d126 = 0x7E and d127 = 0x7F.
  EXPECT_EQ(packed[144], 0x7E >> 1);
  EXPECT_EQ(packed[145], ((0x7E & 1) << 6) | (0x7F >> 2));
  EXPECT_EQ(packed[146], (0x7F & 3) << 5);
}

TEST(Pack7, UnpackIsTheExactInverseAndNeverSetsBitSeven) {
  // The fixed seed makes every run use the same data, so a failure can be repeated.
  std::mt19937 random(7);
  for (int round = 0; round < 50; ++round) {
    std::array<uint8_t, 128> data;
    for (auto& b : data) b = static_cast<uint8_t>(random());
    std::array<uint8_t, 147> packed{};
    Pack7(data.data(), packed.data());
    for (uint8_t b : packed) ASSERT_LT(b, 0x80);
    EXPECT_EQ(packed[146] & 0x1F, 0);
    std::array<uint8_t, 128> back{};
    Unpack7(packed.data(), back.data());
    ASSERT_EQ(back, data);
  }
}

TEST(BlockChecksum, NegatesTheSumOfTheRangeInSevenBits) {
  std::array<uint8_t, 152> bytes{0x01, 0x13, 0x01, 0x00, 0x7F};
  // The sum is 148, or 20 in seven bits, and 128 - 20 = 108 is 0x6C.
  EXPECT_EQ(BlockChecksum(bytes.data(), 0, bytes.size() - 1), 0x6C);
  const uint8_t range[] = {0xAA, 0x00, 0x40, 0x40, 0xAA};
  // 0x40 + 0x40 is 0x80, whose low seven bits are 0, so the checksum is 0 and not 0x80.
  EXPECT_EQ(BlockChecksum(range, 1, 3), 0x00);  // only the bytes first..last count
  const uint8_t single[] = {0x01};
  EXPECT_EQ(BlockChecksum(single, 0, 0), 0x7F);
}
