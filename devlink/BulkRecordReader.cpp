/*
 * Steps through a bulk file's records and tells what kind of block a record holds. Open comes
 * first; each Next then overwrites the one record buffer until it returns 0. The tests look only
 * at the bytes they are given and need no reader.
 */
#include "BulkRecordReader.h"

#include <algorithm>

#include "BlockChecksum.h"
#include "DataBlock.h"
#include "DeviceNumbers.h"
#include "ListEntry.h"

int CBulkRecordReader::Open(const std::string& fileName) {
  record_.fill(0);
  size_ = -1;
  if (!file_.OpenForReading(fileName)) return 0;
  size_ = file_.Size();
  if (size_ > static_cast<int64_t>(kBulkRecordsOffset)) return file_.Seek(kBulkRecordsOffset);
  return 1;  // too short to hold a record; Next() finds none
}

size_t CBulkRecordReader::Next() {
  // After a failed Open the size is still -1, so this returns 0 without reading.
  if (size_ <= static_cast<int64_t>(kBulkRecordsOffset)) return 0;
  return file_.Read(record_.data(), record_.size());
}

bool IsBulkDumpRecord(const CBulkRecord& r) {
  return r[0] == 0xF0 && r[1] == kMakerId && r[2] == 0x00 && r[3] == kModelId;
}

static bool IsDataBlockRecord(const CBulkRecord& r, uint8_t addressHigh, int number) {
  return IsBulkDumpRecord(r) && r[4] == 0x01 && r[5] == 0x13 && r[6] == addressHigh && r[7] == number;
}

bool IsSongBlockRecord(const CBulkRecord& record, int song) { return IsDataBlockRecord(record, 0x01, song); }

bool IsPatternBlockRecord(const CBulkRecord& record, int pattern) {
  return IsDataBlockRecord(record, 0x02, pattern);
}

bool IsDeviceDataBlock(const uint8_t* bytes, size_t length) {
  if (length < kDataBlockSize) return false;
  static constexpr uint8_t kHead[] = {0xF0, kMakerId, 0x00, kModelId, 0x01, 0x13};
  if (!std::equal(std::begin(kHead), std::end(kHead), bytes)) return false;
  const uint8_t high = bytes[6];
  const uint8_t number = bytes[7];
  const bool item = (high == kAddressSong && number < kSongCount) || (high == kAddressPattern && number < kPatternCount);
  // A system block passes with any number byte below 0x80; only songs and patterns have their
  // number checked against a count.
  if (!item && high != kAddressSystem) return false;
  if (bytes[kDataBlockSize - 1] != 0xF7) return false;
  // Any status byte between F0 and F7, realtime bytes included, rejects the block.
  return std::all_of(bytes + 1, bytes + kDataBlockSize - 1, [](uint8_t b) { return b < 0x80; });
}

bool HasRightChecksum(const uint8_t* block) {
  return block[kDataBlockChecksumOffset] == BlockChecksum(block, 4, kDataBlockChecksumOffset - 1);
}
