/*
 * Turns a MIDI file image into tracks and indexes, and writes the tracks back out. Reading runs
 * from Load through ReadFrom, ReadImage and ParseConverting to ReadSmfChunks, which walks the
 * chunks and hands each track to a callback; the indexes are built last, from the finished tracks.
 * The chunk walk takes the header, the flaws and the callback as arguments, so it knows nothing of
 * how tracks are stored. Both kinds of output meet in one WriteTo, which sends the header and then
 * the tracks in list order.
 */
#include "SmfFile.h"

#include <cmath>
#include <limits>

#include "HeapBlock.h"
#include "SmfChunkReader.h"
#include "SmfEventSlabs.h"

void CSmfFile::ClearIndexes() {
  sysIndex_.Clear();
  for (auto& index : channelIndexes_) index.Clear();
}

// ParseConverting starts here, so each parse begins empty. keepOffsets_ is left alone: it is a
// setting for the read that follows, not part of the contents.
void CSmfFile::Destroy() {
  completelyParsed_ = false;
  readFlaws_.Clear();
  trackOffsets_.clear();
  eventOffsets_.clear();
  ClearIndexes();
  for (int32_t i = 0; i < tracks_.GetCount(); ++i) delete GetTrack(i);
  tracks_.Clear();
  header_.Reset();
}

// The indexes are emptied too, so that they do not go on describing deleted events.
void CSmfFile::DeleteAllEvents() {
  for (int32_t i = 0; i < tracks_.GetCount(); ++i) GetTrack(i)->DeleteEvents();
  ClearIndexes();
}

// Stops at the first failed write; what went out before it stays in the output.
int CSmfFile::WriteTo(CSmfOutput& output) {
  if (!header_.Write(output)) return 0;
  for (int32_t i = 0; i < tracks_.GetCount(); ++i) {
    if (!GetTrack(i)->Write(output)) return 0;
  }
  return 1;
}

int CSmfFile::WriteTo(CPlatformFile& file) {
  CSmfFileOutput output(file);
  return WriteTo(output);
}

int CSmfFile::WriteToMemory(std::vector<uint8_t>& bytes) {
  CSmfMemoryOutput output(bytes);
  return WriteTo(output);
}

int CSmfFile::Save(const std::string& path) {
  CAtomicFileWriter writer(path);
  if (!writer.Open()) return 0;
  if (!WriteTo(writer.File())) return 0;  // the writer removes the partial file
  return writer.Commit();
}

int CSmfFile::Load(const std::string& path) {
  CPlatformFile file;
  if (!file.OpenForReading(path)) return 0;
  const int result = ReadFrom(file);
  file.Close();
  return result;
}

int CSmfFile::ReadFrom(CPlatformFile& file) {
  const int64_t size = file.Size();
  if (size <= 0) return 0;
  CHeapBlock image;
  if (!image.Allocate(static_cast<size_t>(size))) return 0;
  // A short read counts as a failure. Up to this point nothing in the object has changed, so the
  // earlier contents survive a return of 0.
  if (!file.Seek(0) || file.Read(image.Data(), image.Size()) != image.Size()) return 0;
  ReadImage(image.Data(), image.Size());
  // The events hold copies of their bytes: the image goes before the indexes take their room.
  image.Release();
  IndexWhatWasRead();
  return 1;
}

int CSmfFile::LoadFromMemory(const uint8_t* image, size_t size) {
  if (!image || size == 0) return 0;
  ReadImage(image, size);
  IndexWhatWasRead();
  return 1;
}

void CSmfFile::ReadImage(const uint8_t* image, size_t size) {
  ParseConverting(image, size, kStandardDivision);
  // Times are normally converted during the parse, leaving 480 in the header. The division differs
  // here only if it was unusable, which ConvertDivision refuses, or if the header failed after its
  // division was read, when there are no tracks to scale.
  if (header_.GetDivision() != kStandardDivision) ConvertDivision(kStandardDivision);
}

// The system index is built from track 0, so at least one track must exist. If it fails the
// channel indexes stay empty, and the load still reports 1.
void CSmfFile::IndexWhatWasRead() {
  // What could be read is indexed, flaws or not: an import keeps whatever the file still holds.
  if (GetTrackCount() > 0 && BuildSysIndex()) BuildChannelIndexes();
}

// A new division of 0 turns conversion off: times stay in the file's own ticks.
int CSmfFile::Parse(const uint8_t* image, size_t size) { return ParseConverting(image, size, 0); }

