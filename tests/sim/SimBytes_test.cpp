/*
 * Checks the packing of 8-bit data into 7-bit bytes, the checksum and the finished block against
 * values worked out by hand, then by unpacking again.
 */
#include "SimBytes.h"

#include <gtest/gtest.h>

#include <numeric>

using sim::CBlockData;

TEST(SimBytes, PackingAllOnesLeavesTwoBitsInTheLastByte) {
  CBlockData data;
  data.fill(0xFF);
  const auto packed = sim::PackBits7(data);
  for (std::size_t i = 0; i < 146; ++i) ASSERT_EQ(packed[i], 0x7F) << i;
  // 128 bytes are 1024 bits and 146 * 7 takes 1022; the two left over fill the byte from the top,
  // 1100000.
  EXPECT_EQ(packed[146], 0x60);
}

TEST(SimBytes, PackingACountingSequenceStartsAsOnTheWire) {
  CBlockData data;
  std::iota(data.begin(), data.end(), 0);
  const auto packed = sim::PackBits7(data);
  const std::uint8_t expected[] = {0x00, 0x00, 0x20, 0x20, 0x18, 0x10, 0x0A, 0x06};
  EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), packed.begin()));
  EXPECT_EQ(sim::UnpackBits7(packed), data);
}

TEST(SimBytes, ChecksumOfAnEmptyHeaderBlockAddress) {
  std::vector<std::uint8_t> bytes = {0x01, 0x13, 0x01, 0x00, 0x7F};
  bytes.resize(5 + 147, 0);
  // The address adds up to 0x94, whose low seven bits are 0x14, and 0x80 - 0x14 = 0x6C.
  EXPECT_EQ(sim::Checksum7(bytes), 0x6C);
}

TEST(SimBytes, BuiltBlockIsRecognisedAndCarriesItsData) {
  CBlockData data;
  std::iota(data.begin(), data.end(), 100);
  const sim::CBlock block = sim::MakeBlock(0x01, 0x04, 0x7F, data);
  EXPECT_TRUE(sim::IsDataBlock(block));
  EXPECT_TRUE(sim::HasValidChecksum(block));
  EXPECT_EQ(sim::BlockData(block), data);
  sim::CBlock damaged = block;
  damaged[20] ^= 0x01;
  EXPECT_FALSE(sim::HasValidChecksum(damaged));
}
