/*
 * Loads a MIDI file into flat arrays instead of one object per event. LoadFromMemory walks the
 * chunks, and its track callback opens a track entry and has the track reader pass the events to
 * CSink, which appends a small fixed-size record for each. Bytes of events from status 0xF0 up go
 * to longBytes_, found through longEvents_ by an index in the record's three data bytes. A track
 * is a run of consecutive records, so tracks must be filled one after another. When offsets are
 * kept, offsetSteps_ runs parallel to events_.
 */
#include "SmfEventStore.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "HeapBlock.h"
#include "PlatformFile.h"
#include "ShortMessageLength.h"
#include "SmfChunk.h"
#include "SmfChunkReader.h"
#include "SmfEvent.h"
#include "SmfTrackReader.h"

int32_t CSmfEventView::LongLength() const { return static_cast<int32_t>(store_->longEvents_[LongIndex()].length); }

const uint8_t* CSmfEventView::LongBytes() const { return store_->longBytes_.data() + store_->longEvents_[LongIndex()].at; }

// The index is stored low byte first: 70000 is 0x011170, held as 70 11 01. It has a meaning only
// from status 0xF0 up; in channel messages these bytes are the message data.
size_t CSmfEventView::LongIndex() const {
  return event_->data[0] | (size_t{event_->data[1]} << 8) | (size_t{event_->data[2]} << 16);
}

bool CSmfEventView::Matches(int kind, int value) const {
  if (GetKind() != static_cast<uint8_t>(kind)) return false;
  if (value == -1) return true;
  switch (GetKind()) {
    case 0xB0:
      return GetData1() == value;
    case 0xFF:
      return GetMetaType() == value;
    default:
      return true;
  }
}

int CSmfEventView::GetTimeSignature(int32_t& numerator, uint32_t& denominator) const {
  if (event_->status != 0xFF) return 0;
  return SmfTimeSignatureOf(GetBytes(), GetLength(), numerator, denominator);
}

int32_t CSmfEventView::GetTempo() const {
  if (event_->status != 0xFF) return 0;
  return SmfTempoOf(GetBytes(), GetLength());
}

int32_t CSmfEventView::CopyData(uint8_t* destination, int32_t maximum) const {
  const int32_t count = std::clamp(maximum, 0, GetLength());
  if (count > 0) std::memcpy(destination, GetBytes(), static_cast<size_t>(count));
  return count;
}

int64_t CSmfEventView::FileOffset() const { return store_->FileOffsetOf(*event_); }

// Where the reader's events go: a record each, the long ones' bytes copied out of the image.
class CSmfEventStore::CSink final : public ISmfEventSink {
 public:
  explicit CSink(CSmfEventStore& store) : store_(store) {}

  bool Keep(int32_t time, const uint8_t* bytes, int32_t length, uint64_t offset) override {
    CSmfStoredEvent event{time, bytes[0], {0, 0, 0}};
    try {
      if (bytes[0] < 0xF0) {
        if (length > 1) event.data[0] = bytes[1];
        if (length > 2) event.data[1] = bytes[2];
      } else {
        const size_t index = store_.longEvents_.size();
        // The index has to fit the record's three bytes and the start of the bytes a 32-bit field;
        // past either limit the event is refused.
        if (index >= kLongEventLimit || store_.longBytes_.size() + static_cast<size_t>(length) > UINT32_MAX) return false;
        store_.longEvents_.push_back({static_cast<uint32_t>(store_.longBytes_.size()), static_cast<uint32_t>(length)});
        store_.longBytes_.insert(store_.longBytes_.end(), bytes, bytes + length);
        event.data[0] = static_cast<uint8_t>(index);
        event.data[1] = static_cast<uint8_t>(index >> 8);
        event.data[2] = static_cast<uint8_t>(index >> 16);
      }
      store_.events_.push_back(event);
    } catch (const std::bad_alloc&) {
      return false;
    }
    if (store_.keepOffsets_) {
      try {
        KeepOffset(static_cast<uint32_t>(offset));
      } catch (const std::bad_alloc&) {
        store_.events_.pop_back();  // an event without its offset would misplace every later one
        return false;
      }
    }
    return true;
  }
  // The store reserves for the whole file at once.
  void Expect(size_t) override {}

