#pragma once
// The notes a song should carry, read from a MIDI file by this program's own reader: every
// note-on that gets a note-off, by device track, time, key and velocity.

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "NotePartners.h"
#include "SmfFile.h"

using Note = std::tuple<int, int32_t, int, int>;  // track, time, key, velocity

inline std::vector<Note> EndedNotes(const CSmfFile& file) {
  std::vector<Note> notes;
  for (int channel = 0; channel < CSmfFile::kChannels; ++channel) {
    const CPtrBlock& list = *file.GetChannelIndex(channel)->GetEventList();
    const std::vector<int32_t> partners = FindNotePartners(list);
    for (int32_t i = 0; i < list.GetCount(); ++i) {
      if (partners[i] < 0) continue;
      const auto& on = *static_cast<const CSmfEvent*>(list.GetAt(i));
      notes.emplace_back(channel, on.GetTime(), on.GetData1(), on.GetData2());
    }
  }
  std::sort(notes.begin(), notes.end());
  return notes;
}
