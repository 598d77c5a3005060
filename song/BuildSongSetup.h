#pragma once

#include <cstdint>

#include "PtrBlock.h"
#include "SongData.h"

// The song's start events: tempo, time signature and name from the song header, and with
// addHeader the voice data header before the song. `shift` is how many ticks the song's own
// events must move later (0 without the voice data header): the first bar line after the set-up.
// 0 when memory runs out, with `output` empty.
int BuildSongSetup(const CSongHeader& header, const CPtrBlock& tempoList, const CPtrBlock& meterList,
                   CPtrBlock& output, int addHeader, int32_t& shift, const CSongData& song);
