// A MIDI file from anywhere: read it into the file model, write it back, read it into the
// import's store, and encode it into a device song with its send blocks and bulk file.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ClassifyTrackByte.h"
#include "ConvertSongToSmf.h"
#include "FuzzSupport.h"
#include "RecordingFrontEnd.h"
#include "SmfEncoder.h"
#include "SmfEventStore.h"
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

// The import's store reads what the file model reads, event for event and offset for offset, also
// while it forgets each track after the first as the import does.
void CompareStores(const uint8_t* data, size_t size) {
  CSmfFile model;
  model.KeepFileOffsets(true);
  if (!model.LoadFromMemory(data, size)) return;
  CSmfEventStore store;
  store.KeepFileOffsets(true);
  store.SetTrackHook([&](int32_t t) {
    const CSmfTrack* track = model.GetTrack(t);
    if (!track || store.GetEventCount(t) != track->GetCount()) std::abort();
    for (int32_t i = 0; i < track->GetCount(); ++i) {
      const CSmfEvent& expected = *track->GetAt(i);
      const CSmfEventView event = store.GetEvent(t, i);
      if (event.GetTime() != expected.GetTime() || event.GetLength() != expected.GetLength() ||
          std::memcmp(event.GetBytes(), expected.GetBytes(), static_cast<size_t>(expected.GetLength())) != 0 ||
          event.FileOffset() != model.FileOffsetOfEventAt(t, i))
        std::abort();
    }
    if (t > 0) store.ForgetLastTrack();
  });
  if (!store.LoadFromMemory(data, size) || store.GetTrackCount() != model.GetTrackCount() ||
      store.IsCompletelyParsed() != model.IsCompletelyParsed())
    std::abort();
}

// Whatever the file held, the song's streams are whole entries the device can read: a data byte
// never stands where an entry starts, and no byte after an entry's first has bit 7 set (a System
// Exclusive body with one would stop the device's decoder).
void CheckStreamsHoldOnlyEntries(const CSongData& song) {
  for (int track = 0; track < 19; ++track) {
    if (track == 16 || track == 17) continue;  // never written; 19, the meter track, codes apart
    const uint8_t* stream = song.TrackData(track);
    const size_t length = static_cast<size_t>(song.TrackLength(track));
    for (size_t at = 0; at < length;) {
      const CTrackByteClass entry = ClassifyTrackByte(stream + at, length - at);
      if (entry.kind == TrackByteKind::DataByte || entry.length > length - at) std::abort();
      const size_t last = entry.kind == TrackByteKind::SystemExclusive ? entry.length - 1 : entry.length;
      for (size_t i = at + 1; i < at + last; ++i)
        if (stream[i] & 0x80) std::abort();
      at += entry.length;
    }
  }
}

void EncodeAsSong(const uint8_t* data, size_t size) {
  CSongData song;
  if (!EncodeSmfFile(fuzz::WriteInputFile(data, size), song)) return;
  CheckStreamsHoldOnlyEntries(song);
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
  CompareStores(data, size);
  EncodeAsSong(data, size);
  return 0;
}
