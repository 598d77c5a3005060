/*
 * Counts what an import leaves out, by kind, and turns the counts into notice lines with file
 * offsets. Losses come in through Add or AddAt while the encoder runs, each raising a count and,
 * where its place is known, adding to that kind's bounded offset list. PlaceLosses then sorts and
 * trims those lists, so it belongs after the last loss and before Lines. Counts and offsets are
 * kept apart, so a count can exceed the offsets listed for it.
 */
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
    // Leaves the switch for the return below, which gives every path a reference to return.
    case ESmfLoss::FormatZeroLaterTrackEvent: break;
  }
  return formatZeroLaterTrackEvents;
}

void CSmfImportReport::Add(ESmfLoss kind, int64_t offset) {
  // A negative offset must not reach the cast below: -1 would become the largest uint64 and be
  // listed as a place in the file.
  if (offset < 0) {
    ++CountOf(kind);
    return;
  }
  AddAt(kind, static_cast<uint64_t>(offset));
}

void CSmfImportReport::AddAt(ESmfLoss kind, uint64_t offset) {
  ++CountOf(kind);
  // The enumerator's value is the index, 0 to 10 for the 11 kinds, so a new kind needs kLossKinds
  // raised as well as a case in CountOf.
  std::vector<uint64_t>& offsets = lossOffsets[static_cast<size_t>(kind)];
  if (offsets.size() < kOffsetsGathered) offsets.push_back(offset);
}

void CSmfImportReport::PlaceLosses() {
  for (std::vector<uint64_t>& offsets : lossOffsets) {
    // Sorting comes first because unique drops only neighbouring duplicates, and the cut below
    // must keep the lowest offsets. The count stays as it was: losses at 40, 23 and 40 leave 23
    // and 40 with a count of 3.
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    if (offsets.size() > CSmfReadFlaws::kOffsetsKept) offsets.resize(CSmfReadFlaws::kOffsetsKept);
  }
}

namespace {

// "3 tempo values clamped at offset 23", "... at offsets 23, 31", "... at offsets 1, 2, ... 8 and 4 more".
std::string WithOffsets(const std::string& loss, int64_t count, const std::vector<uint64_t>& offsets) {
  if (offsets.empty()) return loss;
  const size_t shown = std::min(offsets.size(), CSmfReadFlaws::kOffsetsKept);
  std::string list;
  for (size_t i = 0; i < shown; ++i) list += (i ? Tr(kTextListSeparator) : "") + std::to_string(offsets[i]);
  // Covers losses without a known offset, repeated offsets and those trimmed away: 12 losses with
  // 8 offsets shown give 4 more.
  const int64_t more = count - static_cast<int64_t>(shown);
  const char* text = shown == 1 ? (more > 0 ? kNoticeLossAtOffsetAndMore : kNoticeLossAtOffset)
                                : (more > 0 ? kNoticeLossAtOffsetsAndMore : kNoticeLossAtOffsets);
  return Format(text, {{"loss", loss}, {"offset", list}, {"offsets", list}, {"more", more}});
}

void AddFlaw(std::vector<std::string>& lines, const CSmfReadFlaws& flaws, ESmfReadFlaw kind, const PluralText& text) {
  const int64_t count = flaws.Count(kind);
  // A kind that did not occur gets no line.
  if (count == 0) return;
  lines.push_back(WithOffsets(Format(text, {{"count", count}}), count, flaws.Offsets(kind)));
}

}  // namespace

std::vector<std::string> CSmfImportReport::Lines() const {
  std::vector<std::string> lines;
  // Does for the encoder's losses what AddFlaw does for the reader's flaws. The calls below fix
  // the order of the lines, and a kind without a call is counted but not reported.
  auto add = [&](ESmfLoss kind, const PluralText& text) {
    const int32_t count = CountOf(kind);
    if (count > 0)
      lines.push_back(WithOffsets(Format(text, {{"count", count}}), count, lossOffsets[static_cast<size_t>(kind)]));
  };
  AddFlaw(lines, readFlaws, ESmfReadFlaw::StrayByte, kNoticeLossStrayByte);
  AddFlaw(lines, readFlaws, ESmfReadFlaw::BadDataByte, kNoticeLossBadDataByte);
  AddFlaw(lines, readFlaws, ESmfReadFlaw::LongNumber, kNoticeLossLongNumber);
  AddFlaw(lines, readFlaws, ESmfReadFlaw::Unreadable, kNoticeLossUnreadable);
  AddFlaw(lines, readFlaws, ESmfReadFlaw::CutShort, kNoticeLossCutShort);
  AddFlaw(lines, readFlaws, ESmfReadFlaw::CutByStatus, kNoticeLossCutByStatus);
  AddFlaw(lines, readFlaws, ESmfReadFlaw::Resync, kNoticeLossResync);
  AddFlaw(lines, readFlaws, ESmfReadFlaw::TrackMissing, kNoticeLossTrackMissing);
  add(ESmfLoss::NoteOnWithoutNoteOff, kNoticeLossNoNoteOff);
  add(ESmfLoss::NotStored, kNoticeLossNotStored);
  add(ESmfLoss::FirstTrackChannelEvent, kNoticeLossFirstTrackChannel);
  add(ESmfLoss::TrackBeyondSeventeenth, kNoticeLossTrackBeyond);
  add(ESmfLoss::EventOfTrackBeyondSeventeenth, kNoticeLossEventOfTrackBeyond);
  add(ESmfLoss::TempoClamped, kNoticeLossTempoClamped);
  add(ESmfLoss::MeterDropped, kNoticeLossMeterDropped);
  add(ESmfLoss::SysExCut, kNoticeLossSysExCut);
  add(ESmfLoss::SysExDropped, kNoticeLossSysExDropped);
  add(ESmfLoss::EscapeEvent, kNoticeLossEscape);
  add(ESmfLoss::FormatZeroLaterTrackEvent, kNoticeLossFormatZero);
  // A cut name has a flag instead of a count, so it is added by hand, without a place when its
  // offset is -1.
  if (nameCut) {
    const std::string cut = Format(kNoticeLossNameCut, {{"name", fullName}});
    lines.push_back(nameOffset >= 0 ? Format(kNoticeLossAtOffset, {{"loss", cut}, {"offset", nameOffset}}) : cut);
  }
  AddFlaw(lines, readFlaws, ESmfReadFlaw::DamagedNoteOff, kNoticeFlawDamagedNoteOff);
  AddFlaw(lines, readFlaws, ESmfReadFlaw::RunningAfterMeta, kNoticeFlawRunningAfterMeta);
  AddFlaw(lines, readFlaws, ESmfReadFlaw::RunningAfterSysEx, kNoticeFlawRunningAfterSysEx);
  AddFlaw(lines, readFlaws, ESmfReadFlaw::HeaderLength, kNoticeFlawHeaderLength);
  return lines;
}