 private:
  static constexpr size_t kLongEventLimit = size_t{1} << 24;

  // Packs an offset into one byte where it can. With the last offset 1000, 1004 stores step 4,
  // while 2000 is 996 away and stores 0 plus an entry in farOffsets_. Every kOffsetMarkEvery-th
  // event gets a full mark, and its 0 only keeps the arrays parallel.
  void KeepOffset(uint32_t offset) {
    const size_t number = store_.events_.size() - 1;
    const uint32_t step = offset - store_.lastOffset_;
    store_.lastOffset_ = offset;
    if (number % kOffsetMarkEvery == 0) {
      store_.offsetMarks_.push_back(offset);
      store_.offsetSteps_.push_back(0);
    } else if (step > 0 && step <= 0xFF) {
      store_.offsetSteps_.push_back(static_cast<uint8_t>(step));
    } else {
      store_.offsetSteps_.push_back(0);
      store_.farOffsets_.emplace_back(static_cast<uint32_t>(number), offset);
    }
  }

  CSmfEventStore& store_;
};

void CSmfEventStore::Clear() {
  header_.Reset();
  completelyParsed_ = false;
  readFlaws_.Clear();
  tracks_.clear();
  events_.clear();
  longEvents_.clear();
  longBytes_.clear();
  offsetMarks_.clear();
  offsetSteps_.clear();
  farOffsets_.clear();
  lastOffset_ = 0;
}

int CSmfEventStore::Load(const std::string& path) {
  CPlatformFile file;
  if (!file.OpenForReading(path)) return 0;
  const int result = ReadFrom(file);
  file.Close();
  return result;
}

// Fails before Clear runs when the file is empty or cannot be read in full, so the earlier
// contents stay. The image may go at return because CSink copied the bytes it needs.
int CSmfEventStore::ReadFrom(CPlatformFile& file) {
  const int64_t size = file.Size();
  if (size <= 0) return 0;
  CHeapBlock image;
  if (!image.Allocate(static_cast<size_t>(size))) return 0;
  if (!file.Seek(0) || file.Read(image.Data(), image.Size()) != image.Size()) return 0;
  return LoadFromMemory(image.Data(), image.Size());
}

int CSmfEventStore::LoadFromMemory(const uint8_t* image, size_t size) {
  Clear();
  if (!image || size == 0) return 0;
  try {
    // Every event takes at least 2 bytes of the file: room for all of them at once, so the array
    // is never copied while it grows. Pages never written to cost nothing.
    events_.reserve(size / 2 + 1);
    if (keepOffsets_) {
      offsetSteps_.reserve(size / 2 + 1);
      offsetMarks_.reserve(size / 2 / kOffsetMarkEvery + 1);
    }
  } catch (const std::bad_alloc&) {
    // The arrays still grow as they go.
  }
  CSink sink(*this);
  auto readTrack = [&](uint32_t, CSmfReadPosition& position, double timeFactor) {
    // Taken before chunk.Read advances, so it is the offset of the chunk header, not of the first
    // event.
    const auto fileOffset = static_cast<uint32_t>(position.Offset(position.at));
    CSmfChunk chunk(kTrackChunkId, 0);
    if (!chunk.Read(position)) return 0;
    try {
      tracks_.push_back({static_cast<uint32_t>(events_.size()), 0, fileOffset, 0, static_cast<uint32_t>(longEvents_.size())});
    } catch (const std::bad_alloc&) {
      return -1;
    }
    CTrack& track = tracks_.back();
    const int read = ReadSmfTrackEvents(position, chunk.GetLength(), timeFactor, &readFlaws_, track.channelMask, sink);
    track.count = static_cast<uint32_t>(events_.size()) - track.first;
    if (trackHook_) trackHook_(GetTrackCount() - 1);
    return read;
  };
  // Flaws do not fail the load: it returns 1 with what was read, and completelyParsed_ tells
  // whether that is everything.
  completelyParsed_ = ReadSmfChunks(image, size, kStandardDivision, header_, readFlaws_, readTrack) == 1;
  return 1;
}

