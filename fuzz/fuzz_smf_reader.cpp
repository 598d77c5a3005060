// A MIDI file from anywhere: read it into the file model, write it back, and encode it into a
// device song with its send blocks and bulk file.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ConvertSongToSmf.h"
#include "FuzzSupport.h"
#include "RecordingFrontEnd.h"
#include "SmfEncoder.h"
#include "SmfFile.h"
#include "SongBlocks.h"
#include "SongBulkFile.h"
#include "SongData.h"

namespace {

void ReadAndWriteBack(const uint8_t* data, size_t size) {
  CSmfFile file;
  file.LoadFromMemory(data, size);
  if (!file.IsCompletelyParsed()) return;

  // What we write from a file we read whole must read back whole, track for track. Only times
  // beyond what a delta can hold cannot be written.
  std::vector<uint8_t> written;
  if (!file.WriteToMemory(written)) return;
  CSmfFile again;
  if (!again.Parse(written.data(), written.size()) || !again.IsCompletelyParsed()) std::abort();
  if (again.GetTrackCount() != file.GetTrackCount()) std::abort();
}

void EncodeAsSong(const uint8_t* data, size_t size) {
  CSongData song;
  if (!EncodeSmfFile(fuzz::WriteInputFile(data, size), song)) return;
  const std::vector<CDataBlock> blocks = BuildSongSendBlocks(song, 3);
  if (static_cast<int32_t>(blocks.size()) != CountSongBlocks(song)) std::abort();
  BuildSongBulkFile(song, 3);
  std::vector<uint8_t> smf;
  ConvertSongToSmf(song, 0, smf);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Kept for the whole run, so emptied for every input: a run is millions of them.
  static CRecordingFrontEnd frontEnd;
  frontEnd.Clear();
  SetCurrentFrontEnd(&frontEnd);
  ReadAndWriteBack(data, size);
  EncodeAsSong(data, size);
  return 0;
}
