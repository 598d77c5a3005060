#pragma once
// How big a song made from a MIDI file is, and the blocks it goes to the device as.

#include <cstdint>
#include <vector>

#include "CMessageBuffer.h"
#include "DataBlock.h"

class CSongData;

// Blocks of 128 bytes: each non-empty track rounded up, plus 6 for the song header; 0 when every
// track is empty. One block is also a tenth of a percent of the device's memory.
int32_t CountSongBlocks(const CSongData& song);

// Sets the program's header template to the song's tempo, time signature and name (the defaults
// 120.0, 4/4 and eight spaces where the song has none) and returns the 654 bytes to send.
CMessageBuffer PrepareSongHeader(const CSongData& song);

// Every block of the song in sending order: the 128-byte chunks of each non-empty track 0-19
// (track code = track, + 9 for tracks 16-19), then the header as six blocks with code 7F.
// songIndex is the device's song 0-19. There are CountSongBlocks(song) of them.
std::vector<CDataBlock> BuildSongSendBlocks(const CSongData& song, int songIndex);
