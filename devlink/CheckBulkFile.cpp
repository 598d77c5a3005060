#include "CheckBulkFile.h"

#include "BulkFileLayout.h"
#include "BulkRecordReader.h"
#include "PlatformFile.h"

int CheckBulkFile(IFrontEnd& owner, const std::string& fileName) {
  CBulkRecordReader reader;
  if (!reader.Open(fileName)) {
    owner.ShowMessage("Can't open the file.");
    return 0;
  }
  if (reader.FileSize() <= static_cast<int64_t>(kBulkRecordsOffset)) {
    owner.ShowMessage("An error found in the bulk file.");
    return 0;
  }
  // Only the first bulk dump record decides; everything else in a dump is opaque.
  while (reader.Next() > 0) {
    if (!IsBulkDumpRecord(reader.Record())) continue;
    if ((reader.Record()[6] & 0xF0) == 0) return 1;
    owner.ShowMessage("This bulk file is not for LUMO8.");
    return 0;
  }
  return 1;
}
