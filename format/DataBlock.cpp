/*
 * Builds a block front to back, and changes the address of a finished one in place. The checksum
 * covers bytes 4 to 155, address included, so it is computed after those are written and again
 * whenever byte 7 changes.
 */
#include "DataBlock.h"

#include <algorithm>
#include <cstring>

#include "BlockChecksum.h"
#include "Pack7.h"

CDataBlock BuildDataBlock(uint8_t addressHigh, uint8_t addressMiddle, uint8_t addressLow,
                          const uint8_t* data, size_t count) {
  uint8_t chunk[kBlockDataSize] = {};
  // With a count of 0 data is not touched, so it may be null.
  if (count > 0) std::memcpy(chunk, data, std::min(count, kBlockDataSize));
  CDataBlock block{};
  const uint8_t head[] = {0xF0, kMakerId, 0x00, kModelId, 0x01, 0x13, addressHigh, addressMiddle, addressLow};
  std::memcpy(block.data(), head, sizeof head);
  Pack7(chunk, block.data() + kDataBlockPackedOffset);
  block[kDataBlockChecksumOffset] = BlockChecksum(block.data(), 4, kDataBlockChecksumOffset - 1);
  block[kDataBlockSize - 1] = 0xF7;
  return block;
}

void ReaddressBlock(uint8_t* block, uint8_t addressMiddle) {
  block[7] = addressMiddle;
  block[kDataBlockChecksumOffset] = BlockChecksum(block, 4, kDataBlockChecksumOffset - 1);
}
