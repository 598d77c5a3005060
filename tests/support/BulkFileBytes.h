#pragma once
// Reading back what a program wrote or a simulator saved, picking one song's or style's data
// blocks out of a bulk file, and the names a simulator gives what it was sent.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BulkFileLayout.h"
#include "DataBlock.h"

// The whole file; empty when there is none.
inline std::vector<uint8_t> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The 158-byte data blocks of one song or style in a bulk file, in file order.
inline std::vector<std::vector<uint8_t>> ItemBlocks(const std::vector<uint8_t>& bulk, uint8_t addressHigh, uint8_t item) {
  std::vector<std::vector<uint8_t>> blocks;
  for (size_t at = kBulkRecordsOffset; at + kDataBlockSize <= bulk.size(); at += kBulkRecordSize) {
    const uint8_t* r = bulk.data() + at;
    if (r[0] == 0xF0 && r[1] == 0x43 && r[2] == 0x00 && r[3] == 0x5F && r[4] == 0x01 && r[5] == 0x13 &&
        r[6] == addressHigh && r[7] == item)
      blocks.emplace_back(r, r + kDataBlockSize);
  }
  return blocks;
}

// The simulated device keeps the list names of a bulk file it was started with, but a style's
// name is not in its blocks: one that was sent to it is named "Style 01" and so on. This is
// `bulk` with the names of its non-empty styles as such a device lists them.
inline std::vector<uint8_t> WithSentStyleNames(std::vector<uint8_t> bulk) {
  for (int style = 0; style < 64; ++style) {
    uint8_t* entry = bulk.data() + kBulkPatternListOffset + 16 * static_cast<size_t>(style);
    if (entry[8] == 0 && entry[9] == 0) continue;
    char name[9];
    std::snprintf(name, sizeof name, "Style %02d", style + 1);
    std::copy(name, name + 8, entry);
  }
  return bulk;
}