int CSmfFile::ParseConverting(const uint8_t* image, size_t size, int newDivision) {
  Destroy();
  // One set of blocks for every track's events: a file of thousands of tiny tracks would
  // otherwise take a block for each.
  CSmfEventSlabs slabs;
  // Returns -1 when no track could be added, which ends the whole read. The track is appended
  // before it is read, so whatever it takes from a damaged chunk stays in the file.
  auto readTrack = [&](uint32_t number, CSmfReadPosition& position, double timeFactor) {
    CSmfTrack* track = CSmfTrack::Make(static_cast<int16_t>(number));
    if (!track) return -1;
    if (!tracks_.Append(track)) {
      delete track;
      return -1;
    }
    std::vector<uint32_t>* offsets = nullptr;
    if (keepOffsets_) {
      // Noted before Read moves the position past the chunk. The pointer to the new offset list
      // serves this one Read only, since the next emplace_back may move the lists.
      trackOffsets_.push_back(static_cast<uint32_t>(position.Offset(position.at)));
      offsets = &eventOffsets_.emplace_back();
    }
    return track->Read(position, timeFactor, &slabs, &readFlaws_, offsets);
  };
  completelyParsed_ = ReadSmfChunks(image, size, newDivision, header_, readFlaws_, readTrack) == 1;
  return completelyParsed_ ? 1 : 0;
}

namespace {

int64_t FlawCount(const CSmfReadFlaws& flaws) {
  int64_t count = 0;
  for (size_t kind = 0; kind < CSmfReadFlaws::kKinds; ++kind) count += flaws.Count(static_cast<ESmfReadFlaw>(kind));
  return count;
}

}  // namespace

double SmfTicksPerQuarter(int16_t division) {
  if (division > 0) return division;
  if (division == 0) return 0;
  // The high byte is the negated frame rate, the low byte the ticks per frame. At 120 beats a
  // minute a quarter note lasts half a second, hence the division by 2: 0xE728 is 25 frames of 40
  // ticks, giving 500. A rate of 29 stands for 29.97.
  const int framesPerSecond = -static_cast<int8_t>(static_cast<uint16_t>(division) >> 8);
  const int ticksPerFrame = static_cast<uint16_t>(division) & 0xFF;
  const double frames = framesPerSecond == 29 ? 29.97 : framesPerSecond;
  return frames * ticksPerFrame / 2.0;
}

int ReadSmfChunks(const uint8_t* image, size_t size, int newDivision, CSmfHeader& header, CSmfReadFlaws& flaws,
                  const SmfTrackReader& readTrack) {
  if (!image) return 0;
  CSmfReadPosition position{image, image + size, image};
  if (!header.Read(position)) return 0;
  if (header.LengthReadAsSix()) flaws.Add(ESmfReadFlaw::HeaderLength, 4);  // where its length field is
  double timeFactor = 1.0;
  if (newDivision > 0 && newDivision <= std::numeric_limits<int16_t>::max() &&
      header.GetDivision() != newDivision) {
    // As ConvertDivision would afterwards: an unusable old division is left for it to refuse.
    const double oldTicks = SmfTicksPerQuarter(header.GetDivision());
    if (oldTicks > 0) {
      // From 96 to 480 the factor is 5. The header changes now because the tracks will store times
      // already scaled.
      timeFactor = newDivision / oldTicks;
      header.SetDivision(static_cast<int16_t>(newDivision));
    }
  }
  bool complete = true;
  for (uint32_t i = 0; i < header.GetTrackCount(); ++i) {
    // Chunks of kinds we do not know are skipped, as the file format asks of readers.
    while (position.Has(kChunkHeaderSize)) {
      // Looks ahead on a copy, so the position still stands at the chunk's header when a track is
      // found. An unknown chunk that claims more bytes than remain also ends the loop and goes to
      // the track reader.
      CSmfReadPosition peek = position;
      const uint32_t id = peek.TakeBigEndian32();
      const uint32_t length = peek.TakeBigEndian32();
      if (id == kTrackChunkId || !peek.Has(length)) break;
      position.at = peek.at + length;
    }
    if (!position.Has(kChunkHeaderSize)) {
      // The file ends before a track it announced. After a track cut short by the file's end
      // that is the cut, said already; otherwise the chunks are not there.
      if (flaws.Count(ESmfReadFlaw::CutShort) == 0) {
        // One flaw for each absent track, all at the same offset: with 5 announced and 3 read, two
        // are added.
        for (uint32_t missing = i; missing < header.GetTrackCount(); ++missing)
          flaws.Add(ESmfReadFlaw::TrackMissing, position.Offset(position.at));
      }
      return 0;
    }
    // Taken before the read so that a result of 0 can be told apart: a higher count afterwards
    // means a damaged track, and reading goes on with the next; an unchanged count means memory
    // ran out, and reading stops.
    const int64_t flawsBefore = FlawCount(flaws);
    const int read = readTrack(i, position, timeFactor);
    if (read < 0) return 0;
    if (read == 0) {
      complete = false;
      if (FlawCount(flaws) == flawsBefore) return 0;  // no memory for an event
    }
  }
  return complete ? 1 : 0;
}

int64_t CSmfFile::FileOffsetOfTrack(int32_t track) const {
  return track >= 0 && static_cast<size_t>(track) < trackOffsets_.size() ? trackOffsets_[static_cast<size_t>(track)] : -1;
}

