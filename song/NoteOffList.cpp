/*
 * Keeps a track's pending note-offs sorted by time and owns them until they are merged with the
 * track's other events. Ownership changes hands only when a step succeeds completely, so after a
 * failure each event still has exactly one owner.
 */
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

int CNoteOffList::MergeAfter(CPtrBlock& events, CPtrBlock& output) {
  // Drops pointers without deleting events, so the output must not own any when this is called.
  output.Clear();
  const int32_t count = events.GetCount();
  int32_t next = 0;
  size_t nextOff = 0;
  while (next < count || nextOff < events_.size()) {
    auto* event = next < count ? static_cast<CSmfEvent*>(events.GetAt(next)) : nullptr;
    // With both at tick 480 the event goes first; the note-off follows once no event at 480
    // remains.
    const bool takeEvent = event && (nextOff == events_.size() || event->GetTime() <= events_[nextOff]->GetTime());
    if (!output.Append(takeEvent ? event : events_[nextOff])) {
      output.Clear();
      return 0;
    }
    if (takeEvent) {
      ++next;
    } else {
      ++nextOff;
    }
  }
  // The output owns the events now; forgetting them here prevents a second delete.
  events.Clear();
  events_.clear();
  return 1;
}
