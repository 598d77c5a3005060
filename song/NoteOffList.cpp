#include "NoteOffList.h"

#include <algorithm>
#include <new>

CNoteOffList::~CNoteOffList() {
  for (CSmfEvent* event : events_) delete event;
}

int CNoteOffList::Insert(CSmfEvent* noteOff) {
  const int32_t time = noteOff->GetTime();
  auto place = std::upper_bound(events_.begin(), events_.end(), time,
                                [](int32_t t, const CSmfEvent* event) { return t < event->GetTime(); });
  try {
    events_.insert(place, noteOff);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

int CNoteOffList::MoveTo(CPtrBlock& list) {
  const int32_t before = list.GetCount();
  for (CSmfEvent* event : events_) {
    if (!list.Append(event)) {
      while (list.GetCount() > before) list.RemoveAt(list.GetCount() - 1);
      return 0;
    }
  }
  events_.clear();
  return 1;
}
