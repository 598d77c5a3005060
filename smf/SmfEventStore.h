#pragma once
// A MIDI file's events as an import reads them: one array of 8-byte records for the whole file,
// each track a range of it, in file order. A channel message's bytes are in its record; the
// bytes of System Exclusive, escape and meta events are copied into one shared byte array. The
// file image is given back once the tracks are read. Where each event was in the file, kept on
// request for a report, costs about a byte an event. Times are at 480 ticks a quarter note.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "ShortMessageLength.h"
#include "SmfHeader.h"
#include "SmfReadFlaws.h"

class CPlatformFile;

// One event. For a channel message (status below 0xF0) `data` holds its data bytes and, last, the
// paired mark; for the others the number of its entry in the store's long events, low byte first.
struct CSmfStoredEvent {
  int32_t time;
  uint8_t status;
  uint8_t data[3];
};
static_assert(sizeof(CSmfStoredEvent) == 8);

class CSmfEventStore;

// One stored event with what its accessors need: the same questions CSmfEvent answers.
class CSmfEventView {
 public:
  CSmfEventView(const CSmfEventStore& store, CSmfStoredEvent& event) : store_(&store), event_(&event) {}

  int32_t GetTime() const { return event_->time; }
  uint8_t GetStatus() const { return event_->status; }
  uint8_t GetKind() const { return event_->status < 0xF0 ? static_cast<uint8_t>(event_->status & 0xF0) : event_->status; }
  uint8_t GetChannel() const { return event_->status < 0xF0 ? static_cast<uint8_t>(event_->status & 0x0F) : 0; }
  // Channel messages are answered from the record alone: the encoder asks millions of times.
  int32_t GetLength() const { return event_->status < 0xF0 ? ShortMessageLength(event_->status) : LongLength(); }
  // The event's bytes, status first.
  const uint8_t* GetBytes() const { return event_->status < 0xF0 ? &event_->status : LongBytes(); }
  uint8_t GetData1() const { return event_->status < 0xF0 ? event_->data[0] : ByteAt(1); }
  // The record holds 0 for the missing second byte of a two-byte message.
  uint8_t GetData2() const { return event_->status < 0xF0 ? event_->data[1] : ByteAt(2); }
  int32_t GetBend() const { return GetData1() | (GetData2() << 7); }
  uint8_t GetMetaType() const { return event_->status >= 0xF0 ? ByteAt(1) : 0; }
  bool Matches(int kind, int value) const;
  int GetTimeSignature(int32_t& numerator, uint32_t& denominator) const;
  int32_t GetTempo() const;
  int32_t CopyData(uint8_t* destination, int32_t maximum) const;
  int16_t GetPairedMark() const { return event_->status < 0xF0 ? event_->data[2] : 0; }
  // Only channel messages carry the mark.
  void SetPairedMark(int16_t mark) const {
    if (event_->status < 0xF0) event_->data[2] = mark ? 1 : 0;
  }

  // Where the event's delta starts in the file; -1 when the store kept no offsets.
  int64_t FileOffset() const;
  const CSmfStoredEvent& Record() const { return *event_; }

 private:
  uint8_t ByteAt(int32_t index) const { return index < GetLength() ? GetBytes()[index] : 0; }
  size_t LongIndex() const;
  int32_t LongLength() const;
  const uint8_t* LongBytes() const;

  const CSmfEventStore* store_;
  CSmfStoredEvent* event_;
};

class CSmfEventStore {
 public:
  static constexpr int kChannels = 16;

  CSmfEventStore() = default;
  CSmfEventStore(const CSmfEventStore&) = delete;
  CSmfEventStore& operator=(const CSmfEventStore&) = delete;

  // As CSmfFile reads: 0 only when there is nothing to read (missing or empty file, no memory for
  // the image); a damaged file still gives 1 with everything the reader could take from it.
  int Load(const std::string& path);
  int ReadFrom(CPlatformFile& file);
  int LoadFromMemory(const uint8_t* image, size_t size);
  // Called after each track is read, with its number; the header is known by then. An importer
  // that is done with a track may forget it there, so a file costs the memory of its largest
  // track rather than of all of them.
  void SetTrackHook(std::function<void(int32_t track)> hook) { trackHook_ = std::move(hook); }
  // Gives back the events of the last track read (it stays, empty).
  void ForgetLastTrack();
  // With it on, the next reads note where each track chunk and event was, for a report.
  void KeepFileOffsets(bool keep) { keepOffsets_ = keep; }

  const CSmfHeader& GetHeader() const { return header_; }
  uint16_t GetFormat() const { return header_.GetFormat(); }
  bool IsCompletelyParsed() const { return completelyParsed_; }
  const CSmfReadFlaws& GetReadFlaws() const { return readFlaws_; }

