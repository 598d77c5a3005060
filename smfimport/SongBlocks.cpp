/*
 * Cuts a song into data blocks for sending: the tracks in order, then the header under its own
 * track code. CountSongBlocks gives the size to reserve and doubles as the test for an empty song,
 * which yields no blocks at all.
 */
#include "SongBlocks.h"

#include <algorithm>

#include "Pack7.h"
#include "SongData.h"
#include "SongHeaderTemplate.h"

namespace {

constexpr int32_t kHeaderBlocks = 6;
constexpr int32_t kChunk = static_cast<int32_t>(kBlockDataSize);

// Codes 16 to 24 are skipped: track 15 keeps 15, track 16 becomes 25 and track 19 becomes 28.
uint8_t TrackCode(int track) { return static_cast<uint8_t>(track < 16 ? track : track + 9); }

void AppendChunks(std::vector<CDataBlock>& blocks, int songIndex, uint8_t code, const uint8_t* data,
                  int32_t length) {
  // An empty track has length 0 and adds no block; the last block of a track carries just the
  // remainder.
  for (int32_t offset = 0; offset < length; offset += kChunk) {
    const int32_t count = std::min(kChunk, length - offset);
    blocks.push_back(BuildDataBlock(kAddressSong, static_cast<uint8_t>(songIndex), code,
                                    data + offset, static_cast<size_t>(count)));
  }
}

}  // namespace

// Rounds each track up: one byte past a full block costs another.
int32_t CountSongBlocks(const CSongData& song) {
  int32_t blocks = 0;
  for (int track = 0; track < kSongTrackCount; ++track)
    blocks += (song.TrackLength(track) + kChunk - 1) / kChunk;
  return blocks == 0 ? 0 : blocks + kHeaderBlocks;
}

CMessageBuffer PrepareSongHeader(const CSongData& song) {
  // A fresh template each time: it starts at 120.0, 4/4 and eight spaces, whatever was sent before.
  CSongHeaderTemplate header;
  // A zero field counts as unset and leaves the template's value in place.
  if (song.tempo != 0) header.SetHeaderTempo(song.tempo);
  if (song.numerator != 0) header.SetHeaderTimeSignature(song.numerator, song.denominator);
  if (song.name[0] != 0) header.SetHeaderName(song.name.data());
  return header.BuildSongHeader();
}

std::vector<CDataBlock> BuildSongSendBlocks(const CSongData& song, int songIndex) {
  std::vector<CDataBlock> blocks;
  const int32_t total = CountSongBlocks(song);
  if (total == 0) return blocks;  // nothing to send, not even a header
  blocks.reserve(static_cast<size_t>(total));
  for (int track = 0; track < kSongTrackCount; ++track)
    AppendChunks(blocks, songIndex, TrackCode(track), song.TrackData(track), song.TrackLength(track));
  const CMessageBuffer header = PrepareSongHeader(song);
  AppendChunks(blocks, songIndex, kSongHeaderTrackCode, header.Data(), header.Length());
  return blocks;
}
