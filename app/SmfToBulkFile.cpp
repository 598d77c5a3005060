/*
 * Encodes a MIDI file into song_ and writes that song as a bulk file. Encode has to succeed before
 * WriteBulkFile, which takes whatever song_ holds.
 */
#include "SmfToBulkFile.h"

#include <vector>

#include "DeviceNumbers.h"
#include "MessageTexts.h"
#include "MessageWatch.h"
#include "PlatformFile.h"
#include "SmfEncoder.h"
#include "SongBlocks.h"
#include "SongBulkFile.h"
#include "WriteFileSafely.h"

bool CSmfToBulkFile::Fail(const char* text) {
  frontEnd_.ShowMessage(text);
  return false;
}

bool CSmfToBulkFile::CheckReadable(const std::string& midiPath) {
  CPlatformFile file;
  // An empty file gets the same message as one that cannot be opened.
  if (file.OpenForReading(midiPath) && file.Size() > 0) return true;
  return Fail(kMessageCannotOpenFile);
}

bool CSmfToBulkFile::Encode(const std::string& midiPath, CSmfImportReport* report) {
  // The encoder tells the current front end; the watch notes whether it said why it failed.
  CMessageWatch watch(frontEnd_);
  // The watch is local, so the previous front end must be back in place before this method
  // returns.
  IFrontEnd& previous = CurrentFrontEnd();
  SetCurrentFrontEnd(&watch);
  const int encoded = EncodeSmfFile(midiPath, song_, report);
  SetCurrentFrontEnd(&previous);
  if (encoded) return true;
  // Adds a message only if the encoder showed none, so the user sees one and not two.
  return watch.Shown() ? false : Fail(kMessageCannotOpenFile);
}

bool CSmfToBulkFile::WriteBulkFile(int song, const std::string& bulkPath) {
  const int32_t size = CountSongBlocks(song_);
  if (size == 0) return Fail(kNoDataToBeSent);
  if (size > kDeviceMemoryBlocks) return Fail(kFileSizeTooLarge);

  const std::vector<uint8_t> bulk = BuildSongBulkFile(song_, song);
  // A null result means the file was written; otherwise it is the text to show.
  if (const char* failure = WriteFileSafely(bulkPath, bulk)) return Fail(failure);
  frontEnd_.ShowCompletion(CompletionNotice::BulkSaved);
  return true;
}
