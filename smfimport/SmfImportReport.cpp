#include "SmfImportReport.h"

#include "MessageTexts.h"

#include <algorithm>

int32_t& CSmfImportReport::CountOf(ESmfLoss kind) {
  switch (kind) {
    case ESmfLoss::NoteOnWithoutNoteOff: return noteOnsWithoutNoteOff;
    case ESmfLoss::NotStored: return eventsNotStored;
    case ESmfLoss::FirstTrackChannelEvent: return firstTrackChannelEvents;
    case ESmfLoss::TrackBeyondSeventeenth: return tracksBeyondSeventeenth;
    case ESmfLoss::EventOfTrackBeyondSeventeenth: return eventsOfTracksBeyondSeventeenth;
    case ESmfLoss::TempoClamped: return tempoValuesClamped;
    case ESmfLoss::MeterDropped: return timeSignaturesDropped;
    case ESmfLoss::SysExCut: return sysExCut;
    case ESmfLoss::SysExDropped: return sysExDropped;
    case ESmfLoss::EscapeEvent: return escapeEventsLeftOut;
    case ESmfLoss::FormatZeroLaterTrackEvent: break;
  }
  return formatZeroLaterTrackEvents;
}

void CSmfImportReport::Add(ESmfLoss kind, int64_t offset) {
  if (offset < 0) {
    ++CountOf(kind);
    return;
  }
  AddAt(kind, static_cast<uint64_t>(offset));
}

void CSmfImportReport::AddAt(ESmfLoss kind, uint64_t offset) {
  ++CountOf(kind);
  std::vector<uint64_t>& offsets = lossOffsets[static_cast<size_t>(kind)];
  if (offsets.size() < kOffsetsGathered) offsets.push_back(offset);
}

void CSmfImportReport::PlaceLosses() {
  for (std::vector<uint64_t>& offsets : lossOffsets) {
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    if (offsets.size() > CSmfReadFlaws::kOffsetsKept) offsets.resize(CSmfReadFlaws::kOffsetsKept);
  }
}

namespace {

// " at offset 23", " at offsets 23, 31", " at offsets 1, 2, ... 8 and 4 more".
std::string Offsets(int64_t count, const std::vector<uint64_t>& offsets) {
  if (offsets.empty()) return {};
  const size_t shown = std::min(offsets.size(), CSmfReadFlaws::kOffsetsKept);
  std::string text = shown == 1 ? kNoticeLossAtOffset : kNoticeLossAtOffsets;
  for (size_t i = 0; i < shown; ++i) text += (i ? ", " : "") + std::to_string(offsets[i]);
  const int64_t more = count - static_cast<int64_t>(shown);
  if (more > 0) text += kNoticeLossAnd + std::to_string(more) + kNoticeLossMore;
  return text;
}

std::string Counted(int64_t count, const char* one, const char* many) {
  return count == 1 ? std::string("1 ") + one : std::to_string(count) + " " + many;
}

void AddFlaw(std::vector<std::string>& lines, const CSmfReadFlaws& flaws, ESmfReadFlaw kind, const char* one,
             const char* many) {
  const int64_t count = flaws.Count(kind);
  if (count == 0) return;
  lines.push_back(Counted(count, one, many) + Offsets(count, flaws.Offsets(kind)));
}

}  // namespace

std::vector<std::string> CSmfImportReport::Lines() const {
  std::vector<std::string> lines;
  auto add = [&](ESmfLoss kind, const char* one, const char* many) {
    const int32_t count = CountOf(kind);
    if (count > 0) lines.push_back(Counted(count, one, many) + Offsets(count, lossOffsets[static_cast<size_t>(kind)]));
  };
  AddFlaw(lines, readFlaws, ESmfReadFlaw::StrayByte, kNoticeLossStrayByteOne, kNoticeLossStrayByteMany);
  AddFlaw(lines, readFlaws, ESmfReadFlaw::BadDataByte, kNoticeLossBadDataByteOne, kNoticeLossBadDataByteMany);
  AddFlaw(lines, readFlaws, ESmfReadFlaw::LongNumber, kNoticeLossLongNumberOne, kNoticeLossLongNumberMany);
  AddFlaw(lines, readFlaws, ESmfReadFlaw::Unreadable, kNoticeLossUnreadableOne, kNoticeLossUnreadableMany);
  AddFlaw(lines, readFlaws, ESmfReadFlaw::CutShort, kNoticeLossCutShortOne, kNoticeLossCutShortMany);
  AddFlaw(lines, readFlaws, ESmfReadFlaw::CutByStatus, kNoticeLossCutByStatusOne, kNoticeLossCutByStatusMany);
  AddFlaw(lines, readFlaws, ESmfReadFlaw::Resync, kNoticeLossResyncOne, kNoticeLossResyncMany);
  AddFlaw(lines, readFlaws, ESmfReadFlaw::TrackMissing, kNoticeLossTrackMissingOne, kNoticeLossTrackMissingMany);
  add(ESmfLoss::NoteOnWithoutNoteOff, kNoticeLossNoNoteOffOne, kNoticeLossNoNoteOffMany);
  add(ESmfLoss::NotStored, kNoticeLossNotStoredOne, kNoticeLossNotStoredMany);
  add(ESmfLoss::FirstTrackChannelEvent, kNoticeLossFirstTrackChannelOne, kNoticeLossFirstTrackChannelMany);
  add(ESmfLoss::TrackBeyondSeventeenth, kNoticeLossTrackBeyondOne, kNoticeLossTrackBeyondMany);
  add(ESmfLoss::EventOfTrackBeyondSeventeenth, kNoticeLossEventOfTrackBeyondOne, kNoticeLossEventOfTrackBeyondMany);
  add(ESmfLoss::TempoClamped, kNoticeLossTempoClampedOne, kNoticeLossTempoClampedMany);
  add(ESmfLoss::MeterDropped, kNoticeLossMeterDroppedOne, kNoticeLossMeterDroppedMany);
  add(ESmfLoss::SysExCut, kNoticeLossSysExCutOne, kNoticeLossSysExCutMany);
  add(ESmfLoss::SysExDropped, kNoticeLossSysExDroppedOne, kNoticeLossSysExDroppedMany);
  add(ESmfLoss::EscapeEvent, kNoticeLossEscapeOne, kNoticeLossEscapeMany);
  add(ESmfLoss::FormatZeroLaterTrackEvent, kNoticeLossFormatZeroOne, kNoticeLossFormatZeroMany);
  if (nameCut) {
    lines.push_back(kNoticeLossName + fullName + kNoticeLossNameCut +
                    (nameOffset >= 0 ? kNoticeLossAtOffset + std::to_string(nameOffset) : std::string()));
  }
  AddFlaw(lines, readFlaws, ESmfReadFlaw::DamagedNoteOff, kNoticeFlawDamagedNoteOffOne, kNoticeFlawDamagedNoteOffMany);
  AddFlaw(lines, readFlaws, ESmfReadFlaw::RunningAfterMeta, kNoticeFlawRunningAfterMetaOne,
          kNoticeFlawRunningAfterMetaMany);
  AddFlaw(lines, readFlaws, ESmfReadFlaw::RunningAfterSysEx, kNoticeFlawRunningAfterSysExOne,
          kNoticeFlawRunningAfterSysExMany);
  AddFlaw(lines, readFlaws, ESmfReadFlaw::HeaderLength, kNoticeFlawHeaderLengthOne, kNoticeFlawHeaderLengthMany);
  return lines;
}
