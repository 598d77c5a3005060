#pragma once
// A list of events picked from a track. The index owns its list, not the events: those belong to
// their tracks and must outlive the index's use.

#include <cstdint>

#include "PtrBlock.h"
#include "SmfEvent.h"

class CSmfEventIndex {
 public:
  CSmfEventIndex() = default;
  virtual ~CSmfEventIndex() = default;
  CSmfEventIndex(const CSmfEventIndex&) = delete;
  CSmfEventIndex& operator=(const CSmfEventIndex&) = delete;

  virtual void Destroy() { events_.Destroy(); }
  virtual void Clear() { events_.Clear(); }
  virtual CSmfEvent* GetAt(int32_t index) const { return static_cast<CSmfEvent*>(events_.GetAt(index)); }

  const CPtrBlock* GetEventList() const { return &events_; }
  int32_t GetCount() const { return events_.GetCount(); }

 protected:
  CPtrBlock events_;
};
