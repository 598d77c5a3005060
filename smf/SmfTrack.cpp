#include "SmfTrack.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "ShortMessageLength.h"
#include "SmfEventSlabs.h"
#include "SmfOutput.h"
#include "SmfTrackReader.h"
#include "VarLen.h"

namespace {

constexpr int32_t kFirstListRoom = 4;

uint32_t ClampedLength(uint64_t length) {
  return length > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                       : static_cast<uint32_t>(length);
}

int32_t ScaledTime(int64_t time, double factor) {
  constexpr double kLatest = std::numeric_limits<int32_t>::max();
  // The conversion truncates toward zero as std::trunc does, without the call, and the latest
  // time is a whole number, so comparing before truncating decides alike.
  const double scaled = static_cast<double>(time) * factor;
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

constexpr int kResyncEvents = 3;
// How far the readings of a damaged byte are followed before the likeliest is taken: in long
// runs of running status a reading shifted by a byte can parse for dozens of events.
constexpr int kRaceSteps = 64;
// What a reading that meets bytes no reading of one damaged value explains costs it.
constexpr int kUnreadableCost = 3;
constexpr uint32_t kOddDelta = 8192;
constexpr int kQuickTestEvents = 8;

// One way of reading the bytes after a damaged one, followed event by event.
struct CReading {
  enum EState { Running, Failed, Done, Merged };
  const uint8_t* at = nullptr;
  bool withDelta = true;  // false: an event starts at `at`, without a delta before it
  uint8_t runningStatus = 0;
  int damaged = 0;     // values this reading takes as damaged, its own first one included
  int events = 0;
  EState state = Running;
  // Whether a delta no writer makes (a leading 0x80 byte) or of 8192 ticks and more counts as
  // damage: a misread takes a status byte for the first byte of a delta.
  bool oddDeltas = true;

  int Cost() const { return damaged + (state == Failed ? kUnreadableCost : 0); }
};

// Reads one event of `reading`, keeping nothing. A byte of 0x80 or more among a channel
// message's data counts as damage, stepped over when it is a real-time byte and taken for a data
// value otherwise; the track ends cleanly at `limit` (its length) or at an End of Track.
void StepEvent(CReading& reading, const uint8_t* limit, const uint8_t* end) {
  const uint8_t* p = reading.at;
  auto fail = [&reading] { reading.state = CReading::Failed; };
  if (p == limit) {
    reading.state = CReading::Done;
    return;
  }
  if (p > limit || p >= end) return fail();
  if (reading.withDelta) {
    uint32_t delta = 0;
    const int size = DecodeVarLen(p, static_cast<size_t>(end - p), delta);
    if (size == 0) return fail();
    if (reading.oddDeltas && (*p == 0x80 || delta >= kOddDelta)) ++reading.damaged;
    p += size;
    if (p >= end) return fail();
  }
  reading.withDelta = true;
  const uint8_t first = *p;
  const uint8_t status = first < 0x80 ? reading.runningStatus : first;
  if (status < 0x80) return fail();
  if (status < 0xF0) {
    const uint8_t* data = first < 0x80 ? p : p + 1;
    const int count = ShortMessageLength(status) - 1;
    for (int got = 0; got < count;) {
      if (data >= end) return fail();
      const uint8_t byte = *data++;
      if (byte & 0x80) ++reading.damaged;
      if (!IsRealTimeByte(byte)) ++got;  // a real-time byte is taken as slipped in
    }
    reading.at = data;
    reading.runningStatus = status;
    ++reading.events;
    return;
  }
  size_t prefix;  // status, and the type byte of a meta event
  if (status == 0xF0 || status == 0xF7) {
    prefix = 1;
  } else if (status == 0xFF) {
    prefix = 2;
  } else {
    return fail();
  }
  const size_t left = static_cast<size_t>(end - p);
  if (left <= prefix || (status == 0xFF && (p[1] & 0x80))) return fail();
  uint32_t count = 0;
  const int countSize = DecodeVarLen(p + prefix, left - prefix, count);
  if (countSize == 0 || uint64_t{count} > left - prefix - static_cast<size_t>(countSize)) return fail();
  ++reading.events;
  if (status == 0xFF && p[1] == 0x2F) {
    reading.state = CReading::Done;
    return;
  }
  reading.at = p + prefix + static_cast<size_t>(countSize) + count;
}

// Which of the readings (given in order of preference) keeps our place: the one that has to take
// the fewest values as damaged over the events that follow, a hard stop costing more. Two that
// meet at the same event boundary read the same from there on, and are decided there. -1 when
// none reads a few events.
int ChooseReading(CReading* readings, int count, const uint8_t* limit, const uint8_t* end) {
  auto better = [&](int a, int b) {
    const int x = readings[a].Cost();
    const int y = readings[b].Cost();
    return x != y ? x < y : a < b;
  };
  for (int step = 0; step < kRaceSteps * count; ++step) {
    int behind = -1;
    for (int i = 0; i < count; ++i) {
      const CReading& r = readings[i];
      if (r.state == CReading::Running && r.events < kRaceSteps && (behind < 0 || r.at < readings[behind].at)) behind = i;
    }
    if (behind < 0) break;
    CReading& moved = readings[behind];
    StepEvent(moved, limit, end);
    if (moved.state != CReading::Running) continue;
    for (int i = 0; i < count; ++i) {
      CReading& other = readings[i];
      if (i == behind || other.state != CReading::Running || other.at != moved.at || !other.withDelta ||
          other.runningStatus != moved.runningStatus)
        continue;
      (better(behind, i) ? other : moved).state = CReading::Merged;
      break;
    }
  }
  int chosen = -1;
  for (int i = 0; i < count; ++i) {
    if (readings[i].state == CReading::Merged) continue;
    if (chosen < 0 || better(i, chosen)) chosen = i;
  }
  if (chosen < 0) return -1;
  const CReading& best = readings[chosen];
  return best.state == CReading::Failed && best.events < kResyncEvents ? -1 : chosen;
}

// Whether the events after a message under `runningStatus` whose first data byte is at `at` and
// damaged read cleanly for a while: the quick test before weighing that reading against others.
bool AfterDamagedValueReads(const uint8_t* at, uint8_t runningStatus, const uint8_t* limit, const uint8_t* end) {
  CReading reading;
  reading.at = at + std::min(static_cast<size_t>(ShortMessageLength(runningStatus) - 1), static_cast<size_t>(end - at));
  reading.runningStatus = runningStatus;
  while (reading.state == CReading::Running && reading.damaged == 0 && reading.events < kQuickTestEvents)
    StepEvent(reading, limit, end);
  return reading.state != CReading::Failed && reading.damaged == 0;
}

// The first place from `from` on where a few events in a row parse, or null when none comes
// before the chunk ends.
const uint8_t* NextReadableEvents(const uint8_t* from, uint8_t runningStatus, const uint8_t* limit,
                                  const uint8_t* end) {
  for (const uint8_t* p = from; p < limit && p < end; ++p) {
    CReading reading;
    reading.at = p;
    reading.runningStatus = runningStatus;
    while (reading.state == CReading::Running && reading.damaged == 0 && reading.events < kResyncEvents)
      StepEvent(reading, limit, end);
    if (reading.state != CReading::Failed && reading.damaged == 0) return p;
  }
  return nullptr;
}

enum class EReading { Event, Dropped, CutByStatus, Resync, PastImage };

struct CChannelReading {
  EReading outcome = EReading::Event;
  ESmfReadFlaw flaw = ESmfReadFlaw::BadDataByte;  // for Dropped, and a kept but damaged Event
  bool flawed = false;
  const uint8_t* next = nullptr;  // where the next event (or its delta) starts, or the resync search
  uint8_t message[3] = {};
  int32_t length = 0;
};

// A channel message with a byte of 0x80 or more where data is due (`data` is its first data
// byte). Each such byte is taken as what lets the following events parse: a real-time byte
// inserted into the message (stepped over, passed to `stray`), a damaged value in a data byte's
// place (the message is dropped, but a note-off still ends its note), or the status of the next
// event, which then starts there without a delta. A damaged value is far more common in files
// than an inserted byte, so it wins a tie. When no reading parses, the caller resynchronises.
template <typename StrayByte>
CChannelReading ReadDamagedChannelMessage(const uint8_t* data, uint8_t status, const uint8_t* limit,
                                          const uint8_t* end, StrayByte&& stray) {
  CChannelReading reading;
  reading.message[0] = status;
  const int count = ShortMessageLength(status) - 1;
  int got = 0;
  const uint8_t* p = data;
  while (got < count) {
    if (p >= end) {
      reading.outcome = EReading::PastImage;
      return reading;
    }
    const uint8_t byte = *p;
    if (byte < 0x80) {
      reading.message[1 + got++] = byte;
      ++p;
      continue;
    }
    const int rest = count - got;  // data bytes still due, this one included
    enum { kReplaced, kCut, kInserted };  // in order of preference
    CReading ways[3];
    for (CReading& way : ways) {
      way.state = CReading::Merged;  // until it is a reading here
      way.runningStatus = status;
    }
    const uint8_t* const replacedEnd = end - p >= rest ? p + rest : nullptr;
    if (replacedEnd) {
      ways[kReplaced].at = replacedEnd;
      ways[kReplaced].state = CReading::Running;
    }
    if (IsRealTimeByte(byte)) {
      // The data follows it, perhaps with more such bytes among it.
      const uint8_t* q = p + 1;
      int found = 0;
      while (q < end && found < rest && (*q < 0x80 || IsRealTimeByte(*q))) {
        if (*q < 0x80) ++found;
        ++q;
      }
      if (found == rest) {
        ways[kInserted].at = q;
        ways[kInserted].state = CReading::Running;
      }
    } else if (byte < 0xF0) {
      // A System Exclusive or meta status here is taken for a value: a channel message cut
      // short by one is far rarer, and their counts would send the reading far off.
      ways[kCut].at = p;
      ways[kCut].withDelta = false;
      ways[kCut].state = CReading::Running;
    }
    const int chosen = ChooseReading(ways, 3, limit, end);
    if (chosen < 0) {
      reading.outcome = EReading::Resync;
      reading.next = p + 1;
      return reading;
    }
    if (chosen == kReplaced) {
      reading.next = replacedEnd;
      if ((status & 0xF0) == 0x80 && got == 1) {
        reading.message[2] = 0;
        reading.length = 3;
        reading.flawed = true;
        reading.flaw = ESmfReadFlaw::DamagedNoteOff;
        reading.outcome = EReading::Event;
      } else {
        reading.outcome = EReading::Dropped;
      }
      return reading;
    }
    if (chosen == kCut) {
      reading.outcome = EReading::CutByStatus;
      reading.next = p;
      return reading;
    }
    stray(p);
    ++p;
  }
  reading.next = p;
  reading.length = 1 + count;
  return reading;
}

// A System Exclusive, escape or meta event at `bytes`: its size in the file, 0 when it runs past
// `available`; `longCount` when its count takes more than 4 bytes.
size_t LongEventSize(const uint8_t* bytes, size_t available, bool& longCount) {
  const size_t prefix = bytes[0] == 0xFF ? 2 : 1;  // status, and the type byte of a meta event
  longCount = false;
  if (available < prefix) return 0;
  uint32_t count = 0;
  size_t countSize = static_cast<size_t>(DecodeVarLen(bytes + prefix, available - prefix, count));
  if (countSize == 0) {
    countSize = LongVarLenSize(bytes + prefix, available - prefix, count);
    longCount = true;
    if (countSize == 0) return 0;
  }
  const uint64_t size = uint64_t{prefix} + countSize + count;
  return size > available ? 0 : static_cast<size_t>(size);
}

}  // namespace

int ReadSmfTrackEvents(CSmfReadPosition& position, uint32_t chunkLength, double timeFactor, CSmfReadFlaws* flaws,
                       uint16_t& channelMask, ISmfEventSink& sink) {
  const uint8_t* at = position.at;
  const uint8_t* const chunkStart = at;
  const uint8_t* const end = position.end;
  // The image may end before the chunk's length does: then it is the last track, cut short.
  const bool cutShort = chunkLength > position.Remaining();
  const uint8_t* const chunkEnd = cutShort ? end : at + chunkLength;
  int result = 1;
  auto note = [&](ESmfReadFlaw kind, const uint8_t* where) {
    if (CSmfReadFlaws::LosesData(kind)) result = 0;
    if (flaws) flaws->Add(kind, position.Offset(where));
  };
  auto stray = [&](const uint8_t* where) { note(ESmfReadFlaw::StrayByte, where); };
  bool kept = false;
  int64_t time = 0;
  uint8_t runningStatus = 0;
  // The kind of the last event when it was a meta (0xFF) or System Exclusive (0xF0) event: the
  // standard has them cancel the running status, which many writers use on regardless.
  uint8_t cancelledBy = 0;
  // A status byte cut the last message short: the next event starts at it, without a delta.
  bool noDelta = false;
  // Skips to the next readable events after a flaw that no reading explains; false when none
  // come before the chunk's end (then the rest of the chunk is skipped).
  auto resync = [&](const uint8_t* flawAt, const uint8_t* from) {
    const uint8_t* next = NextReadableEvents(from, runningStatus, chunkEnd, end);
    if (!next) {
      note(ESmfReadFlaw::Unreadable, flawAt);
      at = chunkEnd;
      return false;
    }
    note(ESmfReadFlaw::Resync, flawAt);
    at = next;
    return true;
  };
  // The length decides when to stop; an event that crosses it is still read whole, and the next
  // chunk starts right after it.
  while (static_cast<uint64_t>(at - chunkStart) < chunkLength) {
    const uint8_t* const eventOffset = at;
    const size_t left = static_cast<size_t>(end - at);
    uint32_t delta = 0;
    size_t deltaSize = 0;
    bool skip = false;
    ESmfReadFlaw skipped = ESmfReadFlaw::LongNumber;
    if (noDelta) {
      noDelta = false;
    } else {
      deltaSize = static_cast<size_t>(DecodeVarLen(at, left, delta));
      if (deltaSize == 0) {
        deltaSize = LongVarLenSize(at, left, delta);
        if (deltaSize == 0) {
          note(cutShort ? ESmfReadFlaw::CutShort : ESmfReadFlaw::Unreadable, eventOffset);
          at = chunkEnd;
          break;
        }
        skip = true;  // its time still counts when it fits, so what follows stays in place
      }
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
      // A clock or sensing byte: recorded as an event of its own, with a delta after it, or
      // slipped in before an event's status; or a damaged value in place of the first data
      // byte of a message under the running status.
      enum { kOwnEvent, kSlippedIn, kReplacedValue };  // in order of preference
      CReading ways[3];
      ways[kOwnEvent].at = ways[kSlippedIn].at = eventStart + 1;
      ways[kSlippedIn].withDelta = false;
      const uint8_t* afterDamaged = nullptr;
      if (runningStatus) {
        const auto dataBytes = static_cast<size_t>(ShortMessageLength(runningStatus) - 1);
        afterDamaged = eventStart + std::min(dataBytes, static_cast<size_t>(end - eventStart));
        ways[kReplacedValue].at = afterDamaged;
      } else {
        ways[kReplacedValue].state = CReading::Merged;  // no running status to read it under
      }
      for (CReading& way : ways) way.runningStatus = runningStatus;
      const int chosen = ChooseReading(ways, 3, chunkEnd, end);
      if (chosen == kReplacedValue) {
        note(ESmfReadFlaw::BadDataByte, eventOffset);
        at = afterDamaged;
      } else {
        stray(eventStart);
        at = eventStart + 1;
        noDelta = chosen == kSlippedIn;
      }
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
    if (channelStatus) {
      if (statusBytes) {
        cancelledBy = 0;
      } else if (cancelledBy) {
        note(cancelledBy == 0xFF ? ESmfReadFlaw::RunningAfterMeta : ESmfReadFlaw::RunningAfterSysEx, eventOffset);
        cancelledBy = 0;
      }
    }
    const bool otherChannel = channelStatus && (first & 0x0F) != (runningStatus & 0x0F);
    const bool newChannel = otherChannel && channelMask && !(channelMask & (1u << (first & 0x0F)));
    const bool longEvent = first == 0xF0 || first == 0xF7 || first == 0xFF;
    if (statusBytes && runningStatus && (otherChannel || longEvent) && AfterDamagedValueReads(eventStart, runningStatus, chunkEnd, end)) {
      // A status of another channel, or of a System Exclusive or meta event (whose count could
      // send us anywhere), may be a damaged first data byte of a message under the running
      // status. Taken so only when reading it as a status takes more values after it as damaged
      // than the other reading: a sound file always reads as it stands.
      CReading ways[2];  // a status, then a damaged value
      ways[0].at = eventStart;
      ways[0].withDelta = false;
      ways[0].oddDeltas = false;  // long rests are real
      const auto dataBytes = static_cast<size_t>(ShortMessageLength(runningStatus) - 1);
      const uint8_t* const afterDamaged = eventStart + std::min(dataBytes, available);
      ways[1].at = afterDamaged;
      ways[0].runningStatus = ways[1].runningStatus = runningStatus;
      ways[1].damaged = 1;
      if (newChannel) ways[0].damaged = 1;  // a new channel is the likelier to be damage
      if (ChooseReading(ways, 2, chunkEnd, end) == 1) {
        note(ESmfReadFlaw::BadDataByte, eventOffset);
        at = afterDamaged;
        continue;
      }
    }
    const size_t size = channelStatus ? statusBytes + ShortMessageLength(status) - 1 : 0;
    if (channelStatus && size <= available && (eventStart[size - 1] & 0x80) == 0 &&
        (eventStart[statusBytes] & 0x80) == 0) [[likely]] {
      runningStatus = status;
      at = eventStart + size;
      length = static_cast<int32_t>(size + 1 - statusBytes);
      if (!statusBytes) {
        // One or two data bytes: a call to memcpy would cost more than the copy.
        withStatus[0] = status;
        withStatus[1] = eventStart[0];
        if (size > 1) withStatus[2] = eventStart[1];
        bytes = withStatus;
      }
      if (skip) {
        note(skipped, eventOffset);
        continue;
      }
    } else if (channelStatus) {
      runningStatus = status;
      const CChannelReading reading =
          ReadDamagedChannelMessage(eventStart + statusBytes, status, chunkEnd, end, stray);
      switch (reading.outcome) {
        case EReading::PastImage:
          note(cutShort ? ESmfReadFlaw::CutShort : ESmfReadFlaw::Unreadable, eventOffset);
          at = end;
          break;
        case EReading::Resync:
          if (resync(eventOffset, reading.next)) continue;
          break;
        case EReading::Dropped:
        case EReading::CutByStatus:
          note(reading.outcome == EReading::Dropped ? reading.flaw : ESmfReadFlaw::CutByStatus, eventOffset);
          at = reading.next;
          noDelta = reading.outcome == EReading::CutByStatus;
          continue;
        case EReading::Event:
          at = reading.next;
          if (skip) {
            note(skipped, eventOffset);
            continue;
          }
          if (reading.flawed) note(reading.flaw, eventOffset);
          length = reading.length;
          std::memcpy(withStatus, reading.message, static_cast<size_t>(length));
          bytes = withStatus;
          break;
      }
      if (reading.outcome == EReading::PastImage || reading.outcome == EReading::Resync) break;
    } else if (first == 0xF0 || first == 0xF7 || first == 0xFF) {
      bool longCount = false;
      const size_t eventSize = LongEventSize(eventStart, available, longCount);
      if (eventSize == 0) {
        note(cutShort ? ESmfReadFlaw::CutShort : ESmfReadFlaw::Unreadable, eventOffset);
        at = end;
        break;
      }
      at = eventStart + eventSize;
      cancelledBy = first == 0xFF ? 0xFF : 0xF0;
      if (skip || longCount) {
        note(ESmfReadFlaw::LongNumber, eventOffset);
        continue;
      }
      length = static_cast<int32_t>(eventSize);
    } else {
      // Data with no status before it, or a system common status (F1-F6) that has no place in a
      // file.
      if (resync(eventOffset, eventStart + 1)) continue;
      break;
    }
    if (bytes[0] < 0xF0) channelMask = static_cast<uint16_t>(channelMask | (1u << (bytes[0] & 0x0F)));
    const int32_t eventTime = timeFactor != 1.0 ? ScaledTime(time, timeFactor) : static_cast<int32_t>(time);
    if (!sink.Keep(eventTime, bytes, length, position.Offset(eventOffset))) {
      result = 0;
      break;
    }
    if (!kept) {
      kept = true;
      // An event takes at least 2 bytes, so this is room enough; pages never written to cost
      // nothing, and growing step by step would copy over and over, holding two copies at once.
      sink.Expect(static_cast<size_t>(std::min<uint64_t>(chunkLength, static_cast<uint64_t>(end - eventOffset)) / 2 + 1));
    }
  }
  position.at = at;
  return result;
}

namespace {

// The file model's events: an object each, cut from shared blocks.
class CTrackEventSink final : public ISmfEventSink {
 public:
  CTrackEventSink(CPtrBlock& events, CSmfEventSlabs& slabs, int16_t track, std::vector<uint32_t>* offsets)
      : events_(events), slabs_(slabs), track_(track), offsets_(offsets) {}

  bool Keep(int32_t time, const uint8_t* bytes, int32_t length, uint64_t offset) override {
    CSmfEvent* event = CSmfEvent::Make(slabs_, track_, time, time - previousTime_, bytes, length);
    if (!event || !events_.Append(event)) {
      delete event;
      return false;
    }
    previousTime_ = time;
    storedLength_ += static_cast<uint64_t>(event->GetDeltaSize()) + static_cast<uint64_t>(length);
    if (offsets_) offsets_->push_back(static_cast<uint32_t>(offset));
    return true;
  }
  void Expect(size_t events) override {
    const auto room = static_cast<int32_t>(std::min<size_t>(events, std::numeric_limits<int32_t>::max()));
    events_.Reserve(room);
    if (offsets_) offsets_->reserve(offsets_->size() + static_cast<size_t>(room));
  }
  // What the events take written back, each with its status byte.
  uint64_t StoredLength() const { return storedLength_; }

 private:
  CPtrBlock& events_;
  CSmfEventSlabs& slabs_;
  int16_t track_;
  std::vector<uint32_t>* offsets_;
  int32_t previousTime_ = 0;
  uint64_t storedLength_ = 0;
};

}  // namespace

int CSmfTrack::Read(CSmfReadPosition& position, double timeFactor, CSmfEventSlabs* sharedSlabs,
                    CSmfReadFlaws* flaws, std::vector<uint32_t>* offsets) {
  if (!events_ || !CSmfChunk::Read(position)) return 0;
  CSmfEventSlabs ownSlabs;
  CTrackEventSink sink(*events_, sharedSlabs ? *sharedSlabs : ownSlabs, number_, offsets);
  const int result = ReadSmfTrackEvents(position, length_, timeFactor, flaws, channelMask_, sink);
  length_ = ClampedLength(sink.StoredLength());  // as RecomputeLength would, without another pass
  return result;
}
