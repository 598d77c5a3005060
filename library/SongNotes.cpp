/*
 * Turns a song's raw data blocks into what a piano roll and a library listing need: notes, parts,
 * tempos, meters, the name and totals for notes, bars and seconds. The blocks are gathered into a
 * song, converted in memory to a Standard MIDI File, and its first track is walked once, pairing
 * note-ons with note-offs. Meter and tempo changes are tidied only after that walk, and the totals
 * come last because they depend on the tidied lists and the final length.
 */
#include "SongNotes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "ConvertSongToSmf.h"
#include "DataBlock.h"
#include "Pack7.h"
#include "SmfFile.h"
#include "SongData.h"
#include "SongHeaderLayout.h"

namespace {

constexpr int kHeaderSlices = 6;

// Each meter runs until the next one or `end`, and a part-filled bar counts as a whole one. With
// 4/4 at 0, 3/4 at 3840 and an end of 5000, that is 2 bars plus 1160 of 1440 ticks, so 3. Ticks
// before the first meter are not counted.
int32_t BarsUpTo(const std::vector<CMeterChange>& meters, int32_t end) {
  if (end <= 0) return 0;
  int32_t bars = 0;
  for (size_t i = 0; i < meters.size(); ++i) {
    const int32_t from = meters[i].tick;
    const int32_t to = i + 1 < meters.size() ? std::min(meters[i + 1].tick, end) : end;
    if (to <= from) continue;
    const int32_t barTicks = std::max(1, 1920 * meters[i].numerator / std::max(1, meters[i].denominator));
    bars += (to - from + barTicks - 1) / barTicks;
  }
  return bars;
}

double SecondsUpTo(const std::vector<CTempoChange>& tempos, int32_t end) {
  double seconds = 0;
  for (size_t i = 0; i < tempos.size(); ++i) {
    const int32_t from = tempos[i].tick;
    const int32_t to = i + 1 < tempos.size() ? std::min(tempos[i + 1].tick, end) : end;
    if (to <= from) continue;
    // Tempo is in tenths of a beat per minute, at 480 ticks a beat: 960 ticks at 1200 give 960 *
    // 600 / (480 * 1200) = 1 second.
    seconds += (to - from) * 600.0 / (480.0 * std::max(1, tempos[i].tenths));
  }
  return seconds;
}

constexpr int kDefaultDrumPart = 9;  // part 10
constexpr uint8_t kPartModeDrumSetup1 = 2;
constexpr uint8_t kPartModeDrumSetup2 = 3;

bool IsDrumPart(const CSongData& song, bool hasHeader, int part) {
  // Without a header block there are no part modes to read, so only the default drum part counts.
  if (!hasHeader) return part == kDefaultDrumPart;
  const uint8_t mode = song.Header()[SongHeader::kPartMode + static_cast<size_t>(part)];
  return mode == kPartModeDrumSetup1 || mode == kPartModeDrumSetup2;
}

}  // namespace

std::string DeviceSongName(const CItemBlocks& blocks) {
  std::string name;
  int headerBlocks = 0;
  for (const auto& block : blocks) {
    if (block.size() < kDataBlockChecksumOffset || block[8] != kSongHeaderTrackCode) continue;
    // Only the first of every six header blocks is unpacked for the name. A later group starts the
    // name afresh, so the last one wins.
    if (headerBlocks++ % kHeaderSlices != 0) continue;
    uint8_t data[kBlockDataSize];
    Unpack7(block.data() + kDataBlockPackedOffset, data);
    name.clear();
    for (size_t i = 0; i < SongHeader::kNameLength; ++i) {
      const uint8_t c = data[SongHeader::kName + i];
      if (c == 0) break;
      name += c < 0x80 ? static_cast<char>(c) : '#';
    }
  }
  return name;
}

