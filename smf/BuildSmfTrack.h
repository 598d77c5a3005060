#pragma once

#include <cstdint>

#include "PtrBlock.h"
#include "SmfTrack.h"

// Makes a track that takes over `list` (allocated with new; the track deletes it and its events)
// and ends it with End of Track at the time of its last event. Deltas and length are computed.
// Null when memory runs out; the list and its events are released then too.
CSmfTrack* BuildSmfTrack(int16_t number, CPtrBlock* list);
