#include "SmfToBulkFile.h"

#include <vector>

#include "DeviceNumbers.h"
#include "MessageTexts.h"
#include "MessageWatch.h"
#include "MidiFileSign.h"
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
  if (!file.OpenForReading(midiPath)) {
    ShowFileMessage(frontEnd_, Tr(kMessageCannotOpenFile), midiPath, file.LastError().reason);
    return false;
  }
  if (file.Size() > 0) return true;
  ShowFileMessage(frontEnd_, Tr(kMessageCannotOpenFile), midiPath, Tr(kReasonFileIsEmpty));
  return false;
}

bool CSmfToBulkFile::Encode(const std::string& midiPath, CSmfImportReport* report) {
  // The encoder tells the current front end; the watch notes whether it said why it failed.
  CMessageWatch watch(frontEnd_);
  IFrontEnd& previous = CurrentFrontEnd();
  SetCurrentFrontEnd(&watch);
  midiPath_ = midiPath;
  const int encoded = EncodeSmfFile(midiPath, song_, &report_);
  SetCurrentFrontEnd(&previous);
  if (report) *report = report_;
  if (encoded) return true;
  return watch.Shown() ? false : Fail(Tr(kMessageCannotOpenFile));
}

bool CSmfToBulkFile::FailEmptySong() {
  // Nothing is sent here, so "No data to be sent." would not say what happened.
  if (!BeginsAsMidiFile(midiPath_)) {
    ShowFileMessage(frontEnd_, Tr(kMessageNotAMidiFile), midiPath_, Tr(kReasonNoMidiHeader));
    return false;
  }
  if (!report_.readFlaws.Any()) return Fail(Tr(kNoDataToBeConverted));
  frontEnd_.ShowMessage(Tr(kMessageMidiFileDamaged));
  frontEnd_.ShowMessageDetail(midiPath_);
  for (const std::string& line : report_.Lines()) frontEnd_.ShowMessageDetail(line);
  return false;
}

bool CSmfToBulkFile::WriteBulkFile(int song, const std::string& bulkPath) {
  const int32_t size = CountSongBlocks(song_);
  if (size == 0) return FailEmptySong();
  if (size > kDeviceMemoryBlocks) {
    // The MIDI file itself may be small: what does not fit is the song made of it.
    frontEnd_.ShowMessage(Tr(kFileSizeTooLarge));
    frontEnd_.ShowMessageDetail(Format(kMessageSongNeeds, {{"needed", size}, {"memory", kDeviceMemoryBlocks}}));
    return false;
  }

  const std::vector<uint8_t> bulk = BuildSongBulkFile(song_, song);
  if (const CFileWriteFailure failure = WriteFileSafely(bulkPath, bulk)) {
    ShowWriteFailure(frontEnd_, bulkPath, failure);
    return false;
  }
  frontEnd_.ShowCompletion(CompletionNotice::BulkSaved);
  return true;
}