// Drops the last track's events but keeps its entry with a count of 0, so track numbers do not
// shift.
void CSmfEventStore::ForgetLastTrack() {
  if (tracks_.empty()) return;
  CTrack& track = tracks_.back();
  const size_t kept = track.first;
  if (keepOffsets_) {
    // The next event's step is taken from the last one kept.
    lastOffset_ = kept > 0 ? static_cast<uint32_t>(FileOffsetOf(events_[kept - 1])) : 0;
    offsetSteps_.resize(kept);
    // Rounds up: with a spacing of N, N kept events need 1 mark and N + 1 need 2.
    offsetMarks_.resize((kept + kOffsetMarkEvery - 1) / kOffsetMarkEvery);
    while (!farOffsets_.empty() && farOffsets_.back().first >= kept) farOffsets_.pop_back();
  }
  events_.resize(kept);
  // For a track without long events firstLong equals the size, and there is nothing to cut.
  // Otherwise the bytes go first, since their start is read from an entry that the second resize
  // removes.
  if (track.firstLong < longEvents_.size()) {
    longBytes_.resize(longEvents_[track.firstLong].at);
    longEvents_.resize(track.firstLong);
  }
  track.count = 0;
}

int32_t CSmfEventStore::GetEventCount(int32_t track) const {
  return track >= 0 && track < GetTrackCount() ? static_cast<int32_t>(tracks_[static_cast<size_t>(track)].count) : 0;
}

bool CSmfEventStore::UsesChannel(int32_t track, int channel) const {
  return track >= 0 && track < GetTrackCount() && channel >= 0 && channel < kChannels &&
         (tracks_[static_cast<size_t>(track)].channelMask >> channel) & 1;
}

int64_t CSmfEventStore::FileOffsetOfTrack(int32_t track) const {
  if (!keepOffsets_ || track < 0 || track >= GetTrackCount()) return -1;
  return tracks_[static_cast<size_t>(track)].fileOffset;
}

// The event must be an element of events_, as its number comes from its address. From the nearest
// mark at or before it the steps are added up: mark 500 with steps 4 and 3 gives 507. The marks
// keep this walk below kOffsetMarkEvery steps.
int64_t CSmfEventStore::FileOffsetOf(const CSmfStoredEvent& event) const {
  const auto number = static_cast<size_t>(&event - events_.data());
  if (number >= offsetSteps_.size()) return -1;
  const size_t mark = number / kOffsetMarkEvery;
  uint32_t offset = offsetMarks_[mark];
  for (size_t at = mark * kOffsetMarkEvery + 1; at <= number; ++at) {
    const uint8_t step = offsetSteps_[at];
    if (step) {
      offset += step;
      continue;
    }
    // Far entries are appended in event order, so the list is sorted and can be searched by event
    // number. The entry holds a full offset, which replaces the sum so far.
    const auto far = std::lower_bound(farOffsets_.begin(), farOffsets_.end(), std::pair<uint32_t, uint32_t>(static_cast<uint32_t>(at), 0));
    offset = far->second;
  }
  return offset;
}

bool CSmfEventList::AppendGrowing(uint32_t number) {
  try {
    numbers_.push_back(number);
  } catch (const std::bad_alloc&) {
    // A failed push_back leaves the numbers gathered so far intact.
    return false;
  }
  return true;
}

void CSmfEventList::Reserve(size_t count) {
  try {
    numbers_.reserve(count);
  } catch (const std::bad_alloc&) {
    // it grows as it goes
  }
}
