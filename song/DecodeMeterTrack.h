#pragma once

#include <cstdint>

#include "PtrBlock.h"

// Decodes the meter track: a time signature event for every meter change, at the tick the
// measures before it reach. 0 when memory runs out, with `output` empty.
int DecodeMeterTrack(const uint8_t* stream, int32_t length, CPtrBlock& output);
