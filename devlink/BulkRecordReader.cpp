#include "BulkRecordReader.h"

int CBulkRecordReader::Open(const std::string& fileName) {
  record_.fill(0);
  size_ = -1;
  if (!file_.OpenForReading(fileName)) return 0;
  size_ = file_.Size();
  if (size_ > static_cast<int64_t>(kBulkRecordsOffset)) return file_.Seek(kBulkRecordsOffset);
  return 1;  // too short to hold a record; Next() finds none
}

size_t CBulkRecordReader::Next() {
  if (size_ <= static_cast<int64_t>(kBulkRecordsOffset)) return 0;
  return file_.Read(record_.data(), record_.size());
}

bool IsBulkDumpRecord(const CBulkRecord& r) {
  return r[0] == 0xF0 && r[1] == 0x43 && r[2] == 0x00 && r[3] == 0x5F;
}

static bool IsDataBlockRecord(const CBulkRecord& r, uint8_t addressHigh, int number) {
  return IsBulkDumpRecord(r) && r[4] == 0x01 && r[5] == 0x13 && r[6] == addressHigh && r[7] == number;
}

bool IsSongBlockRecord(const CBulkRecord& record, int song) { return IsDataBlockRecord(record, 0x01, song); }

bool IsPatternBlockRecord(const CBulkRecord& record, int pattern) {
  return IsDataBlockRecord(record, 0x02, pattern);
}
