#include "SmfEncoder.h"

#include <algorithm>
#include <string>
#include <vector>

#include "FrontEnd.h"
#include "MessageTexts.h"
#include "PlatformFile.h"
#include "SmfEventStore.h"
#include "SmfImportReport.h"
#include "SongData.h"
#include "TrackEncoder.h"

namespace {

bool IsChannelEvent(const CSmfEventView& event) { return event.GetKind() >= 0x80 && event.GetKind() < 0xF0; }

void AddLoss(CSmfImportReport& report, ESmfLoss kind, const CSmfEventView& event) {
  report.Add(kind, report.WantsOffset(kind) ? event.FileOffset() : -1);
}

// The first track's System Exclusive and meta events, but for its End of Track.
int ListConductor(const CSmfEventStore& file, CSmfEventList& conductor) {
  const int32_t count = file.GetEventCount(0);
  for (int32_t i = 0; i < count; ++i) {
    const CSmfEventView event = file.GetEvent(0, i);
    const bool taken = event.GetStatus() == 0xF0 || (event.GetStatus() == 0xFF && event.GetMetaType() != 0x2F);
    if (taken && !conductor.Append(file.NumberOf(0, i))) return 0;
  }
  return 1;
}

// Format 0 gives each channel the first track chunk that uses it; the others give channel c the
// track after the conductor's. Either way the list takes that track's events of the channel (all
// channel events of a format 1 track) and, from a track other than the first, its System
// Exclusive events.
int32_t SourceTrackOf(const CSmfEventStore& file, int channel) {
  if (file.GetFormat() != 0) return channel + 1 < file.GetTrackCount() ? channel + 1 : -1;
  for (int32_t t = 0; t < file.GetTrackCount(); ++t)
    if (file.UsesChannel(t, channel)) return t;
  return -1;
}

int ListChannel(const CSmfEventStore& file, int channel, CSmfEventList& list) {
  list.Clear();
  const int32_t track = SourceTrackOf(file, channel);
  if (track < 0) return 1;
  const bool allChannels = file.GetFormat() != 0;
  const bool takesSysEx = track != 0;
  return list.AppendFromTrack(track, [&](uint8_t status) {
    return status < 0xF0 ? allChannels || (status & 0x0F) == channel : status == 0xF0 && takesSysEx;
  });
}

// `first` and `second` merged by time into `out`; at equal times `first`'s events come first.
int MergeLists(const CSmfEventList& first, const CSmfEventList& second, CSmfEventList& out) {
  out.Clear();
  out.Reserve(static_cast<size_t>(first.GetCount()) + static_cast<size_t>(second.GetCount()));
  int32_t a = 0, b = 0;
  while (a < first.GetCount() || b < second.GetCount()) {
    const bool takeFirst =
        b == second.GetCount() || (a < first.GetCount() && first.At(a).GetTime() <= second.At(b).GetTime());
    const CSmfEventList& from = takeFirst ? first : second;
    int32_t& at = takeFirst ? a : b;
    if (!out.Append(from.NumberAt(at++))) return 0;
  }
  return 1;
}

// A format 0 file is one track; one written in several chunks gives each channel the first chunk
// that uses it and the conductor the first chunk, and the rest of the later chunks stays out.
void CountFormatZeroLosses(const CSmfEventStore& file, CSmfImportReport& report) {
  int32_t source[CSmfEventStore::kChannels];
  for (int channel = 0; channel < CSmfEventStore::kChannels; ++channel) source[channel] = SourceTrackOf(file, channel);
  for (int32_t t = 0; t < file.GetTrackCount(); ++t) {
    bool sourceOfAChannel = false;
    for (const int32_t chosen : source) sourceOfAChannel = sourceOfAChannel || chosen == t;
    const int32_t count = file.GetEventCount(t);
    for (int32_t i = 0; i < count; ++i) {
      const CSmfEventView event = file.GetEvent(t, i);
      if (event.GetKind() == 0xF7) {
        AddLoss(report, ESmfLoss::EscapeEvent, event);
      } else if (t == 0 || event.Matches(0xFF, 0x2F)) {
        continue;  // the conductor's and the channels' own, counted where they are encoded
      } else if (IsChannelEvent(event) ? source[event.GetChannel()] != t
                                       : event.GetKind() == 0xFF || !sourceOfAChannel) {
        AddLoss(report, ESmfLoss::FormatZeroLaterTrackEvent, event);
      }
    }
  }
}

// What the collecting steps leave aside of the conductor list.
void CountConductorLosses(const CSmfEventList& conductor, CSmfImportReport& report) {
  for (int32_t i = 0; i < conductor.GetCount(); ++i) {
    const CSmfEventView event = conductor.At(i);
    int32_t numerator = 0;
    uint32_t denominator = 0;
    if (event.Matches(0xFF, 0x51) && event.GetLength() >= 6) {
      const int32_t tempo = event.GetTempo();
      if (event.GetTime() == 0 && (tempo < 250 || tempo > 3000)) AddLoss(report, ESmfLoss::TempoClamped, event);
    } else if (event.Matches(0xFF, 0x58)) {
      if (!event.GetTimeSignature(numerator, denominator)) AddLoss(report, ESmfLoss::MeterDropped, event);
    } else if (event.GetKind() != 0xF0 && !event.Matches(0xFF, 0x03) && !event.Matches(0xFF, 0x2F)) {
      AddLoss(report, ESmfLoss::NotStored, event);
    }
  }
}

constexpr int32_t kTracksUsed = 17;  // the first for the conductor, 16 for the sequence tracks

// What the lists leave aside of track `t` of a file of format 1 or 2; the tracks' own losses are
// counted by the track encoder.
void CountTrackLosses(const CSmfEventStore& file, int32_t t, CSmfImportReport& report) {
  if (t >= kTracksUsed) report.AddAt(ESmfLoss::TrackBeyondSeventeenth, static_cast<uint64_t>(std::max<int64_t>(0, file.FileOffsetOfTrack(t))));
  const int32_t count = file.GetEventCount(t);
  for (int32_t i = 0; i < count; ++i) {
    const CSmfEventView event = file.GetEvent(t, i);
    if (event.GetKind() == 0xF7 && t < kTracksUsed) {
      AddLoss(report, ESmfLoss::EscapeEvent, event);
    } else if (t == 0) {
      if (IsChannelEvent(event)) AddLoss(report, ESmfLoss::FirstTrackChannelEvent, event);
    } else if (event.GetKind() == 0xFF) {
      if (!event.Matches(0xFF, 0x2F)) AddLoss(report, ESmfLoss::NotStored, event);
    } else if (t >= kTracksUsed) {
      AddLoss(report, ESmfLoss::EventOfTrackBeyondSeventeenth, event);
    }
  }
}

// The text of a name event: after FF 03 and a one-byte length, ending early at a 0 byte.
std::string NameText(const CSmfEventView& event) {
  std::vector<uint8_t> bytes(static_cast<size_t>(event.GetLength()));
  event.CopyData(bytes.data(), event.GetLength());
  std::string text;
  for (size_t at = 3; at < bytes.size() && bytes[at] != 0; ++at) text.push_back(static_cast<char>(bytes[at]));
  return text;
}

void CountNameCut(const CSmfEventList& conductor, CSmfImportReport& report) {
  std::string last;
  int64_t lastOffset = -1;
  for (int32_t i = 0; i < conductor.GetCount(); ++i) {
    const CSmfEventView event = conductor.At(i);
    if (!event.Matches(0xFF, 0x03)) continue;
    lastOffset = event.FileOffset();
    last = NameText(event);
  }
  report.nameCut = last.size() > 8;
  report.fullName = report.nameCut ? last : std::string();
  report.nameOffset = report.nameCut ? lastOffset : -1;
}

}  // namespace

