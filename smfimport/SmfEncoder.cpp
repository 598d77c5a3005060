#include "SmfEncoder.h"

#include <algorithm>
#include <string>
#include <vector>

#include "FrontEnd.h"
#include "MergeEventLists.h"
#include "MessageTexts.h"
#include "PlatformFile.h"
#include "PtrBlock.h"
#include "SmfEvent.h"
#include "SmfFile.h"
#include "SmfImportReport.h"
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

bool IsChannelEvent(const CSmfEvent& event) { return event.GetKind() >= 0x80 && event.GetKind() < 0xF0; }

// A format 0 file is one track; one written in several chunks gives each channel the first chunk
// that uses it and the conductor the first chunk, and the rest of the later chunks stays out.
void CountFormatZeroLosses(const CSmfFile& file, CSmfImportReport& report) {
  const CSmfTrack* source[CSmfFile::kChannels] = {};
  for (int channel = 0; channel < CSmfFile::kChannels; ++channel) {
    for (int32_t t = 0; t < file.GetTrackCount() && !source[channel]; ++t)
      if (file.GetTrack(t)->UsesChannel(channel)) source[channel] = file.GetTrack(t);
  }
  for (int32_t t = 0; t < file.GetTrackCount(); ++t) {
    const CSmfTrack* track = file.GetTrack(t);
    bool sourceOfAChannel = false;
    for (const CSmfTrack* chosen : source) sourceOfAChannel = sourceOfAChannel || chosen == track;
    for (int32_t i = 0; i < track->GetCount(); ++i) {
      const CSmfEvent& event = *track->GetAt(i);
      if (event.GetKind() == 0xF7) {
        report.Add(ESmfLoss::EscapeEvent, &event);
      } else if (t == 0 || event.Matches(0xFF, 0x2F)) {
        continue;  // the conductor's and the channels' own, counted where they are encoded
      } else if (IsChannelEvent(event) ? source[event.GetChannel()] != track
                                       : event.GetKind() == 0xFF || !sourceOfAChannel) {
        report.Add(ESmfLoss::FormatZeroLaterTrackEvent, &event);
      }
    }
  }
}

// What the reader's lists and the collecting steps leave aside; the tracks' own losses are
// counted by the track encoder.
void CountFileLosses(const CSmfFile& file, CSmfImportReport& report) {
  const CPtrBlock& conductor = *file.GetSysIndex()->GetEventList();
  for (int32_t i = 0; i < conductor.GetCount(); ++i) {
    const CSmfEvent& event = EventAt(conductor, i);
    int32_t numerator = 0;
    uint32_t denominator = 0;
    if (event.Matches(0xFF, 0x51) && event.GetLength() >= 6) {
      const int32_t tempo = event.GetTempo();
      if (event.GetTime() == 0 && (tempo < 250 || tempo > 3000)) report.Add(ESmfLoss::TempoClamped, &event);
    } else if (event.Matches(0xFF, 0x58)) {
      if (!event.GetTimeSignature(numerator, denominator)) report.Add(ESmfLoss::MeterDropped, &event);
    } else if (event.GetKind() != 0xF0 && !event.Matches(0xFF, 0x03) && !event.Matches(0xFF, 0x2F)) {
      report.Add(ESmfLoss::NotStored, &event);
    }
  }
  if (file.GetFormat() == 0) {
    CountFormatZeroLosses(file, report);
    return;
  }
  constexpr int32_t kTracksUsed = 17;  // the first for the conductor, 16 for the sequence tracks
  for (int32_t t = 0; t < file.GetTrackCount(); ++t) {
    const CSmfTrack& track = *file.GetTrack(t);
    if (t >= kTracksUsed) report.AddAt(ESmfLoss::TrackBeyondSeventeenth, static_cast<uint64_t>(std::max<int64_t>(0, file.FileOffsetOfTrack(t))));
    for (int32_t i = 0; i < track.GetCount(); ++i) {
      const CSmfEvent& event = *track.GetAt(i);
      if (event.GetKind() == 0xF7 && t < kTracksUsed) {
        report.Add(ESmfLoss::EscapeEvent, &event);
      } else if (t == 0) {
        if (IsChannelEvent(event)) report.Add(ESmfLoss::FirstTrackChannelEvent, &event);
      } else if (event.GetKind() == 0xFF) {
        if (!event.Matches(0xFF, 0x2F)) report.Add(ESmfLoss::NotStored, &event);
      } else if (t >= kTracksUsed) {
        report.Add(ESmfLoss::EventOfTrackBeyondSeventeenth, &event);
      }
    }
  }
}

