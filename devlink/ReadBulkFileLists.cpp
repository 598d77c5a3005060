#include "ReadBulkFileLists.h"

#include "PlatformFile.h"

int ReadBulkFileLists(IFrontEnd& owner, const std::string& fileName, CSongListArea& songList,
                      CPatternListArea& patternList) {
  CPlatformFile file;
  if (!file.OpenForReading(fileName)) {
    owner.ShowMessage("Can't open the file.");
    return 0;
  }
  if (file.Size() > kMaxBulkFileBytes) {
    owner.ShowMessage(kBulkFileTooLargeMessage);
    return 0;
  }
  if (file.Size() <= static_cast<int64_t>(kBulkRecordsOffset)) {
    owner.ShowMessage("An error found in the bulk file.");
    return 0;
  }
  CSongListArea songs{};
  CPatternListArea patterns{};
  if (file.Read(songs.data(), songs.size()) != songs.size() ||
      file.Read(patterns.data(), patterns.size()) != patterns.size()) {
    owner.ShowMessage("An error found in the bulk file.");
    return 0;
  }
  songList = songs;
  patternList = patterns;
  return 1;
}