int CollectTempoEvents(const CSmfEventList& conductor, CSmfEventList& out, CSongData& song) {
  out.Clear();
  for (int32_t i = 0; i < conductor.GetCount(); ++i) {
    const CSmfEventView event = conductor.At(i);
    // Too short to hold a tempo: there is none to take.
    if (!event.Matches(0xFF, 0x51) || event.GetLength() < 6) continue;
    if (!out.Append(conductor.NumberAt(i))) return 0;
    if (event.GetTime() == 0) song.SetTempo(event.GetTempo());
  }
  return 1;
}

int CollectTimeSignatureEvents(const CSmfEventList& conductor, CSmfEventList& out, CSongData& song) {
  out.Clear();
  for (int32_t i = 0; i < conductor.GetCount(); ++i) {
    const CSmfEventView event = conductor.At(i);
    int32_t numerator = 0;
    uint32_t denominator = 0;
    if (!event.Matches(0xFF, 0x58) || !event.GetTimeSignature(numerator, denominator)) continue;
    if (event.GetTime() == 0) {
      song.SetTimeSignature(numerator, static_cast<int>(denominator));
      if (numerator == 4 && denominator == 4) continue;  // the device's default needs no entry
    }
    if (!out.Append(conductor.NumberAt(i))) return 0;
  }
  return 1;
}

