/*
 * Creates and frees heap events for pointer lists; an event belongs to the list once Append
 * succeeds, and is deleted here otherwise.
 */
#include "AddEventAt.h"

#include "SmfEvent.h"

int AddEventAt(const uint8_t* bytes, int32_t length, int32_t time, CPtrBlock& list) {
  CSmfEvent* event = CSmfEvent::Make(0, time, 0, bytes, length);
  if (!event) return 0;
  if (!list.Append(event)) {
    delete event;
    return 0;
  }
  return 1;
}

void DeleteListEvents(CPtrBlock& list) {
  for (int32_t i = 0; i < list.GetCount(); ++i) delete static_cast<CSmfEvent*>(list.GetAt(i));
  list.Clear();
}
