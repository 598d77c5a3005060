#pragma once

#include <cstdint>

#include "NoteOffList.h"
#include "PtrBlock.h"

// Makes the SMF events of one track entry (a note, parameter, tempo, System Exclusive or channel
// message) at `time`: note-offs go into `noteOffs` at their place by time, everything else is
// appended to `events` in order. Channel statuses carry `channel`; a channel above 15 (the tempo
// track) cannot form a status, so channel messages are dropped there, as is an entry whose MIDI
// data bytes are not 7-bit (damaged data would make the rest of the file unreadable). 0 when memory
// runs out, with nothing of this entry left in either list.
int EmitTrackEvent(const uint8_t* entry, int32_t length, int32_t time, CPtrBlock& events,
                   CNoteOffList& noteOffs, int channel);
