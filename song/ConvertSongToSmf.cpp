#include "ConvertSongToSmf.h"

#include <array>
#include <memory>
#include <new>

#include "AddEventAt.h"
#include "BuildSmfTrack.h"
#include "BuildSongSetup.h"
#include "DecodeMeterTrack.h"
#include "DecodeSequenceTrack.h"
#include "MergeEventLists.h"
#include "SmfEvent.h"
#include "SmfFile.h"

namespace {

// The working lists, in the order the final merge breaks ties: at one tick the tempo track comes
// first, then the meter track, the start events, and the sequence tracks 0 to 15.
constexpr int kTempoList = 0;
constexpr int kMeterList = 1;
constexpr int kSetupList = 2;
constexpr int kFirstSequenceList = 3;
constexpr int kListCount = kFirstSequenceList + kSequenceTrackCount;  // 19

class CWorkingLists {
 public:
  ~CWorkingLists() {
    for (CPtrBlock& list : lists_) {
      DeleteListEvents(list);
      list.Destroy();
    }
  }
  CPtrBlock& operator[](int index) { return lists_[static_cast<size_t>(index)]; }
  // The lists that hold events, in their order; empty ones change nothing in a merge by time
  // and would only be scanned for every event.
  int NonEmpty(std::array<CPtrBlock*, kListCount>& pointers) {
    int count = 0;
    for (CPtrBlock& list : lists_) {
      if (list.GetCount() > 0) pointers[static_cast<size_t>(count++)] = &list;
    }
    return count;
  }

 private:
  std::array<CPtrBlock, kListCount> lists_;
};

int DecodeTracks(const CSongData& song, CWorkingLists& lists) {
  for (int track = 0; track < kSongTrackCount; ++track) {
    const int32_t length = song.TrackLength(track);
    if (length == 0 || track == 16 || track == 17) continue;  // 16 and 17 mean nothing to a file
    const uint8_t* stream = song.TrackData(track);
    int ok;
    if (track == kMeterTrack) {
      ok = DecodeMeterTrack(stream, length, lists[kMeterList]);
    } else if (track == kTempoTrack) {
      ok = DecodeSequenceTrack(stream, length, lists[kTempoList], kTempoTrack);
    } else {
      ok = DecodeSequenceTrack(stream, length, lists[kFirstSequenceList + track], track);
    }
    if (!ok) return 0;
  }
  return 1;
}

void ShiftTimes(CPtrBlock& list, int32_t shift) {
  for (int32_t i = 0; i < list.GetCount(); ++i) {
    auto* event = static_cast<CSmfEvent*>(list.GetAt(i));
    event->SetTime(event->GetTime() + shift);
  }
}

}  // namespace

ConversionResult ConvertSongToSmf(const CSongData& song, int addHeader, CSmfOutput& output) {
  CWorkingLists lists;
  std::unique_ptr<CPtrBlock> merged(new (std::nothrow) CPtrBlock);
  // Every step before the writing fails only when memory runs out.
  if (!merged || !DecodeTracks(song, lists)) return ConversionResult::NotEnoughMemory;

  int32_t shift = 0;
  if (!BuildSongSetup(song.Header(), lists[kTempoList], lists[kMeterList], lists[kSetupList], addHeader,
                      shift, song)) {
    return ConversionResult::NotEnoughMemory;
  }
  if (shift != 0) {
    for (int i = 0; i < kListCount; ++i) {
      if (i != kSetupList) ShiftTimes(lists[i], shift);
    }
  }
  std::array<CPtrBlock*, kListCount> pointers{};
  const int listCount = lists.NonEmpty(pointers);
  if (!MergeEventLists(pointers.data(), listCount, merged.get())) return ConversionResult::NotEnoughMemory;

  CSmfFile file;
  CSmfTrack* track = BuildSmfTrack(0, merged.release());
  if (!track) return ConversionResult::NotEnoughMemory;
  if (!file.AddTrack(track)) {
    delete track;
    return ConversionResult::NotEnoughMemory;
  }
  file.GetHeader().SetFormat(0);
  file.GetHeader().SetTrackCount(1);
  file.GetHeader().SetDivision(480);
  return file.WriteTo(output) ? ConversionResult::Done : ConversionResult::WriteFailed;
}

ConversionResult ConvertSongToSmf(const CSongData& song, int addHeader, CPlatformFile& file) {
  CSmfFileOutput output(file);
  return ConvertSongToSmf(song, addHeader, output);
}

ConversionResult ConvertSongToSmf(const CSongData& song, int addHeader, std::vector<uint8_t>& bytes) {
  bytes.clear();
  CSmfMemoryOutput output(bytes);
  ConversionResult result = ConvertSongToSmf(song, addHeader, output);
  if (result == ConversionResult::WriteFailed) result = ConversionResult::NotEnoughMemory;
  if (result != ConversionResult::Done) bytes.clear();
  return result;
}
