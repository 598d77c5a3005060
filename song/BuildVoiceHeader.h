#pragma once

#include <cstdint>

#include "PtrBlock.h"
#include "SongData.h"

// The voice data header: resets the tone generator, then sends the song's master, effect, part
// and drum settings that differ from the tone generator's defaults, a few ticks apart, for the
// parts whose tracks hold data. `endTime` is the tick of the last message. 0 when memory runs
// out (the events made so far stay in `list` for the caller to delete).
int BuildVoiceHeader(const CSongHeader& header, CPtrBlock& list, int32_t& endTime, const CSongData& song);
