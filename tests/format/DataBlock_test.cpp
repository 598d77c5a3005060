/*
 * Builds 158-byte data blocks and takes them apart again to check the layout. Nine header bytes
 * are followed by 147 packed bytes at 9 to 155, the checksum at 156 and 0xF7 at 157. Readdressing
 * is then checked against a block built afresh with the new number.
 */
#include "DataBlock.h"

#include <gtest/gtest.h>

#include <vector>

#include "BlockChecksum.h"
#include "Pack7.h"

TEST(DataBlock, AShortChunkIsPaddedWithZerosPackedAndClosedWithItsChecksum) {
  const std::vector<uint8_t> data{0x85, 0xC3, 0x3C, 0x64, 0xF2};
  const CDataBlock block = BuildDataBlock(0x01, 0x03, 0x19, data.data(), data.size());

  const std::vector<uint8_t> head{0xF0, 0x43, 0x00, 0x5F, 0x01, 0x13, 0x01, 0x03, 0x19};
  EXPECT_TRUE(std::equal(head.begin(), head.end(), block.begin()));
  EXPECT_EQ(block[157], 0xF7);
  // The checksum covers bytes 4 to 155, so the first four bytes, the checksum itself and the
  // closing byte stay out of it.
  EXPECT_EQ(block[156], BlockChecksum(block.data(), 4, 155));
  unsigned sum = 0;
  for (size_t i = 4; i <= 156; ++i) sum += block[i];
  EXPECT_EQ(sum & 0x7F, 0u);  // the device's own test: the range plus checksum sums to 0

  uint8_t unpacked[128];
  Unpack7(block.data() + 9, unpacked);
  std::vector<uint8_t> expected(128, 0);
  std::copy(data.begin(), data.end(), expected.begin());
  EXPECT_EQ(std::vector<uint8_t>(unpacked, unpacked + 128), expected);
}

TEST(DataBlock, AnEmptyChunkIsAllZeroData) {
  // A null pointer is allowed when the size is 0.
  const CDataBlock block = BuildDataBlock(0x01, 0x00, 0x7F, nullptr, 0);
  for (size_t i = 9; i < 156; ++i) ASSERT_EQ(block[i], 0) << i;
  EXPECT_EQ(block[156], BlockChecksum(block.data(), 4, 155));
}

TEST(DataBlock, ReaddressingChangesOnlyTheNumberAndTheChecksum) {
  std::vector<uint8_t> data(128);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 3);
  CDataBlock block = BuildDataBlock(0x02, 0x05, 0x00, data.data(), data.size());
  const CDataBlock original = block;

  ReaddressBlock(block.data(), 0x3F);

  // The item number lies inside the checksummed range, so changing byte 7 from 0x05 to 0x3F also
  // changes byte 156.
  EXPECT_EQ(block, BuildDataBlock(0x02, 0x3F, 0x00, data.data(), data.size()));
  for (size_t i = 0; i < block.size(); ++i) {
    if (i != 7 && i != 156) {
      ASSERT_EQ(block[i], original[i]) << i;
    }
  }
}
