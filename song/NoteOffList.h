#pragma once
// The note-offs of one track, kept sorted by time while the track is decoded. A new note-off goes
// after every one that is not later, so equal times keep the order they were made in. Most land
// at or near the end, which a vector serves without moving much.

#include <cstdint>
#include <vector>

#include "PtrBlock.h"
#include "SmfEvent.h"

class CNoteOffList {
 public:
  CNoteOffList() = default;
  ~CNoteOffList();  // deletes the note-offs it still holds
  CNoteOffList(const CNoteOffList&) = delete;
  CNoteOffList& operator=(const CNoteOffList&) = delete;

  // Takes the event; 0 (and the caller keeps it) when memory runs out.
  int Insert(CSmfEvent* noteOff);
  // Merges `events` (in time order) and the note-offs into `output` by time, the events first at
  // equal times, so a note-off stands after everything else of its tick. On success the note-offs
  // belong to `output` and `events` is emptied; 0 when memory runs out (then nothing moves).
  int MergeAfter(CPtrBlock& events, CPtrBlock& output);
  int32_t GetCount() const { return static_cast<int32_t>(events_.size()); }

 private:
  std::vector<CSmfEvent*> events_;
};
