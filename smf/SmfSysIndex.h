#pragma once
// The System Exclusive and meta events of one track, with counts per meta type.

#include <cstdint>

#include "SmfEventIndex.h"
#include "SmfTrack.h"

class CSmfSysIndex : public CSmfEventIndex {
 public:
  static constexpr int kMetaTypes = 128;

  void Destroy() override;
  void Clear() override;
  // Takes every 0xF0 event and every meta event but End of Track, in track order. Meta types
  // 0x80 and above are listed but not counted. 0 when memory runs out.
  int Build(const CSmfTrack* track);

  int32_t GetSysExCount() const { return sysExCount_; }
  // Type -1 gives the sum over all types.
  int32_t GetMetaCount(int type) const;

 private:
  int32_t sysExCount_ = 0;
  int32_t metaCounts_[kMetaTypes] = {};
};
