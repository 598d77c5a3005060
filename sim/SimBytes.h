#pragma once
// The device's own view of its bulk messages: 7-bit packing, the checksum and the 158-byte data
// block. Written apart from the program's device link so that each side checks the other.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace sim {

constexpr std::size_t kBlockBytes = 158;      // one data block on the wire
constexpr std::size_t kBlockDataBytes = 128;  // what it carries
constexpr std::size_t kBlockPackedBytes = 147;

using CBlock = std::array<std::uint8_t, kBlockBytes>;
using CBlockData = std::array<std::uint8_t, kBlockDataBytes>;

// Bulk addresses (address high byte) the device stores.
constexpr std::uint8_t kAddressSong = 0x01;
constexpr std::uint8_t kAddressStyle = 0x02;
constexpr std::uint8_t kAddressSystem = 0x03;

// (0 - sum of the bytes) & 0x7F.
std::uint8_t Checksum7(std::span<const std::uint8_t> bytes);

// 128 bytes as a stream of 1024 bits cut into 7-bit groups, most significant bit first; the
// 147th byte holds the last two bits in its bits 6 and 5.
std::array<std::uint8_t, kBlockPackedBytes> PackBits7(const CBlockData& data);
CBlockData UnpackBits7(std::span<const std::uint8_t, kBlockPackedBytes> packed);

// F0 43 00 5F 01 13 AH AM AL, the packed data, checksum, F7.
CBlock MakeBlock(std::uint8_t high, std::uint8_t middle, std::uint8_t low, const CBlockData& data);

// Whole, well-formed data block: 158 bytes, count 147, F7 last. Says nothing about the checksum.
bool IsDataBlock(std::span<const std::uint8_t> message);
bool HasValidChecksum(const CBlock& block);
CBlockData BlockData(const CBlock& block);

// A bulk dump message of any length: F0 43 00 5F BH BL AH AM AL data CS F7.
std::vector<std::uint8_t> MakeBulkDump(std::uint8_t high, std::uint8_t middle, std::uint8_t low,
                                       std::span<const std::uint8_t> data);

}  // namespace sim
