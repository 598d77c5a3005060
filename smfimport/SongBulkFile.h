#pragma once
// A bulk file that holds one song made from a MIDI file, as the program's own "One Song" send
// reads it: the song's list entry, an empty pattern list and one record per block.

#include <cstdint>
#include <vector>

#include "DataBlock.h"

class CSongData;

// The file's bytes for `song` as device song songIndex (0-19): song list entry songIndex carries
// the name sent in the header and the size in blocks; every other list byte is zero; then each
// block of BuildSongSendBlocks in a zero-filled 208-byte record.
std::vector<uint8_t> BuildSongBulkFile(const CSongData& song, int songIndex);
