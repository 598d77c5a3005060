/*
 * Reads bulk files on disk and turns them into lists, verdicts, differences, MIDI files or notes.
 * The calls share no data: each one reads its file afresh by path, and the front end is the only
 * thing the object keeps. A failed step puts its message on that front end and ends the call with
 * false, so callers add no message of their own. WriteSongSmf does not make the bulk file test
 * itself; its caller runs Check first.
 */
#include "BulkFileService.h"

#include "BulkFileLayout.h"
#include "BulkRecordReader.h"
#include "CheckBulkFile.h"
#include "ConvertSongToSmf.h"
#include "ListEntry.h"
#include "MessageTexts.h"
#include "PlatformFile.h"
#include "ReadBulkFileLists.h"
#include "ShownNumber.h"
#include "SongData.h"
#include "WriteFileSafely.h"

namespace {

// `list` must hold at least `count` entries. Empty slots are listed too, with size 0, so an item's
// position in the result is its 0-based slot.
std::vector<CListedItem> ListedItems(const uint8_t* list, int count, const char* label) {
  std::vector<CListedItem> items;
  for (int i = 0; i < count; ++i) {
    const ListEntry entry = ListEntry::At(list, i);
    items.push_back({entry.Name(), entry.Size(), FormatListLine(label, ShownNumber(i), entry)});
  }
  return items;
}

}  // namespace

// Returns false so that a caller can show the text and leave in one statement.
bool CBulkFileService::Fail(const std::string& text) {
  frontEnd_.ShowMessage(text);
  return false;
}

bool CBulkFileService::Check(const std::string& path) { return CheckBulkFile(frontEnd_, path) != 0; }

bool CBulkFileService::ReadLists(const std::string& path, CBulkFileLists& lists) {
  CSongListArea songs{};
  CPatternListArea patterns{};
  // Both areas are local and `lists` is filled only after both steps succeed, so a failure leaves
  // the caller's lists as they were.
  if (!Check(path) || !ReadBulkFileLists(frontEnd_, path, songs, patterns)) return false;
  lists.songs = ListedItems(songs.data(), kSongCount, "song");
  lists.styles = ListedItems(patterns.data(), kPatternCount, "ptrn");
  lists.freeBlocks = FreeBlocksLeftBy(songs.data(), patterns.data());
  return true;
}

bool CBulkFileService::Verify(const std::string& path, CBulkFileVerdict& verdict) {
  // The size is tested before the file is opened for its records, so an oversized file is refused
  // without being worked through.
  if (RegularFileSize(path) > kMaxBulkFileBytes) return Fail(Tr(kMessageBulkFileTooLarge));
  CFileError error;
  if (!VerifyBulkFile(path, verdict, &error)) {
    ShowFileMessage(frontEnd_, Tr(kMessageCannotOpenFile), path, error.reason);
    return false;
  }
  return true;
}

bool CBulkFileService::Diff(const std::string& pathA, const std::string& pathB, CBulkFileDiff& diff) {
  CBulkFileContents a, b;
  // Loads one side of the comparison. The size limit comes before ReadWholeFile because that call
  // brings the whole file into memory.
  auto load = [this](const std::string& path, CBulkFileContents& contents) {
    std::vector<uint8_t> bytes;
    if (RegularFileSize(path) > kMaxBulkFileBytes) return Fail(path + ": " + Tr(kMessageBulkFileTooLarge));
    CFileError error;
    if (!ReadWholeFile(path, bytes, &error)) {
      ShowFileMessage(frontEnd_, Tr(kMessageCannotOpenFile), path, error.reason);
      return false;
    }
    if (!ReadBulkFileContents(bytes, contents)) return Fail(Format(kMessageAboutFile, {{"file", path}, {"message", Tr(kMessageBulkFileError)}}));
    return true;
  };
  // A failure on the first file skips the second, so the user gets one message, about the file
  // that stopped the comparison.
  if (!load(pathA, a) || !load(pathB, b)) return false;
  diff = DiffBulkContents(a, b);
  return true;
}

bool CBulkFileService::WriteSongSmf(const std::string& bulkPath, int song, bool kqHeader, const std::string& midiPath) {
  CSongListArea songs{};
  CPatternListArea patterns{};
  // The lists are needed for the song's listed size, which is held against the blocks found
  // further down.
  if (!ReadBulkFileLists(frontEnd_, bulkPath, songs, patterns)) return false;

  CBulkRecordReader reader;
  if (!reader.Open(bulkPath)) {
    ShowFileMessage(frontEnd_, Tr(kMessageCannotOpenFile), bulkPath, reader.LastError().reason);
    return false;
  }
  CSongData image;
  int32_t blocks = 0;
  // Goes through all records to the end and gathers this song's blocks in file order, so they need
  // not stand next to each other.
  while (reader.Next() > 0) {
    if (!IsSongBlockRecord(reader.Record(), song)) continue;
    image.AddBlock(reader.Record().data(), reader.Record().size());
    ++blocks;
  }
  // No blocks at all is told apart from too few. If the list says 12 blocks, finding 11 is
  // reported as a file error, while finding none is reported as no data to convert.
  if (blocks == 0) return Fail(Tr(kNoDataToBeConverted));
  if (blocks < ListEntry::At(songs.data(), song).Size()) return Fail(Tr(kMessageBulkFileError));

  std::vector<uint8_t> smf;
  if (!ConvertSongToSmf(image, kqHeader ? 1 : 0, smf)) return false;  // it said why

  // The target is touched only once the complete MIDI data is in memory, so a failed conversion
  // leaves an existing file alone.
  if (const CFileWriteFailure failure = WriteFileSafely(midiPath, smf)) {
    ShowWriteFailure(frontEnd_, midiPath, failure);
    return false;
  }
  frontEnd_.ShowCompletion(CompletionNotice::SmfCreated);
  return true;
}

bool CBulkFileService::ReadContents(const std::string& path, CBulkFileContents& contents) {
  std::vector<uint8_t> bytes;
  CFileError error;
  if (!ReadWholeFile(path, bytes, &error)) {
    ShowFileMessage(frontEnd_, Tr(kMessageCannotOpenFile), path, error.reason);
    return false;
  }
  if (!ReadBulkFileContents(bytes, contents)) return Fail(Tr(kMessageCannotOpenFile));
  return true;
}

bool CBulkFileService::SongNotes(const std::string& bulkPath, int song, CSongNotes& notes) {
  CBulkFileContents contents;
  if (!ReadContents(bulkPath, contents)) return false;
  // `song` is 0-based: with 20 songs, 19 passes and 20 is refused before it can index past the
  // end.
  if (song < 0 || static_cast<size_t>(song) >= contents.songs.size()) return Fail(Tr(kMessageCannotOpenFile));
  const auto& blocks = contents.songs[static_cast<size_t>(song)].blocks;
  if (blocks.empty()) return Fail(Tr(kNoDataToBeConverted));
  return DecodeSongNotes(blocks, notes);  // the decoder says why not
}
