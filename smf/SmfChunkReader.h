#pragma once
// The walk over a file image that every store of its events shares: the header, then each track
// chunk the header announces in turn, skipping chunks of other kinds.

#include <cstddef>
#include <cstdint>
#include <functional>

#include "SmfHeader.h"
#include "SmfReadFlaws.h"
#include "SmfReadPosition.h"

// Reads track `number` at `position` (its chunk header still to come), with every time multiplied
// by `timeFactor`: 1 when it read without a flaw, 0 otherwise, -1 when there is no room for the
// track at all.
using SmfTrackReader = std::function<int(uint32_t number, CSmfReadPosition& position, double timeFactor)>;

// Reads the header of `image` into `header` and every track through `readTrack`. With a positive
// `newDivision`, the times are converted to it as the tracks are read (SMPTE divisions taken at
// 120 beats per minute) and the header says so. Flaws go to `flaws`. 1 when the header and every
// track it announces were read without a flaw; 0 otherwise, also when memory runs out (what was
// read stays).
int ReadSmfChunks(const uint8_t* image, size_t size, int newDivision, CSmfHeader& header, CSmfReadFlaws& flaws,
                  const SmfTrackReader& readTrack);

// Ticks of the division in one quarter note; SMPTE timing at 120 beats per minute.
double SmfTicksPerQuarter(int16_t division);
