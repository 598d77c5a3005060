#pragma once
// Small helpers over event lists that hold CSmfEvent pointers. The lists of the song decoder own
// their events until they are merged into the final track.

#include <cstdint>

#include "PtrBlock.h"

// Makes an event (track 0, delta 0, absolute time) and appends it; 0 when memory runs out, and
// then nothing is left behind.
int AddEventAt(const uint8_t* bytes, int32_t length, int32_t time, CPtrBlock& list);

// Deletes every event of the list and empties it.
void DeleteListEvents(CPtrBlock& list);
