#include "SmfTrack.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "ShortMessageLength.h"
#include "SmfEventSlabs.h"
#include "SmfOutput.h"
#include "VarLen.h"

namespace {

constexpr int32_t kFirstListRoom = 4;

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
      // A small first block: files may hold thousands of tracks of one event each, and the
      // reader reserves room for the rest once a track's first event is in.
      events_(new (std::nothrow) CPtrBlock(kFirstListRoom)) {}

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

namespace {

bool IsRealTimeByte(uint8_t byte) { return byte >= 0xF8 && byte != 0xFF; }

// The size of a variable-length number of any length (a well-formed one takes at most 4 bytes),
// 0 when it does not end within `available`; `value` is 0 when it needs more than 28 bits.
size_t LongVarLenSize(const uint8_t* bytes, size_t available, uint32_t& value) {
  uint64_t wide = 0;
  for (size_t i = 0; i < available; ++i) {
    if (wide <= kMaxVarLenValue) wide = (wide << 7) | (bytes[i] & 0x7Fu);
    if ((bytes[i] & 0x80) == 0) {
      value = wide <= kMaxVarLenValue ? static_cast<uint32_t>(wide) : 0;
      return i + 1;
    }
  }
  value = 0;
  return 0;
}

enum class EDelimited { Event, Skip, PastImage, Unreadable };

struct CDelimitedEvent {
  EDelimited outcome = EDelimited::Unreadable;
  ESmfReadFlaw skipped = ESmfReadFlaw::BadDataByte;  // why, for Skip
  size_t size = 0;                                   // file bytes taken, after the delta
  const uint8_t* bytes = nullptr;                    // the event with its status
  int32_t length = 0;
  uint8_t channelMessage[3] = {};
};

// Delimits the event at `bytes` (after its delta) among the `available` bytes left in the image.
// Real-time bytes inside a channel message are left out of it and passed to `stray`.
template <typename StrayByte>
CDelimitedEvent DelimitEvent(const uint8_t* bytes, size_t available, uint8_t& runningStatus, StrayByte&& stray) {
  CDelimitedEvent event;
  uint8_t status = bytes[0];
  const bool running = status < 0x80;
  if (running) {
    if (runningStatus == 0) return event;  // data with no status before it
    status = runningStatus;
  }
  if (status < 0xF0) {
    const int dataBytes = ShortMessageLength(status) - 1;
    size_t at = running ? 0 : 1;
    int length = 1;
    bool bad = false;
    event.channelMessage[0] = status;
    while (length <= dataBytes) {
      if (at >= available) {
        event.outcome = EDelimited::PastImage;
        return event;
      }
      const uint8_t byte = bytes[at];
      if (IsRealTimeByte(byte)) {
        stray(bytes + at);
        ++at;
        continue;
      }
      if (byte & 0x80) bad = true;
      event.channelMessage[length++] = byte;
      ++at;
    }
    runningStatus = status;
    event.size = at;
    event.bytes = event.channelMessage;
    event.length = length;
    event.outcome = bad ? EDelimited::Skip : EDelimited::Event;
    return event;
  }
  size_t prefix;  // status, and the type byte of a meta event
  if (status == 0xF0 || status == 0xF7) {
    prefix = 1;
  } else if (status == 0xFF) {
    prefix = 2;
  } else {
    return event;  // F1-F6: system common messages have no place in a file
  }
  if (available < prefix) {
    event.outcome = EDelimited::PastImage;
    return event;
  }
  uint32_t count = 0;
  size_t countSize = static_cast<size_t>(DecodeVarLen(bytes + prefix, available - prefix, count));
  bool longCount = false;
  if (countSize == 0) {
    countSize = LongVarLenSize(bytes + prefix, available - prefix, count);
    longCount = true;
    if (countSize == 0) {
      event.outcome = EDelimited::PastImage;
      return event;
    }
  }
  const uint64_t size = uint64_t{prefix} + countSize + count;
  if (size > available) {
    event.outcome = EDelimited::PastImage;
    return event;
  }
  if (status != 0xFF) runningStatus = 0;
  event.size = static_cast<size_t>(size);
  event.bytes = bytes;
  event.length = static_cast<int32_t>(size);
  event.outcome = longCount ? EDelimited::Skip : EDelimited::Event;
  event.skipped = ESmfReadFlaw::LongNumber;
  return event;
}

}  // namespace

int CSmfTrack::Read(CSmfReadPosition& position, double timeFactor, CSmfEventSlabs* sharedSlabs,
                    CSmfReadFlaws* flaws) {
  if (!events_ || !CSmfChunk::Read(position)) return 0;
  const uint8_t* at = position.at;
  const uint8_t* const chunkStart = at;
  const uint8_t* const end = position.end;
  // The image may end before the chunk's length does: then it is the last track, cut short.
  const bool cutShort = length_ > position.Remaining();
  const uint8_t* const chunkEnd = cutShort ? end : at + length_;
  CSmfEventSlabs ownSlabs;
  CSmfEventSlabs& slabs = sharedSlabs ? *sharedSlabs : ownSlabs;
  int result = 1;
  auto note = [&](ESmfReadFlaw kind, const uint8_t* where) {
    result = 0;
    if (flaws) flaws->Add(kind, position.Offset(where));
  };
  auto stray = [&](const uint8_t* where) { note(ESmfReadFlaw::StrayByte, where); };
  uint64_t storedLength = 0;  // what the events take written back, each with its status byte
  int64_t time = 0;
  int32_t previousTime = 0;  // of the last event kept, as stored
  uint8_t runningStatus = 0;
  // The length decides when to stop; an event that crosses it is still read whole, and the next
  // chunk starts right after it.
  while (static_cast<uint64_t>(at - chunkStart) < length_) {
    const uint8_t* const eventOffset = at;
    const size_t left = static_cast<size_t>(end - at);
    uint32_t delta = 0;
    size_t deltaSize = static_cast<size_t>(DecodeVarLen(at, left, delta));
    bool skip = false;
    ESmfReadFlaw skipped = ESmfReadFlaw::LongNumber;
    if (deltaSize == 0) {
      deltaSize = LongVarLenSize(at, left, delta);
      if (deltaSize == 0) {
        note(cutShort ? ESmfReadFlaw::CutShort : ESmfReadFlaw::Unreadable, eventOffset);
        at = chunkEnd;
        break;
      }
      skip = true;  // its time still counts when it fits, so what follows stays in place
    }
    const uint8_t* const eventStart = at + deltaSize;
    if (eventStart >= end) {
      note(cutShort ? ESmfReadFlaw::CutShort : ESmfReadFlaw::Unreadable, eventOffset);
      at = end;
      break;
    }
    time += delta;
    if (time > std::numeric_limits<int32_t>::max()) {
      note(ESmfReadFlaw::Unreadable, eventOffset);
      at = chunkEnd;
      break;
    }
    if (IsRealTimeByte(*eventStart)) {
      // A clock or sensing byte recorded as an event of its own.
      stray(eventStart);
      at = eventStart + 1;
      continue;
    }
    const size_t available = static_cast<size_t>(end - eventStart);
    const uint8_t* bytes = eventStart;
    int32_t length = 0;
    uint8_t withStatus[3];
    // The common case first, in place: a whole channel message, with or without its status.
    const uint8_t first = *eventStart;
    const uint8_t status = first < 0x80 ? runningStatus : first;
    const size_t statusBytes = first < 0x80 ? 0 : 1;
    const bool channelStatus = status >= 0x80 && status < 0xF0;
    const size_t size = channelStatus ? statusBytes + ShortMessageLength(status) - 1 : 0;
    if (channelStatus && size <= available && (eventStart[size - 1] & 0x80) == 0 &&
        (eventStart[statusBytes] & 0x80) == 0) [[likely]] {
      runningStatus = status;
      at = eventStart + size;
      length = static_cast<int32_t>(size + 1 - statusBytes);
      if (!statusBytes) {
        withStatus[0] = status;
        std::memcpy(withStatus + 1, eventStart, size);
        bytes = withStatus;
      }
      if (skip) {
        note(skipped, eventOffset);
        continue;
      }
    } else {
      const CDelimitedEvent delimited = DelimitEvent(eventStart, available, runningStatus, stray);
      if (delimited.outcome == EDelimited::PastImage || delimited.outcome == EDelimited::Unreadable) {
        const bool past = delimited.outcome == EDelimited::PastImage;
        note(past && cutShort ? ESmfReadFlaw::CutShort : ESmfReadFlaw::Unreadable, eventOffset);
        at = past ? end : chunkEnd;
        break;
      }
      at = eventStart + delimited.size;
      if (delimited.outcome == EDelimited::Skip) {
        skip = true;
        skipped = delimited.skipped;
      }
      if (skip) {
        note(skipped, eventOffset);
        continue;
      }
      length = delimited.length;
      if (delimited.bytes == delimited.channelMessage) {
        std::memcpy(withStatus, delimited.channelMessage, static_cast<size_t>(length));
        bytes = withStatus;
      } else {
        bytes = delimited.bytes;
      }
    }
    if (bytes[0] < 0xF0) channelMask_ = static_cast<uint16_t>(channelMask_ | (1u << (bytes[0] & 0x0F)));
    const int32_t eventTime = timeFactor != 1.0 ? ScaledTime(time, timeFactor) : static_cast<int32_t>(time);
    const int32_t eventDelta = eventTime - previousTime;
    previousTime = eventTime;
    CSmfEvent* event = CSmfEvent::Make(slabs, number_, eventTime, eventDelta, bytes, length);
    if (!event || !events_->Append(event)) {
      delete event;
      result = 0;
      break;
    }
    if (events_->GetCount() == 1) {
      // An event takes at least 2 bytes, so this is room enough; pages never written to cost
      // nothing, and a failure only means the list grows step by step.
      const uint64_t room = std::min<uint64_t>(length_, static_cast<uint64_t>(end - eventOffset)) / 2 + 1;
      events_->Reserve(static_cast<int32_t>(std::min<uint64_t>(room, std::numeric_limits<int32_t>::max())));
    }
    storedLength += static_cast<uint64_t>(event->GetDeltaSize()) + static_cast<uint64_t>(length);
  }
  position.at = at;
  length_ = ClampedLength(storedLength);  // as RecomputeLength would, without another pass
  return result;
}
