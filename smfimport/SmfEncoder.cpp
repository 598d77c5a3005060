#include "SmfEncoder.h"

#include <string>
#include <vector>

#include "MergeEventLists.h"
#include "PtrBlock.h"
#include "SmfEvent.h"
#include "SmfFile.h"
#include "SongData.h"
#include "TrackEncoder.h"

namespace {

const CSmfEvent& EventAt(const CPtrBlock& list, int32_t index) {
  return *static_cast<const CSmfEvent*>(list.GetAt(index));
}

int CopyList(const CPtrBlock& from, CPtrBlock& to) {
  to.Clear();
  for (int32_t i = 0; i < from.GetCount(); ++i)
    if (!to.Append(from.GetAt(i))) return 0;
  return 1;
}

}  // namespace

int CollectTempoEvents(const CPtrBlock& conductor, CPtrBlock& out, CSongData& song) {
  out.Clear();
  for (int32_t i = 0; i < conductor.GetCount(); ++i) {
    const CSmfEvent& event = EventAt(conductor, i);
    // Too short to hold a tempo: there is none to take.
    if (!event.Matches(0xFF, 0x51) || event.GetLength() < 6) continue;
    if (!out.Append(const_cast<CSmfEvent*>(&event))) return 0;
    if (event.GetTime() == 0) song.SetTempo(event.GetTempo());
  }
  return 1;
}

int CollectTimeSignatureEvents(const CPtrBlock& conductor, CPtrBlock& out, CSongData& song) {
  out.Clear();
  for (int32_t i = 0; i < conductor.GetCount(); ++i) {
    const CSmfEvent& event = EventAt(conductor, i);
    int32_t numerator = 0;
    uint32_t denominator = 0;
    if (!event.Matches(0xFF, 0x58) || !event.GetTimeSignature(numerator, denominator)) continue;
    if (event.GetTime() == 0) {
      song.SetTimeSignature(numerator, static_cast<int>(denominator));
      if (numerator == 4 && denominator == 4) continue;  // the device's default needs no entry
    }
    if (!out.Append(const_cast<CSmfEvent*>(&event))) return 0;
  }
  return 1;
}

int CollectSysExEvents(const CPtrBlock& conductor, CPtrBlock& out) {
  out.Clear();
  for (int32_t i = 0; i < conductor.GetCount(); ++i) {
    const CSmfEvent& event = EventAt(conductor, i);
    if (event.GetKind() == 0xF0 && !out.Append(const_cast<CSmfEvent*>(&event))) return 0;
  }
  return 1;
}

void TakeSongName(const CPtrBlock& conductor, CSongData& song) {
  for (int32_t i = 0; i < conductor.GetCount(); ++i) {
    const CSmfEvent& event = EventAt(conductor, i);
    if (!event.Matches(0xFF, 0x03)) continue;
    std::vector<uint8_t> bytes(static_cast<size_t>(event.GetLength()));
    event.CopyData(bytes.data(), event.GetLength());
    // The text follows FF 03 and a one-byte length, and ends early at a 0 byte.
    std::string text;
    for (size_t at = 3; at < bytes.size() && bytes[at] != 0; ++at) text.push_back(static_cast<char>(bytes[at]));
    song.SetName(text);
  }
}

int EncodeSmfFile(const std::string& path, CSongData& song) {
  CSmfFile file;
  if (!file.Load(path)) {
    song.ClearTracks(-1);
    return 0;
  }
  song.ClearTracks(-1);

  const CPtrBlock& conductor = *file.GetSysIndex()->GetEventList();
  CPtrBlock first;   // work list A
  CPtrBlock second;  // work list B
  int ok = CollectTempoEvents(conductor, first, song) && EncodeTrack(first, song, kTempoTrack) &&
           CollectTimeSignatureEvents(conductor, first, song) && EncodeTrack(first, song, kMeterTrack) &&
           CollectSysExEvents(conductor, first);
  TakeSongName(conductor, song);

  if (ok) {
    // The merge empties its inputs, so channel 0 goes in as a copy of the file's index.
    CPtrBlock channelZero;
    ok = CopyList(*file.GetChannelIndex(0)->GetEventList(), channelZero) &&
         MergeTwoEventLists(&first, &channelZero, &second) && EncodeTrack(second, song, 0);
    for (int track = 1; ok && track < kSequenceTrackCount; ++track)
      ok = EncodeTrack(*file.GetChannelIndex(track)->GetEventList(), song, track);
  }
  if (!ok) song.ClearTracks(-1);
  return ok;
}