// The offsets of the losses met on the way, while the file is still there to say where they were.
void PlaceLosses(const CSmfFile& file, CSmfImportReport& report) {
  for (size_t kind = 0; kind < CSmfImportReport::kLossKinds; ++kind) {
    std::vector<uint64_t>& offsets = report.lossOffsets[kind];
    for (const CSmfEvent* event : report.lossEvents[kind]) {
      const int64_t offset = file.FileOffsetOf(*event);
      if (offset >= 0) offsets.push_back(static_cast<uint64_t>(offset));
    }
    report.lossEvents[kind].clear();
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    if (offsets.size() > CSmfReadFlaws::kOffsetsKept) offsets.resize(CSmfReadFlaws::kOffsetsKept);
  }
}

void CountNameCut(const CSmfFile& file, const CPtrBlock& conductor, CSmfImportReport& report) {
  std::string last;
  const CSmfEvent* lastEvent = nullptr;
  for (int32_t i = 0; i < conductor.GetCount(); ++i) {
    const CSmfEvent& event = EventAt(conductor, i);
    if (!event.Matches(0xFF, 0x03)) continue;
    lastEvent = &event;
    std::vector<uint8_t> bytes(static_cast<size_t>(event.GetLength()));
    event.CopyData(bytes.data(), event.GetLength());
    last.clear();
    for (size_t at = 3; at < bytes.size() && bytes[at] != 0; ++at) last.push_back(static_cast<char>(bytes[at]));
  }
  report.nameCut = last.size() > 8;
  report.fullName = report.nameCut ? last : std::string();
  report.nameOffset = report.nameCut ? file.FileOffsetOf(*lastEvent) : -1;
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

int EncodeSmfFile(const std::string& path, CSongData& song, CSmfImportReport* report) {
  if (report) *report = CSmfImportReport{};
  if (RegularFileSize(path) > kMaxSmfFileBytes) {
    song.ClearTracks(-1);
    CurrentFrontEnd().ShowMessage(Tr(kMessageSmfTooLarge));
    return 0;
  }
  CSmfFile file;
  file.KeepFileOffsets(report != nullptr);
  if (!file.Load(path)) {
    song.ClearTracks(-1);
    return 0;
  }
  song.ClearTracks(-1);

  const CPtrBlock& conductor = *file.GetSysIndex()->GetEventList();
  if (report) {
    report->readFlaws = file.GetReadFlaws();
    CountFileLosses(file, *report);
    CountNameCut(file, conductor, *report);
  }
  CPtrBlock first;   // work list A
  CPtrBlock second;  // work list B
  int ok = CollectTempoEvents(conductor, first, song) && EncodeTrack(first, song, kTempoTrack, report) &&
           CollectTimeSignatureEvents(conductor, first, song) && EncodeTrack(first, song, kMeterTrack, report) &&
           CollectSysExEvents(conductor, first);
  TakeSongName(conductor, song);

  if (ok) {
    // Track 0 also carries the first track's System Exclusive. The merge empties its inputs, so
    // channel 0 goes in as a copy of the file's index; with nothing to merge, the index itself.
    const CPtrBlock* channelZeroEvents = file.GetChannelIndex(0)->GetEventList();
    CPtrBlock channelZero;
    if (first.GetCount() > 0) {
      ok = CopyList(*channelZeroEvents, channelZero) && MergeTwoEventLists(&first, &channelZero, &second);
      channelZeroEvents = &second;
    }
    ok = ok && EncodeTrack(*channelZeroEvents, song, 0, report);
    for (int track = 1; ok && track < kSequenceTrackCount; ++track)
      ok = EncodeTrack(*file.GetChannelIndex(track)->GetEventList(), song, track, report);
  }
  if (!ok) song.ClearTracks(-1);
  if (report) PlaceLosses(file, *report);
  return ok;
}
