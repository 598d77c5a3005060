/*
 * Takes the song list and then the pattern list from the front of a bulk file, in the order they
 * are stored, after checking the file's size against both limits.
 */
#include "ReadBulkFileLists.h"

#include "MessageTexts.h"
#include "PlatformFile.h"

int ReadBulkFileLists(IFrontEnd& owner, const std::string& fileName, CSongListArea& songList,
                      CPatternListArea& patternList) {
  CPlatformFile file;
  if (!file.OpenForReading(fileName)) {
    ShowFileMessage(owner, Tr(kMessageCannotOpenFile), fileName, file.LastError().reason);
    return 0;
  }
  if (file.Size() > kMaxBulkFileBytes) {
    owner.ShowMessage(Tr(kMessageBulkFileTooLarge));
    return 0;
  }
  if (file.Size() <= static_cast<int64_t>(kBulkRecordsOffset)) {
    owner.ShowMessage(Tr(kMessageBulkFileError));
    return 0;
  }
  // Filled here first, so a read that comes short leaves both of the caller's lists unchanged.
  CSongListArea songs{};
  CPatternListArea patterns{};
  if (file.Read(songs.data(), songs.size()) != songs.size() ||
      file.Read(patterns.data(), patterns.size()) != patterns.size()) {
    owner.ShowMessage(Tr(kMessageBulkFileError));
    return 0;
  }
  songList = songs;
  patternList = patterns;
  return 1;
}