int64_t CSmfFile::FileOffsetOfEventAt(int32_t track, int32_t index) const {
  if (track < 0 || static_cast<size_t>(track) >= eventOffsets_.size() || index < 0) return -1;
  const std::vector<uint32_t>& offsets = eventOffsets_[static_cast<size_t>(track)];
  return static_cast<size_t>(index) < offsets.size() ? offsets[static_cast<size_t>(index)] : -1;
}

int64_t CSmfFile::FileOffsetOf(const CSmfEvent& event) const {
  const int32_t t = event.GetTrack();
  const CSmfTrack* track = GetTrack(t);
  if (!track || static_cast<size_t>(t) >= eventOffsets_.size()) return -1;
  const std::vector<uint32_t>& offsets = eventOffsets_[static_cast<size_t>(t)];
  // The list is in time order: the event is among those of its time.
  int32_t low = 0, high = track->GetCount();
  // Finds the first event not earlier than the one sought. With times 0, 10, 10, 20 and a time of
  // 10, low ends at 1, and the scan below compares addresses at 1 and 2. Offsets go by list
  // position, so they fit only while the list stands as it was read.
  while (low < high) {
    const int32_t middle = low + (high - low) / 2;
    if (track->GetAt(middle)->GetTime() < event.GetTime()) low = middle + 1;
    else high = middle;
  }
  for (int32_t i = low; i < track->GetCount() && track->GetAt(i)->GetTime() == event.GetTime(); ++i) {
    if (track->GetAt(i) == &event && static_cast<size_t>(i) < offsets.size()) return offsets[static_cast<size_t>(i)];
  }
  return -1;
}

int CSmfFile::ConvertDivision(int newDivision) {
  const double oldTicks = SmfTicksPerQuarter(header_.GetDivision());
  // The upper limit is 32767, because the header keeps the division as a signed 16-bit number.
  if (oldTicks <= 0 || newDivision <= 0 || newDivision > std::numeric_limits<int16_t>::max()) return 0;
  const double factor = newDivision / oldTicks;
  header_.SetDivision(static_cast<int16_t>(newDivision));
  for (int32_t t = 0; t < tracks_.GetCount(); ++t) GetTrack(t)->ScaleTimes(factor);
  return 1;
}

int CSmfFile::BuildSysIndex() { return sysIndex_.Build(GetTrack(0)); }

int CSmfFile::BuildChannelIndexes() {
  if (header_.GetFormat() == 0) return BuildFormatZeroChannelIndexes();
  for (int channel = 0; channel < kChannels; ++channel) {
    if (!BuildChannelIndex(channel)) return 0;
  }
  return 1;
}

int CSmfFile::BuildFormatZeroChannelIndexes() {
  // Each channel's source track as BuildChannelIndex picks it; channels sharing a track (all of
  // them, in the usual single-track file) are indexed in one pass over it.
  CSmfTrack* source[kChannels] = {};
  for (int channel = 0; channel < kChannels; ++channel) {
    channelIndexes_[channel].Clear();
    // The first track that uses the channel wins; a channel no track uses keeps its emptied index.
    for (int32_t t = 0; t < tracks_.GetCount() && !source[channel]; ++t) {
      if (GetTrack(t)->UsesChannel(channel)) source[channel] = GetTrack(t);
    }
  }
  for (int channel = 0; channel < kChannels; ++channel) {
    CSmfTrack* track = source[channel];
    if (!track) continue;
    CSmfChannelIndex* byChannel[kChannels] = {};
    // Gathers the channels that share this track and clears their source, so the outer loop passes
    // over them later. If one track carries channels 0 and 9, the pass for 0 fills both indexes
    // and 9 is skipped.
    for (int other = channel; other < kChannels; ++other) {
      if (source[other] != track) continue;
      byChannel[other] = &channelIndexes_[other];
      source[other] = nullptr;
    }
    if (!CSmfChannelIndex::BuildEachChannel(byChannel, track)) return 0;
  }
  return 1;
}

int CSmfFile::BuildChannelIndex(int channel) {
  if (channel < 0 || channel >= kChannels) return 0;
  CSmfChannelIndex& index = channelIndexes_[channel];
  if (header_.GetFormat() != 0) {
    // Outside format 0 a channel's events are looked for one track further on, channel 9 in track
    // 10, as track 0 feeds the system index. A missing track gives an empty index and counts as
    // success.
    CSmfTrack* track = GetTrack(channel + 1);
    if (!track) {
      index.Clear();
      return 1;
    }
    return index.Build(channel, track, true);
  }
  // Must pick the same track as BuildFormatZeroChannelIndexes, or rebuilding a single channel
  // would give a different index from building them all.
  for (int32_t t = 0; t < tracks_.GetCount(); ++t) {
    CSmfTrack* track = GetTrack(t);
    if (track->UsesChannel(channel)) return index.Build(channel, track, false);
  }
  index.Clear();
  return 1;
}
