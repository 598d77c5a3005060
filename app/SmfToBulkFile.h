#pragma once
// A Standard MIDI File made into one device song and written as a bulk file that the program's
// "One Song" send can play to the device, without the device. Every failure is shown through the
// front end and returns false.

#include <cstdint>
#include <string>

#include "FrontEnd.h"
#include "SmfImportReport.h"
#include "SongData.h"

class CSmfToBulkFile {
 public:
  explicit CSmfToBulkFile(IFrontEnd& frontEnd) : frontEnd_(frontEnd) {}

  // The MIDI file is there and not empty: checked before anything is written.
  bool CheckReadable(const std::string& midiPath);
  // Encodes the file; `report`, when given, is filled with what the song could not take over.
  bool Encode(const std::string& midiPath, CSmfImportReport* report = nullptr);
  // The encoded song as song `song` (0-19) of a bulk file, if it fits the device's memory; written
  // beside the target and renamed over it, so a failure never damages an existing file.
  bool WriteBulkFile(int song, const std::string& bulkPath);

 private:
  bool Fail(const char* text);
  // Why the encoded song is empty: not a MIDI file, a damaged one, or one without song data.
  bool FailEmptySong();

  IFrontEnd& frontEnd_;
  CSongData song_;
  std::string midiPath_;
  CSmfImportReport report_;  // what the last Encode left out, the reader's flaws among it
};
