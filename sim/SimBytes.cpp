/*
 * Builds, checks and unpacks bulk messages, whose payload must stay below 80 hex on the wire.
 * MakeBlock packs 128 bytes into 147 and frames them; BlockData reverses the packing without
 * looking at header or checksum, which IsDataBlock and HasValidChecksum test apart.
 */
#include "SimBytes.h"

#include <algorithm>
#include <iterator>

namespace sim {

std::uint8_t Checksum7(std::span<const std::uint8_t> bytes) {
  unsigned sum = 0;
  for (std::uint8_t b : bytes) sum += b;
  // Added to the sum, the result clears its low seven bits: a sum of 94 hex gives 6C, and together
  // they make 100.
  return static_cast<std::uint8_t>((0u - sum) & 0x7F);
}

std::array<std::uint8_t, kBlockPackedBytes> PackBits7(const CBlockData& data) {
  std::array<std::uint8_t, kBlockPackedBytes> packed{};
  for (std::size_t bit = 0; bit < kBlockDataBytes * 8; ++bit) {
    // Bit 9, for example, is mask 40 hex of data byte 1 and goes to mask 10 hex of packed byte 1.
    if (data[bit / 8] & (0x80u >> (bit % 8))) packed[bit / 7] |= static_cast<std::uint8_t>(0x40u >> (bit % 7));
  }
  return packed;
}

CBlockData UnpackBits7(std::span<const std::uint8_t, kBlockPackedBytes> packed) {
  CBlockData data{};
  for (std::size_t bit = 0; bit < kBlockDataBytes * 8; ++bit) {
    if (packed[bit / 7] & (0x40u >> (bit % 7))) data[bit / 8] |= static_cast<std::uint8_t>(0x80u >> (bit % 8));
  }
  return data;
}

CBlock MakeBlock(std::uint8_t high, std::uint8_t middle, std::uint8_t low, const CBlockData& data) {
  const std::uint8_t head[] = {0xF0, 0x43, 0x00, 0x5F, 0x01, 0x13, high, middle, low};
  const auto packed = PackBits7(data);
  CBlock block{};
  std::copy(std::begin(head), std::end(head), block.begin());
  std::copy(packed.begin(), packed.end(), block.begin() + 9);
  // The checksum covers offsets 4 to 155: two count bytes, three address bytes and the 147 packed
  // bytes.
  block[156] = Checksum7(std::span(block).subspan(4, 152));
  block[157] = 0xF7;
  return block;
}

bool IsDataBlock(std::span<const std::uint8_t> m) {
  return m.size() == kBlockBytes && m[0] == 0xF0 && m[1] == 0x43 && m[2] == 0x00 && m[3] == 0x5F &&
         m[4] == 0x01 && m[5] == 0x13 && m[157] == 0xF7;
}

bool HasValidChecksum(const CBlock& block) {
  return Checksum7(std::span(block).subspan(4, 152)) == block[156];
}

CBlockData BlockData(const CBlock& block) {
  return UnpackBits7(std::span(block).subspan<9, kBlockPackedBytes>());
}

std::vector<std::uint8_t> MakeBulkDump(std::uint8_t high, std::uint8_t middle, std::uint8_t low,
                                       std::span<const std::uint8_t> data) {
  std::vector<std::uint8_t> m(data.size() + 11);
  // The count is split into two 7-bit halves: 320 bytes give 02 and 40 hex. The data is copied
  // unpacked, so its bytes must already be below 80 hex.
  const std::uint8_t head[] = {0xF0, 0x43, 0x00, 0x5F, static_cast<std::uint8_t>((data.size() >> 7) & 0x7F),
                               static_cast<std::uint8_t>(data.size() & 0x7F), high, middle, low};
  std::copy(std::begin(head), std::end(head), m.begin());
  std::copy(data.begin(), data.end(), m.begin() + 9);
  m[m.size() - 2] = Checksum7(std::span(m).subspan(4, data.size() + 5));
  m.back() = 0xF7;
  return m;
}

}  // namespace sim
