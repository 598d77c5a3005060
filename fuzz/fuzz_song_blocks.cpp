// Received song blocks from a device that may send anything: stored block by block, then
// written as a MIDI file. The input is cut into messages at every F0, as the blocks stand in a
// bulk file's records.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ConvertSongToSmf.h"
#include "SmfFile.h"
#include "SongData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int addHeader = data[0] & 1;
  ++data;
  --size;

  CSongData song;
  size_t start = 0;
  for (size_t i = 1; i <= size; ++i) {
    if (i == size || data[i] == 0xF0) {
      if (!song.AddBlock(data + start, i - start)) return 0;
      start = i;
    }
  }

  std::vector<uint8_t> smf;
  if (ConvertSongToSmf(song, addHeader, smf) != ConversionResult::Done) return 0;
  // Whatever the blocks held, the file we write must be one we can read whole.
  CSmfFile file;
  if (!file.Parse(smf.data(), smf.size()) || !file.IsCompletelyParsed()) std::abort();
  return 0;
}
