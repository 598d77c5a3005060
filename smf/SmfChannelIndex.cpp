/*
 * Sorts a track's events into per-channel lists and tallies them by message kind and controller.
 * Build fills one index, while BuildEachChannel fills up to sixteen in a single pass. Both start
 * by clearing, then count channel messages and add the matching event pointers in track order. The
 * Find methods scan the resulting list from its start, so their cost grows with its length.
 */
#include "SmfChannelIndex.h"

#include <algorithm>
#include <iterator>

void CSmfChannelIndex::Destroy() {
  Clear();
  CSmfEventIndex::Destroy();
}

void CSmfChannelIndex::Clear() {
  CSmfEventIndex::Clear();
  channel_ = 0;
  std::fill(std::begin(kindCounts_), std::end(kindCounts_), 0);
  std::fill(std::begin(controllerCounts_), std::end(controllerCounts_), 0);
}

int CSmfChannelIndex::Build(int channel, const CSmfTrack* track, bool allChannels) {
  Clear();
  channel_ = static_cast<int16_t>(channel);
  if (!track) return 1;
  const bool takesSysEx = track->GetNumber() != 0;
  const int32_t count = track->GetCount();
  for (int32_t i = 0; i < count; ++i) {
    CSmfEvent* event = track->GetAt(i);
    const uint8_t status = event->GetStatus();
    if (status < 0xF0) {
      if (!allChannels && event->GetChannel() != channel) continue;
      Count(*event);
    } else if (status != 0xF0 || !takesSysEx) {
      // Drops every status above 0xF0, meta events (0xFF) included, and also 0xF0 itself on track
      // 0.
      continue;
    }
    // The first event taken reserves room for the rest of the track: with 1000 events and the
    // first match at i = 900, that is 100 entries.
    if (!Take(event, count - i)) return 0;
  }
  return 1;
}

int CSmfChannelIndex::BuildEachChannel(CSmfChannelIndex* const (&byChannel)[kChannels], const CSmfTrack* track) {
  for (int channel = 0; channel < kChannels; ++channel) {
    if (!byChannel[channel]) continue;
    byChannel[channel]->Clear();
    byChannel[channel]->channel_ = static_cast<int16_t>(channel);
  }
  if (!track) return 1;
  const bool takesSysEx = track->GetNumber() != 0;
  const int32_t count = track->GetCount();
  for (int32_t i = 0; i < count; ++i) {
    CSmfEvent* event = track->GetAt(i);
    const uint8_t status = event->GetStatus();
    if (status < 0xF0) {
      // The low four bits of a channel status are the channel: 0x93 goes to index 3.
      CSmfChannelIndex* index = byChannel[status & 0x0F];
      if (!index) continue;
      index->Count(*event);
      if (!index->Take(event, count - i)) return 0;
    } else if (status == 0xF0 && takesSysEx) {
      // System Exclusive carries no channel, so every index present receives the same event
      // pointer.
      for (CSmfChannelIndex* index : byChannel) {
        if (index && !index->Take(event, count - i)) return 0;
      }
    }
  }
  return 1;
}

CSmfEvent* CSmfChannelIndex::Find(int trackNumber, int32_t n, int kind, int value) const {
  if (n < 0) return nullptr;
  // `value` narrows the search only for controllers; for other kinds it is ignored.
  const bool anyController = static_cast<uint8_t>(kind) != 0xB0 || value == -1;
  int32_t seen = 0;
  const int32_t count = GetCount();
  for (int32_t i = 0; i < count; ++i) {
    CSmfEvent* event = GetAt(i);
    if (trackNumber >= 0 && event->GetTrack() != trackNumber) continue;
    if (event->GetKind() != static_cast<uint8_t>(kind)) continue;
    if (!anyController && event->GetData1() != value) continue;
    // Compares before counting, so n = 0 returns the first match.
    if (seen++ == n) return event;
  }
  return nullptr;
}

CSmfEvent* CSmfChannelIndex::FindNth(int32_t n, int kind, int value) const { return Find(-1, n, kind, value); }

CSmfEvent* CSmfChannelIndex::FindNthOnTrack(int trackNumber, int32_t n, int kind, int value) const {
  // Find reads a negative track number as "any track", so it is refused here.
  if (trackNumber < 0) return nullptr;
  return Find(trackNumber, n, kind, value);
}
