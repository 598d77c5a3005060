#include "CheckBulkFile.h"

#include "BulkFileLayout.h"
#include "BulkRecordReader.h"
#include "MessageTexts.h"
#include "PlatformFile.h"

int CheckBulkFile(IFrontEnd& owner, const std::string& fileName) {
  CBulkRecordReader reader;
  if (!reader.Open(fileName)) {
    ShowFileMessage(owner, Tr(kMessageCannotOpenFile), fileName, reader.LastError().reason);
    return 0;
  }
  if (reader.FileSize() > kMaxBulkFileBytes) {
    owner.ShowMessage(Tr(kMessageBulkFileTooLarge));
    return 0;
  }
  if (reader.FileSize() <= static_cast<int64_t>(kBulkRecordsOffset)) {
    owner.ShowMessage(Tr(kMessageBulkFileError));
    return 0;
  }
  // The file has no magic number, so it is taken for a bulk file of this device only when it
  // holds at least one of the device's data blocks. Without that test a MIDI or text file of
  // any length would pass, and a whole-file send would erase the device before sending garbage.
  // The first bulk dump record still tells a bulk file of another model of the family.
  bool firstBulkRecord = true;
  while (const size_t read = reader.Next()) {
    const CBulkRecord& record = reader.Record();
    if (IsBulkDumpRecord(record) && firstBulkRecord) {
      firstBulkRecord = false;
      if ((record[6] & 0xF0) != 0) {
        owner.ShowMessage(Tr(kMessageNotForLumo8));
        return 0;
      }
    }
    if (IsDeviceDataBlock(record.data(), read)) return 1;
  }
  owner.ShowMessage(Tr(kMessageBulkFileError));
  return 0;
}
