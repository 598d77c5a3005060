#pragma once
// A song small enough to know every pixel of its picture: part 1 plays C4 (key 60) for the first
// two beats, part 2 plays G4 (key 67) for the last two, one 4/4 bar at 120 beats a minute.

#include <string>
#include <vector>

#include "BulkFileLayout.h"
#include "SmfEncoder.h"
#include "SmfTestData.h"
#include "SongBulkFile.h"
#include "SongData.h"
#include "TempFolder.h"

inline Bytes TinySongSmf() {
  return MakeSmf(0, 480,
                 {{{0, {0xFF, 0x03, 0x04, 'T', 'I', 'N', 'Y'}},
                   {0, {0xC0, 0x00}},
                   {0, {0xC1, 0x18}},
                   {0, {0x90, 60, 100}},
                   {960, {0x80, 60, 0}},
                   {960, {0x91, 67, 90}},
                   {1920, {0x81, 67, 0}}}});
}

// The tiny song as song `songIndex` (0-19) of a bulk file.
inline std::vector<uint8_t> TinySongBulkFile(const CTempFolder& folder, int songIndex = 0) {
  const std::string midi = folder.Write("tiny.mid", TinySongSmf());
  CSongData song;
  if (EncodeSmfFile(midi, song) != ConversionResult::Done) return {};
  return BuildSongBulkFile(song, songIndex);
}
