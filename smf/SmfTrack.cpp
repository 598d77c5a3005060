#include "SmfTrack.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "SmfEventSize.h"
#include "SmfEventSlabs.h"
#include "SmfOutput.h"
#include "VarLen.h"

namespace {

uint32_t ClampedLength(uint64_t length) {
  return length > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                       : static_cast<uint32_t>(length);
}

int32_t ScaledTime(int64_t time, double factor) {
  constexpr double kLatest = std::numeric_limits<int32_t>::max();
  const double scaled = std::trunc(static_cast<double>(time) * factor);
  return scaled >= kLatest ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(scaled);
}

}  // namespace

CSmfTrack::CSmfTrack(int16_t number)
    : CSmfChunk(kTrackChunkId, 0),
      number_(number),
      events_(new (std::nothrow) CPtrBlock(CPtrBlock::kDefaultGrowthStep)) {}

CSmfTrack* CSmfTrack::Make(int16_t number) {
  auto* track = new (std::nothrow) CSmfTrack(number);
  if (track && !track->events_) {
    delete track;
    return nullptr;
  }
  return track;
}

void CSmfTrack::Destroy() {
  DeleteEvents();
  delete events_;
  events_ = nullptr;
}

void CSmfTrack::AdoptEventList(CPtrBlock* list) {
  Destroy();
  events_ = list;
}

void CSmfTrack::DeleteEvents() {
  if (!events_) return;
  const int32_t count = events_->GetCount();
  for (int32_t i = 0; i < count; ++i) delete static_cast<CSmfEvent*>(events_->GetAt(i));
  events_->Clear();
}

void CSmfTrack::RecomputeDeltas(int32_t index) {
  const int32_t count = GetCount();
  if (index == -1) {
    int32_t previous = 0;
    for (int32_t i = 0; i < count; ++i) {
      CSmfEvent* event = GetAt(i);
      event->SetDelta(event->GetTime() - previous);
      previous = event->GetTime();
    }
    return;
  }
  CSmfEvent* event = GetAt(index);
  if (!event) return;
  const int32_t previous = index > 0 ? GetAt(index - 1)->GetTime() : 0;
  event->SetDelta(event->GetTime() - previous);
}

void CSmfTrack::RecomputeLength() {
  uint64_t length = 0;
  const int32_t count = GetCount();
  for (int32_t i = 0; i < count; ++i) {
    const CSmfEvent* event = GetAt(i);
    length += static_cast<uint64_t>(event->GetDeltaSize()) + static_cast<uint64_t>(event->GetLength());
  }
  length_ = ClampedLength(length);
}

void CSmfTrack::ScaleTimes(double factor) {
  const int32_t count = GetCount();
  int32_t previous = 0;
  uint64_t length = 0;
  for (int32_t i = 0; i < count; ++i) {
    CSmfEvent* event = GetAt(i);
    const int32_t time = ScaledTime(event->GetTime(), factor);
    event->SetTime(time);
    event->SetDelta(time - previous);
    previous = time;
    length += static_cast<uint64_t>(event->GetDeltaSize()) + static_cast<uint64_t>(event->GetLength());
  }
  length_ = ClampedLength(length);
}

int CSmfTrack::Write(CSmfOutput& output) {
  RecomputeLength();
  if (!CSmfChunk::Write(output)) return 0;
  const int32_t count = GetCount();
  for (int32_t i = 0; i < count; ++i) {
    if (!GetAt(i)->Write(output)) return 0;
  }
  return 1;
}

int CSmfTrack::Read(CSmfReadPosition& position) { return Read(position, 1.0); }

int CSmfTrack::Read(CSmfReadPosition& position, double timeFactor) {
  if (!events_ || !CSmfChunk::Read(position)) return 0;
  const uint8_t* at = position.at;
  const uint8_t* const end = position.end;
  uint64_t consumed = 0;
  uint64_t storedLength = 0;  // what the events take written back, each with its status byte
  int64_t time = 0;
  int32_t previousScaled = 0;
  uint8_t runningStatus = 0;
  int result = 1;
  CSmfEventSlabs slabs;
  // The length decides when to stop; an event that crosses it is still read whole, and the next
  // chunk starts right after it.
  while (consumed < length_) {
    uint32_t delta = 0;
    const int deltaSize = DecodeVarLen(at, static_cast<size_t>(end - at), delta);
    if (deltaSize == 0) {
      result = 0;
      break;
    }
    time += delta;
    if (time > std::numeric_limits<int32_t>::max()) {
      result = 0;
      break;
    }
    const uint8_t* eventStart = at + deltaSize;
    int runningUsed = 0;
    const int32_t size = SmfEventSize(eventStart, static_cast<size_t>(end - eventStart), runningStatus,
                                      runningUsed);
    if (size == 0) {
      result = 0;
      break;
    }
    const uint8_t* bytes = eventStart;
    int32_t length = size;
    uint8_t withStatus[4];
    if (runningUsed) {
      withStatus[0] = runningStatus;
      std::memcpy(withStatus + 1, eventStart, static_cast<size_t>(size));
      bytes = withStatus;
      length = size + 1;
    }
    if (bytes[0] < 0xF0) channelMask_ = static_cast<uint16_t>(channelMask_ | (1u << (bytes[0] & 0x0F)));
    int32_t eventTime = static_cast<int32_t>(time);
    int32_t eventDelta = static_cast<int32_t>(delta);
    if (timeFactor != 1.0) {
      eventTime = ScaledTime(time, timeFactor);
      eventDelta = eventTime - previousScaled;
      previousScaled = eventTime;
    }
    CSmfEvent* event = CSmfEvent::Make(slabs, number_, eventTime, eventDelta, bytes, length);
    if (!event || !events_->Append(event)) {
      delete event;
      result = 0;
      break;
    }
    if (events_->GetCount() == 1) {
      // An event takes at least 2 bytes, so this is room enough; pages never written to cost
      // nothing, and a failure only means the list grows step by step.
      const uint64_t room = std::min<uint64_t>(length_, static_cast<uint64_t>(end - at)) / 2 + 1;
      events_->Reserve(static_cast<int32_t>(std::min<uint64_t>(room, std::numeric_limits<int32_t>::max())));
    }
    at = eventStart + size;
    consumed += static_cast<uint64_t>(deltaSize) + static_cast<uint64_t>(size);
    storedLength += static_cast<uint64_t>(event->GetDeltaSize()) + static_cast<uint64_t>(length);
  }
  position.at = at;
  length_ = ClampedLength(storedLength);  // as RecomputeLength would, without another pass
  return result;
}
