#pragma once
// A track chunk ("MTrk"): its events in time order. The track owns its event list and every
// event in it.

#include <cstdint>
#include <vector>

#include "PtrBlock.h"
#include "SmfChunk.h"
#include "SmfEvent.h"
#include "SmfReadFlaws.h"

class CSmfEventSlabs;

class CSmfTrack : public CSmfChunk {
 public:
  explicit CSmfTrack(int16_t number);
  ~CSmfTrack() override { Destroy(); }

  // A new track with its empty list, or null when memory runs out. Owners release it with delete.
  static CSmfTrack* Make(int16_t number);

  // Deletes every event and the list.
  void Destroy() override;
  // Reads a track chunk at `position`: events until their bytes reach the chunk's length, times
  // made absolute. Flaws are stepped over and noted in `flaws` when given: a stray real-time byte
  // is skipped, an event with a bad data byte or an overlong number is skipped whole, an event that
  // cannot be delimited ends the track (the next chunk starts where this one's length says), and
  // the image's end ends it too. 1 when the chunk had none of these (the events read stay either
  // way); 0 also when the chunk header is missing or memory runs out.
  int Read(CSmfReadPosition& position) override;
  // The same, with every time multiplied by `timeFactor` as ScaleTimes does, which saves the
  // reader a second pass over millions of events. Events are cut from `slabs` when given, so the
  // tracks of one file share their blocks (a file of many small tracks then costs memory in
  // proportion to its events, not to its track count).
  // With `offsets`, the file offset of each event kept (where its delta starts) is appended.
  int Read(CSmfReadPosition& position, double timeFactor, CSmfEventSlabs* slabs = nullptr,
           CSmfReadFlaws* flaws = nullptr, std::vector<uint32_t>* offsets = nullptr);
  // Recomputes the length, then writes the chunk header and every event in list order.
  int Write(CSmfOutput& output) override;

  int16_t GetNumber() const { return number_; }
  CPtrBlock* GetEvents() const { return events_; }
  int32_t GetCount() const { return events_ ? events_->GetCount() : 0; }
  CSmfEvent* GetAt(int32_t index) const {
    return events_ ? static_cast<CSmfEvent*>(events_->GetAt(index)) : nullptr;
  }
  // The track takes the event on success.
  int Append(CSmfEvent* event) { return events_ ? events_->Append(event) : 0; }

  // Deletes the track's own list with its events and installs `list`, which the track then owns.
  void AdoptEventList(CPtrBlock* list);
  // Deletes every event of the list, then clears it.
  void DeleteEvents();
  // Index -1: every delta becomes the time since the previous event (the first event's is its
  // time); another index recomputes that event only.
  void RecomputeDeltas(int32_t index);
  // Length = the bytes the events take on disk, delta times included.
  void RecomputeLength();
  // Every time multiplied by `factor` (truncated, at most the largest int32), then deltas and
  // length recomputed, in one pass over the events.
  void ScaleTimes(double factor);

  bool UsesChannel(int channel) const {
    return channel >= 0 && channel < 16 && (channelMask_ >> channel) & 1;
  }
  uint16_t GetChannelMask() const { return channelMask_; }
  void SetChannelMask(uint16_t mask) { channelMask_ = mask; }

 private:
  int16_t number_;
  CPtrBlock* events_;
  uint16_t channelMask_ = 0;
};
