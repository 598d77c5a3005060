/*
 * Picks a track's System Exclusive and meta events in one pass and tallies them. Build starts from
 * an empty index and appends before it counts, so list and counts still agree when memory runs out
 * halfway.
 */
#include "SmfSysIndex.h"

#include <algorithm>
#include <iterator>
#include <numeric>

void CSmfSysIndex::Destroy() {
  Clear();
  CSmfEventIndex::Destroy();
}

void CSmfSysIndex::Clear() {
  CSmfEventIndex::Clear();
  sysExCount_ = 0;
  std::fill(std::begin(metaCounts_), std::end(metaCounts_), 0);
}

int CSmfSysIndex::Build(const CSmfTrack* track) {
  Clear();
  if (!track) return 1;
  const int32_t count = track->GetCount();
  for (int32_t i = 0; i < count; ++i) {
    CSmfEvent* event = track->GetAt(i);
    // Events with status 0xF7 match neither branch and stay out of the index.
    if (event->GetStatus() == 0xF0) {
      if (!events_.Append(event)) return 0;
      ++sysExCount_;
    } else if (event->GetStatus() == 0xFF && event->GetMetaType() != 0x2F) {
      if (!events_.Append(event)) return 0;
      if (event->GetMetaType() < kMetaTypes) ++metaCounts_[event->GetMetaType()];
    }
  }
  return 1;
}

int32_t CSmfSysIndex::GetMetaCount(int type) const {
  // Listed types from 0x80 up are missing from this sum.
  if (type == -1) return std::accumulate(std::begin(metaCounts_), std::end(metaCounts_), 0);
  if (type < 0 || type >= kMetaTypes) return 0;
  return metaCounts_[type];
}