  int32_t GetTrackCount() const { return static_cast<int32_t>(tracks_.size()); }
  // The events of track `track`, in time order; an empty range for a track the file lacks.
  int32_t GetEventCount(int32_t track) const;
  CSmfEventView GetEvent(int32_t track, int32_t index) const {
    return CSmfEventView(*this, events_[NumberOf(track, index)]);
  }
  // Events by their number in the whole file, the one a list keeps.
  uint32_t NumberOf(int32_t track, int32_t index) const {
    return tracks_[static_cast<size_t>(track)].first + static_cast<uint32_t>(index);
  }
  CSmfEventView GetEventByNumber(uint32_t number) const { return CSmfEventView(*this, events_[number]); }
  bool UsesChannel(int32_t track, int channel) const;
  int64_t FileOffsetOfTrack(int32_t track) const;

 private:
  friend class CSmfEventView;
  friend class CSmfEventList;
  class CSink;
  struct CTrack {
    uint32_t first;  // its first event in events_
    uint32_t count;
    uint32_t fileOffset;
    uint16_t channelMask;
    uint32_t firstLong;  // its first entry in longEvents_
  };
  struct CLongEvent {
    uint32_t at;  // in longBytes_
    uint32_t length;
  };
  static constexpr uint32_t kOffsetMarkEvery = 64;

  void Clear();
  int64_t FileOffsetOf(const CSmfStoredEvent& event) const;

  CSmfHeader header_;
  bool completelyParsed_ = false;
  bool keepOffsets_ = false;
  CSmfReadFlaws readFlaws_;
  std::vector<CTrack> tracks_;
  mutable std::vector<CSmfStoredEvent> events_;  // views hand out the paired mark for writing
  std::vector<CLongEvent> longEvents_;
  std::vector<uint8_t> longBytes_;
  // Event offsets: every kOffsetMarkEvery-th in full, the others as the step from the one before
  // (0 when it does not fit a byte: then it is in farOffsets_, by event number).
  std::vector<uint32_t> offsetMarks_;
  std::vector<uint8_t> offsetSteps_;
  std::vector<std::pair<uint32_t, uint32_t>> farOffsets_;
  uint32_t lastOffset_ = 0;  // of the last event kept
  std::function<void(int32_t)> trackHook_;
};

// Events picked from a store in the order an encoder takes them, 4 bytes an event. The store must
// outlive the list.
class CSmfEventList {
 public:
  explicit CSmfEventList(const CSmfEventStore& store) : store_(&store) {}

  int32_t GetCount() const { return static_cast<int32_t>(numbers_.size()); }
  CSmfEventView At(int32_t index) const { return store_->GetEventByNumber(numbers_[static_cast<size_t>(index)]); }
  uint32_t NumberAt(int32_t index) const { return numbers_[static_cast<size_t>(index)]; }
  // The records themselves, for a pass over the list that needs no more than a channel
  // message's bytes: valid while the store reads no further.
  const CSmfStoredEvent* Records() const { return store_->events_.data(); }
  const uint32_t* Numbers() const { return numbers_.data(); }
  static int64_t PlaceOf(const CSmfEventView& event) { return event.FileOffset(); }
  // false when memory runs out.
  bool Append(uint32_t number) {
    if (numbers_.size() < numbers_.capacity()) [[likely]] {
      numbers_.push_back(number);
      return true;
    }
    return AppendGrowing(number);
  }
  void Clear() { numbers_.clear(); }
  void Reserve(size_t count);
  // Appends the events of `track` whose status `takes` accepts, in order, in one pass over the
  // records. false when memory runs out.
  template <typename Takes>
  bool AppendFromTrack(int32_t track, Takes&& takes);
  const CSmfEventStore& Store() const { return *store_; }

 private:
  bool AppendGrowing(uint32_t number);

  const CSmfEventStore* store_;
  std::vector<uint32_t> numbers_;
};

template <typename Takes>
bool CSmfEventList::AppendFromTrack(int32_t track, Takes&& takes) {
  const int32_t count = store_->GetEventCount(track);
  if (count == 0) return true;
  const uint32_t first = store_->NumberOf(track, 0);
  const CSmfStoredEvent* records = store_->events_.data() + first;
  try {
    bool reserved = false;
    for (int32_t i = 0; i < count; ++i) {
      if (!takes(records[i].status)) continue;
      if (!reserved) {
        numbers_.reserve(numbers_.size() + static_cast<size_t>(count - i));  // all the list can come to
        reserved = true;
      }
      numbers_.push_back(first + static_cast<uint32_t>(i));
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}