int CollectSysExEvents(const CSmfEventList& conductor, CSmfEventList& out) {
  out.Clear();
  for (int32_t i = 0; i < conductor.GetCount(); ++i) {
    if (conductor.At(i).GetKind() == 0xF0 && !out.Append(conductor.NumberAt(i))) return 0;
  }
  return 1;
}

void TakeSongName(const CSmfEventList& conductor, CSongData& song) {
  for (int32_t i = 0; i < conductor.GetCount(); ++i) {
    const CSmfEventView event = conductor.At(i);
    if (event.Matches(0xFF, 0x03)) song.SetName(NameText(event));
  }
}

namespace {

// One file's import. A file of format 1 or 2 gives each sequence track one track chunk, so each
// chunk is encoded as soon as it is read and then forgotten: the store then holds the conductor
// and one track at a time. A format 0 file is encoded once it is read whole, since any of its
// chunks may carry any channel.
class CFileImport {
 public:
  CFileImport(CSmfEventStore& file, CSongData& song, CSmfImportReport* report)
      : file_(file), song_(song), report_(report), conductor_(file), first_(file), second_(file), channel_(file) {}

  // The store's hook: track `t` was just read.
  void TrackRead(int32_t t) {
    if (file_.GetFormat() == 0) return;  // encoded whole by Finish
    if (t == 0) {
      TakeConductor();
      if (report_) CountTrackLosses(file_, 0, *report_);
      return;
    }
    if (t <= kSequenceTrackCount) EncodeChannel(t - 1);
    if (report_) CountTrackLosses(file_, t, *report_);
    file_.ForgetLastTrack();
  }

  // After the whole file was read; 1/0 as EncodeSmfFile.
  int Finish() {
    if (file_.GetFormat() == 0 && file_.GetTrackCount() > 0) {
      TakeConductor();
      if (report_) CountFormatZeroLosses(file_, *report_);
      for (int channel = 0; channel < kSequenceTrackCount; ++channel) EncodeChannel(channel);
    } else if (!channelZeroDone_ && first_.GetCount() > 0) {
      // No track chunk for channel 0: it still carries the first track's System Exclusive.
      ok_ = ok_ && EncodeTrack(first_, song_, 0, report_);
    }
    if (!ok_) song_.ClearTracks(-1);
    if (report_) {
      report_->readFlaws = file_.GetReadFlaws();
      report_->PlaceLosses();
    }
    return ok_;
  }

 private:
  void TakeConductor() {
    ok_ = ListConductor(file_, conductor_);
    if (ok_ && report_) {
      CountConductorLosses(conductor_, *report_);
      CountNameCut(conductor_, *report_);
    }
    ok_ = ok_ && CollectTempoEvents(conductor_, first_, song_) && EncodeTrack(first_, song_, kTempoTrack, report_) &&
          CollectTimeSignatureEvents(conductor_, first_, song_) && EncodeTrack(first_, song_, kMeterTrack, report_) &&
          CollectSysExEvents(conductor_, first_);
    TakeSongName(conductor_, song_);
  }

  void EncodeChannel(int channel) {
    // One channel's list at a time: the store holds the events, the lists only their numbers.
    ok_ = ok_ && ListChannel(file_, channel, channel_);
    if (channel == 0) {
      channelZeroDone_ = true;
      if (first_.GetCount() > 0) {
        // Track 0 also carries the first track's System Exclusive.
        ok_ = ok_ && MergeLists(first_, channel_, second_) && EncodeTrack(second_, song_, 0, report_);
        return;
      }
    }
    ok_ = ok_ && EncodeTrack(channel_, song_, channel, report_);
  }

  CSmfEventStore& file_;
  CSongData& song_;
  CSmfImportReport* report_;
  CSmfEventList conductor_;
  CSmfEventList first_;   // work list A
  CSmfEventList second_;  // work list B
  CSmfEventList channel_;
  bool channelZeroDone_ = false;
  int ok_ = 1;
};

}  // namespace

int EncodeSmfFile(const std::string& path, CSongData& song, CSmfImportReport* report) {
  if (report) *report = CSmfImportReport{};
  song.ClearTracks(-1);
  if (RegularFileSize(path) > kMaxSmfFileBytes) {
    CurrentFrontEnd().ShowMessage(Tr(kMessageSmfTooLarge));
    return 0;
  }
  CSmfEventStore file;
  file.KeepFileOffsets(report != nullptr);
  CFileImport import(file, song, report);
  file.SetTrackHook([&import](int32_t track) { import.TrackRead(track); });
  if (!file.Load(path)) {
    song.ClearTracks(-1);
    return 0;
  }
  return import.Finish();
}
