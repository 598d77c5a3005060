// Any bytes as a MIDI file: reading must stay inside the image and end. What parses and can be
// written is written back and read again, and must give the same events.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "SmfFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An exact-size copy, so any read past the end is caught.
  std::vector<uint8_t> image(data, data + size);
  CSmfFile file;
  file.LoadFromMemory(image.data(), image.size());
  if (!file.IsCompletelyParsed() || file.GetHeader().GetDivision() != 480) return 0;

  std::vector<uint8_t> written;
  file.GetHeader().SetTrackCount(static_cast<uint16_t>(file.GetTrackCount()));
  // Only times beyond what a delta can hold (scaled up from a tiny division) cannot be written.
  if (!file.WriteToMemory(written)) return 0;
  CSmfFile again;
  if (!again.LoadFromMemory(written.data(), written.size()) || !again.IsCompletelyParsed()) std::abort();
  if (again.GetTrackCount() != file.GetTrackCount()) std::abort();
  for (int32_t t = 0; t < file.GetTrackCount(); ++t) {
    const CSmfTrack& a = *file.GetTrack(t);
    const CSmfTrack& b = *again.GetTrack(t);
    if (a.GetCount() != b.GetCount()) std::abort();
    for (int32_t i = 0; i < a.GetCount(); ++i) {
      const CSmfEvent& x = *a.GetAt(i);
      const CSmfEvent& y = *b.GetAt(i);
      if (x.GetTime() != y.GetTime() || x.GetLength() != y.GetLength()) std::abort();
      for (int32_t k = 0; k < x.GetLength(); ++k) {
        if (x.GetBytes()[k] != y.GetBytes()[k]) std::abort();
      }
    }
  }
  return 0;
}