bool DecodeSongNotes(const CItemBlocks& blocks, CSongNotes& notes) {
  notes = {};
  // Set before the conversion, so a song that fails to convert still has its name.
  notes.name = DeviceSongName(blocks);
  CSongData song;
  bool hasHeader = false;
  for (const auto& block : blocks) {
    song.AddBlock(block.data(), block.size());
    hasHeader |= block.size() > 8 && block[8] == kSongHeaderTrackCode;
  }
  std::vector<uint8_t> smf;
  if (!ConvertSongToSmf(song, 0, smf)) return false;
  CSmfFile file;
  if (!file.LoadFromMemory(smf.data(), smf.size()) || file.GetTrackCount() < 1) return false;
  const CSmfTrack* track = file.GetTrack(0);

  // Sounding notes by part and key: the start and velocity of the one that began last.
  std::array<std::array<std::vector<std::pair<int32_t, int>>, 128>, 16> sounding;
  std::array<CRollPart, 16> parts;
  for (int p = 0; p < 16; ++p) parts[static_cast<size_t>(p)].part = p;
  for (int32_t i = 0; i < track->GetCount(); ++i) {
    const CSmfEvent* event = track->GetAt(i);
    const int32_t time = event->GetTime();
    // Every event counts, not just notes, so the song can run on past its last note.
    notes.lengthTicks = std::max(notes.lengthTicks, time);
    const uint8_t kind = event->GetKind();
    const int channel = event->GetChannel();
    // A note-on with velocity 0 is a note-off and falls through to the next branch.
    if (kind == 0x90 && event->GetData2() > 0) {
      sounding[channel][event->GetData1() & 0x7F].emplace_back(time, event->GetData2());
    } else if (kind == 0x80 || kind == 0x90) {
      auto& open = sounding[channel][event->GetData1() & 0x7F];
      if (open.empty()) continue;
      // The note-off ends the note waiting longest on that key: starts at 0 and 100 with ends at
      // 150 and 200 give 0-150 and 100-200.
      notes.notes.push_back({channel, event->GetData1() & 0x7F, open.front().second, open.front().first, time});
      open.erase(open.begin());
    } else if (kind == 0xC0) {
      // Only the first program change of a channel is kept; later ones do not alter the part.
      if (parts[channel].program < 0) parts[channel].program = event->GetData1();
    } else if (event->GetMetaType() == 0x51 && kind == 0xFF) {
      const int32_t tenths = event->GetTempo();
      if (tenths > 0) notes.tempos.push_back({time, tenths});
    } else if (event->GetMetaType() == 0x58 && kind == 0xFF) {
      int32_t numerator = 4;
      uint32_t denominator = 4;
      if (event->GetTimeSignature(numerator, denominator))
        notes.meters.push_back({time, std::max(1, static_cast<int>(numerator)), static_cast<int>(denominator)});
    }
  }
  for (int channel = 0; channel < 16; ++channel) {
    for (int key = 0; key < 128; ++key) {
      // Notes never switched off last to the end of the song, and at least one tick.
      for (const auto& [start, velocity] : sounding[channel][key])
        notes.notes.push_back({channel, key, velocity, start, std::max(start + 1, notes.lengthTicks)});
    }
  }
  std::stable_sort(notes.notes.begin(), notes.notes.end(),
                   [](const CRollNote& a, const CRollNote& b) { return a.start < b.start; });
  for (const CRollNote& note : notes.notes) ++parts[static_cast<size_t>(note.part)].notes;
  for (CRollPart& part : parts) {
    if (part.notes == 0) continue;
    part.drums = IsDrumPart(song, hasHeader, part.part);
    notes.parts.push_back(part);
  }
  // Only the last change at one tick counts, and a song without any plays 4/4 at 120.
  auto lastAtEachTick = [](auto& changes) {
    // Compares neighbours only, so it relies on the changes being in time order. The earlier of
    // two is erased and the index stays put, which also handles three or more at one tick.
    for (size_t i = 0; i + 1 < changes.size();) {
      if (changes[i].tick == changes[i + 1].tick) {
        changes.erase(changes.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
  };
  lastAtEachTick(notes.meters);
  lastAtEachTick(notes.tempos);
  // The totals count from the first change, so an entry must stand at the start or the opening
  // stretch would be left out.
  if (notes.meters.empty() || notes.meters.front().tick > 0) notes.meters.insert(notes.meters.begin(), CMeterChange{});
  if (notes.tempos.empty() || notes.tempos.front().tick > 0) notes.tempos.insert(notes.tempos.begin(), CTempoChange{});

  notes.figures.notes = static_cast<int32_t>(notes.notes.size());
  notes.figures.bars = BarsUpTo(notes.meters, notes.lengthTicks);
  notes.figures.seconds = SecondsUpTo(notes.tempos, notes.lengthTicks);
  return true;
}
