/*
 * Builds a finished track from an event list, releasing everything when a step fails.
 */
#include "BuildSmfTrack.h"

#include "FrontEnd.h"
#include "MessageTexts.h"

namespace {

void DeleteListWithEvents(CPtrBlock* list) {
  if (!list) return;
  for (int32_t i = 0; i < list->GetCount(); ++i) delete static_cast<CSmfEvent*>(list->GetAt(i));
  delete list;
}

CSmfTrack* ReportNoMemory() {
  CurrentFrontEnd().ShowMessage(Tr(kMessageNotEnoughMemory));
  return nullptr;
}

}  // namespace

CSmfTrack* BuildSmfTrack(int16_t number, CPtrBlock* list) {
  CSmfTrack* track = CSmfTrack::Make(number);
  if (!track || !list) {
    // The track does not own the list yet, so both are released separately; deleting a null track
    // is harmless.
    delete track;
    DeleteListWithEvents(list);
    return ReportNoMemory();
  }
  track->AdoptEventList(list);
  const CSmfEvent* last = static_cast<const CSmfEvent*>(list->GetLast());
  // An empty list puts End of Track at time 0.
  const int32_t endTime = last ? last->GetTime() : 0;
  static constexpr uint8_t kEndOfTrack[] = {0xFF, 0x2F, 0x00};
  CSmfEvent* end = CSmfEvent::Make(0, endTime, 0, kEndOfTrack, sizeof kEndOfTrack);
  if (!end || !track->Append(end)) {
    delete end;
    delete track;
    return ReportNoMemory();
  }
  // Runs after the append, so End of Track is included.
  track->RecomputeDeltas(-1);
  track->RecomputeLength();
  return track;
}
