#pragma once
// A close look at a bulk file without the device: the framing, header, byte count and checksum of
// every message record, and whether each song and user style has the blocks its list entry counts.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "DeviceNumbers.h"
#include "PlatformFile.h"

struct CBulkFinding {
  int record = 0;       // counts from 1; 0 for the file as a whole
  int64_t offset = 0;   // of the record, or of the finding's place in the lists
  std::string text;
  // "record N (offset O): text", or "offset O: text" for the file as a whole.
  std::string Describe() const;
};

// One song or user style: what its list entry says and what the file holds.
struct CBulkItemSummary {
  int index = 0;  // 0-19 songs, 0-63 styles
  std::string name;
  int32_t listBlocks = 0;
  int32_t fileBlocks = 0;
  bool Complete() const { return listBlocks == fileBlocks; }
};

struct CBulkFileVerdict {
  int records = 0;
  int systemBlocks = 0;  // address high byte 03
  std::array<int, kSystemBlockCount> systemBlockCopies{};  // of system blocks 03 00, 03 01 and 03 02
  int otherRecords = 0;  // whole messages that are not data blocks of songs, styles or the system
  std::vector<CBulkFinding> findings;
  std::vector<CBulkItemSummary> songs;   // all 20
  std::vector<CBulkItemSummary> styles;  // all 64
  bool Clean() const { return findings.empty(); }
};

CBulkFileVerdict VerifyBulkImage(std::span<const uint8_t> file);

// 1 with the verdict, 0 when the file cannot be read.
int VerifyBulkFile(const std::string& fileName, CBulkFileVerdict& verdict, CFileError* error = nullptr);
