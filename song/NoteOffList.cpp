#include "NoteOffList.h"

#include <cstddef>
#include <new>

CNoteOffList::~CNoteOffList() {
  for (CSmfEvent* event : events_) delete event;
}

int CNoteOffList::Insert(CSmfEvent* noteOff) {
  // Gates are short next to a track's length, so the place is found fastest from the end.
  const int32_t time = noteOff->GetTime();
  size_t place = events_.size();
  while (place > 0 && events_[place - 1]->GetTime() > time) --place;
  try {
    events_.insert(events_.begin() + static_cast<std::ptrdiff_t>(place), noteOff);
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
