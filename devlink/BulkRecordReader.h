#pragma once
// Reads a bulk file's message records, 208 bytes at a time from offset 1376, until a read returns
// nothing. The record buffer is never cleared: a short last record keeps the bytes of the record
// before it past its own end, exactly as the save's receive buffer held them.

#include <cstddef>
#include <cstdint>
#include <string>

#include "BulkFileLayout.h"
#include "PlatformFile.h"

class CBulkRecordReader {
 public:
  int Open(const std::string& fileName);  // 1/0; positions at the first record
  int64_t FileSize() const { return size_; }
  // Bytes read into Record() (1-208), 0 at the end of the file.
  size_t Next();
  const CBulkRecord& Record() const { return record_; }
  // Why Open failed.
  const CFileError& LastError() const { return file_.LastError(); }

 private:
  CPlatformFile file_;
  CBulkRecord record_{};
  int64_t size_ = -1;
};

// F0 43 00 5F: a bulk dump block of this device family.
bool IsBulkDumpRecord(const CBulkRecord& record);
// F0 43 00 5F 01 13 01 ss: a data block of song ss (0-19).
bool IsSongBlockRecord(const CBulkRecord& record, int song);
// F0 43 00 5F 01 13 02 pp: a data block of pattern pp (0-63).
bool IsPatternBlockRecord(const CBulkRecord& record, int pattern);

// A whole 158-byte data block of a song (0-19), a user style (0-63) or the device's system data,
// F0 to F7 at offset 157 with nothing but data bytes between; whatever follows it (the rest of a
// 208-byte record) does not count. Only these belong in a backup and go back to the device.
bool IsDeviceDataBlock(const uint8_t* bytes, size_t length);
// The checksum at offset 156 matches offsets 4-155; the block must hold 158 bytes.
bool HasRightChecksum(const uint8_t* block);
