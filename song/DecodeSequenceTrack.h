#pragma once

#include <cstdint>

#include "PtrBlock.h"

// Decodes a sequence track stream (tracks 0-15, or the tempo track with channel 18) into SMF
// events (track 0, delta 0, absolute times); note-offs stand after everything else the track
// makes at their tick. 0 when memory runs out, with `output` empty.
int DecodeSequenceTrack(const uint8_t* stream, int32_t length, CPtrBlock& output, int channel);
