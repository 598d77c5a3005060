#include "SmfImportReport.h"

#include "MessageTexts.h"

namespace {

void Add(std::vector<std::string>& lines, int32_t count, const char* one, const char* many) {
  if (count == 1) lines.push_back(std::string("1 ") + one);
  if (count > 1) lines.push_back(std::to_string(count) + " " + many);
}

// " at offset 23", " at offsets 23, 31", " at offsets 1, 2, ... 8 and 4 more".
std::string Offsets(const CSmfReadFlaws& flaws, ESmfReadFlaw kind) {
  const std::vector<uint64_t>& offsets = flaws.Offsets(kind);
  std::string text = offsets.size() == 1 ? kNoticeLossAtOffset : kNoticeLossAtOffsets;
  for (size_t i = 0; i < offsets.size(); ++i) text += (i ? ", " : "") + std::to_string(offsets[i]);
  const int64_t more = flaws.Count(kind) - static_cast<int64_t>(offsets.size());
  if (more > 0) text += kNoticeLossAnd + std::to_string(more) + kNoticeLossMore;
  return text;
}

void AddFlaw(std::vector<std::string>& lines, const CSmfReadFlaws& flaws, ESmfReadFlaw kind, const char* one,
             const char* many) {
  const int64_t count = flaws.Count(kind);
  if (count == 0) return;
  lines.push_back((count == 1 ? std::string("1 ") + one : std::to_string(count) + " " + many) + Offsets(flaws, kind));
}

}  // namespace

std::vector<std::string> CSmfImportReport::Lines() const {
  std::vector<std::string> lines;
  AddFlaw(lines, readFlaws, ESmfReadFlaw::StrayByte, kNoticeLossStrayByteOne, kNoticeLossStrayByteMany);
  AddFlaw(lines, readFlaws, ESmfReadFlaw::BadDataByte, kNoticeLossBadDataByteOne, kNoticeLossBadDataByteMany);
  AddFlaw(lines, readFlaws, ESmfReadFlaw::LongNumber, kNoticeLossLongNumberOne, kNoticeLossLongNumberMany);
  AddFlaw(lines, readFlaws, ESmfReadFlaw::Unreadable, kNoticeLossUnreadableOne, kNoticeLossUnreadableMany);
  AddFlaw(lines, readFlaws, ESmfReadFlaw::CutShort, kNoticeLossCutShortOne, kNoticeLossCutShortMany);
  AddFlaw(lines, readFlaws, ESmfReadFlaw::CutByStatus, kNoticeLossCutByStatusOne, kNoticeLossCutByStatusMany);
  AddFlaw(lines, readFlaws, ESmfReadFlaw::Resync, kNoticeLossResyncOne, kNoticeLossResyncMany);
  AddFlaw(lines, readFlaws, ESmfReadFlaw::TrackMissing, kNoticeLossTrackMissingOne, kNoticeLossTrackMissingMany);
  Add(lines, noteOnsWithoutNoteOff, kNoticeLossNoNoteOffOne, kNoticeLossNoNoteOffMany);
  Add(lines, eventsNotStored, kNoticeLossNotStoredOne, kNoticeLossNotStoredMany);
  Add(lines, firstTrackChannelEvents, kNoticeLossFirstTrackChannelOne, kNoticeLossFirstTrackChannelMany);
  Add(lines, tracksBeyondSeventeenth, kNoticeLossTrackBeyondOne, kNoticeLossTrackBeyondMany);
  Add(lines, eventsOfTracksBeyondSeventeenth, kNoticeLossEventOfTrackBeyondOne, kNoticeLossEventOfTrackBeyondMany);
  Add(lines, tempoValuesClamped, kNoticeLossTempoClampedOne, kNoticeLossTempoClampedMany);
  Add(lines, timeSignaturesDropped, kNoticeLossMeterDroppedOne, kNoticeLossMeterDroppedMany);
  Add(lines, sysExCut, kNoticeLossSysExCutOne, kNoticeLossSysExCutMany);
  Add(lines, sysExDropped, kNoticeLossSysExDroppedOne, kNoticeLossSysExDroppedMany);
  Add(lines, escapeEventsLeftOut, kNoticeLossEscapeOne, kNoticeLossEscapeMany);
  Add(lines, formatZeroLaterTrackEvents, kNoticeLossFormatZeroOne, kNoticeLossFormatZeroMany);
  if (nameCut) lines.push_back(kNoticeLossName + fullName + kNoticeLossNameCut);
  AddFlaw(lines, readFlaws, ESmfReadFlaw::DamagedNoteOff, kNoticeFlawDamagedNoteOffOne, kNoticeFlawDamagedNoteOffMany);
  AddFlaw(lines, readFlaws, ESmfReadFlaw::RunningAfterMeta, kNoticeFlawRunningAfterMetaOne,
          kNoticeFlawRunningAfterMetaMany);
  AddFlaw(lines, readFlaws, ESmfReadFlaw::RunningAfterSysEx, kNoticeFlawRunningAfterSysExOne,
          kNoticeFlawRunningAfterSysExMany);
  AddFlaw(lines, readFlaws, ESmfReadFlaw::HeaderLength, kNoticeFlawHeaderLengthOne, kNoticeFlawHeaderLengthMany);
  return lines;
}
